/*
 * Moves fixed-width little-endian values between callers and a file handle or memory block, and
 * replaces whole files by way of a temporary one. The integer readers go through Take, which has
 * Fill top up one shared buffer; ReadBytes and Skip also work on the handle directly once that
 * buffer is used up. The value writers end in WriteBytes, which collects bytes until Flush hands
 * them to the file. A safe save runs in a fixed order: open the AtomicFile, write through a
 * BinaryWriter on its handle, flush that writer, then commit, because Commit syncs just what has
 * reached the handle.
 */
#include "platform/core/binio.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>

#include "platform/core/file_replace.h"
#include "platform/core/winerror.h"
#include "platform/core/winfile.h"
#include "platform/core/winpath.h"

namespace pm::platform {
namespace {

// Least size of a refill buffer, the fill level at which a file writer flushes, and the remainder
// from which ReadBytes bypasses the buffer.
constexpr size_t kBlock = 64 * 1024;

// Walks from the last byte down, so b[0] ends up least significant whatever the host's byte order:
// {0x34, 0x12} gives 0x12 first, then 0x1234.
template <size_t N>
std::uint64_t Decode(const unsigned char (&b)[N]) {
  std::uint64_t v = 0;
  for (size_t i = N; i-- > 0;) v = (v << 8) | b[i];
  return v;
}

}  // namespace

BinaryReader::BinaryReader(HANDLE file) : file_(file) {}

// A null block counts as empty, so the first read of one byte or more fails with ERROR_HANDLE_EOF
// instead of touching the pointer.
BinaryReader::BinaryReader(const void* data, size_t size)
    : data_(static_cast<const unsigned char*>(data)), size_(data ? size : 0) {}

// Sync may seek, so the reader has to be destroyed before its file handle is closed.
BinaryReader::~BinaryReader() { Sync(); }

bool BinaryReader::Sync() {
  if (!file_ || pos_ == size_) return true;
  // Give back what was read ahead but not consumed.
  const auto ahead = static_cast<LONGLONG>(size_ - pos_);
  // The way back is a negative 64-bit offset in two halves: 100 unread bytes give high = -1 and a
  // low half of 0xFFFFFF9C.
  LONG high = static_cast<LONG>((-ahead) >> 32);
  DWORD low =
      SetFilePointer(file_, static_cast<LONG>(static_cast<DWORD>(-ahead)), &high, FILE_CURRENT);
  // 0xFFFFFFFF can also be the low half of a valid position, so the last error decides.
  if (low == INVALID_SET_FILE_POINTER && GetLastError() != ERROR_SUCCESS) return false;
  // The handle now stands before the unread bytes; keeping them buffered as well would deliver
  // them twice.
  buffer_.clear();
  data_ = nullptr;
  size_ = pos_ = 0;
  return true;
}

// Makes at least need bytes available at data_ + pos_, or fails the reader.
bool BinaryReader::Fill(size_t need) {
  if (error_) return false;
  if (size_ - pos_ >= need) return true;
  if (!file_) {
    error_ = ERROR_HANDLE_EOF;
    return false;
  }
  // Keep the unconsumed tail, then top the buffer up from the file.
  std::vector<unsigned char> next(std::max(kBlock, need));
  const size_t keep = size_ - pos_;
  // Copied before buffer_ is replaced, since data_ still points into the old block.
  if (keep) std::memcpy(next.data(), data_ + pos_, keep);
  size_t have = keep;
  // A read may return less than asked for; the loop goes on until need is met, so a short read
  // alone is no error.
  while (have < need) {
    DWORD got = 0;
    if (!ReadFile(file_, next.data() + have, static_cast<DWORD>(next.size() - have), &got,
                  nullptr)) {
      error_ = GetLastError() ? GetLastError() : ERROR_READ_FAULT;
      break;
    }
    if (got == 0) {
      error_ = ERROR_HANDLE_EOF;
      break;
    }
    have += got;
  }
  // Reached after a failure too: the bytes that did arrive stay in the buffer unconsumed, where
  // Sync can still give them back.
  buffer_ = std::move(next);
  data_ = buffer_.data();
  size_ = have;
  pos_ = 0;
  return error_ == 0;
}

// Consumes all N bytes or none: with 3 bytes left, a 4-byte take fails and pos_ and consumed_ stay
// put.
template <size_t N>
bool BinaryReader::Take(unsigned char (&out)[N]) {
  if (!Fill(N)) return false;
  std::memcpy(out, data_ + pos_, N);
  pos_ += N;
  consumed_ += N;
  return true;
}

bool BinaryReader::ReadU8(std::uint8_t& v) {
  unsigned char b[1];
  if (!Take(b)) return false;
  v = b[0];
  return true;
}
bool BinaryReader::ReadI8(std::int8_t& v) {
  std::uint8_t u;
  if (!ReadU8(u)) return false;
  // Keeps the bit pattern, so 0xFF becomes -1; the wider signed readers work the same way.
  v = static_cast<std::int8_t>(u);
  return true;
}
bool BinaryReader::ReadU16(std::uint16_t& v) {
  unsigned char b[2];
  if (!Take(b)) return false;
  v = static_cast<std::uint16_t>(Decode(b));
  return true;
}
bool BinaryReader::ReadI16(std::int16_t& v) {
  std::uint16_t u;
  if (!ReadU16(u)) return false;
  v = static_cast<std::int16_t>(u);
  return true;
}
bool BinaryReader::ReadU32(std::uint32_t& v) {
  unsigned char b[4];
  if (!Take(b)) return false;
  v = static_cast<std::uint32_t>(Decode(b));
  return true;
}
bool BinaryReader::ReadI32(std::int32_t& v) {
  std::uint32_t u;
  if (!ReadU32(u)) return false;
  v = static_cast<std::int32_t>(u);
  return true;
}
bool BinaryReader::ReadU64(std::uint64_t& v) {
  unsigned char b[8];
  if (!Take(b)) return false;
  v = Decode(b);
  return true;
}
bool BinaryReader::ReadI64(std::int64_t& v) {
  std::uint64_t u;
  if (!ReadU64(u)) return false;
  v = static_cast<std::int64_t>(u);
  return true;
}
bool BinaryReader::ReadF64(double& v) {
  std::uint64_t u;
  if (!ReadU64(u)) return false;
  v = std::bit_cast<double>(u);
  return true;
}

bool BinaryReader::ReadBytes(void* out, size_t n) {
  if (error_) return false;
  if (n == 0) return true;
  if (!out) {
    error_ = ERROR_INVALID_PARAMETER;
    return false;
  }
  auto* dst = static_cast<unsigned char*>(out);
  // Serve what is buffered, then read large blocks straight into out.
  size_t from_buffer = std::min(n, size_ - pos_);
  if (from_buffer) std::memcpy(dst, data_ + pos_, from_buffer);
  pos_ += from_buffer;
  size_t done = from_buffer;
  // The buffer is empty here, so the handle stands at the next byte wanted and direct reads keep
  // the order. With 10000 bytes buffered, a request for 100000 leaves 90000 and goes direct; one
  // for 70000 leaves 60000 and goes through Fill.
  if (done < n && file_ && n - done >= kBlock) {
    while (done < n) {
      // The cap keeps the count within a DWORD, however large the request.
      const size_t want = std::min<size_t>(n - done, 0x40000000u);
      DWORD got = 0;
      if (!ReadFile(file_, dst + done, static_cast<DWORD>(want), &got, nullptr)) {
        error_ = GetLastError() ? GetLastError() : ERROR_READ_FAULT;
        consumed_ += done;
        return false;
      }
      // The end of the file is left to Fill below, whose own read gets nothing either and sets
      // ERROR_HANDLE_EOF.
      if (got == 0) break;
      done += got;
    }
  }
  if (done < n) {
    if (!Fill(n - done)) {
      // The part already copied to out counts as consumed although the call fails.
      consumed_ += done;
      return false;
    }
    std::memcpy(dst + done, data_ + pos_, n - done);
    pos_ += n - done;
    done = n;
  }
  consumed_ += n;
  return true;
}

bool BinaryReader::Skip(size_t n) {
  if (error_) return false;
  const size_t in_buffer = std::min(n, size_ - pos_);
  pos_ += in_buffer;
  consumed_ += in_buffer;
  n -= in_buffer;
  if (n == 0) return true;
  if (!file_) {
    error_ = ERROR_HANDLE_EOF;
    return false;
  }
  // Past the buffer: seek, but never beyond the end of the file.
  DWORD high = 0;
  DWORD low = GetFileSize(file_, &high);
  LONG pos_high = 0;
  DWORD pos_low = SetFilePointer(file_, 0, &pos_high, FILE_CURRENT);
  if ((low == INVALID_FILE_SIZE || pos_low == INVALID_SET_FILE_POINTER) &&
      GetLastError() != ERROR_SUCCESS) {
    error_ = GetLastError();
    return false;
  }
  const std::uint64_t size = (static_cast<std::uint64_t>(high) << 32) | low;
  const std::uint64_t at =
      (static_cast<std::uint64_t>(static_cast<DWORD>(pos_high)) << 32) | pos_low;
  // Compared by subtraction so that at + n can't wrap round; the first test keeps size - at from
  // going below zero.
  if (at > size || size - at < n) {
    // A skip too far still consumes what there was: at 90 of 100 bytes, skipping 20 adds 10 to
    // consumed_ and fails.
    SetFilePointer(file_, 0, nullptr, FILE_END);
    consumed_ += size > at ? size - at : 0;
    error_ = ERROR_HANDLE_EOF;
    return false;
  }
  // The buffer needs no reset: it is used up by now, so the next Fill reads from the new position.
  const std::uint64_t to = at + n;
  LONG to_high = static_cast<LONG>(to >> 32);
  SetFilePointer(file_, static_cast<LONG>(static_cast<DWORD>(to)), &to_high, FILE_BEGIN);
  consumed_ += n;
  return true;
}

BinaryWriter::BinaryWriter() = default;

BinaryWriter::BinaryWriter(HANDLE file) : file_(file) { buffer_.reserve(kBlock); }

BinaryWriter::~BinaryWriter() { Flush(); }

bool BinaryWriter::Flush() {
  // A memory writer keeps its bytes, since bytes() returns this same buffer.
  if (!file_) return ok();
  if (error_) return false;
  size_t done = 0;
  while (done < buffer_.size()) {
    const size_t want = std::min<size_t>(buffer_.size() - done, 0x40000000u);
    DWORD put = 0;
    if (!WriteFile(file_, buffer_.data() + done, static_cast<DWORD>(want), &put, nullptr)) {
      error_ = GetLastError() ? GetLastError() : ERROR_WRITE_FAULT;
      // Part of the buffer may already be in the file, so it is dropped rather than kept for a
      // second try; error_ stops later writes.
      buffer_.clear();
      return false;
    }
    done += put;
  }
  buffer_.clear();
  return true;
}

bool BinaryWriter::WriteBytes(const void* data, size_t n) {
  if (error_) return false;
  if (n == 0) return true;
  if (!data) {
    error_ = ERROR_INVALID_PARAMETER;
    return false;
  }
  buffer_.append(static_cast<const char*>(data), n);
  // Counts bytes accepted, buffered ones included, so position() can run ahead of the file.
  written_ += n;
  if (file_ && buffer_.size() >= kBlock) return Flush();
  return true;
}

namespace {
// The reverse of Decode: 0x1234 in two bytes becomes {0x34, 0x12}.
template <size_t N>
void Encode(std::uint64_t v, unsigned char (&b)[N]) {
  for (size_t i = 0; i < N; ++i) b[i] = static_cast<unsigned char>(v >> (8 * i));
}
}  // namespace

bool BinaryWriter::WriteU8(std::uint8_t v) { return WriteBytes(&v, 1); }
bool BinaryWriter::WriteI8(std::int8_t v) { return WriteU8(static_cast<std::uint8_t>(v)); }
bool BinaryWriter::WriteU16(std::uint16_t v) {
  unsigned char b[2];
  Encode(v, b);
  return WriteBytes(b, 2);
}
bool BinaryWriter::WriteI16(std::int16_t v) { return WriteU16(static_cast<std::uint16_t>(v)); }
bool BinaryWriter::WriteU32(std::uint32_t v) {
  unsigned char b[4];
  Encode(v, b);
  return WriteBytes(b, 4);
}
bool BinaryWriter::WriteI32(std::int32_t v) { return WriteU32(static_cast<std::uint32_t>(v)); }
bool BinaryWriter::WriteU64(std::uint64_t v) {
  unsigned char b[8];
  Encode(v, b);
  return WriteBytes(b, 8);
}
bool BinaryWriter::WriteI64(std::int64_t v) { return WriteU64(static_cast<std::uint64_t>(v)); }
bool BinaryWriter::WriteF64(double v) { return WriteU64(std::bit_cast<std::uint64_t>(v)); }

AtomicFile::~AtomicFile() { Abandon(); }

bool AtomicFile::Open(std::string_view target) {
  // Reusing the object discards an earlier file that was not committed.
  Abandon();
  if (target.empty() || IsPathSeparator(target.back())) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return false;
  }
  // Through a symbolic link to the file it names: the link stays.
  target_ = ReplacedFilePath(std::string(target).c_str());
  // A file this user may not write is not replaced by a new one.
  if (!MayReplaceHostFile(ResolvePathToWrite(target_))) {
    target_.clear();
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  thread_local std::mt19937 random{std::random_device{}()};
  // CREATE_NEW refuses a name already taken, so a clash draws another suffix; a different error
  // ends the loop at once.
  for (int tries = 0; tries < 100; ++tries) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".~%08X", static_cast<unsigned>(random()));
    std::string temp = target_ + suffix;
    HANDLE h = CreateFile(temp.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                          FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
      handle_ = h;
      temp_ = std::move(temp);
      if (GetFileAttributes(target_.c_str()) != INVALID_FILE_ATTRIBUTES) {
        CopyFileMode(target_.c_str(), temp_.c_str());
      }
      SetLastError(ERROR_SUCCESS);
      return true;
    }
    if (GetLastError() != ERROR_FILE_EXISTS) break;
  }
  target_.clear();
  return false;
}

