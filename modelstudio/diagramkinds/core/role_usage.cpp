/*
 * Recomputes the in-use marks of a model's role dictionary and repairs broken references on the
 * way. All marks are cleared first; diagrams and activities then mark what they name directly, and
 * a last loop over the associations carries those marks on to their roles, groups and resources.
 * That loop has to come last, because the diagram scan can move associations to a placeholder role
 * and the activity scan still marks further associations.
 */
#include "modelstudio/diagramkinds/core/role_usage.h"

#include <string>

#include "modelstudio/diagramkinds/core/diagram_kinds_calls.h"
#include "procdata/core/diagram.h"
#include "procdata/geometry/role_dict.h"

namespace {

template <class List>
void ClearInUse(List& list) {
  for (long i = 0; i < list.GetCount(); ++i)
    if (list.IsValidIndex(i)) list.GetItemAt(i)->ResetInUse();
}

template <class List>
void MarkInUse(List& list, long id) {
  if (list.IsValidIndex(id)) list.GetItemAt(id)->SetInUse();
}

bool IsRoleLane(const sNet& n) { return n.inuse && (n.labflags & kNetLabelSwimLane); }

bool IsRoleLanePage(const sDiagr& d) {
  return DiagSlotInUse(d) && d.meth == kMethSwimLane && d.page && d.page->lanes_by_udf == 2;
}

// A placeholder for a missing role; its slot, -1 when none could be made.
long MakeLostRole(sModel* model) {
  CRDRoleList* roles = model->role_dict->GetRoleList();
  long id = -1;
  // AddItem picks the slot and hands it back in id. The name carries that new slot, not the
  // missing role's id, and the role's data is filled in afterwards.
  if (!roles->AddItem(CRDRoleContext(), id) || !roles->IsValidIndex(id)) return -1;
  CRDRole role;
  role.SetName("Lost Role " + std::to_string(id));
  role.SetDescription("");
  InsertRoleDataAt(model, &role, id);
  return id;
}

// Lanes of this and every later role lane page bound to the missing role,
// and associations of that role, go to its placeholder.
void Rebind(sModel* model, int fromDiagram, long missing, long placeholder) {
  // Rebinding everything at once lets one placeholder serve all: when role 7 is missing and the
  // placeholder gets slot 3, later lanes bound to 7 already read 3 when the scan reaches them.
  for (int i = fromDiagram; i < model->dgrslots; ++i) {
    const sDiagr& d = model->dgrs[i];
    if (!IsRoleLanePage(d) || !d.page->nets) continue;
    for (int k = 0; k < d.page->netslots; ++k) {
      sNet& n = d.page->nets[k];
      if (IsRoleLane(n) && n.icom == missing) n.icom = static_cast<int>(placeholder);
    }
  }
  CRDAssociationList* list = model->role_dict->GetAssociationList();
  for (long a = 0; a < list->GetCount(); ++a)
    if (list->IsValidIndex(a) && list->GetItemAt(a)->GetRoleID() == missing)
      list->GetItemAt(a)->SetRoleID(placeholder);
}

}  // namespace

void fix_orgchart_roles(sModel* model) {
  // Entries naming nothing are skipped: the list lookups would throw.
  if (!model || !model->role_dict) return;
  CRDRoleDictionary* dict = model->role_dict;
  CRDAssociationList& assocs = *dict->GetAssociationList();
  CRDRoleList& roles = *dict->GetRoleList();
  CRDRoleTypeList& groups = *dict->GetRoleTypeList();
  CRDResourceList& resources = *dict->GetResourceList();
  ClearInUse(assocs);
  ClearInUse(resources);
  ClearInUse(roles);
  ClearInUse(groups);

  for (int i = 0; model->dgrs && i < model->dgrslots; ++i) {
    const sDiagr& d = model->dgrs[i];
    if (!DiagSlotInUse(d) || !d.page) continue;
    if (d.meth == kMethOrgChart) {
      const sNtree* t = d.page->ntree;
      for (int b = 0; t && t->boxes && b < t->nboxes; ++b)
        if (t->boxes[b].rrgref >= 0) MarkInUse(assocs, t->boxes[b].rrgref);
      continue;
    }
    if (!IsRoleLanePage(d) || d.page->lane_udf < 0) continue;
    MarkInUse(groups, d.page->lane_udf);
    for (int k = 0; d.page->nets && k < d.page->netslots; ++k) {
      sNet& n = d.page->nets[k];
      if (!IsRoleLane(n) || n.icom < 0) continue;
      if (!roles.IsValidIndex(n.icom)) {
        const long missing = n.icom;
        const long placeholder = MakeLostRole(model);
        if (placeholder < 0) continue;
        // With the placeholder in the missing role's own slot, the old references are valid again.
        // Otherwise Rebind also changes this lane, so n.icom names the placeholder when it is
        // marked below.
        if (placeholder != missing) Rebind(model, i, missing, placeholder);
      }
      MarkInUse(roles, n.icom);
    }
  }

  for (int a = 0; model->acts && a < model->actslots; ++a) {
    sActiv& act = model->acts[a];
    if (!act.inuse) continue;
    for (int k = 0; act.extra && k < act.nextra; ++k) {
      const long id = static_cast<LONG>(act.extra[k]);
      if (id < 0) continue;
      if (assocs.IsValidIndex(id)) {
        MarkInUse(assocs, id);
        continue;
      }
      const int before = act.nextra;
      pm::diagramkinds::DelActRrgassoc(model, a, id);
      // A restart happens only after the list shrank or went away, so the scan comes to an end; an
      // entry that could not be removed is reported and stepped over.
      if (!act.extra || act.nextra < before) {
        k = -1;  // the list changed under the scan: start again
      } else {
        pm::diagramkinds::InternalCheckFailed("activity role entry not removed");
      }
    }
  }

  for (long i = 0; i < assocs.GetCount(); ++i) {
    if (!assocs.IsValidIndex(i) || !assocs.GetItemAt(i)->GetInUse()) continue;
    const CRDAssociation& a = *assocs.GetItemAt(i);
    MarkInUse(resources, a.GetResourceID());
    MarkInUse(roles, a.GetRoleID());
    MarkInUse(groups, a.GetRoleGroupID());
    // The association of the same role and group without a resource is marked as well: when role
    // 2, group 1, resource 5 is in use, role 2, group 1, resource -1 is marked too if it exists.
    const long plain = assocs.FindAssociation(a.GetRoleID(), a.GetRoleGroupID(), -1);
    if (plain >= 0) MarkInUse(assocs, plain);
  }
}
