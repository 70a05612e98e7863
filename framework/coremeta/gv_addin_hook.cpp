/*
 * Passes framework semantics on to add-ins found by component name. Firing an external object or
 * property semantic first checks the object against the semantic's owner; FireAddIn then turns the
 * objects into ids and calls the current AddInHost, by default the one that looks components up in
 * CComponentManager. A semantic with an owner subscribes to it at construction, and the expunge
 * event makes Notify deregister the semantic and clear the owner. The hook type stands apart:
 * RegisterType sets its flags and makes its factory, whose Create builds the hook objects.
 */
#include "framework/coremeta/gv_addin_hook.h"

#include <utility>
#include <vector>

#include "framework/addins/component_manager.h"
#include "framework/coremeta/ex_base.h"
#include "framework/coremeta/gv_event.h"
#include "framework/coremeta/gv_host_messages.h"
#include "framework/coremeta/gv_meta_info.h"

namespace pm::coremeta {
namespace {
ComponentManagerAddIns g_componentManager;
// Points at a host at all times: SetAddInHost turns null into the default, so CurrentAddInHost may
// dereference it unchecked.
AddInHost* g_addIns = &g_componentManager;
}  // namespace

bool ComponentManagerAddIns::fireSemantic(const KWTString& component, const KWTString& semantic,
                                          long ownerId, long objectId, long value,
                                          unsigned long mode, long& result) {
  // result is written only when a controller is found, so the return value, not result, tells a
  // missing component from an add-in that answered 0.
  ControllerInterface* controller = CComponentManager::FindComponent(component);
  if (controller == nullptr) return false;
  result = controller->FireSemantic(semantic, ownerId, objectId, value, mode);
  return true;
}

void SetAddInHost(AddInHost* host) { g_addIns = host ? host : &g_componentManager; }

AddInHost& CurrentAddInHost() { return *g_addIns; }

}  // namespace pm::coremeta

namespace {

[[noreturn]] void Unexpected(int line) {
  throw EXUnexpected(KWTString("gv_addin_hook.cpp"), KWTString(std::to_string(line).c_str()));
}

// The object itself or one of its owners is the scope's owner.
bool InScope(GVObject* object, GVObject* owner) {
  // The walk starts at the object, so an owner lies in its own scope. A null object gives false,
  // and so does a null owner, which is why both Fire methods test for an unscoped semantic before
  // they call this.
  for (GVObject* o = object; o != nullptr; o = o->GetOwner(0, GVItem::inherit))
    if (o == owner) return true;
  return false;
}

// Calls the add-in; a component no add-in is registered under shows kHostMsgNoAddIn.
long FireAddIn(const KWTString& component, const KWTString& semantic, GVObject* owner,
               GVObject* object, long value, unsigned long mode) {
  long result = 0;
  const long ownerId = owner != nullptr ? owner->GetId() : 0;
  const long objectId = object != nullptr ? object->GetId() : 0;
  const bool found = pm::coremeta::CurrentAddInHost().fireSemantic(component, semantic, ownerId,
                                                                   objectId, value, mode, result);
  if (!found) {
    pm::coremeta::ShowHostMessage(pm::coremeta::kRegistryInterface, pm::coremeta::kHostMsgNoAddIn,
                                  std::vector<KWTString>{component}, 48);
    // To the caller this looks the same as an add-in that answered 0; the message is what tells
    // them apart.
    return 0;
  }
  return result;
}

// Shared by both Notify methods. Once the owner is cleared this is false for any event, so a
// repeated notice does nothing.
bool IsOwnerExpunged(const GVEvent& event, GVObject* owner) {
  return owner != nullptr && event.GetEventType() == GVEvent::kObjectExpunged &&
         event.GetSubject() == static_cast<GVSubject*>(owner);
}

}  // namespace

// --- add-in hook objects --------------------------------------------------------------

GVAddInHook::GVAddInHook(std::int16_t type, GVFactorySignature& signature,
                         GVFactoryContext* context)
    : GVObject(type, signature, context) {}

GVAddInHook::GVAddInHook(GVObject* owner, GVFactoryContext* context)
    : GVObject(kType, owner, context) {
  try {
    GVPropertySemanticRegistry::GetInstance()->CreateHandler(kType, context, KWTTrue);
    GVObjectSemReg::GetInstance()->CreateHandler(kType, context, KWTTrue);
    RegisterNotificationObject(kType, context, KWTTrue);
  } catch (...) {
    // The object part goes with the exception; its owner must not keep it.
    if (GVObject* o = GetOwner(0, inherit)) o->RemoveOwnedObject(this);
    throw;
  }
}

GVAddInHook::~GVAddInHook() = default;

void GVAddInHook::RegisterType() {
  GVMetaInfo::SetFlags(kType, kMetaFlags);
  new GVAddInHookFactory();
}

GVAddInHookFactory::GVAddInHookFactory()
    : GVObjectFactoryT<GVAddInHook, GVObject>(GVAddInHook::kType, KWTString("AddInHook"), 1, 0, 1,
                                              0, KWTFalse, KWTTrue) {}

GVItem* GVAddInHookFactory::Create(std::int16_t, GVObject* owner, GVFactoryContext* context) {
  // The dynamic_cast of a null pointer gives null, so the one test refuses a missing owner as
  // well, and it comes before the new so that nothing has to be undone.
  if (dynamic_cast<GVObject*>(static_cast<GVItem*>(owner)) == nullptr) Unexpected(__LINE__);
  return new GVAddInHook(owner, context);
}

