// Counted strings, raw buffers and identifier records come from model files
// that may be damaged: whatever the bytes, every reader answers a text, null
// or its failure, never reads past the file, and allocates no block larger
// than the file could fill (counts up to 64 KB are read without asking the
// file's size first, so blocks up to that size may be tried).
//
// Input: byte 0 picks the revision (below 59: two-byte counts) and the read
// mode; the rest is the file.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "base/basicutil/file_strings.h"
#include "base/basicutil/memory_hooks.h"
#include "platform/core/winfile.h"
#include "procdata/core/ucid.h"

namespace {

std::size_t g_limit = 0;  // no block may be larger than this

void* Allocate(LONG size) {
  if (size <= 0 || static_cast<std::size_t>(size) > g_limit) std::abort();
  return std::calloc(1, static_cast<std::size_t>(size));
}
void* Free(void* block) {
  std::free(block);
  return nullptr;
}
void* ReAllocate(void* block, LONG size) {
  if (size <= 0 || static_cast<std::size_t>(size) > g_limit) std::abort();
  return std::realloc(block, static_cast<std::size_t>(size));
}

// The input file, in a folder of this process that goes when it exits.
struct InputFile {
  std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                 ("pmfuzz-strings-" + std::to_string(std::random_device{}()));
  std::string path;
  InputFile() {
    std::filesystem::create_directories(folder);
    path = (folder / "input.bin").string();
  }
  ~InputFile() {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
};

const std::string& Path() {
  static const InputFile file;
  return file.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  InitializeArdelMemoryAllocator(&Allocate);
  InitializeArdelMemoryDeallocator(&Free);
  InitializeArdelMemoryReAllocator(&ReAllocate);
  const short revision = (data[0] & 1) ? 58 : 77;
  const int modes[4] = {0, 1, 2, 6};
  const int mode = modes[(data[0] >> 1) & 3];
  const int reader = (data[0] >> 3) & 3;
  {
    std::ofstream out(Path(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  }
  // Reflowing may add a blank per line break, and blocks get one more byte.
  g_limit = 2 * size + (1u << 16) + 8;
  HANDLE file = CreateFile(Path().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) std::abort();
  for (int step = 0; step < 1000; ++step) {
    if (reader == 0 || reader == 3) {
      char* text = ReadStringFromFile(revision, file, 1, mode);
      if (text == READSTRING_FAILED) break;
      if (text && std::strlen(text) > size) std::abort();
      DeallocateArdelMemory(text);
      if (!text && reader == 3) break;
    } else if (reader == 1) {
      std::string s;
      if (!ReadCStringFromFile(file, s)) break;
      if (s.size() > size) std::abort();
    } else {
      PtUCObjectId* id = nullptr;
      const int ok = ReadQNIdObj(file, &id);
      delete id;
      if (!ok) break;
    }
  }
  CloseHandle(file);
  pm::basicutil::ResetBasicUtil();
  return 0;
}
