/*
 * Gives a grid its fonts and cell controls, then prepares, shows, validates and reads UDP values
 * in one target cell. Callers set m_nTargetRow and m_nTargetCol first; the operations on values
 * work on that cell through its style. Preparing stores the control and its options, showing adds
 * the value, and reading takes the cell's text back. Real cells also carry their full value and
 * decimal places as user attributes, so rounding for display does not lose digits. List cells
 * carry a member list or a selection as item data, and which of the two it is depends on the kind
 * of grid and row.
 */
#include "modelstudio/gridcells/xv_base_grid_core.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/core/wintime.h"
#include "procdata/core/fonts.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/intl.h"
#include "procdata/objectapi/zq_property_ids.h"
#include "procdata/objectapi/zq_value_rules.h"
#include "uiresources/string_ids.h"

namespace pm::gridcells {
namespace {

// The function-local static is built on first use, so a factory can be installed during static
// initialisation, whatever the order of the source files.
CellControlFactory& Factory() {
  static CellControlFactory factory;
  return factory;
}

}  // namespace

// Number parsing as the settings say (the reader of typed numbers every
// field shares).
bool ParseRealText(const std::string& text, double* value) {
  return pm::procdata::ReadTypedNumber(text, value);
}

namespace {
bool ParseReal(const std::string& text, double* value) { return ParseRealText(text, value); }
}  // namespace

// In a row such as 14302, 0, 14312, 14581 the control is registered under 14302, and both
// attributes then get a style that names this control. Attribute 14312 stands in several rows and
// is registered once for each of them.
const std::vector<CellControlEntry>& CellControlTable() {
  static const std::vector<CellControlEntry> table = {
      {14267, 0, 0, 0},         {14314, 0, 0, 0},         {14268, 0, 0, 0},
      {14269, 0, 0, 0},         {14280, 15280, 0, 0},     {14279, 0, 14312, 0},
      {14302, 0, 14312, 14581}, {14195, 0, 0, 0},         {14197, 0, 0, 0},
      {14196, 0, 0, 0},         {14203, 0, 0, 0},         {14205, 0, 0, 0},
      {14209, 0, 0, 0},         {14191, 15191, 0, 0},     {14193, 15193, 0, 0},
      {14247, 0, 0, 0},         {14248, 0, 0, 0},         {14266, 0, 0, 0},
      {14304, 0, 14312, 0},     {14313, 15313, 14312, 0}, {14318, 0, 0, 0},
      {14319, 0, 0, 0},         {14310, 15310, 14312, 0}, {14341, 0, 14312, 0},
      {14332, 0, 14312, 0},     {14317, 0, 14312, 0},     {14334, 0, 14312, 14339},
      {14343, 0, 0, 0},         {14346, 0, 14312, 0},     {14575, 14575, 14312, 0},
      {52514, 0, 14342, 14339},
  };
  return table;
}

// Replaces the factory as a whole. Grids ask for it in their initial update, so an install after
// that does not change controls already registered.
void SetCellControlFactory(CellControlFactory factory) { Factory() = std::move(factory); }

}  // namespace pm::gridcells

using namespace pm::gridcells;

CXVBaseGridCore::CXVBaseGridCore(CWnd* wnd) : CGXGridCore(wnd) {}

CXVBaseGridCore::~CXVBaseGridCore() = default;

