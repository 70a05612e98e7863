#pragma once
// Dividing an existing arrow's link where a new arrow branches off or joins
// it, on the current diagram of g_cww, and carrying a new arrow end at a box
// side down into the box's decomposition.
//
// A caller that splits two segments for one new arrow calls
// split_link_at(1, ...) on the first and split_link_at(0, ...) on the
// second, with no other segment made between the two; the deferred split's
// remainder is made by the second call and the second arrow's net is merged
// into the first's.
#include "procdata/core/diagram.h"

// Splits segment `seg` (kind 1 horizontal, other vertical) at (x, y);
// answers the net the split arrow's link belongs to afterwards.
int split_link_at(int defer, int kind, int seg, int x, int y);
// Completes the pending split; `keep` is the calling split's defer
// argument. Answers the recorded net, or -1 when nothing was pending.
int finish_pending_split(_sCww* ww, int keep);
// Moves the segments of from_link that follow (x, y) to to_link and points
// the link stack entries of the moved end at the chain's far end.
void move_chain_to_link(int x, int y, int from_link, int to_link);
// Side 3 to 6 (or 33 to 36, the opposite direction): makes the border arrow
// of segment `seg` at box `box` on the box's decomposition, if it has one.
void mk_decomp_border_seg(int side, int seg, int box);

namespace pm::diagramwin {

// The deferred split, consumed by finish_pending_split.
struct PendingSplit {
  int kind = 0;  // 0 none, 1 horizontal remainder, 2 vertical, 3 end split (net only)
  int net = -1;
  int link = -1;
  BYTE labd = 0;
  int aux = 0;
  int snk_conn = 0;
  int snk_actid = -1;
  int fixed = 0, cut = 0, end = 0;  // the remainder runs from cut to end on line fixed
};
const PendingSplit& CurrentPendingSplit();
// Tests: no split pending.
void ResetPendingSplit();

}  // namespace pm::diagramwin
