#pragma once
// One result of the browser: the output table wrapped in its row set (row
// order, column groups and links, heading flags, selection, display lines
// of wrapped cells, hot spots) and in its view definition (a one-row
// result table with a nested column table, one row per output column).
// Rows are read through CReportRow and display lines through
// CReportRowCursor. Positions and table row indices are 32-bit.
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/wintypes.h"
#include "reportdata/resulttable/resulttable.h"
#include "reports/reportnav/command_ids.h"

namespace pm::reportnav {
class CReportDef;
}
namespace pm::reportnav::frame {
class CQueryOutputList;
}

namespace pm::reportnav::report {

class CReport;
class CReportRowSet;
class CHotSpot;
class CReportTree;

// Line ids: position in the low half, Segments row in the high half.
inline constexpr QWORD kNoLineId = 0x0000FFFFFFFFFFFFull;
inline constexpr QWORD kNewRowLineId = 0x0000FFFFFFFFFFFEull;
inline constexpr QWORD MakeLineId(DWORD position, DWORD segment) {
  return (static_cast<QWORD>(segment) << 32) | position;
}

// Heading flags.
inline constexpr WORD kHeadParameter = 0x0001;
inline constexpr WORD kHeadHidden = 0x0002;
inline constexpr WORD kHeadExclamation = 0x0004;
inline constexpr WORD kHeadWrap = 0x0008;
inline constexpr WORD kHeadRelative = 0x0010;
inline constexpr WORD kHeadMinus = 0x0020;
inline constexpr WORD kHeadBar = 0x0040;
inline constexpr WORD kHeadMarkup = 0x0080;
inline constexpr WORD kHeadColon = 0x0100;
inline constexpr WORD kHeadCloseBracket = 0x0200;
inline constexpr WORD kHeadOpenBracket = 0x0400;

// Cell marks.
inline constexpr BYTE kMarkSelected = 0x10;
inline constexpr BYTE kMarkRunEnd = 0x20;
inline constexpr BYTE kMarkExpanded = 0x40;
inline constexpr BYTE kMarkFound = 0x80;

// Find flags of a column's test.
inline constexpr WORD kFindHideUnmatched = 0x0001;
inline constexpr WORD kFindCollapse = 0x0002;
inline constexpr WORD kFindValueChanges = 0x0004;

// The view table's columns and the column table's columns, in order.
enum ViewColumn {
  kViewName,
  kViewDate,
  kViewAuthor,
  kViewDescription,
  kViewBaseQuery,
  kViewBasePath,
  kViewParameters,
  kViewFindFlags,
  kViewColumnRtm,
  kViewColumns
};
enum ColumnColumn {
  kColType,
  kColOrder,
  kColVisible,
  kColPopup,
  kColBold,
  kColGrayed,
  kColHeading,
  kColIconStyle,
  kColMaxIconWidth,
  kColMaxIconHeight,
  kColIconValueMap,
  kColFindFlags,
  kColFindExpression,
  kColSort,
  kColWidth,
  kColumnColumns
};
extern const char* const kViewColumnNames[kViewColumns];
extern const char* const kColumnColumnNames[kColumnColumns];

// The column that refers to a text column with "@", and its parameter.
struct COLUMN_REF_INFO {
  LONG referringColumn = -1;
  WORD parameterNumber = 0;
  LONG parameterColumn = -1;
};

// What the heading parser delivers.
struct HeadingCodes {
  WORD flags = 0;
  WORD number = 0;
  bool linked = false;  // an "@" code was met
  LONG linkedColumn = 0;
  std::string keyword;
};

// The result grid's list of display lines as rows put their lines in it:
// each list item's data is an index into the grid's array of line ids.
class CLineList {
 public:
  virtual ~CLineList() = default;
  virtual std::vector<QWORD>& LineIds() = 0;
  // Adds an item with the data at the end / at the index; answers its index.
  virtual int AddItem(DWORD data) = 0;
  virtual int InsertItem(int index, DWORD data) = 0;
  // 1 the cell is shown, -1 it continues a shown cell, 0 hidden.
  virtual int GetCellShowState(int listIndex, LONG column) = 0;
};

// A by-value reference to one row of a report's current row set.
class CReportRow {
 public:
  CReportRow() = default;
  CReportRow(CReport* report, HRTMROW row, LONG position)
      : report_(report), row_(row), position_(position) {}

