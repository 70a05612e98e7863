// The provider's model object collections, the object walk and model
// objects, and the object-type index of the meta model.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <set>

#include "automation/autoapi/apiobjects/arguments.h"
#include "automation/autoapi/apiobjects/message_text.h"
#include "automation/autoapi/apiobjects/ulmec_codes.h"
#include "automation/autoapi/provider/quorba_proxy.h"
#include "automation/autoapi/provider/unattended_boxes.h"
#include "platform/core/services.h"
#include "procdata/core/fonts.h"
#include "procdata/objectapi/meta_model.h"
#include "procdata/objectapi/zq_arrow.h"
#include "procdata/objectapi/zq_base.h"
#include "procdata/objectapi/zq_cost.h"
#include "procdata/objectapi/zq_diagram.h"
#include "procdata/objectapi/zq_model.h"
#include "procdata/objectapi/zq_nodetree.h"
#include "procdata/objectapi/zq_property_ids.h"
#include "procdata/objectapi/zq_resources.h"
#include "procdata/objectapi/zq_roles.h"
#include "procdata/objectapi/zq_tevro.h"
#include "procdata/objectapi/zq_tree.h"
#include "procdata/objectapi/zq_udp.h"
#include "procdata/objectapi/zq_udp_values.h"
#include "procdata/objectapi/zq_vocabulary.h"

