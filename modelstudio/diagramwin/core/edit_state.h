#pragma once
// The edit state that all diagram windows share: the file-level values of
// the diagram window module, the point snap, cancel_edit (which ends any
// edit), the checked digitize stack, the Undo Move copy of a page and the
// IDEF3 unit-of-work numbering.

#include "platform/core/wintypes.h"
#include "procdata/core/diagram.h"
#include "procdata/core/model.h"
#include "uiresources/command_ids.h"

// Tool command ids of the main frame.
inline constexpr pm::uiresources::CommandId kToolPointer = pm::uiresources::kCmdPointerTool;
inline constexpr pm::uiresources::CommandId kToolArrow = pm::uiresources::kCmdArrowTool;
inline constexpr pm::uiresources::CommandId kToolTunnel = pm::uiresources::kCmdTunnelTool;
inline constexpr pm::uiresources::CommandId kToolSquiggle = pm::uiresources::kCmdSquiggleTool;
inline constexpr pm::uiresources::CommandId kToolText = pm::uiresources::kCmdTextTool;
inline constexpr pm::uiresources::CommandId kToolOffPage =
    pm::uiresources::kCmdOffPageReferenceTool;
inline constexpr pm::uiresources::CommandId kFirstTool = pm::uiresources::kCmdPointerTool;
inline constexpr pm::uiresources::CommandId kLastTool = pm::uiresources::kCmdActivityBoxTool3;

extern int g_press_pending;
extern RECT g_press_zag_rect;
extern sPage* g_undo_page;
extern _sCww* g_undo_cww;
extern int g_seg_press_kind;
extern int g_relink_saved;

// Rounds both coordinates to the 5-unit grid (2 -> 0, 3 -> 5, -3 -> -5).
void snap_point(POINT* point);

// Ends the edit in progress of the diagram window `window`.
void cancel_edit(HWND window);

// Pushes a point on the digitize stack; false (nothing stored) when it
// holds its 64 points already.
bool push_dig_point(int x, int y);
inline constexpr int kDigitizeStackSize = 64;

// The Undo Move copy: replaced by a copy of the workspace's page; freed.
void save_page_snapshot(_sCww* ww);
void free_page_snapshot();
// The "Undo Move" exchange: the live page of the copy's workspace and the
// copy trade places (the entry gets the new live page). False, and the
// copy dropped, when the page was edited otherwise since the copy was made
// (the owned objects the copy shares are no longer those of the page).
bool exchange_page_snapshot();
// Whether the copy exists and belongs to the workspace.
bool page_snapshot_of(const _sCww* ww);
// The copy's page, null when there is none.
const sPage* page_snapshot();

// The model's next unit-of-work number moved past every number that a box
// of an IDEF3 diagram carries from it on.
void adjust_next_uow_number(sModel* model);

namespace pm::diagramwin {

// The feedback routines cancel_edit's visual clean-up calls, through one
// host the diagram window installs. The default host draws nothing.
class EditCleanupHost {
 public:
  virtual ~EditCleanupHost() = default;
  // rubber_band_line (window, point, mode 2): erases the rubber band.
  virtual void eraseRubberBand(HWND window) = 0;
  // xor_drag_range (window, g_edittype, (0, 0), mode 2, g_dragrange1,
  // g_dragrange2): erases the segment drag, or draws it again after a paint.
  virtual void eraseDragRange(HWND window) = 0;
  // stretch_box_arrow_ends (window): the attached ends follow the box.
  virtual void stretchBoxArrowEnds(HWND window) = 0;
  // Refreshing the lanes of the current diagram.
  virtual void refreshLanes(HWND window) = 0;
  // UpdateWindow.
  virtual void updateWindow(HWND window) = 0;
};
class DefaultEditCleanupHost : public EditCleanupHost {
 public:
  void eraseRubberBand(HWND) override {}
  void eraseDragRange(HWND) override {}
  void stretchBoxArrowEnds(HWND) override {}
  void refreshLanes(HWND) override {}
  void updateWindow(HWND) override {}
};
// Installs the host; null puts the default host back. The host must
// outlive its use.
void SetEditCleanupHost(EditCleanupHost* host);
EditCleanupHost& CurrentEditCleanupHost();
// File-level values back to their start, no copy, the default host (tests).
void ResetEditState();

}  // namespace pm::diagramwin
