#include "base/basicutil/file_strings.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/basicutil/memory_hooks.h"
#include "base/basicutil/string_functions.h"
#include "platform/core/winerror.h"
#include "platform/core/winfile.h"

namespace {

constexpr std::uint32_t kSmallBlock = 1u << 16;

bool ReadExact(HANDLE file, void* buffer, DWORD n) {
  if (n == 0) return true;
  DWORD got = 0;
  return ReadFile(file, buffer, n, &got, nullptr) && got == n;
}

bool WriteExact(HANDLE file, const void* buffer, DWORD n) {
  if (n == 0) return true;
  DWORD put = 0;
  return WriteFile(file, buffer, n, &put, nullptr) && put == n;
}

bool WriteU32(HANDLE file, std::uint32_t v) {
  const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                              static_cast<unsigned char>(v >> 16),
                              static_cast<unsigned char>(v >> 24)};
  return WriteExact(file, b, 4);
}

// The count and then count bytes of text; a short text goes in one write.
int WriteCounted(HANDLE file, const char* text, std::size_t count) {
  if (count > 0x7FFFFFFFu) return 0;
  if (count <= 1020) {
    unsigned char record[1024];
    for (int i = 0; i < 4; ++i) record[i] = static_cast<unsigned char>(count >> (8 * i));
    std::memcpy(record + 4, text, count);
    return WriteExact(file, record, static_cast<DWORD>(count + 4)) ? 1 : 0;
  }
  if (!WriteU32(file, static_cast<std::uint32_t>(count))) return 0;
  return WriteExact(file, text, static_cast<DWORD>(count)) ? 1 : 0;
}

// Bytes between the current position and the end of the file; false when
// the handle cannot tell (not a seekable file).
bool RemainingBytes(HANDLE file, std::uint64_t& remaining) {
  LONG high = 0;
  SetLastError(0);
  const DWORD low = SetFilePointer(file, 0, &high, FILE_CURRENT);
  if (low == INVALID_SET_FILE_POINTER && GetLastError() != 0) return false;
  DWORD size_high = 0;
  SetLastError(0);
  const DWORD size_low = GetFileSize(file, &size_high);
  if (size_low == 0xFFFFFFFFu && GetLastError() != 0) return false;
  const std::uint64_t pos = (static_cast<std::uint64_t>(static_cast<DWORD>(high)) << 32) | low;
  const std::uint64_t size = (static_cast<std::uint64_t>(size_high) << 32) | size_low;
  remaining = size > pos ? size - pos : 0;
  return true;
}

// Reads n bytes into a block of block_size bytes from the allocate hook.
// Where the file cannot say how much is left, the bytes are read in pieces
// first, so a damaged count never makes a large block before the read fails.
char* ReadBlock(HANDLE file, std::uint32_t n, std::uint32_t block_size) {
  std::uint64_t remaining = 0;
  // Small blocks are read straight away; only a count that would make a
  // large block is checked against the file first.
  if (n <= kSmallBlock || RemainingBytes(file, remaining)) {
    if (n > kSmallBlock && n > remaining) return nullptr;
    auto* block = static_cast<char*>(AllocateArdelMemory(static_cast<LONG>(block_size)));
    if (!block) return nullptr;
    if (!ReadExact(file, block, n)) {
      DeallocateArdelMemory(block);
      return nullptr;
    }
    return block;
  }
  constexpr std::uint32_t kPiece = 1u << 20;
  std::vector<char> bytes;
  while (bytes.size() < n) {
    const std::uint32_t take =
        std::min<std::uint32_t>(kPiece, n - static_cast<std::uint32_t>(bytes.size()));
    const std::size_t at = bytes.size();
    bytes.resize(at + take);
    if (!ReadExact(file, bytes.data() + at, take)) return nullptr;
  }
  auto* block = static_cast<char*>(AllocateArdelMemory(static_cast<LONG>(block_size)));
  if (!block) return nullptr;
  std::memcpy(block, bytes.data(), n);
  return block;
}

}  // namespace

