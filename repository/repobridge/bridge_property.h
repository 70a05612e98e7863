#pragma once
// The repository layer's view of the properties of a wrapped framework
// object:
// - CGVProperty, a light handle (owner wrapper and framework property type
//   code) that looks the framework property up again on every call, so it
//   stays usable while the property is created or removed; it saves,
//   compares, copies and clears the value;
// - CGVPropIter, which walks the wrapped object's properties (Id, QuillonId
//   and valueless ones left out) and hands out such handles;
// - CGVSubjectListIter, the one subject a wrapper is subscribed to: its
//   framework object;
// - CGVLongPropertyIter, the host's iterator over an integer list property;
// - CGVObject, the wrapper of every framework object that is no model root.
#include <cstdint>
#include <functional>
#include <memory>

#include "framework/coremeta/gv_object.h"
#include "framework/coremeta/gv_subject.h"
#include "framework/coremeta/gv_vproperty.h"
#include "repobridge_export.h"
#include "repository/repobridge/gv_base_object.h"
#include "repository/repocore/phys_prop_handler.h"

class CGVClassFactory;
class CGVObjectIdFilter;
class CQNObject;
class CQNPropUpdate;
namespace pm::repobridge {
class BridgeClasses;
}  // namespace pm::repobridge

class REPOBRIDGE_API CGVProperty : public CQNPhysicalProperty {
 public:
  CGVProperty(const CGVProperty&) = default;
  CGVProperty& operator=(const CGVProperty& other);
  // Forgets owner and code; frees nothing.
  ~CGVProperty() override;

  // 0 and nothing written when the framework object holds no property of
  // the code (valueless ones count as held); else the saving visitor's
  // code.
  TVRRC Save(CQNPropUpdate* update) override;
  // 0 equal, 1 different: reference lists by their targets' identity in
  // any order, other values by the framework's own comparison.
  int CompareValue(CQNProperty* other) override;
  // 1 for a valid handle and another handle of the same code, whatever
  // their owners; else 0.
  int CompareIdentity(CQNProperty* other) override;
  // Into the framework object of another wrapper (references as their
  // images there).
  TVRRC CopyTo(CQNObject* target) override;
  unsigned GetPropId() override;
  void GetValueString(CString& text, int valueIndex) override;
  unsigned GetValueCount() override { return 0; }
  // Never null: a handle is handed out only for a held, valued property,
  // so a handle without counterpart on the other side is a difference
  // (its count of values, 0, says nothing of the property's value).
  int IsNull() override { return 0; }
  int HasPermission(unsigned short permission) override;
  void FindAndLinkRelatedUpdates(CQNPropUpdate* update) override;
  void RemoveCancelledDeletes(CQNPropUpdate* update) override;
  // Nulls the property when it holds a value.
  void Clear() override;
  // The value of another handle's property into this one, references as
  // they are.
  virtual void Copy(const CQNProperty* source);

  std::int16_t GetZenthraPropCode() const { return m_nCode; }
  unsigned short GetQNPropertyId() { return static_cast<unsigned short>(GetPropId()); }
  KWTBoolean IsValid() const { return ToKWTBoolean(m_nCode > 0); }
  KWTBoolean IsNonNull() const;
  CGVBaseObject* GetOwner() const { return m_pxOwner; }

 protected:
  friend class CGVBaseObject;
  friend class pm::repobridge::BridgeClasses;
  friend class CGVPropIter;
  CGVProperty(CGVBaseObject* owner, std::int16_t code, CGVClassFactory* factory);

 private:
  GVProperty* GetProperty() const;
  GVObject* GetCoreObject() const;

  CGVBaseObject* m_pxOwner;
  std::int16_t m_nCode;
  CGVClassFactory* m_pxFactory;
};

class REPOBRIDGE_API CGVPropIter : public CQNPhysPropIter {
 public:
  enum State : int { kNew = 0, kWalking = 1, kWalked = 2, kFailed = 3, kDestroyed = 4 };

  CGVPropIter(const CGVPropIter&) = delete;
  CGVPropIter& operator=(const CGVPropIter&) = delete;
  ~CGVPropIter() override;

  bool Advance() override;
  // A new handle of the current property (the caller owns it); null
  // unless walking.
  CQNProperty* GetValue() override;
  // Deletes the handle given; null.
  void* DumpValue(void* property) override;
  // Back to the first property (also after the end).
  void Initialize() override;
  int GetState() const { return m_nState; }

