/*
 * Turns delimited text into fields and back, steered by a DelimitedFormat. Reading runs from
 * ReadDelimitedFile through CutRecords and CutFields, which hands its fields to CleanField;
 * writing runs from AppendRecord through AppendField to FieldText. ApplyExtensionRule changes the
 * format, so it has to come before the text is cut. The functions keep no state between calls, so
 * reader and writer agree only when given matching settings.
 */
#include "modelstudio/exchange/core/delimited_text.h"

#include <cctype>
#include <fstream>
#include <iterator>

#include "platform/core/trim.h"
#include "platform/core/winpath.h"

namespace pm::exchange {
namespace {

// The suffix has to be in lower case, since only the text's characters are lowered.
bool EndsWithNoCase(const std::string& text, const char* suffix) {
  const std::size_t n = std::char_traits<char>::length(suffix);
  if (text.size() < n) return false;
  for (std::size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(text[text.size() - n + i])) != suffix[i])
      return false;
  return true;
}

}  // namespace

bool DelimitedFormat::SetFieldDelimiter(const std::string& text) {
  if (text.empty() || text == fieldDelimiter) return false;
  // Further characters are dropped: the text ";x" sets ";".
  fieldDelimiter = text.substr(0, 1);
  return true;
}

bool DelimitedFormat::SetSubFieldDelimiter(const std::string& text) {
  if (text.empty() || text == subFieldDelimiter) return false;
  subFieldDelimiter = text.substr(0, 1);
  return true;
}

void DelimitedFormat::SetTextQualifier(char c) { textQualifier = c ? std::string(1, c) : ""; }

void ApplyExtensionRule(const std::string& path, DelimitedFormat& format) {
  if (EndsWithNoCase(path, ".csv")) {
    format.fieldDelimiter = ",";
    // Compared after the new field delimiter is set, so a clash it causes is caught: a comma
    // between sub-fields turns into a line feed for .csv, while a semicolon stays.
    if (format.subFieldDelimiter == format.fieldDelimiter) format.subFieldDelimiter = "\n";
  } else if (EndsWithNoCase(path, ".txt")) {
    format.fieldDelimiter = "\t";
    if (format.subFieldDelimiter == format.fieldDelimiter) format.subFieldDelimiter = ",";
  }
}

bool ReadDelimitedFile(const std::string& path, std::string& text) {
  text.clear();
  // Binary mode keeps the bytes as they are, so CutRecords can tell CR LF from a lone CR or LF.
  std::ifstream in(pm::platform::ResolvePath(path), std::ios::binary);
  if (!in) return false;
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  const std::size_t nul = text.find('\0');
  if (nul != std::string::npos) text.resize(nul);
  return true;
}

std::vector<std::string> CutRecords(std::string_view text, const DelimitedFormat& format) {
  std::vector<std::string> records;
  const bool skipEmpty = !format.textQualifier.empty();
  // An empty record delimiter counts as CR LF, so the search below never looks for an empty text,
  // which would match at the same place without end.
  const bool crlf = format.recordDelimiter.empty() || format.recordDelimiter == "\r\n";
  if (crlf && text.find("\r\n") == std::string_view::npos &&
      text.find_first_of("\r\n") != std::string_view::npos) {
    // A file without a single CR LF ends its lines with LF alone (as the
    // editors of this platform write) or with CR alone: that character ends
    // the records, except inside a qualified value, whose line breaks are
    // its own.
    const char end = text.find('\n') != std::string_view::npos ? '\n' : '\r';
    const char q = skipEmpty ? format.textQualifier[0] : '\0';
    bool quoted = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      // A doubled qualifier flips the state twice and so leaves it unchanged. With LF line ends, a
      // value "a, line feed, b" between qualifiers stays in one record.
      if (skipEmpty && text[i] == q) quoted = !quoted;
      if (text[i] != end || quoted) continue;
      if (i > start || !skipEmpty) records.emplace_back(text.substr(start, i - start));
      start = i + 1;
    }
    if (start < text.size()) records.emplace_back(text.substr(start));
    return records;
  }
  // Here the delimiter cuts wherever it stands, inside a qualified value too; a lone LF in a value
  // survives when CR LF is the delimiter.
  const std::string_view end =
      crlf ? std::string_view("\r\n") : std::string_view(format.recordDelimiter);
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = text.find(end, start);
    if (at == std::string_view::npos) break;
    if (at > start || !skipEmpty) records.emplace_back(text.substr(start, at - start));
    start = at + end.size();
  }
  if (start < text.size()) records.emplace_back(text.substr(start));
  return records;
}

