#pragma once
// The release of the left button in a diagram window: the guards and the
// point conversion, the dispatch over the drawing tool and g_substate, the
// one-click creation tools (boxes, data stores, junctions, references,
// text blocks, squiggles, child diagrams) and both clicks of the arrow
// tool with the common end of every made arrow. The gestures it finishes
// are started by the press and move handlers (mouse_editing.h).
#include <functional>

#include "modelstudio/diagramwin/core/mouse_editing.h"
#include "platform/core/wintypes.h"
#include "procdata/core/diagram.h"

namespace pm::diagramwin {

// What the release calls in code not built here. Each empty entry has the
// default its comment gives.
struct ReleaseCalls {
  // The finish of drags, clicks and relinks by g_substate (window, flags,
  // exact point, snapped point, diagram kind), also the arrow-end clicks
  // of kSubIdle, for tests that script it. Default: FinishSubState
  // (drag_completion.h).
  std::function<void(MouseWindow&, UINT flags, POINT exact, POINT snapped, int kind)>
      finishSubState;
  // XVNewTextBlockHitHandler's hit operation for the window: the property
  // sheet of a new text block, its index left in g_editidx. Default: no
  // block.
  std::function<void(HWND)> newTextBlock;
  // The External Reference dialog (466) for the window; it sets g_activid
  // and g_atyp. Default: nothing chosen (g_atyp cleared).
  std::function<void(HWND)> externalReferenceDialog;
  // JunctionTypeDlg run modally: true after OK with the type (5 to 9).
  // Default: cancelled.
  std::function<bool(int* type)> junctionTypeDialog;
  // CBoxDecompositionDialog (the Activity Box Count dialog, 435) run
  // modally on the new-diagram globals. Default: no diagram is made.
  std::function<void()> boxDecompositionDialog;
  // merge_net_labels (window, link). Default: the labels stay.
  std::function<void(HWND, int link)> mergeNetLabels;
};
void SetReleaseCalls(const ReleaseCalls& calls);
const ReleaseCalls& CurrentReleaseCalls();

// CChildFrame::OnLButtonUp on a client point.
void ReleaseLeftButton(MouseWindow& window, UINT flags, POINT client);
// The release after its guards: the exact and the snapped model point and
// the diagram kind byte of the window's diagram.
void FinishRelease(MouseWindow& window, UINT flags, POINT exact, POINT snapped, int kind);
// The arrow tool's release (sub-states kSubIdle and kSubArrowFromBox to
// kSubArrowFromBorder).
void ArrowToolRelease(MouseWindow& window, POINT snapped, int kind);
// What every made or relinked arrow ends with: border ICOM codes, the
// border link given up, net labels merged, the window updated.
void FinishArrowCommon(MouseWindow& window, int link);

// Tests: default calls again.
void ResetButtonRelease();

}  // namespace pm::diagramwin

// Ends an arrow gesture after the router made or changed `link` (-1 after
// a border-link edit that made none): segment tables sorted, both end
// boxes' sides spread with "autoadj", the boxes drawn normal, idle again.
void finish_arrow_edit(_sCww* ww, int link, int sinktype, int sinkidx, int sinkstate);
// Opens or activates the decomposition of the workspace's activity box
// `box`, or prepares the new-diagram globals and asks for one.
void decompose_dab(_sCww* ww, int box);
