#pragma once
// Marking walks over a page's segments: the queries skip segments that carry
// the visit mark (`labd` bit 7) and the stepping functions set it on what
// they return, so a walk visits each segment once. reset_cycleflags clears
// the marks of a page before the next walk. Also the call-arrow test.
#include "procdata/core/diagram.h"
#include "procdata_export.h"

PROCDATA_API int get_hconn(sPage* page, int x, int y, int prev, int group);
PROCDATA_API int get_vconn(sPage* page, int x, int y, int prev, int group);
PROCDATA_API int get_next_seg(sPage* page, int kind, int seg, int* outkind);
PROCDATA_API int get_next_source(sPage* page, int kind, int prev, int* outkind);
PROCDATA_API void reset_cycleflags(sPage* page);
// Non-zero when vertical segment `index` leaves a plain activity and ends
// open at the border below row 100 (a call arrow).
PROCDATA_API int is_call_arrow(const sModel* model, const sPage* page, int index);
// Non-zero when vertical segment `index` is a call arrow that leaves the
// bottom side of its activity's box on the page: the one arrow Split Model,
// Merge Model, the arrow's menu and the reports all take as the box's call
// arrow (a segment from another side down to the border is an output).
PROCDATA_API int is_box_call_arrow(const sModel* model, const sPage* page, int index);
