/*
 * Builds, sorts and writes report tables made of typed columns and an array of row pointers.
 * Callers describe the columns first, may then sort the rows, and finally send the table out as
 * delimited, labeled or DDE output, or as fixed-width wrapped columns. Which columns appear, and
 * in what order, comes from a list of column indexes that must end in -1. Deleted rows stay behind
 * as null slots, which the sort moves to the end and the output loops skip. ReportFile turns line
 * ends into CR LF and remembers write failures until Close.
 */
#include "modelstudio/reports/core/report_engine.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "modelstudio/drawing/core/display_numbers.h"
#include "modelstudio/reports/core/report_calls.h"
#include "platform/core/services.h"
#include "platform/core/winpath.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/number_texts.h"
#include "procdata/core/text_output.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace pm::reports {
namespace {
NoReportWindows g_noWindows;
// Starts at the do-nothing host and falls back to it when null is set, so the pointer is never
// null and CurrentReportWindowHost can return a reference. The host isn't owned and must outlive
// its registration.
ReportWindowHost* g_windows = &g_noWindows;
NoReportDde g_noDde;
ReportDdeHost* g_dde = &g_noDde;
}  // namespace
void SetReportWindowHost(ReportWindowHost* host) { g_windows = host ? host : &g_noWindows; }
ReportWindowHost& CurrentReportWindowHost() { return *g_windows; }
void SetReportDdeHost(ReportDdeHost* host) { g_dde = host ? host : &g_noDde; }
ReportDdeHost& CurrentReportDdeHost() { return *g_dde; }
}  // namespace pm::reports

