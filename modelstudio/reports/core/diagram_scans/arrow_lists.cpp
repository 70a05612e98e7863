/*
 * Builds three kinds of report table that serve as row stores: arrows of the model or of one
 * object, arrow ends, and relations between arrows. Except for the list of all arrows, which reads
 * the arrow slots directly, a walk over diagrams calls back one of the add_ functions with the
 * table as context, and that function adds the row. Each build runs between set_decurse and
 * end_decurse, and the marks that keep an object or arrow from being taken twice are set inside
 * that pair. The caller gets the table and returns it through the matching free function.
 */
#include "modelstudio/reports/core/diagram_scans/arrow_lists.h"

#include <initializer_list>

#include "modelstudio/reports/core/activity_walk/object_rows.h"
#include "modelstudio/reports/core/diagram_scans/diagram_scans.h"
#include "modelstudio/reports/core/diagram_scans/report_walkers.h"
#include "modelstudio/reports/core/report_engine.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "procdata/core/text_output.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace {

char* OneLine(const char* text) { return CopyStringStripCRs(text ? text : ""); }

// Text columns come first, so column numbers follow from the two counts: NewList(1, 3) gives text
// in column 0 and numbers in 1 to 3, NewList(0, 4) gives numbers in 0 to 3. The row readers below
// rely on these positions.
sRptTable* NewList(int textColumns, int numberColumns) {
  sRptTable* t = rpt_new_table();
  if (!t) return nullptr;
  for (int i = 0; i < textColumns; ++i)
    rpt_add_column(t, kRptOwnedText, nullptr, 24, nullptr, ' ', 9);
  for (int i = 0; i < numberColumns; ++i)
    rpt_add_column(t, kRptNumber, nullptr, 8, nullptr, ' ', 9);
  return t;
}

// A null row yields -1, which fails the range tests that callers make on arrow and object indexes.
int Number(const sRptRow* row, int column) { return row ? static_cast<int>(row[column].num) : -1; }

// Takes over text in both outcomes: a new row keeps it in its owned column 0, and without a table
// or row it is freed here. The numbers fill the columns from 1 on.
void AddRow(sRptTable* t, char* text, std::initializer_list<int> numbers) {
  sRptRow* row = t ? rpt_add_row(t) : nullptr;
  if (!row) {
    farzfree(text);
    return;
  }
  rpt_set_cell(row, 0, RptText(text));
  int c = 1;
  for (int n : numbers) rpt_set_cell(row, c++, RptNumber(n));
}

// Adds the arrows of one box on the chosen side, so that ArrowsOfObject can apply the same side
// and duplicate rule to several boxes.
struct ObjectWalk {
  sModel* m;
  sRptTable* list;
  int side;
  bool once;

  void Box(sDiagr* d, sDab* b) const {
    const bool idef0 = d->meth == kMethIdef0;
    void* c = list;
    // When several boxes are walked, an arrow that touches two of them would get two rows; the
    // once variant prevents that for the input and output sides. The other sides use the plain
    // adder.
    BoxArrowFn inout = once ? &add_arrow_list_row_once : &add_arrow_list_row;
    switch (side) {
      case kArrowSideInputs:
        for_each_input_arrow(d, b, c, inout);
        break;
      case kArrowSideOutputs:
        for_each_output_arrow(d, b, c, inout);
        break;
      case kArrowSideControls:
        if (idef0) for_each_control_arrow(d, b, c, &add_arrow_list_row);
        break;
      case kArrowSideMechanisms:
        if (idef0) for_each_mechanism_arrow(d, b, c, &add_arrow_list_row);
        break;
      case kArrowSideCalls:
        for_each_call_arrow(d, b, c, &add_arrow_list_row);
        break;
      case kArrowSideAll:
        for_each_input_arrow(d, b, c, &add_arrow_list_row);
        for_each_output_arrow(d, b, c, &add_arrow_list_row);
        if (idef0) {
          for_each_control_arrow(d, b, c, &add_arrow_list_row);
          for_each_mechanism_arrow(d, b, c, &add_arrow_list_row);
        }
        for_each_call_arrow(d, b, c, &add_arrow_list_row);
        break;
      default:
        break;
    }
  }
};

// The diagram and box on which an object record stands, false when none.
bool StandsOn(sModel* m, int actid, int* dgrid, int* box) {
  // Slots are searched in ascending order up to the first match, so an object placed on several
  // diagrams yields the lowest diagram slot. The outputs stay untouched when nothing matches.
  for (int d = 0; m->dgrs && d < m->dgrslots; ++d) {
    const sPage* p = m->dgrs[d].page;
    if (!DiagSlotInUse(m->dgrs[d]) || !p || !p->dabs) continue;
    for (int i = 0; i < p->dabslots; ++i)
      if (p->dabs[i].inuse && p->dabs[i].actid == actid) {
        *dgrid = d;
        *box = i;
        return true;
      }
  }
  return false;
}

