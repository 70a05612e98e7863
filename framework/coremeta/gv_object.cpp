/*
 * Implements the root object of the framework: identity, place in the owner tree, properties and
 * removal. The owner constructor registers the class-wide semantics and notifications, then takes
 * an id in the shared id space, attaches the object to its owner and enters it in the live table
 * of its type; the destructor undoes this. Property access finds or makes a property and leaves
 * the value to an accessor. Removal runs through Expunge, which asks the semantics for a veto, and
 * then Expunge_, which notifies subscribers, removes the ownees first and deletes the object.
 */
#include "framework/coremeta/gv_object.h"
#include "framework/coremeta/gv_live_instances.h"
#include "framework/coremeta/gv_ref.h"

#include <optional>
#include <span>
#include <string>

#include "framework/coremeta/ex_base.h"
#include "framework/coremeta/gv_converter.h"
#include "framework/coremeta/gv_event.h"
#include "framework/coremeta/gv_host_messages.h"
#include "framework/coremeta/gv_meta_info_entry.h"
#include "framework/coremeta/gv_object_filters.h"
#include "platform/core/typename.h"

namespace {

// One space serves every object, whatever its tree: GetIdSpace and the static ResolveId both use
// it, so an id has to be unique across all trees.
GVIdSpace g_idSpace(0);

// The root type's object semantic: creation and paste events, the owned-only
// veto and the owner-removed property firing.
class GVObjectOS : public GVObjectSem {
 public:
  // A result of 1 is a refusal, 0 lets the operation go on. A paste whose context holds a value of
  // 1 or more gets no creation event, and a context of another class is answered with 1.
  result Fire(mode mode, GVObject* object, GVObjectSemContext* context) override {
    if (mode == kPostCreation) {
      Created(object);
      return 0;
    }
    if (mode == kPaste) {
      auto* paste = dynamic_cast<GVPasteObjectContext*>(context);
      if (paste == nullptr) return 1;
      if (paste->GetValue() < 1) Created(object);
      return 0;
    }
    if (mode == kPreDestruction) {
      // Without an owner there is nothing to be owned by, hence no veto.
      GVObject* owner = object->GetOwner(0, GVItem::inherit);
      if (object->GetFlag(GVObject::kOwnedOnly) == KWTTrue && owner != nullptr &&
          owner->GetFlag(GVObject::kRemoved) != KWTTrue) {
        pm::coremeta::ShowHostMessage(pm::coremeta::kRegistryInterface,
                                      pm::coremeta::kHostMsgOwnedOnly, {}, 48);
        // Returned before the owner-removed semantics run, so a vetoed removal has not fired them
        // for any property.
        return 1;
      }
      // Expunge marks a persistence unit as a larger removal before it fires this mode, so for
      // such a unit the owner-removed semantics are skipped.
      if (object->GetFlag(GVObject::kInLargerRemoval) != KWTTrue) {
        // GetProperties hands back a copy, so a property that a semantic adds meanwhile is not
        // visited and does not disturb the loop.
        std::vector<GVProperty*> properties = object->GetPropertySet().GetProperties();
        for (GVProperty* property : properties)
          GVPropertySemanticRegistry::FireSemantics(GVPropertySemantic::kOwnerRemoved,
                                                    property->GetType(), object, property, nullptr);
      }
      return 0;
    }
    return 0;
  }
  unsigned long GetInterests() const override { return 0x47; }

 private:
  static void Created(GVObject* object) {
    GVEvent& event = GVEvent::Instantiate(GVEvent::kObjectCreated, static_cast<GVSubject*>(object),
                                          3, nullptr, nullptr);
    GVEventUser hold(event);
    object->NotifySubscribers(event);
  }
};

// The identifier is edited only raw.
class GVIdPS : public GVPropertySemantic {
 public:
  result Fire(mode, GVObject*, GVProperty*, GVPropertySemanticContext*) override { return 1; }
  unsigned long GetInterests() const override { return GVPropertySemantic::kPreEdit; }
};

class GVObjectNotification : public GVNotification {
 public:
  // The constructor subscribes the owner to each object it owns, so by passing events on to the
  // object's own subscribers this lets an event climb the owner tree level by level.
  result Notify(GVObject* object, GVEvent& event) override {
    object->NotifySubscribers(event);
    return handled;
  }
};

// An object this one subscribes to is being destroyed: clear the references
// to it and forget it as heir.
class GVObjectSubjectDestNotification : public GVNotification {
 public:
  // Registered for kObjectExpunged alone. An entry asks its catch-all only for kinds without a
  // handler, so at the root entry this kind comes here and is not passed on by
  // GVObjectNotification.
  result Notify(GVObject* object, GVEvent& event) override {
    GVEventUser hold(event);
    auto* destroyed = dynamic_cast<GVObject*>(event.GetSubject());
    // After a false answer the object is not touched again, not even for its heirs.
    if (destroyed != nullptr && !pm::coremeta::ClearReferencesTo(object, destroyed, event))
      return handled;
    const GVHeirSet* heirs = nullptr;
    object->GetHeirs(heirs);
    // The set is handed out const, yet the entry has to go from it here. An object without heirs
    // yields null, as the root class does.
    if (heirs != nullptr && destroyed != nullptr) const_cast<GVHeirSet*>(heirs)->Delete(destroyed);
    return handled;
  }
};

// These need static storage: the directory keeps the bare addresses of the notifications, and its
// entries outlive any single object.
GVObjectOS g_objectOS;
GVIdPS g_idPS;
GVObjectNotification g_objectNotification;
GVObjectSubjectDestNotification g_objectSubjectDestNotification;

// Live instances per type.
pm::coremeta::LiveInstanceSet* LiveInstances(std::int16_t type, bool make) {
  GVFactoryRegistry::GetInstance();
  GVMetaInfoI* impl = GVFactoryRegistry::c_pxImplementation;
  if (impl == nullptr) return nullptr;
  pm::coremeta::LiveInstanceSet* set = nullptr;
  // With make false a type that has no table yields null. The destructor asks that way, so that
  // removing an object does not create an empty table.
  if (impl->m_xLiveInstances.find(type, set) == KWTTrue || !make) return set;
  set = new pm::coremeta::LiveInstanceSet;
  impl->m_xLiveInstances.insertKeyAndValue(type, set);
  return set;
}

// The property of the type made for the object by the registry; null when
// the registry made none, or an item that is no property.
GVProperty* CreatedProperty(std::int16_t type, GVObject* owner) {
  GVItem* item = GVFactoryRegistry::CreateItem(type, owner, nullptr, nullptr);
  return item != nullptr ? item->AsProperty() : nullptr;
}

}  // namespace

