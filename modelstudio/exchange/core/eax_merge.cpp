// The entity and attribute merges of the exchange import, the differences
// report lines they write, and the passes after the records (rename
// resolution, detaching). Everything works on gp_cm.
#include <cstring>

#include "base/basicutil/string_functions.h"
#include "modelstudio/exchange/core/eax_import.h"
#include "modelstudio/exchange/core/eax_index.h"
#include "platform/core/services.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_free.h"
#include "procdata/core/text_output.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace pm::exchange::eax {
namespace {

// Folds imported entity and attribute records into the tables of gp_cm. Each merge call walks the
// index candidates in slot order, lets the first slot that passes its test take the record's texts
// and ids, and otherwise moves the record into a free slot. The marks ST_NEW and ST_SETTLED tie
// the calls together: merges set them, rename resolution pairs new attributes with old ones, and
// the detach passes treat unmarked entries as gone from the exchange. So renames must be resolved
// before detaching, and marks cleared after both.
const PtUCObjectId kZeroId;

bool InUse(const sEnt& e) { return (e.eflags & ST_INUSE) != 0; }
bool InUse(const sEA& a) { return (a.eflags & ST_INUSE) != 0; }
// Either mark means that a record has already added or taken this entry. Attribute merges then
// accept a further record for it only on equal names and owner, and the detach passes leave it
// alone.
bool Marked(BYTE flags) { return (flags & (ST_NEW | ST_SETTLED)) != 0; }

void FreeText(char*& text) { text = static_cast<char*>(farzfree(text)); }
void FreeId(PtUCObjectId*& id) {
  delete id;
  id = nullptr;
}
// Moves ownership instead of copying: the old text is freed and the source is nulled, so a later
// FreeRecord on the source cannot free the moved text. A null source also clears the target, so a
// record without a definition erases the one in the model.
void TakeText(char*& to, char*& from) {
  farzfree(to);
  to = from;
  from = nullptr;
}
void TakeId(PtUCObjectId*& to, PtUCObjectId*& from) {
  delete to;
  to = from;
  from = nullptr;
}

// The import's null id has all 20 bytes zero.
bool RealId(const PtUCObjectId* id) { return id && *id != kZeroId; }
// Two missing ids do not count as equal, so entries without an id cannot match each other here.
bool SameId(const PtUCObjectId* a, const PtUCObjectId* b) { return a && b && *a == *b; }
bool SameNumber(const PtUCObjectId* a, const PtUCObjectId* b) {
  return a && b && a->GetNumber() == b->GetNumber();
}
bool SameNames(const sEA& a, const sEA& b) {
  return bstrcmp(a.parentname, b.parentname) == 0 && bstrcmp(a.name, b.name) == 0;
}

// Frees what the record still owns, not the struct itself. Fields moved out by TakeText or TakeId
// are null by then, which lets callers run this after a partial take.
void FreeRecord(sEnt* r) {
  FreeId(r->tvid);
  FreeId(r->qnid);
  FreeText(r->name);
  FreeText(r->defn);
}
void FreeRecord(sEA* r) {
  FreeId(r->tvid);
  FreeText(r->parentname);
  FreeText(r->name);
  FreeText(r->defn);
  FreeText(r->datatype);
}

// The owning entity of an attribute, null when its index is outside the
// table (an attribute whose owner is not in the model).
sEnt* EntityOf(sModel* m, const sEA& a) {
  if (!m->ents || a.ent < 0 || a.ent >= m->entslots) return nullptr;
  return &m->ents[a.ent];
}
const PtUCObjectId* EntityId(sModel* m, const sEA& a) {
  const sEnt* e = EntityOf(m, a);
  return e ? e->tvid : nullptr;
}
const char* EntityName(sModel* m, const sEA& a) {
  const sEnt* e = EntityOf(m, a);
  return e && e->name ? e->name : "";
}

void Line(const char* text) {
  pr_append(text);
  pr_appendCR();
}

void ReportAddedEntity(const char* name) {
  Line(LoadMsgStr1(kStrAddedNEWENTITY, name ? name : ""));
}
void ReportRenamedEntity(const char* from, const char* to) {
  Line(LoadMsgStr2(kStrRENAMED, from ? from : "", to ? to : ""));
}
void ReportAddedAttribute(const sEA& a) {
  const std::string line = std::string(LoadMsgStr(kStrADDEDATTRIBUTE)) + FormA(a);
  Line(line.c_str());
}
void ReportToEntity(const char* name) {
  const std::string line = std::string(LoadMsgStr(kStrEntity)) + (name ? name : "");
  Line(line.c_str());
}
// Has to run before the texts move, because TakeAttribute frees the old names. It writes the
// entity on one line and then, for example, "   Order.Code --> Order.Number" on the next.
void ReportRenamedAttribute(const char* entity, const sEA& from, const sEA& to, bool extraLine) {
  std::string text = std::string(LoadMsgStr(kStrRENAMEENTITY)) + (entity ? entity : "");
  Line(text.c_str());
  text = "   " + FormA(from) + " --> " + FormA(to);
  Line(text.c_str());
  if (extraLine) pr_appendCR();
}
std::string EntityLabel(const char* name) {
  return name && *name ? std::string(name) : std::string(LoadMsgStr(kStrUnnamedEntity));
}

// --- entity slots ----------------------------------------------------------

bool GrowEntities(sModel* m) {
  void* block = m->ents;
  if (!pm::procdata::GrowTable(block, static_cast<DWORD>(m->entslots),
                               static_cast<DWORD>(m->entslots + 10), sizeof(sEnt)))
    return false;
  // The table may have moved, so a reference or pointer to a slot taken before this call must not
  // be used after it.
  m->ents = static_cast<sEnt*>(block);
  // The index is told the new range while entslots still holds the old size: growing from 10
  // announces slots 10 to 19.
  Index().GrewEntities(m->entslots, m->entslots + 10);
  m->entslots += 10;
  return true;
}

// Grows two parallel tables, the attributes and their att_ids. attslots is raised only once both
// have grown, so it does not promise an id slot that is not there.
bool GrowAttributes(sModel* m) {
  const int slots = m->attslots;
  void* block = m->atts;
  if (!pm::procdata::GrowTable(block, static_cast<DWORD>(slots), static_cast<DWORD>(slots + 10),
                               sizeof(sEA)))
    return false;
  m->atts = static_cast<sEA*>(block);
  void* ids = m->att_ids;
  if (!pm::procdata::GrowTable(ids, static_cast<DWORD>(slots), static_cast<DWORD>(slots + 10),
                               sizeof(PtUCObjectId*))) {
    // The attribute table keeps its new (zero) slots; the ids do not follow.
    return false;
  }
  m->att_ids = static_cast<PtUCObjectId**>(ids);
  Index().GrewAttributes(slots, slots + 10);
  m->attslots += 10;
  return true;
}

// Room for one more entity and the first free slot; -1 when the table
// cannot grow. A table whose live count is wrong is corrected (10187).
int FreeEntitySlot(sModel* m) {
  for (;;) {
    if (m->nents >= m->entslots && !GrowEntities(m)) return -1;
    const int slot = Index().FirstFreeEntity();
    if (slot >= 0) return slot;
    AfxMessageBox(LoadMsgStr(kStrCorrectingBadEntityCount), MB_OK | MB_ICONEXCLAMATION);
    // Claiming a full table makes the next pass grow it. With entslots 10, nents 7 and no free
    // slot, nents becomes 10, the table grows to 20 and slot 10 is returned. Without this the loop
    // would find no free slot again and repeat the message.
    m->nents = m->entslots;
  }
}

int FreeAttributeSlot(sModel* m) {
  for (;;) {
    if (m->natts >= m->attslots && !GrowAttributes(m)) return -1;
    const int slot = Index().FirstFreeAttribute();
    if (slot >= 0) return slot;
    AfxMessageBox(LoadMsgStr(kStrCorrectingBadEntityAttribute), MB_OK | MB_ICONEXCLAMATION);
    m->natts = m->attslots;
  }
}

// Leaves name and id alone, so the index needs no update here; callers that change either one go
// through RenameEntity or ReplaceEntityId. The mark is or-ed in, which keeps ST_INUSE.
void UpdateEntity(sEnt& e, sEnt* r) {
  TakeText(e.defn, r->defn);
  e.generated = r->generated;
  e.xvonly = r->xvonly;
  e.tvsrc = r->tvsrc;
  e.eflags |= ST_SETTLED;
}

void RenameEntity(int slot, sEnt* r) {
  sEnt& e = gp_cm->ents[slot];
  // Reported first, because TakeText below frees the old name.
  ReportRenamedEntity(e.name, r->name);
  // The index finds its entry by the name still in the slot, so removal comes before the change
  // and adding after it. In the other order the old name would keep pointing at this slot.
  Index().RemoveEntityName(slot);
  TakeText(e.name, r->name);
  Index().AddEntityName(slot);
  UpdateEntity(e, r);
}

void ReplaceEntityId(int slot, sEnt* r) {
  Index().RemoveEntityId(slot);
  TakeId(gp_cm->ents[slot].tvid, r->tvid);
  Index().AddEntityId(slot);
}

void AddEntity(int slot, sEnt* r) {
  sModel* m = gp_cm;
  sEnt& e = m->ents[slot];
  // A shallow copy hands the record's pointers to the slot; resetting the record right after
  // leaves a single owner for each text and id.
  e = *r;
  *r = sEnt{};
  // Set after the copy, which would otherwise leave the record's own flags in the slot.
  e.eflags = static_cast<BYTE>(ST_INUSE | ST_NEW);
  ++m->nents;
  // Must follow the copy, since the index reads the new keys from the slot.
  Index().UsedEntity(slot);
  ReportAddedEntity(e.name);
}

// Runs one entity record: the candidates of the record in slot order go to
// test, which answers true when it took the slot. Without a taker the record
// becomes a new entity.
template <typename Test>
void MergeEntity(sEnt* r, bool byNumber, Test test) {
  sModel* m = gp_cm;
  if (!m) {
    FreeRecord(r);
    return;
  }
  // Joins an index that is already open or builds one for this call. Index() is valid only while
  // such a scope lives, so it comes before the first lookup.
  ScopedIndex scope(m);
  // New slots are empty, so growing after the scan finds what growing first
  // would.
  for (int slot : Index().EntityCandidates(r, byNumber))
    if (test(slot)) {
      // The test has moved out what it wanted; this frees the rest, such as the record's name when
      // the names were equal.
      FreeRecord(r);
      return;
    }
  const int free = FreeEntitySlot(m);
  if (free < 0) {
    FreeRecord(r);
    return;
  }
  AddEntity(free, r);
}

// --- attribute slots -------------------------------------------------------

int FindOwner(sModel* m, const PtUCObjectId* owner, bool byNumber) {
  // A result of -1 is stored as the attribute's ent, and EntityOf later turns it into a null
  // owner.
  if (!owner) return -1;
  for (int slot : Index().EntitiesWithId(owner, byNumber)) {
    const sEnt& e = m->ents[slot];
    if (!InUse(e)) continue;
    // A number match skips entities with xvonly set; a match on the full id accepts them.
    if (byNumber ? (e.xvonly == 0 && SameNumber(e.tvid, owner)) : SameId(e.tvid, owner))
      return slot;
  }
  return -1;
}

// Also frees what the attribute does not take of the record.
void UpdateAttribute(sEA& a, sEA* r) {
  TakeText(a.defn, r->defn);
  TakeText(a.datatype, r->datatype);
  a.generated = r->generated;
  a.xvonly = r->xvonly;
  a.eflags |= ST_SETTLED;
  FreeRecord(r);
}

void ReplaceAttributeId(int slot, sEA* r) {
  Index().RemoveAttributeId(slot);
  TakeId(gp_cm->atts[slot].tvid, r->tvid);
  Index().AddAttributeId(slot);
}

// Takes the record's texts and flags (a rename in place).
void TakeAttribute(int slot, sEA* from) {
  sEA& a = gp_cm->atts[slot];
  // The name key is built from parentname and name, so the slot leaves the index before either
  // text moves. The id is not taken, so its index entry stays valid; callers free the record's id
  // afterwards.
  Index().RemoveAttributeName(slot);
  TakeText(a.parentname, from->parentname);
  TakeText(a.name, from->name);
  TakeText(a.defn, from->defn);
  TakeText(a.datatype, from->datatype);
  a.generated = from->generated;
  a.xvonly = from->xvonly;
  a.eflags |= ST_SETTLED;
  Index().AddAttributeName(slot);
}

// An attribute record nothing took: into the free slot, owned by the owner
// entity (-1 when it is not in the model).
void AddAttribute(sEA* r, const PtUCObjectId* owner, bool byNumber, bool renameNoted,
                  bool newForDialog) {
  sModel* m = gp_cm;
  const int slot = FreeAttributeSlot(m);
  if (slot < 0) {
    FreeRecord(r);
    return;
  }
  // Bound only after FreeAttributeSlot, which may move the table.
  sEA& a = m->atts[slot];
  a = *r;
  *r = sEA{};
  if (m->att_ids) release_qnid(&m->att_ids[slot]);
  // With a possible rename noted, nothing is reported yet. The ST_NEW mark set below hands the
  // attribute to eax_resolve_attribute_renames, which reports it as either renamed or added.
  if (!renameNoted) ReportAddedAttribute(a);
  // Comes before the owner's name is reported, since EntityName looks it up through a.ent and
  // gives an empty text for -1.
  a.ent = FindOwner(m, owner, byNumber);
  a.eflags = ST_INUSE;
  if (renameNoted) {
    a.eflags |= ST_NEW;
  } else {
    ReportToEntity(EntityName(m, a));
    a.eflags |= newForDialog ? ST_NEW : ST_SETTLED;
  }
  ++m->natts;
  Index().UsedAttribute(slot);
}

bool OwnerMatches(sModel* m, const sEA& a, const PtUCObjectId* owner, bool byNumber) {
  const PtUCObjectId* id = EntityId(m, a);
  return owner && id && (byNumber ? SameNumber(id, owner) : SameId(id, owner));
}

}  // namespace

