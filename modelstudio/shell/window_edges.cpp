/*
 * Reads or changes one value of a window's rectangle, in screen coordinates or in those of the
 * parent's client area. Both edge functions fetch the rectangle the same way; the setter then
 * alters one value and moves the window to the result.
 */
#include "modelstudio/shell/window_edges.h"

#include "modelstudio/shell/core/zoom_rules.h"
#include "platform/qt/qt_window.h"

namespace {

bool WindowRect(HWND window, BOOL clientRelative, RECT* rect) {
  CWnd* wnd = CWnd::FromHandle(window);
  if (!wnd) return false;
  if (clientRelative) {
    get_window_rect_in_parent(window, rect);
  } else {
    wnd->GetWindowRect(rect);
  }
  return true;
}

}  // namespace

void get_window_rect_in_parent(HWND window, RECT* rect) {
  CWnd* wnd = CWnd::FromHandle(window);
  if (!wnd || !rect) return;
  wnd->GetWindowRect(rect);
  // Without a parent the rectangle stays in screen coordinates.
  if (CWnd* parent = wnd->GetParent()) parent->ScreenToClient(rect);
}

LONG get_window_edge(HWND window, UINT selector, BOOL clientRelative) {
  RECT r{};
  if (!window || !WindowRect(window, clientRelative, &r)) return -1;
  return pm::shell::RectEdge(r, selector);
}

void set_window_edge(HWND window, UINT selector, BOOL clientRelative, LONG value, BOOL repaint) {
  RECT r{};
  if (!window || !WindowRect(window, clientRelative, &r)) return;
  if (!pm::shell::SetRectEdge(r, selector, value)) return;
  // Moving a child takes its parent's client coordinates, a top-level
  // window the screen's.
  CWnd* wnd = CWnd::FromHandle(window);
  // With clientRelative set the rectangle is already the parent's; a second conversion would shift
  // the child.
  if (!clientRelative && wnd->GetParent()) wnd->GetParent()->ScreenToClient(&r);
  wnd->MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top, repaint);
}
