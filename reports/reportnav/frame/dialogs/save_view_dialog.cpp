/*
 * Runs the dialog that stores a result's display settings as a named view. Initialization fills a
 * combo with the base report's existing views, each item carrying its tree node as item data, and
 * a check list with one row per report parameter. Edits and selections arrive through OnCommand,
 * which keeps the description and the OK button in step with the combo. OnOK settles the target
 * name, asks before it removes another view, copies pending settings and parameter checks into the
 * report and saves last. m_report must be set before the dialog runs: without it neither the lists
 * nor OK do their work.
 */
#include "reports/reportnav/frame/dialogs/save_view_dialog.h"

#include "platform/core/services.h"
#include "reports/reportnav/folders/core/browse_node.h"
#include "reports/reportnav/frame/core/edit_rules.h"
#include "reports/reportnav/report/core/graphics.h"
#include "reports/reportnav/shell/core/message.h"
#include "reports/reportnav/shell/core/report_defs.h"

namespace pm::reportnav::frame {

namespace {

// Null when the control is missing or is not a combo box, so callers test the result.
CComboBox* Combo(CDialog* dialog) {
  return dynamic_cast<CComboBox*>(dialog->GetDlgItem(IDC_SAVE_VIEW_NAME));
}

// The item data is a plain pointer into the folder tree, put there by OnInitDialog; the combo does
// not own the node.
CBrowseNode* NodeOf(CComboBox* combo, int index) {
  return reinterpret_cast<CBrowseNode*>(combo->GetItemData(index));
}

// Has the form ConfirmViewReplace takes as its callback: that rule decides which questions to ask,
// this one only shows them.
WORD Ask(UINT id, int kind, int style, const std::string& argument) {
  CMessage message(id, kind, style, argument.c_str());
  return message.Display();
}

}  // namespace

CQuerySaveViewDlg::CQuerySaveViewDlg(CWnd* parent) : CDialog(IDD_SAVE_VIEW, parent) {}
CQuerySaveViewDlg::~CQuerySaveViewDlg() = default;

BOOL CQuerySaveViewDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CComboBox* combo = Combo(this);
  if (m_report == nullptr || combo == nullptr) return TRUE;
  const HFONT font = report::Graphics().normal;
  if (font != nullptr) {
    for (int id : {IDC_SAVE_VIEW_BASE, IDC_SAVE_VIEW_NAME, IDC_SAVE_VIEW_DESCRIPTION})
      if (CWnd* w = GetDlgItem(id)) w->SetFont(font);
  }
  if (CReportDef* def = m_report->ReportDef()) {
    if (CReportDef* base = def->GetBaseDef())
      SetDlgItemText(IDC_SAVE_VIEW_BASE, base->GetTitle().c_str());
    // The views below the base report's node.
    auto* node = static_cast<CBrowseNode*>(m_report->Node());
    // For a view the report's node is the view itself, so the walk starts at its parent and lists
    // the sibling views too.
    CBrowseNode* start = node;
    if (start != nullptr && m_report->IsView() && start->Parent() != nullptr)
      start = start->Parent();
    if (start != nullptr) {
      // GetNextNode runs on past the subtree; the level test ends the walk. With start at level 2,
      // nodes at levels 3 and 4 are visited and the next one at level 2 stops it.
      for (CBrowseNode* n = start->FirstChild(); n != nullptr && n->Level() > start->Level();
           n = n->GetNextNode()) {
        if (n->GetSortGroup() != kGroupView) continue;
        const int at = combo->AddString(n->GetName().c_str());
        // The data goes to the place AddString answered, which need not be the end if the combo
        // sorts.
        combo->SetItemData(at, reinterpret_cast<DWORD_PTR>(n));
      }
    }
    if (combo->GetCount() > 0 && m_report->IsView()) {
      for (int i = 0; i < combo->GetCount(); ++i) {
        if (NodeOf(combo, i) == node) {
          combo->SetCurSel(i);
          // Called directly, since in the Win32 model a selection made by code sends no
          // CBN_SELCHANGE.
          ShowSelectedDescription();
          break;
        }
      }
    }
  }
  // Parameters: one check per parameter, checked when kept with the view.
  const DWORD count = m_report->GetParameterCount();
  CWnd* list = GetDlgItem(IDC_SAVE_VIEW_PARAMS);
  if (count == 0) {
    if (CWnd* label = GetDlgItem(IDC_SAVE_VIEW_PARAMS_LABEL)) label->ShowWindow(SW_HIDE);
    if (list != nullptr) list->ShowWindow(SW_HIDE);
  } else if (list != nullptr) {
    // Made only when there are parameters; OnOK takes a null m_params to mean there are no checks
    // to read.
    m_params = std::make_unique<controls::CCheckBoxList>();
    m_params->SubclassDlgItem(IDC_SAVE_VIEW_PARAMS, this);
    if (font != nullptr) m_params->SetFont(font);
    for (DWORD i = 0; i < count; ++i) {
      std::string name, value;
      m_report->GetParameterName(i, name);
      m_report->GetParameterValue(i, value);
      // OnOK reads row i for parameter i, so rows must stay in parameter order.
      const int at = m_params->AddItem((name + " = " + value).c_str(), static_cast<LONG>(i));
      m_params->SetCheck(at, m_report->IsViewParameter(i) ? 1 : 0);
    }
    m_params->SetCurSel(0);
    m_paramsFilled = true;
    m_params->Invalidate();
  }
  UpdateOk();
  GotoDlgCtrl(combo);
  // FALSE tells the dialog code that the focus has already been placed.
  return FALSE;
}

