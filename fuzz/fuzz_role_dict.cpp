// A role dictionary block comes from a model file that may be damaged, and a
// bitmap text from the automation layer or a converter. Whatever the bytes,
// the readers answer without reading past their input, and what they accept
// writes back to bytes that read to the same thing and write again the same.
//
// Input: byte 0, bit 0 picks the reader (0: dictionary block, 1: bitmap
// text), the other bits the revision of a block; the rest is the input.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/core/services.h"
#include "platform/core/winfile.h"
#include "procdata/core/heap.h"
#include "procdata/geometry/role_dict.h"

namespace {

std::string Save(CRDRoleDictionary& dict, sModel* model, const std::filesystem::path& p) {
  HANDLE out = pm::fuzz::OpenScratch(p, CREATE_ALWAYS);
  if (dict.SaveRoleDictionary(out, model) != 1) std::abort();
  CloseHandle(out);
  return pm::fuzz::Contents(p);
}

void Block(const uint8_t* data, size_t size, short revision) {
  const auto input = pm::fuzz::ScratchDir() / "block.bin";
  {
    std::ofstream out(input, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  sModel model = {};
  CRDRoleDictionary dict;
  HANDLE in = pm::fuzz::OpenScratch(input, OPEN_EXISTING);
  const int result = dict.RestoreRoleDictionary(in, &model, revision);
  CloseHandle(in);
  if (result != 0 && result != 1) std::abort();
  if (result != 1) return;
  // Every accepted dictionary can be saved: no image lacks its picture.
  const std::string first = Save(dict, &model, pm::fuzz::ScratchDir() / "first.bin");
  sModel again_model = {};
  CRDRoleDictionary again;
  HANDLE back = pm::fuzz::OpenScratch(pm::fuzz::ScratchDir() / "first.bin", OPEN_EXISTING);
  if (again.RestoreRoleDictionary(back, &again_model, 77) != 1) std::abort();
  CloseHandle(back);
  if (Save(again, &again_model, pm::fuzz::ScratchDir() / "second.bin") != first) std::abort();
}

void Text(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  auto dib = CRDBitmapImage::ConvertStringtoDIB(text.c_str());
  if (!dib) return;
  CRDBitmapImage image;
  if (!image.SethDib(std::move(dib))) std::abort();
  char* first = image.ConvertDIBtoString();
  if (!first) std::abort();
  CRDBitmapImage again;
  if (!again.SethDib(CRDBitmapImage::ConvertStringtoDIB(first))) std::abort();
  char* second = again.ConvertDIBtoString();
  if (!second || std::strcmp(first, second) != 0) std::abort();
  farzfree(first);
  farzfree(second);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pm::fuzz::InstallSilentMessageBox();
  if (size == 0) return 0;
  static const short kRevisions[] = {63, 64, 65, 66, 67, 70, 71, 72, 73, 74, 75, 77};
  const short revision = kRevisions[(data[0] >> 1) % (sizeof kRevisions / sizeof kRevisions[0])];
  if (data[0] & 1)
    Text(data + 1, size - 1);
  else
    Block(data + 1, size - 1, revision);
  return 0;
}
