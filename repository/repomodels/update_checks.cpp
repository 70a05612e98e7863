// Permission and consistency checks of an update script: records the user
// may not make, deletes of objects with dependants and creates of
// duplicate names are cancelled for security (they stay in the script,
// shown as such, and are not carried out).
#include "repository/repocore/qn_repository.h"
#include "repository/repomodels/quillon.h"
#include "repository/repomodels/update_records.h"
#include "repository/repomodels/update_script.h"

namespace {

pm::repomodels::PhysPropMetadataCalls& MetadataCalls() {
  static pm::repomodels::PhysPropMetadataCalls calls;
  return calls;
}

}  // namespace

namespace pm::repomodels {

PhysPropMetadataCalls SetPhysPropMetadataCalls(PhysPropMetadataCalls calls) {
  PhysPropMetadataCalls old = std::move(MetadataCalls());
  MetadataCalls() = std::move(calls);
  return old;
}

}  // namespace pm::repomodels

bool CQNDoCreate::WillAHackOverrideTheCancel() {
  CQNObject* object = GetObjectA();
  CQNObject* container = object != nullptr ? object->GetContext() : nullptr;
  if (container == nullptr) return false;
  // Only the container's own create, and only while it is to be made: a
  // property change or delete of the container does not let a create
  // escape the check, nor does a cancelled container create.
  for (CQNUpdate* parent : Parents())
    if (parent != nullptr && parent->GetObjectA() == container &&
        parent->GetOperation() == kTvrUpdateCreate && !parent->IsCancelled())
      return true;
  return false;
}

bool CQNDoSetPhysicalProp::WillAHackOverrideTheCancel() {
  CQNObject* object = GetObjectA();
  if (ReadOnly()) return true;
  if (object == nullptr) return false;
  const auto classId = static_cast<unsigned short>(object->GetClass());
  const pm::repomodels::PhysPropMetadataCalls& calls = MetadataCalls();
  CQNRepository* repository = CQNObject::GetCurrentRepository();
  const int clientId = repository != nullptr ? repository->ClientId() : 0;
  if (calls.clientPropertyFlag || calls.classListed) {
    int flag = 0;
    if (calls.clientPropertyFlag && calls.clientPropertyFlag(classId, m_nPropId, clientId, flag) &&
        flag != 0)
      return true;
    return calls.classListed && calls.classListed(m_nPropId, classId);
  }
  // The repository's metadata: a property the client maintains for the
  // class, or a property-class pair of the bypass set, escapes the check.
  QNOMetadataI* metadata =
      repository != nullptr ? QNOQuillon::Instance()->Metadata(repository) : nullptr;
  if (metadata == nullptr) return false;
  if (metadata->IsClientMaintained(classId, static_cast<unsigned short>(m_nPropId),
                                   static_cast<unsigned short>(clientId)))
    return true;
  return !metadata->IsNotBypassed(classId, static_cast<unsigned short>(m_nPropId));
}

void CQNUpdateScript::PermissionCancel(CQNUpdate* record) {
  if (record != nullptr) record->SecurityCancel();
}

WORD CQNUpdateScript::EnforcePermissions() {
  WORD mask = 0;
  for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
    CQNUpdate* r = GetNext(pos);
    if (r->IsCancelledBySecurity()) continue;
    if (r->HasPermission() || r->WillAHackOverrideTheCancel()) continue;
    PermissionCancel(r);
    const TVRUPDATE op = r->GetOperation();
    mask |= op == kTvrUpdateCreate ? 0x1 : op == kTvrUpdateDelete ? 0x2 : 0x4;
  }
  return mask;
}

int CQNUpdateScript::CheckDependentObjects() {
  int found = 0;
  for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
    CQNUpdate* r = GetNext(pos);
    if (r->GetOperation() != kTvrUpdateDelete || !r->CheckDependentObjects()) continue;
    found = 1;
    if (!r->IsCancelledBySecurity()) PermissionCancel(r);
  }
  return found;
}

int CQNUpdateScript::CheckForDuplicateName() {
  int found = 0;
  for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
    CQNUpdate* r = GetNext(pos);
    if (r->GetOperation() != kTvrUpdateCreate || !r->CheckForDuplicateName()) continue;
    found = 1;
    if (!r->IsCancelledBySecurity()) PermissionCancel(r);
  }
  return found;
}
