/*
 * Builds report tables of owned text cells from the object rows or the cost centers of a model.
 * BuildTable adds the columns, then passes one object or center after another to TableBuild, which
 * joins multiple values into one cell, repeats the single values through a template row, or sets
 * the groups side by side. The texts come from object_value_text, object_cell_text and
 * cost_center_value_text as new heap strings, which Put or the joining code takes over. A build
 * reads g_rptopts, g_object_rows, g_costorder and g_arrow_ordering, so these have to be set and
 * g_object_rows brought up to date first.
 */
#include "modelstudio/reports/core/activity_walk/object_table.h"

#include <string>
#include <vector>

#include "modelstudio/diagramkinds/core/search_indexes.h"
#include "modelstudio/dictionaries/core/shared_names.h"
#include "modelstudio/dictionaries/core/udp_table.h"
#include "modelstudio/exchange/core/cost_centres.h"
#include "modelstudio/reports/core/activity_walk/object_rows.h"
#include "modelstudio/reports/core/cell_texts/cell_texts.h"
#include "modelstudio/reports/core/diagram_scans/arrow_lists.h"
#include "modelstudio/reports/core/report_engine.h"
#include "modelstudio/shell/core/xvmodel.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/intl.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "procdata/core/text_output.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

int g_arrow_ordering = 0;
CsCcentIndex* g_cost_center_index = nullptr;

namespace {

using pm::exchange::calc_act_cost;
using pm::exchange::calc_act_duration;

// A null text becomes a new empty one, so the result can be freed like any other copy.
char* Dup(const char* t) { return pm::procdata::DupText(t ? t : ""); }
// Null instead of an empty text, which lets callers tell a missing value from a present one.
char* NonEmpty(const char* t) { return t && *t ? pm::procdata::DupText(t) : nullptr; }
char* Msg(pm::uiresources::StringId id) { return Dup(LoadMsgStr(id)); }

// Text functions that AddColumn may install on a column. This one yields null for an empty cell,
// CopyAlways an empty text; both return a new copy.
char* CopyText(sRptTable*, sRptCell v, int, LONG) { return NonEmpty(v.text); }
char* CopyAlways(sRptTable*, sRptCell v, int, LONG) { return Dup(v.text); }

// Width 0 for joined cells and the labeled format; otherwise 16, one less than the 17 of the
// amount columns in kSpecs.
int AmountWidth() {
  return rptopt_get_multivalue(g_rptopts) == kRptRepeatingGroup ||
                 rptopt_get_format(g_rptopts) == kRptLabeled
             ? 0
             : 16;
}
char* Amount(BYTE decimals, double value, int width) {
  return double_to_str(decimals, width, value);
}

// The record whose values an object row reports.
int ValueRecord(const sModel* m, int i) {
  if (!m || !m->acts || i < 0 || i >= m->actslots) return -1;
  const sActiv& a = m->acts[i];
  // Records of kinds 1 to 4 take their values from the record in orig: record 12 of kind 2 with
  // orig 5 gives 5. With orig -1, or with kind 0, it gives 12 itself.
  return a.kind >= 1 && a.kind <= 4 && a.orig >= 0 && a.orig < m->actslots ? a.orig : i;
}

// The mark is the top bit of inuse; masking with 0x7F keeps the lower seven bits, so 0x81 becomes
// 0x01 and the slot stays in use.
void ClearMarks(sModel* m) {
  for (int i = 0; m->acts && i < m->actslots; ++i) m->acts[i].inuse &= 0x7F;
  for (int i = 0; m->icoms && i < m->icomslots; ++i) m->icoms[i].inuse &= 0x7F;
}

// The arrow list of an object's side, with the scan marks of every object
// and arrow record cleared before and after.
sRptTable* SideList(sModel* m, const sRptRow* row, int group) {
  const sArrowListObject object{row_object(row), row_diagram(row), row_box(row)};
  ClearMarks(m);
  // The caller owns the list and returns it through free_arrow_list. It may be null, which both
  // callers test before they read rows.
  sRptTable* list = build_arrow_list(&object, group, g_arrow_ordering);
  ClearMarks(m);
  return list;
}

// Ids from 687 up ask for the definition, which may be null. Lower ids ask for the name, which
// always gets a text: the record's name, else the name kept in the list, else a message with the
// arrow's id.
char* ArrowChoiceText(sModel* m, const sRptRow* listed, int id) {
  const int a = arrow_list_id(listed);
  const sIcom* c = a >= 0 && m->icoms && a < m->icomslots ? &m->icoms[a] : nullptr;
  if (id >= 687) return c ? NonEmpty(c->defn) : nullptr;
  if (c && c->name && *c->name) return Dup(c->name);
  if (arrow_list_name(listed) && *arrow_list_name(listed)) return Dup(arrow_list_name(listed));
  return Dup(LoadMsgStr1d(kStrUnnamedArrow, a));
}

// Names (682 to 686) and definitions (687 to 691) run through the sides in the same order, so 684
// and 689 both give group 3, the controls. Other ids give -1, which object_cell_text tests as not
// above 0.
int ArrowGroupOf(int id) {
  if (id >= 682 && id <= 686) return id - 681;
  if (id >= 687 && id <= 691) return id - 686;
  return -1;
}

// The ids are copied out before use because the index keeps its own position between GetFirstId
// and GetNextId; a caller can then loop over them without holding that position.
std::vector<LONG> CenterIds(sModel* m) {
  std::vector<LONG> ids;
  if (!m || m->ncostctrs <= 0 || !m->costctrs) return ids;
  CsCcentIndex* index = g_cost_center_index;
  // Given the model only when no shared index exists; otherwise it stays on a null model and is
  // not walked.
  CsCcentIndex own(index ? nullptr : m);
  if (!index) index = &own;
  for (LONG c = index->GetFirstId(); c != -1; c = index->GetNextId())
    if (c >= 0 && c < m->costctrslots && m->costctrs[c].inuse) ids.push_back(c);
  return ids;
}

// Takes the cost from the caller, who has already computed it for one object, whereas
// cost_center_value_text computes it for the context activity. The low four bits of costdps hold
// the decimals.
char* CenterText(sModel* m, LONG c, int id, double cost, int width) {
  switch (id) {
    case 708:
      return NonEmpty(m->costctrs[c].name);
    case 717:
      return NonEmpty(m->costctrs[c].defn);
    case 796:
      return Amount(static_cast<BYTE>(m->costdps & 0x0F), cost, width);
    default:
      return nullptr;
  }
}

// A choice that has a column in the table. position counts the columns added so far, so it can be
// lower than the index of the choice in the options.
struct Column {
  int id;
  int group;
  int position;
};

// The state of one build. Center and Object each write the rows of one record and end with
// rpt_new_group, so the next record starts a new group.
struct TableBuild {
  sRptTable* t;
  sRptOpts* o;
  sModel* m;
  std::vector<Column> columns;
  // Holds the single values that the filled layout repeats on its rows; null in the other layouts.
  // BuildTable creates and frees it.
  sRptRow* templ = nullptr;
  // Set when Put has placed a cell. The filled layout clears it for each record to learn whether
  // the template still has to be added as a row of its own.
  bool made = false;

