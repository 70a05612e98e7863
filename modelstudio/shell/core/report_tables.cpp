/*
 * Stores report rows as an array of slots, each pointing to a heap array with one cell per column.
 * Columns come first, since they fix the size of a row and decide how its cells are freed,
 * compared and turned into text. A function set on a column takes precedence over the behaviour of
 * its type. Removing a row leaves a null slot that a later insert may fill, so code walking the
 * slots must expect nulls.
 */
#include "modelstudio/shell/core/report_tables.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/basicutil/string_functions.h"
#include "platform/core/strcompare.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"

namespace {

// The bounds check shared by the column functions: a null result covers a missing table, a table
// without columns and an index out of range. The pointer is good only until the next
// rpt_add_column, which moves the array.
sRptColumn* Column(const sRptTable* t, int column) {
  if (!t || !t->columns || column < 0 || column >= t->ncolumns) return nullptr;
  return &t->columns[column];
}

// A zeroed block of `to` elements holding the first `from` elements of
// `block`, which is freed; null (and `block` kept) when it cannot be made.
// farzrecalloc would hand the old block back on failure, which a caller
// cannot tell from growing in place.
void* Grown(void* block, LONG from, LONG to, size_t size) {
  void* grown = farzcalloc(static_cast<DWORD>(to), static_cast<DWORD>(size));
  if (!grown) return nullptr;
  if (block) std::memcpy(grown, block, static_cast<size_t>(from) * size);
  farzfree(block);
  return grown;
}

bool ValidSlot(const sRptTable* t, LONG slot) {
  return t && t->rows && slot >= 0 && slot < t->nrows;
}

// Grows the slot array so that one more row fits: 128 slots at first, then
// 128 more each time the count reaches the capacity.
bool MakeRoom(sRptTable* t) {
  // Also taken after rpt_drop_rows, which leaves no array and a capacity of 0.
  if (t->rowslots == 0 || !t->rows) {
    auto* rows = static_cast<sRptRow**>(farzcalloc(kRptRowStep, sizeof(sRptRow*)));
    if (!rows) return false;
    farzfree(t->rows);
    t->rows = rows;
    t->rowslots = kRptRowStep;
    t->nrows = 0;
    return true;
  }
  if (t->nrows < t->rowslots) return true;
  auto* rows = static_cast<sRptRow**>(
      Grown(t->rows, t->rowslots, t->rowslots + kRptRowStep, sizeof(sRptRow*)));
  // On failure the table still owns its old array, so the rows already in it stay reachable.
  if (!rows) return false;
  t->rows = rows;
  t->rowslots += kRptRowStep;
  return true;
}

}  // namespace

// --- Tables and columns ---

sRptTable* rpt_new_table() { return static_cast<sRptTable*>(farzmalloc(sizeof(sRptTable))); }

int rpt_add_column(sRptTable* t, DWORD type, char* title, LONG width, char* forbidden,
                   BYTE replacement, BYTE flag) {
  // The two texts belong to this function from the moment of the call, so every failing exit frees
  // them and the caller must not.
  if (!t) {
    farzfree(title);
    farzfree(forbidden);
    return 0;
  }
  if (!t->columns) t->ncolumns = 0;
  auto* columns =
      static_cast<sRptColumn*>(Grown(t->columns, t->ncolumns, t->ncolumns + 1, sizeof(sRptColumn)));
  if (!columns) {
    farzfree(title);
    farzfree(forbidden);
    return 0;
  }
  t->columns = columns;
  sRptColumn& c = columns[t->ncolumns];
  c = sRptColumn{};
  c.type = type;
  c.title = title;
  c.width = width;
  c.forbidden = forbidden;
  c.replacement = replacement;
  c.flag = flag;
  // The count is one more than the index of the new column: the first call answers 1 and the
  // column is number 0.
  return ++t->ncolumns;
}

RptTextFn rpt_set_text_fn(sRptTable* t, int column, RptTextFn fn) {
  sRptColumn* c = Column(t, column);
  if (!c) return nullptr;
  RptTextFn old = c->textfn;
  c->textfn = fn;
  return old;
}

void rpt_set_free_fn(sRptTable* t, int column, RptFreeFn fn) {
  if (sRptColumn* c = Column(t, column)) c->freefn = fn;
}

void rpt_set_compare_fn(sRptTable* t, int column, RptCompareFn fn) {
  if (sRptColumn* c = Column(t, column)) c->comparefn = fn;
}

void rpt_set_aux_fn1(sRptTable* t, int column, RptAuxFn fn) {
  if (sRptColumn* c = Column(t, column)) c->auxfn1 = fn;
}

void rpt_set_aux_fn2(sRptTable* t, int column, RptAuxFn fn) {
  if (sRptColumn* c = Column(t, column)) c->auxfn2 = fn;
}

