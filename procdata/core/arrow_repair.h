#pragma once
// Repairs of the arrows of one diagram page: chains of segments that end in
// mid-air or name no box (fix_dangling_links, with its damaged-arrow
// report), in-use marks and counts of links and nets, the activity order of
// an IDEF0 main diagram and the anchors of arrow labels. All but
// fix_dangling_links work on the page of g_cww.
#include "procdata/core/diagram.h"
#include "procdata_export.h"

PROCDATA_API void fix_dangling_links(sDiagr* diagram, int delete_flag);
PROCDATA_API void cleanup_cnts();
PROCDATA_API void fix_priors();
PROCDATA_API void label_repair();
// Non-zero: delete the damaged arrow; 0: it was reported (or cannot be).
PROCDATA_API int rpt_damaged_arrow(sDiagr* diagram, int link, int delete_flag);

namespace pm::procdata {

// The per-diagram arrow repair sequence of the loaders for one diagram whose
// kind is not 2: g_cww and gp_cww become the diagram's workspace (and stay
// so), its segments are sorted, the activity order and box values fixed,
// links and nets recounted (g_relink -1), labels anchored, the segments
// healed (with the diagram's window) and sorted again. A diagram without a
// workspace or page is left as it is.
PROCDATA_API void RepairDiagramSegments(sDiagr* diagram);

}  // namespace pm::procdata
