#pragma once
// Moving an activity (with its decomposition, when it has one) to the place
// of another activity: within one IDEF0 diagram its box moves; to another
// diagram of the model, or into a diagram of another open model, the
// activity is cut from its box and pasted beside the target box by the
// diagram editor's cut and paste. The activity tree's drag and drop decides
// what may go where and calls MoveActivity at the drop.
//
// A move happens whole or not at all: before the source diagram is touched
// the paste is asked whether it can succeed, and a paste that still gives no
// box puts the source diagram back as it was.
#include <functional>

#include "platform/core/wintypes.h"

struct sModel;
struct sDiagr;

namespace pm::shell {

// The record handed to the Confirm Cut and Paste dialog (confirm_cut_paste).
struct CutPasteConfirm {
  sModel* source = nullptr;
  sModel* target = nullptr;
  UINT prompt = 13015;  // "Continue with merge?"
  int activity = -1;
  int sourceDiagram = -1;
  int targetDiagram = -1;
  int flags = 0;  // bit 0: between two models (template 410, else 411)
};

// The diagram editor's share of a move, built elsewhere.
struct ActivityMoveCalls {
  // confirm_cut_paste: true when confirmed. Default: not confirmed.
  std::function<bool(const CutPasteConfirm&)> confirm;
  // Whether the paste of cut activities (mode 200 or 201) onto the diagram
  // can give a box. Default: no, so nothing moves until the paste exists.
  std::function<bool(sModel* target, int dgrid, int mode, int methodCode)> canPaste;
  // The paste at a logical point: the new box, -1 none. Default -1.
  std::function<int(sModel* target, int dgrid, POINT at, int mode, int methodCode, int number)>
      paste;
  // The cut preparation of the box (state 8, its arrows marked) and the cut
  // of the window's selection (g_cutpaste -8); undoCut takes it back.
  std::function<void(sModel*, int dgrid, int box)> cutBox;
  std::function<void(sModel*, int dgrid)> undoCut;
  // Activates the diagram's window, opening it when it has none; the
  // current model and window workspace become the diagram's.
  std::function<void(sModel*, int dgrid)> activateDiagram;
  // draw_obj, reconnect_moved_dab, refresh_swimlane_page and the repaint of
  // a box moved on its diagram.
  std::function<void(sModel*, int dgrid, int box)> boxMoved;
  // tunnel_border_arrows of a decomposition; mark_subtree_pages below one.
  std::function<void(sModel*, int dgrid)> tunnelBorderArrows;
  std::function<void(sModel*, int dgrid)> markSubtreePages;
};
void SetActivityMoveCalls(const ActivityMoveCalls& calls);
const ActivityMoveCalls& CurrentActivityMoveCalls();
void ResetActivityMove();

// The methodology code of a paste: methodology + 1 for IDEF0, DFD and IDEF3,
// 3 for swim lane.
int PasteMethodCode(BYTE meth);

// Where the moved box lands beside box t of the diagram: for t 0 half of
// that box's left and top, else midway between the bottom-right corner of
// box t - 1 and the top-left corner of box t.
POINT PastePoint(const sDiagr* diagram, int box);

struct ActivityMove {
  sModel* sourceModel = nullptr;
  int activity = -1;         // the dragged activity
  bool hasChildren = false;  // it moves with its decomposition
  sModel* targetModel = nullptr;
  int targetActivity = -1;     // the activity dropped on
  bool keepSourceBox = false;  // the drag record's indicator
};

struct ActivityMoveResult {
  bool moved = false;
  int activity = -1;  // the moved activity in the model it ended in
};

// Carries out the drop (confirmation, then the move). Nothing changes when
// the confirmation is refused or the paste cannot succeed.
ActivityMoveResult MoveActivity(const ActivityMove& move);

}  // namespace pm::shell