namespace {

using pm::reports::CurrentReportWindowHost;

// Bounds check shared by the column functions. A null table, a table without columns and an index
// outside 0 .. ncolumns - 1 all give null, so the setters quietly ignore an unknown column.
sRptColumn* ColumnOf(const sRptTable* t, int column) {
  if (!t || !t->columns || column < 0 || column >= t->ncolumns) return nullptr;
  return &t->columns[column];
}

// Copies n bytes into a block of n + 1 and doesn't write the terminator itself: the text ends
// properly because the last byte is expected to come zeroed from farzmalloc. Null when the
// allocation fails.
char* HeapCopyN(const char* text, size_t n) {
  char* copy = static_cast<char*>(farzmalloc(static_cast<DWORD>(n + 1)));
  if (copy) std::memcpy(copy, text, n);
  return copy;
}

void PrintWrapped(const char* text) { CurrentReportWindowHost().wrapString(text, 1); }

bool White(char c) { return (c >= 7 && c <= 10) || c == 13 || c == ' '; }

// The sort's table and column list, for the slot comparison.
const sRptTable* g_sortTable = nullptr;
// Both are set just for the duration of rpt_sort_rows, because the comparison callback takes no
// context argument. A comparefn must therefore not start another sort.
const int* g_sortList = nullptr;

int CompareSlots(const void* a, const void* b) {
  const sRptRow* ra = *static_cast<sRptRow* const*>(a);
  const sRptRow* rb = *static_cast<sRptRow* const*>(b);
  // Null slots rank after real rows and equal to each other, so deleted rows gather at the end of
  // the table.
  if (!ra || !rb) return ra ? -1 : (rb ? 1 : 0);
  for (int i = 0; g_sortList[i] != -1; ++i) {
    const int c = g_sortList[i];
    const sRptColumn* col = ColumnOf(g_sortTable, c);
    if (!col) continue;
    const sRptCell x = rpt_get_cell(c, ra);
    const sRptCell y = rpt_get_cell(c, rb);
    // The column's own comparison takes precedence over the one for its type. The first column
    // that differs decides; later ones in the list break ties.
    const int r =
        col->comparefn ? col->comparefn(x, y, 0, 0) : rpt_compare_cells(col->type, x, y, col);
    if (r != 0) return r;
  }
  return 0;
}

// One row of cells laid out in fixed columns: lines until every cell's
// text is used up.
void WrappedRow(const sRptTable* t, const int* list, std::vector<char*>& cells, ReportFile& file,
                int print) {
  const int n = static_cast<int>(cells.size());
  // The cursors advance through the texts while cells keeps the start of each block, which the
  // caller still needs for freeing.
  std::vector<char*> cursor(cells.begin(), cells.end());
  bool first = true;
  for (;;) {
    for (int i = 0; i < n; ++i) {
      const sRptColumn* col = ColumnOf(t, list[i]);
      // A width of at least 1 makes each pass use up some text; with 0 the outer loop would never
      // finish.
      const int w = std::max<LONG>(1, col ? col->width : 1);
      char* p = cursor[i];
      std::string segment;
      if (p) {
        // Leading line ends are dropped before the first line only, so later empty lines within a
        // text survive. Continuation lines drop leading spaces instead, which removes the blank
        // left by a word break.
        if (first) {
          while (*p == '\n' || *p == '\r') ++p;
        } else {
          while (*p == ' ') ++p;
        }
        const int len = static_cast<int>(std::strlen(p));
        const char* lf = std::strchr(p, '\n');
        int brk = 0;
        bool atLf = false;
        // A line feed right after a full line still counts. With w = 5, "abcde\nxy" breaks at 5
        // and the line feed is consumed, so "xy" follows directly; with < instead of <=, the next
        // pass would start on the line feed and give an empty line.
        if (lf && lf - p <= w) {
          brk = static_cast<int>(lf - p);
          atLf = true;
          // ReportFile::Write drops carriage returns, so one left inside the segment would make
          // the padded field a character short.
          for (int k = 0; k < brk; ++k)
            if (p[k] == '\r') p[k] = ' ';
        } else {
          int lastWhite = -1;
          const int scan = std::min(w, len);
          for (int k = 0; k < scan; ++k) {
            if (p[k] == '\r') p[k] = ' ';
            // A blank at position 0 is no break point: breaking there would take no text and the
            // loop would not advance.
            if (White(p[k]) && k > 0) lastWhite = k;
          }
          if (len <= w) {
            // The rest fits, or else the break falls at the width if a blank follows there or
            // there is no earlier one, or else at the last blank. With w = 8, "hello big world"
            // has 'g' at 8 and its last blank at 5, giving "hello", then "big", then "world".
            brk = len;
          } else if (White(p[w]) || lastWhite < 0) {
            brk = w;
          } else {
            brk = lastWhite;
          }
        }
        segment.assign(p, static_cast<size_t>(brk));
        p += brk;
        if (atLf) ++p;
        cursor[i] = p;
      }
      // Padding also covers a null or used-up cell, so the columns to its right keep their place.
      segment.resize(static_cast<size_t>(w), ' ');
      file.Write(segment.c_str());
      file.Write("\t");
      if (print) {
        pr_append(segment.c_str());
        // The file gets a tab after each column, while the printed line gets a gap of spaces when
        // g_inrptfn is 2.
        if (g_inrptfn == 2) {
          pr_append(std::string(static_cast<size_t>(rpt_column_gap(t, list, i)), ' ').c_str());
        } else {
          pr_append("\t");
        }
      }
    }
    file.Write("\n");
    if (print) pr_appendCR();
    first = false;
    bool done = true;
    for (char* c : cursor)
      if (c && *c) done = false;
    if (done) return;
  }
}

}  // namespace

// --- ReportFile ---

ReportFile::~ReportFile() { Close(); }

bool ReportFile::Open(const char* path, bool append) {
  if (!path) return false;
  // Binary mode, because Write makes the CR LF pairs itself; text mode on Windows would add a
  // second carriage return.
  file_ = std::fopen(pm::platform::ResolvePathToWrite(path).c_str(), append ? "ab" : "wb");
  owned_ = true;
  failed_ = false;
  return file_ != nullptr;
}

void ReportFile::Write(const char* text) {
  // Without an open file this does nothing, which lets the output functions run for printing
  // alone. Null text is accepted too, as cell texts may be null.
  if (!file_ || !text) return;
  for (const char* p = text; *p; ++p) {
    // Existing carriage returns are dropped and one is put before each line feed, so "a\nb" and
    // "a\r\nb" both come out as "a\r\nb".
    if (*p == '\r') continue;
    if (*p == '\n') {
      if (std::fputc('\r', file_) == EOF) failed_ = true;
    }
    if (std::fputc(*p, file_) == EOF) failed_ = true;
  }
}

