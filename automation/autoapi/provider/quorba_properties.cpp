// The provider's property collections and property iterators over a
// model object's property list, and the read rule of property values.
#include <cstdio>
#include <cstring>

#include "automation/autoapi/apiobjects/ulmec_codes.h"
#include "automation/autoapi/provider/quorba_proxy.h"
#include "platform/com/bstr.h"
#include "platform/com/variant.h"
#include "platform/core/services.h"
#include "procdata/objectapi/zq_base.h"
#include "procdata/objectapi/zq_model.h"

namespace QuorbaProxy {

namespace {

// Passing this type to ReadValue asks for the value as ReadProperty delivers it, with no
// conversion to text.
constexpr long kUlvtDefault = 17;
// As a must-be-off mask this value switches that test off in PropertyFlagsPass; it is not matched
// against the flags.
constexpr long kMpfNull = 1;
// Arrays that cannot be resized.
constexpr USHORT kFixedSize = 0x0010;
constexpr USHORT kStatic = 0x0002;

CQuorbaProxy& Root() { return CQuorbaProxy::Instance(); }

// Looks the object up again on each call, so no ZQBase pointer is kept between calls. The result
// is null for a session of another class, an unknown id, or an object marked for deletion.
ZQBase* FindFor(const ProxyPtr<UlmecProxy::ISessionProxy>& session, const PtUCObjectId& id) {
  auto* s = dynamic_cast<CQuorbaSessionImpl*>(session.get());
  return s ? Root().FindObject(s->GetUnitTag(), id) : nullptr;
}

bool InList(ZQBase* object, long propertyId) {
  if (!object) return false;
  const LONG* list = object->GetValidPropertyTypes();
  const LONG count = object->GetValidPropertyCount();
  for (LONG i = 0; list && i < count; ++i)
    if (list[i] == propertyId) return true;
  return false;
}

// VT_ERROR with code 0 marks a value that could not be read. It differs from VT_EMPTY, which
// ReadValue leaves when the object itself is missing.
void SetError(VARIANT* out) {
  VariantClear(out);
  out->vt = VT_ERROR;
  out->scode = 0;
}

void SetI4(VARIANT* v, long n) {
  VariantClear(v);
  v->vt = VT_I4;
  v->lVal = n;
}

// The class id of a property id as 20 bytes: the GUID, then the number.
void SetClassIdBytes(VARIANT* v, long propertyId) {
  VariantClear(v);
  const PtUCClassId id = TypeCodeToClassId(propertyId);
  // If the allocation fails the slot stays VT_EMPTY. Otherwise the variant takes over the array at
  // the end, after the data has been written and unlocked.
  SAFEARRAY* bytes = SafeArrayCreateVector(VT_UI1, 0, 20);
  if (!bytes) return;
  BYTE* data = nullptr;
  SafeArrayAccessData(bytes, reinterpret_cast<void**>(&data));
  std::memcpy(data, &id.GetGuid(), 16);
  std::memset(data + 16, 0, 4);
  SafeArrayUnaccessData(bytes);
  v->vt = VT_ARRAY | VT_UI1;
  v->parray = bytes;
}

}  // namespace

// One shared bit satisfies mustBeOn, while one shared bit with mustBeOff rejects. With flags 4,
// mustBeOn 6 passes because 4 & 6 is 4, and mustBeOff 5 rejects because 4 & 5 is 4. A mustBeOn of
// 0 sets no condition.
bool PropertyFlagsPass(long flags, long mustBeOn, long mustBeOff) {
  if (mustBeOn != 0 && (flags & mustBeOn) == 0) return false;
  if (mustBeOff != kMpfNull && (flags & mustBeOff) != 0) return false;
  return true;
}

// Reads one value natively or as text. The out variant must be initialised by the caller, because
// it is cleared before anything else; a null object leaves it VT_EMPTY.
void ReadValue(ZQBase* object, long propertyId, long requested, const VARIANT& valueId,
               VARIANT* out) {
  VariantClear(out);
  if (!object) return;
  const long t = ZQBase::GetPropertyDataType(propertyId);
  if (requested == kUlvtDefault || requested == CQuorbaProxy::GetNativeValueType(t, valueId)) {
    if (!CQuorbaProxy::ReadProperty(object, propertyId, valueId, out)) SetError(out);
    return;
  }
  // Without a value id the whole property is read and the requested type is not applied. A failed
  // read gives an empty string here, not the error mark used in the other branches.
  if (valueId.vt == VT_EMPTY) {
    if (!CQuorbaProxy::ReadProperty(object, propertyId, valueId, out)) {
      VariantClear(out);
      out->vt = VT_BSTR;
      out->bstrVal = pm::com::TextToBstr("");
    }
    return;
  }
  // From here on a particular value is wanted, so a property that holds none is an error.
  if (CQuorbaProxy::GetValueCount(object, propertyId) < 1) return SetError(out);
  // Points are formatted here by hand: value id 2 on an array whose third point is x 10, y 20
  // gives the text "(10,20)".
  if (t == DataType::DT_sPointArray) {
    uProp value = ZQNullValue();
    DWORD flags = 0;
    const bool read = object->GetProperty(propertyId, value, flags) != 0;
    // An id that is neither VT_I2 nor VT_I4 becomes -1, which fails the range test below and ends
    // as an error.
    const long index = valueId.vt == VT_I2 ? valueId.iVal : valueId.vt == VT_I4 ? valueId.lVal : -1;
    if (read && index >= 0 && index < value.points.count && value.points.items) {
      char text[64];
      std::snprintf(text, sizeof text, "(%ld,%ld)", static_cast<long>(value.points.items[index].x),
                    static_cast<long>(value.points.items[index].y));
      out->vt = VT_BSTR;
      out->bstrVal = pm::com::TextToBstr(text);
    } else {
      SetError(out);
    }
    // The release waits until the text is made, because the points belong to value. It is needed
    // for an index out of range too, since the read itself succeeded.
    if (read) CQuorbaProxy::ReleaseValue(value, t);
    return;
  }
  // The requested type is not looked at again: whichever non-native type was asked for, the answer
  // is a VT_BSTR or the error mark.
  pm::com::Variant own;
  if (!CQuorbaProxy::ReadProperty(object, propertyId, valueId, &own) ||
      FAILED(VariantChangeType(out, &own, 0, VT_BSTR)))
    SetError(out);
}

// --- Property collection ------------------------------------------------------------------

long CQuorbaModelPropertyCollectionImpl::Construct(UlmecProxy::IModelObjectProxy* object) {
  // An object of another class leaves the session null; Find then returns null and the queries
  // below report nothing found.
  auto* model = dynamic_cast<CQuorbaModelObjectImpl*>(object);
  m_spSession = static_cast<UlmecProxy::ISessionProxy*>(
      model ? Root().FindSession(model->GetSessionId()) : nullptr);
  return 0;
}

// Find needs both the session set by Construct and the object id set here. The class ids and the
// two masks are kept for the iterator, which applies them while it walks.
void CQuorbaModelPropertyCollectionImpl::Init(const PtUCObjectId& objectId,
                                              std::vector<PtUCClassId> classIds, long mustBeOn,
                                              long mustBeOff) {
  m_objectId = objectId;
  m_classIds = std::move(classIds);
  m_nMustBeOn = mustBeOn;
  m_nMustBeOff = mustBeOff;
}

std::uint32_t CQuorbaModelPropertyCollectionImpl::GetSessionId() const {
  return m_spSession ? m_spSession->GetSessionId() : 0;
}

ZQBase* CQuorbaModelPropertyCollectionImpl::Find() const {
  return FindFor(m_spSession, m_objectId);
}

// The masks are the caller's arguments, not those stored by Init. The property must be in the
// object's own list before its flags are considered.
bool CQuorbaModelPropertyCollectionImpl::HasProperty(const PtUCClassId& classId, long mustBeOn,
                                                     long mustBeOff) {
  if (classId == PtUCClassId()) return false;
  const long id = ClassIdToTypeCode(classId);
  if (!InList(Find(), id)) return false;
  return PropertyFlagsPass(CQuorbaProxy::GetPropertyFlags(ZQBase::GetPropertyDataType(id)),
                           mustBeOn, mustBeOff);
}

// Tests the list without the flags, so a class can be applicable here and still fail HasProperty.
bool CQuorbaModelPropertyCollectionImpl::IsApplicableClass(const PtUCClassId& classId) {
  return classId != PtUCClassId() && InList(Find(), ClassIdToTypeCode(classId));
}

// A live object is required, but the name is given even for a class the object does not list.
std::string CQuorbaModelPropertyCollectionImpl::GetClassName(const PtUCClassId& classId) {
  if (!Find()) return {};
  const char* name = ZQBase::GetPropertyName(ClassIdToTypeCode(classId));
  return name ? name : "";
}

// The comparison is case-sensitive and the first match wins; the null class id means that no
// listed property has the name.
PtUCClassId CQuorbaModelPropertyCollectionImpl::GetClassIdByName(const std::string& name) {
  ZQBase* object = Find();
  if (!object) return {};
  const LONG* list = object->GetValidPropertyTypes();
  for (LONG i = 0; list && i < object->GetValidPropertyCount(); ++i) {
    const char* candidate = ZQBase::GetPropertyName(list[i]);
    if (candidate && name == candidate) return TypeCodeToClassId(list[i]);
  }
  return {};
}

bool CQuorbaModelPropertyCollectionImpl::RemoveProperty(const PtUCClassId& classId) {
  auto* session = dynamic_cast<CQuorbaSessionImpl*>(m_spSession.get());
  // Removal needs an open transaction. This refusal records error 2027, whereas a missing object
  // returns false below with no error recorded.
  if (!session || !session->IsInTransaction()) {
    UlmecProxy::SetProxyError(UlmecProxy::ProxyError(2027, Ulmec::ULMEC_E_SS_TRANSACTION, {}));
    return false;
  }
  ZQBase* object = Find();
  return object && object->RemoveProperty(ClassIdToTypeCode(classId)) >= 0;
}

// Writes all properties into one flat array: the property count, then for each property its class
// id bytes, a 0, its value count and its values as type and value pairs. One property with 1 value
// and a point array with 2 points need 1 + (3 + 2) + (3 + 8) = 17 slots.
bool CQuorbaModelPropertyCollectionImpl::RetrieveProperties(SAFEARRAY** properties) {
  ZQBase* object = Find();
  if (!object || !properties) return false;
  const LONG* list = object->GetValidPropertyTypes();
  const LONG count = list ? object->GetValidPropertyCount() : 0;
  // The counts are taken once and used for both sizing and writing; counting again in the second
  // pass could run past the end of the array.
  std::vector<long> values(static_cast<std::size_t>(count));
  long needed = 1;
  for (LONG i = 0; i < count; ++i) {
    values[i] = CQuorbaProxy::GetValueCount(object, list[i]);
    const bool points = ZQBase::GetPropertyDataType(list[i]) == DataType::DT_sPointArray;
    // A point takes two pairs, one for x and one for y, hence 4 slots where another value takes 2.
    needed += 3 + (points ? 4 : 2) * values[i];
  }

  SAFEARRAY* array = *properties;
  if (!array) {
    array = SafeArrayCreateVector(VT_VARIANT, 0, static_cast<ULONG>(needed));
    if (!array) UlmecProxy::ThrowOutOfMemory();
    *properties = array;
  } else {
    if (SafeArrayGetDim(array) != 1)
      ThrowProxyError(UlmecProxy::ProxyError(2076, Ulmec::ULMEC_TEVRO_SAFEARRAY, {}));
    const long have = static_cast<long>(array->rgsabound[0].cElements);
    if (have < needed) {
      // Checked before anything is written: a short array that cannot grow
      // is left as the caller gave it.
      if ((array->fFeatures & (kFixedSize | kStatic)) != 0 || array->cLocks != 0)
        ThrowProxyError(UlmecProxy::ProxyError(1006, Ulmec::ULMEC_E_INVALIDARG, {"Properties"}));
      // Grows to twice the need, so 17 needed slots give an array of 34. Readers must go by the
      // counts in the data, not by the array size.
      SAFEARRAYBOUND bound{static_cast<ULONG>(2 * needed), 0};
      if (FAILED(SafeArrayRedim(array, &bound)))
        ThrowProxyError(UlmecProxy::ProxyError(1006, Ulmec::ULMEC_E_INVALIDARG, {"Properties"}));
      array->rgsabound[0].lLbound = 0;
    }
  }
  const long size = static_cast<long>(array->rgsabound[0].cElements);
  if (size == 0) UlmecProxy::ThrowOutOfMemory();
  VARIANT* data = nullptr;
  if (FAILED(SafeArrayAccessData(array, reinterpret_cast<void**>(&data))))
    UlmecProxy::ThrowOutOfMemory();
  // Every slot is cleared, also those past the data, so that nothing from an earlier use of the
  // array follows the last property.
  for (long i = 0; i < size; ++i) VariantClear(&data[i]);
  long at = 0;
  SetI4(&data[at++], count);
  for (LONG i = 0; i < count; ++i) {
    const long id = list[i];
    const long t = ZQBase::GetPropertyDataType(id);
    SetClassIdBytes(&data[at++], id);
    SetI4(&data[at++], 0);
    SetI4(&data[at++], values[i]);
    uProp points = ZQNullValue();
    DWORD flags = 0;
    const bool isPoints = t == DataType::DT_sPointArray;
    // The point array is read once for the property and held until all its points are written.
    const bool read = isPoints && object->GetProperty(id, points, flags) != 0;
    for (long j = 0; j < values[i]; ++j) {
      if (isPoints) {
        // A point that cannot be read is written as 0, 0, which keeps the number of slots equal to
        // the count already written.
        const bool ok = read && points.points.items && j < points.points.count;
        SetI4(&data[at++], 2);
        SetI4(&data[at++], ok ? points.points.items[j].x : 0);
        SetI4(&data[at++], 2);
        SetI4(&data[at++], ok ? points.points.items[j].y : 0);
        continue;
      }
      VARIANT index;
      VariantInit(&index);
      index.vt = VT_I4;
      index.lVal = j;
      SetI4(&data[at++], CQuorbaProxy::GetNativeValueType(t, index));
      // An unreadable value leaves its slot empty, and the position still moves on so that later
      // pairs stay aligned.
      if (!CQuorbaProxy::ReadProperty(object, id, index, &data[at])) VariantClear(&data[at]);
      ++at;
    }
    if (read) CQuorbaProxy::ReleaseValue(points, t);
  }
  // The access call locked the array; without this the lock count would stay raised and a later
  // call could not resize it.
  SafeArrayUnaccessData(array);
  return true;
}

// --- Property iterator --------------------------------------------------------------------

long CQuorbaModelPropertyIteratorImpl::Construct(
    UlmecProxy::IModelPropertyCollectionProxy* collection) {
  // The property count is taken once here and limits the whole walk. The position starts at 0 with
  // no filter applied, so First must be called to land on a property that passes.
  m_spCollection = dynamic_cast<CQuorbaModelPropertyCollectionImpl*>(collection);
  if (m_spCollection) {
    m_spSession =
        static_cast<UlmecProxy::ISessionProxy*>(Root().FindSession(m_spCollection->GetSessionId()));
    for (const PtUCClassId& id : m_spCollection->GetClassIds())
      m_propertyIds.push_back(ClassIdToTypeCode(id));
    m_context.m_objectId = m_spCollection->GetObjectId();
    ZQBase* object = m_spCollection->Find();
    m_nCount = object ? object->GetValidPropertyCount() : 0;
  }
  m_nPosition = 0;
  m_context.m_pIterator = this;
  return 0;
}

// Next increments before it tests, so starting at -1 makes it examine index 0 first.
void CQuorbaModelPropertyIteratorImpl::First() {
  m_nPosition = -1;
  Next();
}

// Moves to the next property that passes the filter, or to m_nCount, where further calls do
// nothing. With 5 properties and index 3 alone passing, First stops at 3 and the following call
// ends at 5.
void CQuorbaModelPropertyIteratorImpl::Next() {
  if (m_nCount == 0 || m_nPosition >= m_nCount) return;
  ZQBase* object = m_spCollection ? m_spCollection->Find() : nullptr;
  // The list is read anew; an object whose list shrank ends the walk early.
  const LONG* list = object ? object->GetValidPropertyTypes() : nullptr;
  const long listed = object ? object->GetValidPropertyCount() : 0;
  if (!list) {
    m_nPosition = m_nCount;
    return;
  }
  // Drops the cached class id, so GetCurrentContext works it out again for the new position.
  m_context.m_bValid = false;
  while (++m_nPosition < m_nCount) {
    if (m_nPosition >= listed) {
      m_nPosition = m_nCount;
      return;
    }
    const long id = list[m_nPosition];
    // An empty id list puts no restriction on the class; the flag masks still apply.
    bool listedId = m_propertyIds.empty();
    for (long p : m_propertyIds) listedId = listedId || p == id;
    if (!listedId) continue;
    if (PropertyFlagsPass(CQuorbaProxy::GetPropertyFlags(ZQBase::GetPropertyDataType(id)),
                          m_spCollection->GetMustBeOn(), m_spCollection->GetMustBeOff()))
      return;
  }
}

const CQuorbaModelPropertyIteratorImpl::Context*
CQuorbaModelPropertyIteratorImpl::GetCurrentContext() {
  // The class id is filled in on the first request after a step. The caller gets a pointer to this
  // iterator's own context, which later steps change.
  if (!IsDone() && !m_context.m_bValid) {
    m_context.m_bValid = true;
    ZQBase* object = m_spCollection ? m_spCollection->Find() : nullptr;
    if (object && m_nPosition >= 0 && m_nPosition < object->GetValidPropertyCount())
      m_context.m_propertyClassId = TypeCodeToClassId(object->GetValidPropertyTypes()[m_nPosition]);
  }
  return &m_context;
}

void CQuorbaModelPropertyIteratorImpl::Clone(
    ProxyPtr<UlmecProxy::IModelPropertyIteratorProxy>& copy) {
  // A clone shares the collection but not the position: it is built afresh and needs its own
  // First. Cloning into the pointer that already holds this iterator does nothing.
  if (copy.get() == this) return;
  UlmecProxy::CreateModelPropertyIteratorProxy(copy, m_spCollection.get());
}

}  // namespace QuorbaProxy

