/*
 * Passes calls of the model life cycle on to optional hooks, the role dictionary and the diagram
 * lookups. Each hook wrapper tests its pointer first: with no hook set the call does nothing, or
 * answers 1 where a result is due. The dictionary calls make, strip and delete the object held in
 * the model's role_dict.
 */
#include "procdata/core/lifecycle_links.h"

#include "procdata/core/data_usage.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/geometry/hooks.h"
#include "procdata/geometry/role_bitmap.h"
#include "procdata/geometry/role_dict.h"

namespace pm::procdata::links {

int WriteDefaultSectProfileString(const char* name, const char* value) {
  return write_default_sect_profile_string ? write_default_sect_profile_string(name, value) : 1;
}
BYTE GetAppArrowWidth() { return get_app_arrow_width ? get_app_arrow_width() : 1; }
void InvalidModeldef(HWND window) {
  if (invalid_modeldef) invalid_modeldef(window);
}
void DelSwimlane(sDiagr* diagram, long segment) {
  if (del_swimlane) del_swimlane(diagram, segment);
}
void UpdateSwimlaneLocs(sDiagr* diagram) {
  if (update_swimlane_locs) update_swimlane_locs(diagram);
}
void DelDiagUpdate(sModel* model, long diagram) {
  if (del_diag_update) del_diag_update(model, diagram);
}
void DelModelFromDockExplorer(sModel* model) {
  if (del_model_from_dock_explorer) del_model_from_dock_explorer(model);
}
void UtilmoddataQnblk1(sModel* model) {
  if (utilmoddata_qnblk1) utilmoddata_qnblk1(model);
}

CRDRoleDictionary* NewRoleDictionary(sModel* model) {
  // The model keeps the dictionary as a plain pointer and deletes it in free_model.
  auto* dict = new CRDRoleDictionary();
  // The association list is tied to its model here, before the caller gets the dictionary; storing
  // it in role_dict is left to the caller.
  dict->GetAssociationList()->SetModel(model);
  return dict;
}

void FixNullBmpList(sModel* model) { fix_null_bmp_list(model); }

void DelRoledictQnids(sModel* model) {
  // The iterators move pos on, so it goes back to -1 before each of the five walks; otherwise the
  // next list would start where the last one ended.
  long pos = -1;
  while (CRDBitmapImage* item = GetNextBitmap(model, &pos)) item->DeleteQuillonId();
  pos = -1;
  while (CRDRoleType* item = GetNextRoleType(model, &pos)) item->DeleteQuillonId();
  pos = -1;
  while (CRDRole* item = GetNextRole(model, &pos)) item->DeleteQuillonId();
  pos = -1;
  while (CRDResource* item = GetNextResource(model, &pos)) item->DeleteQuillonId();
  pos = -1;
  while (CRDAssociation* item = GetNextRRGAssoc(model, &pos)) item->DeleteQuillonId();
}

void DeleteRoleDictionary(sModel* model) {
  delete model->role_dict;
  // Cleared so that a second call deletes null, which does nothing, and later tests of role_dict
  // see that it is gone.
  model->role_dict = nullptr;
}

int IsUsedUdf(sModel* model, int udf) { return isused_udf(model, udf); }

int DgrOfActid(const sModel* model, int actid) { return tc_get_dgr_of_actid(model, actid); }

int ContextDgrid(const sModel* model) { return get_context_dgrid(model); }

}  // namespace pm::procdata::links
