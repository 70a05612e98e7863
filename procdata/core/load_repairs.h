#pragma once
// Repairs after loading: the model-level repairs that loaders run on a
// freshly read model (free slots, old object kinds and box types, repeated
// numbers and boxes, restored call arrows, arrow types of old files) and the
// load sequence that runs them in order after the body has been read.
#include "procdata/core/diagram.h"
#include "procdata_export.h"

// Restored call arrows and dangling links of every diagram with a drawing,
// the parent diagram of every node tree; may leave a damaged-arrow report in
// the print text buffer. Always 1.
PROCDATA_API int post_load_model4(sModel* model);
// Files below revision 65: IDEF3 and swim-lane arrow types of old files.
PROCDATA_API void update_arrow_types(sModel* model, short revision);
// Zeroes every free activity and ICOM slot and recounts nacts and nicoms.
PROCDATA_API void clean_free_actsarrs(sModel* model);
// Files below revision 69: box types derived from kinds and the diagrams
// that show the records.
PROCDATA_API void set_byBoxTypes(sModel* model, short revision);
// Gives a record shown twice on one diagram a record of its own, and every
// data store or external master without a number its next number.
PROCDATA_API void fix_dsext_nums(sModel* model);
PROCDATA_API void fix_restored_call_arrows(sModel* model, int diagram);
PROCDATA_API void fix_dfd_labds(sDiagr* diagram);

namespace pm::procdata {

// Splits repeated non-activity boxes of one diagram (the first step of
// fix_dsext_nums).
PROCDATA_API void split_dup_boxes(sModel* model, int diagram);

// Gives every diagram in use a zero-filled window workspace on its page
// (scale from the page's zoom) and clears every diagram's window, as loaders
// do before the segment repairs. A diagram that already has one keeps it.
PROCDATA_API void CreateLoadWorkspaces(sModel* model);

// Whose load sequence runs: the library's own loader deletes orphan
// diagrams silently and discards the damaged-arrow report; the main
// program's runs every model-level step, reports orphans (and may be told
// to keep them) and leaves the report in the print text buffer for itself.
enum class LoadSequence { kLibrary, kMainProgram };

// The repairs after the body of a file of the given revision was read, in
// their order: 1, also when the user kept orphan diagrams (the model is
// still opened with them); 0 only without a model. The model becomes current (gp_cm) but is
// not linked into the model list; g_cww, gp_cww and g_loadflg end cleared.
// Files below revision 63 (read by the older reader) get only the arrow
// types of old files.
PROCDATA_API int RunLoadRepairs(sModel* model, short revision, LoadSequence sequence);
// The library's sequence; the default repairs of LoadModelFile.
PROCDATA_API int LibraryLoadRepairs(sModel* model, short revision);

}  // namespace pm::procdata
