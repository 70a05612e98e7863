/*
 * Keeps the shared table from framework objects to their wrappers, creates repository objects for
 * classes that have a framework type, and sends updates and identity questions to handlers
 * registered by type code. Creation runs through the current bridge class host; a wrapper enters
 * the map at once if it holds a core object, otherwise when AllocateZenthraObject builds one.
 * Dispatch turns repository ids into type codes and then searches the tables, where a missing
 * entry means that nothing is done or decided.
 */
#include "repository/repobridge/gv_class_factory.h"

#include "repository/repobridge/bridge_plugin.h"
#include "repository/repobridge/bridge_unit.h"

#include "framework/coremeta/gv_factory_registry.h"
#include "framework/coremeta/gv_object.h"
#include "framework/coretools/kwt_cast.h"
#include "repository/repobridge/bridge_calls.h"
#include "repository/repobridge/bridge_property.h"
#include "repository/repobridge/code_ids.h"
#include "repository/repobridge/gv_base_object.h"
#include "repository/repobridge/gv_factory_context.h"
#include "repository/repobridge/gv_link_sem.h"
#include "repository/repobridge/gv_related_refs.h"
#include "repository/repobridge/gv_visitor_bases.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repomodels/persistence_unit.h"
#include "repository/repomodels/update_records.h"

CGVClassFactory* CGVClassFactory::m_pxTheFactory = nullptr;

namespace {

// A key that was not registered and one registered with null give the same null, so
// FireUpdateLinkSem needs a single test before it fires.
template <class K>
CGVLinkRelUpdateSem* Registered(const KWTHDict<K, CGVLinkRelUpdateSem*>& links, const K& key) {
  CGVLinkRelUpdateSem* semantic = nullptr;
  return links.find(key, semantic) == KWTTrue ? semantic : nullptr;
}

}  // namespace

// Swapped codes get the same hash: (3, 4) and (4, 3) both give 9 + 16 = 25. Telling such pairs
// apart is left to the key comparison.
unsigned CGVTypeCodePair::Hash(const CGVTypeCodePair& pair) {
  const std::int32_t type = pair.m_nType;
  const std::int32_t property = pair.m_nProperty;
  return static_cast<unsigned>(type * type + property * property);
}

CGVClassFactory::CGVClassFactory() = default;

CGVClassFactory::~CGVClassFactory() {
  // The wrappers, semantics and comparisons stay alive: they are not ours.
  m_xWrappers.Clear();
  m_bPropogationMaps = KWTFalse;
  // These two are owned and are deleted here, unlike the handlers in the tables that follow.
  m_pxRelatedRefs.reset();
  m_pxNameVisitorFactory.reset();
  m_xCreateLinks.clear();
  m_xDeleteLinks.clear();
  m_xAllPropUpdateLinks.clear();
  m_xPropUpdateLinks.clear();
  m_xIdentityComparisons.clear();
  m_xBaseComparisons.clear();
  m_pxPartialUpdate = nullptr;
}

// Made on first use. After Terminate a further call makes a new factory, without the earlier
// registrations and map entries.
CGVClassFactory* CGVClassFactory::GetInstance() {
  if (m_pxTheFactory == nullptr) m_pxTheFactory = new CGVClassFactory();
  return m_pxTheFactory;
}

void CGVClassFactory::Terminate() {
  delete m_pxTheFactory;
  m_pxTheFactory = nullptr;
}

unsigned CGVClassFactory::HashTypeCode(const std::int16_t& code) {
  return static_cast<unsigned>(static_cast<std::int32_t>(code));
}

// --- Registration ---

void CGVClassFactory::AddRootType(std::int16_t type) { m_xRootTypes.insert(type); }

KWTBoolean CGVClassFactory::IsRootType(std::int16_t type) const {
  return m_xRootTypes.contains(type);
}

void CGVClassFactory::SetPersistenceUnitName(const char* name) {
  m_xPersistenceUnitName = KWTString(name != nullptr ? name : "");
}

void CGVClassFactory::SetPersistenceUnitName(KWTString name) {
  m_xPersistenceUnitName = std::move(name);
}

// The pointer is stored without ownership, as in the other link and comparison tables, so the
// handler must stay alive as long as the factory may call it.
void CGVClassFactory::AddCreateLink(std::int16_t type, CGVLinkRelUpdateSem* semantic) {
  m_xCreateLinks.insertKeyAndValue(type, semantic);
}

