/*
 * Adds, deletes, copies and restores records in a model's slot tables. An addition finds a free
 * slot, fills it and returns its index; a deletion marks the slot free without moving other
 * records, so their indexes stay valid. File-level hints shorten the search for a free slot and
 * have to be cleared when slots are freed or a table is swapped. File-level snapshots hold one
 * copy per table from a take until a restore or discard.
 */
#include "modelstudio/dictionaries/core/data_usage_tables.h"

#include <cstring>
#include <string>
#include <vector>

#include "base/basicutil/string_functions.h"
#include "modelstudio/shell/core/xvmodel.h"
#include "platform/core/services.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/core/objects.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace {

// Where the first free slot of a table was last seen. Valid while the same
// model's table holds as many records as then and has not shrunk: every slot
// below `free` is still in use, so a run of additions never rescans from 0.
struct FreeHint {
  const sModel* model = nullptr;
  const void* table = nullptr;
  int slots = 0;
  int n = 0;
  int free = 0;
};
FreeHint g_assocHint, g_crudHint, g_irunHint;

template <typename Record>
int FirstFreeFrom(const sModel* m, const Record* table, int slots, int n, int from,
                  const FreeHint& h) {
  if (!table) return -1;
  int i = from < 0 ? 0 : from;
  // The record count must equal the remembered one. A table at the same address must also have the
  // same number of slots, while one at a new address must have more, as a grown table does.
  const bool valid =
      h.model == m && h.n == n && (h.table == table ? h.slots == slots : slots > h.slots);
  // With start 2 and a hint of 5 the scan begins at 5; with start 8 it begins at 8, so the hint
  // can't pull it below the caller's start.
  if (valid && h.free > i) i = h.free;
  for (; i < slots; ++i)
    if (!SlotInUse(table[i])) return i;
  return -1;
}

// Here n is the count after the addition, because the next search compares it with the count it
// finds. Taking slot 4 leaves free at 5.
void Remember(FreeHint& h, const sModel* m, const void* table, int slots, int n, int taken) {
  h = FreeHint{m, table, slots, n, taken + 1};
}

PtUCObjectId* CopyId(const PtUCObjectId* id) { return id ? new PtUCObjectId(*id) : nullptr; }

void MarkIcom(sModel* m, int icom, BYTE mark) {
  if (m->icoms && icom >= 0 && icom < m->icomslots) m->icoms[icom].inuse |= mark;
}

// A saved copy of one table.
template <typename Record>
struct Snapshot {
  std::vector<Record> records;
  std::vector<PtUCObjectId*> ids;  // owned
  int slots = 0;
  int n = 0;
  bool Empty() const { return slots == 0; }
  void Discard() {
    for (PtUCObjectId*& id : ids) release_qnid(&id);
    records.clear();
    ids.clear();
    slots = 0;
    n = 0;
  }
};
// A snapshot doesn't record its model, so a take and its restore must be given the same one.
Snapshot<sCrud> g_crudSnap;
Snapshot<sIrun> g_irunSnap;
Snapshot<sAssoc> g_assocSnap;

template <typename Record>
void RunSnapshot(Snapshot<Record>& snap, Record*& table, PtUCObjectId**& ids, int& n, int& slots,
                 int mode, pm::uiresources::StringId emptyMessage, FreeHint& hint) {
  switch (mode) {
    case kSnapshotTake: {
      // A second take would leak the first.
      snap.Discard();
      // Taking an empty table leaves the snapshot empty, so a later restore or discard shows the
      // message.
      if (slots <= 0 || !table) return;
      snap.slots = slots;
      snap.n = n;
      snap.records.assign(table, table + slots);
      snap.ids.assign(static_cast<std::size_t>(slots), nullptr);
      for (int i = 0; ids && i < slots; ++i) snap.ids[i] = CopyId(ids[i]);
      return;
    }
    case kSnapshotRestore: {
      if (snap.Empty()) {
        AfxMessageBox(LoadMsgStr(emptyMessage), MB_OK);
        return;
      }
      auto* newTable = static_cast<Record*>(farzcalloc(snap.slots, sizeof(Record)));
      auto* newIds = static_cast<PtUCObjectId**>(farzcalloc(snap.slots, sizeof(PtUCObjectId*)));
      // Nothing has been replaced yet, so a refused allocation leaves both the table and the
      // snapshot as they were.
      if (!newTable || !newIds) {
        farzfree(newTable);
        farzfree(newIds);
        return;
      }
      std::memcpy(newTable, snap.records.data(), sizeof(Record) * snap.slots);
      // The pointers move without being copied. The snapshot's list is cleared below so that a
      // later Discard doesn't release ids the table now owns; one take therefore serves one
      // restore.
      for (int i = 0; i < snap.slots; ++i) newIds[i] = snap.ids[i];
      // The table that was current goes: its ids released, its arrays freed.
      for (int i = 0; ids && i < slots; ++i) release_qnid(&ids[i]);
      farzfree(ids);
      farzfree(table);
      table = newTable;
      ids = newIds;
      slots = snap.slots;
      n = snap.n;
      snap.ids.clear();  // now the table's
      snap.records.clear();
      snap.slots = 0;
      snap.n = 0;
      // The restored records may have gaps below the remembered slot, so the old hint can't be
      // kept.
      hint = FreeHint{};
      return;
    }
    case kSnapshotDiscard:
      if (snap.Empty()) {
        AfxMessageBox(LoadMsgStr(emptyMessage), MB_OK);
        return;
      }
      snap.Discard();
      return;
    default:
      return;
  }
}

