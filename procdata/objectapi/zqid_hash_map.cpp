/*
 * Keeps the id values of a model in one open-addressed table and uses it to find an id that the
 * model carries twice. The full check empties the table, then walks the model's tables, its pages
 * and its role dictionary, passing ids to CheckMapForDupIDs, which enters a new one and ends the
 * walk at the first repeat. Lookups start at SlotOf and step on to a match or a free slot, which
 * relies on a table whose size is a power of two and which is at most half full. The page and role
 * dictionary checks add to what the map already holds.
 */
#include "procdata/objectapi/zqid_hash_map.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "procdata/geometry/role_dict.h"

namespace {

// Passed to Resize by the full check: twice 60000 rounds up to 131072 slots, so the table first
// doubles when the 65537th id goes in.
constexpr std::size_t kFullCheckIds = 60000;

bool IsNull(const PtUCObjectId* id) { return !id || *id == PtUCId(); }

template <typename Record>
long CountInUse(const Record* table, int slots) {
  return CountSlotsInUse(table, slots);
}

// Counts two for each value, because a UDP value carries both qnid and qnid2.
long UdiCount(const sIudf* udis, int n) { return udis ? 2L * n : 0; }

// Ids of the role dictionary: each list walked from position -1.
template <typename F>
void ForRoleDictIds(sModel* model, F f) {
  if (!model || !model->role_dict) return;
  // The position is read and advanced by the walker, so it has to go back to -1 before the next
  // list starts.
  long pos = -1;
  while (CRDBitmapImage* item = GetNextBitmap(model, &pos)) f(item->GetQuillonId());
  pos = -1;
  while (CRDRoleType* item = GetNextRoleType(model, &pos)) f(item->GetQuillonId());
  pos = -1;
  while (CRDRole* item = GetNextRole(model, &pos)) f(item->GetQuillonId());
  pos = -1;
  while (CRDResource* item = GetNextResource(model, &pos)) f(item->GetQuillonId());
  pos = -1;
  while (CRDAssociation* item = GetNextRRGAssoc(model, &pos)) f(item->GetQuillonId());
}

}  // namespace

ZQIDHashMap::ZQIDHashMap(sModel* model) : m_model(model) { ResetMap(); }

ZQIDHashMap::~ZQIDHashMap() = default;

ZQIDHashMap::Key ZQIDHashMap::KeyOf(const PtUCId& id) {
  const GUID& g = id.GetGuid();
  Key key;
  // Data1 fills bits 0 to 31, Data2 bits 32 to 47 and Data3 bits 48 to 63; with Data4 in high, two
  // keys are equal exactly when the GUID and the number are.
  key.low = static_cast<std::uint64_t>(g.Data1) | (static_cast<std::uint64_t>(g.Data2) << 32) |
            (static_cast<std::uint64_t>(g.Data3) << 48);
  // Copies the eight bytes without assuming that Data4 is aligned for a 64-bit read.
  std::memcpy(&key.high, g.Data4, sizeof key.high);
  key.number = id.GetNumber();
  return key;
}

std::size_t ZQIDHashMap::SlotOf(const Key& key) const {
  // Every bit of the value takes part: ids may differ in the number alone.
  std::uint64_t h = key.low ^ (key.high * 0x9E3779B97F4A7C15ull) ^
                    (static_cast<std::uint64_t>(key.number) * 0xC2B2AE3D27D4EB4Full);
  // The mask below keeps the low bits alone, so the high bits are folded down before and after the
  // multiplication.
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  // Works as a remainder because the size is a power of two; with another size some slots could
  // not be reached.
  return static_cast<std::size_t>(h) & (m_slots.size() - 1);
}

// Drops the old contents as well as setting the size. Ten expected ids give 20, rounded up to 32
// slots; fewer than nine still give 16.
void ZQIDHashMap::Resize(std::size_t expected) {
  m_slots.assign(std::bit_ceil(std::max<std::size_t>(2 * expected, 16)), Key{});
  m_count = 0;
}

void ZQIDHashMap::Grow() {
  std::vector<Key> old(2 * m_slots.size());
  old.swap(m_slots);
  // A wider mask can send a key to another slot, so the keys are placed afresh rather than copied
  // across. They are known to differ, so no comparison is needed, and m_count stays as it is.
  for (const Key& key : old) {
    if (key.Empty()) continue;
    std::size_t at = SlotOf(key);
    while (!m_slots[at].Empty()) at = (at + 1) & (m_slots.size() - 1);
    m_slots[at] = key;
  }
}

void ZQIDHashMap::ResetMap() { Resize(static_cast<std::size_t>(SizeMap())); }

