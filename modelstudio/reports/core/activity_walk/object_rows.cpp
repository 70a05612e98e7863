/*
 * Builds the table of objects behind an activity report: a row for each activity box reported, and
 * a single row for a shared object such as a store, external, referent or junction.
 * build_object_rows walks the diagrams from the context or selected diagram, with AddObjectRow
 * turning boxes into rows; ExtraPasses then adds objects in range that the walk left out. A mark
 * in a record's inuse field keeps shared objects from appearing twice. prepare_object_rows keeps
 * the result in g_object_rows, sorted as g_act_ordering asks. g_atyps selects the kinds of object,
 * and g_curdpth supplies the depth of activity rows.
 */
#include "modelstudio/reports/core/activity_walk/object_rows.h"

#include <cstdio>
#include <string>

#include "base/basicutil/string_functions.h"
#include "modelstudio/reports/core/cell_texts/cell_texts.h"
#include "modelstudio/reports/core/diagram_scans/report_walkers.h"
#include "modelstudio/reports/core/report_engine.h"
#include "platform/core/services.h"
#include "procdata/core/data_usage.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "procdata/core/text_output.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

// 0 sorts by name within a kind, 1 by depth and number within a kind, and 2 keeps the order of the
// hierarchical walk.
int g_act_ordering = 2;
sRptTable* g_object_rows = nullptr;

