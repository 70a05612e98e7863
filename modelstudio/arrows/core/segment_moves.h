#pragma once
// Moving an arrow segment of the current page (g_cww) to another row or
// column while its arrow stays connected: the segments of its net that run
// on in line through junctions move along, the segments meeting it at
// bends and junctions are stretched, the labels carried by moved segments
// follow, and the changed areas are repainted through the hooks. A moved
// lane separator also repaints the lanes above and below it and re-fits
// the page's boxes.
//
// While g_spreading is set, moved segments keep the in-use mark 0x80 and
// moved ends 0x20 (end 1) and 0x40 (end 2) for the spreading pass, and a
// later move leaves what they mark alone.
//
// The moves leave the segment tables unsorted (but for a moved separator);
// sorting is the caller's business.
#include "platform/core/wintypes.h"

inline constexpr BYTE kSegWalkMark = 0x10;
inline constexpr BYTE kSegSpreadMoved = 0x80;
inline constexpr BYTE kSegSpreadEnd1 = 0x20;
inline constexpr BYTE kSegSpreadEnd2 = 0x40;

// Moves horizontal segment `segment` (whose row before the move is old_y)
// to new_y (clamped to the page).
void move_hseg_to(HWND window, int segment, int old_y, int new_y);
// Moves vertical segment `segment` from column old_x to new_x.
void move_vseg_to(HWND window, int segment, int old_x, int new_x);
// Clear the walk mark 0x10 of every segment of the current page.
void clear_hseg_walk_marks();
void clear_vseg_walk_marks();
// The walk: marks the segments of net `net` on row y (column x) that end
// at the point x (y) with an end order below 1. Mode 0 marks those whose
// order there is `code` and whose link is `link` (any link for code -1);
// mode 1 marks junction ends (order -1) and follows the row (column) on
// and the segments of the other direction at their far ends.
void mark_hseg_chain(int x, int y, int net, int mode, int code, int link);
void mark_vseg_chain(int x, int y, int net, int mode, int code, int link);
// 1 when a horizontal segment on row y (vertical on column x), of the link
// (any link when link is below 0), has its end 1 (end 0) or end 2 (end 1)
// at the point with order 0, or, for link -1, order -1.
int hseg_joint_at(int x, int y, int link, int end);
int vseg_joint_at(int x, int y, int link, int end);