void CXVBaseGridCore::OnGridInitialUpdate() {
  CGXGridCore::OnGridInitialUpdate();
  LOGFONT lf;
  // Without a grid font setting the structure stays zeroed, and the weights below are then the
  // only fields set.
  std::memset(&lf, 0, sizeof lf);
  if (g_gridfnt) str_to_logfont(g_gridfnt, &lf);
  // The two copies differ in weight alone: headers get 700 and cells 400, whatever weight the
  // setting names.
  LOGFONT bold = lf;
  bold.lfWeight = 700;
  LOGFONT normal = lf;
  normal.lfWeight = 400;
  ColHeaderStyle().SetFont(bold);
  RowHeaderStyle().SetFont(bold);
  StandardStyle().SetFont(normal);

  CGXStyle scratch;
  for (const CellControlEntry& e : CellControlTable()) {
    // Cells not built register as null: the id then has no control.
    std::unique_ptr<CGXControl> control;
    if (Factory()) control = Factory()(this, e.id, e.second);
    RegisterControl(e.id, std::move(control));
    if (e.attribute) {
      // One scratch style serves the whole table, so it is emptied before it takes the next
      // control.
      scratch.Free();
      scratch.SetControl(e.id);
      GetStylesMap().RegisterUserAttribute(e.attribute, scratch);
      if (e.attribute2) GetStylesMap().RegisterUserAttribute(e.attribute2, scratch);
    }
  }
}

void CXVBaseGridCore::SetScrollBarMode(int bar, BOOL show) {
  CGXGridCore::SetScrollBarMode(bar, show);
}

// With 10 rows a target of 10 is accepted and 11 refused; on refusal the caller's variable is left
// as it was.
BOOL CXVBaseGridCore::GetSavedCurrentRow(ROWCOL& row) const {
  if (m_nTargetRow > GetRowCount()) return FALSE;
  row = m_nTargetRow;
  return TRUE;
}

BOOL CXVBaseGridCore::GetSavedCurrentCol(ROWCOL& col) const {
  if (m_nTargetCol > GetColCount()) return FALSE;
  col = m_nTargetCol;
  return TRUE;
}

// gxOverride replaces just the attributes set in the given style. That lets a Show method add a
// value without undoing the control that a Prepare method stored before it.
void CXVBaseGridCore::StoreTarget(const CGXStyle& style) {
  SetStyleRowCol(m_nTargetRow, m_nTargetCol, style, gxOverride, 0);
}

std::string CXVBaseGridCore::TargetText() const {
  return GetValueRowCol(m_nTargetRow, m_nTargetCol);
}

// --- prepare ---

void CXVBaseGridCore::PrepareTextCell() {
  CGXStyle s;
  s.SetControl(NumberOf(kCtlEdit)).SetAutoSize(TRUE).SetAllowEnter(FALSE).SetWrapText(TRUE);
  StoreTarget(s);
}

void CXVBaseGridCore::PrepareParagraphCell() {
  CGXStyle s;
  // Unlike a plain text cell, this one accepts Enter, so its value can hold several lines.
  s.SetControl(NumberOf(kCtlScrollingText)).SetAutoSize(TRUE).SetAllowEnter(TRUE).SetWrapText(TRUE);
  s.SetVerticalAlignment(gxAlignBottom).SetEnabled(TRUE);
  StoreTarget(s);
}

void CXVBaseGridCore::PrepareIntegerCell() {
  CGXStyle s;
  s.SetControl(NumberOf(kCtlIntegerSpin))
      .SetAutoSize(FALSE)
      .SetAllowEnter(FALSE)
      .SetWrapText(FALSE);
  StoreTarget(s);
}

void CXVBaseGridCore::PrepareCommandCell() {
  CGXStyle s;
  s.SetControl(NumberOf(kCtlCommandEdit)).SetAutoSize(FALSE).SetAllowEnter(FALSE).SetWrapText(TRUE);
  StoreTarget(s);
}

void CXVBaseGridCore::PrepareCharacterCell() {
  CGXStyle s;
  s.SetControl(NumberOf(kCtlEdit)).SetAutoSize(TRUE).SetAllowEnter(FALSE).SetWrapText(FALSE);
  // One character is as much as ReadCharacterValue takes back from the cell.
  s.SetMaxLength(1);
  StoreTarget(s);
}

// The long form flag makes no difference to the style stored here.
void CXVBaseGridCore::PrepareDateCell(BOOL) {
  CGXStyle s;
  s.SetControl(NumberOf(kCtlDateTime)).SetUserAttribute(kAttrDateControl, "1");
  StoreTarget(s);
}

