#pragma once
// The arrow router: lays out the segment path of a new arrow, or of an
// arrow whose end is being reconnected, on the page of g_cww once both ends
// are known. An end is a box side (kind 0, state 3 left, 4 top, 5 right,
// 6 bottom), a point on a horizontal (1) or vertical (2) segment of an
// existing arrow, or a border (kind = state = index = 23 left, 24 top,
// 25 right, 26 bottom). It answers the link that carries the new segments,
// -1 on failure.
#include "platform/core/wintypes.h"

struct sNlink;

// The end points of the routing in progress (and the last one), shared with
// every case function.
extern int s_sourcex;
extern int s_sourcey;
extern int s_sinkx;
extern int s_sinky;

int route_arrow(HWND window, int srcidx, int srckind, int srcstate, int snkidx, int snkkind,
                int snkstate, int srcx, int srcy, int snkx, int snky, BYTE width, int sidechoice);

// The current arrow type g_arrtyp from a link's type byte, unless its high
// four bits are all set.
void set_arrtyp_from_link(const sNlink* link);

namespace pm::arrows {
// Tests: the end points back to 0.
void ResetRouterState();
}  // namespace pm::arrows