void ArrowsOfObject(sModel* m, sRptTable* list, const sArrowListObject& o, int side) {
  // An object without a box has a negative box number and adds no rows. The other tests keep the
  // diagram, object and box indexes inside the arrays that are read directly below.
  if (o.box < 0 || o.dgrid < 0 || o.dgrid >= m->dgrslots || !m->dgrs) return;
  if (o.actid < 0 || o.actid >= m->actslots) return;
  sDiagr* d = &m->dgrs[o.dgrid];
  if (!d->page || !d->page->dabs || o.box >= d->page->dabslots) return;
  int activity = o.actid;
  const BYTE objectSubtype = m->acts[o.actid].kind;
  if (objectSubtype >= 1 && objectSubtype <= 4) {
    // Records of kind 1 to 4 stand for themselves and are marked, so a record that already bears
    // the mark adds nothing. For other kinds the box decides which record is meant.
    if (m->acts[o.actid].inuse & kActInuseMark) return;
    m->acts[o.actid].inuse |= kActInuseMark;
  } else {
    activity = d->page->dabs[o.box].actid;
  }
  if (activity < 0 || activity >= m->actslots) return;
  const BYTE subtype = m->acts[activity].kind;
  if (subtype >= 10) return;
  const bool sideOnce = (side == kArrowSideInputs || side == kArrowSideOutputs) && subtype != 0;
  const ObjectWalk walk{m, list, side, sideOnce};
  walk.Box(d, &d->page->dabs[o.box]);
  if (subtype >= 1 && subtype <= 9) {
    for (int e = 0; e < m->actslots; ++e) {
      const sActiv& a = m->acts[e];
      // Records that name this activity in orig share its arrows: for activity 12, a record 30
      // with orig 12 is looked up by StandsOn and its box is walked too. A record that stands on
      // no diagram is passed over.
      if (!a.inuse || a.kind < 1 || a.kind > 9 || a.orig != activity) continue;
      int dgrid = -1, box = -1;
      if (StandsOn(m, e, &dgrid, &box)) walk.Box(&m->dgrs[dgrid], &m->dgrs[dgrid].page->dabs[box]);
    }
  }
  // Arrows that reach the object through a reference on the diagrams around.
  if (!(g_atyps & 0x0E) || (side != kArrowSideInputs && side != kArrowSideOutputs)) return;
  if (subtype < 2) return;
  // A segment must carry all bits of the mask, not just one of them: for inputs 0x5A passes the
  // test against 0x58, while 0x50 does not.
  const BYTE mask = side == kArrowSideInputs ? 0x58 : 0x26;
  // An out-of-range selection falls back to the context diagram. Without a valid slot from either,
  // parentOfInterest is -1, which no k can equal.
  const int of = g_seldgrid >= 0 && g_seldgrid < m->dgrslots ? g_seldgrid : get_context_dgrid(m);
  const int parentOfInterest = of >= 0 && of < m->dgrslots ? m->dgrs[of].parent : -1;
  for (int k = 0; k < m->dgrslots; ++k) {
    sDiagr& dk = m->dgrs[k];
    if (!DiagSlotInUse(dk) || dk.kind > kDiagDecomposition || dk.sub != 0 || dk.meth >= 3) continue;
    const bool around = pm::reports::DiagramLiesBelow(m, k, of) ||
                        (dk.kind == kDiagContext && k == parentOfInterest);
    if (!around || !dk.page) continue;
    const sPage* p = dk.page;
    const auto take = [&](int link, BYTE labd) {
      if ((labd & mask) != mask || !p->links || link < 0 || link >= p->linkslots) return;
      const sNlink& l = p->links[link];
      if ((l.lkflags & 0x03) != 2 || l.labref != activity) return;
      const int icom = pm::reports::SegmentArrow(p, link);
      if (icom >= 0 && icom < m->icomslots) add_arrow_list_row(list, &m->icoms[icom], icom);
    };
    for (int i = 0; p->hsegs && i < p->nhsegs; ++i) take(p->hsegs[i].lnk, p->hsegs[i].labd);
    for (int i = 0; p->vsegs && i < p->nvsegs; ++i) take(p->vsegs[i].lnk, p->vsegs[i].labd);
  }
}

}  // namespace

namespace pm::reports {

bool DiagramLiesBelow(const sModel* m, int d, int of) { return diagram_level_below(m, d, of) > 0; }

}  // namespace pm::reports

// Null means the table could not be made; without a current model the list is empty instead. A
// null object asks for all arrows, and side is then ignored.
sRptTable* build_arrow_list(const sArrowListObject* object, int side, int sort) {
  sModel* m = gp_cm;
  set_decurse();
  sRptTable* list = NewList(1, 1);
  if (list && m) {
    if (!object) {
      for (int i = 0; m->icoms && i < m->icomslots; ++i) {
        const sIcom& c = m->icoms[i];
        // Bit 0x80 is the mark set by add_arrow_list_row_once and does not count as use, so 0x81
        // passes as a used slot and 0x80 alone does not.
        if (!(c.inuse & 0x7F)) continue;
        char* name = c.name && *c.name ? pm::procdata::DupText(c.name)
                                       : pm::procdata::DupText(LoadMsgStr1d(kStrUnnamedArrow, i));
        AddRow(list, name, {i});
      }
    } else {
      ArrowsOfObject(m, list, *object, side);
    }
  }
  end_decurse();
  if (list && sort == 1) {
    const int byName[] = {0, -1};
    rpt_sort_rows(list, byName);
  }
  return list;
}

