#pragma once
// The three scans of one diagram's page that the arrow and consistency
// reports stand on: the arrow ends (what each end of each segment meets:
// a box side, a data store, a reference or the border), the arrow
// relations at the junction points of segments (branch, join, rename),
// and the consistency check that writes the report lines of a diagram's
// problems. Each scan locks the diagram's workspace (gp_pww, g_pww) and,
// for the segment queries of the current window, g_cww, for its own
// duration and puts them back on every way out.
#include "platform/core/wintypes.h"
#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"

// End codes of scan_arrow_ends.
inline constexpr int kEndInput = 3;
inline constexpr int kEndControl = 4;
inline constexpr int kEndOutput = 5;
inline constexpr int kEndMechanism = 6;
inline constexpr int kEndCallArrow = 7;
inline constexpr int kEndIntoDataStore = 8;
inline constexpr int kEndFromDataStore = 9;
inline constexpr int kEndIntoReference = 10;
inline constexpr int kEndFromReference = 11;
inline constexpr int kEndBorderInput = 23;
inline constexpr int kEndBorderControl = 24;
inline constexpr int kEndBorderOutput = 25;
inline constexpr int kEndBorderMechanism = 26;
inline constexpr int kEndTunnelInput = 33;
inline constexpr int kEndTunnelControl = 34;
inline constexpr int kEndTunnelOutput = 35;
inline constexpr int kEndTunnelMechanism = 36;

// Relation codes of scan_arrow_relations.
inline constexpr int kRelationBranch = 1;
inline constexpr int kRelationJoin = 2;
inline constexpr int kRelationRename = 7;

// The number of the next group of related arrows; the diagram walks set
// it to 0 when they start.
extern int g_arrow_relation_group;
// The consistency check's switches (1 at start-up): activities without
// control arrows, without output arrows, unnamed junctions, unnamed IDEF3
// arrows.
extern BYTE g_consistency_options[4];

using ArrowEndFn = void (*)(void* context, int object, int arrow, int code);
using ArrowRelationFn = void (*)(void* context, int group, int first, int second, int kind);
// The text is a new heap text that the callee takes over.
using ConsistencyEmitFn = void (*)(void* context, char* text);

void scan_arrow_ends(sDiagr* diagram, void* context, ArrowEndFn callback);
void scan_arrow_relations(sDiagr* diagram, void* context, ArrowRelationFn callback);
void cons_check_diagram(sDiagr* diagram, void* context, ConsistencyEmitFn emit);
void cons_diagram_heading(sDiagr* diagram, void* context, ConsistencyEmitFn emit);
void cons_report_loose_end(sDiagr* diagram, const sModel* model, int arrow, int* headingFlag,
                           void* context, ConsistencyEmitFn emit);

namespace pm::reports {

// The diagram's workspace made the locked one (gp_pww, g_pww) for a scan;
// a diagram without a window gets a workspace of this object's own. The
// previous workspaces come back when it goes.
class LockedDiagram {
 public:
  explicit LockedDiagram(sDiagr* diagram);
  ~LockedDiagram();
  LockedDiagram(const LockedDiagram&) = delete;
  LockedDiagram& operator=(const LockedDiagram&) = delete;
  _sCww* Workspace() const { return g_pww; }
  sPage* Page() const { return g_pww ? g_pww->page : nullptr; }

 private:
  _sCww own_{};
  _sCww* keptParent_;
  _sCww* keptLocked_;
};

// g_cww set to the locked workspace while the current window's segment
// queries run; put back when it goes.
class CurrentIsLocked {
 public:
  CurrentIsLocked();
  ~CurrentIsLocked();
  CurrentIsLocked(const CurrentIsLocked&) = delete;
  CurrentIsLocked& operator=(const CurrentIsLocked&) = delete;

 private:
  _sCww* kept_;
};

// The model arrow of a segment's link (link, page arrow, model arrow), -1
// when a step is missing.
int SegmentArrow(const sPage* page, int link);
// Index of the diagram record in its model, -1 when it is none of them.
int DiagramIndex(const sDiagr* diagram);

}  // namespace pm::reports
