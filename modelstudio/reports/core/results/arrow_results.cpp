/*
 * Builds the report table of the current model's arrows, with one row per arrow in use and one
 * cell per ticked property. The ticked nodes of the tree are first turned into columns and a
 * parallel list of ids; each row then walks that list, so columns and cells must keep the same
 * order. A ticked group becomes a nested table, drawn from the relation records or from the UDP
 * values. The relation records are gathered once for all rows, on the first arrow in use, and
 * freed after the last row.
 */
#include "modelstudio/reports/core/results/arrow_results.h"

#include <string>

#include "modelstudio/diagramkinds/core/search_indexes.h"
#include "modelstudio/dictionaries/core/shared_names.h"
#include "modelstudio/reports/core/designer/designer_launch.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace pm::reports {

namespace {

// Tree node ids of this report lie 40000 above the numbers used in the switches below: node 40210
// is group 210, node 40201 is leaf 201.
constexpr int kArrowBand = 40000;

using Cell = std::unique_ptr<CReportResultCell>;

Cell OwnedString(const std::string& text) { return CReportResultCell::OwnedText(text.c_str()); }
Cell Empty() { return std::make_unique<CReportResultCell>(); }
Cell Borrowed(const char* text) { return CReportResultCell::ModelText(text); }

// An index outside the table or an unset entry gives an empty text, so callers need no check of
// their own.
std::string ReportText(int i) {
  return i >= 0 && i < kReportTextCount && g_report_texts[i] ? g_report_texts[i] : "";
}

// Border and tunnel ids are turned into an offset from the first string of their series: -23 gives
// 0 and -26 gives 3, likewise -33 and -36. The strings must therefore stay in the order input,
// control, output, mechanism. Other negative ids and objects without a name read as unnamed.
std::string EndName(sModel* m, int object) {
  if (object == -1) return MsgText(kStrUnnamedActivity2);
  if (object <= -23 && object >= -26)
    return MsgText(pm::uiresources::NextString(kStrInputBorder, static_cast<UINT>(-23 - object)));
  if (object <= -33 && object >= -36)
    return MsgText(pm::uiresources::NextString(kStrInputTunnel, static_cast<UINT>(-33 - object)));
  std::string name;
  if (object >= 0) {
    // The display name is a heap text that belongs to this function, so it is copied before it is
    // freed.
    char* text = get_act_display_name(m, object);
    name = text ? text : "";
    farzfree(text);
  }
  return name.empty() ? MsgText(kStrUnnamed) : name;
}

// The reference kinds are tested before the object id, so such an entry gets its type even when
// its id is negative. Borders and tunnels have no box and give an empty type. Box types 1 to 3
// share text 10; types 4 to 11 map to texts 11 to 18, so type 4 gives 4 + 7 = 11.
std::string EndType(const sModel* m, const sRelationEntry& e) {
  if (e.kind == kRelKindToReference || e.kind == kRelKindFromReference) return ReportText(19);
  if (e.object < 0 || !m->acts || e.object >= m->actslots) return {};
  const int kind = m->acts[e.object].boxtype;
  if (kind >= 1 && kind <= 3) return ReportText(10);
  if (kind >= 4 && kind <= 11) return ReportText(kind + 7);
  return {};
}

}  // namespace

// The group number r selects one list of the record. Null comes back for a missing record, an
// unknown group or an empty list, and the caller then puts an empty cell in the arrow's row.
Results build_arrow_relation_results(const CArdelTreeNode* g, const sArrowRelations* rec,
                                     int /*arrow*/, int r) {
  if (!rec) return nullptr;
  sModel* m = gp_cm;
  const std::vector<sRelationEntry>* entries = nullptr;
  const std::vector<int>* arrows = nullptr;
  switch (r) {
    case 210:
      entries = &rec->sources;
      break;
    case 213:
      entries = &rec->destinations;
      break;
    case 216:
      arrows = &rec->branchesInto;
      break;
    case 218:
      arrows = &rec->branchesFrom;
      break;
    case 220:
      arrows = &rec->joinedInto;
      break;
    case 222:
      arrows = &rec->joinedFrom;
      break;
    case 224:
      arrows = &rec->renamedTo;
      break;
    case 226:
      arrows = &rec->renamedFrom;
      break;
    default:
      return nullptr;
  }
  // A list stays empty until its first element: no list, no table.
  if ((entries && entries->empty()) || (arrows && arrows->empty())) return nullptr;
  Results out = MakeResults(g);
  ColumnIds ids;
  for (std::size_t i = 0; g && i < g->GetChildCount(); ++i) {
    const STreeNodeInfo& c = g->GetChild(i)->GetData();
    if (!c.m_bSelected || g->GetChild(i)->GetChildCount() > 0) continue;
    const int rel = c.m_nId - kArrowBand;
    const bool borrowed = rel == 212 || rel == 215 || rel == 228 || rel == 229;
    AddResultColumn(out.get(), c.m_nId,
                    borrowed ? CReportResultColumn::kModelText : CReportResultColumn::kOwnedText);
    ids.push_back(rel);
  }
  bool added = false;
  // Exactly one of the two pointers is set here, since an unknown group has already returned.
  const std::size_t count = entries ? entries->size() : arrows->size();
  for (std::size_t k = 0; k < count && !ids.empty(); ++k) {
    auto row = std::make_unique<CReportResultRow>(out.get());
    for (int rel : ids) {
      // The report texts live as long as the designer's run: shown as copies.
      switch (rel) {
        case 211:
        case 214:
          row->AddCell(entries ? OwnedString(EndName(m, (*entries)[k].object)) : Empty());
          break;
        case 212:
          row->AddCell(entries ? OwnedString(ReportText(23)) : Empty());
          break;
        case 215: {
          if (!entries) {
            row->AddCell(Empty());
            break;
          }
          const int kind = (*entries)[k].kind;
          // Control and mechanism have their own texts; input and the remaining kinds all read as
          // text 21.
          row->AddCell(OwnedString(ReportText(kind == 4 ? 22 : kind == 6 ? 24 : 21)));
          break;
        }
        case 228:
        case 229: {
          const std::string type = entries ? EndType(m, (*entries)[k]) : std::string();
          row->AddCell(type.empty() ? Empty() : OwnedString(type));
          break;
        }
        case 217:
        case 219:
        case 221:
        case 223:
        case 225:
        case 227:
          // A leaf that does not fit the group's kind of list still gets a cell, because a row
          // needs one for each column.
          row->AddCell(arrows ? OwnedString(relation_arrow_name(m, (*arrows)[k])) : Empty());
          break;
        default:
          row->AddCell(Empty());
          break;
      }
    }
    out->AddRow(std::move(row));
    added = true;
  }
  // Empty lists returned earlier, so added is false here only when no leaf of the group was
  // ticked.
  add_blank_row_for_text(added, out.get(), ids);
  return out;
}

