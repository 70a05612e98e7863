/*
 * Shows the UDP values of one object in a grid and writes them back, hosted either by a dialog or
 * by a property page. Both hosts attach a core to the grid window, subclass the placeholder
 * control and then initialise the grid. Load, Check and Store pair the wrapper's iterator with the
 * rows by position, so the iterator must yield the same UDPs in the same order from a load to the
 * next store. The filter and dictionary commands therefore check and store first and rebuild the
 * rows afterwards. m_nTargetRow and m_nTargetCol are set before the iterator's cell calls to name
 * the cell at work.
 */
#include "modelstudio/gridcells/xv_udp_value_edit.h"

#include <cstdlib>
#include <string>

#include "modelstudio/gridcells/xv_udp_list_cells.h"
#include "modelstudio/gridcells/xv_udp_name_cells.h"
#include "modelstudio/propframework/core/property_interfaces.h"
#include "modelstudio/proppages/base/page_factory.h"
#include "modelstudio/shell/main_frame.h"
#include "platform/core/services.h"
#include "platform/core/virtual_keys.h"
#include "platform/qt/gridcontrols.h"
#include "platform/qt/qt_window.h"
#include "procdata/core/globals.h"
#include "procdata/core/message_strings.h"
#include "procdata/geometry/hooks.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

using namespace pm::gridcells;

namespace {

constexpr int kDialogGrid = 55602, kDialogNameLabel = 55600, kDialogName = 55601,
              kDialogFilter = 55603, kDialogDictionary = 55604;
constexpr int kPageGrid = 51401, kPageNameLabel = 51400, kPageName = 51403, kPageFilter = 51404,
              kPageDictionary = 51405;
constexpr const char* kShareSetting = "UDPNameWidth";

// Gives the default when the profile hook is not set or the text has no leading number: "350"
// gives 350, while "abc" leaves end at the start and gives 500.
int ReadShare() {
  if (!get_default_sect_profile_string) return kDefaultNameShare;
  const std::string text =
      get_default_sect_profile_string(kShareSetting, std::to_string(kDefaultNameShare).c_str());
  char* end = nullptr;
  const long share = std::strtol(text.c_str(), &end, 10);
  return end == text.c_str() ? kDefaultNameShare : static_cast<int>(share);
}

void WriteShare(int share) {
  if (write_default_sect_profile_string)
    write_default_sect_profile_string(kShareSetting, std::to_string(share).c_str());
}

// Replaces the first "%1" of a message with a text.
std::string WithArgument(std::string text, const std::string& argument) {
  // A message without the placeholder comes back unchanged, so the argument is then left out.
  const std::size_t at = text.find("%1");
  if (at != std::string::npos) text.replace(at, 2, argument);
  return text;
}

// One more than the number of newlines: an empty text counts as 1 line and "a\nb" as 2, and a
// trailing newline adds a line.
int CountLines(const std::string& text) {
  int lines = 1;
  for (char c : text) lines += c == '\n' ? 1 : 0;
  return lines;
}

// Stores what was typed, runs one of the two UDP editors and rebuilds the
// grid; FALSE when a value did not pass its check.
BOOL CheckStoreRunReload(CXVUdpValueEdit& grid, XVBaseWrapper* wrapper, CWnd* owner, bool filter) {
  // Check also ends an open edit, which Store does not do, so the value being typed reaches its
  // cell before it is stored.
  if (!grid.Check(wrapper)) return FALSE;
  grid.Store(wrapper);
  UdpEditorHost& editors = CurrentUdpEditorHost();
  HWND hwnd = owner ? owner->GetSafeHwnd() : nullptr;
  if (filter)
    editors.filter(hwnd);
  else
    editors.dictionary(hwnd);
  // Reload reads the grid's own wrapper, so it must be set before the rows are rebuilt.
  grid.SetWrapper(wrapper);
  grid.Reload();
  return TRUE;
}

}  // namespace

// --- CUDPGridCore ---

CUDPGridCore::CUDPGridCore(CXVUdpValueEdit* window) : CXVBaseGridCore(window), m_pWindow(window) {}

CUDPGridCore::~CUDPGridCore() = default;

