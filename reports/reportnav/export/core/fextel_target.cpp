/*
 * Collects an export's headings and cells in a scratch result table, then turns that table into
 * one binary file in memory and writes it out. BeginExport opens the output and creates the table,
 * headings add columns, and cells fill one row at a time. EndExport encodes the table, frees it,
 * writes the bytes and starts the configured program. A table handle of 0 means no export is
 * collecting, and the heading, row and cell calls then store nothing in a table.
 */
#include <cstring>

#include "platform/core/process.h"
#include "reports/reportnav/export/core/export_targets.h"
#include "reports/reportnav/print/core/print_job.h"
#include "reports/reportnav/report/core/report.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/message.h"

namespace pm::reportnav {
namespace {

constexpr DWORD kMaxRows = 65535;
constexpr size_t kMaxName = 255;
constexpr size_t kMaxText = 65535;
constexpr WORD kMaxWidth = 32;

void Put16(std::string& out, unsigned v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}
// Both helpers write the low byte first whatever the machine's own order: 0x00010002 becomes the
// bytes 02 00 01 00.
void Put32(std::string& out, DWORD v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

size_t CellLength(HRTMROW row, int col) {
  const char* text = rtm_row_val(col, row).AsText();
  return text != nullptr ? std::strlen(text) : 0;
}

}  // namespace

// Checks and measures the whole table before the first byte is appended, so a refused table leaves
// the output empty. The table stays the caller's to delete.
bool BuildReportWriterFile(HRTM table, std::string& bytes) {
  bytes.clear();
  const int columns = rtm_get_ncols(table);
  const DWORD rows = rtm_get_nrows(table);
  // Lengths beyond the format's fields would be written cut with the data
  // whole, which no reader can follow: such a result is refused.
  if (columns < 0 || columns > 0xFFFF || rows > kMaxRows) return false;
  for (int c = 0; c < columns; ++c) {
    const char* name = rtm_col_name(table, c);
    if (name != nullptr && std::strlen(name) > kMaxName) return false;
  }
  std::vector<WORD> widths(columns, 0);
  std::vector<DWORD> sizes(rows, 0);
  for (DWORD r = 0; r < rows; ++r) {
    const HRTMROW row = rtm_nth_row(table, r);
    for (int c = 0; c < columns; ++c) {
      const size_t n = CellLength(row, c);
      if (n > kMaxText) return false;
      // The stored width is that of the longest value, capped at 32; the name does not count.
      // Longest values of 5 and 40 bytes give widths 5 and 32, while the values themselves are
      // written whole.
      if (n > widths[c]) widths[c] = static_cast<WORD>(n > kMaxWidth ? kMaxWidth : n);
      // Each cell takes a two-byte length and its text, so a row holding "ab" and an empty value
      // takes 4 + 2 = 6 bytes. This must match the cell loop at the end, or the row offsets point
      // to the wrong places.
      sizes[r] += static_cast<DWORD>(2 + n);
    }
  }
  bytes += "KPZN";
  Put16(bytes, 0x0200);
  Put16(bytes, static_cast<unsigned>(columns));
  Put32(bytes, rows);
  bytes += '\0';
  Put16(bytes, 0);
  for (int c = 0; c < columns; ++c) {
    const char* name = rtm_col_name(table, c);
    const size_t n = name != nullptr ? std::strlen(name) : 0;
    Put16(bytes, widths[c]);
    bytes += static_cast<char>(14);
    // The length has one byte here, which is why longer names were refused above.
    bytes += static_cast<char>(n);
    bytes.append(name != nullptr ? name : "", n);
  }
  // Offsets count from the start of the row data, not of the file: rows of 6, 9 and 4 bytes give
  // 0, 6 and 15.
  DWORD offset = 0;
  for (DWORD r = 0; r < rows; ++r) {
    Put32(bytes, offset);
    offset += sizes[r];
  }
  for (DWORD r = 0; r < rows; ++r) {
    const HRTMROW row = rtm_nth_row(table, r);
    for (int c = 0; c < columns; ++c) {
      const char* text = rtm_row_val(c, row).AsText();
      const size_t n = text != nullptr ? std::strlen(text) : 0;
      Put16(bytes, static_cast<unsigned>(n));
      bytes.append(text != nullptr ? text : "", n);
    }
  }
  return true;
}

CFextelTarget::CFextelTarget() : CLocalExportTarget("Fextel") {
  defaultExt_ = "kwd";
  filter_ = LoadBrowserString(kStrFextelFileFilter);
  description_ = LoadBrowserString(kStrFextelTargetDescription);
  allowsClipboard_ = false;
  allowsSuppression_ = false;
  presentations_ = kPresentTabular;
  Reset();
}

CFextelTarget::~CFextelTarget() {
  if (scratch_ != 0) rtm_delete(scratch_);
}

// Also run by the constructor, where the handle is still 0 and there is nothing to delete.
void CFextelTarget::Reset() {
  CLocalExportTarget::Reset();
  if (scratch_ != 0) rtm_delete(scratch_);
  scratch_ = 0;
  row_ = 0;
  cell_.clear();
  column_ = 0;
}

KWBRRC CFextelTarget::BeginExport(print::CPrintJob* job, DWORD options, const char* title) {
  if (const KWBRRC r = CLocalExportTarget::BeginExport(job, options, title); r != KWBR_OK) return r;
  if (!OpenOutputFile()) return KWBR_FAILED;
  report::CReport* report = job != nullptr ? job->Report() : nullptr;
  const int columns = report != nullptr ? static_cast<int>(report->GetColumnCount()) : 0;
  scratch_ = rtm_create("Fextel Scratch", 64, columns);
  row_ = 0;
  cell_.clear();
  return KWBR_OK;
}

KWBRRC CFextelTarget::Heading(const char* text, LONG, DWORD) {
  if (scratch_ != 0) rtm_col_add(scratch_, RTM_COL_STRING, text != nullptr ? text : "");
  return KWBR_OK;
}

KWBRRC CFextelTarget::BeginRow() {
  if (scratch_ != 0) row_ = rtm_row_add(scratch_);
  column_ = 0;
  return KWBR_OK;
}

KWBRRC CFextelTarget::WriteCellText(const char* text) {
  if (text != nullptr) cell_ += text;
  return KWBR_OK;
}

// Stores the pieces gathered by WriteCellText as one value. A cell beyond the table's columns is
// dropped but still counted, and the text is cleared either way so that it cannot run into the
// next cell.
KWBRRC CFextelTarget::EndCell() {
  if (scratch_ != 0 && row_ != 0 && column_ < rtm_get_ncols(scratch_))
    rtm_row_set(scratch_, row_, column_, RtmValue::Text(cell_.c_str()));
  ++column_;
  cell_.clear();
  return KWBR_OK;
}

KWBRRC CFextelTarget::EndExport() {
  if (scratch_ == 0) return CLocalExportTarget::EndExport();
  std::string bytes;
  const bool fits = BuildReportWriterFile(scratch_, bytes);
  rtm_delete(scratch_);
  scratch_ = 0;
  if (!fits) {
    AbandonOutput();
    CMessage(
        "The result is too large for a Fextel data file (at most 65535 rows, column names "
        "of 255 bytes and values of 65535 bytes).",
        kMessageError, kStyleOk)
        .Display();
    CLocalExportTarget::EndExport();
    return KWBR_FAILED;
  }
  // The path is copied before the output is finished and the base class ends the export, as the
  // program start below still needs it.
  const std::string path = OutputPath();
  WriteRaw(bytes);
  const bool written = FinishOutput();
  CLocalExportTarget::EndExport();
  if (!written) return KWBR_FAILED;
  // The report writer is a program of its own that the settings name; it
  // starts with the data file as its one argument.
  const std::string program = BrowserApp().GetProfileString(kReportWriterKey);
  // Reached only once the file is complete. With no program configured the export still succeeds,
  // and the result of the start is not looked at.
  if (!program.empty()) platform::SpawnProgram(program, {path});
  return KWBR_OK;
}

}  // namespace pm::reportnav
