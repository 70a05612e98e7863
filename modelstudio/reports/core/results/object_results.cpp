/*
 * Builds the result tables for box objects and for cost centres from the global model. Each
 * builder first walks the children of its tree node and notes a signed id for each column it
 * takes: positive for plain text, negative for a nested group. It then makes every row by walking
 * those ids, so cells and columns keep the same order. For box objects, arrows are gathered from
 * the diagrams into lists indexed by activity slot before the rows read them.
 */
#include "modelstudio/reports/core/results/object_results.h"

#include <cstdio>
#include <string>

#include "modelstudio/diagramkinds/core/search_indexes.h"
#include "modelstudio/exchange/core/cost_centres.h"
#include "modelstudio/reports/core/cell_texts/cell_texts.h"
#include "modelstudio/reports/core/results/activity_results.h"
#include "modelstudio/reports/core/results/arrow_relations.h"
#include "procdata/core/activity_index.h"
#include "procdata/core/activity_list.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/intl.h"
#include "procdata/core/message_strings.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace pm::reports {

namespace {

using Cell = std::unique_ptr<CReportResultCell>;

// Takes over a heap text: the cell gets its own copy, then the original is freed. Text that the
// model still owns must not be passed.
Cell Owned(char* text) {
  Cell c = CReportResultCell::OwnedText(text);
  farzfree(text);
  return c;
}
Cell OwnedString(const std::string& text) { return CReportResultCell::OwnedText(text.c_str()); }
Cell Borrowed(const char* text) { return CReportResultCell::ModelText(text); }
Cell Empty() { return std::make_unique<CReportResultCell>(); }

// Null for a missing table or an index outside it, such as -1 or actslots, so callers can pass ids
// unchecked.
const sActiv* Act(const sModel* m, int a) {
  if (!m || !m->acts || a < 0 || a >= m->actslots) return nullptr;
  return &m->acts[a];
}

bool KindSuits(int kind, BYTE boxtype) {
  switch (kind) {
    case kBoxDataStores:
      return boxtype == 4;
    case kBoxExternals:
      return boxtype == 5;
    case kBoxReferents:
      return boxtype == 6;
    case kBoxJunctions:
      return boxtype >= 7;
    default:
      return false;
  }
}

// Externals are taken from two methods; the default branch serves referents and junctions, which
// count on IDEF3 alone.
bool MethodSuits(int kind, BYTE meth) {
  switch (kind) {
    case kBoxDataStores:
      return meth == kMethDfd;
    case kBoxExternals:
      return meth == kMethIdef0 || meth == kMethDfd;
    default:
      return meth == kMethIdef3;
  }
}

// With a report diagram given, its index alone chooses, whatever its sub value; without one, each
// diagram with sub 0 and one of the three methods is chosen.
bool DiagramCounts(const sDiagr& d, int index, int kind, int reportDiagram) {
  if (!DiagSlotInUse(d) || d.kind > kDiagDecomposition || !d.page) return false;
  const bool chosen =
      reportDiagram >= 0
          ? index == reportDiagram
          : d.sub == 0 && (d.meth == kMethIdef0 || d.meth == kMethDfd || d.meth == kMethIdef3);
  // The method test holds for a named report diagram too: data stores on an IDEF3 diagram collect
  // no arrows.
  return chosen && MethodSuits(kind, d.meth);
}

// Follows link to net to arrow and gives -1 where either step leaves its table. The arrow number
// comes back as stored, without a range check.
int LinkArrow(const sPage* p, int link) {
  if (!p->links || link < 0 || link >= p->linkslots) return -1;
  const int net = p->links[link].net;
  if (!p->nets || net < 0 || net >= p->netslots) return -1;
  return p->nets[net].icom;
}

// The object a link refers to when it is an object reference (kind 2).
int LinkObject(const sPage* p, int link) {
  if (!p->links || link < 0 || link >= p->linkslots) return -1;
  if ((p->links[link].lkflags & 0x03) != 2) return -1;
  return p->links[link].labref;
}

// Files both ends of one segment: the source end puts the arrow in an object's output list, the
// sink end in an input list. An end without an activity id can still reach an object through the
// link's reference, but only when all bits of its mask are set in labd.
template <typename Seg>
void SegmentEnds(sModel* m, const sPage* p, const Seg& s, ObjectArrowLists* in,
                 ObjectArrowLists* out, int kind) {
  const int arrow = LinkArrow(p, s.lnk);
  if (s.src_actid >= 0) {
    add_object_arrow(m, s.src_actid, in, out, arrow, kind, 1);
  } else if ((s.labd & 0x26) == 0x26) {
    // The mask needs 0x02, 0x04 and 0x20 together: labd 0x24 fails, while 0x7E passes both here
    // and in the sink test below.
    const int object = LinkObject(p, s.lnk);
    if (object >= 0) add_object_arrow(m, object, in, out, arrow, kind, 1);
  }
  if (s.snk_actid >= 0) {
    add_object_arrow(m, s.snk_actid, in, out, arrow, kind, 0);
  } else if ((s.labd & 0x58) == 0x58) {
    const int object = LinkObject(p, s.lnk);
    if (object >= 0) add_object_arrow(m, object, in, out, arrow, kind, 0);
  }
}

// The number of a data store or external: "  " for none, else with the
// report prefix when the model asks for it.
std::string BoxNumber(const sModel* m, const sActiv& a) {
  char* text = data_box_number_text(m, a.num, a.boxtype == 4);
  std::string s = text ? text : "";
  farzfree(text);
  return s;
}

}  // namespace