void CUDPGridCore::OnGridInitialUpdate() {
  CXVBaseGridCore::OnGridInitialUpdate();
  // The name cell of the UDPs without a button is a read-only edit.
  if (!GetRegisteredControl(NumberOf(kCtlUdpName)))
    RegisterControl(NumberOf(kCtlUdpName),
                    std::make_unique<CGXEditControl>(this, NumberOf(kCtlUdpName)));
  // The first initialisation ends in the same InitCore that a later reload calls directly, so both
  // start from an empty grid with its header row.
  InitCore();
}

// Gives 0 until the window exists; ApplyWidths then sets both columns to 0 and OnChangedColWidth
// leaves the share alone.
int CUDPGridCore::ClientWidth() const {
  if (!m_pWindow || !m_pWindow->GetSafeHwnd()) return 0;
  RECT r{};
  m_pWindow->GetClientRect(&r);
  return static_cast<int>(r.right - r.left);
}

// Splits the client width by the share in thousandths. With 401 pixels and a share of 500, name is
// 200, so column 0 gets 199 and column 1 gets 201. Neither width goes below 0.
void CUDPGridCore::ApplyWidths() {
  const int width = ClientWidth();
  const int name = width * m_nShare / 1000;
  // Keeps OnChangedColWidth from taking these widths for a drag by the user. Otherwise rounding
  // would creep into the setting: 199 pixels of 401 would be saved as (199 + 1) * 1000 / 401 = 498
  // instead of 500.
  m_bSettingWidths = true;
  SetColWidth(0, 0, name - 1 > 0 ? name - 1 : 0);
  SetColWidth(1, 1, width - name > 0 ? width - name : 0);
  m_bSettingWidths = false;
}

void CUDPGridCore::InitCore() {
  // The share is read again on each reload, so a split saved by another grid in the meantime is
  // taken over.
  m_nShare = ReadShare();
  EnableUndo(FALSE);
  // Load appends its rows after the existing ones, so the old rows must go first.
  SetRowCount(0);
  SetColCount(1);
  // The lists of the rows just removed go with them.
  DeleteAllLists();
  CGXStyle header;
  header.SetControl(GX_IDS_CTRL_HEADER).SetEnabled(FALSE);
  SetStyleRowCol(0, 0, CGXStyle(header).SetValue(MsgText(kStrProperty)), gxOverride, 0);
  SetStyleRowCol(0, 1, CGXStyle(header).SetValue(MsgText(kStrValue)), gxOverride, 0);
  ApplyWidths();
  Redraw();
}

void CUDPGridCore::OnChangedColWidth(ROWCOL from, ROWCOL to) {
  CXVBaseGridCore::OnChangedColWidth(from, to);
  const int width = ClientWidth();
  // Skips the widths set by ApplyWidths, and a client width of 0, by which the share below would
  // be divided. A name column dragged to 119 pixels in a 400-pixel client gives 120 * 1000 / 400 =
  // 300.
  if (m_bSettingWidths || width <= 0) return;
  // The split the user dragged survives to the next grid.
  m_nShare = (GetColWidth(0) + 1) * 1000 / width;
  WriteShare(m_nShare);
}

std::string CUDPGridCore::CellText(ROWCOL row) const {
  CGXStyle style;
  ComposeStyleRowCol(row, 1, &style);
  const CellKind id = CellKindOf(style);
  // For the two list kinds the registered control turns the style into its display text. Without a
  // registered control the raw cell value is used, as for the other kinds.
  if (id == kCtlMultiSelectUdp || id == kCtlSingleSelectUdp)
    if (CGXControl* control = GetRegisteredControl(NumberOf(id)))
      return control->TextForStyle(row, 1, style);
  return GetValueRowCol(row, 1);
}

