/*
 * Makes the layer's basic objects with new and hands them out without keeping a pointer, and
 * answers questions about persistence units and physical property ids. Creation by class name
 * turns the name into an id through the current repository and then calls the virtual id form, so
 * overriding the id form serves both. The persistence unit test by object leads in the same way to
 * the test by class id, which depends on OwnsClass. Without a current repository the lookups
 * answer 0, null or false.
 */
#include "repository/repocore/class_factory.h"

#include "repository/repocore/phys_prop_handler.h"

#include "repository/repocore/client_object.h"
#include "repository/repocore/handle_map.h"
#include "repository/repocore/iterator.h"
#include "repository/repocore/library.h"
#include "repository/repocore/object_list.h"
#include "repository/repocore/perm_profile.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repocore/qn_timer.h"
#include "repository/repocore/qn_user.h"
#include "repository/repocore/report_def.h"

// The creators of classes that later parts of the layer build answer null
// until those classes exist (docs/SEAMS.md lists them).

CQNClassFactory::~CQNClassFactory() = default;

CQNObject* CQNClassFactory::CreateQNObject(CQNClassFactoryContext*) { return nullptr; }
// The caller receives a bare pointer; name, context and id go unchanged to the constructor, as in
// the creators that follow.
CQNLibrary* CQNClassFactory::CreateLibrary(const char* name, CQNObject* context, DWORD id) {
  return new CQNLibrary(name, context, id);
}
CQNLibraryArchive* CQNClassFactory::CreateLibraryArchive(const char* name, CQNObject* context,
                                                         DWORD id) {
  return new CQNLibraryArchive(name, context, id);
}
CQNReportDef* CQNClassFactory::CreateReportDef(const char* name, CQNObject* context, DWORD id) {
  return new CQNReportDef(name, context, id);
}
// A list of the kind (first) with a name (second).
CQNList* CQNClassFactory::CreateList(const char* kind, const char* name, CQNObject* context) {
  return new CQNList(kind, name, context);
}
// The single text is the list's kind, not its name.
CQNList* CQNClassFactory::CreateList(const char* kind, CQNObject* context) {
  return new CQNList(kind, context);
}
// Order and depth are not checked here; the iterator gets them as given.
CQNIterator* CQNClassFactory::CreateIterator(CQNObject* object, WORD order, LONG depth) {
  return new CQNIterator(object, order, depth);
}
CQNPhysPropIter* CQNClassFactory::CreatePropertyIterator(CQNPropFactoryContext*, CQNObject*,
                                                         DWORD) {
  return nullptr;
}
CQNRepositoryIterator* CQNClassFactory::CreateRepositoryIterator(CQNRepository* repository,
                                                                 WORD order, LONG depth) {
  return new CQNRepositoryIterator(repository, order, depth);
}
CQNLibraryIterator* CQNClassFactory::CreateLibraryIterator(CQNLibrary* library, WORD order,
                                                           LONG depth) {
  return new CQNLibraryIterator(library, order, depth);
}
CQNSubjectAreaIterator* CQNClassFactory::CreateSubjectAreaIterator(CQNSubjectArea* area, WORD order,
                                                                   LONG depth) {
  return new CQNSubjectAreaIterator(area, order, depth);
}
CQNListIterator* CQNClassFactory::CreateListIterator(CQNList* list, WORD order, LONG depth) {
  return new CQNListIterator(list, order, depth);
}
CQNSubjectAreaList* CQNClassFactory::CreateSubjectAreaList(const char* kind, const char* name,
                                                           CQNObject* context) {
  return new CQNSubjectAreaList(kind, name, context);
}
// As with CreateList, a lone text is the kind.
CQNSubjectAreaList* CQNClassFactory::CreateSubjectAreaList(const char* kind, CQNObject* context) {
  return new CQNSubjectAreaList(kind, context);
}

// --- Built here (the scripts, records, display lines and the migrator in
// repository/repomodels/update_factory.cpp) ---

CQNUser* CQNClassFactory::CreateUser(const char* name, CQNObject* context, DWORD id) {
  return new CQNUser(name, context, id);
}

CQNPermProfile* CQNClassFactory::CreatePermProfile(const char* name, CQNObject* context, DWORD id) {
  return new CQNPermProfile(name, context, id);
}

