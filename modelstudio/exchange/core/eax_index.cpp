/*
 * Finds the slots of entities and attributes by name, full id or id number, and keeps the free
 * slots in sets, so that a merge need not scan the tables for each record. The constructor fills
 * the maps once; after that the index does not notice changes to the model. A name or id must
 * therefore be removed from it while the old value is still in the slot, and added again after the
 * change. One index exists at a time, in g_index, and its lifetime is tied to the scope objects at
 * the end.
 */
#include "modelstudio/exchange/core/eax_index.h"

#include <algorithm>

#include "modelstudio/exchange/core/eax_import.h"

namespace pm::exchange::eax {
namespace {

std::unique_ptr<EaxIndex> g_index;

std::string NameKey(const char* name) { return name ? std::string(name) : std::string(); }

// The result is ascending and free of duplicates, and null stands for no hits: {1, 4} and {2, 4}
// give {1, 2, 4}.
std::vector<int> Merge(const std::set<int>* a, const std::set<int>* b) {
  std::vector<int> out;
  if (a) out.assign(a->begin(), a->end());
  if (b) {
    std::vector<int> both;
    std::set_union(out.begin(), out.end(), b->begin(), b->end(), std::back_inserter(both));
    out.swap(both);
  }
  return out;
}

template <typename Map, typename Key>
const std::set<int>* Find(const Map& map, const Key& key) {
  const auto it = map.find(key);
  return it == map.end() ? nullptr : &it->second;
}

}  // namespace

EaxIndex::IdKey EaxIndex::KeyOf(const PtUCObjectId& id) {
  IdKey key{};
  id.ToBytes(key.data());
  return key;
}

// The separator keeps different pairs apart: "AB" with "C" and "A" with "BC" would otherwise share
// the key "ABC".
std::string EaxIndex::NamesOf(const sEA& a) {
  // A zero byte cannot occur inside either text.
  return NameKey(a.parentname) + std::string(1, '\0') + NameKey(a.name);
}

// An unknown key is ignored, and a set that becomes empty is erased with its key.
void EaxIndex::Drop(Slots& map, const std::string& key, int slot) {
  const auto it = map.find(key);
  if (it == map.end()) return;
  it->second.erase(slot);
  if (it->second.empty()) map.erase(it);
}

// Both maps change together, as different ids can share one number. A null id is not indexed.
void EaxIndex::AddId(IdSlots& ids, NumberSlots& numbers, const PtUCObjectId* id, int slot) {
  if (!id) return;
  ids[KeyOf(*id)].insert(slot);
  numbers[id->GetNumber()].insert(slot);
}

void EaxIndex::DropId(IdSlots& ids, NumberSlots& numbers, const PtUCObjectId* id, int slot) {
  if (!id) return;
  if (const auto it = ids.find(KeyOf(*id)); it != ids.end()) {
    it->second.erase(slot);
    if (it->second.empty()) ids.erase(it);
  }
  if (const auto it = numbers.find(id->GetNumber()); it != numbers.end()) {
    it->second.erase(slot);
    if (it->second.empty()) numbers.erase(it);
  }
}

EaxIndex::EaxIndex(sModel* m) : model_(m) {
  for (int i = 0; m && m->ents && i < m->entslots; ++i) {
    if (m->ents[i].eflags & ST_INUSE)
      UsedEntity(i);
    else
      freeEnts_.insert(i);
  }
  for (int i = 0; m && m->atts && i < m->attslots; ++i) {
    if (m->atts[i].eflags & ST_INUSE)
      UsedAttribute(i);
    else
      freeAtts_.insert(i);
  }
}

// Returns slots that match by name or by id, so the caller still has to decide between them. A
// null name counts as an empty one.
std::vector<int> EaxIndex::EntityCandidates(const sEnt* r, bool byNumber) const {
  const std::set<int>* names = Find(entNames_, NameKey(r->name));
  const std::set<int>* ids = nullptr;
  if (r->tvid)
    ids = byNumber ? Find(entNumbers_, r->tvid->GetNumber()) : Find(entIds_, KeyOf(*r->tvid));
  return Merge(names, ids);
}

std::vector<int> EaxIndex::EntitiesWithId(const PtUCObjectId* id, bool byNumber) const {
  if (!id) return {};
  return Merge(byNumber ? Find(entNumbers_, id->GetNumber()) : Find(entIds_, KeyOf(*id)), nullptr);
}

std::vector<int> EaxIndex::AttributeCandidates(const sEA* r, bool byNumber) const {
  const std::set<int>* names = Find(attNames_, NamesOf(*r));
  const std::set<int>* ids = nullptr;
  if (r->tvid)
    ids = byNumber ? Find(attNumbers_, r->tvid->GetNumber()) : Find(attIds_, KeyOf(*r->tvid));
  return Merge(names, ids);
}

std::vector<int> EaxIndex::AttributesWithId(const PtUCObjectId* id) const {
  if (!id) return {};
  return Merge(Find(attIds_, KeyOf(*id)), nullptr);
}

// The key is computed from what the slot holds now; after a rename this would look under the new
// name and leave the old entry behind.
void EaxIndex::RemoveEntityName(int s) { Drop(entNames_, NameKey(model_->ents[s].name), s); }
void EaxIndex::AddEntityName(int s) { Add(entNames_, NameKey(model_->ents[s].name), s); }
void EaxIndex::RemoveEntityId(int s) { DropId(entIds_, entNumbers_, model_->ents[s].tvid, s); }
void EaxIndex::AddEntityId(int s) { AddId(entIds_, entNumbers_, model_->ents[s].tvid, s); }
void EaxIndex::RemoveAttributeName(int s) { Drop(attNames_, NamesOf(model_->atts[s]), s); }
void EaxIndex::AddAttributeName(int s) { Add(attNames_, NamesOf(model_->atts[s]), s); }
void EaxIndex::RemoveAttributeId(int s) { DropId(attIds_, attNumbers_, model_->atts[s].tvid, s); }
void EaxIndex::AddAttributeId(int s) { AddId(attIds_, attNumbers_, model_->atts[s].tvid, s); }

void EaxIndex::UsedEntity(int s) {
  freeEnts_.erase(s);
  AddEntityName(s);
  AddEntityId(s);
}

void EaxIndex::UsedAttribute(int s) {
  freeAtts_.erase(s);
  AddAttributeName(s);
  AddAttributeId(s);
}

// Must run before the slot's texts and id are cleared, since they are needed to find its entries.
void EaxIndex::ReleasingAttribute(int s) {
  RemoveAttributeName(s);
  RemoveAttributeId(s);
  freeAtts_.insert(s);
}

// The upper bound is excluded: growing from 10 to 15 slots adds 10 to 14.
void EaxIndex::GrewEntities(int from, int to) {
  for (int i = from; i < to; ++i) freeEnts_.insert(i);
}

void EaxIndex::GrewAttributes(int from, int to) {
  for (int i = from; i < to; ++i) freeAtts_.insert(i);
}

// Inside a running import the existing index is shared and the model argument is ignored; the
// scope that created the index is the one that removes it.
ScopedIndex::ScopedIndex(sModel* model) {
  if (!g_index) {
    g_index = std::make_unique<EaxIndex>(model);
    owner_ = true;
  }
}

ScopedIndex::~ScopedIndex() {
  if (owner_) g_index.reset();
}

// Needs a live scope object, because g_index is null outside one.
EaxIndex& Index() { return *g_index; }

// Replaces an index that may already exist, unlike ScopedIndex.
ImportIndexScope::ImportIndexScope(sModel* model) { g_index = std::make_unique<EaxIndex>(model); }

ImportIndexScope::~ImportIndexScope() { g_index.reset(); }

}  // namespace pm::exchange::eax
