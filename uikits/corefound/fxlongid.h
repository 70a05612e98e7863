#pragma once
// CFXLongId: a GUID with an unsigned 32-bit offset. Its value form is 20
// bytes (the GUID in the platform's in-memory layout, then the offset, both
// little-endian); its buffer form adds a marker byte, 255, that nothing reads.
#include <array>
#include <cstddef>

#include "corefound_export.h"
#include "platform/core/guid.h"

class COREFOUND_API CFXLongId {
 public:
  static constexpr std::size_t kValueSize = 20;
  static constexpr std::size_t kBufferSize = 21;
  static constexpr std::size_t kTextSize = 41;  // 40 digits and the terminator

  // With true a freshly generated identifier, with false a null one; offset 0.
  explicit CFXLongId(bool generate = true);
  // From a 20-byte value form; a null pointer gives a null identifier.
  explicit CFXLongId(const unsigned char* value);
  CFXLongId(const GUID& guid, unsigned long offset);
  CFXLongId(const CFXLongId&) = default;
  CFXLongId& operator=(const CFXLongId&) = default;
  CFXLongId& operator=(const unsigned char* value);

  void SetValue(const unsigned char* value);
  void SetOffset(unsigned long offset);
  void SetNull();
  bool IsNull() const;
  void GetValue(unsigned char* value) const;    // 20 bytes
  void GetBuffer(unsigned char* buffer) const;  // 21 bytes
  // The 20 value bytes as lowercase hexadecimal, no separators (41 bytes).
  void AsString(char* text) const;
  bool operator==(const CFXLongId& other) const;
  bool operator!=(const CFXLongId& other) const { return !(*this == other); }
  operator const unsigned char*() const { return m_abBuffer.data(); }

 private:
  std::array<unsigned char, kBufferSize> m_abBuffer{};
};