// The context arrives as its base type and has to be a CQNPhysPropFactCtx in fact. A null context,
// one of another type and one without a handler all give null, so callers must test the result.
CQNPhysicalProperty* CQNClassFactory::CreateProperty(CQNPropFactoryContext* context) {
  auto* physical = dynamic_cast<CQNPhysPropFactCtx*>(context);
  if (physical == nullptr || physical->m_pHandler == nullptr) return nullptr;
  // The property is tied to the handler from the context, which therefore has to be filled in
  // before the call.
  return new CQNPhysicalProperty(physical->m_pHandler, physical->m_nValue);
}

CQNClientObject* CQNClassFactory::CreateClientObject() { return new CQNClientObject(); }
CQNHandleMap* CQNClassFactory::CreateHandleMap() { return new CQNHandleMap(); }
// A repository takes no id, unlike the libraries, users and profiles.
CQNRepository* CQNClassFactory::CreateRepository(const char* name, CQNObject* context) {
  return new CQNRepository(name, context);
}

CQNTimer* CQNClassFactory::CreateTimer(const char* name, int startNow, int laps) {
  return new CQNTimer(name, startNow, laps);
}
CQNTimer* CQNClassFactory::CreateTimer(int startNow, int laps) {
  return new CQNTimer(startNow, laps);
}

CQNFactoryContext* CQNClassFactory::CreateFactoryContext() { return new CQNFactoryContext(); }

// A missing repository, a null name and an unknown name all become class id 0. The call still goes
// on to the id form, so an override must cope with 0.
CQNObject* CQNClassFactory::CreateObject(const char* className, CQNObject* context,
                                         CQNFactoryContext* factoryContext) {
  CQNRepository* repository = CQNObject::GetCurrentRepository();
  // The id changes from unsigned to signed here: class id 40000 reaches the id form as -25536.
  SHORT classId = repository != nullptr && className != nullptr
                      ? static_cast<SHORT>(repository->GetClassId(className))
                      : 0;
  return CreateObject(classId, context, factoryContext);
}

// The base knows no class by id; a derived factory overrides this form to make its own.
CQNObject* CQNClassFactory::CreateObject(SHORT, CQNObject*, CQNFactoryContext*) { return nullptr; }

// Answering false for every id makes IsPersistenceUnit false throughout the base factory, whatever
// the repository's table says.
bool CQNClassFactory::OwnsClass(SHORT) { return false; }

CQNPersistenceUnit* CQNClassFactory::CreatePersistenceUnit(SHORT, CQNFactoryContext*, CQNObject*) {
  return nullptr;
}

// A derived factory opens this test by overriding OwnsClass; the repository's table is asked last,
// for owned classes only.
bool CQNClassFactory::IsPersistenceUnit(CQNRepository* repository, SHORT classId) {
  if (repository == nullptr) return false;
  if (!OwnsClass(classId)) return false;
  // The library class is refused even when a derived factory claims to own it.
  if (classId == CQNRepository::m_nLibraryClass) return false;
  return repository->IsPersistenceUnit(classId);
}

// Uses the current repository, not one reached from the object, so the answer depends on which
// repository is current at the time of the call.
bool CQNClassFactory::IsPersistenceUnit(CQNObject* object) {
  if (object == nullptr) return false;
  return IsPersistenceUnit(CQNObject::GetCurrentRepository(), object->GetClass());
}

const char* CQNClassFactory::GetPersistenceUnitName() { return "Model"; }

void* CQNClassFactory::CreateApiPlugInProxy(CQNObject*) { return nullptr; }
CQNUpdate* CQNClassFactory::CreateDoIncrementVersion(CQNObject*) { return nullptr; }
CQNUpdate* CQNClassFactory::CreateDoReleaseLock(CQNObject*) { return nullptr; }

// The flag goes to the repository as its client id. The cut to WORD drops the sign extension of a
// negative stored id: 0xFFFF9C40 becomes 40000. No repository, no name and no match all give 0.
WORD CQNClassFactory::GetPhysicalPropId(const char* name, int flag) {
  CQNRepository* repository = CQNObject::GetCurrentRepository();
  if (name == nullptr || repository == nullptr) return 0;
  return static_cast<WORD>(repository->GetPhysicalPropId(name, flag));
}

// The WORD is widened without a sign, and the repository's lookup turns it back into a signed
// number, so 40000 still finds the row stored as -25536.
const char* CQNClassFactory::GetPhysicalPropName(WORD propertyId) {
  CQNRepository* repository = CQNObject::GetCurrentRepository();
  if (repository == nullptr) return nullptr;
  return repository->GetPhysicalPropName(propertyId);
}
