/*
 * Draws and edits three kinds of picture cell: a box shape chosen by code, a bitmap chosen by
 * index, and a single bitmap that is only shown. Both combos keep the choice as decimal text in
 * the user attribute kAttrListSelection, and their list lines have empty texts with the code or
 * index as item data. Choosing a line writes its number to the attribute; StoreStyle turns the
 * number back into a line position for the cell's value. Shapes come from the role dictionary,
 * bitmaps from a list that the style carries as its item data pointer. Init must run on a cell
 * before a choice is made there, since it prepares the selection.
 */
#include "modelstudio/gridcells/xv_picture_cells.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "modelstudio/drawing/core/box_shapes.h"
#include "modelstudio/drawing/core/output_contexts.h"
#include "modelstudio/gridcells/paint_helpers.h"
#include "modelstudio/gridcells/xv_base_grid_core.h"
#include "platform/gdi/wingdi.h"
#include "procdata/core/globals.h"
#include "procdata/geometry/role_dict.h"
#include "uikits/uicontrols/kw_syscolors.h"

namespace pm::gridcells {
namespace {

// The decimal value of a user attribute; an empty or unreadable text is -1.
long AttributeNumber(const CGXStyle& style) {
  // Leading digits are enough: "12x" reads as 12, while "x12" reads as -1. Callers take a negative
  // number to mean that nothing is chosen.
  const std::string& text = style.GetUserAttribute(kAttrListSelection);
  if (text.empty()) return -1;
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  return end == text.c_str() ? -1 : value;
}

CRDShapeList* CurrentShapeList() {
  // Null while there is no model or no role dictionary; the combo then has no lines to fill and
  // draws its background without a shape.
  return gp_cm && gp_cm->role_dict ? gp_cm->role_dict->GetShapeList() : nullptr;
}

// The bitmap at an index of a list; null when the index holds none.
const CRDBitmapImage* BitmapAt(const CRDBitmapList* list, long index) {
  if (!list || index < 0 || !list->IsValidIndex(index)) return nullptr;
  return list->GetItemAt(index);
}

const CRDBitmapList* ListOf(const CGXStyle& style) {
  // The pointer is cast unchecked, so a style used with the bitmap combo must carry a
  // CRDBitmapList there. CBmpControl reads the same pointer as a single image.
  return style.GetIncludeItemDataPtr() ? static_cast<const CRDBitmapList*>(style.GetItemDataPtr())
                                       : nullptr;
}

// Drawing is limited to a rectangle until the object goes.
class ClipTo {
 public:
  ClipTo(HDC dc, const RECT& rect) : dc_(dc) {
    HRGN region = CreateRectRgnIndirect(&rect);
    // The device context takes a copy of the region, so the region can be deleted at once.
    SelectClipRgn(dc_, region);
    DeleteObject(region);
  }
  // Removes the clip region altogether; one that was set before the constructor is not put back.
  ~ClipTo() { SelectClipRgn(dc_, nullptr); }
  // A copy would lift the clipping when it went, while the first object still counted on it.
  ClipTo(const ClipTo&) = delete;
  ClipTo& operator=(const ClipTo&) = delete;