namespace UlmecProxy {

void CreateModelPropertyCollectionProxy(ProxyPtr<IModelPropertyCollectionProxy>& out,
                                        IModelObjectProxy* object,
                                        const IProxyConstructorContext* item) {
  auto* c = dynamic_cast<
      const IModelPropertyCollectionProxy::CModelPropertyCollectionProxyConstructorContext*>(item);
  // The class of the object picks the implementation: anything that is not a model object of this
  // provider, null included, gets the metamodel collection.
  if (!dynamic_cast<QuorbaProxy::CQuorbaModelObjectImpl*>(object)) {
    ProxyPtr<QuorbaProxy::CQuorbaMetaPropertyCollectionImpl> collection(
        MakeProxy<QuorbaProxy::CQuorbaMetaPropertyCollectionImpl>(object));
    if (c) collection->Init(c->m_objectId, c->m_classIds, c->m_mustBeOn, c->m_mustBeOff);
    out = collection.get();
    return;
  }
  ProxyPtr<QuorbaProxy::CQuorbaModelPropertyCollectionImpl> collection(
      MakeProxy<QuorbaProxy::CQuorbaModelPropertyCollectionImpl>(object));
  // Without a context of the expected type Init is skipped, so the collection has a session but
  // was given no object id.
  if (c) collection->Init(c->m_objectId, c->m_classIds, c->m_mustBeOn, c->m_mustBeOff);
  out = collection.get();
}

void CreateModelPropertyIteratorProxy(ProxyPtr<IModelPropertyIteratorProxy>& out,
                                      IModelPropertyCollectionProxy* collection) {
  // Makes the same choice as the collection factory, so an iterator is paired with the collection
  // class it can cast to.
  if (dynamic_cast<QuorbaProxy::CQuorbaModelPropertyCollectionImpl*>(collection))
    out = MakeProxy<QuorbaProxy::CQuorbaModelPropertyIteratorImpl>(collection);
  else
    out = MakeProxy<QuorbaProxy::CQuorbaMetaPropertyIteratorImpl>(collection);
}

}  // namespace UlmecProxy
