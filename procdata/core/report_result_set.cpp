/*
 * Builds, reads and takes apart the tree of report tables. Cells are made by the static makers,
 * added to a row and then to a set, each step passing ownership on. Columns must be in the set
 * before the cells of its rows, because a row with an owner accepts no more cells than there are
 * columns. Reading goes by index or by the set's single cursor.
 */
#include "procdata/core/report_result_set.h"

#include <utility>

std::unique_ptr<CReportResultCell> CReportResultCell::OwnedText(const char* text) {
  auto cell = std::make_unique<CReportResultCell>();
  // The explicit std::string matters: assigning the bare pointer would select the const char*
  // alternative and keep no copy.
  if (text) cell->m_value = std::string(text);
  return cell;
}

std::unique_ptr<CReportResultCell> CReportResultCell::ModelText(const char* text) {
  auto cell = std::make_unique<CReportResultCell>();
  // Only the pointer is kept, so the model's text must outlive the cell.
  if (text) cell->m_value = text;
  return cell;
}

std::unique_ptr<CReportResultCell> CReportResultCell::NestedSet(
    std::unique_ptr<CReportResultSet> set) {
  auto cell = std::make_unique<CReportResultCell>();
  if (set) cell->m_value = std::move(set);
  return cell;
}

std::unique_ptr<CReportResultCell> CReportResultCell::Value(std::int32_t value) {
  auto cell = std::make_unique<CReportResultCell>();
  cell->m_value = value;
  return cell;
}

const char* CReportResultCell::GetText() const {
  if (const auto* owned = std::get_if<std::string>(&m_value)) return owned->c_str();
  if (const auto* model = std::get_if<const char*>(&m_value)) return *model;
  return nullptr;
}

CReportResultSet* CReportResultCell::GetSet() const {
  const auto* set = std::get_if<std::unique_ptr<CReportResultSet>>(&m_value);
  return set ? set->get() : nullptr;
}

std::int32_t CReportResultCell::GetValue() const {
  const auto* value = std::get_if<std::int32_t>(&m_value);
  return value ? *value : 0;
}

std::unique_ptr<CReportResultSet> CReportResultCell::TakeSet() {
  auto* set = std::get_if<std::unique_ptr<CReportResultSet>>(&m_value);
  if (!set) return nullptr;
  std::unique_ptr<CReportResultSet> out = std::move(*set);
  // A moved-from pointer would still count as a value; the reset makes HasValue answer false.
  m_value = std::monostate{};
  return out;
}

CReportResultRow::~CReportResultRow() = default;

// In a set of two columns the third call answers -1. A row without an owner has no such limit.
int CReportResultRow::AddCell(std::unique_ptr<CReportResultCell> cell) {
  if (!cell) return -1;
  if (m_pOwner && GetCellCount() >= m_pOwner->GetColumnCount()) return -1;
  m_cells.push_back(std::move(cell));
  return GetCellCount() - 1;
}

CReportResultCell* CReportResultRow::GetCell(int index) const {
  return index >= 0 && index < GetCellCount() ? m_cells[static_cast<std::size_t>(index)].get()
                                              : nullptr;
}

CReportResultSet::CReportResultSet(const char* name) : m_name(name ? name : "") {}

// Rows and cells need no null test, as AddRow and AddCell refuse null.
void CReportResultSet::TakeNestedSets(std::vector<std::unique_ptr<CReportResultSet>>& pending) {
  for (auto& row : m_rows)
    for (auto& cell : row->m_cells)
      if (auto nested = cell->TakeSet()) pending.push_back(std::move(nested));
}

CReportResultSet::~CReportResultSet() {
  // A deep tree of sub-tables is taken apart level by level, so that its
  // depth never becomes the depth of the call stack.
  std::vector<std::unique_ptr<CReportResultSet>> pending;
  TakeNestedSets(pending);
  while (!pending.empty()) {
    std::unique_ptr<CReportResultSet> set = std::move(pending.back());
    pending.pop_back();
    // The set's children move to pending before it is destroyed at the end of this round, so its
    // own destructor finds no nested sets and the recursion stays one level deep.
    set->TakeNestedSets(pending);
  }
  // Cleared by hand because members are destroyed in reverse order of declaration, which would
  // release the columns first.
  m_rows.clear();
  m_columns.clear();
}

int CReportResultSet::AddColumn(std::unique_ptr<CReportResultColumn> column) {
  if (!column) return -1;
  m_columns.push_back(std::move(column));
  return GetColumnCount() - 1;
}

int CReportResultSet::AddRow(std::unique_ptr<CReportResultRow> row) {
  if (!row) return -1;
  m_rows.push_back(std::move(row));
  return GetRowCount() - 1;
}

CReportResultRow* CReportResultSet::GetFirstRow() {
  m_nCursor = 0;
  return GetNextRow();
}

// With two rows the cursor stops at 2; a row added later is then returned by the next call. Nested
// walks over one set would disturb each other, while GetRow leaves the cursor alone.
CReportResultRow* CReportResultSet::GetNextRow() {
  if (m_nCursor < 0 || m_nCursor >= GetRowCount()) return nullptr;
  return m_rows[static_cast<std::size_t>(m_nCursor++)].get();
}

std::int32_t CReportResultSet::GetColumnType(int index) const {
  const CReportResultColumn* column = GetColumn(index);
  return column ? column->GetType() : 0;
}

CReportResultRow* CReportResultSet::GetRow(int index) const {
  return index >= 0 && index < GetRowCount() ? m_rows[static_cast<std::size_t>(index)].get()
                                             : nullptr;
}

CReportResultColumn* CReportResultSet::GetColumn(int index) const {
  return index >= 0 && index < GetColumnCount() ? m_columns[static_cast<std::size_t>(index)].get()
                                                : nullptr;
}
