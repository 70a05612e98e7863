/*
 * Turns the arrows of the current model into a report table and runs the dialog that chooses its
 * columns. Dialog commands record choices in one shared option set; generate_arrow_report makes a
 * column per active choice, indexes the end and relation rows by arrow, and lets Emitter write the
 * rows in one of three layouts. The arrow, end and relation lists are built at first need, reused
 * by later generations and freed when the dialog closes. ArrowReportInit creates the option set if
 * there is none, and it outlives the dialog, so fixed column choices are still there the next
 * time.
 */
#include "modelstudio/reports/core/diagram_scans/arrow_report.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "modelstudio/dictionaries/core/shared_names.h"
#include "modelstudio/dictionaries/core/udp_filter.h"
#include "modelstudio/reports/core/cell_texts/cell_texts.h"
#include "modelstudio/reports/core/diagram_report.h"
#include "modelstudio/reports/core/diagram_scans/arrow_lists.h"
#include "modelstudio/reports/core/diagram_scans/diagram_scans.h"
#include "modelstudio/reports/core/model_report.h"
#include "modelstudio/reports/core/report_calls.h"
#include "modelstudio/reports/core/report_definitions.h"
#include "modelstudio/reports/core/report_engine.h"
#include "modelstudio/reports/core/report_options.h"
#include "modelstudio/reports/core/report_output.h"
#include "platform/core/rwadapters.h"
#include "platform/core/services.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "procdata/core/text_output.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

// These three lists stay null until generate_arrow_report first needs them. They are a snapshot of
// the model: later generations reuse them until free_arrow_report_lists resets them to null.
sRptTable* g_arrow_list = nullptr;
sRptTable* g_arrow_end_list = nullptr;
sRptTable* g_arrow_relation_list = nullptr;
sRptOpts* g_arrow_report_definition = nullptr;
// When nonzero, an arrow is reported only if it has at least one end or relation row.
int g_diagram_arrows_only = 1;
// Sequence numbers of the fixed columns, parallel to kArrowReportOptionTable; a value of 0 or less
// is shown as blank. UDP columns have no entry here, as their numbers travel in the list data.
LONG g_arrow_option_order[pm::reports::kArrowReportOptions];
int g_arrow_order_counter = 0;

namespace pm::reports {

// clang-format off
const ArrowReportOption kArrowReportOptionTable[kArrowReportOptions] = {
    {626, 0, kStrArrowName, 24},
    {600, 0, kStrArrowDefinition, 32},
    {604, 0, kStrArrowStatus, 24},
    {607, 0, kStrArrowAuthor, 24},
    {615, 0, kStrArrowNote, 32},
    {627, 4, kStrBranchesInto, 24},
    {706, 6, kStrBranchesFrom, 24},
    {628, 3, kStrJoinedFrom, 24},
    {707, 5, kStrJoinedInto, 24},
    {606, 1, kStrArrowSource, 24},
    {629, 2, kStrArrowDest, 24},
    {704, 2, kStrArrowDestType, 24},
    {487, 8, kStrRenamedFrom, 24},
    {488, 7, kStrRenamed, 24},
    {513, 1, kStrArrowSourceType, 24},
};
// clang-format on
const int kArrowReportChoices[kArrowReportOptions] = {626, 600, 604, 607, 615, 627, 706, 628,
                                                      707, 606, 629, 704, 487, 488, 513};

// The result serves both as index into the option table and g_arrow_option_order and as the test
// for a fixed column: UDP controls and other dialog controls give -1.
int ArrowReportOptionIndex(int control) {
  for (int i = 0; i < kArrowReportOptions; ++i)
    if (kArrowReportOptionTable[i].control == control) return i;
  return -1;
}

namespace {

NoUdpFilter g_noUdpFilter;
UdpFilterHost* g_udpFilter = &g_noUdpFilter;

}  // namespace

// The host is kept by address and not owned, so it must live until another one, or null, is set.
void SetUdpFilterHost(UdpFilterHost* host) { g_udpFilter = host ? host : &g_noUdpFilter; }
UdpFilterHost& CurrentUdpFilterHost() { return *g_udpFilter; }

}  // namespace pm::reports

