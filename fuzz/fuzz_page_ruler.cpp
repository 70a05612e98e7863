// A page ruler's record comes from a model file that may be damaged: whatever
// the bytes, ReadFromFile answers 0 or 1 without reading past the file, and a
// record it accepts writes back to bytes that read to the same ruler and
// write again to the same bytes.
//
// Input: byte 0 picks the revision (58: two-byte label count, no identifier;
// 72: no identifier; 77); the rest is the file.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/core/winfile.h"
#include "procdata/geometry/page_ruler.h"

namespace {

// The files, in a folder of this process that goes when it exits.
std::string SaveCopy(CPageRuler& ruler, const std::filesystem::path& p) {
  HANDLE out = pm::fuzz::OpenScratch(p, CREATE_ALWAYS);
  if (ruler.SaveToFile(out) != 0) std::abort();
  CloseHandle(out);
  return pm::fuzz::Contents(p);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const short revisions[3] = {58, 72, 77};
  const short revision = revisions[data[0] % 3];
  const auto input = pm::fuzz::ScratchDir() / "input.bin";
  {
    std::ofstream out(input, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  }
  sModel model = {};
  sPage page = {};
  CPageRuler ruler(&model, &page, -1);
  HANDLE in = pm::fuzz::OpenScratch(input, OPEN_EXISTING);
  const int result = ruler.ReadFromFile(in, revision);
  CloseHandle(in);
  if (result != 0 && result != 1) std::abort();
  if (result != 0) return 0;

  // Written records are of the current revision.
  const std::string first = SaveCopy(ruler, pm::fuzz::ScratchDir() / "first.bin");
  CPageRuler again(&model, &page, -1);
  HANDLE back = pm::fuzz::OpenScratch(pm::fuzz::ScratchDir() / "first.bin", OPEN_EXISTING);
  if (again.ReadFromFile(back, 77) != 0) std::abort();
  CloseHandle(back);
  if (SaveCopy(again, pm::fuzz::ScratchDir() / "second.bin") != first) std::abort();
  return 0;
}
