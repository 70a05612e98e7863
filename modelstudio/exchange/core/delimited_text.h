#pragma once
// The delimited text of dictionaries: one dictionary per file, records
// ended by CR LF, fields separated by a field delimiter, an optional text
// qualifier around values and a sub-field delimiter between the items of a
// list value. The grids of the import and export wizards call these plain
// functions; the format itself lives here alone.
#include <string>
#include <string_view>
#include <vector>

namespace pm::exchange {

// The format settings. Every delimiter is a text; the field and sub-field
// delimiters are always exactly one character (the setters ignore an empty
// text), the qualifier is one character or empty for none.
struct DelimitedFormat {
  std::string recordDelimiter = "\r\n";
  std::string fieldDelimiter = ",";
  std::string subFieldDelimiter = "\n";
  std::string textQualifier = "\"";

  // Both ignore an empty text and answer whether the setting changed.
  bool SetFieldDelimiter(const std::string& text);
  bool SetSubFieldDelimiter(const std::string& text);
  // 0 gives no qualifier.
  void SetTextQualifier(char c);
};

// The extension rule, applied once when a file is opened for reading:
// ".csv" (any case) reads comma-separated with line-feed sub-fields, ".txt"
// tab-separated with comma sub-fields (the sub-field delimiter moves only
// when it equals the new field delimiter); other extensions keep the format.
void ApplyExtensionRule(const std::string& path, DelimitedFormat& format);

// The whole file up to its first NUL byte; false (and an empty text) when it
// cannot be opened.
bool ReadDelimitedFile(const std::string& path, std::string& text);

// The text cut at every CR LF. With a qualifier set, empty records are
// skipped; without one they are kept. A rest after the last CR LF that is
// not empty is the last record. A text that holds no CR LF at all is cut at
// every LF (or, when it has none, every CR) outside a qualified value.
std::vector<std::string> CutRecords(std::string_view text, const DelimitedFormat& format);

// One record cut into cleaned fields, the rest after the last field
// delimiter included (so a record that ends with a delimiter gives one
// empty field more). A field delimiter counts only while the qualifiers seen
// since the field began are even; an unmatched qualifier so takes the rest
// of the record.
std::vector<std::string> CutFields(std::string_view record, const DelimitedFormat& format);

// The cleaning of one field: blanks trimmed, one pair of enclosing
// qualifiers removed, doubled qualifiers made single, every sub-field
// delimiter made a line feed.
std::string CleanField(std::string_view field, const DelimitedFormat& format);

// The text of one field as it is written. A list value holds its items separated by line feeds;
// each line feed that no CR precedes becomes the sub-field delimiter. Then every CR goes; with a
// qualifier every qualifier is doubled and the whole text put between two;
// without one every line feed and field delimiter character becomes a blank.
std::string FieldText(std::string_view text, bool listValue, const DelimitedFormat& format);
// The same followed by the field delimiter.
void AppendField(std::string& out, std::string_view text, bool listValue,
                 const DelimitedFormat& format);

// A whole record: each field as AppendField writes it (list values where
// `listValues` says so; missing entries are plain), then CR LF.
void AppendRecord(std::string& out, const std::vector<std::string>& fields,
                  const std::vector<bool>& listValues, const DelimitedFormat& format);

}  // namespace pm::exchange