void pm::coremeta::ObjectItemCreated(GVItem* item, GVObject* owner, std::int16_t requestedType) {
  if (item == nullptr) return;
  if (GVProperty* property = item->AsProperty()) {
    unsigned long flags = 0;
    // The flags are those of the requested type code, which need not be the property's own.
    // Registered flags 0xC000, for example, contain both bits and give kPreFetchSet, kPreFetch and
    // kKeepOnPaste together.
    GVFactoryRegistry::GetFlags(requestedType, flags);
    std::uint16_t set = 0;
    if ((flags & 0x8000) != 0) set |= GVProperty::kPreFetchSet | GVProperty::kPreFetch;
    if ((flags & 0x4000) != 0) set |= GVProperty::kKeepOnPaste;
    if (set != 0 && owner != nullptr) owner->SetPropertyFlag(property, set, KWTTrue);
    return;
  }
  GVObject* object = item->AsObject();
  GVMetaInfoI* impl = GVFactoryRegistry::c_pxImplementation;
  if (object == nullptr || impl == nullptr) return;
  // The hooks are copied first, so the loop's iterators stay valid when OnCreate changes the
  // registered list.
  std::vector<GVCreationHook*> hooks(impl->m_xHooks.items().begin(), impl->m_xHooks.items().end());
  for (GVCreationHook* hook : hooks) hook->OnCreate(object);
}

// --- id space -------------------------------------------------------------------

GVIdSpace::GVIdSpace(long start) : m_xMap(HashId, 64), m_nLast(start) {}
GVIdSpace::~GVIdSpace() = default;

void GVIdSpace::RegisterPointer(long id, GVObject* object) {
  GVObject* held = nullptr;
  if (m_xMap.find(id, held) == KWTTrue) {
    // Registering the same object twice under one id is accepted and changes nothing; only a
    // different object is a clash.
    if (held != object) throw EXDuplicateResolution(held, object);
    return;
  }
  m_xMap.insertKeyAndValue(id, object);
  // Keeps m_nLast at the highest id seen here: with m_nLast at 10, registering 25 raises it to 25,
  // and registering 7 after that leaves it there.
  if (id > m_nLast) m_nLast = id;
}

GVObject* GVIdSpace::ResolveId(long id) const {
  GVObject* held = nullptr;
  return m_xMap.find(id, held) == KWTTrue ? held : nullptr;
}

// --- heir and property sets ----------------------------------------------------

KWTBoolean GVHeirSet::Delete(GVObject* heir) {
  GVHeirSetIter it(*this);
  while (++it == KWTTrue)
    if (it.GetValue() == heir) {
      // The method returns right after the slot is freed, so the iterator is not advanced over a
      // set that has just changed.
      it.DeleteCurrent();
      return KWTTrue;
    }
  return KWTFalse;
}

std::vector<GVObject*> GVHeirSet::GetHeirs() const {
  std::vector<GVObject*> out;
  for (GVObject* heir : *this)
    if (heir != nullptr) out.push_back(heir);
  return out;
}

void GVHeirSetIter::DeleteCurrent() {
  if (CurrentSlot() != nullptr && *CurrentSlot() != nullptr) m_pxSet->FreeSlot(*CurrentSlot());
}

void GVPropertySetIter::DeleteCurrent() {
  if (CurrentSlot() != nullptr && *CurrentSlot() != nullptr) m_pxSet->FreeSlot(*CurrentSlot());
}

GVProperty* GVPropertySet::Find(std::int16_t type) const {
  // Keyed by type code when put (Insert), so no property is read.
  GVProperty** slot = FindKey(type);
  return slot != nullptr ? *slot : nullptr;
}

KWTBoolean GVPropertySet::FindValue(std::int16_t type, GVProperty*& out) const {
  GVProperty* found = Find(type);
  if (found == nullptr) return KWTFalse;
  out = found;
  return KWTTrue;
}

KWTBoolean GVPropertySet::Insert(GVProperty* property) {
  if (property == nullptr || Find(property->GetType()) != nullptr) return KWTFalse;
  // Files the property under the type code it has at this moment. Find goes by that key, so a
  // later change of type must be followed by Retyped, or the property is still found under the old
  // code only.
  Put(property, property->GetType());
  return KWTTrue;
}

void GVPropertySet::Retyped(GVProperty* property) {
  if (property != nullptr) Rekey(property, property->GetType());
}

KWTBoolean GVPropertySet::Delete(GVProperty* property) {
  if (property == nullptr) return KWTFalse;
  GVPropertySetIter it(*this);
  while (++it == KWTTrue)
    if (it.GetValue() == property) {
      it.DeleteCurrent();
      return KWTTrue;
    }
  return KWTFalse;
}

KWTBoolean GVPropertySet::Delete(std::int16_t type) {
  GVPropertySetIter it(*this);
  while (++it == KWTTrue)
    if (it.GetValue()->GetType() == type) {
      it.DeleteCurrent();
      return KWTTrue;
    }
  return KWTFalse;
}

std::vector<GVProperty*> GVPropertySet::GetProperties() const {
  // A snapshot of the set, which lets callers change the set while they work through the list.
  std::vector<GVProperty*> out;
  out.reserve(GetCount());
  for (GVProperty* property : *this)
    if (property != nullptr) out.push_back(property);
  return out;
}

GVOwneeListIter::GVOwneeListIter(GVObject* object, KWTFilter<GVObject*>* filter,
                                 KWTSorter<GVObject*>* sorter) {
  if (object != nullptr) Build(object->GetOwnees().items(), filter, sorter);
}

