#pragma once
// The grid core every grid of the program derives from: at the first
// initial update it gives the grid its fonts and registers the cell
// controls under their ids; it keeps the target cell on which every UDP
// display operation works, and implements those operations for the thirteen
// UDP data types.
#include <functional>
#include <memory>

#include "modelstudio/gridcells/cell_kinds.h"
#include "modelstudio/gridcells/core/udp_display.h"
#include "platform/qt/gridmodel.h"
#include "uiresources/string_ids.h"

// Cell control ids, user attributes and messages of the grids.
namespace pm::gridcells {
inline constexpr CellKind kCtlEdit{14314};
inline constexpr CellKind kCtlScrollingText{14247};
inline constexpr CellKind kCtlIntegerSpin{14195};
inline constexpr CellKind kCtlRealEdit{14196};
inline constexpr CellKind kCtlCommandEdit{14203};
inline constexpr CellKind kCtlCommandUdpName{14205};
inline constexpr CellKind kCtlCommandSetUdp{14209};
inline constexpr CellKind kCtlMultiSelectUdp{14191};
inline constexpr CellKind kCtlSingleSelectUdp{14193};
inline constexpr CellKind kCtlNameWithBlowup{14248};
inline constexpr CellKind kCtlDateTime{14266};
inline constexpr WORD kAttrListSelection = 14312;  // "List box sel list"
inline constexpr WORD kAttrPreviousSelection = 14581;
inline constexpr WORD kAttrDataFormat = 14339;
inline constexpr WORD kAttrRefreshData = 14342;
inline constexpr WORD kAttrDateControl = 51038;
// A real cell's stored value in full ("%.17g"), beside the rounded text it
// shows; a text typed there instead is taken as typed.
inline constexpr WORD kAttrExactReal = 51039;
inline constexpr WORD kAttrShownReal = 51040;
// A real cell's decimal places (its UDP's), so that each row of a grid is
// shown and judged at its own.
inline constexpr WORD kAttrRealPlaces = 51041;
// The text the user typed into a real cell that now shows it rounded.
inline constexpr WORD kAttrTypedReal = 51042;
inline constexpr pm::uiresources::StringId kMsgInvalidReal = pm::uiresources::kStrInvalidRealValue1;
inline constexpr pm::uiresources::StringId kMsgInvalidDate = pm::uiresources::kStrInvalidDateTyped;

// Reads a real number as the grids do: the settings' separators, and
// nothing may follow the number but blanks.
bool ParseRealText(const std::string& text, double* value);

// One row of the control table the initial update registers.
struct CellControlEntry {
  WORD id;
  UINT second;     // 0: none
  WORD attribute;  // 0: none
  WORD attribute2;
};
// The table in registration order.
const std::vector<CellControlEntry>& CellControlTable();

// Makes the cell control of an id for a grid (the cell classes of this
// subsystem install themselves here as they are built). A null answer
// registers the id without a control.
using CellControlFactory =
    std::function<std::unique_ptr<CGXControl>(CGXGridCore* grid, WORD id, UINT second)>;
void SetCellControlFactory(CellControlFactory factory);
}  // namespace pm::gridcells

class CXVBaseGridCore : public CGXGridCore, public XVAbstractUdpDisplay {
 public:
  explicit CXVBaseGridCore(CWnd* wnd);
  ~CXVBaseGridCore() override;

  void OnGridInitialUpdate() override;
  void SetScrollBarMode(int bar, BOOL show) override;

  // The target cell when it lies within the grid (a row or column equal to
  // the count is accepted), else FALSE.
  BOOL GetSavedCurrentRow(ROWCOL& row) const;
  BOOL GetSavedCurrentCol(ROWCOL& col) const;

  ROWCOL m_nTargetRow = static_cast<ROWCOL>(-1);
  ROWCOL m_nTargetCol = static_cast<ROWCOL>(-1);
  // The places of the real cell last prepared (a cell without places of
  // its own is shown and judged at them).
  int m_nRealPlaces = 0;
  // The target cell's places: its own, else m_nRealPlaces.
  int TargetRealPlaces() const;
  pm::uiresources::StringId m_nFailedValidationMsg{};
  // The words of the last refusal of a typed number, naming it and the
  // range the value rule allows (shown before m_nFailedValidationMsg).
  std::string m_strFailedValidation;

