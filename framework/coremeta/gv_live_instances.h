#pragma once
// The registry's table of the live objects of one type.
#include <cstddef>
#include <vector>

#include "coremeta_export.h"

class GVObject;

namespace pm::coremeta {

// A dense array in which each object keeps its own place, so that making
// and removing an object search nothing (a unit's image makes and removes
// tens of thousands at each save). The order is that of making, but that a
// removed object's place is taken by the last one.
class COREMETA_API LiveInstanceSet {
 public:
  void Insert(GVObject* object);
  // False when the object is not in the table.
  bool Remove(GVObject* object);
  // By the address alone (a walk of the table): the object may be gone.
  bool Contains(const GVObject* object) const;
  std::size_t entries() const { return m_xObjects.size(); }
  const std::vector<GVObject*>& items() const { return m_xObjects; }

 private:
  // By the live object's own place.
  bool Holds(const GVObject* object) const;

  std::vector<GVObject*> m_xObjects;
};

}  // namespace pm::coremeta