// The places are kept twice: in the cell, so rows with different UDPs can differ, and in
// m_nRealPlaces as the fallback for cells that have none of their own.
void CXVBaseGridCore::PrepareRealCell(int decimals) {
  CGXStyle s;
  s.SetControl(NumberOf(kCtlRealEdit)).SetAutoSize(TRUE).SetAllowEnter(FALSE).SetWrapText(FALSE);
  s.SetUserAttribute(kAttrRealPlaces, std::to_string(decimals));
  StoreTarget(s);
  m_nRealPlaces = decimals;
}

int CXVBaseGridCore::TargetRealPlaces() const {
  CGXStyle style;
  ComposeStyleRowCol(m_nTargetRow, m_nTargetCol, &style);
  const std::string& places = style.GetUserAttribute(kAttrRealPlaces);
  if (places.empty()) return m_nRealPlaces;
  char* end = nullptr;
  const long n = std::strtol(places.c_str(), &end, 10);
  // A cell holding "2" gives 2. Text without leading digits, a negative number or one above 127,
  // such as "200", falls back to m_nRealPlaces.
  return end != places.c_str() && n >= 0 && n <= 0x7F ? static_cast<int>(n) : m_nRealPlaces;
}

void CXVBaseGridCore::PrepareTextListCell(XVUdpMultiValueList* list, BOOL multiple,
                                          const XVUdpSelection& selection) {
  // The list types share one style, because the cell shows a count of selected members and not
  // their values.
  SetUdpListCellStyle(list, multiple, selection);
}
void CXVBaseGridCore::PrepareIntegerListCell(XVUdpMultiValueList* list, BOOL multiple,
                                             const XVUdpSelection& selection) {
  SetUdpListCellStyle(list, multiple, selection);
}
void CXVBaseGridCore::PrepareDateListCell(XVUdpMultiValueList* list, BOOL multiple,
                                          const XVUdpSelection& selection) {
  SetUdpListCellStyle(list, multiple, selection);
}
void CXVBaseGridCore::PrepareRealListCell(XVUdpMultiValueList* list, BOOL multiple,
                                          const XVUdpSelection& selection) {
  SetUdpListCellStyle(list, multiple, selection);
}
void CXVBaseGridCore::PrepareCharacterListCell(XVUdpMultiValueList* list, BOOL multiple,
                                               const XVUdpSelection& selection) {
  SetUdpListCellStyle(list, multiple, selection);
}

// --- show ---

void CXVBaseGridCore::ShowTextValue(const std::string& text) {
  CGXStyle s;
  s.SetValue(text);
  StoreTarget(s);
}
void CXVBaseGridCore::ShowParagraphValue(const std::string& text) { ShowTextValue(text); }
void CXVBaseGridCore::ShowCommandValue(const std::string& text) { ShowTextValue(text); }

void CXVBaseGridCore::ShowIntegerValue(LONG value) {
  CGXStyle s;
  s.SetValue(static_cast<long>(value));
  StoreTarget(s);
}

void CXVBaseGridCore::ShowCharacterValue(char c) { ShowTextValue(std::string(1, c)); }

void CXVBaseGridCore::ShowDateValue(const uDate* date) {
  // A null date leaves the cell as it is.
  if (!date) return;
  char text[40];
  // The cell holds a day number, not a formatted date: 1 January 1900 is stored as "2".
  // ValidateDate and ReadDateValue rely on this form.
  std::snprintf(text, sizeof text, "%.13g", DateToOle(*date));
  CGXStyle s;
  s.SetNumericValue(text);
  StoreTarget(s);
}

