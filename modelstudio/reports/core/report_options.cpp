/*
 * Keeps the choices and settings of a report dialog in a heap record and derives from them the
 * column list, format caption, value joiner and the characters barred from cells. A null record
 * reads as labeled, header, no merge, no strip. For a report, rpt_begin_table collects the groups,
 * resets the merge cursor and makes the table; rows then come from rpt_next_row, directly or
 * through rpt_put_group_cell. rpt_new_group must come before each new object and rpt_rewind_group
 * before each further property of it. The cursor is global, so one merged table can be filled at a
 * time.
 */
#include "modelstudio/reports/core/report_options.h"

#include <cstring>

#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/text_output.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

sRptOpts* g_rptopts = nullptr;
sRptOpts* g_actrptopts = nullptr;
sRptOpts* g_abcrptopts = nullptr;

namespace {

// The merge row cursor: -1 a new object, -2 back to the object's first
// row, else the current row's slot; the last row appended; the first row
// of the current object.
LONG g_rowCursor = -1;
LONG g_lastRow = -1;
LONG g_firstRow = -1;

char* HeapCopy(const char* text) {
  const size_t n = std::strlen(text);
  char* copy = static_cast<char*>(farzmalloc(static_cast<DWORD>(n + 1)));
  if (copy) std::memcpy(copy, text, n);
  return copy;
}

}  // namespace

sRptOpts* rptopt_new(int grouping) {
  auto* o = static_cast<sRptOpts*>(farzmalloc(sizeof(sRptOpts)));
  if (!o) return nullptr;
  o->reserved = -1;
  o->grouping = grouping;
  o->format = kRptLabeled;
  o->multivalue = kRptHeader;
  o->merge = 1;
  o->strip = 1;
  return o;
}

// Clears g_rptopts when it points at this record; the two kept pointers are not touched, so their
// owner must null them, as rpt_free_saved_options does.
void rptopt_free(sRptOpts* o) {
  if (!o) return;
  if (g_rptopts == o) g_rptopts = nullptr;
  farzfree(o->choices);
  farzfree(o->groups);
  farzfree(o);
}

int rptopt_get_format(const sRptOpts* o) { return o ? o->format : kRptLabeled; }
void rptopt_set_format(sRptOpts* o, int format) {
  if (o) o->format = format;
}
int rptopt_get_multivalue(const sRptOpts* o) { return o ? o->multivalue : kRptHeader; }
void rptopt_set_multivalue(sRptOpts* o, int multivalue) {
  if (o) o->multivalue = multivalue;
}
int rptopt_get_merge(const sRptOpts* o) { return o ? o->merge : 0; }
void rptopt_set_merge(sRptOpts* o, int merge) {
  if (o) o->merge = merge;
}
int rptopt_get_strip(const sRptOpts* o) { return o ? o->strip : 0; }
void rptopt_set_strip(sRptOpts* o, int strip) {
  if (o) o->strip = strip;
}

int rptopt_find_choice(const sRptOpts* o, int id) {
  if (!o) return -1;
  for (LONG i = 0; i < o->nchoices; ++i)
    if (o->choices[i].id == id) return static_cast<int>(i);
  return -1;
}

void rptopt_set_choice(sRptOpts* o, int id, int selected, int group, int value) {
  if (!o) return;
  const int found = rptopt_find_choice(o, id);
  if (!selected) {
    if (found < 0) return;
    std::memmove(o->choices + found, o->choices + found + 1,
                 sizeof(sRptChoice) * static_cast<size_t>(o->nchoices - found - 1));
    --o->nchoices;
    if (o->nchoices == 0) o->choices = static_cast<sRptChoice*>(farzfree(o->choices));
    return;
  }
  // Ticking a control that is already chosen keeps its place, group and value, so an id occurs
  // once at most.
  if (found >= 0) return;
  auto* grown = static_cast<sRptChoice*>(farzrecalloc(o->choices, static_cast<DWORD>(o->nchoices),
                                                      static_cast<DWORD>(o->nchoices + 1),
                                                      sizeof(sRptChoice)));
  if (!grown) return;
  o->choices = grown;
  LONG at = o->nchoices;
  // Groups 5, 5, 7 and a new 5 give at = 2, ahead of the 7; a group not yet present goes to the
  // end.
  if (o->grouping) {
    // Right after the first run of choices of the same group.
    LONG i = 0;
    while (i < o->nchoices && o->choices[i].group != group) ++i;
    if (i < o->nchoices) {
      while (i < o->nchoices && o->choices[i].group == group) ++i;
      at = i;
    }
  }
  std::memmove(o->choices + at + 1, o->choices + at,
               sizeof(sRptChoice) * static_cast<size_t>(o->nchoices - at));
  o->choices[at] = sRptChoice{id, 1, group, value};
  ++o->nchoices;
}

int rptopt_any_choice(const sRptOpts* o) {
  if (!o) return 0;
  for (LONG i = 0; i < o->nchoices; ++i)
    if (o->choices[i].group != -1) return 1;
  return 0;
}

// Entries count the columns, not the choices: groups 3, -1, 4 give 0, 1, -1. The extra int holds
// the end mark when every choice has a group.
bool rptopt_column_list(const sRptOpts* o, int** list, int** widths) {
  if (!o || !list) return false;
  *list = static_cast<int*>(farzmalloc(sizeof(int) * static_cast<DWORD>(o->nchoices + 1)));
  if (!*list) return false;
  int n = 0;
  for (LONG i = 0; i < o->nchoices; ++i)
    if (o->choices[i].group != -1) (*list)[n] = n, ++n;
  (*list)[n] = -1;
  if (widths)
    *widths = static_cast<int*>(farzmalloc(sizeof(int) * static_cast<DWORD>(o->nchoices + 1)));
  return true;
}

