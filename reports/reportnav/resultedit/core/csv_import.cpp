#include "reports/reportnav/resultedit/core/csv_import.h"

#include <cctype>
#include <cstring>
#include <limits>

#include "platform/core/codepage.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/message.h"
#include "reports/reportnav/shell/core/utilities.h"

namespace pm::reportnav::resultedit {
namespace {

constexpr const char* kRowNumberPrefix = "`<number>";
constexpr DWORD kCleanFlags = kCsvStripQuotes | kCsvUndoubleQuotes | kCsvCrLf;  // 0x184

enum class FieldEnd { None, Comma, CarriageReturn };

// True when the bytes are well-formed UTF-8 (no overlong forms, no
// surrogates, nothing beyond U+10FFFF).
bool IsUtf8(const std::string& text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  for (size_t i = 0; i < n;) {
    const unsigned char c = p[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t extra = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
      extra = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2;
      if (c == 0xE0) low = 0xA0;
      if (c == 0xED) high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3;
      if (c == 0xF0) low = 0x90;
      if (c == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    if (i + extra >= n) return false;
    if (p[i + 1] < low || p[i + 1] > high) return false;
    for (size_t k = 2; k <= extra; ++k)
      if (p[i + k] < 0x80 || p[i + k] > 0xBF) return false;
    i += extra + 1;
  }
  return true;
}

// Characters of a UTF-8 text (its bytes that do not continue a sequence).
size_t Utf8Length(const std::string& text) {
  size_t n = 0;
  for (char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

// Splits the text into records of cleaned fields.
class CsvScanner {
 public:
  // Called for each record; false stops the scan as failed.
  using RecordSink = std::function<bool(std::vector<std::string>& fields, size_t count)>;

  bool Scan(const CsvRead& read, const RecordSink& sink) {
    std::vector<char> buffer(kCsvBufferSize);
    for (;;) {
      const size_t n = read(buffer.data(), buffer.size());
      if (n == 0) break;
      for (size_t i = 0; i < n; ++i)
        if (!TakeFirst(buffer[i], sink)) return false;
    }
    // A file shorter than the mark gives back what it held for it.
    if (!ReplayHead(sink)) return false;
    return Finish(sink);
  }

  // The text is UTF-8: it began with the byte order mark, or every field
  // is well-formed UTF-8 and some field is not plain ASCII. Otherwise it is
  // taken as code page 1252 bytes.
  bool Utf8() const { return bom_ || (wellFormed_ && nonAscii_); }

 private:
  static constexpr char kBom[] = "\xEF\xBB\xBF";

  // The first bytes are held while they may be the byte order mark.
  bool TakeFirst(char c, const RecordSink& sink) {
    if (headDone_) return Take(c, sink);
    head_ += c;
    if (head_.size() <= 3 && head_.back() == kBom[head_.size() - 1]) {
      if (head_.size() == 3) {
        bom_ = true;
        head_.clear();
        headDone_ = true;
      }
      return true;
    }
    return ReplayHead(sink);
  }

  bool ReplayHead(const RecordSink& sink) {
    headDone_ = true;
    std::string held;
    held.swap(head_);
    for (char c : held)
      if (!Take(c, sink)) return false;
    return true;
  }

  bool Take(char c, const RecordSink& sink) {
    const bool open = quoted_ && !closed_;
    if (quoted_ && c == '"') {
      closed_ = !closed_;
      return Append(c);
    }
    if (quoted_) closed_ = false;
    if (!open && (c == ',' || c == '\r')) {
      EndField(c == ',' ? FieldEnd::Comma : FieldEnd::CarriageReturn);
      return true;
    }
    if (!open && c == '\n') {
      if (lastEnd_ == FieldEnd::CarriageReturn) {
        // What stands between the carriage return and the line feed is dropped.
        raw_.clear();
        quoted_ = closed_ = false;
      } else {
        // A bare line feed ends the record as CR LF does.
        EndField(FieldEnd::CarriageReturn);
      }
      return EndRecord(sink);
    }
    if (raw_.empty() && c == '"') {
      quoted_ = true;
      closed_ = false;
    }
    return Append(c);
  }

  bool Append(char c) {
    if (raw_.size() + 1 >= kCsvBufferSize) return false;  // the field does not fit the buffer
    raw_ += c;
    return true;
  }

  void EndField(FieldEnd end) {
    if (count_ == fields_.size()) fields_.emplace_back();
    std::string& field = fields_[count_++];
    field.swap(raw_);
    raw_.clear();
    if (wellFormed_) {
      for (char c : field)
        if (static_cast<unsigned char>(c) >= 0x80) {
          nonAscii_ = true;
          wellFormed_ = IsUtf8(field);
          break;
        }
    }
    if (field.find_first_of("\"\n") != std::string::npos) QuoteCsvValue(field, kCleanFlags);
    quoted_ = closed_ = false;
    lastEnd_ = end;
  }

  bool EndRecord(const RecordSink& sink) {
    const size_t count = count_;
    count_ = 0;
    lastEnd_ = FieldEnd::None;
    return sink(fields_, count);
  }

  bool Finish(const RecordSink& sink) {
    // Text after the last field end: the last record lacks its line end.
    if (!raw_.empty()) return false;
    // A last record ended by a carriage return or a comma alone is kept.
    if (lastEnd_ == FieldEnd::Comma) EndField(FieldEnd::CarriageReturn);
    if (count_ > 0) return EndRecord(sink);
    return true;
  }

  std::vector<std::string> fields_;
  size_t count_ = 0;
  std::string raw_;
  bool quoted_ = false;
  bool closed_ = false;
  FieldEnd lastEnd_ = FieldEnd::None;
  std::string head_;
  bool headDone_ = false;
  bool bom_ = false;
  bool wellFormed_ = true;
  bool nonAscii_ = false;
};

// A field as the table keeps it: code page 1252 bytes.
std::string TableText(const std::string& field, bool utf8) {
  return utf8 ? pm::cp1252::FromUtf8(field) : field;
}

struct ColumnGuess {
  std::string name;
  bool number = true;
  bool rowNumber = true;
  bool wrap = false;      // when the text is 1252 bytes
  bool wrapUtf8 = false;  // when it is UTF-8
};

bool AllDigits(const std::string& text) {
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// The value of a digit-only text, or -1 beyond 2147483647.
long long DigitValue(const std::string& text) {
  long long value = 0;
  for (char c : text) {
    value = value * 10 + (c - '0');
    if (value > std::numeric_limits<LONG>::max()) return -1;
  }
  return value;
}

LONG LeadingNumber(const std::string& text) {
  long long value = 0;
  size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (negative || (!text.empty() && text[0] == '+')) i = 1;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > 0xFFFFFFFFll) value &= 0xFFFFFFFFll;
  }
  return static_cast<LONG>(negative ? -value : value);
}

bool FirstPass(const CsvRead& read, HRTM* table) {
  std::vector<ColumnGuess> columns;
  DWORD records = 0;
  bool header = true;
  CsvScanner scanner;
  const bool scanned = scanner.Scan(read, [&](std::vector<std::string>& fields, size_t count) {
    if (header) {
      header = false;
      if (count == 0) return false;
      for (size_t i = 0; i < count; ++i) columns.push_back(ColumnGuess{fields[i]});
      return true;
    }
    if (count > columns.size()) return false;
    ++records;
    for (size_t i = 0; i < columns.size(); ++i) {
      ColumnGuess& column = columns[i];
      static const std::string kEmpty;
      const std::string& field = i < count ? fields[i] : kEmpty;
      const bool lineBreak = field.find('\r') != std::string::npos;
      if (lineBreak || field.size() > kCsvWrapLength) column.wrap = true;
      if (lineBreak || Utf8Length(field) > kCsvWrapLength) column.wrapUtf8 = true;
      long long value = -1;
      if (!field.empty()) {
        if (!AllDigits(field)) {
          column.number = false;
        } else {
          value = DigitValue(field);
          // Digits beyond the 32-bit range would wrap: the column is text.
          if (value < 0) column.number = false;
        }
      }
      if (value != static_cast<long long>(records)) column.rowNumber = false;
    }
    return true;
  });
  if (!scanned || columns.empty() || records == 0) return false;
  const bool utf8 = scanner.Utf8();
  const HRTM made = rtm_create("csv import", records, static_cast<int>(columns.size()));
  for (const ColumnGuess& column : columns) {
    std::string name = TableText(column.name, utf8);
    const bool wrap = utf8 ? column.wrapUtf8 : column.wrap;
    if (column.number && column.rowNumber) {
      name = kRowNumberPrefix + name;
    } else if (wrap && (name.empty() || name[0] != '+')) {
      name = "+" + name;
    }
    const int index =
        rtm_col_add(made, column.number ? RTM_COL_LONG : RTM_COL_STRING, name.c_str());
    rtm_col_init_null(made, index);
  }
  *table = made;
  return true;
}

bool SecondPass(const CsvRead& read, HRTM table) {
  const int columns = rtm_get_ncols(table);
  std::vector<bool> rowNumber(columns), number(columns);
  for (int i = 0; i < columns; ++i) {
    const char* name = rtm_col_name(table, i);
    rowNumber[i] = name != nullptr && std::strncmp(name, kRowNumberPrefix, 9) == 0;
    number[i] = rtm_col_type(table, i) != RTM_COL_STRING;
  }
  bool header = true;
  DWORD rows = 0;
  CsvScanner scanner;
  const bool scanned = scanner.Scan(read, [&](std::vector<std::string>& fields, size_t count) {
    if (header) {
      header = false;
      return true;
    }
    if (count > static_cast<size_t>(columns)) return false;
    const HRTMROW row = rtm_row_add(table);
    if (row == 0) return false;
    ++rows;
    for (size_t i = 0; i < count; ++i) {
      const std::string& field = fields[i];
      if (field.empty() || rowNumber[i]) continue;
      if (number[i]) {
        rtm_row_set(table, row, static_cast<int>(i), RtmValue::Number(LeadingNumber(field)));
      } else {
        rtm_row_set(table, row, static_cast<int>(i), RtmValue::Text(field.c_str()));
      }
    }
    return true;
  });
  if (!scanned || rows == 0) return false;
  // Whether the text is UTF-8 is known once all of it is read: the texts
  // kept as read are then turned into 1252.
  if (scanner.Utf8()) {
    for (HRTMROW row = rtm_nth_row(table, 0); row != 0; row = rtm_row_next(table, row))
      for (int i = 0; i < columns; ++i) {
        if (number[i] || rtm_is_null(i, row)) continue;
        const char* text = rtm_row_val(i, row).AsText();
        if (text == nullptr) continue;
        bool ascii = true;
        for (const char* c = text; *c != '\0' && ascii; ++c)
          ascii = static_cast<unsigned char>(*c) < 0x80;
        if (ascii) continue;
        const std::string converted = pm::cp1252::FromUtf8(text);
        rtm_row_set(table, row, i, RtmValue::Text(converted.c_str()));
      }
  }
  return true;
}

bool EqualsNoCase(const char* a, const char* b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b)
    if (std::tolower(static_cast<unsigned char>(*a)) !=
        std::tolower(static_cast<unsigned char>(*b)))
      return false;
  return *a == *b;
}

bool HasCsvExtension(const std::string& path) {
  const size_t dot = path.rfind('.');
  const size_t slash = path.find_last_of("/\\");
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
  return EqualsNoCase(path.c_str() + dot + 1, "csv");
}

}  // namespace

bool ReadCsvData(const CsvRead& read, HRTM* table) {
  if (table == nullptr) return false;
  if (*table == 0) return FirstPass(read, table);
  if (SecondPass(read, *table)) return true;
  rtm_delete(*table);
  *table = 0;
  return false;
}

BOOL ReadCsvFile(std::FILE* file, const std::string& path, HRTM* table) {
  bool ok = file != nullptr && table != nullptr && HasCsvExtension(path) &&
            std::fseek(file, 0, SEEK_SET) == 0;
  if (ok) {
    ok = ReadCsvData(
        [file](char* buffer, size_t size) { return std::fread(buffer, 1, size, file); }, table);
  } else if (table != nullptr && *table != 0) {
    rtm_delete(*table);
    *table = 0;
  }
  if (ok) return TRUE;
  auto* message = new CMessage(kStrImportReadError, kMessageWarning, kStyleOk, path.c_str());
  message->Log();
  message->Display();
  return FALSE;
}

}  // namespace pm::reportnav::resultedit
