#pragma once
// The result grid as a party of drags: a pressed row dragged out of it goes
// to the broker as a dragged row (dropped on a report it runs the report
// for the row, on the repository it locates the row's object), and the grid
// registered as the broker's "Report Pane" takes another view of the shown
// result's report, which then shows the result in that view.
#include "reports/reportnav/controls/core/drag_broker.h"

namespace pm::reportnav {

namespace frame {
class CQueryOutputList;
class GridDragHost;
}  // namespace frame
struct DragItem;

// Registers the grid with the broker as "Report Pane" (the broker's window
// is made under the grid's top-level window when the frame made none) and
// gives the grid its row drags and drop areas.
void RegisterReportPane(frame::CQueryOutputList& grid);
// The grid's row drags and drop areas, and their installation
// (RegisterReportPane does it).
frame::GridDragHost& ReportPaneDragHost();
void InstallReportPaneDrops();

// The zone over the grid for a dragged view: the shown result takes the
// view and is shown again (6); 0 when no result is shown or it refuses.
WORD DropViewOnReportPane(controls::CDropTarget& zone, int code);
// The zone over the grid's lines for an icon of the icons dialog: dropped
// on a cell, the dialog places it there (1); 0 when no cell is there or the
// dialog refuses (a null cell).
WORD DropIconOnReportPane(controls::CDropTarget& zone, int code);

}  // namespace pm::reportnav