// With two places, 3.0625 is shown as 3.06 while kAttrExactReal keeps "3.0625". The shown text is
// stored too, so that later code can tell an untouched cell from one typed over.
void CXVBaseGridCore::ShowRealValue(double value) {
  char* text = double_to_str(static_cast<BYTE>(TargetRealPlaces() & 0xFF), 15, value);
  // The text is copied before its buffer is released.
  const std::string shown = text ? text : "";
  farzfree(text);
  // The decimals only say how the value is shown: the value itself rides
  // along, so that storing the cell unchanged keeps it as it was typed.
  char exact[40];
  std::snprintf(exact, sizeof exact, "%.17g", value);
  CGXStyle s;
  s.SetValue(shown).SetUserAttribute(kAttrExactReal, exact).SetUserAttribute(kAttrShownReal, shown);
  StoreTarget(s);
}

// For "3.0625" typed into a cell with two places, the cell then shows 3.06 and keeps the typed
// text beside the exact value. Text that cannot be parsed, or is not finite, is left in the cell
// for ValidateReal to judge.
bool CXVBaseGridCore::ShowTypedRealRounded(ROWCOL row, ROWCOL col) {
  CGXStyle style;
  ComposeStyleRowCol(row, col, &style);
  if (CellKindOf(style) != kCtlRealEdit) return false;
  const std::string typed = GetValueRowCol(row, col);
  // A cell still showing its stored value rounded stays as it is.
  if (!style.GetUserAttribute(kAttrExactReal).empty() &&
      typed == style.GetUserAttribute(kAttrShownReal))
    return false;
  double value = 0;
  if (!ParseReal(typed, &value) || !std::isfinite(value)) return false;
  // ShowRealValue and StoreTarget work on the target cell, so the target is moved to the given
  // cell and put back before returning.
  const ROWCOL targetRow = m_nTargetRow, targetCol = m_nTargetCol;
  m_nTargetRow = row;
  m_nTargetCol = col;
  ShowRealValue(value);
  // The text typed is what a refusal names and what the value rule judges.
  CGXStyle s;
  s.SetUserAttribute(kAttrTypedReal, typed);
  StoreTarget(s);
  m_nTargetRow = targetRow;
  m_nTargetCol = targetCol;
  return true;
}

// --- validate ---

BOOL CXVBaseGridCore::ValidateReal() {
  std::string text = TargetText();
  if (text.empty()) return TRUE;
  CGXStyle style;
  ComposeStyleRowCol(m_nTargetRow, m_nTargetCol, &style);
  // The typed text stands in for the cell's text only while the cell still shows the rounded form;
  // anything typed since then is judged itself.
  if (const std::string& typed = style.GetUserAttribute(kAttrTypedReal);
      !typed.empty() && text == style.GetUserAttribute(kAttrShownReal))
    text = typed;
  // The message is set before the verdict, so it has meaning only after a FALSE answer.
  m_nFailedValidationMsg = kMsgInvalidReal;
  double value = 0;
  if (!pm::procdata::JudgeTypedNumber(text, pm::procdata::kEveryClass, ZQProperty::kFloatUDPValue,
                                      TargetRealPlaces(), &value, &m_strFailedValidation))
    return FALSE;
  m_strFailedValidation.clear();
  return TRUE;
}

// Works like ValidateReal, with the rule for whole UDP values and no decimal places; no rounded
// display has to be undone here.
BOOL CXVBaseGridCore::ValidateInteger() {
  const std::string text = TargetText();
  if (text.empty()) return TRUE;
  m_nFailedValidationMsg = pm::uiresources::kStrInvalidWholeUdpValue;
  double value = 0;
  if (!pm::procdata::JudgeTypedNumber(text, pm::procdata::kEveryClass, ZQProperty::kIntUDPValue, 0,
                                      &value, &m_strFailedValidation))
    return FALSE;
  m_strFailedValidation.clear();
  return TRUE;
}