 protected:
  friend class CGVClassFactory;
  friend class pm::repobridge::BridgeClasses;
  CGVPropIter(CGVBaseObject* owner, CGVClassFactory* factory);

 private:
  int AllocateZenthraIter();
  int AdvanceZenthraIter();

  CGVBaseObject* m_pxOwner;
  CGVClassFactory* m_pxFactory;
  std::unique_ptr<CGVObjectIdFilter> m_pxFilter;
  std::unique_ptr<GVPropertyListIter> m_pxIter;
  int m_nState = kNew;
};

class REPOBRIDGE_API CGVSubjectListIter : public GVSubjectListIter {
 public:
  explicit CGVSubjectListIter(CGVBaseObject* owner)
      : m_nState(owner != nullptr ? 1 : 3), m_pxOwner(owner) {}
  CGVSubjectListIter(const CGVSubjectListIter&) = default;
  CGVSubjectListIter& operator=(const CGVSubjectListIter&) = default;
  ~CGVSubjectListIter() override;

  // 1 while the owner has a framework object, else 0.
  virtual long GetCount() const;
  // The framework object's subject part while on it; else null.
  GVSubject* GetValue() override;
  KWTBoolean operator++() override;

 private:
  int m_nState;  // 1 before the subject, 2 on it, 3 past the end, 4 destroyed
  CGVBaseObject* m_pxOwner;
};

class CGVSlimyLongPropertyIterImp;

class REPOBRIDGE_API CGVLongPropertyIter {
 public:
  CGVLongPropertyIter(GVObject* object, std::int16_t code);
  CGVLongPropertyIter(const CGVLongPropertyIter&) = delete;
  CGVLongPropertyIter& operator=(const CGVLongPropertyIter&) = delete;
  ~CGVLongPropertyIter();

  KWTBoolean operator++();
  // The current value; 0 before the first step or when the object has no
  // such list.
  long GetValue() const;
  long GetCount() const;

 private:
  std::unique_ptr<CGVSlimyLongPropertyIterImp> m_pxImp;
};

class REPOBRIDGE_API CGVObject : public CGVBaseObject {
 public:
  CGVObject(unsigned short classId, CQNObject* context, CQNFactoryContext* factoryContext)
      : CGVBaseObject(classId, context, factoryContext) {}
  ~CGVObject() override;

  // The framework object holds a property of the type code (valueless
  // ones included).
  int HasProperty(unsigned short type) override;
  // A new object of this class under the context, with its framework
  // object built and recorded by a bridge persistence unit.
  virtual CQNObject* Clone(CQNObject* context);
  // Only the creation step; Clone2 of the new object does the rest.
  virtual CQNObject* Clone1(CQNObject* context);
  // The layer's forms clone under this object's context's image (the
  // context itself when it has none).
  CQNObject* Clone() override { return Clone(CloneContext()); }
  CQNObject* Clone1() override { return Clone1(CloneContext()); }
  void Clone2() override;

 private:
  CQNObject* CloneContext();
};

namespace pm::repobridge {

// The parts of a property's work that tests may replace; empty members give the
// value display text, the permission visitor and the persistence unit's record
// of clones.
class REPOBRIDGE_API BridgePropertyHost {
 public:
  virtual ~BridgePropertyHost() = default;
  // The display text of the property's value.
  virtual void valueString(GVObject* object, std::int16_t code, CString& text) = 0;
  // Whether the user holds the permission on the property's value.
  virtual int hasPermission(GVObject* object, std::int16_t code, unsigned short permission) = 0;
  // The bridge persistence unit that the unit object is, recording a
  // cloned wrapper.
  virtual void addClonedObject(CQNObject* unitObject, CGVBaseObject* clone) = 0;
};

// PropertyValueText, CGVPermissionVisitor and
// CGVPersistenceUnit::AddClonedObject.
class REPOBRIDGE_API BridgeProperties : public BridgePropertyHost {
 public:
  void valueString(GVObject* object, std::int16_t code, CString& text) override;
  int hasPermission(GVObject* object, std::int16_t code, unsigned short permission) override;
  void addClonedObject(CQNObject* unitObject, CGVBaseObject* clone) override;
};

// The host is not owned; null puts BridgeProperties back.
REPOBRIDGE_API void SetBridgePropertyHost(BridgePropertyHost* host);

}  // namespace pm::repobridge
