/*
 * Gives client programs one replaceable point where the layer's objects are made, together with
 * the tests that decide which classes a factory answers for. Several operations build on others:
 * creation by class name ends in creation by class id, and the persistence unit tests consult
 * OwnsClass, so overriding the inner operation changes the outer one too. The update callback is
 * the only state a factory holds. Everything else comes from the arguments or from the current
 * repository.
 */
#pragma once
// CQNClassFactory: every object, iterator, update script and update record
// of the repository layer is made through the installed factory, one
// virtual Create per class, so that a client program makes its own
// subclasses by deriving a factory and installing it
// (CQNObject::SetCurrentClassFactory) before it opens a repository.
//
// The order of the virtual operations is the contract with client programs.
// Creators of classes that are not built yet answer null (docs/SEAMS.md).
#include "repository/repocore/factory_context.h"
#include "repository/repocore/qn_object.h"

// Names alone are enough here because the creators only pass pointers. Code that uses, deletes or
// converts a returned object needs the class's own header, and so does an override that narrows
// the return type to a subclass.
class CPtrList;
class CQN2WayMergeScript;
class CQNBaseObject;
class CQNClientObject;
class CQNClientUpdateScript;
class CQNDBMSDoCreate;
class CQNDBMSDoDelete;
class CQNDoAddMember;
class CQNDoCreate;
class CQNDoDelete;
class CQNDoRemoveMember;
class CQNDoSetPermission;
class CQNDoSetPhysicalProp;
class CQNDoSetProfileAssign;
class CQNDoSetProperty;
class CQNEditSubjectArea;
class CQNHandleMap;
class CQNLibrary;
class CQNLibraryArchive;
class CQNLibraryIterator;
class CQNList;
class CQNListIterator;
class CQNMemberUpdate;
class CQNParallelScript;
class CQNPermProfile;
class CQNPersistenceUnit;
class CQNPersistenceUnitObjectCallback;
class CQNReportDef;
class CQNRepositoryIterator;
class CQNSingleScript;
class CQNSubjectArea;
class CQNSubjectAreaIterator;
class CQNSubjectAreaList;
class CQNSynchScript;
class CQNTimer;
class CQNUpdateDisplay;
class CQNUpdateMigrator;
class CQNUpdateScript;
class CQNUser;

// The callback through which the review and update flows show a script.
using QNUpdateCallback = TVRURC (*)(DWORD, void*, void*, void*, void*, void*, const char*, int,
                                    WORD, int, int, void (*)(void*, void*, void*, void*, void*),
                                    void*);

// Several names are overloaded, among them CreateList, CreateTimer, CreateObject and
// IsPersistenceUnit. A derived factory that overrides one form hides the others for calls made
// through the derived type, unless it brings them in with a using declaration; calls through
// CQNClassFactory still see them all.
class REPOOBJECTS_API CQNClassFactory {
 public:
  // Has to be spelled out, since declaring the copy constructor suppresses the implicit default
  // one.
  CQNClassFactory() = default;
  // A copy takes over the update callback, the only data there is. Copying a derived factory into
  // a CQNClassFactory value loses its overrides.
  CQNClassFactory(const CQNClassFactory&) = default;
  CQNClassFactory& operator=(const CQNClassFactory&) = default;

