/*
 * Connects the type, keyword, settings and value columns of the UDP dictionary grid to the
 * properties of a UDP type. Each strategy prepares its cell in SetupCell, fills it from the
 * property wrapper in LoadCell and writes it back in StoreCell. The type code links the columns:
 * it decides whether the settings cell is a long-date box, a decimals spin or grey, and whether
 * the value cell offers a list. When the user picks another type, CXVUDPValue compares it with the
 * one it remembered and rebuilds the settings and value cells. Lists and keyword iterators belong
 * to the strategies, while the cells hold bare pointers to them.
 */
#include "modelstudio/dictionaries/udp_strategies.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "modelstudio/dictionaries/core/choice_lists.h"
#include "modelstudio/dictionaries/core/value_sorters.h"
#include "modelstudio/dictionaries/dictionary_core.h"
#include "modelstudio/gridcells/xv_base_grid_core.h"
#include "modelstudio/gridcells/xv_calendar_cells.h"
#include "modelstudio/gridcells/xv_command_cells.h"
#include "modelstudio/gridcells/xv_standard_combo.h"
#include "modelstudio/gridcells/xv_udp_list_push_btn.h"
#include "modelstudio/gridcells/xv_udp_name_cells.h"
#include "modelstudio/propframework/core/property_interfaces.h"
#include "modelstudio/propframework/core/xvbase_wrapper.h"
#include "platform/core/services.h"
#include "procdata/core/message_strings.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace pm::dictionaries {
namespace {

constexpr int kKindType = 32;
constexpr int kKindValue = 46;
constexpr int kKindSettings = 47;
constexpr WORD kAttrValue = 14305;
constexpr BYTE kTypeDate = 6, kTypeReal = 7, kTypeDateList = 11, kTypeRealList = 12;
constexpr int kDefaultDecimals = 2;

// Empty text and text without leading digits both give 0, so a caller that needs another default
// has to test for empty text first.
long Number(const std::string& text) {
  return text.empty() ? 0 : std::strtol(text.c_str(), nullptr, 10);
}

// Gives null when the wrapper is of another kind. The strategies keep that null, and their load
// and store methods then return FALSE.
XVBaseUDPTypesProp* TypesOf(XVBaseWrapper* wrapper) {
  return dynamic_cast<XVBaseUDPTypesProp*>(wrapper);
}

// The look of a cell that does not apply to the current type. It is read-only, so replacing it
// later needs the grid's read-only lock lifted.
CGXStyle GreyStatic() {
  CGXStyle style;
  style.SetControl(GX_IDS_CTRL_STATIC)
      .SetReadOnly(TRUE)
      .SetInterior(GXGetSysColor(GX_COLOR_BTNSHADOW));
  return style;
}

CGXStyle LongDateBox(BOOL checked) {
  CGXStyle style;
  style.SetControl(NumberOf(pm::gridcells::kCtlCheckBox))
      .SetUserAttribute(GX_IDS_UA_CHOICELIST, MsgText(kStrLongDate))
      .SetVerticalAlignment(gxAlignVCenter)
      .SetReadOnly(FALSE)
      .SetInterior(GXGetSysColor(GX_COLOR_WINDOW))
      .SetValue(checked ? "1" : "0");
  return style;
}

// The bounds 0 and 9 match the range that CXVUDPSettings::ValidateCell accepts; change both
// together.
CGXStyle DecimalsSpin(long decimals, bool centred) {
  CGXStyle style;
  style.SetControl(NumberOf(pm::gridcells::kCtlPosNumSpin))
      .SetReadOnly(FALSE)
      .SetInterior(GXGetSysColor(GX_COLOR_WINDOW))
      .SetUserAttribute(GX_IDS_UA_SPINBOUND_MIN, "0")
      .SetUserAttribute(GX_IDS_UA_SPINBOUND_MAX, "9")
      .SetValue(std::to_string(decimals));
  if (centred) style.SetVerticalAlignment(gxAlignVCenter);
  return style;
}

// The list is not owned by the style and must outlive the cell. Here kAttrListSelection carries
// the sort kind, whereas in the type column the same attribute carries the type code.
CGXStyle EditListButton(CEditCtrlDataList* list, int sortKind) {
  CGXStyle style;
  style.SetControl(NumberOf(kCtlUdpListButton))
      .SetReadOnly(FALSE)
      .SetInterior(GXGetSysColor(GX_COLOR_WINDOW))
      .SetValue(MsgText(kStrEditList))
      .SetItemDataPtr(list)
      .SetUserAttribute(pm::gridcells::kAttrListSelection, std::to_string(sortKind));
  return style;
}

// SetPrecision acts only while the real-number sort kind is current.
void SetRealPrecision(CEditCtrlDataList* list, int precision) {
  // The sort kind is shared state, so the previous one is put back after the call.
  const int previous = GetCurrentSortType();
  SetCurrentSortType(kSortReal);
  list->SetPrecision(precision);
  SetCurrentSortType(previous);
}

}  // namespace

