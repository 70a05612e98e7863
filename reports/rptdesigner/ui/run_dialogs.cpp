/*
 * Shows a report run to the user: one window stays open while the run goes on, the other lists its
 * problems at the end. The run sets a range once, then alternates steps with PumpMessages, which
 * is what lets Cancel be handled between steps. Cancel stops nothing itself; it only sets a state
 * that the run reads through GetState. Both windows set their initial content after the base
 * OnInitDialog, and both destroy their window in their own destructor, while their control members
 * still exist.
 */
#include "reports/rptdesigner/ui/run_dialogs.h"

#include <QCoreApplication>
#include <QEventLoop>

#include "platform/core/messages.h"
#include "platform/qt/qt_frame.h"
#include "reports/rptdesigner/core/designer_strings.h"
#include "reports/rptdesigner/core/gen_target.h"
#include "reports/rptdesigner/ui/install.h"

namespace {

// The desktop: the screen the dialog is on.
void CenterOnDesktop(CWnd& dialog) { dialog.CenterWindow(nullptr); }

}  // namespace

// --- Progress ---

CJXRRunProgress::CJXRRunProgress(CWnd* owner) : CDialog(IDD_JXR_RUNNING, owner) {
  module_ = pm::rptdesigner::DesignerModule();
}

CJXRRunProgress::~CJXRRunProgress() { DestroyWindow(); }

BOOL CJXRRunProgress::Create() { return CDialog::Create(IDD_JXR_RUNNING, parent_); }

void CJXRRunProgress::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_RUN_STATUS, m_status);
  DDX_Control(dx, IDC_RUN_PROGRESS, m_progress);
}

BOOL CJXRRunProgress::OnInitDialog() {
  CDialog::OnInitDialog();
  CenterOnDesktop(*this);
  return TRUE;
}

void CJXRRunProgress::SetRange(int low, int high, int step) {
  m_nLow = low;
  m_nHigh = high;
  m_nStep = step;
  m_progress.SetRange(low, high);
  m_progress.SetPos(low);
}

void CJXRRunProgress::StepText(const CString& text) {
  // Past the end the bar starts over, as the platform's bar does.
  int pos = m_progress.GetPos() + m_nStep;
  // With a range of 0 to 100 and a step of 10, a bar at 95 reaches 105 and is put at 5. Exactly
  // 100 stays, since only a position past the end wraps.
  if (pos > m_nHigh) pos = m_nLow + (pos - m_nHigh);
  m_progress.SetPos(pos);
  m_status.SetText(text);
}

void CJXRRunProgress::PumpMessages() {
  if (m_bPumping) return;
  m_bPumping = true;
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  pm::platform::PumpMessages();
  m_bPumping = false;
}

void CJXRRunProgress::OnCancel() {
  // Set before the base class closes the window, so the state already reads as cancelled while it
  // closes.
  m_nState = JXR_RUN_CANCELLED;
  CDialog::OnCancel();
}

// --- Errors ---

CJXRErrorsDlg::CJXRErrorsDlg(CWnd* parent) : CDialog(IDD_JXR_ERRORS, parent) {
  module_ = pm::rptdesigner::DesignerModule();
}

CJXRErrorsDlg::~CJXRErrorsDlg() { DestroyWindow(); }

void CJXRErrorsDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_ERRORS_TEXT, m_text);
}

BOOL CJXRErrorsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CenterOnDesktop(*this);
  // The lines end with a line feed; the edit separates its lines with CR LF.
  CString text;
  for (char c : GetText()) {
    if (c == '\n') text += '\r';
    text += c;
  }
  m_text.SetText(text);
  return TRUE;
}

void CJXRErrorsDlg::ShowErrorText() { DoModal(); }
