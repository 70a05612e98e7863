// Allocation: an object known on the server (by id, or by class, name and id
// from a query row) made in memory through the installed class factory and
// placed in its context.
#include <cstdint>
#include <cstring>

#include "repository/repocore/class_factory.h"
#include "repository/repocore/factory_context.h"
#include "repository/repocore/library.h"
#include "repository/repocore/message.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repocore/qn_user.h"
#include "repository/repocore/subject_area.h"

namespace {

// Two routes lead to the Allocate that takes a class. AllocateSimilar and AllocateSimilarWithHint
// bring class, name and id along and go through the current repository, while the Allocate that
// takes only an id first asks the server for class and name. The class then selects the factory
// call, and PostAllocate has the last word on the new object. An object it refuses is still handed
// back beside the error code, so that the caller can dispose of it.
constexpr int kInteger = pm::repocore::kParamInteger;
constexpr int kOutput = pm::repocore::kParamOutput;
constexpr int kText = 0x0002;
constexpr int kBinary = 0x0040;
// The name buffer has one byte more than this, so a name that fills all 128 still has its
// terminator.
constexpr int kNameBytes = 128;
constexpr int kOriginBytes = 21;

pm::repocore::NoUnitAllocation g_noUnits;
pm::repocore::AllocationHost* g_allocation = &g_noUnits;

}  // namespace

namespace pm::repocore {

// Null restores the default host, so g_allocation is never null. Only the address is kept: an
// installed host must outlive its use here.
void SetAllocationHost(AllocationHost* host) { g_allocation = host ? host : &g_noUnits; }
AllocationHost& CurrentAllocationHost() { return *g_allocation; }

}  // namespace pm::repocore

CQNObject* CQNObject::AllocateSimilar(unsigned short classId, unsigned short subClassId,
                                      const char* name, CQNObject* context, DWORD id,
                                      DWORD* pointer, int editFlag) {
  return AllocateSimilarWithHint(classId, subClassId, name, context, id, pointer, editFlag,
                                 nullptr);
}

CQNObject* CQNObject::AllocateSimilarWithHint(unsigned short classId, unsigned short subClassId,
                                              const char* name, CQNObject* context, DWORD id,
                                              DWORD* pointer, int editFlag, void* hint) {
  CQNRepository* repository = GetCurrentRepository();
  if (repository == nullptr) return nullptr;
  CQNObject* made = nullptr;
  const TVRRC rc =
      repository->Allocate(classId, subClassId, name, context, id, pointer, editFlag, made, hint);
  if (rc == 0) return made;
  // Made but refused by its PostAllocate: nobody gets it, so an object that
  // no context holds would be lost.
  if (made != nullptr && made->GetContext() == nullptr) made->Drop();
  return nullptr;
}

// On a failed lookup the object parameter is not touched, unlike in the other Allocate, which
// clears it first. Callers must go by the returned code.
TVRRC CQNRepository::Allocate(DWORD id, CQNObject* context, CQNObject*& object, void* hint) {
  LONG objectId = static_cast<LONG>(id);
  char name[kNameBytes + 1] = {};
  std::int16_t classId = 0;
  std::int16_t subClassId = 0;
  LONG unused = 0;
  std::int16_t access = 0;
  BYTE origin[kOriginBytes] = {};
  const TVRRC call = ServerCall(
      "qn_Object_Info", nullptr, 7, kInteger, static_cast<void*>(&objectId), 4, kText | kOutput,
      static_cast<void*>(name), kNameBytes, kInteger | kOutput, static_cast<void*>(&classId), 2,
      kInteger | kOutput, static_cast<void*>(&subClassId), 2, kInteger | kOutput,
      static_cast<void*>(&unused), 4, kInteger | kOutput, static_cast<void*>(&access), 2,
      kBinary | kOutput, static_cast<void*>(origin), kOriginBytes);
  name[kNameBytes] = '\0';
  // For a library the hint must point to at least two WORDs: the second receives the access value
  // and the first is cleared. The test for 0 keeps a missing class from matching a library class
  // that is itself 0.
  if (hint != nullptr && classId != 0 && classId == m_nLibraryClass) {
    auto* words = static_cast<WORD*>(hint);
    words[1] = static_cast<WORD>(access);
    words[0] = 0;
  }
  // A call that succeeds but returns class 0 counts as not found; otherwise the call's own error
  // code is passed on.
  if (call != 0 || classId == 0) {
    const TVRRC rc = call != 0 ? call : kTvrObjectNotFound;
    pm::repocore::ReportMessage("Error locating object %ld", rc, kSeverityError,
                                static_cast<long>(id));
    return rc;
  }
  const TVRRC rc =
      Allocate(static_cast<unsigned short>(classId), static_cast<unsigned short>(subClassId), name,
               context, id, nullptr, 0, object, hint);
  // PostAllocate has already run by now, so it cannot rely on this origin id.
  if (rc == 0 && object != nullptr) object->SetOriginId(origin);
  return rc;
}

