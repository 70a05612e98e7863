#pragma once
// Selection state of the current diagram (g_cww): the rubber-band
// selection, the spreading of a link's highlight along its branching arrow,
// the return of every highlight to normal, which segment ends meet at a
// point, the direction tests of the drawing code and the list of points
// entered during a gesture.
//
// State bytes: links, segments and net labels 1 normal, 3 highlighted (a
// segment holding 2 counts as 3); boxes and text blocks 1 normal, 8
// selected; 0 a free slot.
#include "platform/core/wintypes.h"
#include "procdata/core/diagram.h"

// Toggles the state of every object of the chosen kinds (flags 0 or 1)
// inside the rectangle; a link toggles once however many of its segments lie
// inside. Nothing without a workspace or a window, or on a node tree.
void toggle_select_in_rect(int boxes, int hsegs, int vsegs, int labels, int texts, RECT* rect);
// Gives the links of the same branching arrow that meet `link` at its
// junctions the state 3 (highlight) or 1.
void hilite_joined_links(HWND window, int link, int state);
// Every highlight back to normal but the object named (kind 0 box, 1 and 2
// segment, 3 and 4 net label, 5 text block, -1 none).
void reset_hilites(HWND window, int kind, int index, int mode);
// Bit 1: another segment starts at (x, y); bit 2: another ends there.
int seg_ends_at_point(int x, int y, int kind, int segment);
// The same, leaving out highlighted segments, and the given segment unless
// state is 1.
int unmarked_seg_ends_at_point(int x, int y, int kind, int segment, int state);
// 1 when the horizontal segment's first end is not left of its second.
int hseg_runs_left(int segment);
// 2 when the vertical segment's first end is not above its second.
int vseg_runs_up(int segment);
// Appends a point to g_digstkx / g_digstky; a full list (64) keeps it out.
void push_digit_point(int x, int y);
