#pragma once
// The mouse handlers of the diagram window, free of the window classes:
// the left press that starts every drag, the move feedback, the right press
// with its context menu and the double click that activates an object.
// They work on client points of the window they are given, through a
// tracker for the rectangles the user drags and the main frame's context
// menus, both handed in (scripted in tests). CChildFrame's handlers forward
// to them.
#include <functional>
#include <string>

#include "platform/core/wintypes.h"
#include "procdata/core/diagram.h"
#include "uiresources/command_ids.h"

// The file-level value of the release handler: the box side (3 to 6) of
// the fixed end of a link whose other end is being re-attached, -1 none.
extern int g_relink_fixed_side;

namespace pm::diagramwin {

// Key-state flags of the mouse messages.
inline constexpr UINT kMouseShift = 0x0004;
inline constexpr UINT kMouseControl = 0x0008;

// The diagram window as the handlers use it.
class MouseWindow {
 public:
  virtual ~MouseWindow() = default;
  // The window the diagram is drawn in (the drawing hooks' window).
  virtual HWND Handle() = 0;
  virtual _sCww* Workspace() = 0;
  // Whether the window is the active child of the MDI client.
  virtual bool IsActiveChild() = 0;
  // WM_MDIACTIVATE for the window; whether it is the active child then.
  virtual bool Activate() = 0;
  // Whether the main frame is the active window.
  virtual bool MainFrameActive() = 0;
  virtual bool ZoomRectMode() = 0;
  virtual void SetZoomRectMode(bool on) = 0;
  // Gives the window the focus when another window has it.
  virtual void Focus() = 0;
  // Pending painting done.
  virtual void Update() = 0;
  virtual RECT ClientRect() = 0;
  // CChildFrame::ScrollHTo, ScrollVTo and SetZoom.
  virtual void ScrollTo(int x, int y) = 0;
  virtual void SetZoom(int percent) = 0;
  // The window's context point (client coordinates).
  virtual void SetContextPoint(POINT client) = 0;
  virtual POINT ClientToScreen(POINT client) = 0;
  // DispatchMethodologyHit (diagram kind, object kind, code, index, point,
  // the window): non-zero when a hit handler took the object.
  virtual int DispatchHit(int diagramKind, int objectKind, int code, int index, POINT point) = 0;
};

// The rectangles a press lets the user drag.
class MouseTracker {
 public:
  virtual ~MouseTracker() = default;
  // A plain rubber band from the client point, inverting allowed; false
  // when the user cancelled. The rectangle is normalized.
  virtual bool TrackRubberBand(POINT start, RECT* rect) = 0;
  // XVDragRect (hatched border and inside, no inverting) moving `rect`
  // from the client point, held inside `bounds`; the rectangle where it
  // ended, `rect` itself when the user cancelled.
  virtual RECT TrackDragRect(const RECT& rect, const RECT& bounds, POINT start) = 0;
};

// The main frame's context menus (menu ids 25116 to 25130).
class ContextMenus {
 public:
  virtual ~ContextMenus() = default;
  virtual void Enable(UINT menu, pm::uiresources::CommandId item, bool enabled) = 0;
  virtual void Check(UINT menu, pm::uiresources::CommandId item, bool checked) = 0;
  // The item `item` becomes `newItem` with the text (ModifyMenu by command).
  virtual void Replace(UINT menu, pm::uiresources::CommandId item,
                       pm::uiresources::CommandId newItem, const std::string& text) = 0;
  // Shows the menu at the screen point; box, arrow and node menus are
  // adjusted by the main frame first (the UOW item by the diagram kind,
  // kCmdClearMergeMarks by the merge/overwrite flag).
  virtual void Show(UINT menu, int diagramKind, bool mergeFlag, POINT screen) = 0;
};

// What the mouse handlers ask of the diagram window. The default host
// moves the selection with move_selected_objects (group_moves.h), takes the
// object kind of a hit from HitObjectKind below and runs no object command.
class MouseHost {
 public:
  virtual ~MouseHost() = default;
  // The selection of the window's workspace moves by the drag's offset.
  virtual void moveSelectedObjects(MouseWindow& window, int dx, int dy) = 0;
  // CChildFrame::HitObjectKind (window, hit kind, index): the methodology
  // object kind.
  virtual int hitObjectKind(MouseWindow& window, int hitKind, int index) = 0;
  // CChildFrame::RunObjectCommand (window, x, y, hit kind, index): the
  // object command of a hit no methodology object took.
  virtual void runObjectCommand(MouseWindow& window, int x, int y, int hitKind, int index) = 0;
};
class DefaultMouseHost : public MouseHost {
 public:
  void moveSelectedObjects(MouseWindow& window, int dx, int dy) override;
  int hitObjectKind(MouseWindow& window, int hitKind, int index) override;
  void runObjectCommand(MouseWindow&, int, int, int, int) override {}
};
// Installs the host; null puts the default host back. The host must
// outlive its use.
void SetMouseHost(MouseHost* host);
MouseHost& CurrentMouseHost();

// The handlers. Each runs on the window's workspace made current.
void OnLButtonDown(MouseWindow& window, MouseTracker& tracker, UINT flags, POINT client);
void OnMouseMove(MouseWindow& window, UINT flags, POINT client);
void OnLButtonUp(MouseWindow& window, UINT flags, POINT client);
void OnRButtonDown(MouseWindow& window, ContextMenus& menus, UINT flags, POINT client);
void OnLButtonDblClk(MouseWindow& window, UINT flags, POINT client);
// The activation at a model point (code 0 a plain activation, 514 the UDP
// marker).
void ActivateObjectAt(MouseWindow& window, int x, int y, int code);
// The methodology object kind of a hit of the window's current page (-1
// for a kind no methodology object takes).
int HitObjectKind(MouseWindow& window, int hitKind, int index);

// The client point as a model point through the window's drawing target:
// `unsnapped` as converted, `snapped` on the 5-unit grid. False when the
// window has no target (the points are then unchanged).
bool ClientToModelPoints(HWND window, _sCww* ww, POINT client, POINT* unsnapped, POINT* snapped);

// Where an organization chart box D dropped at the point on box T goes
// (the cursor of the drop feedback): 302 refused, 320 right sibling, 321
// left sibling, 322 only subordinate, 323 and 324 first and last
// subordinate, 325 not over a box. `copy` is the Ctrl key (a copy may sit
// beside itself). The release makes the same choice.
UINT OrgChartDropCursor(const sNtree* chart, int dragged, int target, const RECT& targetRect,
                        POINT point, bool copy);
// Whether box `ancestor` is a parent, grandparent or higher of `box`. The
// walk stops after as many steps as the chart has boxes.
bool OrgChartIsAncestor(const sNtree* chart, int ancestor, int box);

// Whether (x, y) lies on the UDP marker of the box (the show-UDP-marker
// setting on, the box's activity with UDP values).
bool OnUdpMarker(int box, int x, int y);

// File-level values back to their start and the default host (tests).
void ResetMouseEditing();

}  // namespace pm::diagramwin
