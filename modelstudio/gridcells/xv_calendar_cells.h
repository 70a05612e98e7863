#pragma once
// The date cell with a two-digit-year window, and the keyword (UDP
// category) cell: a drop-down check list of the model's categories.
#include "modelstudio/gridcells/cell_kinds.h"
#include "modelstudio/gridcells/xv_base_grid_core.h"
#include "platform/qt/gridcontrols.h"

namespace pm::gridcells {
inline constexpr CellKind kCtlKeywordList{14313};
inline constexpr UINT kListKeywordList = 15313;
}  // namespace pm::gridcells

// A year typed as 1900-1950 or 2051-2099 moves into 1951-2050 when the
// cell's user attribute 51038 is "1"; picked or set dates stay.
class XVCGXCalendarCtrl : public CGXDateTimeCtrl {
 public:
  XVCGXCalendarCtrl(CGXGridCore* grid, pm::gridcells::CellKind id = pm::gridcells::kCtlDateTime);
  void OnDateChanged(GXDateChange how) override;
  void CheckDate() override;
  BOOL IsSettled() const { return m_bSettled; }
  // A typed text that is no date is refused with a message; the cell stays
  // current with the text, to be corrected or given up with Escape.
  BOOL OnValidate() override;

 private:
  BOOL m_bSettled = TRUE;
};

// The item-data pointer of the cell's style is the row's CCategoryIterator;
// the cell shows the set categories one per line.
class XVCGXCategoryListCtrl : public CGXCheckListComboBox {
 public:
  XVCGXCategoryListCtrl(CGXGridCore* grid,
                        pm::gridcells::CellKind id = pm::gridcells::kCtlKeywordList,
                        UINT listId = pm::gridcells::kListKeywordList);

  void OnFillDroppedList(CGXListBox* list) override;
  void OnStoreDroppedList(CGXListBox* list) override;
  void OnCheckChanged(int line) override;
  BOOL StoreStyle(ROWCOL row, ROWCOL col, const CGXStyle* style, GXModifyType mode, int type,
                  const CGXStyle* oldStyle) override;
  BOOL LButtonDown(UINT flags, POINT pt) override;
  BOOL LButtonDblClk(UINT flags, POINT pt) override;
  BOOL GetValue(std::string& text) const override;

  // The names of the set categories of a style, joined by line feeds.
  static std::string CategoryText(const CGXStyle& style);

 protected:
  std::string GetControlText(ROWCOL row, ROWCOL col, const CGXStyle& style) const override;
};