namespace QuorbaProxy {

namespace {

constexpr long kMofPersistenceUnit = 1;
constexpr long kMofUserDefined = 2;
constexpr long kMofRoot = 4;

CQuorbaProxy& Root() { return CQuorbaProxy::Instance(); }

CQuorbaSessionImpl* SessionOf(const ProxyPtr<UlmecProxy::ISessionProxy>& session) {
  return dynamic_cast<CQuorbaSessionImpl*>(session.get());
}

// The session of a collection of this provider, by its id.
CQuorbaSessionImpl* SessionOfCollection(UlmecProxy::IModelObjectCollectionProxy* parent) {
  auto* collection = dynamic_cast<CQuorbaModelObjectCollectionImpl*>(parent);
  return collection ? Root().FindSession(collection->GetSessionId()) : nullptr;
}

ZQBase* FindInSession(CQuorbaSessionImpl* session, const PtUCObjectId& id) {
  return session ? Root().FindObject(session->GetUnitTag(), id) : nullptr;
}

std::string ObjectIdText(const PtUCObjectId& id) {
  BSTR text = Ulmec::ObjectIdToText(id);
  std::string out = pm::com::BstrToText(text);
  SysFreeString(text);
  return out;
}

// A script runs unattended: refusals are returned as errors, never shown.
[[noreturn]] void ThrowNoTransaction() {
  ThrowProxyError(UlmecProxy::ProxyError(2027, Ulmec::ULMEC_E_SS_TRANSACTION, {}));
}

// The name a message gives an object: its Name, else its NameCopy (the
// role dictionary's entries and bitmaps keep their names there).
std::string DisplayName(ZQBase* object) {
  std::string name = CQuorbaProxy::ReadName(object);
  if (!name.empty()) return name;
  pm::com::Variant copy;
  VARIANT none;
  VariantInit(&none);
  if (CQuorbaProxy::ReadProperty(object, 148, none, &copy) && copy.vt == VT_BSTR)
    name = pm::com::BstrToText(copy.bstrVal);
  return name;
}

// A dictionary entry (cost centre, entity, entity attribute, role, role
// group, resource, their association) or a font or bitmap that another
// object still refers to is not removed: the record would be freed under
// that reference. The script is told which object uses it.
// The object of the model's own list (an activity, a referent, a data
// store) that shows the arrow by name: the record borrows the arrow's name.
ZQBase* ShowerOfArrow(ZQModel* model, ZQBase* arrow) {
  for (ZQBase* child : model ? model->GetChildArray() : std::vector<ZQBase*>{}) {
    if (!child || child->ToDelete() || child == arrow) continue;
    uProp value = ZQNullValue();
    DWORD flags = 0;
    if (child->GetProperty(ZQProperty::kArrowRef, value, flags) && flags != PROP_REMOVED &&
        value.pRef == arrow)
      return child;
  }
  return nullptr;
}

void RefuseWhileUsed(ZQBase* object, const PtUCObjectId& id) {
  const ZQClassId code = object->GetObjectType();
  static constexpr ZQClassId kGuarded[] = {
      ZQCostCenter::kClassId, ZQTevroAttribute::kClassId, ZQTevroEntity::kClassId,
      ZQFont::kClassId,       ZQBitmap::kClassId,         ZQRoleGroup::kClassId,
      ZQRole::kClassId,       ZQResource::kClassId,       ZQRRGAssociation::kClassId};
  const bool arrow = code == ZQArrow::kClassId;
  const bool chart = code == ZQOrgChartRow::kClassId || code == ZQOrgChartBox::kClassId;
  if (!arrow && !chart &&
      std::find(std::begin(kGuarded), std::end(kGuarded), code) == std::end(kGuarded))
    return;
  ZQModel* model = object->GetModel();
  // An arrow is used by the referents that show it (its labels and
  // segments go with it); a row or box of an organization chart by the
  // boxes in the row or below the box, which the editor would remove with
  // it only when asked; a dictionary entry by anything that names it.
  ZQBase* user = arrow   ? ShowerOfArrow(model, object)
                 : chart ? ZQOrgChartUserOf(object)
                         : ZQFindUserOf(model, object);
  // A font is also used by the pages' and the model's own font settings,
  // which are no objects: the model is then its user.
  sModel* m = model ? model->GetXVModel() : nullptr;
  if (!user && code == ZQFont::kClassId && m && object->GetKey() >= 0 &&
      is_fnt_used(m, object->GetKey()) > 0)
    user = model;
  if (!user) return;
  std::string userName = DisplayName(user);
  // An object without a name of its own (an activity cost, an association)
  // is named by its owner.
  if (userName.empty() && user->GetOwner()) userName = DisplayName(user->GetOwner());
  const char* className = ZQBase::GetObjectClassName(code);
  const char* userClass = ZQBase::GetObjectClassName(user->GetObjectType());
  ThrowProxyError(UlmecProxy::ProxyError(
      2138, Ulmec::ULMEC_TEVRO_REMOVE_TYPE,
      {DisplayName(object), className ? className : "", ObjectIdText(id), userName,
       userClass ? userClass : "", ObjectIdText(OriginIdOf(user))}));
}

// The flags of every object of a tree, and their restoration: a removal
// that is refused part way leaves no object marked.
struct FlagAccess : ZQBase {
  static DWORD ZQBase::*Flags() { return &FlagAccess::m_dwFlags; }
};

std::vector<std::pair<ZQBase*, DWORD>> FlagsOfTree(ZQBase* top) {
  std::vector<std::pair<ZQBase*, DWORD>> out;
  std::vector<ZQBase*> walk{top};
  while (!walk.empty()) {
    ZQBase* object = walk.back();
    walk.pop_back();
    if (!object) continue;
    out.emplace_back(object, object->GetFlags());
    if (auto* children = dynamic_cast<ZQChildren*>(object))
      for (ZQBase* child : children->GetChildArray()) walk.push_back(child);
  }
  return out;
}

void RestoreFlags(const std::vector<std::pair<ZQBase*, DWORD>>& flags) {
  for (const auto& [object, value] : flags) object->*FlagAccess::Flags() = value;
}

// The first object below `top` that its class kept when the removal marked
// the tree: the marking passes every object below, and one that refuses is
// left unmarked.
ZQBase* FirstKeptBelow(ZQBase* top) {
  std::vector<ZQBase*> walk;
  if (auto* children = dynamic_cast<ZQChildren*>(top))
    walk.assign(children->GetChildArray().begin(), children->GetChildArray().end());
  while (!walk.empty()) {
    ZQBase* object = walk.back();
    walk.pop_back();
    if (!object) continue;
    if (!object->ToDelete()) return object;
    if (auto* children = dynamic_cast<ZQChildren*>(object))
      for (ZQBase* child : children->GetChildArray()) walk.push_back(child);
  }
  return nullptr;
}

}  // namespace

PtUCClassId TypeCodeToClassId(long code) {
  GUID guid{};
  guid.Data1 = static_cast<std::uint32_t>(code);
  return PtUCClassId(PtUCId(reinterpret_cast<const BYTE*>(&guid), 0));
}

long ClassIdToTypeCode(const PtUCId& id) { return static_cast<long>(id.GetGuid().Data1); }

PtUCClassId TypeCodeToClassId(ZQClassId code) { return TypeCodeToClassId(NumberOf(code)); }

ZQClassId ObjectClassOf(const PtUCId& id) { return ZQClassIdOfNumber(ClassIdToTypeCode(id)); }

PtUCObjectId OriginIdOf(ZQBase* object) {
  if (!object) return {};
  VARIANT scratch;
  VariantInit(&scratch);
  object->GetZQID(scratch);
  VariantClear(&scratch);
  return object->GetOriginId() ? *object->GetOriginId() : PtUCObjectId();
}

long CQuorbaProxy::GetObjectFlags(ZQBase* object) {
  if (!object) return 0;
  switch (object->GetObjectType()) {
    case ZQUDPCategory::kClassId:
    case ZQUDPDefinition::kClassId:
    case ZQUDPInstance::kClassId:
    case ZQUDPValue::kClassId:
      return kMofUserDefined;
    case ZQModel::kClassId:
      return kMofPersistenceUnit | kMofRoot;
    default:
      return 0;
  }
}

// --- Model object collection ------------------------------------------------------------

long CQuorbaModelObjectCollection::Construct(UlmecProxy::IModelObjectCollectionProxy* parent) {
  m_spSession = static_cast<UlmecProxy::ISessionProxy*>(SessionOfCollection(parent));
  return 0;
}

void CQuorbaModelObjectCollection::Init(const PtUCObjectId& root, long depth,
                                        std::vector<PtUCClassId> classIds, long mustBeOn,
                                        long mustBeOff) {
  m_rootId = root;
  m_nDepth = depth;
  m_classIds = std::move(classIds);
  m_nMustBeOn = mustBeOn;
  m_nMustBeOff = mustBeOff;
}

CQuorbaSessionImpl* CQuorbaModelObjectCollection::GetSession() const {
  return SessionOf(m_spSession);
}

std::uint32_t CQuorbaModelObjectCollection::GetSessionId() {
  return m_spSession ? m_spSession->GetSessionId() : 0;
}

ZQBase* CQuorbaModelObjectCollection::FindRoot() const {
  return FindInSession(GetSession(), m_rootId);
}

std::string CQuorbaModelObjectCollection::GetClassName(const PtUCClassId& classId) {
  const ZQClassId code = ObjectClassOf(classId);
  if (code == ZQClassId{} || !FindRoot()) return {};
  const char* name = ZQBase::GetObjectClassName(code);
  return name ? name : "";
}

bool CQuorbaModelObjectCollection::IsValidClass(const PtUCClassId& classId) {
  return !GetClassName(classId).empty();
}

PtUCClassId CQuorbaModelObjectCollection::GetClassIdByName(const std::string& name) {
  if (!FindRoot()) return {};
  for (ZQClassId code : ZQVocabulary::m_nValidObjTypes) {
    const char* candidate = ZQBase::GetObjectClassName(code);
    if (candidate && name == candidate) return TypeCodeToClassId(code);
  }
  return {};
}

PtUCObjectId CQuorbaModelObjectCollection::Collect(const std::string& name,
                                                   const PtUCClassId& classId) {
  if (!IsValidClass(classId)) return {};
  if (!m_classIds.empty()) {
    bool listed = false;
    for (const PtUCClassId& id : m_classIds) listed = listed || id == classId;
    if (!listed) return {};
  }
  ProxyPtr<CQuorbaModelObjectCollection> scope(MakeProxy<CQuorbaModelObjectCollection>(
      static_cast<UlmecProxy::IModelObjectCollectionProxy*>(this)));
  scope->Init(GetRoot(), GetDepth(), {classId}, GetMustBeOn(), GetMustBeOff());
  ProxyPtr<CQuorbaObjectIteratorImpl> walk(MakeProxy<CQuorbaObjectIteratorImpl>(
      static_cast<UlmecProxy::IModelObjectCollectionProxy*>(scope.get())));
  for (walk->First(); !walk->IsDone(); walk->Next()) {
    ZQBase* object = walk->GetCurrentObject();
    if (object && CQuorbaProxy::ReadName(object) == name)
      return walk->GetCurrentContext()->m_objectId;
  }
  return {};
}

PtUCObjectId CQuorbaModelObjectCollection::AddObject(const PtUCClassId& classId,
                                                     const PtUCObjectId& requested) {
  CQuorbaSessionImpl* session = GetSession();
  if (!session || !session->IsInTransaction())
    ThrowProxyError(UlmecProxy::ProxyError(2027, Ulmec::ULMEC_E_SS_TRANSACTION, {}));
  const ZQClassId code = ObjectClassOf(classId);
  ZQBase* root = FindRoot();
  // A collection whose root was removed (or never was) has nothing to add
  // under: the script is told which object is missing.
  if (!root && m_rootId != PtUCObjectId()) {
    const char* name = ZQBase::GetObjectClassName(code);
    ThrowProxyError(UlmecProxy::ProxyError(2172, Ulmec::ULMEC_E_MOC_ID,
                                           {name ? name : "", ObjectIdText(m_rootId)}));
  }
  if (root) {
    const ZQClassId rootCode = root->GetObjectType();
    CObjectType* type = Root().FindObjectType(NumberOf(rootCode));
    bool allowed = false;
    if (type) {
      const std::string idName = Ulmec::LoadModuleString(Ulmec::kStrId);
      CObjectType** children = type->GetChildObjects();
      for (long c = 0; c < type->GetNumChildren() && !allowed; ++c) {
        if (!children[c]) continue;
        CMetaProperty** metas = children[c]->GetMetaProperties();
        for (long m = 0; m < children[c]->GetNumMetaProperties(); ++m) {
          if (!metas[m] || metas[m]->GetPropertyName() != idName) continue;
          uProp value{};
          metas[m]->GetPropertyValue(value);
          allowed = value.lVal == NumberOf(code);
          break;
        }
      }
    }
    if (!allowed) {
      const char* child = ZQBase::GetObjectClassName(code);
      const char* parent = ZQBase::GetObjectClassName(rootCode);
      ThrowProxyError(UlmecProxy::ProxyError(2029, Ulmec::ULMEC_TEVRO_CLASS1,
                                             {child ? child : "", parent ? parent : ""}));
    }
  }
  // The model has one palette, which it keeps: a second would be merged
  // into it at the commit and never be made.
  if (root && code == ZQPalette::kClassId)
    if (auto* owner = dynamic_cast<ZQChildren*>(root))
      for (ZQBase* child : owner->GetChildArray())
        if (child && !child->ToDelete() && child->GetObjectType() == ZQPalette::kClassId) {
          const char* name = ZQBase::GetObjectClassName(code);
          ThrowProxyError(
              UlmecProxy::ProxyError(2044, Ulmec::ULMEC_TEVRO_CLASS1, {name ? name : ""}));
        }
  // An id is one object's: an add given the id of an object the model has
  // (or had until a removal in this transaction) is refused.
  if (requested != PtUCObjectId())
    if (ZQBase* holder = CQuorbaProxy::Instance().FindObject(session->GetUnitTag(), requested)) {
      const char* name = ZQBase::GetObjectClassName(holder->GetObjectType());
      ThrowProxyError(
          UlmecProxy::ProxyError(2154, Ulmec::ULMEC_TEVRO_CLASS1,
                                 {ObjectIdText(requested), DisplayName(holder), name ? name : ""}));
    }
  ScriptBoxes boxes;
  ZQBase* made = CreateZQObject(root, code, requested);
  if (!made) return {};
  const PtUCObjectId id = OriginIdOf(made);
  session->NoteAdded(id, code);
  return id;
}

bool CQuorbaModelObjectCollection::DeleteObject(const PtUCObjectId& id) {
  CQuorbaSessionImpl* session = GetSession();
  if (!session || !session->IsInTransaction()) ThrowNoTransaction();
  ZQBase* object = FindInSession(session, id);
  // An unknown id, or an object already removed, is the script's error.
  if (!object)
    ThrowProxyError(UlmecProxy::ProxyError(1101, Ulmec::ULMEC_E_MOC_ID, {ObjectIdText(id)}));
  RefuseWhileUsed(object, id);
  // A page keeps its borders: the commit would draw a removed one anew.
  if (object->GetObjectType() == ZQBorder::kClassId)
    ThrowProxyError(UlmecProxy::ProxyError(2041, Ulmec::ULMEC_TEVRO_REMOVE_TYPE,
                                           {DisplayName(object), "ZQBorder", ObjectIdText(id)}));
  ScriptBoxes boxes;
  // An object the model cannot do without (the model itself, its context
  // diagram and the activity at its top, its palette and colors) stays, and
  // the script is told which and why. Its class decides; a refusal below
  // the object (a color of a palette, the top activity's page) refuses the
  // whole removal, and whatever the marking touched is put back as it was.
  ZQModel* model = object->GetModel();
  const std::vector<std::pair<ZQBase*, DWORD>> before = FlagsOfTree(model ? model : object);
  std::set<ZQBase*> goingBefore;
  for (const auto& entry : before)
    if (entry.first->GetObjectType() == ZQDiagram::kClassId && entry.first->ToDelete())
      goingBefore.insert(entry.first);
  ZQBase* refused = object->DeleteThisObject(TRUE) ? FirstKeptBelow(object) : object;
  if (refused) {
    RestoreFlags(before);
    const char* className = ZQBase::GetObjectClassName(refused->GetObjectType());
    ThrowProxyError(UlmecProxy::ProxyError(
        2041, Ulmec::ULMEC_TEVRO_REMOVE_TYPE,
        {DisplayName(refused), className ? className : "", ObjectIdText(OriginIdOf(refused))}));
  }
  // A page goes only when the script asks for it by name: a removal that
  // would take a page with it (an activity's decomposition, or a page below
  // one removed) is refused naming the page, which the script removes first.
  // A page kept whose box goes would be left an orphan, which the commit
  // could only delete by asking: refused the same way.
  const auto decomposed = [](ZQBase* page) {
    uProp v = ZQNullValue();
    DWORD f = 0;
    if (!page->GetProperty(ZQProperty::kDecompositionOfRef, v, f) || f == PROP_REMOVED)
      return static_cast<ZQBase*>(nullptr);
    return static_cast<ZQBase*>(v.pRef);
  };
  for (const auto& entry : before) {
    ZQBase* page = entry.first;
    if (page == object || page->GetObjectType() != ZQDiagram::kClassId || goingBefore.count(page))
      continue;
    ZQBase* box = page->ToDelete() ? nullptr : decomposed(page);
    if (!page->ToDelete() && !(box && box->ToDelete())) continue;
    RestoreFlags(before);
    const char* className = ZQBase::GetObjectClassName(object->GetObjectType());
    ThrowProxyError(
        UlmecProxy::ProxyError(2173, Ulmec::ULMEC_TEVRO_REMOVE_TYPE,
                               {DisplayName(object), className ? className : "", ObjectIdText(id),
                                DisplayName(page), ObjectIdText(OriginIdOf(page))}));
  }
  session->NoteRemoved(id);
  return true;
}

// --- Object iterator --------------------------------------------------------------------

long CQuorbaObjectIteratorImpl::Construct(UlmecProxy::IModelObjectCollectionProxy* collection) {
  m_spCollection = dynamic_cast<CQuorbaModelObjectCollection*>(collection);
  m_spSession = static_cast<UlmecProxy::ISessionProxy*>(SessionOfCollection(collection));
  if (m_spCollection) {
    m_nDepth = m_spCollection->GetDepth();
    for (const PtUCClassId& id : m_spCollection->GetClassIds())
      m_typeCodes.push_back(ObjectClassOf(id));
  }
  m_context.m_pIterator = this;
  return 0;
}

ZQBase* CQuorbaObjectIteratorImpl::FindRoot() const {
  return m_spCollection ? FindInSession(SessionOf(m_spSession), m_spCollection->GetRoot())
                        : nullptr;
}

bool CQuorbaObjectIteratorImpl::StillWalking() {
  if (!m_pCurrent && m_stack.empty()) return false;
  CQuorbaSessionImpl* session = SessionOf(m_spSession);
  if (session && Root().GetModelStamp(session->GetUnitTag()) == m_stamp) return true;
  // The tree the pending entries point into was replaced or freed.
  m_stack.clear();
  m_pCurrent = nullptr;
  return false;
}

bool CQuorbaObjectIteratorImpl::HasType(ZQBase* object) const {
  if (m_typeCodes.empty()) return true;
  const ZQClassId code = object->GetObjectType();
  for (ZQClassId c : m_typeCodes)
    if (c == code) return true;
  return false;
}

bool CQuorbaObjectIteratorImpl::Passes(ZQBase* object) const {
  if (!HasType(object)) return false;
  const long flags = CQuorbaProxy::GetObjectFlags(object);
  const long on = m_spCollection->GetMustBeOn();
  const long off = m_spCollection->GetMustBeOff();
  if (on != 0 && (flags & on) == 0) return false;
  if (off != 0 && (flags & off) != 0) return false;
  return true;
}

void CQuorbaObjectIteratorImpl::Expand(ZQBase* object, long distance) {
  auto* children = dynamic_cast<ZQChildren*>(object);
  if (!children || (m_nDepth >= 0 && distance >= m_nDepth)) return;
  std::vector<ZQBase*>& list = children->GetChildArray();
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    // Objects removed in the open transaction are no longer walked.
    if (!*it || (*it)->ToDelete()) continue;
    OriginIdOf(*it);
    m_stack.push_back({*it, distance + 1});
  }
}