void CGVClassFactory::AddDeleteLink(std::int16_t type, CGVLinkRelUpdateSem* semantic) {
  m_xDeleteLinks.insertKeyAndValue(type, semantic);
}

// Keyed by the property type alone, so the semantic fires for that property whatever the object's
// type, after the one registered for the exact pair.
void CGVClassFactory::AddAllPropUpdateLink(std::int16_t propertyType,
                                           CGVLinkRelUpdateSem* semantic) {
  m_xAllPropUpdateLinks.insertKeyAndValue(propertyType, semantic);
}

void CGVClassFactory::AddPropUpdateLink(std::int16_t type, std::int16_t propertyType,
                                        CGVLinkRelUpdateSem* semantic) {
  m_xPropUpdateLinks.insertKeyAndValue(CGVTypeCodePair(type, propertyType), semantic);
}

void CGVClassFactory::RegisterIdentityComparison(std::int16_t type,
                                                 CGVAbstractCompareIdent* comparison) {
  m_xIdentityComparisons.insertKeyAndValue(type, comparison);
}

void CGVClassFactory::RegisterBaseIdentityComparison(std::int16_t type,
                                                     CGVAbstractBaseCompareIdent* comparison) {
  m_xBaseComparisons.insertKeyAndValue(type, comparison);
}

// Takes ownership: a different factory registered earlier is deleted, and null leaves no source of
// name visitors.
void CGVClassFactory::RegisterNameVisitorFactory(CGVNameVisitorFactory* factory) {
  m_pxNameVisitorFactory.reset(factory);
}

KWTBoolean CGVClassFactory::InitPropogationMaps(const tgt_target* target) {
  // Works once: a null target or a repeated call gives KWTFalse and leaves the maps as they are.
  if (target == nullptr || m_bPropogationMaps == KWTTrue) return KWTFalse;
  m_pxRelatedRefs = std::make_unique<CGVRelatedRefs>(*target, KWTString("IdentifyingReferences"));
  m_bPropogationMaps = KWTTrue;
  return KWTTrue;
}

KWTOrderedVectorT<std::int16_t>* CGVClassFactory::GetCreateDeletePropogation(
    std::int16_t type) const {
  // Null before InitPropogationMaps has succeeded; code 0 stands for no type and is not looked up.
  if (m_pxRelatedRefs == nullptr || type == 0) return nullptr;
  return m_pxRelatedRefs->Lookup(type);
}

// --- Code translation ---

unsigned short CGVClassFactory::GetQuillonClassCode(std::int16_t type) const {
  return pm::repobridge::ClassIdOfCode(type);
}

unsigned short CGVClassFactory::GetQuillonClassCode(const GVObject* object) const {
  return object != nullptr ? GetQuillonClassCode(object->GetType()) : 0;
}

// Asks the repository directly, without a type code, so the class need not have a framework type.
unsigned short CGVClassFactory::GetQuillonClassCode(const char* className) const {
  CQNRepository* repository = CQNObject::GetCurrentRepository();
  if (className == nullptr || repository == nullptr) return 0;
  return repository->GetClassId(className);
}

std::int16_t CGVClassFactory::GetZenthraTypeCode(unsigned short classId) const {
  return pm::repobridge::ClassCodeOfId(classId);
}

unsigned CGVClassFactory::GetQuillonPropCode(std::int16_t propertyType) const {
  return pm::repobridge::PropertyIdOfCode(propertyType);
}

unsigned CGVClassFactory::GetQuillonPropCode(const GVProperty* property) const {
  return property != nullptr ? GetQuillonPropCode(property->GetType()) : 0;
}

unsigned CGVClassFactory::GetQuillonPropCode(const char* propertyName) const {
  // The lookup below is not const, hence the const_cast. The mask keeps the low 16 bits of its
  // answer, so 0x10007 would become 7.
  if (propertyName == nullptr) return 0;
  // The physical-property id of system 2, the process modeller's client.
  return const_cast<CGVClassFactory*>(this)->GetPhysicalPropId(propertyName, 2) & 0xFFFFu;
}

GVFactoryRegistry* CGVClassFactory::GetZenthraFactoryRegistry() const {
  return GVFactoryRegistry::GetInstance();
}

// --- Wrappers ---

void CGVClassFactory::AddObjectToMap(CGVBaseObject* wrapper) {
  // A wrapper without a core object has no key and is passed over; AllocateZenthraObject enters it
  // later.
  if (wrapper == nullptr || wrapper->GetCoreObject() == nullptr) return;
  m_xWrappers.Put(wrapper->GetCoreObject(), wrapper);
}

