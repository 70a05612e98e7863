#pragma once
// The release of the left button in a diagram window: the guards and the
// point conversion, the dispatch over the drawing tool and g_substate, the
// one-click creation tools (boxes, data stores, junctions, references,
// text blocks, squiggles, child diagrams) and both clicks of the arrow
// tool with the common end of every made arrow. The gestures it finishes
// are started by the press and move handlers (mouse_editing.h).

#include "modelstudio/diagramwin/core/mouse_editing.h"
#include "platform/core/wintypes.h"
#include "procdata/core/diagram.h"

namespace pm::diagramwin {

// What the release asks of the diagram window's part: the dialogs of the
// reference and junction tools and the clean-up of a finished arrow's
// labels. The window part hands its host over; until then
// DefaultReleaseHost answers.
class ReleaseHost {
 public:
  virtual ~ReleaseHost() = default;
  // The finish of drags, clicks and relinks by g_substate (window, flags,
  // exact point, snapped point, diagram kind), also the arrow-end clicks of
  // kSubIdle: true when the host finished it (tests script it), false runs
  // FinishSubState (drag_completion.h).
  virtual bool finishSubState(MouseWindow& window, UINT flags, POINT exact, POINT snapped,
                              int kind) = 0;
  // The External Reference dialog (466) for the window; it sets g_activid
  // and g_atyp.
  virtual void externalReferenceDialog(HWND window) = 0;
  // JunctionTypeDlg run modally: true after OK with the type (5 to 9).
  virtual bool junctionTypeDialog(int* type) = 0;
  // merge_net_labels (window, link).
  virtual void mergeNetLabels(HWND window, int link) = 0;
};
// FinishSubState, nothing chosen (g_atyp cleared), the junction dialog
// cancelled, the labels left as they are.
class DefaultReleaseHost : public ReleaseHost {
 public:
  bool finishSubState(MouseWindow&, UINT, POINT, POINT, int) override { return false; }
  void externalReferenceDialog(HWND) override;
  bool junctionTypeDialog(int*) override { return false; }
  void mergeNetLabels(HWND, int) override {}
};
// The host is not owned; null puts DefaultReleaseHost back.
void SetReleaseHost(ReleaseHost* host);
ReleaseHost& CurrentReleaseHost();

// The text tool's click on an empty place (the methodology objects):
// XVNewTextBlockHitHandler's hit operation for the window, the property
// sheet of a new text block, its index left in g_editidx. Until a host is
// handed over no block is made.
class TextBlockHost {
 public:
  virtual ~TextBlockHost() = default;
  virtual void newTextBlock(HWND window) = 0;
};
class NoTextBlocks : public TextBlockHost {
 public:
  void newTextBlock(HWND) override {}
};
// The host is not owned; null puts NoTextBlocks back.
void SetTextBlockHost(TextBlockHost* host);
TextBlockHost& CurrentTextBlockHost();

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

// Tests: the default hosts again.
void ResetButtonRelease();

}  // namespace pm::diagramwin

// Ends an arrow gesture after the router made or changed `link` (-1 after
// a border-link edit that made none): segment tables sorted, both end
// boxes' sides spread with "autoadj", the boxes drawn normal, idle again.
void finish_arrow_edit(_sCww* ww, int link, int sinktype, int sinkidx, int sinkstate);
// Opens or activates the decomposition of the workspace's activity box
// `box`, or prepares the new-diagram globals and asks for one.
void decompose_dab(_sCww* ww, int box);
