#pragma once
// CQNBaseObject: the repository object with a name (at most 128
// characters), a client object (the client program's own representation),
// a twin (the paired object of the other representation, physical or
// logical), physical properties and text properties. Every named class of
// the layer derives from it.
//
// The operations it adds come after those of CQNObject, in this order:
// GetType, GetSysId, SetImageFromDBMS, GenerateScriptActions,
// TransformToFromDBMS, SetWindow, Update, Refresh, Review,
// ObjectFromClientHandle, ClearClientHandles, GetSequence, ServerAddMember,
// ServerRemoveMember, GetWindow, GetDBMSId.
//
// Also the user-defined property definition and instance classes, which
// client programs call.
#include "repoobjects_export.h"
#include "repository/repocore/phys_prop_handler.h"
#include "repository/repocore/qn_object.h"
#include "repository/repocore/safe_string.h"
#include "repository/repocore/text_prop_handler.h"

class CQNClientObject;
class CQNUpdateScript;

// The callback through which Update, Refresh and Review show their work.
using QNUpdateCallbackProc = TVRURC (*)(DWORD, void*, void*, void*, void*, void*, const char*, int,
                                        WORD, int, int, void (*)(void*, void*, void*, void*, void*),
                                        void*);

// The name of the main subject area.
inline constexpr UINT kIdsMainSubjectArea = 21000;

class REPOOBJECTS_API CQNBaseObject : public CQNObject,
                                      public CQNTextPropHandler,
                                      public CQNDefaultPhysPropHandler {
 public:
  // A name longer than 128 characters keeps its first 128.
  CQNBaseObject(unsigned short classId, const char* name, CQNObject* context, DWORD id);
  CQNBaseObject(const CQNBaseObject&) = delete;
  CQNBaseObject& operator=(const CQNBaseObject&) = delete;
  // Frees the properties and tables; a twin loses its twin.
  ~CQNBaseObject() override;

  // --- Overrides of CQNObject ---
  // A physical property with that id exists.
  int HasProperty(unsigned short propertyId) override;
  void SetName(const char* name) override;
  const char* GetName() override { return m_Name.c_str(); }
  int IsClientObjectAttached() override { return m_bClientObjectAttached; }
  void DestroyClientObject() override {}
  // The pairing is two-way: the new twin takes this object as its twin.
  void SetTwin(CQNObject* twin) override;
  CQNObject* GetTwin() override { return m_pTwin; }
  TVRRC SetPhysicalProp(unsigned propertyId, CQNObject* value, int valueIndex, int append,
                        int noReference) override;
  TVRRC SetPhysicalProp(unsigned propertyId, const char* value, int valueIndex,
                        int append) override;
  TVRRC SetPhysicalProp(unsigned propertyId, DWORD value, int valueIndex, int append) override;
  int GetPhysicalPropCount() override;
  CQNPhysicalProperty* FindProperty(const char* name) override;
  CQNPhysicalProperty* FindProperty(unsigned propertyId) override;
  CQNPhysPropIter* GetPropertyIterator() override;
  void ClearPhysicalProps() override;
  DWORD ReferenceObjFromId(DWORD id) override;
  // No contents, no physical property and no text property but
  // "Description"; an object without an iterator is empty.
  int IsEmpty() override;
  // What the client object says; 0 without one.
  int IsBuiltin() override;
  void* GetTextPropHandler() override { return static_cast<CQNTextPropHandler*>(this); }
  // 0 for an object that is no longer valid; else its own handle, or its
  // image's when it has none.
  void* GetClientHandle() override;
  // Stores the handle on the object and on its image.
  void SetClientHandle(void* handle) override;
  // The object forgets its client handle.
  void ResetClientHandles() override;

  // --- Operations added here, in their order ---
  virtual int GetType() { return 0; }
  virtual DWORD GetSysId() { return 0; }
  virtual void SetImageFromDBMS(CQNObject* image) { SetImage(image); }
  virtual TVRRC GenerateScriptActions(CQNUpdateScript*, CQNObject*) { return 0; }
  virtual TVRRC TransformToFromDBMS(CQNObject*, const char*, CQNUpdateScript*) {
    return kTvrNotSupported;
  }
  virtual TVRRC SetWindow() { return kTvrNotSupported; }
  virtual TVRRC Update(HWND, DWORD, QNUpdateCallbackProc, int, int, int, int, DWORD) {
    return kTvrNotSupported;
  }
  virtual TVRRC Refresh(HWND, QNUpdateCallbackProc, int) { return kTvrNotSupported; }
  virtual TVRRC Review(HWND, QNUpdateCallbackProc) { return kTvrNotSupported; }
  virtual DWORD ObjectFromClientHandle(void*) { return 0; }
  // The object and its contents forget their client handles.
  virtual void ClearClientHandles();
  virtual int GetSequence() { return -1; }
  virtual TVRRC ServerAddMember(CQNObject*) { return kTvrNotSupported; }
  virtual TVRRC ServerRemoveMember(CQNObject*) { return kTvrNotSupported; }
  virtual HWND GetWindow() { return nullptr; }
  virtual DWORD GetDBMSId() { return 0; }

  // --- Text and physical property handler parts ---
  CQNObject* GetTextPropOwner() override { return this; }
  CQNObject* GetPhysPropOwner() override { return this; }

  // --- Name, client object ---
  int GetNameLength() const { return static_cast<int>(m_Name.size()); }
  CQNClientObject* GetClientObject() const { return m_pClientObject; }
  // Attaches the client object (null detaches); the client object shadows
  // this object.
  void SetClientObject(CQNClientObject* clientObject);

  // Writes the physical properties to the client window through the client
  // object; the first failure ends it.
  TVRRC WindowSetPhysicalProps(HWND window);

  // The member of the object's library of that class with the client
  // handle; null (reported) when there is none.
  CQNObject* FindPhysicalPropObjVal(void* clientHandle, unsigned short classId);
  // The handle of the object with the client handle in the context (among
  // the class's chain when a class name is given); 0 when none. Without a
  // context and class name an internal error is reported.
  static DWORD ObjectFromClientHandle(const char* className, void* clientHandle,
                                      CQNObject* context);
  // "<Main Subject Area>", cut to the buffer's size.
  void GetFullSubjectName(char* buffer, std::size_t size);

 private:
  CQNName m_Name;
  int m_bClientObjectAttached = 0;
  CQNClientObject* m_pClientObject = nullptr;
  CQNBaseObject* m_pTwin = nullptr;
  void* m_pClientHandle = nullptr;
};

// A definition of a user-defined property.
class REPOOBJECTS_API CQNUDPDef : public CQNBaseObject {
 public:
  using CQNBaseObject::CQNBaseObject;
  int IsInternalUDP() const { return m_bInternalUDP; }
  void SetInternalUDP(int on) { m_bInternalUDP = on; }

 private:
  int m_bInternalUDP = 0;
};

// A value of a user-defined property; the object that owns the value is
// the instance's context.
class REPOOBJECTS_API CQNUDPInst : public CQNBaseObject {
 public:
  using CQNBaseObject::CQNBaseObject;
  CQNObject* GetUdpOwner() const { return GetContext(); }
};
