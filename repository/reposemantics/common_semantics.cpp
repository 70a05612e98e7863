#include "repository/reposemantics/common_semantics.h"

#include "repository/repocore/qn_object.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repomodels/update_records.h"
#include "repository/repomodels/update_script.h"

namespace {

// A kind matches a code only once the repository has assigned the code: 0
// means not assigned, and every record would otherwise match it.
bool Is(unsigned short kind, unsigned short code) { return code != 0 && kind == code; }

bool IsCreateOrDelete(unsigned short kind) {
  return Is(kind, CQNRepository::m_nDoCreate) || Is(kind, CQNRepository::m_nDoDelete);
}

bool IsMembership(unsigned short kind) {
  return Is(kind, CQNRepository::m_nDoAddMember) || Is(kind, CQNRepository::m_nDoRemoveMember);
}

// Links the object's create-or-delete record, when it has one in the
// script, as parent of the record.
void UnderCreateDeleteOf(CQNObject* object, CQNUpdate* update, CQNUpdateScript* script) {
  if (object == nullptr) return;
  if (CQNUpdate* parent = object->FindCreateDeleteUpdate(script))
    script->LinkParentChild(parent, update);
}

// The instances live from library load to unload, in this order; the last
// one files its delayed registration while it is constructed.
QNCSemantic_ContextCD g_contextCD;
QNSemantic_Membership g_membership;
QNSemantic_SetProperty g_setProperty;
QNCSemantic_UsersAndPermissions g_usersAndPermissions;

}  // namespace

void QNCommonSemantics::Initialize() {
  QNSemanticRegistry* registry = QNSemanticRegistry::Instance();
  registry->Register(0, &g_contextCD);
  registry->Register(0, &g_membership);
  registry->Register(0, &g_setProperty);
}

void QNCSemantic_ContextCD::Fire(CQNUpdate* update, CQNUpdateScript* script) {
  if (update == nullptr || script == nullptr) return;
  if (!IsCreateOrDelete(update->GetUpdateClass())) return;
  CQNObject* object = update->GetObjectA();
  if (object != nullptr) UnderCreateDeleteOf(object->GetContext(), update, script);
}

void QNSemantic_Membership::Fire(CQNUpdate* update, CQNUpdateScript* script) {
  if (update == nullptr || script == nullptr) return;
  if (!IsMembership(update->GetUpdateClass())) return;
  // A record of another class that happens to carry a membership code has
  // no member.
  if (auto* membership = dynamic_cast<CQNMemberUpdate*>(update))
    UnderCreateDeleteOf(membership->GetMember(), update, script);
}

void QNSemantic_SetProperty::Fire(CQNUpdate* update, CQNUpdateScript* script) {
  if (update == nullptr || script == nullptr) return;
  if (!IsCreateOrDelete(update->GetUpdateClass())) return;
  CQNObject* object = update->GetObjectA();
  if (object == nullptr) return;
  // The object's chain, or its twin's when it has none of its own.
  for (CQNUpdate* other = object->GetFirstUpdate(); other != nullptr;
       other = other->GetNextInObjectUpdateChain()) {
    if (other == update || other->GetParentCount() != 0) continue;
    const unsigned short kind = other->GetUpdateClass();
    if (Is(kind, CQNRepository::m_nDoSetProperty)) continue;
    if (Is(kind, CQNRepository::m_nDoSetPhysicalProp) ||
        Is(kind, CQNRepository::m_nDoSetPermission) || IsMembership(kind))
      script->LinkParentChild(update, other);
  }
}

QNCSemantic_UsersAndPermissions::QNCSemantic_UsersAndPermissions() {
  QNSemanticRegistry::Instance()->DelayedRegister(this);
}

void QNCSemantic_UsersAndPermissions::Register() {
  QNSemanticRegistry::Instance()->Register(0, this);
}

void QNCSemantic_UsersAndPermissions::Fire(CQNUpdate* update, CQNUpdateScript* script) {
  if (update == nullptr || script == nullptr) return;
  if (!Is(update->GetUpdateClass(), CQNRepository::m_nDoSetProfileAssignment)) return;
  auto* assignment = dynamic_cast<CQNDoSetProfileAssign*>(update);
  if (assignment == nullptr) return;
  // The user is a handle of the layer's handle table. A retired or unknown
  // one gives no link, and is checked quietly first: semantics report
  // nothing, and Deref would show a message for it.
  const DWORD user = assignment->GetUser();
  if (user == 0 || !CQNObject::IsValidObject(user)) return;
  UnderCreateDeleteOf(CQNObject::Deref(user, kAnyClass), update, script);
}

namespace pm::reposemantics {

void ResetSemantics() {
  QNSemanticRegistry::Terminate();
  QNSemanticRegistry::Instance()->DelayedRegister(&g_usersAndPermissions);
}

}  // namespace pm::reposemantics