  // Takes over text, and frees it at once when it counts as empty, so that blank values produce no
  // cell. Callers start a row with a null pointer and pass the same variable for its further
  // columns, which keeps the values of one record together.
  void Put(sRptRow*& row, int position, char* text) {
    if (text && tvrstr_is_empty(text)) text = static_cast<char*>(farzfree(text));
    if (rpt_put_group_cell(t, o, templ, row, position, text)) made = true;
  }

  // Writes the rows of one group: a single row for group 0, one per arrow for groups 1 to 5, one
  // per cost center for group 7. Another group number adds nothing.
  void GroupRows(int group, const sRptRow* object) {
    if (group == 0) {
      sRptRow* row = nullptr;
      for (const Column& c : columns)
        if (c.group == 0) Put(row, c.position, object_value_text(m, object, c.id, -1));
      return;
    }
    if (group >= 1 && group <= 5) {
      sRptTable* list = SideList(m, object, group);
      for (LONG i = 0; list && i < list->nrows; ++i) {
        const sRptRow* listed = list->rows[i];
        if (!listed) continue;
        sRptRow* row = nullptr;
        for (const Column& c : columns)
          if (c.group == group) Put(row, c.position, ArrowChoiceText(m, listed, c.id));
      }
      free_arrow_list(list);
      return;
    }
    if (group == kObjectGroupCostCenters) {
      const int v = ValueRecord(m, row_object(object));
      for (LONG center : CenterIds(m)) {
        const double cost = calc_act_cost(m, v, static_cast<int>(center), nullptr, nullptr);
        // A center that costs nothing for this object gets no row, not even for its name.
        if (cost == 0) continue;
        sRptRow* row = nullptr;
        for (const Column& c : columns)
          if (c.group == group)
            Put(row, c.position, CenterText(m, center, c.id, cost, AmountWidth()));
      }
    }
  }

