/*
 * Asks whether an edit is to be applied and runs the operation's call inside the dialog.
 * AskAndApply opens it modally, OnOK stores what ExecuteCall answers, and the result is read after
 * the dialog has ended. A 0 therefore means either cancelled or a call that answered 0.
 */
#include "reports/reportnav/resultedit/update_dialog.h"

#include <QApplication>
#include <QCursor>

#include "platform/core/services.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/message.h"

namespace pm::reportnav::resultedit {

BOOL CExecuteProcDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (m_picture.SubclassDlgItem(6062, this)) m_picture.SetBitmap(6118);
  SetDlgItemText(IDC_UPDATE_TEXT, LoadBrowserString(kStrCommitChanges).c_str());
  return TRUE;
}

void CExecuteProcDlg::OnOK() {
  SetDlgItemText(IDC_UPDATE_TEXT, LoadBrowserString(kStrApplyingChanges).c_str());
  // The host hears of it too.
  auto* message = new CMessage(kStrApplyingChanges, kMessageNotice, kStyleHostOnly);
  message->Display();
  delete message;
  // Both buttons are disabled before the call, so a further click can't start it twice or cancel
  // halfway.
  for (int id : {IDOK, IDCANCEL})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(FALSE);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Without an operation nothing is called and the result is 0.
  m_result = m_pOperation != nullptr ? m_pOperation->ExecuteCall() : 0;
  QApplication::restoreOverrideCursor();
  EndDialog(IDOK);
}

void CExecuteProcDlg::OnCancel() {
  m_result = 0;
  EndDialog(IDCANCEL);
}

int AskAndApply(CEditOperation* operation, CWnd* parent) {
  CExecuteProcDlg dialog(operation, parent);
  return dialog.DoModal() == IDOK ? dialog.Result() : 0;
}

}  // namespace pm::reportnav::resultedit