namespace {

constexpr int kColumns = 7;

// Null becomes an empty text, so a cell that owns its text gets a copy of its own in either case.
char* Dup(const char* text) { return pm::procdata::DupText(text ? text : ""); }
char* Msg1d(pm::uiresources::StringId id, int n) { return Dup(LoadMsgStr1d(id, n)); }

void ClearMarks(sModel* m) {
  // The mask drops the top bit and keeps the lower seven, so the record's in-use state survives.
  for (int i = 0; m && m->acts && i < m->actslots; ++i) m->acts[i].inuse &= 0x7F;
}

// Follows the orig links from a copy to the record at their end: if 7 has orig 4 and 4 has orig
// -1, the result is 4. The step limit ends a loop of links. The caller must pass a valid index.
int MasterOf(const sModel* m, int i) {
  for (int steps = 0; steps < m->actslots; ++steps) {
    const int next = m->acts[i].orig;
    if (next < 0 || next >= m->actslots || next == i) break;
    i = next;
  }
  return i;
}

// Fills the five numeric cells and leaves number and name to the caller. Null means that no row
// could be added.
sRptRow* NewRow(sRptTable* t, int kind, int object, int diagram, int box, int depth) {
  sRptRow* row = rpt_append_new_row(t);
  if (!row) return nullptr;
  set_row_kind(row, kind);
  set_row_object(row, object);
  set_row_diagram(row, diagram);
  set_row_box(row, box);
  set_row_depth(row, depth);
  return row;
}

// The name of a data store, external or referent by its subtype.
char* SharedName(sModel* m, int master, pm::uiresources::StringId unnamedSelf, bool fullEntity) {
  const sActiv& a = m->acts[master];
  // Kinds 2 and 3 take their name from the arrow or entity that xref points to, kind 4 from the
  // record itself. An empty name or a bad xref gives a message with the index in it; another kind
  // gives null, which CompareText can order.
  switch (a.kind) {
    case 2: {
      const int icom = a.xref;
      if (m->icoms && icom >= 0 && icom < m->icomslots && m->icoms[icom].name &&
          *m->icoms[icom].name)
        return Dup(m->icoms[icom].name);
      return Msg1d(kStrUnnamedArrow, icom);
    }
    case 3: {
      const int e = a.xref;
      if (m->ents && e >= 0 && e < m->entslots && m->ents[e].name && *m->ents[e].name)
        return fullEntity ? mk_FullEntityDisplayName(m, e) : Dup(m->ents[e].name);
      return Msg1d(kStrUnnamedEntity2, e);
    }
    case 4:
      if (a.name && *a.name) return CopyStringStripCRs(a.name);
      return Msg1d(unnamedSelf, master);
    default:
      return nullptr;
  }
}

// Callback for the walks and also called directly by ExtraPasses, so the g_atyps filter and the
// marks apply in both cases. Activities get a row at each call and are not marked; shared objects
// and junctions get one row per build.
void AddObjectRow(sActivityWalk* c, sDab* box, int boxIndex) {
  sModel* m = gp_cm;
  auto* t = static_cast<sRptTable*>(c->user);
  if (!m || !m->acts || !box || box->actid < 0 || box->actid >= m->actslots) return;
  int i = box->actid;
  const sActiv& a = m->acts[i];
  // Mind the names: sub holds the record's kind field, while kind holds its boxtype.
  const int sub = a.kind, kind = a.boxtype;
  if (sub >= 10 || (sub == 0 && !(g_atyps & 0x01))) return;
  const int d = c->dgrid;
  const bool shared = (kind == 4 && (g_atyps & 0x02)) || (kind == 5 && (g_atyps & 0x04)) ||
                      (kind == 6 && (g_atyps & 0x08));
  if (sub == 0) {
    sRptRow* row = NewRow(t, sub, i, d, boxIndex, g_curdpth);
    if (!row) return;
    char* number = mk_box_no(m, d, boxIndex);
    set_row_number(row, number ? number : Dup(""));
    set_row_name(row,
                 a.name && *a.name ? CopyStringStripCRs(a.name) : Msg1d(kStrUntitledObject, i));
    return;
  }
  if (shared) {
    // Copies are reduced to their master, so several boxes of one store give one row. That row
    // names the master as its object but keeps the diagram and box where it was first met.
    i = MasterOf(m, i);
    sActiv& master = m->acts[i];
    if (master.inuse & kActInuseMark) return;
    // A depth of 999 plus the kind, for example 1003 for kind 4, sets these rows apart from the
    // walk's own depths.
    sRptRow* row = NewRow(t, master.kind, i, d, boxIndex, 999 + master.kind);
    if (!row) return;
    // Marked only once the row exists, so a failed row leaves the object open for a later box.
    master.inuse |= kActInuseMark;
    set_row_number(row, data_box_number_text(m, master.num, master.boxtype == 4));
    set_row_name(
        row,
        SharedName(m, i, master.boxtype == 4 ? kStrUnnamedDataStore : kStrUnnamedExternal, true));
    return;
  }
  if (kind >= 7 && kind <= 11 && (g_atyps & 0x10)) {
    // Junctions are marked on their own record, without a search for a master.
    sActiv& j = m->acts[i];
    if (j.inuse & kActInuseMark) return;
    sRptRow* row = NewRow(t, sub, i, d, boxIndex, 999 + sub);
    if (!row) return;
    j.inuse |= kActInuseMark;
    char text[48];
    std::snprintf(text, sizeof text, "%s%d", LoadMsgStr(kStrJ), j.num);
    set_row_number(row, Dup(text));
    // An unnamed junction shows its number as its name. The text is duplicated again because
    // number and name are separate owned cells.
    set_row_name(row, j.name && *j.name ? CopyStringStripCRs(j.name) : Dup(text));
  }
}

// Adds an external that a link refers to without a box. Its row carries box -1 and diagram 0, and
// an entity is given by its plain name here, not by the full display name that AddObjectRow uses.
void AddExternalEnd(sActivityWalk* c, int i) {
  sModel* m = gp_cm;
  i = MasterOf(m, i);
  sActiv& master = m->acts[i];
  if (master.inuse & kActInuseMark) return;
  master.inuse |= kActInuseMark;
  sRptRow* row = NewRow(static_cast<sRptTable*>(c->user), master.kind, i, 0, -1, 999 + master.kind);
  if (!row) return;
  if (master.num == -1) {
    set_row_number(row, Dup(LoadMsgStr(kStrE)));
  } else {
    set_row_number(row, data_box_number_text(m, master.num, false));
  }
  set_row_name(row, SharedName(m, i, kStrUnnamedExternal, false));
}

void ReportBox(void* c, sDab* box, int index) {
  AddObjectRow(static_cast<sActivityWalk*>(c), box, index);
}

void VisitDiagram(void* c, sDiagr* d, int index) {
  auto* w = static_cast<sActivityWalk*>(c);
  // A fresh context for this diagram; only the table in user is carried over from the walk.
  sActivityWalk context{w->user, d, d->actid, index, nullptr};
  for_each_report_box(d, &context, &ReportBox);
}

// Tells whether ExtraPasses may take objects from diagram j. A true answer also guarantees a page,
// which the callers dereference without a test. The start diagram has level 1, so with g_dpthlev
// at 2 it and its direct children are in range.
bool InRange(const sModel* m, int j, int start, bool idef3Only) {
  const sDiagr& d = m->dgrs[j];
  if (!DiagSlotInUse(d) || d.kind > kDiagDecomposition || d.sub != 0 || !d.page) return false;
  if (idef3Only ? d.meth != kMethIdef3 : d.meth >= 3) return false;
  const int level = diagram_level_below(m, j, start);
  return (level >= 1 && level <= g_dpthlev) || j == g_seldgrid ||
         (d.kind == kDiagContext && g_seldgrid == -1);
}

// The first non-activity box of diagram j that shows record i or a copy of it.
int MatchingBox(const sModel* m, int j, int i) {
  const sPage* p = m->dgrs[j].page;
  // The search begins at ndabs; the slots below it are the ones build_object_rows searches for an
  // activity's box.
  for (int b = p->ndabs; p->dabs && b < p->dabslots; ++b) {
    const sDab& x = p->dabs[b];
    if (!x.inuse || x.actid < 0 || x.actid >= m->actslots) continue;
    if (x.actid == i || m->acts[x.actid].orig == i) return b;
  }
  return -1;
}

void ExtraPasses(sModel* m, sActivityWalk& c) {
  const int start = g_seldgrid >= 0 ? g_seldgrid : get_context_dgrid(m);
  const bool hierarchical = g_act_ordering == 2;
  // Points the shared context at diagram j before the call, because AddObjectRow takes the row's
  // diagram from it.
  const auto add = [&](int j, int b) {
    c.dgrid = j;
    c.diagram = &m->dgrs[j];
    AddObjectRow(&c, &m->dgrs[j].page->dabs[b], b);
  };
  for (int i = 0; i < m->actslots; ++i) {
    const sActiv& a = m->acts[i];
    if (!a.inuse) continue;
    // There is no break after a match: later diagrams may match too, but the mark set by the first
    // row stops a second one.
    if (a.boxtype == 4 && a.orig == -1 && (g_atyps & 0x02) && hierarchical) {
      for (int j = 0; j < m->dgrslots; ++j) {
        if (!InRange(m, j, start, false)) continue;
        const int b = MatchingBox(m, j, i);
        if (b >= 0) add(j, b);
      }
    }
  }
  // Unlike the other passes this one also runs for the sorted orderings, where it looks at link
  // ends only. In the hierarchical ordering a box on the diagram is preferred to a link.
  for (int i = 0; (g_atyps & 0x04) && i < m->actslots; ++i) {
    if (!m->acts[i].inuse || m->acts[i].boxtype != 5) continue;
    for (int j = 0; j < m->dgrslots; ++j) {
      if (!InRange(m, j, start, false)) continue;
      if (hierarchical) {
        const int b = MatchingBox(m, j, i);
        if (b >= 0) {
          add(j, b);
          break;
        }
      }
      const sPage* p = m->dgrs[j].page;
      bool found = false;
      for (int l = 0; p->links && l < p->linkslots && !found; ++l)
        found = p->links[l].inuse && p->links[l].labref == i && (p->links[l].lkflags & 0x03) == 2;
      if (found) {
        c.dgrid = j;
        AddExternalEnd(&c, i);
        break;
      }
    }
  }
  const auto firstBox = [&](BYTE kindLow, BYTE kindHigh, BYTE bit, bool idef3) {
    // Serves referents and junctions, which the sorted orderings take from their diagram walk
    // alone.
    if (!(g_atyps & bit) || !hierarchical) return;
    for (int i = 0; i < m->actslots; ++i) {
      const sActiv& a = m->acts[i];
      if (!a.inuse || a.boxtype < kindLow || a.boxtype > kindHigh) continue;
      // The first diagram in range that shows it: the first diagram in
      // range alone left out every referent and junction not drawn there.
      for (int j = 0; j < m->dgrslots; ++j) {
        if (!InRange(m, j, start, idef3)) continue;
        const int b = MatchingBox(m, j, i);
        if (b < 0) continue;
        add(j, b);
        break;
      }
    }
  };
  firstBox(6, 6, 0x08, false);
  firstBox(7, 11, 0x10, true);
}

int CompareText(const char* a, const char* b) {
  // Null sorts before any text and equals another null, so rows without a text still have a fixed
  // place.
  if (!a && !b) return 0;
  if (!a) return -1;
  if (!b) return 1;
  return ANCompareStrings(a, b);
}

}  // namespace

