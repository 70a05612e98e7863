// Saved column layouts of the dictionaries, as a model file may carry any
// text in its settings: every kind's columns must come out whole (a name
// first and shown, every default column once, a row height of 1 to 200),
// and what is saved must read back as the same layout.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/metaregistry/metadata.h"
#include "modelstudio/dictionaries/core/dictionary_columns.h"
#include "modelstudio/shell/core/meta_registration.h"
#include "modelstudio/shell/core/xvmodel.h"
#include "platform/core/resources.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "uiresources/uiresources.h"

namespace {

std::vector<int> Shown(const CXVColumnDescIter& it) {
  std::vector<int> out;
  for (int i = 0; i < it.GetCount(); ++i)
    if (!it.At(i)->IsHidden()) out.push_back(it.At(i)->GetKind());
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    pm::procdata::InstallHeapHooks();
    _rcInst = GetRC_Handle();
    AfxSetResourceHandle(GetRC_Handle());
    return pm::shell::RegisterDictionaryMetaData() == 1;
  }();
  if (!ready) __builtin_trap();
  std::string value;
  for (size_t i = 0; i < size && i < 4096; ++i)
    if (data[i] != 0) value += static_cast<char>(data[i]);
  if (value.empty()) return 0;

  sModel model{};
  for (int kind = 1; kind <= 13; ++kind) {
    XVModel settings(&model);
    const std::string key = CXVMetaData::GetItemName(static_cast<XVMetaTypes::MetaType>(kind));
    if (!settings.SetModelOption(key.c_str(), value.c_str())) continue;
    CXVColumnDescIter defaults(kind, nullptr);
    CXVColumnDescIter it(kind, &model);
    if (it.GetCount() != defaults.GetCount()) __builtin_trap();
    if (it.GetCount() > 0) {
      if (!pm::dictionaries::IsNameKind(it.At(0)->GetKind()) || it.At(0)->IsHidden())
        __builtin_trap();
    }
    if (it.GetRowHeight() < 1 || it.GetRowHeight() > 200) __builtin_trap();
    if (!it.SaveLayout()) __builtin_trap();
    CXVColumnDescIter again(kind, &model);
    if (Shown(again) != Shown(it) || again.LayoutText() != it.LayoutText()) __builtin_trap();
  }
  for (int i = 0; i < model.nstrtab; ++i) farzfree(model.strtab[i]);
  farzfree(model.strtab);
  return 0;
}
