// The report: its view definition (generated, loaded, reset, saved and
// taken over from a node), its columns' headings and display order, and
// the process-wide list of open reports.
#include "reports/reportnav/report/core/report.h"

#include <cstdio>
#include <cstring>
#include <numeric>

#include "reports/reportnav/report/core/graphics.h"
#include "reports/reportnav/report/core/report_parts.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/browser_parts.h"
#include "reports/reportnav/shell/core/flat_repository.h"
#include "reports/reportnav/shell/core/message.h"
#include "reports/reportnav/shell/core/report_defs.h"

namespace pm::reportnav::report {

// Columns are looked up by these names, so a stored view may hold them in another order or lack
// some. The entries must stay in the order of the kView constants, which index this array.
const char* const kViewColumnNames[kViewColumns] = {
    "Name",           "Date",       "Author",    "Description", "Base Query", "Base Report Path",
    "Parameter List", "Find Flags", "Column Rtm"};
const char* const kColumnColumnNames[kColumnColumns] = {
    "Type",           "Order",      "Visible",         "Popup",          "Bold",
    "Grayed",         "Heading",    "Icon Style",      "Max Icon Width", "Max Icon Height",
    "Icon Value Map", "Find Flags", "Find Expression", "Sort",           "Width"};

namespace {

constexpr int kViewColumnTypes[kViewColumns] = {2, 3, 2, 2, 2, 2, 5, 1, 5};
constexpr int kColumnColumnTypes[kColumnColumns] = {1, 1, 1, 1, 1, 1, 2, 1, 1, 1, 5, 1, 2, 1, 1};

long& ReportCounter() {
  static long counter = 0;
  return counter;
}

std::string SessionUserName() {
  RefreshSession();
  return Repository().sessionUserName(Browser().session.session);
}

}  // namespace

// The list is allocated once and not destroyed at exit, so a report deleted during static
// destruction can still take itself out of it.
std::vector<CReport*>& OpenReports() {
  static auto* reports = new std::vector<CReport*>();
  return *reports;
}

void DeleteAllReports() {
  std::vector<CReport*>& reports = OpenReports();
  while (!reports.empty()) delete reports.back();  // the destructor removes it
}

// The report takes over rowSet. Both paths end with the default view, since AttachRowSet calls
// ResetView itself.
CReport::CReport(void* node, CReportRowSet* rowSet) : node_(node) {
  std::fill(std::begin(viewColumn_), std::end(viewColumn_), -1);
  std::fill(std::begin(columnColumn_), std::end(columnColumn_), -1);
  reportDef_ = node != nullptr ? ResultNodes().nodeReportDef(node) : nullptr;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // The fields keep the std::tm conventions: March 2024 is stored as month 2 and year 124.
  runTime_ = RtmTime{local.tm_sec,  local.tm_min,  local.tm_hour, local.tm_mday, local.tm_mon,
                     local.tm_year, local.tm_wday, local.tm_yday, local.tm_isdst};
  // Serials start at 1 and grow over the life of the process, so the serial of a deleted report is
  // not given out again.
  serial_ = std::to_string(++ReportCounter());
  lineHeight_ = Graphics().defaultLineHeight;
  if (rowSet != nullptr) {
    AttachRowSet(rowSet);
  } else {
    ResetView();
  }
}

// The order matters. ResetView still uses rowSet_, so the row set goes last, and its link back to
// this report is cut first so that it does not point at a half-destroyed object.
CReport::~CReport() {
  DeleteEditOperations();
  ResetView();
  ClearQueryFilter();
  ClearParameters();
  ResultFrame().forgetReport(this);
  std::vector<CReport*>& reports = OpenReports();
  for (auto it = reports.begin(); it != reports.end(); ++it) {
    if (*it == this) {
      reports.erase(it);
      break;
    }
  }
  ResultFrame().refreshHistory();
  ResultNodes().removeOutputNode(this);
  if (rowSet_ != nullptr && rowSet_->report_ == this) rowSet_->report_ = nullptr;
  delete rowSet_;
  rowSet_ = nullptr;
}

// Takes ownership of the row set and deletes the previous one; null just detaches. Widths and text
// lengths of columns that existed before survive the resize, and only added columns start at 0. A
// row set taken from another report is unlinked there, so that only one report deletes it.
void CReport::AttachRowSet(CReportRowSet* rowSet) {
  if (rowSet_ != nullptr && rowSet_ != rowSet) delete rowSet_;
  rowSet_ = nullptr;
  if (rowSet == nullptr) {
    ResultFrame().refreshHistory();
    return;
  }
  rowSet_ = rowSet;
  const DWORD n =
      static_cast<DWORD>(rtm_get_ncols(rowSet->Table()) > 0 ? rtm_get_ncols(rowSet->Table()) : 0);
  columnWidths_.resize(n, 0);
  columnTextLengths_.resize(n, 0);
  // ResetView below fills both arrays with the identity order, so they need their new size before
  // it runs.
  positionOfColumn_.resize(n);
  columnAtPosition_.resize(n);
  // The row set is bound first so that headings read through it.
  if (rowSet->report_ != nullptr && rowSet->report_ != this) rowSet->report_->rowSet_ = nullptr;
  rowSet->report_ = this;
  ResetView();
  columnRefs_.clear();
  for (DWORD c = 0; c < n; ++c) columnRefs_.push_back(ComputeColumnRefInfo(static_cast<LONG>(c)));
  BuildEditOperations();
  rowSet->SetReport(this);
  ResultFrame().refreshHistory();
}

// Returns to the default view: output order, no find, no icon maps, no cached flags. LoadView
// calls it first, so nothing of an earlier view shows through.
void CReport::ResetView() {
  if (viewTable_ != 0) rtm_delete(viewTable_);
  viewTable_ = 0;
  // This handle came from a cell of viewTable_, so it is cleared and not deleted on its own.
  columnTable_ = 0;
  std::fill(std::begin(viewColumn_), std::end(viewColumn_), -1);
  std::fill(std::begin(columnColumn_), std::end(columnColumn_), -1);
  if (rowSet_ != nullptr) rowSet_->ResetOrder();
  SetFindCriteria(nullptr);
  ClearIconMaps();
  columnFlags_.clear();
  std::iota(positionOfColumn_.begin(), positionOfColumn_.end(), 0u);
  std::iota(columnAtPosition_.begin(), columnAtPosition_.end(), 0u);
  columnFlagsValid_ = false;
}

// Has to run after each change of viewTable_. It stores the index of each known column, or -1
// where the table lacks it, and takes columnTable_ from the first row.
void CReport::LookUpColumns() {
  for (int i = 0; i < kViewColumns; ++i)
    viewColumn_[i] = rtm_col_exists(viewTable_, kViewColumnNames[i])
                         ? rtm_col_index(viewTable_, kViewColumnNames[i])
                         : -1;
  columnTable_ = 0;
  const HRTMROW row = rtm_nth_row(viewTable_, 0);
  if (row != 0 && viewColumn_[kViewColumnRtm] >= 0 &&
      rtm_col_type(viewTable_, viewColumn_[kViewColumnRtm]) == RTM_COL_RTM &&
      !rtm_is_null(viewColumn_[kViewColumnRtm], row))
    columnTable_ = rtm_row_val(viewColumn_[kViewColumnRtm], row).low;
  for (int i = 0; i < kColumnColumns; ++i)
    columnColumn_[i] = columnTable_ != 0 && rtm_col_exists(columnTable_, kColumnColumnNames[i])
                           ? rtm_col_index(columnTable_, kColumnColumnNames[i])
                           : -1;
}

// Returns TRUE on each path, also when the default view stays. A table of 0 asks for the view of
// the report definition, if that is a view.
BOOL CReport::LoadView(HRTM viewTable) {
  ResetView();
  if (viewTable == 0) {
    if (reportDef_ == nullptr || !reportDef_->IsView()) return TRUE;
    viewTable = reportDef_->GetViewTable();
    if (viewTable == 0) return TRUE;
  }
  // A view that does not fit the output (a column table without one row
  // per column, wrong types, or "Order" cells that are no permutation)
  // would index out of range: the default view stays.
  if (rowSet_ != nullptr && !rowSet_->ViewTableFits(viewTable)) {
    auto* message =
        new CMessage(kStrViewDoesNotApply, kMessageWarning, kStyleOk, rtm_name(viewTable),
                     reportDef_ != nullptr ? reportDef_->GetTitle().c_str() : "");
    message->Log();
    message->Display();
    return TRUE;
  }
  // The report works on its own copy, which ResetView deletes; the table passed in is left alone.
  viewTable_ = rtm_append(0, viewTable);
  LookUpColumns();
  if (rowSet_ != nullptr) rowSet_->UpdateHeadingFlags();
  ApplySort();
  const DWORD n = GetColumnCount();
  // The view's find comes back when some column carries find settings and
  // all of them compile.
  bool findSettings = false;
  for (DWORD c = 0; c < n && columnTable_ != 0 && c < rtm_get_nrows(columnTable_); ++c) {
    const HRTMROW row = rtm_nth_row(columnTable_, c);
    for (int which : {kColFindFlags, kColFindExpression}) {
      const LONG col = columnColumn_[which];
      if (col < 0 || rtm_is_null(col, row)) continue;
      if (which == kColFindFlags ? rtm_row_val(col, row).AsLong() != 0
                                 : *rtm_row_val(col, row).AsText() != '\0')
        findSettings = true;
    }
  }
  if (findSettings) {
    if (void* criteria = CriteriaFromView()) {
      SetFindCriteria(criteria);
      SetFindAll((Criteria().criteriaFlags(criteria) & 0x0002) != 0);
      FindFirst();
    }
  }
  LoadIconSettings();
  // The bits combine, so a column that is only visible and bold gets 0x05.
  columnFlags_.assign(n, 0);
  for (DWORD c = 0; c < n; ++c) {
    const LONG col = static_cast<LONG>(c);
    if (IsColumnVisible(col)) columnFlags_[c] |= 0x01;
    if (IsColumnPopup(col)) columnFlags_[c] |= 0x02;
    if (IsColumnBold(col)) columnFlags_[c] |= 0x04;
    if (IsColumnGrayed(col)) columnFlags_[c] |= 0x08;
    if (HasStoredColumnWidth(col)) columnFlags_[c] |= 0x10;
    if (IsColumnHidingUnmatched(col)) columnFlags_[c] |= 0x20;
    if (IsColumnCollapsed(col)) columnFlags_[c] |= 0x40;
  }
  if (columnTable_ != 0 && columnColumn_[kColOrder] >= 0 && n == positionOfColumn_.size()) {
    for (DWORD c = 0; c < n; ++c) {
      const HRTMROW row = rtm_nth_row(columnTable_, c);
      // The two arrays are inverses. Order cells 2, 0, 1 put columns 1, 2, 0 on the screen from
      // left to right. p is used as an index directly, which relies on the ViewTableFits test.
      const DWORD p = rtm_row_val(columnColumn_[kColOrder], row).low;
      positionOfColumn_[c] = p;
      columnAtPosition_[p] = c;
    }
  }
  columnFlagsValid_ = true;
  return TRUE;
}

// Builds a fresh view table of one row that describes the default state, replacing the current
// table. It needs a row set, because the column rows are made from the output.
BOOL CReport::CreateViewTable(const char* name) {
  if (rowSet_ == nullptr) return FALSE;
  if (viewTable_ != 0) rtm_delete(viewTable_);
  viewTable_ = 0;
  columnTable_ = 0;
  std::string tableName;
  if (name == nullptr) {
    MakeTempViewTableName(tableName);
  } else {
    MakeViewTableName(name, tableName);
  }
  viewTable_ = rtm_create(tableName.c_str(), 1, kViewColumns);
  // The columns are added in the order of the constants, so the code below can use those as column
  // indexes before LookUpColumns has run.
  for (int i = 0; i < kViewColumns; ++i)
    rtm_col_add(viewTable_, kViewColumnTypes[i], kViewColumnNames[i]);
  rtm_col_init_null(viewTable_, kViewName);
  rtm_col_init_null(viewTable_, kViewDescription);
  rtm_col_init_null(viewTable_, kViewParameters);
  const HRTMROW row = rtm_row_add(viewTable_);
  if (name != nullptr && *name != '\0')
    rtm_row_set(viewTable_, row, kViewName, RtmValue::Text(name));
  rtm_row_set(viewTable_, row, kViewDate, RtmValue::Time(&runTime_));
  const std::string author = SessionUserName();
  rtm_row_set(viewTable_, row, kViewAuthor, RtmValue::Text(author.c_str()));
  const std::string description = GetDescription();
  if (!description.empty())
    rtm_row_set(viewTable_, row, kViewDescription, RtmValue::Text(description.c_str()));
  std::string baseQuery = reportDef_ != nullptr && reportDef_->GetBaseDef()->Row() != 0
                              ? reportDef_->GetBaseDef()->GetRowName()
                              : std::string();
  rtm_row_set(viewTable_, row, kViewBaseQuery, RtmValue::Text(baseQuery.c_str()));
  std::string basePath;
  if (node_ != nullptr) {
    // IsView() also tests viewTable_, which exists by now, so the choice rests on reportDef_. The
    // base of a view is its parent node.
    void* base = IsView() ? ResultNodes().nodeParent(node_) : node_;
    if (base != nullptr) basePath = ResultNodes().nodePath(base);
  }
  rtm_row_set(viewTable_, row, kViewBasePath, RtmValue::Text(basePath.c_str()));
  rtm_row_set(viewTable_, row, kViewFindFlags, RtmValue::Number(0));
  if (parameterTable_ != 0)
    rtm_row_set(viewTable_, row, kViewParameters, RtmValue::Table(rtm_append(0, parameterTable_)));

  const HRTM output = rowSet_->Table();
  const DWORD n = output != 0 ? static_cast<DWORD>(rtm_get_ncols(output)) : 0;
  const HRTM columns = rtm_create("Column Rtm", n > 0 ? n : 1, kColumnColumns);
  rtm_row_set(viewTable_, row, kViewColumnRtm, RtmValue::Table(columns));
  for (int i = 0; i < kColumnColumns; ++i) {
    rtm_col_add(columns, kColumnColumnTypes[i], kColumnColumnNames[i]);
    // These four get a value in each row below. The others start as null, meaning that no setting
    // is stored.
    if (i != kColType && i != kColOrder && i != kColVisible && i != kColSort)
      rtm_col_init_null(columns, i);
  }
  for (DWORD c = 0; c < n; ++c) {
    const HRTMROW r = rtm_row_add(columns);
    rtm_row_set(columns, r, kColType, RtmValue::Number(rtm_col_type(output, static_cast<int>(c))));
    rtm_row_set(columns, r, kColOrder, RtmValue::Number(static_cast<LONG>(c)));
    rtm_row_set(columns, r, kColVisible,
                RtmValue::Number(rowSet_->IsColumnHidden(static_cast<LONG>(c)) ? 0 : 1));
    rtm_row_set(columns, r, kColSort, RtmValue::Number(0));
  }
  LookUpColumns();
  return TRUE;
}

// The object's address tells the temporary tables of live reports apart. For a report at 0x1a40
// and a user named user1 the result is $$$oDisplay^user1^0x1a40^$$$temp.
void CReport::MakeTempViewTableName(std::string& out) const {
  char path[64];
  std::snprintf(path, sizeof path, "%#lx^$$$temp", reinterpret_cast<unsigned long>(this));
  MakeViewTableName(path, out);
}

void CReport::MakeViewTableName(const std::string& path, std::string& out) const {
  out = ViewTableName(path);
}

std::string ViewTableName(const std::string& path) {
  return "$$$oDisplay^" + SessionUserName() + "^" + path;
}

// A report definition that is a view is not enough: when LoadView rejected its table, viewTable_
// is 0 and the report does not count as a view.
BOOL CReport::IsView() const {
  return viewTable_ != 0 && reportDef_ != nullptr && reportDef_->IsView();
}

// Saving under the title of the current view replaces that view's table and description. Another
// name creates a new view under the base report and moves this report to it.
BOOL CReport::SaveView(const char* name, const char* description) {
  if (viewTable_ == 0 || name == nullptr) return FALSE;
  const HRTMROW row = rtm_nth_row(viewTable_, 0);
  if (IsView() && reportDef_->GetTitle() == name) {
    reportDef_->SetViewTable(rtm_append(0, viewTable_));
    reportDef_->SetDescription(description != nullptr ? description : "");
    return TRUE;
  }
  if (viewColumn_[kViewName] >= 0)
    rtm_row_set(viewTable_, row, viewColumn_[kViewName], RtmValue::Text(name));
  if (reportDef_ == nullptr) return FALSE;
  CReportDef* base = reportDef_->GetBaseDef();
  std::string tableName;
  // A view made from a view is filed under the same base: base Orders and name Daily give the path
  // Orders^Daily.
  MakeViewTableName(base->GetTitle() + "^" + name, tableName);
  const HRTM copy = rtm_append(0, viewTable_);
  rtm_rename(copy, tableName.c_str());
  auto* view = new CViewDef(base, copy);
  view->SetDescription(description != nullptr ? description : "");
  // Has to be found while reportDef_ still describes the old node, before it is replaced below.
  void* baseNode =
      node_ != nullptr && reportDef_->IsView() ? ResultNodes().nodeParent(node_) : node_;
  void* node = ResultNodes().makeViewNode(this, view, name, baseNode);
  reportDef_ = view;
  node_ = node;
  if (node != nullptr) ResultNodes().moveOutputNode(this, node);
  return TRUE;
}

void CReport::SetReportNode(void* node) {
  node_ = node;
  reportDef_ = node != nullptr ? ResultNodes().nodeReportDef(node) : nullptr;
}

BOOL CReport::ApplyViewNode(void* node) {
  if (node == nullptr || node == node_ || rowSet_ == nullptr || !rowSet_->CanApplyView(node))
    return FALSE;
  const DWORD n = GetColumnCount();
  // The texts are copied, because GetColumnHeading may point into the view table that ResetView
  // deletes.
  std::vector<std::string> before(n);
  for (DWORD c = 0; c < n; ++c) {
    const char* heading = GetColumnHeading(static_cast<LONG>(c));
    before[c] = heading != nullptr ? heading : "";
  }
  ResetView();
  // LoadView(0) reads the view from reportDef_, so the node has to be set first.
  SetReportNode(node);
  LoadView(0);
  for (DWORD c = 0; c < n; ++c) {
    const char* heading = GetColumnHeading(static_cast<LONG>(c));
    // A width belongs to the heading it was set for, so it goes back to 0 where the heading
    // changed, as from Qty to Quantity; other columns keep theirs.
    if (before[c] != (heading != nullptr ? heading : ""))
      SetColumnPixelWidth(static_cast<LONG>(c), 0);
  }
  ResultNodes().moveOutputNode(this, node);
  return TRUE;
}

// With a row set the output decides, and a negative count becomes 0. Without one the column table
// answers, which holds one row per column.
DWORD CReport::GetColumnCount() const {
  if (rowSet_ != nullptr) {
    const int n = rowSet_->Table() != 0 ? rtm_get_ncols(rowSet_->Table()) : 0;
    return n > 0 ? static_cast<DWORD>(n) : 0;
  }
  return columnTable_ != 0 ? rtm_get_nrows(columnTable_) : 0;
}

// Gives -1 without an output table or for a column out of range; unlike GetColumnCount it does not
// fall back on the column table.
int CReport::GetColumnType(LONG column) const {
  if (rowSet_ == nullptr || rowSet_->Table() == 0 || column < 0 ||
      static_cast<DWORD>(column) >= GetColumnCount())
    return -1;
  return rtm_col_type(rowSet_->Table(), column);
}

// A nonempty heading from the view wins over the column name of the output. The pointer is
// borrowed from one of the two tables, so copy the text before the view is reset.
const char* CReport::GetColumnHeading(LONG column) const {
  if (column < 0) return nullptr;
  if (columnTable_ != 0 && columnColumn_[kColHeading] >= 0) {
    const HRTMROW row = rtm_nth_row(columnTable_, static_cast<DWORD>(column));
    if (row != 0 && !rtm_is_null(columnColumn_[kColHeading], row)) {
      const char* text = rtm_row_val(columnColumn_[kColHeading], row).AsText();
      if (text != nullptr && *text != '\0') return text;
    }
  }
  if (rowSet_ == nullptr || rowSet_->Table() == 0 || column >= rtm_get_ncols(rowSet_->Table()))
    return nullptr;
  return rtm_col_name(rowSet_->Table(), column);
}

// With read-only results nothing is parsed and the answer is TRUE. Otherwise the headings are
// parsed, then the operation slots are checked in order; the first empty or refused slot ends the
// check with FALSE.
BOOL CReport::BuildEditOperations() {
  if (Browser().flags & KWBR_READ_ONLY_RESULTS) return TRUE;
  const DWORD n = GetColumnCount();
  for (DWORD c = 0; c < n; ++c) {
    std::string keyword;
    const char* heading = GetColumnHeading(static_cast<LONG>(c));
    if (heading == nullptr) continue;
    ParseColumnHeading(heading, static_cast<LONG>(c), nullptr, nullptr, nullptr, TRUE, &keyword);
    if (!keyword.empty() && rowSet_ != nullptr)
      rowSet_->SetColumnKeyword(static_cast<LONG>(c), keyword);
  }
  EditOperationHost& operations = EditOperations();
  for (size_t i = 0; i < editOperations_.size(); ++i) {
    if (editOperations_[i] == nullptr) {
      auto* message =
          new CMessage(kStrEditOperationOmitted, kMessageError, kStyleOk, static_cast<int>(i + 1));
      message->Log();
      message->Display();
      return FALSE;
    }
    if (!operations.checkEditOperation(editOperations_[i])) return FALSE;
  }
  return TRUE;
}

void* CReport::GetEditOperation(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= editOperations_.size()) return nullptr;
  return editOperations_[index];
}

