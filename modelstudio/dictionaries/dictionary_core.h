#pragma once
// The grid core behind every dictionary window: one row per model object
// of the dictionary's kind, one column per column description, a column
// strategy per column kind that moves values between a cell and the row's
// object. The grid is a buffered editor: rows are read in batches (the
// name cell at once, the other cells when a row is first needed), edits
// stay in the cells, and Save commits them and the column layout.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "modelstudio/dictionaries/column_strategies.h"
#include "modelstudio/dictionaries/core/dictionary_columns.h"
#include "modelstudio/dictionaries/core/dictionary_name_list_iter.h"
#include "modelstudio/dictionaries/core/dictionary_records.h"
#include "modelstudio/gridcells/xv_base_grid_core.h"
#include "uiresources/command_ids.h"
#include "uiresources/string_ids.h"

class XVWrapperDictionaryIter;
class XVBaseObjectUdpIter;
class XVBaseUdpListProp;
class CDictionaryCore;
class CXVSLNameStrategy;
class CMenu;

// The commands of a dictionary window reach the core through this.
class CDictionaryServices {
 public:
  virtual ~CDictionaryServices();
  virtual BOOL Purge() = 0;
  virtual BOOL IsModified() = 0;
  virtual BOOL Save() = 0;
  virtual BOOL Customize() = 0;
  virtual BOOL Print() = 0;
};

namespace pm::dictionaries {
// Rows one batch reads at most, and the rows a batch adds while more
// objects remain.
inline constexpr int kRowBatch = 100002;
inline constexpr int kRowStep = 100000;
inline constexpr pm::uiresources::StringId kMsgDuplicateName =
    pm::uiresources::kStrAnotherSameNameAlready;
inline constexpr pm::uiresources::StringId kMsgRowsNotSaved =
    pm::uiresources::kStrTheseRowsSavedBecause;

// Turns the wait cursor on for a scope.
class WaitCursor {
 public:
  WaitCursor();
  ~WaitCursor();
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};
}  // namespace pm::dictionaries