bool ReportFile::Close() {
  if (!file_) return !failed_;
  // Buffered data may fail only at this point, so the result of Close is what tells whether the
  // file is complete. A stream that isn't owned is flushed but left open. Calling again, as the
  // destructor does, just repeats the result.
  if (std::fflush(file_) != 0 || std::ferror(file_)) failed_ = true;
  if (owned_ && std::fclose(file_) != 0) failed_ = true;
  file_ = nullptr;
  return !failed_;
}

// --- columns ---

int rpt_column_count(const sRptTable* t) { return t ? static_cast<int>(t->ncolumns) : 0; }
LONG rpt_row_count(const sRptTable* t) { return t ? t->nrows : 0; }

const char* rpt_column_title(const sRptTable* t, int column) {
  const sRptColumn* c = ColumnOf(t, column);
  return c ? c->title : nullptr;
}

sRptRow* rpt_get_row(const sRptTable* t, LONG index) {
  if (!t || !t->rows || index < 0 || index >= t->nrows) return nullptr;
  return t->rows[index];
}

// Frees the cells before the row that holds them, then leaves a null slot. nrows doesn't shrink,
// so the indexes of other rows stay valid.
void rpt_delete_row(sRptTable* t, LONG index) {
  sRptRow* row = rpt_get_row(t, index);
  if (!row) return;
  for (int c = 0; c < t->ncolumns; ++c) rpt_free_cell(t, c, rpt_get_cell(c, row), row);
  farzfree(row);
  t->rows[index] = nullptr;
}

void rpt_set_column_type(sRptTable* t, int column, DWORD type) {
  if (sRptColumn* c = ColumnOf(t, column)) c->type = type;
}
void rpt_set_column_title(sRptTable* t, int column, char* title) {
  sRptColumn* c = ColumnOf(t, column);
  // The title belongs to this function from the call on, so it is freed even when there is no such
  // column; the caller must not use or free it afterwards.
  if (!c) {
    farzfree(title);
    return;
  }
  farzfree(c->title);
  c->title = title;
}
void rpt_set_column_width(sRptTable* t, int column, LONG width) {
  if (sRptColumn* c = ColumnOf(t, column)) c->width = width;
}
void rpt_set_column_special_chars(sRptTable* t, int column, char* special) {
  sRptColumn* c = ColumnOf(t, column);
  if (!c) {
    farzfree(special);
    return;
  }
  farzfree(c->forbidden);
  c->forbidden = special;
}
void rpt_set_column_fill_char(sRptTable* t, int column, BYTE fill) {
  if (sRptColumn* c = ColumnOf(t, column)) c->replacement = fill;
}

// Gives a new block that the caller frees, or null for an empty text; the output functions accept
// null.
char* rpt_text_as_is(sRptTable*, sRptCell value, int, LONG) {
  if (!value.text || !*value.text) return nullptr;
  return HeapCopyN(value.text, std::strlen(value.text));
}

char* rpt_dup_text_len(char* old, const char* text, int length) {
  // Empty or null new text keeps the old one, so this can't clear a text. Otherwise old is freed
  // before the copy, so text must not point into it.
  if (length <= 0 || !text) return old;
  farzfree(old);
  return HeapCopyN(text, static_cast<size_t>(length));
}

char* rpt_dup_text(char* old, const char* text) {
  return rpt_dup_text_len(old, text, text ? static_cast<int>(std::strlen(text)) : 0);
}

void rpt_define_columns_ex(sRptTable* t, int count, const sRptColumnSpec* specs,
                           const RptTextFn* textFns, const RptAuxFn* auxA, const RptAuxFn* auxB,
                           const RptFreeFn* freeFns) {
  if (!t || !specs) return;
  for (int i = 0; i < count; ++i) {
    const sRptColumnSpec& s = specs[i];
    // Existing columns are redefined in place and the rest are appended: with 3 columns and a
    // count of 5, 0 to 2 are rewritten and 3 and 4 added. Columns beyond count stay as they are.
    if (i < t->ncolumns) {
      sRptColumn& c = t->columns[i];
      c.type = s.type;
      // Freed and nulled first because rpt_dup_text would hand back the old title if the new one
      // is empty.
      c.title = static_cast<char*>(farzfree(c.title));
      c.title = rpt_dup_text(nullptr, s.title);
      c.width = s.width;
      c.forbidden = static_cast<char*>(farzfree(c.forbidden));
      c.forbidden = rpt_dup_text(nullptr, s.special);
      c.replacement = s.fill;
    } else {
      rpt_add_column(t, s.type, rpt_dup_text(nullptr, s.title), s.width,
                     rpt_dup_text(nullptr, s.special), s.fill, 9);
    }
    // A null array leaves the functions of that kind untouched for all columns.
    if (textFns) rpt_set_text_fn(t, i, textFns[i]);
    if (auxA) rpt_set_aux_fn1(t, i, auxA[i]);
    if (auxB) rpt_set_aux_fn2(t, i, auxB[i]);
    if (freeFns) rpt_set_free_fn(t, i, freeFns[i]);
  }
}

