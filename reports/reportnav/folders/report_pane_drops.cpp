/*
 * Connects the report grid with the drag broker in both directions: result rows can be dragged
 * out, and icons or other views of the shown report can be dropped in. RegisterReportPane installs
 * the drag host and registers the grid as a broker client, whose callback offers the dragged items
 * to the grid when a drag begins. AddDropAreas decides which items fit and ties each zone to one
 * of the two drop functions, which do their work when the broker reports the drop. The dragged
 * items point into a separate list of row copies, so the two are emptied together.
 */
#include "reports/reportnav/folders/report_pane_drops.h"

#include <QWidget>

#include <memory>
#include <vector>

#include "reports/reportnav/controls/drag_broker_window.h"
#include "reports/reportnav/folders/core/drops.h"
#include "reports/reportnav/folders/core/folder_calls.h"
#include "reports/reportnav/frame/core/grid_edit.h"
#include "reports/reportnav/frame/query_output_list.h"
#include "reports/reportnav/report/core/report.h"
#include "reports/reportnav/shell/core/report_defs.h"

namespace pm::reportnav {

namespace {

// The rows of the drag in progress that the items point to.
std::vector<std::unique_ptr<report::CReportRow>>& DraggedRows() {
  // Never deleted, so no destructor runs on it at exit. Holding the rows by unique_ptr keeps their
  // addresses fixed if the vector grows, which the raw pointers in the items depend on.
  static auto* rows = new std::vector<std::unique_ptr<report::CReportRow>>();  // process-long
  return *rows;
}

frame::CQueryOutputList* GridOf(HWND window) {
  // Gives null when the window is not a query output list, so callers must test the result.
  return dynamic_cast<frame::CQueryOutputList*>(CWnd::FromHandle(window));
}

// Whether the node is another view of the result's report: another
// definition over the same base definition.
bool IsOtherView(CBrowseNode* node, report::CReport* result) {
  if (node == nullptr || result == nullptr) return false;
  CReportDef* dragged = node->GetReportDef();
  auto* shownNode = static_cast<CBrowseNode*>(result->Node());
  // The definition of the node behind the result takes precedence; the result's own is used when
  // it has no node. Dragging the definition already shown is refused below, as there would be
  // nothing to switch.
  CReportDef* shown = shownNode != nullptr ? shownNode->GetReportDef() : result->ReportDef();
  return dragged != nullptr && shown != nullptr && dragged != shown &&
         dragged->GetBaseDef() == shown->GetBaseDef();
}

bool StartRowDrag(report::CReport* result, const report::CReportRow& row, const RECT& area,
                  HWND window) {
  controls::CDragDropBroker& broker = controls::Broker();
  // A second drag must not start while one runs, because the clearing below would pull the items
  // and rows from under it.
  if (broker.IsDragging() || result == nullptr || !row.IsValid()) return false;
  DraggedItems().clear();
  DraggedRows().clear();
  // The row is copied because the item keeps a plain pointer to it, which must not depend on the
  // lifetime of the caller's row.
  DraggedRows().push_back(std::make_unique<report::CReportRow>(row));
  DragItem item;
  item.kind = kDragResultRow;
  item.report = result;
  item.row = DraggedRows().back().get();
  DraggedItems().push_back(item);
  RECT screen = area;
  // The area arrives in the source window's client coordinates, while the broker is given screen
  // coordinates.
  if (CWnd* source = CWnd::FromHandle(window)) source->ClientToScreen(&screen);
  // Set before the drag starts, so the broker already has the means to empty both lists. The items
  // go first since they point to the rows.
  broker.SetItemsReset([] {
    DraggedItems().clear();
    DraggedRows().clear();
  });
  broker.StartDrag(nullptr, screen, window, 0);
  return true;
}

// Both untyped pointers are cast without a check: drag must be a CDragDropClient and dragged a
// DragItem.
bool AddDropAreas(void* drag, void* dragged, const RECT& lines) {
  auto* client = static_cast<controls::CDragDropClient*>(drag);
  auto* item = static_cast<DragItem*>(dragged);
  if (client == nullptr || item == nullptr) return false;
  frame::CQueryOutputList* grid = GridOf(client->Window());
  if (grid == nullptr) return false;
  // An icon of the shown result's icons dialog: the listed lines, each
  // cell a place for it.
  if (item->kind == kDragIcon) {
    // An icon fits only the grid that shows its own report, and only if it brings a placeIcon call
    // to carry out the drop.
    if (!item->placeIcon || item->report == nullptr || item->report != grid->Report()) return false;
    RECT area = lines;
    grid->ClientToScreen(&area);
    // The zone's target is the DragItem itself, which DropIconOnReportPane casts back; the view
    // zone below passes the node instead. Target and drop function must be changed together.
    return client->AddDropTarget(DropIconOnReportPane, area, controls::kCurIcon, 0, item, FALSE) !=
           FALSE;
  }
  // A view of the shown result's report: the whole client area.
  if (item->kind != kDragReportNode || !IsOtherView(item->node, grid->Report())) return false;
  RECT area{};
  grid->GetClientRect(&area);
  grid->ClientToScreen(&area);
  return client->AddDropTarget(DropViewOnReportPane, area, controls::kCurShow, 0, item->node,
                               FALSE) != FALSE;
}

}  // namespace

WORD DropViewOnReportPane(controls::CDropTarget& zone, int code) {
  if (code != controls::kZoneDrop || zone.client == nullptr) return 0;
  frame::CQueryOutputList* grid = GridOf(zone.client->Window());
  report::CReport* shown = grid != nullptr ? grid->Report() : nullptr;
  if (shown == nullptr || zone.target == nullptr) return 0;
  // The view has to be applied before the frame shows the report again; if that fails, the display
  // is left alone and 0 is returned.
  if (!shown->ApplyViewNode(zone.target)) return 0;
  FolderFrame().showReport(shown);
  return 6;
}

WORD DropIconOnReportPane(controls::CDropTarget& zone, int code) {
  if (code != controls::kZoneDrop || zone.client == nullptr || zone.target == nullptr) return 0;
  frame::CQueryOutputList* grid = GridOf(zone.client->Window());
  auto* item = static_cast<DragItem*>(zone.target);
  if (grid == nullptr || !item->placeIcon) return 0;
  POINT at = zone.dropPoint;
  // The drop point is in screen coordinates, but HitTest expects the grid's own, so a copy is
  // converted.
  grid->ScreenToClient(&at);
  int line = -1, xInColumn = 0;
  QWORD id = 0;
  LONG column = -1;
  // Of the results only the line id and the column are used. A drop that hits no line or no column
  // places nothing.
  if (!grid->HitTest(at.x, at.y, &line, &xInColumn, &id, &column) || column < 0) return 0;
  return item->placeIcon(id, column) ? 1 : 0;
}

namespace {
// The grid's rows dragged through the broker, and its drop areas.
class ReportPaneDrags final : public frame::GridDragHost {
 public:
  bool startRowDrag(report::CReport* report, const report::CReportRow& row, const RECT& area,
                    HWND window) override {
    return StartRowDrag(report, row, area, window);
  }
  bool addDropAreas(void* drag, void* item, const RECT& lines) override {
    return AddDropAreas(drag, item, lines);
  }
};
}  // namespace

frame::GridDragHost& ReportPaneDragHost() {
  static ReportPaneDrags drags;
  return drags;
}

void RegisterReportPane(frame::CQueryOutputList& grid) {
  InstallReportPaneDrops();
  // The broker window is created once, on the top-level window of the first grid registered with a
  // widget; later grids share it.
  if (controls::BrokerWindow() == nullptr && grid.GetWidget() != nullptr)
    controls::CreateBrokerWindow(CWnd::FromWidget(grid.GetWidget()->window()));
  // The callback keeps this plain pointer, so the grid must outlive its registration.
  frame::CQueryOutputList* list = &grid;
  controls::Broker().RegisterClient(grid.m_hWnd, "Report Pane",
                                    [list](controls::CDragDropClient& client, int code) -> BOOL {
                                      if (code != controls::kClientBegin) return TRUE;
                                      if (!list->CanAcceptDrop() || list->Report() == nullptr)
                                        return FALSE;
                                      BOOL offered = FALSE;
                                      // Every item is offered even after one has been accepted, so
                                      // each can add its own zones; one success is enough to take
                                      // part in the drag.
                                      for (DragItem& item : DraggedItems())
                                        if (list->AddDropAreas(&client, &item)) offered = TRUE;
                                      return offered;
                                    });
}

}  // namespace pm::reportnav
