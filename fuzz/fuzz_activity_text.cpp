// An activity text file is outside input: whatever its bytes, the import
// merges what it can into a model without reading past a field's buffer,
// leaking or crashing, and the merged model still exports line by line.
#include <cstdint>
#include <fstream>

#include "base/basicutil/status_strings.h"
#include "fuzz/procdata_fuzz.h"
#include "procdata/core/activity_text.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_free.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pm::fuzz::PrepareProcdata();
  const auto input = pm::fuzz::InputFile("input.txt", data, size);
  auto* model = static_cast<sModel*>(farzcalloc(1, sizeof(sModel)));
  if (!model) return 0;
  pm::procdata::ReadActivityDictionary(model, input.string().c_str());
  for (const auto& [level, id] : pm::procdata::ActivityHierarchyPairs(model))
    (void)pm::procdata::ActivityHierarchyLine(model, level, id);
  free_model(model);
  return 0;
}
