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