GVPropertyListIter::GVPropertyListIter(const GVObject* object, KWTFilter<GVProperty*>* filter,
                                       KWTSorter<GVProperty*>* sorter)
    : m_pxObject(object), m_pxFilter(filter), m_pxSorter(sorter) {
  AllocateImplementation();
}

void GVPropertyListIter::AllocateImplementation() {
  // A list that is already built is kept, and a null object leaves the iterator without one.
  if (HasImplementation() || m_pxObject == nullptr) return;
  Build(m_pxObject->GetPropertySet().GetSlots(), m_pxFilter, m_pxSorter);
}

// --- construction -----------------------------------------------------------------

GVObject::GVObject(std::int16_t type, GVFactorySignature&, GVFactoryContext* context)
    : GVItem(type), m_xId(ZQProperty::kId, this) {
  // This constructor only registers for the class: it requests no id, sets no owner and enters the
  // object in no live table.
  pm::coremeta::InstallObjectCreation();
  GVObjectSemReg::Register(kType, context, &g_objectOS, KWTTrue);
  GVPropertySemanticRegistry::Register(kType, context, ZQProperty::kId, &g_idPS, KWTTrue, KWTFalse);
  GVNotificationDirectory::Register(kType, context, 0, &g_objectNotification, KWTTrue);
  GVNotificationDirectory::Register(kType, context, GVEvent::kObjectExpunged,
                                    &g_objectSubjectDestNotification, KWTTrue);
}

GVObject::GVObject(std::int16_t type, GVObject* owner, GVFactoryContext* context)
    : GVItem(type), m_pxOwner(owner), m_xId(ZQProperty::kId, this) {
  pm::coremeta::InstallObjectCreation();
  if (context != nullptr) {
    g_objectOS.Register(kType, context);
    // True only when the type's entry has just been made, so the two notifications are added once
    // per type and not with every object. The call also links the entry to its ancestor before the
    // context's slot changes to kType; the registrations below find the entry made, so the changed
    // slot no longer matters to it.
    if (RegisterNotificationObject(kType, context, KWTTrue) == KWTTrue) {
      RegisterNotification(g_objectNotification, kType, context, KWTTrue);
      RegisterNotification(g_objectSubjectDestNotification, kType, GVEvent::kObjectExpunged,
                           context, KWTTrue);
    }
    if (GVPropertySemanticRegistry::GetInstance()->CreateHandler(kType, context, KWTTrue) ==
        KWTTrue)
      GVPropertySemanticRegistry::Register(kType, context, ZQProperty::kId, &g_idPS, KWTTrue,
                                           KWTFalse);
  }
  // An id of 0, whether from the context or for want of one, makes the id space choose the id.
  long id = context != nullptr ? context->RequestId() : 0;
  GVIdSpace* space = GetIdSpace();
  if (id == 0) id = space->RequestId();
  // Written raw, because g_idPS answers 1 to a pre-edit of the identifier.
  GVSPropertyRawAccessorT<long> raw(id);
  raw.SetPropertyValue(&m_xId, this, 1);
  // Registered before the owner learns of it, so that a clash leaves no trace.
  space->RegisterPointer(id, this);
  // The owner both holds the object, so that Expunge_ removes it along with the owner, and
  // subscribes to it, so that it hears the object's events.
  if (owner != nullptr) {
    owner->AddOwnedObject(this);
    AddSubscriber(owner, GVSubject::kOwner);
  }
  // Done last, since RegisterPointer throws on a clash. An object whose constructor throws gets no
  // destructor call that could take it out of the table again.
  if (pm::coremeta::LiveInstanceSet* live = LiveInstances(GetType(), true)) live->Insert(this);
}

GVObject::~GVObject() {
  // Each property is a block of its own, mostly out of the caches when a
  // whole tree goes: they are asked for at once (hints only), so that their
  // loads overlap the id's removal and one another instead of coming one by
  // one with each delete.
  for (GVProperty* property : m_xProperties)
    if (property != nullptr) __builtin_prefetch(property);
  GetIdSpace()->RemoveId(GetId());
  // The properties are copied out before any is deleted (a property's
  // destructor may reach its owner); a usual object's fit on the stack.
  constexpr std::size_t kOnStack = 64;
  GVProperty* onStack[kOnStack];
  std::vector<GVProperty*> onHeap;
  GVProperty** properties = onStack;
  std::size_t count = 0;
  // Exactly 64 properties still use the array; with 65 the vector takes over.
  if (m_xProperties.GetCount() > kOnStack) {
    onHeap = m_xProperties.GetProperties();
    properties = onHeap.data();
    count = onHeap.size();
  } else {
    for (GVProperty* property : m_xProperties)
      if (property != nullptr) onStack[count++] = property;
  }
  // The item's size asked once: a property inside the item does not count as a heap block.
  const unsigned size = GVFactoryRegistry::GetItemSize(GetType());
  auto* start = reinterpret_cast<const char*>(this);
  for (GVProperty* property : std::span<GVProperty*>(properties, count)) {
    auto* at = reinterpret_cast<const char*>(property);
    // Only addresses are compared and no property is read: one embedded in a derived class has
    // already been destroyed when this base destructor runs. With an object at 0x1000 and a size
    // of 200, addresses 0x1000 to 0x10C7 are inside and a property at 0x10C8 is deleted. Size 0
    // counts every property as inside, as in IsContainedAddress.
    const bool inside = size == 0 || (at >= start && at < start + size);
    if (property != &m_xId && !inside) delete property;
  }
  // Made under another type than the one it has now, the object is found
  // in the table it went into.
  pm::coremeta::LiveInstanceSet* live = LiveInstances(GetType(), false);
  // Remove checks that the table really holds the object at its slot, so asking the wrong table
  // changes nothing and the search can go on. UINT32_MAX marks an object that is in no table.
  if ((live == nullptr || !live->Remove(this)) && m_nLiveSlot != UINT32_MAX) {
    if (GVMetaInfoI* impl = GVFactoryRegistry::c_pxImplementation)
      for (auto& bucket : impl->m_xLiveInstances.storage().table())
        for (auto& slot : bucket)
          if (slot.entry.second != nullptr && slot.entry.second->Remove(this)) return;
  }
}