namespace {

using namespace pm::reports;

// Holds g_icomid while the dialog is open: ArrowReportInit saves it and sets the global to 0, and
// closing by OK or Cancel puts it back.
int g_remembered_icomid = 0;

// Gives heap text even for null, so titles and cell texts can be handed to owned columns or freed
// without knowing where they came from.
char* Copy(const char* text) { return pm::procdata::DupText(text ? text : ""); }
char* Msg(pm::uiresources::StringId id) { return Copy(LoadMsgStr(id)); }
// Null for an empty or missing text.
char* NonEmpty(const char* text) { return text && *text ? pm::procdata::DupText(text) : nullptr; }

sModel* Model() { return gp_cm; }

// Tells whether an end code belongs to group 1, the sources. Code 7 is the one that depends on the
// layout: GroupRows passes false and gets it as a source, Joined passes true and gets it as a
// destination.
bool IsSourceCode(int code, bool repeating) {
  switch (code) {
    case 5:
    case 9:
    case 11:
    case 23:
    case 24:
    case 26:
    case 33:
    case 34:
    case 36:
      return true;
    case 7:
      return !repeating;
    default:
      return false;
  }
}
bool IsDestinationCode(int code, bool repeating) {
  switch (code) {
    case 3:
    case 4:
    case 6:
    case 8:
    case 10:
    case 25:
    case 35:
      return true;
    case 7:
      return repeating;
    default:
      return false;
  }
}

// Which relation rows a relation group takes for an arrow, and the arrow
// whose name it shows (-1: the row is not the group's).
int RelatedArrow(int group, int arrow, const sRptRow* r) {
  // A relation row can be read from either arrow. With first 5, second 2 and kind 1, arrow 2 in
  // group 4 yields 5, and arrow 5 in group 6 yields 2; for any other arrow the row gives -1.
  const int first = arrow_relation_first(r), second = arrow_relation_second(r);
  const int kind = arrow_relation_kind(r);
  switch (group) {
    case 8:
      return first == arrow && kind == 7 ? second : -1;
    case 7:
      return second == arrow && kind == 7 ? first : -1;
    case 4:
      return second == arrow && kind == 1 ? first : -1;
    case 6:
      return first == arrow && kind == 1 ? second : -1;
    case 3:
      return first == arrow && kind == 2 ? second : -1;
    case 5:
      return second == arrow && kind == 2 ? first : -1;
    default:
      return -1;
  }
}

char* EndName(const sRptRow* end) {
  const int code = arrow_end_kind(end);
  // Codes 23 to 26 and 33 to 36 are named after the border or tunnel, whatever name the row
  // carries. Other ends show their object's name, or the unknown text if that is null or empty.
  if (code >= 23 && code <= 26) return Msg(kStrBorder2);
  if (code >= 33 && code <= 36) return Msg(kStrTunnel);
  const char* name = arrow_end_name(end);
  return name && *name ? Copy(name) : Msg(kStrUnknown2);
}

char* EndType(const sModel* m, const sRptRow* end) {
  const int code = arrow_end_kind(end);
  const int object = arrow_end_object(end);
  // An end without a valid object gets kind -1, which is neither a junction nor 6, so the type
  // then follows from the end code alone.
  const int kind =
      m && m->acts && object >= 0 && object < m->actslots ? m->acts[object].boxtype : -1;
  const bool junction = kind >= 7 && kind <= 11;
  switch (code) {
    case 3:
      return Msg(junction ? kStrJunction2 : kStrInput);
    case 4:
      return Msg(junction ? kStrJunction2 : kStrControl);
    case 5:
      return Msg(junction ? kStrJunction2 : kStrOutput);
    case 6:
      return Msg(junction ? kStrJunction2 : kStrMechanism);
    case 7:
      return Msg(junction ? kStrJunction2 : kStrCallArrow);
    case 8:
    case 9:
      return Msg(kStrDataStore3);
    case 10:
    case 11:
      return Msg(kind == 6 ? kStrReferent2 : kStrExternal);
    case 23:
    case 33:
      return Msg(kStrInput2);
    case 24:
    case 34:
      return Msg(kStrControl2);
    case 25:
    case 35:
      return Msg(kStrOutput2);
    case 26:
    case 36:
      return Msg(kStrMechanism2);
    default:
      return Msg(kStrUnknown2);
  }
}

// The end and relation rows of every arrow and whether it stands on a
// diagram, gathered once per generation.
struct ListIndex {
  // The rows are borrowed from the global lists, so the index must be emptied before those lists
  // are freed.
  std::vector<std::vector<const sRptRow*>> ends, relations;
  std::vector<char> onDiagram;