CGVBaseObject* CGVClassFactory::FindWrapperFor(const GVObject* object) const {
  if (object == nullptr) return nullptr;
  return m_xWrappers.Find(object);
}

void CGVClassFactory::RemoveFromWrapperMap(CGVBaseObject* wrapper) {
  // The key comes from the wrapper, so this must run before its core object is cleared or
  // replaced; afterwards the old entry could not be found and would stay in the map.
  if (wrapper == nullptr || wrapper->GetCoreObject() == nullptr) return;
  m_xWrappers.Remove(wrapper->GetCoreObject());
}

// The order matters: the old entry is removed while its key is still attached, the new object is
// built with the wrapper's origin id, and SetCoreObject then reads that id back.
KWTBoolean CGVClassFactory::AllocateZenthraObject(CGVBaseObject* wrapper) {
  if (wrapper == nullptr) return KWTFalse;
  RemoveFromWrapperMap(wrapper);
  GVObject* object = wrapper->BuildZenthraObject();
  // Also runs for null, so a failed build unsubscribes the wrapper from its former object and
  // leaves it detached and outside the map.
  wrapper->SetCoreObject(object);
  if (object == nullptr) return KWTFalse;
  m_xWrappers.Put(object, wrapper);
  return KWTTrue;
}

// --- Persistence units ---

CQNPersistenceUnit* CGVClassFactory::AllocateZenthraPersistenceUnit(unsigned short classId,
                                                                    CQNFactoryContext* context,
                                                                    CQNObject* parent) {
  const pm::repobridge::UnitParts parts =
      pm::repobridge::CurrentBridgeClassHost().createPersistenceUnit(classId, context, parent,
                                                                     this);
  AddObjectToMap(parts.wrapper);
  return parts.unit;
}

CQNPersistenceUnit* CGVClassFactory::CreateZenthraPersistenceUnit(GVObject* model,
                                                                  CQNObject* parent) {
  // The context lives on the stack and serves for the creation alone. It carries the model, which
  // the CGVBaseObject constructor attaches when it is given such a context.
  CGVFactoryContext context;
  context.SetObject(model);
  return AllocateZenthraPersistenceUnit(GetQuillonClassCode(model), &context, parent);
}

CQNPersistenceUnit* CGVClassFactory::CreatePersistenceUnit(SHORT classId,
                                                           CQNFactoryContext* factoryContext,
                                                           CQNObject* context) {
  return AllocateZenthraPersistenceUnit(static_cast<unsigned short>(classId), factoryContext,
                                        context);
}

// Makes a unit from class and id, just to read its version. The answer 0 also covers an id of 0, a
// unit that could not be made and a unit without an object.
unsigned long CGVClassFactory::GetPersistenceUnitRevision(unsigned short classId,
                                                          unsigned long objectId) {
  if (objectId == 0) return 0;
  CQNFactoryContext context;
  context.m_nId = static_cast<DWORD>(objectId);
  CQNPersistenceUnit* unit = CreatePersistenceUnit(static_cast<SHORT>(classId), &context, nullptr);
  if (unit == nullptr) return 0;
  CQNObject* object = unit->GetObjectA();
  if (object == nullptr) return 0;
  object->ServerOpen(1);
  // The version is kept in a local because the object must not be used after Drop.
  const unsigned long version = object->GetVersion();
  object->Close(0);
  object->Drop();
  return version;
}

// --- Dispatch ---

void CGVClassFactory::FireUpdateLinkSem(CGVBaseObject* object, CQNUpdate* update,
                                        CQNUpdateScript* script) const {
  if (object == nullptr || update == nullptr) return;
  const std::int16_t type = object->GetZenthraTypeCode();
  // Creates and deletes are matched by object type alone and return before the property tables are
  // searched.
  if (update->IsCreate()) {
    if (CGVLinkRelUpdateSem* link = Registered(m_xCreateLinks, type))
      link->Fire(object, update, script);
    return;
  }
  if (update->IsDelete()) {
    if (CGVLinkRelUpdateSem* link = Registered(m_xDeleteLinks, type))
      link->Fire(object, update, script);
    return;
  }
  // A property update can fire two semantics, the specific one first: for type 10 and property 20
  // the pair (10, 20) is looked up, then 20 alone.
  const std::int16_t property =
      object->GetZenthraPropCode(static_cast<unsigned short>(update->GetPropertyId()));
  if (CGVLinkRelUpdateSem* link = Registered(m_xPropUpdateLinks, CGVTypeCodePair(type, property)))
    link->Fire(object, update, script);
  if (CGVLinkRelUpdateSem* link = Registered(m_xAllPropUpdateLinks, property))
    link->Fire(object, update, script);
}

