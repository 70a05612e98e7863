#pragma once
// Re-attaching the border segment of a border arrow being edited.

namespace pm::arrows {

// Border segment bsi (horizontal or vertical) gets its first or second end
// at `along` on the box (order, the box's activity, border mark cleared),
// the box's decomposition gets the matching border arrow (side code), and
// the segment moves to row or column `level` with what hangs on it.
void ReattachBorderSegToBox(int bsi, bool horizontal, bool first_end, int along, int level,
                            int order, int box, int side);
// Border segment bsi of border link bl (g_bordersegtype tells its table)
// ends at a junction: the split's parent net goes into bl's, the end takes
// `along` with order -1 and loses its border mark, and the segment moves
// to `lane`.
void ReattachBorderSegToJunction(int split_net, int bl, int bsi, bool first_end, int along,
                                 int lane);

}  // namespace pm::arrows
