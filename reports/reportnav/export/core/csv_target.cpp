#include "reports/reportnav/export/core/export_targets.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/utilities.h"

namespace pm::reportnav {

CCsvTarget::CCsvTarget() : CLocalExportTarget("CSV") {
  defaultExt_ = LoadBrowserString(6249);
  filter_ = LoadBrowserString(6250);
  description_ = LoadBrowserString(6251);
  presentations_ = kPresentTabular;
  clipboardCommas_ = true;
  Reset();
}

bool CCsvTarget::NeedsQuotes(std::string_view text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == ',' || c == '"') return true;
  return false;
}

std::string CCsvTarget::Field(const std::string& text) {
  if (!NeedsQuotes(text)) return text;
  std::string field = text;
  QuoteCsvValue(field, kCsvBlankControls | kCsvKeepLineFeeds | kCsvQuoteComma | kCsvQuoteQuote |
                           kCsvQuoteLineFeed);
  return field;
}

KWBRRC CCsvTarget::BeginExport(print::CPrintJob* job, DWORD options, const char* title) {
  cell_.clear();
  if (const KWBRRC r = CLocalExportTarget::BeginExport(job, options, title); r != KWBR_OK)
    return r;
  return OpenOutputFile() ? KWBR_OK : KWBR_FAILED;
}

KWBRRC CCsvTarget::BeginTable(LONG rows, LONG columns) {
  CLocalExportTarget::BeginTable(rows, columns);
  columnCount_ = columns;
  columnIndex_ = 0;
  return KWBR_OK;
}

KWBRRC CCsvTarget::BeginHeadings() {
  columnIndex_ = 0;
  return KWBR_OK;
}

KWBRRC CCsvTarget::Heading(const char* text, LONG column, DWORD flags) {
  CLocalExportTarget::Heading(text, column, flags);
  if (!ExportsHeadings()) return KWBR_OK;
  if (ToFile() && columnIndex_ > 0) WriteText(",");
  // Headings are quoted as cells are: a comma in one would shift every column.
  WriteText(Field(text != nullptr ? text : ""));
  ++columnIndex_;
  return KWBR_OK;
}

KWBRRC CCsvTarget::EndHeadings() {
  if (ExportsHeadings()) NewLine();
  return KWBR_OK;
}

KWBRRC CCsvTarget::BeginRow() {
  columnIndex_ = 0;
  return KWBR_OK;
}

KWBRRC CCsvTarget::EndRow() {
  NewLine();
  return KWBR_OK;
}

KWBRRC CCsvTarget::WriteCellText(const char* text) {
  if (!SuppressesCell() && text != nullptr) cell_ += text;
  return KWBR_OK;
}

KWBRRC CCsvTarget::EndCell() {
  if (NeedsQuotes(cell_))
    WriteText(Field(cell_));
  else
    WriteText(cell_);
  ++columnIndex_;
  if (columnIndex_ >= columnCount_)
    columnIndex_ = 0;
  else if (ToFile())
    WriteText(",");
  cell_.clear();
  return KWBR_OK;
}

KWBRRC CCsvTarget::WriteItemText(const char* text) {
  WriteText(text != nullptr ? text : "");
  return KWBR_OK;
}

}  // namespace pm::reportnav
