/*
 * Runs the dialog in which a report component is put together from a kind, a report, a style and a
 * description. The state lives in choices_: each control handler passes the user's input to it and
 * then redraws what depends on it, ending with the OK button. The showing_ flag keeps the handlers
 * quiet while the dialog fills its own controls. Only OnOK confirms the choices, while both ways
 * of closing store the window position.
 */
#include "reports/reportnav/web/dialogs/component_dialog.h"

#include <cstdio>
#include <cstdlib>

#include "platform/core/services.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/web/target/core/web_target.h"

namespace pm::reportnav::web {
namespace {

CComboBox* Combo(CDialog& d, int id) { return static_cast<CComboBox*>(d.GetDlgItem(id)); }

}  // namespace

const pm::platform::ui::MessageMap* CExportReportElementDlg::GetMessageMap() const {
  using pm::platform::ui::OnControlEntry;
  // Built once and shared by all instances. Messages without an entry here go on to the map of
  // CDialog. The report combo has two entries because its text can be typed or picked.
  static const pm::platform::ui::MessageMap map{
      CDialog::GetMessageMap(),
      {OnControlEntry(IDC_COMPONENT_KIND, CBN_SELCHANGE, &CExportReportElementDlg::OnKind),
       OnControlEntry(IDC_COMPONENT_REPORT, CBN_EDITCHANGE,
                      &CExportReportElementDlg::OnReportTyped),
       OnControlEntry(IDC_COMPONENT_REPORT, CBN_SELCHANGE,
                      &CExportReportElementDlg::OnReportChosen),
       OnControlEntry(IDC_COMPONENT_STYLE, CBN_SELCHANGE, &CExportReportElementDlg::OnStyle)}};
  return &map;
}

BOOL CExportReportElementDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  const std::string stored = BrowserApp().GetProfileString(kComponentDialogPositionKey);
  long x = 0, y = 0;
  // Both numbers must parse, as in "120,80"; otherwise the window stays where it is.
  if (std::sscanf(stored.c_str(), "%ld,%ld", &x, &y) == 2)
    SetWindowPos(nullptr, static_cast<int>(x), static_cast<int>(y), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER);
  if (properties_.SubclassDlgItem(IDC_COMPONENT_PROPERTIES, this))
    properties_.Initialize("Component Properties", "Component Properties",
                           GetDlgItem(IDC_COMPONENT_PROPERTIES_AREA), &OnPropertyEdited, this);
  // Has to come before the controls are filled, since their entries and selections are read from
  // choices_.
  choices_.Open(GetExportStyleTable());
  showing_ = true;
  if (CComboBox* kinds = Combo(*this, IDC_COMPONENT_KIND)) {
    for (const ComponentEntry& e : choices_.Kinds()) kinds->AddString(e.text.c_str());
    kinds->SetCurSel(choices_.kindSelection);
  }
  if (CComboBox* reports = Combo(*this, IDC_COMPONENT_REPORT)) {
    for (const ComponentEntry& e : choices_.Reports()) reports->AddString(e.text.c_str());
    // Typed text may match no list entry, so it is restored as text instead of by index.
    if (choices_.reportTyped)
      reports->SetText(choices_.reportText);
    else
      reports->SetCurSel(choices_.reportSelection);
  }
  ShowStyles();
  showing_ = false;
  ShowProperties();
  UpdateOk();
  return TRUE;
}

void CExportReportElementDlg::ShowStyles() {
  CComboBox* styles = Combo(*this, IDC_COMPONENT_STYLE);
  if (styles == nullptr) return;
  styles->ResetContent();
  for (const ComponentEntry& e : choices_.Styles().Entries()) styles->AddString(e.text.c_str());
  styles->SetCurSel(choices_.Styles().selection);
}

// Rebuilds the whole list, so it can be called again after any edit.
void CExportReportElementDlg::ShowProperties() {
  properties_.Clear();
  for (const ComponentProperty& p : choices_.Properties())
    properties_.AddProperty(static_cast<WORD>(p.id), p.label.c_str(), p.value.c_str(),
                            p.wrapped ? TRUE : FALSE, p.editable ? TRUE : FALSE, 0);
}

void CExportReportElementDlg::UpdateOk() {
  if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(choices_.OkEnabled() ? TRUE : FALSE);
}

// A static callback that gets the dialog back through context, the this pointer given to
// Initialize. Only property 0, the description, is taken over.
void CExportReportElementDlg::OnPropertyEdited(WORD id, const char* value, void* context) {
  auto* self = static_cast<CExportReportElementDlg*>(context);
  if (id != 0) return;
  self->choices_.EditDescription(value != nullptr ? value : "");
  self->ShowProperties();
  self->UpdateOk();
}

void CExportReportElementDlg::OnKind() {
  if (showing_) return;
  choices_.ChooseKind(Combo(*this, IDC_COMPONENT_KIND)->GetCurSel());
  // The style list depends on the kind and is refilled from choices_ together with its selection.
  ShowStyles();
  UpdateOk();
}

void CExportReportElementDlg::OnReportTyped() {
  if (showing_) return;
  choices_.TypeReport(Combo(*this, IDC_COMPONENT_REPORT)->GetText());
  UpdateOk();
}

void CExportReportElementDlg::OnReportChosen() {
  if (showing_) return;
  choices_.ChooseReport(Combo(*this, IDC_COMPONENT_REPORT)->GetCurSel());
  UpdateOk();
}

void CExportReportElementDlg::OnStyle() {
  if (showing_) return;
  choices_.ChooseStyle(Combo(*this, IDC_COMPONENT_STYLE)->GetCurSel());
  UpdateOk();
}

void CExportReportElementDlg::StorePosition() {
  RECT r{};
  GetWindowRect(&r);
  // Two 64-bit numbers of up to 20 characters, the comma and the final null need 42 bytes.
  char text[48];
  std::snprintf(text, sizeof text, "%ld,%ld", static_cast<long>(r.left), static_cast<long>(r.top));
  BrowserApp().WriteProfileString(kComponentDialogPositionKey, text);
}

void CExportReportElementDlg::OnOK() {
  // Leaving the report combo after typing takes its text.
  choices_.LeaveReport();
  // Tested after LeaveReport, because taking over the typed text can change the answer. If it is
  // false the dialog stays open and nothing is confirmed.
  if (!choices_.OkEnabled()) return;
  choices_.Confirm();
  StorePosition();
  EndDialog(IDOK);
}

void CExportReportElementDlg::OnCancel() {
  StorePosition();
  EndDialog(IDCANCEL);
}

}  // namespace pm::reportnav::web
