#pragma once
// The class library's archive as the designer's files use it: 32-bit
// little-endian integers, strings in the archive's length-prefixed form and
// 60-byte LOGFONT blocks, over a file or a memory buffer.
//
// String form: a length byte below 255; else 0xFF and a 16-bit length below
// 0xFFFE; else 0xFF, 0xFFFF and a 32-bit length; then the bytes. A 16-bit
// 0xFFFE (the wide-string marker) and any length beyond what remains are
// read errors. Errors stick: after the first one every operation answers
// false and leaves its output alone, so a run of fields is checked once.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/collections.h"
#include "platform/core/wintypes.h"
#include "platform_core_export.h"

namespace pm::platform {
class BinaryReader;
class BinaryWriter;
}  // namespace pm::platform

class PLATFORM_CORE_API CArchive {
 public:
  enum Mode { store = 0, load = 1 };
  // Bytes of a LOGFONT block in a file.
  static constexpr std::size_t kLogFontSize = 60;
  // Object schema of a fresh archive: the current file version.
  static constexpr UINT kCurrentSchema = 0xFFFFFFFFu;

  // Over a file handle from its position: loading reads at most what the
  // file holds after it; storing writes at it (Flush() reports the outcome).
  CArchive(HANDLE file, Mode mode);
  // Loading from a memory block that outlives the archive.
  CArchive(const void* data, std::size_t size);
  // Storing into memory (bytes()).
  CArchive();
  ~CArchive();
  CArchive(const CArchive&) = delete;
  CArchive& operator=(const CArchive&) = delete;

  bool IsLoading() const { return mode_ == load; }
  bool IsStoring() const { return mode_ == store; }
  bool ok() const { return !failed_; }
  // Marks the archive failed (a reader that found a bad value).
  void Fail() { failed_ = true; }
  // Bytes left to read (0 when storing).
  std::uint64_t Remaining() const;

  // The version of the file being read, for records whose layout grew.
  void SetObjectSchema(UINT schema) { schema_ = schema; }
  UINT GetObjectSchema() const { return schema_; }

  bool Read(void* out, std::size_t n);
  bool Write(const void* data, std::size_t n);
  bool ReadByte(BYTE& v);
  bool WriteByte(BYTE v);
  bool ReadInt(std::int32_t& v);
  bool WriteInt(std::int32_t v);
  bool ReadDword(DWORD& v);
  bool WriteDword(DWORD v);
  bool ReadString(CString& s);
  bool WriteString(const CString& s);
  bool ReadLogFont(LOGFONT& f);
  bool WriteLogFont(const LOGFONT& f);

  // Writes what is buffered to the file; true for memory.
  bool Flush();
  // What a memory archive has stored.
  const std::string& bytes() const;

 private:
  Mode mode_;
  bool failed_ = false;
  UINT schema_ = kCurrentSchema;
  std::uint64_t limit_ = 0;  // loading: bytes readable in all
  std::unique_ptr<pm::platform::BinaryReader> reader_;
  std::unique_ptr<pm::platform::BinaryWriter> writer_;
};