  // The activities of the object rows under one cost center (layout 2).
  void ActivitiesOf(LONG center) {
    // Passing the center on makes choice 797 report the activity's cost for this center instead of
    // its total.
    for (LONG i = 0; g_object_rows && i < g_object_rows->nrows; ++i) {
      const sRptRow* object = g_object_rows->rows[i];
      if (!object) continue;
      sRptRow* row = nullptr;
      for (const Column& c : columns)
        if (c.group == 0)
          Put(row, c.position, object_value_text(m, object, c.id, static_cast<int>(center)));
    }
  }
  void CenterRow(LONG center) {
    sRptRow* row = nullptr;
    for (const Column& c : columns)
      if (c.group == kObjectGroupCostCenters)
        Put(row, c.position, cost_center_value_text(m, center, c.id));
  }
  // Objects without a value are left out together with their joiner: the texts "A", null and "B"
  // with the joiner ", " give "A, B". The result is null when no object has a value.
  char* JoinedObjectTexts(int id) const {
    std::string joined;
    bool any = false;
    for (LONG i = 0; g_object_rows && i < g_object_rows->nrows; ++i) {
      const sRptRow* object = g_object_rows->rows[i];
      if (!object) continue;
      char* text = object_value_text(m, object, id, -1);
      if (!text) continue;
      if (any) joined += rptopt_value_joiner(o);
      joined += text;
      farzfree(text);
      any = true;
    }
    return any ? Dup(joined.c_str()) : nullptr;
  }
  void Center(LONG center) {
    const int mv = rptopt_get_multivalue(o);
    if (mv == kRptRepeatingGroup) {
      sRptRow* row = nullptr;
      for (const Column& c : columns)
        Put(row, c.position,
            c.group == kObjectGroupCostCenters ? cost_center_value_text(m, center, c.id)
                                               : JoinedObjectTexts(c.id));
    } else if (mv == kRptFilled) {
      made = false;
      int values = 0;
      for (const Column& c : columns) {
        if (c.group != kObjectGroupCostCenters) continue;
        const sRptCell old = rpt_get_cell(c.position, templ);
        // The template still holds the texts of the previous center; they are freed before the new
        // ones replace them.
        if (old.text) rpt_free_cell(t, c.position, old, templ);
        char* text = cost_center_value_text(m, center, c.id);
        if (text && tvrstr_is_empty(text)) text = static_cast<char*>(farzfree(text));
        // Set even when text is null, or the previous center's value would appear under this one.
        rpt_set_cell(templ, c.position, RptText(text));
        if (text) ++values;
      }
      if (g_costorder == 2) {
        for (LONG g = 0; g < o->ngroups; ++g) {
          if (o->groups[g] != 0) continue;
          ActivitiesOf(center);
          rpt_rewind_group();
        }
      }
      // With no activity row to carry them, the center's values would be lost, so the template is
      // added once by itself. A center without any value gets no row.
      if (!made && values > 0) rpt_add_row_copy(t, templ);
    } else {
      sRptRow* const kept = templ;
      // Put passes templ on with each cell; null here means that no values are repeated down the
      // rows.
      templ = nullptr;
      for (LONG g = 0; g < o->ngroups; ++g) {
        if (o->groups[g] == 0 && g_costorder == 2) {
          ActivitiesOf(center);
        } else {
          CenterRow(center);
        }
        // Goes back to the first row of the group, so the columns of the next choice group start
        // beside these and not below them.
        rpt_rewind_group();
      }
      templ = kept;
    }
    rpt_new_group();
  }