// Keeps the dot even when the name is missing: prefix "Order" without a name gives "Order.", where
// FormB gives "Order".
std::string FormA(const sEA& a) {
  std::string text;
  if (a.parentname && *a.parentname) text = std::string(a.parentname) + ".";
  if (a.name) text += a.name;
  return text;
}

std::string FormB(const sEA& a) {
  const bool prefix = a.parentname && *a.parentname;
  const bool name = a.name && *a.name;
  std::string text = prefix ? a.parentname : "";
  if (prefix && name) text += ".";
  if (name) text += a.name;
  return text;
}

}  // namespace pm::exchange::eax

using namespace pm::exchange::eax;

// --- entities ----------------------------------------------------------------

void eax_add_entity_as_new(sEnt* r) {
  if (!r) return;
  if (g_mrgxvonly)
    r->xvonly = 1;
  else
    r->generated = 1;
  // Matches by name alone, and only entities with a negative tvsrc. A match takes over the
  // record's tvsrc: once a slot at -1 has received 2, a second record of the same name no longer
  // fits it and gets a slot of its own.
  MergeEntity(r, false, [r](int slot) {
    sEnt& e = gp_cm->ents[slot];
    if (!InUse(e) || e.tvsrc >= 0 || bstrcmp(e.name, r->name) != 0) return false;
    e.tvsrc = r->tvsrc;
    TakeText(e.defn, r->defn);
    ReplaceEntityId(slot, r);
    if (g_mrgxvonly)
      e.xvonly = 1;
    else
      e.generated = 1;
    return true;
  });
}