void rpt_free_table(sRptTable* t) {
  if (!t) return;
  set_decurse();
  // Rows go before columns, because freeing a cell looks up the type and free function of its
  // column.
  rpt_free_rows(t);
  rpt_free_columns(t);
  farzfree(t);
  end_decurse();
}

void rpt_free_columns(sRptTable* t) {
  if (!t) return;
  for (int i = 0; t->columns && i < t->ncolumns; ++i) {
    farzfree(t->columns[i].title);
    farzfree(t->columns[i].forbidden);
  }
  t->columns = static_cast<sRptColumn*>(farzfree(t->columns));
  t->ncolumns = 0;
}

// --- Rows ---

sRptRow* rpt_new_row(sRptTable* t) {
  // The row gets its size from the column count of this moment. A column added later would make
  // loops over ncolumns run past the end of existing rows, so all columns must be in place first.
  if (!t || t->ncolumns <= 0) return nullptr;
  return static_cast<sRptRow*>(farzcalloc(static_cast<DWORD>(t->ncolumns), sizeof(sRptCell)));
}

sRptRow* rpt_add_row(sRptTable* t) {
  sRptRow* row = rpt_new_row(t);
  if (!row) return nullptr;
  if (!rpt_insert_row(t, row)) {
    farzfree(row);  // not placed: nobody else would free it
    return nullptr;
  }
  return row;
}

// The search for the row itself comes first, so that inserting it twice cannot give it two slots
// and have it freed twice. Filling a hole can put a new row ahead of older ones; where the order
// of adding matters, rpt_append_row keeps it.
sRptRow* rpt_insert_row(sRptTable* t, sRptRow* row) {
  if (!t || !row) return nullptr;
  if (rpt_row_index(t, row) >= 0) return row;
  if (rpt_fill_empty_slot(t, row)) return row;
  return rpt_append_row(t, row);
}

sRptRow* rpt_append_new_row(sRptTable* t) {
  sRptRow* row = rpt_new_row(t);
  if (!row) return nullptr;
  if (!rpt_append_row(t, row)) {
    farzfree(row);
    return nullptr;
  }
  return row;
}

sRptRow* rpt_append_row(sRptTable* t, sRptRow* row) {
  if (!t || !row || !MakeRoom(t)) return nullptr;
  t->rows[t->nrows++] = row;
  return row;
}

bool rpt_fill_empty_slot(sRptTable* t, sRptRow* row) {
  if (!t || !t->rows || !row) return false;
  for (LONG i = 0; i < t->nrows; ++i) {
    if (!t->rows[i]) {
      t->rows[i] = row;
      return true;
    }
  }
  return false;
}

// Only sets the starting capacity; the count stays 0. With n = 10, the eleventh append grows the
// array to 138 slots.
bool rpt_alloc_rows(sRptTable* t, LONG n) {
  if (!t || t->rows || n <= 0) return false;
  t->rows = static_cast<sRptRow**>(farzcalloc(static_cast<DWORD>(n), sizeof(sRptRow*)));
  if (!t->rows) return false;
  t->rowslots = n;
  t->nrows = 0;
  return true;
}

void rpt_copy_row(sRptTable* t, const sRptRow* source, sRptRow* target) {
  if (!t || !source || !target) return;
  for (int i = 0; i < t->ncolumns; ++i) {
    target[i] = source[i];
    // The plain copy above made both rows point to the same text. An owned text needs its own
    // duplicate, or freeing both rows would free it twice; the other text types go on sharing the
    // pointer.
    if (t->columns[i].type == kRptOwnedText) target[i].text = CopyStr(source[i].text);
  }
}

sRptRow* rpt_add_row_copy(sRptTable* t, const sRptRow* source) {
  sRptRow* row = rpt_add_row(t);
  if (row) rpt_copy_row(t, source, row);
  return row;
}

void rpt_free_row(sRptTable* t, LONG slot) {
  if (!ValidSlot(t, slot) || !t->rows[slot]) return;
  sRptRow* row = t->rows[slot];
  for (int i = 0; i < t->ncolumns; ++i) rpt_free_cell(t, i, row[i], row);
  farzfree(row);
  // The count is left alone, so the remaining rows keep their slot numbers.
  t->rows[slot] = nullptr;
}

void rpt_free_rows(sRptTable* t) {
  if (!t) return;
  for (LONG i = 0; t->rows && i < t->nrows; ++i) rpt_free_row(t, i);
  rpt_drop_rows(t);
}

void rpt_drop_rows(sRptTable* t) {
  if (!t) return;
  t->rows = static_cast<sRptRow**>(farzfree(t->rows));
  t->nrows = 0;
  t->rowslots = 0;
}

