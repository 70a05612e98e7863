// The frame's find, import and Save Changes commands: "&Find..." opens
// Find in Result Set on the current result, Find Next and Find Previous
// continue its search, "&Import..." opens the import dialog, "&Save
// Changes" commits the grid's edit.

#include "reports/reportnav/frame/core/grid_edit.h"
#include "reports/reportnav/frame/queryframe/core/frame_rules.h"
#include "reports/reportnav/frame/queryframe/part_commands.h"
#include "reports/reportnav/frame/queryframe/query_frame.h"
#include "reports/reportnav/resultedit/edit_windows.h"
#include "reports/reportnav/resultedit/import_dialog.h"
#include "reports/reportnav/shell/core/browser_app.h"

namespace pm::reportnav::resultedit {
namespace {

using queryframe::CQueryFrame;
using report::CReport;

bool HasResult(CQueryFrame* frame) { return frame->CurrentReport() != nullptr; }

void Find(CQueryFrame* frame) {
  CReport* report = frame->CurrentReport();
  if (report == nullptr) return;
  frame->CloseTransientWindows();
  const int result = report->RunGlobalFind(-1, frame->m_hWnd);
  frame::CQueryOutputView* view = frame->OutputView();
  if (view == nullptr) return;
  if (result == 1) {
    view->LayoutColumns();
  } else if (result == 2) {
    view->UpdateFindMargin();
    view->Grid().Invalidate(FALSE);
  }
}

void Import(CQueryFrame* frame) {
  CImportDlg dialog(frame, [frame](CBrowseNode* child, bool csv) {
    CReport* report = child->GetReport();
    if (report == nullptr) return;
    // The frame makes it current and hands it to the output view, which
    // lays out its headings and lines (showing alone leaves the view empty).
    frame->ShowReport(report);
    if (csv) {
      child->EnsureShown();
      child->Select(true);
    }
    if (frame::CQueryOutputView* view = frame->OutputView()) {
      view->ApplyColumnHeadings();
      view->LayoutColumns();
    }
    frame->UpdateResultTitle();
  });
  dialog.DoModal();
}

// "&Save Changes": the output view's edit operation with changes.
void* ActiveEdit(CQueryFrame* frame) {
  frame::CQueryOutputView* view = frame->OutputView();
  return view != nullptr ? view->Grid().ActiveEditor() : nullptr;
}
bool CanSaveChanges(CQueryFrame* frame) {
  if (Browser().flags & (KWBR_NO_SAVE_CHANGES | KWBR_READ_ONLY_RESULTS)) return false;
  void* op = ActiveEdit(frame);
  return op != nullptr && frame::GridEdit().hasChanges(op);
}
void SaveChanges(CQueryFrame* frame) {
  if (ActiveEdit(frame) != nullptr) frame->OutputView()->Grid().CommitEdit();
}

struct FrameCommands {
  FrameCommands() {
    queryframe::RegisterPartCommand({queryframe::ID_FIND, &HasResult, &Find});
    queryframe::RegisterPartCommand({queryframe::ID_FIND_NEXT, &HasResult, [](CQueryFrame* frame) {
                                       if (CReport* report = frame->CurrentReport())
                                         report->FindNext();
                                     }});
    queryframe::RegisterPartCommand(
        {queryframe::ID_FIND_PREVIOUS, &HasResult, [](CQueryFrame* frame) {
           if (CReport* report = frame->CurrentReport()) report->FindPrevious();
         }});
    queryframe::RegisterPartCommand({queryframe::ID_SAVE_CHANGES, &CanSaveChanges, &SaveChanges});
    queryframe::RegisterPartCommand(
        {queryframe::ID_IMPORT, [](CQueryFrame*) { return true; }, &Import});
  }
};
[[maybe_unused]] const FrameCommands g_frameCommands;

}  // namespace
}  // namespace pm::reportnav::resultedit
