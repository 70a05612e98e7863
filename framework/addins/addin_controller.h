#pragma once
// One started add-in: its automation object, the object-reference object
// made for it, its names and command id. The add-in's methods are looked up
// by name on its dispatch interface; a failed lookup, or one answering id 0,
// is a missing method. Terminate and OnCommand throw CAddInError;
// FireSemantic shows its errors in a message box and answers 0.
#include <stdexcept>

#include "addinhost_export.h"
#include "framework/coretools/kwt_hash.h"
#include "framework/coretools/kwt_list.h"
#include "framework/coretools/kwt_string.h"

struct IDispatch;
struct IUnknown;

// A failure of the add-in host, carrying the text of its message.
class ADDINHOST_API CAddInError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The dispatch holders of a controller.
class ADDINHOST_API COleSpecific {
 public:
  IDispatch* m_pxAddIn = nullptr;
  long m_nValue = 0;
  IUnknown* m_pxObjectReference = nullptr;
  KWTString m_xText;
};

class ADDINHOST_API ControllerInterface {
 public:
  // Makes the object-reference object; 16620 when it cannot be made.
  ControllerInterface(const KWTString& registeredName, const KWTString& menuTitle,
                      const KWTString& userName);
  ControllerInterface(const ControllerInterface&) = delete;
  ControllerInterface& operator=(const ControllerInterface&) = delete;
  virtual ~ControllerInterface();

  KWTString& GetRegName() { return m_xRegName; }
  KWTString& GetMenuTitle() { return m_xMenuTitle; }
  KWTString& GetUserNameA() { return m_xUserName; }
  long GetCommandID() const { return m_nCommandId; }
  void SetCommandID(long id) { m_nCommandId = id; }
  COleSpecific* GetOleInfo() { return m_pxOle; }
  // Takes its own reference to the add-in's object.
  void SetAddIn(IDispatch* addIn);

  void Terminate();
  long OnCommand(long first, const KWTString& text, long third);
  long FireSemantic(const KWTString& semanticName, long ownerId, long objectId, long propertyType,
                    unsigned long mode);

 private:
  COleSpecific* m_pxOle;
  KWTString m_xMenuTitle;
  KWTString m_xUserName;
  KWTString m_xRegName;
  long m_nCommandId = 0;
};

// The property semantic entry of the external semantic registry.
class ADDINHOST_API CPropertySemNode {
 public:
  CPropertySemNode(void* owner, void* semantic) : m_pxOwner(owner), m_pxSemantic(semantic) {}
  void* GetOwner() const { return m_pxOwner; }
  void* GetExtPropSem() const { return m_pxSemantic; }

 private:
  void* m_pxOwner;
  void* m_pxSemantic;
};

// Name-keyed lists of external semantics and owner types offered to the
// host's users. Entries are added under upper-case names and looked up as
// written; the lists live for the whole process.
class ADDINHOST_API CExternalSemanticRegistry {
 public:
  static const KWTString OnCreate;     // "OnActivate"
  static const KWTString OnSelChange;  // "OnSelChange"

  static void AddObjectSemanticEntry(const KWTString& name, void* semantic);
  static void AddPropertySemanticEntry(const KWTString& name, void* owner, void* semantic);
  static KWTSList<void*>* GetObjectSemantics(const KWTString& name);
  static KWTSList<CPropertySemNode*>* GetPropertySemantics(const KWTString& name);
  // Made empty when the name has none.
  static KWTSList<long>* GetOwnerTypes(const KWTString& name);
  static void RemoveOwnerTypes(const KWTString& name);
};