void CQuorbaObjectIteratorImpl::Advance() {
  if (m_bStart) {
    m_bStart = false;
    CQuorbaSessionImpl* session = SessionOf(m_spSession);
    m_stamp = session ? Root().GetModelStamp(session->GetUnitTag()) : 0;
    // Depths below -1 walk nothing.
    if (m_nDepth >= -1) Expand(FindRoot(), 0);
  }
  m_pCurrent = nullptr;
  m_context.m_bValid = false;
  while (!m_stack.empty()) {
    const Pending top = m_stack.back();
    m_stack.pop_back();
    Expand(top.object, top.distance);
    if (Passes(top.object)) {
      m_pCurrent = top.object;
      return;
    }
  }
}

void CQuorbaObjectIteratorImpl::First() {
  m_stack.clear();
  m_pCurrent = nullptr;
  m_bStart = true;
  if (!m_spCollection) return;
  m_nDepth = m_spCollection->GetDepth();
  Advance();
}

void CQuorbaObjectIteratorImpl::Next() {
  if (StillWalking()) Advance();
}

bool CQuorbaObjectIteratorImpl::IsDone() { return !StillWalking() || !m_pCurrent; }

ZQBase* CQuorbaObjectIteratorImpl::GetCurrentObject() {
  return StillWalking() ? m_pCurrent : nullptr;
}