// The order counts: blanks go first so that the enclosing qualifiers stand at the ends, and these
// go before doubled ones are joined. The field "say ""hi""" gives say "hi".
std::string CleanField(std::string_view field, const DelimitedFormat& format) {
  std::string_view t = pm::platform::TrimView(field, pm::platform::kWhiteSpace);
  std::string out;
  if (!format.textQualifier.empty()) {
    const char q = format.textQualifier[0];
    // The size test keeps a lone qualifier from serving as both ends of a pair.
    if (t.size() > 1 && t.front() == q && t.back() == q) t = t.substr(1, t.size() - 2);
    out.reserve(t.size());
    for (std::size_t i = 0; i < t.size(); ++i) {
      out += t[i];
      if (t[i] == q && i + 1 < t.size() && t[i + 1] == q) ++i;
    }
  } else {
    out.assign(t);
  }
  if (!format.subFieldDelimiter.empty()) {
    const char sub = format.subFieldDelimiter[0];
    if (sub != '\n')
      for (char& c : out)
        if (c == sub) c = '\n';
  }
  return out;
}

std::vector<std::string> CutFields(std::string_view record, const DelimitedFormat& format) {
  std::vector<std::string> fields;
  const char delimiter = format.fieldDelimiter.empty() ? ',' : format.fieldDelimiter[0];
  const bool qualified = !format.textQualifier.empty();
  const char q = qualified ? format.textQualifier[0] : '\0';
  // One pass: each field starts after the previous delimiter and counts its
  // qualifiers afresh, so nothing is scanned twice.
  std::size_t start = 0;
  unsigned qualifiers = 0;
  for (std::size_t i = 0; i < record.size(); ++i) {
    const char c = record[i];
    // In "a,b",c the first comma comes after one qualifier and is text; the second comes after two
    // and ends the field.
    if (c == delimiter && (!qualified || qualifiers % 2 == 0)) {
      fields.push_back(CleanField(record.substr(start, i - start), format));
      start = i + 1;
      qualifiers = 0;
    } else if (qualified && c == q) {
      ++qualifiers;
    }
  }
  // Runs for an empty record too, which so gives one empty field.
  const std::string_view rest = record.substr(start);
  if (rest.size() > 1)
    fields.push_back(CleanField(rest, format));
  else
    fields.emplace_back(rest);
  return fields;
}

std::string FieldText(std::string_view text, bool listValue, const DelimitedFormat& format) {
  const char delimiter = format.fieldDelimiter.empty() ? ',' : format.fieldDelimiter[0];
  const char sub = format.subFieldDelimiter.empty() ? '\n' : format.subFieldDelimiter[0];
  const bool qualified = !format.textQualifier.empty();
  const char q = qualified ? format.textQualifier[0] : '\0';
  std::string out;
  out.reserve(text.size() + 2);
  if (qualified) out += q;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    // List items first take the sub-field delimiter, then the CRs go.
    if (listValue && c == '\n' && (i == 0 || text[i - 1] != '\r')) c = sub;
    if (c == '\r') continue;
    if (qualified) {
      out += c;
      if (c == q) out += q;
    } else {
      // Without a qualifier nothing would protect these characters, and they would break the value
      // into further fields or lines.
      out += (c == '\n' || c == delimiter) ? ' ' : c;
    }
  }
  if (qualified) out += q;
  return out;
}

void AppendField(std::string& out, std::string_view text, bool listValue,
                 const DelimitedFormat& format) {
  out += FieldText(text, listValue, format);
  out += format.fieldDelimiter.empty() ? ',' : format.fieldDelimiter[0];
}

void AppendRecord(std::string& out, const std::vector<std::string>& fields,
                  const std::vector<bool>& listValues, const DelimitedFormat& format) {
  for (std::size_t i = 0; i < fields.size(); ++i)
    AppendField(out, fields[i], i < listValues.size() && listValues[i], format);
  // The last field has its delimiter as well, so a and b are written as "a","b", and CutFields
  // reads three fields back, the third empty. The record end is CR LF whatever recordDelimiter
  // says.
  out += "\r\n";
}

}  // namespace pm::exchange
