// The frame's Report Format, Save View and Icons commands: each works on
// the frame's current result and redraws what it changed.

#include <cstdlib>
#include <memory>

#include "platform/core/services.h"
#include "reports/reportnav/controls/core/drag_broker.h"
#include "reports/reportnav/controls/drag_broker_window.h"
#include "reports/reportnav/folders/core/browse_node.h"
#include "reports/reportnav/folders/core/drops.h"
#include "reports/reportnav/frame/dialogs/display_options_dialog.h"
#include "reports/reportnav/frame/dialogs/heading_dialog.h"
#include "reports/reportnav/frame/dialogs/icons_dialog.h"
#include "reports/reportnav/frame/dialogs/save_view_dialog.h"
#include "reports/reportnav/frame/query_output_view.h"
#include "reports/reportnav/frame/queryframe/core/frame_rules.h"
#include "reports/reportnav/frame/queryframe/part_commands.h"
#include "reports/reportnav/frame/queryframe/query_frame.h"
#include "reports/reportnav/shell/core/browser_app.h"

namespace pm::reportnav::frame {
namespace {

using queryframe::CQueryFrame;
using report::CReport;

bool HasResult(CQueryFrame* frame) { return frame->CurrentReport() != nullptr; }

// "&Report Format...": the display options sheet at the page last closed
// with OK; the result's node is redrawn, then the grid repainted (3) or
// the result shown again (4).
void ShowFormatted(CQueryFrame* frame, CReport* report, INT_PTR end);

void ReportFormat(CQueryFrame* frame) {
  CReport* report = frame->CurrentReport();
  if (report == nullptr) return;
  frame->CloseTransientWindows();
  const int tab = std::atoi(BrowserApp().GetProfileString("options dialog tab", "0").c_str());
  INT_PTR end = kSheetCancelled;
  {
    CQueryDisplayOptionsDlg sheet(frame, report, static_cast<UINT>(tab < 0 ? 0 : tab));
    end = sheet.DoModal();
  }
  ShowFormatted(frame, report, end);
}

// After the sheet: the result's node redrawn; when the result is the one
// shown, its grid repainted (3) or the result shown again (4).
void ShowFormatted(CQueryFrame* frame, CReport* report, INT_PTR end) {
  if (end == kSheetCancelled) return;
  if (auto* node = static_cast<CBrowseNode*>(report->Node())) node->Redraw();
  if (frame->CurrentReport() != report) return;
  if (end == kSheetRepaint) {
    if (CQueryOutputView* view = frame->OutputView()) view->Grid().Invalidate(FALSE);
  } else if (end == kSheetRelayout) {
    // Shown again: the view is emptied, then its headings and lines are
    // made over the new settings.
    frame->ShowReport(report);
    if (CQueryOutputView* view = frame->OutputView()) {
      view->ApplyColumnHeadings();
      view->LayoutColumns();
    }
    frame->UpdateResultTitle();
  }
}

// "&Save View...": a result of a report, not read from an archive, with a
// view or parameter values.
bool CanSaveView(CQueryFrame* frame) {
  CReport* report = frame->CurrentReport();
  return report != nullptr && report->ReportDef() != nullptr && !report->IsArchived() &&
         (report->ViewTable() != 0 || report->GetParameterCount() > 0);
}
void SaveView(CQueryFrame* frame) {
  if (!CanSaveView(frame)) return;
  CQuerySaveViewDlg dialog(frame);
  dialog.m_report = frame->CurrentReport();
  if (dialog.DoModal() == IDOK) frame->UpdateResultTitle();
}

// "&Icons...": one modeless dialog, for the result it was opened on.
std::unique_ptr<CIconsDlg>& IconsDialog() {
  static std::unique_ptr<CIconsDlg> dialog;
  return dialog;
}
// An icon pressed and moved in the dialog's list goes to the broker; the
// grid of the dialog's result offers its cells for it.
void StartIconDrag(CIconsDlg* dialog, const RECT& itemRect) {
  controls::CDragDropBroker& broker = controls::Broker();
  CIconList* list = dialog->List();
  if (broker.IsDragging() || list == nullptr || list->m_hWnd == nullptr) return;
  DraggedItems().clear();
  DragItem item;
  item.kind = kDragIcon;
  item.report = dialog->Report();
  item.placeIcon = [dialog](QWORD lineId, LONG column) {
    return OpenIconsDialog() == dialog && dialog->DropIcon(lineId, column);
  };
  DraggedItems().push_back(item);
  RECT screen = itemRect;
  list->ClientToScreen(&screen);
  broker.SetItemsReset([] { DraggedItems().clear(); });
  broker.StartDrag(nullptr, screen, list->m_hWnd, 0);
}

void Icons(CQueryFrame* frame) {
  CReport* report = frame->CurrentReport();
  if (report == nullptr) return;
  std::unique_ptr<CIconsDlg>& dialog = IconsDialog();
  // The open dialog of this result is only brought up; else the frame's
  // transient windows close (an icons dialog of another result with them).
  if (dialog != nullptr && dialog->GetSafeHwnd() != nullptr && dialog->Report() == report) {
    dialog->BringWindowToTop();
    return;
  }
  frame->CloseTransientWindows();
  dialog = std::make_unique<CIconsDlg>(report, [frame](CReport* r, LONG column) -> LONG {
    CQueryOutputView* view = frame->OutputView();
    if (view == nullptr || view->Report() != r) return 0;
    return view->HeadingBar().CalcColumnWidth(static_cast<int>(r->PositionOfColumn(column)));
  });
  dialog->refill = [frame, report] {
    CQueryOutputView* view = frame->OutputView();
    if (view != nullptr && view->Report() == report) view->Grid().FillList();
  };
  dialog->widthChanged = [frame, report](LONG column, LONG width) {
    CQueryOutputView* view = frame->OutputView();
    if (view != nullptr && view->Report() == report)
      view->HeadingBar().SetColumnWidth(static_cast<int>(report->PositionOfColumn(column)), width,
                                        TRUE);
  };
  dialog->startDrag = &StartIconDrag;
  if (!dialog->Create(IDD_ICONS, frame)) {
    dialog.reset();
    return;
  }
  dialog->ShowWindow(SW_SHOW);
}

struct FrameCommands {
  FrameCommands() {
    queryframe::RegisterPartCommand({queryframe::ID_REPORT_FORMAT, &HasResult, &ReportFormat});
    queryframe::RegisterPartCommand({queryframe::ID_SAVE_VIEW, &CanSaveView, &SaveView});
    queryframe::RegisterPartCommand({queryframe::ID_ICONS, &HasResult, &Icons});
    queryframe::RegisterPartWindow(queryframe::PartWindow::kIconsDialog, [] {
      std::unique_ptr<CIconsDlg>& dialog = IconsDialog();
      if (dialog != nullptr && dialog->GetSafeHwnd() != nullptr) dialog->DestroyWindow();
      dialog.reset();
    });
  }
};
[[maybe_unused]] const FrameCommands g_frameCommands;

}  // namespace

void FollowDisplayOptions(CReport* report, int end) {
  if (CQueryFrame* frame = queryframe::BrowserFrame()) ShowFormatted(frame, report, end);
}

// The icons dialog the Icons command opened, or null (tests, the frame's
// drag and drop).
CIconsDlg* OpenIconsDialog() {
  CIconsDlg* dialog = IconsDialog().get();
  return dialog != nullptr && dialog->GetSafeHwnd() != nullptr ? dialog : nullptr;
}

}  // namespace pm::reportnav::frame
