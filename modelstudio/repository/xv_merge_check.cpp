#include "modelstudio/repository/xv_merge_check.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/coremeta/gv_property.h"
#include "framework/coremeta/gv_walker.h"
#include "framework/procconvert/xv_model_restore.h"
#include "framework/procmeta/mb_abstract_classes.h"
#include "framework/procmeta/mb_model.h"
#include "modelstudio/arrows/core/box_order.h"
#include "modelstudio/modelfiles/core/restored_model.h"
#include "modelstudio/repository/xv_link_ends.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"
#include "procdata/core/model_check.h"
#include "procdata/core/model_free.h"
#include "procdata/objectapi/zq_property_ids.h"
#include "repository/repobridge/bridge_unit.h"

namespace pm::repository {

namespace {

std::string Key(const pm::procdata::ModelFault& f) { return f.object + "\n" + f.text; }

// The framework model read back into records (the caller frees it); null
// when it cannot be read.
sModel* ReadBackCore(MBModel* core) {
  if (core == nullptr) return nullptr;
  // Reading the records makes the new model current for a while.
  sModel* const current = gp_cm;
  xvModelRestore restore(core);
  restore.SetDefaultCurrencyPlacement(1);
  restore.SetDefaultCurrencySymbol("$");
  restore.SetDefaultCurrencyName("US Dollar");
  const bool ok = restore.RestoreFromCore() == KWTTrue;
  sModel* model = restore.AdoptModel();
  gp_cm = current;
  if (!ok || model == nullptr) {
    if (model != nullptr) free_model(model);
    gp_cm = current;
    return nullptr;
  }
  // The segment tables in order, as a model's open leaves them.
  for (int i = 0; model->dgrs != nullptr && i < model->dgrslots; ++i)
    if (DiagSlotInUse(model->dgrs[i])) index_restored_segments(model->dgrs[i]);
  return model;
}

// The unit's model read back into records; null when the unit holds no
// model of the program's or it cannot be read.
sModel* ReadBack(CQNPersistenceUnit* unit) {
  auto* bridge = dynamic_cast<CGVPersistenceUnit*>(unit);
  return ReadBackCore(bridge != nullptr ? dynamic_cast<MBModel*>(bridge->GetCoreObject())
                                        : nullptr);
}

std::string Text(const char* s) { return s != nullptr ? s : ""; }

// A page of the other model with the same number and methodology (-1: none).
int SamePage(const sModel& m, const sDiagr& d) {
  for (int i = 0; m.dgrs != nullptr && i < m.dgrslots; ++i) {
    const sDiagr& o = m.dgrs[i];
    if (DiagSlotInUse(o) && o.page != nullptr && o.meth == d.meth && o.kind == d.kind &&
        Text(o.dgrno) == Text(d.dgrno))
      return i;
  }
  return -1;
}

const char* ActivityName(const sModel& m, int a) {
  return a >= 0 && a < m.actslots && m.acts[a].inuse ? m.acts[a].name : nullptr;
}

// The arrow ends of the merged model that the merge leaves pointing at
// nothing: an end no box holds and no border (an open end, as a repair of
// a box's lost arrows leaves it) that lies on the outline of a box the
// current version showed there and the merge takes away. A new
// decomposition's open border stubs lie where no box was, and stay.
std::vector<pm::procdata::ModelFault> EndsWhereBoxesWent(const sModel& merged,
                                                         const sModel& current) {
  std::vector<pm::procdata::ModelFault> faults;
  for (int i = 0; merged.dgrs != nullptr && i < merged.dgrslots; ++i) {
    const sDiagr& d = merged.dgrs[i];
    if (!DiagSlotInUse(d) || d.page == nullptr || d.kind == kDiagNodeTree) continue;
    const int was = SamePage(current, d);
    if (was < 0) continue;
    const sPage& p = *d.page;
    const sPage& q = *current.dgrs[was].page;
    // The current version's boxes whose activity the merged page no longer
    // shows.
    std::vector<std::pair<const sDab*, std::string>> gone;
    for (int b = 0; q.dabs != nullptr && b < q.dabslots; ++b) {
      if (!q.dabs[b].inuse) continue;
      const std::string name = Text(ActivityName(current, q.dabs[b].actid));
      bool shown = false;
      for (int c = 0; p.dabs != nullptr && c < p.dabslots && !shown; ++c)
        shown = p.dabs[c].inuse && Text(ActivityName(merged, p.dabs[c].actid)) == name;
      if (!shown) gone.emplace_back(&q.dabs[b], name);
    }
    if (gone.empty()) continue;
    auto arrow = [&](int lnk) {
      if (p.links == nullptr || p.nets == nullptr || lnk < 0 || lnk >= p.linkslots)
        return std::string();
      const int net = p.links[lnk].net;
      const int icom = net >= 0 && net < p.netslots ? p.nets[net].icom : -1;
      return icom >= 0 && icom < merged.icomslots && merged.icoms[icom].inuse
                 ? Text(merged.icoms[icom].name)
                 : std::string();
    };
    const std::string page =
        "diagram " + Text(d.dgrno) + (d.title != nullptr ? " \"" + Text(d.title) + "\"" : "");
    auto check = [&](int lnk, int code, int actid, bool border, int x, int y, bool sink) {
      if (code < 1 || actid >= 0 || border) return;
      for (const auto& [box, name] : gone) {
        const int l = box->rect[0], t = box->rect[1], r = box->rect[2], b = box->rect[3];
        if (!(((x == l || x == r) && y >= t && y <= b) || ((y == t || y == b) && x >= l && x <= r)))
          continue;
        faults.push_back({pm::procdata::kFaultArrowEnd,
                          std::string(sink ? "the sink end" : "the source end") + " of arrow \"" +
                              arrow(lnk) + "\" on " + page,
                          "points at nothing: it ends where the box of \"" + name +
                              "\" was, which the merge takes away."});
        return;
      }
    };
    for (int s = 0; p.hsegs != nullptr && s < p.nhsegs; ++s) {
      const sHseg& h = p.hsegs[s];
      check(h.lnk, h.src_conn, h.src_actid, (h.labd & 0x20) != 0, h.x1, h.y, false);
      check(h.lnk, h.snk_conn, h.snk_actid, (h.labd & 0x40) != 0, h.x2, h.y, true);
    }
    for (int s = 0; p.vsegs != nullptr && s < p.nvsegs; ++s) {
      const sVseg& v = p.vsegs[s];
      check(v.lnk, v.src_conn, v.src_actid, (v.labd & 0x20) != 0, v.x, v.y1, false);
      check(v.lnk, v.snk_conn, v.snk_actid, (v.labd & 0x40) != 0, v.x, v.y2, true);
    }
  }
  return faults;
}

}  // namespace

std::string CheckMergedUnit(CQNPersistenceUnit* merged, CQNPersistenceUnit* current) {
  if (dynamic_cast<CGVPersistenceUnit*>(merged) == nullptr) return "";
  sModel* const was = gp_cm;
  sModel* model = ReadBack(merged);
  if (model == nullptr) return "The merged model cannot be read back.";
  std::vector<pm::procdata::ModelFault> faults = pm::procdata::CheckModel(*model);
  sModel* stored = ReadBack(current);
  std::set<std::string> held;
  if (stored != nullptr) {
    for (const pm::procdata::ModelFault& f : pm::procdata::CheckModel(*stored)) held.insert(Key(f));
    for (pm::procdata::ModelFault& f : EndsWhereBoxesWent(*model, *stored))
      faults.push_back(std::move(f));
    free_model(stored);
  }
  free_model(model);
  gp_cm = was;
  std::vector<pm::procdata::ModelFault> made;
  for (pm::procdata::ModelFault& f : faults)
    if (held.count(Key(f)) == 0) made.push_back(std::move(f));
  return made.empty() ? "" : pm::procdata::DescribeModelFaults(made);
}

void NumberPagesAsOpened(GVObject* model) {
  auto* core = dynamic_cast<MBModel*>(model);
  sModel* const was = gp_cm;
  sModel* m = ReadBackCore(core);
  if (m == nullptr) return;
  std::vector<std::string> stored(static_cast<std::size_t>(std::max(m->dgrslots, 0)));
  for (int i = 0; m->dgrs != nullptr && i < m->dgrslots; ++i)
    stored[static_cast<std::size_t>(i)] = Text(m->dgrs[i].dgrno);
  // The box numbers an open makes unique (both users' new boxes on a page
  // took the page's next number): (page, slot) -> number.
  std::map<std::pair<long, long>, long> boxNumbers;
  for (int i = 0; m->dgrs != nullptr && i < m->dgrslots; ++i) {
    sDiagr& d = m->dgrs[i];
    if (!DiagSlotInUse(d) || d.page == nullptr || d.page->dabs == nullptr ||
        !pm::modelfiles::NumbersItsBoxes(d))
      continue;
    sPage& p = *d.page;
    const int n = std::min(p.ndabs, p.dabslots);
    std::vector<int> before(static_cast<std::size_t>(std::max(n, 0)));
    for (int b = 0; b < n; ++b) before[static_cast<std::size_t>(b)] = p.dabs[b].boxnum;
    pm::modelfiles::UniqueBoxNumbers(p);
    for (int b = 0; b < n; ++b)
      if (p.dabs[b].boxnum != before[static_cast<std::size_t>(b)])
        boxNumbers[{i, b}] = p.dabs[b].boxnum;
  }
  // What an open does, last page first: each page's boxes in the order of
  // their centres, and where that order changed, the pages below renumbered.
  bool renumbered = false;
  for (int i = m->dgrslots - 1; m->dgrs != nullptr && i >= 0; --i) {
    sDiagr& d = m->dgrs[i];
    if (!DiagSlotInUse(d) || d.kind == kDiagNodeTree) continue;
    if (!pm::arrows::OrderBoxesByCentre(d.page) || d.sub != 0) continue;
    renum_dgrs2(m, m->dgrs, i);
    renum_i3dgrs(m);
    renumbered = true;
  }
  std::vector<std::pair<long, std::string>> numbers;
  for (int i = 0; renumbered && i < m->dgrslots; ++i)
    if (DiagSlotInUse(m->dgrs[i]) && Text(m->dgrs[i].dgrno) != stored[static_cast<std::size_t>(i)])
      numbers.emplace_back(i, Text(m->dgrs[i].dgrno));
  free_model(m);
  gp_cm = was;
  if (numbers.empty() && boxNumbers.empty()) return;
  // The read-back records' diagrams are the framework diagrams of the same
  // index, and a page's box slots its boxes of the same index.
  std::unordered_map<long, const std::string*> by;
  for (const auto& [index, number] : numbers) by.emplace(index, &number);
  auto indexOf = [](GVObject* diagram) {
    auto* d = dynamic_cast<MBAbstractDiagram*>(diagram);
    return d != nullptr ? d->GetIndex() : -1L;
  };
  GVDepthFirstWalker walk(core, nullptr);
  while (walk.Traverse() == KWTTrue) {
    GVObject* object = walk.GetValue();
    if (object == nullptr) continue;
    if (object->IsType(xvcodes::kBox, GVItem::inherit) == KWTTrue) {
      auto* box = dynamic_cast<MBBaseObject*>(object);
      const long page = indexOf(object->GetOwner(xvcodes::kDiagram, GVItem::inherit));
      const auto number =
          box != nullptr ? boxNumbers.find({page, box->GetIndex()}) : boxNumbers.end();
      if (number != boxNumbers.end()) {
        GVSPropertyAccessorT<long> value(number->second);
        box->SetProperty(ZQProperty::kPersistentBoxNumber, value, 1);
      }
      continue;
    }
    if (object->IsType(xvcodes::kDiagram, GVItem::inherit) != KWTTrue &&
        object->IsType(xvcodes::kNodeTree, GVItem::inherit) != KWTTrue)
      continue;
    const auto number = by.find(indexOf(object));
    if (number == by.end()) continue;
    GVSPropertyAccessorT<KWTString> text{KWTString(number->second->c_str())};
    object->SetProperty(ZQProperty::kDiagramNumber, text, 1);
  }
}

}  // namespace pm::repository