const CQuorbaObjectIteratorImpl::Context* CQuorbaObjectIteratorImpl::GetCurrentContext() {
  if (StillWalking() && m_pCurrent && !m_context.m_bValid) {
    m_context.m_objectId = OriginIdOf(m_pCurrent);
    m_context.m_bValid = true;
  }
  return &m_context;
}

long CQuorbaObjectIteratorImpl::CountBelow(ZQBase* object, long level) const {
  if (m_nDepth >= 0 && level > m_nDepth) return 0;
  auto* children = dynamic_cast<ZQChildren*>(object);
  if (!children) return 0;
  long count = 0;
  for (ZQBase* child : children->GetChildArray()) {
    if (!child || child->ToDelete()) continue;
    if (HasType(child)) ++count;
    count += CountBelow(child, level + 1);
  }
  return count;
}

long CQuorbaObjectIteratorImpl::GetCount() {
  if (m_nDepth < -1) return 0;
  return CountBelow(FindRoot(), 1);
}

void CQuorbaObjectIteratorImpl::Clone(ProxyPtr<UlmecProxy::IModelObjectIteratorProxy>& copy) {
  if (copy.get() == this) return;
  UlmecProxy::CreateModelObjectIteratorProxy(copy, m_spCollection.get());
}

// --- Model object -----------------------------------------------------------------------

