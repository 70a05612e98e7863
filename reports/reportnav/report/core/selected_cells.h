#pragma once
// Cells the user selected in the open results (the grid records a clicked
// cell), and the choices the query parameter prompt builds from them and
// from the repository.
#include <string>
#include <vector>

#include "reports/reportnav/report/core/report.h"

namespace pm::reportnav::report {

// One selected cell: row position, column and selection sequence number.
struct SelectedCell {
  CReport* report = nullptr;
  LONG position = -1;
  LONG column = -1;
  DWORD sequence = 0;
};

// Records a selected cell of a report (a later sequence number than every
// cell before); answers the record.
const SelectedCell* AddSelectedCell(CReport* report, LONG position, LONG column);
// The selected cells of a report, in the order they were selected.
std::vector<const SelectedCell*> SelectedCells(const CReport* report);
// Drops the cells of a report (when it goes) or of every report (null).
void ForgetSelectedCells(const CReport* report);
// The cell's text read again from its result; false when it cannot be read.
bool ReadSelectedCellText(const SelectedCell& cell, std::string& text);

// One entry of the parameter prompt.
struct ParameterChoice {
  std::string text;
  const SelectedCell* cell = nullptr;  // null for a repository value
};
// The choices for a parameter: class names for "%Class", editable property
// names for "%Property" (both from the repository of the session); for any
// other parameter, or when the repository gives no table, the selected
// cells of the open results, latest selected first.
std::vector<ParameterChoice> ParameterChoices(const char* parameter, LONG_PTR session);
// The entry text of a selected cell.
std::string SelectedCellChoiceText(const SelectedCell& cell);

}  // namespace pm::reportnav::report
