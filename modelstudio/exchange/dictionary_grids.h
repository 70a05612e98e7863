#pragma once
// The grids of the delimited-text import and export wizards: the delimiter
// grid with the format settings, the record check boxes and the header
// bindings, the import mapping grid that reads a file and commits its rows
// into a storage, and the export grid that reads records from a storage and
// writes them to a file. The rules live on the grid core, so they run
// headless through the grid kit's driver; the wizard sheet shows the core in
// a grid window below its pages.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "modelstudio/exchange/core/delimited_text.h"
#include "modelstudio/exchange/core/record_storage.h"
#include "modelstudio/gridcells/xv_base_grid_core.h"
#include "modelstudio/gridcells/xv_standard_combo.h"
#include "platform/qt/gridcontrols.h"
#include "platform/qt/gridmodel.h"
#include "uiresources/command_ids.h"

class CDelimiterGrid;

// The record check box of column 1: a click runs the grid's record toggle,
// whose rule alone decides the record's state.
class CIsEnabled : public CGXCheckBox {
 public:
  CIsEnabled(CDelimiterGrid* grid, UINT id);
  BOOL LButtonUp(POINT pt) override;
  BOOL OnChar(char c) override;

 private:
  CDelimiterGrid* m_pGrid;
};

// The property chooser of the header row, over the kind's meta-data names.
class MetaComboBox : public XVCGXStandardComboBox {
 public:
  MetaComboBox(CGXGridCore* grid, pm::gridcells::CellKind id);
  XVBaseNameListIter* GetChoiceIterator() override;

 private:
  int m_nKind = -1;
};

class CDelimiterGrid : public CGXGridCore {
 public:
  static constexpr pm::gridcells::CellKind kEnabledControl{14267};
  static constexpr pm::gridcells::CellKind kMetaCombo{14237};
  static constexpr pm::gridcells::CellKind kListControl{52532};
  static constexpr pm::gridcells::CellKind kEditControl = pm::gridcells::kCtlEdit;
  static constexpr WORD kBindingAttr = 14312;
  static constexpr WORD kMarkAttr = 14311;
  static constexpr int kUdpCode = 10000;

  CDelimiterGrid(CStorage* storage, const std::string& path);
  ~CDelimiterGrid() override;

  virtual void InitializeGrid();
  virtual void SetObjectType(int kind);
  virtual int GetObjectType() const { return m_nKind; }
  virtual void SetTextQualifier(char c);
  virtual void SetUdpColumns(BOOL on) { m_bUdpColumns = on; }
  virtual int Run() = 0;
  virtual int FindColumnByHeader(const std::string& text) const;
  virtual int FindColumnByProperty(int code) const;
  virtual void SetOverrideExisting(BOOL) {}
  virtual void SetRetryMode(BOOL) {}
  virtual void Reload() = 0;
  virtual void FillFromRecords() = 0;
  virtual void ApplyFirstRowNames() = 0;
  // Without a header line, names the unnamed columns by their place in the
  // export's column order; nothing by default.
  virtual void NameColumnsByPosition() {}

  void SetFieldDelimiter(const std::string& text);
  void SetSubFieldDelimiter(const std::string& text);
  const std::string& GetFieldDelimiter() const { return m_format.fieldDelimiter; }
  const std::string& GetSubFieldDelimiter() const { return m_format.subFieldDelimiter; }
  const std::string& GetTextQualifier() const { return m_format.textQualifier; }
  void SetRecordDelimiter(char c) { m_format.recordDelimiter = std::string(1, c); }
  void SetFirstRowNames(BOOL flag);
  BOOL GetFirstRowNames() const { return m_bFirstRowNames; }
  void MarkPropertyColumn(int code, BOOL hide);
  int GetLastMark() const { return m_nLastMark; }
  // The rows stored as new objects, and those that updated an object of
  // the same name (with "Override existing properties with same name").
  int CountAddedRows() const;
  int CountUpdatedRows() const { return static_cast<int>(m_updatedRows.size()); }
  // The headers of the file's columns the last Run took nothing from: the
  // dictionary has no property (nor, for a UDP column, the target no UDP)
  // of that name.
  const std::vector<std::string>& LeftOutColumns() const { return m_leftOut; }
  // One line for each of them, empty when there is none.
  std::string LeftOutText() const;
  const std::string& GetFilePath() const { return m_strPath; }
  // The window that shows the grid (the owner of its pop-up menu).
  void SetWindow(CWnd* wnd) { m_pWindow = wnd; }