// Counts the steps from d up the parent links to start: with 5 under 2 and 2 under 0, diagram 5 is
// at level 3 below 0. The result is 0 if start is not reached. The loop limit ends a cycle of
// parents.
int diagram_level_below(const sModel* m, int d, int start) {
  if (!m || !m->dgrs || start < 0) return 0;
  for (int n = 1; n <= m->dgrslots + 1; ++n) {
    if (d == start) return n;
    if (d < 0 || d >= m->dgrslots) return 0;
    const int parent = m->dgrs[d].parent;
    if (parent == d) return 0;
    d = parent;
  }
  return 0;
}

// Compares instead of subtracting, so numbers far apart cannot overflow the result.
int compare_row_ints(sRptCell a, sRptCell b, LONG, LONG) {
  return a.num < b.num ? -1 : a.num > b.num ? 1 : 0;
}
int compare_row_numbers(sRptCell a, sRptCell b, LONG, LONG) { return CompareText(a.text, b.text); }

// The caller owns the returned table. Null means that no table could be made; without a model the
// table has its columns but no rows. Each way out after set_decurse has to call end_decurse.
sRptTable* build_object_rows() {
  sModel* m = gp_cm;
  ClearMarks(m);
  set_decurse();
  sRptTable* t = rpt_new_table();
  if (!t) {
    end_decurse();
    return nullptr;
  }
  // The order of these types must match the column indexes in the row accessors at the end. The
  // two owned text columns are number and name, which is why heap copies are put there.
  const DWORD types[kColumns] = {kRptLevel,  kRptOwnedText, kRptNumber, kRptNumber,
                                 kRptNumber, kRptOwnedText, kRptNumber};
  for (DWORD type : types) rpt_add_column(t, type, nullptr, 0, nullptr, 0, 0);
  if (m && m->actslots > 0) rpt_alloc_rows(t, m->actslots);
  g_curdpth = 0;
  if (!m || !m->dgrs) {
    end_decurse();
    return t;
  }
  sActivityWalk c{t, nullptr, -1, -1, nullptr};
  const bool hierarchical = g_act_ordering == 2;
  if (g_seldgrid < 0 || g_seldgrid >= m->dgrslots) {
    const int context = get_context_dgrid(m);
    if (context >= 0 && context < m->dgrslots) {
      if (hierarchical) {
        c.diagram = &m->dgrs[context];
        c.dgrid = context;
        walk_activity_boxes(&m->dgrs[context], &c, &AddObjectRow);
      } else {
        walk_from_top_diagram(&c, &VisitDiagram);
      }
    }
  } else {
    sDiagr& d = m->dgrs[g_seldgrid];
    const int start = d.actid;
    // The selected diagram's activity is drawn as a box on the parent diagram, so the search goes
    // there; a diagram without a valid parent is searched itself.
    const int search = d.parent >= 0 && d.parent < m->dgrslots ? d.parent : g_seldgrid;
    sPage* p = m->dgrs[search].page;
    int found = -1;
    for (int b = 0; p && p->dabs && b < p->ndabs && b < p->dabslots && found < 0; ++b)
      if (p->dabs[b].inuse && p->dabs[b].actid == start) found = b;
    if (found < 0) {
      AfxMessageBox("Impossible -- Can't find parent dab.", MB_OK | MB_ICONEXCLAMATION);
      end_decurse();
      ClearMarks(m);
      return t;
    }
    // The activity that the selected diagram details gets its row first, while g_curdpth is still
    // 0; the walk below it then starts at depth 1.
    if (start >= 0 && start < m->actslots && m->acts[start].kind == 0 && (g_atyps & 0x01)) {
      sActivityWalk at{t, &m->dgrs[search], start, search, nullptr};
      AddObjectRow(&at, &p->dabs[found], found);
    }
    g_curdpth = 1;
    if (hierarchical) {
      c.diagram = &d;
      c.dgrid = g_seldgrid;
      walk_activity_boxes(&d, &c, &AddObjectRow);
    } else {
      walk_from_selected_diagram(&c, &VisitDiagram);
    }
  }
  // Must follow the walk and come before ClearMarks, since the marks tell it which shared objects
  // already have a row.
  ExtraPasses(m, c);
  ClearMarks(m);
  end_decurse();
  return t;
}