  // Virtual, so that deleting a derived factory through a base pointer runs the derived
  // destructor. Being declared first, it is part of the order that has to stay as it is.
  virtual ~CQNClassFactory();
  // Null in the base factory.
  virtual CQNObject* CreateQNObject(CQNClassFactoryContext* context);
  virtual CQNClientObject* CreateClientObject();
  virtual CQNRepository* CreateRepository(const char* name, CQNObject* context);
  virtual CQNHandleMap* CreateHandleMap();
  virtual CQNLibrary* CreateLibrary(const char* name, CQNObject* context, DWORD id);
  virtual CQNLibraryArchive* CreateLibraryArchive(const char* name, CQNObject* context, DWORD id);
  virtual CQNSubjectArea* CreateSubjectArea(const char* name, CQNObject* context, DWORD id);
  virtual CQNReportDef* CreateReportDef(const char* name, CQNObject* context, DWORD id);
  virtual CQNEditSubjectArea* CreateEditSubjectArea(const char* name, CQNObject* context, DWORD id);
  // The base factory passes the first text on as the list's kind and the second as its name; an
  // override has to read them in that order.
  virtual CQNList* CreateList(const char* name, const char* secondName, CQNObject* context);
  // The text here is the kind, and the list is made without a name.
  virtual CQNList* CreateList(const char* name, CQNObject* context);
  virtual CQNIterator* CreateIterator(CQNObject* object, WORD order, LONG depth);
  // The base answers null whatever the arguments, so a caller has to be ready for no iterator.
  virtual CQNPhysPropIter* CreatePropertyIterator(CQNPropFactoryContext* context, CQNObject* object,
                                                  DWORD value);
  virtual CQNRepositoryIterator* CreateRepositoryIterator(CQNRepository* repository, WORD order,
                                                          LONG depth);
  virtual CQNLibraryIterator* CreateLibraryIterator(CQNLibrary* library, WORD order, LONG depth);
  virtual CQNSubjectAreaIterator* CreateSubjectAreaIterator(CQNSubjectArea* area, WORD order,
                                                            LONG depth);
  virtual CQNListIterator* CreateListIterator(CQNList* list, WORD order, LONG depth);
  virtual CQNUser* CreateUser(const char* name, CQNObject* context, DWORD id);
  virtual CQNPermProfile* CreatePermProfile(const char* name, CQNObject* context, DWORD id);
  virtual CQNClientUpdateScript* CreateClientUpdateScript();
  virtual CQNUpdateScript* CreateUpdateScript(CQNObject* object);
  virtual CQNParallelScript* CreateParallelScript(CQNObject* object);
  virtual CQNSingleScript* CreateSingleScript(CQNObject* object);
  virtual CQN2WayMergeScript* Create2WayMergeScript(CQNObject* object);
  virtual CQNSynchScript* CreateSynchScript(CQNObject* object);
  virtual CQNUpdateDisplay* CreateUpdateDisplay(CPtrList* list, DWORD value, WORD flags,
                                                CQNUpdate* update, TVR_UPDATE_STATUS status,
                                                WORD moreFlags, CQNUpdate* internal);
  // The first text is the kind and the second the name, as for CreateList.
  virtual CQNSubjectAreaList* CreateSubjectAreaList(const char* name, const char* secondName,
                                                    CQNObject* context);
  // The one text is the kind.
  virtual CQNSubjectAreaList* CreateSubjectAreaList(const char* name, CQNObject* context);
  virtual CQNUpdate* CreateUpdate(CQNObject* object, CQNUpdateScript* script);
  virtual CQNDoCreate* CreateDoCreate(CQNObject* object, CQNUpdateScript* script);
  virtual CQNDBMSDoCreate* CreateDBMSDoCreate(CQNObject* object, CQNUpdateScript* script);
  virtual CQNDoDelete* CreateDoDelete(CQNObject* object, CQNUpdateScript* script);
  virtual CQNDBMSDoDelete* CreateDBMSDoDelete(CQNObject* object, CQNUpdateScript* script);
  virtual CQNMemberUpdate* CreateMemberUpdate(CQNBaseObject* container, CQNBaseObject* member,
                                              CQNUpdateScript* script);
  virtual CQNDoAddMember* CreateDoAddMember(CQNBaseObject* container, CQNBaseObject* member,
                                            CQNUpdateScript* script);
  virtual CQNDoRemoveMember* CreateDoRemoveMember(CQNBaseObject* container, CQNBaseObject* member,
                                                  CQNUpdateScript* script);
  virtual CQNDoSetProperty* CreateDoSetProperty(CQNObject* object, CQNObject* second,
                                                const char* propertyName, CQNUpdateScript* script);
  // Differs from the next form by two extra numbers before the script. The count of arguments
  // alone selects the form, so adding a default value to either could make calls ambiguous.
  virtual CQNDoSetPhysicalProp* CreateDoSetPhysicalProp(CQNObject* object, CQNObject* second,
                                                        unsigned propertyId, int a, int b,
                                                        CQNUpdateScript* script);
  virtual CQNDoSetPhysicalProp* CreateDoSetPhysicalProp(CQNObject* object, CQNObject* second,
                                                        unsigned propertyId,
                                                        CQNUpdateScript* script);
  virtual CQNDoSetProfileAssign* CreateDoSetProfileAssign(CQNObject* object, CQNObject* second,
                                                          DWORD user, DWORD profile,
                                                          CQNUpdateScript* script);
  virtual CQNDoSetPermission* CreateDoSetPermission(CQNObject* object, CQNObject* second,
                                                    const char* permission, int granted,
                                                    CQNUpdateScript* script);
  virtual CQNUpdateMigrator* CreateUpdateMigrator();
  // The named form; startNow and laps go to the timer unchanged, as in the form without a name.
  virtual CQNTimer* CreateTimer(const char* name, int startNow, int laps);
  virtual CQNTimer* CreateTimer(int startNow, int laps);
  virtual CQNFactoryContext* CreateFactoryContext();
  // The current repository's class id for the name, then the id form.
  virtual CQNObject* CreateObject(const char* className, CQNObject* context,
                                  CQNFactoryContext* factoryContext);
  // A SHORT or int variable selects this form, but a literal 0 fits a null name equally well and
  // does not compile without a cast. Ids above 32767 arrive as negative numbers when they come
  // through the name form. The base answers null.
  virtual CQNObject* CreateObject(SHORT classId, CQNObject* context,
                                  CQNFactoryContext* factoryContext);
  // False for every class in the base. A factory that creates its own persistence units has to
  // answer true for their ids, or IsPersistenceUnit rejects them before the repository's table is
  // read.
  virtual bool OwnsClass(SHORT classId);
  // Null in the base; a factory that claims classes in OwnsClass would normally override this as
  // well, since claiming a class does not create its units.
  virtual CQNPersistenceUnit* CreatePersistenceUnit(SHORT classId,
                                                    CQNFactoryContext* factoryContext,
                                                    CQNObject* context);
  virtual CQNPersistenceUnitObjectCallback* CreatePersistenceUnitObjectCallback(
      CQNPersistenceUnit* unit);
  // True only for a repository, a class this factory owns, not the library
  // class, and a class the repository's table marks a persistence unit.
  virtual bool IsPersistenceUnit(CQNRepository* repository, SHORT classId);
  // Takes the class from the object and the repository from the current one, then calls the form
  // above, so overriding that form covers both. A null object gives false.
  virtual bool IsPersistenceUnit(CQNObject* object);
  // The base returns a string literal, so the caller must not free the result, and an override has
  // to return text that outlives the call.
  virtual const char* GetPersistenceUnitName();
  // Expects a context that is really a CQNPhysPropFactCtx with its handler set; the base answers
  // null for anything else.
  virtual CQNPhysicalProperty* CreateProperty(CQNPropFactoryContext* context);
  // The result carries no type, so caller and override have to agree on what it points to. The
  // base gives null.
  virtual void* CreateApiPlugInProxy(CQNObject* object);
  // Null in the base, as is CreateDoReleaseLock, so a caller has to test for a missing record
  // before using it.
  virtual CQNUpdate* CreateDoIncrementVersion(CQNObject* object);
  virtual CQNUpdate* CreateDoReleaseLock(CQNObject* object);

  // Not virtual, so a derived factory can't change the lookup by overriding it. The flag serves as
  // the client id that tells apart properties of the same name; 0 means not found or no current
  // repository.
  WORD GetPhysicalPropId(const char* name, int flag);
  // Null without a current repository or when the id has no row.
  const char* GetPhysicalPropName(WORD propertyId);

  // Replaces the callback set before; only one is held at a time, and null removes it. The
  // function has to stay loaded for as long as it is set here.
  void SetUpdateCallback(QNUpdateCallback callback) { m_pUpdateCallback = callback; }
  // Null until a callback is set, so test it before calling through it.
  QNUpdateCallback GetUpdateCallback() const { return m_pUpdateCallback; }

 private:
  // Belongs to this factory object: installing another factory does not carry the callback over,
  // unless that factory was copied from this one.
  QNUpdateCallback m_pUpdateCallback = nullptr;
};
