#include "reports/reportnav/print/dialogs/print_commands.h"
#include "reports/reportnav/print/dialogs/page_setup.h"

#include <QObject>

#include "platform/core/services.h"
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
  explicit JobPreview(CPrintJob* job) : job_(job) {}
  bool HasDeviceObjects() const override { return job_->DeviceContext() != nullptr; }
  bool CreateDeviceObjects() override { return job_->CreateDeviceObjects(); }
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
  if (CBrowseNode* node = frame->SelectedNode();
      node != nullptr && node->IsOutputNode() && node->CanPrint())
    return node;
  return FindResultNode(frame->CurrentReport());
}

bool HasResult(CQueryFrame* frame) { return CurrentNode(frame) != nullptr; }

void Preview(CQueryFrame* frame) {
  if (CBrowseNode* node = CurrentNode(frame)) PreviewNode(node);
}

}  // namespace

std::unique_ptr<queryframe::PreviewJob> MakePreviewJob(CPrintJob* job) {
  return std::make_unique<JobPreview>(job);
}

void RunPrintCommand(CQueryFrame* frame) {
  CPrintDlg dialog(frame, CurrentNode(frame));
  if (dialog.DoModal() != IDOK || dialog.CurrentNode() == nullptr) return;
  CBrowseNode* node = dialog.CurrentNode();
  if (dialog.ExportRequested()) {
    ExportResult(node);
  } else if (dialog.PreviewRequested()) {
    PreviewNode(node);
  } else {
    PrintNode(node);
  }
}

void InstallPrintCommands() {
  for (UINT id : {queryframe::ID_PRINT, queryframe::ID_FILE_PRINT})
    queryframe::RegisterPartCommand({id, &HasResult, &RunPrintCommand});
  queryframe::RegisterPartCommand({queryframe::ID_PREVIEW, &HasResult, &Preview});
  // "Print result set": the node printed at once, without the dialog.
  queryframe::RegisterPartCommand({queryframe::ID_PRINT_NODE, &HasResult, [](CQueryFrame* frame) {
                                     if (CBrowseNode* node = CurrentNode(frame)) PrintNode(node);
                                   }});
  PrintPartCalls calls = PrintParts();
  calls.showPreview = [](CPrintJob* job) {
    CQueryFrame* frame = queryframe::BrowserFrame();
    if (frame == nullptr || frame->PrintView() == nullptr) return false;
    return frame->PrintView()->Preview(MakePreviewJob(job));
  };
  calls.closePreview = [] {
    CQueryFrame* frame = queryframe::BrowserFrame();
    if (frame != nullptr && frame->PrintView() != nullptr) frame->PrintView()->EndJob(true);
  };
  calls.runWithProgress = [](CPrintJob* job, const std::function<void()>& run) {
    CExecutePrintDlg dialog(queryframe::BrowserFrame(), job, run);
    dialog.DoModal();
  };
  SetPrintPartCalls(calls);
  InstallPageSetup();
}

namespace {
struct PrintCommandsPart {
  PrintCommandsPart() { InstallPrintCommands(); }
};
[[maybe_unused]] const PrintCommandsPart g_printCommands;
}  // namespace

}  // namespace pm::reportnav::print
