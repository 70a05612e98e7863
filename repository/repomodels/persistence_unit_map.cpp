/*
 * Keeps the entries in a list, in first-stored order, beside a hash index from key to list
 * position, so finding or removing by key needs no walk. Adding or removing a key changes both
 * containers, which must stay in step. The single instance is made on demand, and pointers to it
 * dangle once DestroyPersistenceUnitMap has run.
 */
#include "repository/repomodels/persistence_unit_map.h"

#include <memory>

namespace {
std::unique_ptr<QNOPersistenceUnitMap>& Singleton() {
  static std::unique_ptr<QNOPersistenceUnitMap> map;
  return map;
}
}  // namespace

QNOPersistenceUnitMapI::~QNOPersistenceUnitMapI() = default;

void QNOPersistenceUnitMap::SetAt(void* key, CQNPersistenceUnit* unit) {
  auto found = m_Index.find(key);
  if (found != m_Index.end()) {
    found->second->second = unit;
    return;
  }
  m_Entries.emplace_back(key, unit);
  m_Index.emplace(key, std::prev(m_Entries.end()));
}

CQNPersistenceUnit* QNOPersistenceUnitMap::Lookup(void* key) {
  auto found = m_Index.find(key);
  return found != m_Index.end() ? found->second->second : nullptr;
}

bool QNOPersistenceUnitMap::RemoveKey(void* key) {
  auto found = m_Index.find(key);
  if (found == m_Index.end()) return false;
  m_Entries.erase(found->second);
  m_Index.erase(found);
  if (m_Index.empty()) {
    // The last entry went: give the storage back as well.
    std::unordered_map<void*, Entries::iterator>().swap(m_Index);
  }
  return true;
}

void QNOPersistenceUnitMap::RemoveUnit(CQNPersistenceUnit* unit) {
  for (const auto& [key, held] : m_Entries) {
    if (held == unit) {
      // RemoveKey erases the list node this loop stands on, so the return must follow at once;
      // stepping on would read a freed node.
      RemoveKey(key);
      return;
    }
  }
}

QNOPersistenceUnitMap::~QNOPersistenceUnitMap() = default;

QNOPersistenceUnitMapI* PersistenceUnitMap() {
  if (!Singleton()) Singleton() = std::make_unique<QNOPersistenceUnitMap>();
  return Singleton().get();
}

namespace pm::repocore {
void DestroyPersistenceUnitMap() { Singleton().reset(); }
}  // namespace pm::repocore
