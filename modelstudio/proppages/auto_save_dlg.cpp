/*
 * Edits the auto-save interval, queue length and mode in a modal dialog. RunAutoSaveSetupDialog
 * copies the caller's values in and writes them back only after OK. Inside, the exchange checks
 * both numbers, the spin buttons share their ranges, and each mode click goes through ApplyMode,
 * which opens the queue length for queue mode alone.
 */
#include "modelstudio/proppages/auto_save_dlg.h"

#include "platform/qt/qt_app.h"
#include "procdata/core/globals.h"
#include "uiresources/help_ids.h"

namespace {
constexpr XVHelpTopic kTopics[] = {{45500, 45500},  {45501, 45501}, {45502, 45502}, {45503, 45503},
                                   {45505, 45505},  {45506, 45506}, {45507, 45507}, {IDOK, 455},
                                   {IDCANCEL, 455}, {0, 0}};
}  // namespace

CAutoSaveDlg::CAutoSaveDlg(CWnd* parent, int queueCount, int minutes, int mode)
    : CXVBaseDialog(IDD, parent, kTopics),
      m_nQueueCount(queueCount),
      m_nMinutes(minutes),
      m_nMode(mode) {}

void CAutoSaveDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, IDC_QUEUE_COUNT, m_nQueueCount);
  DDV_MinMaxInt(dx, m_nQueueCount, 1, 9999);
  DDX_Text(dx, IDC_MINUTES, m_nMinutes);
  DDV_MinMaxInt(dx, m_nMinutes, 0, 99);
  DDX_Radio(dx, IDC_SAVEAS, m_nMode);
}

BOOL CAutoSaveDlg::OnInitDialog() {
  CXVBaseDialog::OnInitDialog();
  m_queueSpin.SubclassDlgItem(IDC_QUEUE_SPIN, this);
  m_minutesSpin.SubclassDlgItem(IDC_MINUTES_SPIN, this);
  m_queueSpin.SetBuddy(GetDlgItem(IDC_QUEUE_COUNT));
  m_minutesSpin.SetBuddy(GetDlgItem(IDC_MINUTES));
  m_queueSpin.SetRange(1, 9999);
  m_minutesSpin.SetRange(0, 99);
  m_queueSpin.SetPos(m_nQueueCount);
  m_minutesSpin.SetPos(m_nMinutes);
  UpdateData(FALSE);
  // A mode outside 0 to 2 matches no radio button; the dialog ends with 0, which is not IDOK, so
  // the caller's values stay.
  if (m_nMode < kSaveAs || m_nMode > kQueue) {
    EndDialog(0);
    return TRUE;
  }
  ApplyMode();
  return TRUE;
}

void CAutoSaveDlg::ApplyMode() {
  const BOOL queue = m_nMode == kQueue ? TRUE : FALSE;
  if (CWnd* edit = GetDlgItem(IDC_QUEUE_COUNT)) edit->EnableWindow(queue);
  m_queueSpin.EnableWindow(queue);
  UpdateData(FALSE);
}

void CAutoSaveDlg::OnModeClicked(UINT id) {
  // The typed numbers are read first, because ApplyMode writes the members back over the controls.
  // The mode comes from the id, as ids and modes run in different orders: 45501 is mode 2, 45502
  // is mode 1.
  UpdateData(TRUE);
  m_nMode = id == IDC_SAVEAS ? kSaveAs : id == IDC_TEMPFILE ? kTempFile : kQueue;
  ApplyMode();
}

const pm::platform::ui::MessageMap* CAutoSaveDlg::GetMessageMap() const {
  using namespace pm::platform::ui;
  static const MessageMap map{
      CXVBaseDialog::GetMessageMap(),
      {OnCommandRangeEntry(IDC_SAVEAS, IDC_TEMPFILE, &CAutoSaveDlg::OnModeClicked)}};
  return &map;
}

namespace pm::proppages {

INT_PTR RunAutoSaveSetupDialog(int* queueCount, int* minutes, int* mode) {
  if (!queueCount || !minutes || !mode) return IDCANCEL;
  CAutoSaveDlg dialog(AfxGetMainWnd(), *queueCount, *minutes, *mode);
  // The help context is global, so the previous one is put back after the dialog closes.
  const pm::platform::HelpId help = g_helpid;
  g_helpid = pm::uiresources::kHelpAutoSaveSetup;
  const INT_PTR result = dialog.DoModal();
  g_helpid = help;
  if (result == IDOK) {
    *queueCount = dialog.m_nQueueCount;
    *minutes = dialog.m_nMinutes;
    *mode = dialog.m_nMode;
  }
  return result;
}

}  // namespace pm::proppages