// --- identity -------------------------------------------------------------------

void GVObject::SetId(long id) {
  GVSPropertyRawAccessorT<long> raw(id);
  raw.SetPropertyValue(&m_xId, this, 1);
}

GVIdSpace* GVObject::GetIdSpace() { return &g_idSpace; }

GVObject* GVObject::ResolveId(long id) { return g_idSpace.ResolveId(id); }

KWTBoolean GVObject::IsDefinedBy(GVObject* object, long) { return ToKWTBoolean(object == this); }

// A class that answers KWTTrue here is removed as a larger removal: its tree goes without a veto,
// removal semantics or expunged event for each ownee.
KWTBoolean GVObject::IsPersistenceUnit() const { return KWTFalse; }

void GVObject::GetHeirs(const GVHeirSet*& heirs) { heirs = nullptr; }

// --- item hooks -----------------------------------------------------------------

KWTBoolean GVObject::SetFlag_(std::uint16_t&, KWTBoolean) { return KWTTrue; }
KWTBoolean GVObject::SetFlags_(std::uint16_t&) { return KWTTrue; }
void GVObject::SetType_(std::int16_t) {}
KWTBoolean GVObject::IsType_(std::int16_t type) const { return ToKWTBoolean(type == kType); }

// --- owner tree -------------------------------------------------------------------

GVObject* GVObject::GetOwner(std::int16_t type, rtti mode) const {
  // Type 0 asks for the direct owner and ignores the mode. Any other type is looked for from the
  // direct owner upward; the object itself is not tested, and null means that no owner matches.
  if (type == 0) return m_pxOwner;
  for (GVObject* o = m_pxOwner; o != nullptr; o = o->m_pxOwner)
    if (o->IsType(type, mode) == KWTTrue) return o;
  return nullptr;
}

void GVObject::DestroyOwnedObject(GVObject*& object) {
  if (object == nullptr) return;
  // Only direct ownees are accepted: a deeper descendant throws just as an object of another tree
  // does.
  if (m_xOwnees.contains(object) != KWTTrue) throw EXNonOwnedObject();
  object->Expunge(KWTTrue);
  object = nullptr;
}

// --- removal ------------------------------------------------------------------------

KWTBoolean GVObject::Expunge(KWTBoolean top) {
  // Set before the semantics fire. The owned-only veto looks for this flag on the owner, so an
  // ownee that goes together with its owner is not held back.
  SetFlag(kRemoved, KWTTrue);
  if (GetFlag(kInLargerRemoval) != KWTTrue) {
    // Expunge_ hands this flag down to the ownees, whose own Expunge then skips the semantics
    // altogether. The unit itself still fires them below, as the flag was tested before it was
    // set.
    if (IsPersistenceUnit() == KWTTrue) SetFlag(kInLargerRemoval, KWTTrue);
    GVObjectSem* vetoer = nullptr;
    GVObjectSem::result r =
        GVObjectSemReg::FireSemantics(GVObjectSem::kPreDestruction, this, vetoer, nullptr, KWTTrue);
    // A veto counts only where the removal began. An ownee further down has already left its
    // owner's list and has to go. On a veto both flags are taken back, so that the object no
    // longer counts as being removed.
    if (r == 1 && top == KWTTrue) {
      SetFlag(kRemoved | kInLargerRemoval, KWTFalse);
      return KWTTrue;
    }
  }
  return Expunge_(top);
}

KWTBoolean GVObject::Expunge_(KWTBoolean top) {
  // Announced while the object, its references and its ownees are still whole, so that subscribers
  // can clear their references to it. Within a larger removal no such event is sent.
  if (GetFlag(kInLargerRemoval) != KWTTrue) {
    GVEvent& event = GVEvent::Instantiate(GVEvent::kObjectExpunged, static_cast<GVSubject*>(this),
                                          7, nullptr, nullptr);
    GVEventUser hold(event);
    NotifySubscribers(event);
  }
  const KWTBoolean larger = GetFlag(kInLargerRemoval);
  // The root of a larger removal: its tree's subscriptions to targets that
  // stay would otherwise outlive the subscribers. Each object of the tree
  // leaves those targets as it goes, its properties read once for that and
  // for its deletion; targets inside the tree go with it.
  std::optional<pm::coremeta::LargerRemovalTree> tree;
  if (larger == KWTTrue &&
      (m_pxOwner == nullptr || m_pxOwner->GetFlag(kInLargerRemoval) != KWTTrue))
    tree.emplace(this);
  // The list is asked afresh each time instead of being iterated, so the loop holds even when one
  // removal takes further ownees out of it.
  while (m_xOwnees.isEmpty() != KWTTrue) {
    GVObject* ownee = m_xOwnees.removeFirst();
    // The next ownee is asked for while this one goes (a hint only).
    if (m_xOwnees.isEmpty() != KWTTrue) __builtin_prefetch(m_xOwnees.first());
    // The ownee is out of the list by now, and KWTFalse below keeps it from asking this owner to
    // take it out again. Since the flag is copied down before Expunge, the whole tree shares the
    // root's kind of removal.
    ownee->SetFlag(kInLargerRemoval, larger);
    ownee->Expunge(KWTFalse);
  }
  // Has to come before the delete, while the references still tell which targets this object
  // subscribes to. A larger removal leaves only the targets outside its tree.
  if (larger == KWTTrue)
    pm::coremeta::UnsubscribeOutsideOf(this);
  else
    pm::coremeta::UnsubscribeReferences(this);
  // Only the object the removal began with is still in its owner's list; it must leave before its
  // memory goes, or the owner would keep a dangling pointer.
  if (top == KWTTrue) {
    if (GVObject* owner = GetOwner(0, inherit)) owner->RemoveOwnedObject(this);
  }
  // No member may be used after this line, so the method ends with a constant.
  delete this;
  return KWTTrue;
}

KWTBoolean GVObject::Unlink(GVObject*) {
  Expunge(KWTTrue);
  return KWTTrue;
}