// Grows an entity or attribute table (and its parallel array) by 10 zeroed
// slots; false when the heap refuses.
// A fresh block is taken (the heap's reallocation hands the old block back
// on failure, which could not be told from success).
template <typename Record>
Record* GrownCopy(Record* table, int slots) {
  auto* grown = static_cast<Record*>(farzcalloc(slots + 10, sizeof(Record)));
  if (grown && table && slots > 0) std::memcpy(grown, table, sizeof(Record) * slots);
  return grown;
}
template <typename Record>
bool GrowTen(Record*& table, int& slots) {
  Record* grown = GrownCopy(table, slots);
  if (!grown) return false;
  farzfree(table);
  table = grown;
  slots += 10;
  return true;
}

}  // namespace

bool split_tracking(const sModel* m) {
  return m && (m->mflags & kModelMergeControl) && (m->mflags & kModelMergeSub);
}

// Automatic flags need a scan of the whole table, since a primary record may lie beyond the first
// free slot; start is ignored then. The first record for arrow 3 and entity 7 gets kAssocPrimary,
// a second one gets 0.
int add_arrow_assoc(sModel* m, int kind, int icom, int ent, int att, const PtUCObjectId* id,
                    int flags, int mark, int start) {
  if (!m) return -1;
  // Comes before the search because growth may move the table.
  extend_assoc_table(m);
  int slot = -1;
  BYTE f = 0;
  if (flags == kAssocAutomaticFlags) {
    f = kAssocPrimary;
    for (int i = 0; m->assocs && i < m->assocslots; ++i) {
      const sAssoc& a = m->assocs[i];
      if (!SlotInUse(a)) {
        if (slot < 0) slot = i;
      } else if (a.icom == icom && a.ent == ent && (a.aflags & kAssocPrimary)) {
        f = 0;
      }
    }
  } else {
    f = static_cast<BYTE>(flags);
    slot = FirstFreeFrom(m, m->assocs, m->assocslots, m->nassocs, start, g_assocHint);
  }
  if (slot < 0) return -1;
  sAssoc& a = m->assocs[slot];
  a.icom = icom;
  a.ent = ent;
  a.att = att;
  // The old pointer is overwritten and the flags below are ORed in, so a free slot must own no id
  // and have its flags at 0.
  if (m->assoc_ids) m->assoc_ids[slot] = CopyId(id);
  a.aflags |= f;
  if (mark) {
    a.aflags |= kAssocChanged;
    MarkIcom(m, icom, kind == 0 ? kIcomMarkCommitted : kIcomMarkPending);
  }
  ++m->nassocs;
  // A search with a start above 0 proves nothing about the lower slots, so no hint is stored; the
  // raised count already makes the old one invalid.
  if (flags != kAssocAutomaticFlags && start <= 0)
    Remember(g_assocHint, m, m->assocs, m->assocslots, m->nassocs, slot);
  return slot;
}

int add_arrow_assoc_at(sModel* m, int icom, int ent, int att, int mark, int start) {
  // The model wrapper's addition follows the same rules: one body serves.
  if (!m) return -1;
  return XVModel(m).AddDataUsage(icom, ent, att, mark ? TRUE : FALSE, start);
}

void del_icom_assocs(sModel* m, int icom) {
  if (!m || !m->assocs) return;
  for (int i = 0; i < m->assocslots; ++i) {
    sAssoc& a = m->assocs[i];
    if (!SlotInUse(a) || a.icom != icom) continue;
    a.icom = kFreeDataUsageSlot;
    a.ent = a.att = 0;
    a.aflags = 0;
    if (m->assoc_ids) release_qnid(&m->assoc_ids[i]);
    --m->nassocs;
  }
  // Otherwise an addition at a higher start could bring the count back to the remembered one, and
  // a later search would pass over the freed slot.
  g_assocHint = FreeHint{};
}

