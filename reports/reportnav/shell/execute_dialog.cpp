/*
 * A dialog that runs a query while showing its title and row count. OnInitDialog prepares the
 * window and marks it ready; ExecuteDialogIdle then starts Run, which does the work through m_run,
 * stores the window position and closes the dialog. The ready and running flags keep these stages
 * apart, and Cancel acts differently during the run.
 */
#include "reports/reportnav/shell/execute_dialog.h"

#include <QApplication>

#include <vector>

#include "platform/core/services.h"
#include "platform/qt/qt_controls.h"
#include "reports/reportnav/controls/control_metrics.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "uikits/uicontrols/kw_helpers.h"

namespace pm::reportnav {

namespace {
constexpr const char* kPositionKey = "execute dialog position";

std::string TitleOrUnnamed(const char* title) {
  if (title && *title) return title;
  return LoadBrowserString(kStrUnnamed);
}
}  // namespace

// m_run is built from m_title, so m_title has to be declared ahead of it in the class.
CExecuteDlg::CExecuteDlg(const char* title, const char* text, CWnd* parent)
    : CDialog(IDD_EXECUTE, parent),
      m_title(TitleOrUnnamed(title)),
      m_run(m_title, text ? text : "") {}

CExecuteDlg::CExecuteDlg(CReportDef* definition, const char* title, const std::string& nodeName,
                         CWnd* parent)
    : CDialog(IDD_EXECUTE, parent), m_run(definition, title ? title : "", nodeName) {
  // Here the run settles the title from the definition, and the dialog takes it over afterwards.
  m_title = m_run.Title();
}

BOOL ExecuteDialogIdle(CExecuteDlg* dialog, LONG_PTR session, KWQUERYPARAMPROC callback) {
  if (dialog == nullptr || !dialog->IsReady()) return FALSE;
  dialog->Run(session, callback);
  return TRUE;
}

BOOL CExecuteDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDlgItemText(IDC_EXECUTE_TITLE, m_title.c_str());
  if (CWnd* title = GetDlgItem(IDC_EXECUTE_TITLE)) title->SetFont(controls::BoldFont());
  if (m_picture.SubclassDlgItem(IDC_BROWSER_PICTURE, this))
    m_picture.SetBitmap(IDB_BROWSER_PICTURE);
  // A stored left and top move the dialog, keeping its size, when valid.
  std::vector<DWORD> values;
  KWIntArrayFromString(values, BrowserApp().GetProfileString(kPositionKey).c_str());
  if (values.size() >= 2) {
    RECT r{};
    GetWindowRect(&r);
    // The casts back to LONG restore negative coordinates: a left of -100 is stored as 4294967196.
    RECT moved{static_cast<LONG>(values[0]), static_cast<LONG>(values[1]),
               static_cast<LONG>(values[0]) + (r.right - r.left),
               static_cast<LONG>(values[1]) + (r.bottom - r.top)};
    if (KWIsValidWindowRect(&moved))
      MoveWindow(moved.left, moved.top, moved.right - moved.left, moved.bottom - moved.top);
  }
  m_bReady = TRUE;
  return TRUE;
}

void CExecuteDlg::ShowRowCount(LONG rows) {
  m_run.ShowRowCount(rows);
  SetDlgItemText(IDC_EXECUTE_ROWS, m_run.RowText().c_str());
}

HRTM CExecuteDlg::Run(LONG_PTR session, KWQUERYPARAMPROC callback) {
  // Cleared first, so that idle calls arriving during the run do not start a second one.
  m_bReady = FALSE;
  m_bRunning = TRUE;
  m_table = m_run.Run(session, callback);
  m_bRunning = FALSE;
  RECT r{};
  // The position is taken after the run, to include any move made meanwhile, and before EndDialog,
  // while the window is still there.
  GetWindowRect(&r);
  std::string position;
  KWIntArrayToString({static_cast<DWORD>(r.left), static_cast<DWORD>(r.top)}, position);
  BrowserApp().WriteProfileString(kPositionKey, position.c_str());
  EndDialog(m_run.Cancelled() ? IDCANCEL : IDOK);
  return m_table;
}

void CExecuteDlg::OnCancel() {
  // During the run Cancel is the frame's cancel request; the run ends the dialog.
  if (m_bRunning) {
    // Closing here would end the dialog while Run is still using it.
    m_run.RequestCancel();
    return;
  }
  CDialog::OnCancel();
}

}  // namespace pm::reportnav
