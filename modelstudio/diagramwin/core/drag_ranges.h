#pragma once
// The range a dragged segment of the current diagram (g_cww) may move in,
// kept in g_dragrange1 (lower limit) and g_dragrange2 (upper limit): between
// the far ends of the segments attached to its line and inside the boxes
// whose sides its line touches. And the two handles of an arrow's label box.

// Mode 0: the range of horizontal segment `segment` (the other arguments
// unused). Modes 1 (leftward from x) and 2 (rightward) are the walk along
// row y over the segments of net group `group`.
void hseg_drag_range(int segment, int x, int y, int group, int mode);
// The same for a vertical segment, walking column x (mode 1 upward from y,
// mode 2 downward).
void vseg_drag_range(int segment, int x, int y, int group, int mode);
// A press at x on the label box of `net`: 11 moves the label (g_substate
// kSubNetLabel); 9 changes its width at the nearer side, x put on that side
// (kSubLabelWidth); -1 for the net of the current source.
int label_box_hit(int net, int* x);
// Moves the point just outside the nearest side of the net's label box (the
// start of the label's squiggle); nothing for the net of the current source
// or an empty label box.
void clamp_squiggle_start(int net, int* x, int* y);
