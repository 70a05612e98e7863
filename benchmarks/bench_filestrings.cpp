// Counted strings of the model file: writing and reading 10 MB, as many
// short texts (the usual record fields) and as one long text (a long note).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/basicutil/file_strings.h"
#include "base/basicutil/memory_hooks.h"
#include "platform/core/winfile.h"

namespace {

// Blocks come zeroed, and a size of zero or less gives null without reaching calloc.
void* Allocate(LONG size) {
  return size > 0 ? std::calloc(1, static_cast<std::size_t>(size)) : nullptr;
}
void* Free(void* block) {
  std::free(block);
  return nullptr;
}
// Bytes gained by growing a block are not zeroed, unlike those from Allocate.
void* ReAllocate(void* block, LONG size) {
  return std::realloc(block, static_cast<std::size_t>(size));
}

constexpr std::size_t kTotal = 10u << 20;

struct File {
  std::string path;
  HANDLE handle = nullptr;
  // The memory hooks go in first, since strings read from the file are released through them.
  // mkdtemp writes the folder's name over the X's, so templ must be a writable array.
  File() {
    InitializeArdelMemoryAllocator(&Allocate);
    InitializeArdelMemoryDeallocator(&Free);
    InitializeArdelMemoryReAllocator(&ReAllocate);
    char templ[] = "/tmp/pmbench-XXXXXX";
    path = std::string(mkdtemp(templ)) + "/strings.bin";
    handle = CreateFile(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
  }
  ~File() {
    CloseHandle(handle);
    std::filesystem::remove_all(std::filesystem::path(path).parent_path());
  }
  // Going back to the start makes each pass overwrite or reread the same bytes, so the file does
  // not grow with the iterations.
  void Rewind() const { SetFilePointer(handle, 0, nullptr, FILE_BEGIN); }
};

void BM_WriteStrings(benchmark::State& state) {
  // One character less than the argument leaves room for the terminator: 100 gives 99 characters,
  // written 104857 times, and kTotal gives one text written once.
  const std::string text(static_cast<std::size_t>(state.range(0)) - 1, 'x');
  const std::size_t count = kTotal / static_cast<std::size_t>(state.range(0));
  File file;
  for (auto _ : state) {
    file.Rewind();
    for (std::size_t i = 0; i < count; ++i) WriteStringToFile(file.handle, text.c_str(), 1);
  }
  // Each string counts as its text plus 5 bytes, so 99 characters count as 104.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * count * (text.size() + 5)));
}
BENCHMARK(BM_WriteStrings)->Arg(100)->Arg(kTotal)->Unit(benchmark::kMillisecond);

void BM_ReadStrings(benchmark::State& state) {
  const std::string text(static_cast<std::size_t>(state.range(0)) - 1, 'x');
  const std::size_t count = kTotal / static_cast<std::size_t>(state.range(0));
  File file;
  for (std::size_t i = 0; i < count; ++i) WriteStringToFile(file.handle, text.c_str(), 1);
  for (auto _ : state) {
    file.Rewind();
    for (std::size_t i = 0; i < count; ++i) {
      char* s = ReadStringFromFile(77, file.handle, 1, 2);
      // Failure is a marker pointer, so it is tested before the block is released.
      if (s == READSTRING_FAILED) {
        state.SkipWithError("read failed");
        break;
      }
      DeallocateArdelMemory(s);
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * count * (text.size() + 5)));
}
BENCHMARK(BM_ReadStrings)->Arg(100)->Arg(kTotal)->Unit(benchmark::kMillisecond);

}  // namespace
