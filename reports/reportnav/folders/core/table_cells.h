#pragma once
// Cells of the tables the folder tree reads (repository lists, the output
// archive, report servers' lists), read by column index with their own
// checks: a missing column answers -1 without the table's warning box.
#include <string>

#include "reportdata/resulttable/resulttable.h"

namespace pm::reportnav {

// The column of that name, or -1.
int CellColumn(HRTM table, const char* name);
// A text cell ("" when null or no text column); numbers are formatted.
std::string CellText(HRTM table, HRTMROW row, int column);
// Whether the cell is null (a missing column counts as null).
bool CellIsNull(HRTMROW row, int column);
// A number cell (0 when null); a text cell is read as a decimal number.
LONG CellNumber(HRTM table, HRTMROW row, int column);

}  // namespace pm::reportnav