void free_arrow_list(sRptTable* list) { rpt_free_table(list); }
int arrow_list_id(const sRptRow* row) { return Number(row, 1); }
const char* arrow_list_name(const sRptRow* row) { return row ? row[0].text : nullptr; }

void add_arrow_list_row(void* list, sIcom* arrow, int index) {
  if (!arrow) return;
  AddRow(static_cast<sRptTable*>(list), pm::procdata::DupText(arrow->name ? arrow->name : ""),
         {index});
}

// The mark sits on the arrow, not in the list, so it holds across all boxes walked for one object.
void add_arrow_list_row_once(void* list, sIcom* arrow, int index) {
  if (!arrow || (arrow->inuse & 0x80)) return;
  arrow->inuse |= 0x80;
  add_arrow_list_row(list, arrow, index);
}

namespace {

struct WalkLists {
  sRptTable* list;
  bool relations;
};

void ScanDiagram(void* context, sDiagr* d, int) {
  auto* w = static_cast<WalkLists*>(context);
  if (w->relations) {
    scan_arrow_relations(d, w->list, &add_arrow_relation_row);
  } else {
    scan_arrow_ends(d, w->list, &add_arrow_end_row);
  }
}

// A null list passes through as null, still with set_decurse and end_decurse paired. The context
// lives on this stack frame, so it is valid only during the walk.
sRptTable* WalkInto(sRptTable* list, bool relations) {
  set_decurse();
  if (list) {
    WalkLists w{list, relations};
    pm::reports::WalkEveryDiagram(&w, &ScanDiagram);
  }
  end_decurse();
  return list;
}

}  // namespace

sRptTable* build_arrow_end_list() { return WalkInto(NewList(1, 3), false); }
void free_arrow_end_list(sRptTable* list) { rpt_free_table(list); }
int arrow_end_arrow(const sRptRow* row) { return Number(row, 1); }
int arrow_end_kind(const sRptRow* row) { return Number(row, 2); }
const char* arrow_end_name(const sRptRow* row) { return row ? row[0].text : nullptr; }
int arrow_end_object(const sRptRow* row) { return Number(row, 3); }

// An object index that is negative or out of range still gets a row, with a null name, so the end
// itself is not lost.
void add_arrow_end_row(void* list, int object, int arrow, int code) {
  const sModel* m = gp_cm;
  char* name = nullptr;
  if (object >= 0 && m && m->acts && object < m->actslots) {
    const sActiv& a = m->acts[object];
    const sActiv& master = a.orig >= 0 && a.orig < m->actslots ? m->acts[a.orig] : a;
    const char* text = a.name;
    if (a.kind == 1) {
      text = master.name;
    } else if (a.kind == 2 || a.kind == 3) {
      // The object's own xref wins and the master's fills in for -1: a kind 2 object with xref -1
      // whose master has xref 7 takes the name of arrow 7.
      const int ref = a.xref != -1 ? a.xref : master.xref;
      if (a.kind == 2) {
        text = m->icoms && ref >= 0 && ref < m->icomslots ? m->icoms[ref].name : nullptr;
      } else {
        text = m->ents && ref >= 0 && ref < m->entslots ? m->ents[ref].name : nullptr;
      }
    }
    name = text && *text ? OneLine(text) : pm::procdata::DupText(LoadMsgStr(kStrUntitledObject2));
  }
  sRptTable* t = static_cast<sRptTable*>(list);
  sRptRow* row = t ? rpt_add_row(t) : nullptr;
  // No table owns the name yet at this point, so it is released here when there is no row to hold
  // it.
  if (!row) {
    farzfree(name);
    return;
  }
  rpt_set_cell(row, 0, RptText(name));
  rpt_set_cell(row, 1, RptNumber(arrow));
  rpt_set_cell(row, 2, RptNumber(code));
  rpt_set_cell(row, 3, RptNumber(object));
}

sRptTable* build_arrow_relation_list() { return WalkInto(NewList(0, 4), true); }
void free_arrow_relation_list(sRptTable* list) { rpt_free_table(list); }
int arrow_relation_first(const sRptRow* row) { return Number(row, 1); }
int arrow_relation_second(const sRptRow* row) { return Number(row, 2); }
int arrow_relation_kind(const sRptRow* row) { return Number(row, 3); }

// The group takes column 0, which puts first, second and kind in columns 1 to 3, where the
// arrow_relation_ readers look.
void add_arrow_relation_row(void* list, int group, int first, int second, int kind) {
  sRptTable* t = static_cast<sRptTable*>(list);
  sRptRow* row = t ? rpt_add_row(t) : nullptr;
  if (!row) return;
  rpt_set_cell(row, 0, RptNumber(group));
  rpt_set_cell(row, 1, RptNumber(first));
  rpt_set_cell(row, 2, RptNumber(second));
  rpt_set_cell(row, 3, RptNumber(kind));
}