// Codes 14 to 19 are codes 8 to 13 plus 6, the form with setting C on, so 11 and 17 both sort as
// dates. A result of 0 means that the code has no value list, as for 1 to 7 and for 16.
int SortKindOfUdpCode(int code) {
  switch (code) {
    case 8:
    case 14:
      return kSortText;
    case 9:
    case 15:
      return kSortInteger;
    case 10:
      return kSortCommand;
    case 11:
    case 17:
      return kSortDate;
    case 12:
    case 18:
      return kSortReal;
    case 13:
    case 19:
      return kSortCharacter;
    default:
      return 0;
  }
}

// An unknown class name gives null, which the caller has to expect.
std::unique_ptr<CXVBaseStrategy> MakeUdpStrategy(const std::string& className,
                                                 CDictionaryCore* core, XVBaseWrapper* wrapper) {
  if (className == "CXVUDPTypes") return std::make_unique<CXVUDPTypes>(core, wrapper);
  if (className == "CXVUDPCategories") return std::make_unique<CXVUDPCategories>(core, wrapper);
  if (className == "CXVUDPSettings") return std::make_unique<CXVUDPSettings>(core, wrapper);
  if (className == "CXVUDPValue") return std::make_unique<CXVUDPValue>(core, wrapper);
  return nullptr;
}

}  // namespace pm::dictionaries

using namespace pm::dictionaries;

// --- type column ---

CXVUDPTypes::CXVUDPTypes(CDictionaryCore* core, XVBaseWrapper* wrapper)
    : CXVBaseStrategy(core), m_pTypes(TypesOf(wrapper)) {
  m_nKind = kKindType;
}

void CXVUDPTypes::SetupCell() {
  ROWCOL row = 0, col = 0;
  if (!Cell(row, col)) return;
  CGXStyle style;
  style.SetControl(NumberOf(pm::gridcells::kCtlUdpTypeCombo))
      .SetValue(MsgText(kStrText))
      .SetUserAttribute(pm::gridcells::kAttrListSelection, "1");
  Apply(row, col, style);
}

BOOL CXVUDPTypes::LoadCell() {
  ROWCOL row = 0, col = 0;
  if (!m_pTypes || !Cell(row, col)) return FALSE;
  BYTE type = 0;
  int changeable = 1;
  m_pTypes->GetType(type, changeable);
  int multiple = 0;
  // The property keeps the base type and setting C apart, while the cell shows one code: type 11
  // with setting C on becomes 17. StoreCell undoes this.
  const int code = m_pTypes->GetSettingC(multiple) && multiple ? type + 6 : type;
  CGXStyle style;
  if (!changeable)
    style.SetReadOnly(TRUE).SetEnabled(FALSE).SetInterior(GXGetSysColor(GX_COLOR_3DFACE));
  style.SetUserAttribute(pm::gridcells::kAttrListSelection, std::to_string(code));
  Apply(row, col, style);
  return TRUE;
}

BOOL CXVUDPTypes::StoreCell() {
  ROWCOL row = 0, col = 0;
  if (!m_pTypes || !Cell(row, col)) return FALSE;
  const ROWCOL typeCol = m_pCore->FindColumnOfKind(kKindType);
  // GetCellSelection works on the target column, so that is pointed at the type column for this
  // one call and then set back. Do not return between the two assignments.
  m_pCore->m_nTargetCol = typeCol;
  const long code = GetCellSelection(0);
  m_pCore->m_nTargetCol = col;
  // Splits the cell's code again: 17 gives type 11 with setting C on, and 11 stays 11 with it off.
  // Setting C is written only if the type was accepted.
  const bool multiple = code >= 14;
  const int type = static_cast<int>(multiple ? code - 6 : code);
  BOOL result = m_pTypes->SetType(type);
  if (result) result = m_pTypes->SetSettingC(multiple ? 1 : 0);
  return result;
}

// --- keyword column ---

CXVUDPCategories::CXVUDPCategories(CDictionaryCore* core, XVBaseWrapper* wrapper)
    : CXVBaseStrategy(core), m_pTypes(TypesOf(wrapper)) {
  m_nKind = 48;
  if (m_pTypes) m_pTypes->GetKeywords(m_names);
}

CXVUDPCategories::~CXVUDPCategories() = default;