 private:
  HDC dc_;
};

}  // namespace

RECT DropDownRect(const RECT& given) {
  RECT r = given;
  // The rectangle grows downwards only, so the list stays attached at its top edge.
  if (r.bottom - r.top < kLeastDropHeight) r.bottom = r.top + kLeastDropHeight;
  return r;
}

void DrawShapeLine(HDC dc, const RECT& line, long shape, bool highlighted, bool withShape) {
  if (!dc) return;
  ClipTo clip(dc, line);
  // The shape keeps 7 units free at the sides and 2 above and below: in a line from (0, 0) to
  // (100, 20) it gets (7, 2) to (93, 18).
  const RECT picture{line.left + 7, line.top + 2, line.right - 7, line.bottom - 2};
  const COLORREF back = pm::uicontrols::KWSysColor(highlighted ? COLOR_HIGHLIGHT : COLOR_WINDOW);
  HPEN pen = nullptr;
  HGDIOBJ oldPen = nullptr;
  COLORREF oldText = GetTextColor(dc);
  // On the highlight background the outline gets a pen of its own colour; otherwise the pen
  // already in the device context stays selected.
  if (highlighted) {
    pen = CreatePen(PS_SOLID, 1, g_drbkcolor);
    oldPen = SelectObject(dc, pen);
    SetTextColor(dc, g_drbkcolor);
  }
  FillSolid(dc, line, back);
  // The brush has the background's colour, so a shape filled with it blends into the line.
  HBRUSH brush = CreateSolidBrush(back);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  if (withShape) {
    // The block ends the target's life before the brush and pen it may draw with are taken out and
    // deleted.
    OwnerDrAt target(dc, nullptr);
    draw_box_shape(&target, shape, picture, 1);
  }
  SelectObject(dc, oldBrush);
  DeleteObject(brush);
  if (pen) {
    SelectObject(dc, oldPen);
    DeleteObject(pen);
  }
  SetTextColor(dc, oldText);
}

void DrawBitmapLine(HDC dc, const RECT& line, const CRDBitmapImage& image, bool dropped,
                    bool selected) {
  if (!dc) return;
  COLORREF oldText = 0;
  {
    // The clipping covers the background and the name only. It ends with this block, so the
    // picture below is painted in its full square even if the line is lower than
    // kBitmapLineHeight.
    ClipTo clip(dc, line);
    const bool lit = dropped && selected;
    FillSolid(dc, line, pm::uicontrols::KWSysColor(lit ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    oldText = SetTextColor(dc, lit ? RGB(255, 255, 255) : RGB(0, 0, 0));
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const std::string name = image.GetBitmapName();
    TextOut(dc, line.left + kBitmapNameOffset, line.top, name.c_str(),
            static_cast<int>(name.size()));
    SetBkMode(dc, oldMode);
  }
  SetTextColor(dc, oldText);
  // With the list closed the line shows just the name; the picture belongs to the dropped state.
  if (dropped) {
    const RECT square{line.left, line.top, line.left + kBitmapLineHeight,
                      line.top + kBitmapLineHeight};
    image.PaintDIB(dc, square, 0, 1);
  }
}

}  // namespace pm::gridcells

using namespace pm::gridcells;

// --- XVCGXShapeTypeCombo ---

XVCGXShapeTypeCombo::XVCGXShapeTypeCombo(CGXGridCore* grid, pm::gridcells::CellKind id)
    : CGXComboBoxWnd(grid, NumberOf(id), NumberOf(id), GXCOMBO_ZEROBASED) {
  // The shape lines are the same for each cell, so they are filled once here, and
  // OnFillDroppedList has nothing to do.
  FillLines();
}

void XVCGXShapeTypeCombo::FillLines() {
  List().ResetContent();
  CRDShapeList* shapes = CurrentShapeList();
  if (!shapes) return;
  CRDShapeListIter it(shapes);
  it.Reset();
  while (it.Advance()) {
    const CRDBaseShape* shape = it.GetCurrentItem();
    if (!shape) break;
    const int line = List().AddString("");
    List().SetItemData(line, static_cast<DWORD_PTR>(shape->GetShapeType()));
  }
}

int XVCGXShapeTypeCombo::FindLineByData(long code) const {
  // List() is not const, hence the cast; the lines are only read.
  auto& lines = const_cast<XVCGXShapeTypeCombo*>(this)->List();
  for (int i = 0; i < lines.GetCount(); ++i)
    if (static_cast<long>(lines.GetItemData(i)) == code) return i;
  return -1;
}

// Looks up the line whose item data is the style's code, selects it and stores its zero-based
// position as the value. If code 7 sits on the third line, the attribute "7" gives the value "2".
// The change is made on a copy because the caller's style is const; a code without a line passes
// through unchanged.
BOOL XVCGXShapeTypeCombo::StoreStyle(ROWCOL row, ROWCOL col, const CGXStyle* style,
                                     GXModifyType mode, int type, const CGXStyle* oldStyle) {
  if (!style) return CGXComboBoxWnd::StoreStyle(row, col, style, mode, type, oldStyle);
  CGXStyle copy(*style);
  const int line = FindLineByData(AttributeNumber(*style));
  // Empty text also reads as -1, so this test keeps it from matching a line whose data is -1.
  if (line >= 0 && !style->GetUserAttribute(kAttrListSelection).empty()) {
    List().SetCurSel(line);
    copy.SetValue(std::to_string(line));
  }
  return CGXComboBoxWnd::StoreStyle(row, col, &copy, mode, type, oldStyle);
}

void XVCGXShapeTypeCombo::OnFillDroppedList(CGXListBox*) {}

void XVCGXShapeTypeCombo::StoreCode(ROWCOL row, ROWCOL col, DWORD_PTR code) {
  if (!Grid()) return;
  CGXStyle style;
  // The style holds this one attribute only, so with gxOverride the cell's other attributes stay
  // as they are.
  style.SetUserAttribute(kAttrListSelection, std::to_string(static_cast<long>(code)));
  Grid()->SetStyleRowCol(row, col, style, gxOverride);
}

void XVCGXShapeTypeCombo::OnStoreDroppedList(CGXListBox* list) {
  if (list && list->GetCurSel() >= 0)
    StoreCode(GetRow(), GetCol(), list->GetItemData(list->GetCurSel()));
  CGXComboBoxWnd::OnStoreDroppedList(list);
}

void XVCGXShapeTypeCombo::ShowDropDown(BOOL show) {
  // The base selects by the cell's text, which no line has: the line the
  // cell's code selected stays.
  const int selected = List().GetCurSel();
  CGXComboBoxWnd::ShowDropDown(show);
  List().SetCurSel(selected);
}

void XVCGXShapeTypeCombo::Init(ROWCOL row, ROWCOL col) {
  CGXComboBoxWnd::Init(row, col);
  // OnKillFocus stores to this remembered cell, not to the one the control is on by then.
  m_nRememberedRow = row;
  m_nRememberedCol = col;
  // A cell whose code names no line leaves nothing selected, so that losing
  // the focus cannot give it the code of the cell before.
  List().SetCurSel(-1);
  if (!Grid()) return;
  CGXStyle style;
  Grid()->ComposeStyleRowCol(row, col, &style);
  // Selection by code happens in StoreStyle, so the cell's composed style is written back to get
  // there. It must follow the SetCurSel(-1) above, which would otherwise wipe out the line found.
  Grid()->SetStyleRowCol(row, col, style, gxOverride, 0);
}

BOOL XVCGXShapeTypeCombo::OnEndEditing() {
  const BOOL result = CGXComboBoxWnd::OnEndEditing();
  // Stores the selection now and forgets the cell, so a later loss of focus writes nothing until
  // Init runs again.
  OnKillFocus();
  return result;
}

void XVCGXShapeTypeCombo::OnKillFocus() {
  const int line = List().GetCurSel();
  // Zero means that no cell is remembered, so a repeated call does nothing.
  if (line >= 0 && m_nRememberedRow != 0 && m_nRememberedCol != 0)
    StoreCode(m_nRememberedRow, m_nRememberedCol, List().GetItemData(line));
  m_nRememberedRow = 0;
  m_nRememberedCol = 0;
}

// What the base does not handle, such as a click beside the button, opens the list, but only in
// the active cell.
BOOL XVCGXShapeTypeCombo::LButtonDown(UINT flags, POINT pt) {
  if (CGXComboBoxWnd::LButtonDown(flags, pt)) return TRUE;
  if (!IsActive()) return FALSE;
  ShowDropDown(TRUE);
  return TRUE;
}

BOOL XVCGXShapeTypeCombo::LButtonDblClk(UINT flags, POINT pt) { return LButtonDown(flags, pt); }

// The value is a line number put there by StoreStyle, so the cell gives no text and shows the
// shape instead.
std::string XVCGXShapeTypeCombo::GetControlText(ROWCOL, ROWCOL, const CGXStyle&) const {
  return std::string();
}

void XVCGXShapeTypeCombo::Draw(HDC dc, const RECT& rect, ROWCOL row, ROWCOL col,
                               const CGXStyle& style) {
  CGXComboBoxWnd::Draw(dc, rect, row, col, style);
  // The code comes from the style being drawn, not from the list's selection, so cells that the
  // control is not on show their own shape.
  const long code = AttributeNumber(style);
  if (code < 0) return;
  DrawShapeLine(dc, GetTextRect(rect, row, col, &style), code, false,
                CurrentShapeList() != nullptr);
}

void XVCGXShapeTypeCombo::DrawItem(DRAWITEMSTRUCT* item) {
  // An item number of -1, as for an empty list, is turned away together with numbers past the end.
  if (!item || static_cast<int>(item->itemID) < 0 ||
      static_cast<int>(item->itemID) >= List().GetCount())
    return;
  const bool highlighted = IsDropped() && (item->itemState & ODS_SELECTED) != 0;
  DrawShapeLine(item->hDC, item->rcItem, static_cast<long>(item->itemData), highlighted,
                CurrentShapeList() != nullptr);
}

void XVCGXShapeTypeCombo::MeasureItem(MEASUREITEMSTRUCT* item) {
  if (item) item->itemHeight = kShapeLineHeight;
}

// --- XVCGXBitmapCombo ---

XVCGXBitmapCombo::XVCGXBitmapCombo(CGXGridCore* grid, pm::gridcells::CellKind id)
    : CGXComboBoxWnd(grid, NumberOf(id), NumberOf(id), GXCOMBO_ZEROBASED) {}

void XVCGXBitmapCombo::OnFillDroppedList(CGXListBox* list) {
  if (!list) return;
  list->ResetContent();
  m_nFilledSelection = -1;
  const CGXStyle style = CellStyle();
  const CRDBitmapList* bitmaps = ListOf(style);
  if (!bitmaps) return;
  const long chosen = AttributeNumber(style);
  for (long i = 0; i < bitmaps->GetCount(); ++i) {
    // Skipped indexes make entry and index differ, which is why the index is kept as item data.
    // With valid indexes 0, 2 and 3, the entries are 0, 1 and 2, and a stored index of 2 selects
    // entry 1.
    if (!bitmaps->IsValidIndex(i)) continue;
    // The list keeps no texts: the names are drawn from the bitmaps.
    const int entry = list->AddString("");
    list->SetItemData(entry, static_cast<DWORD_PTR>(i));
    if (i == chosen) {
      list->SetCurSel(entry);
      // Kept because ShowDropDown has to set the selection again after the base has changed it.
      m_nFilledSelection = entry;
    }
  }
}

const CRDBitmapImage* XVCGXBitmapCombo::SelectedBitmap(long* index) const {
  auto& entries = const_cast<XVCGXBitmapCombo*>(this)->List();
  const int entry = entries.GetCurSel();
  if (entry < 0) return nullptr;
  const long at = static_cast<long>(entries.GetItemData(entry));
  // The index is handed out even if the list holds no bitmap there; with nothing selected it is
  // left untouched.
  if (index) *index = at;
  return BitmapAt(ListOf(CellStyle()), at);
}

void XVCGXBitmapCombo::OnStoreDroppedList(CGXListBox*) {
  long index = -1;
  const CRDBitmapImage* image = SelectedBitmap(&index);
  // Without a bitmap or a grid the cell keeps its former choice.
  if (!image || !Grid()) return;
  SetCurrentText(image->GetBitmapName());
  CGXStyle style = CellStyle();
  style.SetUserAttribute(kAttrListSelection, std::to_string(index));
  Grid()->SetStyleRowCol(GetRow(), GetCol(), style, gxOverride);
  // The cell holds the choice now; the grid is told of the change.
  SetModify(FALSE);
  Grid()->OnModifyCell(GetRow(), GetCol());
}

BOOL XVCGXBitmapCombo::Store() {
  // The choice reached the cell when it was made.
  return TRUE;
}

int XVCGXBitmapCombo::FindEntryByData(long index) const {
  auto& entries = const_cast<XVCGXBitmapCombo*>(this)->List();
  for (int i = 0; i < entries.GetCount(); ++i)
    if (static_cast<long>(entries.GetItemData(i)) == index) return i;
  return -1;
}

BOOL XVCGXBitmapCombo::StoreStyle(ROWCOL row, ROWCOL col, const CGXStyle* style, GXModifyType mode,
                                  int type, const CGXStyle* oldStyle) {
  if (!style) return CGXComboBoxWnd::StoreStyle(row, col, style, mode, type, oldStyle);
  CGXStyle copy(*style);
  // The attribute holds a bitmap index and the value an entry position. With entries for indexes
  // 0, 2 and 3, the attribute "2" gives the value "1".
  const int entry = FindEntryByData(AttributeNumber(*style));
  if (entry >= 0 && !style->GetUserAttribute(kAttrListSelection).empty()) {
    List().SetCurSel(entry);
    copy.SetValue(std::to_string(entry));
  }
  return CGXComboBoxWnd::StoreStyle(row, col, &copy, mode, type, oldStyle);
}

void XVCGXBitmapCombo::ShowDropDown(BOOL show) {
  CGXComboBoxWnd::ShowDropDown(show);
  // The base selects by the cell's text, which no entry has.
  if (show) List().SetCurSel(m_nFilledSelection);
}

void XVCGXBitmapCombo::Init(ROWCOL row, ROWCOL col) {
  CGXComboBoxWnd::Init(row, col);
  // Filled on entering the cell, not just on dropping, because the closed active cell is drawn
  // from the list's selection.
  OnFillDroppedList(&List());
}

BOOL XVCGXBitmapCombo::LButtonDown(UINT flags, POINT pt) {
  if (CGXComboBoxWnd::LButtonDown(flags, pt)) return TRUE;
  if (!IsActive()) return FALSE;
  ShowDropDown(TRUE);
  return TRUE;
}

BOOL XVCGXBitmapCombo::LButtonDblClk(UINT flags, POINT pt) { return LButtonDown(flags, pt); }

std::string XVCGXBitmapCombo::GetControlText(ROWCOL, ROWCOL, const CGXStyle&) const {
  return std::string();
}

void XVCGXBitmapCombo::Draw(HDC dc, const RECT& rect, ROWCOL row, ROWCOL col,
                            const CGXStyle& style) {
  // DrawItem receives no cell position, so the cell being drawn is passed to it through these two
  // members.
  m_nDrawnRow = row;
  m_nDrawnCol = col;
  CGXComboBoxWnd::Draw(dc, rect, row, col, style);
  // The closed cell is the combo's field: an item of the inactive control.
  DRAWITEMSTRUCT item{};
  item.hDC = dc;
  item.rcItem = GetTextRect(rect, row, col, &style);
  item.itemState = ODS_COMBOBOXEDIT;
  const bool active = IsActive() && GetRow() == row && GetCol() == col;
  const int entry = List().GetCurSel();
  // Without a selection the -1 goes through the unsigned field and is read back as -1 in DrawItem,
  // which then draws nothing. For an inactive cell the 0 is a filler, as the bitmap is found
  // through that cell's style.
  item.itemID = active ? static_cast<UINT>(entry) : 0;
  if (active && entry >= 0) item.itemData = List().GetItemData(entry);
  DrawItem(&item);
}

void XVCGXBitmapCombo::DrawItem(DRAWITEMSTRUCT* item) {
  if (!item) return;
  // The closed field of a cell the control is not on is drawn as the
  // inactive control draws it, from that cell's own style.
  const bool otherCell = (item->itemState & ODS_COMBOBOXEDIT) != 0 &&
                         (m_nDrawnRow != GetRow() || m_nDrawnCol != GetCol());
  const bool active = IsActive() && !otherCell;
  if (active && static_cast<int>(item->itemID) < 0) return;
  const CRDBitmapImage* image = nullptr;
  if (!active) {
    if (!Grid()) return;
    CGXStyle drawn;
    Grid()->ComposeStyleRowCol(m_nDrawnRow, m_nDrawnCol, &drawn);
    const long index = AttributeNumber(drawn);
    if (index < 0) return;
    image = BitmapAt(ListOf(drawn), index);
  } else {
    // For the active control the item data is the bitmap index set at filling, so the cell's
    // attribute is not read.
    image = BitmapAt(ListOf(CellStyle()), static_cast<long>(item->itemData));
  }
  if (!image) return;
  DrawBitmapLine(item->hDC, item->rcItem, *image, IsDropped() != FALSE,
                 (item->itemState & ODS_SELECTED) != 0);
}

void XVCGXBitmapCombo::MeasureItem(MEASUREITEMSTRUCT* item) {
  if (item) item->itemHeight = kBitmapLineHeight;
}

// --- CBmpControl ---

CBmpControl::CBmpControl(CGXGridCore* grid, pm::gridcells::CellKind id)
    : CGXControl(grid, NumberOf(id)) {}

// Scales the width by row height over picture height and drops the fraction. A picture 100 wide
// and 30 high in a row of 20 gives 6666 hundredths, so 66. The division is done in double, since
// 20 / 30 in integers would be 0.
int CBmpControl::PictureWidth(int width, int height, int rowHeight) {
  if (width == 0 || height == 0) return 0;
  const double scaled = width * (static_cast<double>(rowHeight) / height) * 100.0;
  return static_cast<int>(std::trunc(scaled)) / 100;
}

void CBmpControl::Draw(HDC dc, const RECT& rect, ROWCOL row, ROWCOL, const CGXStyle& style) {
  if (!style.GetIncludeItemDataPtr() || !style.GetItemDataPtr()) return;
  const auto* image = static_cast<const CRDBitmapImage*>(style.GetItemDataPtr());
  // A bottom-up and a top-down picture are as high as the height's size.
  const int h = std::abs(image->GetDIBHeight());
  const int w = image->GetDIBWidth();
  const int rowHeight = Grid() ? Grid()->GetRowHeight(row) : rect.bottom - rect.top;
  // Filled before the size test below, so a picture without size still leaves a clean background;
  // a cell without a picture returned earlier and is not filled.
  FillSolid(dc, rect, style.GetIncludeInterior() ? style.GetInterior() : RGB(255, 255, 255));
  // A picture without width or height has no proportions to keep.
  if (h == 0 || w == 0) return;
  const int width = PictureWidth(w, h, rowHeight);
  // A cell only one unit wide or high, or less, gets the background alone.
  if (rect.right > rect.left && rect.right - rect.left > 1 && rect.bottom - rect.top > 1)
    image->PaintDIB(dc, RECT{rect.left, rect.top, rect.left + width, rect.bottom}, 0, 0);
}
