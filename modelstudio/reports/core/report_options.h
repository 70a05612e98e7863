#pragma once
// What the user chose in a report dialog: the report's columns (choices,
// in the order ticked), the report format and the handling of multi-valued
// properties, kept in one record per dialog for the rest of the program's
// run; the column order shown beside the boxes; and the merge row cursor
// that puts several multi-valued properties of one object side by side.
#include <string>

#include "modelstudio/shell/core/report_tables.h"
#include "platform/core/wintypes.h"

// One chosen column: the control (UDP list rows 15000 + UDP index) that made
// it, selected (always 1), its group (-1: adds no column) and a value of the
// dialog's own.
struct sRptChoice {
  LONG id;
  LONG selected;
  LONG group;
  LONG value;
};

struct sRptOpts {
  sRptChoice* choices;
  LONG nchoices;
  LONG* groups;
  LONG ngroups;
  LONG reserved;  // -1 at creation
  LONG grouping;  // a new choice goes after the choices of its own group
  LONG format;
  LONG multivalue;
  LONG merge;
  LONG strip;
};

// A stored report definition: column-order text, name, format text (all
// owned; an entry without a name is a free slot).
struct sRpts {
  char* seq;
  char* name;
  char* format;
};

// Report formats.
inline constexpr int kRptComma = 0;
inline constexpr int kRptTab = 1;
inline constexpr int kRptLabeled = 2;
inline constexpr int kRptFixedColumn = 3;
inline constexpr int kRptDde = 6;
inline constexpr int kRptWriter = 7;
// Multi-valued formats.
inline constexpr int kRptRepeatingGroup = 0;
inline constexpr int kRptFilled = 1;
inline constexpr int kRptHeader = 2;

// The options of the report dialog that runs, and the kept options of the
// diagram object and activity cost reports.
extern sRptOpts* g_rptopts;
extern sRptOpts* g_actrptopts;
extern sRptOpts* g_abcrptopts;

sRptOpts* rptopt_new(int grouping);
void rptopt_free(sRptOpts* options);
int rptopt_get_format(const sRptOpts* o);
void rptopt_set_format(sRptOpts* o, int format);
int rptopt_get_multivalue(const sRptOpts* o);
void rptopt_set_multivalue(sRptOpts* o, int multivalue);
int rptopt_get_merge(const sRptOpts* o);
void rptopt_set_merge(sRptOpts* o, int merge);
int rptopt_get_strip(const sRptOpts* o);
void rptopt_set_strip(sRptOpts* o, int strip);
// Adds (selected non-zero) or removes the choice of a control.
void rptopt_set_choice(sRptOpts* o, int id, int selected, int group, int value);
int rptopt_find_choice(const sRptOpts* o, int id);
int rptopt_any_choice(const sRptOpts* o);
// The positional column list 0 .. n-1, -1 of the choices with a group, and
// (when asked) a buffer of one word per choice for tab stops; the caller
// frees both with farzfree. False when there are no options.
bool rptopt_column_list(const sRptOpts* o, int** list, int** widths);
// "Report Format: %s" with the format's caption, a new text (farzfree).
char* rptopt_format_caption(const sRptOpts* o);
// What joins the values of a multi-valued property in one cell.
const char* rptopt_value_joiner(const sRptOpts* o);
// The characters a text column of the format must not carry; null for none.
const char* rptopt_special_chars(const sRptOpts* o);

// A new empty table when some choice has a group, else null; rebuilds the
// group list and resets the merge row cursor.
sRptTable* rpt_begin_table(sRptOpts* o);
// The row that receives the next values.
sRptRow* rpt_next_row(sRptTable* table, const sRptOpts* o);
void rpt_rewind_group();
void rpt_new_group();
// Puts a value into the row of a group, taking the next row (a copy of templ
// when given) at the group's first value; the text is taken over, freed when
// no row can be had. True when a row was copied from the template.
bool rpt_put_group_cell(sRptTable* table, const sRptOpts* o, const sRptRow* templ, sRptRow*& row,
                        int position, char* text);

// Frees the kept options of the diagram object and activity cost reports.
void rpt_free_saved_options();
