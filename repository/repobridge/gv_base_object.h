#pragma once
// CGVBaseObject: the repository object that stands for one framework object
// (its core object) of a framework model. It takes its origin id from the
// framework object's QuillonId property (1053) when it is attached and
// writes the id back when the repository sets it; it is subscribed to the
// framework object while it holds it, and the class factory maps the
// framework object to it. Type and property codes mean the same on both
// sides when their names are equal; the mapping is looked up on every call.
//
// The plain wrapper and the persistence unit derive from it; they give
// HasProperty and Clone. Without a core object every operation that needs
// one does nothing and answers false, null, 0 or (the setters) 2.
#include <cstdint>
#include <string>

#include "framework/coremeta/gv_object.h"
#include "framework/coremeta/gv_subject.h"
#include "framework/coretools/kwt_iter.h"
#include "framework/coretools/kwt_string.h"
#include "procdata/core/ucid.h"
#include "procdata/objectapi/zq_property_ids.h"
#include "repobridge_export.h"
#include "repository/repomodels/plugin_object.h"

struct LOGFONT;

class REPOBRIDGE_API CGVBaseObject : public CQNPluginObject, public GVSubscriber {
 public:
  enum RestoreState : std::int32_t {
    kNotRestoring = 0,
    kRestoringObjects = 1,
    kRestoringProperties = 2,
    kUnknown = 3,
  };
  // Framework property types the base object reads and writes.
  // Item flag of a property that holds no value.
  static constexpr std::uint16_t kNoValueFlag = 0x0008;

  CGVBaseObject(const CGVBaseObject&) = delete;
  CGVBaseObject& operator=(const CGVBaseObject&) = delete;
  // Unsubscribes from the core object and leaves the wrapper map; the
  // framework object itself stays.
  ~CGVBaseObject() override;

  // --- The framework object ---
  GVObject* GetCoreObject() const { return m_pxCoreObject; }
  int IsClientObjectAttached() override { return m_pxCoreObject != nullptr ? 1 : 0; }
  // Leaves the wrapper map, expunges the framework object with everything
  // it owns and forgets it.
  void DestroyClientObject() override;
  // Leaves the wrapper map and stops hearing of the framework object, which
  // stays (its model is about to go as a whole).
  void ForgetCoreObject();

  // --- Codes ---
  // The core object's type; without one the type named like the class.
  std::int16_t GetZenthraTypeCode();
  std::int16_t GetZenthraPropCode(unsigned short propertyId);
  unsigned short GetQuillonPropCode(std::int16_t code);

  // --- Values of the core object, through the semantic accessors; false
  //     leaves the out-argument as it was ---
  KWTBoolean GetLongPropertyValue(std::int16_t code, long& value) const;
  KWTBoolean GetStringPropertyValue(std::int16_t code, KWTString& value) const;
  KWTBoolean GetFontPropertyValue(std::int16_t code, LOGFONT& value) const;
  KWTBoolean GetCoreRefPropertyValue(std::int16_t code, GVObject*& value) const;
  // The wrapper of the referenced object: false when it has none.
  KWTBoolean GetRefPropertyValue(std::int16_t code, CGVBaseObject*& value) const;
  KWTBoolean GetCorePropertyValue(std::int16_t code, GVPropertyAccessor& accessor) const;
  GVProperty* GetCoreProperty(std::int16_t code, KWTBoolean includeNull) const;
  KWTBoolean SetCoreProperty(std::int16_t code, GVPropertyAccessor& accessor, long flags);

  // --- Physical properties: the repository layer's view ---
  // Index 0 or below of the number form is the property's flag word;
  // above 0 a value, set raw in restore state 2 and cooked otherwise.
  TVRRC SetPhysicalProp(unsigned propertyId, CQNObject* value, int valueIndex, int append,
                        int noReference) override;
  TVRRC SetPhysicalProp(unsigned propertyId, const char* value, int valueIndex,
                        int append) override;
  TVRRC SetPhysicalProp(unsigned propertyId, DWORD value, int valueIndex, int append) override;
  int GetPhysicalPropCount() override;
  CQNPhysicalProperty* FindProperty(const char* name) override;
  CQNPhysicalProperty* FindProperty(unsigned propertyId) override;
  CQNPhysPropIter* GetPropertyIterator() override;
  // Nulls every property but the framework's bookkeeping ones.
  void ClearPhysicalProps() override;

  // --- Restore states of the object's persistence unit ---
  int IsNotRestoring() { return GetPersistenceUnitRestoreState() == kNotRestoring; }
  int IsRestoringObjects() { return GetPersistenceUnitRestoreState() == kRestoringObjects; }
  int IsRestoringProperties() { return GetPersistenceUnitRestoreState() == kRestoringProperties; }

