#pragma once
// Walks over a branching arrow (the segments of one group) and the small
// repairs of its ends: which other net a side of a segment reaches, how many
// segments meet at an end, turning bends into nodes, moving an end point
// everywhere it is recorded, and clearing the marks of a multi-diagram edit.
// All work on the page of g_cww except reset_dgrs, which works on gp_cm.
#include "procdata/core/diagram.h"
#include "procdata_export.h"

// The first net other than `net` reached from the segment's source (sink)
// point, -1 when none. Sets the visit mark on every segment passed; the
// caller clears the marks with reset_cycleflags.
PROCDATA_API int backnet(int group, int net, int kind, int seg);
PROCDATA_API int fwdnet(int group, int net, int kind, int seg);
PROCDATA_API void chk_att_segs(int group, int kind, int seg, int at_sink, int* ends, int* starts);
PROCDATA_API void break_links(int x, int y, int group);
PROCDATA_API void adj_stk(int group, int x, int y, int nx, int ny);
PROCDATA_API void reset_dgrs();