// Appends one row per UDP to a grid that InitCore has emptied. A null wrapper, or one without a
// UDP list, gives FALSE and adds no rows.
BOOL CUDPGridCore::Load(XVBaseWrapper* wrapper) {
  auto* udps = dynamic_cast<XVBaseUdpListProp*>(wrapper);
  if (!udps) return FALSE;
  auto* names = dynamic_cast<XVBaseNameProp*>(wrapper);
  // An object that cannot hold UDP values still gets its rows and prepared cells, but no values
  // are shown. A wrapper without the name interface counts as able to hold them.
  const bool show = !names || names->CanHoldUdpValues();
  const BOOL wasLocked = LockUpdate(TRUE);
  XVBaseObjectUdpIter* it = udps->GetUdpIter();
  while (it && it->Next()) {
    // Row 0 is the header, so the first UDP lands in row 1.
    const ROWCOL row = GetRowCount() + 1;
    InsertRows(row, 1);
    m_nTargetRow = row;
    std::string name;
    it->GetName(name);
    CGXStyle nameStyle;
    nameStyle.SetControl(NumberOf(kCtlUdpName)).SetValue(name).SetReadOnly(TRUE);
    SetStyleRowCol(row, 0, nameStyle, gxOverride, 0);
    // The name style calls below take no cell argument, so the target column points at the name
    // cell here and moves to the value cell before PrepareCell.
    m_nTargetCol = 0;
    switch (it->GetType()) {
      case XVUdpDataType::kParagraph:
        SetNameWithBlowupStyle();
        break;
      case XVUdpDataType::kCommand:
        SetCommandUdpNameStyle();
        break;
      case XVUdpDataType::kCommandList:
        SetCommandSetUdpStyle();
        break;
      default:
        break;
    }
    m_nTargetCol = 1;
    it->PrepareCell(this, nullptr);
    if (show) it->DisplayValue(this, nullptr, TRUE);
    // Sets just the enabled flag; the name, control and read-only state given above stay in the
    // cell.
    SetStyleRowCol(row, 0, CGXStyle().SetEnabled(FALSE), gxOverride, 0);
  }
  // Rows as tall as their texts' lines.
  for (ROWCOL row = 1; row <= GetRowCount(); ++row) {
    // Heights come after the loading loop because they depend on the displayed texts. A value of
    // three lines gets three default row heights, and a single-line row keeps its own.
    const int lines = CountLines(CellText(row));
    if (lines > 1) SetRowHeight(row, row, lines * GetDefaultRowHeight());
  }
  LockUpdate(FALSE);
  if (!wasLocked) Redraw();
  if (GetRowCount() > 0) SetCurrentCell(1, 1, GX_SMART);
  return TRUE;
}

// Writes the cells back without validating them, so Check must have passed on the same rows.
BOOL CUDPGridCore::Store(XVBaseWrapper* wrapper) {
  auto* udps = dynamic_cast<XVBaseUdpListProp*>(wrapper);
  if (!udps) return FALSE;
  XVBaseObjectUdpIter* it = udps->GetUdpIter();
  ROWCOL row = 0;
  // Stops at the end of the iterator or of the rows, whichever comes first, so no cell beyond the
  // grid is read.
  while (it && it->Next() && row < GetRowCount()) {
    m_nTargetRow = ++row;
    m_nTargetCol = 1;
    const std::string text = CellText(row);
    // Four cases: no stored value and an empty cell changes nothing, no stored value and a text
    // creates one, a stored value and an empty cell deletes it, and a stored value and a text
    // updates it.
    if (!it->HasValue()) {
      if (!text.empty()) it->StoreFromDisplay(this, {});
    } else if (text.empty()) {
      it->DeleteValueIfAny();
    } else {
      it->UpdateFromDisplay(this, {});
    }
  }
  return TRUE;
}

// Stops at the first value that fails, reports it and makes its cell current. An object whose
// iterator yields no UDPs passes.
BOOL CUDPGridCore::Check(XVBaseWrapper* wrapper) {
  auto* udps = dynamic_cast<XVBaseUdpListProp*>(wrapper);
  BOOL ok = udps ? TRUE : FALSE;
  XVBaseObjectUdpIter* it = udps ? udps->GetUdpIter() : nullptr;
  ROWCOL row = 0;
  while (ok && it && it->Next() && row < GetRowCount()) {
    m_nTargetRow = ++row;
    m_nTargetCol = 1;
    if (it->ValidateCell(this)) continue;
    ok = FALSE;
    // A failed check can leave a message id, a finished text or both. With neither, the cell is
    // selected but no message box appears.
    const bool named = m_nFailedValidationMsg != pm::uiresources::StringId{};
    if (named || !m_strFailedValidation.empty()) {
      // The UDP by its name, then the value typed and the range its rule
      // allows.
      std::string name;
      it->GetName(name);
      // With both present they go on separate lines: a message "%1 is invalid", the UDP "Cost" and
      // the text "1 to 5" give "Cost is invalid", a newline and "1 to 5".
      std::string text = named ? WithArgument(MsgText(m_nFailedValidationMsg), name) : "";
      if (!m_strFailedValidation.empty())
        text += (text.empty() ? "" : "\n") + m_strFailedValidation;
      // Both are cleared before the box opens, so the next failure does not repeat this text.
      m_nFailedValidationMsg = {};
      m_strFailedValidation.clear();
      AfxMessageBox(text.c_str(), MB_OK | MB_ICONEXCLAMATION);
    }
    SetCurrentCell(row, 1, GX_SMART | GX_NOMOVENOTIFY);
  }
  m_nFailedValidationMsg = {};
  return ok;
}

