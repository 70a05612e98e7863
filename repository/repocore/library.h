#pragma once
// CQNLibrary: the container of stored models in the repository. The models
// opened in a library hang on its context chain (one chain for every
// class), and closing the library closes them. The library keeps the
// reference bookkeeping of the objects inside it (which object refers to
// which), a handle map from client handles to objects, the objects found
// defective while loading, and a few values client programs read.
// CQNLibraryArchive is an archived version of a library.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "repoobjects_export.h"
#include "repository/repocore/base_object.h"
#include "repository/repocore/handle_map.h"

class CQNDiagram;

inline constexpr UINT kIdsNotPermittedToUpdate = 21107;
inline constexpr UINT kIdsLoadLibraryTiming = 21367;

// Library flags.
inline constexpr WORD kLibOpenedOnServer = 0x1;
inline constexpr WORD kLibCancelledUpdates = 0x2;
inline constexpr WORD kLibFiltered = 0x4;
inline constexpr WORD kLibReferencesDisabled = 0x8;

class REPOOBJECTS_API CQNLibrary : public CQNBaseObject {
 public:
  // Class CQNRepository::m_nLibraryClass; the parent is the current
  // repository when none is given.
  CQNLibrary(const char* name, CQNObject* parent, DWORD id);
  CQNLibrary(const CQNLibrary&) = delete;
  CQNLibrary& operator=(const CQNLibrary&) = delete;
  // Closes an open library (flags 0), clears the handle map, destroys the
  // owned object and every reference array.
  ~CQNLibrary() override;

  // Opens on the server (unless 0x400), loads the permissions, marks the
  // library open (0x4) and reports the time; with 0x20 and not 0x40 only
  // the server open runs. An open library is opened again only with 0x8.
  TVRRC Open(WORD flags) override;
  // Closes and drops the model objects of the open persistence units on
  // the chain, clears the handle map, then closes the library itself.
  TVRRC Close(WORD flags) override;
  // An object without id takes the library's id and version; then the
  // permissions, the handle map and the contents go over and the object is
  // marked open with the library's open flags.
  void AssignTo(CQNObject* target) override;
  unsigned Use() override;
  unsigned Drop() override;

  // References: `referenced` is referred to by `by`. Nothing is recorded
  // while references are disabled.
  using CQNObject::GetReferenceCount;
  int GetReferenceCount(CQNObject* object) override;
  void SetReference(CQNObject* referenced, CQNObject* by) override;
  void DropReference(CQNObject* referenced, CQNObject* by) override;
  void DropReferencesBy(CQNObject* by) override;
  void DropReferencesTo(CQNObject* to) override;
  // The number of referrers after the change (what the layer's callers of
  // the void forms do not need).
  int AddReference(CQNObject* referenced, CQNObject* by);
  int RemoveReference(CQNObject* referenced, CQNObject* by);
  // Zero disables references and frees every array; non-zero enables them.
  void EnableReferences(int enable);
  bool IsReverseReference(CQNObject*, CQNObject*) { return false; }

  void* GetContentsClassList() override { return nullptr; }
  // True unless the two profile assignment tables are the same.
  int IsModified(CQNObject* other) override;
  using CQNBaseObject::IsModified;
  TVRRC GetDiagnoseRc() override { return m_nDiagnoseRc; }
  void SetDiagnoseRc(TVRRC rc) override { m_nDiagnoseRc = rc; }
  // The library's chain, whatever the class.
  CQNObject** GetContextChainAnchor(SHORT) override { return &m_pChain; }
  // A library iterator over this library from the class factory (null
  // without one).
  CQNIterator* GetIterator(unsigned short order, long depth) override;
  // "%LibraryId": the library's id; "%AccessId": "0".
  int Eval(int parameter, CString& text, unsigned long argument) override;
  // "qn_Library_New" with the name, a new long id and the id (output).
  TVRRC ServerCreate() override;
  // The checked create of the layer reaches the library's own procedure
  // too (which refuses a name a current library has), then the physical
  // properties when asked; an update script describes it as any object.
  TVRRC ServerCreate(int withPhysicalProps) override;
  // Closes the library, then "qn_Object_Delete" (session, master id, 1).
  TVRRC ServerDelete() override;
  // With the "Create" permission on the library class, the physical
  // property of that name; else 47 after message 21107.
  TVRRC ServerSetProperty(const char* propertyName) override;
  TVRRC Update(HWND, DWORD, QNUpdateCallbackProc, int, int, int, int, DWORD) override { return 0; }
  TVRRC Refresh(HWND, QNUpdateCallbackProc, int) override { return 0; }
  DWORD ObjectFromClientHandle(void* clientHandle) override;
  DWORD GetDBMSId() override { return m_nDBMSId; }

