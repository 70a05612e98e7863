// The provider's properties, property value collections, values and the
// value iterator over one property of a model object.
#include "automation/autoapi/apiobjects/arguments.h"
#include "automation/autoapi/apiobjects/ulmec_codes.h"
#include "automation/autoapi/provider/quorba_proxy.h"
#include "automation/autoapi/provider/unattended_boxes.h"
#include "platform/com/bstr.h"
#include "platform/com/variant.h"
#include "platform/core/services.h"
#include "procdata/objectapi/zq_base.h"
#include "procdata/objectapi/zq_model.h"
#include "procdata/objectapi/zq_property_ids.h"
#include "procdata/objectapi/zq_udp_values.h"

namespace QuorbaProxy {

namespace {

// Type numbers exchanged with callers for values and value ids. 17 asks for the native type, and
// is also the answer when the object cannot be found.
constexpr long kUlvtNull = 0, kUlvtI2 = 1, kUlvtI4 = 2, kUlvtBstr = 11, kUlvtDefault = 17;
constexpr long kMpfScalar = 4;

CQuorbaProxy& Root() { return CQuorbaProxy::Instance(); }

// Null covers a foreign session, an unknown id and an object marked for deletion, so the methods
// below test the result before using it.
ZQBase* FindFor(const ProxyPtr<UlmecProxy::ISessionProxy>& session, const PtUCObjectId& id) {
  auto* s = dynamic_cast<CQuorbaSessionImpl*>(session.get());
  return s ? Root().FindObject(s->GetUnitTag(), id) : nullptr;
}

UlmecProxy::ISessionProxy* SessionById(std::uint32_t id) {
  return static_cast<UlmecProxy::ISessionProxy*>(Root().FindSession(id));
}

}  // namespace

// --- Shared base --------------------------------------------------------------------------

ZQBase* CQuorbaModelProperty::Find() const { return FindFor(m_spSession, m_objectId); }

long CQuorbaModelProperty::PropertyId() const { return ClassIdToTypeCode(m_classId); }

// Searches the object's current list, so the answer can change when the object does. SetValue and
// IsValid rely on it.
bool CQuorbaModelProperty::Listed(ZQBase* object) const {
  if (!object) return false;
  const LONG* list = object->GetValidPropertyTypes();
  for (LONG i = 0; list && i < object->GetValidPropertyCount(); ++i)
    if (list[i] == PropertyId()) return true;
  return false;
}

long CQuorbaModelProperty::GetCount() {
  ZQBase* object = Find();
  return object ? CQuorbaProxy::GetValueCount(object, PropertyId()) : 0;
}

// Property names come from a static lookup, yet a live object is required, so a property of a
// removed object has no name.
std::string CQuorbaModelProperty::GetClassName() {
  if (!Find()) return {};
  const char* name = ZQBase::GetPropertyName(PropertyId());
  return name ? name : "";
}

// --- Property -----------------------------------------------------------------------------

long CQuorbaModelPropertyImpl::Construct(UlmecProxy::IModelPropertyCollectionProxy* collection) {
  // The session is found again by its id. A collection of another class leaves it null, and the
  // property then behaves as if its object were missing.
  auto* c = dynamic_cast<CQuorbaModelPropertyCollectionImpl*>(collection);
  m_spSession = c ? SessionById(c->GetSessionId()) : nullptr;
  return 0;
}

void CQuorbaModelPropertyImpl::Init(const PtUCObjectId& objectId, const PtUCClassId& classId) {
  m_objectId = objectId;
  m_classId = classId;
  // Both ids must be set before this line, since Find and PropertyId read them. The flags are
  // cached here and not refreshed; a missing object gives 0, which RemoveValue does not treat as a
  // scalar.
  m_nFlags = Find() ? CQuorbaProxy::GetPropertyFlags(ZQBase::GetPropertyDataType(PropertyId())) : 0;
}

void CQuorbaModelPropertyImpl::GetValue(long valueType, const VARIANT& valueId, VARIANT* value) {
  // The read rule is shared with the value class: native type on request, otherwise text.
  ReadValue(Find(), PropertyId(), valueType, valueId, value);
}

long CQuorbaModelPropertyImpl::GetDataType(const VARIANT& valueId) {
  if (!Find()) return kUlvtDefault;
  return CQuorbaProxy::GetNativeValueType(ZQBase::GetPropertyDataType(PropertyId()), valueId);
}

// An empty result can mean a missing object, a failed read or an empty text; the caller cannot
// tell them apart.
std::string CQuorbaModelPropertyImpl::FormatAsString() {
  ZQBase* object = Find();
  std::string text;
  if (!object || !object->GetPropertyAsText(PropertyId(), text)) return {};
  return text;
}

namespace {

// For a UDP instance given a definition (by id text) that a sibling
// instance of the same owner already carries: that definition.
ZQBase* SecondInstanceOf(ZQBase* instance, const VARIANT& value) {
  // Called after a write has failed, to find out whether a duplicate definition explains it. Null
  // means that this is not the reason.
  constexpr LONG kDefinedByRef = ZQProperty::kDefinedByRef;
  // Applies to UDP instances given a text value; for other input there is nothing to compare.
  if (instance->GetObjectType() != ZQUDPInstance::kClassId || value.vt != VT_BSTR) return nullptr;
  PtUCObjectId id;
  ZQModel* model = instance->GetModel();
  if (!model || !model->GetUnitTag() || FAILED(Ulmec::ObjectIdFromText(value.bstrVal, id)))
    return nullptr;
  ZQBase* definition = CQuorbaProxy::Instance().FindObject(*model->GetUnitTag(), id);
  // Instances of one owner are its children, so the search covers that owner's child array and not
  // the whole model.
  auto* siblings = dynamic_cast<ZQChildren*>(instance->GetOwner());
  if (!definition || !siblings) return nullptr;
  for (ZQBase* other : siblings->GetChildArray()) {
    // The instance itself and siblings marked for deletion do not count as carrying the
    // definition.
    if (!other || other == instance || other->ToDelete() ||
        other->GetObjectType() != ZQUDPInstance::kClassId)
      continue;
    uProp def;
    DWORD flags = 0;
    // A reference flagged as removed does not count either. The match is by pointer, against the
    // definition found from the id text.
    if (other->GetProperty(kDefinedByRef, def, flags) && flags != PROP_REMOVED &&
        def.pRef == definition)
      return definition;
  }
  return nullptr;
}

}  // namespace

// Records error 2027 as a side effect when there is no open transaction, so the callers simply
// return false.
bool CQuorbaModelPropertyImpl::InTransaction() const {
  auto* session = dynamic_cast<CQuorbaSessionImpl*>(m_spSession.get());
  if (session && session->IsInTransaction()) return true;
  // A script runs unattended: the refusal is returned, never shown.
  UlmecProxy::SetProxyError(UlmecProxy::ProxyError(2027, Ulmec::ULMEC_E_SS_TRANSACTION, {}));
  return false;
}

// The requested type is ignored. After a failed write the reason is settled in this order: a
// sibling with the same definition, an error already recorded or taken from a message box, then
// the general error 2004.
bool CQuorbaModelPropertyImpl::SetValue(long, const VARIANT& valueId, const VARIANT& value) {
  // A refusal is recorded so that the caller can report why nothing was
  // written.
  if (!InTransaction()) return false;
  ZQBase* object = Find();
  // Clears what earlier calls left, so that an error found after the write belongs to this write.
  // It comes after the transaction check, whose refusal must survive.
  UlmecProxy::ClearProxyError();
  // Has to exist before WriteProperty runs, because the text of the first box raised during the
  // write is read from it below.
  ScriptBoxes boxes;
  if (object && Listed(object) && CQuorbaProxy::WriteProperty(object, PropertyId(), valueId, value))
    return true;
  // What the model library would have shown is the reason.
  if (!boxes.First().empty() && UlmecProxy::GetProxyError().code == 0)
    UlmecProxy::SetProxyError(
        UlmecProxy::ProxyError(boxes.First(), Ulmec::ULMEC_TEVRO_NOCONVERSION));
  // This string is owned here, so each return below must free it.
  BSTR id = Ulmec::ObjectIdToText(m_objectId);
  const char* name = ZQBase::GetPropertyName(PropertyId());
  const char* className = object ? ZQBase::GetObjectClassName(object->GetObjectType()) : nullptr;
  // This test comes before the recorded error is looked at, so the duplicate definition replaces
  // any box text or other reason set above.
  if (ZQBase* definition = object ? SecondInstanceOf(object, value) : nullptr) {
    // The value converts; the object already has a value of that
    // definition, which is the reason it is refused.
    ZQBase* owner = object->GetOwner();
    const char* ownerClass = owner ? ZQBase::GetObjectClassName(owner->GetObjectType()) : nullptr;
    UlmecProxy::SetProxyError(UlmecProxy::ProxyError(
        2031, Ulmec::ULMEC_TEVRO_ADD_PROPERTY,
        {CQuorbaProxy::ReadName(definition), owner ? CQuorbaProxy::ReadName(owner) : "",
         ownerClass ? ownerClass : ""}));
    SysFreeString(id);
    return false;
  }
  // A refusal that says why itself (a reference to an object that is not
  // there, of another class or to none where one is needed, a text with a
  // zero character) is passed on as it is.
  if (UlmecProxy::GetProxyError().code != 0) {
    SysFreeString(id);
    return false;
  }
  // Last resort: the message names the property, the object's class and the object id, with empty
  // text for a name that was not found.
  UlmecProxy::SetProxyError(UlmecProxy::ProxyError(
      2004, Ulmec::ULMEC_TEVRO_NOCONVERSION,
      {name ? name : "", className ? className : "", pm::com::BstrToText(id)}));
  SysFreeString(id);
  return false;
}

bool CQuorbaModelPropertyImpl::RemoveAllValues() {
  // Transaction first, object second: outside a transaction the caller finds error 2027 recorded,
  // while a missing object returns false with no error set here.
  if (!InTransaction()) return false;
  ZQBase* object = Find();
  ScriptBoxes boxes;
  // A negative result from the model library means failure.
  return object && object->RemoveProperty(PropertyId()) >= 0;
}

bool CQuorbaModelPropertyImpl::RemoveValue(const VARIANT& valueId) {
  // An empty id, or a property flagged as scalar, removes the whole property whatever the id says:
  // cached flags of 4 with id 0 give 4 & 4, which is not zero. RemoveAllValues makes its own
  // transaction check.
  if (valueId.vt == VT_EMPTY || (m_nFlags & kMpfScalar) != 0) return RemoveAllValues();
  if (!InTransaction()) return false;
  ZQBase* object = Find();
  ScriptBoxes boxes;
  return object && CQuorbaProxy::RemovePropertyValue(object, PropertyId(), valueId);
}

// --- Value collection ---------------------------------------------------------------------

long CQuorbaModelPropertyValueCollectionImpl::Construct(UlmecProxy::IModelPropertyProxy* property) {
  // The chain from property to value collection to value passes on a session id, and each step
  // looks the session up again.
  auto* p = dynamic_cast<CQuorbaModelPropertyImpl*>(property);
  m_spSession = p ? SessionById(p->GetSessionId()) : nullptr;
  return 0;
}

void CQuorbaModelPropertyValueCollectionImpl::Init(const PtUCObjectId& objectId,
                                                   const PtUCClassId& classId) {
  // Nothing is checked here; an id that leads to no object shows up later, when Find returns null.
  m_objectId = objectId;
  m_classId = classId;
}

ZQBase* CQuorbaModelPropertyValueCollectionImpl::Find() const {
  return FindFor(m_spSession, m_objectId);
}

std::string CQuorbaModelPropertyValueCollectionImpl::GetPropertyClassName() {
  if (!Find()) return {};
  const char* name = ZQBase::GetPropertyName(ClassIdToTypeCode(m_classId));
  return name ? name : "";
}

// --- Value --------------------------------------------------------------------------------

long CQuorbaModelPropertyValueImpl::Construct(
    UlmecProxy::IModelPropertyValueCollectionProxy* collection) {
  auto* c = dynamic_cast<CQuorbaModelPropertyValueCollectionImpl*>(collection);
  m_spSession = c ? SessionById(c->GetSessionId()) : nullptr;
  return 0;
}

// Keeps its own value id, so the caller may clear or reuse the variant after this call.
void CQuorbaModelPropertyValueImpl::Init(const PtUCObjectId& objectId, const PtUCClassId& classId,
                                         const VARIANT& valueId) {
  m_objectId = objectId;
  m_classId = classId;
  m_valueId = pm::com::Variant(valueId);  // a deep copy the object owns
}

void CQuorbaModelPropertyValueImpl::GetValueId(long valueType, VARIANT* valueId) {
  // Cleared first, so an unsupported type, a missing object or a scalar property gives VT_EMPTY.
  // The caller must pass an initialised variant.
  VariantClear(valueId);
  if (valueType != kUlvtDefault && valueType != kUlvtI2 && valueType != kUlvtI4 &&
      valueType != kUlvtBstr)
    return;
  const long t = ZQBase::GetPropertyDataType(PropertyId());
  // The flags are compared as a whole here, not masked: 4 returns without an id, while 4 combined
  // with another bit goes on to the conversion.
  if (!Find() || CQuorbaProxy::GetPropertyFlags(t) == kMpfScalar) return;
  pm::com::Variant converted = CQuorbaProxy::ConvertValueId(t, m_valueId, valueType);
  // The caller receives a copy of its own, because converted ends with this method.
  VariantCopy(valueId, &converted);
}

void CQuorbaModelPropertyValueImpl::GetValue(long valueType, VARIANT* value) {
  ReadValue(Find(), PropertyId(), valueType, m_valueId, value);
}

// Asks with an empty id, so the answer is the type of the property as a whole and not of the value
// this object stands for.
long CQuorbaModelPropertyValueImpl::GetValueType() {
  if (!Find()) return kUlvtDefault;
  VARIANT none;
  VariantInit(&none);
  return CQuorbaProxy::GetNativeValueType(ZQBase::GetPropertyDataType(PropertyId()), none);
}

long CQuorbaModelPropertyValueImpl::GetValueIdType() {
  if (!Find()) return kUlvtNull;
  const long t = ZQBase::GetPropertyDataType(PropertyId());
  // Fonts, dates, points and rectangles report a text id. Other types report a number, or null
  // when the property has no values.
  if (t == DataType::DT_LPLOGFONT || t == DataType::DT_sDate || t == DataType::DT_POINT ||
      t == DataType::DT_RECT)
    return kUlvtBstr;
  return GetCount() < 1 ? kUlvtNull : kUlvtI4;
}

// Native type first, then text, since ReadValue can turn a value into text. Native type 2 gives 2
// and 11; native type 11 gives 11 alone, so it is not listed twice.
std::vector<long> CQuorbaModelPropertyValueImpl::GetSupportedValueTypes() {
  const long own = GetValueType();
  if (own == kUlvtBstr) return {own};
  return {own, kUlvtBstr};
}

// These are the types GetValueId accepts besides the default request.
std::vector<long> CQuorbaModelPropertyValueImpl::GetSupportedValueIdTypes() {
  return {kUlvtI2, kUlvtI4, kUlvtBstr};
}

// Checks the object and its property list; it does not check that the value id still leads to a
// value.
bool CQuorbaModelPropertyValueImpl::IsValid() {
  return m_objectId != PtUCObjectId() && Listed(Find());
}

// --- Value iterator -----------------------------------------------------------------------

long CQuorbaModelPropertyValueIteratorImpl::Construct(
    UlmecProxy::IModelPropertyValueCollectionProxy* collection) {
  m_spCollection = dynamic_cast<CQuorbaModelPropertyValueCollectionImpl*>(collection);
  // An id of VT_ERROR means the walk has not started: IsDone is true and Next does not move until
  // First is called.
  m_currentId.vt = VT_ERROR;
  m_currentId.scode = 0;
  if (m_spCollection) {
    m_spSession = SessionById(m_spCollection->GetSessionId());
    m_context.m_objectId = m_spCollection->GetObjectId();
    m_context.m_propertyClassId = m_spCollection->GetPropertyClassId();
    ZQBase* object = m_spCollection->Find();
    // The count is taken once, so values added during a walk are not reached.
    m_nCount = object ? CQuorbaProxy::GetValueCount(
                            object, ClassIdToTypeCode(m_spCollection->GetPropertyClassId()))
                      : 0;
  }
  m_context.m_pIterator = this;
  return 0;
}

void CQuorbaModelPropertyValueIteratorImpl::First() {
  VariantClear(&m_currentId);
  m_currentId.vt = VT_I4;
  // Next adds one, so the walk begins at index 0. With 3 values the ids are 0, 1 and 2, and at 3
  // IsDone turns true.
  m_currentId.lVal = -1;
  Next();
}

void CQuorbaModelPropertyValueIteratorImpl::Next() {
  // Marks the context stale, so the new id is copied in when the context is next asked for.
  m_context.m_bValid = false;
  if (m_currentId.vt == VT_I4) ++m_currentId.lVal;
}

bool CQuorbaModelPropertyValueIteratorImpl::IsDone() {
  return m_currentId.vt != VT_I4 || m_currentId.lVal >= m_nCount;
}

const CQuorbaModelPropertyValueIteratorImpl::Context*
CQuorbaModelPropertyValueIteratorImpl::GetCurrentContext() {
  // Once the walk is done the context is returned unchanged, with whatever id it last held, so
  // callers should test IsDone first.
  if (!IsDone() && !m_context.m_bValid) {
    m_context.m_valueId = m_currentId;
    m_context.m_bValid = true;
  }
  return &m_context;
}

void CQuorbaModelPropertyValueIteratorImpl::Clone(
    ProxyPtr<UlmecProxy::IModelPropertyValueIteratorProxy>& copy) {
  // The copy shares the collection but starts unstarted; the current index is not carried over.
  if (copy.get() == this) return;
  UlmecProxy::CreateModelPropertyValueIteratorProxy(copy, m_spCollection.get());
}

}  // namespace QuorbaProxy

