/*
 * Keeps a process-wide record of the cells picked in each report and turns them into entries for
 * the parameter prompt. AddSelectedCell stamps a cell with a rising sequence number, and
 * ParameterChoices gathers the cells of the open reports and orders them by that number, newest
 * first. A record holds the report pointer, position and column but no text, so the text is read
 * anew through the report's row set. ReadSelectedCellText looks for the report among the open ones
 * before using the pointer; SelectedCellChoiceText needs a caller that already knows the report is
 * open.
 */
#include "reports/reportnav/report/core/selected_cells.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

#include "reports/reportnav/shell/core/flat_repository.h"

namespace pm::reportnav::report {

namespace {
// The map owns the cells through unique_ptr, so the addresses handed out stay valid while a list
// grows and end with ForgetSelectedCells. Forgetting cells does not reset next, so later cells
// still get higher numbers.
struct CellStore {
  std::map<const CReport*, std::vector<std::unique_ptr<SelectedCell>>> cells;
  DWORD next = 1;
};
CellStore& Store() {
  static CellStore* store = new CellStore;  // outlives the library's unloading
  return *store;
}

// The texts of one column of a table the caller owns (deleted here).
std::vector<ParameterChoice> ColumnTexts(HRTM table, const char* column) {
  // The texts are copied before the table is deleted, so no entry points into it. A null table, a
  // negative column index and a column of nulls all end in an empty list.
  std::vector<ParameterChoice> out;
  if (!table) return out;
  const int col = rtm_col_index(table, column);
  if (col >= 0) {
    for (DWORD r = 0; r < rtm_get_nrows(table); ++r) {
      const HRTMROW row = rtm_nth_row(table, r);
      if (!row || rtm_is_null(col, row)) continue;
      const char* text = rtm_row_val(col, row).AsText();
      if (text) out.push_back({text, nullptr});
    }
  }
  rtm_delete(table);
  return out;
}

std::string CellText(CReport* report, LONG position, LONG column, bool* ok) {
  // The flag is separate from the text so that an empty cell (true) differs from a cell that could
  // not be read (false).
  std::string text;
  *ok = false;
  if (!report || !report->RowSet()) return text;
  CReportRow row;
  if (!report->RowSet()->GetRowAt(position, row)) return text;
  *ok = row.GetText(column, text, TRUE) != FALSE;
  return text;
}
}  // namespace

const SelectedCell* AddSelectedCell(CReport* report, LONG position, LONG column) {
  auto cell = std::make_unique<SelectedCell>();
  cell->report = report;
  cell->position = position;
  cell->column = column;
  cell->sequence = Store().next++;
  auto& list = Store().cells[report];
  list.push_back(std::move(cell));
  return list.back().get();
}

std::vector<const SelectedCell*> SelectedCells(const CReport* report) {
  std::vector<const SelectedCell*> out;
  const auto it = Store().cells.find(report);
  // Looking up with find, not operator[], keeps a mere query from adding an empty list for the
  // report.
  if (it != Store().cells.end())
    for (const auto& c : it->second) out.push_back(c.get());
  return out;
}

void ForgetSelectedCells(const CReport* report) {
  if (report)
    Store().cells.erase(report);
  else
    Store().cells.clear();
}

bool ReadSelectedCellText(const SelectedCell& cell, std::string& text) {
  // The report may have gone since the cell was chosen.
  auto& open = OpenReports();
  // The stored pointer is only compared here; it is followed once it is known to be in the open
  // list.
  if (std::find(open.begin(), open.end(), cell.report) == open.end()) return false;
  bool ok = false;
  text = CellText(cell.report, cell.position, cell.column, &ok);
  return ok;
}

std::string SelectedCellChoiceText(const SelectedCell& cell) {
  bool ok = false;
  std::string value = CellText(cell.report, cell.position, cell.column, &ok);
  // A text of up to 24 characters stays whole; one of 30 becomes its first 21 plus three dots, 24
  // again.
  if (value.size() > 24) value = value.substr(0, 21) + "...";
  const char* heading = cell.report->GetColumnTitle(cell.column);
  std::string text = std::string(heading ? heading : "") + ":  " + value;
  LONG label = -1;
  // With a linked column the label leads and the cell itself goes into brackets: a cell 17 under
  // "Code", linked to "Ann" under "Name", reads "Name Ann (Code:  17)". The label is not
  // shortened.
  if (cell.report->RowSet() && cell.report->RowSet()->GetLinkedColumn(cell.column, label) &&
      label >= 0 && label != cell.column) {
    bool labelOk = false;
    const std::string labelText = CellText(cell.report, cell.position, label, &labelOk);
    const char* labelHeading = cell.report->GetColumnTitle(label);
    text = std::string(labelHeading ? labelHeading : "") + " " + labelText + " (" + text + ")";
  }
  return text;
}

std::vector<ParameterChoice> ParameterChoices(const char* parameter, LONG_PTR session) {
  const FlatRepositoryCalls& repo = Repository();
  const std::string name = parameter ? parameter : "";
  if (name == "%Class" && repo.classList) {
    // An empty list does not return, so the prompt falls back to the selected cells below.
    std::vector<ParameterChoice> classes = ColumnTexts(repo.classList(session), "ClassName");
    if (!classes.empty()) return classes;
  } else if (name == "%Property" && repo.queryExecute) {
    std::vector<ParameterChoice> props = ColumnTexts(
        repo.queryExecute(session, "Distinct Editable Property List", nullptr, nullptr, 100),
        "PropertyName");
    if (!props.empty()) return props;
  }
  // The selected cells of the open results, latest selected first.
  std::vector<std::pair<DWORD, ParameterChoice>> cells;
  for (CReport* report : OpenReports()) {
    for (const SelectedCell* cell : SelectedCells(report)) {
      ParameterChoice choice{SelectedCellChoiceText(*cell), cell};
      // Inserts before the first entry with a lower sequence: with 5 and 2 in the list, 3 goes
      // between them.
      auto at = std::find_if(cells.begin(), cells.end(),
                             [&](const auto& e) { return e.first < cell->sequence; });
      cells.insert(at, {cell->sequence, std::move(choice)});
    }
  }
  std::vector<ParameterChoice> out;
  for (auto& e : cells) out.push_back(std::move(e.second));
  return out;
}

}  // namespace pm::reportnav::report
