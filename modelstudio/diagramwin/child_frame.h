#pragma once
// The diagram window: an MDI child of the main frame bound to one window
// workspace of the process model library. It creates or takes over the
// workspace when it is made, paints through the diagram painting, zooms
// and scrolls within 16-bit scroll bars, detaches and closes itself (with a
// cap on the number of open diagram windows). CArdel2View is its client:
// the diagram is painted there and the diagram entry's window handle is
// the view's, which hands what the frame handles on to it.
#include <functional>
#include <optional>

#include "modelstudio/diagramwin/core/zoom_scroll.h"
#include "modelstudio/propframework/core/diagram_window.h"
#include "platform/core/help_id.h"
#include "platform/qt/qt_doc.h"
#include "platform/qt/qt_frame.h"
#include "procdata/core/diagram.h"
#include "procdata/core/model.h"
#include "uiresources/string_ids.h"

class QScrollBar;
class CChildFrame;

inline constexpr UINT WM_DIAGRAM_DETACH = 0x0404;
inline constexpr UINT WM_HSCROLL_MSG = WM_HSCROLL;
inline constexpr int SB_HORZ_BAR = 0;
inline constexpr int SB_VERT_BAR = 1;

// The client of a diagram window: paints the frame's diagram and passes the
// frame's messages on.
class CArdel2View : public CView {
 public:
  void OnDraw(HDC) override {}
  void OnPaint() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;
  CChildFrame* Frame() const;

 private:
  // The frame chooses the cursor and cancels a digitised arrow.
  LRESULT OnSetCursorMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnMButtonDownMessage(WPARAM wParam, LPARAM lParam);
  // The mouse messages, handed to the frame.
  LRESULT OnMouseMessage(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnLButtonDownMessage(WPARAM wParam, LPARAM lParam) {
    return OnMouseMessage(WM_LBUTTONDOWN, wParam, lParam);
  }
  LRESULT OnMouseMoveMessage(WPARAM wParam, LPARAM lParam) {
    return OnMouseMessage(WM_MOUSEMOVE, wParam, lParam);
  }
  LRESULT OnLButtonUpMessage(WPARAM wParam, LPARAM lParam) {
    return OnMouseMessage(WM_LBUTTONUP, wParam, lParam);
  }
  LRESULT OnRButtonDownMessage(WPARAM wParam, LPARAM lParam) {
    return OnMouseMessage(WM_RBUTTONDOWN, wParam, lParam);
  }
  LRESULT OnLButtonDblClkMessage(WPARAM wParam, LPARAM lParam) {
    return OnMouseMessage(WM_LBUTTONDBLCLK, wParam, lParam);
  }
};

class CChildFrame : public CMDIChildWnd, public pm::propframework::DiagramWindow {
 public:
  CChildFrame();
  ~CChildFrame() override;

  // The frame of a diagram window's handle (the view's or the frame's own).
  static CChildFrame* FromDiagramHwnd(HWND window);

  // Accessors (null / 0 / -1 without a workspace or for a bad index).
  _sCww* GetWorkspace() const { return m_pWorkspace; }
  sModel* GetModel() const;
  sDiagr* GetDiagram() const;
  sPage* GetPage() const;
  int GetDiagramKind() const;
  sDab* GetDab(int index) const;
  sTxt* GetText(int index) const;
  sNet* GetLabel(int index) const;
  int FindDabOfActivity(int activity) const;
  BOOL IsContextWindowOf(const sModel* model) const;
  BOOL ShowsDiagram(const sModel* model, int diagram) const;
  sActiv* GetActivity(int activity) const;
  void SetModified() override;
  // The window that shows the diagram (the view); the entry's handle.
  HWND DiagramHwnd() const;

  // The diagram window as hit handlers and wrappers use it.
  sModel* GetModel() override { return static_cast<const CChildFrame*>(this)->GetModel(); }
  sDiagr* GetDiagram() override { return static_cast<const CChildFrame*>(this)->GetDiagram(); }
  sPage* GetPage() override { return static_cast<const CChildFrame*>(this)->GetPage(); }
  int GetDiagramKind() override { return static_cast<const CChildFrame*>(this)->GetDiagramKind(); }
  sDab* GetDab(int index) override { return static_cast<const CChildFrame*>(this)->GetDab(index); }
  sTxt* GetText(int index) override {
    return static_cast<const CChildFrame*>(this)->GetText(index);
  }
  // The device rectangle of a box in this window (empty without the box).
  void GetDabRect(RECT& rect, int index) override;
  // Invalidation and update of the view, where the diagram is painted.
  using CWnd::InvalidateRect;
  void InvalidateRect(const RECT& rect, BOOL erase) override;
  BOOL UpdateWindow() override;

  // Message boxes of property sheets owned by the frame: the resource
  // string (with the texts inserted, a null text as empty) and only OK.
  int ReportMessage(pm::uiresources::StringId messageId, pm::platform::HelpId helpId);
  int ReportMessage(pm::uiresources::StringId messageId, const char* text,
                    pm::platform::HelpId helpId);
  int ReportMessage(pm::uiresources::StringId messageId, const char* text1, const char* text2,
                    pm::platform::HelpId helpId);
  // The property sheet of the diagram (node tree or diagram background).
  int OpenDiagramProperties();
  // The property sheet of the activity's box on the page at a start page;
  // 0 when the page has no box of it.
  int OpenActivitySheet(int activity, int startPage);
  // The methodology object of the diagram kind takes the object (0: none).
  int DispatchHit(int diagramKind, int objectKind, int startPage, int index, POINT point);