KWTBoolean GVObject::IsExpunging() const {
  // Starts with the object itself and climbs through all its owners, so an object whose own
  // removal has not begun already counts once an owner further up is being removed.
  for (const GVObject* o = this; o != nullptr; o = o->m_pxOwner)
    if (o->GetFlag(kRemoved) == KWTTrue) return KWTTrue;
  return KWTFalse;
}

// --- semantics and notifications ------------------------------------------------------

KWTBoolean GVObject::HasCreationSemantics() const {
  GVObjectSemReg* reg = GVObjectSemReg::GetInstance();
  return ToKWTBoolean(reg != nullptr && reg->IsRegistered(GetType()) == KWTTrue);
}

KWTBoolean GVObject::InvokeCreationSemantics(GVFactoryContext* context) {
  // KWTFalse says that nothing was fired, because the context declined or the type has no
  // registration. After firing, the answer is KWTTrue whatever the semantics returned.
  if ((context != nullptr && context->SemanticsNeeded() != KWTTrue) ||
      HasCreationSemantics() != KWTTrue)
    return KWTFalse;
  GVObjectSem* vetoer = nullptr;
  GVObjectSemContext semContext(context);
  GVObjectSemReg::FireSemantics(GVObjectSem::kPostCreation, this, vetoer, &semContext, KWTFalse);
  return KWTTrue;
}

GVObjectSem::result GVObjectSemReg::FireSemantics(GVObjectSem::mode mode, GVObject* object,
                                                  GVObjectSem*& vetoer, GVObjectSemContext* context,
                                                  KWTBoolean ownTypeFirst) {
  GVObjectSemReg* reg = GetInstance();
  // A null object counts as refused, while a type without a handler lets the operation go on. Any
  // handler result other than 1 is reported as 0.
  if (object == nullptr) return 1;
  GVObjectSemHandler* handler = reg != nullptr ? reg->FindHandler(object->GetType()) : nullptr;
  if (handler == nullptr) return 0;
  return handler->FireSemantics(mode, object, vetoer, context, ownTypeFirst) == 1 ? 1 : 0;
}

KWTBoolean GVObject::RegisterNotification(GVNotification& notification, std::int16_t type,
                                          long eventKind, GVFactoryContext* context,
                                          KWTBoolean last) {
  if (context == nullptr) return KWTFalse;
  KWTBoolean done = GVNotificationDirectory::GetInstance()->RegisterNotification(
      type, context->GetAncestorType(GVFactoryContext::notification), eventKind, &notification);
  // Only after the ancestor has been read from the slot above. With last, types that register
  // later in the same context are linked to this one.
  if (last == KWTTrue) context->SetAncestorType(GVFactoryContext::notification, type);
  return done;
}

KWTBoolean GVObject::RegisterNotification(GVNotification& notification, std::int16_t type,
                                          GVFactoryContext* context, KWTBoolean last) {
  return RegisterNotification(notification, type, 0, context, last);
}

KWTBoolean GVObject::RegisterNotificationObject(std::int16_t type, GVFactoryContext* context,
                                                KWTBoolean last) {
  if (context == nullptr) return KWTFalse;
  std::int16_t ancestor = context->GetAncestorType(GVFactoryContext::notification);
  if (last == KWTTrue) context->SetAncestorType(GVFactoryContext::notification, type);
  return RegisterNotificationObject(type, ancestor);
}

KWTBoolean GVObject::RegisterNotificationObject(std::int16_t type, std::int16_t ancestorType) {
  GVNotificationDirectory* directory = GVNotificationDirectory::GetInstance();
  // The answer tells whether the entry was made by this call, and constructors use it to add their
  // notifications only once. An existing entry keeps its ancestor.
  if (directory->ContainsEntry(type) == KWTTrue) return KWTFalse;
  directory->CreateEntry(type, ancestorType);
  return KWTTrue;
}

void GVObject::Notify(GVEvent& event) {
  GVEventUser hold(event);
  // The lookup starts with the object's own type code, so notifications of a derived type are
  // asked before those of its ancestors.
  GVNotificationDirectory::GetInstance()->Notify(GetType(), this, event);
}

// --- property access --------------------------------------------------------------------

const GVProperty* GVObject::FindProperty(std::int16_t type, KWTBoolean includeNull) const {
  // The id is answered from the member, without a search of the property set.
  const GVProperty* property = type == ZQProperty::kId ? &m_xId : m_xProperties.Find(type);
  // A nulled property normally counts as missing. It is still returned when the caller asks for
  // nulled ones or when it is marked for pre-fetch, so callers that need a value have to test
  // kNulled themselves.
  if (property != nullptr && includeNull != KWTTrue &&
      property->GetFlag(GVProperty::kNulled) == KWTTrue &&
      property->GetFlag(GVProperty::kPreFetch) != KWTTrue)
    return nullptr;
  return property;
}

void GVObject::AddProperty(GVProperty* property) {
  // Insert refuses a null pointer as well as a second property of the same type, so both end in
  // this exception.
  if (m_xProperties.Insert(property) != KWTTrue) throw EXDuplicateProperty();
}

KWTBoolean GVObject::IsContainedAddress(const void* address) const {
  unsigned size = GVFactoryRegistry::GetItemSize(GetType());
  // With size 0 there is no range to test and every address counts as contained, so NullProperty_
  // empties such a property instead of deleting it.
  if (size == 0) return KWTTrue;
  auto* start = reinterpret_cast<const char*>(this);
  auto* at = static_cast<const char*>(address);
  return ToKWTBoolean(at >= start && at < start + size);
}

KWTBoolean GVObject::GetProperty(std::int16_t type, GVPropertyAccessor& accessor) {
  GVProperty* property = FindProperty_(type, KWTTrue);
  // A nulled property gives no value, even if it is marked for pre-fetch, and it is not made anew.
  if (property != nullptr && property->GetFlag(GVProperty::kNulled) == KWTTrue) return KWTFalse;
  if (property == nullptr) {
    unsigned long flags = 0;
    GVFactoryRegistry::GetFlags(type, flags);
    // Reading makes a missing property only for types registered with this bit, the one that
    // ObjectItemCreated turns into kPreFetch. For other types a failed read leaves the object as
    // it was.
    if ((flags & 0x8000) != 0) property = CreatedProperty(type, this);
  }
  if (property == nullptr) return KWTFalse;
  return accessor.GetPropertyValue(property, this);
}