LONG rpt_row_index(const sRptTable* t, const sRptRow* row) {
  if (!t || !t->rows || !row) return -1;
  for (LONG i = 0; i < t->nrows; ++i)
    if (t->rows[i] == row) return i;
  return -1;
}

// --- Cells ---

sRptCell rpt_get_cell(int column, const sRptRow* row) {
  // A row does not know its length, so only negative columns are caught here; the caller keeps the
  // column below the table's count.
  return row && column >= 0 ? row[column] : sRptCell{};
}

int rpt_set_cell(sRptRow* row, int column, sRptCell value) {
  if (row && column >= 0) row[column] = value;
  return column;
}

void rpt_free_cell(sRptTable* t, int column, sRptCell value, sRptRow* row) {
  const sRptColumn* c = Column(t, column);
  if (!c) return;
  // A column's own free function replaces the built-in one entirely, so for owned text it has to
  // release the text itself. Without one, only type 1 is freed.
  if (c->freefn) {
    c->freefn(value, row);
  } else if (c->type == kRptOwnedText) {
    rpt_free_text(value, row);
  }
}

int rpt_compare_cells(DWORD type, sRptCell a, sRptCell b, const sRptColumn* c) {
  if (c && c->comparefn) return c->comparefn(a, b, 0, 0);
  switch (type) {
    case kRptOwnedText:
    case kRptBorrowedText:
      return rpt_cmp_text(a, b, 0, 0);
    case kRptWordText:
      return rpt_cmp_word_index(a, b, 0, 0);
    case kRptLevel:
      return rpt_cmp_level(a, b, 0, 0);
    default:
      return rpt_cmp_number(a, b, 0, 0);
  }
}

char* rpt_cell_text(sRptTable* t, int column, sRptCell value, LONG extra) {
  const sRptColumn* c = Column(t, column);
  if (c && c->textfn) return c->textfn(t, value, column, extra);
  // A column outside the table is treated as a number.
  const DWORD type = c ? c->type : kRptNumber;
  if (type == kRptNumber || type == kRptLevel) return rpt_number_text(t, value.num);
  return rpt_clean_text_copy(t, value.text, column);
}

bool rpt_find_row(sRptTable* t, int column, sRptCell key, LONG* index, sRptRow** row) {
  if (index) *index = -1;
  if (row) *row = nullptr;
  const sRptColumn* c = Column(t, column);
  if (!c || !t->rows) return false;
  // Counts rows, not slots: with the slots A, empty, B, a key matching B answers index 1 although
  // B sits in slot 2. The index therefore cannot be passed to rpt_free_row once rows have been
  // removed.
  LONG seen = 0;
  for (LONG i = 0; i < t->nrows; ++i) {
    sRptRow* r = t->rows[i];
    if (!r) continue;
    if (rpt_compare_cells(c->type, r[column], key, c) == 0) {
      if (index) *index = seen;
      if (row) *row = r;
      return true;
    }
    ++seen;
  }
  return false;
}

// --- Column layout ---

int rpt_column_list_length(const int* list) {
  int n = 0;
  while (list && list[n] != -1) ++n;
  return n;
}

void rpt_column_positions(const sRptTable* t, const int* list, int* positions) {
  if (!list || !positions) return;
  auto width = [&](int column) {
    const sRptColumn* c = Column(t, column);
    return c ? static_cast<int>(c->width) : 0;
  };
  int end = 0;
  for (int i = 0; list[i] != -1; ++i) {
    const int w = width(list[i]);
    int gap = g_rptgaps;
    // Two neighbouring columns both narrower than 3 are set one character apart. With widths 10,
    // 2, 1 and g_rptgaps 2 the positions are 12, 15 and 18; each includes the gap after its
    // column, the last one too.
    if (list[i + 1] != -1 && w < 3 && width(list[i + 1]) < 3) gap = 1;
    end += w + gap;
    positions[i] = end;
  }
}

// --- Texts ---

char* rpt_number_text(sRptTable*, LONG number) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%ld", static_cast<long>(number));
  char* text = static_cast<char*>(farzmalloc(static_cast<DWORD>(std::strlen(digits) + 1)));
  if (text) std::memcpy(text, digits, std::strlen(digits) + 1);
  return text;
}

// Counts the minus sign as a character: -120 needs 4, and 0 needs 1.
int rpt_digit_count(LONG number) {
  int n = number < 0 ? 2 : 1;
  // Work on the magnitude as a 64-bit value so that the most negative
  // number has one.
  long long m = number < 0 ? -static_cast<long long>(number) : number;
  while (m >= 10) {
    m /= 10;
    ++n;
  }
  return n;
}