  // --- XVAbstractUdpDisplay ---
  void PrepareTextCell() override;
  void PrepareParagraphCell() override;
  void PrepareIntegerCell() override;
  void PrepareCommandCell() override;
  void PrepareCharacterCell() override;
  void PrepareDateCell(BOOL longForm) override;
  void PrepareRealCell(int decimals) override;
  void PrepareTextListCell(XVUdpMultiValueList* list, BOOL multiple,
                           const XVUdpSelection& selection) override;
  void PrepareIntegerListCell(XVUdpMultiValueList* list, BOOL multiple,
                              const XVUdpSelection& selection) override;
  void PrepareDateListCell(XVUdpMultiValueList* list, BOOL multiple,
                           const XVUdpSelection& selection) override;
  void PrepareRealListCell(XVUdpMultiValueList* list, BOOL multiple,
                           const XVUdpSelection& selection) override;
  void PrepareCharacterListCell(XVUdpMultiValueList* list, BOOL multiple,
                                const XVUdpSelection& selection) override;

  void ShowTextValue(const std::string& text) override;
  void ShowParagraphValue(const std::string& text) override;
  void ShowIntegerValue(LONG value) override;
  void ShowCommandValue(const std::string& text) override;
  void ShowCharacterValue(char c) override;
  void ShowDateValue(const uDate* date) override;
  void ShowRealValue(double value) override;
  // A real cell the user changed shows its typed value as a stored one is
  // shown (rounded to its places), the typed value riding along in full;
  // false for any other cell, or one whose text is no number.
  bool ShowTypedRealRounded(ROWCOL row, ROWCOL col);
  void ShowTextListValue() override {}
  void ShowIntegerListValue() override {}
  void ShowDateListValue() override {}
  void ShowRealListValue() override {}
  void ShowCharacterListValue() override {}

  BOOL ValidateText() override { return TRUE; }
  BOOL ValidateParagraph() override { return TRUE; }
  BOOL ValidateInteger() override;
  BOOL ValidateCommand() override { return TRUE; }
  BOOL ValidateCharacter() override { return TRUE; }
  BOOL ValidateDate() override;
  BOOL ValidateReal() override;
  BOOL ValidateTextList() override { return TRUE; }
  BOOL ValidateIntegerList() override { return TRUE; }
  BOOL ValidateCommandList() override { return TRUE; }
  BOOL ValidateDateList() override { return TRUE; }
  BOOL ValidateRealList() override { return TRUE; }
  BOOL ValidateCharacterList() override { return TRUE; }

  int GetDisplayCode(int) override { return 5; }

  void ReadTextValue(std::string& text) override;
  void ReadParagraphValue(std::string& text) override;
  void ReadIntegerValue(LONG& value) override;
  void ReadCommandValue(std::string& text) override;
  void ReadCharacterValue(char& c) override;
  void ReadDateValue(uDate& date) override;
  void ReadRealValue(double& value) override;
  void ReadTextListValue(XVUdpMultiValueList** list) override;
  void ReadIntegerListValue(XVUdpMultiValueList** list) override;
  void ReadDateListValue(XVUdpMultiValueList** list) override;
  void ReadRealListValue(XVUdpMultiValueList** list) override;
  void ReadCharacterListValue(XVUdpMultiValueList** list) override;

  // --- styles of its own ---
  virtual void SetNameWithBlowupStyle();
  virtual void SetCommandUdpNameStyle();
  virtual void SetCommandSetUdpStyle();
  virtual void SetUdpListCellStyle(XVUdpMultiValueList* list, BOOL multiple,
                                   const XVUdpSelection& selection);
  virtual XVUdpMultiValueList* GetUdpListOfCell();

  // The column descriptor of a dictionary grid's column (which caches the
  // column's member list); null in other grids.
  virtual XVUdpColumnCache* GetColumnObject(ROWCOL col);
  // Whether this is a dictionary grid (CDictionaryCore and below), in which
  // list cells of data rows keep their selection in the row and their
  // member list in the column.
  virtual BOOL IsDictionaryGrid() const { return FALSE; }

  // OLE Automation date numbers (days since 30 December 1899).
  static double DateToOle(const uDate& date);
  static uDate OleToDate(double days);

 private:
  void StoreTarget(const CGXStyle& style);
  std::string TargetText() const;
  void ReadOnlyNameStyle(pm::gridcells::CellKind control);
};

namespace pm::gridcells {
// The factory installed now (empty when none is), so that a later install
// can hand on the ids it does not make.
CellControlFactory CurrentCellControlFactory();
}  // namespace pm::gridcells
