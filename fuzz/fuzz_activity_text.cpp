// An activity text file is outside input: whatever its bytes, the import
// merges what it can into a model without reading past a field's buffer,
// leaking or crashing, and the merged model still exports line by line.
#include <cstdint>
#include <fstream>

#include "base/basicutil/status_strings.h"
#include "fuzz/fuzz_support.h"
#include "procdata/core/activity_text.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_free.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pm::fuzz::InstallSilentMessageBox();
  static XVStatusString statuses;
  static const bool ready =
      (pm::procdata::InstallHeapHooks(), set_global_status_strings(&statuses), true);
  (void)ready;
  const auto input = pm::fuzz::ScratchDir() / "input.txt";
  {
    std::ofstream out(input, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  auto* model = static_cast<sModel*>(farzcalloc(1, sizeof(sModel)));
  if (!model) return 0;
  pm::procdata::ReadActivityDictionary(model, input.string().c_str());
  for (const auto& [level, id] : pm::procdata::ActivityHierarchyPairs(model))
    (void)pm::procdata::ActivityHierarchyLine(model, level, id);
  free_model(model);
  return 0;
}