void free_object_rows(sRptTable* t) { rpt_free_table(t); }

void prepare_object_rows() {
  // Every ordering walks anew: re-sorting the rows of the walk an earlier
  // ordering made gave one alphabetical report after another ordering and
  // another after this one.
  if (g_object_rows) {
    free_object_rows(g_object_rows);
    // Reset so that a failed build leaves null here and not a pointer to the freed table.
    g_object_rows = nullptr;
  }
  if (!g_object_rows) g_object_rows = build_object_rows();
  sRptTable* t = g_object_rows;
  if (!t) return;
  // Depth and box number are compared as integers; as texts, 10 would come before 9.
  rpt_set_compare_fn(t, 6, &compare_row_ints);
  rpt_set_compare_fn(t, 4, &compare_row_ints);
  if (g_act_ordering == 0) {
    const int order[] = {0, 5, 1, 5, -1};
    rpt_sort_rows(t, order);
  } else if (g_act_ordering == 1) {
    rpt_set_compare_fn(t, 1, &compare_row_numbers);
    // Column indexes ended by -1: kind, depth, number, then box.
    const int order[] = {0, 6, 1, 4, -1};
    rpt_sort_rows(t, order);
  }
}

// The getters accept a null row and answer -1, or null for a text.
int row_kind(const sRptRow* r) { return r ? static_cast<int>(r[0].num) : -1; }
const char* row_number(const sRptRow* r) { return r ? r[1].text : nullptr; }
int row_object(const sRptRow* r) { return r ? static_cast<int>(r[2].num) : -1; }
int row_diagram(const sRptRow* r) { return r ? static_cast<int>(r[3].num) : -1; }
int row_box(const sRptRow* r) { return r ? static_cast<int>(r[4].num) : -1; }
const char* row_name(const sRptRow* r) { return r ? r[5].text : nullptr; }
int row_depth(const sRptRow* r) { return r ? static_cast<int>(r[6].num) : -1; }
void set_row_kind(sRptRow* r, int v) { rpt_set_cell(r, 0, RptNumber(v)); }
// Takes a heap text such as Dup returns, since the column owns what it is given; a literal must
// not be passed.
void set_row_number(sRptRow* r, char* v) { rpt_set_cell(r, 1, RptText(v)); }
void set_row_object(sRptRow* r, int v) { rpt_set_cell(r, 2, RptNumber(v)); }
void set_row_diagram(sRptRow* r, int v) { rpt_set_cell(r, 3, RptNumber(v)); }
void set_row_box(sRptRow* r, int v) { rpt_set_cell(r, 4, RptNumber(v)); }
void set_row_name(sRptRow* r, char* v) { rpt_set_cell(r, 5, RptText(v)); }
void set_row_depth(sRptRow* r, int v) { rpt_set_cell(r, 6, RptNumber(v)); }
