#pragma once
// The arrow and lane label layer: every net label of the current page with
// its text (the arrow's name, or a lane's role or UDP value), a lane's
// picture, the layout of a label whose text changed, the selection
// inversion and the squiggle; and the two lookups other code shares.
#include <string>

#include "platform/core/wintypes.h"
#include "procdata/core/diagram.h"
#include "procdata/core/drawtxt.h"

class DrawAt;

// The label text, owned by the model or the role dictionary (not freed by
// the caller; a role name stays valid until the next call), or null.
const char* get_net_name(_sCww* ww, long net);
// The lane's bitmap id, or -1.
long get_lane_bitmap(_sCww* ww, long net);
void paint_net_labels(HDC dc, int unused, DrawAt* target);
// The layout bit of a net's label, its font selected into dc: an arrow
// label at least three characters wide breaks a word wider than itself at
// its edge; a lane's caption, and a label given next to no width, keep
// their words whole.
int LabelBreaks(HDC dc, const sPage* page, const sNet& net);
// Lays the net's label text out into *r as a label marked for layout is
// (mode 1 or 2 of drawtxt, r its rectangle, maybe widened by the caller):
// its words whole; when one is wider than an arrow label, broken at the
// label's own width instead, so that the next layout gives the same lines.
void lay_net_label(HDC dc, HFONT font, const std::string& text, const sPage* page, const sNet& net,
                   RECT* r, int align, int mode, DrawAt* target);