// Copies get no id, and their primary flag is worked out afresh for the target arrow. With split
// tracking on, the target gets kIcomMarkPending, which promote_icom_mark later turns into the
// committed mark or clear_icom_mark removes.
void copy_icom_assocs(sModel* m, int to, int from) {
  if (!m || !m->assocs) return;
  const int mark = split_tracking(m) ? 1 : 0;
  // Copies land in free slots that may lie beyond i; only the records there
  // before the copy started are the source's.
  const int slots = m->assocslots;
  for (int i = 0; i < slots && i < m->assocslots; ++i) {
    // Taken by value because add_arrow_assoc may grow the table, which would leave a reference
    // dangling.
    const sAssoc a = m->assocs[i];
    if (!SlotInUse(a) || a.icom != from || from == to) continue;
    add_arrow_assoc(m, 1, to, a.ent, a.att, nullptr, kAssocAutomaticFlags, mark, 0);
  }
}

void clear_icom_mark(sModel* m) {
  for (int i = 0; m && m->icoms && i < m->icomslots; ++i)
    m->icoms[i].inuse &= static_cast<BYTE>(~kIcomMarkPending);
}

// The other bits stay as they are: 0x11 becomes 0x21.
void promote_icom_mark(sModel* m) {
  for (int i = 0; m && m->icoms && i < m->icomslots; ++i)
    if (m->icoms[i].inuse & kIcomMarkPending)
      m->icoms[i].inuse =
          static_cast<BYTE>((m->icoms[i].inuse & ~kIcomMarkPending) | kIcomMarkCommitted);
}

namespace {
template <typename Record>
int AddUse(sModel* m, Record*& table, PtUCObjectId** ids, int& n, int slots, FreeHint& hint,
           int act, int icom, int role, int key, int use, const PtUCObjectId* id, int mark) {
  const int slot = FirstFreeFrom(m, table, slots, n, 0, hint);
  if (slot < 0) return -1;
  Record& r = table[slot];
  r.icom = icom;
  r.act = act;
  r.key3 = key;
  // Just the low four bits of use are kept: 0x1f is stored as 0x0f.
  r.cflags = static_cast<BYTE>(use & 0x0f);
  r.arrtype = static_cast<BYTE>(role);
  if (ids) ids[slot] = CopyId(id);
  if (mark) {
    // The mark shares its byte with role, so role must be below 0x80 to stay distinguishable from
    // it.
    r.arrtype |= kCrudChanged;
    MarkIcom(m, icom, kIcomMarkCommitted);
  }
  ++n;
  Remember(hint, m, table, slots, n, slot);
  return slot;
}
}  // namespace

int add_crud(sModel* m, int act, int icom, int role, int ent, int use, const PtUCObjectId* id,
             int mark) {
  if (!m) return -1;
  // Growth has to come first: AddUse receives the slot count by value and doesn't grow the table
  // itself.
  extend_crud_table(m);
  return AddUse(m, m->cruds, m->crud_ids, m->ncruds, m->crudslots, g_crudHint, act, icom, role, ent,
                use, id, mark);
}

// Works as add_crud does on its own table and hint; key3 holds the attribute here and the entity
// there.
int add_irun(sModel* m, int act, int icom, int role, int att, int use, const PtUCObjectId* id,
             int mark) {
  if (!m) return -1;
  extend_irun_table(m);
  return AddUse(m, m->iruns, m->irun_ids, m->nirun, m->irunslots, g_irunHint, act, icom, role, att,
                use, id, mark);
}

void snapshot_crud_table(sModel* m, int mode) {
  if (!m) return;
  RunSnapshot(g_crudSnap, m->cruds, m->crud_ids, m->ncruds, m->crudslots, mode,
              kStrNullCRUDTablePlease, g_crudHint);
}
void snapshot_irun_table(sModel* m, int mode) {
  if (!m) return;
  RunSnapshot(g_irunSnap, m->iruns, m->irun_ids, m->nirun, m->irunslots, mode,
              kStrNullIRUNTablePlease, g_irunHint);
}
void snapshot_assoc_table(sModel* m, int mode) {
  if (!m) return;
  RunSnapshot(g_assocSnap, m->assocs, m->assoc_ids, m->nassocs, m->assocslots, mode,
              kStrNullAssociationTablePlease, g_assocHint);
}

