// The merge engine: the driver with its marking of what a sub-model merge
// carries along, and the stages of arrows, entities and attributes,
// activities, cost centres and costs, parent references, UDP definitions
// and values, and fonts.
#include "modelstudio/modelfiles/core/model_merge.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/basicutil/string_functions.h"
#include "modelstudio/arrows/core/lane_membership.h"
#include "modelstudio/arrows/core/model_edits.h"
#include "modelstudio/diagramkinds/core/role_usage.h"
#include "modelstudio/diagramkinds/core/search_indexes.h"
#include "modelstudio/dictionaries/core/data_usage_tables.h"
#include "modelstudio/dictionaries/core/shared_names.h"
#include "modelstudio/dictionaries/core/udp_table.h"
#include "modelstudio/proppages/core/activity_costs.h"
#include "platform/core/services.h"
#include "platform/core/warning_box.h"
#include "platform/gdi/wingdi.h"
#include "procdata/core/activity_index.h"
#include "procdata/core/data_usage.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/fonts.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_free.h"
#include "procdata/core/objects.h"
#include "procdata/core/udp.h"
#include "procdata/geometry/role_dict.h"

namespace pm::modelfiles {
namespace {

// Top bit of a record's inuse byte. A marked record still reads as in use, and masking the bit off
// restores the old value: 1 becomes 0x81 and then 1 again. The stages use it on the source to tell
// which records are to be carried along.
constexpr BYTE kMergeMark = 0x80;
// Diagram kinds of the pages a sub-model merge carries. MarkSubModel picks source pages by these
// two values, and Run uses them again to find the copied diagrams whose parent number still needs
// translating.
constexpr int kCutTop = -5;
constexpr int kCutBelow = -6;

const char* const kSourceDuplicates =
    "The source model contained duplicate Quillon IDs,\nso all its Quillon IDs are being deleted.";
const char* const kTargetDuplicates =
    "The destination model contained duplicate Quillon IDs,\nso all its Quillon IDs are being "
    "deleted.";
const char* const kRemnants =
    "Remnants of Data Usage tables were found in the current model and will be destroyed.";
const char* const kUdpMergeError = "UDP Merge Error";

// Holds the last answer of toggle_cursor so the next flip continues from it. It outlives a single
// merge, so a new merge starts from the state the previous one left.
int g_cursorState = 1;

void FlipCursor() { g_cursorState = toggle_cursor(g_cursorState); }

// Looks up a source index in a map and passes "no counterpart" through as -1. With the map {4, -1,
// 7}, index 2 gives 7, index 1 gives -1, and index -1 or 5 gives -1 as well. An empty map
// therefore answers -1 to everything, and callers need no range check of their own.
long At(const IndexMap& map, long i) {
  return i >= 0 && i < static_cast<long>(map.size()) ? map[static_cast<std::size_t>(i)] : -1;
}

// A free slot must stay 0: setting the bit there would give 0x80, which the plain inuse tests
// would take for a live record.
void Mark(BYTE& inuse) {
  if (inuse) inuse |= kMergeMark;
}

// Accepts a missing table and an index out of range, so callers can hand over references such as
// -1 without testing them first.
template <typename Record>
void MarkSlot(Record* table, int slots, int i) {
  if (table && i >= 0 && i < slots) Mark(table[i].inuse);
}

// The role dictionary's in-use marks.
template <typename List>
void ClearInUse(List* list) {
  // SetInUse below only ever adds marks, so Run clears all five lists of the source's role
  // dictionary with this before marking starts. Ids may have gaps, hence the IsValidIndex test on
  // each one.
  for (long id = 0; list && id < list->GetCount(); ++id)
    if (list->IsValidIndex(id)) list->GetItemAt(id)->ResetInUse();
}
template <typename List>
void SetInUse(List* list, long id) {
  if (list && list->IsValidIndex(id)) list->GetItemAt(id)->SetInUse();
}

// Marks the associations listed in the activity's extra array. This is only the first step:
// MarkAssociations later spreads each mark to the resource, role, role type and bitmaps behind it,
// so it has to run after the last call of this.
void MarkActivityRoles(sModel* s, const sActiv& a) {
  if (!s->role_dict || !a.inuse) return;
  for (int r = 0; a.extra && r < a.nextra; ++r)
    SetInUse(s->role_dict->GetAssociationList(), static_cast<long>(a.extra[r]));
}

// Returns a reference to the table slot itself, so callers can store a new id there or pass its
// address to copy_repository_id. The id table must exist; callers test the source's table before
// they use this on it.
PtUCObjectId*& ActId(sModel* m, int i) { return m->act_ids[i]; }
PtUCObjectId*& IcomId(sModel* m, int i) { return m->icom_ids[i]; }

// "~" in front of the name until the look-up no longer finds it.
template <typename Find>
std::string Renamed(const char* name, Find found) {
  // If the target holds both "Pay" and "~Pay", the result is "~~Pay". At least one "~" is added
  // even when the plain name is free, so callers use this only after a clash. A null name counts
  // as empty.
  std::string renamed = std::string("~") + (name ? name : "");
  while (found(renamed.c_str())) renamed.insert(0, "~");
  return renamed;
}

// A source without notes leaves the target's untouched. Otherwise the target's notes record is
// made on demand, and merge_text decides field by field, so one field can keep the target's text
// while another takes the source's.
void MergeNotes(sNotes*& target, const sNotes* source, int overwrite) {
  if (!source) return;
  if (!target) target = new_notes();
  if (!target) return;
  target->note = merge_text(target->note, source->note, overwrite);
  target->objects = merge_text(target->objects, source->objects, overwrite);
  target->facts = merge_text(target->facts, source->facts, overwrite);
  target->descr = merge_text(target->descr, source->descr, overwrite);
  target->constraints = merge_text(target->constraints, source->constraints, overwrite);
}

// The old status is freed and set to null first when overwriting, which makes the copy below
// happen. Without overwrite a source status only fills an empty target, unless fresh says that the
// record was just made. resolve_status runs in every case, also when nothing was copied.
void MergeStatus(char*& target, const char* source, int overwrite, bool fresh) {
  if (overwrite && source) {
    free_status(target);
    target = nullptr;
  }
  if ((fresh || !target) && source) target = CopyStr(source);
  resolve_status(target);
}

// ---- One merge ----------------------------------------------------------

class Merge {
 public:
  // An activity of 0 or more asks for a sub-model merge, a negative one for a merge of the
  // dictionaries alone. The id map is built over the target, because new ids have to be checked
  // against what the target already holds.
  Merge(sModel* t, sModel* s, long activity, int dataUsage)
      : T(t), S(s), A(activity), dataUsage_(dataUsage), ids_(t) {}

  long Run(pm::shell::EntityMergeMaps* callerMaps);

 private:
  bool SubModel() const { return A >= 0; }
  // True for any merge without an activity, and for a sub-model merge when g_mrgdicts is set. With
  // activity 12 and g_mrgdicts 0 it is false, and then among the activities only number 12 and the
  // marked ones are merged.
  bool DictionaryMode() const { return g_mrgdicts || !SubModel(); }

  void CheckIds();
  void MarkSubModel();
  void MarkPage(sPage* page, const sDiagr& dg);
  void MarkAssociations();
  void MergeRoleDictionary();
  void MergeArrows();
  void MergeEntities();
  void MergeActivities();
  void CreateActivity(int si, const std::string& name, bool renamed);
  void MergeInto(int si, int ti, bool fresh);
  void TranslateReference(const sActiv& src, sActiv& dst) const;
  void CheckNumber(int ti);
  void MergeCosts();
  void MergeParents();
  void MergeUdpDefinitions();
  void MergeUdpValues();
  void MergeValuesOf(sIudf* udis, int n, bool activity, int target);
  void MergeFonts();
  bool FontIsReferenced(int f) const;
  const char* LookupName(const sActiv& a) const;