  bool IsValid() const { return row_ != 0; }
  CReport* Report() const { return report_; }
  HRTMROW Handle() const { return row_; }
  LONG Position() const { return position_; }

  BOOL GetValue(LONG column, RtmValue& value) const;
  BOOL GetText(LONG column, std::string& text, BOOL plain) const;
  BOOL IsNull(LONG column) const;
  BOOL IsEmptyText(LONG column) const;
  BOOL SetText(LONG column, std::string& text, BOOL* relaid);
  BOOL HasSameValue(LONG column, const CReportRow& other) const;
  int CompareWithRow(LONG column, const CReportRow& other) const;
  SHORT GetReferencedValue(LONG column) const;
  BOOL GetPrevRow(CReportRow& row) const;
  BOOL GetNextRow(CReportRow& row) const;
  BOOL GetNextSelectedRow(CReportRow& row) const;
  void Select(BOOL on);
  BOOL IsSelected() const;
  void SetCellMark(LONG column, BYTE marks, BOOL on);
  BOOL IsCellMarked(LONG column, BYTE marks) const;
  BOOL HasUnmatchedTest() const;
  BOOL MatchesFind() const;
  void AddHotSpot(LONG column);
  void RemoveHotSpot(LONG column);
  BOOL HasHotSpot(LONG column) const;
  BOOL GetHotSpot(LONG column, CHotSpot*& spot) const;

  // Display lines.
  BOOL GetLineId(QWORD& id) const;
  BOOL GetNextLineId(QWORD& id) const;
  void SetCellLines(LONG column, const std::vector<DWORD>& starts,
                    const std::vector<DWORD>& lengths);
  BOOL GetCellLine(LONG column, int line, LONG& start, LONG& length) const;
  int AppendLines(CLineList& grid, QWORD& id, BOOL further) const;
  int InsertLines(int& index, CLineList& grid, QWORD& id) const;
  int AddFurtherLines(int index, CLineList& grid, QWORD id) const;

 protected:
  CReportRowSet* RowSet() const;
  DWORD TableRowIndex() const;

  CReport* report_ = nullptr;
  HRTMROW row_ = 0;
  LONG position_ = 0;
};

// A row reference with one of its display lines.
class CReportRowCursor : public CReportRow {
 public:
  CReportRowCursor() { SetLineId(kNoLineId); }
  CReportRowCursor(CReport* report, QWORD id) {
    report_ = report;
    SetLineId(id);
  }
  void SetLineId(QWORD id);
  QWORD LineId() const { return lineId_; }

  // 0 one line, 1 first, 2 middle, 3 last line of a run.
  int GetLineKind(int& number, int& count) const;
  BOOL GetCellSpan(LONG column, const char*& text, LONG& start, LONG& length) const;
  BOOL GetLineText(LONG column, std::string& text, BOOL plain) const;
  BOOL GetLineSpan(LONG column, std::string& text, LONG& start, LONG& length, BOOL plain) const;

 private:
  QWORD lineId_ = kNoLineId;
};

// The cell of a result from which other results were opened.
class CHotSpot {
 public:
  CHotSpot(const CReportRow& row, LONG column);
  ~CHotSpot();
  CHotSpot(const CHotSpot&) = delete;
  CHotSpot& operator=(const CHotSpot&) = delete;

  void AddRowSet(CReportRowSet* rowSet);
  void RemoveRowSet(CReportRowSet* rowSet);
  int FindRowSet(CReportRowSet* rowSet) const;

  const CReportRow& Row() const { return row_; }
  LONG Column() const { return column_; }
  LONG Serial() const { return serial_; }
  const std::vector<CReportRowSet*>& RowSets() const { return rowSets_; }

 private:
  CReportRow row_;
  LONG column_;
  LONG serial_;
  std::vector<CReportRowSet*> rowSets_;
};

class CReportRowSet {
 public:
  explicit CReportRowSet(HRTM table);
  ~CReportRowSet();
  CReportRowSet(const CReportRowSet&) = delete;
  CReportRowSet& operator=(const CReportRowSet&) = delete;

  void SetTable(HRTM table);
  HRTM Table() const { return table_; }
  void SetReport(CReport* report);
  CReport* Report() const { return report_; }
  void UpdateHeadingFlags();
  CReportDef* GetReportDef() const;

