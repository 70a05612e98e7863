/*
 * Joins a repository object to one framework object and carries ids, names, property values and
 * expunge notices between the two. SetCoreObject attaches the framework object, subscribes to it
 * and takes over its QuillonId. Property writes from the repository turn the property id into a
 * type code and reach the framework object as a visitor, while reads go through typed accessors.
 * The destructor, DestroyClientObject and Notify leave the factory's map before they clear
 * m_pxCoreObject, because the map entry is found through that pointer.
 */
#include "repository/repobridge/gv_base_object.h"

#include <memory>
#include <string>

#include "framework/coremeta/gv_event.h"
#include "framework/coremeta/gv_factory_registry.h"
#include "framework/coremeta/gv_object_sem.h"
#include "framework/coremeta/gv_origin_id.h"
#include "framework/coremeta/gv_property_sem.h"
#include "framework/coremeta/gv_ref.h"
#include "framework/coretools/kwt_cast.h"
#include "framework/proptypes/graphic_values.h"
#include "platform/core/services.h"
#include "procdata/core/message_strings.h"
#include "repository/repobridge/bridge_calls.h"
#include "repository/repobridge/bridge_property.h"
#include "repository/repobridge/bridge_unit.h"
#include "repository/repobridge/code_ids.h"
#include "repository/repobridge/gv_class_factory.h"
#include "repository/repobridge/gv_factory_context.h"
#include "repository/repobridge/gv_visitor_bases.h"
#include "repository/repobridge/ref_visitors.h"
#include "repository/repobridge/restore_visitors.h"
#include "repository/repobridge/setting_visitors.h"
#include "repository/repocore/qn_repository.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace {

std::int16_t TypeCode(const char* name) {
  if (name == nullptr || *name == '\0') return 0;
  return GVFactoryRegistry::Lookup(KWTString(name), KWTString());
}

// An exclamation box with an OK button, without owner window.
void ShowRestoreError(pm::uiresources::StringId text) {
  const std::string message = LoadMsgStr(text);
  const std::string caption = LoadMsgStr(kStrHalvaneObjectPropertySubsystem);
  MessageBox(nullptr, message.c_str(), caption.c_str(), MB_OK | MB_ICONEXCLAMATION);
}

// A null object and a failed read both give a default-constructed id, so the caller cannot tell
// them from an object whose stored id is empty.
PtUCObjectId ReadQuillonId(GVObject* object) {
  GVSPropertyAccessorT<PtUCObjectId> accessor;
  if (object != nullptr && object->GetProperty(ZQProperty::kQuillonId, accessor) == KWTTrue)
    return accessor.GetValue();
  return PtUCObjectId();
}

void WriteQuillonId(GVObject* object, const PtUCObjectId& id) {
  GVSPropertyAccessorT<PtUCObjectId> accessor(id);
  object->SetProperty(ZQProperty::kQuillonId, accessor, 1);
}

}  // namespace

// The base class is built with the context's m_nId, or 0 without a context, before anything is
// attached. A context that is not a CGVFactoryContext leaves the core object null;
// AllocateZenthraObject can supply one later. The wrapper map is not touched here: the factory
// enters the wrapper once it has been built.
CGVBaseObject::CGVBaseObject(unsigned short classId, CQNObject* context,
                             CQNFactoryContext* factoryContext)
    : CQNPluginObject(classId, factoryContext, nullptr, context,
                      factoryContext != nullptr ? factoryContext->m_nId : 0) {
  if (auto* bridgeContext = KWTKnownCast<CGVFactoryContext>(factoryContext))
    SetCoreObject(bridgeContext->GetCoreObject());
}

// The framework object is not owned and survives. RemoveFromWrapperMap reads its key from
// m_pxCoreObject, so the pointer is cleared last. Existing() is tested for null, so a wrapper may
// also be destroyed when there is no factory.
CGVBaseObject::~CGVBaseObject() {
  if (m_pxCoreObject == nullptr) return;
  m_pxCoreObject->RemoveSubscriber(this, GVSubject::kOwner);
  if (CGVClassFactory* factory = CGVClassFactory::Existing()) factory->RemoveFromWrapperMap(this);
  m_pxCoreObject = nullptr;
}

