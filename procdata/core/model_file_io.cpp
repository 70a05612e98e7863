#include "procdata/core/model_file_io.h"

#include <cstring>

#include "base/basicutil/file_strings.h"
#include "base/basicutil/memory_hooks.h"
#include "platform/core/winfile.h"

namespace pm::procdata::mfile {

namespace {
constexpr size_t kFlushAt = 64 * 1024;
}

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
}

void In::Resync() {
  LONG high = 0;
  const DWORD low = SetFilePointer(file_, 0, &high, FILE_CURRENT);
  if (low == INVALID_SET_FILE_POINTER && GetLastError() != 0) {
    ok_ = false;
    return;
  }
  consumed_ =
      static_cast<std::int64_t>((static_cast<std::uint64_t>(static_cast<DWORD>(high)) << 32) | low);
}

bool In::Bytes(void* out, size_t n) {
  if (!ok_) return false;
  if (static_cast<std::int64_t>(n) > Left() || !ReadBufferFromFile(file_, out, static_cast<int>(n)))
    return Fail();
  consumed_ += static_cast<std::int64_t>(n);
  return true;
}

bool In::Skip(size_t n) {
  unsigned char scratch[64];
  while (n > 0) {
    const size_t take = n < sizeof scratch ? n : sizeof scratch;
    if (!Bytes(scratch, take)) return false;
    n -= take;
  }
  return ok_;
}

bool In::U8(BYTE& v) { return Bytes(&v, 1); }

bool In::I16(short& v) {
  unsigned char b[2];
  if (!Bytes(b, 2)) return false;
  v = static_cast<short>(b[0] | (b[1] << 8));
  return true;
}

bool In::U32(DWORD& v) {
  unsigned char b[4];
  if (!Bytes(b, 4)) return false;
  v = static_cast<DWORD>(b[0]) | (static_cast<DWORD>(b[1]) << 8) |
      (static_cast<DWORD>(b[2]) << 16) | (static_cast<DWORD>(b[3]) << 24);
  return true;
}

bool In::I32(int& v) {
  DWORD u = 0;
  if (!U32(u)) return false;
  v = static_cast<int>(u);
  return true;
}

bool In::F64(double& v) {
  DWORD lo = 0;
  DWORD hi = 0;
  if (!U32(lo) || !U32(hi)) return false;
  const std::uint64_t bits = (static_cast<std::uint64_t>(hi) << 32) | lo;
  std::memcpy(&v, &bits, sizeof v);
  return true;
}

bool In::Word(bool& present) {
  DWORD w = 0;
  if (!U32(w)) return false;
  present = w != 0;
  return true;
}

bool In::Id(PtUCObjectId*& id) {
  id = nullptr;
  if (!ok_) return false;
  if (!Has(kFirstRevisionWithIds)) return Skip(4);
  // The presence word alone, or the word and 20 bytes.
  if (Left() < 4) return Fail();
  if (!ReadQNIdObj(file_, &id)) return Fail();
  consumed_ += id ? 4 + static_cast<std::int64_t>(PtUCId::kByteSize) : 4;
  return true;
}

bool In::Text(bool present, char*& text) {
  text = nullptr;
  if (!ok_) return false;
  if (!present) return true;
  char* t = ReadStringFromFile(revision_, file_, present ? 1 : 0, 2);
  if (t == READSTRING_FAILED) return Fail();
  // A lower bound: the count word and the text before its first zero (a
  // stored text may lack its zero byte, which the reader then adds).
  consumed_ += 4 + (t ? static_cast<std::int64_t>(std::strlen(t)) : 0);
  // An empty text is an absent one, however it was stored.
  if (t && !*t) t = static_cast<char*>(DeallocateArdelMemory(t));
  text = t;
  return true;
}

bool In::Count(std::int64_t count, std::int64_t min_bytes, std::int64_t limit) {
  if (!ok_) return false;
  if (count < 0 || count > limit || count * min_bytes > Left()) return Fail();
  return true;
}

}  // namespace pm::procdata::mfile
