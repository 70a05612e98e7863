#include "repository/repobridge/bridge_unit.h"

#include <memory>
#include <string>
#include <vector>

#include "framework/coremeta/gv_object.h"
#include "framework/coremeta/gv_ref.h"
#include "framework/coremeta/gv_stream.h"
#include "framework/coremeta/gv_subject.h"
#include "framework/coremeta/gv_walker.h"
#include "framework/coretools/kwt_cast.h"
#include "framework/registryif/mil_settings.h"
#include "platform/core/services.h"
#include "procdata/core/message_strings.h"
#include "repository/repobridge/gv_class_factory.h"
#include "repository/repobridge/gv_factory_context.h"
#include "repository/repobridge/gv_visitor_bases.h"
#include "repository/repocore/iterator.h"
#include "repository/repomodels/object_open.h"
#include "repository/repomodels/ref_resolver.h"
#include "uiresources/string_ids.h"

int CGVPersistenceUnit::m_bUseHashRefs = 0;

namespace {

// Every wrapper of the objects forgets its object: the objects go in a
// larger removal, which tells no subscriber.
void ReleaseWrappersOf(const std::vector<GVObject*>& objects) {
  std::vector<CGVBaseObject*> wrappers;
  // The objects and their first subscription records are mostly out of the
  // caches: both are asked for a few objects ahead (hints only), so that
  // their loads overlap instead of following one another.
  for (std::size_t at = 0; at < objects.size(); ++at) {
    if (at + 8 < objects.size()) __builtin_prefetch(objects[at + 8]);
    if (at + 4 < objects.size()) {
      const auto ahead = objects[at + 4]->GetSubscriberList().items();
      if (!ahead.empty()) __builtin_prefetch(ahead.front());
    }
    GVObject* object = objects[at];
    for (GVSubscriberReference* reference : object->GetSubscriberList().items()) {
      // Only live wrapper subscriptions: a released reference may name a
      // subscriber that is gone.
      if (reference->GetReferenceCount() == 0 ||
          (reference->GetSubscriberType() & GVSubject::kOwner) == 0)
        continue;
      auto* wrapper = KWTKnownCast<CGVBaseObject>(reference->GetSubscriber());
      if (wrapper != nullptr && wrapper->GetCoreObject() == object) wrappers.push_back(wrapper);
    }
  }
  for (CGVBaseObject* wrapper : wrappers) wrapper->ForgetCoreObject();
}

const bool kReleaseSet = (pm::coremeta::SetLargerRemovalHook(&ReleaseWrappersOf), true);

void ShowUnknownStoredType() {
  const std::string message = LoadMsgStr(pm::uiresources::kStrUnknownObjectTypeEncountered);
  const std::string caption = LoadMsgStr(pm::uiresources::kStrHalvaneObjectPropertySubsystem);
  MessageBox(nullptr, message.c_str(), caption.c_str(), MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

CGVUnitObjectCallback::CGVUnitObjectCallback(CGVPersistenceUnit* unit)
    : CQNPersistenceUnitObjectCallback(unit), m_pxUnit(unit) {}

LONG CGVUnitObjectCallback::Filter(DWORD rowLow, DWORD rowHigh, void* context) {
  auto* area = static_cast<OBJECT_OPEN_WORKAREA*>(context);
  const DWORD before = area != nullptr ? area->lastObjectId : 0;
  const LONG result = CQNPersistenceUnitObjectCallback::Filter(rowLow, rowHigh, context);
  // The first row of another object than the unit moves the last id on.
  if (area != nullptr && area->lastObjectId != before && GetCreatedObject() == nullptr &&
      m_pxUnit != nullptr)
    m_pxUnit->NoteUnmadeObject();
  return result;
}

CGVPersistenceUnit::CGVPersistenceUnit(unsigned short classId, CQNObject* parent,
                                       CQNFactoryContext* context, CGVClassFactory* factory)
    : CGVBaseObject(classId, parent, context), CQNPersistenceUnit(context), m_pxFactory(factory) {
  if (context != nullptr) m_xCachedName = KWTString(context->m_strName.c_str());
}

CGVPersistenceUnit::~CGVPersistenceUnit() {
  // The model goes as one larger removal, which tells no subscriber of its
  // objects: every other wrapper of them forgets its object as the removal
  // starts (ReleaseWrappersOf, over the removal's own list of the tree).
  DestroyClientObject();
  m_pxFactory = nullptr;
  m_xClonedObjects.clear();
}

// --- Names ---

void CGVPersistenceUnit::SetName(const char* name) {
  if (GetCoreObject() != nullptr) {
    m_xCachedName = KWTString();
    CGVBaseObject::SetName(name);
    return;
  }
  m_xCachedName = KWTString(name != nullptr ? name : "");
}

KWTBoolean CGVPersistenceUnit::GetObjectName(KWTString& name) const {
  const KWTBoolean found = CGVBaseObject::GetObjectName(name);
  if (found == KWTTrue || m_xCachedName.length() == 0) return found;
  name = m_xCachedName;
  return KWTTrue;
}

KWTString CGVPersistenceUnit::GetCachedNameAndFlush() {
  KWTString name = m_xCachedName;
  m_xCachedName = KWTString();
  return name;
}

int CGVPersistenceUnit::HasProperty(unsigned short propertyType) {
  return GetCoreProperty(static_cast<std::int16_t>(propertyType), KWTTrue) != nullptr ? 1 : 0;
}

// --- Clones ---

void CGVPersistenceUnit::AddClonedObject(CGVBaseObject* clone) {
  if (clone == nullptr || clone->GetCoreObject() == nullptr) return;
  m_xClonedObjects.append(clone->GetCoreObject());
}

CQNObject* CGVPersistenceUnit::Clone(CQNObject* parent) {
  CGVClassFactory* factory = CGVClassFactory::GetInstance();
  CGVFactoryContext empty;
  auto* unit =
      dynamic_cast<CGVPersistenceUnit*>(factory->CreatePersistenceUnit(GetClass(), &empty, parent));
  if (unit == nullptr) return nullptr;
  factory->AllocateZenthraObject(unit);
  AddClonedObject(unit);
  return unit;
}

// --- Building the wrapper tree ---

int CGVPersistenceUnit::RetrieveFromClient() {
  InitializeReferenceResolver();
  return BuildWrapperHierarchy();
}

int CGVPersistenceUnit::BuildWrapperHierarchy() {
  GVObject* model = GetCoreObject();
  if (model == nullptr) return 0;
  CGVClassFactory* factory = m_pxFactory != nullptr ? m_pxFactory : CGVClassFactory::GetInstance();
  CGVFactoryContext context;
  // In the order the walk always gave them, parents first.
  const std::vector<GVObject*> objects = pm::coremeta::TreeInWalkOrder(model);
  const unsigned short modelClass = CGVClassFactory::GetInstance()->GetQuillonClassCode("XVModel");
  CQNRefResolver* resolver = GetResolver();
  bool unitRegistered = false;
  // The first object is the model itself, whose wrapper is this unit. Each
  // object is read whole (its properties, its subscription records): the
  // next ones are asked for while this one is wrapped (hints only).
  for (std::size_t at = 1; at < objects.size(); ++at) {
    if (at + 4 < objects.size()) __builtin_prefetch(objects[at + 4]);
    if (at + 2 < objects.size()) {
      const auto ahead = objects[at + 2]->GetSubscriberList().items();
      if (!ahead.empty()) __builtin_prefetch(ahead.back());
      if (const auto* segment = objects[at + 2]->GetPropertySet().GetFirstSegment()) {
        __builtin_prefetch(segment);
        __builtin_prefetch(segment->keys);
      }
    }
    // The next object's id is read from its first properties.
    if (at + 1 < objects.size())
      if (const auto* segment = objects[at + 1]->GetPropertySet().GetFirstSegment())
        for (const GVProperty* property : segment->slots)
          if (property != nullptr) __builtin_prefetch(property);
    GVObject* object = objects[at];
    GVObject* owner = object->GetOwner(0);
    CGVBaseObject* parent = factory->FindWrapperFor(owner);
    if (!unitRegistered && owner == model && parent != nullptr &&
        static_cast<unsigned short>(parent->GetClass()) == modelClass) {
      unitRegistered = true;
      if (resolver != nullptr) resolver->SetRefInfo(0, 0, this);
    }
    context.SetObject(object);
    CQNObject* wrapper = factory->CreateObject(
        static_cast<SHORT>(factory->GetQuillonClassCode(object)), parent, &context);
    if (wrapper == nullptr) continue;
    // A wrapper made from a model in memory has id 0.
    if (wrapper->GetId() != 0) MessageBeep(static_cast<UINT>(-1));
    if (resolver != nullptr) resolver->SetRefInfo(wrapper->GetId(), 0, wrapper);
  }
  return 1;
}

// --- Reading a stored model back ---

template <class F>
void CGVPersistenceUnit::ForEachObject(F&& each) {
  CQNIterator* iterator = CQNPluginObject::GetIterator(128, -1);
  if (iterator == nullptr) return;
  // Order 128: the unit itself first, then every object below it.
  for (CQNObject* o = iterator->GetFirst(0); o != nullptr; o = iterator->GetNext())
    if (!each(o)) break;
  pm::repocore::DestroyIterator(iterator);
}

TVRRC CGVPersistenceUnit::RetrieveFromServer(unsigned long openFlags, int unused,
                                             CQNFactoryContext* context) {
  m_nRestoreState = kRestoringObjects;
  m_bObjectLoadFailed = false;
  m_nUnmadeObjects = 0;
  const TVRRC rc = CQNPersistenceUnit::RetrieveFromServer(openFlags, unused, context);
  if (rc != 0 || !m_bObjectLoadFailed) return rc;
  // Opening a model without the objects that could not be built would let
  // the next save delete them from the repository.
  if (IsOpen()) Close(0);
  return kTvrUnknownStoredType;
}

int CGVPersistenceUnit::PostObjectLoad() {
  CGVClassFactory* factory = m_pxFactory != nullptr ? m_pxFactory : CGVClassFactory::GetInstance();
  // A stored object that was not made at all would be missing from the
  // model, and the next save would delete it from the repository.
  bool built = m_nUnmadeObjects == 0;
  if (!built) ShowUnknownStoredType();
  if (built)
    ForEachObject([&](CQNObject* object) {
      auto* wrapper = KWTKnownCast<CGVBaseObject>(object);
      if (wrapper == nullptr || wrapper->GetCoreObject() != nullptr) return true;
      built = factory->AllocateZenthraObject(wrapper) == KWTTrue;
      return built;
    });
  m_nRestoreState = kRestoringProperties;
  m_bObjectLoadFailed = !built;
  return built ? 1 : 0;
}

void CGVPersistenceUnit::PostRetrieveFromServer(CQNFactoryContext*) {
  ForEachObject([](CQNObject* object) {
    if (auto* wrapper = KWTKnownCast<CGVBaseObject>(object)) wrapper->CalculateDataSemantics();
    return true;
  });
  m_nRestoreState = kNotRestoring;
}

// --- Partial updates ---

void CGVPersistenceUnit::PostPartialUpdate() {
  CQNPersistenceUnit::PostPartialUpdate();
  CGVClassFactory* factory = CGVClassFactory::Existing();
  if (factory != nullptr && factory->GetPartialUpdateCallback() != nullptr)
    factory->GetPartialUpdateCallback()->OnPartialUpdate(GetCoreObject(), m_xClonedObjects);
  m_xClonedObjects.clear();
}

// --- Direct stream save and restore ---

namespace {

GVPersHeader HeaderOf(long major, long minor) {
  const MILProductIdent* ident = MILProductIdent::GetProductIdent();
  if (ident == nullptr) return GVPersHeader(major, minor, KWTString(), KWTString(), KWTString());
  return GVPersHeader(major, minor, ident->GetCompanyName(), ident->GetProductName(),
                      ident->GetVersionName());
}

}  // namespace

GVPersController::result CGVPersistenceUnit::SaveTo(GVStream& stream, GVPersHeader& header) {
  if (GetCoreObject() == nullptr) return static_cast<GVPersController::result>(2);
  GVPersController controller;
  return controller.SaveTo(stream, GetCoreObject(), header);
}

GVPersController::result CGVPersistenceUnit::SaveTo(long major, long minor,
                                                    std::streambuf& buffer) {
  GVStream stream(buffer, KWTStream::binary);
  GVPersHeader header = HeaderOf(major, minor);
  return SaveTo(stream, header);
}

GVPersController::result CGVPersistenceUnit::RestoreFrom(GVStream& stream, GVPersHeader& header) {
  if (GetCoreObject() != nullptr) return static_cast<GVPersController::result>(4);
  GVPersController controller;
  GVObject* model = nullptr;
  const GVPersController::result rc = controller.RestoreFrom(stream, model, header);
  if (rc != GVPersController::ok) return rc;
  SetCoreObject(model);
  // The build finds the unit as its model's wrapper.
  CGVClassFactory* factory = m_pxFactory != nullptr ? m_pxFactory : CGVClassFactory::GetInstance();
  factory->AddObjectToMap(this);
  if (BuildWrapperHierarchy() == 0) return static_cast<GVPersController::result>(4);
  return GVPersController::ok;
}

GVPersController::result CGVPersistenceUnit::RestoreFrom(long major, long minor,
                                                         std::streambuf& buffer) {
  GVStream stream(buffer, KWTStream::binary);
  GVPersHeader header = HeaderOf(major, minor);
  return RestoreFrom(stream, header);
}
