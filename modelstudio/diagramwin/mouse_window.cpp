/*
 * Carries mouse input from the Windows-style view messages to the Qt-free mouse code and gives
 * that code its access to the frame. CArdel2View unpacks the message and calls the matching
 * CChildFrame handler, which wraps the frame in short-lived adapters and calls the function of the
 * same name in pm::diagramwin. That function works back through the adapters to scroll, zoom,
 * track rectangles and show context menus. Where the view or main frame is missing, the adapters
 * that look for it do nothing or return a neutral value.
 */
#include "modelstudio/diagramwin/mouse_window.h"

#include <QApplication>
#include <QWidget>

#include "modelstudio/diagramwin/child_frame.h"
#include "modelstudio/shell/main_frame.h"
#include "platform/core/messages.h"
#include "platform/qt/qt_app.h"
#include "platform/qt/qt_menu.h"
#include "platform/qt/qt_rect_tracker.h"
#include "procdata/core/globals.h"

namespace pm::diagramwin {

namespace {
CMainFrame* MainFrame() { return dynamic_cast<CMainFrame*>(AfxGetMainWnd()); }
}  // namespace

HWND FrameMouseWindow::Handle() { return frame_.DiagramHwnd(); }
_sCww* FrameMouseWindow::Workspace() { return frame_.GetWorkspace(); }

bool FrameMouseWindow::IsActiveChild() {
  CMDIFrameWnd* main = frame_.GetMDIFrame();
  return main != nullptr && main->MDIGetActive() == &frame_;
}

// The result comes from asking the main frame again, so it is true only if this frame really is
// the active child after the request.
bool FrameMouseWindow::Activate() {
  frame_.MDIActivate();
  return IsActiveChild();
}

bool FrameMouseWindow::MainFrameActive() {
  CMainFrame* main = MainFrame();
  if (main == nullptr || main->GetWidget() == nullptr) return false;
  // No active window of the program: the application is inactive, which
  // g_premoff tells; a dialog of the program is another active window.
  const QWidget* active = QApplication::activeWindow();
  // window() gives the top-level widget that holds the main frame, which is what activeWindow
  // reports; comparing with the frame's widget itself could fail if that were nested in another.
  return active == nullptr || active == main->GetWidget()->window();
}

bool FrameMouseWindow::ZoomRectMode() { return frame_.IsZoomRectMode() != FALSE; }
void FrameMouseWindow::SetZoomRectMode(bool on) { frame_.SetZoomRectMode(on ? TRUE : FALSE); }

// Focus is set only if the view lacks it, which spares needless focus changes on repeated clicks.
void FrameMouseWindow::Focus() {
  CView* view = frame_.GetView();
  if (view != nullptr && ::GetFocus() != view->m_hWnd) view->SetFocus();
}

void FrameMouseWindow::Update() {
  if (CView* view = frame_.GetView()) view->UpdateWindow();
}

// Without a view the rectangle is all zeros, so callers have to cope with an empty client area.
RECT FrameMouseWindow::ClientRect() {
  RECT r{};
  if (CView* view = frame_.GetView()) view->GetClientRect(&r);
  return r;
}

void FrameMouseWindow::ScrollTo(int x, int y) {
  _sCww* ww = frame_.GetWorkspace();
  frame_.ScrollHTo(ww, x);
  frame_.ScrollVTo(ww, y);
}

void FrameMouseWindow::SetZoom(int percent) { frame_.SetZoom(percent); }
void FrameMouseWindow::SetContextPoint(POINT client) { frame_.SetContextPoint(client); }

// Without a view the point comes back unconverted, still in client coordinates.
POINT FrameMouseWindow::ClientToScreen(POINT client) {
  if (CView* view = frame_.GetView()) view->ClientToScreen(&client);
  return client;
}

int FrameMouseWindow::DispatchHit(int diagramKind, int objectKind, int code, int index,
                                  POINT point) {
  return frame_.DispatchHit(diagramKind, objectKind, code, index, point);
}

// Blocks until the band is finished. The TRUE allows pulling it up or to the left of the start as
// well. The rectangle is written only on success, so after false the caller's value is unchanged.
bool FrameTracker::TrackRubberBand(POINT start, RECT* rect) {
  CView* view = frame_.GetView();
  CRectTracker tracker;
  if (view == nullptr || !tracker.TrackRubberBand(view, start, TRUE)) return false;
  if (rect != nullptr) *rect = tracker.m_rect;
  return true;
}

// The outcome is read from the tracker's rectangle, not from what Track returns. With no view
// there can be no drag, and the given rectangle comes back as it was.
RECT FrameTracker::TrackDragRect(const RECT& rect, const RECT& bounds, POINT start) {
  CView* view = frame_.GetView();
  if (view == nullptr) return rect;
  XVDragRect tracker(&rect, CRectTracker::hatchedBorder | CRectTracker::hatchInside, &bounds,
                     nullptr);
  tracker.Track(view, start, FALSE, nullptr);
  return tracker.m_rect;
}

namespace {
// Null when there is no main frame or it has no such menu, so callers test the result before use.
CMenu* Menu(UINT id) {
  CMainFrame* main = MainFrame();
  return main != nullptr ? main->GetContextMenu(id) : nullptr;
}
}  // namespace

void FrameContextMenus::Enable(UINT menu, pm::uiresources::CommandId item, bool enabled) {
  if (CMenu* m = Menu(menu))
    m->EnableMenuItem(NumberOf(item), MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

void FrameContextMenus::Check(UINT menu, pm::uiresources::CommandId item, bool checked) {
  if (CMenu* m = Menu(menu))
    m->CheckMenuItem(NumberOf(item), MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

// Replacing also changes the item's id. After A has been replaced by B, a second request for A
// finds nothing and returns, so repeating it is harmless; to bring A back, B has to be named as
// the item to replace.
void FrameContextMenus::Replace(UINT menu, pm::uiresources::CommandId item,
                                pm::uiresources::CommandId newItem, const std::string& text) {
  CMenu* m = Menu(menu);
  if (m == nullptr || m->GetMenuState(NumberOf(item), MF_BYCOMMAND) == kMenuItemMissing) return;
  m->ModifyMenu(NumberOf(item), MF_BYCOMMAND | MF_STRING, NumberOf(newItem), text.c_str());
}

// The menu id selects the main frame's routine for it. Kind and merge are passed only to the
// routines that take them: merge matters for 25116 and 25122 alone, and kind is dropped for 25124,
// 25130 and the default. An id not listed is shown as a plain menu under that same id.
void FrameContextMenus::Show(UINT menu, int kind, bool merge, POINT p) {
  CMainFrame* main = MainFrame();
  if (main == nullptr) return;
  CWnd* owner = &frame_;
  const BOOL m = merge ? TRUE : FALSE;
  switch (menu) {
    case 25116:
      main->ShowActivityMenu(kind, m, p.x, p.y, owner);
      break;
    case 25117:
      main->ShowExternalMenu(kind, p.x, p.y, owner);
      break;
    case 25118:
      main->ShowDataStoreMenu(kind, p.x, p.y, owner);
      break;
    case 25119:
      main->ShowJunctionMenu(kind, p.x, p.y, owner);
      break;
    case 25120:
      main->ShowArrowMenu(kind, p.x, p.y, owner);
      break;
    case 25122:
      main->ShowCallArrowMenu(kind, m, p.x, p.y, owner);
      break;
    case 25124:
      main->ShowReducedActivityMenu(p.x, p.y, owner);
      break;
    case 25130:
      main->ShowOrgBoxMenu(p.x, p.y, owner);
      break;
    default:
      main->ShowPlainMenu(menu, p.x, p.y, owner);
      break;
  }
}

}  // namespace pm::diagramwin

// --- CChildFrame's mouse handlers -----------------------------------------------

using pm::diagramwin::FrameContextMenus;
using pm::diagramwin::FrameMouseWindow;
using pm::diagramwin::FrameTracker;

// The adapters live for this one message, so nothing stored in them would last until the next move
// or button release. The pm::diagramwin qualifier is needed: inside this class the bare name would
// find the member function itself.
void CChildFrame::OnLButtonDown(UINT flags, POINT point) {
  FrameMouseWindow window(*this);
  FrameTracker tracker(*this);
  pm::diagramwin::OnLButtonDown(window, tracker, flags, point);
}

void CChildFrame::OnMouseMove(UINT flags, POINT point) {
  FrameMouseWindow window(*this);
  pm::diagramwin::OnMouseMove(window, flags, point);
}

void CChildFrame::OnLButtonUp(UINT flags, POINT point) {
  FrameMouseWindow window(*this);
  pm::diagramwin::OnLButtonUp(window, flags, point);
}

void CChildFrame::OnRButtonDown(UINT flags, POINT point) {
  FrameMouseWindow window(*this);
  FrameContextMenus menus(*this);
  pm::diagramwin::OnRButtonDown(window, menus, flags, point);
}

void CChildFrame::OnLButtonDblClk(UINT flags, POINT point) {
  FrameMouseWindow window(*this);
  pm::diagramwin::OnLButtonDblClk(window, flags, point);
}

void CChildFrame::ActivateObjectAt(int x, int y, int code) {
  FrameMouseWindow window(*this);
  pm::diagramwin::ActivateObjectAt(window, x, y, code);
}

LRESULT CArdel2View::OnMouseMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  CChildFrame* frame = Frame();
  if (frame == nullptr) return 0;
  // The halves of lParam are signed. While the mouse is captured it can lie left of or above the
  // client area: a low word of 0xFFFB must become -5, and without the cast to short it would be
  // 65531.
  const POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  const UINT flags = static_cast<UINT>(wParam);
  switch (message) {
    case WM_LBUTTONDOWN:
      frame->OnLButtonDown(flags, point);
      break;
    case WM_MOUSEMOVE:
      frame->OnMouseMove(flags, point);
      break;
    case WM_LBUTTONUP:
      frame->OnLButtonUp(flags, point);
      break;
    case WM_RBUTTONDOWN:
      frame->OnRButtonDown(flags, point);
      break;
    case WM_LBUTTONDBLCLK:
      frame->OnLButtonDblClk(flags, point);
      break;
    default:
      break;
  }
  // The result is 0 for unlisted messages too, as it is when the view has no frame.
  return 0;
}