void CQuerySaveViewDlg::ShowSelectedDescription() {
  CComboBox* combo = Combo(this);
  // Cleared first, so a view without a definition does not keep the previous view's description.
  SetDlgItemText(IDC_SAVE_VIEW_DESCRIPTION, "");
  const int sel = combo != nullptr ? combo->GetCurSel() : -1;
  if (sel >= 0) {
    if (CBrowseNode* node = NodeOf(combo, sel)) {
      if (CReportDef* def = node->GetReportDef())
        SetDlgItemText(IDC_SAVE_VIEW_DESCRIPTION, def->GetDescription().c_str());
    }
  }
  UpdateOk();
}

void CQuerySaveViewDlg::UpdateOk() {
  CComboBox* combo = Combo(this);
  std::string text = combo != nullptr ? combo->GetText() : std::string();
  // With a selection but an empty edit text, the selected item's text counts as the name.
  if (combo != nullptr && text.empty() && combo->GetCurSel() >= 0)
    combo->GetLBText(combo->GetCurSel(), text);
  if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(!text.empty());
}

BOOL CQuerySaveViewDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_SAVE_VIEW_NAME) {
    if (HIWORD(wParam) == CBN_SELCHANGE) {
      ShowSelectedDescription();
      return TRUE;
    }
    if (HIWORD(wParam) == CBN_EDITCHANGE) {
      UpdateOk();
      return TRUE;
    }
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CQuerySaveViewDlg::OnOK() {
  CComboBox* combo = Combo(this);
  if (combo == nullptr || m_report == nullptr) return;
  const std::string name = combo->GetText();
  const std::string description = GetDlgItemText(IDC_SAVE_VIEW_DESCRIPTION);
  if (name.empty()) return;
  // Collected in combo order, so the index found below fits both this list and the item data.
  std::vector<std::string> names;
  for (int i = 0; i < combo->GetCount(); ++i) {
    std::string text;
    combo->GetLBText(i, text);
    names.push_back(text);
  }
  std::string ownTitle;
  if (m_report->IsView() && m_report->ReportDef() != nullptr)
    ownTitle = m_report->ReportDef()->GetTitle();
  int index = -1;
  std::string saveAs = name;
  const SaveViewTarget target =
      FindSaveViewTarget(m_report->IsView() != FALSE, ownTitle, names, name, index);
  // Its own view in other letter case: saved over that view, under its title.
  if (target == SaveViewTarget::kSame) saveAs = ownTitle;
  if (target == SaveViewTarget::kReplace) {
    CBrowseNode* view = NodeOf(combo, index);
    const bool hasResults = view != nullptr && view->FirstChild() != nullptr;
    // A refusal leaves the dialog open with the report and the tree unchanged.
    if (!ConfirmViewReplace(names[index], hasResults, &Ask)) return;
    // Asked above: the view goes with its results without a further question.
    if (view != nullptr && view->Remove() == 0) return;  // failed: stay open
  }
  // The sheet's settings and the checks must reach the report before SaveView, and only after the
  // questions, so that a refusal leaves them unapplied.
  if (m_sheet != nullptr) m_sheet->ApplySettings();
  if (m_params != nullptr) {
    for (DWORD i = 0; i < m_report->GetParameterCount(); ++i)
      m_report->SetViewParameter(
          i, m_params->GetItemState(static_cast<int>(i), controls::CHECK_COLUMN_CHECKED) == 1);
  }
  if (m_report->SaveView(saveAs.c_str(), description.c_str()) && m_report->ReportDef() != nullptr &&
      !ViewOutlivesSession(m_report->ReportDef()->GetBaseDef())) {
    // Said at once, not found missing after a restart.
    CMessage notice(kStrViewNotKept, kMessageNotice, kStyleOk, saveAs.c_str());
    notice.Log();
    notice.Display();
  }
  EndDialog(IDOK);
}

}  // namespace pm::reportnav::frame
