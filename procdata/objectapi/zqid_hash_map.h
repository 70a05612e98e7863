#pragma once
// The check for repository ids that a model carries twice, and the map of
// every id a model carries that the merge consults before it gives a copied
// record an id. The map stores copies of the ids' values; the ids stay the
// model's.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "procdata/core/diagram.h"
#include "procdata/core/ucid.h"
#include "procdata_export.h"

class PROCDATA_API ZQIDHashMap {
 public:
  // An empty map sized for the model (not owned).
  explicit ZQIDHashMap(sModel* model);
  virtual ~ZQIDHashMap();
  ZQIDHashMap(const ZQIDHashMap&) = delete;
  ZQIDHashMap& operator=(const ZQIDHashMap&) = delete;

  // Replaces the map by a new empty one sized for the model.
  void ResetMap();
  // The estimated number of ids of the model; it only sizes the table.
  long SizeMap() const;
  // 1 when the id was seen before; otherwise enters it and answers 0. A null
  // pointer or the all-zero id answers 0 and enters nothing.
  int CheckMapForDupIDs(const PtUCObjectId* id);
  // 1 when the id is in the map, else 0; enters nothing.
  int CheckMapForID(const PtUCObjectId* id) const;
  // True when every id of the list is in the map, as CheckMapForID answers
  // for each; asks for the table's lines ahead, so a long list costs little
  // more than the lines it reads.
  bool HoldsEvery(std::span<const PtUCObjectId> ids) const;
  // 1 when the model holds some id twice (the map holds every id up to the
  // first duplicate), else 0 (the map holds every id of the model).
  int VerifyNoDup_qnids();
  int VerifyNoDup_dgr_qnids(sPage* page);
  int VerifyNoDup_RoleDict_qnids();

  std::size_t GetCount() const { return m_count; }

 private:
  // An id's value in a slot of the table: the GUID's words and the number.
  // The all-zero value is never entered, so it marks a free slot.
  struct Key {
    std::uint64_t low = 0, high = 0;
    std::uint32_t number = 0;
    bool operator==(const Key&) const = default;
    bool Empty() const { return low == 0 && high == 0 && number == 0; }
  };
  static Key KeyOf(const PtUCId& id);
  std::size_t SlotOf(const Key& key) const;
  void Resize(std::size_t expected);
  void Grow();

  // Open addressing with linear probing, at most half full: one table of
  // values in place, so an answer reads one or two cache lines.
  std::vector<Key> m_slots;
  std::size_t m_count = 0;
  sModel* m_model;
};
