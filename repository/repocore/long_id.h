#pragma once
// QNOLongId: the repository's globally unique identifier of an object, a
// GUID and a 32-bit number (20 value bytes), followed by a marker byte that
// is 0xFF after every constructor and setter. Stored procedures take the 20
// value bytes; text columns hold the 42-digit storage text.
#include <string>

#include "platform/core/wintypes.h"
#include "repoobjects_export.h"

class REPOOBJECTS_API QNOLongId {
 public:
  static constexpr int kValueBytes = 20;
  static constexpr int kBufferBytes = 21;
  static constexpr BYTE kMarker = 0xFF;

  // The plain 21-byte value (all zero, marker included).
  QNOLongId() = default;
  // Null id; with generate, bytes 0-15 take a new GUID and the number is 0.
  explicit QNOLongId(bool generate);
  // Takes 20 value bytes (as SetValue).
  explicit QNOLongId(const BYTE* value);
  QNOLongId(const QNOLongId&) = default;
  QNOLongId& operator=(const QNOLongId&) = default;

  operator const BYTE*() const { return m_bytes; }

  void GetBuffer(BYTE* buffer) const;  // all 21 bytes
  void GetValue(BYTE* buffer) const;   // the 20 value bytes
  void SetNull();
  void SetValue(const BYTE* value);
  bool IsNull() const;

  // 42 lower-case hexadecimal digits of the 21 bytes, high nibble first.
  void ConvertToStorageFormat(unsigned short dbmsKind, std::string& out) const;
  // Reads 20 hexadecimal bytes from the start of the text (either case);
  // the rest is ignored. A text shorter than 40 characters, or one with a
  // character among the first 40 that is no hexadecimal digit, gives the
  // null id: a stored id is never partly read.
  void ConvertFromStorageFormat(unsigned short dbmsKind, const std::string& in);
  void ConvertFromStorageFormat(unsigned short dbmsKind, const char* in);

  // The debug dump form: GUID bytes as
  // "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x"
  // then ":" and the number in decimal.
  std::string DumpText() const;
  DWORD Number() const;

 private:
  BYTE m_bytes[kBufferBytes] = {};
};
static_assert(sizeof(QNOLongId) == 21, "a long id is 21 bytes held by value");
