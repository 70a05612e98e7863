// The class factory's creators of update scripts, records, display lines
// and migrators. A record made for a script is inserted into it.
#include "repository/repocore/base_object.h"
#include "repository/repocore/class_factory.h"
#include "repository/repomodels/repomodels_install.h"
#include "repository/repomodels/semantic_registry.h"
#include "repository/repomodels/update_display.h"
#include "repository/repomodels/update_records.h"
#include "repository/repomodels/update_script.h"

namespace {

// Attaches a freshly built record to a script and hands it back. Being a template, it returns the
// record's own type, so a creator such as CreateDoDelete gives its caller a CQNDoDelete* without a
// cast, while Insert takes the same pointer.
template <typename R>
R* Inserted(R* record, CQNUpdateScript* script) {
  // A null script is allowed: the record is still made and returned, but belongs to no script, and
  // the caller must keep the pointer or lose the record.
  if (script != nullptr) script->Insert(record);
  // With a script given, the script and the caller now hold the same pointer, not two copies.
  return record;
}

}  // namespace

// The script creators pass the object on unchecked and keep no pointer to the new script, so the
// caller has to hold on to it.
CQNUpdateScript* CQNClassFactory::CreateUpdateScript(CQNObject* object) {
  return new CQNUpdateScript(object);
}
CQNParallelScript* CQNClassFactory::CreateParallelScript(CQNObject* object) {
  return new CQNParallelScript(object);
}
CQNSingleScript* CQNClassFactory::CreateSingleScript(CQNObject* object) {
  return new CQNSingleScript(object);
}
CQN2WayMergeScript* CQNClassFactory::Create2WayMergeScript(CQNObject* object) {
  return new CQN2WayMergeScript(object);
}
CQNSynchScript* CQNClassFactory::CreateSynchScript(CQNObject* object) {
  return new CQNSynchScript(object);
}

// Unlike the record creators, this does not go through Inserted: the list is just a constructor
// argument, and any linking of the line to the list or the update is left to the constructor.
CQNUpdateDisplay* CQNClassFactory::CreateUpdateDisplay(CPtrList* list, DWORD value, WORD flags,
                                                       CQNUpdate* update, TVR_UPDATE_STATUS status,
                                                       WORD moreFlags, CQNUpdate* internal) {
  return new CQNUpdateDisplay(list, value, flags, update, status, moreFlags, internal);
}

CQNUpdate* CQNClassFactory::CreateUpdate(CQNObject* object, CQNUpdateScript* script) {
  // The record is fully constructed before Insert sees it, so virtual calls made on it there reach
  // the record's final class.
  return Inserted(new CQNUpdate(object), script);
}
CQNDoCreate* CQNClassFactory::CreateDoCreate(CQNObject* object, CQNUpdateScript* script) {
  return Inserted(new CQNDoCreate(object), script);
}
CQNDBMSDoCreate* CQNClassFactory::CreateDBMSDoCreate(CQNObject* object, CQNUpdateScript* script) {
  return Inserted(new CQNDBMSDoCreate(object), script);
}
CQNDoDelete* CQNClassFactory::CreateDoDelete(CQNObject* object, CQNUpdateScript* script) {
  return Inserted(new CQNDoDelete(object), script);
}
CQNDBMSDoDelete* CQNClassFactory::CreateDBMSDoDelete(CQNObject* object, CQNUpdateScript* script) {
  return Inserted(new CQNDBMSDoDelete(object), script);
}
// Container comes before member here and in the add and remove creators. Both have the same
// pointer type, so swapped arguments would compile without a warning.
CQNMemberUpdate* CQNClassFactory::CreateMemberUpdate(CQNBaseObject* container,
                                                     CQNBaseObject* member,
                                                     CQNUpdateScript* script) {
  return Inserted(new CQNMemberUpdate(container, member), script);
}
CQNDoAddMember* CQNClassFactory::CreateDoAddMember(CQNBaseObject* container, CQNBaseObject* member,
                                                   CQNUpdateScript* script) {
  return Inserted(new CQNDoAddMember(container, member), script);
}
CQNDoRemoveMember* CQNClassFactory::CreateDoRemoveMember(CQNBaseObject* container,
                                                         CQNBaseObject* member,
                                                         CQNUpdateScript* script) {
  return Inserted(new CQNDoRemoveMember(container, member), script);
}
CQNDoSetProperty* CQNClassFactory::CreateDoSetProperty(CQNObject* object, CQNObject* second,
                                                       const char* propertyName,
                                                       CQNUpdateScript* script) {
  return Inserted(new CQNDoSetProperty(object, second, propertyName), script);
}
// This overload passes two extra ints on to the constructor; the one below leaves them out and
// uses the constructor's shorter form.
CQNDoSetPhysicalProp* CQNClassFactory::CreateDoSetPhysicalProp(CQNObject* object, CQNObject* second,
                                                               unsigned propertyId, int a, int b,
                                                               CQNUpdateScript* script) {
  return Inserted(new CQNDoSetPhysicalProp(object, second, propertyId, a, b), script);
}
CQNDoSetPhysicalProp* CQNClassFactory::CreateDoSetPhysicalProp(CQNObject* object, CQNObject* second,
                                                               unsigned propertyId,
                                                               CQNUpdateScript* script) {
  return Inserted(new CQNDoSetPhysicalProp(object, second, propertyId), script);
}
// User comes before profile, and both are DWORDs, so the compiler cannot catch a swap.
CQNDoSetProfileAssign* CQNClassFactory::CreateDoSetProfileAssign(CQNObject* object,
                                                                 CQNObject* second, DWORD user,
                                                                 DWORD profile,
                                                                 CQNUpdateScript* script) {
  return Inserted(new CQNDoSetProfileAssign(object, second, user, profile), script);
}
CQNDoSetPermission* CQNClassFactory::CreateDoSetPermission(CQNObject* object, CQNObject* second,
                                                           const char* permission, int granted,
                                                           CQNUpdateScript* script) {
  return Inserted(new CQNDoSetPermission(object, second, permission, granted), script);
}
// A migrator is no record, so it takes no script and is inserted nowhere.
CQNUpdateMigrator* CQNClassFactory::CreateUpdateMigrator() { return new CQNUpdateMigrator(); }

namespace pm::repomodels {

// Resets state shared by the whole process, so no update work should be under way when it runs.
void ResetUpdateState() {
  // The two static pointers are only dropped; what they pointed to is not deleted here.
  CQNObject::m_pCurrentUpdate = nullptr;
  CQNObject::m_pDisplayUpdateScript = nullptr;
  // The two call sets are installed again rather than emptied, so they are in place after a reset.
  InstallScriptCalls();
  InstallPersistenceUnitCalls();
  SetDescriptionHost(nullptr);
  QNOUpdateDescriptionEmitterRegistry::Instance()->Clear();
  QNSemanticRegistry::Terminate();
}

}  // namespace pm::repomodels