  void Build(const sModel* m) {
    // One entry per arrow slot. Without a model or its arrows the size is 0, and rows with an
    // arrow index outside the range are dropped.
    const size_t n = m && m->icoms ? static_cast<size_t>(std::max(0, m->icomslots)) : 0;
    ends.assign(n, {});
    relations.assign(n, {});
    onDiagram.assign(n, 0);
    const auto at = [&](int a) { return a >= 0 && static_cast<size_t>(a) < n; };
    for (LONG i = 0; g_arrow_end_list && i < g_arrow_end_list->nrows; ++i) {
      const sRptRow* r = g_arrow_end_list->rows[i];
      if (!r || !at(arrow_end_arrow(r))) continue;
      ends[static_cast<size_t>(arrow_end_arrow(r))].push_back(r);
      onDiagram[static_cast<size_t>(arrow_end_arrow(r))] = 1;
    }
    for (LONG i = 0; g_arrow_relation_list && i < g_arrow_relation_list->nrows; ++i) {
      const sRptRow* r = g_arrow_relation_list->rows[i];
      if (!r) continue;
      // Each relation is filed under both of its arrows, because RelatedArrow may match the listed
      // arrow as first or as second.
      for (int a : {arrow_relation_first(r), arrow_relation_second(r)}) {
        if (!at(a)) continue;
        relations[static_cast<size_t>(a)].push_back(r);
        onDiagram[static_cast<size_t>(a)] = 1;
      }
    }
  }
  const std::vector<const sRptRow*>& EndsOf(int a) const {
    // A shared empty vector gives callers a reference that stays valid for an arrow outside the
    // index.
    static const std::vector<const sRptRow*> none;
    return a >= 0 && static_cast<size_t>(a) < ends.size() ? ends[static_cast<size_t>(a)] : none;
  }
  const std::vector<const sRptRow*>& RelationsOf(int a) const {
    static const std::vector<const sRptRow*> none;
    return a >= 0 && static_cast<size_t>(a) < relations.size() ? relations[static_cast<size_t>(a)]
                                                               : none;
  }
};

ListIndex g_index;

// One chosen column: the control or UDP id that selects the value, the group whose rows it belongs
// to, and its place in the table.
struct Column {
  int id;
  int group;
  int position;
};

// Writes the rows of one arrow after another into t. It owns neither the table nor the options,
// and its loose row is released by generate_arrow_report.
struct Emitter {
  sRptTable* t;
  sRptOpts* o;
  sModel* m;
  std::vector<Column> columns;
  // The row of single values that the filled layout repeats beside each group row. It stays null
  // in the other layouts.
  sRptRow* templ = nullptr;
  // Tells Arrow whether the groups put any cell into the table for the current arrow.
  bool written = false;

  // A single value of the arrow, null when empty.
  char* Single(const sRptRow* listed, int id) const {
    const int a = arrow_list_id(listed);
    if (a < 0 || !m || !m->icoms || a >= m->icomslots) return nullptr;
    const sIcom& c = m->icoms[a];
    switch (id) {
      case 626:
        return NonEmpty(arrow_list_name(listed));
      case 600:
        return NonEmpty(c.defn);
      case 604:
        return NonEmpty(get_icom_status(m, a));
      case 607:
        return NonEmpty(c.author);
      case 615:
        return c.notes ? NonEmpty(c.notes->note) : nullptr;
      default:
        break;
    }
    // UDP columns use ids from kUdpList upward, so kUdpList + 3 asks for UDP 3. Lower ids not
    // handled above have no value.
    if (id < kUdpList) return nullptr;
    char* text = arrow_udp_text(m, a, id - kUdpList);
    // Callers take null to mean no value, so an empty text is released instead of being returned.
    if (text && !*text) text = static_cast<char*>(farzfree(text));
    return text;
  }
  char* EndText(const sRptRow* end, int id) const {
    // Ids 606 and 629 show the name of the end; the other two end columns, 513 and 704, show its
    // type.
    return id == 606 || id == 629 ? EndName(end) : EndType(m, end);
  }
  char* RelatedName(int arrow) const {
    if (!m || !m->icoms || arrow < 0 || arrow >= m->icomslots) return nullptr;
    return NonEmpty(m->icoms[arrow].name);
  }

