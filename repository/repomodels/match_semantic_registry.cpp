/*
 * Keeps class names and their semantics in two parallel arrays behind one instance: the name at
 * position i belongs to the semantic at position i. Registration grows both arrays or neither, and
 * lookups scan from the front, so the earliest match answers.
 */
#include "repository/repomodels/match_semantic_registry.h"

#include <cstring>

#include "repository/repocore/qn_object.h"

namespace {
std::unique_ptr<QNMatchSemanticRegistry>& Singleton() {
  static std::unique_ptr<QNMatchSemanticRegistry> registry;
  return registry;
}
}  // namespace

QNMatchSemanticRegistry::Impl::~Impl() {
  // Runs when the last registry sharing this Impl goes, so copies of the registry do not give a
  // reference back twice.
  for (QNMatchSemanticI* semantic : semantics) semantic->RemoveReference();
}

QNMatchSemanticRegistry::QNMatchSemanticRegistry() : m_pImpl(std::make_shared<Impl>()) {}

QNMatchSemanticRegistry::~QNMatchSemanticRegistry() = default;

QNMatchSemanticRegistry* QNMatchSemanticRegistry::Instance() {
  if (!Singleton()) Singleton().reset(new QNMatchSemanticRegistry());
  return Singleton().get();
}

void QNMatchSemanticRegistry::Terminate() { Singleton().reset(); }

void QNMatchSemanticRegistry::Register(const CString& className, QNMatchSemanticI* semantic) {
  if (semantic == nullptr) return;
  // The guard gives the reference back should an append fail.
  QNReferenceCountedSafety guard(semantic, true);
  m_pImpl->classNames.Add(className);
  try {
    m_pImpl->semantics.Add(semantic);
  } catch (...) {
    // Without this the arrays would differ in length, and names registered later would be paired
    // with the wrong semantic.
    m_pImpl->classNames.pop_back();
    throw;
  }
  // From here the array holds the reference.
  guard.Detach();
}

QNMatchSemanticI* QNMatchSemanticRegistry::Find(const char* className) const {
  if (className == nullptr) return nullptr;
  for (int i = 0; i < m_pImpl->classNames.GetSize(); ++i)
    if (m_pImpl->classNames.GetAt(i) == className) return m_pImpl->semantics.GetAt(i);
  return nullptr;
}

bool QNMatchSemanticRegistry::HasSemantics(const CString& className) const {
  return Find(className.c_str()) != nullptr;
}

bool QNMatchSemanticRegistry::Test(CQNObject* a, CQNObject* b) const {
  if (a == nullptr) return false;
  // Only a's class picks the semantic; b is passed on as given, null included.
  QNMatchSemanticI* semantic = Find(a->GetClassName());
  return semantic != nullptr && semantic->Test(a, b);
}