// Clearing the list afterwards keeps a second call from deleting the same operations again.
void CReport::DeleteEditOperations() {
  EditOperationHost& operations = EditOperations();
  for (void* op : editOperations_) {
    if (op != nullptr) operations.deleteEditOperation(op);
  }
  editOperations_.clear();
}

BOOL CReport::HasInsertOperation() const {
  EditOperationHost& operations = EditOperations();
  for (void* op : editOperations_) {
    if (op != nullptr && operations.editOperationKind(op) == 2) return TRUE;
  }
  return FALSE;
}

BOOL CReport::HasPickListItem(LONG column) const {
  EditOperationHost& operations = EditOperations();
  for (void* op : editOperations_) {
    if (op != nullptr && operations.hasPickListItem(op, column)) return TRUE;
  }
  return FALSE;
}

LONG CReport::GetColumnPixelWidth(LONG column) const {
  return column >= 0 && static_cast<size_t>(column) < columnWidths_.size() ? columnWidths_[column]
                                                                           : 0;
}

// A column outside the range is ignored. The total is summed afresh and includes hidden columns:
// widths 80, 120 and 60 with the second set to 0 give 140.
void CReport::SetColumnPixelWidth(LONG column, LONG width) {
  if (column < 0 || static_cast<size_t>(column) >= columnWidths_.size()) return;
  columnWidths_[column] = width;
  totalWidth_ = 0;
  for (LONG w : columnWidths_) totalWidth_ += w;
}

void CReport::SetColumnTextLength(LONG column, DWORD length) {
  if (column >= 0 && static_cast<size_t>(column) < columnTextLengths_.size())
    columnTextLengths_[column] = length;
}

// An unknown column has length 0, matching SetColumnTextLength, which ignores it.
DWORD CReport::ColumnTextLength(LONG column) const {
  return column >= 0 && static_cast<size_t>(column) < columnTextLengths_.size()
             ? columnTextLengths_[column]
             : 0;
}

}  // namespace pm::reportnav::report