  // Hands the window and the flag to the attached client object.
  void* GetEditedVersion(HWND window, const char* text, int flag);
  void AddToDefectList(CQNObject* object);
  void ClearDefectList() { m_aDefects.clear(); }
  const std::vector<CQNObject*>& GetDefectList() const { return m_aDefects; }
  HRTM GetDefectRtm() { return 0; }
  TVRRC Snapshot() { return 0; }
  TVRRC DeletesToProcess() { return 0; }
  TVRRC SearchPhysicalObjects() { return 0; }

  // 1 when a persistence unit on the library's chain is the one the context
  // names (its CompareIdentity answers 3), else 0.
  int IsPersistenceUnitAlreadyOpen(CQNFactoryContext* context);

  CQNHandleMap& GetHandleMap() { return m_HandleMap; }
  const std::string& GetFileName() const { return m_strFileName; }
  void SetFileName(const char* name) { m_strFileName = name != nullptr ? name : ""; }
  const std::string& GetServerName() const { return m_strServerName; }
  void SetServerName(const char* name) { m_strServerName = name != nullptr ? name : ""; }
  CQNDiagram* GetContextDiagram() const { return m_pContextDiagram; }
  WORD GetLibraryFlags() const { return m_wLibraryFlags; }
  int HasCancelledUpdates() const { return (m_wLibraryFlags & kLibCancelledUpdates) != 0; }
  void SetFiltered(bool on) {
    m_wLibraryFlags =
        static_cast<WORD>(on ? m_wLibraryFlags | kLibFiltered : m_wLibraryFlags & ~kLibFiltered);
  }
  int IsFiltered() const { return (m_wLibraryFlags & kLibFiltered) != 0; }
  // What a client layer keeps with the library (destroyed with it).
  void SetOwnedObject(CQNObject* object);

 protected:
  // The referrers of an object, or null.
  std::vector<CQNObject*>* Referrers(CQNObject* object);

 private:
  using ReferenceMap = std::unordered_map<CQNObject*, std::unique_ptr<std::vector<CQNObject*>>>;
  static void RemoveFirst(std::vector<CQNObject*>& list, CQNObject* object);

  std::string m_strFileName;
  std::string m_strServerName;
  WORD m_nDBMSId = 0;
  CQNObject* m_pOwnedObject = nullptr;
  TVRRC m_nDiagnoseRc = 0;
  CQNObject* m_pChain = nullptr;
  CQNDiagram* m_pContextDiagram = nullptr;
  CQNHandleMap m_HandleMap;
  ReferenceMap m_Referrers;
  ReferenceMap m_References;
  std::vector<CQNObject*> m_aDefects;
  WORD m_wLibraryFlags = 0;
};

// An archived version of a library.
class REPOOBJECTS_API CQNLibraryArchive : public CQNLibrary {
 public:
  using CQNLibrary::CQNLibrary;
  int IsArchive() override { return 1; }
  // The negated parent id of the object, or its negated id without parent.
  DWORD GetReferenceId(CQNObject* object) override;
  // As every object's, with the archive's hint: its parent relation id, 1, 0.
  CQNObject* AllocateSimilar(unsigned short classId, unsigned short subClassId, const char* name,
                             CQNObject* context, DWORD id, DWORD* pointer, int editFlag) override;
};

namespace pm::repocore {

// What a library's Close asks of the persistence units on its chain: the
// model object of an open chain member that is a persistence unit
// (CQNPersistenceUnit::GetObjectA), null when it has none or does not count as a unit.
// The repository models install it.
class REPOOBJECTS_API LibraryUnitHost {
 public:
  virtual ~LibraryUnitHost() = default;
  virtual CQNObject* unitModelObject(CQNObject* member) = 0;
};
// Until then no member has a model object.
class REPOOBJECTS_API NoLibraryUnits : public LibraryUnitHost {
 public:
  CQNObject* unitModelObject(CQNObject*) override { return nullptr; }
};
// The host is not owned; null puts NoLibraryUnits back.
REPOOBJECTS_API void SetLibraryUnitHost(LibraryUnitHost* host);
REPOOBJECTS_API LibraryUnitHost& CurrentLibraryUnitHost();

}  // namespace pm::repocore
