#pragma once
// Report tables: the rows of a built-in text report before they are sorted
// and printed. A table has typed columns (title, width in characters,
// optional per-column functions) and rows of one cell per column. All memory
// comes from the process model library's zeroing heap; whoever creates a
// table frees it with rpt_free_table.
//
// A cell is one value that holds a number or a text as its column's type
// says. The file-era cell was one 32-bit word; here a text needs a pointer,
// so the cell keeps the two meanings in two members and each column type
// reads only its own one.
//
// Column types and what the table does for a column without functions:
//   0 signed number   compare a - b                    text: the number
//   1 owned text      compare case-insensitively       text: cleaned copy
//                     (freed with its row, duplicated when a row is copied)
//   2 text            compare (a - b) >> 2, by address text: cleaned copy
//   3 borrowed text   compare case-insensitively       text: cleaned copy
//   4 small number    compare min(a,2) - min(b,2)      text: the number
#include "platform/core/wintypes.h"

struct sRptTable;

struct sRptCell {
  LONG num;    // types 0 and 4
  char* text;  // types 1, 2 and 3
};

inline sRptCell RptNumber(LONG n) { return sRptCell{n, nullptr}; }
inline sRptCell RptText(char* text) { return sRptCell{0, text}; }

// A row: an owned array of cells, one per column.
using sRptRow = sRptCell;

using RptTextFn = char* (*)(sRptTable* table, sRptCell value, int column, LONG extra);
using RptFreeFn = void (*)(sRptCell value, sRptRow* row);
using RptCompareFn = int (*)(sRptCell a, sRptCell b, LONG, LONG);
// Stored for the report output engine; the table never calls them.
using RptAuxFn = LONG (*)(sRptTable* table, sRptCell value, int column, LONG extra);

inline constexpr int kRptNumber = 0;
inline constexpr int kRptOwnedText = 1;
inline constexpr int kRptWordText = 2;
inline constexpr int kRptBorrowedText = 3;
inline constexpr int kRptLevel = 4;

// Modes of rpt_make_cell_text for the column's forbidden characters.
inline constexpr int kRptKeepChars = 0;
inline constexpr int kRptReplaceChars = 1;
inline constexpr int kRptRemoveChars = 2;

// Slots are added in steps of this many.
inline constexpr int kRptRowStep = 128;

struct sRptColumn {
  DWORD type;
  char* title;      // owned or null
  LONG width;       // in characters
  char* forbidden;  // owned or null: characters that may not be printed
  BYTE replacement;
  RptTextFn textfn;
  RptAuxFn auxfn1;
  RptAuxFn auxfn2;
  RptFreeFn freefn;
  RptCompareFn comparefn;
  BYTE flag;  // for the report output engine
};

struct sRptTable {
  LONG nrows;  // slots in use, empty (null) slots of removed rows included
  sRptColumn* columns;
  sRptRow** rows;
  LONG rowslots;  // capacity
  LONG ncolumns;
};

// --- Tables and columns ---
sRptTable* rpt_new_table();
// Title and forbidden characters are taken over by the table (freed with
// it, also when the column cannot be added). The new column count; 0 when
// the column could not be added.
int rpt_add_column(sRptTable* table, DWORD type, char* title, LONG width, char* forbidden,
                   BYTE replacement, BYTE flag);
// Each answers nothing for a column outside the table; rpt_set_text_fn
// answers the previous function.
RptTextFn rpt_set_text_fn(sRptTable* table, int column, RptTextFn fn);
void rpt_set_free_fn(sRptTable* table, int column, RptFreeFn fn);
void rpt_set_compare_fn(sRptTable* table, int column, RptCompareFn fn);
void rpt_set_aux_fn1(sRptTable* table, int column, RptAuxFn fn);
void rpt_set_aux_fn2(sRptTable* table, int column, RptAuxFn fn);
// Rows, columns and the record, with the busy cursor shown; null does nothing.
void rpt_free_table(sRptTable* table);
void rpt_free_columns(sRptTable* table);

// --- Rows ---
// A row of zero cells, not yet in the table.
sRptRow* rpt_new_row(sRptTable* table);
// A new row placed by rpt_insert_row; null when it could not be made or placed.
sRptRow* rpt_add_row(sRptTable* table);
// A row already in a slot stays; otherwise the first empty slot, else
// appended. Answers the row, null when it could not be placed.
sRptRow* rpt_insert_row(sRptTable* table, sRptRow* row);
sRptRow* rpt_append_new_row(sRptTable* table);
// Appends after the last slot; null when the slots could not grow.
sRptRow* rpt_append_row(sRptTable* table, sRptRow* row);
bool rpt_fill_empty_slot(sRptTable* table, sRptRow* row);
// A table without a slot array gets one of n zeroed slots; false otherwise.
bool rpt_alloc_rows(sRptTable* table, LONG n);
// Cell by cell; type 1 texts are duplicated (null for an empty text). The
// target's old cells are overwritten, not freed.
void rpt_copy_row(sRptTable* table, const sRptRow* source, sRptRow* target);
sRptRow* rpt_add_row_copy(sRptTable* table, const sRptRow* source);
void rpt_free_row(sRptTable* table, LONG slot);
void rpt_free_rows(sRptTable* table);
// Frees the slot array only (the rows are not freed); count and capacity 0.
void rpt_drop_rows(sRptTable* table);
LONG rpt_row_index(const sRptTable* table, const sRptRow* row);

// --- Cells ---
sRptCell rpt_get_cell(int column, const sRptRow* row);
int rpt_set_cell(sRptRow* row, int column, sRptCell value);
void rpt_free_cell(sRptTable* table, int column, sRptCell value, sRptRow* row);
int rpt_compare_cells(DWORD type, sRptCell a, sRptCell b, const sRptColumn* column);
// A new text for the caller (farzfree).
char* rpt_cell_text(sRptTable* table, int column, sRptCell value, LONG extra);
// The first row whose cell compares equal to the key; *index counts only
// the non-empty slots before it. False with -1 and null otherwise.
bool rpt_find_row(sRptTable* table, int column, sRptCell key, LONG* index, sRptRow** row);

// --- Column layout of a printed line ---
int rpt_column_list_length(const int* list);
// End position of each listed column (list ended by -1) into positions.
void rpt_column_positions(const sRptTable* table, const int* list, int* positions);

// --- Texts ---
char* rpt_number_text(sRptTable* table, LONG number);
int rpt_digit_count(LONG number);
// Right-aligned into buffer[0 .. length - 1] with buffer[length] = 0 and
// the minus sign first; buffer holds length + 1 bytes. A number that needs
// more than length characters fills the field with '*' instead of running
// past it.
void rpt_format_number(char* buffer, LONG number, int length);
char* rpt_clean_text_copy(sRptTable* table, const char* text, int column);
char* rpt_make_cell_text(sRptTable* table, const char* text, int column, int mode);
char* rpt_replace_chars(char* text, BYTE replacement, const char* set);
void rpt_remove_chars(char* text, const char* set);
char* rpt_empty_text(sRptTable* table, sRptCell value, int column, LONG extra);

// --- Default functions of the column types ---
int rpt_cmp_number(sRptCell a, sRptCell b, LONG, LONG);
int rpt_cmp_text(sRptCell a, sRptCell b, LONG, LONG);
int rpt_cmp_word_index(sRptCell a, sRptCell b, LONG, LONG);
int rpt_cmp_level(sRptCell a, sRptCell b, LONG, LONG);
void rpt_free_text(sRptCell value, sRptRow* row);
void rpt_no_op(sRptCell value, sRptRow* row);