GVProperty* GVObject::FindOrCreateProperty_(std::int16_t type) {
  GVProperty* property = FindProperty_(type, KWTTrue);
  // The lookup includes nulled properties, so a nulled one is reused and no second property of the
  // type is made. The result is null if the registry makes none.
  if (property == nullptr) property = CreatedProperty(type, this);
  return property;
}

KWTBoolean GVObject::SetProperty(std::int16_t type, GVPropertyAccessor& accessor, long flags) {
  GVProperty* property = FindOrCreateProperty_(type);
  if (property == nullptr) return KWTFalse;
  // A property made for this call is not taken back here if the accessor then refuses the value.
  return accessor.SetPropertyValue(property, this, flags);
}

void GVObject::VisitProperty(std::int16_t type, GVVisitor* visitor) {
  if (GVProperty* property = FindProperty_(type, KWTTrue)) property->AcceptVisitor(visitor);
}

void GVObject::CreateAndVisitProperty(std::int16_t type, GVVisitor* visitor) {
  if (GVProperty* property = FindOrCreateProperty_(type)) property->AcceptVisitor(visitor);
}

KWTBoolean GVObject::NullProperty(std::int16_t type, GVPropertyAccessor& accessor) {
  GVProperty* property = FindProperty_(type, KWTTrue);
  if (property == nullptr) return KWTFalse;
  return accessor.NullPropertyValue(property, this);
}

KWTBoolean GVObject::NullProperty(GVProperty* property, GVPropertyAccessor* accessor) {
  if (property == nullptr) return KWTFalse;
  if (accessor != nullptr) return accessor->NullPropertyValue(property, this);
  // Without an accessor from the caller the property makes its own, held until the call has
  // returned.
  KWTReferenceUser hold(property->CreateAccessor());
  return static_cast<GVPropertyAccessor*>(hold())->NullPropertyValue(property, this);
}

void GVObject::NullProperty_(GVProperty* property) {
  if (property == nullptr) return;
  // First, while the property still names its targets; once it is emptied or deleted there is no
  // telling which subscriptions to end.
  pm::coremeta::UnsubscribeReference(this, property, GVSubject::kReferenceHolder);
  // An embedded property is part of the object's own memory and cannot be deleted. It is emptied,
  // marked as nulled and kept for reuse.
  if (IsContainedAddress(property) == KWTTrue) {
    // An embedded reference forgets the targets it left.
    if (auto* single = dynamic_cast<GVSRef*>(property)) single->SetValue(nullptr);
    if (auto* list = dynamic_cast<GVVRef*>(property)) list->GetValueList().clear();
    // Set directly on the property, because SetPropertyFlag refuses kNulled.
    property->SetFlagBitsRaw(GVProperty::kNulled, KWTTrue);
    return;
  }
  // Taken out of the set before the delete, so that the set never holds a pointer to freed memory.
  m_xProperties.Remove(property);
  delete property;
}

KWTBoolean GVObject::SetPropertyFlag(GVProperty* property, std::uint16_t mask, KWTBoolean on) {
  // These two flags tell the state of the value and cannot be changed this way; a mask that
  // contains either is refused as a whole.
  if (property == nullptr || (mask & (GVProperty::kNulled | GVProperty::kUnresolved)) != 0)
    return KWTFalse;
  std::uint16_t flags = property->GetFlags();
  if (on == KWTTrue) {
    // Marking for pre-fetch also ends the nulled state: flags of just kNulled become just
    // kPreFetch. Taking the mark off again does not bring kNulled back.
    if ((mask & GVProperty::kPreFetch) != 0)
      flags &= static_cast<std::uint16_t>(~GVProperty::kNulled);
    flags |= mask;
  } else {
    flags &= static_cast<std::uint16_t>(~mask);
  }
  KWTReferenceUser hold(property->CreateRawAccessor());
  auto* accessor = static_cast<GVPropertyAccessor*>(hold());
  // The accessor is given the complete new flag word, not only the bits of the mask, so the other
  // flags keep their values.
  accessor->SetFlags(flags);
  accessor->SetPropertyValue(property, this, GVPropertyAccessor::kOwnFlags);
  return KWTTrue;
}

// --- comparison -----------------------------------------------------------------------

GVObjectEqualStrategy::~GVObjectEqualStrategy() = default;

namespace {

void FireRead(const GVObject* object, const GVProperty* property) {
  // Only pre-fetch properties have their read semantics fired before a comparison or a conversion
  // to text. The casts are needed because semantics take the object and the property as
  // changeable.
  if (property->GetFlag(GVProperty::kPreFetch) == KWTTrue)
    GVPropertySemanticRegistry::FireSemantics(GVPropertySemantic::kRead, property->GetType(),
                                              const_cast<GVObject*>(object),
                                              const_cast<GVProperty*>(property), nullptr);
}

// The properties that take part in a comparison, by ascending type code.
std::vector<GVProperty*> ComparedProperties(const GVObject& object,
                                            KWTFilter<GVProperty*>* filter) {
  std::vector<GVProperty*> out;
  for (GVProperty* property : object.GetPropertySet().GetProperties()) {
    GVProperty* p = property;
    if (filter == nullptr || filter->Test(p) == KWTTrue) out.push_back(property);
  }
  // IsEqualTo pairs the two lists by position, so both need the same order; without it, equal
  // objects could have different types paired.
  GVPropertySortOnType().Sort(out.data(), static_cast<long>(out.size()));
  return out;
}

}  // namespace

