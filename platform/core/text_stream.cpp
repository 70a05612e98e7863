/*
 * Moves text between a file and a fixed buffer, changing line ends on the way. A stream works in
 * one direction: when reading, pos_ and end_ bound the bytes not yet handed out; when writing,
 * end_ counts the bytes still waiting. An error sets failed_ for good, and the destructor closes a
 * stream its owner left open.
 */
#include "platform/core/text_stream.h"

#include <cstring>

#include "platform/core/winfile.h"

namespace pm::platform {
namespace {

constexpr std::size_t kBufferSize = 64 * 1024;

}  // namespace

std::unique_ptr<TextStream> TextStream::Open(const std::string& path, Mode mode) {
  HANDLE h = mode == Mode::kRead ? CreateFile(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                              OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr)
                                 : CreateFile(path.c_str(), GENERIC_WRITE, 0, nullptr,
                                              CREATE_ALWAYS, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (h == INVALID_HANDLE_VALUE) return nullptr;
  return std::unique_ptr<TextStream>(new TextStream(h, mode));
}

TextStream::TextStream(HANDLE file, Mode mode) : file_(file), mode_(mode), buffer_(kBufferSize) {}

TextStream::~TextStream() { Close(); }

int TextStream::RawGet() {
  if (pos_ == end_) {
    if (failed_ || closed_) return kEof;
    DWORD got = 0;
    if (!ReadFile(file_, buffer_.data(), static_cast<DWORD>(buffer_.size()), &got, nullptr)) {
      failed_ = true;
      return kEof;
    }
    if (got == 0) return kEof;
    pos_ = 0;
    end_ = got;
  }
  return static_cast<unsigned char>(buffer_[pos_++]);
}

int TextStream::Get() {
  if (mode_ != Mode::kRead) return kEof;
  // The value -2 marks an empty slot, as a pushed byte is 0 to 255 and -1 is kEof.
  if (pushed_ != kEof - 1) {
    const int c = pushed_;
    pushed_ = kEof - 1;
    return c;
  }
  const int c = RawGet();
  if (c != '\r') return c;
  const int next = RawGet();
  if (next == '\n') return '\n';
  // RawGet has just left pos_ at 1 or more, even after a refill, so one step back stays inside the
  // buffer.
  if (next != kEof) --pos_;  // the byte is still in the buffer
  return c;
}

void TextStream::Unget(int byte) {
  if (byte != kEof) pushed_ = byte & 0xFF;
}

bool TextStream::Flush() {
  if (mode_ != Mode::kWrite || end_ == 0) return !failed_;
  DWORD put = 0;
  // A short write counts as a failure too.
  if (!failed_ &&
      (!WriteFile(file_, buffer_.data(), static_cast<DWORD>(end_), &put, nullptr) || put != end_))
    failed_ = true;
  end_ = 0;
  return !failed_;
}

bool TextStream::Put(char c) {
  if (mode_ != Mode::kWrite || failed_ || closed_) return false;
  // A line feed takes two bytes, so room for both is made before either is stored.
  if (end_ + 2 > buffer_.size() && !Flush()) return false;
  if (c == '\n') buffer_[end_++] = '\r';
  buffer_[end_++] = c;
  return true;
}

bool TextStream::Write(const char* text, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i)
    if (!Put(text[i])) return false;
  return true;
}

bool TextStream::Close() {
  if (closed_) return !failed_;
  Flush();
  closed_ = true;
  if (!CloseHandle(file_)) failed_ = true;
  return !failed_;
}

}  // namespace pm::platform
