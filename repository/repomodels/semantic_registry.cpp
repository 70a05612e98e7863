/*
 * Holds the process-wide set of linking rules and runs them against one update record at a time,
 * and links an object's record to its relatives by fixed rules. Registration only fills lists.
 * Fire first lets waiting registrations add their rules, then works on copies of the lists, so a
 * rule may change the registry while it runs. The base linker is independent of the registry: it
 * chooses its steps by the record's kind and passes each pair it finds to the script as parent and
 * child.
 */
#include "repository/repomodels/semantic_registry.h"

#include "repository/repocore/phys_prop_handler.h"
#include "repository/repocore/qn_object.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repomodels/phys_prop_writers.h"
#include "repository/repomodels/update_records.h"
#include "repository/repomodels/update_script.h"

QNDelayedSemanticRegistrationI::~QNDelayedSemanticRegistrationI() = default;
IQNUpdateLinker::~IQNUpdateLinker() = default;
CQNUpdateLinkerBaseImpl::~CQNUpdateLinkerBaseImpl() = default;

namespace {

// Returned by reference so that Instance and Terminate can both replace the pointer itself.
QNSemanticRegistry*& Singleton() {
  static QNSemanticRegistry* registry = nullptr;
  return registry;
}

}  // namespace

QNSemanticRegistry::QNSemanticRegistry() : m_pImpl(std::make_shared<Impl>()) {}

QNSemanticRegistry::Impl::~Impl() {
  // Gives back one reference per list entry, matching the one Register took: a semantic registered
  // twice is in the lists twice and is released twice. This runs when the last registry copy
  // sharing the Impl goes. Waiting registrations are not touched.
  for (QNSemanticI* s : all) s->RemoveReference();
  for (auto& [classId, semantics] : byClass)
    for (QNSemanticI* s : semantics) s->RemoveReference();
}

QNSemanticRegistry* QNSemanticRegistry::Instance() {
  if (Singleton() == nullptr) Singleton() = new QNSemanticRegistry();
  return Singleton();
}

void QNSemanticRegistry::Terminate() {
  delete Singleton();
  Singleton() = nullptr;
}

void QNSemanticRegistry::Register(short classId, QNSemanticI* semantic) {
  if (semantic == nullptr) return;
  QNReferenceCountedSafety guard(semantic, true);
  if (classId == 0) {
    m_pImpl->all.push_back(semantic);
  } else {
    m_pImpl->byClass[classId].push_back(semantic);
  }
  // The list entry now carries the reference, so the guard must not release it on leaving.
  guard.Detach();
}

void QNSemanticRegistry::DelayedRegister(QNDelayedSemanticRegistrationI* registration) {
  if (registration != nullptr) m_pImpl->delayed.push_back(registration);
}

void QNSemanticRegistry::Fire(CQNUpdate* update, CQNUpdateScript* script) {
  if (!m_pImpl->delayed.empty()) {
    std::vector<QNDelayedSemanticRegistrationI*> waiting;
    // The swap empties the member list before any registration runs, so each runs once. One that
    // is added from within Register waits for the next Fire and does not disturb this loop.
    waiting.swap(m_pImpl->delayed);
    for (QNDelayedSemanticRegistrationI* r : waiting) r->Register();
  }
  // Copies: a semantic may register another while it fires.
  const std::vector<QNSemanticI*> all = m_pImpl->all;
  for (QNSemanticI* s : all) s->Fire(update, script);
  CQNObject* object = update != nullptr ? update->GetObjectA() : nullptr;
  if (object == nullptr) return;
  // Looked up after the loop above, so a rule for this class that was registered there still fires
  // for this record.
  auto it = m_pImpl->byClass.find(object->GetClass());
  if (it == m_pImpl->byClass.end()) return;
  const std::vector<QNSemanticI*> mine = it->second;
  for (QNSemanticI* s : mine) s->Fire(update, script);
}

// --- The base update linker ---

void CQNUpdateLinkerBaseImpl::FindAndLinkRelatedUpdates(CQNUpdate* update,
                                                        CQNUpdateScript* script) {
  if (update == nullptr || script == nullptr || m_pObject == nullptr) return;
  const unsigned short kind = update->GetUpdateClass();
  const bool createOrDelete =
      kind == CQNRepository::m_nDoCreate || kind == CQNRepository::m_nDoDelete;
  auto createDeleteOf = [script](CQNObject* object) -> CQNUpdate* {
    return object != nullptr ? object->FindCreateDeleteUpdate(script) : nullptr;
  };

  if (createOrDelete)
    if (CQNUpdate* parent = createDeleteOf(m_pObject->GetContext()))
      script->LinkParentChild(parent, update);

  if (kind == CQNRepository::m_nDoSetPhysicalProp) {
    CQNObject* target = update->GetTo() != nullptr ? update->GetTo() : m_pObject;
    if (CQNPhysicalProperty* property = target->FindProperty(update->GetPropertyId())) {
      CQNPhysPropUpdate writer(update, script);
      property->FindAndLinkRelatedUpdates(&writer);
      // FindProperty hands over an object that the caller deletes.
      delete property;
    }
  }

  if (createOrDelete) {
    CQNUpdate* first = m_pObject->GetFirstUpdate();
    for (CQNUpdate* other = first; other != nullptr; other = other->GetNextInObjectUpdateChain()) {
      // Skipping the record itself keeps it from becoming its own parent.
      if (other == update || !other->IsTopLevel()) continue;
      const unsigned short k = other->GetUpdateClass();
      if (k == CQNRepository::m_nDoSetProperty || k == CQNRepository::m_nDoSetFeature ||
          k == CQNRepository::m_nDoSetPhysicalProp || k == CQNRepository::m_nDoSetPermission ||
          k == CQNRepository::m_nDoAddMember || k == CQNRepository::m_nDoRemoveMember)
        script->LinkParentChild(update, other);
    }
  }

  if (kind == CQNRepository::m_nDoAddMember || kind == CQNRepository::m_nDoRemoveMember)
    if (CQNUpdate* parent = createDeleteOf(update->Get2ndObject()))
      script->LinkParentChild(parent, update);

  if (kind == CQNRepository::m_nDoSetProfileAssignment) {
    if (auto* assignment = dynamic_cast<CQNDoSetProfileAssign*>(update)) {
      // Both handles are tried, so an assignment whose user and profile are both created in this
      // script is linked to both creates.
      for (DWORD handle : {assignment->GetUser(), assignment->GetProfile()}) {
        if (handle == 0) continue;
        if (CQNUpdate* parent = createDeleteOf(CQNObject::Deref(handle, kAnyClass)))
          script->LinkParentChild(parent, update);
      }
    }
  }
}
