#include "framework/coretools/kwt_reference.h"

KWTReference::~KWTReference() = default;

void KWTReference::RemoveReference() {
  if (--m_nReferenceCount < 1) delete this;
}

KWTReferenceUser::KWTReferenceUser(KWTReference* object) : m_pxObject(object) {
  if (m_pxObject != nullptr) m_pxObject->AddReference();
}

KWTReferenceUser::KWTReferenceUser(KWTReference& object) : m_pxObject(&object) {
  m_pxObject->AddReference();
}

KWTReferenceUser::KWTReferenceUser(const KWTReferenceUser& other) : m_pxObject(other.m_pxObject) {
  if (m_pxObject != nullptr) m_pxObject->AddReference();
}

KWTReferenceUser::~KWTReferenceUser() {
  if (m_pxObject != nullptr) m_pxObject->RemoveReference();
}

void KWTReferenceUser::Take(KWTReference* object) {
  if (object != nullptr) object->AddReference();
  KWTReference* old = m_pxObject;
  m_pxObject = object;
  if (old != nullptr) old->RemoveReference();
}

KWTReferenceUser& KWTReferenceUser::operator=(const KWTReferenceUser& other) {
  Take(other.m_pxObject);
  return *this;
}

KWTReferenceUser& KWTReferenceUser::operator=(KWTReference& object) {
  Take(&object);
  return *this;
}

void KWTools::Initialize() {}

double KWTools::GetVersion() { return 1.0; }