bool AtomicFile::Commit() {
  if (!handle_) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  // The contents must be on disk before the rename, or a crash could leave the target's name on
  // incomplete data.
  if (!FlushFileBuffers(handle_)) {
    // Saved first because the calls inside Abandon may change the last error.
    const DWORD error = GetLastError();
    Abandon();
    SetLastError(error);
    return false;
  }
  CloseHandle(handle_);
  // Cleared so that Abandon, after a failed rename, doesn't close the handle a second time.
  handle_ = nullptr;
  if (!MoveFileEx(temp_.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    const DWORD error = GetLastError();
    Abandon();
    SetLastError(error);
    return false;
  }
  std::string folder = ResolvePath(target_);
  size_t slash = folder.find_last_of('/');
  // "/a/b" gives "/a", "/b" gives "/" and a bare "b" gives ".".
  folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : folder.substr(0, slash));
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    fsync(fd);
    close(fd);
  }
  // The temporary name is gone after the rename; with it emptied, the destructor's Abandon has
  // nothing to unlink.
  temp_.clear();
  target_.clear();
  SetLastError(ERROR_SUCCESS);
  return true;
}

void AtomicFile::Abandon() {
  if (handle_) {
    CloseHandle(handle_);
    handle_ = nullptr;
  }
  if (!temp_.empty()) {
    unlink(ResolvePathToWrite(temp_).c_str());
    temp_.clear();
  }
  target_.clear();
}

bool AtomicWriteFile(std::string_view path, const void* data, size_t size) {
  AtomicFile file;
  if (!file.Open(path)) return false;
  BinaryWriter out(file.handle());
  // The result can go unchecked because a failure sticks and Flush reports it.
  out.WriteBytes(data, size);
  // Has to precede Commit, which closes the handle. It also leaves the buffer empty, so the
  // destructor of out, which runs after that, writes nothing.
  if (!out.Flush()) {
    const DWORD error = out.error();
    file.Abandon();
    SetLastError(error);
    return false;
  }
  return file.Commit();
}

}  // namespace pm::platform
