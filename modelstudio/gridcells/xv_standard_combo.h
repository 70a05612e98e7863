#pragma once
// Small cell controls of the grids: the standard combo over a name list
// (the base of the role, importance, junction, entity and data-box combos),
// the status combo of the four status words, and the spin and real-number
// edits that refuse text that can't become their kind of number.
#include <memory>
#include <string>

#include "modelstudio/gridcells/cell_kinds.h"
#include "modelstudio/gridcells/xv_base_grid_core.h"
#include "platform/qt/gridcontrols.h"
#include "procdata/core/name_list_iter.h"
#include "uiresources/string_ids.h"

namespace pm::gridcells {
inline constexpr CellKind kCtlStatusCombo{14280};
inline constexpr UINT kListStatusCombo = 15280;
inline constexpr CellKind kCtlPosNumSpin{14197};
inline constexpr CellKind kCtlStoreSpin{14319};
// Sent to the grid's window after a spin cell stored its value.
inline constexpr UINT kMsgSpinStored = 0x0400 + 5;
// The status words by string number, in list order; 14177 when none.
inline constexpr pm::uiresources::StringId kStatusWords[] = {
    pm::uiresources::kStrWORKING, pm::uiresources::kStrDRAFT, pm::uiresources::kStrRECOMMENDED,
    pm::uiresources::kStrPUBLICATION};
inline constexpr UINT kStatusUnknown = 14177;
}  // namespace pm::gridcells

// A combo cell whose choices are the names of a name list; the chosen tag
// is kept in user attribute 14312 (the one before in 14581) and the name is
// the cell's value.
class XVCGXStandardComboBox : public CGXComboBox {
 public:
  XVCGXStandardComboBox(CGXGridCore* grid, pm::gridcells::CellKind id);
  ~XVCGXStandardComboBox() override;

  // The position from 0 of the first choice tagged `id`, its name in
  // `name`; -1 when none matches or there are no choices.
  virtual LONG FindChoice(LONG id, std::string& name);
  // The subclass's choices, kept in m_pChoiceIter; null when it has none.
  virtual XVBaseNameListIter* GetChoiceIterator() = 0;

  void OnFillDroppedList(CGXListBox* list) override;
  void OnStoreDroppedList(CGXListBox* list) override;
  BOOL StoreStyle(ROWCOL row, ROWCOL col, const CGXStyle* style, GXModifyType mode, int type,
                  const CGXStyle* oldStyle) override;
  BOOL LButtonDown(UINT flags, POINT pt) override;
  BOOL LButtonDblClk(UINT flags, POINT pt) override;

 protected:
  std::unique_ptr<XVBaseNameListIter> m_pChoiceIter;
};

// The status column's combo: "WORKING", "DRAFT", "RECOMMENDED",
// "PUBLICATION"; the cell's value is the chosen word.
class XVCGXStatusCombo : public CGXComboBox {
 public:
  XVCGXStatusCombo(CGXGridCore* grid, pm::gridcells::CellKind id = pm::gridcells::kCtlStatusCombo,
                   UINT listId = pm::gridcells::kListStatusCombo);
  void OnFillDroppedList(CGXListBox* list) override;
  void OnStoreDroppedList(CGXListBox* list) override;
  // The string number of the chosen word; 14177 when nothing was chosen,
  // -1 before the first choice.
  LONG GetChosenStatus() const { return m_nChosenStatus; }

 private:
  LONG m_nChosenStatus = -1;
};

// A spin cell that tells the grid's window (0x405) when it stored a value.
class XVCGXSpinEdit : public CGXSpinEdit {
 public:
  XVCGXSpinEdit(CGXGridCore* grid, pm::gridcells::CellKind id = pm::gridcells::kCtlStoreSpin);
  BOOL Store() override;
};

// A spin cell of whole numbers: every key typed stays, and the grid judges
// the text when the edit ends; the arrows step the number.
class CXVCGXSpinIntegerEdit : public CGXSpinEdit {
 public:
  CXVCGXSpinIntegerEdit(CGXGridCore* grid, pm::gridcells::CellKind id);
  BOOL ValidateString(const std::string& text) override;
  // The editing text as a number (0 when it is none).
  LONG GetIntValue() const;
  void SetIntValue(LONG value);
  // The scanner's answer for a text.
  static BOOL IsIntegerText(const std::string& text);
};

// The same without signs typed: '+' and '-' keys are dropped (a pasted
// text is still checked as a whole number with its sign).
class CXVPosNumSpinEdit : public CXVCGXSpinIntegerEdit {
 public:
  CXVPosNumSpinEdit(CGXGridCore* grid, pm::gridcells::CellKind id = pm::gridcells::kCtlPosNumSpin);
  BOOL OnChar(char c) override;
  BOOL ValidateString(const std::string& text) override;
};

// The edit cell of a real number: any text is typed, and the grid judges
// it when the edit ends.
class CXVCGXRealEdit : public CGXEditControl {
 public:
  CXVCGXRealEdit(CGXGridCore* grid, pm::gridcells::CellKind id = pm::gridcells::kCtlRealEdit);
  BOOL ValidateString(const std::string& text) override;
};
