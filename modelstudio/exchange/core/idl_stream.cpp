/*
 * Turns a stdio stream into a CR LF file by putting a custom stream in front of a binary one. Text
 * written to the front stream is buffered, then reaches the write callback, which expands it and
 * passes it to the real file. Closing the front stream runs the close callback, which closes the
 * real file, so the two end together. Failures on either side gather in one flag that lasts until
 * the next open.
 */
#include "modelstudio/exchange/core/idl_stream.h"

#include <string>

#include "platform/core/winpath.h"

namespace pm::exchange {

namespace {
long g_fault_after = -1;
}  // namespace

void SetCrLfWriteFault(long bytes) { g_fault_after = bytes; }

CrLfFile::~CrLfFile() { Close(); }

bool CrLfFile::Open(const std::string& path) {
  Close();
  failed_ = false;
  file_ = std::fopen(pm::platform::ResolvePathToWrite(path).c_str(), "wb");
  if (!file_) return false;
  cookie_io_functions_t io{};
  io.write = &CrLfFile::Write;
  io.close = &CrLfFile::CloseCookie;
  stream_ = fopencookie(this, "w", io);
  if (!stream_) {
    std::fclose(file_);
    file_ = nullptr;
    return false;
  }
  return true;
}

ssize_t CrLfFile::Write(void* cookie, const char* data, size_t size) {
  auto* self = static_cast<CrLfFile*>(cookie);
  std::string out;
  out.reserve(size + size / 8);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == '\n') out += '\r';
    out += data[i];
  }
  size_t allowed = out.size();
  if (g_fault_after >= 0) {
    allowed =
        static_cast<size_t>(g_fault_after) < allowed ? static_cast<size_t>(g_fault_after) : allowed;
    // The budget counts expanded bytes: with 5 left, an 8-byte chunk writes 5 and fails.
    g_fault_after -= static_cast<long>(allowed);
  }
  const size_t written = allowed ? std::fwrite(out.data(), 1, allowed, self->file_) : 0;
  if (written != out.size()) {
    self->failed_ = true;
    return -1;
  }
  // Reports the caller's bytes, not the expanded ones: "a\nb" puts 4 on disk and returns 3.
  return static_cast<ssize_t>(size);
}

int CrLfFile::CloseCookie(void* cookie) {
  auto* self = static_cast<CrLfFile*>(cookie);
  if (!self->file_) return 0;
  const bool ok = std::fflush(self->file_) == 0 && !std::ferror(self->file_);
  const bool closed = std::fclose(self->file_) == 0;
  self->file_ = nullptr;
  if (!ok || !closed) {
    self->failed_ = true;
    return -1;
  }
  return 0;
}

bool CrLfFile::Close() {
  if (stream_) {
    if (std::fflush(stream_) != 0 || std::ferror(stream_)) failed_ = true;
    if (std::fclose(stream_) != 0) failed_ = true;
    stream_ = nullptr;
  } else if (file_) {
    std::fclose(file_);
    file_ = nullptr;
  }
  return !failed_;
}

}  // namespace pm::exchange