void add_object_arrow(sModel* m, int object, ObjectArrowLists* in, ObjectArrowLists* out, int arrow,
                      int kind, int leaves) {
  const sActiv* a = Act(m, object);
  if (!a) return;
  // A copy is replaced by its master before the kind test, so the master's box type decides and
  // its slot receives the arrow: for copy 12 with orig 5, list 5. An orig outside the table leaves
  // the object as it was.
  if (a->orig >= 0 && Act(m, a->orig)) {
    object = a->orig;
    a = &m->acts[object];
  }
  if (a->kind == 0 || !KindSuits(kind, a->boxtype)) return;
  ObjectArrowLists* lists = leaves == 1 ? out : in;
  // The lists must be sized to the activity table beforehand; an object beyond their end is
  // dropped, and the list does not grow.
  if (!lists || object >= static_cast<int>(lists->size())) return;
  add_relation_arrow(m, &(*lists)[static_cast<std::size_t>(object)], arrow);
}

// Only adds to the lists, so the caller sizes them first and passes them empty for a fresh result.
// Either segment array may be null, which the loop conditions test.
void collect_object_arrows(sModel* m, ObjectArrowLists* in, ObjectArrowLists* out, int kind,
                           int reportDiagram) {
  if (!m || !m->dgrs) return;
  for (int di = 0; di < m->dgrslots; ++di) {
    const sDiagr& d = m->dgrs[di];
    if (!DiagramCounts(d, di, kind, reportDiagram)) continue;
    const sPage* p = d.page;
    for (int i = 0; p->hsegs && i < p->nhsegs; ++i) SegmentEnds(m, p, p->hsegs[i], in, out, kind);
    for (int i = 0; p->vsegs && i < p->nvsegs; ++i) SegmentEnds(m, p, p->vsegs[i], in, out, kind);
  }
}

