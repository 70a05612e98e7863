/*
 * Lets the user choose a folder with a file dialog. PickFolder sets up the picker, runs it modally
 * and cuts the accepted path down to its folder; in between, OnInitDialog hides the file controls
 * and fills in the fixed name.
 */
#include "reports/reportnav/controls/directory_picker.h"

#include "platform/core/file_paths.h"
#include "platform/core/services.h"
#include "platform/qt/qt_controls.h"
#include "reports/reportnav/shell/core/browser_app.h"

namespace pm::reportnav::controls {

namespace {
constexpr int kIdsHidden[] = {1089, 1090, 1152, 1120, 1136};
constexpr int kNameEdit = 1152;
constexpr int kFolderList = 1121;
}  // namespace

BOOL CDirectoryPicker::OnInitDialog() {
  CenterWindow(GetParent());
  CFileDialog::OnInitDialog();
  // Never shows files; the hidden name gives OK a file name to accept.
  for (int id : kIdsHidden)
    if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_HIDE);
  SetDlgItemText(kNameEdit, kJunkName);
  auto* folders = static_cast<CListBox*>(GetDlgItem(kFolderList));
  if (folders) {
    folders->SetFocus();
    folders->SetCurSel(0);
  }
  m_bFirstPaint = FALSE;
  // FALSE tells the dialog manager that the focus was set here; TRUE would let it move the focus
  // to its default control.
  return FALSE;
}

std::string PickFolder(CWnd* parent, const char* start) {
  CDirectoryPicker picker(
      FALSE, nullptr, nullptr,
      OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_SHOWHELP | OFN_ENABLETEMPLATE, nullptr, parent);
  picker.SetTemplate(IDD_SELECT_FOLDER, BrowserModule());
  picker.m_ofn.flags &= ~OFN_EXPLORER;
  if (start) picker.m_ofn.initialDir = start;
  // Cancelling and failing to open both end here with an empty string.
  if (picker.DoModal() != IDOK) return std::string();
  return pm::platform::FolderOf(picker.GetPathName());
}

}  // namespace pm::reportnav::controls