class CDictionaryCore : public CXVBaseGridCore,
                        public CDictionaryServices,
                        public CDictionaryNameListIter {
 public:
  // The row source and the view (the grid's window) are not owned.
  CDictionaryCore(XVWrapperDictionaryIter* rows, int dictionaryKind, CWnd* view);
  ~CDictionaryCore() override;

  // Once, with the view's redrawing off: columns, UDP columns, spare
  // width, strategies, the first batch of rows sorted by name.
  void LoadDictionary();
  void AddUdpColumns();
  void FitColumnWidths();
  // The first existing ordinary column of a kind; 0 when none.
  ROWCOL FindColumnOfKind(int kind) const;
  CWnd* GetDictionaryView() const { return m_pView; }
  // The checks of left cells wanted (FALSE while the window closes).
  void EnableCellChecks(BOOL wanted) { m_bSkipValidation = wanted ? 0 : 1; }

  CDictionaryRecord* GetRowRecord(ROWCOL row) const;
  CXVColumnDescription* GetColumnDescription(ROWCOL col) const;
  void LoadNextRows();
  BOOL PrepareRowCells(ROWCOL row, BOOL both);
  void AppendEmptyRowRecord(ROWCOL row);
  void LoadRowCells(long objectId, XVBaseUdpListProp* udpList);
  void LoadAllRowCells();
  void ResetUndo();
  virtual void SetRowHeights(ROWCOL from, ROWCOL to, int height);
  // Row editing: a named empty row becomes a new row, Go To Empty Row,
  // deleting the current row.
  void GoToEmptyRow();
  void DeleteCurrentRow();
  // The row and cell commands of the window (dictionary_editing.cpp).
  void HideCurrentColumn();
  // The cell's text in the view's text editor ("%1 %2 Editor").
  void ZoomCell(ROWCOL row, ROWCOL col);
  // Starts the current cell's text as a command; a failure is reported.
  void RunCellCommand();
  // kCmdDataBoxEntity the entity chooser, kCmdDataBoxArrow the arrow
  // chooser, kCmdDataBoxName the name.
  void SetDataBoxNameMode(pm::uiresources::CommandId command);
  // A cell control's change (WM_USER+5): the UDP value column follows the
  // type. Answers 1.
  LRESULT OnCellChangeNotify(WPARAM wParam, LPARAM lParam);
  // The first range of the last copied selection.
  const CGXRange& GetCopiedBlock() const { return m_copied; }
  // Loads the cells of a row not loaded yet (hidden rows too).
  void LoadRow(ROWCOL row) { LoadRowOnDemand(row, false); }
  // A list UDP's "Edit List" button: the list editor on the cell's list
  // (help kHelpUdpListEditor meanwhile); a changed list is checked as a left cell.
  BOOL OnClickedButtonRowCol(ROWCOL row, ROWCOL col) override;
  void OpenUdpListEditor(ROWCOL row, ROWCOL col);
  // Save's store of the working row's UDP cells into the object the
  // wrapper stands on: an emptied cell deletes the value, a filled one
  // creates or updates it.
  void StoreUdpCells(XVBaseObjectUdpIter* udps);

  // --- CDictionaryServices ---
  BOOL Purge() override;
  BOOL IsModified() override;
  BOOL Save() override;
  BOOL Customize() override;
  BOOL Print() override;
  // A printout leaves out the empty last row, where new records are typed.
  ROWCOL GetPrintRowCount() const override;

  // --- grid operations replaced ---
  void GetStyleRowCol(ROWCOL row, ROWCOL col, CGXStyle& style) const override;
  BOOL OnTrackColWidth(ROWCOL col) override;
  BOOL OnTrackColWidthEnd(ROWCOL col, int width) override;
  void OnTestGridDimension(ROWCOL lastRow, ROWCOL lastCol) override;
  void OnDrawTopLeftBottomRight(ROWCOL top, ROWCOL left, ROWCOL bottom, ROWCOL right) override;
  BOOL ProcessKeys(CWnd* wnd, UINT message, WPARAM key, UINT repeat, UINT flags) override;
  BOOL InsertRows(ROWCOL row, ROWCOL count, const int* heights = nullptr) override;
  BOOL OnValidateCell(ROWCOL row, ROWCOL col) override;
  // A number UDP column's typed text judged by the value rule; false, after
  // a box naming the text and the range, when the rule refuses it.
  bool JudgeTypedUdpNumber(const CXVColumnDescription* d, CGXControl* control,
                           const std::string& typed);
  void OnModifyCell(ROWCOL row, ROWCOL col) override;
  BOOL OnEndEditing(ROWCOL row, ROWCOL col) override;
  XVUdpColumnCache* GetColumnObject(ROWCOL col) override;
  BOOL OnLButtonHitRowCol(ROWCOL row, ROWCOL col, UINT flags, POINT point) override;
  BOOL Cut() override;
  BOOL Copy() override;
  BOOL Paste() override;
  BOOL CutRangeList(const CGXRangeList& list, BOOL valuesOnly) override;
  BOOL CopyRangeList(const CGXRangeList& list) override;
  BOOL ClearRangeList(const CGXRangeList& list, BOOL valuesOnly) override;
  BOOL Clear(BOOL valuesOnly) override;
  BOOL PasteToRange(const CGXRange& target) override;
  BOOL CopyCells(const CGXRange& source, ROWCOL toRow, ROWCOL toCol, UINT flags) override;
  BOOL CanClipboardCurrentCell() override;
  // Every left cell is checked, changed or not.
  BOOL ValidatesUnchangedCells() const override { return TRUE; }
  // The flag word LoadDictionary sets to 8; a paste adds 0x200.
  DWORD GetGridFlags() const { return m_dwGridFlags; }

  // --- state ---
  int GetDictionaryKind() const { return m_nKind; }
  // The UDP list cells work on the rows' own values here.
  BOOL IsDictionaryGrid() const override { return TRUE; }
  CXVColumnDescIter& GetColumns() { return m_columns; }
  CXVStrategyContainer& GetStrategies() { return m_strategies; }
  XVWrapperDictionaryIter* GetRowSource() const { return m_pRows; }
  XVBaseWrapper* GetWrapper() const;
  // The model whose objects the rows are.
  sModel* GetModel() const;
  int IsAllRowsLoaded() const { return m_bAllRowsLoaded; }
  int IsClean() const { return m_bClean; }
  int IsCellModified() const { return m_bModified; }
  int GetRecordCount() const { return static_cast<int>(m_records.size()); }
  int GetDeletedCount() const { return static_cast<int>(m_deleted.size()); }
  // The grid's height of one text line plus the two pixels between lines.
  int LineHeight() const;
  // The scratch row of import and export.
  CAllInOneData& GetAllInOneData() { return m_allInOne; }

  // --- layout commands (dictionary_layout.cpp) ---
  // The context menu of a cell or column header: resource 25106's popup
  // with the items of the cell's kind (none for column 1's header or a
  // row source without a wrapper: FALSE).
  BOOL BuildContextMenu(ROWCOL row, ROWCOL col, CMenu& menu);
  void ShowContextMenu(ROWCOL row, ROWCOL col);
  // Command 45000 + n: hidden column n is shown left of the column whose
  // header had the menu.
  void ShowColumn(UINT command);
  // A sortable column's header: ascending, then descending on the next
  // click; the empty row stays last.
  BOOL SortByColumn(ROWCOL col);
  BOOL OnRButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags, POINT point) override;
  BOOL OnLButtonDblClkRowCol(ROWCOL row, ROWCOL col, UINT flags, POINT point) override;
  // One column moves; never to or from the first place (14291, 14293).
  BOOL MoveCols(ROWCOL from, ROWCOL to, ROWCOL dest, UINT flags = GX_UPDATENOW,
                int cmdType = gxDo) override;
  // Rows change order only by sorting: nothing moves, TRUE.
  BOOL MoveRows(ROWCOL from, ROWCOL to, ROWCOL dest) override;
  // A multi-line name sorts as its one-line form.
  void GetSortKey(ROWCOL row, ROWCOL col, const CGXStyle& style, std::string& key) const override;

  // --- import and export (dictionary_exchange.cpp) ---
  // Export reads the cells as they are shown, without the checks of left
  // cells, so the rows' states and the clean flag stay as they were.
  DWORD GetTag() const override;
  CAllInOneData* GetCurrentRecord() override;
  BOOL ApplyImportRecord(const CAllInOneData& record) override;
  std::string ImportRefusal() const override { return m_importRefusal; }
  bool ImportUpdatedRow() const override { return m_bImportUpdated; }
  long ImportTargetRow() const override { return m_nImportTarget; }
  void GetUdpColumnTitles(std::vector<std::string>& titles) override;
  const sModel* GetImportModel() const override { return GetModel(); }

 protected:
  // Export: the next row that is shown and named; the first row.
  void Advance() override;
  void ResetImplementation() override { m_nExportRow = 1; }

 private:
  void AppendRecord(std::unique_ptr<CDictionaryRecord> record, ROWCOL row);
  void LoadRowOnDemand(ROWCOL row, bool skipHidden);
  // Shows the name cell in the background colour, or a read-only row grey
  // and disabled.
  void ColourRow(ROWCOL row, bool editable);
  void FreeUdpSelections();
  int SortTypeOfFirstColumn() const;
  bool FocusAllowsLeaving(ROWCOL row, ROWCOL col) const;
  // Runs a change of cells over the ranges: the rows are loaded first, and
  // afterwards every changed cell is checked through its column's strategy
  // (a refused cell gets its old value back) and its stored row marked
  // changed.
  BOOL ChangeCells(const CGXRangeList& ranges, const std::function<BOOL()>& change);

  int m_bAllRowsLoaded = 0;
  int m_bClean = 1;
  int m_bModified = 0;
  int m_bLoadingComplete = 0;
  int m_bSkipValidation = 0;
  int m_bGuard = 0;
  XVWrapperDictionaryIter* m_pRows;
  int m_nKind;
  // Records own their rows; the deleted list points into them.
  std::vector<std::unique_ptr<CDictionaryRecord>> m_records;
  std::vector<CDictionaryRecord*> m_deleted;
  CXVColumnDescIter m_columns;
  CXVStrategyContainer m_strategies;
  CAllInOneData m_allInOne;
  std::string m_importRefusal;    // why the last imported record was not written
  bool m_bImportUpdated = false;  // the last imported record went into a stored row
  long m_nImportTarget = -1;      // the row it went into (-1: none)
  CWnd* m_pView;
  // The model of the rows (kept: the destructor needs it after the row
  // source may be gone).
  sModel* m_pModel;
  // The id of the last object a batch read (resumed after by the next).
  long m_nLastLoadedId = -1;
  int m_nObjectsRead = 0;
  CGXRange m_copied;
  DWORD m_dwGridFlags = 0;
  // The next row export reads.
  ROWCOL m_nExportRow = 1;
  // The column whose header or cell had the context menu last.
  ROWCOL m_nMenuCol = 0;
  // Import finds a record's row through an index of the rows by scope and
  // name (the name column's comparison), checked on every hit and rebuilt
  // when the grid moved its rows.
  struct ImportKeyLess {
    CXVSLNameStrategy* names;
    bool operator()(const std::pair<int, std::string>& a,
                    const std::pair<int, std::string>& b) const;
  };
  using ImportIndex = std::map<std::pair<int, std::string>, ROWCOL, ImportKeyLess>;
  std::unique_ptr<ImportIndex> m_pImportIndex;
  ROWCOL FindImportRow(const std::string& name, int scope);
  void ApplyImportCell(int kind, ROWCOL row, ROWCOL col, const CAllInOneData& record);
  void ApplyImportUdpCell(ROWCOL row, ROWCOL col, const std::string& text);
  void ExportCell(ROWCOL row, ROWCOL col, CAllInOneData& record);
  // A real UDP cell's text for the file: the stored value while the cell
  // shows it at its places, else the text shown.
  std::string StoredRealText(ROWCOL row, ROWCOL col, const std::string& shown);
};