  // Puts a value into the row of a group, taking the row at the first value.
  void Put(sRptRow*& row, int position, char* text) {
    if (rpt_put_group_cell(t, o, templ, row, position, text)) written = true;
  }

  void GroupRows(int group, const sRptRow* listed) {
    const int a = arrow_list_id(listed);
    if (group == 0) {
      sRptRow* row = nullptr;
      for (const Column& c : columns)
        if (c.group == 0) Put(row, c.position, Single(listed, c.id));
      return;
    }
    if (group == 1 || group == 2) {
      for (const sRptRow* end : g_index.EndsOf(a)) {
        const int code = arrow_end_kind(end);
        if (group == 1 ? !IsSourceCode(code, false) : !IsDestinationCode(code, false)) continue;
        // The row pointer starts as null for each end, so every end gets a row of its own, and all
        // columns of the group for that end share it.
        sRptRow* row = nullptr;
        for (const Column& c : columns)
          if (c.group == group) Put(row, c.position, EndText(end, c.id));
      }
      return;
    }
    for (const sRptRow* r : g_index.RelationsOf(a)) {
      const int other = RelatedArrow(group, a, r);
      if (other < 0) continue;
      sRptRow* row = nullptr;
      for (const Column& c : columns)
        if (c.group == group) Put(row, c.position, RelatedName(other));
    }
  }

  // The texts of one column joined, null without any.
  char* Joined(const sRptRow* listed, const Column& c) const {
    // Used by the repeating layout, where an arrow has a single row and several values must fit
    // one cell.
    const int a = arrow_list_id(listed);
    std::vector<char*> texts;
    if (c.group == 1 || c.group == 2) {
      for (const sRptRow* end : g_index.EndsOf(a)) {
        const int code = arrow_end_kind(end);
        if (c.group == 1 ? IsSourceCode(code, true) : IsDestinationCode(code, true))
          texts.push_back(EndText(end, c.id));
      }
    } else {
      for (const sRptRow* r : g_index.RelationsOf(a)) {
        const int other = RelatedArrow(c.group, a, r);
        if (other >= 0)
          if (char* name = RelatedName(other)) texts.push_back(name);
      }
    }
    if (texts.empty()) return nullptr;
    std::string joined;
    const char* joiner = rptopt_value_joiner(o);
    for (size_t i = 0; i < texts.size(); ++i) {
      // The joiner goes between values and not after the last: texts A and B with joiner "; "
      // become "A; B". Each piece is freed once it has been appended.
      if (i) joined += joiner;
      joined += texts[i];
      farzfree(texts[i]);
    }
    return Copy(joined.c_str());
  }