void CXVUDPCategories::SetupCell() {
  ROWCOL row = 0, col = 0;
  if (!m_pTypes || !Cell(row, col)) return;
  // The cell gets only a bare pointer, so the iterator is kept in m_iterators until the strategy
  // goes. Holding it by unique_ptr keeps its address steady while the vector grows.
  m_iterators.push_back(std::make_unique<CCategoryIterator>(m_names));
  CGXStyle style;
  style.SetControl(NumberOf(pm::gridcells::kCtlKeywordList))
      .SetItemDataPtr(m_iterators.back().get())
      .SetUserAttribute(pm::gridcells::kAttrListSelection, "0");
  Apply(row, col, style);
}

BOOL CXVUDPCategories::LoadCell() {
  ROWCOL row = 0, col = 0;
  if (!m_pTypes || !Cell(row, col)) return FALSE;
  // The cast is unchecked: cells of this column may hold nothing but the iterator that SetupCell
  // put there. If there is none, loading still succeeds but StoreCell fails.
  auto* iterator = static_cast<CCategoryIterator*>(StoredStyle(row, col).GetItemDataPtr());
  if (iterator) iterator->Bits() = m_pTypes->GetCategories();
  return TRUE;
}

BOOL CXVUDPCategories::StoreCell() {
  ROWCOL row = 0, col = 0;
  if (!m_pTypes || !Cell(row, col)) return FALSE;
  auto* iterator = static_cast<CCategoryIterator*>(StoredStyle(row, col).GetItemDataPtr());
  if (!iterator) return FALSE;
  return m_pTypes->SetCategories(iterator->Bits());
}

// --- settings column ---

CXVUDPSettings::CXVUDPSettings(CDictionaryCore* core, XVBaseWrapper* wrapper)
    : CXVBaseStrategy(core), m_pTypes(TypesOf(wrapper)) {
  m_nKind = kKindSettings;
}

void CXVUDPSettings::SetupCell() {
  ROWCOL row = 0, col = 0;
  if (!m_pTypes || !Cell(row, col)) return;
  Apply(row, col, GreyStatic());
}

BOOL CXVUDPSettings::LoadCell() {
  ROWCOL row = 0, col = 0;
  if (!m_pTypes || !Cell(row, col)) return FALSE;
  BYTE type = 0;
  int changeable = 1;
  m_pTypes->GetType(type, changeable);
  // GetType gives the base type without the 6 added for setting C, so testing 6, 7, 11 and 12 also
  // covers the codes 17 and 18. A missing long-date setting shows as unticked, missing decimals as
  // 2.
  if (type == kTypeDate || type == kTypeDateList) {
    int longDate = 0;
    Apply(row, col, LongDateBox(m_pTypes->GetSettingB(longDate) && longDate ? TRUE : FALSE));
  } else if (type == kTypeReal || type == kTypeRealList) {
    int decimals = 0;
    if (!m_pTypes->GetSettingA(decimals)) decimals = kDefaultDecimals;
    Apply(row, col, DecimalsSpin(decimals, true));
  } else {
    Apply(row, col, GreyStatic());
  }
  return TRUE;
}

BOOL CXVUDPSettings::StoreCell() {
  ROWCOL row = 0, col = 0;
  if (!m_pTypes || !Cell(row, col)) return FALSE;
  const CGXStyle style = StoredStyle(row, col);
  const std::string value = m_pCore->GetValueRowCol(row, col);
  // The control now in the cell, not the type, decides which setting is written. A grey cell has
  // nothing to store and counts as success.
  switch (pm::gridcells::CellKindOf(style)) {
    case pm::gridcells::kCtlPosNumSpin:
      // The cast keeps only the low eight bits, so the number must already be within the range
      // that ValidateCell checks.
      return m_pTypes->SetSettingA(static_cast<BYTE>(Number(value)));
    case pm::gridcells::kCtlCheckBox:
      return m_pTypes->SetSettingB(Number(value) != 0 ? 1 : 0);
    default:
      return TRUE;
  }
}

