/*
 * Connects the export dialog's controls to a model that holds the choices, and lets the user pick
 * an entry in a second, DDE list dialog. Clicks go to the model, and the controls are then mostly
 * redrawn from what it answers, so the rules on which choices fit together stay out of the window
 * code. Opening fills the target list before the model's state is shown; closing saves the
 * settings and tells the caller by the dialog result whether to go on.
 */
#include "reports/reportnav/export/export_dialog.h"

#include "platform/core/services.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_controls.h"
#include "reports/reportnav/folders/core/browse_node.h"
#include "reports/reportnav/folders/core/folder_calls.h"
#include "reports/reportnav/print/core/print_parts.h"

namespace pm::reportnav {

CExportDlg::CExportDlg(CBrowseNode* node, print::CPrintJob* job, CWnd* parent)
    : CDialog(IDD_EXPORT, parent), node_(node), model_(node, job) {
  // The destructor pops this context again, so the two calls stay balanced however the dialog
  // ends.
  print::PrintFrame().pushHelpContext(kExportHelpContext);
}

CExportDlg::~CExportDlg() { print::PrintFrame().popHelpContext(); }

const pm::platform::ui::MessageMap* CExportDlg::GetMessageMap() const {
  using pm::platform::ui::OnControlEntry;
  static const pm::platform::ui::MessageMap map{
      CDialog::GetMessageMap(),
      {OnControlEntry(IDC_EXPORT_TARGETS, CBN_SELCHANGE, &CExportDlg::OnTargetChanged),
       OnControlEntry(IDC_EXPORT_TABULAR, BN_CLICKED, &CExportDlg::OnTabular),
       OnControlEntry(IDC_EXPORT_DUPLICATES, BN_CLICKED, &CExportDlg::OnDuplicates),
       OnControlEntry(IDC_EXPORT_MASTER_DETAIL, BN_CLICKED, &CExportDlg::OnMasterDetail),
       OnControlEntry(IDC_EXPORT_INDENTED, BN_CLICKED, &CExportDlg::OnIndented),
       OnControlEntry(IDC_EXPORT_ITEM_PER_LINE, BN_CLICKED, &CExportDlg::OnItemPerLine),
       OnControlEntry(IDC_EXPORT_FILE, BN_CLICKED, &CExportDlg::OnFile),
       OnControlEntry(IDC_EXPORT_CLIPBOARD, BN_CLICKED, &CExportDlg::OnClipboard),
       OnControlEntry(IDC_EXPORT_HEADINGS, BN_CLICKED, &CExportDlg::OnHeadingsClicked)}};
  return &map;
}

BOOL CExportDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  POINT at{};
  // SWP_NOSIZE makes the two zeros for width and height irrelevant; just the saved corner is
  // applied.
  if (model_.HasPosition(at)) SetWindowPos(nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  SetDlgItemText(IDC_EXPORT_NODE, node_ != nullptr ? node_->GetName().c_str() : "");
  auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_EXPORT_TARGETS));
  if (list != nullptr) {
    list->ResetContent();
    // The position in this list is what SelectTarget receives and what Choices().target selects,
    // so the order of the entries must agree with the model's numbering.
    for (CExportTarget* target : ExportTargets()) {
      const int i = list->AddString(target->Name().c_str());
      list->SetItemData(i, reinterpret_cast<DWORD_PTR>(target));
    }
  }
  model_.Open();
  ShowChoices();
  return TRUE;
}

