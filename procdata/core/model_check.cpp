#include "procdata/core/model_check.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/module.h"
#include "platform/core/resources.h"
#include "procdata/core/heap.h"
#include "procdata/core/number_texts.h"

namespace pm::procdata {
namespace {

// Texts of the check in the library's string table (procdata.rc).
enum : UINT {
  kTxtModelBreaksRules = 30100,
  kTxtMoreFaults = 30101,
  kTxtActivity = 30110,
  kTxtArrow = 30111,
  kTxtDiagram = 30112,
  kTxtBoxOfActivity = 30113,
  kTxtBox = 30114,
  kTxtCost = 30115,
  kTxtAssociation = 30116,
  kTxtCrud = 30117,
  kTxtIrun = 30118,
  kTxtAttribute = 30119,
  kTxtFont = 30120,
  kTxtModel = 30121,
  kTxtArrowOnDiagram = 30122,
  kTxtSegment = 30123,
  kTxtUdpValue = 30124,
  kTxtTextBlock = 30125,
  kTxtEntity = 30126,
  kTxtCostCentre = 30127,
  kTxtUdp = 30128,
  kTxtNamesNoObject = 30140,
  kTxtNamesFreeSlot = 30141,
  kTxtNoSize = 30142,
  kTxtCounter = 30143,
  kTxtNoDiagram = 30144,
  kTxtNamesWrongClass = 30145,
};

// The text of a string; %1, %2 ... replaced by the arguments.
std::string Text(UINT id, std::initializer_list<std::string> args = {}) {
  static const HINSTANCE module = pm::platform::FindModule("procdata");
  std::string s = pm::platform::LoadResourceString(module, id).value_or("");
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 1 < s.size() && s[i + 1] >= '1' && s[i + 1] <= '9') {
      const std::size_t n = static_cast<std::size_t>(s[i + 1] - '1');
      if (n < args.size()) out += *(args.begin() + static_cast<std::ptrdiff_t>(n));
      ++i;
    } else {
      out += s[i];
    }
  }
  return out;
}

std::string Num(long long v) { return std::to_string(v); }
std::string Str(const char* s) { return s ? s : ""; }

class Checker {
 public:
  explicit Checker(const sModel& m) : m_(m) {}
  std::vector<ModelFault> Run();

 private:
  void Fault(int kind, std::string object, std::string text) {
    faults_.push_back({kind, std::move(object), std::move(text)});
  }

  bool ActInUse(int i) const { return m_.acts && i >= 0 && i < m_.actslots && m_.acts[i].inuse; }
  template <typename Record>
  static bool InTable(const Record* table, int slots, int i) {
    return table && i >= 0 && i < slots;
  }
  // A reference from `object` to table entry i: a fault when i is outside
  // the table or names a free slot. `what` names the class referred to.
  template <typename Record>
  void Ref(const std::string& object, const Record* table, int slots, int i, UINT what,
           bool may_be_none) {
    if (may_be_none && i == -1) return;
    if (!InTable(table, slots, i))
      Fault(kFaultReference, object, Text(kTxtNamesNoObject, {Text(what, {Num(i)})}));
    else if (!SlotInUse(table[i]))
      Fault(kFaultReference, object, Text(kTxtNamesFreeSlot, {Text(what, {Num(i)})}));
  }

  std::string ActivityName(int i) const {
    if (!ActInUse(i)) return Text(kTxtActivity, {Num(i)});
    const sActiv& a = m_.acts[i];
    return Text(kTxtActivity, {a.name ? "\"" + Str(a.name) + "\"" : Num(i)});
  }
  std::string ArrowName(int i) const {
    if (!m_.icoms || i < 0 || i >= m_.icomslots || !m_.icoms[i].inuse)
      return Text(kTxtArrow, {Num(i)});
    return Text(kTxtArrow, {"\"" + Str(m_.icoms[i].name) + "\""});
  }
  std::string DiagramName(int i) const {
    char* no = mk_dgr_no_str(const_cast<sModel*>(&m_), i, 0);
    std::string s = no && *no ? Str(no) : Num(i);
    if (no) farzfree(no);
    return Text(kTxtDiagram, {s});
  }

  template <typename Record>
  void Counter(const char* table, const Record* records, int slots, int n) {
    if (CountSlotsInUse(records, slots) != n)
      Fault(kFaultTable, Text(kTxtModel), Text(kTxtCounter, {table}));
  }

  void CheckActivities();
  void CheckIcoms();
  void CheckDataUsage();
  void CheckDiagrams();
  void CheckPage(int d, const sPage& p);

  const sModel& m_;
  std::vector<ModelFault> faults_;
};

