/*
 * Turns a drag over the folder tree into drop zones, and a finished drop into a moved or copied
 * node, an archived result or a report run. OfferFolderZones asks each row in view for its zone
 * names and registers a callback per zone; on release that callback calls DropOnZone, which picks
 * the handler by the same name. The names therefore have to agree between the nodes' offers,
 * ZoneCursor and DropOnZone. The items come from the shared DraggedItems list, which must be
 * filled before the offer. A result of 0 means the drop was turned down.
 */
#include "reports/reportnav/folders/core/drops.h"

#include <algorithm>

#include "reports/reportnav/folders/core/folder_calls.h"
#include "reports/reportnav/folders/core/folder_rows.h"
#include "reports/reportnav/folders/core/folder_script.h"
#include "reports/reportnav/folders/core/output_nodes.h"
#include "reports/reportnav/folders/core/report_node.h"
#include "reports/reportnav/folders/core/repository_nodes.h"
#include "reports/reportnav/report/core/report.h"
#include "reports/reportnav/shell/core/report_defs.h"
#include "reports/reportnav/shell/core/utilities.h"

namespace pm::reportnav {

RenameState& Renaming() {
  // Allocated on first use and never deleted, so no destructor runs at exit and the reference
  // stays good for the life of the process.
  static auto* state = new RenameState();
  return *state;
}

std::vector<DragItem>& DraggedItems() {
  static auto* items = new std::vector<DragItem>();
  return *items;
}

// A zone with no Ctrl cursor of its own answers 0 for Ctrl: DropRowsOnReport gives kCurRun without
// Ctrl and 0 with it. An unknown name gives kCurNoDrop or 0 in the same way.
UINT ZoneCursor(const std::string& zone, bool ctrl) {
  using namespace controls;
  if (zone == "DropNodeOnFolder") return ctrl ? kCurFolderCopy : kCurFolderMove;
  if (zone == "DropReportOnFolder") return ctrl ? kCurReportCopy : kCurReportMove;
  if (ctrl) return 0;
  if (zone == "DropResultOnView") return kCurShow;
  if (zone == "DropOutputOnFolder" || zone == "DropArchiveOnFolder") return kCurArchive;
  if (zone == "DropRowOnRepository") return kCurLocate;
  if (zone == "DropRowsOnReport") return kCurRun;
  return kCurNoDrop;
}

BOOL OfferFolderZones(controls::CDragDropClient& client, int top, int visible,
                      const std::function<RECT(int row)>& rowRect) {
  const std::vector<DragItem>& items = DraggedItems();
  if (items.empty()) return FALSE;
  const std::vector<CBrowseNode*>& rows = Rows().rows;
  BOOL offered = FALSE;
  // With top 3, visible 20 and 10 rows this visits rows 3 to 9. A negative top starts at row 0,
  // since the index is cast to an unsigned type below.
  for (int row = std::max(0, top); row < static_cast<int>(rows.size()) && row < top + visible;
       ++row) {
    CBrowseNode* node = rows[static_cast<size_t>(row)];
    DropOffer offer;
    // The first item alone decides the zones; the drop later hands the whole list to the handler.
    node->OnDragDrop(offer, items.front());
    for (const std::string& zone : offer.zones) {
      client.AddDropTarget(
          [zone, node](controls::CDropTarget&, int code) -> WORD {
            if (code == controls::kZoneEnter) node->SetDropHighlight(true);
            if (code == controls::kZoneLeave) node->SetDropHighlight(false);
            if (code != controls::kZoneDrop) return 0;
            // Cleared here as well, so a drop does not depend on a leave code to remove the
            // highlight.
            node->SetDropHighlight(false);
            return static_cast<WORD>(
                DropOnZone(zone, node, DraggedItems(), controls::Broker().CtrlHeld()));
          },
          rowRect(row), ZoneCursor(zone, false), ZoneCursor(zone, true), node, FALSE);
      offered = TRUE;
    }
  }
  return offered;
}

void ClearDropHighlights() {
  for (CBrowseNode* node : Rows().rows) node->SetDropHighlight(false);
}

bool RenameTimerProc() {
  // Stopped first, so the timer ends even when there is no candidate or its label is not armed.
  FolderList().stopRenameTimer();
  CBrowseNode* candidate = Renaming().candidate;
  return candidate != nullptr && candidate->MarkRenamePending() != 0;
}

namespace {

// Passes over items that carry neither a node nor a row. The answer points into items, so it holds
// only while that vector is unchanged.
const DragItem* FirstOf(const std::vector<DragItem>& items, int kind) {
  for (const DragItem& item : items)
    if (item.kind == kind && (item.node != nullptr || item.row != nullptr)) return &item;
  return nullptr;
}

CFolderScript* Script() { return FolderScript(); }

}  // namespace

// Moves just the first folder node of the drag. An open target is recorded as parameter 1, any
// other as 0, and CFolderOp::Apply gives MoveTo the same choice on replay.
int DropNodeOnFolder(CBrowseNode* target, const std::vector<DragItem>& items) {
  const DragItem* item = FirstOf(items, kDragFolderNode);
  if (item == nullptr || target == nullptr) return 0;
  CBrowseNode* node = item->node;
  const bool inside = target->IsOpen();
  // Recorded before the move: the script stores the path as it is at this call, and replay has to
  // find the node at its old place.
  if (Script() != nullptr) Script()->RecordNodes(FOLDER_OP_MOVE, node, target, inside ? 1 : 0);
  node->MoveTo(target, inside);
  node->Select(true);
  return 2;
}

// Handles each report on its own, so one that is refused does not stop the rest. Three dragged
// reports with one refused still answer 2 for a move or 1 for a copy.
int DropReportOnFolder(CBrowseNode* target, const std::vector<DragItem>& items, bool copy) {
  if (target == nullptr) return 0;
  int done = 0;
  for (const DragItem& item : items) {
    if (item.kind != kDragReportNode || item.node == nullptr) continue;
    CBrowseNode* node = item.node;
    DWORD flags = 0;
    if (!copy) {
      if (!node->OnMove(target, flags)) continue;
      // Bit 0 of flags, as left by OnMove, keeps the move out of the script.
      if (!(flags & 1) && Script() != nullptr)
        Script()->RecordNodes(FOLDER_OP_MOVE, node, target, 1);
      node->MoveTo(target, true);
      node->Select(true);
    } else {
      if (!node->OnCopy(target, flags)) continue;
      if (!(flags & 1) && Script() != nullptr) Script()->RecordNode(FOLDER_OP_COPY, node, target);
      CBrowseNode* made = CBrowseNode::CopyInto(target, node);
      if (made == nullptr) continue;
      if (!(flags & 1) && Script() != nullptr) {
        // Each view below the report gets its own copy record with the new node as target. These
        // follow the report's record, because replay must have made that node before it can find
        // its path.
        for (CBrowseNode* c = node->FirstChild(); c != nullptr; c = c->NextSibling())
          if (c->GetSortGroup() == kGroupView) Script()->RecordNode(FOLDER_OP_COPY, c, made);
      }
      made->Select(true);
    }
    ++done;
  }
  return done == 0 ? 0 : (copy ? 1 : 2);
}

int DropOutputOnFolder(CBrowseNode* target, const std::vector<DragItem>& items) {
  const DragItem* item = FirstOf(items, kDragOutput);
  // The output check has to come before the cast to COutputBrowseNode below.
  if (item == nullptr || target == nullptr || !item->node->IsOutputNode()) return 0;
  CBrowseNode* archived = static_cast<COutputBrowseNode*>(item->node)->ArchiveTo(target);
  if (archived == nullptr) return 0;
  archived->Select(true);
  return 2;
}

int DropArchiveOnFolder(CBrowseNode* target, const std::vector<DragItem>& items) {
  const DragItem* item = FirstOf(items, kDragArchived);
  if (item == nullptr || target == nullptr) return 0;
  item->node->MoveTo(target, true);
  // Recorded after the move, unlike the folder and report moves: replay takes the destination
  // folder from this one path, so it must be the new one.
  if (Script() != nullptr) Script()->RecordNode(FOLDER_OP_KEEP_OUTPUT, item->node);
  item->node->Select(true);
  return 2;
}

bool RunReportForRow(CReportBrowseNode* node, const report::CReportRow& row) {
  CReportDef* definition = node != nullptr ? node->GetReportDef() : nullptr;
  const report::CReport* result = row.Report();
  if (definition == nullptr || result == nullptr) return false;
  const HRTM table = rtm_create("row parameter values", 4, 3);
  rtm_col_add(table, RTM_COL_STRING, "Parameter Name");
  rtm_col_add(table, RTM_COL_STRING, "Parameter Value");
  rtm_col_add(table, RTM_COL_SHORT, "View Parameter");
  // The third column must accept null, as the rows added below leave it unset.
  rtm_col_init_null(table, 2);
  LONG firstMatch = -1;
  for (DWORD c = 0; c < result->GetColumnCount(); ++c) {
    const WORD cls = static_cast<WORD>(row.GetReferencedValue(static_cast<LONG>(c)));
    if (cls == 0) continue;
    std::string parameter;
    for (int i = 0; definition->GetParameter(i, parameter); ++i) {
      // If columns 1 and 4 have classes 7 and 9 and the report has a parameter of class 9 only,
      // the table gets one row, holding column 4's text. The break limits each column to one row
      // even when several parameters share its class.
      if (ClassIdFromParameterName(parameter.c_str()) != cls) continue;
      std::string name;
      ParameterNameFromClassId(cls, name);
      std::string value;
      row.GetText(static_cast<LONG>(c), value, FALSE);
      const HRTMROW added = rtm_row_add(table);
      rtm_row_set(table, added, 0, RtmValue::Text(name.c_str()));
      rtm_row_set(table, added, 1, RtmValue::Text(value.c_str()));
      if (firstMatch < 0) firstMatch = static_cast<LONG>(c);
      break;
    }
  }
  FolderFrame().selectRunPath(node->Path());
  // The override covers this one run; the table has to live until executeReport returns.
  node->SetParameterOverride(table);
  const bool ran = FolderFrame().executeReport(node) != 0;
  node->SetParameterOverride(0);  // deletes the table
  return ran;
}

int DropRowsOnReport(CBrowseNode* target, const std::vector<DragItem>& items) {
  if (target == nullptr || !target->IsReportNode()) return 0;
  for (const DragItem& item : items)
    if (item.kind == kDragResultRow && item.row != nullptr)
      RunReportForRow(static_cast<CReportBrowseNode*>(target), *item.row);
  // 4 says that the target is a report, not that a run succeeded.
  return 4;
}

int DropRowOnRepository(CBrowseNode* target, const std::vector<DragItem>& items) {
  const DragItem* item = FirstOf(items, kDragResultRow);
  // The sort group is what justifies the cast to CQuillonBrowseNode.
  if (item == nullptr || target == nullptr || target->GetSortGroup() != kGroupRepository) return 0;
  return static_cast<CQuillonBrowseNode*>(target)->DropRow(*item->row) ? 3 : 0;
}

// The result tells the outcomes apart: 1 copied, 2 moved or archived, 3 row taken by a repository,
// 4 rows given to a report, 6 result taken by a view.
int DropOnZone(const std::string& zone, CBrowseNode* target, const std::vector<DragItem>& items,
               bool copy) {
  if (zone == "DropNodeOnFolder") return DropNodeOnFolder(target, items);
  if (zone == "DropReportOnFolder") return DropReportOnFolder(target, items, copy);
  if (zone == "DropOutputOnFolder") return DropOutputOnFolder(target, items);
  if (zone == "DropArchiveOnFolder") return DropArchiveOnFolder(target, items);
  if (zone == "DropRowsOnReport") return DropRowsOnReport(target, items);
  if (zone == "DropRowOnRepository") return DropRowOnRepository(target, items);
  if (zone == "DropResultOnView") {
    const DragItem* item = FirstOf(items, kDragOutput);
    if (item == nullptr || target == nullptr || !target->IsReportNode()) return 0;
    return static_cast<CReportBrowseNode*>(target)->DropResultOnView(item->node->GetReport()) ? 6
                                                                                              : 0;
  }
  return 0;
}

}  // namespace pm::reportnav