void eax_link_entity_by_id(sEnt* r) {
  if (!r) return;
  // Only the id decides. Equal ids with different names are a rename; an equal name under another
  // id is not taken, and the record becomes a new entity.
  MergeEntity(r, false, [r](int slot) {
    sEnt& e = gp_cm->ents[slot];
    if (!InUse(e) || !SameId(e.tvid, r->tvid)) return false;
    if (bstrcmp(e.name, r->name) == 0)
      UpdateEntity(e, r);
    else
      RenameEntity(slot, r);
    return true;
  });
}

void eax_merge_entity(sEnt* r) {
  if (!r) return;
  MergeEntity(r, false, [r](int slot) {
    sEnt& e = gp_cm->ents[slot];
    if (!InUse(e)) return false;
    // For such an entity the name is enough to match, and it then adopts the record's id.
    // Otherwise the ids must agree: with g_upd_by_name off, two entities named "Order" with
    // different real ids stay separate.
    const bool own = g_upd_by_name || (!RealId(e.tvid) && e.generated == 1);
    if (!own && !SameId(e.tvid, r->tvid)) return false;
    if (bstrcmp(e.name, r->name) == 0) {
      if (own) ReplaceEntityId(slot, r);
      UpdateEntity(e, r);
      return true;
    }
    // A rename needs a real id on both sides. Slot "Order" with id A and a record "Purchase" with
    // id A is renamed; with g_upd_by_name set, the same record becomes a new entity instead.
    if (!g_upd_by_name && RealId(e.tvid) && SameId(e.tvid, r->tvid)) {
      RenameEntity(slot, r);
      return true;
    }
    return false;
  });
}