void rpt_define_columns(sRptTable* t, int count, const sRptColumnSpec* specs,
                        const RptTextFn* textFns, const RptAuxFn* auxA, const RptAuxFn* auxB) {
  rpt_define_columns_ex(t, count, specs, textFns, auxA, auxB, nullptr);
}

const char* rpt_separator(int mode) {
  switch (mode) {
    case kRptModeComma:
      return ",";
    case kRptModeTab:
    case kRptModeTab4:
      return "\t";
    case kRptModeLabeled:
      // ReportFile::Write turns both forms into CR LF, so the choice matters only for printed
      // text.
      return g_bFileCR ? "\n" : "\r\n";
    default:
      return " ";
  }
}

int rpt_column_gap(const sRptTable* t, const int* list, int i) {
  // The last column has no right neighbour and gets the normal gap. The order of the tests keeps
  // list[i + 1] from being read past the -1.
  if (!list || list[i] == -1 || list[i + 1] == -1) return g_rptgaps;
  const sRptColumn* a = ColumnOf(t, list[i]);
  const sRptColumn* b = ColumnOf(t, list[i + 1]);
  // Two neighbours of width 2 are set one space apart; widths 2 and 3 get g_rptgaps.
  if (a && b && a->width < 3 && b->width < 3) return 1;
  return g_rptgaps;
}

// --- sort ---

void qsort_elements(void* base, long first, long last, size_t size,
                    int (*compare)(const void*, const void*), void* scratch) {
  // Both bounds are inclusive, and scratch must have room for one element of size bytes.
  if (!base || first >= last || !compare || !scratch) return;
  auto* b = static_cast<char*>(base);
  auto at = [&](long i) { return b + static_cast<size_t>(i) * size; };
  auto swap = [&](long i, long j) {
    if (i == j) return;
    std::memcpy(scratch, at(i), size);
    std::memcpy(at(i), at(j), size);
    std::memcpy(at(j), scratch, size);
  };
  set_decurse();
  int cursor = 0;
  long capacity = 250;
  auto* stack = static_cast<long*>(farzmalloc(sizeof(long) * static_cast<DWORD>(capacity)));
  long top = 0;
  long lo = first, hi = last;
  for (;;) {
    while (lo < hi) {
      // Partition around the highest element.
      long i = lo, j = hi - 1;
      for (;;) {
        while (i < hi && compare(at(i), at(hi)) < 0) ++i;
        while (j > i && compare(at(j), at(hi)) > 0) --j;
        if (i >= j) break;
        swap(i, j);
        ++i;
        --j;
      }
      // Puts the pivot in its final place. Keys 3 1 2 have pivot 2: 3 and 1 are swapped, i stops
      // at 3, and this swap gives 1 2 3. Equal elements may change their order, so the sort isn't
      // stable.
      swap(i, hi);
      cursor = toggle_cursor(cursor);
      // Go on with the smaller part; keep the larger one.
      long slo = lo, shi = i - 1, llo = i + 1, lhi = hi;
      // Stacking the larger part bounds the depth to about log2 of the element count: a million
      // rows need some 20 pairs, or 40 of the 250 entries.
      if (shi - slo > lhi - llo) std::swap(slo, llo), std::swap(shi, lhi);
      if (llo < lhi) {
        if (stack && top + 2 > capacity) {
          auto* grown =
              static_cast<long*>(farzrealloc(stack, sizeof(long) * static_cast<DWORD>(capacity),
                                             sizeof(long) * static_cast<DWORD>(capacity + 50)));
          if (grown) {
            stack = grown;
            capacity += 50;
          }
        }
        if (stack && top + 2 <= capacity) {
          stack[top++] = llo;
          stack[top++] = lhi;
        } else {
          // The larger part stays unsorted; every row stays in the table.
          AfxMessageBox(LoadMsgStr(kStrOutOfMemory), MB_OK | MB_ICONEXCLAMATION);
        }
      }
      lo = slo;
      hi = shi;
    }
    if (top == 0) break;
    // Popped in the reverse of the order pushed, upper bound first.
    hi = stack[--top];
    lo = stack[--top];
  }
  farzfree(stack);
  end_decurse();
}

