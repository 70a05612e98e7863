/*
 * Reads single cells of a result table by column index, so that a missing column, a null or an
 * unsuitable type gives an empty string or 0 instead of an error.
 */
#include "reports/reportnav/folders/core/table_cells.h"

#include <cstdlib>

namespace pm::reportnav {

int CellColumn(HRTM table, const char* name) {
  if (table == 0 || !rtm_col_exists(table, name)) return -1;
  return rtm_col_index(table, name);
}

// The negative index is tested first, so the table library is never asked about column -1.
bool CellIsNull(HRTMROW row, int column) { return column < 0 || rtm_is_null(column, row) != 0; }

std::string CellText(HRTM table, HRTMROW row, int column) {
  if (CellIsNull(row, column)) return std::string();
  const int type = rtm_col_type(table, column);
  const RtmValue value = rtm_row_val(column, row);
  if (type == RTM_COL_STRING) return value.AsText() != nullptr ? value.AsText() : "";
  if (type == RTM_COL_SHORT || type == RTM_COL_LONG) return std::to_string(value.AsLong());
  return std::string();
}

LONG CellNumber(HRTM table, HRTMROW row, int column) {
  if (CellIsNull(row, column)) return 0;
  const int type = rtm_col_type(table, column);
  const RtmValue value = rtm_row_val(column, row);
  // The low word is cast to SHORT to keep its sign: 0xFFFF gives -1, not 65535.
  if (type == RTM_COL_SHORT) return static_cast<SHORT>(value.low);
  if (type == RTM_COL_LONG) return value.AsLong();
  if (type == RTM_COL_STRING && value.AsText() != nullptr)
    return static_cast<LONG>(std::strtol(value.AsText(), nullptr, 10));
  return 0;
}

}  // namespace pm::reportnav
