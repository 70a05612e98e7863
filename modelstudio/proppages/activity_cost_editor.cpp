#include "modelstudio/proppages/activity_cost_editor.h"

#include "modelstudio/dictionaries/dialog_helpers.h"
#include "modelstudio/propframework/core/property_interfaces.h"
#include "modelstudio/propframework/core/xvbase_wrapper.h"
#include "modelstudio/proppages/page_controls.h"
#include "platform/core/services.h"
#include "platform/core/virtual_keys.h"
#include "platform/qt/qt_frame.h"
#include "procdata/core/globals.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "uiresources/help_ids.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

using pm::platform::ui::TreeEvent;
using pm::platform::ui::TreeNotify;

namespace {
constexpr UINT kWmGetDlgCode = 0x0087;
constexpr LRESULT kDlgcWantAllKeys = 0x0006;
constexpr int kCostColumnWidth = 100;
// Window and edit styles of the cell editor.
constexpr DWORD kWsBorder = 0x00800000, kEsRight = 0x0002;

void SetItemText(CWnd& host, int id, const char* text) {
  if (CWnd* item = host.GetDlgItem(id)) item->SetWindowText(text);
}
}  // namespace

// --- the cell edit ---

BOOL CXVCostCellEdit::OnEditKey(UINT key) {
  // A closed cell (hidden until the next close) acts on nothing.
  if (m_editor.CellEdit() != this) return FALSE;
  switch (key) {
    case VK_TAB:
      m_editor.CommitCell(GetKeyState(VK_SHIFT) < 0 ? -1 : +1);
      return TRUE;
    case VK_RETURN:
    case VK_DOWN:
      m_editor.CommitCell(+1);
      return TRUE;
    case VK_UP:
      m_editor.CommitCell(-1);
      return TRUE;
    case VK_ESCAPE:
      m_editor.CancelCell();
      return TRUE;
    default:
      return FALSE;
  }
}

BOOL CXVCostCellEdit::OnReflectedCommand(WORD code) {
  if (code == EN_KILLFOCUS) {
    if (m_editor.CellEdit() == this) m_editor.CommitCell(0);
    return TRUE;
  }
  return CKeyEdit::OnReflectedCommand(code);
}

LRESULT CXVCostCellEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kWmGetDlgCode) return kDlgcWantAllKeys;
  return CKeyEdit::WindowProc(message, wParam, lParam);
}

LRESULT CXVCostCellEdit::OnDoubleClick(WPARAM, LPARAM) {
  SetSel(0, -1);
  return 0;
}

const pm::platform::ui::MessageMap* CXVCostCellEdit::GetMessageMap() const {
  using namespace pm::platform::ui;
  static const MessageMap map{CKeyEdit::GetMessageMap(),
                              {OnMessageEntry(WM_LBUTTONDBLCLK, &CXVCostCellEdit::OnDoubleClick)}};
  return &map;
}

// --- the editor ---

CXVActivityCostEditor::CXVActivityCostEditor(sModel* model, int activity)
    : m_state(model, activity) {
  m_grid.onEvent = [this](const TreeEvent& e) { return OnGridEvent(e); };
}

CXVActivityCostEditor::~CXVActivityCostEditor() = default;

void CXVActivityCostEditor::Attach(CWnd* host) {
  m_pHost = host;
  m_grid.SubclassDlgItem(IDC_GRID, host);
  m_frequencyEdit.SubclassDlgItem(IDC_FREQUENCY, host);
  m_durationEdit.SubclassDlgItem(IDC_DURATION, host);
}

void CXVActivityCostEditor::Changed() {
  if (onChange) onChange();
}