// Checks the decimals and passes them on to the value list of the current row, so that its real
// numbers take the new precision at once. Empty text counts as 0 and passes; 10 brings up the
// message and fails.
BOOL CXVUDPSettings::ValidateCell() {
  ROWCOL row = 0, col = 0;
  if (!m_pTypes || !Cell(row, col)) return FALSE;
  std::string text;
  if (!GetCellText(text)) return FALSE;
  const long v = Number(text);
  // Only the decimals reach the value list: a long-date tick is no
  // precision.
  if (pm::gridcells::CellKindOf(StoredStyle(row, col)) != pm::gridcells::kCtlPosNumSpin)
    return TRUE;
  if (v < 0 || v > 9) {
    AfxMessageBox(pm::uiresources::NumberOf(kStrNumberOutRange0), MB_OK);
    return FALSE;
  }
  ROWCOL currentRow = 0, currentCol = 0;
  // Without a current cell the strategy's own row is used.
  if (!m_pCore->GetCurrentCell(&currentRow, &currentCol)) currentRow = row;
  const ROWCOL valueCol = m_pCore->FindColumnOfKind(kKindValue);
  if (!valueCol) return FALSE;
  const CGXStyle* value = m_pCore->GetStoredStyle(currentRow, valueCol);
  // A single real type has a grey value cell without a list, so there is nothing to update and the
  // check still succeeds. Otherwise the precision must be set before the refresh attribute makes
  // the cell show its data again.
  if (auto* list = value ? static_cast<CEditCtrlDataList*>(value->GetItemDataPtr()) : nullptr) {
    SetRealPrecision(list, static_cast<int>(v));
    CGXStyle refresh;
    refresh.SetUserAttribute(pm::gridcells::kAttrRefreshData, "1");
    m_pCore->SetStyleRange(currentRow, valueCol, currentRow, valueCol, refresh, gxOverride,
                           GX_UPDATENOW);
  }
  return TRUE;
}

// --- value column ---

CXVUDPValue::CXVUDPValue(CDictionaryCore* core, XVBaseWrapper* wrapper)
    : CXVBaseStrategy(core), m_pTypes(TypesOf(wrapper)) {
  m_nKind = kKindValue;
}

CXVUDPValue::~CXVUDPValue() = default;

// Each list stays in m_lists until the strategy is destroyed, because cell styles refer to it by
// bare pointer. A cell that is loaded or rebuilt gets a fresh list.
CEditCtrlDataList* CXVUDPValue::CreateListData() {
  m_lists.push_back(std::make_unique<CEditCtrlDataList>());
  return m_lists.back().get();
}

void CXVUDPValue::SetupCell() {
  ROWCOL row = 0, col = 0;
  if (!m_pTypes || !Cell(row, col) || !m_pCore->FindColumnOfKind(kKindValue)) return;
  Apply(row, col, GreyStatic());
  // Matches the selection 1 that CXVUDPTypes::SetupCell gives a new row, so an untouched row is
  // not seen as a change of type.
  m_nType = 1;
  const int lines = std::max(1, m_pCore->GetColumns().GetRowHeight());
  // A configured height below 1 counts as one line. With 3 lines and a line height of 14 the row
  // becomes 3 * (14 + 2) = 48 high.
  m_pCore->SetRowHeight(row, row, lines * (m_pCore->LineHeight() + 2));
}

BOOL CXVUDPValue::LoadCell() {
  ROWCOL row = 0, col = 0;
  if (!m_pTypes || !Cell(row, col)) return FALSE;
  BYTE type = 0;
  int changeable = 1;
  m_pTypes->GetType(type, changeable);
  // Only the base types 8 to 13 have a value list; the others get a grey cell, which StoreCell
  // later passes over.
  if (type < 8 || type > 13) {
    Apply(row, col, GreyStatic());
    return TRUE;
  }
  CEditCtrlDataList* list = CreateListData();
  if (!list) return FALSE;
  const int kind = SortKindOfUdpCode(type);
  CGXStyle style = EditListButton(list, kind);
  // The sort kind has to be current before the list is touched, since SetPrecision has no effect
  // under any kind but real. Precision in turn comes before loading and joining the values.
  SetCurrentSortType(kind);
  int decimals = 0;
  if (type == kTypeRealList && m_pTypes->GetSettingA(decimals)) {
    list->SetPrecision(decimals);
    style.SetUserAttribute(pm::gridcells::kAttrDataFormat, std::to_string(decimals));
  }
  m_pTypes->LoadValueList(*list);
  std::string joined;
  list->GetText(joined);
  style.SetUserAttribute(kAttrValue, joined);
  Apply(row, col, style);
  return TRUE;
}

BOOL CXVUDPValue::StoreCell() {
  ROWCOL row = 0, col = 0;
  if (!m_pTypes || !Cell(row, col)) return FALSE;
  const CGXStyle style = StoredStyle(row, col);
  // A grey cell carries no item data, so there is nothing to store and that is no failure. Item
  // data that is included but null does fail.
  if (!style.GetIncludeItemDataPtr()) return TRUE;
  auto* list = static_cast<CEditCtrlDataList*>(style.GetItemDataPtr());
  return list ? (m_pTypes->StoreValueList(*list) ? TRUE : FALSE) : FALSE;
}

