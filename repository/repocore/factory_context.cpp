/*
 * Fills a record that says which repository object is meant, from loose values or from an existing
 * object, and tests candidates against it. The base record leaves the verdict to the object's own
 * test, while the simple variant compares nothing but object ids.
 */
#include "repository/repocore/factory_context.h"

#include <cstring>

#include "repository/repocore/qn_object.h"

CQNFactoryContext::CQNFactoryContext() = default;

CQNFactoryContext::CQNFactoryContext(unsigned short classId, const char* name, DWORD objectId)
    : m_strName(name != nullptr ? name : ""),
      m_nClass(static_cast<SHORT>(classId)),
      m_nId(objectId) {}

CQNFactoryContext::CQNFactoryContext(CQNObject* object) { InitializeFromObject(object); }

void CQNFactoryContext::InitializeFromObject(CQNObject* object) {
  // A null object changes nothing, so a record constructed from null keeps its member defaults.
  if (object == nullptr) return;
  m_nClass = object->GetClass();
  const char* name = object->GetName();
  // A std::string must not be assigned a null pointer, so a missing name becomes empty.
  m_strName = name != nullptr ? name : "";
  m_nId = object->GetId();
  m_nMasterId = object->GetMasterId();
  m_nSubObjectId = object->GetSubObjectId();
  m_bArchive = object->IsArchive();
  m_nParentId = object->GetParentId();
  m_nParentRelId = object->GetParentRelId();
}

void CQNFactoryContext::SetOriginId(const BYTE* id) {
  if (id == nullptr) {
    std::memset(m_OriginId, 0, sizeof m_OriginId);
  } else {
    std::memcpy(m_OriginId, id, sizeof m_OriginId);
  }
}

TVRCOMP CQNFactoryContext::CompareIdentity(CQNObject* object) {
  return object != nullptr ? object->CompareIdentity(this) : kTvrCompDifferent;
}

TVRCOMP CQNSimpleFactoryContext::CompareIdentity(CQNObject* object) {
  // Null differs even from a record whose id is 0.
  if (object == nullptr) return kTvrCompDifferent;
  return object->GetId() == m_nId ? kTvrCompSame : kTvrCompDifferent;
}