// The wrapper map is keyed by the core object but is not updated here; AllocateZenthraObject takes
// the old entry out before this call and puts the new one in after it.
void CGVBaseObject::SetCoreObject(GVObject* object) {
  // A wrapper given another object stops hearing of the former one, so
  // that no subscription outlives the wrapper.
  if (m_pxCoreObject != nullptr && m_pxCoreObject != object)
    m_pxCoreObject->RemoveSubscriber(this, GVSubject::kOwner);
  m_pxCoreObject = object;
  if (object == nullptr) return;
  object->AddSubscriber(this, GVSubject::kOwner);
  // On attaching, the framework object's id wins: SetId makes it the origin id and writes the same
  // value back. When the constructor is the caller, the virtual SetId runs this class's version,
  // not that of a subclass.
  PtUCObjectId id = ReadQuillonId(object);
  SetId(id);
}

// The map entry goes first, while m_pxCoreObject still gives its key. The local keeps the object
// for Expunge after the member is cleared, and a second call returns at once.
void CGVBaseObject::DestroyClientObject() {
  GVObject* object = m_pxCoreObject;
  if (object == nullptr) return;
  CGVClassFactory::GetInstance()->RemoveFromWrapperMap(this);
  // Unsubscribed first: an expunge that is vetoed must not leave the
  // object holding a subscription of a wrapper that forgot it.
  object->RemoveSubscriber(this, GVSubject::kOwner);
  m_pxCoreObject = nullptr;
  object->Expunge(KWTTrue);
}

// --- Codes ---

std::int16_t CGVBaseObject::GetZenthraTypeCode() {
  if (m_pxCoreObject != nullptr) return m_pxCoreObject->GetType();
  return pm::repobridge::ClassCodeOfId(static_cast<unsigned short>(GetClass()));
}

std::int16_t CGVBaseObject::GetZenthraPropCode(unsigned short propertyId) {
  return pm::repobridge::PropertyCodeOfId(propertyId);
}

unsigned short CGVBaseObject::GetQuillonPropCode(std::int16_t code) {
  return pm::repobridge::PropertyIdOfCode(code);
}

// --- Values ---

KWTBoolean CGVBaseObject::GetLongPropertyValue(std::int16_t code, long& value) const {
  GVSPropertyAccessorT<long> accessor;
  if (GetCorePropertyValue(code, accessor) != KWTTrue) return KWTFalse;
  value = accessor.GetValue();
  return KWTTrue;
}

KWTBoolean CGVBaseObject::GetStringPropertyValue(std::int16_t code, KWTString& value) const {
  GVSPropertyAccessorT<KWTString> accessor;
  if (GetCorePropertyValue(code, accessor) != KWTTrue) return KWTFalse;
  value = accessor.GetValue();
  return KWTTrue;
}

KWTBoolean CGVBaseObject::GetFontPropertyValue(std::int16_t code, LOGFONT& value) const {
  GVSPropertyAccessorT<LOGFONT> accessor;
  if (GetCorePropertyValue(code, accessor) != KWTTrue) return KWTFalse;
  value = accessor.GetValue();
  return KWTTrue;
}

// A reference that reads well but points to nothing counts as a failure, so KWTTrue promises a
// non-null value.
KWTBoolean CGVBaseObject::GetCoreRefPropertyValue(std::int16_t code, GVObject*& value) const {
  GVSRefAccessor accessor;
  if (GetCorePropertyValue(code, accessor) != KWTTrue || accessor.GetValue() == nullptr)
    return KWTFalse;
  value = accessor.GetValue();
  return KWTTrue;
}

// Looks the wrapper up and does not make one: a referenced object that is not in the factory's map
// gives KWTFalse.
KWTBoolean CGVBaseObject::GetRefPropertyValue(std::int16_t code, CGVBaseObject*& value) const {
  GVObject* referenced = nullptr;
  if (GetCoreRefPropertyValue(code, referenced) != KWTTrue) return KWTFalse;
  CGVClassFactory* factory = CGVClassFactory::Existing();
  CGVBaseObject* wrapper = factory != nullptr ? factory->FindWrapperFor(referenced) : nullptr;
  if (wrapper == nullptr) return KWTFalse;
  value = wrapper;
  return KWTTrue;
}

KWTBoolean CGVBaseObject::GetCorePropertyValue(std::int16_t code,
                                               GVPropertyAccessor& accessor) const {
  if (m_pxCoreObject == nullptr) return KWTFalse;
  return m_pxCoreObject->GetProperty(code, accessor);
}

GVProperty* CGVBaseObject::GetCoreProperty(std::int16_t code, KWTBoolean includeNull) const {
  if (m_pxCoreObject == nullptr) return nullptr;
  return const_cast<GVProperty*>(m_pxCoreObject->FindProperty(code, includeNull));
}