TVRRC CQNRepository::Allocate(unsigned short classId, unsigned short, const char* name,
                              CQNObject* context, DWORD id, DWORD*, int editFlag,
                              CQNObject*& object, void*) {
  // Cleared first, so that a null object afterwards means that nothing was made.
  object = nullptr;
  CQNClassFactory* factory = GetCurrentClassFactory();
  // The known class ids are compared as SHORT, so a class of 65535 is matched as -1.
  const auto c = static_cast<SHORT>(classId);
  // Permission profiles, report definitions and edit subject areas are
  // declared by later parts of the layer; like every named class they are
  // base objects, whose object part comes first.
  auto asObject = [](auto* made) -> CQNObject* { return reinterpret_cast<CQNObject*>(made); };
  if (factory != nullptr && c != 0) {
    if (m_pCurrentRepository != nullptr && c == m_pCurrentRepository->GetClass()) {
      object = factory->CreateRepository(name, context);
    } else if (c == m_nLibraryClass) {
      object = factory->CreateLibrary(name, context, id);
    } else if (c == m_nSubjectAreaClass) {
      object = editFlag == 0
                   ? static_cast<CQNObject*>(factory->CreateSubjectArea(name, context, id))
                   : asObject(factory->CreateEditSubjectArea(name, context, id));
    } else if (c == m_nUserClass) {
      object = factory->CreateUser(name, context, id);
    } else if (c == m_nPermProfileClass) {
      object = asObject(factory->CreatePermProfile(name, context, id));
    } else if (c == m_nReportDefClass) {
      object = asObject(factory->CreateReportDef(name, context, id));
    } else {
      // This context lives only for the creation below and is deleted on both branches, so
      // whatever the factory makes must not keep its address.
      CQNFactoryContext* made = factory->CreateFactoryContext();
      if (made != nullptr) {
        made->m_nClass = c;
        made->m_strName = name != nullptr ? name : "";
        made->m_nId = id;
        if (factory->IsPersistenceUnit(this, c)) {
          CQNPersistenceUnit* unit = factory->CreatePersistenceUnit(c, made, context);
          if (unit != nullptr) object = g_allocation->unitObject(unit);
          // CreatePersistenceUnit receives the id only inside the context, so it is set on the
          // object explicitly.
          if (object != nullptr) object->SetId(id);
        } else {
          object = factory->CreateObject(c, context, made);
        }
        delete made;
      }
    }
  }
  // A missing factory, class 0 and a factory call that returned null all end here.
  if (object == nullptr) {
    const char* className = c != 0 ? ClassName(c) : nullptr;
    if (className == nullptr) className = "<null>";
    pm::repocore::ReportMessage(
        "Internal error. 'Allocate' function called for %s '%s'. Allocate is not supported for "
        "objects of class %s",
        kTvrFailure, kSeverityError, className, name != nullptr ? name : "", className);
    return kTvrFailure;
  }
  // The object stays set even if this fails; AllocateSimilarWithHint relies on that to drop it.
  return object->PostAllocate();
}