BOOL CXVBaseGridCore::ValidateDate() {
  // A date cell holds a day number; a typed text that is no date stays as
  // typed, and is refused here.
  const std::string text = TargetText();
  if (text.empty()) return TRUE;
  char* end = nullptr;
  const double days = std::strtod(text.c_str(), &end);
  m_nFailedValidationMsg = kMsgInvalidDate;
  // The whole text must be one finite number: "45000" passes, "45000x" fails because text is left
  // over, and "inf" fails although strtod reads it.
  return end != text.c_str() && *end == '\0' && std::isfinite(days) ? TRUE : FALSE;
}

// --- read ---

void CXVBaseGridCore::ReadTextValue(std::string& text) { text = TargetText(); }
void CXVBaseGridCore::ReadParagraphValue(std::string& text) { text = TargetText(); }
void CXVBaseGridCore::ReadCommandValue(std::string& text) { text = TargetText(); }

// The caller's value stays unchanged when the text is empty, is no number or does not fit.
void CXVBaseGridCore::ReadIntegerValue(LONG& value) {
  double v = 0;
  // The range is checked before the cast, because converting a double outside the range of LONG is
  // undefined. A fraction is cut off: 2.9 gives 2.
  if (ParseReal(TargetText(), &v) && std::isfinite(v) && v >= -2147483648.0 && v <= 2147483647.0)
    value = static_cast<LONG>(v);
}

// A cell showing 3.06 for a stored 3.0625 gives back 3.0625. Once the user types another text,
// that text is parsed instead, and one that is no number leaves the caller's value alone.
void CXVBaseGridCore::ReadRealValue(double& value) {
  const std::string text = TargetText();
  CGXStyle style;
  ComposeStyleRowCol(m_nTargetRow, m_nTargetCol, &style);
  const std::string& exact = style.GetUserAttribute(kAttrExactReal);
  if (!exact.empty() && text == style.GetUserAttribute(kAttrShownReal)) {
    // The cell still shows the stored value rounded: the stored value stays.
    char* end = nullptr;
    const double v = std::strtod(exact.c_str(), &end);
    if (end != exact.c_str() && std::isfinite(v)) value = v;
    return;
  }
  double v = 0;
  if (ParseReal(text, &v)) value = v;
}

void CXVBaseGridCore::ReadCharacterValue(char& c) {
  const std::string text = TargetText();
  // An empty cell leaves the caller's character unchanged.
  if (!text.empty()) c = text[0];
}

// Unlike the number readers, this one writes the result in any case: an empty or unreadable text
// becomes day 0, 30 December 1899. ValidateDate refuses unreadable text but lets an empty cell
// pass, so a caller has to look for that case itself.
void CXVBaseGridCore::ReadDateValue(uDate& date) {
  const std::string text = TargetText();
  // The standard decimal conversion: a text that is not a number gives 0.
  const double days = std::strtod(text.c_str(), nullptr);
  date = OleToDate(std::isfinite(days) ? days : 0.0);
}

void CXVBaseGridCore::ReadTextListValue(XVUdpMultiValueList** list) {
  // The caller gets the pointer that GetUdpListOfCell finds, which can be null.
  if (list) *list = GetUdpListOfCell();
}
void CXVBaseGridCore::ReadIntegerListValue(XVUdpMultiValueList** list) { ReadTextListValue(list); }
void CXVBaseGridCore::ReadDateListValue(XVUdpMultiValueList** list) { ReadTextListValue(list); }
void CXVBaseGridCore::ReadRealListValue(XVUdpMultiValueList** list) { ReadTextListValue(list); }
void CXVBaseGridCore::ReadCharacterListValue(XVUdpMultiValueList** list) {
  ReadTextListValue(list);
}

// --- styles of its own ---

void CXVBaseGridCore::ReadOnlyNameStyle(CellKind control) {
  // The three name styles differ in their control alone; the user can't type into any of them.
  CGXStyle s;
  s.SetControl(NumberOf(control)).SetAutoSize(FALSE).SetAllowEnter(FALSE).SetWrapText(FALSE);
  s.SetReadOnly(TRUE);
  StoreTarget(s);
}