// Null for an object without arrows, which the caller turns into an empty cell. The band is taken
// off each node id so that one set of numbers serves the four kinds: under band 80000, node 80113
// becomes 113.
Results build_object_arrow_results(const CArdelTreeNode* g, const ObjectArrowLists& inputs,
                                   const ObjectArrowLists& outputs, int object, int r, int band) {
  const ObjectArrowLists& lists = r == 112 ? inputs : outputs;
  if (object < 0 || object >= static_cast<int>(lists.size())) return nullptr;
  const std::vector<int>& arrows = lists[static_cast<std::size_t>(object)];
  if (arrows.empty()) return nullptr;
  sModel* m = gp_cm;
  Results out = MakeResults(g);
  ColumnIds ids;
  for (std::size_t i = 0; g && i < g->GetChildCount(); ++i) {
    const CArdelTreeNode* child = g->GetChild(i);
    const STreeNodeInfo& c = child->GetData();
    if (!c.m_bSelected) continue;
    const bool group = child->GetChildCount() > 0;
    AddResultColumn(out.get(), c.m_nId,
                    group ? CReportResultColumn::kNestedSet : CReportResultColumn::kOwnedText);
    ids.push_back(group ? -(c.m_nId - band) : c.m_nId - band);
  }
  bool added = false;
  for (int a : arrows) {
    if (ids.empty()) break;
    auto row = std::make_unique<CReportResultRow>(out.get());
    for (int rel : ids) {
      if (rel == 113 || rel == 116) {
        row->AddCell(OwnedString(relation_arrow_name(m, a)));
      } else if ((rel == 114 || rel == 117) && a >= 0 && a < m->icomslots) {
        // Arrow 0 is a real slot: its definition shows too.
        const char* defn = m->icoms[a].defn;
        row->AddCell(OwnedString(defn ? defn : ""));
      } else {
        row->AddCell(Empty());
      }
    }
    out->AddRow(std::move(row));
    added = true;
  }
  // The arrow list is known to be non-empty here, so added is false only when no column was
  // ticked.
  add_blank_row_for_text(added, out.get(), ids);
  return out;
}

Results build_box_object_results(const CArdelTreeNode* root, int kind, int reportDiagram) {
  sModel* m = gp_cm;
  if (!m || !root || kind < kBoxDataStores || kind > kBoxJunctions) return nullptr;
  // Each kind has its own range of node ids: data stores start at 80000, externals at 120000,
  // referents at 160000 and junctions at 200000.
  const int band = 40000 * (kind + 1);
  Results r = MakeResults(root);
  ColumnIds ids;
  bool arrowLists = false;
  for (std::size_t i = 0; i < root->GetChildCount(); ++i) {
    const CArdelTreeNode* child = root->GetChild(i);
    const STreeNodeInfo& c = child->GetData();
    if (!c.m_bSelected) continue;
    const int rel = c.m_nId - band;
    if (child->GetChildCount() > 0) {
      bool take = false;
      if (rel == 112 || rel == 115) {
        take = true;
        arrowLists = true;
      } else if (rel == 20000) {
        take = m->nudfs > 0 || OutputIsText();
      } else if (rel == 70) {
        take = true;
      }
      // A group that is not taken gets neither a column nor an id, so the two stay in step.
      if (!take) continue;
      AddResultColumn(r.get(), c.m_nId, CReportResultColumn::kNestedSet);
      ids.push_back(-rel);
      continue;
    }
    const bool owned = rel == 101 || rel == 102 || rel == 902;
    AddResultColumn(r.get(), c.m_nId,
                    owned ? CReportResultColumn::kOwnedText : CReportResultColumn::kModelText);
    ids.push_back(rel);
  }

  CsActivIndex index(m);
  index.CreateUsageFlags();
  ObjectArrowLists inputs, outputs;
  if (arrowLists) {
    const std::size_t slots = static_cast<std::size_t>(m->actslots > 0 ? m->actslots : 0);
    inputs.resize(slots);
    outputs.resize(slots);
    collect_object_arrows(m, &inputs, &outputs, kind, reportDiagram);
  }
  // The index keeps the position between calls, so a walk must begin with the first-id call and
  // cannot be nested in another on the same index.
  auto next = [&](bool first) -> LONG {
    switch (kind) {
      case kBoxDataStores:
        return first ? index.GetFirstDataStoreId() : index.GetNextDataStoreId();
      case kBoxExternals:
        return first ? index.GetFirstExternalId() : index.GetNextExternalId();
      case kBoxReferents:
        return first ? index.GetFirstReferentId() : index.GetNextReferentId();
      default:
        return first ? index.GetFirstJunctionId() : index.GetNextJunctionId();
    }
  };
  for (LONG id = next(true); id != -1; id = next(false)) {
    const sActiv* a = Act(m, id);
    if (!a || !index.ActidInUse(id, 2)) continue;
    // A copy shows its master's object: the master has the row.
    if (a->orig >= 0) continue;
    auto row = std::make_unique<CReportResultRow>(r.get());
    for (int entry : ids) {
      if (entry > 0) {
        // The shared activity properties get the first try; the cases below run only when they
        // give no cell.
        Cell cell = activity_text_property(m, entry, id);
        if (!cell) {
          if (entry == 102)
            cell = OwnedString(BoxNumber(m, *a));
          else if (entry == 902)
            cell = OwnedString(std::to_string(a->num));
          else
            cell = Empty();
        }
        row->AddCell(std::move(cell));
        continue;
      }
      const int rel = -entry;
      // The ids are kept without their band, but the tree is searched by full node id, so the band
      // goes back on: 112 for externals becomes 120112.
      const CArdelTreeNode* g = ChildWithId(root, rel + band);
      Results nested;
      if (rel == 112 || rel == 115)
        nested = build_object_arrow_results(g, inputs, outputs, id, rel, band);
      else if (rel == 70)
        nested = build_activity_role_results(g, id, band);
      else if (rel == 20000)
        nested = build_udp_value_results(g, id, 0, band);
      // A null nested table still needs a cell, or later cells in the row would slide under the
      // wrong columns.
      row->AddCell(nested ? CReportResultCell::NestedSet(std::move(nested)) : Empty());
    }
    r->AddRow(std::move(row));
  }
  return r;
}

