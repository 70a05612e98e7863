#pragma once
// The field readers and writers of the model file sections: little-endian
// fields one by one over a file handle, identifier records and counted
// strings through their shared routines, and the bookkeeping that lets the
// reader check counts against the bytes left.
#include <cstdint>
#include <string>

#include "platform/core/wintypes.h"
#include "procdata/core/ucid.h"

namespace pm::procdata::mfile {

// The first revision whose files hold identifier records instead of old id words.
inline constexpr short kFirstRevisionWithIds = 71;

// Buffers the fields, identifier records and counted strings of a section
// and hands them to the file in pieces of 64 KiB, and before anything else
// writes to the file (callers Flush first). The first failure sticks; later
// calls do nothing.
class Out {
 public:
  explicit Out(HANDLE file) : file_(file) {}
  ~Out() = default;
  Out(const Out&) = delete;
  Out& operator=(const Out&) = delete;

  void U8(BYTE v) { buffer_.push_back(static_cast<char>(v)); }
  void I16(short v) { Le(static_cast<std::uint16_t>(v), 2); }
  void U16(WORD v) { Le(v, 2); }
  void U32(DWORD v) { Le(v, 4); }
  void I32(int v) { Le(static_cast<std::uint32_t>(v), 4); }
  void F64(double v);
  void Bytes(const void* data, size_t n);
  void Zeros(size_t n);
  // A pointer word: 1 present, 0 absent.
  void Word(const void* p) { U32(p ? 1u : 0u); }
  void Id(const PtUCId* id);
  // A counted string when text is non-null; nothing for null.
  void Text(const char* text);
  // Hands the buffered bytes to the file; false once anything failed.
  bool Flush();
  void Fail() { ok_ = false; }
  bool ok() const { return ok_; }
  HANDLE file() const { return file_; }

 private:
  void Le(std::uint32_t v, int bytes);
  HANDLE file_;
  std::string buffer_;
  bool ok_ = true;
};

// Reads fields one by one at the file's position (the file's own buffer
// keeps that cheap) and keeps a lower bound of the bytes consumed, so that
// Left() bounds what remains; Resync() makes the bound exact after a record
// of unknown length. Every read fails for good after the first failure.
class In {
 public:
  In(HANDLE file, short revision);
  ~In() = default;
  In(const In&) = delete;
  In& operator=(const In&) = delete;

  bool U8(BYTE& v);
  bool I16(short& v);
  bool U32(DWORD& v);
  bool I32(int& v);
  bool F64(double& v);
  bool Bytes(void* out, size_t n);
  bool Skip(size_t n);
  // A pointer word: present when non-zero.
  bool Word(bool& present);
  // A repository id record from revision 71 on, else an old id word (the
  // id stays null).
  bool Id(PtUCObjectId*& id);
  // A counted string (mode 2) when present; null for absent or empty.
  bool Text(bool present, char*& text);
  // Marks the reader failed (a check of the caller did not hold).
  bool Fail() {
    ok_ = false;
    return false;
  }

  // Upper bound of the bytes left in the file.
  std::int64_t Left() const { return size_ - consumed_; }
  // True when count is within [0, limit] and count records of at least
  // min_bytes each fit what is left; else the reader fails.
  bool Count(std::int64_t count, std::int64_t min_bytes, std::int64_t limit = INT32_MAX);
  // Takes the exact position from the file.
  void Resync();
  bool ok() const { return ok_; }
  short revision() const { return revision_; }
  bool Has(short from) const { return revision_ >= from; }
  HANDLE file() const { return file_; }

 private:
  HANDLE file_;
  short revision_;
  std::int64_t size_ = 0;
  std::int64_t consumed_ = 0;
  bool ok_ = true;
};

}  // namespace pm::procdata::mfile