char* rptopt_format_caption(const sRptOpts* o) {
  pm::uiresources::StringId caption = kStrLabeled;
  switch (rptopt_get_format(o)) {
    case kRptComma:
      caption = kStrCommaDelimited;
      break;
    case kRptTab:
      caption = kStrTabDelimited;
      break;
    case kRptFixedColumn:
      caption = kStrColumn;
      break;
    default:
      break;
  }
  const std::string name = LoadMsgStr(caption);
  return HeapCopy(LoadMsgStr1(kStrReportFormat, name.c_str()));
}

// Stripped cells must stay on one line, hence the plus sign; otherwise g_bFileCR picks the line
// break, so it must be set before the cells are joined.
const char* rptopt_value_joiner(const sRptOpts* o) {
  if (rptopt_get_strip(o)) return " + ";
  return g_bFileCR ? "\n" : "\r\n";
}

// Bars the separator of the format, and with strip on also the line breaks that would split a
// record. Fixed column and DDE bar the carriage return even with strip off.
const char* rptopt_special_chars(const sRptOpts* o) {
  const bool strip = rptopt_get_strip(o) != 0;
  switch (rptopt_get_format(o)) {
    case kRptComma:
      return strip ? ",\n\r" : (g_bFileCR ? ",\r" : ",");
    case kRptTab:
      return strip ? "\t\n\r" : (g_bFileCR ? "\t\r" : "\t");
    case kRptFixedColumn:
    case kRptDde:
      return strip ? "\n\t\r" : "\r";
    default:
      return strip ? "\n\r" : (g_bFileCR ? "\r" : nullptr);
  }
}

// Groups are listed once each in order of first use: 4, -1, 2, 4 gives 4, 2. The cursor is reset
// even when null is returned.
sRptTable* rpt_begin_table(sRptOpts* o) {
  g_rowCursor = g_lastRow = g_firstRow = -1;
  if (!o) return nullptr;
  o->groups = static_cast<LONG*>(farzfree(o->groups));
  o->ngroups = 0;
  for (LONG i = 0; i < o->nchoices; ++i) {
    const LONG g = o->choices[i].group;
    if (g == -1) continue;
    bool known = false;
    for (LONG k = 0; k < o->ngroups && !known; ++k) known = o->groups[k] == g;
    if (known) continue;
    auto* grown =
        static_cast<LONG*>(farzrecalloc(o->groups, static_cast<DWORD>(o->ngroups),
                                        static_cast<DWORD>(o->ngroups + 1), sizeof(LONG)));
    if (!grown) break;
    o->groups = grown;
    o->groups[o->ngroups++] = g;
  }
  if (!rptopt_any_choice(o)) return nullptr;
  return rpt_new_table();
}

// Outside the merged header format each call adds a row. Merged, an object with two values of one
// property and three of the next gets rows 0 and 1, then after the rewind rows 0 and 1 again and a
// new row 2.
sRptRow* rpt_next_row(sRptTable* table, const sRptOpts* o) {
  if (!table) return nullptr;
  if (rptopt_get_multivalue(o) != kRptHeader || !rptopt_get_merge(o)) return rpt_add_row(table);
  auto append = [&]() -> sRptRow* {
    sRptRow* row = rpt_add_row(table);
    if (!row) return nullptr;
    g_lastRow = rpt_row_index(table, row);
    g_rowCursor = g_lastRow;
    return row;
  };
  if (g_rowCursor == -1) {
    sRptRow* row = append();
    g_firstRow = g_lastRow;
    return row;
  }
  if (g_rowCursor == -2) {
    g_rowCursor = g_firstRow;
    return g_firstRow >= 0 && g_firstRow < table->nrows ? table->rows[g_firstRow] : nullptr;
  }
  // Slots may be empty, so the search skips nulls; with nothing left up to g_lastRow a row is
  // appended.
  if (g_rowCursor != g_lastRow) {
    // The next slot that holds a row of this object.
    for (LONG i = g_rowCursor + 1; i <= g_lastRow && i < table->nrows; ++i)
      if (table->rows[i]) {
        g_rowCursor = i;
        return table->rows[i];
      }
  }
  return append();
}

// A cursor of -1 stays: the object has no row yet, and -2 would lead back to the first row of the
// object before it.
void rpt_rewind_group() {
  if (g_rowCursor != -1) g_rowCursor = -2;
}
void rpt_new_group() { g_rowCursor = -1; }

void rpt_free_saved_options() {
  rptopt_free(g_actrptopts);
  g_actrptopts = nullptr;
  rptopt_free(g_abcrptopts);
  g_abcrptopts = nullptr;
}

// The caller's row variable ties the values of a group together: while it is set they share the
// row, and nulling it makes the next value take another. A null text takes no row.
bool rpt_put_group_cell(sRptTable* table, const sRptOpts* o, const sRptRow* templ, sRptRow*& row,
                        int position, char* text) {
  if (!text) return false;
  bool copied = false;
  if (!row) {
    row = rpt_next_row(table, o);
    if (row && templ) {
      rpt_copy_row(table, templ, row);
      copied = true;
    }
  }
  if (!row) {
    farzfree(text);
    return false;
  }
  // The cell may hold text from the template or an earlier pass, which must be freed before it is
  // overwritten.
  const sRptCell old = rpt_get_cell(position, row);
  if (old.text) rpt_free_cell(table, position, old, row);
  rpt_set_cell(row, position, RptText(text));
  return copied;
}
