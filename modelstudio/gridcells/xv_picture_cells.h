#pragma once
// The picture cells of the grids: the shape type combo (a drop-down list of
// the role dictionary's shapes drawn as pictures, no text), the bitmap
// combo (each bitmap of a list beside its name) and the bitmap display cell
// (a bitmap stretched to the row's height). The line drawings are shared
// with the owner-drawn combo boxes of the box style page.
#include <string>

#include "modelstudio/gridcells/cell_kinds.h"
#include "platform/qt/gridcontrols.h"
#include "platform/qt/qt_controls.h"

class CRDBitmapImage;
class CRDBitmapList;

namespace pm::gridcells {

inline constexpr CellKind kCtlShapeTypeCombo{14332};
inline constexpr CellKind kCtlBitmapCombo{14334};
inline constexpr CellKind kCtlBitmapDisplay{14343};
inline constexpr int kShapeLineHeight = 30;
inline constexpr int kBitmapLineHeight = 32;
// An open list is never lower than this.
inline constexpr int kLeastDropHeight = 400;
// The name of a bitmap line starts this far right of the line's left edge.
inline constexpr int kBitmapNameOffset = 34;

// The given drop-down rectangle, its bottom moved down to make it at least
// kLeastDropHeight tall.
RECT DropDownRect(const RECT& given);

// One line of a shape list: the line's rectangle filled with the window
// colour, or with the highlight colour (the shape then outlined and the
// text colour set in the diagram background colour) when `highlighted`;
// with `withShape` the shape is drawn 7 pixels in from the left and right
// and 2 from the top and bottom. Pen, brush, text colour and clipping are
// restored afterwards.
void DrawShapeLine(HDC dc, const RECT& line, long shape, bool highlighted, bool withShape);

// One line of a bitmap list: the name 34 pixels right of the left edge at
// the top, white on the highlight colour when the list is open and the
// line selected, else black on the window colour; only in the open list is
// the picture painted into the 32 x 32 square at the top left.
void DrawBitmapLine(HDC dc, const RECT& line, const CRDBitmapImage& image, bool dropped,
                    bool selected);

}  // namespace pm::gridcells

// The box shape of a role dictionary object or a box kind: a drop-down list
// of the current model's shapes. The chosen shape's type code is kept in
// user attribute 14312 of the cell; the cell's value is the chosen line.
class XVCGXShapeTypeCombo : public CGXComboBoxWnd {
 public:
  explicit XVCGXShapeTypeCombo(CGXGridCore* grid,
                               pm::gridcells::CellKind id = pm::gridcells::kCtlShapeTypeCombo);

  // The lines are filled once, here, from the role dictionary of the model
  // current at construction.
  void FillLines();
  // The first line whose item data is the code; -1 when none.
  int FindLineByData(long code) const;

  BOOL StoreStyle(ROWCOL row, ROWCOL col, const CGXStyle* style, GXModifyType mode, int type,
                  const CGXStyle* oldStyle) override;
  // The lines stay those of the construction.
  void OnFillDroppedList(CGXListBox* list) override;
  // The chosen line's code goes into the current cell at once.
  void OnStoreDroppedList(CGXListBox* list) override;
  void ShowDropDown(BOOL show) override;
  // Put onto a cell, the control remembers it and stores the cell's style
  // back into it, which selects the cell's line.
  void Init(ROWCOL row, ROWCOL col) override;
  // Leaving the cell ends editing: the focus is lost.
  BOOL OnEndEditing() override;
  // The focus leaves the combo: the selected line's code goes into the
  // remembered cell, which is then forgotten.
  void OnKillFocus();
  // A press or double click in the active cell opens the list.
  BOOL LButtonDown(UINT flags, POINT pt) override;
  BOOL LButtonDblClk(UINT flags, POINT pt) override;
  // The cell shows its shape (the closed combo's field).
  void Draw(HDC dc, const RECT& rect, ROWCOL row, ROWCOL col, const CGXStyle& style) override;

  // Owner drawing of a line of the list (item data: the shape code).
  void DrawItem(DRAWITEMSTRUCT* item);
  void MeasureItem(MEASUREITEMSTRUCT* item);
  RECT GetDropDownRect(const RECT& given) const { return pm::gridcells::DropDownRect(given); }

  ROWCOL RememberedRow() const { return m_nRememberedRow; }
  ROWCOL RememberedCol() const { return m_nRememberedCol; }

 protected:
  std::string GetControlText(ROWCOL row, ROWCOL col, const CGXStyle& style) const override;

 private:
  void StoreCode(ROWCOL row, ROWCOL col, DWORD_PTR code);
  ROWCOL m_nRememberedRow = 0;
  ROWCOL m_nRememberedCol = 0;
};

// The bitmap of a role dictionary object: a drop-down list of the bitmaps
// of the list in the cell's item data, each with its picture beside its
// name. The chosen bitmap's index is kept in user attribute 14312.
class XVCGXBitmapCombo : public CGXComboBoxWnd {
 public:
  explicit XVCGXBitmapCombo(CGXGridCore* grid,
                            pm::gridcells::CellKind id = pm::gridcells::kCtlBitmapCombo);

  // One entry per bitmap of the cell's list in list order (empty indexes
  // skipped), item data the index; the chosen index is selected.
  void OnFillDroppedList(CGXListBox* list) override;
  // The chosen bitmap's index goes into the cell.
  void OnStoreDroppedList(CGXListBox* list) override;
  BOOL Store() override;
  BOOL StoreStyle(ROWCOL row, ROWCOL col, const CGXStyle* style, GXModifyType mode, int type,
                  const CGXStyle* oldStyle) override;
  void ShowDropDown(BOOL show) override;
  // The focus comes with the cell: the list is filled.
  void Init(ROWCOL row, ROWCOL col) override;
  BOOL LButtonDown(UINT flags, POINT pt) override;
  BOOL LButtonDblClk(UINT flags, POINT pt) override;
  // Remembers the cell being drawn, then draws it as the closed combo.
  void Draw(HDC dc, const RECT& rect, ROWCOL row, ROWCOL col, const CGXStyle& style) override;

  // The entry whose item data is the index; -1 when none.
  int FindEntryByData(long index) const;
  void DrawItem(DRAWITEMSTRUCT* item);
  void MeasureItem(MEASUREITEMSTRUCT* item);
  RECT GetDropDownRect(const RECT& given) const { return pm::gridcells::DropDownRect(given); }

 protected:
  std::string GetControlText(ROWCOL row, ROWCOL col, const CGXStyle& style) const override;

 private:
  // The bitmap of the selected entry (null when none or gone).
  const CRDBitmapImage* SelectedBitmap(long* index) const;
  ROWCOL m_nDrawnRow = 0;
  ROWCOL m_nDrawnCol = 0;
  int m_nFilledSelection = -1;
};

// Paints the bitmap image in a cell's item data, stretched to the row's
// height with its proportions kept, from the cell's left edge.
class CBmpControl : public CGXControl {
 public:
  explicit CBmpControl(CGXGridCore* grid,
                       pm::gridcells::CellKind id = pm::gridcells::kCtlBitmapDisplay);
  void Draw(HDC dc, const RECT& rect, ROWCOL row, ROWCOL col, const CGXStyle& style) override;
  BOOL OnChar(char) override { return FALSE; }
  // The picture width at a row height: trunc(w x (H / h) x 100) / 100; 0
  // for a bitmap without width or height.
  static int PictureWidth(int width, int height, int rowHeight);
};
