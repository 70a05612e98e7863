// The helpers of the merge engine: entity merge maps, repository-id copy,
// IDEF3 box numbers, the text merge, and the install of the merge calls.
#include "base/basicutil/string_functions.h"
#include "modelstudio/arrows/core/model_edits.h"
#include "modelstudio/modelfiles/core/diagram_copy.h"
#include "modelstudio/modelfiles/core/model_merge.h"
#include "modelstudio/propframework/core/activity_wrapper_calls.h"
#include "procdata/core/heap.h"

namespace pm::modelfiles {
namespace {

NoMergeStages g_noStages;
MergeStageHost* g_stages = &g_noStages;

bool Regular(const sEnt& e) { return !e.xvonly && !e.generated; }
bool Regular(const sEA& a) { return !a.xvonly && !a.generated; }
bool SameId(const PtUCObjectId* a, const PtUCObjectId* b) { return a && b && *a == *b; }
// Entities and attributes of no data model have no id from one: two without
// an id are the same by their names.
bool SameIdOrNone(const PtUCObjectId* a, const PtUCObjectId* b) {
  return (!a && !b) || SameId(a, b);
}
bool SameText(const char* a, const char* b) { return bstrcmp(a, b) == 0; }
int DataModelsInUse(const sModel* m) { return m->extrecs ? m->nextrecs : 0; }
bool Linked(const sModel* m) { return m->nextrecs > 0; }
const sEnt* EntityAt(const sModel* m, int index) {
  return m->ents && index >= 0 && index < m->entslots ? &m->ents[index] : nullptr;
}
// An entity of no data model matches only one of no data model.
bool SameDataModel(const IndexMap& dataModels, int source, int target) {
  if (source == -1 || target == -1) return source == target;
  if (dataModels.empty()) return true;
  return source >= 0 && source < static_cast<int>(dataModels.size()) &&
         dataModels[static_cast<std::size_t>(source)] == target;
}

}  // namespace

void SetMergeStageHost(MergeStageHost* host) { g_stages = host ? host : &g_noStages; }
MergeStageHost& CurrentMergeStageHost() { return *g_stages; }

int build_entity_merge_maps(sModel* t, sModel* s, pm::shell::EntityMergeMaps* maps) {
  if (!maps || !t || !s) return 0;
  *maps = {};
  int result = 1;
  std::vector<int>& dm = maps->dataModels;
  if (DataModelsInUse(s) > 0) {
    dm.assign(static_cast<std::size_t>(s->nextrecs), -1);
    for (int i = 0; i < s->nextrecs; ++i)
      if (s->extrecs[i].qnid)
        dm[static_cast<std::size_t>(i)] = find_tvmodel(t, *s->extrecs[i].qnid);
  }
  const IndexMap dataModels(dm.begin(), dm.end());
  const bool eitherLinked = Linked(s) || Linked(t);
  if (CountSlotsInUse(s->ents, s->entslots) == 0 || CountSlotsInUse(t->ents, t->entslots) == 0)
    return result;
  std::vector<int>& em = maps->entities;
  em.assign(static_cast<std::size_t>(s->entslots), -1);
  for (int i = 0; i < s->entslots; ++i) {
    const sEnt& se = s->ents[i];
    if (!SlotInUse(se)) continue;
    int found = -1;
    if (Regular(se)) {
      result = 0;
      for (int k = 0; k < t->entslots && found < 0; ++k) {
        const sEnt& te = t->ents[k];
        const bool ids = se.tvsrc == -1 ? SameIdOrNone(se.tvid, te.tvid) : SameId(se.tvid, te.tvid);
        if (SlotInUse(te) && Regular(te) && SameDataModel(dataModels, se.tvsrc, te.tvsrc) && ids &&
            SameText(se.name, te.name))
          found = k;
      }
      if (found >= 0) {
        result = 1;
      } else if (!eitherLinked) {
        return result;  // no attribute map; the remaining slots stay -1
      }
    } else {
      for (int k = 0; k < t->entslots && found < 0; ++k) {
        const sEnt& te = t->ents[k];
        if (SlotInUse(te) && !Regular(te) && SameText(se.name, te.name)) found = k;
      }
    }
    em[static_cast<std::size_t>(i)] = found;
  }
  if (!result && !eitherLinked) return result;
  std::vector<int>& am = maps->attributes;
  am.assign(static_cast<std::size_t>(s->attslots), -1);
  for (int i = 0; i < s->attslots; ++i) {
    const sEA& sa = s->atts[i];
    if (!SlotInUse(sa)) continue;
    const sEnt* sEntity = EntityAt(s, sa.ent);
    int found = -1;
    if (Regular(sa) && sEntity && Regular(*sEntity)) {
      result = 0;
      const auto ids = sEntity->tvsrc == -1 ? SameIdOrNone : SameId;
      for (int k = 0; k < t->attslots && found < 0; ++k) {
        const sEA& ta = t->atts[k];
        const sEnt* tEntity = EntityAt(t, ta.ent);
        if (SlotInUse(ta) && tEntity && Regular(ta) && Regular(*tEntity) &&
            SameDataModel(dataModels, sEntity->tvsrc, tEntity->tvsrc) && ids(sa.tvid, ta.tvid) &&
            ids(sEntity->tvid, tEntity->tvid) && SameText(sa.name, ta.name) &&
            SameText(sa.parentname, ta.parentname))
          found = k;
      }
      if (found >= 0) {
        result = 1;
      } else if (!eitherLinked) {
        return result;
      }
    } else {
      // The target's entity at the source attribute's entity index must be
      // regular too; an index beyond the target's table does not count as a match.
      const sEnt* atIndex = EntityAt(t, sa.ent);
      const int owner = sa.ent >= 0 && sa.ent < static_cast<int>(em.size())
                            ? em[static_cast<std::size_t>(sa.ent)]
                            : -1;
      for (int k = 0; k < t->attslots && found < 0 && atIndex && Regular(*atIndex) && owner >= 0;
           ++k) {
        const sEA& ta = t->atts[k];
        if (SlotInUse(ta) && Regular(ta) && ta.ent == owner && SameText(sa.name, ta.name) &&
            SameText(sa.parentname, ta.parentname))
          found = k;
      }
    }
    am[static_cast<std::size_t>(i)] = found;
  }
  return result;
}

void copy_repository_id(const ZQIDHashMap& targetIds, const PtUCObjectId* source,
                        PtUCObjectId** target, int overwrite) {
  if (!source || !target || (*target && !overwrite) || targetIds.CheckMapForID(source)) return;
  if (*target)
    **target = *source;
  else
    *target = new PtUCObjectId(*source);
}

PtUCObjectId* new_repository_id(const ZQIDHashMap& targetIds, const PtUCObjectId* source) {
  if (!source || targetIds.CheckMapForID(source)) return nullptr;
  return new PtUCObjectId(*source);
}

int i3_boxnum_in_use(sModel* m, int number, int activity) {
  for (int d = 0; m && m->dgrs && d < m->dgrslots; ++d) {
    const sDiagr& dg = m->dgrs[d];
    if (!DiagSlotInUse(dg) || !dg.page || (dg.meth != kMethIdef3 && dg.meth != kMethSwimLane))
      continue;
    const sPage* p = dg.page;
    for (int b = 0; p->dabs && b < p->dabslots; ++b)
      if (p->dabs[b].inuse && p->dabs[b].boxnum == number && p->dabs[b].actid != activity) return 1;
  }
  return 0;
}

char* merge_text(char* target, const char* source, int overwrite) {
  if (!source || (target && !overwrite)) return target;
  farzfree(target);
  return CopyStr(source);
}

int EngineDictionaryMerge::buildEntityMaps(sModel* target, sModel* source,
                                           pm::shell::EntityMergeMaps* maps) {
  return build_entity_merge_maps(target, source, maps);
}
int EngineDictionaryMerge::mergeModel(sModel* target, sModel* source, int activity, int dataUsage,
                                      pm::shell::EntityMergeMaps* maps) {
  return static_cast<int>(merge_model(target, source, activity, dataUsage, maps));
}

}  // namespace pm::modelfiles