// Tab walks down the value column and Shift+Tab walks up; past either end the focus goes on to a
// neighbouring control of the host. Other keys take the base's path.
BOOL CUDPGridCore::ProcessKeys(CWnd* wnd, UINT message, WPARAM key, UINT repeat, UINT flags) {
  if (message != WM_KEYDOWN || key != VK_TAB)
    return CXVBaseGridCore::ProcessKeys(wnd, message, key, repeat, flags);
  ROWCOL row = 0, col = 0;
  if (GetRowCount() < 2 || !GetCurrentCell(&row, &col)) return TRUE;
  // Shift counts when either the flags passed in or the current keyboard state report it.
  const bool shift = (flags & GX_KEY_SHIFT) != 0 || GetKeyState(VK_SHIFT) < 0;
  CWnd* owner = m_pWindow ? m_pWindow->GetParent() : nullptr;
  if (!shift) {
    if (col == 0) {
      SetCurrentCell(row, 1, GX_SMART);
    } else if (row < GetRowCount()) {
      SetCurrentCell(row + 1, 1, GX_SMART);
    } else {
      // Goes back to the first value before the focus leaves, so a later return to the grid starts
      // at the top. WM_NEXTDLGCTL with 0 moves to the next control and with 1 to the previous one.
      SetCurrentCell(1, 1, GX_SMART);
      if (owner) owner->SendMessage(WM_NEXTDLGCTL, 0, 0);
    }
  } else if (row > 1) {
    SetCurrentCell(row - 1, 1, GX_SMART);
  } else {
    SetCurrentCell(1, 1, GX_SMART);
    if (owner) owner->SendMessage(WM_NEXTDLGCTL, 1, 0);
  }
  return TRUE;
}

void CUDPGridCore::OnModifyCell(ROWCOL row, ROWCOL col) {
  CXVBaseGridCore::OnModifyCell(row, col);
  if (m_pWindow) m_pWindow->NotifyModified();
}

BOOL CUDPGridCore::OnEndEditing(ROWCOL row, ROWCOL col) {
  // Rounds the shown text while the edit is still open, before the base finishes it.
  ShowTypedRealRounded(row, col);
  return CXVBaseGridCore::OnEndEditing(row, col);
}

BOOL CUDPGridCore::OnClickedButtonRowCol(ROWCOL row, ROWCOL col) {
  // Row 0 is the column header, and a name without a button has another control class; both go on
  // to the base.
  if (col == 0 && row >= 1 && row <= GetRowCount())
    if (auto* name = dynamic_cast<XVUdpNameButtonCell*>(GetControl(row, 0))) {
      name->RunButton(row);
      return TRUE;
    }
  return CXVBaseGridCore::OnClickedButtonRowCol(row, col);
}

// --- CXVUdpValueEdit ---

CXVUdpValueEdit::CXVUdpValueEdit() = default;

CXVUdpValueEdit::~CXVUdpValueEdit() = default;

void CXVUdpValueEdit::AttachCore(std::unique_ptr<CUDPGridCore> core) { m_pCore = std::move(core); }

QWidget* CXVUdpValueEdit::MakeWidget(const std::string& text, QWidget* parent) {
  // Without a core the window becomes a plain control, and a core attached later does not turn it
  // into a grid.
  if (!m_pCore) return CControlWnd::MakeWidget(text, parent);
  // The view belongs to its Qt parent; m_pView is a QPointer and turns null when the view is
  // deleted.
  m_pView = new pm::platform::ui::GridView(*m_pCore, parent);
  return m_pView;
}