  DWORD GetRowCount() const { return table_ ? rtm_get_nrows(table_) : 0; }
  BOOL GetRowAt(LONG position, CReportRow& row) const;
  BOOL GetFirstRow(CReportRow& row) const { return GetRowAt(0, row); }
  BOOL FindRow(HRTMROW handle, CReportRow& row) const;
  HRTMROW GetTableRow(LONG position) const;
  // The table row index at a position.
  DWORD RowIndexAt(LONG position) const;
  QWORD AddRow();

  DWORD GetColumnGroupCode(LONG column) const;
  int GetColumnGroupIndex(LONG column, int level) const;
  LONG GroupCount() const { return groupCount_; }
  LONG GroupDepth() const { return groupDepth_; }
  BOOL GetLinkedColumn(LONG column, LONG& linked) const;
  void SetColumnKeyword(LONG column, const std::string& keyword);
  BOOL GetColumnKeyword(LONG column, std::string& keyword) const;
  BOOL IsRowNumberColumn(LONG column) const;
  BOOL IsRightAligned(LONG column) const;
  const std::string& CaptionText() const { return caption_; }
  const std::string& TitleText() const { return title_; }

  WORD HeadingFlags(LONG column) const;
  WORD IsColumnHidden(LONG column) const;
  WORD HasExclamationFlag(LONG column) const { return HeadingFlags(column) & kHeadExclamation; }
  WORD IsWrapColumn(LONG column) const { return HeadingFlags(column) & kHeadWrap; }
  WORD HasMinusFlag(LONG column) const { return HeadingFlags(column) & kHeadMinus; }
  WORD HasBarFlag(LONG column) const { return HeadingFlags(column) & kHeadBar; }
  WORD IsMarkupColumn(LONG column) const { return HeadingFlags(column) & kHeadMarkup; }
  WORD HasColonFlag(LONG column) const { return HeadingFlags(column) & kHeadColon; }
  WORD HasCloseBracketFlag(LONG column) const { return HeadingFlags(column) & kHeadCloseBracket; }
  WORD HasOpenBracketFlag(LONG column) const { return HeadingFlags(column) & kHeadOpenBracket; }

  void SetColumnMark(LONG column, BYTE marks, BOOL on);
  void Sort();
  void ResetOrder();
  bool IsOrdered() const { return (state_ & 0x0001) != 0; }

  BOOL GetFirstSelectedRow(CReportRow& row) const;
  BOOL GetSingleSelectedRow(CReportRow& row) const;
  void ClearSelection();
  void SetFocusRow(const CReportRow& row);
  void ClearFocusRow();
  BOOL GetFocusRow(CReportRow& row) const;
  BOOL GetAnchorRow(CReportRow& row) const;
  void SetAnchorRow(const CReportRow& row) { anchor_ = row; }
  LONG SelectedCount() const { return selectedCount_; }

  // A saved view's table fits when its column table has one row per output
  // column with the output's types.
  BOOL CanApplyView(void* node) const;
  BOOL ViewTableFits(HRTM viewTable) const;
  BOOL UpdateValueChangeMarks();

  void SetSourceHotSpot(CHotSpot* spot);
  CHotSpot* SourceHotSpot() const { return source_; }
  int FindHotSpot(HRTMROW row, LONG column) const;
  std::vector<CHotSpot*>& HotSpots() { return hotSpots_; }

  BOOL ParseCellText(LONG column, std::string& text, RtmValue& value, std::string& storage) const;
  BOOL IsValidCellText(LONG column, std::string& text) const;

  // Display lines of wrapped cells.
  int WrapText(LONG column, const char* text, std::vector<DWORD>& starts,
               std::vector<DWORD>& lengths, int width, HDC dc) const;
  BOOL WrapColumn(LONG column);
  void ResetSegments();
  HRTMROW GetSegmentRow(DWORD index) const;
  HRTM SegmentsTable() const { return segments_; }
  bool HasSegments() const { return (state_ & 0x0002) != 0; }
  BOOL IsColumnWrapped(LONG column) const;
  // The first Segments row of a table row, 0 when it has none.
  DWORD FirstSegment(DWORD tableRow) const;

 private:
  friend class CReportRow;
  friend class CReportRowCursor;
  friend class CReport;

  struct SortKey {
    LONG column = 0;
    int type = 0;
    bool descending = false;
    bool markup = false;
  };

