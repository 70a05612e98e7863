#include "reports/reportnav/export/core/export_targets.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "reports/reportnav/print/core/print_parts.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/utilities.h"

namespace pm::reportnav {

namespace {
// The bytes that make a field quoted: controls, the comma and the quote.
constexpr std::array<unsigned char, 256> kQuoted = [] {
  std::array<unsigned char, 256> t{};
  for (int c = 1; c < 0x20; ++c) t[static_cast<size_t>(c)] = 1;
  t[static_cast<unsigned char>(',')] = 1;
  t[static_cast<unsigned char>('"')] = 1;
  return t;
}();

// Whether any byte of the word is a control, a comma or a quote (bytes
// below 0x20 or equal to 0x2C or 0x22), all bytes at once.
template <class W>
bool HasSpecialByte(W x) {
  constexpr W kOnes = ~W{0} / 255;
  constexpr W kHigh = kOnes * 0x80;
  const W comma = x ^ (kOnes * ',');
  const W quote = x ^ (kOnes * '"');
  return ((((x - kOnes * 0x20) & ~x) | ((comma - kOnes) & ~comma) | ((quote - kOnes) & ~quote)) &
          kHigh) != 0;
}

// Copies n bytes of a field and answers whether it wants quotes. Fields are
// short: they go in words, the last word overlapping the one before, so no
// byte outside the field is read or written.
bool CopyField(const char* from, size_t n, char* to) {
  if (n >= 8) {
    bool special = false;
    uint64_t word;
    size_t k = 0;
    for (; k + 8 <= n; k += 8) {
      std::memcpy(&word, from + k, 8);
      special |= HasSpecialByte(word);
      std::memcpy(to + k, &word, 8);
    }
    if (k < n) {
      std::memcpy(&word, from + n - 8, 8);
      special |= HasSpecialByte(word);
      std::memcpy(to + n - 8, &word, 8);
    }
    return special;
  }
  if (n >= 4) {
    uint32_t first, last;
    std::memcpy(&first, from, 4);
    std::memcpy(&last, from + n - 4, 4);
    std::memcpy(to, &first, 4);
    std::memcpy(to + n - 4, &last, 4);
    return HasSpecialByte(first | (uint64_t{last} << 32));
  }
  unsigned char special = 0;
  for (size_t k = 0; k < n; ++k) {
    special |= kQuoted[static_cast<unsigned char>(from[k])];
    to[k] = from[k];
  }
  return special != 0;
}
}  // namespace

CCsvTarget::CCsvTarget() : CLocalExportTarget("CSV") {
  defaultExt_ = LoadBrowserString(kStrCsvExtension);
  filter_ = LoadBrowserString(kStrCsvFileFilter);
  description_ = LoadBrowserString(kStrCsvTargetDescription);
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
  if (const KWBRRC r = CLocalExportTarget::BeginExport(job, options, title); r != KWBR_OK) return r;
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

KWBRRC CCsvTarget::SendRow(const print::ExportCell* cells, size_t count) {
  // Links, values, cell attributes and row and cell states leave nothing in
  // a comma-separated file; outside a table (items) the events take their
  // own way.
  if (HasCallback() || !IsInState(kInTable) || !cell_.empty())
    return CLocalExportTarget::SendRow(cells, count);
  columnIndex_ = 0;
  const bool suppress = !ShowsRepeatedValues();
  if (ToClipboard()) {
    // On the clipboard each field is a piece.
    for (size_t i = 0; i < count; ++i) {
      const print::ExportCell& cell = cells[i];
      const bool empty = ((cell.flags & 2) && suppress) || cell.text == nullptr;
      const std::string_view field =
          empty ? std::string_view() : std::string_view(cell.text, cell.length);
      if (NeedsQuotes(field))
        WriteText(Field(std::string(field)));
      else
        WriteText(field);
      if (++columnIndex_ >= columnCount_) columnIndex_ = 0;
    }
  } else if (count > 0) {
    // To a file the row's fields go out as one piece (the line's indent
    // comes before the first): the fields are copied into place in one
    // pass that also finds those that want quotes.
    const bool commas = ToFile();
    size_t size = commas ? count : 0;  // room for the commas
    for (size_t i = 0; i < count; ++i)
      if (cells[i].text != nullptr) size += cells[i].length;
    row_.resize(size);
    char* out = row_.data();
    // Kept in locals: the bytes written could otherwise be the members.
    LONG column = 0;
    const LONG columns = columnCount_;
    for (size_t i = 0; i < count; ++i) {
      const print::ExportCell& cell = cells[i];
      const char* const text = cell.text;
      const size_t length = cell.length;
      const bool empty = ((cell.flags & 2) && suppress) || text == nullptr;
      if (!empty) {
        if (!CopyField(text, length, out)) {
          out += length;
        } else {
          // A quoted field is longer: the row is built on from here.
          const size_t at = static_cast<size_t>(out - row_.data());
          const std::string field = Field(std::string(cell.text, cell.length));
          row_.resize(row_.size() + field.size() - cell.length);
          out = row_.data() + at;
          std::memcpy(out, field.data(), field.size());
          out += field.size();
        }
      }
      // A comma follows every field but the table's last column.
      if (++column >= columns)
        column = 0;
      else if (commas)
        *out++ = ',';
    }
    columnIndex_ = column;
    WriteText(std::string_view(row_.data(), static_cast<size_t>(out - row_.data())));
  }
  if (count > 0) SetValue(&cells[count - 1].value);
  NewLine();
  return KWBR_OK;
}

KWBRRC CCsvTarget::WriteItemText(const char* text) {
  WriteText(text != nullptr ? text : "");
  return KWBR_OK;
}

}  // namespace pm::reportnav
