#pragma once
// The stream the IDL writer writes through: a stdio stream over a file that
// writes every LF as the pair CR LF (there is no text mode here) and
// remembers whether any write, the flush or the close failed.
#include <cstdio>
#include <string>

namespace pm::exchange {

class CrLfFile {
 public:
  CrLfFile() = default;
  ~CrLfFile();
  CrLfFile(const CrLfFile&) = delete;
  CrLfFile& operator=(const CrLfFile&) = delete;

  // Creates or truncates the file; false when it cannot be opened.
  bool Open(const std::string& path);
  // The stream to write to (null before Open).
  std::FILE* Stream() const { return stream_; }
  // Flushes and closes; true only when every byte reached the file.
  bool Close();
  bool Failed() const { return failed_; }

 private:
  static ssize_t Write(void* cookie, const char* data, size_t size);
  static int CloseCookie(void* cookie);

  std::FILE* file_ = nullptr;
  std::FILE* stream_ = nullptr;
  bool failed_ = false;
};

// Tests: every CrLfFile fails its writes once this many more bytes have
// gone to disk (-1: never, the default).
void SetCrLfWriteFault(long bytes);

}  // namespace pm::exchange
