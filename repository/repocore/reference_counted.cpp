/*
 * Implements the scope guard over reference-counted objects and the lookup of the current
 * repository's narrow interface.
 */
#include "repository/repocore/reference_counted.h"

#include "repository/repocore/qn_repository.h"

QNReferenceCountedI::~QNReferenceCountedI() = default;
QNORepositoryI::~QNORepositoryI() = default;

QNReferenceCountedSafety::QNReferenceCountedSafety(QNReferenceCountedI* target, bool addReference)
    : m_pTarget(target) {
  // With addReference false the guard takes over a reference the caller already holds, because the
  // destructor gives one back in either case.
  if (addReference && m_pTarget != nullptr) m_pTarget->AddReference();
}

QNReferenceCountedSafety::~QNReferenceCountedSafety() {
  if (m_pTarget != nullptr) m_pTarget->RemoveReference();
}

bool QNReferenceCountedSafety::SetTarget(QNReferenceCountedI* target, bool addReference) {
  if (addReference && target != nullptr) target->AddReference();
  QNReferenceCountedI* old = m_pTarget;
  m_pTarget = target;
  if (old == nullptr) return false;
  old->RemoveReference();
  return true;
}

QNORepositoryI* CurrentRepository() {
  return dynamic_cast<QNORepositoryI*>(CQNObject::m_pCurrentRepository);
}
