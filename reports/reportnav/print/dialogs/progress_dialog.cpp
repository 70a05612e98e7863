/*
 * Shows the progress of a print or export run and lets the user cancel it. The dialog registers
 * itself with the job, starts the run from its own modal loop and closes when the run returns. The
 * run blocks that loop, so each progress call also handles the waiting window events. Three flags
 * keep this in order: ready_ lets the run start once, running_ marks it as under way and pumping_
 * stops nested event handling.
 */
#include "reports/reportnav/print/dialogs/progress_dialog.h"

#include <QTimer>
#include <QWidget>

#include "platform/core/services.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_dialog.h"
#include "reports/reportnav/print/core/print_dialog_rules.h"
#include "reports/reportnav/print/core/print_parts.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "uikits/uicontrols/kw_helpers.h"

namespace pm::reportnav::print {
namespace {

constexpr const char* kPositionKey = "execute print dialog position";
constexpr UINT kStrPrinterLabel = 6217;
constexpr UINT kStrTargetLabel = 6218;
constexpr UINT kStrPage = 6253;
constexpr UINT kStrRow = 6254;
constexpr UINT kStrPrinting = 6255;
constexpr UINT kStrExporting = 6256;
constexpr UINT kProgressBitmap = 6118;

// Goes down through the sub-jobs at every depth, so a nested job is cancelled together with its
// parent.
void CancelAll(CPrintJob* job) {
  job->SetCancelled(true);
  for (const auto& sub : job->SubJobs()) CancelAll(sub.get());
}

}  // namespace

CExecutePrintDlg::CExecutePrintDlg(CWnd* parent, CPrintJob* job, std::function<void()> run)
    : CDialog(IDD_EXECUTE_PRINT, parent), job_(job), run_(std::move(run)) {
  if (job_ != nullptr) {
    maximum_ = job_->RowsToPrint();
    // An export target makes the dialog count rows; without one it counts pages.
    showRows_ = job_->GetExportTarget() != nullptr;
    job_->SetProgress(this);
  }
}

CExecutePrintDlg::~CExecutePrintDlg() {
  // Detaches the dialog so that the job keeps no pointer to it. The job must therefore still exist
  // at this point.
  if (job_ != nullptr) job_->SetProgress(nullptr);
}

BOOL CExecutePrintDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Without a job, ready_ stays false and no timer is set, so the run is not called.
  if (job_ == nullptr) return TRUE;
  SetDlgItemText(IDC_PROGRESS_DOCUMENT, job_->GetTitleText().c_str());
  std::string action, label, target;
  if (job_->GetExportTarget() == nullptr) {
    action = LoadBrowserString(kStrPrinting);
    label = LoadBrowserString(kStrPrinterLabel);
    job_->GetPrinterName(target);
  } else {
    action = LoadBrowserString(kStrExporting);
    label = LoadBrowserString(kStrTargetLabel);
    target = PrintTargets().exportTargetName(job_->GetExportTarget());
  }
  SetWindowText(action.c_str());
  SetDlgItemText(IDC_PROGRESS_ACTION, (action + ":").c_str());
  SetDlgItemText(IDC_PROGRESS_TARGET_LABEL, label.c_str());
  SetDlgItemText(IDC_PROGRESS_TARGET, target.c_str());
  if (const auto at = ParsePosition(BrowserApp().GetProfileString(kPositionKey))) {
    RECT r{};
    GetWindowRect(&r);
    // The stored corner is joined with the present size before the check: 100, 50 with a window of
    // 300 by 200 gives 100, 50, 400, 250.
    const RECT moved{at->x, at->y, at->x + (r.right - r.left), at->y + (r.bottom - r.top)};
    if (KWIsValidWindowRect(&moved))
      SetWindowPos(nullptr, moved.left, moved.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  }
  if (picture_.SubclassDlgItem(IDC_PROGRESS_PICTURE, this)) picture_.SetBitmap(kProgressBitmap);
  ready_ = true;
  // The run starts once the modal loop is idle.
  if (QWidget* w = GetWidget()) QTimer::singleShot(0, w, [this] { Run(); });
  return TRUE;
}

int CExecutePrintDlg::Run() {
  if (!ready_) return 0;
  ready_ = false;
  auto* bar = static_cast<CProgressCtrl*>(GetDlgItem(IDC_PROGRESS_BAR));
  if (bar != nullptr) {
    // With no known number of rows there is nothing to measure against, so the bar is hidden.
    if (maximum_ > 0) {
      // Range and position are both capped at 65535: with 100000 rows the bar is full from row
      // 65535 on.
      bar->SetRange(0, static_cast<int>(std::min<LONG>(maximum_, 0xFFFF)));
    } else {
      bar->ShowWindow(SW_HIDE);
    }
  }
  SetDlgItemText(IDC_PROGRESS_COUNT_LABEL,
                 LoadBrowserString(showRows_ ? kStrRow : kStrPage).c_str());
  running_ = true;
  // Returns when the work is finished or has stopped; the lines after it also run for a cancelled
  // job.
  if (run_) run_();
  running_ = false;
  RECT r{};
  GetWindowRect(&r);
  BrowserApp().WriteProfileString(kPositionKey, FormatPosition(POINT{r.left, r.top}).c_str());
  EndDialog(IDOK);
  return 0;
}

void CExecutePrintDlg::ShowPage(int page, int part) {
  if (!showRows_)
    SetDlgItemText(IDC_PROGRESS_COUNT, ProgressPageText(page, part, job_->Options()).c_str());
  HandleWaitingEvents();
}

void CExecutePrintDlg::ShowRows(LONG count) {
  if (showRows_) SetDlgItemText(IDC_PROGRESS_COUNT, std::to_string(count).c_str());
  // The bar only moves forward: a count at or below the last one shown leaves it in place.
  if (maximum_ > 0 && count > shown_) {
    if (auto* bar = static_cast<CProgressCtrl*>(GetDlgItem(IDC_PROGRESS_BAR)))
      bar->SetPos(static_cast<int>(std::min<LONG>(count, 0xFFFF)));
    shown_ = count;
  }
  HandleWaitingEvents();
}

void CExecutePrintDlg::HandleWaitingEvents() {
  // The run holds the modal loop: the dialog is painted and a click on
  // Cancel is seen only when the window events are handled here.
  if (!running_ || pumping_) return;
  // Handling an event may lead back into ShowPage or ShowRows; the flag makes that inner call
  // return at once.
  pumping_ = true;
  pm::platform::ui::PumpWaitingMessages();
  pumping_ = false;
}

void CExecutePrintDlg::OnCancel() {
  // The run ends the dialog when it returns; before it, Cancel ends it.
  if (job_ != nullptr) CancelAll(job_);
  if (!running_) {
    // The timer may still be waiting; with ready_ cleared, a late Run returns without starting the
    // job.
    ready_ = false;
    EndDialog(IDCANCEL);
  }
}

}  // namespace pm::reportnav::print
