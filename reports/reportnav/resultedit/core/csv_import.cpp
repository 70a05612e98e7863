#include "reports/reportnav/resultedit/core/csv_import.h"

#include <cctype>
#include <cstring>
#include <limits>

#include "reports/reportnav/shell/core/message.h"
#include "reports/reportnav/shell/core/utilities.h"

namespace pm::reportnav::resultedit {
namespace {

constexpr const char* kRowNumberPrefix = "`<number>";
constexpr DWORD kCleanFlags = kCsvStripQuotes | kCsvUndoubleQuotes | kCsvCrLf;  // 0x184

enum class FieldEnd { None, Comma, CarriageReturn };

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
        if (!Take(buffer[i], sink)) return false;
    }
    return Finish(sink);
  }

 private:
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
};

struct ColumnGuess {
  std::string name;
  bool number = true;
  bool rowNumber = true;
  bool wrap = false;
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
      if (field.size() > kCsvWrapLength || field.find('\r') != std::string::npos)
        column.wrap = true;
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
  const HRTM made = rtm_create("csv import", records, static_cast<int>(columns.size()));
  for (const ColumnGuess& column : columns) {
    std::string name = column.name;
    if (column.number && column.rowNumber) {
      name = kRowNumberPrefix + name;
    } else if (column.wrap && (name.empty() || name[0] != '+')) {
      name = "+" + name;
    }
    const int index = rtm_col_add(made, column.number ? RTM_COL_LONG : RTM_COL_STRING, name.c_str());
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
  return scanned && rows > 0;
}

bool EqualsNoCase(const char* a, const char* b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b)
    if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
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
    ok = ReadCsvData([file](char* buffer, size_t size) { return std::fread(buffer, 1, size, file); },
                     table);
  } else if (table != nullptr && *table != 0) {
    rtm_delete(*table);
    *table = 0;
  }
  if (ok) return TRUE;
  auto* message = new CMessage(6445, kMessageWarning, kStyleOk, path.c_str());
  message->Log();
  message->Display();
  return FALSE;
}

}  // namespace pm::reportnav::resultedit