  // Follows the same three layouts as Center, with the object's own values (group 0) in the
  // template and arrows and cost centers as the multiple values.
  void Object(const sRptRow* object) {
    const int mv = rptopt_get_multivalue(o);
    if (mv == kRptRepeatingGroup) {
      sRptRow* row = nullptr;
      for (const Column& c : columns) Put(row, c.position, object_cell_text(m, object, c.id));
    } else if (mv == kRptFilled) {
      made = false;
      int values = 0;
      for (const Column& c : columns) {
        if (c.group != 0) continue;
        const sRptCell old = rpt_get_cell(c.position, templ);
        if (old.text) rpt_free_cell(t, c.position, old, templ);
        char* text = object_value_text(m, object, c.id, -1);
        if (text && tvrstr_is_empty(text)) text = static_cast<char*>(farzfree(text));
        rpt_set_cell(templ, c.position, RptText(text));
        if (text) ++values;
      }
      for (LONG g = 0; g < o->ngroups; ++g) {
        // The template already carries the group 0 values, so a separate pass would write them
        // twice.
        if (o->groups[g] == 0) continue;
        GroupRows(static_cast<int>(o->groups[g]), object);
        rpt_rewind_group();
      }
      // Keeps an object that has values of its own but no arrows or costs in the chosen groups.
      if (!made && values > 0) rpt_add_row_copy(t, templ);
    } else {
      sRptRow* const kept = templ;
      templ = nullptr;
      for (LONG g = 0; g < o->ngroups; ++g) {
        // Group 0 takes part here, since without a template the object's own values need a row of
        // their own.
        GroupRows(static_cast<int>(o->groups[g]), object);
        rpt_rewind_group();
      }
      templ = kept;
    }
    rpt_new_group();
  }
};

// type uses the codes that udp_column_spec returns, such as 9 for texts and 5 for real numbers.
struct ColumnSpec {
  int id;
  pm::uiresources::StringId title;
  int width;
  BYTE type;
  int fn;  // 0 default, 1 copy, 2 copy always
};
constexpr ColumnSpec kSpecs[] = {
    {591, kStrObjectType, 24, 9, 0},
    {600, kStrActivityDefinition, 32, 9, 0},
    {604, kStrActivityStatus, 14, 9, 0},
    {606, kStrActivitySource, 24, 9, 0},
    {607, kStrActivityAuthor, 24, 9, 0},
    {615, kStrActivityNote, 32, 9, 0},
    {616, kStrActivityName, 24, 9, 0},
    {644, kStrDuration, 17, 5, 2},
    {645, kStrFrequency, 17, 5, 2},
    {681, kStrActivityNumber, 24, 9, 1},
    {682, kStrInputName, 24, 9, 0},
    {683, kStrOutputName, 24, 9, 0},
    {684, kStrControlName, 24, 9, 0},
    {685, kStrMechanismName, 24, 9, 0},
    {686, kStrCallArrowName, 24, 9, 0},
    {687, kStrInputDefinition, 32, 9, 0},
    {688, kStrOutputDefinition, 32, 9, 0},
    {689, kStrControlDefinition, 32, 9, 0},
    {690, kStrMechanismDefinition, 32, 9, 0},
    {691, kStrCallArrowDefinition, 32, 9, 0},
    {708, kStrCostCenter, 32, 9, 0},
    {717, kStrCostCenterDefinition, 32, 9, 0},
    {796, kStrCostCenterCost, 17, 5, 2},
    {797, kStrActivityCost, 17, 5, 2},
    {834, kStrObjects, 24, 9, 0},
    {835, kStrFacts, 24, 9, 0},
    {836, kStrDescription, 24, 9, 0},
    {837, kStrConstraints, 24, 9, 0},
};

std::string CurrencyName(sModel* m) {
  std::string name;
  XVModel(m).GetCurrencyName(name);
  return name;
}

void AddColumn(sRptTable* t, sModel* m, int id) {
  const char* special = rptopt_special_chars(g_rptopts);
  char* title = nullptr;
  int width = 24, type = 9, fn = 0;
  // Ids from 15000 up are user-defined properties: 15003 is slot 3 of udfs. Their title, width and
  // type come from the property's definition.
  if (id >= 15000) {
    title = udp_column_spec(m, id, &width, &type);
    const int u = id - 15000;
    const int udpType = m->udfs && u < m->udfslots ? m->udfs[u].type : 0;
    fn = udpType == 3 || udpType == 7 || udpType == 9 || udpType == 12 ? 2 : 0;
  } else {
    // An id that kSpecs lacks still gets a column, with a null title, width 24 and type 9, so the
    // positions counted by BuildTable stay in step.
    const ColumnSpec* s = nullptr;
    for (const ColumnSpec& c : kSpecs)
      if (c.id == id) s = &c;
    if (s) {
      width = s->width, type = s->type, fn = s->fn;
      if (id == 644) {
        title = Dup(LoadMsgStr1(s->title, m->timeunits ? m->timeunits : ""));
      } else if (id == 796 || id == 797) {
        // Dup copies the message inside the same expression, while the temporary currency name is
        // still alive.
        title = Dup(LoadMsgStr1(s->title, CurrencyName(m).c_str()));
      } else {
        title = Msg(s->title);
      }
    }
  }
  const int n = rpt_add_column(t, kRptOwnedText, title, width, special ? Dup(special) : nullptr,
                               ' ', static_cast<BYTE>(type));
  // n is one past the index of the new column, hence n - 1; with n at 0 or below there is no
  // column to change.
  if (n > 0 && fn) rpt_set_text_fn(t, n - 1, fn == 1 ? &CopyText : &CopyAlways);
}

}  // namespace