void eax_merge_entity_by_number(sEnt* r) {
  if (!r) return;
  MergeEntity(r, true, [r](int slot) {
    sEnt& e = gp_cm->ents[slot];
    if (!InUse(e) || e.xvonly != 0 || !SameNumber(e.tvid, r->tvid)) return false;
    const bool sameName = bstrcmp(e.name, r->name) == 0;
    // Equal numbers do not mean equal ids, so the slot takes the record's full id.
    ReplaceEntityId(slot, r);
    if (sameName)
      UpdateEntity(e, r);
    else
      RenameEntity(slot, r);
    return true;
  });
}

void eax_prepare_as_new(int t) {
  sModel* m = gp_cm;
  if (!m || t < 0 || !m->ents) return;
  for (int ei = 0; ei < m->entslots; ++ei) {
    sEnt& e = m->ents[ei];
    if (!InUse(e) || e.tvsrc != t) continue;
    int d = -1;
    for (int j = 0; j < m->entslots; ++j) {
      const sEnt& c = m->ents[j];
      // Cannot find e itself, because e.tvsrc equals t, which is not negative. An entity released
      // earlier in this loop does qualify: if slots 2 and 5 are both "Order" from t and no other
      // "Order" has -1, slot 2 becomes -1 and slot 5 is then folded into it.
      if (InUse(c) && c.tvsrc == -1 && bstrcmp(c.name, e.name) == 0) {
        d = j;
        break;
      }
    }
    if (d < 0) {
      e.tvsrc = -1;
      e.xvonly = 0;
      e.generated = 1;
      continue;
    }
    FreeRecord(&e);
    e = sEnt{};
    --m->nents;
    for (int k = 0; m->atts && k < m->attslots; ++k) {
      sEA& a = m->atts[k];
      if (!InUse(a)) continue;
      // Attributes move to the surviving entity before the duplicate check, so they are compared
      // with those it already had.
      if (a.ent == ei) a.ent = d;
      if (a.ent != d) continue;
      int keep = -1;
      for (int j = 0; j < m->attslots; ++j) {
        const sEA& o = m->atts[j];
        // Attributes in later slots may still carry the old owner ei, so both owners count as the
        // same entity.
        if (j != k && InUse(o) && (o.ent == d || o.ent == ei) && SameNames(o, a)) {
          keep = j;
          break;
        }
      }
      if (keep < 0) continue;
      // Usages store attribute slot numbers and must move before the slot is emptied. With
      // duplicates in slots 3, 7 and 9, usages of 3 go to 7, and when 7 is dropped they go on to
      // 9, the last survivor.
      for (int i = 0; m->assocs && i < m->assocslots; ++i)
        if (m->assocs[i].icom != kFreeDataUsageSlot && m->assocs[i].att == k)
          m->assocs[i].att = keep;
      for (int i = 0; m->iruns && i < m->irunslots; ++i)
        if (m->iruns[i].icom != kFreeDataUsageSlot && m->iruns[i].key3 == k)
          m->iruns[i].key3 = keep;
      FreeRecord(&a);
      a = sEA{};
      if (m->att_ids) release_qnid(&m->att_ids[k]);
      --m->natts;
    }
    // Associations and cruds that name the folded entity by its slot follow it to d; otherwise
    // they would point at an emptied slot.
    for (int i = 0; m->assocs && i < m->assocslots; ++i)
      if (m->assocs[i].icom != kFreeDataUsageSlot && m->assocs[i].ent == ei) m->assocs[i].ent = d;
    for (int i = 0; m->cruds && i < m->crudslots; ++i)
      if (m->cruds[i].icom != kFreeDataUsageSlot && m->cruds[i].key3 == ei) m->cruds[i].key3 = d;
  }
}