long CQuorbaModelObjectImpl::Construct(UlmecProxy::IModelObjectCollectionProxy* collection) {
  m_spSession = static_cast<UlmecProxy::ISessionProxy*>(SessionOfCollection(collection));
  return 0;
}

ZQBase* CQuorbaModelObjectImpl::Find() const {
  return FindInSession(SessionOf(m_spSession), m_objectId);
}

void CQuorbaModelObjectImpl::SetObjectId(const PtUCObjectId& id) {
  m_objectId = id;
  m_classId = PtUCClassId();
  m_strClassName.clear();
  m_nFlags = 0;
  if (ZQBase* object = Find()) {
    const ZQClassId code = object->GetObjectType();
    m_nFlags = CQuorbaProxy::GetObjectFlags(object);
    m_classId = TypeCodeToClassId(code);
    const char* name = ZQBase::GetObjectClassName(code);
    m_strClassName = name ? name : "";
  }
}

std::string CQuorbaModelObjectImpl::GetName() {
  ZQBase* object = Find();
  // A removed or rolled-back object has no name to give.
  if (!object)
    ThrowProxyError(
        UlmecProxy::ProxyError(1101, Ulmec::ULMEC_E_MOC_ID, {ObjectIdText(m_objectId)}));
  return CQuorbaProxy::ReadName(object);
}

