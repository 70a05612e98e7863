#pragma once
// The Bitmap Dictionary dialog: the model's named bitmaps in a two-column
// grid (picture, name). The user imports ".bmp" files, renames bitmaps in
// place and deletes those nothing uses; the list of the model changes only
// when the dialog is closed with OK.
#include <memory>
#include <string>
#include <vector>

#include "modelstudio/gridcells/cell_kinds.h"
#include "modelstudio/gridcells/xv_base_grid_core.h"
#include "modelstudio/proppages/base/xv_base_dialog.h"
#include "modelstudio/proppages/core_grid_wnd.h"

struct sModel;
class CRDBitmapImage;
class CRDBitmapList;

namespace pm::proppages {
// The name cells: the program's edit cell under the grid's own id.
inline constexpr pm::gridcells::CellKind kCtlBitmapName{14358};
// Column 2's user attributes: the index in the model's list (-1 for an
// import not stored yet) and the deleted mark.
inline constexpr WORD kAttrBitmapIndex = 14312;
inline constexpr WORD kAttrDeleted = 14339;
inline constexpr int kBitmapRowHeight = 48;
// The setting that keeps the folder of the last import.
inline constexpr const char* kBitmapPathSetting = "bmppath";

// Whether a box of a diagram in use, a role type or a role of the model
// shows the bitmap of that index; FALSE without a model, a role
// dictionary, or for a negative index.
BOOL BitmapInUse(sModel* model, long index);
}  // namespace pm::proppages

class CBitmapGrid : public CXVBaseGridCore {
 public:
  CBitmapGrid(CWnd* window, sModel* model);
  ~CBitmapGrid() override;

  // Controls, user attributes, the standard style and the layout.
  void OnGridInitialUpdate() override;
  // One row per bitmap of the list in name order; the current cell goes to
  // row 1, column 1.
  void FillFromList(CRDBitmapList* list);
  // Enabled unless the current row is the default bitmap's.
  void SetDeleteButton(CWnd* button);
  // The delete request of a row: refused for the default bitmap and for a
  // bitmap in use; else the row is marked and hidden. TRUE when the row is
  // (or was already) deleted.
  BOOL DeleteBitmapRow(ROWCOL row, ROWCOL col);
  // After a delete request: the next row in the column, else the nearest
  // row above that is not hidden.
  void MoveAfterDelete(ROWCOL row, ROWCOL col);
  BOOL IsBitmapInUse(int index) const;
  void SortByName();
  void RemoveGridLines();

  // A row at the end for an imported bitmap; the grid owns the image until
  // the changes are applied or the grid goes.
  ROWCOL AddImportedRow(const std::string& name, std::unique_ptr<CRDBitmapImage> image);
  // Whether a row other than `except` carries the name, compared without
  // regard to case and over hidden rows too.
  BOOL IsNameInRows(const std::string& name, ROWCOL except = 0) const;

  long RowIndex(ROWCOL row) const;
  BOOL IsRowDeleted(ROWCOL row) const;
  std::string RowName(ROWCOL row) const;
  CRDBitmapImage* RowImage(ROWCOL row) const;
  ROWCOL FramedRow() const { return m_nFramedRow; }

  // Writes the rows into the list: renames, removes deleted entries of the
  // list and creates the imported ones (their images are then freed).
  // Answers whether the list changed.
  BOOL ApplyChanges(CRDBitmapList* list);

  void GetStyleRowCol(ROWCOL row, ROWCOL col, CGXStyle& style) const override;
  void OnMovedCurrentCell(ROWCOL row, ROWCOL col) override;
  // A renamed bitmap: trimmed, not empty, not another row's name.
  BOOL OnValidateCell(ROWCOL row, ROWCOL col) override;

 private:
  ROWCOL AddRow(const std::string& name, long index, CRDBitmapImage* image);
  void UpdateDeleteButton(ROWCOL row);
  CWnd* m_pWindow;
  sModel* m_pModel;
  BOOL m_bRowChanged = FALSE;
  ROWCOL m_nFramedRow = 1;
  CWnd* m_pDeleteButton = nullptr;
  std::vector<std::unique_ptr<CRDBitmapImage>> m_imported;
};

class CXVBitmapEditorDlg : public CXVBaseDialog {
 public:
  enum { IDD = 561 };
  enum { IDC_GRID = 56102, IDC_IMPORT = 56103, IDC_DELETE = 56104, IDC_HELP = 9 };

  CXVBitmapEditorDlg(sModel* model, CWnd* parent);
  ~CXVBitmapEditorDlg() override;

  BOOL OnInitDialog() override;
  void OnOK() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  // The rename test over the grid's rows (see CBitmapGrid::IsNameInRows).
  BOOL IsNameInGrid(const std::string& name) const;
  // With store, writes the grid into the model's list (the model is then
  // marked changed when the list changed).
  void ApplyChanges(BOOL store);
  // The files chosen in the import dialog, one by one.
  void ImportFiles(const std::vector<std::string>& paths);

  void OnImport();
  void OnDelete();

  CBitmapGrid* Grid() const { return m_grid.GetCore(); }
  CRDBitmapList* BitmapList() const { return m_pList; }

 private:
  sModel* m_pModel;
  CRDBitmapList* m_pList = nullptr;
  pm::proppages::CoreGridWnd<CBitmapGrid> m_grid;
};

namespace pm::proppages {
// The Bitmaps command (25293) of the main frame (picture_pages_install.cpp).
void InstallBitmapDictionary();
// What it runs: the dialog on the current model without a parent, under
// help context 561 (1 afterwards); nothing without a current model.
void RunBitmapDictionary();
}  // namespace pm::proppages
