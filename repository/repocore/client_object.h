#pragma once
// CQNClientObject: the client program's shadow of a repository object.
// Every window operation of a repository object that needs the client's
// own window goes through it; the client program derives from it and
// overrides what it supports.
//
// The order of the 35 virtual operations below is the contract with the
// client programs that derive from this class; it never changes. The layer
// itself calls two of the neutral operations:
//  - WindowSetProperty answers RetrieveFromWindow(window, its int argument)
//    (the fifth entry of the table, counting the destructor as the first);
//  - the library's GetEditedVersion calls WindowGetUdpHandle(window, flag),
//    the operation just before Show.
// CQNStateContext: a return code carried through the API semantics.
// CQNUdpCtrIterator: the name of the user-defined property container
// iterator (the definition and instance classes are in base_object.h).
#include "repoobjects_export.h"
#include "repository/repocore/qn_types.h"

class CQNBaseObject;
class CQNObject;
class CQNSubjectArea;

// An event of the client program's object model, passed on unchanged.
using TVREVENT = int;

// Message numbers of the unsupported physical-property window operations.
inline constexpr UINT kIdsSetPhysicalPropInDiagram = 21502;
inline constexpr UINT kIdsClearPhysicalPropInDiagram = 21503;

class REPOOBJECTS_API CQNClientObject {
 public:
  CQNClientObject() = default;
  CQNClientObject(const CQNClientObject& other) : m_pObject(other.m_pObject) {}
  CQNClientObject& operator=(const CQNClientObject& other) {
    m_pObject = other.m_pObject;
    return *this;
  }

  // --- The table of operations, in its fixed order ---
  virtual ~CQNClientObject();
  virtual void ClearClientObject() {}
  virtual int CreateTevroObject(CQNObject*) { return 0; }
  virtual BYTE* GetTvrRelId() { return nullptr; }
  virtual TVRRC RetrieveFromWindow(HWND, int) { return 0; }
  virtual TVRRC GetPropsFromClient(HWND) { return 0; }
  virtual long HandleTvrEvent(TVREVENT, void*, void*, WORD, DWORD, void*) { return 0; }
  virtual TVRRC LoadIntoWindow(HWND, WORD, int, int) { return 0; }
  // Writes the shadowed object's physical properties to the window.
  virtual TVRRC WindowCreateFromDBMS(HWND window);
  virtual TVRRC WindowDeleteFromDBMS(HWND window) { return WindowDelete(window); }
  virtual TVRRC PostWindowCreate(HWND) { return 0; }
  virtual TVRRC RetrievePhysicalPropsFromWindow(HWND, long, int) { return 0; }
  virtual TVRRC RetrieveSubjectAreaByName(HWND, const char*, CQNSubjectArea*&) { return 0; }
  virtual TVRRC RetrieveUdpsFromWindow(HWND) { return 0; }
  virtual TVRRC SetPhysicalProps(int) { return 0; }
  virtual TVRRC WindowSetProperty(HWND window, CQNObject* object, const char* propertyName,
                                  int value);
  virtual TVRRC SetPropsToClient(HWND) { return 0; }
  // The shadowed object loses its client handle.
  virtual TVRRC WindowDelete(HWND window);
  virtual TVRRC WindowAddMember(HWND, CQNObject*) { return kTvrNotSupported; }
  virtual TVRRC WindowRemoveMember(HWND, CQNObject*) { return kTvrNotSupported; }
  // Not supported in a diagram: message 21502 (21503) is logged and shown.
  virtual TVRRC WindowSetPhysicalProp(HWND window, unsigned propertyId, int valueIndex, int value);
  virtual TVRRC WindowClearPhysicalProp(HWND window, unsigned propertyId, int valueIndex);
  // Nothing of a subject area is modified in the window: the changed count
  // is set to 0.
  virtual TVRRC WindowModifySASD(HWND, int, int& changed, int) {
    changed = 0;
    return 0;
  }
  // Not supported for the shadowed object's class: shown, logged, 5.
  virtual TVRRC WindowRetrieveSASD(HWND window, CQNSubjectArea* subjectArea);
  virtual void LoadSubObjects() {}
  virtual void* WindowGetUdpHandle(HWND, int) { return nullptr; }
  virtual TVRRC Show(HWND, int, int, int) { return kTvrNotSupported; }
  virtual TVRRC WindowCreate(HWND) { return 0; }
  virtual TVRRC WindowRefresh(HWND, int, int, int, int) { return 0; }
  virtual void SetObjectIdsInWindow(HWND) {}
  virtual void WindowGetSASDHandles(HWND, int, void*&, void*&) {}
  virtual TVRRC WindowSetObjectId(HWND) { return 0; }
  virtual void WindowSetEmpty(HWND, int) {}
  virtual int IsBuiltin() { return 0; }
  virtual TVRRC WindowSetTextUdps(HWND, const char*) { return 0; }

  // --- The shadowed object (not owned) ---
  void SetQNObject(CQNBaseObject* object) { m_pObject = object; }
  CQNBaseObject* GetQNObject() const { return m_pObject; }

 private:
  CQNBaseObject* m_pObject = nullptr;
};

class REPOOBJECTS_API CQNStateContext {
 public:
  CQNStateContext() = default;
  CQNStateContext(const CQNStateContext&) = default;
  CQNStateContext& operator=(const CQNStateContext&) = default;
  virtual ~CQNStateContext();

  void SetErrorCode(TVRRC code) { m_nErrorCode = code; }
  TVRRC GetErrorCode() const { return m_nErrorCode; }
  bool IsError() const { return m_nErrorCode != 0; }

 private:
  TVRRC m_nErrorCode = 0;
};

class REPOOBJECTS_API CQNUdpCtrIterator {
 public:
  static const char* GetClassName() { return "Udp Container Iterator"; }
};