// Column 0 stands for a column that was not found, so the answer is true only if all three exist.
// The outputs are written in either case.
bool CXVUDPValue::TypeDependentColumns(ROWCOL& type, ROWCOL& settings, ROWCOL& value) const {
  type = m_pCore->FindColumnOfKind(kKindType);
  settings = m_pCore->FindColumnOfKind(kKindSettings);
  value = m_pCore->FindColumnOfKind(kKindValue);
  return type && settings && value;
}

// Records the type and setting of the saved current row as the base that RefreshTypeDependentCells
// compares with. For types that have neither a long date nor decimals, m_nSetting keeps its
// earlier value.
BOOL CXVUDPValue::RememberTypeAndSetting() {
  ROWCOL typeCol = 0, settingsCol = 0, valueCol = 0, row = 0;
  if (!TypeDependentColumns(typeCol, settingsCol, valueCol) || !m_pCore->GetSavedCurrentRow(row) ||
      row == 0)
    return FALSE;
  const CGXStyle typeCell = StoredStyle(row, typeCol);
  const int t =
      static_cast<int>(Number(typeCell.GetUserAttribute(pm::gridcells::kAttrListSelection)));
  const std::string setting = m_pCore->GetValueRowCol(row, settingsCol);
  switch (t) {
    case 6:
    case 11:
    case 17:
      m_nSetting = setting == "1" ? 1 : 0;
      break;
    case 7:
    case 12:
    case 18:
      // Empty text must be caught here, as Number would turn it into 0 decimals instead of the
      // default 2.
      m_nSetting = setting.empty() ? kDefaultDecimals : static_cast<int>(Number(setting));
      break;
    default:
      break;
  }
  m_nType = t;
  return TRUE;
}

// Rebuilds the settings and value cells after a change of type and answers TRUE only if it did so.
// Going from 8 to 18, for example, gives a fresh list with real sorting, a list button with data
// format 2 and a spin showing 2 decimals.
BOOL CXVUDPValue::RefreshTypeDependentCells() {
  ROWCOL typeCol = 0, settingsCol = 0, valueCol = 0, row = 0, col = 0;
  if (!TypeDependentColumns(typeCol, settingsCol, valueCol) || !Cell(row, col) || row == 0)
    return FALSE;
  const int t = static_cast<int>(
      Number(StoredStyle(row, typeCol).GetUserAttribute(pm::gridcells::kAttrListSelection)));
  // No selection, or the type already recorded, leaves both cells and their contents alone. Codes
  // 8 and 14 count as different, so switching between them also replaces the list.
  if (t <= 0 || t == m_nType) return FALSE;
  const int kind = SortKindOfUdpCode(t);
  CEditCtrlDataList* list = kind ? CreateListData() : nullptr;
  if (kind && !list) return FALSE;

  CGXStyle settings = GreyStatic();
  CGXStyle value = GreyStatic();
  // Types 6 and 7 hold a single date or real number: they have a setting but no list, so their
  // value cell stays grey.
  if (t == 6) {
    settings = LongDateBox(FALSE);
    m_nSetting = 0;
  } else if (t == 7) {
    settings = DecimalsSpin(kDefaultDecimals, false);
    m_nSetting = kDefaultDecimals;
  } else if (kind) {
    value = EditListButton(list, kind);
    if (kind == kSortDate) {
      settings = LongDateBox(FALSE);
      m_nSetting = 0;
    } else if (kind == kSortReal) {
      settings = DecimalsSpin(kDefaultDecimals, true);
      value.SetUserAttribute(pm::gridcells::kAttrDataFormat, std::to_string(kDefaultDecimals));
      m_nSetting = kDefaultDecimals;
    }
  }
  // Both cells are replaced whole: nothing of the old type's cells (its
  // value, bounds, list or label) stays.
  m_nType = t;
  // The static cells being replaced are read-only.
  const BOOL locked = m_pCore->IsLockReadOnly();
  m_pCore->SetLockReadOnly(FALSE);
  m_pCore->SetStyleRange(row, valueCol, row, valueCol, value, gxCopy, GX_UPDATENOW);
  m_pCore->SetStyleRange(row, settingsCol, row, settingsCol, settings, gxCopy, GX_UPDATENOW);
  // Restores the lock as it was found, which may have been off already.
  m_pCore->SetLockReadOnly(locked);
  // Only codes 12 and 18 give this kind, and for them a list was created above, so list is not
  // null here.
  if (kind == kSortReal) SetRealPrecision(list, kDefaultDecimals);
  return TRUE;
}
