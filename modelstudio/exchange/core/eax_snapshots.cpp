// Snapshots of the data-model, entity and attribute tables for the
// all-or-nothing exchange import. Each table keeps one saved copy; owned
// texts and ids of the copy are its own. An empty table (no slots) is a valid
// snapshot: restoring it empties the table again, so an import into a model
// without entities leaves none behind.
#include <cstring>
#include <vector>

#include "modelstudio/exchange/core/eax_import.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"

namespace {

PtUCObjectId* CopyIdOf(const PtUCObjectId* id) { return id ? new PtUCObjectId(*id) : nullptr; }
// Exact copies: an empty text stays an empty text.
char* CopyText(const char* text) { return pm::procdata::DupText(text); }
void FreeText(char*& text) { text = static_cast<char*>(farzfree(text)); }
void FreeId(PtUCObjectId*& id) {
  delete id;
  id = nullptr;
}

void DeepCopy(sTVSource& e) {
  e.qnid = CopyIdOf(e.qnid);
  e.name = CopyText(e.name);
  e.dispname = CopyText(e.dispname);
}
void FreeOwned(sTVSource& e) {
  FreeId(e.qnid);
  FreeText(e.name);
  FreeText(e.dispname);
}
bool Owns(const sTVSource&) { return true; }

void DeepCopy(sEnt& e) {
  e.tvid = CopyIdOf(e.tvid);
  e.qnid = CopyIdOf(e.qnid);
  e.name = CopyText(e.name);
  e.defn = CopyText(e.defn);
}
void FreeOwned(sEnt& e) {
  FreeId(e.tvid);
  FreeId(e.qnid);
  FreeText(e.name);
  FreeText(e.defn);
}
bool Owns(const sEnt& e) { return (e.eflags & ST_INUSE) != 0; }

void DeepCopy(sEA& a) {
  a.tvid = CopyIdOf(a.tvid);
  a.parentname = CopyText(a.parentname);
  a.name = CopyText(a.name);
  a.defn = CopyText(a.defn);
  a.datatype = CopyText(a.datatype);
}
void FreeOwned(sEA& a) {
  FreeId(a.tvid);
  FreeText(a.parentname);
  FreeText(a.name);
  FreeText(a.defn);
  FreeText(a.datatype);
}
bool Owns(const sEA& a) { return (a.eflags & ST_INUSE) != 0; }

// One saved table: its entries (and, for attributes, repository ids).
template <typename Entry>
struct Saved {
  bool held = false;
  int slots = 0;
  int used = 0;
  Entry* table = nullptr;
  PtUCObjectId** ids = nullptr;
};

template <typename Entry>
void FreeTable(Entry*& table, PtUCObjectId**& ids, int slots, bool withIds) {
  for (int i = 0; table && i < slots; ++i)
    if (Owns(table[i])) FreeOwned(table[i]);
  table = static_cast<Entry*>(farzfree(table));
  if (withIds) {
    for (int i = 0; ids && i < slots; ++i) release_qnid(&ids[i]);
    ids = static_cast<PtUCObjectId**>(farzfree(ids));
  }
}

template <typename Entry>
void Save(Saved<Entry>& s, Entry* table, PtUCObjectId** ids, int slots, int used, bool withIds) {
  s = Saved<Entry>{};
  s.held = true;
  s.slots = table ? slots : 0;
  s.used = used;
  if (s.slots <= 0) {
    s.slots = 0;
    return;
  }
  s.table = static_cast<Entry*>(farzcalloc(static_cast<DWORD>(s.slots), sizeof(Entry)));
  if (!s.table) {
    s = Saved<Entry>{};
    return;
  }
  std::memcpy(static_cast<void*>(s.table), table,
              sizeof(Entry) * static_cast<std::size_t>(s.slots));
  for (int i = 0; i < s.slots; ++i)
    if (Owns(s.table[i])) DeepCopy(s.table[i]);
  if (withIds) {
    s.ids =
        static_cast<PtUCObjectId**>(farzcalloc(static_cast<DWORD>(s.slots), sizeof(PtUCObjectId*)));
    for (int i = 0; ids && s.ids && i < s.slots; ++i) s.ids[i] = CopyIdOf(ids[i]);
  }
}

// The whole protocol over one table; ids is null for tables without
// repository ids.
template <typename Entry>
void Run(Saved<Entry>& s, Entry*& table, PtUCObjectId*** ids, int& slots, int& used, int mode) {
  const bool withIds = ids != nullptr;
  PtUCObjectId** noIds = nullptr;
  PtUCObjectId**& idRef = withIds ? *ids : noIds;
  switch (mode) {
    case SNAP_SAVE:
      Save(s, table, idRef, slots, used, withIds);
      return;
    case SNAP_RESTORE:
    case SNAP_RESTORE_SAVE: {
      if (!s.held) return;
      // The table as the import left it goes; the saved one comes back.
      FreeTable(table, idRef, slots, withIds);
      table = s.table;
      slots = s.slots;
      used = s.used;
      if (withIds) idRef = s.ids;
      s = Saved<Entry>{};
      if (mode == SNAP_RESTORE_SAVE) Save(s, table, idRef, slots, used, withIds);
      return;
    }
    case SNAP_DISCARD:
      if (!s.held) return;
      FreeTable(s.table, s.ids, s.slots, withIds);
      s = Saved<Entry>{};
      return;
    default:
      return;
  }
}

Saved<sTVSource> g_tvSnap;
Saved<sEnt> g_entSnap;
Saved<sEA> g_attSnap;

}  // namespace

void snap_tvsources(sModel* m, int mode) {
  if (!m) return;
  Run(g_tvSnap, m->extrecs, static_cast<PtUCObjectId***>(nullptr), m->nextrecs, m->extrecs_on,
      mode);
}

void snap_entities(sModel* m, int mode) {
  if (!m) return;
  Run(g_entSnap, m->ents, static_cast<PtUCObjectId***>(nullptr), m->entslots, m->nents, mode);
}

void snap_attributes(sModel* m, int mode) {
  if (!m) return;
  Run(g_attSnap, m->atts, &m->att_ids, m->attslots, m->natts, mode);
}

namespace pm::exchange::eax {
// Frees whatever a test left saved.
void DropSnapshots() {
  FreeTable(g_tvSnap.table, g_tvSnap.ids, g_tvSnap.slots, false);
  FreeTable(g_entSnap.table, g_entSnap.ids, g_entSnap.slots, false);
  FreeTable(g_attSnap.table, g_attSnap.ids, g_attSnap.slots, true);
  g_tvSnap = {};
  g_entSnap = {};
  g_attSnap = {};
}
}  // namespace pm::exchange::eax
