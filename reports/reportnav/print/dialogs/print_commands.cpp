/*
 * Carries the frame's print, preview and export commands from a result node to the output of its
 * job. A command first resolves the node, from the folder selection or else from the report shown,
 * and then acts on it directly or through the print dialog. The preview, progress and page set-up
 * windows are opened through one shared host object, which also wraps a CPrintJob in the interface
 * the print view works with. While a preview is being started, the program's shared printer
 * settings are borrowed and then put back.
 */
#include "reports/reportnav/print/dialogs/print_commands.h"
#include "reports/reportnav/print/dialogs/page_setup.h"

#include <algorithm>
#include <cmath>

#include "platform/core/services.h"
#include "platform/qt/qt_app.h"
#include "platform/qt/qt_commondlg.h"
#include "reports/reportnav/export/core/export_command.h"
#include "reports/reportnav/folders/core/browse_node.h"
#include "reports/reportnav/frame/queryframe/core/frame_rules.h"
#include "reports/reportnav/frame/queryframe/part_commands.h"
#include "reports/reportnav/frame/queryframe/print_view.h"
#include "reports/reportnav/frame/queryframe/query_frame.h"
#include "reports/reportnav/print/core/node_printing.h"
#include "reports/reportnav/print/core/print_job.h"
#include "reports/reportnav/print/core/print_parts.h"
#include "reports/reportnav/print/dialogs/print_dialog.h"
#include "reports/reportnav/print/dialogs/progress_dialog.h"
#include "reports/reportnav/report/core/report.h"

namespace pm::reportnav::print {
namespace {

using queryframe::CQueryFrame;

// The print view's page-by-page preview over a node's job.
class JobPreview : public queryframe::PreviewJob {
 public:
  // The job is held as a plain pointer and not deleted here, so it must outlive the preview that
  // uses this adapter.
  explicit JobPreview(CPrintJob* job) : job_(job) {}
  bool HasDeviceObjects() const override { return job_->DeviceContext() != nullptr; }
  bool CreateDeviceObjects() override { return job_->CreateDeviceObjects(); }
  // PreparePreview runs only after the layout has succeeded; a failed layout answers false at
  // once.
  bool LayoutPages() override { return job_->LayoutPages(0) && job_->PreparePreview(); }
  void BeginPreview(HDC dc) override { job_->BeginPreview(dc); }
  UINT FirstPage() const override { return static_cast<UINT>(job_->FirstPage()); }
  UINT LastPage() const override { return static_cast<UINT>(job_->LastPage()); }
  UINT MapPageToPreview(UINT page) const override {
    return static_cast<UINT>(job_->MapPageToPreview(static_cast<int>(page)));
  }
  void SetPreviewPage(UINT page) override { job_->SetPreviewPage(static_cast<int>(page)); }
  void UsePageContext(HDC dc) override { job_->SetPreviewContext(dc); }
  bool PrintPage() override {
    // RunOutput's own outcome is not looked at: whether the page came out is read from the job's
    // state afterwards.
    job_->RunOutput(nullptr);
    return (job_->State() & kStateComplete) != 0;
  }
  void EndPreview(bool close) override { job_->EndPreview(close); }