  // Segments helpers.
  void MakeSegments();
  DWORD AppendSegmentRow(LONG owner);
  LONG SegmentOwner(DWORD segment) const;
  int GroupOf(DWORD segment, LONG column) const;
  int FreeGroup(DWORD segment) const;
  int AddGroup();
  void StoreGroup(DWORD segment, int group, LONG column, LONG start, LONG length);
  DWORD RunLength(DWORD first, DWORD owner) const;
  void RecordLines(DWORD tableRow, LONG column, const std::vector<DWORD>& starts,
                   const std::vector<DWORD>& lengths);

  CReport* report_ = nullptr;
  HRTM table_ = 0;
  std::vector<DWORD> groupCodes_;
  LONG groupCount_ = 0;
  LONG groupDepth_ = 0;
  std::vector<LONG> linked_;
  std::vector<WORD> headingFlags_;
  std::string caption_;
  std::string title_;
  WORD state_ = 0;
  CReportRow single_;
  CReportRow anchor_;
  CReportRow focus_;
  LONG selectedCount_ = 0;
  std::vector<std::string> keywords_;
  std::vector<LONG> order_;
  std::vector<SortKey> keys_;
  HRTM segments_ = 0;
  WORD segmentGroups_ = 0;
  std::vector<BYTE> wrapped_;
  std::unordered_map<DWORD, DWORD> firstSegment_;
  CHotSpot* source_ = nullptr;
  std::vector<CHotSpot*> hotSpots_;
};

class CReport {
 public:
  CReport(void* node, CReportRowSet* rowSet);
  ~CReport();
  CReport(const CReport&) = delete;
  CReport& operator=(const CReport&) = delete;

  void AttachRowSet(CReportRowSet* rowSet);
  CReportRowSet* RowSet() const { return rowSet_; }
  BOOL LoadView(HRTM viewTable);
  void ResetView();
  BOOL CreateViewTable(const char* name);
  void MakeTempViewTableName(std::string& out) const;
  void MakeViewTableName(const std::string& path, std::string& out) const;
  BOOL IsView() const;
  BOOL SaveView(const char* name, const char* description);
  BOOL ApplyViewNode(void* node);
  void SetReportNode(void* node);

  HRTM ViewTable() const { return viewTable_; }
  HRTM ColumnTable() const { return columnTable_; }
  LONG ViewColumnIndex(int which) const { return viewColumn_[which]; }
  LONG ColumnColumnIndex(int which) const { return columnColumn_[which]; }
  void* Node() const { return node_; }
  CReportDef* ReportDef() const { return reportDef_; }
  const std::string& Serial() const { return serial_; }
  const RtmTime& RunTime() const { return runTime_; }
  std::string GetDescription() const;
  void SetDescription(const std::string& text);

  // Display order.
  DWORD PositionOfColumn(LONG column) const { return positionOfColumn_[column]; }
  DWORD ColumnAtPosition(DWORD position) const { return columnAtPosition_[position]; }
  const std::vector<DWORD>& Positions() const { return positionOfColumn_; }
  const std::vector<DWORD>& ColumnsInOrder() const { return columnAtPosition_; }

  // Per-column view settings read from the column table.
  LONG GetColumnSort(LONG column) const;
  BOOL IsColumnVisible(LONG column) const;
  void ApplySort();

  // Title, caption and run information.
  std::string GetTitle() const;
  void GetCaption(std::string& out, WORD flags) const;
  void SetTitle(const std::string& text) { title_ = text; }
  void SetViewName(const std::string& text);
  void SetQueryText(const std::string& text) { queryText_ = text; }
  std::string GetQueryText() const;
  void SetViewDate(const RtmTime& time);
  const RtmTime& GetRunTime() const { return runTime_; }
  void SetOutputNode(void* node) { outputNode_ = node; }
  void* OutputNode() const { return outputNode_; }
  BOOL IsArchived() const;
  HRTMROW GetDefinitionRow() const;
  DWORD GetRowCount() const;
  LONG GetSelectedCount() const;
  void CountVisible(DWORD& rows, DWORD& columns);
  BOOL IsCurrentReport() const;
  // The frame's result grid while this report is the current result, else null.
  frame::CQueryOutputList* GetOutputList() const;
  static int IndexOfReport(const CReport* report);
  BOOL HasDisplayLines() const;
  BOOL GetLinkedColumn(LONG column, LONG& linked) const;
  LONG GetGroupCount() const;
  LONG GetGroupDepth() const;
  int GetColumnGroupIndex(LONG column, int level) const;
  LONG MatchCount() const { return matchCount_; }