void CXVActivityCostEditor::Initialise() {
  sModel* m = m_state.Model();
  RECT client{};
  m_grid.GetClientRect(&client);
  m_grid.SetColumns(2);
  const int nameWidth =
      std::max(0, static_cast<int>(client.right - client.left) - kCostColumnWidth);
  m_grid.SetColumnHeader(0, LoadMsgStr(kStrCostCenter), nameWidth);
  std::string unit = m && m->currency ? m->currency + kCurrencyNameOffset : "";
  if (unit.empty() && m && m->currency) unit = std::string(m->currency + kCurrencySymbolOffset);
  m_grid.SetColumnHeader(1, unit, kCostColumnWidth);
  const std::string time = m && m->timeunits ? m->timeunits : "";
  SetItemText(*m_pHost, IDC_TIME_UNIT, time.c_str());
  SetItemText(*m_pHost, IDC_TIME_UNIT2, time.c_str());
  m_state.Initialise();
  if (auto* b = static_cast<CButton*>(m_pHost->GetDlgItem(IDC_OVERRIDE)))
    b->SetCheck(m_state.Override() ? BST_CHECKED : BST_UNCHECKED);
  if (auto* b = static_cast<CButton*>(m_pHost->GetDlgItem(IDC_COMPUTE)))
    b->SetCheck(!m_state.NoDecomposition() && !m_state.Override() ? BST_CHECKED : BST_UNCHECKED);
  m_frequencyEdit.SetText(m_state.FrequencyText());
  Refresh();
}

void CXVActivityCostEditor::Refresh() {
  m_state.Refresh();
  SetItemText(*m_pHost, IDC_NOTE, LoadMsgStr(m_state.NoteMessage()));
  pm::proppages::EnableItems(*m_pHost, {IDC_COMPUTE, IDC_OVERRIDE}, !m_state.NoDecomposition());
  m_durationEdit.EnableWindow(m_state.Editable() ? TRUE : FALSE);
  m_grid.DeleteAllItems();
  const auto& rows = m_state.Rows();
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    const int item = m_grid.InsertItem(i, 0, rows[i].name, rows[i].ccent);
    m_grid.SetCellText(item, 1, rows[i].text);
  }
  ShowTotals();
}

void CXVActivityCostEditor::ShowTotals() {
  SetItemText(*m_pHost, IDC_TOTAL, m_state.TotalText().c_str());
  SetItemText(*m_pHost, IDC_TOTAL_X_FREQUENCY, m_state.TotalTimesFrequencyText().c_str());
  m_durationEdit.SetText(m_state.DurationText());
  SetItemText(*m_pHost, IDC_DURATION_X_FREQUENCY, m_state.DurationTimesFrequencyText().c_str());
}

void CXVActivityCostEditor::RetireCell() {
  if (!m_cell) return;
  m_retired = std::move(m_cell);
  m_retired->ShowWindow(SW_HIDE);
}

void CXVActivityCostEditor::Restore() {
  RetireCell();
  m_state.Restore();
}

void CXVActivityCostEditor::OnRadio(UINT id) {
  // The button took the focus from an open cell: its text is taken first.
  CommitCell(0);
  m_state.SetOverride(id == IDC_OVERRIDE);
  Refresh();
  Changed();
}

void CXVActivityCostEditor::OnEditKillFocus(UINT id) {
  CEdit& edit = id == IDC_DURATION ? m_durationEdit : m_frequencyEdit;
  if (!edit.SendMessage(EM_GETMODIFY)) return;
  std::string rewrite, refusal;
  const bool changed = id == IDC_DURATION
                           ? m_state.TakeDuration(edit.GetText(), rewrite, &refusal)
                           : m_state.TakeFrequency(edit.GetText(), rewrite, &refusal);
  if (!rewrite.empty()) edit.SetText(rewrite);
  edit.SendMessage(EM_SETMODIFY, FALSE);
  if (changed) {
    ShowTotals();
    Changed();
  }
  if (!refusal.empty()) {
    // The kept value is shown again, and the field is left for its
    // correction.
    AfxMessageBox(refusal.c_str(), MB_OK | MB_ICONEXCLAMATION);
    edit.SetFocus();
    edit.SetSel(0, -1);
  }
}