KWTBoolean GVObject::IsPropertyEqual(const GVProperty* mine, const GVObject* other,
                                     const GVProperty* theirs,
                                     GVPropertyEqualStrategy* strategy) const {
  if (other == nullptr) return KWTFalse;
  // Two missing properties are equal; one missing and one present are not.
  if (mine == nullptr || theirs == nullptr) return ToKWTBoolean(mine == theirs);
  if (mine->GetType() != theirs->GetType()) return KWTFalse;
  // The strategy is asked only for two present properties of the same type, and it then decides
  // alone: neither the object types nor the read semantics come into play.
  if (strategy != nullptr) return strategy->AreEqual(this, mine, other, theirs);
  if (GetType() != other->GetType()) return KWTFalse;
  FireRead(this, mine);
  FireRead(other, theirs);
  return mine->IsEqualTo(theirs, KWTFalse);
}

KWTBoolean GVObject::IsPropertyEqual(std::int16_t type, const GVObject* other,
                                     GVPropertyEqualStrategy* strategy) const {
  if (other == nullptr) return KWTFalse;
  // Nulled properties come back as null, so a nulled property equals one that was never made.
  // Pre-fetch properties are the exception and are compared even when nulled.
  return IsPropertyEqual(FindProperty(type, KWTFalse), other, other->FindProperty(type, KWTFalse),
                         strategy);
}

KWTBoolean GVObject::IsEqualTo(GVProperty* mine, GVObject* other, GVProperty* theirs,
                               KWTBoolean flag) {
  // Here two missing properties are not equal, unlike in IsPropertyEqual.
  if (mine == nullptr || other == nullptr || theirs == nullptr) return KWTFalse;
  if (mine->GetFlag(GVProperty::kPreFetch) == KWTTrue) {
    FireRead(this, mine);
    FireRead(other, theirs);
  }
  return mine->IsEqualTo(theirs, flag);
}

KWTBoolean GVObject::IsEqualTo(const GVObject* other, GVObjectEqualStrategy* objectStrategy,
                               GVPropertyEqualStrategy* propertyStrategy) const {
  // An object strategy decides alone and also has to deal with a null other object.
  if (objectStrategy != nullptr) return objectStrategy->AreEqual(this, other);
  if (other == nullptr) return KWTFalse;
  // Without a strategy: no references, only the types registered for it.
  GVPropertyFilterDefaultEquality defaults;
  // A strategy brings its own filter; if that is null, all properties take part.
  KWTFilter<GVProperty*>* filter =
      propertyStrategy != nullptr ? propertyStrategy->GetFilter() : &defaults;
  std::vector<GVProperty*> mine = ComparedProperties(*this, filter);
  std::vector<GVProperty*> theirs = ComparedProperties(*other, filter);
  // Lists of equal length can still differ in their types: with types 3 and 7 against 3 and 9, the
  // first pair is compared by value and the second fails in IsPropertyEqual because the types
  // differ.
  if (mine.size() != theirs.size()) return KWTFalse;
  for (std::size_t i = 0; i < mine.size(); ++i)
    if (IsPropertyEqual(mine[i], other, theirs[i], propertyStrategy) != KWTTrue) return KWTFalse;
  return KWTTrue;
}

long GVObject::MatchKey() const {
  GVSPropertyRawAccessorT<long> clone;
  // An object whose kCloneId holds 17 thus has the same key as the object with id 17 that has no
  // kCloneId, and GetParallelism treats the two as a full match.
  if (const_cast<GVObject*>(this)->GetProperty(ZQProperty::kCloneId, clone) == KWTTrue)
    return clone.GetValue();
  return GetId();
}

long GVObject::GetParallelism(GVItem* a, GVItem*, KWTBoolean compareIds) const {
  // The scale is 10 for a match, 5 for the same type without a match and 0 for something that
  // cannot correspond. Null counts as a match.
  if (a == nullptr) return 10;
  auto* other = dynamic_cast<GVObject*>(a);
  if (other == nullptr || other->GetType() != GetType()) return 0;
  if (compareIds == KWTTrue && MatchKey() == other->MatchKey()) return 10;
  const GVProperty* name = FindProperty(ZQProperty::kName, KWTFalse);
  if (name != nullptr) {
    const GVProperty* theirs = other->FindProperty(ZQProperty::kName, KWTFalse);
    // Equal names match even if the ids were compared and differ. A name missing on either side
    // leaves the result at 5.
    if (theirs != nullptr && name->IsEqualTo(theirs, KWTFalse) == KWTTrue) return 10;
  }
  return 5;
}

// --- dumps ------------------------------------------------------------------------------

unsigned GVObject::Dump(std::ofstream& stream, long) {
  const GVProperty* name = FindProperty(ZQProperty::kName, KWTTrue);
  stream << pm::platform::ReadableTypeName(typeid(*this)) << "(" << GetType()
         << "):\tId=" << GetId() << ", Name='"
         << (name != nullptr ? name->DumpValue() : std::string("<can't find name>")) << "'\n";
  unsigned size = GVFactoryRegistry::GetItemSize(GetType());
  GVPropertyListIter properties(this, nullptr, nullptr);
  while (++properties == KWTTrue) {
    GVProperty* property = properties.GetValue();
    stream << "\t";
    property->Dump(stream, 1);
    stream << "\n";
    // The estimate adds up item sizes: an object of 200 with two properties of 40 each gives 280,
    // and a 12-character text in a property of value type 91 raises it to 292.
    size += GVFactoryRegistry::GetItemSize(property->GetType());
    std::int16_t valueType = GVFactoryRegistry::Translate(property->GetType(), KWTTrue);
    if (valueType == 91) size += static_cast<unsigned>(property->DumpValue().size());
  }
  stream << "\tSubscriber info:\n";
  GVSubject::Dump(stream, 1);
  stream << "\tEffective size (approximate--doesn't include list nodes, etc.): " << size;
  return size;
}

void GVObject::Dump(GVStream& stream, long level, GVDumpableParameter* parameter) {
  // Only levels 1 and 2 write anything. Both recurse through Dump with their own level, so the
  // whole tree below is written in one form.
  if (level == 1) Dump1(stream, parameter);
  if (level == 2) Dump2(stream, parameter);
}

void GVObject::DumpHeading(GVStream& stream) {
  GVSPropertyRawAccessorT<KWTString> name;
  stream << pm::platform::ReadableTypeName(typeid(*this)).c_str() << ": ";
  if (GetProperty(ZQProperty::kName, name) == KWTTrue)
    stream << name.GetValue();
  else
    stream << "<unknown>";
  stream << " [Id=" << GetId() << "]\n";
}