  // T is the model merged into and S the model merged from. Neither is owned here. S is not left
  // alone entirely: its inuse marks, its role dictionary marks and, in the case of duplicates, its
  // repository ids are changed.
  sModel* T;
  sModel* S;
  long A;
  int dataUsage_;
  ZQIDHashMap ids_;
  // Source index to target index for each kind of record, -1 where there is no counterpart. Each
  // stage fills its own map and reads those of earlier stages, which is what fixes the order of
  // calls in Run. The stage host receives the same maps for the diagrams and the data usage.
  MergeMaps maps_;
  std::vector<bool> created_;  // per source activity: copied into a new record
  // Taken from the target's model flags. When one is set, a source record of that kind whose name
  // exists in the target becomes a new record with "~" in front instead of being merged into its
  // namesake.
  bool renameArrows_ = false, renameStores_ = false, renameExternals_ = false;
  std::unique_ptr<CsIcomIndex> arrowIndex_;
  // Name look-up and usage answers for both models. MergeActivities compares the two usage answers
  // to decide between merging, replacing and renaming.
  std::unique_ptr<CsActivIndex> sourceActs_, targetActs_;
};

// Has to run before any stage copies an id. Duplicates in one model cost that model all its ids,
// after a warning, while the other model keeps its own.
void Merge::CheckIds() {
  {
    // Lives only for this check of the source. The later stages work with ids_, the map over the
    // target.
    ZQIDHashMap sourceIds(S);
    if (sourceIds.VerifyNoDup_qnids()) {
      pm::platform::WarningBox(kSourceDuplicates);
      del_all_qnids(S);
    }
  }
  if (ids_.VerifyNoDup_qnids()) {
    pm::platform::WarningBox(kTargetDuplicates);
    del_all_qnids(T);
    // The map was verified against ids that have just been deleted, so it is reset and verified
    // again before the stages begin to use it.
    ids_.ResetMap();
    ids_.VerifyNoDup_qnids();
  }
}

// Marks what one page refers to: fonts, activities, arrows and entries of the role dictionary, and
// notes a lane UDP in udpUsed. Nothing is copied here; the later stages pick up the marks. A
// reference overlooked here would find no counterpart in the maps when the page is copied, unless
// dictionary mode brings the record in.
void Merge::MarkPage(sPage* p, const sDiagr& dg) {
  for (int f :
       {p->lab_fnt, p->box_fnt, p->note_fnt, p->bds_fnt, p->bdu_fnt, p->dgrt_fnt, p->dgrn_fnt})
    MarkSlot(S->fonts, S->fontslots, f);
  CRDRoleDictionary* rd = S->role_dict;
  for (int b = 0; p->dabs && b < p->dabslots; ++b) {
    const sDab& box = p->dabs[b];
    if (!box.inuse) continue;
    MarkSlot(S->acts, S->actslots, box.actid);
    if (box.actid >= 0 && box.actid < S->actslots) {
      const sActiv& a = S->acts[box.actid];
      // The original has to come along because MergeParents translates orig through the activity
      // map. If it were not merged, the copy's orig would end as -1 and the tie between the two
      // would be lost.
      if (a.kind >= 1 && a.kind <= 9 && a.orig >= 0) MarkSlot(S->acts, S->actslots, a.orig);
      MarkActivityRoles(S, a);
    }
    MarkSlot(S->fonts, S->fontslots, box.fnt);
    if (rd && box.bmp >= 0) SetInUse(rd->GetBitmapList(), box.bmp);
  }
  for (int l = 0; p->links && l < p->linkslots; ++l) {
    const sNlink& link = p->links[l];
    // Either of the two low flag bits makes labref an activity index. Flags 0x02 mark the
    // activity, flags 0x04 do not.
    if (link.inuse && (link.lkflags & 0x03) && link.labref != -1)
      MarkSlot(S->acts, S->actslots, link.labref);
  }
  const bool lanes = dg.meth == kMethSwimLane && PageHasLanes(*p);
  for (int n = 0; p->nets && n < p->netslots; ++n) {
    const sNet& net = p->nets[n];
    if (!net.inuse) continue;
    MarkSlot(S->fonts, S->fontslots, net.fnt);
    // On a page with lanes, a net carrying the swim lane flag does not hold an arrow index in
    // icom. Marking it as an arrow would drag along whichever arrow happens to have the same
    // number.
    const bool laneNet = lanes && (net.labflags & kNetLabelSwimLane);
    if (net.icom != -1 && !laneNet) MarkSlot(S->icoms, S->icomslots, net.icom);
  }
  for (int x = 0; p->notes && x < p->noteslots; ++x)
    if (SlotInUse(p->notes[x])) MarkSlot(S->fonts, S->fontslots, p->notes[x].fnt);
  if (!rd) return;
  if (dg.meth == kMethOrgChart && p->ntree) {
    for (int b = 0; p->ntree->boxes && b < p->ntree->boxslots; ++b)
      SetInUse(rd->GetAssociationList(), p->ntree->boxes[b].rrgref);
  }
  // What lane_udf means depends on lanes_by_udf. With 2 it is a role type id, and the icom values
  // of the lane nets are role ids. With 1 it is the index of a UDP definition, which is flagged so
  // that MergeUdpDefinitions brings it over.
  if (dg.meth == kMethSwimLane && p->lanes_by_udf == 2 && p->lane_udf >= 0) {
    SetInUse(rd->GetRoleTypeList(), p->lane_udf);
    for (int n = 0; p->nets && n < p->netslots; ++n)
      if (p->nets[n].inuse && (p->nets[n].labflags & kNetLabelSwimLane) && p->nets[n].icom >= 0)
        SetInUse(rd->GetRoleList(), p->nets[n].icom);
  } else if (dg.meth == kMethSwimLane && p->lanes_by_udf == 1 && p->lane_udf >= 0 &&
             p->lane_udf < static_cast<int>(maps_.udpUsed.size())) {
    maps_.udpUsed[static_cast<std::size_t>(p->lane_udf)] = 1;
  }
}

// Only pages of the two cut kinds are walked. The moved activity itself is not marked by this,
// which is why later stages test for index A beside the mark.
void Merge::MarkSubModel() {
  for (int d = 0; S->dgrs && d < S->dgrslots; ++d) {
    const sDiagr& dg = S->dgrs[d];
    if (DiagSlotInUse(dg) && dg.page && (dg.kind == kCutTop || dg.kind == kCutBelow))
      MarkPage(dg.page, dg);
  }
}

// Spreads the marks from associations to the resource, role and role type they join, and to the
// bitmaps of the role and role type. It must follow all calls that mark associations and precede
// MergeRoleDictionary.
void Merge::MarkAssociations() {
  CRDRoleDictionary* rd = S->role_dict;
  if (!rd) return;
  CRDAssociationList* al = rd->GetAssociationList();
  CRDAssociationList finder(S);
  for (long id = 0; id < al->GetCount(); ++id) {
    if (!al->IsValidIndex(id) || !al->GetItemAt(id)->GetInUse()) continue;
    const CRDAssociation* a = al->GetItemAt(id);
    SetInUse(rd->GetResourceList(), a->GetResourceID());
    SetInUse(rd->GetRoleList(), a->GetRoleID());
    if (rd->GetRoleList()->IsValidIndex(a->GetRoleID())) {
      const long bmp = rd->GetRoleList()->GetItemAt(a->GetRoleID())->GetBitmapId();
      if (bmp >= 0) SetInUse(rd->GetBitmapList(), bmp);
    }
    SetInUse(rd->GetRoleTypeList(), a->GetRoleGroupID());
    if (rd->GetRoleTypeList()->IsValidIndex(a->GetRoleGroupID())) {
      const long bmp = rd->GetRoleTypeList()->GetItemAt(a->GetRoleGroupID())->GetBitmapId();
      if (bmp >= 0) SetInUse(rd->GetBitmapList(), bmp);
    }
    // Also keeps the association of the same role and role type that has -1 in the third place. If
    // it lies at a lower id the loop does not come back to it, which does not matter for its role
    // and role type: the association in hand has just marked the same ones.
    const long plain = finder.FindAssociation(a->GetRoleID(), a->GetRoleGroupID(), -1);
    if (plain >= 0) al->GetItemAt(plain)->SetInUse();
  }
}

void Merge::MergeRoleDictionary() {
  if (!S->role_dict) return;
  // The order follows the maps. Role types and roles refer to bitmaps, so the bitmap map comes
  // first; associations join role types, roles and resources, so they come last. The association
  // map is then needed by MergeActivities.
  maps_.bitmaps = merge_bitmaps(S, T, g_ovwflg, ids_);
  maps_.roleGroups = merge_role_types(S, T, g_ovwflg, maps_.bitmaps, ids_);
  maps_.roles = merge_roles(S, T, g_ovwflg, maps_.bitmaps, ids_);
  maps_.resources = merge_resources(S, T, g_ovwflg, ids_);
  maps_.associations =
      merge_role_associations(S, T, g_ovwflg, maps_.roleGroups, maps_.roles, maps_.resources, ids_);
}

// Merges each marked arrow into the target arrow of the same name, or into a new record. It has to
// precede MergeActivities, because activities of kind 2 take both their reference and their name
// from the arrow found here.
void Merge::MergeArrows() {
  maps_.arrows.assign(static_cast<std::size_t>(S->icomslots), -1);
  for (int si = 0; S->icoms && si < S->icomslots; ++si) {
    sIcom& src = S->icoms[si];
    if (!(src.inuse & kMergeMark)) continue;
    // Notes the UDP definitions the arrow has values for, so that MergeUdpDefinitions brings them
    // over before any value is merged. The bound matters: udpUsed is empty when the source has no
    // definitions.
    for (int u = 0; src.udis && u < src.nudis; ++u)
      if (src.udis[u].udf >= 0 && src.udis[u].udf < static_cast<int>(maps_.udpUsed.size()))
        maps_.udpUsed[static_cast<std::size_t>(src.udis[u].udf)] = 1;
    LONG pos = -1;
    // An unnamed arrow is not looked up and so gets a record of its own. Otherwise all unnamed
    // arrows could collapse into one.
    int ti = src.name && *src.name ? arrowIndex_->FindID(src.name, pos) : -1;
    std::string renamed;
    // With renaming on and "Cash" present in the target, the source's arrow becomes "~Cash".
    // Setting ti back to -1 sends it through the same creation path as an arrow that was not
    // found.
    if (ti >= 0 && renameArrows_) {
      renamed = Renamed(src.name, [this](const char* n) {
        LONG p = -1;
        return arrowIndex_->FindID(n, p) >= 0;
      });
      ti = -1;
    }
    const bool created = ti < 0;
    if (created) {
      ti = new_icom(T);
      if (ti < 0) continue;
      sIcom& dst = T->icoms[ti];
      // The assignment also copies the source's pointers, so each owned one is replaced below
      // before anything can free it: two models must not own the same string. The UDP values start
      // empty because MergeUdpValues adds them later.
      dst = src;
      // The copied byte still carries the merge mark, which belongs to the source only.
      dst.inuse = 1;
      dst.udis = nullptr;
      dst.nudis = 0;
      dst.name = renamed.empty() ? CopyStr(src.name) : CopyStr(renamed.c_str());
      dst.defn = dst.author = dst.status = nullptr;
      dst.notes = nullptr;
      IcomId(T, ti) = new_repository_id(ids_, S->icom_ids ? IcomId(S, si) : nullptr);
    }
    maps_.arrows[static_cast<std::size_t>(si)] = ti;
    // A record made just now takes everything from the source even when overwriting is off, since
    // it has no contents of its own to protect.
    const int flag = g_ovwflg || created;
    sIcom& dst = T->icoms[ti];
    if (flag) std::memcpy(dst.clr, src.clr, sizeof dst.clr);
    if (S->icom_ids) copy_repository_id(ids_, IcomId(S, si), &IcomId(T, ti), flag);
    dst.defn = merge_text(dst.defn, src.defn, flag);
    dst.author = merge_text(dst.author, src.author, flag);
    MergeNotes(dst.notes, src.notes, flag);
    MergeStatus(dst.status, src.status, flag, false);
    src.inuse &= static_cast<BYTE>(~kMergeMark);
  }
}

// Works in one of two ways. A target without entities gets whole copies of the entity and
// attribute tables, slot for slot. Otherwise the source's records go in one at a time, steered by
// the caller's maps: -1 asks for a new record, and another value names the target record to use.
// Data models come first because new entities refer to them.
void Merge::MergeEntities() {
  merge_data_models(ids_, S, T, g_ovwflg, maps_.dataModels.empty() ? nullptr : &maps_.dataModels);
  auto copyIdOf = [this](const PtUCObjectId* id) { return new_repository_id(ids_, id); };
  if (CountSlotsInUse(T->ents, T->entslots) == 0) {
    // Attributes or usage rows without a single entity have nothing to belong to, so the user is
    // told before the entity and attribute tables are replaced.
    if (CountSlotsInUse(T->atts, T->attslots) || CountSlotsInUse(T->cruds, T->crudslots) ||
        CountSlotsInUse(T->iruns, T->irunslots) || CountSlotsInUse(T->assocs, T->assocslots))
      pm::platform::WarningBox(kRemnants);
    // The copy keeps every slot number, so the source's references hold.
    for (int i = 0; T->ents && i < T->entslots; ++i) {
      // The whole table is dropped next, so the strings and ids its records own must go first.
      farzfree(T->ents[i].name);
      farzfree(T->ents[i].defn);
      delete T->ents[i].tvid;
      delete T->ents[i].qnid;
    }
    farzfree(T->ents);
    T->ents = static_cast<sEnt*>(farzcalloc(static_cast<DWORD>(S->entslots), sizeof(sEnt)));
    // If the allocation fails, slot count and entity count both become 0, and the copy loop has
    // nothing to do.
    T->entslots = T->ents ? S->entslots : 0;
    T->nents = T->ents ? S->nents : 0;
    for (int i = 0; T->ents && i < S->entslots; ++i) {
      const sEnt& se = S->ents[i];
      sEnt& te = T->ents[i];
      te = se;
      // Cleared before the test for a free slot, so that free slots are copied without pointers
      // too. Keeping free slots is what makes source index 17 also index 17 in the target.
      te.name = te.defn = nullptr;
      te.tvid = te.qnid = nullptr;
      if (!SlotInUse(se)) continue;
      te.name = CopyStr(se.name);
      te.defn = CopyStr(se.defn);
      if (se.tvid) te.tvid = new PtUCObjectId(*se.tvid);
      te.qnid = copyIdOf(se.qnid);
    }
    for (int i = 0; T->atts && i < T->attslots; ++i) {
      sEA& ta = T->atts[i];
      farzfree(ta.parentname);
      farzfree(ta.name);
      farzfree(ta.defn);
      farzfree(ta.datatype);
      delete ta.tvid;
      if (T->att_ids) delete T->att_ids[i];
    }
    farzfree(T->atts);
    farzfree(T->att_ids);
    T->atts = static_cast<sEA*>(farzcalloc(static_cast<DWORD>(S->attslots), sizeof(sEA)));
    T->att_ids = static_cast<PtUCObjectId**>(
        farzcalloc(static_cast<DWORD>(S->attslots), sizeof(PtUCObjectId*)));
    // Attributes and their ids are two parallel arrays under one slot count. The count stays 0
    // unless both were allocated, since the loop below writes to both at the same index.
    T->attslots = T->atts && T->att_ids ? S->attslots : 0;
    T->natts = T->attslots ? S->natts : 0;
    for (int i = 0; i < T->attslots; ++i) {
      const sEA& sa = S->atts[i];
      sEA& ta = T->atts[i];
      ta = sa;
      ta.parentname = ta.name = ta.defn = ta.datatype = nullptr;
      ta.tvid = nullptr;
      if (!SlotInUse(sa)) continue;
      ta.parentname = CopyStr(sa.parentname);
      ta.name = CopyStr(sa.name);
      ta.defn = CopyStr(sa.defn);
      ta.datatype = CopyStr(sa.datatype);
      if (sa.tvid) ta.tvid = new PtUCObjectId(*sa.tvid);
      T->att_ids[i] = copyIdOf(S->att_ids ? S->att_ids[i] : nullptr);
    }
    return;
  }
  for (int i = 0; !maps_.entities.empty() && i < S->entslots; ++i) {
    const sEnt& se = S->ents[i];
    if (!SlotInUse(se)) continue;
    // A reference into the map, so the number answered by new_ent is stored there directly. The
    // attribute loop below, the activities and the data usage stage read it later.
    long& mapped = maps_.entities[static_cast<std::size_t>(i)];
    if (mapped == -1) {
      const int dataModel = se.tvsrc != -1 ? static_cast<int>(At(maps_.dataModels, se.tvsrc)) : -1;
      int existed = 0;
      mapped = new_ent(T, se.name, se.xvonly, &existed, 0, dataModel);
      if (mapped < 0) continue;
      sEnt& te = T->ents[mapped];
      te.tvsrc = dataModel;
      delete te.tvid;
      te.tvid = se.tvid ? new PtUCObjectId(*se.tvid) : nullptr;
    }
    sEnt& te = T->ents[mapped];
    // Only entities with xvonly or generated set take a definition from the source, and an
    // existing one gives way only when overwriting is on. The attribute loop applies the same rule
    // to definition and data type.
    if (se.defn && (te.xvonly || te.generated) && (!te.defn || g_ovwflg)) {
      farzfree(te.defn);
      te.defn = CopyStr(se.defn);
    }
    copy_repository_id(ids_, se.qnid, &te.qnid, g_ovwflg);
  }
  for (int i = 0; !maps_.attributes.empty() && i < S->attslots; ++i) {
    const sEA& sa = S->atts[i];
    if (!SlotInUse(sa)) continue;
    long& mapped = maps_.attributes[static_cast<std::size_t>(i)];
    if (mapped == -1) {
      // Builds the name handed to new_ea, with the attribute first and its parent after the dot:
      // name "Id" and parent "Customer" give "Id.Customer". Without a name the parent's name
      // stands alone; without a parent the result is "Id.".
      std::string name;
      if (sa.name && *sa.name) {
        name = sa.name;
        name += ".";
        if (sa.parentname) name += sa.parentname;
      } else if (sa.parentname) {
        name = sa.parentname;
      }
      int existed = 0;
      // The owning entity is translated through the entity map, so the entity loop must be
      // finished. An entity that could not be made gives -1 here.
      mapped = new_ea(T, name.c_str(), static_cast<int>(At(maps_.entities, sa.ent)), sa.xvonly,
                      &existed, 1);
      if (mapped < 0) continue;
      sEA& ta = T->atts[mapped];
      delete ta.tvid;
      ta.tvid = sa.tvid ? new PtUCObjectId(*sa.tvid) : nullptr;
    }
    sEA& ta = T->atts[mapped];
    const bool own = ta.xvonly || ta.generated;
    if (sa.defn && own && (!ta.defn || g_ovwflg)) {
      farzfree(ta.defn);
      ta.defn = CopyStr(sa.defn);
    }
    if (sa.datatype && own && (!ta.datatype || g_ovwflg)) {
      farzfree(ta.datatype);
      ta.datatype = CopyStr(sa.datatype);
    }
    if (T->att_ids && S->att_ids)
      copy_repository_id(ids_, S->att_ids[i], &T->att_ids[mapped], g_ovwflg);
  }
  for (int i = 0; T->ents && i < T->entslots; ++i) {
    sEnt& te = T->ents[i];
    if (!SlotInUse(te) || !(te.xvonly || te.generated)) continue;
    // Runs over the whole target, not just the records merged now. Entities with xvonly or
    // generated set get a new tvid, which also replaces the one copied from the source above; the
    // loop after this does the same for attributes.
    delete te.tvid;
    te.tvid = new PtUCObjectId();
  }
  for (int i = 0; T->atts && i < T->attslots; ++i) {
    sEA& ta = T->atts[i];
    if (!SlotInUse(ta) || !(ta.xvonly || ta.generated)) continue;
    delete ta.tvid;
    ta.tvid = new PtUCObjectId();
  }
}

// Gives the name under which the activity is looked up in the target. Kinds 2 and 3 go by the
// current name of their arrow or entity; a reference out of range falls back to the activity's own
// name field.
const char* Merge::LookupName(const sActiv& a) const {
  if (a.xref != -1 && a.kind == 2 && a.xref >= 0 && a.xref < S->icomslots)
    return S->icoms[a.xref].name;
  if (a.xref != -1 && a.kind == 3 && a.xref >= 0 && a.xref < S->entslots)
    return S->ents[a.xref].name;
  return a.name;
}

// Turns the reference of a kind 2 or 3 activity into the target's index and points the name at the
// target's arrow or entity. The name is borrowed, not copied, so it must not be freed through the
// activity. An arrow without a counterpart gives -1 and a null name. Source arrow 3 mapped to 20
// gives reference 20 and the name of target arrow 20.
void Merge::TranslateReference(const sActiv& src, sActiv& dst) const {
  if (src.xref == -1) return;
  if (src.kind == 2) {
    dst.xref = static_cast<int>(At(maps_.arrows, src.xref));
    dst.name = dst.xref >= 0 ? T->icoms[dst.xref].name : nullptr;
  } else if (src.kind == 3 && !maps_.entities.empty()) {
    dst.xref = static_cast<int>(At(maps_.entities, src.xref));
    dst.name = dst.xref >= 0 && dst.xref < T->entslots ? T->ents[dst.xref].name : nullptr;
  }
}

// Applies only to kinds 1 to 4 without an original, whose num is a number of their own. If
// valid_dsext_num refuses, say, 3 in the target, the record gets the next valid number for its box
// type. For kind 0 the same field names a sibling, which MergeParents handles.
void Merge::CheckNumber(int ti) {
  sActiv& a = T->acts[ti];
  if (a.kind < 1 || a.kind > 4 || a.orig != -1) return;
  if (!valid_dsext_num(0, T, a.boxtype, a.num, ti)) a.num = next_valid_dsext_num(T, a.boxtype);
}

// Makes a new target record from the source's. At the end its orig, and for kind 0 its num, still
// hold source indexes; created_ remembers this so that MergeParents replaces them even where no
// counterpart exists.
void Merge::CreateActivity(int si, const std::string& name, bool renamed) {
  const sActiv& src = S->acts[si];
  const int ti = new_activ(T);
  if (ti < 0) return;
  sActiv& dst = T->acts[ti];
  dst = src;
  dst.inuse = static_cast<BYTE>(src.inuse & ~kMergeMark);
  // The assignment above copied pointers to arrays the source owns. All are dropped here and
  // rebuilt: costs by MergeCosts, UDP values by MergeUdpValues, notes and associations further
  // down.
  dst.costs = nullptr;
  dst.ncosts = 0;
  dst.udis = nullptr;
  dst.nudis = 0;
  dst.extra = nullptr;
  dst.nextra = 0;
  dst.notes = nullptr;
  maps_.activities[static_cast<std::size_t>(si)] = ti;
  created_[static_cast<std::size_t>(si)] = true;
  const bool borrowed = src.kind == 2 || src.kind == 3;
  dst.name = borrowed ? nullptr : CopyStr(renamed ? name.c_str() : src.name);
  // A renamed copy stands beside its namesake in the target and is given no repository id here;
  // only a copy under its own name derives one from the source's.
  if (!renamed) ActId(T, ti) = new_repository_id(ids_, S->act_ids ? ActId(S, si) : nullptr);
  dst.defn = CopyStr(src.defn);
  dst.author = CopyStr(src.author);
  dst.source = CopyStr(src.source);
  dst.status = CopyStr(src.status);
  if (src.notes) {
    MergeNotes(dst.notes, src.notes, 1);
  }
  resolve_status(dst.status);
  if (borrowed) {
    dst.xref = -1;
    sActiv probe = src;
    TranslateReference(src, probe);
    dst.xref = probe.xref;
    dst.name = probe.name;
  }
  CheckNumber(ti);
  if (src.extra && src.nextra > 0) {
    dst.extra = static_cast<DWORD*>(farzcalloc(static_cast<DWORD>(src.nextra), sizeof(DWORD)));
    if (dst.extra) {
      // The count is set only once the array exists, so a failed allocation leaves an activity
      // with no associations and not a count without an array.
      dst.nextra = src.nextra;
      for (int r = 0; r < src.nextra; ++r)
        dst.extra[r] = static_cast<DWORD>(At(maps_.associations, static_cast<long>(src.extra[r])));
    }
  }
}

// Merges a source activity into a target record, either a namesake or one that MergeActivities has
// just made (fresh). Without overwrite the target keeps its kind, box type, colour and filled
// texts, and only the gaps are closed.
void Merge::MergeInto(int si, int ti, bool fresh) {
  const sActiv& src = S->acts[si];
  sActiv& dst = T->acts[ti];
  maps_.activities[static_cast<std::size_t>(si)] = ti;
  const int flag = g_ovwflg;
  const bool borrowed = src.kind == 2 || src.kind == 3;
  if (flag) {
    // A referent borrows its name from the arrow or entity it names.
    if (borrowed && dst.kind != 2 && dst.kind != 3) {
      // The name is freed only when the record owns it. A target of kind 2 or 3 points at the name
      // of its arrow or entity, and freeing that would leave the arrow or entity with a dangling
      // name.
      farzfree(dst.name);
      dst.name = nullptr;
    }
    dst.kind = src.kind;
    dst.boxtype = src.boxtype;
    dst.xref = src.xref;
    std::memcpy(dst.clr, src.clr, sizeof dst.clr);
    dst.aval0 = src.aval0;
    dst.aval1 = src.aval1;
  }
  if (S->act_ids) copy_repository_id(ids_, ActId(S, si), &ActId(T, ti), flag);
  // Text is merged only when both sides own their names. With a borrowed name on either side,
  // merge_text would be working on a string that belongs to an arrow or entity.
  if (!borrowed && dst.kind != 2 && dst.kind != 3) dst.name = merge_text(dst.name, src.name, flag);
  dst.defn = merge_text(dst.defn, src.defn, flag);
  dst.author = merge_text(dst.author, src.author, flag);
  MergeNotes(dst.notes, src.notes, flag);
  dst.source = merge_text(dst.source, src.source, flag);
  MergeStatus(dst.status, src.status, flag, fresh);
  if (src.xref != -1) {
    TranslateReference(src, dst);
    if (!borrowed) dst.xref = src.xref;
  }
  CheckNumber(ti);
  for (int r = 0; src.extra && r < src.nextra; ++r) {
    // Associations are added to those the target already has, in contrast to CreateActivity, which
    // builds the array anew. One without a counterpart is left out.
    const long assoc = At(maps_.associations, static_cast<long>(src.extra[r]));
    if (assoc >= 0) add_act_rrgassoc(T, ti, assoc);
  }
}

// Decides the fate of each source activity and fills the activity map. Carried activities, meaning
// the moved one and those marked, are merged, renamed or put in place of an idle namesake. The
// others take part only in dictionary mode. Arrows, entities and associations must be merged
// before, since their maps are read here.
void Merge::MergeActivities() {
  maps_.activities.assign(static_cast<std::size_t>(S->actslots), -1);
  created_.assign(static_cast<std::size_t>(S->actslots), false);
  // Notes what a merged activity uses. The UDP flags are read by MergeUdpDefinitions, which passes
  // over unflagged definitions unless g_mrgdicts is set, so this must be called for each activity
  // that is merged.
  auto markUsed = [this](const sActiv& a) {
    if (a.kind == 0)
      for (int c = 0; a.costs && c < a.ncosts; ++c)
        MarkSlot(S->costctrs, S->costctrslots, a.costs[c].ccent);
    for (int u = 0; a.udis && u < a.nudis; ++u)
      if (a.udis[u].udf >= 0 && a.udis[u].udf < static_cast<int>(maps_.udpUsed.size()))
        maps_.udpUsed[static_cast<std::size_t>(a.udis[u].udf)] = 1;
  };
  // Matches by name and box type together. An empty name finds nothing, so an unnamed activity is
  // not merged into another unnamed one. pos receives the place in the index that DeleteID needs
  // later.
  auto findTarget = [this](const char* name, BYTE boxtype, LONG& pos) {
    pos = -1;
    return name && *name ? static_cast<int>(targetActs_->FindID(name, boxtype, pos)) : -1;
  };
  auto renamedName = [&findTarget](const char* name, BYTE boxtype) {
    return Renamed(name, [&findTarget, boxtype](const char* n) {
      LONG p = -1;
      return findTarget(n, boxtype, p) >= 0;
    });
  };
  for (int si = 0; S->acts && si < S->actslots; ++si) {
    const sActiv& src = S->acts[si];
    if (!src.inuse) continue;
    g_newidx = si;
    // Kind 4 covers two sorts of record told apart by box type: 4 follows the data store setting,
    // any other value follows the setting for externals.
    const bool store = src.kind == 4 && src.boxtype == 4;
    const bool external = src.kind == 4 && src.boxtype != 4;
    const char* name = LookupName(src);
    if (si == A || (src.inuse & kMergeMark)) {
      markUsed(src);
      // Activities other than kind 0 that point to an original are not matched by name. They go
      // straight to CreateActivity, and MergeParents ties the copy to the merged original.
      const bool looked = src.kind == 0 || src.orig == -1;
      LONG pos = -1;
      const int found = looked ? findTarget(name, src.boxtype, pos) : -1;
      if (found < 0) {
        CreateActivity(si, std::string(), false);
      } else if (targetActs_->ActidInUse(found, 0)) {
        // Both models use an activity of this name according to ActidInUse with 0, so the source's
        // goes in beside the target's under a "~" name. If only the target uses it, the source's
        // data is merged into the target's record.
        if (sourceActs_->ActidInUse(si, 0))
          CreateActivity(si, renamedName(name, src.boxtype), true);
        else
          MergeInto(si, found, false);
      } else if (!targetActs_->ActidInUse(found, 2)) {
        // The namesake is in use under neither test, so it is deleted and a full copy takes its
        // place. Its index entry must go as well, or a later look-up of the same name would still
        // find the deleted record.
        app_del_activ(T, found);
        targetActs_->DeleteID(pos);
        // Here the namesake is in use under test 2 but not under test 0. Kinds 0, 2 and 3 are
        // merged into it, as are stores and externals whose rename setting is off. The rest, for
        // example kind 1 or a store with renaming on, get a "~" name.
        CreateActivity(si, std::string(), false);
      } else if (src.kind == 0 || src.kind == 2 || src.kind == 3 || (store && !renameStores_) ||
                 (external && !renameExternals_)) {
        MergeInto(si, found, false);
      } else {
        CreateActivity(si, renamedName(name, src.boxtype), true);
      }
      continue;
    }
    // Activities that are not carried reach the target only in dictionary mode, and those pointing
    // to an original are left out even then.
    if (!DictionaryMode() || !(src.kind == 0 || src.orig == -1)) continue;
    markUsed(src);
    LONG pos = -1;
    const int found = findTarget(name, src.boxtype, pos);
    if (found >= 0 && ((store && renameStores_) || (external && renameExternals_))) {
      CreateActivity(si, renamedName(name, src.boxtype), true);
    } else if (found >= 0) {
      MergeInto(si, found, false);
    } else {
      const int ti = new_activ(T);
      if (ti < 0) continue;
      sActiv& dst = T->acts[ti];
      ActId(T, ti) = new_repository_id(ids_, S->act_ids ? ActId(S, si) : nullptr);
      // These fields are set here because MergeInto takes kind, box type and colour from the
      // source only when overwriting is on. A new record would otherwise lack them when it is off.
      dst.kind = src.kind;
      dst.boxtype = src.boxtype;
      dst.xref = src.xref;
      std::memcpy(dst.clr, src.clr, sizeof dst.clr);
      dst.aval0 = src.aval0;
      dst.aval1 = src.aval1;
      if (src.kind >= 1 && src.kind <= 4) dst.num = src.num;  // the number, not a sibling
      if (src.kind == 2 || src.kind == 3) {
        dst.xref = -1;
        TranslateReference(src, dst);
      } else {
        dst.name = CopyStr(src.name);
      }
      MergeInto(si, ti, true);
    }
  }
}

// Matches the source's cost centres by name, creates the ones the target lacks, then carries the
// costs of the merged activities over. It must run after MergeActivities, for the activity map,
// and before MergeUdpValues, which removes the marks tested here.
void Merge::MergeCosts() {
  maps_.ccents.assign(static_cast<std::size_t>(S->costctrslots), -1);
  for (int si = 0; si < S->costctrslots; ++si) {
    const sCcent& src = S->costctrs[si];
    if (!src.inuse) continue;
    int ti = -1;
    for (int k = 0; T->costctrs && k < T->costctrslots && ti < 0; ++k)
      if (T->costctrs[k].inuse && bstrcmp(T->costctrs[k].name, src.name) == 0) ti = k;
    if (ti < 0) ti = pm::proppages::new_ccent(T, src.name, src.defn);
    if (ti < 0) continue;
    maps_.ccents[static_cast<std::size_t>(si)] = ti;
    copy_repository_id(ids_, src.qnid, &T->costctrs[ti].qnid, g_ovwflg);
  }
  for (int si = 0; S->acts && si < S->actslots; ++si) {
    const sActiv& src = S->acts[si];
    if (!src.inuse || !src.costs) continue;
    if (!((src.inuse & kMergeMark) || si == A || DictionaryMode())) continue;
    const long ti = At(maps_.activities, si);
    if (ti < 0) continue;
    for (int c = 0; c < src.ncosts; ++c) {
      const long ccent = At(maps_.ccents, src.costs[c].ccent);
      if (ccent < 0) continue;
      const int at =
          set_actcost(T, static_cast<int>(ti), static_cast<int>(ccent), src.costs[c].cost);
      // The answer of set_actcost is the place of the cost in the activity's list, negative when
      // it could not be set. The id belongs to exactly that entry.
      if (at >= 0)
        copy_repository_id(ids_, src.costs[c].qnid, &T->acts[ti].costs[at].qnid, g_ovwflg);
    }
  }
  for (int si = 0; si < S->costctrslots; ++si)
    S->costctrs[si].inuse &= static_cast<BYTE>(~kMergeMark);
  maps_.ccents.clear();
}

// A separate pass, because a parent or sibling may sit at a higher index than the activity that
// names it, and the map is complete only after MergeActivities. Example: source 5 went to 40 and
// its orig 2 went to 31, so target 40 gets orig 31. Had 2 not been merged, a copied record would
// get -1, while a record merged into an existing one would keep its own orig.
void Merge::MergeParents() {
  for (int si = 0; S->acts && si < S->actslots; ++si) {
    const sActiv& src = S->acts[si];
    const long ti = At(maps_.activities, si);
    if (!src.inuse || ti < 0) continue;
    // A copy of the source record must not keep a source index whose
    // activity was not merged: it would name an unrelated target activity.
    const bool copied = created_[static_cast<std::size_t>(si)];
    const long parent = At(maps_.activities, src.orig);
    if (parent != -1 || copied) T->acts[ti].orig = static_cast<int>(parent);
    // Only kind 0 uses num as the index of a sibling. For other kinds it is left as CreateActivity
    // or CheckNumber set it.
    if (src.kind == 0) {
      const long sibling = At(maps_.activities, src.num);
      if (sibling != -1 || copied) T->acts[ti].num = static_cast<int>(sibling);
    }
  }
}

// Whether two list values of the type are equal.
bool SameValue(const sUdfList* a, int ai, const sUdfList* b, int bi, int type) {
  // The values array is untyped and the definition's type decides how an element is read. Both
  // lists must therefore be of the same type, which MergeUdpDefinitions ensures by matching
  // definitions on it.
  switch (type) {
    case XVUdpDataType::kTextList:
    case XVUdpDataType::kCommandList:
      return bstrcmpi(static_cast<char**>(a->vals)[ai], static_cast<char**>(b->vals)[bi]) == 0;
    case XVUdpDataType::kIntegerList:
      return static_cast<LONG*>(a->vals)[ai] == static_cast<LONG*>(b->vals)[bi];
    case XVUdpDataType::kDateList: {
      const uDate& x = static_cast<uDate*>(a->vals)[ai];
      const uDate& y = static_cast<uDate*>(b->vals)[bi];
      return std::memcmp(&x, &y, sizeof x) == 0;
    }
    case XVUdpDataType::kRealList:
      // Exact comparison without tolerance: two reals that differ in the last bit count as
      // different list values.
      return static_cast<double*>(a->vals)[ai] == static_cast<double*>(b->vals)[bi];
    case XVUdpDataType::kCharacterList:
      return static_cast<BYTE*>(a->vals)[ai] == static_cast<BYTE*>(b->vals)[bi];
    default:
      // An unknown type equals nothing, so a value is never taken for one that is already there.
      return false;
  }
}

// Element size of the values array. It must agree with the casts in SameValue and PutValue,
// because allocation, growth and copying all step through the array by it. One byte serves
// character lists and any type not named.
std::size_t ValueWidth(int type) {
  switch (type) {
    case XVUdpDataType::kTextList:
    case XVUdpDataType::kCommandList:
      return sizeof(char*);
    case XVUdpDataType::kIntegerList:
      return sizeof(LONG);
    case XVUdpDataType::kDateList:
      return sizeof(uDate);
    case XVUdpDataType::kRealList:
      return sizeof(double);
    default:
      return sizeof(BYTE);
  }
}

bool TextList(int type) {
  return type == XVUdpDataType::kTextList || type == XVUdpDataType::kCommandList;
}

// Value v of the source list into slot at of the target list.
void PutValue(sUdfList* t, int at, const sUdfList* s, int v, int type) {
  // Texts are duplicated, so each list owns its strings. Other values are copied as bytes: with a
  // width of 4, value 3 is read from byte offset 12.
  const std::size_t w = ValueWidth(type);
  if (TextList(type))
    static_cast<char**>(t->vals)[at] = CopyStr(static_cast<char**>(s->vals)[v]);
  else
    std::memcpy(static_cast<BYTE*>(t->vals) + w * static_cast<std::size_t>(at),
                static_cast<const BYTE*>(s->vals) + w * static_cast<std::size_t>(v), w);
}

sUdfList* CopyList(const sUdfList* s, int type, const ZQIDHashMap& ids) {
  if (!s) return nullptr;
  auto* t = static_cast<sUdfList*>(farzcalloc(1, sizeof(sUdfList)));
  if (!t) return nullptr;
  // nstr is the number of slots and n the number of values. The larger one is used, so a list with
  // nstr 0 and n 3 still gets room for all three.
  const int slots = s->nstr > s->n ? s->nstr : s->n;
  t->ids = static_cast<PtUCObjectId**>(
      farzcalloc(static_cast<DWORD>(slots > 0 ? slots : 1), sizeof(PtUCObjectId*)));
  t->vals =
      farzcalloc(static_cast<DWORD>(slots > 0 ? slots : 1), static_cast<DWORD>(ValueWidth(type)));
  // An empty list still allocates one element, so a null pointer here means failure. The list is
  // then given up whole, and the caller does not get values without their id array.
  if (!t->ids || !t->vals) {
    farzfree(t->ids);
    farzfree(t->vals);
    farzfree(t);
    return nullptr;
  }
  t->nstr = slots;
  t->n = s->n;
  for (int v = 0; v < s->n; ++v) {
    PutValue(t, v, s, v, type);
    t->ids[v] = new_repository_id(ids, s->ids ? s->ids[v] : nullptr);
  }
  return t;
}

// Works in three steps: find the categories that the wanted definitions belong to, merge those
// categories, then merge the definitions and translate their category bits. The resulting map of
// definitions is required by MergeUdpValues, which drops values whose definition has no entry.
void Merge::MergeUdpDefinitions() {
  const int cats = S->udpcatslots;
  maps_.udpCategories.assign(static_cast<std::size_t>(cats > 0 ? cats : 0), -1);
  std::vector<bool> wanted(static_cast<std::size_t>(cats > 0 ? cats : 0), false);
  for (int u = 0; u < S->nudfs && u < S->udfslots; ++u) {
    const sUdf& d = S->udfs[u];
    if (!maps_.udpUsed[static_cast<std::size_t>(u)]) {
      // With g_mrgdicts every definition this loop reaches is taken and flagged, used or not;
      // otherwise only those some merged arrow, activity or lane page refers to.
      if (!g_mrgdicts) continue;
      maps_.udpUsed[static_cast<std::size_t>(u)] = 1;
    }
    for (int c = 0; d.catbits && c < cats && c < static_cast<int>(d.catbits->length()); ++c)
      if (d.catbits->testBit(static_cast<std::size_t>(c)))
        wanted[static_cast<std::size_t>(c)] = true;
  }
  for (int c = 0; c < cats; ++c) {
    if (!wanted[static_cast<std::size_t>(c)] && !g_mrgdicts) continue;
    if (!S->udpcat_names || !S->udpcat_names[c]) continue;
    const int tc = AddUDPCategory(T, S->udpcat_names[c]);
    maps_.udpCategories[static_cast<std::size_t>(c)] = tc;
    if (tc >= 0 && T->udpcat_ids && S->udpcat_ids)
      copy_repository_id(ids_, S->udpcat_ids[c], &T->udpcat_ids[tc], g_ovwflg);
  }
  for (int u = 0; u < S->udfslots; ++u) {
    if (!maps_.udpUsed[static_cast<std::size_t>(u)]) continue;
    const sUdf& sd = S->udfs[u];
    if (!SlotInUse(sd) || sd.type > 13) continue;
    // Bit 0x80 of the format takes part in the match along with type and name. Two definitions of
    // the same name that differ in this bit hold selections of different shape and stay separate.
    const bool multi = (sd.fmt & 0x80) != 0;
    int tu = -1;
    for (int k = 0; T->udfs && k < T->udfslots && tu < 0; ++k) {
      const sUdf& td = T->udfs[k];
      if (td.type >= 1 && td.type <= 13 && td.type == sd.type && ((td.fmt & 0x80) != 0) == multi &&
          bstrcmpi(td.name, sd.name) == 0)
        tu = k;
    }
    if (tu < 0) {
      sUdfList* list =
          pm::procdata::IsListType(sd.type) ? CopyList(sd.list, sd.type, ids_) : nullptr;
      // insert_udf is given no model, and the new definition is read back from T. Run has made the
      // target the current model before this stage, and that must stay so.
      tu = insert_udf(T->udfslots, sd.name, sd.type, sd.fmt, nullptr, list, CopyStr(sd.descr));
      if (tu < 0) continue;
      T->udfs[tu].qnid = new_repository_id(ids_, sd.qnid);
    } else {
      sUdf& td = T->udfs[tu];
      copy_repository_id(ids_, sd.qnid, &td.qnid, g_ovwflg);
      td.descr = merge_text(td.descr, sd.descr, g_ovwflg);
      if (pm::procdata::IsListType(sd.type) && sd.list) {
        if (!td.list) td.list = static_cast<sUdfList*>(farzcalloc(1, sizeof(sUdfList)));
        sUdfList* tl = td.list;
        for (int v = 0; tl && v < sd.list->n; ++v) {
          int found = -1;
          for (int k = 0; k < tl->n && found < 0; ++k)
            if (SameValue(tl, k, sd.list, v, sd.type)) found = k;
          const PtUCObjectId* sid = sd.list->ids ? sd.list->ids[v] : nullptr;
          // A value the target already has only exchanges ids. Values not found are appended, so
          // the target's existing positions, which stored selections refer to, do not shift.
          if (found >= 0) {
            copy_repository_id(ids_, sid, &tl->ids[found], g_ovwflg);
            continue;
          }
          if (tl->n >= tl->nstr) {
            const int grown = tl->nstr + 1;
            void* vals =
                farzrecalloc(tl->vals, static_cast<DWORD>(tl->nstr), static_cast<DWORD>(grown),
                             static_cast<DWORD>(ValueWidth(sd.type)));
            if (!vals) break;
            // The grown array is stored at once, because the old pointer may no longer be valid.
            // nstr is raised only after the id array has grown too, so it never promises a slot
            // that one of the two lacks.
            tl->vals = vals;
            void* idv = farzrecalloc(tl->ids, static_cast<DWORD>(tl->nstr),
                                     static_cast<DWORD>(grown), sizeof(PtUCObjectId*));
            if (!idv) break;
            tl->ids = static_cast<PtUCObjectId**>(idv);
            tl->nstr = grown;
          }
          PutValue(tl, tl->n, sd.list, v, sd.type);
          tl->ids[tl->n] = new_repository_id(ids_, sid);
          ++tl->n;
        }
      }
    }
    sUdf& td = T->udfs[tu];
    if (sd.catbits) {
      // Sized after the categories were merged, so bits for categories added a moment ago fit in.
      if (!td.catbits) td.catbits = new RWBitVec(static_cast<std::size_t>(T->udpcatslots));
      for (int c = 0; c < cats && c < static_cast<int>(sd.catbits->length()); ++c) {
        // Category numbers differ between the models. If source category 2 became target category
        // 5, bit 2 of the source sets bit 5 here. The length test keeps setBit inside a vector the
        // definition already had.
        const long tc = At(maps_.udpCategories, c);
        if (tc >= 0 && sd.catbits->testBit(static_cast<std::size_t>(c)) &&
            tc < static_cast<long>(td.catbits->length()))
          td.catbits->setBit(static_cast<std::size_t>(tc));
      }
    }
    maps_.udps[static_cast<std::size_t>(u)] = tu;
  }
}

// Brings the UDP values of one activity or arrow to its target record. Values whose definition was
// not merged are passed over, and a value the target has already stays unless overwriting is on.
void Merge::MergeValuesOf(sIudf* udis, int n, bool activity, int target) {
  for (int r = 0; udis && r < n; ++r) {
    const sIudf& in = udis[r];
    const long tu = At(maps_.udps, in.udf);
    if (in.udf < 0 || in.udf >= S->udfslots || tu < 0) continue;
    const sUdf& sd = S->udfs[in.udf];
    if (sd.type < 1 || sd.type > 13) continue;
    const int existing = activity ? find_audf(T, target, static_cast<int>(tu))
                                  : find_iudf(T, target, static_cast<int>(tu));
    if (existing >= 0 && !g_ovwflg) continue;
    // Works on a copy, because the definition index, the ids and the value all change on the way
    // and the source's value must keep its own.
    sIudf work = in;
    work.udf = static_cast<int>(tu);
    // Ids the target carries already stay behind.
    work.qnid = ids_.CheckMapForID(in.qnid) ? nullptr : in.qnid;
    work.qnid2 = ids_.CheckMapForID(in.qnid2) ? nullptr : in.qnid2;
    if (sd.type == XVUdpDataType::kText || sd.type == XVUdpDataType::kParagraph ||
        sd.type == XVUdpDataType::kCommand) {
      // Gives the target a string of its own; the copied struct still points at the source's.
      work.val.text = CopyStr(in.val.text);
    } else if (pm::procdata::IsListType(sd.type)) {
      // A selection stores positions in the definition's list, and the merged list may have
      // another order. If "High" is value 0 in the source and value 2 in the target, the selection
      // has to become 2.
      map_udp_selection(T->udfs[tu].list, sd.list, &work, &in, sd.type);
    }
    if (activity)
      add_audf(T, target, &work, 2);
    else
      add_iudf(T, target, &work, 2);
  }
}

void Merge::MergeUdpValues() {
  for (int si = 0; S->acts && si < S->actslots; ++si) {
    sActiv& a = S->acts[si];
    const long ti = At(maps_.activities, si);
    if (!a.inuse) continue;
    // The moved activity itself carries no mark: its box is not on a cut page.
    if (ti >= 0 && ((a.inuse & kMergeMark) || si == A || DictionaryMode()))
      MergeValuesOf(a.udis, a.nudis, true, static_cast<int>(ti));
    // Takes the mark off as the loop passes, so no stage that tests activity marks may come after
    // this one.
    a.inuse &= static_cast<BYTE>(~kMergeMark);
  }
  for (int si = 0; S->icoms && si < S->icomslots; ++si) {
    sIcom& c = S->icoms[si];
    const long ti = At(maps_.arrows, si);
    if (!c.inuse) continue;
    if (ti >= 0 && ((c.inuse & kMergeMark) || DictionaryMode()))
      MergeValuesOf(c.udis, c.nudis, false, static_cast<int>(ti));
    c.inuse &= static_cast<BYTE>(~kMergeMark);
  }
}

// Runs for a sub-model merge only. It finds or creates a target font for each marked source font
// and fills the font map, which must be complete before the diagrams are copied.
void Merge::MergeFonts() {
  maps_.fonts.resize(static_cast<std::size_t>(S->fontslots), -1);
  for (int sf = 0; S->fonts && sf < S->fontslots; ++sf) {
    sTparms& src = S->fonts[sf];
    if (!(src.inuse & kMergeMark)) continue;
    int tf = -1;
    for (int k = 0; T->fonts && k < T->fontslots && tf < 0; ++k)
      if (T->fonts[k].inuse && cmp_logfonts(T->fonts[k].logfont, src.logfont) == 0) tf = k;
    if (tf >= 0) {
      copy_repository_id(ids_, src.qnid, &T->fonts[tf].qnid, g_ovwflg);
    } else {
      // Looks for room in three steps: a free slot among the first nfonts, then the slots
      // allocated beyond that, and last a table grown by two. A full table of 8 becomes 10, and
      // the font goes into slot 8.
      tf = FirstFreeSlot(T->fonts, T->nfonts);
      if (tf < 0 && T->nfonts < T->fontslots) {
        T->nfonts = T->fontslots;
        tf = FirstFreeSlot(T->fonts, T->nfonts);
      }
      if (tf < 0) {
        void* grown = farzrecalloc(T->fonts, static_cast<DWORD>(T->fontslots),
                                   static_cast<DWORD>(T->fontslots + 2), sizeof(sTparms));
        if (!grown) continue;
        T->fonts = static_cast<sTparms*>(grown);
        // Both new slots must read as free, or the second one would look like a font in use.
        std::memset(static_cast<void*>(&T->fonts[T->fontslots]), 0, 2 * sizeof(sTparms));
        tf = T->fontslots;
        T->fontslots += 2;
        T->nfonts = T->fontslots;
      }
      sTparms& dst = T->fonts[tf];
      dst = src;
      dst.qnid = new_repository_id(ids_, src.qnid);
      // The copied record still holds the source's font handle. The target gets a handle of its
      // own, so deleting one model's font does not take the other's away.
      dst.font = CreateFontIndirect(&dst.logfont);
      dst.inuse = 1;
    }
    maps_.fonts[static_cast<std::size_t>(sf)] = tf;
    src.inuse &= static_cast<BYTE>(~kMergeMark);
  }
}

// Runs the stages in the order their maps demand: marks first, then role dictionary, arrows,
// entities, activities, costs, parents and UDPs, and for a sub-model fonts and diagrams. The
// answer comes from the diagram copy; a dictionary merge gives -1.
long Merge::Run(pm::shell::EntityMergeMaps* callerMaps) {
  if (callerMaps) {
    // The maps are copied and the caller's are emptied at once, so the caller holds no outdated
    // numbers however the merge goes on.
    maps_.entities.assign(callerMaps->entities.begin(), callerMaps->entities.end());
    maps_.attributes.assign(callerMaps->attributes.begin(), callerMaps->attributes.end());
    maps_.dataModels.assign(callerMaps->dataModels.begin(), callerMaps->dataModels.end());
    *callerMaps = {};
  }
  CheckIds();
  arrowIndex_ = std::make_unique<CsIcomIndex>(T);
  // The source is only read: its unnamed records are not copied by name,
  // and any that reach the target are purged there at the end.
  purge_unnamed_acts(T);
  // Built after the target's unnamed activities were purged, so the index does not lead to records
  // that are gone.
  sourceActs_ = std::make_unique<CsActivIndex>(S);
  targetActs_ = std::make_unique<CsActivIndex>(T);
  sourceActs_->CreateUsageFlags();
  targetActs_->CreateUsageFlags();
  if (CRDRoleDictionary* rd = S->role_dict) {
    ClearInUse(rd->GetAssociationList());
    ClearInUse(rd->GetResourceList());
    ClearInUse(rd->GetRoleList());
    ClearInUse(rd->GetRoleTypeList());
    ClearInUse(rd->GetBitmapList());
  }
  fix_orgchart_roles(T);
  pm::platform::BeginWaitCursor();
  renameArrows_ = (T->mflags & kModelNoArrowMerge) != 0;
  renameStores_ = (T->mflags & kModelNoDataStoreMerge) != 0;
  renameExternals_ = (T->mflags & kModelNoExternalMerge) != 0;
  sModel* const remembered = gp_cm;
  // Calls that take no model work on the current one. It is put back near the end of this
  // function, so an early return added in between would leave the wrong model current.
  gp_cm = T;
  merge_palette(S, T, g_ovwflg);
  FlipCursor();
  // Marks left over in the source would carry along records nobody asked for, so the tables are
  // cleared before marking begins.
  for (int i = 0; S->acts && i < S->actslots; ++i)
    S->acts[i].inuse &= static_cast<BYTE>(~kMergeMark);
  for (int i = 0; S->fonts && i < S->fontslots; ++i)
    S->fonts[i].inuse &= static_cast<BYTE>(~kMergeMark);
  if (SubModel()) maps_.fonts.assign(static_cast<std::size_t>(S->fontslots), -1);
  for (int i = 0; S->icoms && i < S->icomslots; ++i) {
    S->icoms[i].inuse &= static_cast<BYTE>(~kMergeMark);
    // In dictionary mode every arrow in use is marked, and MergeArrows then needs no test of the
    // mode.
    if (DictionaryMode()) Mark(S->icoms[i].inuse);
  }
  if (S->udfs && S->udfslots > 0) {
    // Must be sized before any marking: the marking code checks against the size of this vector,
    // and with an empty one each use would be silently ignored.
    maps_.udpUsed.assign(static_cast<std::size_t>(S->udfslots), 0);
    maps_.udps.assign(static_cast<std::size_t>(S->udfslots), -1);
  }
  if (SubModel()) MarkSubModel();
  for (int i = 0; S->acts && i < S->actslots; ++i) {
    const sActiv& a = S->acts[i];
    // An activity of kind 2 takes its name from an arrow. If that arrow were not merged, the
    // activity would end with reference -1 and no name.
    if (a.inuse && a.kind == 2 && a.xref != -1) {
      MarkSlot(S->icoms, S->icomslots, a.xref);
      MarkActivityRoles(S, a);
    }
  }
  for (int i = 0; S->costctrs && i < S->costctrslots; ++i)
    S->costctrs[i].inuse &= static_cast<BYTE>(~kMergeMark);
  MarkAssociations();
  MergeRoleDictionary();
  FlipCursor();
  MergeArrows();
  FlipCursor();
  // Decided once and used twice: the data usage stage further down depends on the entity and
  // attribute maps that MergeEntities completes.
  const bool entities = dataUsage_ && CountSlotsInUse(S->ents, S->entslots) > 0;
  if (entities) MergeEntities();
  MergeActivities();
  FlipCursor();
  if (CountSlotsInUse(S->costctrs, S->costctrslots) > 0) MergeCosts();
  MergeParents();
  if (S->udfs && CountSlotsInUse(S->udfs, S->udfslots) > 0) {
    MergeUdpDefinitions();
    MergeUdpValues();
    g_icomid = -1;
  }
  FlipCursor();
  maps_.udpUsed.clear();
  long result = -1;
  if (SubModel()) {
    MergeFonts();
    // Comes after the fonts, activities, arrows and UDP definitions because the host translates
    // the pages with these maps. The UDP map is cleared only afterwards for the same reason.
    result = CurrentMergeStageHost().copyDiagrams(T, S, A, maps_, ids_);
  }
  maps_.udps.clear();
  if (entities) {
    CurrentMergeStageHost().mergeDataUsage(T, S, maps_, ids_);
    pack_crud_irun(T);
  }
  maps_.entities.clear();
  maps_.attributes.clear();
  maps_.dataModels.clear();
  if (SubModel()) {
    for (int d = 0; T->dgrs && d < T->dgrslots; ++d) {
      sDiagr& dg = T->dgrs[d];
      if (DiagSlotInUse(dg) && (dg.kind == kCutTop || dg.kind == kCutBelow) && dg.parent != -1) {
        // Diagrams of the cut kinds come over with the parent's number from the source. With
        // source diagram 4 copied to 11, parent 4 becomes 11; a parent that was not copied gives
        // -1.
        const long parent = At(maps_.diagrams, dg.parent);
        if (!maps_.diagrams.empty()) dg.parent = static_cast<int>(parent);
      }
    }
  }
  maps_ = {};
  // The source keeps no merge mark, whichever stages ran.
  for (int i = 0; S->acts && i < S->actslots; ++i)
    S->acts[i].inuse &= static_cast<BYTE>(~kMergeMark);
  for (int i = 0; S->icoms && i < S->icomslots; ++i)
    S->icoms[i].inuse &= static_cast<BYTE>(~kMergeMark);
  for (int i = 0; S->fonts && i < S->fontslots; ++i)
    S->fonts[i].inuse &= static_cast<BYTE>(~kMergeMark);
  for (int i = 0; T->acts && i < T->actslots; ++i) {
    sActiv& a = T->acts[i];
    // An activity of kind 0 that is in use nowhere under test 2 goes back to box type 0.
    if (a.inuse && a.kind == 0 && a.boxtype != 0 && !actid_in_use(T, i, 2)) a.boxtype = 0;
  }
  gp_cm = remembered;
  pm::platform::EndWaitCursor();
  purge_unnamed_acts(T);
  return result;
}

}  // namespace

// Finds the position in list t of the value at position value in list s. A missing list, a
// position out of range and a value without an equal all end in the warning and -1, so the user
// may see the message once per value.
short map_udp_list_value(const sUdfList* t, const sUdfList* s, int value, int type) {
  if (s && t && value >= 0 && value < s->n) {
    for (int k = 0; k < t->n; ++k)
      if (SameValue(t, k, s, value, type)) return static_cast<short>(k);
  }
  pm::platform::WarningBox(kUdpMergeError);
  return -1;
}

void map_udp_selection(const sUdfList* t, const sUdfList* s, sIudf* out, const sIudf* in,
                       int type) {
  // The caller passes a copy of the input, whose pointer to many values still belongs to the
  // source. Clearing it first means that each early return leaves an empty selection and no shared
  // array.
  out->val.sel.many = nullptr;
  out->val.sel.one = -1;
  out->val.sel.count = 0;
  if (in->val.sel.count == 1) {
    const short v = map_udp_list_value(t, s, in->val.sel.one, type);
    if (v >= 0) {
      out->val.sel.one = v;
      out->val.sel.count = 1;
    }
    return;
  }
  if (in->val.sel.count < 2 || !in->val.sel.many) return;
  auto* many = static_cast<WORD*>(farzcalloc(static_cast<DWORD>(in->val.sel.count), sizeof(WORD)));
  // If the allocation fails the selection stays empty, as set at the top.
  if (!many) return;
  short count = 0;
  for (int i = 0; i < in->val.sel.count; ++i) {
    const short v = map_udp_list_value(t, s, in->val.sel.many[i], type);
    if (v >= 0) many[count++] = static_cast<WORD>(v);
  }
  // A single value is kept in one and two or more in many, so the form is chosen by what survived.
  // Positions {0, 2, 5} mapping to 3, none and 1 give many {3, 1} with count 2; if only the 3
  // survived, it moves to one and the array is freed.
  if (count == 1) {
    out->val.sel.one = static_cast<short>(many[0]);
    farzfree(many);
  } else if (count == 0) {
    farzfree(many);
  } else {
    out->val.sel.many = many;
  }
  out->val.sel.count = count;
}

long merge_model(sModel* target, sModel* source, long activity, int dataUsage,
                 pm::shell::EntityMergeMaps* maps) {
  // Merging a model into itself would read tables while they are being changed, so it is refused
  // like a null model. The caller's maps are emptied here as well. A dictionary merge also answers
  // -1, so that value alone does not mean failure.
  if (!target || !source || target == source) {
    if (maps) *maps = {};
    return -1;
  }
  Merge merge(target, source, activity, dataUsage);
  return merge.Run(maps);
}

}  // namespace pm::modelfiles