// Redraws the controls from the model, overwriting whatever a click did to a button. Each choice
// is looked up by its id, and a control missing from the template is passed over when enabling.
void CExportDlg::ShowChoices() {
  const ExportChoices& c = model_.Choices();
  if (auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_EXPORT_TARGETS)))
    list->SetCurSel(c.target);
  SetDlgItemText(IDC_EXPORT_DESCRIPTION, c.description.c_str());
  const auto show = [this](int id, bool enabled, bool checked) {
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(enabled ? TRUE : FALSE);
    CheckDlgButton(id, checked ? 1 : 0);
  };
  show(IDC_EXPORT_TABULAR, c.tabularEnabled, c.tabular);
  show(IDC_EXPORT_DUPLICATES, c.withDuplicatesEnabled, c.withDuplicates);
  show(IDC_EXPORT_MASTER_DETAIL, c.masterDetailEnabled, c.masterDetail);
  show(IDC_EXPORT_INDENTED, c.indentedEnabled, c.indented);
  show(IDC_EXPORT_ITEM_PER_LINE, c.itemPerLineEnabled, c.itemPerLine);
  show(IDC_EXPORT_FILE, c.fileEnabled, c.file);
  show(IDC_EXPORT_CLIPBOARD, c.clipboardEnabled, c.clipboard);
  show(IDC_EXPORT_HEADINGS, c.headingsEnabled, c.headings);
  if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(c.exportEnabled ? TRUE : FALSE);
}

void CExportDlg::OnTargetChanged() {
  auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_EXPORT_TARGETS));
  // Without a list the model is given -1, the same value GetCurSel returns when nothing is
  // selected.
  model_.SelectTarget(list != nullptr ? list->GetCurSel() : -1);
  ShowChoices();
}

void CExportDlg::Presentation(DWORD bit, bool duplicates) {
  model_.ClickPresentation(bit, duplicates);
  ShowChoices();
}

void CExportDlg::Medium(bool file) {
  model_.ClickMedium(file);
  ShowChoices();
}

// Passes on the state the box has after the click instead of toggling a stored one, so the two
// cannot drift apart.
void CExportDlg::OnHeadingsClicked() {
  model_.ClickHeadings(IsDlgButtonChecked(IDC_EXPORT_HEADINGS) != 0);
}

POINT CExportDlg::TopLeft() const {
  RECT r{};
  GetWindowRect(&r);
  return POINT{r.left, r.top};
}

void CExportDlg::OnOK() {
  bool run = false;
  CExportTarget* target = model_.Target();
  // Taken before Export runs, because it decides the dialog result further down.
  const bool direct = target != nullptr && target->ExportsDirectly();
  if (!model_.Export(&run)) return;  // the dialog stays open
  // The corner is read while the window still exists. When Export fails the method has already
  // returned, so nothing is saved and run_ keeps its value.
  model_.SaveSettings(TopLeft());
  run_ = run;
  // A direct export has written its file: Cancel, so that no print run follows.
  EndDialog(direct ? IDCANCEL : IDOK);
}

void CExportDlg::OnCancel() {
  // Cancelling gives up the export but still keeps the settings and the window position.
  model_.SaveSettings(TopLeft());
  EndDialog(IDCANCEL);
}

const pm::platform::ui::MessageMap* CDdeTargetDialog::GetMessageMap() const {
  using pm::platform::ui::OnControlEntry;
  static const pm::platform::ui::MessageMap map{
      CDialog::GetMessageMap(),
      {OnControlEntry(IDC_DDE_LIST, LBN_DBLCLK, &CDdeTargetDialog::OnDoubleClick)}};
  return &map;
}

BOOL CDdeTargetDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  if (auto* list = static_cast<CListBox*>(GetDlgItem(IDC_DDE_LIST))) {
    for (size_t i = 0; i < lines_.size(); ++i) {
      const int at = list->AddString(lines_[i].c_str());
      // The item data is the index into lines_, so chosen_ stays right even if the list box shows
      // the lines in another order.
      list->SetItemData(at, static_cast<DWORD_PTR>(i));
    }
    if (!lines_.empty()) list->SetCurSel(0);
  }
  return TRUE;
}

void CDdeTargetDialog::OnOK() {
  auto* list = static_cast<CListBox*>(GetDlgItem(IDC_DDE_LIST));
  const int sel = list != nullptr ? list->GetCurSel() : -1;
  // A missing list gives a selection of -1, so the pointer is not used then. With nothing selected
  // chosen_ is -1 and the dialog ends as cancelled.
  chosen_ = sel >= 0 ? static_cast<int>(list->GetItemData(sel)) : -1;
  EndDialog(chosen_ >= 0 ? IDOK : IDCANCEL);
}

void CDdeTargetDialog::OnDoubleClick() { OnOK(); }

}  // namespace pm::reportnav
