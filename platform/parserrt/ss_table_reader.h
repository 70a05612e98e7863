#pragma once
// Reads the little-endian 32-bit words of a table, checking every read
// against the bytes that remain (internal to the run time).
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/parserrt/ss_lex.h"

namespace pm::parserrt {

class TableReader {
 public:
  TableReader(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}
  void expectMagic(const char* magic) {
    if (size_ < 4 || std::memcmp(data_, magic, 4) != 0) fail();
    pos_ = 4;
  }
  int32_t word() {
    if (size_ - pos_ < 4) fail();
    uint32_t v = uint32_t(data_[pos_]) | uint32_t(data_[pos_ + 1]) << 8 |
                 uint32_t(data_[pos_ + 2]) << 16 | uint32_t(data_[pos_ + 3]) << 24;
    pos_ += 4;
    return static_cast<int32_t>(v);
  }
  // A count of items of `words` words each that must fit in what remains.
  int32_t count(std::size_t words) {
    int32_t n = word();
    if (n < 0 || static_cast<std::size_t>(n) > (size_ - pos_) / (4 * words)) fail();
    return n;
  }
  void expectEnd() {
    if (pos_ != size_) fail();
  }
  [[noreturn]] static void fail() { throw SSException(SSException::BadTable, "Malformed table"); }

 private:
  const unsigned char* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

}  // namespace pm::parserrt
