/*
 * Sets the picture of the About dialog once its controls exist; without the picture control the
 * dialog still opens.
 */
#include "reports/reportnav/shell/about_dialog.h"

#include "reports/reportnav/shell/execute_dialog.h"

namespace pm::reportnav {

BOOL CAboutDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (m_picture.SubclassDlgItem(IDC_BROWSER_PICTURE, this))
    m_picture.SetBitmap(IDB_BROWSER_PICTURE);
  return TRUE;
}

}  // namespace pm::reportnav
