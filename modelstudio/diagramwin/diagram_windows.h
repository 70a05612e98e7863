#pragma once
// The diagram windows of context diagrams (window kind 0) and of
// decompositions (kind 1): each is made and shown maximised when it is
// constructed, with its own icon, and on MDI activation ends the edit of
// the window being left, makes its workspace the current one, points the
// model explorer at its diagram and adapts the palettes and zoom combo.
#include <vector>
#include "modelstudio/diagramwin/child_frame.h"

#include "modelstudio/diagramwin/core/mouse_editing.h"
#include "modelstudio/dictionaries/core/shared_names.h"
#include "modelstudio/shell/file_commands_ui.h"
#include "modelstudio/shell/interaction_install.h"
#include "modelstudio/shell/main_frame.h"

class CXVContextWnd : public CChildFrame {
 public:
  // Makes the window for the load flag and new-diagram globals the caller
  // set; the main frame owns it. Null when it could not be made.
  static CXVContextWnd* Open();
  void OnMDIActivate(BOOL activate, CWnd* activated, CWnd* deactivated) override;
};

class CXVDecompWnd : public CChildFrame {
 public:
  static CXVDecompWnd* Open();
  void OnMDIActivate(BOOL activate, CWnd* activated, CWnd* deactivated) override;
};

namespace pm::diagramwin {
// The mouse handlers' host in a diagram window: a hit no methodology object
// took runs the frame's object command of its kind.
class DiagramMouseHost : public DefaultMouseHost {
 public:
  void runObjectCommand(MouseWindow& window, int x, int y, int hitKind, int index) override;
};

// The active MDI child of the main frame when it is a diagram window.
CChildFrame* ActiveDiagramFrame();

// The zoom combo's commands on the active child frame.
class FrameZoom : public pm::shell::DiagramZoomHost {
 public:
  void setZoomPercent(CMDIChildWnd* child, int percent) override;
  void zoomToBorder(CMDIChildWnd* child) override;
  void zoomToDiagram(CMDIChildWnd* child) override;
  void zoomToSheet(CMDIChildWnd* child) override;
};

// File Open's active window: its workspace made current, every highlight off.
class FileOpenActivation : public pm::shell::FileOpenHost {
 public:
  void activateChild(CMDIChildWnd* child) override;
};

// The diagram tree's side of the windows: an opened item activates its
// diagram's window, a renamed page repaints the window's footer; the renames
// themselves are the model utilities'.
class DiagramTreeWindows : public pm::shell::ModelUtilityDgrInteraction {
 public:
  void activateObject(HWND window, int objectKind) override;
  void invalidFrameFooter(HWND window) override;
};

// The dictionaries' diagram lists sorted with the diagram keys.
class DiagramSortedLists : public pm::dictionaries::NoDictionaryListPartners {
 public:
  void sortDiagrams(sModel* model, std::vector<int>* indexes) override;
};

// File New's context diagram in a context window of its own, with the main
// frame and the explorer following.
class ContextWindowNewModel final : public pm::shell::FrameNewModel {
 public:
  HWND openContextWindow(sModel* model) override;
};

// The start-up install of the diagram window: the shell's call tables that open,
// zoom, activate and name diagram windows, and the diagram view.
void InstallDiagramWindow();

// An object of a diagram window opens through the methodology object of the
// window's diagram kind: 1 the activity's box (`activity`), 19 the model
// (swim lane diagrams as IDEF3), 18 the node tree, 0 the diagram.
void ActivateObject(HWND window, int kind, int activity);
}  // namespace pm::diagramwin