bool CQuorbaModelObjectImpl::IsValid() { return Find() != nullptr; }

std::uint32_t CQuorbaModelObjectImpl::GetSessionId() const {
  return m_spSession ? m_spSession->GetSessionId() : 0;
}

PtUCObjectId CQuorbaModelObjectImpl::GetContext() {
  ZQBase* object = Find();
  ZQBase* owner = object ? object->GetOwner() : nullptr;
  return owner ? OriginIdOf(owner) : PtUCObjectId();
}

}  // namespace QuorbaProxy

namespace UlmecProxy {

namespace {

// The parent collection belongs to a session at the meta level.
bool AtMetaLevel(IModelObjectCollectionProxy* parent) {
  QuorbaProxy::CQuorbaSessionImpl* session =
      parent ? QuorbaProxy::CQuorbaProxy::Instance().FindSession(parent->GetSessionId()) : nullptr;
  return session && session->GetLevel() == QuorbaProxy::kMetaLevel;
}

}  // namespace

void CreateModelObjectCollectionProxy(ProxyPtr<IModelObjectCollectionProxy>& out,
                                      IModelObjectCollectionProxy* parent,
                                      const IProxyConstructorContext* item) {
  auto* c = dynamic_cast<
      const IModelObjectCollectionProxy::CModelObjectCollectionProxyConstructorContext*>(item);
  const IModelObjectCollectionProxy::CModelObjectCollectionProxyConstructorContext none;
  if (!c) c = &none;
  if (AtMetaLevel(parent)) {
    ProxyPtr<QuorbaProxy::CQuorbaMetaCollectionImpl> collection(
        MakeProxy<QuorbaProxy::CQuorbaMetaCollectionImpl>(parent));
    if (item == c)
      collection->Init(c->m_root, c->m_depth, c->m_classIds, c->m_mustBeOn, c->m_mustBeOff);
    out = collection.get();
    return;
  }
  ProxyPtr<QuorbaProxy::CQuorbaModelObjectCollection> collection(
      MakeProxy<QuorbaProxy::CQuorbaModelObjectCollection>(parent));
  if (item == c)
    collection->Init(c->m_root, c->m_depth, c->m_classIds, c->m_mustBeOn, c->m_mustBeOff);
  out = collection.get();
}

void CreateModelObjectIteratorProxy(ProxyPtr<IModelObjectIteratorProxy>& out,
                                    IModelObjectCollectionProxy* collection) {
  if (AtMetaLevel(collection))
    out = MakeProxy<QuorbaProxy::CQuorbaMetaIteratorImpl>(collection);
  else
    out = MakeProxy<QuorbaProxy::CQuorbaObjectIteratorImpl>(collection);
}

void CreateModelObjectProxy(ProxyPtr<IModelObjectProxy>& out,
                            IModelObjectCollectionProxy* collection,
                            const IProxyConstructorContext* item) {
  auto* c = dynamic_cast<const IModelObjectProxy::CModelObjectProxyConstructorContext*>(item);
  const PtUCObjectId id = c ? c->m_objectId : PtUCObjectId();
  if (AtMetaLevel(collection)) {
    ProxyPtr<QuorbaProxy::CQuorbaMetaObjectImpl> object(
        MakeProxy<QuorbaProxy::CQuorbaMetaObjectImpl>(collection));
    object->SetObjectId(id);
    out = object.get();
    return;
  }
  ProxyPtr<QuorbaProxy::CQuorbaModelObjectImpl> object(
      MakeProxy<QuorbaProxy::CQuorbaModelObjectImpl>(collection));
  object->SetObjectId(id);
  out = object.get();
}

}  // namespace UlmecProxy