void Checker::CheckActivities() {
  for (int i = 0; m_.acts && i < m_.actslots; ++i) {
    const sActiv& a = m_.acts[i];
    if (!a.inuse) continue;
    for (int c = 0; a.costs && c < a.ncosts; ++c)
      Ref(Text(kTxtCost, {ActivityName(i)}), m_.costctrs, m_.costctrslots, a.costs[c].ccent,
          kTxtCostCentre, false);
    for (int u = 0; a.udis && u < a.nudis; ++u)
      Ref(Text(kTxtUdpValue, {ActivityName(i)}), m_.udfs, m_.udfslots, a.udis[u].udf, kTxtUdp,
          false);
  }
}

void Checker::CheckIcoms() {
  for (int i = 0; m_.icoms && i < m_.icomslots; ++i) {
    const sIcom& a = m_.icoms[i];
    if (!a.inuse) continue;
    for (int u = 0; a.udis && u < a.nudis; ++u)
      Ref(Text(kTxtUdpValue, {ArrowName(i)}), m_.udfs, m_.udfslots, a.udis[u].udf, kTxtUdp, false);
  }
}

void Checker::CheckDataUsage() {
  for (int i = 0; m_.assocs && i < m_.assocslots; ++i) {
    const sAssoc& r = m_.assocs[i];
    if (!SlotInUse(r)) continue;
    const std::string o = Text(kTxtAssociation, {ArrowName(r.icom)});
    Ref(o, m_.icoms, m_.icomslots, r.icom, kTxtArrow, false);
    Ref(o, m_.ents, m_.entslots, r.ent, kTxtEntity, false);
    Ref(o, m_.atts, m_.attslots, r.att, kTxtAttribute, true);
  }
  for (int i = 0; m_.cruds && i < m_.crudslots; ++i) {
    const sCrud& r = m_.cruds[i];
    if (!SlotInUse(r)) continue;
    const std::string o = Text(kTxtCrud, {ArrowName(r.icom)});
    Ref(o, m_.icoms, m_.icomslots, r.icom, kTxtArrow, false);
    Ref(o, m_.acts, m_.actslots, r.act, kTxtActivity, false);
    Ref(o, m_.ents, m_.entslots, r.key3, kTxtEntity, false);
  }
  for (int i = 0; m_.iruns && i < m_.irunslots; ++i) {
    const sIrun& r = m_.iruns[i];
    if (!SlotInUse(r)) continue;
    const std::string o = Text(kTxtIrun, {ArrowName(r.icom)});
    Ref(o, m_.icoms, m_.icomslots, r.icom, kTxtArrow, false);
    Ref(o, m_.acts, m_.actslots, r.act, kTxtActivity, false);
    Ref(o, m_.atts, m_.attslots, r.key3, kTxtAttribute, false);
  }
  for (int i = 0; m_.atts && i < m_.attslots; ++i) {
    const sEA& r = m_.atts[i];
    if (!SlotInUse(r)) continue;
    Ref(Text(kTxtAttribute, {"\"" + Str(r.name) + "\""}), m_.ents, m_.entslots, r.ent, kTxtEntity,
        false);
  }
}

void Checker::CheckPage(int d, const sPage& p) {
  for (int b = 0; p.dabs && b < p.dabslots; ++b) {
    const sDab& box = p.dabs[b];
    if (!box.inuse) continue;
    const std::string o = ActInUse(box.actid)
                              ? Text(kTxtBoxOfActivity, {ActivityName(box.actid), DiagramName(d)})
                              : Text(kTxtBox, {Num(b), DiagramName(d)});
    Ref(o, m_.acts, m_.actslots, box.actid, kTxtActivity, false);
    if (box.rect[2] <= box.rect[0] || box.rect[3] <= box.rect[1])
      Fault(kFaultBoxSize, o, Text(kTxtNoSize));
  }
}

void Checker::CheckDiagrams() {
  for (int d = 0; m_.dgrs && d < m_.dgrslots; ++d) {
    const sDiagr& dg = m_.dgrs[d];
    if (!DiagSlotInUse(dg)) continue;
    if (dg.page) CheckPage(d, *dg.page);
  }
}

std::vector<ModelFault> Checker::Run() {
  Counter("acts", m_.acts, m_.actslots, m_.nacts);
  Counter("icoms", m_.icoms, m_.icomslots, m_.nicoms);
  CheckActivities();
  CheckIcoms();
  CheckDataUsage();
  CheckDiagrams();
  return std::move(faults_);
}

}  // namespace

std::vector<ModelFault> CheckModel(const sModel& model) { return Checker(model).Run(); }

std::string DescribeModelFaults(const std::vector<ModelFault>& faults, std::size_t max_listed) {
  if (faults.empty()) return {};
  std::string s = Text(kTxtModelBreaksRules);
  for (std::size_t i = 0; i < faults.size() && i < max_listed; ++i)
    s += "\n" + faults[i].object + ": " + faults[i].text;
  if (faults.size() > max_listed)
    s += "\n" + Text(kTxtMoreFaults, {Num(static_cast<long long>(faults.size() - max_listed))});
  return s;
}

}  // namespace pm::procdata
