#include "reportdata/resulttable/rtm_platform.h"

#include <cstdio>
#include <memory>
#include <vector>

// Stand-in over the standard library until the platform layer's message box
// and file calls are in: handles index a table of open streams.
namespace pm::resulttable::sys {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
std::vector<std::unique_ptr<std::FILE, FileCloser>>& Files() {
  static std::vector<std::unique_ptr<std::FILE, FileCloser>> files;
  return files;
}
std::FILE* Stream(HFILE file) {
  auto& files = Files();
  if (file < 0 || static_cast<size_t>(file) >= files.size()) return nullptr;
  return files[static_cast<size_t>(file)].get();
}
HFILE Keep(std::FILE* f) {
  if (!f) return -1;
  auto& files = Files();
  for (size_t i = 0; i < files.size(); ++i) {
    if (!files[i]) {
      files[i].reset(f);
      return static_cast<HFILE>(i);
    }
  }
  files.emplace_back(f);
  return static_cast<HFILE>(files.size() - 1);
}

}  // namespace

std::vector<std::string>& Shown() {
  static std::vector<std::string> shown;
  return shown;
}

void Warn(const char* text) {
  Shown().push_back(text);
  std::fprintf(stderr, "RTM: %s\n", text);
}

std::vector<std::string> ShownWarningsForTest() { return Shown(); }
void ClearShownWarningsForTest() { Shown().clear(); }

long ReadFile(HFILE file, void* buffer, size_t size) {
  std::FILE* f = Stream(file);
  if (!f) return -1;
  size_t n = std::fread(buffer, 1, size, f);
  if (n < size && std::ferror(f)) return -1;
  return static_cast<long>(n);
}

long WriteFile(HFILE file, const void* buffer, size_t size) {
  std::FILE* f = Stream(file);
  if (!f) return -1;
  size_t n = std::fwrite(buffer, 1, size, f);
  if (n != size) return -1;
  return static_cast<long>(n);
}

long Seek(HFILE file, long offset, int origin) {
  std::FILE* f = Stream(file);
  if (!f) return -1;
  if (std::fseek(f, offset, origin == 0 ? SEEK_SET : SEEK_CUR) != 0) return -1;
  return std::ftell(f);
}

void CloseFile(HFILE file) {
  auto& files = Files();
  if (file >= 0 && static_cast<size_t>(file) < files.size()) files[static_cast<size_t>(file)].reset();
}

HFILE CreateFileForTest(const char* path) { return Keep(std::fopen(path, "w+b")); }
HFILE OpenFileForTest(const char* path) { return Keep(std::fopen(path, "r+b")); }
void CloseFileForTest(HFILE file) { CloseFile(file); }

}  // namespace pm::resulttable::sys
