#pragma once
// The field readers and writers of the model file sections: little-endian
// fields, identifier records and counted strings buffered over a file
// handle, and the bookkeeping that lets the reader check counts against the
// bytes left.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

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

// Reads the file from its position in windows of up to 256 KiB and decodes
// the fields, identifier records and counted strings from the window, so a
// field costs no call on the file. Left() is exact: what remains of the
// file after the fields read. Routines that read the file themselves get it
// through Handoff(), standing after the last field read; Resync() then takes
// the position they left. Every read fails for good after the first
// failure. When the reader goes, the file stands after the last field read.
class In {
 public:
  In(HANDLE file, short revision);
  ~In();
  In(const In&) = delete;
  In& operator=(const In&) = delete;

  bool U8(BYTE& v) {
    const unsigned char* b = Take(1);
    if (b) v = b[0];
    return b != nullptr;
  }
  bool I16(short& v) {
    const unsigned char* b = Take(2);
    if (b) v = static_cast<short>(b[0] | (b[1] << 8));
    return b != nullptr;
  }
  bool U32(DWORD& v) {
    const unsigned char* b = Take(4);
    if (b) v = Le32(b);
    return b != nullptr;
  }
  bool I32(int& v) {
    const unsigned char* b = Take(4);
    if (b) v = static_cast<int>(Le32(b));
    return b != nullptr;
  }
  bool F64(double& v) {
    const unsigned char* b = Take(8);
    if (!b) return false;
    const std::uint64_t bits = (static_cast<std::uint64_t>(Le32(b + 4)) << 32) | Le32(b);
    std::memcpy(&v, &bits, sizeof v);
    return true;
  }
  bool Bytes(void* out, size_t n);
  bool Skip(size_t n);
  // A pointer word: present when non-zero.
  bool Word(bool& present) {
    const unsigned char* b = Take(4);
    if (b) present = Le32(b) != 0;
    return b != nullptr;
  }
  // A repository id record from revision 71 on, else an old id word (the
  // id stays null).
  bool Id(PtUCObjectId*& id);
  // A repository id record whatever the revision (data-model ids from 69
  // on): the presence word, and the 16 bytes of the GUID and the number
  // when it is non-zero.
  bool IdRecord(PtUCObjectId*& id);
  // A counted string (mode 2) when present; null for absent or empty.
  bool Text(bool present, char*& text);
  // Marks the reader failed (a check of the caller did not hold).
  bool Fail() {
    ok_ = false;
    return false;
  }

  // The bytes left in the file after what was read.
  std::int64_t Left() const { return size_ - Position(); }
  // True when count is within [0, limit] and count records of at least
  // min_bytes each fit what is left; else the reader fails.
  bool Count(std::int64_t count, std::int64_t min_bytes, std::int64_t limit = INT32_MAX);
  // The file for a routine that reads it itself, standing after the last
  // field read; Resync() follows that routine.
  HANDLE Handoff();
  // Takes the position from the file.
  void Resync();
  bool ok() const { return ok_; }
  short revision() const { return revision_; }
  bool Has(short from) const { return revision_ >= from; }

 private:
  // The file offset of the next byte to decode.
  std::int64_t Position() const { return base_ + static_cast<std::int64_t>(at_); }
  // n bytes (at most the window) at the position, which moves past them;
  // null, and the reader failed, when the file has fewer.
  const unsigned char* Take(size_t n) {
    if (ok_ && end_ - at_ >= n) {
      const unsigned char* p = window_.data() + at_;
      at_ += n;
      return p;
    }
    return Refill(n);
  }
  const unsigned char* Refill(size_t n);
  static DWORD Le32(const unsigned char* b) {
    return static_cast<DWORD>(b[0]) | (static_cast<DWORD>(b[1]) << 8) |
           (static_cast<DWORD>(b[2]) << 16) | (static_cast<DWORD>(b[3]) << 24);
  }
  // Puts the file back at Position() and empties the window.
  bool Unread();

  HANDLE file_;
  short revision_;
  std::int64_t size_ = 0;
  std::int64_t base_ = 0;  // file offset of window_[0]
  std::vector<unsigned char> window_;
  size_t at_ = 0;   // next byte to decode
  size_t end_ = 0;  // end of the bytes read into the window
  bool ok_ = true;
};

}  // namespace pm::procdata::mfile