  // --- Identity and semantics ---
  using CQNObject::SetId;
  // The origin id, and the core object's QuillonId, become the id.
  virtual void SetId(PtUCObjectId& id);
  void RestoreQuillonId();
  void CalculateDataSemantics();

  // --- Names ---
  // Nothing while the unit restores or without a core object; an empty
  // name nulls the Name property.
  void SetName(const char* name) override;
  void GetScriptName(CString& out, int bold, int withClass) override;
  std::string GetPluginName() override;

  // --- Notifications ---
  // An expunge of the core object: the wrapper leaves the factory's map
  // while the object can still be read, then forgets it.
  void Notify(GVEvent& event) override;
  GVSubjectListIter* GetSubjectIterator(KWTBoolean& owned) override;

  // --- Identity against another image, and update linking ---
  // The object's own identity, then, when that says the same, its
  // contexts'.
  TVRCOMP CompareIdentity(CQNObject* other) override;
  using CQNPluginObject::CompareIdentity;
  // For callers that know the contexts to be the same already.
  TVRCOMP CompareIdentityWithIdenticalContexts(CQNObject* other);
  // False when a base identity comparison is registered for the type: it
  // may pair objects whatever their ids.
  bool IdentityFollowsKeys() override;
  // Nonzero when the object is this one or one of its contexts.
  int IsInContextChain(CQNObject* object);
  // The host's link semantics, the layer's own links, and along the
  // identifying references creates, deletes and references to created
  // objects.
  void FindAndLinkRelatedUpdates(CQNUpdate* update, CQNUpdateScript* script) override;
  // The pending update of the framework property type, or null.
  CQNUpdate* FindPropertyUpdate(std::int16_t code);

  // --- Comparison of a pair ---
  // Name, properties, text properties and profile assignments against the
  // other object; the properties read from the two framework objects.
  int IsModified(CQNObject* other) override;
  using CQNPluginObject::IsModified;
  // The physical properties as ComparePhysicalProps compares their
  // handles, read from both framework objects without a handle per
  // property. Objects without a framework object, other kinds and replaced
  // property handles or iterators go through the handles.
  TVRCOMP CompareCoreProperties(CQNObject* other);

  // The subclasses give these.
  int HasProperty(unsigned short propertyId) override = 0;

 protected:
  // The object id of the factory context (0 without one); the framework
  // object of a CGVFactoryContext is attached.
  CGVBaseObject(unsigned short classId, CQNObject* context, CQNFactoryContext* factoryContext);

  void SetCoreObject(GVObject* object);
  // A new framework object of the type named like the class, under the
  // framework object of the context; null (with a message box) when the
  // type is unknown or the item made does not count as a framework object.
  GVObject* BuildZenthraObject();
  virtual KWTBoolean GetObjectName(KWTString& name) const;
  virtual KWTString GetCachedNameAndFlush();

 private:
  friend class CGVClassFactory;
  int GetPersistenceUnitRestoreState();
  CQNPhysicalProperty* AllocQNProperty(std::int16_t code);
  using CQNObject::GetProperty;
  GVProperty* GetProperty(std::int16_t code);
  // Lets the core object make the property of the code if it lacks it and
  // visit it with the visitor (deleted here); 2 without one.
  TVRRC SetWith(std::int16_t code, GVVisitor* visitor);

  TVRCOMP CompareObjectIdentity(CQNObject* other);
  TVRCOMP CompareContextIdentity(CQNObject* other);
  void FindAndLinkRelatedPropCreates(CQNUpdate* update, CQNUpdateScript* script);
  void FindAndLinkRelatedPropDeletes(CQNUpdate* update, CQNUpdateScript* script);
  void FindAndLinkRelatedPropUpdates(CQNUpdate* update, CQNUpdateScript* script);
  void LinkPropUpdatesBelowObjUpdate(CQNUpdate* objectUpdate, CQNUpdateScript* script);

  GVObject* m_pxCoreObject = nullptr;
};

// Passes every property but the framework's bookkeeping ones (Id, IdSpace,
// the string infos, valid types, name spaces, CloneId, AncestorNameSpace,
// QuillonId).
class REPOBRIDGE_API CGVCorePropertiesFilter : public KWTFilter<GVProperty*> {
 public:
  KWTBoolean Test(GVProperty*& property) override;
};

// Rejects Id, QuillonId and every property without value.
class REPOBRIDGE_API CGVObjectIdFilter : public KWTFilter<GVProperty*> {
 public:
  KWTBoolean Test(GVProperty*& property) override;
};