KWTBoolean CGVBaseObject::SetCoreProperty(std::int16_t code, GVPropertyAccessor& accessor,
                                          long flags) {
  if (m_pxCoreObject == nullptr) return KWTFalse;
  return m_pxCoreObject->SetProperty(code, accessor, flags);
}

// --- Physical properties ---

TVRRC CGVBaseObject::SetWith(std::int16_t code, GVVisitor* visitor) {
  // Ownership is taken first, so the visitor is deleted on every way out. Callers must have
  // checked m_pxCoreObject, which is used here without a test. The outcome of the visit is not
  // examined; 0 says that a visitor was there and was sent.
  const std::unique_ptr<GVVisitor> owned(visitor);
  if (owned == nullptr) return kTvrFailure;
  m_pxCoreObject->CreateAndVisitProperty(code, owned.get());
  return 0;
}

TVRRC CGVBaseObject::SetPhysicalProp(unsigned propertyId, DWORD value, int valueIndex, int) {
  const std::int16_t code = GetZenthraPropCode(static_cast<unsigned short>(propertyId));
  if (m_pxCoreObject == nullptr || code == 0) return kTvrFailure;
  auto& visitors = pm::repobridge::CurrentSettingVisitorHost();
  // For index 0 the value is the flag word, whatever the restore state. For index 1 it is a
  // property value: raw while the unit is in state 2, cooked in states 0, 1 and 3.
  if (valueIndex <= 0) return SetWith(code, visitors.flagSet(m_pxCoreObject, value));
  if (IsRestoringProperties() != 0) return SetWith(code, visitors.rawLong(m_pxCoreObject, value));
  return SetWith(code, visitors.cookedLong(m_pxCoreObject, value));
}

// The index is ignored, so a string at index 0 is a value and not a flag word as in the number
// form.
TVRRC CGVBaseObject::SetPhysicalProp(unsigned propertyId, const char* value, int, int) {
  const std::int16_t code = GetZenthraPropCode(static_cast<unsigned short>(propertyId));
  if (m_pxCoreObject == nullptr || code == 0) return kTvrFailure;
  auto& visitors = pm::repobridge::CurrentSettingVisitorHost();
  if (IsRestoringProperties() != 0) return SetWith(code, visitors.rawString(m_pxCoreObject, value));
  return SetWith(code, visitors.cookedString(m_pxCoreObject, value));
}

TVRRC CGVBaseObject::SetPhysicalProp(unsigned propertyId, CQNObject* value, int, int, int) {
  const std::int16_t code = GetZenthraPropCode(static_cast<unsigned short>(propertyId));
  if (m_pxCoreObject == nullptr || code == 0) return kTvrFailure;
  auto* wrapper = KWTKnownCast<CGVBaseObject>(value);
  // The reference is set between framework objects, so both ends need one; a detached wrapper as
  // the value fails before a visitor is made.
  if (wrapper == nullptr || wrapper->GetCoreObject() == nullptr) return kTvrFailure;
  auto& visitors = pm::repobridge::CurrentSettingVisitorHost();
  GVObject* target = wrapper->GetCoreObject();
  if (IsRestoringProperties() != 0) return SetWith(code, visitors.rawRef(m_pxCoreObject, target));
  return SetWith(code, visitors.cookedRef(m_pxCoreObject, target));
}

int CGVBaseObject::GetPhysicalPropCount() {
  if (m_pxCoreObject == nullptr) return 0;
  CGVObjectIdFilter filter;
  GVPropertyListIter properties(m_pxCoreObject, &filter, nullptr);
  return static_cast<int>(properties.GetCount());
}

CQNPhysicalProperty* CGVBaseObject::FindProperty(const char* name) {
  return AllocQNProperty(TypeCode(name));
}

// The id is cut to its low 16 bits before translation: 0x10005 is looked up as 5.
CQNPhysicalProperty* CGVBaseObject::FindProperty(unsigned propertyId) {
  return AllocQNProperty(GetZenthraPropCode(static_cast<unsigned short>(propertyId)));
}

// KWTFalse leaves out properties that are present without a value, so the repository gets null for
// them, just as for an unknown code.
CQNPhysicalProperty* CGVBaseObject::AllocQNProperty(std::int16_t code) {
  if (code == 0 || m_pxCoreObject == nullptr ||
      m_pxCoreObject->FindProperty(code, KWTFalse) == nullptr)
    return nullptr;
  return pm::repobridge::CurrentBridgeClassHost().createProperty(this, code,
                                                                 CGVClassFactory::GetInstance());
}

