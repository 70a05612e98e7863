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

// Gives the diagram in use at slot its window workspace as loaders do (see
// CreateLoadWorkspaces): the workspace becomes pending (gp_cww, g_cww null)
// and the page's scroll range goes into the scroll globals.
PROCDATA_API void CreateLoadWorkspace(sModel* model, int slot);

// What the main program's load asks of its caller and hands back to it.
struct MainLoadCalls {
  // The page's window: called for every page in use, last slot first, with
  // the page's workspace pending and its scroll range in the globals, before
  // the page's arrow repairs. The page keeps the workspace pending after it.
  void (*pageWindow)(sModel* model, int slot, void* context) = nullptr;
  void* context = nullptr;
  // Out: the page that was current when the model was saved (its mark is
  // cleared on every page), or -1.
  int activePage = -1;
};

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
// The model-level part of the main program's sequence with its calls, for
// any revision: the model also joins the head of the model list before the
// orphan check; cut leftovers (pages of type -6 without a page of type -5)
// go, the role dictionary's associations learn their model, revision 66
// moves resources from roles to associations, page dates get four-digit
// years and each page's window is made in the page loop. It stops after the
// page loop: post_load_model4, the tunnels of old files and the arrow types
// are the caller's next steps. Always 1 for a model.
PROCDATA_API int RunLoadRepairs(sModel* model, short revision, MainLoadCalls& calls);
// The library's sequence; the default repairs of LoadModelFile.
PROCDATA_API int LibraryLoadRepairs(sModel* model, short revision);

}  // namespace pm::procdata