// Needs a non-null dgrids, which the row loop uses without a test; a null activities just gives a
// null result. Node ids carry no band here, so they are compared as they are and the shared
// builders get band 0.
Results build_cost_center_activity_results(const CArdelTreeNode* g, int cc,
                                           CsActivIndex* activities, CActidToDgridIdx* dgrids) {
  sModel* m = gp_cm;
  if (!m || !activities) return nullptr;
  const bool text = OutputIsText();
  Results r = MakeResults(g);
  ColumnIds ids;
  bool costColumn = false;
  for (std::size_t i = 0; g && i < g->GetChildCount(); ++i) {
    const CArdelTreeNode* child = g->GetChild(i);
    const STreeNodeInfo& c = child->GetData();
    if (!c.m_bSelected) continue;
    const int id = c.m_nId;
    if (child->GetChildCount() > 0) {
      const bool take = id == 70 || (id == 20000 && (m->nudfs > 0 || text));
      if (!take) continue;
      AddResultColumn(r.get(), id, CReportResultColumn::kNestedSet);
      ids.push_back(-id);
      continue;
    }
    const bool owned = id == 101 || id == 102 || id == 127 || id == 128 || id == 129;
    if (id == 129) costColumn = true;
    AddResultColumn(r.get(), id,
                    owned ? CReportResultColumn::kOwnedText : CReportResultColumn::kModelText);
    ids.push_back(id);
  }
  if (!costColumn && !text) return nullptr;
  bool added = false;
  for (LONG id = activities->GetFirstActivityId(); id != -1; id = activities->GetNextActivityId()) {
    const sActiv* a = Act(m, id);
    if (!a || a->boxtype >= 4) continue;
    const LONG parent = dgrids->GetParentDgridFromActid(id);
    if (parent < 0) continue;
    double duration = 0;
    // One call yields both figures: the cost as its result and the duration through the pointer,
    // kept for column 128. An activity whose cost is exactly 0 gets no row.
    const double cost = pm::exchange::calc_act_cost(m, id, cc, &duration, dgrids);
    if (cost == 0) continue;
    auto row = std::make_unique<CReportResultRow>(r.get());
    for (int entry : ids) {
      if (entry < 0) {
        const CArdelTreeNode* group = ChildWithId(g, -entry);
        Results nested = entry == -20000 ? build_udp_value_results(group, id, 0, 0)
                                         : build_activity_role_results(group, id, 0);
        row->AddCell(nested ? CReportResultCell::NestedSet(std::move(nested)) : Empty());
        continue;
      }
      Cell cell = activity_text_property(m, entry, id);
      if (!cell) {
        switch (entry) {
          case 102: {
            const LONG box = dgrids->GetDabidFromActid(id);
            cell = box >= 0 ? Owned(mk_box_no(m, parent, box)) : Empty();
            break;
          }
          case 127:
            cell = Owned(double_to_str(m->freqdps, 0, a->aval1));
            break;
          case 128:
            cell = Owned(double_to_str(m->durdps, 0, duration));
            break;
          case 129:
            // Only the low four bits of costdps are passed on: 0x32 gives 2.
            cell = Owned(double_to_str(static_cast<BYTE>(m->costdps & 0x0F), 0, cost));
            break;
          default:
            cell = Empty();
            break;
        }
      }
      row->AddCell(std::move(cell));
    }
    r->AddRow(std::move(row));
    added = true;
  }
  add_blank_row_for_text(added, r.get(), ids);
  return r;
}

