// A model file is outside input: whatever its bytes, open_model and the body
// reader answer without reading past the file, leaking or crashing, and a
// file they accept saves to bytes that read back and save again the same.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "base/basicutil/status_strings.h"
#include "fuzz/fuzz_support.h"
#include "platform/core/winfile.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_file.h"
#include "procdata/core/model_free.h"
#include "procdata/core/model_open.h"

namespace {

sModel* Load(const std::filesystem::path& p) {
  std::string path = p.string();
  HANDLE file = INVALID_HANDLE_VALUE;
  short revision = 0;
  int allocated = 0;
  sModel* m = open_model(path.data(), &file, &revision, &allocated, kOpenByProgram);
  if (!m) return nullptr;
  const int ok = revision >= kFirstRevisionReadHere ? post_load_model1(file, m, revision) : 0;
  CloseHandle(file);
  end_decurse();
  if (!ok) {
    free_model(m);
    return nullptr;
  }
  return m;
}

std::string Save(sModel* m, const std::filesystem::path& p) {
  HANDLE out = pm::fuzz::OpenScratch(p, CREATE_ALWAYS);
  static const char header[8] = {'A', 'r', 'd', 'e', 'l', 0, 77, 0};
  DWORD put = 0;
  if (!WriteFile(out, header, 8, &put, nullptr) || wrf_model(out, m, 0, 1) != 1) std::abort();
  CloseHandle(out);
  return pm::fuzz::Contents(p);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pm::fuzz::InstallSilentMessageBox();
  // Status texts are freed through the program's status texts object.
  static XVStatusString statuses;
  static const bool ready =
      (pm::procdata::InstallHeapHooks(), set_global_status_strings(&statuses), true);
  (void)ready;
  const auto input = pm::fuzz::ScratchDir() / "input.xv1";
  {
    std::ofstream out(input, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  sModel* m = Load(input);
  if (!m) return 0;
  const std::string first = Save(m, pm::fuzz::ScratchDir() / "first.xv1");
  free_model(m);
  sModel* again = Load(pm::fuzz::ScratchDir() / "first.xv1");
  if (!again) std::abort();
  if (Save(again, pm::fuzz::ScratchDir() / "second.xv1") != first) std::abort();
  free_model(again);
  gp_cm = nullptr;
  return 0;
}
