/*
 * Builds the nested tables that hang under one activity's report row, and the plain text
 * properties of an activity. A builder first decides whether there is something to show, then
 * makes columns from the ticked leaf children of its tree node, then adds rows whose cells follow
 * the order of the collected column ids. A null result means there is nothing to show, whereas
 * text output keeps the table and usually fills it with a blank row. DiagramLookup remembers which
 * box and which segments belong to an activity, so a long report does not rescan a page for each
 * activity. The builders read the model from gp_cm and the output kind from a global, so neither
 * may change during a build.
 */
#include <cstring>
#include <string>

#include "modelstudio/diagramkinds/core/search_indexes.h"
#include "modelstudio/dictionaries/core/shared_names.h"
#include "modelstudio/dictionaries/core/udp_table.h"
#include "modelstudio/exchange/core/cost_centres.h"
#include "modelstudio/reports/core/cell_texts/cell_texts.h"
#include "modelstudio/reports/core/results/arrow_relations.h"
#include "modelstudio/reports/core/results/result_builders.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/intl.h"
#include "procdata/core/message_strings.h"
#include "procdata/geometry/segwalk.h"

// Read again at each decision through OutputIsText(), so it has to hold one value from the first
// column to the last row of a report.
int g_report_output_type = 0;

namespace pm::reports {

namespace {

using Cell = std::unique_ptr<CReportResultCell>;

// Takes over a heap string: it is freed as soon as the cell exists. Passing text that belongs to
// the model would free it under the model, so such text goes through Borrowed or OwnedCopy.
Cell Owned(char* text) {
  Cell c = CReportResultCell::OwnedText(text);
  farzfree(text);
  return c;
}
// For text that someone else frees, such as the buffer of a temporary std::string; null becomes an
// empty string.
Cell OwnedCopy(const char* text) { return CReportResultCell::OwnedText(text ? text : ""); }
// The pointer still belongs to the model and is not freed here; columns filled this way are
// declared kModelText.
Cell Borrowed(const char* text) { return CReportResultCell::ModelText(text); }
Cell Empty() { return std::make_unique<CReportResultCell>(); }

// Range check only: a slot inside the array is returned whether or not it is in use.
const sActiv* Act(const sModel* m, int a) {
  if (!m || !m->acts || a < 0 || a >= m->actslots) return nullptr;
  return &m->acts[a];
}
const sIcom* Icom(const sModel* m, int i) {
  if (!m || !m->icoms || i < 0 || i >= m->icomslots) return nullptr;
  return &m->icoms[i];
}

// Follows link to net to arrow and gives -1 when the chain breaks. Collect passes that -1 on, and
// relation_arrow_name later shows it as the unnamed arrow, so a segment without an arrow still
// gives a row.
int SegArrow(const sPage* p, int link) {
  if (!p->links || link < 0 || link >= p->linkslots) return -1;
  const int net = p->links[link].net;
  if (!p->nets || net < 0 || net >= p->netslots) return -1;
  return p->nets[net].icom;
}

// A missing diagram, a page without boxes, an index out of range and an unused slot all give null,
// which makes Collect return without arrows.
const sDab* BoxAt(const sDiagr* d, int box) {
  const sPage* p = d ? d->page : nullptr;
  if (!p || !p->dabs || box < 0 || box >= p->dabslots || !p->dabs[box].inuse) return nullptr;
  return &p->dabs[box];
}

// The list stays sorted by arrow name, and an arrow whose name compares equal to one already
// listed is dropped. Several segments of one arrow therefore give one row.
void Add(const sDiagr* d, std::vector<int>* ids, int arrow) {
  add_relation_arrow(d->model ? d->model : gp_cm, ids, arrow);
}

// Control, Mechanism and Call exist for IDEF0 diagrams alone; with other methods vertical segments
// count as inputs or outputs, just as horizontal ones do.
enum class Side { Input, Output, Control, Mechanism, Call };

// Adds to ids without clearing it. With a lookup it walks the activity's cached segment indexes,
// without one it scans the whole page; both branches apply the same rules, so a change to one
// belongs in the other too. In IDEF0 the edge decides for vertical segments entering a box: with
// rect[1] = 100 and rect[3] = 150, one ending at y2 = 100 is a control, one ending at 150 a
// mechanism, and one ending elsewhere neither.
void Collect(const sDiagr* d, int box, std::vector<int>* ids, Side side,
             DiagramLookup* lookup = nullptr) {
  const sDab* b = BoxAt(d, box);
  if (!b || !ids) return;
  const sPage* p = d->page;
  const int act = b->actid;
  const bool idef0 = d->meth == kMethIdef0;
  if (lookup) {
    // Null means that no segment of the page starts or ends at this activity. The indexes need no
    // further checks, because they were taken from this same page's arrays.
    const DiagramLookup::Segments* s = lookup->SegmentsOf(d, act);
    if (!s) return;
    const sModel* m = d->model ? d->model : gp_cm;
    switch (side) {
      case Side::Input:
      case Side::Output: {
        const bool in = side == Side::Input;
        for (int i : in ? s->hIn : s->hOut) Add(d, ids, SegArrow(p, p->hsegs[i].lnk));
        if (!idef0)
          for (int i : in ? s->vIn : s->vOut) Add(d, ids, SegArrow(p, p->vsegs[i].lnk));
        return;
      }
      case Side::Control:
      case Side::Mechanism:
        if (!idef0) return;
        for (int i : s->vIn)
          if (p->vsegs[i].y2 == b->rect[side == Side::Control ? 1 : 3])
            Add(d, ids, SegArrow(p, p->vsegs[i].lnk));
        return;
      case Side::Call:
        if (!idef0) return;
        // A call arrow leaves the box, so it is looked for among the outgoing vertical segments.
        for (int i : s->vOut)
          if (is_call_arrow(m, p, i)) Add(d, ids, SegArrow(p, p->vsegs[i].lnk));
        return;
    }
  }
  if (side == Side::Input || side == Side::Output) {
    const bool in = side == Side::Input;
    for (int i = 0; p->hsegs && i < p->nhsegs; ++i)
      if ((in ? p->hsegs[i].snk_actid : p->hsegs[i].src_actid) == act)
        Add(d, ids, SegArrow(p, p->hsegs[i].lnk));
    if (!idef0)
      for (int i = 0; p->vsegs && i < p->nvsegs; ++i)
        if ((in ? p->vsegs[i].snk_actid : p->vsegs[i].src_actid) == act)
          Add(d, ids, SegArrow(p, p->vsegs[i].lnk));
    return;
  }
  if (!idef0) return;
  const sModel* m = d->model ? d->model : gp_cm;
  // The uncached form of the control, mechanism and call rules, reached without a lookup and for
  // IDEF0 only.
  for (int i = 0; p->vsegs && i < p->nvsegs; ++i) {
    const sVseg& s = p->vsegs[i];
    bool take = false;
    if (side == Side::Control) take = s.snk_actid == act && s.y2 == b->rect[1];
    if (side == Side::Mechanism) take = s.snk_actid == act && s.y2 == b->rect[3];
    if (side == Side::Call) take = s.src_actid == act && is_call_arrow(m, p, i);
    if (take) Add(d, ids, SegArrow(p, s.lnk));
  }
}

}  // namespace

// The entry is filled on the first request for a diagram and then reused, so later edits to the
// page are not seen: a lookup should live no longer than one report build. A null diagram or one
// without a page gets an empty entry. A horizontal segment 4 from activity 3 to activity 7 puts 4
// into hOut of 3 and into hIn of 7.
DiagramLookup::Entry& DiagramLookup::Of(const sDiagr* d) {
  auto [it, added] = entries_.try_emplace(d);
  if (added && d && d->page) {
    const sPage* p = d->page;
    // try_emplace keeps the first box found: if slots 2 and 5 both hold activity 9, box 2 is
    // remembered.
    for (int i = 0; p->dabs && i < p->dabslots; ++i)
      if (p->dabs[i].inuse) it->second.boxes.try_emplace(p->dabs[i].actid, i);
    auto& segs = it->second.segments;
    // An end that touches no activity has a negative id and is left out of the index.
    for (int i = 0; p->hsegs && i < p->nhsegs; ++i) {
      if (p->hsegs[i].snk_actid >= 0) segs[p->hsegs[i].snk_actid].hIn.push_back(i);
      if (p->hsegs[i].src_actid >= 0) segs[p->hsegs[i].src_actid].hOut.push_back(i);
    }
    for (int i = 0; p->vsegs && i < p->nvsegs; ++i) {
      if (p->vsegs[i].snk_actid >= 0) segs[p->vsegs[i].snk_actid].vIn.push_back(i);
      if (p->vsegs[i].src_actid >= 0) segs[p->vsegs[i].src_actid].vOut.push_back(i);
    }
  }
  return it->second;
}

// Gives -1 when the activity has no box in use on the diagram.
int DiagramLookup::FirstBox(const sDiagr* d, int actid) {
  const Entry& e = Of(d);
  const auto it = e.boxes.find(actid);
  return it == e.boxes.end() ? -1 : it->second;
}

const DiagramLookup::Segments* DiagramLookup::SegmentsOf(const sDiagr* d, int actid) {
  const Entry& e = Of(d);
  const auto it = e.segments.find(actid);
  return it == e.segments.end() ? nullptr : &it->second;
}

bool OutputIsText() { return g_report_output_type == kReportOutputText; }

Results MakeResults(const CArdelTreeNode* node) {
  return std::make_unique<CReportResultSet>(node ? node->GetData().m_strName.c_str() : "");
}

// The tree id, written as text, becomes the column's name. The kind has to suit the cells that the
// builder later puts under it.
void AddResultColumn(CReportResultSet* results, int id, int kind) {
  results->AddColumn(std::make_unique<CReportResultColumn>(std::to_string(id).c_str(), kind));
}

// Looks at direct children only and returns the first match; a null node gives null.
CArdelTreeNode* ChildWithId(const CArdelTreeNode* node, int id) {
  for (std::size_t i = 0; node && i < node->GetChildCount(); ++i)
    if (node->GetChild(i)->GetData().m_nId == id) return node->GetChild(i);
  return nullptr;
}

// Acts only for text output and only when no row was added. The row gets one empty cell per column
// id, so it is as wide as the table.
void add_blank_row_for_text(bool added, CReportResultSet* results, const ColumnIds& ids) {
  if (added || !OutputIsText() || !results) return;
  auto row = std::make_unique<CReportResultRow>(results);
  for (std::size_t i = 0; i < ids.size(); ++i) row->AddCell(Empty());
  results->AddRow(std::move(row));
}

void collect_input_arrows(const sDiagr* d, int box, std::vector<int>* ids) {
  Collect(d, box, ids, Side::Input);
}
void collect_output_arrows(const sDiagr* d, int box, std::vector<int>* ids) {
  Collect(d, box, ids, Side::Output);
}
void collect_control_arrows(const sDiagr* d, int box, std::vector<int>* ids) {
  Collect(d, box, ids, Side::Control);
}
void collect_mechanism_arrows(const sDiagr* d, int box, std::vector<int>* ids) {
  Collect(d, box, ids, Side::Mechanism);
}
void collect_call_arrows(const sDiagr* d, int box, std::vector<int>* ids) {
  Collect(d, box, ids, Side::Call);
}

// The group id picks the side, and groupId + 1 is the child that shows the arrow's name: in group
// 112, column 113 holds names and other ticked leaves hold the definition. Without arrows the
// result is null, except in text output, which gets the columns and a blank row.
Results build_activity_arrow_results(const CArdelTreeNode* g, const sDiagr* d, int /*activity*/,
                                     int box, int groupId, DiagramLookup* lookup) {
  sModel* m = gp_cm;
  Results r = MakeResults(g);
  std::vector<int> arrows;
  arrows.reserve(32);
  if (d) {
    switch (groupId) {
      case 112:
        Collect(d, box, &arrows, Side::Input, lookup);
        break;
      case 115:
        Collect(d, box, &arrows, Side::Output, lookup);
        break;
      case 118:
        Collect(d, box, &arrows, Side::Control, lookup);
        break;
      case 121:
        Collect(d, box, &arrows, Side::Mechanism, lookup);
        break;
      case 124:
        Collect(d, box, &arrows, Side::Call, lookup);
        break;
      default:
        break;
    }
  }
  if (!OutputIsText() && arrows.empty()) return nullptr;
  ColumnIds ids;
  for (std::size_t i = 0; g && i < g->GetChildCount(); ++i) {
    const STreeNodeInfo& c = g->GetChild(i)->GetData();
    if (!c.m_bSelected || g->GetChild(i)->GetChildCount() > 0) continue;
    // Names are built on the fly and need a copy in the cell, while a definition is text held by
    // the model.
    const bool name = c.m_nId == groupId + 1;
    AddResultColumn(r.get(), c.m_nId,
                    name ? CReportResultColumn::kOwnedText : CReportResultColumn::kModelText);
    ids.push_back(c.m_nId);
  }
  bool added = false;
  for (int a : arrows) {
    if (ids.empty()) break;
    auto row = std::make_unique<CReportResultRow>(r.get());
    for (int id : ids) {
      if (id == groupId + 1) {
        row->AddCell(OwnedCopy(relation_arrow_name(m, a).c_str()));
      } else {
        // Arrow 0 is a real slot: its definition shows too.
        const sIcom* ic = a >= 0 ? Icom(m, a) : nullptr;
        row->AddCell(ic ? Borrowed(ic->defn) : Empty());
      }
    }
    r->AddRow(std::move(row));
    added = true;
  }
  add_blank_row_for_text(added, r.get(), ids);
  return r;
}

// The total is worked out first, so that an activity without cost gives no table outside text
// output. After that there is one row per cost centre with a cost other than zero.
Results build_activity_cost_center_results(const CArdelTreeNode* g, int activity,
                                           CActidToDgridIdx* index) {
  sModel* m = gp_cm;
  int override = 0;
  const double total = pm::exchange::calc_act_total_cost(m, activity, &override, index);
  if (!OutputIsText() && total == 0) return nullptr;
  Results r = MakeResults(g);
  ColumnIds ids;
  for (std::size_t i = 0; g && i < g->GetChildCount(); ++i) {
    const STreeNodeInfo& c = g->GetChild(i)->GetData();
    if (!c.m_bSelected || g->GetChild(i)->GetChildCount() > 0) continue;
    // The row loop makes cells for these three ids alone; letting another id through would give a
    // column without cells.
    if (c.m_nId != 501 && c.m_nId != 502 && c.m_nId != 503) continue;
    AddResultColumn(
        r.get(), c.m_nId,
        c.m_nId == 503 ? CReportResultColumn::kOwnedText : CReportResultColumn::kModelText);
    ids.push_back(c.m_nId);
  }
  // Leaves before the blank-row step: a model without cost centres gives columns and no row, even
  // in text output.
  if (!m || m->ncostctrs <= 0) return r;
  bool added = false;
  CsCcentIndex centres(m);
  for (LONG cc = centres.GetFirstId(); cc != -1; cc = centres.GetNextId()) {
    if (cc < 0 || cc >= m->costctrslots || !m->costctrs[cc].inuse) continue;
    double duration = 0;
    const double cost = pm::exchange::calc_act_cost(m, activity, cc, &duration, index);
    if (cost == 0) continue;
    auto row = std::make_unique<CReportResultRow>(r.get());
    for (int id : ids) {
      if (id == 501) row->AddCell(Borrowed(m->costctrs[cc].name));
      if (id == 502) row->AddCell(Borrowed(m->costctrs[cc].defn));
      // Only the low four bits of costdps are passed on, so 0x12 would pass 2.
      if (id == 503)
        row->AddCell(Owned(double_to_str(static_cast<BYTE>(m->costdps & 0x0F), 0, cost)));
    }
    r->AddRow(std::move(row));
    added = true;
  }
  add_blank_row_for_text(added, r.get(), ids);
  return r;
}

// An ownerKind of 0 makes object an activity, other values make it an arrow. The result is one row
// with a column per ticked property; outside text output, properties without a value on this
// object get no column, and null is returned if none is left.
Results build_udp_value_results(const CArdelTreeNode* g, int object, int ownerKind, int band) {
  sModel* m = gp_cm;
  const bool text = OutputIsText();
  if (!text) {
    if (ownerKind == 0) {
      const sActiv* a = Act(m, object);
      if (!a || a->nudis == 0 || !a->udis) return nullptr;
    } else {
      const sIcom* i = Icom(m, object);
      if (!i || i->nudis == 0 || !i->udis) return nullptr;
    }
  }
  // The current activity and arrow are switched to this object while its values are read. Both
  // exits below put them back, and a new return in between would have to do the same.
  const int keptActivity = g_activid, keptArrow = g_icomid;
  if (ownerKind == 0)
    g_activid = object;
  else
    g_icomid = object;
  Results r = MakeResults(g);
  ColumnIds ids;
  for (std::size_t i = 0; g && i < g->GetChildCount(); ++i) {
    const STreeNodeInfo& c = g->GetChild(i)->GetData();
    if (!c.m_bSelected || g->GetChild(i)->GetChildCount() > 0) continue;
    // Column ids start at band + 20001: with band 0, id 20004 is property 3.
    const int udf = c.m_nId - band - 20001;
    const int value = ownerKind == 0 ? find_audf(m, object, udf) : find_iudf(m, object, udf);
    if (!text && value < 0) continue;
    AddResultColumn(r.get(), c.m_nId, CReportResultColumn::kOwnedText);
    ids.push_back(c.m_nId);
  }
  if (text || !ids.empty()) {
    auto row = std::make_unique<CReportResultRow>(r.get());
    for (int id : ids) {
      const int u = id - band;
      char* value = nullptr;
      // An id of band + 20000 or less names no property and gets an empty cell, which keeps the
      // row as wide as the columns.
      if (u > 20000)
        value = ownerKind == 0 ? activity_udp_text(m, object, u - 20001)
                               : arrow_udp_text(m, object, u - 20001);
      row->AddCell(value ? Owned(value) : Empty());
    }
    const bool added = row->GetCellCount() > 0;
    r->AddRow(std::move(row));
    add_blank_row_for_text(added, r.get(), ids);
    g_activid = keptActivity;
    g_icomid = keptArrow;
    return r;
  }
  g_activid = keptActivity;
  g_icomid = keptArrow;
  return nullptr;
}

// Null means "not answered here": the id is unknown, the activity slot does not exist, or a notes
// field was asked for and the activity has no notes. build_activity_results then tries its own
// switch and falls back to an empty cell.
std::unique_ptr<CReportResultCell> activity_text_property(sModel* m, int p, int id) {
  const sActiv* a = Act(m, id);
  if (!a) return nullptr;
  const sNotes* n = a->notes;
  switch (p) {
    case 101:
      return Owned(get_act_display_name(m, id));
    case 103:
      return Borrowed(a->defn);
    case 104:
      return Borrowed(get_act_status(m, id));
    case 105:
      return n ? Borrowed(n->note) : nullptr;
    case 106:
      return Borrowed(a->source);
    case 107:
      // An activity without an author of its own shows the model's author.
      return Borrowed(a->author ? a->author : m->author);
    case 108:
      return n ? Borrowed(n->facts) : nullptr;
    case 109:
      return n ? Borrowed(n->objects) : nullptr;
    case 110:
      return n ? Borrowed(n->constraints) : nullptr;
    case 111:
      return n ? Borrowed(n->descr) : nullptr;
    default:
      return nullptr;
  }
}

}  // namespace pm::reports
