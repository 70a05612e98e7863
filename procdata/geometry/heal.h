#pragma once
// Segment healing: after every arrow edit the segments of the page of g_cww
// are brought back to their normal form (no zero-length pieces, no
// collinear pieces where one would do, no nodes where one link passes, no
// pieces against the flow, no dead ends).
#include "platform/core/wintypes.h"
#include "procdata_export.h"

PROCDATA_API void heal_segs(HWND window);
