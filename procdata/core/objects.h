#pragma once
// Object records of a model: finding a slot or growing a table for a new
// activity, ICOM, link, net or text note, the small companions of an object
// (notes, costs, branch log, data-usage tables), and deleting activities,
// ICOMs and diagrams with what they take along. Tables never shrink or
// compact here; a deleted object leaves a free slot.
//
// Names of activities of kind 2 and 3 are borrowed: they point at the name
// of the ICOM or entity the activity stands for and are never freed through
// the activity (neither by zq_del_activ nor by free_model). Whoever fills such
// an activity points its name at the ICOM's or entity's name.
#include "procdata/core/diagram.h"
#include "procdata_export.h"

PROCDATA_API int new_activ(sModel* model);
PROCDATA_API int new_icom(sModel* model);
// net: an index, -1 for a new net, -2 for none.
PROCDATA_API int new_link(sDiagr* diagram, int net);
PROCDATA_API int new_net(sDiagr* diagram);
PROCDATA_API int new_txt(sDiagr* diagram);
PROCDATA_API sNotes* new_notes();
PROCDATA_API sNotes* free_notes(sNotes* notes);
PROCDATA_API int set_actcost(sModel* model, int actid, int ccent, double cost);
PROCDATA_API void add_to_branch_log(sModel* model, const sBrlog* entry);
PROCDATA_API void extend_assoc_table(sModel* model);
PROCDATA_API void extend_crud_table(sModel* model);
PROCDATA_API void extend_irun_table(sModel* model);
PROCDATA_API void zq_del_activ(sModel* model, int actid);
PROCDATA_API void zq_free_icom(sModel* model, int icom);
PROCDATA_API void del_diagri(sModel* model, int index);
PROCDATA_API void reset_unused_activities(sModel* model);
// Sets the kind byte; kinds 2 and 3 borrow the name of the ICOM or entity
// at xref, the others own theirs, and a change of kind keeps that straight
// (no name freed twice or lost).
PROCDATA_API void set_activ_kind(sModel* model, sActiv* activity, int kind);
// After an ICOM's or an entity's name text was replaced (the old one freed),
// points the activities that borrow it (kinds 2 and 3) at the new text.
PROCDATA_API void follow_borrowed_name(sModel* model, const char* oldText, const char* newText);
PROCDATA_API void SetBoxType(const sDiagr* diagram, sActiv* activity, int dfd);
PROCDATA_API void chgpnet(_sCww* ww, int from, int to);
PROCDATA_API void subslink(int from, int to);
PROCDATA_API void resolve_status(char* status);
PROCDATA_API void free_status(char* status);

namespace pm::procdata {
// Frees the page's text notes (the viewpoint and purpose sentinels only
// cleared) and the note array.
void FreePageNotes(sPage* page);
// Frees the lane records of the page's nets and the net array.
void FreePageNets(const sModel* model, sPage* page);
// Frees an activity's owned contents (not the borrowed name of kinds 2 and 3,
// not its repository id).
void FreeActivityContents(sModel* model, sActiv& act);
}  // namespace pm::procdata