void rpt_sort_rows(sRptTable* t, const int* list) {
  if (!t || !list || list[0] == -1 || t->nrows <= 0 || !t->rows) return;
  g_sortTable = t;
  g_sortList = list;
  sRptRow* scratch = nullptr;
  // Only row pointers move, so one pointer is enough as scratch and the rows themselves stay where
  // they are in memory.
  qsort_elements(t->rows, 0, t->nrows - 1, sizeof(sRptRow*), CompareSlots, &scratch);
  g_sortTable = nullptr;
  g_sortList = nullptr;
}

// --- output ---

void report_file_open_error(const char* path) {
  AfxMessageBox(LoadMsgStr1(kStrCouldntOpenReportFile, path ? path : ""),
                MB_OK | MB_ICONEXCLAMATION);
}

int rpt_output_delimited(sRptTable* t, const int* list, const char* path, std::FILE* open,
                         int print, int mode, HWND parent, int append) {
  if (!t || !list) return print;
  ReportFile file;
  // An already open stream wins over the path. With neither, the writes do nothing and only
  // printing or DDE remains.
  if (open) {
    file.Adopt(open);
  } else if (path) {
    if (!file.Open(path, append != 0)) {
      report_file_open_error(path);
      return print;
    }
    if (append) file.Write("\n\n\n*************************************************\n\n");
  }
  set_decurse();
  const char* sep = rpt_separator(mode);
  pm::reports::ReportDdeHost& dde = pm::reports::CurrentReportDdeHost();
  void* conversation = nullptr;
  int count = 0;
  while (list[count] != -1) ++count;
  if (mode == kRptModeDde) {
    conversation = dde.open();
    // The steps stop at the first failure, and a conversation that was opened is still closed. The
    // extra row announced is for the titles. This is the one exit that returns 0 instead of print.
    if (!conversation || !dde.connect(conversation, parent) ||
        !dde.beginTable(conversation, count, static_cast<int>(t->nrows) + 1)) {
      if (conversation) dde.close(conversation);
      end_decurse();
      return 0;
    }
  }
  // Header.
  if (mode == kRptModeLabeled) {
    // Labeled output has no title row because each cell carries its own title; a diagram report
    // gets a heading with page and name instead.
    if (g_in_dgr_rpt && g_dgr_of_rpt) {
      char* page = mk_page_no(g_dgr_of_rpt);
      char* name = mk_dgr_name(g_dgr_of_rpt);
      const std::string heading =
          LoadMsgStr2(kStrReportDiagram, page ? page : "", name ? name : "");
      farzfree(page);
      farzfree(name);
      file.Write(heading.c_str());
      file.Write("\n\n");
      if (print) {
        pr_append(heading.c_str());
        pr_appendCR();
        pr_appendCR();
        pr_startbody();
      }
    }
  } else if (mode == kRptModeDde) {
    for (int i = 0; i < count; ++i) {
      const char* title = rpt_column_title(t, list[i]);
      dde.sendCell(conversation, title ? title : "", 1);
    }
  } else {
    char* header = nullptr;
    for (int i = 0; i < count; ++i) {
      if (i > 0) header = AppendStr(header, sep);
      const char* title = rpt_column_title(t, list[i]);
      header = AppendStr(header, title ? title : "");
    }
    header = AppendCR(header);
    if (g_keepcolhdrs) {
      file.Write(header);
      if (print) pr_append(header);
    }
    farzfree(header);
  }
  // Rows.
  int written = 0;
  int cursor = 0;
  for (LONG r = 0; r < t->nrows; ++r) {
    sRptRow* row = t->rows ? t->rows[r] : nullptr;
    if (!row) continue;
    for (int i = 0; i < count; ++i) {
      const int c = list[i];
      // Delimited modes write the separator even before an empty cell, as in "a,,c", so later
      // values stay in their columns. Labeled cells bring their own separator.
      if (mode != kRptModeLabeled && mode != kRptModeDde && i > 0) {
        file.Write(sep);
        if (print) pr_append(sep);
      }
      char* text = rpt_cell_text(t, c, rpt_get_cell(c, row), 0);
      if (mode == kRptModeLabeled) {
        // An empty value is left out together with its label and line break, so labeled rows can
        // differ in length.
        if (tvrstr_is_empty(text)) {
          farzfree(text);
          continue;
        }
        const char* title = rpt_column_title(t, c);
        char* cell = AppendStr(nullptr, sep);
        cell = AppendStr(cell, title ? title : "");
        cell = AppendStr(cell, LoadMsgStr(kStrColonSpace2));
        cell = AppendStr(cell, text);
        farzfree(text);
        text = cell;
      }
      if (mode == kRptModeDde) {
        // A refused cell ends the whole report: the conversation is closed without endTable, and
        // the remaining rows are not sent.
        if (!dde.sendCell(conversation, text ? text : "", 0)) {
          farzfree(text);
          AfxMessageBox(LoadMsgStr(kStrDDETransferAborted), MB_OK | MB_ICONEXCLAMATION);
          dde.close(conversation);
          end_decurse();
          return print;
        }
      } else {
        file.Write(text);
        if (print && text) PrintWrapped(text);
      }
      farzfree(text);
    }
    if (mode != kRptModeDde) {
      file.Write("\n");
      if (print) pr_appendCR();
    }
    if (++written % 5 == 0) cursor = toggle_cursor(cursor);
  }
  // Write only records failures, so an incomplete file is reported here. A stream passed in by the
  // caller is not checked.
  if (!open && path && !file.Close()) report_file_open_error(path);
  if (mode == kRptModeDde) {
    dde.endTable(conversation);
    dde.close(conversation);
  }
  end_decurse();
  return print;
}

