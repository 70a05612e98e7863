// Member texts typed or imported into list UDPs: each line goes into a
// member table of every list type and into a sorted value list of every
// sort kind. The tables must stay free of duplicates and in value order,
// and a value once accepted must be accepted again unchanged.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "modelstudio/dictionaries/core/udp_table.h"
#include "modelstudio/dictionaries/core/value_sorters.h"
#include "platform/core/services.h"
#include "procdata/core/heap.h"
#include "procdata/core/intl.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "procdata/core/udp.h"
#include "uiresources/uiresources.h"

namespace {

// Message boxes (the date format) answer at once and print nothing.
class SilentBoxes : public pm::platform::MessageBoxService {
 public:
  int Show(const pm::platform::MessageBoxCall&) override { return IDOK; }
  void Beep(UINT) override {}
};

std::vector<std::string> Lines(const uint8_t* data, size_t size) {
  std::vector<std::string> out(1);
  for (size_t i = 0; i < size && out.size() < 64; ++i) {
    const char c = static_cast<char>(data[i]);
    if (c == '\n')
      out.emplace_back();
    else if (c != '\0')
      out.back() += c;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    pm::procdata::InstallHeapHooks();
    _rcInst = GetRC_Handle();
    get_intl();
    pm::platform::InstallService(
        std::shared_ptr<pm::platform::MessageBoxService>(std::make_shared<SilentBoxes>()));
    return true;
  }();
  (void)ready;
  const std::vector<std::string> lines = Lines(data, size);

  sModel model{};
  model.udfslots = model.nudfs = 1;
  sUdf def{};
  model.udfs = &def;
  for (int type = XVUdpDataType::kTextList; type <= XVUdpDataType::kCharacterList; ++type) {
    def = sUdf{};
    def.type = static_cast<BYTE>(type);
    def.fmt = 3;
    def.list = static_cast<sUdfList*>(farzcalloc(1, sizeof(sUdfList)));
    for (const std::string& line : lines) {
      int member = -1, position = -1;
      char* shown = put_udf_list_member(def.list, type, pm::procdata::DupText(line.c_str()),
                                        &member, &position, def.fmt);
      if (member >= def.list->nstr || position > def.list->nstr) __builtin_trap();
      if (member >= 0 && (position < 0 || !shown)) __builtin_trap();
      if (!(member >= 0 && (type == 8 || type == 10))) farzfree(shown);
    }
    const auto sorted = pm::dictionaries::SortedUdfMembers(&model, 0);
    if (static_cast<int>(sorted.size()) != def.list->nstr) __builtin_trap();
    pm::procdata::FreeUdfList(def);
  }

  for (int kind = kSortText; kind <= kSortCommand; ++kind) {
    SetCurrentSortType(kind);
    CEditCtrlDataList list;
    list.SetPrecision(2);
    for (const std::string& line : lines) {
      std::string text = line;
      if (list.ValidateValue(text)) {
        std::string again = text;
        if (kind == kSortInteger || kind == kSortDate) {
          if (!list.ValidateValue(again) || again != text) __builtin_trap();
        }
        list.AddValue(CListEditCtrlData{text, 0, 0});
      }
      list.FindValue(line);
    }
    std::string joined;
    list.GetText(joined);
    if (list.entries() > lines.size()) __builtin_trap();
  }
  SetCurrentSortType(kSortText);
  return 0;
}
