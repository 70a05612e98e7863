// Writes the sample files into the folder given as the only argument.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "procdata/core/heap.h"
#include "procdata/geometry/startup.h"
#include "samples/sample_model.h"

namespace {

bool WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// Every byte of code page 1252, 16 to a line: a seed for the text readers.
std::string AllBytes() {
  std::string s;
  for (int i = 0; i < 256; ++i) {
    s += static_cast<char>(i);
    if (i % 16 == 15) s += "\r\n";
  }
  return s;
}

// The sample model, saved by the model file writer: a model to open with
// `modelstudio -m`.
bool WriteSampleModel(const std::filesystem::path& path) {
  pm::procdata::InstallHeapHooks();
  if (NGInit1() != 1) return false;
  const bool ok = pm::samples::WriteSampleModel(path.string());
  NGUnInit1();
  return ok;
}

bool WriteRichSampleModel(const std::filesystem::path& path) {
  pm::procdata::InstallHeapHooks();
  if (NGInit1() != 1) return false;
  const bool ok = pm::samples::WriteRichSampleModel(path.string());
  NGUnInit1();
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_samples <folder>\n");
    return 2;
  }
  std::filesystem::path dir(argv[1]);
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
    return 1;
  }
  if (!WriteFile(dir / "cp1252-all-bytes.txt", AllBytes()) ||
      !WriteSampleModel(dir / "sample-model.xv1") ||
      !WriteRichSampleModel(dir / "rich-sample-model.xv1")) {
    std::fprintf(stderr, "cannot write into %s\n", dir.c_str());
    return 1;
  }
  return 0;
}