GVProperty* CGVBaseObject::GetProperty(std::int16_t code) {
  if (m_pxCoreObject == nullptr || GVFactoryRegistry::IsRegistered(code, nullptr) != KWTTrue)
    return nullptr;
  // KWTTrue also finds a property without a value, so that a second one is not created beside it.
  if (GVProperty* held = GetCoreProperty(code, KWTTrue)) return held;
  GVItem* item = GVFactoryRegistry::CreateItem(code, m_pxCoreObject, nullptr, nullptr);
  if (auto* property = dynamic_cast<GVProperty*>(item)) return property;
  // A code registered for an object type makes an object under the core object; it is expunged
  // again so that a wrong code does not leave it in the model.
  if (auto* object = dynamic_cast<GVObject*>(item)) object->Expunge(KWTTrue);
  return nullptr;
}

CQNPhysPropIter* CGVBaseObject::GetPropertyIterator() {
  CGVClassFactory* factory = CGVClassFactory::Existing();
  if (factory == nullptr || m_pxCoreObject == nullptr) return nullptr;
  return factory->CreatePropertyIterator(nullptr, this, static_cast<DWORD>(-1));
}

void CGVBaseObject::ClearPhysicalProps() {
  if (m_pxCoreObject == nullptr) return;
  // Collected first, so that nulling does not disturb the walk.
  KWTSList<GVProperty*> properties;
  {
    // The filter spares the bookkeeping types, among them QuillonId, so the object keeps its
    // identity while its other properties are nulled.
    CGVCorePropertiesFilter filter;
    GVPropertyListIter walk(m_pxCoreObject, &filter, nullptr);
    while (++walk == KWTTrue) properties.append(walk.GetValue());
  }
  while (properties.isEmpty() == KWTFalse) {
    GVProperty* property = properties.removeFirst();
    // The accessor comes from the property itself, so its value type fits. A property that gives
    // none is left as it is.
    const std::unique_ptr<GVPropertyAccessor> accessor(property->CreateAccessor());
    if (accessor != nullptr) m_pxCoreObject->NullProperty(property->GetType(), *accessor);
  }
}

// --- Restore states ---

int CGVBaseObject::GetPersistenceUnitRestoreState() {
  return pm::repobridge::CurrentBridgeClassHost().restoreState(GetPersistenceUnitObject());
}

// --- Identity and semantics ---

void CGVBaseObject::SetId(PtUCObjectId& id) {
  // The origin id is set even without a core object; when there is one, its QuillonId follows,
  // which keeps the two equal.
  BYTE bytes[PtUCId::kByteSize] = {};
  id.ToBytes(bytes);
  SetOriginId(bytes);
  if (m_pxCoreObject != nullptr) WriteQuillonId(m_pxCoreObject, id);
}

void CGVBaseObject::RestoreQuillonId() {
  PtUCObjectId id = ReadQuillonId(m_pxCoreObject);
  SetId(id);
}

void CGVBaseObject::CalculateDataSemantics() {
  if (m_pxCoreObject == nullptr) return;
  // The object's semantics fire before those of its properties. The vetoer is not read afterwards,
  // so the property semantics follow in any case.
  GVObjectSem* vetoer = nullptr;
  GVObjectSemReg::FireSemantics(GVObjectSem::kCalculateData, m_pxCoreObject, vetoer, nullptr,
                                KWTFalse);
  GVPropertyListIter properties(m_pxCoreObject, nullptr, nullptr);
  while (++properties == KWTTrue) {
    GVProperty* property = properties.GetValue();
    GVPropertySemanticRegistry::FireSemantics(GVPropertySemantic::kPostCalculateData,
                                              property->GetType(), m_pxCoreObject, property,
                                              nullptr);
  }
}

// --- Building the framework object ---

GVObject* CGVBaseObject::BuildZenthraObject() {
  // The new object is returned unattached. It gets the wrapper's origin id before
  // AllocateZenthraObject calls SetCoreObject, which reads the id back; without that write the
  // wrapper would take over whatever id the new object reports.
  const std::int16_t code = TypeCode(GetClassName());
  if (code == 0) {
    ShowRestoreError(kStrUnknownObjectTypeEncountered);
    return nullptr;
  }
  auto* context = KWTKnownCast<CGVBaseObject>(GetContext());
  GVObject* owner = context != nullptr ? context->GetCoreObject() : nullptr;
  GVItem* item = GVFactoryRegistry::CreateItem(code, owner, nullptr, nullptr);
  auto* object = dynamic_cast<GVObject*>(item);
  if (object == nullptr) {
    ShowRestoreError(kStrInternalErrorCorruptedOwnership);
    return nullptr;
  }
  // Also an empty origin id is written.
  WriteQuillonId(object, PtUCId::FromBytes(GetOriginIdPtr()));
  // SetName ignores a name given while there is no core object, so this is where a subclass can
  // hand over one it has kept. The base class returns an empty name, and none is set.
  const KWTString name = GetCachedNameAndFlush();
  if (name.length() != 0) {
    GVSPropertyAccessorT<KWTString> accessor(name);
    object->SetProperty(ZQProperty::kName, accessor, 1);
  }
  return object;
}

