#pragma once
// Link stack entries (g_lkstk) that keep a moved box's arrows attached: the
// box-move code pushes each link before the move and adjusts or pops the
// entry after it; the router then lays the stacked links out again.
#include "platform/core/wintypes.h"

// Link stack entry of a link whose box is about to move (mode 0) or has
// moved (mode 1; kind 1 its source end moved, 2 its sink end): -1 the link
// is already stacked, 0 nothing to do (a lone open stub, or mode 1 with an
// empty stack), 1 pushed or adjusted.
int push_link_stack(int link, int mode, int kind);

// A link that a box now covers, or one of a moved box's that now runs
// through a box, queued to be routed anew between its ends (kind 0): as
// mode 0 above, but a lone open stub is queued too, since the router lays
// a border end out as well as a box end. -1 already stacked, 0 no segment
// or a lane separator (border to border), 1 pushed.
int queue_link_for_reroute(int link);