int ReadBufferFromFile(HANDLE file, void* buffer, int n) {
  if (n < 0 || (n > 0 && !buffer)) return 0;
  return ReadExact(file, buffer, static_cast<DWORD>(n)) ? 1 : 0;
}

int WriteBufferToFile(HANDLE file, const void* buffer, int n) {
  if (n < 0 || (n > 0 && !buffer)) return 0;
  return WriteExact(file, buffer, static_cast<DWORD>(n)) ? 1 : 0;
}

int WriteStringToFile(HANDLE file, const char* text, int always) {
  if (!text && !always) return 1;
  const std::size_t count = text ? std::strlen(text) + 1 : 0;
  if (count <= 1) return WriteU32(file, 0) ? 1 : 0;
  return WriteCounted(file, text, count);
}

char* ReadStringFromFile(short revision, HANDLE file, INT_PTR present, int mode) {
  if (!present) return nullptr;
  std::uint32_t count = 0;
  if (revision < kFirstRevisionWithLongCounts) {
    unsigned char b[2];
    if (!ReadExact(file, b, 2)) return READSTRING_FAILED;
    const auto old = static_cast<std::int16_t>(b[0] | (b[1] << 8));
    if (old < 0) return READSTRING_FAILED;
    count = static_cast<std::uint32_t>(old);
  } else {
    unsigned char b[4];
    if (!ReadExact(file, b, 4)) return READSTRING_FAILED;
    count = static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
            (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
  }
  if (count == 0) return nullptr;
  // Blocks are sized by a 32-bit signed count at the allocate hook.
  if (count >= 0x7FFFFFFFu) return READSTRING_FAILED;
  const bool extra = mode == 6;
  char* block = ReadBlock(file, count, extra ? count + 1 : count);
  if (!block) return READSTRING_FAILED;
  if (!extra && block[count - 1] != '\0') {
    // Stored without its zero byte: give the text a terminator rather than
    // hand out a text that runs past its block.
    auto* grown = static_cast<char*>(ReAllocateArdelMemory(block, static_cast<LONG>(count + 1)));
    if (!grown) {
      DeallocateArdelMemory(block);
      return READSTRING_FAILED;
    }
    block = grown;
    block[count] = '\0';
  }
  if ((mode & 3) >= 2) return block;
  const std::string reflowed = pm::basicutil::ReflowParagraphs(block, (mode & 3) != 0);
  DeallocateArdelMemory(block);
  // A text of line breaks only reflows to nothing: absent, as CopyStr says.
  if (reflowed.empty()) return nullptr;
  char* text = CopyStr(reflowed.c_str());
  return text ? text : READSTRING_FAILED;
}

int WriteCStringToFile(HANDLE file, const std::string& s) {
  if (s.empty()) return WriteU32(file, 0) ? 1 : 0;
  return WriteCounted(file, s.c_str(), s.size() + 1);
}

int ReadCStringFromFile(HANDLE file, std::string& s) {
  s.clear();
  unsigned char b[4];
  if (!ReadExact(file, b, 4)) return 0;
  const std::uint32_t count =
      static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
      (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
  if (count == 0) return 1;
  std::uint64_t remaining = 0;
  if (count > kSmallBlock && RemainingBytes(file, remaining) && count > remaining) return 0;
  std::string bytes;
  constexpr std::uint32_t kPiece = 1u << 20;
  while (bytes.size() < count) {
    const std::uint32_t take =
        std::min<std::uint32_t>(kPiece, count - static_cast<std::uint32_t>(bytes.size()));
    const std::size_t at = bytes.size();
    bytes.resize(at + take);
    if (!ReadExact(file, bytes.data() + at, take)) return 0;
  }
  const auto zero = bytes.find('\0');
  if (zero != std::string::npos) bytes.resize(zero);
  s = std::move(bytes);
  return 1;
}

int WriteStringNoByteCountToFile(HANDLE file, const char* text) {
  if (!text) return 1;
  const std::size_t n = std::strlen(text);
  if (n > 0x7FFFFFFFu) return 0;
  return WriteExact(file, text, static_cast<DWORD>(n)) ? 1 : 0;
}