void GVObject::Dump1(GVStream& stream, GVDumpableParameter* parameter) {
  DumpHeading(stream);
  if (m_pxOwner != nullptr) {
    stream << "\tOwner=";
    m_pxOwner->DumpHeading(stream);
  } else {
    stream << "\t<no owner>";
  }
  stream << "\n\n"
         << "\t***PROPERTIES***"
         << "\n\n";
  for (GVObject* ownee : m_xOwnees.items()) ownee->Dump(stream, 1, parameter);
}

void GVObject::Dump2(GVStream& stream, GVDumpableParameter* parameter) {
  // Without a parameter the tree is dumped from depth 0.
  GVDumpableParameter top;
  GVDumpableParameter* depth = parameter != nullptr ? parameter : &top;
  for (std::int32_t i = 0; i < depth->GetDepth(); ++i) stream << "\t";
  DumpHeading(stream);
  // The same counter serves the whole recursion, one tab per level: root 0, ownees 1, their ownees
  // 2. It must be lowered again afterwards, or the next sibling would be indented too far.
  depth->SetDepth(depth->GetDepth() + 1);
  for (GVObject* ownee : m_xOwnees.items()) ownee->Dump(stream, 2, depth);
  depth->SetDepth(depth->GetDepth() - 1);
}

// --- property text ----------------------------------------------------------------------

KWTBoolean GVObject::GetPropertyString(std::int16_t type, KWTString& out) {
  const GVProperty* property = FindProperty(type, KWTFalse);
  // The flag is tested again because FindProperty also returns a nulled property if it is marked
  // for pre-fetch.
  if (property == nullptr || property->GetFlag(GVProperty::kNulled) == KWTTrue) return KWTFalse;
  // A property of a value type itself has that value type (a non-alias
  // code would translate to none and never give text).
  return GetPropertyString_(type, GVFactoryRegistry::Translate(property->GetType(), KWTTrue),
                            property, out);
}

KWTBoolean GVObject::GetPropertyString_(std::int16_t, std::int16_t valueType,
                                        const GVProperty* property, KWTString& out) {
  if (property == nullptr) return KWTFalse;
  FireRead(this, property);
  // Strings are copied out directly; other value types need a registered converter to string, and
  // without one there is no text.
  if (valueType == ZQProperty::kString) {
    auto* text = dynamic_cast<const GVSPropertyT<KWTString>*>(property);
    if (text == nullptr) return KWTFalse;
    out = text->GetValue();
    return KWTTrue;
  }
  auto* converter = dynamic_cast<const GVToStringConverter*>(
      GVPropertyConverterRegistry::GetConverter(valueType, ZQProperty::kString));
  return converter != nullptr ? converter->AsString(property, out) : KWTFalse;
}

// --- generic objects --------------------------------------------------------------------

GVGenericObject::GVGenericObject(std::int16_t type, GVFactorySignature& signature,
                                 GVFactoryContext* context)
    : GVObject(type, signature, context) {
  GVObjectSemReg::Register(kType, context, nullptr, KWTTrue);
  // Adds no notification, but the entry itself is needed: the directory starts from the object's
  // own type and gives up if that has no entry, so events would not reach what GVObject
  // registered. The base constructor has run by now and left GVObject's type in the context's slot
  // as the ancestor.
  RegisterNotificationObject(kType, context, KWTTrue);
  GVPropertySemanticRegistry::Register(kType, context, 0, nullptr, KWTTrue, KWTFalse);
}

GVGenericObject::GVGenericObject(GVObject* owner, GVFactoryContext* context)
    : GVObject(kType, owner, context) {
  GVObjectSemReg::Register(kType, context, nullptr, KWTTrue);
  RegisterNotificationObject(kType, context, KWTTrue);
  GVPropertySemanticRegistry::Register(kType, context, 0, nullptr, KWTTrue, KWTFalse);
}

GVGenericObject::~GVGenericObject() = default;

void GVObject::ResolveIds(GVIdSpace& space) {
  // Runs over a copy of the property list, so resolving may change the set without disturbing the
  // loop.
  for (GVProperty* property : m_xProperties.GetProperties())
    property->ResolveIds(space, *this, KWTFalse, nullptr);
}

void GVObject::AcceptVisitor(GVVisitor* visitor) {
  if (visitor != nullptr) visitor->Visit(this);
}

// --- live instance tables ---------------------------------------------------------

namespace pm::coremeta {

void LiveInstanceSet::Insert(GVObject* object) {
  if (object == nullptr || Holds(object)) return;
  // The object remembers its own index, which lets Remove find it without a search.
  object->m_nLiveSlot = static_cast<std::uint32_t>(m_xObjects.size());
  m_xObjects.push_back(object);
}

bool LiveInstanceSet::Remove(GVObject* object) {
  if (!Holds(object)) return false;
  const std::uint32_t slot = object->m_nLiveSlot;
  GVObject* last = m_xObjects.back();
  // The last object moves into the gap, so removal takes constant time but does not keep the
  // order. Removing A from A, B, C leaves C, B, with C now at slot 0.
  m_xObjects[slot] = last;
  last->m_nLiveSlot = slot;
  m_xObjects.pop_back();
  // Cleared after the move above, because the removed object may itself be the last one and would
  // otherwise keep the slot just written.
  object->m_nLiveSlot = UINT32_MAX;
  return true;
}

bool LiveInstanceSet::Contains(const GVObject* object) const {
  // Searches by pointer value and does not read the object, so it also answers for a pointer whose
  // object may be gone.
  return object != nullptr &&
         std::find(m_xObjects.begin(), m_xObjects.end(), object) != m_xObjects.end();
}

bool LiveInstanceSet::Holds(const GVObject* object) const {
  // Reads the slot from the object, which must therefore still exist. Comparing the pointer at
  // that slot rules out an object that has the same index in another table.
  return object != nullptr && object->m_nLiveSlot < m_xObjects.size() &&
         m_xObjects[object->m_nLiveSlot] == object;
}

}  // namespace pm::coremeta