void CXVBaseGridCore::SetNameWithBlowupStyle() { ReadOnlyNameStyle(kCtlNameWithBlowup); }
void CXVBaseGridCore::SetCommandUdpNameStyle() { ReadOnlyNameStyle(kCtlCommandUdpName); }
void CXVBaseGridCore::SetCommandSetUdpStyle() { ReadOnlyNameStyle(kCtlCommandSetUdp); }

// The item data has three forms: the bit set of a multiple selection, the position of a single
// one, or the member list itself. The list is used when no selection is given and for row 0 and
// column 0.
void CXVBaseGridCore::SetUdpListCellStyle(XVUdpMultiValueList* list, BOOL multiple,
                                          const XVUdpSelection& selection) {
  CGXStyle s;
  int count = 0;
  if (m_nTargetRow != 0 && m_nTargetCol != 0 && selection.IsGiven()) {
    if (multiple) {
      s.SetItemDataPtr(selection.bits);
      // The cell's text is the number of selected members: bits 0 and 3 set give "2". A single
      // selection counts as 1 from position 1 up, and position 0 means nothing is selected.
      if (selection.bits)
        for (std::size_t i = 0; i < selection.bits->length(); ++i)
          count += selection.bits->testBit(i) ? 1 : 0;
    } else {
      s.SetItemDataNumber(selection.position);
      count = selection.position > 0 ? 1 : 0;
    }
  } else {
    s.SetItemDataPtr(list);
    count = list ? list->CountSelected() : 0;
  }
  s.SetControl(NumberOf(multiple ? kCtlMultiSelectUdp : kCtlSingleSelectUdp));
  if (count > 0) s.SetValue(std::to_string(count));
  StoreTarget(s);
}

// Null sends GetUdpListOfCell on to the cell's style and control; a grid that keeps lists by
// column overrides this.
XVUdpColumnCache* CXVBaseGridCore::GetColumnObject(ROWCOL) { return nullptr; }

// Looks in three places in turn: the column's cached list, the target cell's own style and the
// data of the cell's control.
XVUdpMultiValueList* CXVBaseGridCore::GetUdpListOfCell() {
  if (XVUdpColumnCache* column = GetColumnObject(m_nTargetCol)) return column->GetCachedList();
  // The two UDP list cells keep the list in the target cell's own style
  // (SetUdpListCellStyle put it there): their one control sits only on the
  // current cell, while a store walks every row.
  CGXStyle style;
  ComposeStyleRowCol(m_nTargetRow, m_nTargetCol, &style);
  // The cast holds only where the item data is a member list. In a dictionary grid a data row can
  // hold a selection there, so such grids are kept out of this branch.
  if (!IsDictionaryGrid() &&
      (CellKindOf(style) == kCtlMultiSelectUdp || CellKindOf(style) == kCtlSingleSelectUdp))
    return static_cast<XVUdpMultiValueList*>(style.GetItemDataPtr());
  CGXControl* control = GetControl(m_nTargetRow, m_nTargetCol);
  // A cell without a control yields null.
  return control ? static_cast<XVUdpMultiValueList*>(control->GetDataPtr()) : nullptr;
}

double CXVBaseGridCore::DateToOle(const uDate& date) {
  return pm::platform::DayNumberOfDate(date.year, date.month, date.day);
}

// The counterpart of DateToOle. The date has no time part, so a fraction of a day does not survive
// the way there and back.
uDate CXVBaseGridCore::OleToDate(double days) {
  int y = 0, m = 0, d = 0;
  pm::platform::DateOfDayNumber(days, y, m, d);
  return uDate{static_cast<WORD>(y), static_cast<BYTE>(m), static_cast<BYTE>(d)};
}

namespace pm::gridcells {
// Returns a copy, so a new factory can hold the earlier one and pass ids on to it after
// SetCellControlFactory has replaced it.
CellControlFactory CurrentCellControlFactory() { return Factory(); }
}  // namespace pm::gridcells