void CXVUdpValueEdit::InitialiseGrid() {
  if (!m_pCore) return;
  if (!m_pCore->IsInitialized()) {
    m_pCore->Initialize();
  } else {
    m_pCore->InitCore();
  }
  m_bInitialised = TRUE;
  // The dialog sets its wrapper in its constructor and gets its rows here, while the page gets
  // them through LoadObject.
  if (m_pWrapper) m_pCore->Load(m_pWrapper);
}

BOOL CXVUdpValueEdit::Check(XVBaseWrapper* wrapper) {
  if (!m_pCore) return FALSE;
  // Check and Store read cells, not the open editor, so a value still being typed would be missed
  // without this transfer. If the transfer fails, no value is checked.
  if (!m_pCore->TransferCurrentCell()) return FALSE;
  return m_pCore->Check(wrapper);
}

BOOL CXVUdpValueEdit::Store(XVBaseWrapper* wrapper) {
  return m_pCore ? m_pCore->Store(wrapper) : FALSE;
}

// Without a usable wrapper this returns FALSE and leaves an empty grid with its header row.
BOOL CXVUdpValueEdit::Reload() {
  if (!m_pCore) return FALSE;
  if (!m_pCore->IsInitialized()) {
    m_pCore->Initialize();
  } else {
    m_pCore->InitCore();
  }
  m_bInitialised = TRUE;
  return m_pCore->Load(m_pWrapper);
}

// --- CXVUdpValueDialog ---

CXVUdpValueDialog::CXVUdpValueDialog(XVBaseWrapper* wrapper, XVBaseUdpEventHandler* handler,
                                     const char* name, pm::uiresources::StringId label,
                                     CWnd* parent)
    : CXVBaseDialog(kUdpDialog, parent), m_pWrapper(wrapper), m_pHandler(handler) {
  m_grid.SetWrapper(wrapper);
  if (name) m_strName = name;
  if (label != pm::uiresources::StringId{}) m_strLabel = MsgText(label);
}

CXVUdpValueDialog::~CXVUdpValueDialog() = default;

BOOL CXVUdpValueDialog::OnInitDialog() {
  const BOOL result = CXVBaseDialog::OnInitDialog();
  // The core goes in before the control is subclassed, because MakeWidget needs it to build the
  // grid view and InitialiseGrid does nothing without it.
  m_grid.AttachCore(std::make_unique<CUDPGridCore>(&m_grid));
  m_grid.SubclassDlgItem(kDialogGrid, this);
  if (!m_strLabel.empty()) SetDlgItemText(kDialogNameLabel, m_strLabel.c_str());
  const std::string name = m_strName.empty() ? MsgText(kStrUnnamed) : m_strName;
  SetDlgItemText(kDialogName, name.c_str());
  m_grid.InitialiseGrid();
  return result;
}

void CXVUdpValueDialog::OnOK() {
  // A rejected value keeps the dialog open on the failing cell, with nothing stored.
  if (!m_grid.Check(m_pWrapper)) return;
  m_grid.Store(m_pWrapper);
  EndDialog(IDOK);
}

BOOL CXVUdpValueDialog::OnFilter() { return CheckStoreRunReload(m_grid, m_pWrapper, this, true); }

BOOL CXVUdpValueDialog::OnDictionary() {
  return CheckStoreRunReload(m_grid, m_pWrapper, this, false);
}

void CXVUdpValueDialog::OnFilterButton() {
  // A handler replaces the built-in action; it receives this dialog and can call its OnFilter
  // itself.
  if (m_pHandler) {
    m_pHandler->OnFilter(this);
  } else {
    OnFilter();
  }
}

void CXVUdpValueDialog::OnDictionaryButton() {
  if (m_pHandler) {
    m_pHandler->OnDictionary(this);
  } else {
    OnDictionary();
  }
}

LRESULT CXVUdpValueDialog::OnNcActivate(WPARAM wParam, LPARAM lParam) {
  // While the grid discards the message, TRUE is returned without the default handling, so the
  // title bar is not redrawn as inactive when a drop-down list takes the activation.
  if (GXDiscardNcActivate()) return TRUE;
  return DefWindowProc(WM_NCACTIVATE, wParam, lParam);
}