char* object_value_text(sModel* m, const sRptRow* row, int id, int center) {
  const int i = row_object(row);
  // Definitions, notes, costs and properties are read from the master where there is one, but
  // name, number and depth come from the row itself.
  const int v = ValueRecord(m, i);
  if (v < 0) return nullptr;
  const sActiv& a = m->acts[v];
  switch (id) {
    case 591: {
      // Types up to 3 count as activities and 7 to 11 as junctions; anything higher has no type
      // text.
      const int k = a.boxtype;
      if (k <= 3) return Msg(kStrActivity2);
      if (k == 4) return Msg(kStrDataStore3);
      if (k == 5) return Msg(kStrExternal);
      if (k == 6) return Msg(kStrReferent2);
      if (k <= 11) return Msg(kStrJunction2);
      return nullptr;
    }
    case 600:
      return NonEmpty(a.defn);
    case 606:
      return NonEmpty(a.source);
    case 607:
      return NonEmpty(a.author);
    case 604:
      return NonEmpty(get_act_status(m, v));
    case 615:
      return a.notes ? NonEmpty(a.notes->note) : nullptr;
    case 834:
      return a.notes ? NonEmpty(a.notes->objects) : nullptr;
    case 835:
      return a.notes ? NonEmpty(a.notes->facts) : nullptr;
    case 836:
      return a.notes ? NonEmpty(a.notes->descr) : nullptr;
    case 837:
      return a.notes ? NonEmpty(a.notes->constraints) : nullptr;
    case 616:
      return row_name(row) ? CopyStringStripCRs(row_name(row)) : nullptr;
    case 644: {
      double duration = 0;
      // With cost centers in the model, calc_act_cost delivers the duration through its pointer
      // argument and its cost is ignored here.
      if (m->ncostctrs <= 0) {
        duration = calc_act_duration(m, v, nullptr);
      } else {
        calc_act_cost(m, v, 0, &duration, nullptr);
      }
      return Amount(m->durdps, duration, AmountWidth());
    }
    case 645:
      return Amount(m->freqdps, a.aval1, AmountWidth());
    case 681: {
      std::string number = row_number(row) ? row_number(row) : "";
      const int depth = row_depth(row);
      // Indents activities by two blanks per level, so depth 3 gives six. The kind test matters
      // because other objects have depths from 999 up and would get some two thousand blanks;
      // alphabetical order shows no hierarchy and so has no indent.
      if (row_kind(row) == 0 && depth > 0 && g_act_ordering != 0)
        number = std::string(static_cast<size_t>(2 * depth), ' ') + number;
      return Dup(number.c_str());
    }
    case 797: {
      double cost = 0;
      // Layout 2 asks for one center. The other layouts ask with -1, and a model without cost
      // centers reports 0.
      if (g_costorder == 2) {
        cost = calc_act_cost(m, v, center, nullptr, nullptr);
      } else if (m->ncostctrs > 0) {
        cost = calc_act_cost(m, v, -1, nullptr, nullptr);
      }
      return Amount(static_cast<BYTE>(m->costdps & 0x0F), cost, AmountWidth());
    }
    default:
      break;
  }
  if (id < 15000) return nullptr;
  const int u = id - 15000;
  const int kept = g_activid;
  // udp_value_text_of_current finds the record through g_activid, so the global is switched for
  // the call and then put back; a return in between would leave it changed.
  g_activid = v;
  const int value = find_audf(m, v, u);
  char* text = value >= 0 ? udp_value_text_of_current(m, u, value, 0) : nullptr;
  g_activid = kept;
  return text;
}