// KWTFalse also stands for a missing comparison, so it does not prove that the objects differ. The
// type of a picks the comparison; b is handed on without a null test.
KWTBoolean CGVClassFactory::CompareIdentity(CGVBaseObject* a, CGVBaseObject* b) const {
  if (a == nullptr) return KWTFalse;
  CGVAbstractCompareIdent* comparison = nullptr;
  if (m_xIdentityComparisons.find(a->GetZenthraTypeCode(), comparison) != KWTTrue ||
      comparison == nullptr)
    return KWTFalse;
  return ToKWTBoolean(comparison->CompareIdentity(a, b) != 0);
}

CGVAbstractBaseCompareIdent::CompareResult CGVClassFactory::CompareBaseIdentity(
    CGVBaseObject* a, CGVBaseObject* b) const {
  // Unlike in CompareIdentity, a missing comparison has an answer of its own here, so it cannot be
  // mistaken for a verdict.
  if (a == nullptr || !HasBaseIdentityComparisons())
    return CGVAbstractBaseCompareIdent::kNoDecision;
  CGVAbstractBaseCompareIdent* comparison = nullptr;
  if (m_xBaseComparisons.find(a->GetZenthraTypeCode(), comparison) != KWTTrue ||
      comparison == nullptr)
    return CGVAbstractBaseCompareIdent::kNoDecision;
  return comparison->CompareBaseIdentity(a, b);
}

bool CGVClassFactory::HasBaseIdentityComparison(std::int16_t type) const {
  CGVAbstractBaseCompareIdent* comparison = nullptr;
  return m_xBaseComparisons.find(type, comparison) == KWTTrue && comparison != nullptr;
}

// The caller owns the visitor; GetScriptName holds it in a unique_ptr. Null when no visitor
// factory is registered.
CGVBaseNameVisitor* CGVClassFactory::CreateNameVisitor() const {
  return m_pxNameVisitorFactory != nullptr ? m_pxNameVisitorFactory->CreateNameVisitor() : nullptr;
}

// --- Overrides of the repository factory ---

CQNRepository* CGVClassFactory::CreateRepository(const char* name, CQNObject* context) {
  return pm::repobridge::CurrentBridgeClassHost().createRepository(name, context, this);
}

CQNPhysPropIter* CGVClassFactory::CreatePropertyIterator(CQNPropFactoryContext*, CQNObject* object,
                                                         DWORD) {
  // The walk covers the properties of a framework object, so an object that is no wrapper gets
  // null.
  if (KWTKnownCast<CGVBaseObject>(object) == nullptr) return nullptr;
  return pm::repobridge::CurrentBridgeClassHost().createPropertyIterator(object, this);
}

CQNObject* CGVClassFactory::CreateObject(const char* className, CQNObject* context,
                                         CQNFactoryContext* factoryContext) {
  CQNRepository* repository = CQNObject::GetCurrentRepository();
  if (className == nullptr || repository == nullptr) return nullptr;
  return CreateObject(static_cast<SHORT>(repository->GetClassId(className)), context,
                      factoryContext);
}

CQNObject* CGVClassFactory::CreateObject(SHORT classId, CQNObject* context,
                                         CQNFactoryContext* factoryContext) {
  // A class without a framework type is left to the repository's own factory, and its object is
  // not entered in the wrapper map.
  if (!OwnsClass(classId)) return CQNClassFactory::CreateObject(classId, context, factoryContext);
  CGVBaseObject* object = pm::repobridge::CurrentBridgeClassHost().createObject(
      static_cast<unsigned short>(classId), context, factoryContext);
  AddObjectToMap(object);
  return object;
}

CQNPersistenceUnitObjectCallback* CGVClassFactory::CreatePersistenceUnitObjectCallback(
    CQNPersistenceUnit* unit) {
  if (auto* bridgeUnit = dynamic_cast<CGVPersistenceUnit*>(unit))
    return new CGVUnitObjectCallback(bridgeUnit);
  return CQNClassFactory::CreatePersistenceUnitObjectCallback(unit);
}

bool CGVClassFactory::OwnsClass(SHORT classId) {
  // A class is owned when an object type of the same name is found. The cast reads a negative
  // SHORT as an id in the upper half of the range: -2 becomes 65534.
  return GetZenthraTypeCode(static_cast<unsigned short>(classId)) != 0;
}