Results build_arrow_results(const CArdelTreeNode* root, int reportDiagram) {
  sModel* m = gp_cm;
  if (!m || !root) return nullptr;
  Results r = MakeResults(root);
  ColumnIds ids;
  for (std::size_t i = 0; i < root->GetChildCount(); ++i) {
    const CArdelTreeNode* child = root->GetChild(i);
    const STreeNodeInfo& c = child->GetData();
    if (!c.m_bSelected) continue;
    const int rel = c.m_nId - kArrowBand;
    if (child->GetChildCount() > 0) {
      switch (rel) {
        case 210:
        case 213:
        case 216:
        case 218:
        case 220:
        case 222:
        case 224:
        case 226:
        case 20000:
          AddResultColumn(r.get(), c.m_nId, CReportResultColumn::kNestedSet);
          // The minus sign marks a nested group in the id list, while leaves stay positive: node
          // 40210 is stored as -210. A group not named in the switch gets neither a column nor an
          // id, which keeps the two in step.
          ids.push_back(-rel);
          break;
        default:
          break;
      }
      continue;
    }
    AddResultColumn(r.get(), c.m_nId, CReportResultColumn::kModelText);
    ids.push_back(rel);
  }
  CsIcomIndex index(m);
  sArrowRelations** relations = nullptr;
  for (LONG a = index.GetFirstId(); a != -1; a = index.GetNextId()) {
    if (a < 0 || a >= m->icomslots || !m->icoms[a].inuse) continue;
    // Gathered on first need, so a model without arrows in use skips the pass over its diagrams.
    // The array is indexed by arrow id.
    if (!relations) relations = collect_arrow_relations(m, reportDiagram);
    const sIcom& ic = m->icoms[a];
    const sNotes* n = ic.notes;
    auto row = std::make_unique<CReportResultRow>(r.get());
    for (int entry : ids) {
      if (entry > 0) {
        switch (entry) {
          case 201:
            row->AddCell(Borrowed(ic.name));
            break;
          case 202:
            row->AddCell(Borrowed(ic.defn));
            break;
          case 203:
            row->AddCell(Borrowed(get_icom_status(m, a)));
            break;
          case 204:
            row->AddCell(Borrowed(ic.author ? ic.author : m->author));
            break;
          case 205:
            row->AddCell(n ? Borrowed(n->note) : Empty());
            break;
          case 206:
            row->AddCell(n ? Borrowed(n->facts) : Empty());
            break;
          case 207:
            row->AddCell(n ? Borrowed(n->objects) : Empty());
            break;
          case 208:
            row->AddCell(n ? Borrowed(n->constraints) : Empty());
            break;
          case 209:
            row->AddCell(n ? Borrowed(n->descr) : Empty());
            break;
          default:
            row->AddCell(Empty());
            break;
        }
        continue;
      }
      const int rel = -entry;
      const CArdelTreeNode* g = ChildWithId(root, rel + kArrowBand);
      Results nested = rel == 20000 ? build_udp_value_results(g, a, 1, kArrowBand)
                                    : build_arrow_relation_results(
                                          g, relations ? relations[a] : nullptr, a, rel);
      row->AddCell(nested ? CReportResultCell::NestedSet(std::move(nested)) : Empty());
    }
    r->AddRow(std::move(row));
  }
  // The count has to be the slot count, as there is one record per arrow slot, used or not. The
  // nested tables hold names as owned texts, so the rows can outlive the records.
  destroy_arrow_relations_array(relations, relations ? m->icomslots : 0);
  return r;
}

}  // namespace pm::reports
