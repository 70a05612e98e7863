#pragma once
// The cells of list-type UDPs: the check-list cell of a UDP that allows
// several members, and the drop-down cell of one that allows one member.
//
// Both work in one of two modes, decided anew by every operation. In a
// dictionary grid's data row (dictionary mode) the member list is the one
// the column's descriptor caches and the cell style's item data is the
// row's selection: a bit vector with one bit per member position, or the
// chosen member's position plus one. Everywhere else (list mode) the item
// data is the member list itself and its entries' selected flags are the
// selection.
#include <string>

#include "modelstudio/gridcells/xv_base_grid_core.h"
#include "platform/qt/gridcontrols.h"

namespace pm::gridcells {
inline constexpr UINT kListMultiSelectUdp = 15191;
inline constexpr UINT kListSingleSelectUdp = 15193;

// The member list and selection of a list cell for a row and column of a
// grid, as the mode of that cell says.
struct UdpListCell {
  bool dictionary = false;
  XVUdpMultiValueList* list = nullptr;
  RWBitVec* bits = nullptr;  // dictionary mode, multiple selection
  LONG number = 0;           // dictionary mode, single selection
};
UdpListCell UdpListCellOf(CGXGridCore* grid, ROWCOL row, ROWCOL col, const CGXStyle& style);

// The texts of the chosen members of a multiple-selection cell, one per
// line, in the order of the sorted member list.
std::string MultiSelectDisplayText(const UdpListCell& cell);
}  // namespace pm::gridcells

// What the program's check-list cells share (this one and the role group
// and role association cells): activation opens the list and the end of
// editing closes it, a press or a double click opens it, a changed tick
// marks the control modified, the value text is the display text, pasted
// text goes through the style store (one name per line), and the text
// wraps at its line feeds.
class XVCheckListCell : public CGXCheckListComboBox {
 public:
  XVCheckListCell(CGXGridCore* grid, pm::gridcells::CellKind id, UINT listId);
  BOOL OnStartEditing() override;
  void SetActive(BOOL active) override;
  BOOL LButtonDown(UINT flags, POINT pt) override;
  BOOL LButtonDblClk(UINT flags, POINT pt) override;
  void OnCheckChanged(int line) override;
  BOOL GetValue(std::string& text) const override;
  BOOL Paste(const std::string& text) override;
  void Draw(HDC dc, const RECT& rect, ROWCOL row, ROWCOL col, const CGXStyle& style) override;

 protected:
  CGXStyle OwnStyle() const;
};

class XVCGXMultiSelectUdpControl : public XVCheckListCell {
 public:
  XVCGXMultiSelectUdpControl(CGXGridCore* grid,
                             pm::gridcells::CellKind id = pm::gridcells::kCtlMultiSelectUdp,
                             UINT listId = pm::gridcells::kListMultiSelectUdp);

  void OnFillDroppedList(CGXListBox* list) override;
  void OnStoreDroppedList(CGXListBox* list) override;
  BOOL StoreStyle(ROWCOL row, ROWCOL col, const CGXStyle* style, GXModifyType mode, int type,
                  const CGXStyle* oldStyle) override;
  // The Delete key: the clear operation.
  BOOL OnDeleteCell() override;
  void* GetDataPtr() const override;

 protected:
  std::string GetControlText(ROWCOL row, ROWCOL col, const CGXStyle& style) const override;
  pm::gridcells::UdpListCell OwnCell() const;
};

class XVCGXSingleSelectUdpControl : public CGXComboBox {
 public:
  XVCGXSingleSelectUdpControl(CGXGridCore* grid,
                              pm::gridcells::CellKind id = pm::gridcells::kCtlSingleSelectUdp,
                              UINT listId = pm::gridcells::kListSingleSelectUdp);

  void OnFillDroppedList(CGXListBox* list) override;
  void OnStoreDroppedList(CGXListBox* list) override;
  BOOL StoreStyle(ROWCOL row, ROWCOL col, const CGXStyle* style, GXModifyType mode, int type,
                  const CGXStyle* oldStyle) override;
  // The kit's Delete first, then the clear operation.
  BOOL OnDeleteCell() override;
  BOOL LButtonDown(UINT flags, POINT pt) override;
  BOOL LButtonDblClk(UINT flags, POINT pt) override;
  void* GetDataPtr() const override;
  // A typed or pasted text must be the start of a member's text (ignoring
  // case); the members are read without touching the cell.
  BOOL ValidateString(const std::string& text) override;
  // The line of the current choice; -1 after construction and every fill.
  int GetSelectedLine() const { return m_nSelectedLine; }

 protected:
  std::string GetControlText(ROWCOL row, ROWCOL col, const CGXStyle& style) const override;

 private:
  pm::gridcells::UdpListCell OwnCell() const;
  void StoreOwnCell(const CGXStyle& style);
  int m_nSelectedLine = -1;
};