void eax_detach_removed_entities(int t) {
  sModel* m = gp_cm;
  if (!m || !m->ents) return;
  bool first = true;
  for (int ei = 0; ei < m->entslots; ++ei) {
    sEnt& e = m->ents[ei];
    // What remains is an entity that no record marked and that is neither xvonly nor generated.
    // Detaching sets xvonly, so a later run does not report it again.
    if (!InUse(e) || Marked(e.eflags) || e.xvonly != 0 || e.generated != 0) continue;
    if (e.tvsrc != t && e.tvsrc != -1) continue;
    if (first) pr_append(LoadMsgStr(kStrEntitiesRemovedFromExchange));
    first = false;
    const std::string head = "   " + EntityLabel(e.name) + LoadMsgStr(kStrAttributes);
    pr_append(head.c_str());
    for (int k = 0; m->atts && k < m->attslots; ++k) {
      sEA& a = m->atts[k];
      // Attributes of a removed entity go with it whatever their own marks say.
      if (!InUse(a) || a.ent != ei) continue;
      const std::string line = "         " + FormA(a);
      Line(line.c_str());
      a.xvonly = 1;
      delete a.tvid;
      a.tvid = new PtUCObjectId();
    }
    e.xvonly = 1;
    delete e.tvid;
    // A default-constructed id fails RealId, so the entity no longer carries its exchange
    // identity. It stays in the table, and so do its attributes.
    e.tvid = new PtUCObjectId();
    e.tvsrc = -1;
  }
}

