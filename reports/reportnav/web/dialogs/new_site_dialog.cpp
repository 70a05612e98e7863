/*
 * Collects the name, folder and description of a new web site and closes with IDOK only once
 * ConfirmNewWebSite accepts them. The OK button follows the name and folder fields as they change,
 * and the entries are copied to the dialog's members when OK is pressed.
 */
#include "reports/reportnav/web/dialogs/new_site_dialog.h"

#include "platform/core/services.h"
#include "platform/core/winfile.h"
#include "platform/qt/qt_controls.h"
#include "reports/reportnav/controls/directory_picker.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/web/dialogs/core/site_editor.h"

namespace pm::reportnav::web {
namespace {

std::string Text(CDialog& d, int id) {
  return static_cast<CControlWnd*>(d.GetDlgItem(id))->GetText();
}

}  // namespace

CNewWebSiteDlg::CNewWebSiteDlg(CWnd* parent) : CDialog(IDD_NEW_WEB_SITE, parent) {
  // The folder picker is held as a callable, so it can be replaced without changing OnBrowse; an
  // empty result means that no folder was chosen.
  picker_ = [this](const std::string& start) { return controls::PickFolder(this, start.c_str()); };
}

const pm::platform::ui::MessageMap* CNewWebSiteDlg::GetMessageMap() const {
  using pm::platform::ui::OnControlEntry;
  static const pm::platform::ui::MessageMap map{
      CDialog::GetMessageMap(),
      {OnControlEntry(IDC_SITE_NAME, EN_CHANGE, &CNewWebSiteDlg::UpdateOk),
       OnControlEntry(IDC_SITE_FOLDER, EN_CHANGE, &CNewWebSiteDlg::UpdateOk),
       OnControlEntry(IDC_SITE_FOLDER_BROWSE, BN_CLICKED, &CNewWebSiteDlg::OnBrowse)}};
  return &map;
}

BOOL CNewWebSiteDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  folder = BrowserApp().GetProfileString("web-site folder");
  if (folder.empty()) {
    char buffer[4096];
    const DWORD n = GetCurrentDirectory(sizeof buffer, buffer);
    // GetCurrentDirectory returns 0 on failure and the size it needs when the buffer is too small:
    // a path of 5000 characters gives 5001, which is not below 4096, so the folder stays empty.
    if (n > 0 && n < sizeof buffer) folder.assign(buffer, n);
  }
  SetDlgItemText(IDC_SITE_FOLDER, folder.c_str());
  UpdateOk();
  return TRUE;
}

void CNewWebSiteDlg::UpdateOk() {
  const bool ready = !Text(*this, IDC_SITE_NAME).empty() && !Text(*this, IDC_SITE_FOLDER).empty();
  if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(ready ? TRUE : FALSE);
}

void CNewWebSiteDlg::OnBrowse() {
  const std::string chosen = picker_ ? picker_(Text(*this, IDC_SITE_FOLDER)) : std::string();
  if (!chosen.empty()) SetDlgItemText(IDC_SITE_FOLDER, chosen.c_str());
}

void CNewWebSiteDlg::OnOK() {
  name = Text(*this, IDC_SITE_NAME);
  folder = Text(*this, IDC_SITE_FOLDER);
  description = Text(*this, IDC_SITE_DESCRIPTION);
  // Checked again here because OnOK must not rely on the button's state alone.
  if (name.empty() || folder.empty()) return;
  // A refusal, such as a site file that already exists, leaves the dialog open with its entries
  // for another try.
  if (ConfirmNewWebSite(name, folder, path)) EndDialog(IDOK);
}

}  // namespace pm::reportnav::web
