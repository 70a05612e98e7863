#include "procdata/core/model_file_io.h"

#include <cstring>

#include "base/basicutil/file_strings.h"
#include "base/basicutil/memory_hooks.h"
#include "platform/core/winfile.h"

namespace pm::procdata::mfile {

namespace {
constexpr size_t kFlushAt = 64 * 1024;
constexpr size_t kWindow = 256 * 1024;
}  // namespace

void Out::Le(std::uint32_t v, int bytes) {
  char b[4];
  for (int i = 0; i < bytes; ++i) b[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  buffer_.append(b, static_cast<size_t>(bytes));
  if (buffer_.size() >= kFlushAt) Flush();
}

void Out::F64(double v) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  Le(static_cast<std::uint32_t>(bits), 4);
  Le(static_cast<std::uint32_t>(bits >> 32), 4);
}

void Out::Id(const PtUCId* id) {
  // No id is its presence word alone; a present one is the word 1 and the
  // id's bytes, as WriteUCObj writes it.
  if (!id) return U32(0);
  BYTE bytes[PtUCId::kByteSize];
  id->ToBytes(bytes);
  U32(1);
  Bytes(bytes, sizeof bytes);
}

void Out::Text(const char* text) {
  // A counted string as WriteStringToFile writes it: an empty text is the
  // count 0, any other the count with its zero byte and the bytes.
  if (!text) return;
  const size_t count = std::strlen(text) + 1;
  if (count > 0x7FFFFFFFu) return Fail();
  if (count <= 1) return U32(0);
  U32(static_cast<DWORD>(count));
  Bytes(text, count);
}

void Out::Bytes(const void* data, size_t n) {
  buffer_.append(static_cast<const char*>(data), n);
  if (buffer_.size() >= kFlushAt) Flush();
}

void Out::Zeros(size_t n) {
  buffer_.append(n, '\0');
  if (buffer_.size() >= kFlushAt) Flush();
}

bool Out::Flush() {
  if (!ok_) return false;
  if (buffer_.empty()) return true;
  if (!WriteBufferToFile(file_, buffer_.data(), static_cast<int>(buffer_.size()))) ok_ = false;
  buffer_.clear();
  return ok_;
}

In::In(HANDLE file, short revision) : file_(file), revision_(revision) {
  DWORD high = 0;
  const DWORD low = GetFileSize(file, &high);
  if (low == INVALID_FILE_SIZE && GetLastError() != 0) {
    ok_ = false;
    return;
  }
  size_ = static_cast<std::int64_t>((static_cast<std::uint64_t>(high) << 32) | low);
  Resync();
  // A small file takes a window of its own size.
  const std::int64_t left = Left();
  if (ok_ && left > 0)
    window_.resize(static_cast<size_t>(left < static_cast<std::int64_t>(kWindow) ? left : kWindow));
}

In::~In() { Unread(); }

void In::Resync() {
  LONG high = 0;
  SetLastError(0);
  const DWORD low = SetFilePointer(file_, 0, &high, FILE_CURRENT);
  at_ = end_ = 0;
  if (low == INVALID_SET_FILE_POINTER && GetLastError() != 0) {
    ok_ = false;
    return;
  }
  base_ =
      static_cast<std::int64_t>((static_cast<std::uint64_t>(static_cast<DWORD>(high)) << 32) | low);
}

bool In::Unread() {
  if (at_ == end_) {
    base_ += static_cast<std::int64_t>(at_);
    at_ = end_ = 0;
    return true;
  }
  // The file stands at the end of the window: back to the position.
  const std::int64_t position = Position();
  LONG high = static_cast<LONG>(position >> 32);
  SetLastError(0);
  const DWORD low =
      SetFilePointer(file_, static_cast<LONG>(position & 0xFFFFFFFF), &high, FILE_BEGIN);
  base_ = position;
  at_ = end_ = 0;
  if (low == INVALID_SET_FILE_POINTER && GetLastError() != 0) return false;
  return true;
}

HANDLE In::Handoff() {
  if (!Unread()) Fail();
  return file_;
}

const unsigned char* In::Refill(size_t n) {
  if (!ok_) return nullptr;
  if (static_cast<std::int64_t>(n) > Left() || n > window_.size()) {
    Fail();
    return nullptr;
  }
  // The bytes not yet decoded move to the front, and the window fills with
  // as much of the file as it takes.
  const size_t kept = end_ - at_;
  if (kept > 0 && at_ > 0) std::memmove(window_.data(), window_.data() + at_, kept);
  base_ += static_cast<std::int64_t>(at_);
  at_ = 0;
  end_ = kept;
  const std::int64_t unread = size_ - base_ - static_cast<std::int64_t>(end_);
  const size_t room = window_.size() - end_;
  const size_t want = unread < static_cast<std::int64_t>(room) ? static_cast<size_t>(unread) : room;
  if (!ReadBufferFromFile(file_, window_.data() + end_, static_cast<int>(want))) {
    Fail();
    return nullptr;
  }
  end_ += want;
  at_ = n;
  return window_.data();
}

bool In::Bytes(void* out, size_t n) {
  if (!ok_) return false;
  if (end_ - at_ >= n) {
    if (n > 0) std::memcpy(out, window_.data() + at_, n);
    at_ += n;
    return true;
  }
  if (static_cast<std::int64_t>(n) > Left()) return Fail();
  // What the window holds, then the rest: straight from the file when it
  // would fill most of a window, else through a refilled window.
  auto* to = static_cast<unsigned char*>(out);
  const size_t held = end_ - at_;
  if (held > 0) std::memcpy(to, window_.data() + at_, held);
  at_ = end_;
  const size_t rest = n - held;
  if (rest > window_.size() / 2) {
    base_ += static_cast<std::int64_t>(end_);
    at_ = end_ = 0;
    if (!ReadBufferFromFile(file_, to + held, static_cast<int>(rest))) return Fail();
    base_ += static_cast<std::int64_t>(rest);
    return true;
  }
  const unsigned char* p = Refill(rest);
  if (!p) return false;
  std::memcpy(to + held, p, rest);
  return true;
}

bool In::Skip(size_t n) {
  if (!ok_) return false;
  if (static_cast<std::int64_t>(n) > Left()) return Fail();
  while (n > 0) {
    if (at_ == end_ && (!Refill(0) || at_ == end_)) return Fail();
    const size_t take = n < end_ - at_ ? n : end_ - at_;
    at_ += take;
    n -= take;
  }
  return true;
}

bool In::Id(PtUCObjectId*& id) {
  id = nullptr;
  if (!ok_) return false;
  if (!Has(kFirstRevisionWithIds)) return Skip(4);
  return IdRecord(id);
}

bool In::IdRecord(PtUCObjectId*& id) {
  id = nullptr;
  const unsigned char* presence = Take(4);
  if (!presence) return Fail();
  if (Le32(presence) == 0) return true;
  const unsigned char* b = Take(PtUCId::kByteSize);
  if (!b) return Fail();
  id = new PtUCObjectId(b, Le32(b + 16));
  return true;
}

bool In::Text(bool present, char*& text) {
  text = nullptr;
  if (!ok_) return false;
  if (!present) return true;
  // The count: two bytes, signed, before the long counts, else four.
  DWORD count = 0;
  if (revision_ < kFirstRevisionWithLongCounts) {
    short old = 0;
    if (!I16(old)) return false;
    if (old < 0) return Fail();
    count = static_cast<DWORD>(old);
  } else if (!U32(count)) {
    return false;
  }
  if (count == 0) return true;
  if (count >= 0x7FFFFFFFu || static_cast<std::int64_t>(count) > Left()) return Fail();
  // The block as counted from the allocate hook; a text stored without its
  // zero byte gets one.
  auto* block = static_cast<char*>(AllocateArdelMemory(static_cast<LONG>(count)));
  if (!block) return Fail();
  if (!Bytes(block, count)) {
    DeallocateArdelMemory(block);
    return false;
  }
  if (block[count - 1] != '\0') {
    auto* grown = static_cast<char*>(ReAllocateArdelMemory(block, static_cast<LONG>(count + 1)));
    if (!grown) {
      DeallocateArdelMemory(block);
      return Fail();
    }
    block = grown;
    block[count] = '\0';
  }
  // An empty text is an absent one, however it was stored.
  if (!*block) {
    DeallocateArdelMemory(block);
    return true;
  }
  text = block;
  return true;
}

bool In::Count(std::int64_t count, std::int64_t min_bytes, std::int64_t limit) {
  if (!ok_) return false;
  if (count < 0 || count > limit || count * min_bytes > Left()) return Fail();
  return true;
}

}  // namespace pm::procdata::mfile