namespace UlmecProxy {

void CreateModelPropertyProxy(ProxyPtr<IModelPropertyProxy>& out,
                              IModelPropertyCollectionProxy* collection,
                              const IProxyConstructorContext* item) {
  auto* ctx = dynamic_cast<const IModelPropertyProxy::CModelPropertyProxyConstructorContext*>(item);
  // A missing or unexpected context gives null ids. Init still runs with them, and the property is
  // created but has no real object behind it.
  const PtUCObjectId id = ctx ? ctx->m_objectId : PtUCObjectId();
  const PtUCClassId classId = ctx ? ctx->m_propertyClassId : PtUCClassId();
  // The class of the collection decides between the model and the metamodel implementation, so
  // both kinds are reached through one interface.
  if (!dynamic_cast<QuorbaProxy::CQuorbaModelPropertyCollectionImpl*>(collection)) {
    ProxyPtr<QuorbaProxy::CQuorbaMetaPropertyImpl> p(
        MakeProxy<QuorbaProxy::CQuorbaMetaPropertyImpl>(collection));
    p->Init(id, classId);
    out = p.get();
    return;
  }
  ProxyPtr<QuorbaProxy::CQuorbaModelPropertyImpl> p(
      MakeProxy<QuorbaProxy::CQuorbaModelPropertyImpl>(collection));
  p->Init(id, classId);
  out = p.get();
}

void CreateModelPropertyValueCollectionProxy(ProxyPtr<IModelPropertyValueCollectionProxy>& out,
                                             IModelPropertyProxy* property,
                                             const IProxyConstructorContext* item) {
  auto* ctx = dynamic_cast<const IModelPropertyValueCollectionProxy::
                               CModelPropertyValueCollectionProxyConstructorContext*>(item);
  if (!dynamic_cast<QuorbaProxy::CQuorbaModelPropertyImpl*>(property)) {
    ProxyPtr<QuorbaProxy::CQuorbaMetaPropertyValueCollectionImpl> c(
        MakeProxy<QuorbaProxy::CQuorbaMetaPropertyValueCollectionImpl>(property));
    // Unlike the property and value factories, this one skips Init when there is no context.
    if (ctx) c->Init(ctx->m_objectId, ctx->m_propertyClassId);
    out = c.get();
    return;
  }
  ProxyPtr<QuorbaProxy::CQuorbaModelPropertyValueCollectionImpl> c(
      MakeProxy<QuorbaProxy::CQuorbaModelPropertyValueCollectionImpl>(property));
  if (ctx) c->Init(ctx->m_objectId, ctx->m_propertyClassId);
  out = c.get();
}

void CreateModelPropertyValueIteratorProxy(ProxyPtr<IModelPropertyValueIteratorProxy>& out,
                                           IModelPropertyValueCollectionProxy* collection) {
  // Keeps the iterator in the same family as its collection, since its Construct casts to that
  // class.
  if (dynamic_cast<QuorbaProxy::CQuorbaModelPropertyValueCollectionImpl*>(collection))
    out = MakeProxy<QuorbaProxy::CQuorbaModelPropertyValueIteratorImpl>(collection);
  else
    out = MakeProxy<QuorbaProxy::CQuorbaMetaPropertyValueIteratorImpl>(collection);
}

void CreateModelPropertyValueProxy(ProxyPtr<IModelPropertyValueProxy>& out,
                                   IModelPropertyValueCollectionProxy* collection,
                                   const IProxyConstructorContext* item) {
  // Stands in for the value id when there is no context, and must be initialised because Init
  // copies from it.
  VARIANT none;
  VariantInit(&none);
  auto* ctx =
      dynamic_cast<const IModelPropertyValueProxy::CModelPropertyValueProxyConstructorContext*>(
          item);
  const PtUCObjectId id = ctx ? ctx->m_objectId : PtUCObjectId();
  const PtUCClassId classId = ctx ? ctx->m_propertyClassId : PtUCClassId();
  // The cast makes both branches a VARIANT, so the reference binds to one of them without a copy.
  // Init copies the id, so neither has to outlive this call.
  const VARIANT& valueId = ctx ? static_cast<const VARIANT&>(ctx->m_valueId) : none;
  if (!dynamic_cast<QuorbaProxy::CQuorbaModelPropertyValueCollectionImpl*>(collection)) {
    ProxyPtr<QuorbaProxy::CQuorbaMetaPropertyValueImpl> v(
        MakeProxy<QuorbaProxy::CQuorbaMetaPropertyValueImpl>(collection));
    v->Init(id, classId, valueId);
    out = v.get();
    return;
  }
  ProxyPtr<QuorbaProxy::CQuorbaModelPropertyValueImpl> v(
      MakeProxy<QuorbaProxy::CQuorbaModelPropertyValueImpl>(collection));
  v->Init(id, classId, valueId);
  out = v.get();
}

}  // namespace UlmecProxy
