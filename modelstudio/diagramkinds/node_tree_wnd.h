#pragma once
// The diagram window of node tree and organization chart diagrams (window
// kind 2): a diagram window frame made on the diagram's workspace that lays
// its diagram out again whenever it becomes the active window.
#include <memory>

#include "modelstudio/diagramwin/child_frame.h"
#include "procdata/core/diagram.h"

class CXVNodeTreeWnd : public CChildFrame {
 public:
  static constexpr UINT kFrameResource = 25102;  // the diagram menu and its resources
  static constexpr UINT kIcon = 25112;

  CXVNodeTreeWnd();
  ~CXVNodeTreeWnd() override;

  // Makes the window in the main frame for the workspace's diagram, which
  // then names it as its window, and activates it; null when it could not
  // be made (the workspace is left alone). The frame owns the window.
  static CXVNodeTreeWnd* Open(CMDIFrameWnd* frame, _sCww* workspace);
  // Makes the window of the new-diagram request the caller set (g_loadflg
  // 0, g_newdiagtype 2): its creation makes the diagram entry, its page and
  // its node tree, whose workspace becomes current; then activates it. Null
  // when it could not be made.
  static CXVNodeTreeWnd* OpenNew(CMDIFrameWnd* frame);

  // Activation: the editing of the previous diagram window ends, this
  // window's workspace becomes current, the edit state is reset and the
  // tree is laid out and repainted.
  void OnMDIActivate(BOOL activate, CWnd* activated, CWnd* deactivated) override;
};