// A centre in use gets its row even at cost 0, unlike an activity in the nested table. A group
// other than 504 keeps its column, but its cells stay empty.
Results build_cost_center_results(const CArdelTreeNode* root) {
  sModel* m = gp_cm;
  if (!m || !root) return nullptr;
  Results r = MakeResults(root);
  ColumnIds ids;
  bool activityLists = false;
  for (std::size_t i = 0; i < root->GetChildCount(); ++i) {
    const CArdelTreeNode* child = root->GetChild(i);
    const STreeNodeInfo& c = child->GetData();
    if (!c.m_bSelected) continue;
    if (child->GetChildCount() > 0) {
      if (c.m_nId == 504) activityLists = true;
      AddResultColumn(r.get(), c.m_nId, CReportResultColumn::kNestedSet);
      ids.push_back(-c.m_nId);
      continue;
    }
    AddResultColumn(
        r.get(), c.m_nId,
        c.m_nId == 503 ? CReportResultColumn::kOwnedText : CReportResultColumn::kModelText);
    ids.push_back(c.m_nId);
  }
  // The search stops at the first centre in use. If there is none, the result has its columns but
  // no rows, and the cost indexes are not built; TEXT output goes on regardless.
  bool anyInUse = false;
  for (int cc = 0; m->costctrs && cc < m->costctrslots && !anyInUse; ++cc)
    anyInUse = m->costctrs[cc].inuse != 0;
  if (!anyInUse && !OutputIsText()) return r;

  // The cost of the whole model: that of the context diagram's activity.
  const int context = get_context_dgrid(m);
  // Without a context diagram top is -1, so each centre's cost is 0 and its activity list stays
  // empty.
  const int top = context >= 0 && m->dgrs ? m->dgrs[context].actid : -1;
  CsCcentIndex centres(m);
  CActidToDgridIdx dgrids(m);
  std::unique_ptr<CsActivIndex> activities;
  // Built once, then walked again from its first activity for each centre with a cost. It stays
  // null when group 504 is not ticked, and then no id -504 exists to ask for it.
  if (activityLists) activities = std::make_unique<CsActivIndex>(m);
  for (LONG cc = centres.GetFirstId(); cc != -1; cc = centres.GetNextId()) {
    if (cc < 0 || cc >= m->costctrslots || !m->costctrs[cc].inuse) continue;
    double duration = 0;
    const double cost = top >= 0 ? pm::exchange::calc_act_cost(m, top, cc, &duration, &dgrids) : 0;
    auto row = std::make_unique<CReportResultRow>(r.get());
    for (int entry : ids) {
      switch (entry) {
        case 501:
          row->AddCell(Borrowed(m->costctrs[cc].name));
          break;
        case 502:
          row->AddCell(Borrowed(m->costctrs[cc].defn));
          break;
        case 503:
          row->AddCell(Owned(double_to_str(static_cast<BYTE>(m->costdps & 0x0F), 0, cost)));
          break;
        default: {
          Results nested;
          if (entry == -504 && cost != 0)
            nested = build_cost_center_activity_results(
                ChildWithId(root, -entry), static_cast<int>(cc), activities.get(), &dgrids);
          row->AddCell(nested ? CReportResultCell::NestedSet(std::move(nested)) : Empty());
          break;
        }
      }
    }
    r->AddRow(std::move(row));
  }
  return r;
}

}  // namespace pm::reports