void rpt_format_number(char* buffer, LONG number, int length) {
  if (!buffer) return;
  if (length <= 0) {
    buffer[0] = '\0';
    return;
  }
  std::memset(buffer, ' ', static_cast<size_t>(length));
  buffer[length] = '\0';
  const int need = rpt_digit_count(number);
  if (need > length) {
    std::memset(buffer, '*', static_cast<size_t>(length));
    return;
  }
  long long m = number < 0 ? -static_cast<long long>(number) : number;
  // Digits are written from the right end. The width check above guarantees that they fit and, for
  // a negative number, that buffer[0] is still free: -42 in length 5 gives a minus, two spaces and
  // 42, while in length 2 it gives two asterisks.
  int at = length - 1;
  do {
    buffer[at--] = static_cast<char>('0' + m % 10);
    m /= 10;
  } while (m > 0);
  if (number < 0) buffer[0] = '-';
}

char* rpt_clean_text_copy(sRptTable* t, const char* text, int column) {
  return rpt_make_cell_text(t, text, column, kRptReplaceChars);
}

// Leading spaces and line breaks are dropped and a null text becomes an empty one, so a null
// result means only that memory ran out. The forbidden characters are handled on the copy, which
// leaves the cell's text untouched.
char* rpt_make_cell_text(sRptTable* t, const char* text, int column, int mode) {
  const char* from = text ? text : "";
  while (*from == ' ' || *from == '\n' || *from == '\r') ++from;
  const size_t n = std::strlen(from);
  char* copy = static_cast<char*>(farzmalloc(static_cast<DWORD>(n + 1)));
  if (!copy) return nullptr;
  std::memcpy(copy, from, n + 1);
  const sRptColumn* c = Column(t, column);
  if (c && c->forbidden) {
    if (mode == kRptReplaceChars) rpt_replace_chars(copy, c->replacement, c->forbidden);
    if (mode == kRptRemoveChars) rpt_remove_chars(copy, c->forbidden);
  }
  return copy;
}

char* rpt_replace_chars(char* text, BYTE replacement, const char* set) {
  if (!text || !set) return text;
  for (char* p = text; *p;) {
    const BYTE b = static_cast<BYTE>(*p);
    // The second byte of a double-byte character can have the value of an ordinary character, so
    // the pair is skipped whole; replacing half of it would garble the text. A lead byte right
    // before the terminator is handled as a single byte, which keeps the loop from stepping over
    // the end.
    if (IsDBCSLeadByte(b) && p[1]) {
      p += 2;  // a double-byte character is never one of the set
      continue;
    }
    if (bstrchr(set, b)) *p = static_cast<char>(replacement);
    ++p;
  }
  return text;
}

// Compacts the text in place: the write position never passes the read position, so no second
// buffer is needed.
void rpt_remove_chars(char* text, const char* set) {
  if (!text || !set) return;
  char* to = text;
  for (const char* p = text; *p; ++p)
    if (!std::strchr(set, *p)) *to++ = *p;
  *to = '\0';
}

char* rpt_empty_text(sRptTable*, sRptCell, int, LONG) { return EmptyString(); }

// --- Default functions ---

int rpt_cmp_number(sRptCell a, sRptCell b, LONG, LONG) {
  // The difference of two 32-bit numbers can leave the int range; its sign is
  // what a sort needs.
  const long long d = static_cast<long long>(a.num) - b.num;
  return d < 0 ? -1 : d > 0 ? 1 : 0;
}

int rpt_cmp_text(sRptCell a, sRptCell b, LONG, LONG) { return bstrcmpi(a.text, b.text); }

int rpt_cmp_word_index(sRptCell a, sRptCell b, LONG, LONG) {
  const std::intptr_t d =
      (reinterpret_cast<std::intptr_t>(a.text) - reinterpret_cast<std::intptr_t>(b.text)) >> 2;
  // A distance between two addresses can exceed an int, so it is clamped rather than cut off,
  // which could turn its sign around.
  if (d > INT_MAX) return INT_MAX;
  if (d < INT_MIN) return INT_MIN;
  return static_cast<int>(d);
}

// All values from 2 upwards count as equal: 3 and 7 compare as 0, 1 and 5 as -1. Values below 2
// keep their own order.
int rpt_cmp_level(sRptCell a, sRptCell b, LONG, LONG) {
  const LONG x = a.num < 2 ? a.num : 2;
  const LONG y = b.num < 2 ? b.num : 2;
  return rpt_cmp_number(RptNumber(x), RptNumber(y), 0, 0);
}

void rpt_free_text(sRptCell value, sRptRow*) { farzfree(value.text); }

// Set as the free function of an owned-text column, it keeps the texts alive when their rows are
// freed.
void rpt_no_op(sRptCell, sRptRow*) {}
