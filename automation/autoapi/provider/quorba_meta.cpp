// The meta model as a session at level 1 sees it: object types as model
// objects (collection, walk, objects), their meta properties as properties
// and the values of those. Everything here is read only and raises no error:
// what is not found answers the null id, "", 0, false or VT_ERROR.
#include <algorithm>

#include "automation/autoapi/apiobjects/message_text.h"
#include "automation/autoapi/provider/quorba_proxy.h"
#include "platform/com/bstr.h"
#include "procdata/objectapi/meta_model.h"
#include "procdata/objectapi/zq_base.h"

namespace QuorbaProxy {

namespace {

constexpr long kUlvtNull = 0, kUlvtI2 = 1, kUlvtI4 = 2, kUlvtBstr = 11, kUlvtDefault = 17;
constexpr long kMpfReadOnly = 16;

CQuorbaProxy& Root() { return CQuorbaProxy::Instance(); }

UlmecProxy::ISessionProxy* SessionById(std::uint32_t id) {
  return static_cast<UlmecProxy::ISessionProxy*>(Root().FindSession(id));
}

long MetaIdOf(const PtUCId& id) { return static_cast<long>(id.GetGuid().Data1); }

PtUCClassId MetaPropertyClassId(long metaId) { return TypeCodeToClassId(metaId); }

CMetaClass** MetaClasses(long& count) {
  CMetaModel* meta = Root().GetMetaModel();
  count = meta ? meta->GetNumMetaClass() : 0;
  return meta ? meta->GetMetaClassList() : nullptr;
}

const CMetaClass* ClassById(const PtUCClassId& id) {
  long n = 0;
  CMetaClass** classes = MetaClasses(n);
  for (long i = 0; i < n; ++i)
    if (classes[i] && classes[i]->GetClassId() == id &&
        classes[i]->GetClassId().GetNumber() == id.GetNumber())
      return classes[i];
  return nullptr;
}

// The type's first meta property of a meta id, or null.
const CMetaProperty* MetaPropertyOf(const CObjectType* type, long metaId) {
  if (!type) return nullptr;
  CMetaProperty** list = type->GetMetaProperties();
  for (long i = 0; list && i < type->GetNumMetaProperties(); ++i)
    if (list[i] && list[i]->GetMetaId() == metaId) return list[i];
  return nullptr;
}

bool IsDataTypeProperty(const CMetaProperty* p) {
  return p && p->GetPropertyName() == Ulmec::LoadModuleString(Ulmec::kStrDataType);
}

// The data type that decides flags: the described one for "Data Type".
long FlagsTypeOf(const CMetaProperty* p) {
  uProp value = ZQNullValue();
  const long own = p->GetPropertyValue(value);
  const long t = IsDataTypeProperty(p) ? value.lVal : own;
  CQuorbaProxy::ReleaseValue(value, own);
  return t;
}

long FlagsOf(const CMetaProperty* p) {
  return kMpfReadOnly | CQuorbaProxy::GetPropertyFlags(FlagsTypeOf(p));
}

void SetError(VARIANT* out) {
  VariantClear(out);
  out->vt = VT_ERROR;
  out->scode = 0;
}

}  // namespace

PtUCObjectId MetaObjectId(long typeId) { return PtUCObjectId(TypeCodeToClassId(typeId)); }

// --- The object type index -------------------------------------------------------------

void CQuorbaProxy::BuildObjectTypeIndex() {
  if (!m_pMetaModel && m_connection) m_pMetaModel = m_connection->GetMetaModel();
  if (!m_pMetaModel) return;
  CMetaClass** classes = m_pMetaModel->GetMetaClassList();
  for (long c = 0; c < m_pMetaModel->GetNumMetaClass(); ++c) {
    if (!classes[c]) continue;
    CObjectType** types = classes[c]->GetObjectTypes();
    for (long t = 0; t < classes[c]->GetNumObjectTypes(); ++t) {
      if (!types[t]) continue;
      m_objectTypes.emplace(types[t]->GetId(), types[t]);
      CObjectType** props = types[t]->GetPropertyList();
      for (long p = 0; p < types[t]->GetNumProperties(); ++p)
        if (props[p]) m_objectTypes.emplace(props[p]->GetId(), props[p]);
    }
  }
}

CObjectType* CQuorbaProxy::FindObjectType(long typeId) {
  if (m_objectTypes.empty()) BuildObjectTypeIndex();
  auto it = m_objectTypes.find(typeId);
  return it == m_objectTypes.end() ? nullptr : it->second;
}

CObjectType* CQuorbaProxy::FindMetaObject(const PtUCObjectId& id) {
  return FindObjectType(MetaIdOf(id));
}

// --- Meta collection ---------------------------------------------------------------------

long CQuorbaMetaCollectionImpl::Construct(UlmecProxy::IModelObjectCollectionProxy* parent) {
  m_spSession = parent ? SessionById(parent->GetSessionId()) : nullptr;
  return 0;
}

void CQuorbaMetaCollectionImpl::Init(const PtUCObjectId& root, long depth,
                                     std::vector<PtUCClassId> classIds, long mustBeOn,
                                     long mustBeOff) {
  m_rootId = root;
  m_nDepth = depth;
  m_classIds = std::move(classIds);
  m_nMustBeOn = mustBeOn;
  m_nMustBeOff = mustBeOff;
}

std::uint32_t CQuorbaMetaCollectionImpl::GetSessionId() {
  return m_spSession ? m_spSession->GetSessionId() : 0;
}

PtUCObjectId CQuorbaMetaCollectionImpl::Collect(const std::string& name,
                                                const PtUCClassId& classId) {
  const CMetaClass* c = ClassById(classId);
  if (!c) return {};
  CObjectType** types = c->GetObjectTypes();
  for (long i = 0; types && i < c->GetNumObjectTypes(); ++i)
    if (types[i] && types[i]->GetObjectTypeName() == name) return MetaObjectId(types[i]->GetId());
  return {};
}

PtUCClassId CQuorbaMetaCollectionImpl::GetClassIdByName(const std::string& name) {
  long n = 0;
  CMetaClass** classes = MetaClasses(n);
  for (long i = 0; i < n; ++i)
    if (classes[i] && classes[i]->GetClassNameA() == name) return classes[i]->GetClassId();
  return {};
}

std::string CQuorbaMetaCollectionImpl::GetClassName(const PtUCClassId& classId) {
  const CMetaClass* c = ClassById(classId);
  return c ? c->GetClassNameA() : std::string();
}

// --- Meta iterator -----------------------------------------------------------------------

long CQuorbaMetaIteratorImpl::Construct(UlmecProxy::IModelObjectCollectionProxy* collection) {
  m_spCollection = collection;
  if (collection) {
    m_spSession = SessionById(collection->GetSessionId());
    m_nDepth = collection->GetDepth();
    m_classIds = collection->GetClassIds();
  }
  m_context.m_pIterator = this;
  return 0;
}

bool CQuorbaMetaIteratorImpl::Admits(CObjectType* type) const {
  if (m_classIds.empty()) return true;
  const CMetaClass* c = type->GetMetaClass();
  if (!c) return false;
  for (const PtUCClassId& id : m_classIds)
    if (id == c->GetClassId() && id.GetNumber() == c->GetClassId().GetNumber()) return true;
  return false;
}

void CQuorbaMetaIteratorImpl::Expand(CObjectType* type, long level) {
  CObjectType** children = type->GetChildObjects();
  for (long i = type->GetNumChildren() - 1; children && i >= 0; --i)
    if (children[i] && m_visited.emplace(children[i]->GetId(), level).second)
      m_stack.push_back({children[i], level});
  CObjectType** props = type->GetPropertyList();
  for (long i = 0; props && i < type->GetNumProperties(); ++i)
    if (props[i] && m_visited.emplace(props[i]->GetId(), level).second)
      m_stack.push_back({props[i], level});
}

void CQuorbaMetaIteratorImpl::First() {
  m_stack.clear();
  m_bFirst = true;
  m_nDepth = m_spCollection ? m_spCollection->GetDepth() : 0;
  m_visited.clear();
  Advance();
}

void CQuorbaMetaIteratorImpl::Advance() {
  m_context.m_bValid = false;
  m_pCurrent = nullptr;
  // Depths below -1 walk nothing.
  const bool unlimited = m_nDepth == -1;
  if (m_nDepth < -1) {
    m_stack.clear();
    m_bFirst = false;
    return;
  }
  if (m_stack.empty() && m_bFirst) {
    m_bFirst = false;
    CObjectType* root = m_spCollection ? Root().FindMetaObject(m_spCollection->GetRoot()) : nullptr;
    if (root && (unlimited || m_nDepth >= 1)) Expand(root, 1);
  }
  while (!m_stack.empty()) {
    const Pending top = m_stack.back();
    m_stack.pop_back();
    if (unlimited || top.level < m_nDepth) Expand(top.type, top.level + 1);
    if (Admits(top.type)) {
      m_pCurrent = top.type;
      return;
    }
  }
}

long CQuorbaMetaIteratorImpl::CountEntries(CObjectType* type, long level,
                                           std::unordered_map<long, long>& visited,
                                           std::unordered_map<long, long>& descended) const {
  if (m_nDepth != -1 && level > m_nDepth) return 0;
  long n = 0;
  CObjectType** children = type->GetChildObjects();
  for (long i = 0; children && i < type->GetNumChildren(); ++i) {
    CObjectType* child = children[i];
    if (!child) continue;
    if (Admits(child) && visited.emplace(child->GetId(), level).second) ++n;
    // A type already counted below from this level or a nearer one has
    // nothing left to add: everything it reaches is marked.
    auto it = descended.find(child->GetId());
    if (it != descended.end() && it->second <= level) continue;
    descended[child->GetId()] = level;
    n += CountEntries(child, level + 1, visited, descended);
  }
  CObjectType** props = type->GetPropertyList();
  for (long i = 0; props && i < type->GetNumProperties(); ++i)
    if (props[i] && Admits(props[i]) && visited.emplace(props[i]->GetId(), level).second) ++n;
  return n;
}

long CQuorbaMetaIteratorImpl::GetCount() {
  const long depth = m_spCollection ? m_spCollection->GetDepth() : 0;
  if (depth < -1) return 0;
  CObjectType* root = m_spCollection ? Root().FindMetaObject(m_spCollection->GetRoot()) : nullptr;
  if (!root) return 0;
  const long saved = m_nDepth;
  m_nDepth = depth;
  std::unordered_map<long, long> visited, descended;
  const long n = CountEntries(root, 1, visited, descended);
  m_nDepth = saved;
  return n;
}

void CQuorbaMetaIteratorImpl::Clone(ProxyPtr<UlmecProxy::IModelObjectIteratorProxy>& copy) {
  if (copy.get() == this) return;
  UlmecProxy::CreateModelObjectIteratorProxy(copy, m_spCollection.get());
}

const CQuorbaMetaIteratorImpl::Context* CQuorbaMetaIteratorImpl::GetCurrentContext() {
  if (m_pCurrent && !m_context.m_bValid) {
    m_context.m_objectId = MetaObjectId(m_pCurrent->GetId());
    m_context.m_bValid = true;
  }
  return &m_context;
}

// --- Meta object -------------------------------------------------------------------------

long CQuorbaMetaObjectImpl::Construct(UlmecProxy::IModelObjectCollectionProxy* collection) {
  if (collection) {
    m_spSession = SessionById(collection->GetSessionId());
    m_contextId = collection->GetRoot();
  }
  return 0;
}

PtUCClassId CQuorbaMetaObjectImpl::GetClassId() {
  CObjectType* type = Root().FindMetaObject(m_objectId);
  return type && type->GetMetaClass() ? type->GetMetaClass()->GetClassId() : PtUCClassId();
}

std::string CQuorbaMetaObjectImpl::GetClassName() {
  CObjectType* type = Root().FindMetaObject(m_objectId);
  return type && type->GetMetaClass() ? type->GetMetaClass()->GetClassNameA() : std::string();
}

std::string CQuorbaMetaObjectImpl::GetName() {
  CObjectType* type = Root().FindMetaObject(m_objectId);
  return type ? type->GetObjectTypeName() : std::string();
}

bool CQuorbaMetaObjectImpl::IsValid() { return Root().FindMetaObject(m_objectId) != nullptr; }

// --- Meta property base ------------------------------------------------------------------

void CQuorbaMetaProperty::Resolve() {
  m_pMetaProperty = MetaPropertyOf(Root().FindMetaObject(m_objectId), MetaIdOf(m_classId));
}

long CQuorbaMetaProperty::GetCount() { return CQuorbaProxy::GetMetaValueCount(m_pMetaProperty); }

std::string CQuorbaMetaProperty::GetName() {
  return m_pMetaProperty ? m_pMetaProperty->GetPropertyName() : std::string();
}

bool CQuorbaMetaProperty::DescribesDataType() const { return IsDataTypeProperty(m_pMetaProperty); }

long CQuorbaMetaProperty::OwnDataType() const {
  if (!m_pMetaProperty) return 0;
  uProp value = ZQNullValue();
  const long t = m_pMetaProperty->GetPropertyValue(value);
  CQuorbaProxy::ReleaseValue(value, t);
  return t;
}

long CQuorbaMetaProperty::EffectiveDataType() const {
  return m_pMetaProperty ? FlagsTypeOf(m_pMetaProperty) : 0;
}

long CQuorbaMetaProperty::GetValueType(const VARIANT& valueId) const {
  if (!m_pMetaProperty) return kUlvtDefault;
  return CQuorbaProxy::GetNativeValueType(OwnDataType(), valueId);
}

void CQuorbaMetaProperty::GetValue(long valueType, const VARIANT& valueId, VARIANT* out) {
  if (!m_pMetaProperty) return SetError(out);
  if (valueType == kUlvtDefault || valueType == GetValueType(valueId)) {
    CQuorbaProxy::ReadMetaPropertyValue(m_pMetaProperty, valueId, out);
    return;
  }
  if (valueType != kUlvtBstr) return SetError(out);
  pm::com::Variant native;
  CQuorbaProxy::ReadMetaPropertyValue(m_pMetaProperty, valueId, &native);
  VariantClear(out);
  if (DescribesDataType()) {
    const long described = EffectiveDataType();
    if (valueId.vt != VT_EMPTY && GetCount() != 1) {
      pm::com::Variant text = CQuorbaProxy::ConvertValueId(described, valueId, kUlvtBstr);
      text.Detach(out);
      return;
    }
    const char* name = ZQBase::GetDataTypeAsText(described);
    out->vt = VT_BSTR;
    out->bstrVal = pm::com::TextToBstr(name ? name : "");
    return;
  }
  if (FAILED(native.ChangeType(VT_BSTR))) return SetError(out);
  native.Detach(out);
}

// --- Meta property collection ------------------------------------------------------------

long CQuorbaMetaPropertyCollectionImpl::Construct(UlmecProxy::IModelObjectProxy* object) {
  auto* o = dynamic_cast<CQuorbaMetaObjectImpl*>(object);
  m_spSession = o ? SessionById(o->GetSessionId()) : nullptr;
  return 0;
}

void CQuorbaMetaPropertyCollectionImpl::Init(const PtUCObjectId& objectId,
                                             std::vector<PtUCClassId> classIds, long mustBeOn,
                                             long mustBeOff) {
  m_objectId = objectId;
  m_classIds = std::move(classIds);
  m_nMustBeOn = mustBeOn;
  m_nMustBeOff = mustBeOff;
}

bool CQuorbaMetaPropertyCollectionImpl::HasProperty(const PtUCClassId& classId, long, long) {
  return MetaPropertyOf(Root().FindMetaObject(m_objectId), MetaIdOf(classId)) != nullptr;
}

PtUCClassId CQuorbaMetaPropertyCollectionImpl::GetClassIdByName(const std::string& name) {
  const CObjectType* type = Root().FindMetaObject(m_objectId);
  CMetaProperty** list = type ? type->GetMetaProperties() : nullptr;
  for (long i = 0; list && i < type->GetNumMetaProperties(); ++i)
    if (list[i] && list[i]->GetPropertyName() == name)
      return MetaPropertyClassId(list[i]->GetMetaId());
  return {};
}

std::string CQuorbaMetaPropertyCollectionImpl::GetClassName(const PtUCClassId& classId) {
  const CMetaProperty* p = MetaPropertyOf(Root().FindMetaObject(m_objectId), MetaIdOf(classId));
  return p ? p->GetPropertyName() : std::string();
}

// --- Meta property iterator --------------------------------------------------------------

long CQuorbaMetaPropertyIteratorImpl::Construct(
    UlmecProxy::IModelPropertyCollectionProxy* collection) {
  m_spCollection = dynamic_cast<CQuorbaMetaPropertyCollectionImpl*>(collection);
  m_context.m_pIterator = this;
  if (!m_spCollection) return 0;
  m_spSession = SessionById(m_spCollection->GetSessionId());
  for (const PtUCClassId& id : m_spCollection->GetClassIds()) m_metaIds.push_back(MetaIdOf(id));
  const CObjectType* type = Root().FindMetaObject(m_spCollection->GetObjectId());
  m_nCount = type ? type->GetNumMetaProperties() : 0;
  m_nIndex = 0;
  m_context.m_objectId = m_spCollection->GetObjectId();
  return 0;
}

void CQuorbaMetaPropertyIteratorImpl::First() {
  m_nIndex = -1;
  Next();
}

void CQuorbaMetaPropertyIteratorImpl::Next() {
  m_context.m_bValid = false;
  const CObjectType* type =
      m_spCollection ? Root().FindMetaObject(m_spCollection->GetObjectId()) : nullptr;
  CMetaProperty** list = type ? type->GetMetaProperties() : nullptr;
  const long listed = type ? type->GetNumMetaProperties() : 0;
  while (m_nIndex < m_nCount) {
    ++m_nIndex;
    if (m_nIndex >= m_nCount) break;
    if (m_nIndex >= listed || !list[m_nIndex]) continue;
    const CMetaProperty* p = list[m_nIndex];
    if (!m_metaIds.empty() &&
        std::find(m_metaIds.begin(), m_metaIds.end(), p->GetMetaId()) == m_metaIds.end())
      continue;
    const long flags = FlagsOf(p);
    if (PropertyFlagsPass(flags, m_spCollection->GetMustBeOn(), m_spCollection->GetMustBeOff()))
      break;
  }
}

const CQuorbaMetaPropertyIteratorImpl::Context*
CQuorbaMetaPropertyIteratorImpl::GetCurrentContext() {
  if (!IsDone() && !m_context.m_bValid) {
    const CObjectType* type = Root().FindMetaObject(m_context.m_objectId);
    const CMetaProperty* p = type && m_nIndex < type->GetNumMetaProperties()
                                 ? type->GetMetaProperties()[m_nIndex]
                                 : nullptr;
    m_context.m_propertyClassId = p ? MetaPropertyClassId(p->GetMetaId()) : PtUCClassId();
    m_context.m_bValid = true;
  }
  return &m_context;
}

void CQuorbaMetaPropertyIteratorImpl::Clone(
    ProxyPtr<UlmecProxy::IModelPropertyIteratorProxy>& copy) {
  if (copy.get() == this) return;
  UlmecProxy::CreateModelPropertyIteratorProxy(copy, m_spCollection.get());
}

// --- Meta property -----------------------------------------------------------------------

long CQuorbaMetaPropertyImpl::Construct(UlmecProxy::IModelPropertyCollectionProxy* collection) {
  auto* c = dynamic_cast<CQuorbaMetaPropertyCollectionImpl*>(collection);
  m_spSession = c ? SessionById(c->GetSessionId()) : nullptr;
  return 0;
}

void CQuorbaMetaPropertyImpl::Init(const PtUCObjectId& objectId, const PtUCClassId& classId) {
  m_objectId = objectId;
  m_classId = classId;
  m_nFlags = 0;
  Resolve();
  if (m_pMetaProperty) m_nFlags = FlagsOf(m_pMetaProperty);
}

std::string CQuorbaMetaPropertyImpl::FormatAsString() {
  pm::com::Variant text;
  VARIANT none;
  VariantInit(&none);
  CQuorbaMetaProperty::GetValue(kUlvtBstr, none, &text);
  return text.vt == VT_BSTR ? pm::com::BstrToText(text.bstrVal) : std::string();
}

// --- Meta property values ----------------------------------------------------------------

long CQuorbaMetaPropertyValueCollectionImpl::Construct(UlmecProxy::IModelPropertyProxy* property) {
  auto* p = dynamic_cast<CQuorbaMetaPropertyImpl*>(property);
  m_spSession = p ? SessionById(p->GetSessionId()) : nullptr;
  return 0;
}

std::string CQuorbaMetaPropertyValueCollectionImpl::GetPropertyClassName() {
  const CMetaProperty* p = MetaPropertyOf(Root().FindMetaObject(m_objectId), MetaIdOf(m_classId));
  return p ? p->GetPropertyName() : std::string();
}

long CQuorbaMetaPropertyValueIteratorImpl::Construct(
    UlmecProxy::IModelPropertyValueCollectionProxy* collection) {
  m_spCollection = dynamic_cast<CQuorbaMetaPropertyValueCollectionImpl*>(collection);
  m_currentId.vt = VT_ERROR;
  m_currentId.scode = 0;
  m_context.m_pIterator = this;
  if (!m_spCollection) return 0;
  m_spSession = SessionById(m_spCollection->GetSessionId());
  m_context.m_objectId = m_spCollection->GetObjectId();
  m_context.m_propertyClassId = m_spCollection->GetPropertyClassId();
  const CObjectType* type = Root().FindMetaObject(m_spCollection->GetObjectId());
  m_nCount = type ? CQuorbaProxy::GetMetaValueCount(
                        MetaPropertyOf(type, MetaIdOf(m_spCollection->GetPropertyClassId())))
                  : 0;
  return 0;
}

void CQuorbaMetaPropertyValueIteratorImpl::First() {
  VariantClear(&m_currentId);
  m_currentId.vt = VT_I4;
  m_currentId.lVal = -1;
  Next();
}

void CQuorbaMetaPropertyValueIteratorImpl::Next() {
  m_context.m_bValid = false;
  if (m_currentId.vt == VT_I4) ++m_currentId.lVal;
}

const CQuorbaMetaPropertyValueIteratorImpl::Context*
CQuorbaMetaPropertyValueIteratorImpl::GetCurrentContext() {
  if (!IsDone() && !m_context.m_bValid) {
    m_context.m_valueId = m_currentId;
    m_context.m_bValid = true;
  }
  return &m_context;
}

void CQuorbaMetaPropertyValueIteratorImpl::Clone(
    ProxyPtr<UlmecProxy::IModelPropertyValueIteratorProxy>& copy) {
  if (copy.get() == this) return;
  UlmecProxy::CreateModelPropertyValueIteratorProxy(copy, m_spCollection.get());
}

long CQuorbaMetaPropertyValueImpl::Construct(
    UlmecProxy::IModelPropertyValueCollectionProxy* collection) {
  auto* c = dynamic_cast<CQuorbaMetaPropertyValueCollectionImpl*>(collection);
  m_spSession = c ? SessionById(c->GetSessionId()) : nullptr;
  return 0;
}

void CQuorbaMetaPropertyValueImpl::Init(const PtUCObjectId& objectId, const PtUCClassId& classId,
                                        const VARIANT& valueId) {
  m_objectId = objectId;
  m_classId = classId;
  m_valueId = pm::com::Variant(valueId);
  Resolve();
}

void CQuorbaMetaPropertyValueImpl::GetValueId(long valueType, VARIANT* valueId) {
  VariantClear(valueId);
  if (GetCount() <= 1 || !m_pMetaProperty) return;
  if (valueType != kUlvtDefault && valueType != kUlvtI2 && valueType != kUlvtI4 &&
      valueType != kUlvtBstr)
    return;
  pm::com::Variant converted =
      CQuorbaProxy::ConvertValueId(EffectiveDataType(), m_valueId, valueType);
  converted.Detach(valueId);
}

long CQuorbaMetaPropertyValueImpl::GetValueType() {
  VARIANT none;
  VariantInit(&none);
  return CQuorbaMetaProperty::GetValueType(none);
}

long CQuorbaMetaPropertyValueImpl::GetValueIdType() {
  if (!m_pMetaProperty) return kUlvtNull;
  const long own = OwnDataType();
  if (own == DataType::DT_LPLOGFONT || own == DataType::DT_sDate || own == DataType::DT_POINT ||
      own == DataType::DT_RECT)
    return kUlvtBstr;
  return GetCount() > 1 ? kUlvtI4 : kUlvtNull;
}

std::vector<long> CQuorbaMetaPropertyValueImpl::GetSupportedValueTypes() {
  const long own = GetValueType();
  if (own == kUlvtBstr) return {own};
  return {own, kUlvtBstr};
}

}  // namespace QuorbaProxy