// A null text still takes its place between joiners: definitions "a", null and "c" with ", " give
// "a, , c". The entries of a name cell and a definition cell therefore match one by one.
char* object_cell_text(sModel* m, const sRptRow* row, int id) {
  const char* joiner = rptopt_value_joiner(g_rptopts);
  std::string joined;
  bool any = false;
  if (ArrowGroupOf(id) > 0) {
    sRptTable* list = SideList(m, row, ArrowGroupOf(id));
    for (LONG i = 0; list && i < list->nrows; ++i) {
      if (!list->rows[i]) continue;
      char* text = ArrowChoiceText(m, list->rows[i], id);
      if (any) joined += joiner;
      joined += text ? text : "";
      farzfree(text);
      any = true;
    }
    free_arrow_list(list);
    return any ? Dup(joined.c_str()) : nullptr;
  }
  if (id == 708 || id == 717 || id == 796) {
    const int v = ValueRecord(m, row_object(row));
    for (LONG center : CenterIds(m)) {
      const double cost = calc_act_cost(m, v, static_cast<int>(center), nullptr, nullptr);
      // The same test applies to 708, 717 and 796, so their cells list the same centers in the
      // same order.
      if (cost == 0) continue;
      char* text = CenterText(m, center, id, cost, 0);
      if (any) joined += joiner;
      joined += text ? text : "";
      farzfree(text);
      any = true;
    }
    return any ? Dup(joined.c_str()) : nullptr;
  }
  return object_value_text(m, row, id, -1);
}

int object_report_sort_flag() { return 0; }

namespace {

// Columns, rows (objects or cost centers) and the template of one build.
sRptTable* BuildTable(sModel* m, bool byCenter) {
  sRptOpts* o = g_rptopts;
  sRptTable* t = rpt_begin_table(o);
  if (!t || !m) {
    rpt_free_table(t);
    return nullptr;
  }
  // Comes after the early return, so that each toggle_cursor(1) is matched by the toggle_cursor(0)
  // below.
  toggle_cursor(1);
  TableBuild b{t, o, m, {}};
  int position = 0;
  for (LONG i = 0; i < o->nchoices; ++i) {
    const sRptChoice& c = o->choices[i];
    // position advances only for choices that pass this test, in step with the columns AddColumn
    // makes.
    if (!c.selected || c.group == -1) continue;
    AddColumn(t, m, static_cast<int>(c.id));
    b.columns.push_back({static_cast<int>(c.id), static_cast<int>(c.group), position++});
  }
  if (rptopt_get_multivalue(o) == kRptFilled) b.templ = rpt_new_row(t);
  if (byCenter) {
    for (LONG center : CenterIds(m)) b.Center(center);
  } else {
    for (LONG i = 0; g_object_rows && i < g_object_rows->nrows; ++i)
      if (const sRptRow* object = g_object_rows->rows[i]) b.Object(object);
  }
  if (b.templ) {
    // Rows are made as copies of the template, which itself never joins the table, so its last
    // texts and the row are freed here.
    for (int c = 0; c < rpt_column_count(t); ++c) {
      const sRptCell cell = rpt_get_cell(c, b.templ);
      if (cell.text) rpt_free_cell(t, c, cell, b.templ);
    }
    farzfree(b.templ);
  }
  toggle_cursor(0);
  // Callers get null, not an empty table, when nothing was added.
  if (rpt_row_count(t) == 0) {
    rpt_free_table(t);
    return nullptr;
  }
  return t;
}

}  // namespace

sRptTable* build_object_report_table(sModel* m) { return BuildTable(m, false); }
sRptTable* build_cost_center_table(sModel* m) { return BuildTable(m, true); }

char* cost_center_value_text(sModel* m, LONG center, int id) {
  if (!m || !m->costctrs || center < 0 || center >= m->costctrslots) return nullptr;
  if (id == 708) return NonEmpty(m->costctrs[center].name);
  if (id == 717) return NonEmpty(m->costctrs[center].defn);
  if (id != 796 || !m->dgrs) return nullptr;
  for (int d = 0; d < m->dgrslots; ++d) {
    const sDiagr& g = m->dgrs[d];
    // Uses the first context diagram in use whose sub is 0, and on its page the first box in use.
    // If that page has no such box the result is null, and later diagrams are not tried.
    if (!DiagSlotInUse(g) || g.kind != kDiagContext || g.sub != 0) continue;
    const sPage* p = g.page;
    for (int b = 0; p && p->dabs && b < p->ndabs && b < p->dabslots; ++b) {
      if (!p->dabs[b].inuse) continue;
      double duration = 0;
      const double cost =
          calc_act_cost(m, p->dabs[b].actid, static_cast<int>(center), &duration, nullptr);
      return Amount(static_cast<BYTE>(m->costdps & 0x0F), cost, AmountWidth());
    }
    return nullptr;
  }
  return nullptr;
}