// Call this only after the detach pass: with the marks gone, entities that were just merged would
// look like removed ones.
void eax_clear_entity_marks() {
  sModel* m = gp_cm;
  for (int i = 0; m && m->ents && i < m->entslots; ++i)
    m->ents[i].eflags &= static_cast<BYTE>(~(ST_NEW | ST_SETTLED));
}

// --- attributes --------------------------------------------------------------

void eax_add_attribute_as_new(sEA* r, PtUCObjectId** ownerRef, int t) {
  sModel* m = gp_cm;
  if (!r) return;
  const PtUCObjectId* owner = ownerRef ? *ownerRef : nullptr;
  int ent = -1;
  for (int i = 0; m && m->ents && owner && i < m->entslots; ++i) {
    const sEnt& e = m->ents[i];
    // The owner must have the given id and either a negative tvsrc or source t; the same id under
    // another source is passed over.
    if (InUse(e) && (e.tvsrc < 0 || e.tvsrc == t) && SameId(e.tvid, owner)) {
      ent = i;
      break;
    }
  }
  // Also catches a missing model, since the search then leaves ent at -1. The code below can
  // therefore use m without a check.
  if (ent < 0) {
    FreeRecord(r);
    return;
  }
  ScopedIndex scope(m);
  for (int k : Index().AttributeCandidates(r, false)) {
    sEA& a = m->atts[k];
    if (!InUse(a) || a.ent != ent || !SameNames(a, *r)) continue;
    if (g_mrgxvonly)
      a.xvonly = 1;
    else
      a.generated = 1;
    TakeText(a.defn, r->defn);
    TakeText(a.datatype, r->datatype);
    // The index needs the id that is still in the slot, so this precedes FreeId. Attributes
    // handled by this function end up without an id, whether matched here or added below.
    Index().RemoveAttributeId(k);
    FreeId(a.tvid);
    FreeRecord(r);
    return;
  }
  const int slot = FreeAttributeSlot(m);
  if (slot < 0) {
    FreeRecord(r);
    return;
  }
  if (g_mrgxvonly)
    r->xvonly = 1;
  else
    r->generated = 1;
  FreeId(r->tvid);
  sEA& a = m->atts[slot];
  a = *r;
  *r = sEA{};
  if (m->att_ids) release_qnid(&m->att_ids[slot]);
  a.ent = ent;
  ReportAddedAttribute(a);
  ReportToEntity(m->ents[ent].name);
  a.eflags = static_cast<BYTE>(ST_INUSE | ST_NEW);
  ++m->natts;
  Index().UsedAttribute(slot);
}

