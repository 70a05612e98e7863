#pragma once
// Little-endian fixed-width readers and writers over a file handle or a
// memory block, and the safe save: write a temporary file beside the target,
// sync it, rename it over the target, sync the folder.
//
// Readers fail for good at the first short or failed read: every later read
// answers false and leaves its output alone, so a caller may read a run of
// fields and test ok() once. error() tells why: ERROR_HANDLE_EOF when the
// data ended early, else the platform error of the failed read.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/wintypes.h"
#include "platform_core_export.h"

namespace pm::platform {

class PLATFORM_CORE_API BinaryReader {
 public:
  // Reads a file from its handle's position, in blocks. While the reader
  // lives, read the file only through it; Sync() (and the destructor) puts
  // the handle's position right after the last byte consumed.
  explicit BinaryReader(HANDLE file);
  // Reads a memory block, which must outlive the reader. Not copied.
  BinaryReader(const void* data, size_t size);
  ~BinaryReader();
  BinaryReader(const BinaryReader&) = delete;
  BinaryReader& operator=(const BinaryReader&) = delete;

  bool ReadU8(std::uint8_t& v);
  bool ReadI8(std::int8_t& v);
  bool ReadU16(std::uint16_t& v);
  bool ReadI16(std::int16_t& v);
  bool ReadU32(std::uint32_t& v);
  bool ReadI32(std::int32_t& v);
  bool ReadU64(std::uint64_t& v);
  bool ReadI64(std::int64_t& v);
  bool ReadF64(double& v);
  // Exactly n bytes or failure (out is then left in an unspecified state).
  bool ReadBytes(void* out, size_t n);
  bool Skip(size_t n);

  bool ok() const { return error_ == 0; }
  DWORD error() const { return error_; }
  // Bytes consumed since the reader was made.
  std::uint64_t position() const { return consumed_; }
  // Puts a file handle's position after the last byte consumed; false (with
  // the last error) when that seek fails.
  bool Sync();

 private:
  bool Fill(size_t need);
  template <size_t N>
  bool Take(unsigned char (&out)[N]);

  HANDLE file_ = nullptr;
  const unsigned char* data_ = nullptr;  // memory block, or buffer_.data()
  size_t size_ = 0;                      // bytes valid at data_
  size_t pos_ = 0;                       // next byte at data_
  std::vector<unsigned char> buffer_;
  std::uint64_t consumed_ = 0;
  DWORD error_ = 0;
};

class PLATFORM_CORE_API BinaryWriter {
 public:
  // Collects into memory (bytes()).
  BinaryWriter();
  // Writes to a file at its handle's position, in blocks. Call Flush() and
  // check it: the destructor flushes too but can't report a failure.
  explicit BinaryWriter(HANDLE file);
  ~BinaryWriter();
  BinaryWriter(const BinaryWriter&) = delete;
  BinaryWriter& operator=(const BinaryWriter&) = delete;

  bool WriteU8(std::uint8_t v);
  bool WriteI8(std::int8_t v);
  bool WriteU16(std::uint16_t v);
  bool WriteI16(std::int16_t v);
  bool WriteU32(std::uint32_t v);
  bool WriteI32(std::int32_t v);
  bool WriteU64(std::uint64_t v);
  bool WriteI64(std::int64_t v);
  bool WriteF64(double v);
  bool WriteBytes(const void* data, size_t n);

  // Writes what is buffered to the file; true for a memory writer. The
  // first failure sticks, like a reader's.
  bool Flush();
  bool ok() const { return error_ == 0; }
  DWORD error() const { return error_; }
  std::uint64_t position() const { return written_; }
  // The collected bytes of a memory writer.
  const std::string& bytes() const { return buffer_; }

 private:
  HANDLE file_ = nullptr;
  std::string buffer_;
  std::uint64_t written_ = 0;
  DWORD error_ = 0;
};

// A file written under a temporary name beside its target and put in place
// only by Commit(). Until then, and whenever anything fails, the target
// stays as it was; an uncommitted temporary file is deleted.
class PLATFORM_CORE_API AtomicFile {
 public:
  AtomicFile() = default;
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Creates "<target>.~<8 hex digits>" for writing, shared with nobody, with
  // the target's permission bits when it exists. False with the last error set.
  bool Open(std::string_view target);
  HANDLE handle() const { return handle_; }
  const std::string& temp_path() const { return temp_; }

  // Syncs and closes the temporary file, renames it over the target
  // (MoveFileEx, so a target open without FILE_SHARE_DELETE refuses with
  // ERROR_SHARING_VIOLATION), then syncs the folder (best effort: the new
  // file is in place by then). False with the last error set, the target
  // untouched and the temporary file gone.
  bool Commit();
  // Closes and deletes the temporary file.
  void Abandon();

 private:
  std::string target_;
  std::string temp_;
  HANDLE handle_ = nullptr;
};

// Replaces the file's contents by the bytes in one safe save.
PLATFORM_CORE_API bool AtomicWriteFile(std::string_view path, const void* data, size_t size);

}  // namespace pm::platform