int rpt_output_columns(sRptTable* t, const int* list, const char* path, int print) {
  if (!t || !list) return print;
  ReportFile file;
  if (path && !file.Open(path, false)) {
    report_file_open_error(path);
    return print;
  }
  set_decurse();
  int count = 0;
  while (list[count] != -1) ++count;
  // Titles, underline, empty line.
  std::vector<char*> cells(static_cast<size_t>(count), nullptr);
  for (int i = 0; i < count; ++i) {
    const char* title = rpt_column_title(t, list[i]);
    // WrappedRow changes carriage returns in the text it is given, so it gets a copy and the
    // column's title stays intact.
    cells[static_cast<size_t>(i)] = title ? HeapCopyN(title, std::strlen(title)) : nullptr;
  }
  WrappedRow(t, list, cells, file, print);
  for (char* c : cells) farzfree(c);
  std::string underline;
  std::string printed;
  for (int i = 0; i < count; ++i) {
    const sRptColumn* col = ColumnOf(t, list[i]);
    const std::string bar(static_cast<size_t>(std::max<LONG>(0, col ? col->width : 0)), '_');
    // Separators follow the same rule as in WrappedRow, tabs in the file and gaps or tabs in
    // print, so the bars line up with the cells below.
    underline += bar + "\t";
    printed += bar;
    printed += g_inrptfn == 2 ? std::string(static_cast<size_t>(rpt_column_gap(t, list, i)), ' ')
                              : std::string("\t");
  }
  underline += "\n";
  file.Write(underline.c_str());
  if (print) {
    pr_append(printed.c_str());
    pr_appendCR();
    pr_startbody();
  }
  file.Write("\n");
  if (print) pr_appendCR();
  // Rows.
  int written = 0;
  int cursor = 0;
  for (LONG r = 0; r < t->nrows; ++r) {
    sRptRow* row = t->rows ? t->rows[r] : nullptr;
    if (!row) continue;
    for (int i = 0; i < count; ++i)
      cells[static_cast<size_t>(i)] = rpt_cell_text(t, list[i], rpt_get_cell(list[i], row), 0);
    WrappedRow(t, list, cells, file, print);
    for (char*& c : cells) c = static_cast<char*>(farzfree(c));
    // An empty line sets rows apart, since one row may wrap over several lines.
    file.Write("\n");
    if (print) pr_appendCR();
    if (++written % 5 == 0) cursor = toggle_cursor(cursor);
  }
  if (path && !file.Close()) report_file_open_error(path);
  end_decurse();
  return print;
}
