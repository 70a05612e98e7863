/*
 * Builds binary test input in memory and puts it in a file of the test's temporary folder. Bytes
 * appends fields to one string, and its calls chain because each returns the same object. RoleFile
 * writes such a string to disk, then holds an open handle on the file until it is destroyed.
 */
#pragma once
// Files of bytes for the role dictionary tests.
#include <fstream>
#include <iterator>
#include <string>

#include "platform/core/testing/test_env.h"
#include "platform/core/winfile.h"

namespace pm::test {

struct Bytes {
  std::string s;
  Bytes& I32(long v) {
    // The low 32 bits go out lowest byte first, so 258 becomes 02 01 00 00.
    const auto u = static_cast<unsigned long>(v);
    for (int i = 0; i < 4; ++i) s += static_cast<char>((u >> (8 * i)) & 0xFF);
    return *this;
  }
  Bytes& Text(const std::string& t) {
    // An empty text is a zero length with no terminator, whereas "ab" gives length 3, the two
    // letters and a zero byte.
    if (t.empty()) return I32(0);
    I32(static_cast<long>(t.size() + 1));
    s += t;
    s += '\0';
    return *this;
  }
  Bytes& Raw(const std::string& r) {
    s += r;
    return *this;
  }
};

// A file of the test's folder opened for reading and writing.
class RoleFile {
 public:
  explicit RoleFile(const std::string& name, const std::string& contents = {})
      : path_((TempDir() / name).string()) {
    {
      // The inner block closes the stream, so the contents are written out before the exclusive
      // open below.
      std::ofstream out(path_, std::ios::binary | std::ios::trunc);
      out << contents;
    }
    handle_ = CreateFile(path_.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  }
  ~RoleFile() { CloseHandle(handle_); }
  RoleFile(const RoleFile&) = delete;
  RoleFile& operator=(const RoleFile&) = delete;
  HANDLE get() const { return handle_; }
  void Rewind() { SetFilePointer(handle_, 0, nullptr, FILE_BEGIN); }
  std::string Contents() const {
    std::ifstream in(path_, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};

}  // namespace pm::test
