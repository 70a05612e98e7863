// Permission and consistency checks of an update script: records the user
// may not make, deletes of objects with dependants and creates of
// duplicate names are cancelled for security (they stay in the script,
// shown as such, and are not carried out).
#include <optional>

#include "platform/core/host_slot.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repomodels/quillon.h"
#include "repository/repomodels/update_records.h"
#include "repository/repomodels/update_script.h"

namespace {

QNOMetadataI* CurrentMetadata() {
  CQNRepository* repository = CQNObject::GetCurrentRepository();
  return repository != nullptr ? QNOQuillon::Instance()->Metadata(repository) : nullptr;
}

}  // namespace

namespace pm::repomodels {

std::optional<int> BuiltPhysPropMetadata::clientPropertyFlag(unsigned short classId,
                                                             unsigned propertyId, int clientId) {
  QNOMetadataI* metadata = CurrentMetadata();
  if (metadata == nullptr) return std::nullopt;
  return metadata->IsClientMaintained(classId, static_cast<unsigned short>(propertyId),
                                      static_cast<unsigned short>(clientId))
             ? 1
             : 0;
}

bool BuiltPhysPropMetadata::classListed(unsigned propertyId, unsigned short classId) {
  QNOMetadataI* metadata = CurrentMetadata();
  return metadata != nullptr &&
         !metadata->IsNotBypassed(classId, static_cast<unsigned short>(propertyId));
}

PhysPropMetadataHost* SetPhysPropMetadataHost(PhysPropMetadataHost* host) {
  return pm::platform::SharedHostSlot<PhysPropMetadataHost, BuiltPhysPropMetadata>().Set(host);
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
  CQNRepository* repository = CQNObject::GetCurrentRepository();
  const int clientId = repository != nullptr ? repository->ClientId() : 0;
  // A property the client maintains for the class, or one the class is
  // listed for, escapes the check.
  pm::repomodels::PhysPropMetadataHost& metadata =
      pm::platform::SharedHostSlot<pm::repomodels::PhysPropMetadataHost,
                                   pm::repomodels::BuiltPhysPropMetadata>()
          .Get();
  const std::optional<int> flag = metadata.clientPropertyFlag(classId, m_nPropId, clientId);
  if (flag.has_value() && *flag != 0) return true;
  return metadata.classListed(m_nPropId, classId);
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