void eax_link_attribute_by_id(sEA* r, PtUCObjectId* owner) {
  sModel* m = gp_cm;
  if (!r) return;
  if (!m) {
    FreeRecord(r);
    return;
  }
  ScopedIndex scope(m);
  for (int k : Index().AttributeCandidates(r, false)) {
    sEA& a = m->atts[k];
    if (!InUse(a)) continue;
    const bool same = SameNames(a, *r);
    // An unmarked attribute can match by id and owner, which allows a rename, or by names and
    // owner when g_upd_by_name is off. The first slot that passes wins, so the slot order of the
    // candidates affects the result.
    if (!Marked(a.eflags)) {
      if (a.tvid && r->tvid && EntityId(m, a) && owner && SameId(a.tvid, r->tvid) &&
          SameId(EntityId(m, a), owner)) {
        if (same) {
          UpdateAttribute(a, r);
        } else {
          ReportRenamedAttribute(EntityName(m, a), a, *r, true);
          TakeAttribute(k, r);
        }
        FreeRecord(r);
        return;
      }
      if (!g_upd_by_name && same && OwnerMatches(m, a, owner, false)) {
        UpdateAttribute(a, r);
        return;
      }
    } else if (same && OwnerMatches(m, a, owner, false)) {
      UpdateAttribute(a, r);
      return;
    }
  }
  AddAttribute(r, owner, false, false, false);
}

void eax_merge_attribute(sEA* r, PtUCObjectId* owner) {
  sModel* m = gp_cm;
  if (!r) return;
  if (!m) {
    FreeRecord(r);
    return;
  }
  ScopedIndex scope(m);
  bool noted = false;
  for (int k : Index().AttributeCandidates(r, false)) {
    sEA& a = m->atts[k];
    if (!InUse(a)) continue;
    const bool same = SameNames(a, *r);
    const PtUCObjectId* entId = EntityId(m, a);
    if (Marked(a.eflags)) {
      if (same && OwnerMatches(m, a, owner, false)) {
        TakeText(a.defn, r->defn);
        TakeText(a.datatype, r->datatype);
        a.eflags |= ST_SETTLED;
        FreeRecord(r);
        return;
      }
      continue;
    }
    // Here the names are enough, because the attribute has no real id to compare or updating by
    // name is on.
    const bool p = g_upd_by_name || !RealId(a.tvid);
    const bool i =
        a.tvid && r->tvid && entId && owner && SameId(a.tvid, r->tvid) && SameId(entId, owner);
    if (p || i) {
      if (same) {
        if (p) {
          // Only two known owners that differ rule the slot out; if either id is missing, equal
          // names still match.
          if (entId && owner && !SameId(entId, owner)) continue;
          ReplaceAttributeId(k, r);
        }
        UpdateAttribute(a, r);
        return;
      }
      // Equal id and owner but other names may be a rename. "Order.Code" with id A and a record
      // "Order.Number" with id A set this; the record gets its own slot marked ST_NEW, and
      // eax_resolve_attribute_renames later joins the two.
      if (!g_upd_by_name && a.tvid) noted = true;
      continue;
    }
    // Equal names and owner under a different real id: texts and flags are updated, but the
    // attribute keeps its own id.
    if (!g_upd_by_name && same && OwnerMatches(m, a, owner, false)) {
      UpdateAttribute(a, r);
      return;
    }
  }
  // Attributes whose id is the null one are candidates of any record; one
  // with other names is a possible rename.
  for (int k : noted || g_upd_by_name ? std::vector<int>{} : Index().AttributesWithId(&kZeroId)) {
    const sEA& a = m->atts[k];
    if (InUse(a) && !Marked(a.eflags) && !SameNames(a, *r)) {
      noted = true;
      break;
    }
  }
  AddAttribute(r, owner, false, noted, g_upd_by_name != 0);
}

