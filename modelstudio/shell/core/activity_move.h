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
#include "platform/core/wintypes.h"
#include "uiresources/string_ids.h"

struct sModel;
struct sDiagr;

namespace pm::shell {

// The record handed to the Confirm Cut and Paste dialog (confirm_cut_paste).
// The prompt of a Confirm Cut and Paste dialog that keeps its own title.
inline constexpr pm::uiresources::StringId kNoCutPastePrompt =
    pm::uiresources::StringIdOfNumber(static_cast<UINT>(-1));

struct CutPasteConfirm {
  sModel* source = nullptr;
  sModel* target = nullptr;
  pm::uiresources::StringId prompt = pm::uiresources::kStrContinueMerge;  // kNoCutPastePrompt: none
  int activity = -1;
  int sourceDiagram = -1;
  int targetDiagram = -1;
  int flags = 0;  // bit 0: between two models (template 410, else 411)
};

// What a move asks of the other parts, one host per part that answers.
// Each is handed over at start-up by the part that implements it; until
// then its default answers: nothing confirmed, nothing pasted, nothing cut,
// no window.

// The Confirm Cut and Paste dialog (confirm_cut_paste): true when confirmed.
class CutPasteConfirmHost {
 public:
  virtual ~CutPasteConfirmHost() = default;
  virtual bool confirm(const CutPasteConfirm& info) = 0;
};
class NoCutPasteConfirm : public CutPasteConfirmHost {
 public:
  bool confirm(const CutPasteConfirm&) override { return false; }
};
// The host is not owned; null puts NoCutPasteConfirm back.
void SetCutPasteConfirmHost(CutPasteConfirmHost* host);
CutPasteConfirmHost& CurrentCutPasteConfirmHost();

// The diagram editor's paste into the target diagram.
class MovePasteHost {
 public:
  virtual ~MovePasteHost() = default;
  // Whether the paste of cut activities (mode 200 or 201) onto the diagram
  // can give a box.
  virtual bool canPaste(sModel* target, int dgrid, int mode, int methodCode) = 0;
  // The paste at a logical point: the new box, -1 none.
  virtual int paste(sModel* target, int dgrid, POINT at, int mode, int methodCode, int number) = 0;
  // tunnel_border_arrows of a decomposition.
  virtual void tunnelBorderArrows(sModel* model, int dgrid) = 0;
};
// No paste: none can succeed, so nothing moves.
class NoMovePaste : public MovePasteHost {
 public:
  bool canPaste(sModel*, int, int, int) override { return false; }
  int paste(sModel*, int, POINT, int, int, int) override { return -1; }
  void tunnelBorderArrows(sModel*, int) override {}
};
// The host is not owned; null puts NoMovePaste back.
void SetMovePasteHost(MovePasteHost* host);
MovePasteHost& CurrentMovePasteHost();

// The diagram editor's cut from the source diagram.
class MoveCutHost {
 public:
  virtual ~MoveCutHost() = default;
  // The cut preparation of the box (state 8, its arrows marked) and the cut
  // of the window's selection (g_cutpaste -8).
  virtual void cutBox(sModel* model, int dgrid, int box) = 0;
  // Takes the cut back. The editor has no undo of a cut besides its Undo
  // Move copy, which a move must not replace, so by default nothing
  // happens: the move's own snapshot puts the source page back.
  virtual void undoCut(sModel*, int) {}
  // mark_subtree_pages below a decomposition.
  virtual void markSubtreePages(sModel* model, int dgrid) = 0;
};
class NoMoveCut : public MoveCutHost {
 public:
  void cutBox(sModel*, int, int) override {}
  void markSubtreePages(sModel*, int) override {}
};
// The host is not owned; null puts NoMoveCut back.
void SetMoveCutHost(MoveCutHost* host);
MoveCutHost& CurrentMoveCutHost();

// The diagram windows.
class MoveWindowHost {
 public:
  virtual ~MoveWindowHost() = default;
  // Activates the diagram's window, opening it when it has none; the
  // current model and window workspace become the diagram's.
  virtual void activateDiagram(sModel* model, int dgrid) = 0;
  // draw_obj, reconnect_moved_dab, refresh_swimlane_page and the repaint of
  // a box moved on its diagram.
  virtual void boxMoved(sModel* model, int dgrid, int box) = 0;
};
class NoMoveWindows : public MoveWindowHost {
 public:
  void activateDiagram(sModel*, int) override {}
  void boxMoved(sModel*, int, int) override {}
};
// The host is not owned; null puts NoMoveWindows back.
void SetMoveWindowHost(MoveWindowHost* host);
MoveWindowHost& CurrentMoveWindowHost();

// Puts every default of a move back.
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
