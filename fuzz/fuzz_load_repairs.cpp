// The repairs after loading run on whatever a model file held: whatever its
// bytes, the library's load sequence and the repairs of older revisions
// answer without reading out of bounds, leaking or crashing, and a repaired
// model saves.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "base/basicutil/status_strings.h"
#include "fuzz/procdata_fuzz.h"
#include "platform/core/winfile.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/load_repairs.h"
#include "procdata/core/model_file.h"
#include "procdata/core/model_free.h"
#include "procdata/core/model_open.h"
#include "procdata/core/text_output.h"

namespace {

// The body alone, as the other loaders read it before their own repairs.
sModel* LoadBare(const std::filesystem::path& p, short* revision) {
  std::string path = p.string();
  HANDLE file = INVALID_HANDLE_VALUE;
  int allocated = 0;
  sModel* m = open_model(path.data(), &file, revision, &allocated, kOpenByProgram);
  if (!m) return nullptr;
  const int ok = *revision >= kFirstRevisionReadHere ? post_load_model1(file, m, *revision) : 0;
  CloseHandle(file);
  end_decurse();
  if (!ok) {
    free_model(m);
    return nullptr;
  }
  return m;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pm::fuzz::PrepareProcdata();
  const auto input = pm::fuzz::InputFile("input.xv1", data, size);
  std::string path = input.string();
  if (sModel* m = pm::procdata::LoadModelFile(path.data(), kOpenByProgram)) {
    pm::fuzz::SaveModelOrAbort(m, pm::fuzz::ScratchDir() / "repaired.xv1");
    free_model(m);
  }
  gp_cm = nullptr;
  short revision = 0;
  if (sModel* m = LoadBare(input, &revision)) {
    set_byBoxTypes(m, 60);
    fix_dsext_nums(m);
    for (int i = 0; i < m->dgrslots; ++i) {
      fix_restored_call_arrows(m, i);
      fix_dfd_labds(&m->dgrs[i]);
    }
    update_arrow_types(m, 64);
    clean_free_actsarrs(m);
    pm::fuzz::SaveModelOrAbort(m, pm::fuzz::ScratchDir() / "old_repairs.xv1");
    free_model(m);
  }
  pr_free();
  gp_cm = nullptr;
  g_cww = gp_cww = nullptr;
  return 0;
}
