#pragma once
// The MDI child window of node tree and organization chart diagrams: it
// lays its diagram out again whenever it becomes the active window. It
// stands on the platform's MDI child frame with the diagram's workspace
// until the diagram window frame exists.
#include <memory>

#include "modelstudio/propframework/core/diagram_window.h"
#include "platform/qt/qt_frame.h"
#include "procdata/core/diagram.h"

class CXVNodeTreeWnd : public CMDIChildWnd, public pm::propframework::DiagramWindow {
 public:
  static constexpr UINT kFrameResource = 25102;  // the diagram menu and its resources
  static constexpr UINT kIcon = 25112;

  explicit CXVNodeTreeWnd(_sCww* workspace);
  ~CXVNodeTreeWnd() override;

  // Makes the window in the main frame for the workspace's diagram, which
  // then names it as its window; null when it could not be made (the
  // workspace is left alone). The frame owns the window.
  static CXVNodeTreeWnd* Open(CMDIFrameWnd* frame, _sCww* workspace);

  _sCww* GetWorkspace() const { return m_pWorkspace; }

  // Activation: the editing of the previous diagram window ends, this
  // window's workspace becomes current, the edit state is reset and the
  // tree is laid out and repainted.
  void OnMDIActivate(BOOL activate, CWnd* activated, CWnd* deactivated) override;
  void PostNcDestroy() override;

  // --- the diagram window as wrappers and hit handlers use it ---
  sModel* GetModel() override;
  sDiagr* GetDiagram() override;
  sPage* GetPage() override;
  int GetDiagramKind() override;
  sDab* GetDab(int index) override;
  sTxt* GetText(int index) override;
  void GetDabRect(RECT& rect, int index) override;
  void SetModified() override;
  void InvalidateRect(const RECT& rect, BOOL erase) override;
  BOOL UpdateWindow() override;

 private:
  // Icon 25112 once the frame exists; -1 when it could not be made.
  int OnCreate(CMDIFrameWnd* frame);

  _sCww* m_pWorkspace = nullptr;
  HWND m_hFrame = nullptr;  // the handle the diagram names, kept past destruction
};
