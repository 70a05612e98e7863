#pragma once
// The release's finish of the gestures the press started, by g_substate:
// with the pointer a release at the press point is a click that toggles
// the selection of what was pressed, a release elsewhere drops it and
// repairs what depends on it (arrow ends, labels, lanes, spread box sides,
// wrapped names, organization chart nodes); arrow ends clicked in kSubIdle
// and relinks in kSubRelinkStart and kSubRelinkEnd are finished in
// relinking.h (the sub-states are named in procdata/core/edit_substates.h).
#include <functional>

#include "modelstudio/diagramwin/core/mouse_editing.h"
#include "platform/core/wintypes.h"
#include "procdata/core/diagram.h"

namespace pm::diagramwin {

// What the finishers call in subsystems above the diagram window. Each
// empty entry has the default its comment gives.
struct CompletionCalls {
  // COrgChart (workspace) and its MoveSubtree (source, target, placement,
  // copy). Default: nothing moves (FALSE).
  std::function<BOOL(_sCww*, long source, long target, BYTE placement, BOOL copy)> moveOrgChartNode;
  // The "Border Arrow Editor" (420) run modally on the diagram's segment,
  // horizontal 1 or 0. Default: nothing opens.
  std::function<void(sDiagr*, int segment, int horizontal)> borderArrowDialog;
  // OffPageRefDlg (500) run modally on the workspace's segment, horizontal
  // 1 or 0, owned by the window. Default: nothing opens.
  std::function<void(_sCww*, int segment, int horizontal, HWND parent)> offPageRefDialog;
};
void SetCompletionCalls(const CompletionCalls& calls);
const CompletionCalls& CurrentCompletionCalls();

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

// Tests: default calls again.
void ResetCompletionCalls();

}  // namespace pm::diagramwin
