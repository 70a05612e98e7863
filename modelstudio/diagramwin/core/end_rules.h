#pragma once
// The rules for arrow ends on the current diagram (g_cww): which side of a
// box a point takes, whether a box may take another arrow as a junction,
// whether that side may be an end of the arrow being drawn or reconnected
// in the diagram kind, and whether the current source and sink (the end
// globals) may form an arrow at all. A refusal shows nothing: the caller
// cancels the pick.
//
// Side codes: 3 left, 4 top, 5 right, 6 bottom; border codes 23 left,
// 24 top, 25 right, 26 bottom.

// The side of box `box` toward (x, y), by the box's diagonals: a point on
// the falling diagonal counts as top or right, on the rising one as left or
// top.
int dab_side_toward(int box, int x, int y);
// 0 when the box has two or more incoming and outgoing segments (links
// other than g_relink), 1 with two or more outgoing and one incoming, 2 with
// two or more incoming and one outgoing, 3 otherwise: bit 0 allows another
// outgoing arrow at a junction, bit 1 another incoming one.
int dab_fan_state(int box);
// The side of box `box` that the point takes for the end being picked
// (g_substate kSubIdle or kSubRelinkStart the source, kSubRelinkEnd or
// kSubArrowFromBox to kSubArrowFromBorder the sink), the point moved onto
// it; -1 refused. With no arrow end being picked (not the arrow tool, and
// no relink): 9 for a left or right side (g_substate kSubBoxResizeSide),
// 10 for a top or bottom one (kSubBoxResizeTopBottom), the point unchanged.
int dab_side_at_point(int box, int* x, int* y);
// 1 when the current source and sink may not form an arrow, else 0.
int arrow_ends_refused();

namespace pm::diagramwin {
// The side of a rectangle (left, top, right, bottom) toward (x, y) by its
// diagonals, as dab_side_toward.
int SideToward(const int rect[4], int x, int y);
}  // namespace pm::diagramwin
