// Persistence units and their iterator, sessions, the session collection and
// the session iterator.
#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <unordered_map>

#include "automation/autoapi/apiobjects/arguments.h"
#include "automation/autoapi/apiobjects/message_text.h"
#include "automation/autoapi/apiobjects/ulmec_codes.h"
#include "automation/autoapi/provider/quorba_proxy.h"
#include "automation/autoapi/provider/unattended_boxes.h"
#include "platform/core/codepage.h"
#include "platform/core/services.h"
#include "platform/core/trial_run.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/globals.h"
#include "procdata/core/model_check.h"
#include "procdata/objectapi/zq_activity.h"
#include "procdata/objectapi/zq_base.h"
#include "procdata/objectapi/zq_box.h"
#include "procdata/objectapi/zq_cost.h"
#include "procdata/objectapi/zq_diagram.h"
#include "procdata/objectapi/zq_labels.h"
#include "procdata/objectapi/zq_model.h"
#include "procdata/objectapi/zq_nodetree.h"
#include "procdata/objectapi/zq_property_ids.h"
#include "procdata/objectapi/zq_resources.h"
#include "procdata/objectapi/zq_roles.h"
#include "procdata/objectapi/zq_tevro.h"
#include "procdata/objectapi/zq_udp.h"

namespace QuorbaProxy {

using UlmecProxy::ProxyError;
using UlmecProxy::ThrowProxyError;

namespace {
CQuorbaProxy& Root() { return CQuorbaProxy::Instance(); }
const PtUCObjectId kNullId;

std::string IdText(ZQBase* object) {
  VARIANT id;
  VariantInit(&id);
  std::string out;
  if (object->GetZQID(id)) {
    BSTR text = Ulmec::ObjectIdToText(PtUCObjectId(id));
    out = pm::com::BstrToText(text);
    SysFreeString(text);
  }
  VariantClear(&id);
  return out;
}

// The values a new object of a class must be given before its record can
// be made; the first list entry that is set for each group is enough.
struct Needed {
  ZQClassId classCode;
  std::vector<long> anyOf;
};
const Needed kNeeded[] = {
    {ZQJunction::kClassId, {ZQProperty::kJunctionBoxTypeString}},
    {ZQDiagram::kClassId, {ZQProperty::kDecompositionOfRef, ZQProperty::kParentDiagramRef}},
    {ZQFont::kClassId, {ZQProperty::kLogfont}},
    {ZQBitmap::kClassId, {ZQProperty::kBitmapData}},
    {ZQRoleGroup::kClassId, {ZQProperty::kNameCopy}},
    {ZQRole::kClassId, {ZQProperty::kNameCopy}},
    {ZQResource::kClassId, {ZQProperty::kNameCopy}},
    {ZQRRGAssociation::kClassId, {ZQProperty::kRoleRef}},
    {ZQRRGAssociation::kClassId, {ZQProperty::kRoleTypeRef}},
    {ZQNodeTree::kClassId, {ZQProperty::kDecompositionOfRef, ZQProperty::kMethodologyCode}},
    {ZQUDPCategory::kClassId, {ZQProperty::kName}},
    {ZQUDPDefinition::kClassId, {ZQProperty::kName}},
    {ZQUDPDefinition::kClassId, {ZQProperty::kValueType}},
    {ZQTevroModel::kClassId, {ZQProperty::kName, ZQProperty::kTVModelQNId}},
    // A text block is drawn in its rectangle: one without would be saved
    // as nothing at the page's corner.
    {ZQTextBlock::kClassId, {ZQProperty::kTextBoundingBox}},
    // The model finds cost centres and entities by their names.
    {ZQCostCenter::kClassId, {ZQProperty::kName}},
    {ZQTevroEntity::kClassId, {ZQProperty::kName}},
};

bool HasValue(ZQBase* object, long propertyId) {
  const sProp* records = object->GetPropRecords();
  for (SHORT i = 0; records && i < object->GetPropAlloc(); ++i) {
    const sProp& r = records[i];
    if (r.id != propertyId || r.state == PROP_FREE || r.state == PROP_REMOVED) continue;
    switch (ZQBase::GetPropertyDataType(propertyId)) {
      case DataType::DT_ref:
        return r.value.pRef && !r.value.pRef->ToDelete();
      case DataType::DT_LPSTR:
      case DataType::DT_LPNewStr:
        return r.value.pszVal && *r.value.pszVal;
      case DataType::DT_CString:
      case DataType::DT_NewCString:
        return r.value.pStr && !r.value.pStr->empty();
      case DataType::DT_LPLOGFONT:
        return r.value.pLogFont != nullptr;
      case DataType::DT_RECT:
        return r.value.rc.right > r.value.rc.left && r.value.rc.bottom > r.value.rc.top;
      default:
        break;
    }
    // A definition of type 0 has no type (the repairs drop it); a node tree
    // that decomposes nothing is kept only as an organization chart.
    if (propertyId == ZQProperty::kValueType) return r.value.byVal != 0;
    if (propertyId == ZQProperty::kMethodologyCode &&
        object->GetObjectType() == ZQNodeTree::kClassId)
      return r.value.byVal == kMethOrgChart;
    return true;
  }
  return false;
}

// A new diagram is made as the decomposition of a box, or as the context
// diagram (its own parent) of a model that has none: placed only under a
// diagram it would be an orphan that the commit's repairs delete, and a
// second context would leave the model two tops.
bool DiagramIsPlaced(ZQModel* model, ZQBase* diagram) {
  if (HasValue(diagram, ZQProperty::kDecompositionOfRef)) return true;
  uProp v = ZQNullValue();
  DWORD f = 0;
  if (!diagram->GetProperty(ZQProperty::kParentDiagramRef, v, f) || v.pRef != diagram) return false;
  sModel* m = model->GetXVModel();
  return !m || get_context_dgrid(m) < 0;
}

ZQBase* RefValue(ZQBase* object, long propertyId) {
  uProp v = ZQNullValue();
  DWORD f = 0;
  if (!object || !object->GetProperty(propertyId, v, f) || f == PROP_REMOVED) return nullptr;
  return v.pRef;
}

// A new page that decomposes the box of an activity that has its page of
// the same method already (or is given one more in the same transaction)
// would leave the activity two decompositions of one title: refused, naming
// the page and the activity. A page for exposition only is a copy and may.
void RefuseSecondDecomposition(ZQModel* model) {
  sModel* m = model->GetXVModel();
  std::vector<std::pair<ZQBase*, int>> decomposed;  // activity, method
  // The model's activities by their record, looked up once per page.
  std::unordered_map<LONG, ZQBase*> activityOf;
  for (ZQBase* other : model->GetChildArray())
    if (other && other->GetKey() >= 0 && other->GetObjectType() == ZQActivity::kClassId)
      activityOf.emplace(other->GetKey(), other);
  const auto seen = [&](ZQBase* activity, int meth) {
    return std::find(decomposed.begin(), decomposed.end(), std::make_pair(activity, meth)) !=
           decomposed.end();
  };
  for (ZQBase* child : model->GetChildArray()) {
    auto* diagram = dynamic_cast<ZQDiagram*>(child);
    if (!diagram || diagram->ToDelete()) continue;
    if (diagram->GetKey() >= 0) {
      const sDiagr* d = diagram->Record();
      if (!d || !d->inuse || d->kind != kDiagDecomposition || d->sub || !m || d->actid < 0)
        continue;
      if (const auto found = activityOf.find(d->actid); found != activityOf.end())
        decomposed.emplace_back(found->second, d->meth);
      continue;
    }
    // The context diagram is its own parent; what it shows does not count as a decomposition.
    if (RefValue(diagram, ZQProperty::kParentDiagramRef) == diagram) continue;
    uProp v = ZQNullValue();
    DWORD f = 0;
    if (diagram->GetProperty(ZQProperty::kFEOFlag, v, f) && f != PROP_REMOVED && v.lVal) continue;
    v = ZQNullValue();
    const int meth =
        diagram->GetProperty(ZQProperty::kMethodologyCode, v, f) && f != PROP_REMOVED ? v.byVal : 0;
    ZQBase* activity =
        RefValue(RefValue(diagram, ZQProperty::kDecompositionOfRef), ZQProperty::kActivityRef);
    if (!activity) continue;
    if (seen(activity, meth))
      ThrowProxyError(
          ProxyError(2150, Ulmec::ULMEC_TEVRO_TRANSACTION_ERROR,
                     {IdText(diagram), CQuorbaProxy::ReadName(activity), IdText(activity)}));
    decomposed.emplace_back(activity, meth);
  }
}

bool IsExposition(ZQBase* diagram) {
  uProp v = ZQNullValue();
  DWORD f = 0;
  return diagram->GetProperty(ZQProperty::kFEOFlag, v, f) && f != PROP_REMOVED && v.lVal;
}

// Whether the script put the box's activity in this transaction (a new box
// is given it by its add).
bool ActivityPut(ZQBase* box) {
  if (box->GetKey() < 0) return true;
  const sProp* records = box->GetPropRecords();
  for (SHORT i = 0; records && i < box->GetPropAlloc(); ++i)
    if (records[i].id == ZQProperty::kActivityRef &&
        (records[i].state == PROP_ADDED || records[i].state == PROP_CHANGED))
      return true;
  return false;
}

// An activity is shown once on its page, on the page of its parent: a box
// given an activity its page shows already, the page's own activity or an
// activity another page shows would be rewired by the commit (a nameless
// activity made in its place). Refused, naming the box, its page and the
// activity. A page for exposition only copies another and may show its
// activities.
void RefuseActivityShownTwice(ZQModel* model) {
  std::vector<std::pair<ZQBase*, ZQBase*>> shown;  // activity, page (pages of decomposition)
  for (ZQBase* child : model->GetChildArray()) {
    auto* diagram = dynamic_cast<ZQDiagram*>(child);
    if (!diagram || diagram->ToDelete() || IsExposition(diagram)) continue;
    for (ZQBase* item : diagram->GetChildArray())
      if (item && !item->ToDelete() && item->GetObjectType() == ZQBox::kClassId)
        if (ZQBase* activity = RefValue(item, ZQProperty::kActivityRef))
          shown.emplace_back(activity, diagram);
  }
  for (ZQBase* child : model->GetChildArray()) {
    auto* diagram = dynamic_cast<ZQDiagram*>(child);
    if (!diagram || diagram->ToDelete()) continue;
    const bool exposition = IsExposition(diagram);
    ZQBase* own =
        RefValue(RefValue(diagram, ZQProperty::kDecompositionOfRef), ZQProperty::kActivityRef);
    if (RefValue(diagram, ZQProperty::kParentDiagramRef) == diagram) own = nullptr;
    std::vector<ZQBase*> onPage;
    for (ZQBase* item : diagram->GetChildArray())
      if (item && !item->ToDelete() && item->GetObjectType() == ZQBox::kClassId)
        onPage.push_back(item);
    for (ZQBase* box : onPage) {
      ZQBase* activity = RefValue(box, ZQProperty::kActivityRef);
      if (!activity || activity->GetObjectType() != ZQActivity::kClassId || !ActivityPut(box))
        continue;
      std::string why;
      for (ZQBase* other : onPage)
        if (other != box && RefValue(other, ZQProperty::kActivityRef) == activity)
          why = "the diagram shows already";
      if (why.empty() && activity == own) why = "the diagram decomposes";
      if (why.empty() && !exposition)
        for (const auto& [a, page] : shown)
          if (a == activity && page != diagram)
            why = "diagram " + CQuorbaProxy::ReadName(page) + " shows";
      if (why.empty()) continue;
      ThrowProxyError(ProxyError(2152, Ulmec::ULMEC_TEVRO_TRANSACTION_ERROR,
                                 {IdText(box), CQuorbaProxy::ReadName(diagram), IdText(diagram),
                                  CQuorbaProxy::ReadName(activity), IdText(activity), why}));
    }
  }
}

// Refuses the commit, before anything is written, when an object added in
// the transaction lacks what its record needs or an object of the tree
// fails its class's check: the error names the object, its class and what
// is missing or its parent. The transaction stays open for a rollback.
void RefuseIncomplete(ZQModel* model) {
  std::vector<ZQBase*> walk{model};
  while (!walk.empty()) {
    ZQBase* object = walk.back();
    walk.pop_back();
    if (!object || object->ToDelete()) continue;
    if (object->GetKey() < 0) {
      for (const Needed& n : kNeeded) {
        if (n.classCode != object->GetObjectType()) continue;
        bool given = false;
        for (long id : n.anyOf) given = given || HasValue(object, id);
        if (given && n.classCode == ZQDiagram::kClassId) given = DiagramIsPlaced(model, object);
        if (given) continue;
        const char* property = ZQBase::GetPropertyName(n.anyOf.front());
        const char* className = ZQBase::GetObjectClassName(object->GetObjectType());
        ThrowProxyError(
            ProxyError(2034, Ulmec::ULMEC_TEVRO_TRANSACTION_ERROR,
                       {property ? property : "", className ? className : "", IdText(object)}));
      }
    }
    if (auto* children = dynamic_cast<ZQChildren*>(object))
      for (ZQBase* child : children->GetChildArray()) walk.push_back(child);
  }
  RefuseSecondDecomposition(model);
  RefuseActivityShownTwice(model);
  // The class checks, afresh: a check passed before a later put is no
  // longer an answer.
  model->ClearValidFlagsDeep();
  ZQBase* bad = ZQFirstInvalidObject(model);
  model->ClearValidFlagsDeep();
  if (!bad) return;
  ZQBase* owner = bad->GetOwner();
  const char* child = ZQBase::GetObjectClassName(bad->GetObjectType());
  const char* parent = owner ? ZQBase::GetObjectClassName(owner->GetObjectType()) : nullptr;
  ThrowProxyError(
      ProxyError(2029, Ulmec::ULMEC_TEVRO_CLASS1, {child ? child : "", parent ? parent : ""}));
}
const char* ClassName(ZQClassId code) {
  const char* name = ZQBase::GetObjectClassName(code);
  return name ? name : "";
}

// A reference a client put in the open transaction: the commit must keep it.
struct PutReference {
  PtUCObjectId object;
  ZQClassId classCode{};
  long propertyId = 0;
  PtUCObjectId target;  // null for no object
};

std::vector<PutReference> PendingReferences(ZQModel* model) {
  std::vector<PutReference> out;
  std::vector<ZQBase*> walk{model};
  while (!walk.empty()) {
    ZQBase* object = walk.back();
    walk.pop_back();
    if (!object || object->ToDelete()) continue;
    // An object made in the transaction takes the references its records
    // derive from the structure the client built (a parent activity, a
    // prior one) as that structure gives them: only the references of
    // objects the model had are held to what was put.
    const sProp* records = object->GetKey() >= 0 ? object->GetPropRecords() : nullptr;
    for (SHORT i = 0; records && i < object->GetPropAlloc(); ++i) {
      const sProp& r = records[i];
      if ((r.state != PROP_ADDED && r.state != PROP_CHANGED) ||
          ZQBase::GetPropertyDataType(r.id) != DataType::DT_ref)
        continue;
      // A reference to an object removed in the same transaction goes with
      // it, as the editor's own delete takes it.
      if (r.value.pRef && r.value.pRef->ToDelete()) continue;
      out.push_back({OriginIdOf(object), object->GetObjectType(), static_cast<long>(r.id),
                     r.value.pRef ? OriginIdOf(r.value.pRef) : PtUCObjectId()});
    }
    if (auto* children = dynamic_cast<ZQChildren*>(object))
      for (ZQBase* child : children->GetChildArray()) walk.push_back(child);
  }
  return out;
}

std::string IdText(const PtUCObjectId& id) {
  BSTR text = Ulmec::ObjectIdToText(id);
  std::string out = pm::com::BstrToText(text);
  SysFreeString(text);
  return out;
}

// A fault by the object it is of: its id and part when it has an id (the
// words that name a page or box change with the commit, a page numbered, a
// box moved), else its words; with the kind of rule it breaks. A commit is
// refused for every fault an object did not have before, whatever another
// object had: counted, so that a second fault of one kind on one object is
// new too.
std::string FaultKey(const pm::procdata::ModelFault& f) {
  if (!f.identity.empty())
    return "I" + f.identity + "/" + std::to_string(f.part) + "/" + std::to_string(f.kind);
  return "T" + std::to_string(f.kind) + "/" + f.object + ": " + f.text;
}
std::map<std::string, int> FaultCounts(const std::vector<pm::procdata::ModelFault>& faults) {
  std::map<std::string, int> out;
  for (const auto& f : faults) ++out[FaultKey(f)];
  return out;
}

// A value a client put in the open transaction, as its text: the commit
// must keep it.
struct PutValue {
  PtUCObjectId object;
  ZQClassId classCode{};
  long propertyId = 0;
  std::string text;
};

std::string ValueText(long propertyId, const uProp& value) {
  std::string text;
  pm::procdata::FormatPropertyValue(propertyId, ZQBase::GetPropertyDataType(propertyId), value,
                                    text);
  return text;
}

// Values the commit derives from others, or puts in an order of its own,
// rather than keeping as put: the place a box takes among its page's boxes
// and the numbers the commit makes unique.
bool KeptAsDerived(long propertyId) {
  return propertyId == ZQProperty::kBoxOrder || propertyId == ZQProperty::kPersistentBoxNumber;
}

std::vector<PutValue> PendingValues(ZQModel* model) {
  std::vector<PutValue> out;
  std::vector<ZQBase*> walk{model};
  while (!walk.empty()) {
    ZQBase* object = walk.back();
    walk.pop_back();
    if (!object || object->ToDelete()) continue;
    const sProp* records = object->GetKey() >= 0 ? object->GetPropRecords() : nullptr;
    for (SHORT i = 0; records && i < object->GetPropAlloc(); ++i) {
      const sProp& r = records[i];
      if (r.state != PROP_ADDED && r.state != PROP_CHANGED) continue;
      const long t = ZQBase::GetPropertyDataType(r.id);
      // References are held to what was put by PendingReferences.
      if (t == DataType::DT_ref || t == DataType::DT_sRefArray || KeptAsDerived(r.id)) continue;
      out.push_back({OriginIdOf(object), object->GetObjectType(), static_cast<long>(r.id),
                     ValueText(r.id, r.value)});
    }
    if (auto* children = dynamic_cast<ZQChildren*>(object))
      for (ZQBase* child : children->GetChildArray()) walk.push_back(child);
  }
  return out;
}

// A box made for an activity and given no rectangle gets the size the
// editor gives a new box of its kind (the average of the page's activity
// boxes, or 160 by 120 on a page without one, 120 by 80 on an IDEF3 page),
// placed right of the page's boxes, and in a row below them when the page's
// frame ends (a page too full for it is refused by the model check).
void GiveNewBoxesTheirSize(ZQModel* model) {
  for (ZQBase* child : model->GetChildArray()) {
    auto* diagram = dynamic_cast<ZQDiagram*>(child);
    if (!diagram || diagram->ToDelete()) continue;
    const sDiagr* d = diagram->GetKey() >= 0 ? diagram->Record() : nullptr;
    const sPage* p = d ? d->page : nullptr;
    const bool idef3 = d && d->meth == kMethIdef3;
    long sumW = 0, sumH = 0, count = 0, right = 40, centreY = 0, lowest = 0, rowTop = 0;
    bool rowSet = false;
    // The page's frame: the sheet it is drawn on.
    const long frameLeft = p ? -static_cast<long>(p->skoffx) : 0;
    const long frameRight = p && p->skwdt > 0 ? frameLeft + p->skwdt : 0;
    if (p && p->dabs)
      for (int b = 0; b < p->dabslots; ++b) {
        const sDab& box = p->dabs[b];
        if (!box.inuse) continue;
        right = std::max<long>(right, box.rect[2]);
        lowest = std::max<long>(lowest, box.rect[3]);
        if (b < p->ndabs) {
          sumW += box.rect[2] - box.rect[0];
          sumH += box.rect[3] - box.rect[1];
          centreY += (box.rect[1] + box.rect[3]) / 2;
          ++count;
        }
      }
    for (ZQBase* item : diagram->GetChildArray()) {
      if (!item || item->ToDelete() || item->GetKey() >= 0 ||
          item->GetObjectType() != ZQBox::kClassId)
        continue;
      uProp rect = ZQNullValue();
      DWORD flags = 0;
      if (item->GetProperty(ZQProperty::kBoxCoordinates, rect, flags) && flags != PROP_REMOVED &&
          (rect.rc.right != rect.rc.left || rect.rc.bottom != rect.rc.top)) {
        right = std::max<long>(right, rect.rc.right);
        continue;
      }
      uProp shown = ZQNullValue();
      flags = 0;
      if (!item->GetProperty(ZQProperty::kActivityRef, shown, flags) || !shown.pRef) continue;
      long w = idef3 ? 120 : 160, h = idef3 ? 80 : 120;
      switch (shown.pRef->GetObjectType()) {
        case ZQDataStore::kClassId:
          w = 120, h = 40;
          break;
        case ZQExternal::kClassId:
          w = 100, h = 60;
          break;
        case ZQJunction::kClassId:
          w = h = 40;
          break;
        default:
          if (count > 0 && !idef3) w = sumW / count, h = sumH / count;
          w = std::max<long>(w, 60);
          h = std::max<long>(h, 40);
          break;
      }
      if (!rowSet) {
        rowTop = (count > 0 ? centreY / count : 300) - h / 2;
        rowSet = true;
      }
      if (frameRight > 0 && right + 40 + w > frameRight && right > frameLeft + 40) {
        // The next row, below the lowest box placed so far.
        right = frameLeft;
        rowTop = lowest + 40;
      }
      uProp value = ZQNullValue();
      value.rc.left = static_cast<LONG>(right + 40);
      value.rc.top = static_cast<LONG>(rowTop);
      value.rc.right = static_cast<LONG>(right + 40 + w);
      value.rc.bottom = static_cast<LONG>(rowTop + h);
      if (item->SetProperty(ZQProperty::kBoxCoordinates, value) != -1) {
        right = value.rc.right;
        lowest = std::max<long>(lowest, value.rc.bottom);
      }
    }
  }
}
}  // namespace

// --- Persistence unit ----------------------------------------------------------------

long CQuorbaPersistenceUnitImpl::Construct(UlmecProxy::IPUCollectionProxy* collection) {
  m_spCollection = collection;
  return 0;
}

void CQuorbaPersistenceUnitImpl::SetUnit(const PtUCObjectId& tag) {
  m_unitTag = tag;
  m_strLocator.clear();
  ZQModel* model = Root().FindModel(tag);
  if (model && model->GetXVModel() && model->GetXVModel()->filename)
    m_strLocator = model->GetXVModel()->filename;
}

std::string CQuorbaPersistenceUnitImpl::GetName() {
  ZQModel* model = Root().FindModel(m_unitTag);
  return model ? CQuorbaProxy::ReadName(model) : std::string();
}

PtUCObjectId CQuorbaPersistenceUnitImpl::GetObjectId() {
  ZQModel* model = Root().FindModel(m_unitTag);
  if (!model) return {};
  if (!model->GetOriginId()) {
    VARIANT scratch;
    VariantInit(&scratch);
    model->GetZQID(scratch);
    VariantClear(&scratch);
  }
  PtUCObjectId* id = model->GetOriginId();
  return id ? *id : PtUCObjectId();
}

bool CQuorbaPersistenceUnitImpl::IsValid() {
  return m_unitTag != kNullId && Root().FindModel(m_unitTag) != nullptr;
}

bool CQuorbaPersistenceUnitImpl::GetPropertyBag(UlmecProxy::PropertyList& bag,
                                                const UlmecProxy::NameList& names, bool asString) {
  for (const std::string& key : names) {
    if (pm::cp1252::EqualsNoCase(key, "Locator")) {
      bag.push_back({"Locator", pm::com::Variant(std::string_view(m_strLocator))});
    } else if (pm::cp1252::EqualsNoCase(key, "Active Model")) {
      ZQModel* model = Root().IsAppRunning() ? Root().FindModel(m_unitTag) : nullptr;
      const bool active = model && model->GetXVModel() == gp_modelhead;
      if (asString)
        bag.push_back(
            {"Active Model", pm::com::Variant(std::string_view(active ? "True" : "False"))});
      else
        bag.push_back({"Active Model", pm::com::Variant(static_cast<LONG>(active ? 1 : 0))});
    }
  }
  return true;
}

bool CQuorbaPersistenceUnitImpl::SetPropertyBag(const UlmecProxy::PropertyList& bag) {
  for (const UlmecProxy::PropertyEntry& entry : bag) {
    if (!pm::cp1252::EqualsNoCase(entry.name, "ObjectId")) continue;
    ZQModel* model = Root().FindModel(m_unitTag);
    pm::com::Variant value(entry.value);
    PtUCObjectId id;
    if (!model || FAILED(value.ChangeType(VT_BSTR)) ||
        FAILED(Ulmec::ObjectIdFromText(value.bstrVal, id)) || id == kNullId)
      return false;
    const std::string idText = pm::com::BstrToText(value.bstrVal);
    for (auto pos = Root().GetFirstModelPosition(); pos;) {
      PtUCObjectId tag;
      pos = Root().GetNextModel(pos, tag);
      ZQModel* other = tag == m_unitTag ? nullptr : Root().FindModel(tag);
      const PtUCObjectId* otherId = !other                 ? nullptr
                                    : other->GetOriginId() ? other->GetOriginId()
                                    : other->GetXVModel()  ? other->GetXVModel()->qnid3
                                                           : nullptr;
      if (otherId && *otherId == id)
        ThrowProxyError(
            ProxyError(2057, Ulmec::ULMEC_TEVRO_MODEL_ID, {idText, CQuorbaProxy::ReadName(other)}));
    }
    if (!model->SetZQID(id))
      ThrowProxyError(ProxyError(2028, Ulmec::ULMEC_TEVRO_ID_TAKEN, {idText}));
  }
  return true;
}

// --- Persistence unit iterator ----------------------------------------------------------

long CQuorbaPUIteratorImpl::Construct(UlmecProxy::IPUCollectionProxy* collection) {
  m_spCollection = collection;
  m_context.m_pIterator = this;
  return 0;
}

void CQuorbaPUIteratorImpl::First() {
  m_pos = Root().GetFirstModelPosition();
  if (m_pos) {
    Root().GetNextModel(m_pos, m_unitTag);
    m_context.m_bValid = false;
  }
}

long CQuorbaPUIteratorImpl::GetCount() { return Root().GetModelCount(); }

void CQuorbaPUIteratorImpl::Next() {
  if (!m_pos) return;
  PtUCObjectId skipped;
  m_pos = Root().GetNextModel(m_pos, skipped);
  if (m_pos)
    Root().GetNextModel(m_pos, m_unitTag);
  else
    m_unitTag = PtUCObjectId();
  m_context.m_bValid = false;
}

const CQuorbaPUIteratorImpl::Context* CQuorbaPUIteratorImpl::GetCurrentContext() {
  if (m_pos && !m_context.m_bValid) {
    m_context.m_tag = m_unitTag;
    m_context.m_bValid = true;
  }
  return &m_context;
}

void CQuorbaPUIteratorImpl::Clone(ProxyPtr<UlmecProxy::IPUIteratorProxy>& copy) {
  if (copy.get() == this) return;
  UlmecProxy::CreatePUIteratorProxy(copy, m_spCollection.get());
}

// --- Session collection -------------------------------------------------------------------

std::unique_ptr<IProxyConstructorContext> CQuorbaProxy::CreateSession() {
  CQuorbaSessionImpl* session = UlmecProxy::MakeProxy<CQuorbaSessionImpl>(
      static_cast<UlmecProxy::ISessionCollectionProxy*>(this));
  if (!RegisterSession(session)) {
    delete static_cast<UlmecProxy::ISessionProxy*>(session);
    UlmecProxy::ThrowOutOfMemory();
  }
  // The context's reference is the session's first.
  return std::make_unique<CQuorbaSessionProxyConstructorContext>(session->GetSessionId(), session);
}

void CQuorbaProxy::RemoveSession(std::uint32_t id) {
  if (id == 0) return;
  auto it = m_sessions.find(id);
  if (it == m_sessions.end()) return;
  it->second->SetSessionId(0);
  m_sessions.erase(it);
}

CQuorbaSessionImpl* CQuorbaProxy::FindSession(std::uint32_t id) const {
  auto it = m_sessions.find(id);
  return it == m_sessions.end() ? nullptr : it->second;
}

CQuorbaSessionImpl* CQuorbaProxy::FindNextSession(const PtUCObjectId& tag,
                                                  std::uint32_t after) const {
  auto it = after == 0 ? m_sessions.begin() : m_sessions.upper_bound(after);
  for (; it != m_sessions.end(); ++it)
    if (it->second->GetUnitTag() == tag) return it->second;
  return nullptr;
}

bool CQuorbaProxy::RegisterSession(CQuorbaSessionImpl* session) {
  if (!session) return false;
  // Addresses do not fit 32 bits here: a running number, never 0 and never
  // one still in use.
  do {
    ++m_nextSessionId;
  } while (m_nextSessionId == 0 || m_sessions.count(m_nextSessionId));
  session->SetSessionId(m_nextSessionId);
  m_sessions[m_nextSessionId] = session;
  return true;
}

// --- Session ------------------------------------------------------------------------------

long CQuorbaSessionImpl::Construct(UlmecProxy::ISessionCollectionProxy* collection) {
  m_spCollection = collection;
  return 0;
}

CQuorbaSessionImpl::~CQuorbaSessionImpl() {
  if (m_nSessionId != 0) {
    // The last holder let go: what the session never committed goes with it.
    Discard();
    if (m_spCollection) m_spCollection->RemoveSession(m_nSessionId);
  }
  m_spCollection.Reset();
}

void CQuorbaSessionImpl::Open(const PtUCObjectId& tag, long level, long flags) {
  if (level == -1) level = 0;
  if (tag == kNullId) {
    if (level != kMetaLevel) ThrowProxyError(ProxyError(2018, Ulmec::ULMEC_TEVRO_LEVEL, {}));
  } else {
    // A unit removed from its collection has no model left to bind: the
    // open is refused rather than granted on a session that can do nothing.
    if (!Root().FindModel(tag)) {
      BSTR text = Ulmec::ObjectIdToText(tag);
      const std::string idText = pm::com::BstrToText(text);
      SysFreeString(text);
      ThrowProxyError(ProxyError(2001, Ulmec::ULMEC_TEVRO_NOMODEL, {idText}));
    }
    for (CQuorbaSessionImpl* other = Root().FindNextSession(tag, 0); other;
         other = Root().FindNextSession(tag, other->GetSessionId())) {
      if (other == this || other->GetSessionId() == m_nSessionId) continue;
      if ((flags & ULD_SF_EXCLUSIVE) || (other->GetFlags() & ULD_SF_EXCLUSIVE))
        ThrowProxyError(ProxyError(2022, Ulmec::ULMEC_TEVRO_SESSION_EXCLUSIVE, {}));
    }
  }
  // The tag is recorded only for an open that is granted: a refused session
  // carries no unit, so closing the unit never picks it.
  m_unitTag = tag;
  m_nLevel = level;
  m_nFlags = flags;
  m_bOpen = true;
}

void CQuorbaSessionImpl::Close() {
  // An open transaction holds changes no file has: closing over it would
  // lose them behind a success. The script commits or rolls back first.
  if (m_bInTransaction && GetModel())
    ThrowProxyError(ProxyError(2063, Ulmec::ULMEC_TEVRO_UNCOMM_TRANSACTION, {}));
  Discard();
}

void CQuorbaSessionImpl::Discard() {
  // A transaction left open ends with the session: its changes are taken
  // back as a rollback takes them, so that the unit's next session neither
  // reads nor commits what this one never committed.
  if (m_bInTransaction) {
    if (GetModel()) RefreshModel();
    m_bInTransaction = false;
    m_bRefused = false;
    m_nDepth = 0;
    m_added.clear();
    m_removed.clear();
  }
  m_unitTag = PtUCObjectId();
  m_nLevel = -1;
  m_nFlags = 0;
  m_bOpen = false;
}

bool CQuorbaSessionImpl::BeginTransaction(VARIANT* id) {
  // A transaction whose commit was refused is still open with all it
  // holds: a Begin would only nest in it, and what the script does next
  // would be refused or lost with it. The script is told instead.
  if (m_bInTransaction && m_bRefused)
    ThrowProxyError(ProxyError(2180, Ulmec::ULMEC_E_SS_TRANSACTION, {}));
  // The sessions on one unit share its object tree, in which the pending
  // changes live: one transaction at a time per unit, so that no session
  // commits or rolls back what another one did.
  if (!m_bInTransaction && m_unitTag != kNullId)
    for (CQuorbaSessionImpl* other = Root().FindNextSession(m_unitTag, 0); other;
         other = Root().FindNextSession(m_unitTag, other->GetSessionId()))
      if (other != this && other->IsInTransaction())
        ThrowProxyError(ProxyError(2144, Ulmec::ULMEC_E_SS_TRANSACTION,
                                   {static_cast<long>(other->GetSessionId())}));
  if (id) {
    VariantClear(id);
    m_unitTag.ToVariant(id);
  }
  // A Begin inside an open transaction nests in it (the id names the unit,
  // so it is the same id): what the outer one changed stays pending, and
  // only the commit of the outermost writes the model.
  if (!m_bInTransaction) {
    m_added.clear();
    m_removed.clear();
    m_nDepth = 0;
  }
  m_bInTransaction = true;
  ++m_nDepth;
  return true;
}

namespace {
// The transaction id a script gave, as it would read it.
std::string GivenIdText(const VARIANT& id) {
  const PtUCObjectId asId(id);
  if (asId != kNullId) {
    BSTR text = Ulmec::ObjectIdToText(asId);
    std::string out = pm::com::BstrToText(text);
    SysFreeString(text);
    return out;
  }
  pm::com::Variant copy;
  if (SUCCEEDED(VariantCopy(&copy, &id)) && SUCCEEDED(copy.ChangeType(VT_BSTR)))
    return "'" + pm::com::BstrToText(copy.bstrVal) + "'";
  return "(a value of type " + std::to_string(id.vt) + ")";
}
}  // namespace

void CQuorbaSessionImpl::RefuseForeignTransaction(const char* call, const VARIANT& id) const {
  std::string why;
  if (!m_bInTransaction) {
    why = "the session has no transaction open";
  } else {
    BSTR own = Ulmec::ObjectIdToText(m_unitTag);
    why = "the session's open transaction has id " + pm::com::BstrToText(own);
    SysFreeString(own);
  }
  ThrowProxyError(ProxyError(2171, Ulmec::ULMEC_E_SS_TRANSACTION, {call, GivenIdText(id), why}));
}

bool CQuorbaSessionImpl::CommitTransaction(const VARIANT& id) {
  if (PtUCObjectId(id) != m_unitTag) RefuseForeignTransaction("CommitTransaction", id);
  // A transaction already committed or rolled back has nothing to commit:
  // the script is told so rather than given a success that wrote nothing.
  if (!m_bInTransaction) ThrowProxyError(ProxyError(2027, Ulmec::ULMEC_E_SS_TRANSACTION, {}));
  // An inner commit hands its changes to the transaction around it; the
  // model is written (and checked) when the outermost one commits.
  if (m_nDepth > 1) {
    --m_nDepth;
    return true;
  }
  return CommitModel();
}

bool CQuorbaSessionImpl::RollbackTransaction(const VARIANT& id) {
  if (PtUCObjectId(id) != m_unitTag) RefuseForeignTransaction("RollbackTransaction", id);
  if (!m_bInTransaction) ThrowProxyError(ProxyError(2027, Ulmec::ULMEC_E_SS_TRANSACTION, {}));
  // A rollback at any depth takes back the whole transaction, the ones
  // around it included: their changes are one pending set.
  return RefreshModel();
}

ZQModel* CQuorbaSessionImpl::GetModel() const {
  if (m_unitTag == kNullId) return nullptr;
  return Root().FindModel(m_unitTag);
}

bool CQuorbaSessionImpl::ReplaceModel(ZQModel* model) {
  Root().RemoveModel(m_unitTag);
  if (!model) return true;
  // The tree a commit or rollback builds anew is the same unit: it carries
  // the unit's tag, by which its objects resolve the ids put to references.
  if (PtUCObjectId* tag = model->GetUnitTag()) *tag = m_unitTag;
  Root().AddModel(m_unitTag, model);
  return true;
}

std::optional<ProxyError> CQuorbaSessionImpl::CommitAndCheck(bool trial) {
  ZQModel* model = GetModel();
  IZQConnection* connection = Root().GetConnection();
  sModel* m = model->GetXVModel();
  // The objects added and still wanted (not removed again) must be in the
  // committed model as what was asked, under the parent they were added to.
  struct Wanted {
    PtUCObjectId id;
    ZQClassId code{};
    PtUCObjectId ownerId;
    ZQClassId ownerCode{};
    std::string ownerName;
  };
  std::vector<Wanted> wanted;
  std::vector<PutReference> puts;
  std::vector<PutValue> values;
  std::map<std::string, int> faultsBefore;
  std::set<std::string> textsBefore;
  std::vector<PtUCObjectId> removed;
  std::vector<std::pair<PtUCObjectId, std::string>> pages;  // kept by the client
  if (trial) {
    removed = m_removed;
    for (ZQBase* child : model->GetChildArray())
      if (child && !child->ToDelete() && child->GetKey() >= 0 &&
          child->GetObjectType() == ZQDiagram::kClassId)
        pages.emplace_back(OriginIdOf(child), CQuorbaProxy::ReadName(child));
    for (const auto& [id, code] : m_added)
      if (ZQBase* made = Root().FindObject(m_unitTag, id)) {
        ZQBase* owner = made->GetOwner();
        wanted.push_back({id, code, owner ? OriginIdOf(owner) : PtUCObjectId(),
                          owner ? owner->GetObjectType() : ZQClassId{},
                          owner ? CQuorbaProxy::ReadName(owner) : std::string()});
      }
    puts = PendingReferences(model);
    values = PendingValues(model);
    if (m) {
      const std::vector<pm::procdata::ModelFault> before = pm::procdata::CheckModel(*m);
      faultsBefore = FaultCounts(before);
      for (const auto& f : before) textsBefore.insert(std::to_string(f.kind) + ": " + f.text);
    }
  }
  std::string question;
  {
    ScriptBoxes boxes;
    ReplaceModel(connection->CommitZQModel(model));
    question = boxes.Question();
  }
  if (!question.empty()) return ProxyError(2140, Ulmec::ULMEC_TEVRO_TRANSACTION_ERROR, {question});
  if (!trial) return std::nullopt;
  for (const auto& [id, name] : pages) {
    // A page goes only when the script removed it (or what it decomposes).
    if (Root().FindObject(m_unitTag, id)) continue;
    return ProxyError(2151, Ulmec::ULMEC_TEVRO_TRANSACTION_ERROR, {name, IdText(id)});
  }
  for (const PtUCObjectId& id : removed) {
    // The removal the script was told had been taken must have happened.
    ZQBase* kept = Root().FindObject(m_unitTag, id);
    if (!kept) continue;
    return ProxyError(2149, Ulmec::ULMEC_TEVRO_TRANSACTION_ERROR,
                      {CQuorbaProxy::ReadName(kept), ClassName(kept->GetObjectType()), IdText(id)});
  }
  for (const Wanted& w : wanted) {
    // Made as another class (a junction without its box type comes back
    // as an activity), or not made at all, is not what was asked.
    ZQBase* made = Root().FindObject(m_unitTag, w.id);
    if (made && made->GetObjectType() == w.code) continue;
    return ProxyError(2148, Ulmec::ULMEC_TEVRO_TRANSACTION_ERROR,
                      {"", ClassName(w.code), IdText(w.id), w.ownerName, ClassName(w.ownerCode),
                       IdText(w.ownerId)});
  }
  for (const PutReference& put : puts) {
    ZQBase* object = Root().FindObject(m_unitTag, put.object);
    // An object the repairs merged into another (a duplicate usage entry)
    // keeps its references in the one it went into.
    if (!object) continue;
    uProp value = ZQNullValue();
    DWORD flags = 0;
    object->GetProperty(put.propertyId, value, flags);
    const PtUCObjectId kept = value.pRef ? OriginIdOf(value.pRef) : PtUCObjectId();
    if (kept == put.target) continue;
    const char* property = ZQBase::GetPropertyName(put.propertyId);
    return ProxyError(
        2146, Ulmec::ULMEC_TEVRO_TRANSACTION_ERROR,
        {property ? property : "", CQuorbaProxy::ReadName(object), ClassName(put.classCode),
         put.target == kNullId ? std::string("(no object)") : IdText(put.target)});
  }
  for (const PutValue& put : values) {
    // A value the commit cuts, moves or drops was not kept: the script is
    // told, with what it put and what the model would hold.
    ZQBase* object = Root().FindObject(m_unitTag, put.object);
    const char* property = ZQBase::GetPropertyName(put.propertyId);
    // An object that had a record and was not removed must still be there:
    // a value that makes the commit's repairs drop it (a node tree that is
    // no chart, a definition of no type) loses it whole.
    if (!object)
      return ProxyError(2191, Ulmec::ULMEC_TEVRO_TRANSACTION_ERROR,
                        {property ? property : "", ClassName(put.classCode), IdText(put.object),
                         put.text.empty() ? std::string("''") : put.text,
                         std::string("no such object: it would be deleted")});
    uProp value = ZQNullValue();
    DWORD flags = 0;
    // A value the object no longer has at all (a ruler's value of another
    // type than its units) was dropped.
    const bool has = object->GetProperty(put.propertyId, value, flags) != 0;
    const long t = ZQBase::GetPropertyDataType(put.propertyId);
    const std::string kept = has ? ValueText(put.propertyId, value) : "(no value)";
    if (has) CQuorbaProxy::ReleaseValue(value, t);
    if (kept == put.text) continue;
    return ProxyError(
        2191, Ulmec::ULMEC_TEVRO_TRANSACTION_ERROR,
        {property ? property : "", ClassName(put.classCode), IdText(put.object),
         put.text.empty() ? std::string("''") : put.text, kept.empty() ? std::string("''") : kept});
  }
  if (m) {
    // Only what the commit broke: a model read with faults of its own can
    // still be edited, while every fault an object did not have is refused,
    // named with the object's id.
    std::vector<pm::procdata::ModelFault> after = pm::procdata::CheckModel(*m);
    const std::map<std::string, int> counts = FaultCounts(after);
    // An object added in the transaction has no fault before it, so each
    // of its faults is new, whatever another object had in the same words;
    // only an index it takes from what the model gives every new object of
    // its kind (its default font or colour) is the model's fault when the
    // model had it before.
    std::set<std::string> added;
    for (const Wanted& w : wanted) added.insert(IdText(w.id));
    std::vector<pm::procdata::ModelFault> fresh;
    for (auto& fault : after) {
      const std::string key = FaultKey(fault);
      const auto before = faultsBefore.find(key);
      if (before != faultsBefore.end() && before->second >= counts.at(key)) continue;
      if (fault.kind == pm::procdata::kFaultIndex && added.count(fault.identity) &&
          textsBefore.count(std::to_string(fault.kind) + ": " + fault.text))
        continue;
      if (!fault.identity.empty()) fault.object += " (id " + fault.identity + ")";
      fresh.push_back(std::move(fault));
    }
    if (!fresh.empty()) {
      // As many faults as the message holds whole, then the count of the
      // rest: a message is cut at its longest, mid-word.
      const std::size_t room =
          Ulmec::kMaxMessageChars -
          std::min(Ulmec::kMaxMessageChars,
                   Ulmec::LoadModuleString(Ulmec::kStrModelBreaksRules).size());
      std::size_t listed = std::min<std::size_t>(fresh.size(), 10);
      std::string described = pm::procdata::DescribeModelFaults(fresh, listed);
      // A single fault too long for the message leaves only the count.
      while (listed > 0 && described.size() > room)
        described = pm::procdata::DescribeModelFaults(fresh, --listed);
      return ProxyError(Ulmec::kStrModelBreaksRules, Ulmec::ULMEC_TEVRO_TRANSACTION_ERROR,
                        {described});
    }
  }
  return std::nullopt;
}

namespace {
// The trial's answer: "K" for a commit that did what was asked, "R", the
// code in eight hexadecimal digits and the text for a refusal.
std::string EncodeRefusal(const std::optional<ProxyError>& refusal) {
  if (!refusal) return "K";
  char code[16];
  std::snprintf(code, sizeof code, "%08X", static_cast<unsigned>(refusal->code));
  return std::string("R") + code + refusal->text;
}

// How long a trial may take before it is given up (and the commit refused).
constexpr int kTrialSeconds = 600;
}  // namespace

std::optional<ProxyError> CQuorbaSessionImpl::TryCommit() {
  // The copy is the process itself: the child commits into its own copy of
  // the model and checks the result, and only its answer comes back.
  const pm::platform::TrialRun run = pm::platform::RunInCopy(
      [this] {
        try {
          return EncodeRefusal(CommitAndCheck(true));
        } catch (const UlmecProxy::ProxyException& e) {
          return EncodeRefusal(ProxyError(e.GetMessage(), e.GetCode()));
        }
      },
      kTrialSeconds);
  const auto failed = [](const std::string& why) {
    return ProxyError(2147, Ulmec::ULMEC_TEVRO_TRANSACTION_ERROR, {why});
  };
  switch (run.status) {
    case pm::platform::TrialRun::kNoCopy:
      return failed("the process could not be copied");
    case pm::platform::TrialRun::kTimedOut:
      return failed("it took too long");
    case pm::platform::TrialRun::kStopped:
      return failed(run.signal ? "the commit stopped at signal " + std::to_string(run.signal)
                               : std::string("the commit gave no answer"));
    case pm::platform::TrialRun::kAnswered:
      break;
  }
  if (run.answer == "K") return std::nullopt;
  if (run.answer.size() >= 9 && run.answer[0] == 'R')
    return ProxyError(run.answer.substr(9),
                      static_cast<HRESULT>(std::stoul(run.answer.substr(1, 8), nullptr, 16)));
  return failed("the commit gave no answer");
}

bool CQuorbaSessionImpl::CommitModel() {
  if (!m_bInTransaction) return false;
  ZQModel* model = GetModel();
  IZQConnection* connection = Root().GetConnection();
  if (!model || !connection) return false;
  try {
    GiveNewBoxesTheirSize(model);
    RefuseIncomplete(model);
    // Every refusal is found before the model here changes: the commit is
    // tried on a copy, and a refused one leaves the model, the pending
    // changes and the open transaction as they were.
    if (std::optional<ProxyError> refusal = TryCommit()) ThrowProxyError(*refusal);
  } catch (const UlmecProxy::ProxyException&) {
    m_bRefused = true;
    throw;
  }
  // The same commit as the trial's, on the same memory: it does what the
  // trial did (boxes are answered unattended all the same).
  m_added.clear();
  m_removed.clear();
  m_bInTransaction = false;
  m_bRefused = false;
  m_nDepth = 0;
  CommitAndCheck(false);
  return true;
}

bool CQuorbaSessionImpl::RefreshModel() {
  ZQModel* model = GetModel();
  IZQConnection* connection = Root().GetConnection();
  if (!model || !connection) return false;
  m_bInTransaction = false;
  m_bRefused = false;
  m_nDepth = 0;
  m_added.clear();
  m_removed.clear();
  ScriptBoxes boxes;
  ReplaceModel(connection->RefreshZQModel(model));
  return true;
}

std::string CQuorbaSessionImpl::GetName() {
  ZQModel* model = GetModel();
  return model ? CQuorbaProxy::ReadName(model) : std::string();
}

bool CQuorbaSessionImpl::IsValid() {
  // A closed session binds no model: nothing can be done through it.
  if (!m_bOpen) return false;
  try {
    return Root().FindModel(m_unitTag) != nullptr;
  } catch (...) {
    return false;
  }
}

PtUCObjectId CQuorbaSessionImpl::GetRoot() {
  if (m_nLevel == kMetaLevel) {
    GUID guid{};
    guid.Data1 = 1007;
    return PtUCObjectId(reinterpret_cast<const BYTE*>(&guid), 0);
  }
  if (m_unitTag == kNullId) ThrowProxyError(ProxyError(2018, Ulmec::ULMEC_TEVRO_LEVEL, {}));
  ZQModel* model = GetModel();
  if (!model) return {};
  if (!model->GetOriginId()) {
    VARIANT scratch;
    VariantInit(&scratch);
    model->GetZQID(scratch);
    VariantClear(&scratch);
  }
  return model->GetOriginId() ? *model->GetOriginId() : PtUCObjectId();
}

// --- Session iterator ---------------------------------------------------------------------

long CQuorbaSessionIteratorImpl::Construct(UlmecProxy::ISessionCollectionProxy* collection) {
  m_spCollection = collection;
  m_context.m_pIterator = this;
  return 0;
}

void CQuorbaSessionIteratorImpl::First() {
  m_context.m_bValid = false;
  m_bPositioned = true;
  const auto& sessions = Root().Sessions();
  m_bDone = sessions.empty();
  m_current = m_bDone ? 0 : sessions.begin()->first;
}

long CQuorbaSessionIteratorImpl::GetCount() { return static_cast<long>(Root().GetSessionCount()); }

bool CQuorbaSessionIteratorImpl::IsDone() {
  return !m_bPositioned || m_bDone ||
         Root().Sessions().lower_bound(m_current) == Root().Sessions().end();
}

void CQuorbaSessionIteratorImpl::Next() {
  m_context.m_bValid = false;
  if (IsDone()) return;
  const auto& sessions = Root().Sessions();
  // The current session may have left the map: the next is the first above
  // the one it stood on.
  auto it = sessions.find(m_current) != sessions.end() ? sessions.upper_bound(m_current)
                                                       : sessions.lower_bound(m_current);
  if (it == sessions.end())
    m_bDone = true;
  else
    m_current = it->first;
}

const CQuorbaSessionIteratorImpl::Context* CQuorbaSessionIteratorImpl::GetCurrentContext() {
  if (!IsDone() && !m_context.m_bValid) {
    auto it = Root().Sessions().lower_bound(m_current);
    m_context.m_sessionId = it->first;
    m_context.m_spSession = static_cast<UlmecProxy::ISessionProxy*>(it->second);
    m_context.m_bValid = true;
  }
  return &m_context;
}

void CQuorbaSessionIteratorImpl::Clone(ProxyPtr<UlmecProxy::ISessionIteratorProxy>& copy) {
  if (copy.get() == this) return;
  UlmecProxy::CreateSessionIteratorProxy(copy, m_spCollection.get());
}

}  // namespace QuorbaProxy