const pm::platform::ui::MessageMap* CXVUdpValueDialog::GetMessageMap() const {
  using namespace pm::platform::ui;
  // Built once on first use and chained to the base's map, which handles the messages not listed
  // here.
  static const MessageMap map{
      CXVBaseDialog::GetMessageMap(),
      {OnCommandEntry(kDialogFilter, &CXVUdpValueDialog::OnFilterButton),
       OnCommandEntry(kDialogDictionary, &CXVUdpValueDialog::OnDictionaryButton),
       OnMessageEntry(WM_NCACTIVATE, &CXVUdpValueDialog::OnNcActivate)}};
  return &map;
}

// --- CXVUdpValuePropPage ---

CXVUdpValuePropPage::CXVUdpValuePropPage(XVBaseUdpEventHandler* handler)
    : CXVBasePropertyPage(0, kUdpPage), m_pHandler(handler) {}

CXVUdpValuePropPage::~CXVUdpValuePropPage() = default;

BOOL CXVUdpValuePropPage::IsPage(UINT templateId) { return templateId == kUdpPage; }

BOOL CXVUdpValuePropPage::OnInitDialog() {
  // The name controls and the grid must be ready before the base call at the end, since that call
  // loads the object into them.
  SetNameControl(GetDlgItem(kPageName));
  SetNameLabelControl(GetDlgItem(kPageNameLabel));
  m_grid.AttachCore(std::make_unique<CUDPGridCore>(&m_grid));
  m_grid.SubclassDlgItem(kPageGrid, this);
  m_grid.InitialiseGrid();
  // The base loads the object (LoadObject) and clears the modified state.
  return CXVBasePropertyPage::OnInitDialog();
}

void CXVUdpValuePropPage::LoadObject(XVBaseWrapper* wrapper) {
  m_grid.AttachPage(this);
  m_grid.SetWrapper(wrapper);
  // Before the grid is initialised just the wrapper is kept; InitialiseGrid loads it later.
  if (m_grid.IsInitialised()) m_grid.Reload();
}

BOOL CXVUdpValuePropPage::ValidateObject(XVBaseWrapper* wrapper, CXVPropertySheet*) {
  return m_grid.Check(wrapper);
}

// Relies on ValidateObject having run first, as that call ends the open edit and checks the
// values.
BOOL CXVUdpValuePropPage::StoreObject(XVBaseWrapper* wrapper, CXVPropertySheet*) {
  return m_grid.Store(wrapper);
}

BOOL CXVUdpValuePropPage::OnFilter() {
  return CheckStoreRunReload(m_grid, GetWrapper(), this, true);
}

BOOL CXVUdpValuePropPage::OnDictionary() {
  return CheckStoreRunReload(m_grid, GetWrapper(), this, false);
}

// Looked up at each button press, so it follows the page's current wrapper. Null means that the
// page runs its own OnFilter or OnDictionary.
XVBaseUdpEventHandler* CXVUdpValuePropPage::Handler() {
  if (m_pHandler) return m_pHandler;
  auto* udps = dynamic_cast<XVBaseUdpListProp*>(GetWrapper());
  return udps ? udps->GetUdpEventHandler() : nullptr;
}

void CXVUdpValuePropPage::OnFilterButton() {
  if (XVBaseUdpEventHandler* handler = Handler()) {
    handler->OnFilter(this);
  } else {
    OnFilter();
  }
}

void CXVUdpValuePropPage::OnDictionaryButton() {
  if (XVBaseUdpEventHandler* handler = Handler()) {
    handler->OnDictionary(this);
  } else {
    OnDictionary();
  }
}

LRESULT CXVUdpValuePropPage::OnNcActivate(WPARAM wParam, LPARAM lParam) {
  if (GXDiscardNcActivate()) return TRUE;
  return DefWindowProc(WM_NCACTIVATE, wParam, lParam);
}

const pm::platform::ui::MessageMap* CXVUdpValuePropPage::GetMessageMap() const {
  using namespace pm::platform::ui;
  static const MessageMap map{
      CXVBasePropertyPage::GetMessageMap(),
      {OnCommandEntry(kPageFilter, &CXVUdpValuePropPage::OnFilterButton),
       OnCommandEntry(kPageDictionary, &CXVUdpValuePropPage::OnDictionaryButton),
       OnMessageEntry(WM_NCACTIVATE, &CXVUdpValuePropPage::OnNcActivate)}};
  return &map;
}

namespace pm::gridcells {

bool GridFrameShutdown::gridDiscardsNcActivate() { return GXDiscardNcActivate() != FALSE; }

}  // namespace pm::gridcells
