/*
 * Builds a table in memory, four magic bytes first and then one word after another, and puts it on
 * disk only when save is called.
 */
#pragma once
// Writes the little-endian 32-bit words of a parser run-time table.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace pm::parserrt::tools {

class TableWriter {
 public:
  explicit TableWriter(const char* magic) {
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<unsigned char>(magic[i]));
  }
  void word(int64_t value) {
    auto v = static_cast<uint32_t>(static_cast<int32_t>(value));
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<unsigned char>(v >> (8 * i)));
  }
  bool save(const std::string& path) const {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    bool ok = std::fwrite(bytes_.data(), 1, bytes_.size(), f) == bytes_.size();
    // The fclose stands first in the test so that the file is closed even after a short write.
    return std::fclose(f) == 0 && ok;
  }

 private:
  std::vector<unsigned char> bytes_;
};

}  // namespace pm::parserrt::tools
