#pragma once
// A buffered file stream in the platform's text mode: a line feed written
// reaches the disk as carriage return and line feed, and a carriage return
// followed by a line feed reads back as one line feed (a lone carriage
// return stays). Paths follow the file layer's rules (winfile.h).
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/wintypes.h"
#include "platform_core_export.h"

namespace pm::platform {

class PLATFORM_CORE_API TextStream {
 public:
  enum class Mode { kRead, kWrite };
  static constexpr int kEof = -1;

  // Opens an existing file for reading, or creates (replacing its content)
  // a file for writing; null when the file cannot be opened, with the last
  // error set.
  static std::unique_ptr<TextStream> Open(const std::string& path, Mode mode);
  ~TextStream();
  TextStream(const TextStream&) = delete;
  TextStream& operator=(const TextStream&) = delete;

  // Reading: the next byte (0 to 255) or kEof; Unget puts one byte back
  // (one at a time, as the C stream does).
  int Get();
  void Unget(int byte);

  // Writing; false once a write has failed.
  bool Put(char c);
  bool Write(const char* text, std::size_t length);
  bool Write(const std::string& text) { return Write(text.data(), text.size()); }

  // Writes what is buffered and closes; false when anything failed.
  bool Close();
  bool Failed() const { return failed_; }

 private:
  TextStream(HANDLE file, Mode mode);
  int RawGet();
  bool Flush();

  HANDLE file_;
  Mode mode_;
  std::vector<char> buffer_;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  int pushed_ = kEof - 1;  // none
  bool failed_ = false;
  bool closed_ = false;
};

}  // namespace pm::platform
