#pragma once
// Helpers shared by the fuzz targets: a scratch folder of the process for
// the files a reader needs, and a message box that answers at once so that
// the readers' warnings never wait or flood the output.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>

#include "platform/core/services.h"
#include "platform/core/winfile.h"

namespace pm::fuzz {

// A folder that goes when the process exits.
inline const std::filesystem::path& ScratchDir() {
  struct Folder {
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("pmfuzz-" + std::to_string(std::random_device{}()));
    Folder() { std::filesystem::create_directories(path); }
    ~Folder() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  };
  static const Folder folder;
  return folder.path;
}

// Reads the input a byte at a time; past its end every byte is 0.
class ByteReader {
 public:
  ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  bool More() const { return pos_ < size_; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

// A read-write handle on a scratch file; a fuzz run cannot go on without it.
inline HANDLE OpenScratch(const std::filesystem::path& p, DWORD disposition) {
  HANDLE h = CreateFile(p.string().c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, disposition,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) std::abort();
  return h;
}

// The fuzz input as a scratch file of the given name, for readers that open
// files themselves.
inline std::filesystem::path InputFile(const char* name, const uint8_t* data, size_t size) {
  const auto path = ScratchDir() / name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return path;
}

inline std::string Contents(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Installs, once, a message box that answers OK without showing anything.
inline void InstallSilentMessageBox() {
  class SilentBox : public pm::platform::MessageBoxService {
   public:
    int Show(const pm::platform::MessageBoxCall&) override { return IDOK; }
    void Beep(UINT) override {}
  };
  static const bool installed =
      (pm::platform::InstallService(
           std::shared_ptr<pm::platform::MessageBoxService>(std::make_shared<SilentBox>())),
       true);
  (void)installed;
}

// The input read as the values a target scripts: bytes, 16-bit words and
// texts, zero past the end.
class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  unsigned Word() { return Byte() | (static_cast<unsigned>(Byte()) << 8); }
  // The next n bytes (fewer at the end).
  std::string Bytes(std::size_t n) {
    std::string s;
    while (n-- && pos_ < size_) s += static_cast<char>(data_[pos_++]);
    return s;
  }
  // A text of up to max bytes, its length from the next byte.
  std::string Text(std::size_t max) { return Bytes(Byte() % (max + 1)); }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

}  // namespace pm::fuzz