  // The repeating layout puts everything into one row with joined texts, the header layout writes
  // each group in turn, and the remaining layout fills the loose row with single values and adds
  // the group rows from it.
  void Arrow(const sRptRow* listed) {
    const int mv = rptopt_get_multivalue(o);
    if (mv == kRptRepeatingGroup) {
      sRptRow* row = nullptr;
      for (const Column& c : columns)
        Put(row, c.position, c.group == 0 ? Single(listed, c.id) : Joined(listed, c));
    } else if (mv == kRptHeader) {
      for (LONG g = 0; g < o->ngroups; ++g) {
        GroupRows(static_cast<int>(o->groups[g]), listed);
        rpt_rewind_group();
      }
    } else {
      int values = 0;
      for (const Column& c : columns) {
        if (c.group != 0) continue;
        // The loose row is reused for each arrow, so the previous arrow's text has to be freed
        // before its cell is overwritten, or it would leak.
        const sRptCell old = rpt_get_cell(c.position, templ);
        if (old.text) rpt_free_cell(t, c.position, old, templ);
        char* text = Single(listed, c.id);
        rpt_set_cell(templ, c.position, RptText(text));
        if (text) ++values;
      }
      written = false;
      // Group output works with templ; the pointer is put back afterwards so that the test below
      // and the next arrow use the same loose row.
      sRptRow* const kept = templ;
      for (LONG g = 0; g < o->ngroups; ++g) {
        // Group 0 already sits in the loose row, so it gets no rows of its own.
        if (o->groups[g] == 0) continue;
        GroupRows(static_cast<int>(o->groups[g]), listed);
        rpt_rewind_group();
      }
      templ = kept;
      // An arrow with single values but no ends or relations to show would vanish otherwise. With
      // just a name, values is 1 and written is false, so one copy of the loose row is added; with
      // no value at all the arrow gets no row.
      if (!written && values > 0) rpt_add_row_copy(t, templ);
    }
    rpt_new_group();
  }
};

// Frees a row that was created outside the table's row list. It reads the table's columns to
// release the texts, so it has to run while the table still exists.
void FreeLooseRow(sRptTable* t, sRptRow* row) {
  if (!row) return;
  for (int c = 0; c < rpt_column_count(t); ++c) {
    const sRptCell cell = rpt_get_cell(c, row);
    if (cell.text) rpt_free_cell(t, c, cell, row);
  }
  farzfree(row);
}

sRptOpts* Options() { return g_arrow_report_definition; }

void Buttons(ReportControls& d) {
  rptopt_enable_buttons(Options(), d, kArrowPreview, kArrowPrint, kArrowReport);
}

// Keeps three things in step for one tick: the choice in the option set, the state of the output
// buttons and the sequence number shown in the dialog.
void Ticked(ReportControls& d, int id, bool on, int group) {
  rptopt_set_choice(Options(), id, on ? 1 : 0, group, 0);
  Buttons(d);
  arrow_option_order(d, on, id);
}

void SyncUdpList(ReportControls& d, bool refill) {
  if (refill) d.ListReset(kUdpList);
  udp_list_sync(d, Model(), &arrow_option_order, kArrowPreview, kArrowPrint, kArrowReport);
}

void Preview(ReportControls& d) {
  // Null covers both a table that could not be started and one that ended without rows.
  sRptTable* table = generate_arrow_report();
  if (!table) {
    AfxMessageBox(LoadMsgStr(kStrNothingReport), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  rpt_preview_table(d.Window(), Options(), table, kStrArrowReportPreview, kStrXVR,
                    kStrTextFilesTxtTxtArrow, kStrGenerateArrowReport);
}

void Report(ReportControls& d) {
  sRptOpts* o = Options();
  const int format = rptopt_get_format(o);
  if (format == kRptDde) {
    rpt_send_dde(o, generate_arrow_report(), 0, d.Window());
    return;
  }
  if (format == kRptWriter) {
    const int row = d.ComboSelection(kStandardReportsCombo);
    // Without a selected standard report the slot is -1, and that value goes into the report
    // writer name.
    const int slot = row >= 0 ? static_cast<int>(d.ComboData(kStandardReportsCombo, row)) : -1;
    rpt_report_writer_output(d.Window(), o, &generate_arrow_report,
                             rpt_report_writer_name(kArrowReportTag, slot).c_str());
    return;
  }
  // The flag is raised just for the chosen-file output and lowered right after; preview and print
  // set it to 0 before they start.
  g_bFileCR = 1;
  rpt_report_to_chosen_file(d.Window(), o, &generate_arrow_report, kStrXVR,
                            kStrTextFilesTxtTxtArrow, kStrGenerateArrowReport);
  g_bFileCR = 0;
}

}  // namespace

// Does one of three jobs depending on control: IDOK stores the sequence as text in gs_rptseqstr,
// kRefreshSequence redraws the numbers, and a column control gives or removes its number.
void arrow_option_order(ReportControls& d, bool checked, int control) {
  if (control == IDOK) {
    farzfree(gs_rptseqstr);
    gs_rptseqstr = rptdef_sequence_text(d, kUdpList, g_arrow_option_order, g_arrow_order_counter,
                                        kArrowReportOptions);
    return;
  }
  if (control == kRefreshSequence) {
    for (int i = 0; i < kArrowReportOptions; ++i)
      d.SetText(kFirstSequenceStatic + i,
                g_arrow_option_order[i] > 0 ? std::to_string(g_arrow_option_order[i]) : "");
    if (d.ListCount(kUdpList) > 0) udp_list_show_seq(d, kUdpList, kArrowUdpListStatic);
    return;
  }
  const int k = ArrowReportOptionIndex(control);
  // A negative k is acceptable for UDP controls, which are numbered in the list itself; any other
  // control that is not a fixed column is ignored.
  if (k < 0 && control < kUdpList) return;
  g_arrow_order_counter =
      rpt_seq_toggle(d, checked, control, g_arrow_option_order, k, g_arrow_order_counter,
                     kArrowReportOptions, kArrowUdpListStatic, kUdpList);
}

// Writes the layout state as text: the format radio after D, one radio group after R 1, and four
// check boxes after K 4. The counts 1 and 4 and the order of the controls match what
// ArrowReportCommand passes to rptdef_apply, so the two must change together.
char* arrow_report_definition_string(ReportControls& d) {
  char text[96];
  auto c = [&](int id) { return d.IsChecked(id) ? 1 : 0; };
  std::snprintf(text, sizeof text, "D %d R 1 %d K 4 %d %d %d %d",
                first_checked_radio(d, kFirstFormatRadio, kLastFormatRadio),
                first_checked_radio(d, 673, 675), c(676), c(677), c(kDiagramArrowsBox),
                c(kHeadingsBox));
  return Copy(text);
}

bool arrow_on_diagram(const sRptRow* row) {
  const int a = arrow_list_id(row);
  // The index answers directly during a generation. Outside one it is empty, and the same question
  // is settled by searching the two lists, where missing lists give false.
  if (a >= 0 && static_cast<size_t>(a) < g_index.onDiagram.size())
    return g_index.onDiagram[static_cast<size_t>(a)] != 0;
  // Without a gathered index: the lists themselves.
  for (LONG i = 0; g_arrow_end_list && i < g_arrow_end_list->nrows; ++i)
    if (g_arrow_end_list->rows[i] && arrow_end_arrow(g_arrow_end_list->rows[i]) == a) return true;
  for (LONG i = 0; g_arrow_relation_list && i < g_arrow_relation_list->nrows; ++i) {
    const sRptRow* r = g_arrow_relation_list->rows[i];
    if (r && (arrow_relation_first(r) == a || arrow_relation_second(r) == a)) return true;
  }
  return false;
}

// Returns a table that the caller takes over, or null when there is nothing to report.
sRptTable* generate_arrow_report() {
  if (!g_arrow_end_list) g_arrow_end_list = build_arrow_end_list();
  if (!g_arrow_relation_list) g_arrow_relation_list = build_arrow_relation_list();
  sRptOpts* o = Options();
  sRptTable* t = rpt_begin_table(o);
  if (!t) return nullptr;
  toggle_cursor(1);
  sModel* m = Model();
  Emitter e{t, o, m, {}};
  const char* special = rptopt_special_chars(o);
  int position = 0;
  for (LONG i = 0; i < o->nchoices; ++i) {
    const sRptChoice& c = o->choices[i];
    // Choices with group -1 get no column and do not advance position, so groups 0, -1 and 1 give
    // columns 0 and 1. Positions therefore have to be taken from Column, not from the choice
    // index.
    if (c.group == -1) continue;
    char* title = nullptr;
    int width = 24;
    if (c.id >= kUdpList) {
      int type = 0;
      title = udp_column_spec(m, static_cast<int>(c.id), &width, &type);
    } else {
      const int k = ArrowReportOptionIndex(static_cast<int>(c.id));
      if (k >= 0) {
        title = Msg(kArrowReportOptionTable[k].title);
        width = kArrowReportOptionTable[k].width;
      }
    }
    rpt_add_column(t, kRptOwnedText, title, width, special ? Copy(special) : nullptr, ' ', 9);
    e.columns.push_back({static_cast<int>(c.id), static_cast<int>(c.group), position++});
  }
  // Created after the columns have been added, since the row needs a cell for each of them.
  if (rptopt_get_multivalue(o) == kRptFilled) e.templ = rpt_new_row(t);
  if (!g_arrow_list) g_arrow_list = build_arrow_list(nullptr, 0, 1);
  // Has to follow the building of the end and relation lists, from which it collects row pointers.
  g_index.Build(m);
  for (LONG i = 0; g_arrow_list && i < g_arrow_list->nrows; ++i) {
    const sRptRow* listed = g_arrow_list->rows[i];
    if (!listed) continue;
    if (!g_diagram_arrows_only || arrow_on_diagram(listed)) e.Arrow(listed);
  }
  // Drops the borrowed row pointers before anyone can free the lists. From here on
  // arrow_on_diagram searches the lists again.
  g_index = ListIndex{};
  // Comes before the empty-table check, because that check may free the table whose columns are
  // needed here.
  FreeLooseRow(t, e.templ);
  toggle_cursor(0);
  if (rpt_row_count(t) == 0) {
    rpt_free_table(t);
    return nullptr;
  }
  return t;
}

// Clears the UDP selection in the dialog and the UDP choices in the option set; fixed columns keep
// their choice.
void arrow_udp_clear(ReportControls& d) {
  g_arrow_order_counter =
      udp_list_clear_selection(d, kUdpList, g_arrow_option_order, g_arrow_order_counter,
                               kArrowReportOptions, kArrowUdpListStatic);
  // Choices of UDPs no longer listed go too.
  if (sRptOpts* o = Options())
    for (LONG i = o->nchoices - 1; i >= 0; --i)
      if (o->choices[i].id >= kUdpList) rptopt_set_choice(o, o->choices[i].id, 0, 0, 0);
}

void free_arrow_report_lists() {
  free_arrow_list(g_arrow_list);
  free_arrow_end_list(g_arrow_end_list);
  free_arrow_relation_list(g_arrow_relation_list);
  // Resetting the pointers makes the next generation rebuild the lists and makes a second call
  // harmless to them.
  g_arrow_list = g_arrow_end_list = g_arrow_relation_list = nullptr;
}

void free_arrow_report_definition() {
  rptopt_free(g_arrow_report_definition);
  g_arrow_report_definition = nullptr;
}

namespace pm::reports {

void ArrowReportInit(ReportControls& d) {
  g_helpid = pm::platform::HelpIdOfNumber(IDD_ARROW_REPORT);
  d.SetCheck(kHeadingsBox, g_keepcolhdrs != 0);
  g_rptcnt = rptdef_load(d, kArrowReportTag);
  rptdef_fill_combo(d, kStandardReportsCombo, g_rptcnt);
  sModel* m = Model();
  d.SetText(kModelNameStatic, m && m->name ? m->name : "");
  // Runs for a new option set: the numbering starts over, and the arrow name, control 626, is
  // chosen as the first column. An existing set keeps its choices and numbers.
  if (!g_arrow_report_definition) {
    g_arrow_report_definition = rptopt_new(0);
    std::fill(std::begin(g_arrow_option_order), std::end(g_arrow_option_order), 0);
    g_arrow_order_counter = 0;
    rptopt_set_choice(g_arrow_report_definition, 626, 1, 0, 0);
    arrow_option_order(d, true, 626);
  }
  g_rptopts = g_arrow_report_definition;
  sRptOpts* o = Options();
  for (int id : kArrowReportChoices) d.SetCheck(id, false);
  rptopt_check_format_radio(o, d, 667, 668, 670, 669, 671, 672);
  rptopt_show_multivalue(o, d, 673, 675, 674, 676, 677);
  Buttons(d);
  rpt_enable_headings(d, o);
  d.SetCheck(kDiagramArrowsBox, g_diagram_arrows_only != 0);
  // Redraws the sequence numbers left from an earlier use of the dialog, as the arrays outlive it.
  arrow_option_order(d, false, kRefreshSequence);
  g_disporrpt = 1;
  g_activid = -1;
  g_remembered_icomid = g_icomid;
  g_icomid = 0;
  SelectEveryReportUdpKeyword(m);
  SyncUdpList(d, true);
}

// Returns whether the command was handled. Output, help and closing return at once; handled
// commands that change the choices or layout fall through to the refresh of the headings box.
bool ArrowReportCommand(ReportControls& d, int id, int code) {
  sRptOpts* o = Options();
  const int k = ArrowReportOptionIndex(id);
  bool handled = true;
  if (k >= 0) {
    Ticked(d, id, d.IsChecked(id), kArrowReportOptionTable[k].group);
  } else {
    switch (id) {
      case kUdpList: {
        if (code != 1) return false;
        const int n = d.ListCount(kUdpList);
        for (int i = 0; i < n; ++i) {
          const LONG data = d.ListData(kUdpList, i);
          const bool selected = d.ListSelected(kUdpList, i);
          // The high word of the list data holds the sequence number and the low word the UDP
          // index. For data 0x00030005 UDP 5 already has number 3, so it is toggled only if it is
          // no longer selected; entries whose state agrees are left alone.
          const bool numbered = ((data >> 16) & 0xFFFF) != 0;
          if (selected != numbered)
            Ticked(d, kUdpList + static_cast<int>(data & 0xFFFF), selected, 0);
        }
        break;
      }
      case kUdpFilterButton:
        CurrentUdpFilterHost().udpFilterDialog(d.Window());
        // The filter dialog may have set its own help id, so this dialog's id is put back.
        g_helpid = pm::platform::HelpIdOfNumber(IDD_ARROW_REPORT);
        SyncUdpList(d, false);
        break;
      case kDiagramArrowsBox:
        g_diagram_arrows_only = d.IsChecked(id) ? 1 : 0;
        break;
      case kStandardReportsCombo: {
        if (code != 1) return false;
        const int row = d.ComboSelection(kStandardReportsCombo);
        if (row < 0) break;
        const int slot = static_cast<int>(d.ComboData(kStandardReportsCombo, row));
        // Without loaded definitions, or with a slot outside them, the current choices stay as
        // they are.
        if (!g_rpttab || slot < 0 || slot >= g_rptcnt) break;
        // UDP columns of the previous choice go first, so that they do not mix with those of the
        // definition applied next.
        arrow_udp_clear(d);
        // 673 with a span of 2 covers the radio buttons 673 to 675, the range that
        // arrow_report_definition_string reads; the other four ids are the check boxes in the same
        // order.
        static const int kOptions[] = {673, 676, 677, kDiagramArrowsBox, kHeadingsBox};
        static const int kSpans[] = {2};
        rptdef_apply(d, kUdpList, kArrowReportChoices, kArrowReportOptions, kOptions, kSpans,
                     &g_rpttab[slot], 1, 4);
        break;
      }
      case kNewButton:
      case kUpdateButton:
        // Both texts, sequence and check state, are renewed from the dialog before the definition
        // is created or updated. The old check text is freed first, as the global owns it.
        arrow_option_order(d, false, IDOK);
        farzfree(gs_rptcheckstr);
        gs_rptcheckstr = arrow_report_definition_string(d);
        if (id == kNewButton) {
          rptdef_new_from_dialog(d, kArrowReportTag);
        } else {
          rptdef_update_selected(d, kArrowReportTag);
        }
        break;
      case kDeleteButton:
        rptdef_delete_selected(d, kArrowReportTag);
        break;
      case kArrowPreview:
        d.Focus(id);
        g_bFileCR = 0;
        Preview(d);
        return true;
      case kArrowPrint:
        d.Focus(id);
        g_bFileCR = 0;
        rpt_print(o, generate_arrow_report(), 0, d.Window(), 1);
        return true;
      case kArrowReport:
        d.Focus(id);
        Report(d);
        return true;
      case 9:
        CurrentReportWindowHost().help(g_helpid);
        return true;
      case IDOK:
      case IDCANCEL:
        // The dialog is still needed to clear the UDP list, so d.End comes last. The definitions
        // are freed with their count before it is set to 0.
        arrow_udp_clear(d);
        rptdef_free_all(g_rptcnt);
        g_rptcnt = 0;
        free_arrow_report_lists();
        g_icomid = g_remembered_icomid;
        g_disporrpt = 0;
        // The shared pointer is cleared only if it still refers to this report's options, so that
        // another report's set is not lost.
        if (g_rptopts == o) g_rptopts = nullptr;
        d.End(id);
        return true;
      default:
        handled = rptopt_format_command(d, o, id, kArrowPreview, kArrowPrint, kArrowReport);
        break;
    }
  }
  if (handled) rpt_enable_headings(d, o);
  return handled;
}

// Returns the report to its starting state, including the option set that closing the dialog
// leaves in place; the next ArrowReportInit then creates a new one.
void ResetArrowReport() {
  free_arrow_report_lists();
  free_arrow_report_definition();
  std::fill(std::begin(g_arrow_option_order), std::end(g_arrow_option_order), 0);
  g_arrow_order_counter = 0;
  g_diagram_arrows_only = 1;
}

}  // namespace pm::reports
