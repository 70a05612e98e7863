// A model file of revisions 53 to 62 is outside input: whatever its bytes,
// the old-revision reader with its repairs answers without reading past the
// file, leaking or crashing, and a model it accepts saves.
#include <cstdint>
#include <string>

#include "fuzz/procdata_fuzz.h"
#include "modelstudio/modelfiles/core/old_model_reader.h"
#include "procdata/core/globals.h"
#include "procdata/core/model_free.h"
#include "procdata/core/model_open.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pm::fuzz::PrepareProcdata();
  pm::modelfiles::InstallOldRevisionReader();
  const auto input = pm::fuzz::InputFile("input.xv1", data, size);
  std::string path = input.string();
  if (sModel* m = pm::procdata::LoadModelFile(path.data(), kOpenByProgram)) {
    pm::fuzz::SaveModelOrAbort(m, pm::fuzz::ScratchDir() / "upgraded.xv1");
    pm::procdata::UnlinkModel(m);
    free_model(m);
  }
  gp_cm = nullptr;
  g_cww = gp_cww = nullptr;
  return 0;
}
