// Texts from outside that the model settings and the choice labels read:
// label texts of imported rows, multi-line values, and the option list of a
// model file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "modelstudio/shell/core/choice_labels.h"
#include "modelstudio/shell/core/xvmodel.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "uiresources/uiresources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    pm::procdata::InstallHeapHooks();
    _rcInst = GetRC_Handle();
    return true;
  }();
  (void)ready;
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (int kind = 0; kind <= 5; ++kind) {
    long code = -100;
    const bool found = LabelToCode(kind, code, text);
    if (kind == kChoiceStatus && found && code != 4 && (code < 0 || code > 3)) __builtin_trap();
    if (!found && code != -100) __builtin_trap();  // a miss leaves the code
  }
  std::vector<std::string> pieces;
  SplitToStringList(text, pieces);
  std::size_t total = 0;
  for (const auto& p : pieces) total += p.size() + 1;
  if (total > text.size() + 1) __builtin_trap();

  // The text as one entry of a model's option list, looked up by its own
  // prefix up to the first '='.
  sModel* model = new_bare_model(1);
  model->strtab = static_cast<char**>(farzcalloc(1, sizeof(char*)));
  model->strtab[0] = pm::procdata::DupText(text.c_str());
  model->nstrtab = model->strtab[0] ? 1 : 0;
  XVModel x(model);
  std::string value;
  const std::string key = text.substr(0, text.find('='));
  x.GetModelOption(key.c_str(), value);
  x.SetModelOption(key.c_str(), "1");
  for (int i = 0; i < model->nstrtab; ++i) farzfree(model->strtab[i]);
  model->strtab = static_cast<char**>(farzfree(model->strtab));
  model->nstrtab = 0;
  free_model(model);
  return 0;
}