  // Command 25286 and the check box click: switches the current row's
  // record off, or on when its name is not empty (11106 otherwise).
  void ToggleRecord();
  BOOL IsRecordOn(ROWCOL row) const;
  // The header cell's binding (attribute 14312), 0 when absent.
  int GetBinding(ROWCOL col) const;
  static bool IsNameCode(int code);

  BOOL OnValidateCell(ROWCOL row, ROWCOL col) override;
  void OnStoreStyleRowCol(ROWCOL row, ROWCOL col, const CGXStyle& style) override;

 protected:
  void SetRecordOn(ROWCOL row, bool on);
  void SetHeader(ROWCOL col, const std::string& text, int binding);
  int FirstNameColumn() const;

  int m_bOverrideExisting = 0;
  int m_bRetry = 0;
  CStorage* m_pStorage;
  std::string m_strPath;
  pm::exchange::DelimitedFormat m_format;
  int m_bFirstRowNames = 0;
  int m_nLastMark = 0;
  int m_nKind = -1;
  int m_bUdpColumns = 1;
  CWnd* m_pWindow = nullptr;
  std::set<ROWCOL> m_updatedRows;  // stored rows that updated an existing object
  // Stored rows that went into an object an earlier row of the import took.
  std::set<ROWCOL> m_repeatedRows;
  std::set<long> m_takenObjects;  // the objects the stored rows went into
  std::vector<std::string> m_leftOut;
};

class CImportIntoDataStructure : public CDelimiterGrid {
 public:
  static constexpr pm::uiresources::CommandId kEnableCommand = pm::uiresources::kCmdEditCutDelete;

  CImportIntoDataStructure(CStorage* storage, const std::string& path);
  ~CImportIntoDataStructure() override;

  void SetOverrideExisting(BOOL on) override { m_bOverrideExisting = on; }
  void SetRetryMode(BOOL on) override { m_bRetry = on; }
  int Run() override;
  void Reload() override;
  void FillFromRecords() override;
  void ApplyFirstRowNames() override;
  BOOL OnRButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags, POINT point) override;

  // Binds columns whose trimmed header names a property of the kind; FALSE
  // after 11126 unless exactly one shown column carries the names.
  BOOL BindColumnsByHeader();
  void ShowListColumns();
  // The columns in the order the export writes them, the first line of such
  // a file (the export's own header) turned off.
  void NameColumnsByPosition() override;

 private:
  void CutIntoRow(ROWCOL row, const std::string& record);
  // The cell's text: a list cell's items, else its value.
  std::string CellText(ROWCOL row, ROWCOL col) const;
  bool m_bHeaderLineChecked = false;
  std::vector<std::string> m_records;
  std::string m_strFileText;
};

class CExportInfoDataStrucure : public CDelimiterGrid {
 public:
  explicit CExportInfoDataStrucure(CStorage* storage);

  void InitializeGrid() override;
  void SetObjectType(int kind) override;
  // Asks for the file and writes it: -1 cancelled, 0 written, the data row
  // count after 11176.
  int Run() override;
  void Reload() override {}
  void FillFromRecords() override {}
  void ApplyFirstRowNames() override {}

  // The whole file as it is written (header and the records that are on).
  std::string FileText() const;
  // Whether the grid window exists; SetObjectType only stores the kind
  // until then.
  void SetWindowCreated(bool created) { m_bCreated = created; }

 private:
  void BuildColumns();
  void FillRow(ROWCOL row, const CAllInOneData& record);
  bool m_bCreated = false;
};

namespace pm::exchange {
// The cell text of a property code in a record (export grid), and the
// record field it goes to from a cell (import grid); list values carry
// their items separated by line feeds.
std::string RecordField(const CAllInOneData& record, int code);
void PutRecordField(CAllInOneData& record, int code, const std::string& text);
// Writes a file through a temporary file beside it, every write checked
// and synced before it replaces the target; false with the error number.
bool WriteWholeFile(const std::string& path, const std::string& text, DWORD& error);
}  // namespace pm::exchange
