#pragma once
// Lookups of the exchange import over the entity and attribute tables of a
// model: slots by name, by id and by id number, and the free slots, so a
// record finds its candidates without a scan of every slot. The merge keeps
// the index in step with each change it makes; candidates come back in slot
// order, and the merge applies its own full test to each, so the index only
// narrows which slots are looked at.
#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "procdata/core/model.h"

namespace pm::exchange::eax {

class EaxIndex {
 public:
  explicit EaxIndex(sModel* model);

  // Slots in use with the record's name or id (its number when byNumber).
  std::vector<int> EntityCandidates(const sEnt* record, bool byNumber) const;
  std::vector<int> EntitiesWithId(const PtUCObjectId* id, bool byNumber) const;
  // Slots in use with the record's prefix and name or id (number).
  std::vector<int> AttributeCandidates(const sEA* record, bool byNumber) const;
  std::vector<int> AttributesWithId(const PtUCObjectId* id) const;
  int FirstFreeEntity() const { return freeEnts_.empty() ? -1 : *freeEnts_.begin(); }
  int FirstFreeAttribute() const { return freeAtts_.empty() ? -1 : *freeAtts_.begin(); }

  // Before and after a change of one slot's name or id.
  void RemoveEntityName(int slot);
  void AddEntityName(int slot);
  void RemoveEntityId(int slot);
  void AddEntityId(int slot);
  void RemoveAttributeName(int slot);
  void AddAttributeName(int slot);
  void RemoveAttributeId(int slot);
  void AddAttributeId(int slot);
  // A free slot was filled (keys read from the slot), or is about to be
  // emptied (keys still in it).
  void UsedEntity(int slot);
  void UsedAttribute(int slot);
  void ReleasingAttribute(int slot);
  // Slots [from, to) were added to a table.
  void GrewEntities(int from, int to);
  void GrewAttributes(int from, int to);

 private:
  using IdKey = std::array<unsigned char, 20>;
  using Slots = std::map<std::string, std::set<int>>;
  using IdSlots = std::map<IdKey, std::set<int>>;
  using NumberSlots = std::map<DWORD, std::set<int>>;

  static IdKey KeyOf(const PtUCObjectId& id);
  static std::string NamesOf(const sEA& a);
  static void Add(Slots& map, const std::string& key, int slot) { map[key].insert(slot); }
  static void Drop(Slots& map, const std::string& key, int slot);
  static void AddId(IdSlots& ids, NumberSlots& numbers, const PtUCObjectId* id, int slot);
  static void DropId(IdSlots& ids, NumberSlots& numbers, const PtUCObjectId* id, int slot);

  sModel* model_;
  Slots entNames_;
  IdSlots entIds_;
  NumberSlots entNumbers_;
  std::set<int> freeEnts_;
  Slots attNames_;
  IdSlots attIds_;
  NumberSlots attNumbers_;
  std::set<int> freeAtts_;
};

// The index of gp_cm while a scope is open. The outermost scope builds it
// from the model (or adopts the import's); nested scopes share it.
class ScopedIndex {
 public:
  explicit ScopedIndex(sModel* model);
  ~ScopedIndex();
  ScopedIndex(const ScopedIndex&) = delete;
  ScopedIndex& operator=(const ScopedIndex&) = delete;

 private:
  bool owner_ = false;
};

// The open index; only valid inside a ScopedIndex (or an import scope).
EaxIndex& Index();

// The reader keeps one index for all records of an import.
class ImportIndexScope {
 public:
  explicit ImportIndexScope(sModel* model);
  ~ImportIndexScope();
  ImportIndexScope(const ImportIndexScope&) = delete;
  ImportIndexScope& operator=(const ImportIndexScope&) = delete;
};

}  // namespace pm::exchange::eax
