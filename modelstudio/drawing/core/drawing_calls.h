#pragma once
// Calls of the drawing code into subsystems above it, each with the least
// sensible default: the current workspace
// switch of arrow routing and its lane separator search (a host), and the
// diagram layers and highlight memory drawn by later parts of drawing.
#include "platform/core/wintypes.h"
#include "procdata/core/diagram.h"

class DrawAt;
class CActidToDgridIdx;

namespace pm::drawing {

// The workspace switch and the lane separator search of arrow routing,
// through the host the arrow code installs.
class WorkspaceHost {
 public:
  virtual ~WorkspaceHost() = default;
  virtual void activateCww() = 0;
  virtual void clearCww() = 0;
  // The horizontal segment that separates the net's lane, -1 none.
  virtual int findLaneSeparator(sPage* page, int net) = 0;
};
// activate_cww makes gp_cww the current workspace (g_cww) and its model
// current (gp_cm), nothing when gp_cww is null; clear_cww sets g_cww to
// null; no net has a lane separator.
class DefaultWorkspaceHost : public WorkspaceHost {
 public:
  void activateCww() override;
  void clearCww() override;
  int findLaneSeparator(sPage*, int) override { return -1; }
};
// Installs the host; null puts the default host back (so does
// ResetDrawingCalls). The host must outlive its use.
void SetWorkspaceHost(WorkspaceHost* host);
WorkspaceHost& CurrentWorkspaceHost();

// Through the installed host.
void activate_cww();
void clear_cww();
int find_lane_separator(sPage* page, int net);

// The layers of a diagram, the node rectangle of the highlight memory and the
// highlighted border side. Defaults draw nothing; hilite_rect and
// light_border answer 0.
struct DiagramLayers {
  void (*paint_lane_bands)(DrawAt* target) = nullptr;
  void (*draw_frame)(HDC dc, int unused, DrawAt* target) = nullptr;
  void (*paint_net_labels)(HDC dc, int unused, DrawAt* target) = nullptr;
  void (*paint_boxes)(HDC dc, int unused, DrawAt* target) = nullptr;
  void (*draw_hsegs_in_band)(HDC dc, DrawAt* target) = nullptr;
  void (*draw_vsegs_in_band)(HDC dc, DrawAt* target) = nullptr;
  void (*paint_text_blocks)(HDC dc, DrawAt* target) = nullptr;
  void (*paint_node_tree)(int layer, DrawAt* target) = nullptr;
  BOOL (*hilite_rect)(HWND window, RECT* rect, long mode) = nullptr;
  int (*light_border)(HWND window, LONG code, RECT* rect) = nullptr;
};
void SetDiagramLayers(const DiagramLayers& layers);
const DiagramLayers& CurrentDiagramLayers();

// What box drawing asks of the cost code: the cost and duration figures of
// activities for diagrams (the exchange's roll-ups), and the diagram an
// activity stands on.
class BoxFiguresHost {
 public:
  virtual ~BoxFiguresHost() = default;
  // override_flag (may be null) gets 1 when the activity's costs are
  // overridden.
  virtual double activityCost(sModel* model, int activity, int* override_flag,
                              CActidToDgridIdx* index) = 0;
  virtual double activityDuration(sModel* model, int activity, CActidToDgridIdx* index) = 0;
  // The diagram of the activity's box, -1 when it stands on none.
  virtual int actidDgr(int activity, int option) = 0;
};
// The figures of an activity without decomposition: its cost-centre sum
// times its frequency, its own duration, the override flag from its
// override bit; the diagram of the activity's box by the activity-to-
// diagram index of g_cww's model.
class DefaultBoxFigures : public BoxFiguresHost {
 public:
  double activityCost(sModel* model, int activity, int* override_flag,
                      CActidToDgridIdx* index) override;
  double activityDuration(sModel* model, int activity, CActidToDgridIdx* index) override;
  int actidDgr(int activity, int option) override;
};
// The host is not owned; null puts DefaultBoxFigures back (so does
// ResetDrawingCalls).
void SetBoxFiguresHost(BoxFiguresHost* host);
BoxFiguresHost& CurrentBoxFiguresHost();

// The repaint of a box that box drawing asks for (drawing's invalidation,
// installed with the drawing hooks).
class BoxRepaintHost {
 public:
  virtual ~BoxRepaintHost() = default;
  virtual void invalidDab(sModel* model, HWND window, int box) = 0;
};
// The whole window invalidated.
class WholeWindowRepaint : public BoxRepaintHost {
 public:
  void invalidDab(sModel* model, HWND window, int box) override;
};
// The host is not owned; null puts WholeWindowRepaint back (so does
// ResetDrawingCalls).
void SetBoxRepaintHost(BoxRepaintHost* host);
BoxRepaintHost& CurrentBoxRepaintHost();

// Through the hosts.
double activity_cost(sModel* model, int activity, int* override_flag, CActidToDgridIdx* index);
double activity_duration(sModel* model, int activity, CActidToDgridIdx* index);
int get_actid_dgr(int activity, int option);
void invalid_dab(sModel* model, HWND window, int box);

// Tests: every call table and host back to its default.
void ResetDrawingCalls();

}  // namespace pm::drawing
