// Texts from a dictionary import read into UDP values of every type: the
// value each definition gets, and the record left behind, must stay sound.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "modelstudio/gridcells/core/object_udp_iter.h"
#include "procdata/core/heap.h"
#include "procdata/core/intl.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "uiresources/uiresources.h"

namespace {

// A bare model: one activity and one definition of each type 1 to 13, the
// list types with three members each.
sModel* MakeModel() {
  // The model is built by hand with farzcalloc, so a field not set here stays zero; the activity
  // thus starts with no value records and a null udis.
  auto* m = static_cast<sModel*>(farzcalloc(1, sizeof(sModel)));
  m->magic = 2 | (2 << 2);
  m->actslots = m->nacts = 1;
  m->acts = static_cast<sActiv*>(farzcalloc(1, sizeof(sActiv)));
  m->acts[0].inuse = 1;
  m->udfslots = m->nudfs = 13;
  m->udfs = static_cast<sUdf*>(farzcalloc(13, sizeof(sUdf)));
  static const char* texts[] = {"Red", "Blue", "Green"};
  for (int i = 0; i < 13; ++i) {
    sUdf& u = m->udfs[i];
    u.type = static_cast<BYTE>(i + 1);
    // Neighbouring types get different formats: 0x82 has the multiple selection bit set and 0x01
    // does not, so both kinds of list are imported.
    u.fmt = (i % 2) ? 0x82 : 0x01;
    u.name = pm::procdata::DupText(std::to_string(i + 1).c_str());
    if (u.type < XVUdpDataType::kTextList) continue;
    auto* l = static_cast<sUdfList*>(farzcalloc(1, sizeof(sUdfList)));
    l->n = 3;
    // Eight bytes a member, whatever the type, is room for the widest one stored below, a double
    // or a pointer.
    l->vals = farzcalloc(3, 8);
    for (int v = 0; v < 3; ++v) {
      switch (u.type) {
        case XVUdpDataType::kTextList:
        case XVUdpDataType::kCommandList:
          static_cast<char**>(l->vals)[v] = pm::procdata::DupText(texts[v]);
          l->nstr = v + 1;
          break;
        case XVUdpDataType::kIntegerList:
          static_cast<LONG*>(l->vals)[v] = v * 7;
          break;
        case XVUdpDataType::kDateList:
          static_cast<uDate*>(l->vals)[v] = uDate{static_cast<WORD>(1990 + v), 1, 2};
          break;
        case XVUdpDataType::kRealList:
          static_cast<double*>(l->vals)[v] = v / 3.0;
          break;
        default:
          static_cast<BYTE*>(l->vals)[v] = static_cast<BYTE>('a' + v);
          break;
      }
    }
    u.list = l;
  }
  return m;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Setup runs once per process and the model is reused, so every run must leave the activity
  // without records for the next.
  static sModel* model = [] {
    pm::procdata::InstallHeapHooks();
    _rcInst = GetRC_Handle();
    get_intl();
    return MakeModel();
  }();
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::map<std::string, std::string> values;
  // The keys are the names MakeModel gave the definitions, "1" to "13", so each of them finds the
  // same text.
  for (int i = 1; i <= 13; ++i) values[std::to_string(i)] = text;
  XVActivityUdpIter it{XVModel(model), 0};
  // Twice: into new records, then over the existing ones.
  for (int pass = 0; pass < 2; ++pass) {
    it.Reset();
    while (it.Next()) it.ImportValue(values);
  }
  std::map<std::string, std::string> out;
  it.Reset();
  while (it.Next()) {
    it.ExportValue(out);
    if (const sIudf* r = it.GetCurrentValueRecord()) {
      if (r->udf != it.GetIndex()) __builtin_trap();
      if (it.GetType() >= XVUdpDataType::kTextList) {
        const int n = r->val.sel.count;
        if (n < 1 || n > 3) __builtin_trap();  // no empty selection is kept
        const short one = r->val.sel.one;
        // With three members a lone position must be 0, 1 or 2.
        if (n == 1 && (one < 0 || one > 2) && !r->val.sel.many) __builtin_trap();
      }
    }
    // Deleting keeps the iterator on its definition, so Next goes on normally.
    it.DeleteValueIfAny();
  }
  // Deleting the last record must also free the array.
  if (model->acts[0].nudis != 0 || model->acts[0].udis) __builtin_trap();
  return 0;
}
