#pragma once
// The mouse handlers' window, tracker and context menus on a diagram
// window, its main frame and the platform's tracker rectangles.
#include "modelstudio/diagramwin/core/mouse_editing.h"

class CChildFrame;

namespace pm::diagramwin {

class FrameMouseWindow : public MouseWindow {
 public:
  explicit FrameMouseWindow(CChildFrame& frame) : frame_(frame) {}
  HWND Handle() override;
  _sCww* Workspace() override;
  bool IsActiveChild() override;
  bool Activate() override;
  bool MainFrameActive() override;
  bool ZoomRectMode() override;
  void SetZoomRectMode(bool on) override;
  void Focus() override;
  void Update() override;
  RECT ClientRect() override;
  void ScrollTo(int x, int y) override;
  void SetZoom(int percent) override;
  void SetContextPoint(POINT client) override;
  POINT ClientToScreen(POINT client) override;
  int DispatchHit(int diagramKind, int objectKind, int code, int index, POINT point) override;

 private:
  CChildFrame& frame_;
};

// The tracker rectangles on the frame's view.
class FrameTracker : public MouseTracker {
 public:
  explicit FrameTracker(CChildFrame& frame) : frame_(frame) {}
  bool TrackRubberBand(POINT start, RECT* rect) override;
  RECT TrackDragRect(const RECT& rect, const RECT& bounds, POINT start) override;

 private:
  CChildFrame& frame_;
};

// The main frame's context menus, shown for the frame.
class FrameContextMenus : public ContextMenus {
 public:
  explicit FrameContextMenus(CChildFrame& frame) : frame_(frame) {}
  void Enable(UINT menu, pm::uiresources::CommandId item, bool enabled) override;
  void Check(UINT menu, pm::uiresources::CommandId item, bool checked) override;
  void Replace(UINT menu, pm::uiresources::CommandId item, pm::uiresources::CommandId newItem,
               const std::string& text) override;
  void Show(UINT menu, int diagramKind, bool mergeFlag, POINT screen) override;

 private:
  CChildFrame& frame_;
};

}  // namespace pm::diagramwin
