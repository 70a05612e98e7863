// A palette file is outside input: whatever its bytes, loading it into a
// model answers without reading past the file, leaking or crashing, and the
// model's palette stays consistent (entries, ids and count agree).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/procdata_fuzz.h"
#include "modelstudio/modelfiles/core/palette_file.h"
#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/core/model_open.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pm::fuzz::PrepareProcdata();
  const auto input = pm::fuzz::InputFile("input.xvp", data, size);
  new_base_model(0, 0, 0);
  sModel* m = gp_cm;
  if (!m) return 0;
  _sCww ww{};
  ww.model = m;
  g_cww = &ww;
  read_palette_file(input.string().c_str());
  g_cww = nullptr;
  if (m->pal && m->npal > m->pal->palNumEntries) std::abort();
  pm::procdata::UnlinkModel(m);
  free_model(m);
  gp_cm = nullptr;
  return 0;
}