BOOL CXVActivityCostEditor::OnGridEvent(const TreeEvent& event) {
  if (event.code != TreeNotify::kCellClick) return FALSE;
  if (event.column == 1 && m_state.Editable()) OpenCell(event.item);
  return TRUE;
}

void CXVActivityCostEditor::OpenCell(int row) {
  if (!m_state.Editable() || row < 0 || row >= static_cast<int>(m_state.Rows().size())) return;
  RetireCell();
  m_nCellRow = row;
  m_grid.SetSelection(row);
  RECT rect{};
  if (!m_grid.GetItemRect(row, &rect)) {
    m_grid.EnsureVisible(row);
    m_grid.GetItemRect(row, &rect);
  }
  rect.left = rect.right - m_grid.GetColumnWidth(1);
  m_cell = std::make_unique<CXVCostCellEdit>(*this);
  m_cell->Create(m_state.CostText(m_state.CostBefore(row)).c_str(),
                 WS_CHILD | WS_VISIBLE | kWsBorder | kEsRight | ES_AUTOHSCROLL, rect, &m_grid,
                 IDC_CELL_EDIT);
  m_cell->SetFont(m_grid.GetFont());
  m_cell->SetSel(0, -1);
  m_cell->SetFocus();
}

void CXVActivityCostEditor::CommitCell(int direction) {
  if (!m_cell || m_bClosingCell) return;
  m_bClosingCell = true;
  const int row = m_nCellRow;
  const std::string text = m_cell->GetText();
  std::string refusal;
  const bool changed = m_state.CommitCost(row, text, &refusal);
  RetireCell();
  if (!refusal.empty()) {
    // The old cost is kept, and its cell opened again for the correction.
    AfxMessageBox(refusal.c_str(), MB_OK | MB_ICONEXCLAMATION);
    m_bClosingCell = false;
    ShowTotals();
    OpenCell(row);
    return;
  }
  m_bClosingCell = false;
  if (changed) {
    m_grid.SetCellText(row, 1, m_state.Rows()[row].text);
    ShowTotals();
    Changed();
  } else {
    ShowTotals();
  }
  if (direction != 0) OpenCell(m_state.MoveRow(row, direction));
}

void CXVActivityCostEditor::CancelCell() {
  m_bClosingCell = true;
  RetireCell();
  m_bClosingCell = false;
  m_grid.SetFocus();
}

void CXVActivityCostEditor::OnCostCentreEditor() {
  const pm::platform::HelpId help = g_helpid;
  g_helpid = kHelpCostCenterEditor;
  pm::proppages::ccent_edit_dlg(m_state.Model(), m_pHost);
  g_helpid = help;
  Refresh();
}

// --- the page ---

CXVCostPropPage::CXVCostPropPage(sModel* model) : CXVBasePropertyPage(0, IDD), m_editor(model, -1) {
  m_editor.onChange = [this] { OnDataChanged(); };
}

BOOL CXVCostPropPage::OnInitDialog() {
  m_editor.Attach(this);
  SetNameControl(GetDlgItem(CXVActivityCostEditor::IDC_NAME));
  SetNameLabelControl(GetDlgItem(CXVActivityCostEditor::IDC_LABEL));
  CXVBasePropertyPage::OnInitDialog();
  m_editor.Initialise();
  return TRUE;
}

void CXVCostPropPage::LoadObject(XVBaseWrapper* wrapper) {
  if (auto* id = dynamic_cast<XVBaseObjectIdProp*>(wrapper))
    m_editor.SetActivity(id->GetObjectId());
  m_editor.Load();
}

BOOL CXVCostPropPage::StoreObject(XVBaseWrapper*, CXVPropertySheet*) {
  m_editor.Commit();
  return TRUE;
}

