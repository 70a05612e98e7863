#pragma once
// The process-wide map from a client's key (any pointer value) to the open
// persistence unit it stands for. The map does not own the units; a unit
// removes itself when it is destroyed. Entries keep the order in which
// their keys were first stored, so RemoveUnit makes the same choice on
// every run.
#include <list>
#include <unordered_map>
#include <utility>

#include "repoobjects_export.h"

class CQNPersistenceUnit;

class REPOOBJECTS_API QNOPersistenceUnitMapI {
 public:
  QNOPersistenceUnitMapI() = default;
  QNOPersistenceUnitMapI(const QNOPersistenceUnitMapI&) = default;
  QNOPersistenceUnitMapI& operator=(const QNOPersistenceUnitMapI&) { return *this; }
  // Stores the unit under the key, replacing the key's earlier unit.
  virtual void SetAt(void* key, CQNPersistenceUnit* unit) = 0;
  // The key's unit, null when there is none.
  virtual CQNPersistenceUnit* Lookup(void* key) = 0;
  // False when the key is not in the map.
  virtual bool RemoveKey(void* key) = 0;
  // Removes the first entry that holds the unit; nothing when none does.
  virtual void RemoveUnit(CQNPersistenceUnit* unit) = 0;
  virtual ~QNOPersistenceUnitMapI();
};

class REPOOBJECTS_API QNOPersistenceUnitMap : public QNOPersistenceUnitMapI {
 public:
  QNOPersistenceUnitMap() = default;
  QNOPersistenceUnitMap(const QNOPersistenceUnitMap&) = delete;
  QNOPersistenceUnitMap& operator=(const QNOPersistenceUnitMap&) = delete;
  void SetAt(void* key, CQNPersistenceUnit* unit) override;
  CQNPersistenceUnit* Lookup(void* key) override;
  bool RemoveKey(void* key) override;
  void RemoveUnit(CQNPersistenceUnit* unit) override;
  ~QNOPersistenceUnitMap() override;

  int GetCount() const { return static_cast<int>(m_Entries.size()); }

 private:
  using Entries = std::list<std::pair<void*, CQNPersistenceUnit*>>;
  Entries m_Entries;
  std::unordered_map<void*, Entries::iterator> m_Index;
};

// The map, made empty on the first call.
extern "C" REPOOBJECTS_API QNOPersistenceUnitMapI* PersistenceUnitMap();

namespace pm::repocore {
// Destroys the map; the next PersistenceUnitMap makes a fresh one.
REPOOBJECTS_API void DestroyPersistenceUnitMap();
}  // namespace pm::repocore