 private:
  CPrintJob* job_;
};

// The selected output node of the folder pane (its context menu selects
// it), else the node of the shown result.
CBrowseNode* CurrentNode(CQueryFrame* frame) {
  // A selected node counts only if it is an output node that can print; a selected folder, for
  // example, falls through to the node of the report on show. The answer is null when neither
  // gives a node.
  if (CBrowseNode* node = frame->SelectedNode();
      node != nullptr && node->IsOutputNode() && node->CanPrint())
    return node;
  return FindResultNode(frame->CurrentReport());
}

// Shared by the registered commands as their test, so it resolves the node in the same way as the
// commands that run after it.
bool HasResult(CQueryFrame* frame) { return CurrentNode(frame) != nullptr; }

void Preview(CQueryFrame* frame) {
  if (CBrowseNode* node = CurrentNode(frame)) PreviewNode(node);
}

}  // namespace

// The preview's pages take the paper and printable area of the job's printer
// (turned to landscape with the job), so a page is shown in its own shape.
void SetPreviewPaper(pm::platform::ui::PrinterSettings& settings, HDC printer) {
  // Without a printer context, or when the device reports a zero size or resolution, the settings
  // stay as the caller passed them. The check also keeps the divisions below from dividing by
  // zero.
  if (printer == nullptr) return;
  const int dpiX = GetDeviceCaps(printer, LOGPIXELSX), dpiY = GetDeviceCaps(printer, LOGPIXELSY);
  const int width = GetDeviceCaps(printer, PHYSICALWIDTH);
  const int height = GetDeviceCaps(printer, PHYSICALHEIGHT);
  if (dpiX <= 0 || dpiY <= 0 || width <= 0 || height <= 0) return;
  // Rounds to whole millimetres: 4960 pixels at 600 dpi are 209.97 mm and give 210.
  const auto mm = [](int pixels, int dpi) {
    return static_cast<int>(std::lround(pixels * 25.4 / dpi));
  };
  const int left = GetDeviceCaps(printer, PHYSICALOFFSETX);
  const int top = GetDeviceCaps(printer, PHYSICALOFFSETY);
  // A square page counts as portrait. For a page of 7016 by 4960 pixels at 600 dpi this is true,
  // and the sides below become 210 wide and 297 high.
  settings.landscape = width > height;
  // The preview turns the paper itself: its sides are given as portrait.
  settings.paperWidthMm = mm(std::min(width, height), settings.landscape ? dpiY : dpiX);
  settings.paperHeightMm = mm(std::max(width, height), settings.landscape ? dpiX : dpiY);
  settings.marginLeftMm = mm(left, dpiX);
  settings.marginTopMm = mm(top, dpiY);
  // The far margins are what remains of the paper after the printable area and the near margin:
  // 4960 - 4760 - 100 leaves 100 pixels, which is 4 mm at 600 dpi.
  settings.marginRightMm = mm(width - GetDeviceCaps(printer, HORZRES) - left, dpiX);
  settings.marginBottomMm = mm(height - GetDeviceCaps(printer, VERTRES) - top, dpiY);
}

std::unique_ptr<queryframe::PreviewJob> MakePreviewJob(CPrintJob* job) {
  return std::make_unique<JobPreview>(job);
}

void RunPrintCommand(CQueryFrame* frame) {
  CPrintDlg dialog(frame, CurrentNode(frame));
  // An accepted dialog can still have no node, so both are checked before any output starts.
  if (dialog.DoModal() != IDOK || dialog.CurrentNode() == nullptr) return;
  CBrowseNode* node = dialog.CurrentNode();
  // The dialog has already written its choices into the job, so only the kind of output is left to
  // decide; with neither flag set, the node is printed.
  if (dialog.ExportRequested()) {
    ExportResult(node);
  } else if (dialog.PreviewRequested()) {
    PreviewNode(node);
  } else {
    PrintNode(node);
  }
}

namespace {
// The frame's print preview, the progress dialog and the page set-up sheet.
class PrintDialogWindows final : public PrintWindowHost {
 public:
  bool showPreview(CPrintJob* job) override {
    CQueryFrame* frame = queryframe::BrowserFrame();
    // False tells the caller that no preview was shown because there is no frame or print view to
    // hold it.
    if (frame == nullptr || frame->PrintView() == nullptr) return false;
    CWinApp* app = AfxGetApp();
    if (app == nullptr) return frame->PrintView()->Preview(MakePreviewJob(job));
    // The pages are made when the preview starts; the program's own printer
    // settings come back after it.
    const pm::platform::ui::PrinterSettings kept = app->m_printerSettings;
    // Changes the program's settings in place, so the copy above must be taken first and restored
    // after Preview returns, whether or not it succeeded.
    SetPreviewPaper(app->m_printerSettings, job->PrinterContext());
    const bool shown = frame->PrintView()->Preview(MakePreviewJob(job));
    app->m_printerSettings = kept;
    return shown;
  }
  void closePreview() override {
    CQueryFrame* frame = queryframe::BrowserFrame();
    if (frame != nullptr && frame->PrintView() != nullptr) frame->PrintView()->EndJob(true);
  }
  void runWithProgress(CPrintJob* job, const std::function<void()>& run) override {
    // The run is handed to the dialog, which calls it from inside DoModal; this method therefore
    // returns after the dialog has closed.
    CExecutePrintDlg dialog(queryframe::BrowserFrame(), job, run);
    dialog.DoModal();
  }
  int pageSetup(CWnd* owner, CPrintJob* job) override { return RunPageSetup(owner, job); }
};
}  // namespace

void RegisterPrintCommands() {
  // Both identifiers lead to the same test and the same handler.
  for (CommandId id : {queryframe::ID_PRINT, queryframe::ID_FILE_PRINT})
    queryframe::RegisterPartCommand({id, &HasResult, &RunPrintCommand});
  queryframe::RegisterPartCommand({queryframe::ID_PREVIEW, &HasResult, &Preview});
  // "Print result set": the node printed at once, without the dialog.
  queryframe::RegisterPartCommand({queryframe::ID_PRINT_NODE, &HasResult, [](CQueryFrame* frame) {
                                     // The node is looked up again rather than remembered from the
                                     // test, as the selection may have changed in between.
                                     if (CBrowseNode* node = CurrentNode(frame)) PrintNode(node);
                                   }});
}

PrintWindowHost& PrintDialogs() {
  // Built on the first call and kept until the program ends, so its address can be handed out and
  // stored.
  static PrintDialogWindows windows;
  return windows;
}

}  // namespace pm::reportnav::print