void CXVCostPropPage::OnCancel() {
  m_editor.Restore();
  CXVBasePropertyPage::OnCancel();
}

void CXVCostPropPage::OnRadio(UINT id) { m_editor.OnRadio(id); }
void CXVCostPropPage::OnFrequencyKillFocus() {
  m_editor.OnEditKillFocus(CXVActivityCostEditor::IDC_FREQUENCY);
}
void CXVCostPropPage::OnDurationKillFocus() {
  m_editor.OnEditKillFocus(CXVActivityCostEditor::IDC_DURATION);
}
void CXVCostPropPage::OnCostCentreEditor() { m_editor.OnCostCentreEditor(); }

const pm::platform::ui::MessageMap* CXVCostPropPage::GetMessageMap() const {
  using namespace pm::platform::ui;
  using E = CXVActivityCostEditor;
  static const MessageMap map{
      CXVBasePropertyPage::GetMessageMap(),
      {OnCommandRangeEntry(E::IDC_COMPUTE, E::IDC_OVERRIDE, &CXVCostPropPage::OnRadio),
       OnControlEntry(E::IDC_FREQUENCY, EN_KILLFOCUS, &CXVCostPropPage::OnFrequencyKillFocus),
       OnControlEntry(E::IDC_DURATION, EN_KILLFOCUS, &CXVCostPropPage::OnDurationKillFocus),
       OnCommandEntry(E::IDC_CCENT_EDITOR, &CXVCostPropPage::OnCostCentreEditor)}};
  return &map;
}

// --- the dialog ---

CXVCostDlg::CXVCostDlg(sModel* model, int activity, CWnd* parent, const char* activityName)
    : CXVBaseDialog(IDD, parent),
      m_editor(model, activity),
      m_strName(activityName ? activityName : "") {
  m_editor.onChange = [this] { m_bModified = TRUE; };
}

BOOL CXVCostDlg::OnInitDialog() {
  m_editor.Attach(this);
  CXVBaseDialog::OnInitDialog();
  SetDlgItemText(CXVActivityCostEditor::IDC_NAME, m_strName.c_str());
  center_window(this);
  m_editor.Load();
  m_editor.Initialise();
  return TRUE;
}

void CXVCostDlg::OnOK() {
  if (m_editor.CellEdit()) m_editor.CommitCell(0);
  if (m_bModified) dirty_mod(m_editor.State().Model());
  m_editor.Commit();
  EndDialog(IDOK);
}

void CXVCostDlg::OnCancel() {
  m_editor.Restore();
  EndDialog(IDCANCEL);
}

void CXVCostDlg::OnRadio(UINT id) { m_editor.OnRadio(id); }
void CXVCostDlg::OnFrequencyKillFocus() {
  m_editor.OnEditKillFocus(CXVActivityCostEditor::IDC_FREQUENCY);
}
void CXVCostDlg::OnDurationKillFocus() {
  m_editor.OnEditKillFocus(CXVActivityCostEditor::IDC_DURATION);
}
void CXVCostDlg::OnCostCentreEditor() { m_editor.OnCostCentreEditor(); }

const pm::platform::ui::MessageMap* CXVCostDlg::GetMessageMap() const {
  using namespace pm::platform::ui;
  using E = CXVActivityCostEditor;
  static const MessageMap map{
      CXVBaseDialog::GetMessageMap(),
      {OnCommandRangeEntry(E::IDC_COMPUTE, E::IDC_OVERRIDE, &CXVCostDlg::OnRadio),
       OnControlEntry(E::IDC_FREQUENCY, EN_KILLFOCUS, &CXVCostDlg::OnFrequencyKillFocus),
       OnControlEntry(E::IDC_DURATION, EN_KILLFOCUS, &CXVCostDlg::OnDurationKillFocus),
       OnCommandEntry(E::IDC_CCENT_EDITOR, &CXVCostDlg::OnCostCentreEditor)}};
  return &map;
}