long ZQIDHashMap::SizeMap() const {
  const sModel* m = m_model;
  // Without a model the count is still 3, which Resize turns into its smallest table of 16 slots.
  if (!m) return 3;
  long n = 3 + m->udpcatslots;
  for (int d = 0; m->dgrs && d < m->dgrslots; ++d) {
    const sDiagr& dg = m->dgrs[d];
    if (!DiagSlotInUse(dg)) continue;
    ++n;
    const sPage* p = dg.page;
    if (!p) continue;
    if (dg.kind == kDiagNodeTree) {
      if (p->ntree) n += p->ntree->nrows + p->ntree->nboxes;
    } else {
      // A link counts once here although the check enters several ids for it. Too low an estimate
      // costs a call of Grow, not a wrong answer.
      n += p->ndabs + p->notesused + p->nnets + p->nlinks;
    }
  }
  for (int i = 0; m->acts && i < m->actslots; ++i)
    if (m->acts[i].inuse) n += 1 + m->acts[i].ncosts + UdiCount(m->acts[i].udis, m->acts[i].nudis);
  for (int i = 0; m->icoms && i < m->icomslots; ++i)
    if (m->icoms[i].inuse) n += 1 + UdiCount(m->icoms[i].udis, m->icoms[i].nudis);
  n += CountInUse(m->costctrs, m->costctrslots);
  for (int i = 0; m->udfs && i < m->udfslots; ++i) {
    if (!SlotInUse(m->udfs[i])) continue;
    ++n;
    if (m->udfs[i].type >= XVUdpDataType::kTextList && m->udfs[i].list) n += m->udfs[i].list->n;
  }
  n += m->nextrecs + CountInUse(m->ents, m->entslots) + CountInUse(m->atts, m->attslots);
  n += CountInUse(m->assocs, m->assocslots) + CountInUse(m->cruds, m->crudslots) +
       CountInUse(m->iruns, m->irunslots);
  n += m->npal + CountInUse(m->fonts, m->fontslots);
  ForRoleDictIds(m_model, [&n](const PtUCObjectId*) { ++n; });
  return n;
}

int ZQIDHashMap::CheckMapForDupIDs(const PtUCObjectId* id) {
  if (IsNull(id)) return 0;
  const Key key = KeyOf(*id);
  std::size_t at = SlotOf(key);
  // Ends without a count of steps because at least half of the slots are free.
  for (; !m_slots[at].Empty(); at = (at + 1) & (m_slots.size() - 1))
    if (m_slots[at] == key) return 1;
  m_slots[at] = key;
  // The key is already in its slot when the table grows, so it moves with the others. With 16
  // slots the ninth id makes 18 > 16 and doubles the table.
  if (2 * ++m_count > m_slots.size()) Grow();
  return 0;
}

int ZQIDHashMap::CheckMapForID(const PtUCObjectId* id) const {
  if (IsNull(id)) return 0;
  const Key key = KeyOf(*id);
  for (std::size_t at = SlotOf(key); !m_slots[at].Empty(); at = (at + 1) & (m_slots.size() - 1))
    if (m_slots[at] == key) return 1;
  return 0;
}

bool ZQIDHashMap::HoldsEvery(std::span<const PtUCObjectId> ids) const {
  // The slots of the ids a few places on are asked for while one is looked up.
  constexpr std::size_t kAhead = 8;
  const std::size_t n = ids.size();
  // Covers the first eight ids; from then on the main loop asks for the id eight places ahead, so
  // a slot is requested well before it is read.
  for (std::size_t i = 0; i < kAhead && i < n; ++i)
    __builtin_prefetch(&m_slots[SlotOf(KeyOf(ids[i]))]);
  for (std::size_t i = 0; i < n; ++i) {
    if (i + kAhead < n) __builtin_prefetch(&m_slots[SlotOf(KeyOf(ids[i + kAhead]))]);
    // An all-zero id in the list makes the answer false, since CheckMapForID gives 0 for it; an
    // empty list answers true.
    if (CheckMapForID(&ids[i]) == 0) return false;
  }
  return true;
}

// Does not empty the map first, so a repeat of an id entered earlier from elsewhere in the model
// counts too. A null page answers 0.
int ZQIDHashMap::VerifyNoDup_dgr_qnids(sPage* p) {
  if (!p) return 0;
  if (CheckMapForDupIDs(p->qnid)) return 1;
  for (const PtUCObjectId* id : p->qnids)
    if (CheckMapForDupIDs(id)) return 1;
  for (int i = 0; p->dabs && i < p->dabslots; ++i)
    if (p->dabs[i].inuse && CheckMapForDupIDs(p->dabs[i].qnid)) return 1;
  for (int i = 0; p->notes && i < p->noteslots; ++i)
    if (SlotInUse(p->notes[i]) && CheckMapForDupIDs(p->notes[i].qnid)) return 1;
  for (int i = 0; p->nets && i < p->netslots; ++i)
    if (p->nets[i].inuse && CheckMapForDupIDs(p->nets[i].qnid)) return 1;
  for (int i = 0; p->links && i < p->linkslots; ++i) {
    if (!p->links[i].inuse) continue;
    for (const PtUCObjectId* id : p->links[i].qnids)
      if (CheckMapForDupIDs(id)) return 1;
  }
  return 0;
}