  // Column display settings and sort keys.
  void SetColumnVisible(LONG column, BOOL on);
  void SetColumnPopup(LONG column, BOOL on);
  BOOL IsColumnPopup(LONG column) const;
  void SetColumnBold(LONG column, BOOL on);
  BOOL IsColumnBold(LONG column) const;
  void SetColumnGrayed(LONG column, BOOL on);
  BOOL IsColumnGrayed(LONG column) const;
  void SetStoredColumnWidth(LONG column, LONG pixels);
  BOOL HasStoredColumnWidth(LONG column) const;
  void SetColumnSort(LONG column, LONG key);
  void SetColumnHeading(LONG column, const char* text);
  void SetColumnOrder(const std::vector<DWORD>& positions);
  BOOL SortByColumn(LONG column, int direction);
  BOOL IsSortedBy(LONG column, int direction) const;
  struct MenuItem {
    std::string text;
    CommandId command = kNoCommand;
    bool checked = false;
    bool disabled = false;
  };
  BOOL BuildColumnMenu(LONG column, std::vector<MenuItem>& menu) const;
  BOOL EditColumnHeading(LONG column, HWND parent);

  // Find settings.
  void SetFindCriteria(void* criteria);
  void* FindCriteria() const { return findCriteria_; }
  void ClearFindCriteria();
  void* DetachFindCriteria();
  BOOL SetColumnFind(LONG column, const char* expression, WORD flags);
  BOOL ClearColumnFind(LONG column);
  void StoreFindCriteria(void* criteria);
  HRTM BuildFindSettingsTable() const;
  WORD GetViewFindFlags() const;
  void SetFindAll(BOOL on);
  BOOL HasColumnFind(LONG column) const;
  BOOL IsColumnHidingUnmatched(LONG column) const;
  BOOL IsColumnCollapsed(LONG column) const;
  BOOL HasHiddenRows() const;
  BOOL ShowsFindMarks() const;
  void FindFirst();
  void FindNext();
  void FindPrevious();
  BOOL CollapseColumn(LONG column);
  int FindInColumn(LONG column, HWND parent);
  int RunGlobalFind(LONG column, HWND parent);
  int RunFindDialog(LONG column, bool global, HWND parent);
  BOOL UpdateValueChangeMarks();
  BOOL SetQueryFilter(LONG column, const char* expression);
  const char* GetQueryFilter(LONG column) const;
  void* CreateQueryFilterCriteria() const;
  void ClearQueryFilter();

  // Parameters.
  void SetParameterTable(HRTM table);
  HRTM ParameterTable() const { return parameterTable_; }
  void ClearParameters() { SetParameterTable(0); }
  DWORD GetParameterCount() const;
  BOOL GetParameterName(DWORD index, std::string& out) const;
  BOOL GetParameterValue(DWORD index, std::string& out) const;
  const char* AddParameter(const char* name, const char* value);
  BOOL LookupParameter(const char* name, std::string& out);
  void SetViewParameter(DWORD index, BOOL on);
  BOOL IsViewParameter(DWORD index) const;

  // Icons.
  void SetIconForValue(LONG column, LONG icon, RtmValue value);
  void SetColumnIconStyle(LONG column, int style);
  DWORD GetColumnIconInfo(LONG column) const;
  DWORD GetColumnIconInfoIfAny(LONG column) const;
  HRTM GetIconValueMap(LONG column) const;
  void SetIconValueMap(LONG column, HRTM map);
  HBITMAP GetIconForValue(LONG column, RtmValue value) const;
  BOOL HasIconForValue(LONG column, RtmValue value) const;
  SIZE GetColumnIconSize(LONG column) const;
  BOOL RecalcIconSizes();
  BOOL HasIcons() const { return maxIconWidth_ > 0; }
  LONG MaxIconWidth() const { return maxIconWidth_; }
  LONG MaxIconHeight() const { return maxIconHeight_; }
  LONG LoadIconSettings();
  void SaveIconSettings();
  void ClearIconMaps();

