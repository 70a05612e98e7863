/*
 * Lets the user choose how a result set is copied and runs the copy while the dialog is still
 * open. The stored choices fill the controls, OnOK reads them back and hands them to the copy
 * state, and the state's pump keeps the bar and the Cancel button alive meanwhile.
 */
#include "reports/reportnav/shell/copy_dialog.h"

#include <QApplication>

#include "platform/core/services.h"
#include "platform/qt/qt_controls.h"
#include "reports/reportnav/shell/core/browser_app.h"

namespace pm::reportnav {

const pm::platform::ui::MessageMap* CCopyDlg::GetMessageMap() const {
  using pm::platform::ui::OnControlEntry;
  // Built once and shared by the dialogs of this class; the base class's map comes first in it, so
  // its entries keep working.
  static const pm::platform::ui::MessageMap map{
      CDialog::GetMessageMap(),
      {OnControlEntry(IDC_COPY_TABBED, BN_CLICKED, &CCopyDlg::UpdateDescription),
       OnControlEntry(IDC_COPY_CSV, BN_CLICKED, &CCopyDlg::UpdateDescription),
       OnControlEntry(IDC_COPY_FIXED, BN_CLICKED, &CCopyDlg::UpdateDescription)}};
  return &map;
}

// CSV is the answer when neither of the other two buttons is checked.
int CCopyDlg::Format() const {
  if (IsDlgButtonChecked(IDC_COPY_TABBED)) return kCopyTabbed;
  if (IsDlgButtonChecked(IDC_COPY_FIXED)) return kCopyFixed;
  return kCopyCsv;
}

BOOL CCopyDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  const CopyChoices c = ReadCopyChoices();
  const int id = c.format == kCopyTabbed  ? IDC_COPY_TABBED
                 : c.format == kCopyFixed ? IDC_COPY_FIXED
                                          : IDC_COPY_CSV;
  CheckRadioButton(IDC_COPY_TABBED, IDC_COPY_CSV, id);
  CheckDlgButton(IDC_COPY_SELECTED, c.selectedOnly ? 1 : 0);
  CheckDlgButton(IDC_COPY_HIDE_DUPS, c.hideDuplicates ? 1 : 0);
  // Must follow CheckRadioButton, since the description is looked up from the button that is
  // checked.
  UpdateDescription();
  m_state.pump = [] { QApplication::processEvents(); };
  return TRUE;
}

void CCopyDlg::UpdateDescription() {
  SetDlgItemText(IDC_COPY_DESCRIPTION, LoadBrowserString(CopyDescriptionString(Format())).c_str());
}

void CCopyDlg::OnOK() {
  CopyChoices c;
  c.format = Format();
  c.selectedOnly = IsDlgButtonChecked(IDC_COPY_SELECTED) != 0;
  c.hideDuplicates = IsDlgButtonChecked(IDC_COPY_HIDE_DUPS) != 0;
  // The pump handles events during the copy, so an enabled OK button could start a second copy
  // inside the first.
  if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(FALSE);
  auto* bar = static_cast<CProgressCtrl*>(GetDlgItem(IDC_COPY_PROGRESS));
  // Replaces the plain pump from OnInitDialog before the copy starts. The range is set again at
  // each call, so a maximum that changes during the copy is followed.
  m_state.pump = [this, bar] {
    if (bar) {
      bar->SetRange(0, static_cast<int>(m_state.RangeMax()));
      bar->SetPos(static_cast<int>(m_state.Position()));
    }
    QApplication::processEvents();
  };
  m_state.Start(c);
  // Reached also when Cancel has stopped the copy, so IDOK doesn't prove that the copy is
  // complete.
  EndDialog(IDOK);
}

void CCopyDlg::OnCancel() {
  // During the copy Cancel only asks it to stop at its next progress report.
  if (m_state.Cancel()) EndDialog(IDCANCEL);
}

}  // namespace pm::reportnav