int ZQIDHashMap::VerifyNoDup_RoleDict_qnids() {
  int dup = 0;
  ForRoleDictIds(m_model, [this, &dup](const PtUCObjectId* id) {
    // The walk cannot be broken off from inside the callback, so after the first repeat the
    // remaining ids are passed over without being entered.
    if (!dup && CheckMapForDupIDs(id)) dup = 1;
  });
  return dup;
}

int ZQIDHashMap::VerifyNoDup_qnids() {
  // Emptied, with room for a large model's ids (the table grows past it).
  Resize(kFullCheckIds);
  sModel* m = m_model;
  if (!m) return 0;
  auto dupUdis = [this](const sIudf* udis, int n) {
    for (int u = 0; udis && u < n; ++u)
      if (CheckMapForDupIDs(udis[u].qnid) || CheckMapForDupIDs(udis[u].qnid2)) return true;
    return false;
  };
  if (CheckMapForDupIDs(m->qnid2) || CheckMapForDupIDs(m->qnid3)) return 1;
  for (int i = 0; m->udpcat_ids && i < m->udpcatslots; ++i)
    if (CheckMapForDupIDs(m->udpcat_ids[i])) return 1;
  for (int d = 0; m->dgrs && d < m->dgrslots; ++d) {
    // Taken by non-const reference because the slot counts of a node tree's page are set to zero
    // in the model itself, which makes the page check below skip those tables.
    sDiagr& dg = m->dgrs[d];
    if (!DiagSlotInUse(dg) || !dg.page) continue;
    // A node tree's page has no boxes, nets or links of its own.
    if (dg.kind == kDiagNodeTree) dg.page->linkslots = dg.page->netslots = dg.page->dabslots = 0;
    if (VerifyNoDup_dgr_qnids(dg.page)) return 1;
  }
  for (int i = 0; m->acts && i < m->actslots; ++i) {
    const sActiv& a = m->acts[i];
    if (!a.inuse) continue;
    if (m->act_ids && CheckMapForDupIDs(m->act_ids[i])) return 1;
    for (int c = 0; a.costs && c < a.ncosts; ++c)
      if (CheckMapForDupIDs(a.costs[c].qnid)) return 1;
    if (dupUdis(a.udis, a.nudis)) return 1;
  }
  for (int i = 0; m->costctrs && i < m->costctrslots; ++i)
    if (m->costctrs[i].inuse && CheckMapForDupIDs(m->costctrs[i].qnid)) return 1;
  for (int i = 0; m->icoms && i < m->icomslots; ++i) {
    if (m->icom_ids && CheckMapForDupIDs(m->icom_ids[i])) return 1;
    if (dupUdis(m->icoms[i].udis, m->icoms[i].nudis)) return 1;
  }
  for (int i = 0; m->udfs && i < m->udfslots; ++i) {
    if (CheckMapForDupIDs(m->udfs[i].qnid)) return 1;
    const sUdfList* l = m->udfs[i].list;
    if (!l || m->udfs[i].type < XVUdpDataType::kTextList) continue;
    for (int v = 0; l->ids && v < l->n; ++v)
      if (CheckMapForDupIDs(l->ids[v])) return 1;
  }
  for (int i = 0; m->ents && i < m->entslots; ++i)
    if (SlotInUse(m->ents[i]) && CheckMapForDupIDs(m->ents[i].qnid)) return 1;
  for (int i = 0; m->atts && m->att_ids && i < m->attslots; ++i)
    if (SlotInUse(m->atts[i]) && CheckMapForDupIDs(m->att_ids[i])) return 1;
  for (int i = 0; m->extrecs && i < m->nextrecs; ++i)
    if (CheckMapForDupIDs(m->extrecs[i].qnid)) return 1;
  // A negative icom marks a free record in this table and the next two, and the ids sit in
  // parallel arrays under the same index.
  for (int i = 0; m->assocs && m->assoc_ids && i < m->assocslots; ++i)
    if (m->assocs[i].icom >= 0 && CheckMapForDupIDs(m->assoc_ids[i])) return 1;
  for (int i = 0; m->cruds && m->crud_ids && i < m->crudslots; ++i)
    if (m->cruds[i].icom >= 0 && CheckMapForDupIDs(m->crud_ids[i])) return 1;
  for (int i = 0; m->iruns && m->irun_ids && i < m->irunslots; ++i)
    if (m->iruns[i].icom >= 0 && CheckMapForDupIDs(m->irun_ids[i])) return 1;
  if (m->pal) {
    if (CheckMapForDupIDs(m->pal->qnid)) return 1;
    for (int i = 0; m->pal->ids && i < m->pal->palNumEntries; ++i)
      if (CheckMapForDupIDs(m->pal->ids[i])) return 1;
  }
  for (int i = 0; m->fonts && i < m->fontslots; ++i)
    if (m->fonts[i].inuse && CheckMapForDupIDs(m->fonts[i].qnid)) return 1;
  return VerifyNoDup_RoleDict_qnids();
}
