#pragma once
// CQNHandleMap: maps the client program's opaque handles of its own objects
// back to repository objects, and remembers whether all mapped objects
// share one class. The pointer map is made on first use; exactly one handle
// map owns it at a time (AssignTo hands it over).
#include <memory>
#include <unordered_map>

#include "repoobjects_export.h"
#include "repository/repocore/qn_types.h"

class CQNObject;

class REPOOBJECTS_API CQNHandleMap {
 public:
  // Entries the map is made ready for when it is created.
  static constexpr std::size_t kBlockSize = 500;

  CQNHandleMap() = default;
  ~CQNHandleMap() { ClearMap(); }
  CQNHandleMap(const CQNHandleMap&) = delete;
  CQNHandleMap& operator=(const CQNHandleMap&) = delete;

  // A null handle maps nothing; a handle mapped before maps to the new
  // object. The class becomes the object's class while every mapped object
  // shares it, 0 from the first object of another class on.
  void MapClientHandleToObject(void* clientHandle, CQNObject* object);
  // Null for a null or unmapped handle (no map is made).
  CQNObject* DerefClientHandle(void* clientHandle) const;
  // Hands the map and the class to the other map (which must hold no map
  // of its own: what it holds is cleared) and resets this one.
  void AssignTo(CQNHandleMap& other);
  // Forgets the map (the objects are not touched): no map, class -1.
  void ClearMap();
  SHORT GetClass() const { return m_nClass; }
  std::size_t GetCount() const { return m_pMap ? m_pMap->size() : 0; }

 private:
  std::unique_ptr<std::unordered_map<void*, CQNObject*>> m_pMap;
  SHORT m_nClass = -1;
};