// A full table grows before the name is looked up, even if the name then turns out to exist. With
// dataModel -1 the name matches in any data model, and a new entity gets -1 as its tvsrc.
int new_ent(sModel* m, const char* name, int origin, int* existed, int warn, int dataModel) {
  if (existed) *existed = 0;
  if (!m) return -1;
  for (;;) {
    if (m->nents >= m->entslots && !GrowTen(m->ents, m->entslots)) return -1;
    for (int i = 0; m->ents && i < m->entslots; ++i) {
      const sEnt& e = m->ents[i];
      if (!SlotInUse(e) || (dataModel != -1 && e.tvsrc != dataModel)) continue;
      if (bstrcmp(e.name, name) == 0) {
        if (warn) AfxMessageBox(LoadMsgStr(kStrEntityAlreadyDefined), MB_OK);
        if (existed) *existed = 1;
        return i;
      }
    }
    for (int i = 0; m->ents && i < m->entslots; ++i) {
      if (SlotInUse(m->ents[i])) continue;
      sEnt& e = m->ents[i];
      e = sEnt{};
      e.tvsrc = dataModel;
      e.name = pm::procdata::DupText(name);
      e.tvid = new PtUCObjectId();
      if (origin == 0)
        e.generated = 1;
      else
        e.xvonly = 1;
      e.eflags = 0x50;
      dirty_mod(m);
      ++m->nents;
      return i;
    }
    // The count said there was room: repair it, and the next pass grows.
    AfxMessageBox(LoadMsgStr(kStrCorrectingBadEntityCount), MB_OK);
    // With 20 slots, a count of 18 and none free, the count becomes 20; the next pass grows the
    // table to 30 and can use slot 20.
    m->nents = m->entslots;
  }
}

// Matches are sought within the one entity. The quiet argument works the opposite way to warn in
// new_ent: the message appears when it is 0.
int new_ea(sModel* m, const char* text, int ent, int origin, int* existed, int quiet) {
  if (existed) *existed = 0;
  if (!m) return -1;
  // The qualifier is what comes before the first "." (a leading one skipped).
  std::string name, qualifier;
  const bool none = text == nullptr;
  if (text) {
    const char* s = text;
    // "A.B.C" gives qualifier "A" and name "B.C"; ".A.B" gives ".A" and "B", keeping the leading
    // dot; "A." gives the name "A" and no qualifier.
    const char* dot = std::strchr(*s == '.' ? s + 1 : s, '.');
    if (dot && dot[1]) {
      qualifier.assign(s, dot);
      name = dot + 1;
    } else if (dot) {
      name.assign(s, dot);
    } else {
      name = s;
    }
  }
  for (;;) {
    if (m->natts >= m->attslots) {
      // Both arrays are made before either is replaced, so a refusal
      // leaves the table as it was.
      sEA* atts = GrownCopy(m->atts, m->attslots);
      PtUCObjectId** ids = GrownCopy(m->att_ids, m->attslots);
      if (!atts || !ids) {
        farzfree(atts);
        farzfree(ids);
        return -1;
      }
      farzfree(m->atts);
      farzfree(m->att_ids);
      m->atts = atts;
      m->att_ids = ids;
      // One slot count covers both arrays, so it rises after both have been replaced.
      m->attslots += 10;
    }
    const char* q = qualifier.empty() ? nullptr : qualifier.c_str();
    for (int i = 0; m->atts && i < m->attslots; ++i) {
      const sEA& a = m->atts[i];
      if (!SlotInUse(a) || a.ent != ent) continue;
      const bool byQualifier = q && bstrcmp(a.parentname, q) == 0;
      const bool byBoth = bstrcmp(a.parentname, q) == 0 && bstrcmp(a.name, name.c_str()) == 0;
      if (byQualifier || byBoth) {
        if (!quiet) AfxMessageBox(LoadMsgStr(kStrAttributeAlreadyDefined), MB_OK);
        if (existed) *existed = 1;
        return i;
      }
    }
    for (int i = 0; m->atts && i < m->attslots; ++i) {
      if (SlotInUse(m->atts[i])) continue;
      sEA& a = m->atts[i];
      a = sEA{};
      // The assignment above doesn't reach this parallel array, so an id left from an earlier
      // record is released here.
      if (m->att_ids) release_qnid(&m->att_ids[i]);
      a.ent = ent;
      a.tvid = new PtUCObjectId();
      if (!none) {
        if (name.empty()) {
          a.name = q ? pm::procdata::DupText(q) : nullptr;
        } else {
          a.name = pm::procdata::DupText(name.c_str());
          a.parentname = q ? pm::procdata::DupText(q) : nullptr;
        }
      }
      if (origin == 0)
        a.generated = 1;
      else
        a.xvonly = 1;
      a.eflags = 0x50;
      ++m->natts;
      dirty_mod(m);
      return i;
    }
    AfxMessageBox(LoadMsgStr(kStrCorrectingBadEntityAttribute), MB_OK);
    m->natts = m->attslots;
  }
}

namespace pm::dictionaries {
// Releases the ids the snapshots still own. The hints hold bare addresses, which a later model
// could come to reuse, so they are cleared too.
void ResetDataUsageTables() {
  g_crudSnap.Discard();
  g_irunSnap.Discard();
  g_assocSnap.Discard();
  g_assocHint = g_crudHint = g_irunHint = FreeHint{};
}
}  // namespace pm::dictionaries
