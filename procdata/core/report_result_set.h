#pragma once
// The report result set: the table of values that the report data callbacks
// build for one query and hand to the report designer bridge, which reads it
// row by row and destroys it. Columns say what their cells hold; a cell of a
// nested-set column holds a further set (a sub-table), so a set is a tree of
// tables. It lives in the process model library, which the program and the
// bridge both link, so a set is built and freed by one definition with one
// allocator.
//
// Column types of the cells:
//   2  a text made for the cell, owned by it
//   3  a text that belongs to the model, never released here
//   4  a nested result set, owned by the cell
//   any other: a plain value
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "procdata_export.h"

class CReportResultSet;

class PROCDATA_API CReportResultColumn {
 public:
  static constexpr std::int32_t kOwnedText = 2;
  static constexpr std::int32_t kModelText = 3;
  static constexpr std::int32_t kNestedSet = 4;

  CReportResultColumn(const char* label, std::int32_t type)
      : m_label(label ? label : ""), m_type(type) {}
  const std::string& GetLabel() const { return m_label; }
  std::int32_t GetType() const { return m_type; }

 private:
  std::string m_label;
  std::int32_t m_type;
};

// One cell: no value, an owned text, a model text, an owned set or a plain
// value. Which one it holds is its own, never read from a pointer-sized word.
class PROCDATA_API CReportResultCell {
 public:
  CReportResultCell() = default;
  // A null text gives a cell without value.
  static std::unique_ptr<CReportResultCell> OwnedText(const char* text);
  static std::unique_ptr<CReportResultCell> ModelText(const char* text);
  static std::unique_ptr<CReportResultCell> NestedSet(std::unique_ptr<CReportResultSet> set);
  static std::unique_ptr<CReportResultCell> Value(std::int32_t value);

  bool HasValue() const { return !std::holds_alternative<std::monostate>(m_value); }
  // The text of an owned or model text cell, null otherwise.
  const char* GetText() const;
  // The set of a nested-set cell, null otherwise.
  CReportResultSet* GetSet() const;
  // The plain value, 0 for other cells.
  std::int32_t GetValue() const;
  // Moves a nested set out of the cell (the set's iterative destruction).
  std::unique_ptr<CReportResultSet> TakeSet();

 private:
  std::variant<std::monostate, std::string, const char*, std::unique_ptr<CReportResultSet>,
               std::int32_t>
      m_value;
};

class PROCDATA_API CReportResultRow {
 public:
  explicit CReportResultRow(const CReportResultSet* owner) : m_pOwner(owner) {}
  ~CReportResultRow();
  CReportResultRow(const CReportResultRow&) = delete;
  CReportResultRow& operator=(const CReportResultRow&) = delete;

  // Appends a cell for the next column; the row owns it. Answers its index,
  // -1 (and the cell is dropped) when every column of the set has its cell
  // already or the cell is null.
  int AddCell(std::unique_ptr<CReportResultCell> cell);
  int GetCellCount() const { return static_cast<int>(m_cells.size()); }
  // Cell k of column k; null outside the cells.
  CReportResultCell* GetCell(int index) const;
  const CReportResultSet* GetOwner() const { return m_pOwner; }

 private:
  friend class CReportResultSet;
  std::vector<std::unique_ptr<CReportResultCell>> m_cells;
  const CReportResultSet* m_pOwner;
};

class PROCDATA_API CReportResultSet {
 public:
  // An empty set with a copy of the name and the row cursor at 0.
  explicit CReportResultSet(const char* name);
  // Rows first (with their cells and nested sets, to any depth, without
  // deep recursion), then the columns.
  ~CReportResultSet();
  CReportResultSet(const CReportResultSet&) = delete;
  CReportResultSet& operator=(const CReportResultSet&) = delete;

  // Both take ownership and answer the new index (-1 for null).
  int AddColumn(std::unique_ptr<CReportResultColumn> column);
  int AddRow(std::unique_ptr<CReportResultRow> row);

  // The cursor to 0, then GetNextRow.
  CReportResultRow* GetFirstRow();
  // The row at the cursor, which advances; null (the cursor stays) at the end.
  CReportResultRow* GetNextRow();
  // Outside the columns: 0 (no column type holds anything to release).
  std::int32_t GetColumnType(int index) const;
  // Null outside the arrays.
  CReportResultRow* GetRow(int index) const;
  CReportResultColumn* GetColumn(int index) const;
  int GetRowCount() const { return static_cast<int>(m_rows.size()); }
  int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
  const std::string& GetName() const { return m_name; }

 private:
  // Moves every nested set of the rows' cells into pending.
  void TakeNestedSets(std::vector<std::unique_ptr<CReportResultSet>>& pending);

  std::vector<std::unique_ptr<CReportResultRow>> m_rows;
  std::vector<std::unique_ptr<CReportResultColumn>> m_columns;
  std::string m_name;
  std::int32_t m_nCursor = 0;
};
