#pragma once
// The report text output engine: a report table laid out as comma, tab,
// labeled or fixed-column text, written to a report file, to the print
// text buffer or (DDE table) to a word processor or spreadsheet; the row
// sort by a column list; and the column operations of a report table.
//
// Report files are text files of this platform's peers: each line feed is
// stored as carriage return and line feed, the carriage returns of the
// texts themselves are left out.
#include <cstdio>
#include <string>

#include "modelstudio/shell/core/report_tables.h"
#include "platform/core/wintypes.h"

struct sRptColumnSpec {
  DWORD type;
  const char* title;
  LONG width;
  const char* special;
  BYTE fill;
};

// Output modes of rpt_output_delimited.
inline constexpr int kRptModeComma = 0;
inline constexpr int kRptModeTab = 1;
inline constexpr int kRptModeLabeled = 2;
inline constexpr int kRptModeTab4 = 4;
inline constexpr int kRptModeDde = 6;

int rpt_column_count(const sRptTable* table);
LONG rpt_row_count(const sRptTable* table);
const char* rpt_column_title(const sRptTable* table, int column);
sRptRow* rpt_get_row(const sRptTable* table, LONG index);
void rpt_delete_row(sRptTable* table, LONG index);
void rpt_set_column_type(sRptTable* table, int column, DWORD type);
void rpt_set_column_title(sRptTable* table, int column, char* title);
void rpt_set_column_width(sRptTable* table, int column, LONG width);
void rpt_set_column_special_chars(sRptTable* table, int column, char* special);
void rpt_set_column_fill_char(sRptTable* table, int column, BYTE fill);
char* rpt_text_as_is(sRptTable* table, sRptCell value, int column, LONG extra);
char* rpt_dup_text_len(char* old, const char* text, int length);
char* rpt_dup_text(char* old, const char* text);
void rpt_define_columns_ex(sRptTable* table, int count, const sRptColumnSpec* specs,
                           const RptTextFn* textFns, const RptAuxFn* auxA, const RptAuxFn* auxB,
                           const RptFreeFn* freeFns);
void rpt_define_columns(sRptTable* table, int count, const sRptColumnSpec* specs,
                        const RptTextFn* textFns, const RptAuxFn* auxA, const RptAuxFn* auxB);

// The separator of a mode.
const char* rpt_separator(int mode);
// Blanks after listed column i: g_rptgaps, 1 between two columns narrower
// than 3.
int rpt_column_gap(const sRptTable* table, const int* list, int i);

void rpt_sort_rows(sRptTable* table, const int* list);
void qsort_elements(void* base, long first, long last, size_t size,
                    int (*compare)(const void*, const void*), void* scratch);

// Writes the table; path and open file may both be null. Answers the
// print flag, 0 when the DDE table could not be set up.
int rpt_output_delimited(sRptTable* table, const int* list, const char* path, std::FILE* open,
                         int print, int mode, HWND parent, int append);
int rpt_output_columns(sRptTable* table, const int* list, const char* path, int print);

void report_file_open_error(const char* path);

// A report file in text mode (LF stored as CR LF, CRs of the text left
// out) whose write and close results are kept: Close answers false when a
// write or the close failed.
class ReportFile {
 public:
  ReportFile() = default;
  ReportFile(const ReportFile&) = delete;
  ReportFile& operator=(const ReportFile&) = delete;
  ~ReportFile();
  bool Open(const char* path, bool append);
  void Adopt(std::FILE* file) { file_ = file, owned_ = false; }
  bool IsOpen() const { return file_ != nullptr; }
  void Write(const char* text);
  bool Close();
  bool Failed() const { return failed_; }

 private:
  std::FILE* file_ = nullptr;
  bool owned_ = false;
  bool failed_ = false;
};
