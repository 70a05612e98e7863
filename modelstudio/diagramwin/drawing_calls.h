#pragma once
// What the editor core and the arrow upkeep ask of diagram drawing, filled
// with drawing's own routines at start-up (the program calls this; drawing
// lies below both and cannot name them): the highlight and unhighlight
// calls, the highlight rectangle and text block repaint of the editor, the
// rubber band and drag range take-down of cancel_edit, and the rectangle,
// box and label lookups of the arrow upkeep.
#include "modelstudio/diagramwin/core/edit_state.h"
#include "modelstudio/diagramwin/core/editor_calls.h"

namespace pm::diagramwin {

// The editor's host in the program: drawing's highlight routines, the main
// frame's drawing tool (the pointer without a main frame) and the box
// number test it is given (none: no number counts as used). The rest keeps
// the core's defaults.
class DiagramEditorHost : public DefaultEditorHost {
 public:
  using BoxnumInUse = int (*)(sModel* model, int number, int activity);
  explicit DiagramEditorHost(BoxnumInUse boxnumInUse = nullptr) : boxnumInUse_(boxnumInUse) {}

  void hiliteLink(HWND window, int link, int state) override;
  void unhiliteNets(HWND window, int keep, int mode) override;
  void unhiliteTxts(HWND window, int keep, int mode) override;
  void unhiliteDabs(HWND window, int keep, int mode) override;
  void unhiliteSegs(HWND window, int kind, int keep) override;
  int hiliteRect(HWND window, int mode, const RECT* rect) override;
  void invalidTxt(HWND window, int block) override;
  int i3BoxnumInUse(sModel* model, int number, int activity) override;
  pm::uiresources::CommandId currentTool() override;

 private:
  BoxnumInUse boxnumInUse_;
};

// cancel_edit's clean-up in a diagram window: drawing's rubber band and
// segment drag erased, the box's arrow ends stretched, the current swim-lane
// diagram's lanes refreshed and the window updated.
class DiagramEditCleanupHost : public EditCleanupHost {
 public:
  void eraseRubberBand(HWND window) override;
  void eraseDragRange(HWND window) override;
  void stretchBoxArrowEnds(HWND window) override;
  void refreshLanes(HWND window) override;
  void updateWindow(HWND window) override;
};

// Installs the clean-up host and drawing's arrow upkeep calls.
void InstallDrawingCalls();

}  // namespace pm::diagramwin