void eax_merge_attribute_by_number(sEA* r, PtUCObjectId* owner) {
  sModel* m = gp_cm;
  if (!r) return;
  if (!m) {
    FreeRecord(r);
    return;
  }
  ScopedIndex scope(m);
  bool noted = false;
  for (int k : Index().AttributeCandidates(r, true)) {
    sEA& a = m->atts[k];
    if (!InUse(a) || a.xvonly != 0) continue;
    const sEnt* e = EntityOf(m, a);
    // The owner must be in the model and not xvonly, which is stricter than the merge by full id.
    if (!e || e->xvonly != 0) continue;
    const bool same = SameNames(a, *r);
    if (Marked(a.eflags)) {
      if (same && OwnerMatches(m, a, owner, true)) {
        UpdateAttribute(a, r);
        return;
      }
      continue;
    }
    if (a.tvid && r->tvid && e->tvid && owner && SameNumber(a.tvid, r->tvid) &&
        SameNumber(e->tvid, owner)) {
      if (same) {
        // Matching was by number, so the record's full id replaces the old one before
        // UpdateAttribute frees what is left of the record.
        ReplaceAttributeId(k, r);
        UpdateAttribute(a, r);
        return;
      }
      noted = true;
      continue;
    }
    if (same && OwnerMatches(m, a, owner, true)) {
      ReplaceAttributeId(k, r);
      UpdateAttribute(a, r);
      return;
    }
  }
  AddAttribute(r, owner, true, noted, false);
}

void eax_resolve_attribute_renames() {
  sModel* m = gp_cm;
  if (!m || !m->atts) return;
  ScopedIndex scope(m);
  for (int n = 0; n < m->attslots; ++n) {
    sEA& na = m->atts[n];
    if (!InUse(na) || !(na.eflags & ST_NEW)) continue;
    const sEnt* ne = EntityOf(m, na);
    if (!ne) continue;  // no owner in the model: nothing to pair
    bool paired = false;
    if (na.tvid && ne->tvid) {
      for (int o : Index().AttributesWithId(na.tvid)) {
        sEA& oa = m->atts[o];
        // The partner must be an older attribute; two entries marked ST_NEW are not paired with
        // each other.
        if (o == n || !InUse(oa) || (oa.eflags & ST_NEW)) continue;
        const sEnt* oe = EntityOf(m, oa);
        if (!oe || !oa.tvid || !oe->tvid || !SameId(na.tvid, oa.tvid) ||
            !SameId(ne->tvid, oe->tvid) || SameNames(na, oa))
          continue;
        ReportRenamedAttribute(ne->name, oa, na, false);
        // Has to come while slot n still holds its names and id, because TakeAttribute moves the
        // names out and the index needs them to drop its entries.
        Index().ReleasingAttribute(n);
        // The new texts go into the old slot, not the other way round, so associations and other
        // tables that store the old slot number stay right. The old slot also becomes settled,
        // which keeps the detach pass away from it.
        TakeAttribute(o, &na);
        FreeRecord(&na);
        na = sEA{};
        if (m->att_ids) release_qnid(&m->att_ids[n]);
        --m->natts;
        paired = true;
        break;
      }
    }
    if (paired) continue;
    // No older partner was found, so the postponed "added" lines are written now.
    ReportAddedAttribute(na);
    ReportToEntity(ne->name);
    na.eflags |= ST_SETTLED;
  }
}

void eax_detach_removed_attributes(int t) {
  sModel* m = gp_cm;
  if (!m || !m->atts) return;
  bool first = true;
  for (int k = 0; k < m->attslots; ++k) {
    sEA& a = m->atts[k];
    if (!InUse(a) || Marked(a.eflags) || a.xvonly != 0 || a.generated != 0) continue;
    const sEnt* e = EntityOf(m, a);
    // Attributes without an owner in the model are left as they are, as are those whose entity is
    // xvonly or belongs to a source other than t or -1.
    if (!e || e->xvonly != 0 || (e->tvsrc != t && e->tvsrc != -1)) continue;
    if (e->eflags != 0) {
      if (first) pr_append(LoadMsgStr(kStrEntityAttributesRemovedFrom));
      first = false;
      const std::string line = "   " + EntityLabel(e->name) + "\r\n       " + FormB(a);
      Line(line.c_str());
    }
    a.xvonly = 1;
    delete a.tvid;
    a.tvid = new PtUCObjectId();
  }
}

// Run this after rename resolution and detaching: the first looks for ST_NEW, and the second would
// take every merged attribute with no mark for a removed one.
void eax_clear_attribute_marks() {
  sModel* m = gp_cm;
  for (int i = 0; m && m->atts && i < m->attslots; ++i)
    m->atts[i].eflags &= static_cast<BYTE>(~(ST_NEW | ST_SETTLED));
}
