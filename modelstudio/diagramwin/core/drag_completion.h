#pragma once
// The release's finish of the gestures the press started, by g_substate:
// with the pointer a release at the press point is a click that toggles
// the selection of what was pressed, a release elsewhere drops it and
// repairs what depends on it (arrow ends, labels, lanes, spread box sides,
// wrapped names, organization chart nodes); arrow ends clicked in kSubIdle
// and relinks in kSubRelinkStart and kSubRelinkEnd are finished in
// relinking.h (the sub-states are named in procdata/core/edit_substates.h).
#include "modelstudio/diagramwin/core/mouse_editing.h"
#include "platform/core/wintypes.h"
#include "procdata/core/diagram.h"

namespace pm::diagramwin {

// What the finishers ask of the property pages above the diagram window:
// the organization chart's move of a subtree, the dialogs of a border
// segment and the box count of a new decomposition. Their installer hands the host over; until then
// NoCompletionDialogs answers.
class CompletionHost {
 public:
  virtual ~CompletionHost() = default;
  // COrgChart (workspace) and its MoveSubtree (source, target, placement,
  // copy): TRUE when the subtree moved.
  virtual BOOL moveOrgChartNode(_sCww* ww, long source, long target, BYTE placement, BOOL copy) = 0;
  // The "Border Arrow Editor" (420) run modally on the diagram's segment,
  // horizontal 1 or 0.
  virtual void borderArrowDialog(sDiagr* diagram, int segment, int horizontal) = 0;
  // OffPageRefDlg (500) run modally on the workspace's segment, horizontal
  // 1 or 0, owned by the window.
  virtual void offPageRefDialog(_sCww* ww, int segment, int horizontal, HWND parent) = 0;
  // CBoxDecompositionDialog (the Activity Box Count dialog, 435) run
  // modally on the new-diagram globals.
  virtual void boxDecompositionDialog() = 0;
};
// Nothing moves (FALSE) and no dialog opens (no diagram is made).
class NoCompletionDialogs : public CompletionHost {
 public:
  BOOL moveOrgChartNode(_sCww*, long, long, BYTE, BOOL) override { return FALSE; }
  void borderArrowDialog(sDiagr*, int, int) override {}
  void offPageRefDialog(_sCww*, int, int, HWND) override {}
  void boxDecompositionDialog() override {}
};
// The host is not owned; null puts NoCompletionDialogs back.
void SetCompletionHost(CompletionHost* host);
CompletionHost& CurrentCompletionHost();

// The sub-state dispatch of the release (window, mouse key flags, exact and
// snapped model point, diagram kind byte): kSubIdle with the pointer,
// tunnel or off-page tool, kSubRelinkStart to kSubBox, kSubLabelWidth and
// kSubLaneResize to kSubOrgBoxDrag; other sub-states finish nothing.
void FinishSubState(MouseWindow& window, UINT flags, POINT exact, POINT snapped, int kind);
// The drags and clicks of sub-states kSubNetLabel to kSubBox, kSubLabelWidth
// and kSubLaneResize to kSubOrgBoxDrag.
void FinishDrag(MouseWindow& window, UINT flags, POINT exact, POINT snapped);

// The drawing state a click gives an object in `state`: 1 becomes 8, every
// other state 1.
int ToggledState(int state);

}  // namespace pm::diagramwin
