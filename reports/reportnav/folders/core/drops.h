#pragma once
// What the folder tree does with dropped items: the zones' drops of folder
// nodes, reports, results, archived results and result rows (the broker
// calls them when the button is released over their zone), and in-place
// renaming of a node's label.
#include <string>
#include <vector>

#include "reports/reportnav/controls/core/drag_broker.h"
#include "reports/reportnav/folders/core/browse_node.h"

namespace pm::reportnav {

class CReportBrowseNode;

// A drop on a zone: the zone's name (as the node offered it), its target,
// the dragged items and whether Ctrl was held at the last move. Answers the
// handler's result (0: nothing done).
int DropOnZone(const std::string& zone, CBrowseNode* target, const std::vector<DragItem>& items,
               bool copy);

int DropNodeOnFolder(CBrowseNode* target, const std::vector<DragItem>& items);
int DropReportOnFolder(CBrowseNode* target, const std::vector<DragItem>& items, bool copy);
int DropOutputOnFolder(CBrowseNode* target, const std::vector<DragItem>& items);
int DropArchiveOnFolder(CBrowseNode* target, const std::vector<DragItem>& items);
int DropRowsOnReport(CBrowseNode* target, const std::vector<DragItem>& items);
int DropRowOnRepository(CBrowseNode* target, const std::vector<DragItem>& items);
// Runs the report for a dragged row: the row's referring columns give the
// values of the report's matching parameters (an empty table when none
// matches). Answers whether the run succeeded.
bool RunReportForRow(CReportBrowseNode* node, const report::CReportRow& row);

// The items of the drag in progress (made by the sources before the drag
// starts, gone when it ends).
std::vector<DragItem>& DraggedItems();
// The broker's cursor and Ctrl cursor of a zone (0: none).
UINT ZoneCursor(const std::string& zone, bool ctrl);
// The folder list's offer when a drag starts: every row from the top row
// over the rows that fit asks its node for zones for the first dragged item;
// rowRect gives a row's rectangle in the broker's coordinates. Answers
// whether any row offered.
BOOL OfferFolderZones(controls::CDragDropClient& client, int top, int visible,
                      const std::function<RECT(int row)>& rowRect);
// The end of a drag for the folder list: no node keeps a drop highlight.
void ClearDropHighlights();

// The folder list's side of renaming: the node whose marks are armed, and
// whether the pressed row was selected before the press.
struct RenameState {
  CBrowseNode* candidate = nullptr;
  bool rowWasSelected = false;
  POINT press{};
};
RenameState& Renaming();
// The rename timer fired: an armed label of the candidate becomes a pending
// rename (the list then opens its edit field). Answers whether it did.
bool RenameTimerProc();

}  // namespace pm::reportnav
