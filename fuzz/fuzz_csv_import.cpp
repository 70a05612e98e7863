// Arbitrary bytes as a comma-separated import file (UTF-8 with or without
// its mark, or 1252): both passes read them;
// a table that comes out has a column and a row, and reading the bytes in
// pieces of 3 gives the same table.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "reportdata/resulttable/resulttable.h"
#include "reports/reportnav/resultedit/core/csv_import.h"

namespace {

using pm::reportnav::resultedit::ReadCsvData;

HRTM ReadBoth(const uint8_t* data, size_t size, size_t chunk) {
  size_t at = 0;
  auto read = [&](char* buffer, size_t room) {
    const size_t n = std::min({room, chunk, size - at});
    std::memcpy(buffer, data + at, n);
    at += n;
    return n;
  };
  HRTM table = 0;
  if (!ReadCsvData(read, &table)) return 0;
  at = 0;
  if (!ReadCsvData(read, &table)) return 0;
  return table;
}

std::string Dump(HRTM table) {
  std::string out;
  const int cols = rtm_get_ncols(table);
  for (int c = 0; c < cols; ++c) out += std::string(rtm_col_name(table, c)) + '\x01';
  for (HRTMROW row = rtm_nth_row(table, 0); row != 0; row = rtm_row_next(table, row))
    for (int c = 0; c < cols; ++c) {
      if (rtm_is_null(c, row))
        out += '\x02';
      else if (rtm_col_type(table, c) == RTM_COL_STRING)
        out += rtm_row_val(c, row).AsText();
      else
        out += std::to_string(rtm_row_val(c, row).AsLong());
      out += '\x01';
    }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const HRTM whole = ReadBoth(data, size, SIZE_MAX);
  if (whole == 0) return 0;
  if (rtm_get_ncols(whole) < 1 || rtm_get_nrows(whole) < 1) {
    std::fprintf(stderr, "fuzz_csv_import: a table without a column or a row\n");
    std::abort();
  }
  const HRTM pieces = ReadBoth(data, size, 3);
  if (pieces == 0 || Dump(pieces) != Dump(whole)) {
    std::fprintf(stderr, "fuzz_csv_import: pieces read differently\n");
    std::abort();
  }
  rtm_delete(pieces);
  rtm_delete(whole);
  return 0;
}
