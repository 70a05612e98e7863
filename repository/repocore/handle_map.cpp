/*
 * Keeps a lookup from client handles to objects, together with one class value summing up what was
 * mapped.
 */
#include "repository/repocore/handle_map.h"

#include "repository/repocore/qn_object.h"

void CQNHandleMap::MapClientHandleToObject(void* clientHandle, CQNObject* object) {
  if (clientHandle == nullptr) return;
  if (!m_pMap) {
    m_pMap = std::make_unique<std::unordered_map<void*, CQNObject*>>();
    m_pMap->reserve(kBlockSize);
  }
  (*m_pMap)[clientHandle] = object;
  const SHORT classId = object != nullptr ? object->GetClass() : 0;
  // -1 means nothing is mapped yet, so the first class is taken; a later mismatch gives 0 for
  // good. Classes 5, 5, 7, 5 leave 5, 5, 0, 0.
  if (classId != m_nClass) m_nClass = m_nClass == -1 ? classId : 0;
}

CQNObject* CQNHandleMap::DerefClientHandle(void* clientHandle) const {
  if (clientHandle == nullptr || !m_pMap) return nullptr;
  auto it = m_pMap->find(clientHandle);
  return it != m_pMap->end() ? it->second : nullptr;
}

void CQNHandleMap::AssignTo(CQNHandleMap& other) {
  // Without this test, self-assignment would end in ClearMap and lose the entries.
  if (&other == this) return;
  other.m_pMap = std::move(m_pMap);
  other.m_nClass = m_nClass;
  ClearMap();
}

void CQNHandleMap::ClearMap() {
  m_pMap.reset();
  m_nClass = -1;
}