  // Headings.
  DWORD GetColumnCount() const;
  int GetColumnType(LONG column) const;
  const char* GetColumnHeading(LONG column) const;
  const char* GetColumnTitle(LONG column) const;
  const char* ParseColumnHeading(const char* text, LONG column, WORD* flags, WORD* number,
                                 LONG* linked, BOOL build, std::string* keyword);
  BOOL GetColumnControlCodes(const char* text, LONG column, std::string& codes);
  BOOL GetColumnRefInfo(LONG column, WORD& number, LONG& parameterColumn, LONG& referring) const;
  COLUMN_REF_INFO ComputeColumnRefInfo(LONG column);
  BOOL BuildEditOperations();
  void* GetEditOperation(int index) const;
  void AddEditOperation(void* operation) { editOperations_.push_back(operation); }
  void DeleteEditOperations();
  BOOL HasInsertOperation() const;
  BOOL HasPickListItem(LONG column) const;

  // Measured layout.
  LONG GetColumnPixelWidth(LONG column) const;
  void SetColumnPixelWidth(LONG column, LONG width);
  void SetColumnTextLength(LONG column, DWORD length);
  DWORD ColumnTextLength(LONG column) const;
  DWORD GetColumnTextLength(LONG column) const { return ColumnTextLength(column); }
  LONG TotalWidth() const { return totalWidth_; }
  LONG LineHeight() const { return lineHeight_; }
  BOOL IsLaidOut() const { return laidOut_; }
  void SetLaidOut(BOOL on);
  HFONT GetColumnFont(LONG column) const;
  // Display lines of a cell text for the print engine's own line breaking:
  // (text, line index, out start, out length) -> false after the last line.
  using LineCallback = std::function<bool(const char* text, int line, LONG& start, LONG& length)>;
  LONG CalcColumnWidth(LONG column, void* headingBar, HDC dc, BOOL selectedOnly,
                       HFONT normal = nullptr, HFONT bold = nullptr, HFONT heading = nullptr,
                       HFONT link = nullptr, const LineCallback* lines = nullptr);
  void SetColumnWidth(LONG column, LONG width);
  QWORD CurrentRow() const { return currentRow_; }
  void SetCurrentRow(QWORD id);

  // The master-detail print layout, made on first use and kept until the
  // columns or rows change (FreePrintTree); none without structure.
  CReportTree* GetPrintTree();
  void FreePrintTree();

 private:
  void LookUpColumns();

  HRTM viewTable_ = 0;
  HRTM columnTable_ = 0;
  LONG viewColumn_[kViewColumns];
  LONG columnColumn_[kColumnColumns];
  std::vector<void*> editOperations_;
  bool columnFlagsValid_ = false;
  std::vector<LONG> columnWidths_;
  QWORD currentRow_ = kNoLineId;
  std::vector<DWORD> positionOfColumn_;
  std::vector<DWORD> columnAtPosition_;
  std::vector<DWORD> columnTextLengths_;
  void* node_ = nullptr;
  CReportDef* reportDef_ = nullptr;
  CReportRowSet* rowSet_ = nullptr;
  std::string description_;
  std::string serial_;
  RtmTime runTime_{};
  std::vector<COLUMN_REF_INFO> columnRefs_;
  std::vector<BYTE> columnFlags_;

  // Title and caption, widths, find, parameters and icons.
  bool SettingFlag(LONG column, int which, BYTE bit, BOOL fallback) const;
  void WriteSettingFlag(LONG column, int which, BYTE bit, BOOL on, bool create);
  LONG EnsureColumnColumn(int which, int type);
  void EnsureColumnFlags();
  void* CriteriaFromView();
  void ClearFindAndIcons();
  std::string title_;
  std::string queryText_;
  void* outputNode_ = nullptr;
  LONG matchCount_ = 0;
  LONG totalWidth_ = 0;
  LONG lineHeight_ = 0;
  bool laidOut_ = false;
  void* findCriteria_ = nullptr;
  HRTM queryFilterTable_ = 0;
  HRTM parameterTable_ = 0;
  std::map<LONG, DWORD> iconStyles_;
  std::map<LONG, HRTM> iconValueMaps_;
  LONG maxIconWidth_ = 0;
  LONG maxIconHeight_ = 0;
  std::shared_ptr<CReportTree> printTree_;
  bool printTreeMade_ = false;
};

// The name of a view table of the session's user for the path.
std::string ViewTableName(const std::string& path);

struct FindTest;
// Whether a hiding, not collapsing test among the find's tests misses the row.
bool Unmatched(const CReportRow& row, const std::vector<FindTest>& tests);

// The open reports in order of opening.
std::vector<CReport*>& OpenReports();
// Deletes every open report, last first.
void DeleteAllReports();

}  // namespace pm::reportnav::report
