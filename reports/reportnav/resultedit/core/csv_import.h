#pragma once
// Reading comma-separated files into a result table, in two passes over
// the open file: the first finds the columns, their types (number while
// every value is decimal digits that fit 32 bits, else text), the
// row-number columns ("`<number>") and the wrapped ones ("+"); the second
// fills the rows. Records end with CR LF or a bare line feed; a quoted
// field keeps commas and line breaks, and a doubled quote is one quote.
// The file is UTF-8 when it starts with the byte order mark, or when all
// of it is well-formed UTF-8 with some text beyond ASCII; otherwise it is
// code page 1252. The table holds 1252 either way (a character 1252 has
// no byte for becomes '?').
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/wintypes.h"
#include "reportdata/resulttable/resulttable.h"

namespace pm::reportnav::resultedit {

inline constexpr size_t kCsvBufferSize = 16384;
inline constexpr size_t kCsvWrapLength = 128;

// Reads from the stream into the buffer; answers the bytes read (0 at the end).
using CsvRead = std::function<size_t(char* buffer, size_t size)>;

// One pass over the text. Without a table (*table 0) it builds the empty
// "csv import" table; with one it adds a row per data record. False when
// the text breaks the rules (the table given is then deleted and *table 0).
// No message is shown.
bool ReadCsvData(const CsvRead& read, HRTM* table);

// ReadCsvData over an open file from its start; the path's extension must
// be ".csv" (any case). On failure shows 6445 with the path (kind 1, style 1).
BOOL ReadCsvFile(std::FILE* file, const std::string& path, HRTM* table);

}  // namespace pm::reportnav::resultedit