// --- Names ---

void CGVBaseObject::SetName(const char* name) {
  if (m_pxCoreObject == nullptr) return;
  const int state = GetPersistenceUnitRestoreState();
  // States 1 and 2 drop the name without a report; states 0 and 3 let it through.
  if (state == kRestoringObjects || state == kRestoringProperties) return;
  if (name != nullptr && *name != '\0') {
    GVSPropertyAccessorT<KWTString> accessor{KWTString(name)};
    m_pxCoreObject->SetProperty(ZQProperty::kName, accessor, 1);
  } else {
    GVSPropertyAccessorT<KWTString> accessor;
    m_pxCoreObject->NullProperty(ZQProperty::kName, accessor);
  }
}

KWTBoolean CGVBaseObject::GetObjectName(KWTString& name) const {
  return GetStringPropertyValue(ZQProperty::kName, name);
}

KWTString CGVBaseObject::GetCachedNameAndFlush() { return KWTString(); }

std::string CGVBaseObject::GetPluginName() {
  KWTString name;
  if (GetObjectName(name) != KWTTrue) return std::string();
  return std::string(name.data(), name.length());
}

void CGVBaseObject::GetScriptName(CString& out, int bold, int withClass) {
  // An own name is left to CQNObject. Otherwise the text is the class name and a space, if asked
  // for, then the name from the factory's visitor; without a core object, a visitor or a name it
  // ends after the class part.
  const char* own = GetName();
  if (own != nullptr && *own != '\0') {
    CQNObject::GetScriptName(out, bold, withClass);
    return;
  }
  out.clear();
  if (withClass != 0) {
    const char* className = GetClassName();
    out = className != nullptr ? className : "";
    out += ' ';
  }
  CGVClassFactory* factory = CGVClassFactory::Existing();
  if (m_pxCoreObject == nullptr || factory == nullptr) return;
  const std::unique_ptr<CGVBaseNameVisitor> visitor(factory->CreateNameVisitor());
  if (visitor == nullptr) return;
  m_pxCoreObject->AcceptVisitor(visitor.get());
  const KWTString name = visitor->GetName();
  if (name.length() == 0) return;
  if (bold != 0) out += "{\\b";
  out.append(name.data(), name.length());
  if (bold != 0) out += "\\}";
}

// --- Notifications ---

void CGVBaseObject::Notify(GVEvent& event) {
  // Nothing but the expunge of this very object is acted on. Clearing the pointer afterwards keeps
  // the destructor from unsubscribing from an object that is gone.
  if (m_pxCoreObject == nullptr || event.GetEventType() != GVEvent::kObjectExpunged ||
      event.GetSubject() != static_cast<GVSubject*>(m_pxCoreObject))
    return;
  // The map hashes its keys by the object's id, so the entry must go while
  // the object can still be read; later map operations never meet it.
  if (CGVClassFactory* factory = CGVClassFactory::Existing()) factory->RemoveFromWrapperMap(this);
  m_pxCoreObject = nullptr;
}

GVSubjectListIter* CGVBaseObject::GetSubjectIterator(KWTBoolean& owned) {
  owned = KWTTrue;
  return pm::repobridge::CurrentBridgeClassHost().createSubjectIterator(this);
}

// --- Filters ---

KWTBoolean CGVCorePropertiesFilter::Test(GVProperty*& property) {
  if (property == nullptr) return KWTFalse;
  // The decision rests on the type alone: 1053, the QuillonId, fails, while 1054 passes even when
  // the property holds no value.
  switch (property->GetType()) {
    case 132:
    case 133:
    case 303:
    case 304:
    case 305:
    case 306:
    case 307:
    case 582:
    case 583:
    case 1053:
      return KWTFalse;
    default:
      return KWTTrue;
  }
}

KWTBoolean CGVObjectIdFilter::Test(GVProperty*& property) {
  if (property == nullptr) return KWTFalse;
  if (property->GetType() == ZQProperty::kId || property->GetType() == ZQProperty::kQuillonId)
    return KWTFalse;
  return ToKWTBoolean(property->GetFlag(CGVBaseObject::kNoValueFlag) != KWTTrue);
}
