#pragma once
// The arrow and lane label layer: every net label of the current page with
// its text (the arrow's name, or a lane's role or UDP value), a lane's
// picture, the layout of a label whose text changed, the selection
// inversion and the squiggle; and the two lookups other code shares.
#include "platform/core/wintypes.h"
#include "procdata/core/diagram.h"

class DrawAt;

// The label text, owned by the model or the role dictionary (not freed by
// the caller; a role name stays valid until the next call), or null.
const char* get_net_name(_sCww* ww, long net);
// The lane's bitmap id, or -1.
long get_lane_bitmap(_sCww* ww, long net);
void paint_net_labels(HDC dc, int unused, DrawAt* target);