// --- external object semantics --------------------------------------------------------

GVExternalObjectSem::GVExternalObjectSem(KWTString component, KWTString semantic, GVObject* owner)
    : m_xComponent(std::move(component)), m_xSemantic(std::move(semantic)), m_pxOwner(owner) {
  // Without an owner there is nothing to watch: the semantic then answers for every object.
  if (m_pxOwner != nullptr) m_pxOwner->AddSubscriber(this, GVSubject::kReferenceHolder);
}

GVExternalObjectSem::GVExternalObjectSem(const GVExternalObjectSem& other)
    : GVObjectSem(other),
      GVSubscriber(other),
      m_xComponent(other.m_xComponent),
      m_xSemantic(other.m_xSemantic),
      m_pxOwner(other.m_pxOwner) {}

GVExternalObjectSem& GVExternalObjectSem::operator=(const GVExternalObjectSem& other) {
  m_xComponent = other.m_xComponent;
  m_xSemantic = other.m_xSemantic;
  m_pxOwner = other.m_pxOwner;
  return *this;
}

GVExternalObjectSem::~GVExternalObjectSem() {
  // The singleton is read directly and its state checked, so that a semantic outliving the
  // registry makes no call into it.
  GVObjectSemReg* reg = GVObjectSemReg::c_pxSingleton;
  if (reg != nullptr && reg->GetState() == GVObjectSemReg::alive) reg->Deregister(this);
  if (m_pxOwner != nullptr) m_pxOwner->RemoveSubscriber(this, GVSubject::kReferenceHolder);
}

GVObjectSem::result GVExternalObjectSem::Fire(mode mode, GVObject* object, GVObjectSemContext*) {
  if (m_pxOwner != nullptr && !InScope(object, m_pxOwner)) return 0;
  return FireAddIn(m_xComponent, m_xSemantic, m_pxOwner, object, 0, mode);
}

void GVExternalObjectSem::Notify(GVEvent& event) {
  if (!IsOwnerExpunged(event, m_pxOwner)) return;
  // Deregistration belongs with clearing the owner: Fire reads a null owner as unscoped, so a
  // semantic left registered would start to answer for all objects.
  if (GVObjectSemReg* reg = GVObjectSemReg::c_pxSingleton) reg->Deregister(this);
  m_pxOwner = nullptr;
}

// --- external property semantics ------------------------------------------------------

GVExternalPropertySemantic::GVExternalPropertySemantic(KWTString component, KWTString semantic,
                                                       GVObject* owner, KWTBoolean ownerIncluded)
    : m_xComponent(std::move(component)),
      m_xSemantic(std::move(semantic)),
      m_pxOwner(owner),
      m_bOwnerIncluded(ownerIncluded) {
  if (m_pxOwner != nullptr) m_pxOwner->AddSubscriber(this, GVSubject::kReferenceHolder);
}

GVExternalPropertySemantic::GVExternalPropertySemantic(const GVExternalPropertySemantic& other)
    : GVPropertySemantic(other),
      GVSubscriber(other),
      m_xComponent(other.m_xComponent),
      m_xSemantic(other.m_xSemantic),
      m_pxOwner(other.m_pxOwner),
      m_bOwnerIncluded(other.m_bOwnerIncluded) {}

GVExternalPropertySemantic& GVExternalPropertySemantic::operator=(
    const GVExternalPropertySemantic& other) {
  m_xComponent = other.m_xComponent;
  m_xSemantic = other.m_xSemantic;
  m_pxOwner = other.m_pxOwner;
  m_bOwnerIncluded = other.m_bOwnerIncluded;
  return *this;
}

GVExternalPropertySemantic::~GVExternalPropertySemantic() {
  GVPropertySemanticRegistry* reg = GVPropertySemanticRegistry::c_pxSingleton;
  if (reg != nullptr && reg->GetState() == GVPropertySemanticRegistry::alive) reg->Deregister(this);
  if (m_pxOwner != nullptr) m_pxOwner->RemoveSubscriber(this, GVSubject::kReferenceHolder);
}

GVPropertySemantic::result GVExternalPropertySemantic::Fire(mode mode, GVObject* object,
                                                            GVProperty* property,
                                                            GVPropertySemanticContext*) {
  if (m_pxOwner != nullptr) {
    // With owner A and its ownee B, a semantic made without the owner included returns 0 for A and
    // fires for B. The test is needed because InScope counts A itself as in scope.
    if (m_bOwnerIncluded != KWTTrue && object == m_pxOwner) return 0;
    if (!InScope(object, m_pxOwner)) return 0;
  }
  // The add-in gets the property's type here, not its content; 0 stands for no property.
  const long value = property != nullptr ? static_cast<long>(property->GetType()) : 0;
  return FireAddIn(m_xComponent, m_xSemantic, m_pxOwner, object, value, mode);
}

unsigned long GVExternalPropertySemantic::GetInterests() const {
  return GVPropertySemantic::kPreEdit | GVPropertySemantic::kPostEdit;
}

void GVExternalPropertySemantic::Notify(GVEvent& event) {
  if (!IsOwnerExpunged(event, m_pxOwner)) return;
  if (GVPropertySemanticRegistry* reg = GVPropertySemanticRegistry::c_pxSingleton)
    reg->Deregister(this);
  // From here on the destructor finds no owner and skips RemoveSubscriber on the expunged object.
  m_pxOwner = nullptr;
}