  // Zoom and scrolling.
  void SetZoom(int percent);
  void ApplyZoom(int mode);
  void ZoomToBorder();
  void FitPage();
  void FitDrawing();
  BOOL IsZoomRectMode() const { return m_zoomRect != 0; }
  void SetScrollRangePos(int bar, int minimum, int maximum, int position);
  // The bar's range and position as the scroll bar holds them.
  void GetScrollBar(int bar, int* minimum, int* maximum, int* position) const;
  int ScrollHTo(_sCww* ww, int x);
  int ScrollVTo(_sCww* ww, int y);
  int ScaleHThumb(_sCww* ww, int thumb);
  int ScaleVThumb(_sCww* ww, int thumb);
  int ScrollFactorH(_sCww* ww, int* minimum, int* maximum);
  int ScrollFactorV(_sCww* ww, int* minimum, int* maximum);
  void OnHScroll(int code, int thumb);
  void OnVScroll(int code, int thumb);

  // Window-level handlers.
  void OnClose() override;
  // Destroyed without a detach: the diagram forgets the window.
  void PostNcDestroy() override;
  LRESULT OnDetachWorkspace();
  bool WorkspaceKept() const;
  void OnMButtonDown(POINT point);
  // The mouse handlers (client points, key-state flags); the decisions are
  // those of modelstudio/diagramwin/core/mouse_editing.h.
  void OnLButtonDown(UINT flags, POINT point);
  void OnMouseMove(UINT flags, POINT point);
  void OnLButtonUp(UINT flags, POINT point);
  void OnRButtonDown(UINT flags, POINT point);
  void OnLButtonDblClk(UINT flags, POINT point);
  void ActivateObjectAt(int x, int y, int code);
  POINT GetContextPoint() const { return m_contextPoint; }
  void SetContextPoint(POINT point) { m_contextPoint = point; }
  void SetZoomRectMode(BOOL on) { m_zoomRect = on ? 1 : 0; }
  // The cursor for the client area (cursor id; 0 the standard arrow).
  BOOL OnSetCursor(bool inClient);
  void Paint();
  void FinishCommand(bool invalidate);
  BOOL ClientToModel(POINT* point);
  // The command set of the window (child_frame_commands.cpp): TRUE when the
  // id is one of its commands (and the update or command was handled).
  BOOL OnDiagramCommand(UINT id, int code, CCmdUI* ui);
  // The object command sent when no hit handler took a hit; its result.
  int RunObjectCommand(int x, int y, int hitKind, int index);
  // An organization chart box gets a sibling on its left or right.
  void AddSibling(bool left);

  BOOL OnCmdMsg(UINT id, int code, CCmdUI* ui) override;
  // The command set of OnDiagramCommand, one named handler per command.
  const pm::platform::ui::MessageMap* GetMessageMap() const override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // Entries of the model in use that have a window.
  static int CountModelWindows(const sModel* model);
  void CloseOldestWindow();
  static int OpenWindowCount();
  // Class-wide state back to the start (tests).
  static void ResetClassState();
  // Whether the class background of window kind 0..2 was installed.
  static bool BackgroundBrushSet(int kind);
  // Makes the frame (CreateDiagramFrame) for the window kinds' Open.
  bool CreateDiagramFrameFor(UINT iconId) { return CreateDiagramFrame(iconId); }

 protected:
  // Makes the child in the main frame with its view and bars, then runs the
  // creation of the workspace; false when either fails.
  bool CreateDiagramFrame(UINT iconId);
  // The creation of the workspace (WM_CREATE); -1 on failure.
  virtual int OnCreateDiagram();
  // The MDI activation's part every diagram window shares.
  void ActivateDiagram(BOOL activate, CWnd* activated, bool decomposition);

 private:
  void UpdateScrollBars();
  int ClientExtent(int bar) const;

  _sCww* m_pWorkspace = nullptr;
  int m_zoomRect = 0;
  POINT m_contextPoint{};
  bool m_ownsWorkspace = false;
  HWND m_hShown = nullptr;  // the handle the diagram entry was given
  QScrollBar* m_bars[2] = {nullptr, nullptr};
};

namespace pm::diagramwin {

// What the frame asks of the parts around it: a copy of a diagram page
// (the model files) and the painted rectangle of a box (drawing). The
// window part hands its host over at start-up; without one
// DefaultDiagramWindowHost answers.
class DiagramWindowHost {
 public:
  virtual ~DiagramWindowHost() = default;
  // A copy of the diagram page under the name; its diagram index, or -1
  // when nothing was copied.
  virtual int copyDiagram(sModel* model, int diagram, const char* name) = 0;
  // The box with its shadow and texts in device units, as it is painted;
  // nullopt leaves the frame to the box's own rectangle at the window's
  // scale and origin.
  virtual std::optional<RECT> paintedDabRect(sModel* model, HWND window, int box) = 0;
};
// No copy (-1), the box's own rectangle.
class DefaultDiagramWindowHost : public DiagramWindowHost {
 public:
  int copyDiagram(sModel*, int, const char*) override { return -1; }
  std::optional<RECT> paintedDabRect(sModel*, HWND, int) override { return std::nullopt; }
};
// The host is not owned; null puts the default back.
void SetDiagramWindowHost(DiagramWindowHost* host);
DiagramWindowHost& CurrentDiagramWindowHost();

}  // namespace pm::diagramwin
