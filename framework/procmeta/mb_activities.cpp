/*
 * Implements the concrete activity, external, referent, junction and IRUN classes together with
 * their reactions to creation and destruction. Constructors that take a signature also register
 * the class level, while those that take only an owner pass the class's fixed type to the base. A
 * visitor is offered to the concrete class first and then to its base. After creation, the
 * semantics fetch a typed record from the factory context and copy its values into properties.
 * Before destruction, activities and externals expunge certain subscribers that would otherwise be
 * left behind.
 */
#include "framework/procmeta/mb_activities.h"

#include "framework/coremeta/gv_ref.h"
#include "framework/procmeta/mb_class_semantics.h"
#include "framework/procmeta/mb_contexts.h"
#include "framework/procmeta/mb_dependants.h"
#include "framework/procmeta/mb_registration.h"
#include "framework/procmeta/mb_semantics.h"
#include "framework/procmeta/mb_visitors.h"
#include "procdata/core/model.h"
#include "procdata/objectapi/zq_property_ids.h"

MBExternal::MBExternal(std::int16_t type, GVFactorySignature& signature, GVFactoryContext* context)
    : MBAbstractExternal(type, signature, context) {
  // The type argument may be that of a derived class, but the level registered here is this
  // class's own kType.
  pm::pmeta::RegisterClassLevel(kType, context);
}

MBExternal::MBExternal(GVObject* owner, GVFactoryContext* context)
    : MBAbstractExternal(kType, owner, context) {}

MBExternal::~MBExternal() = default;

void MBExternal::AcceptVisitor(GVVisitor* visitor) {
  // A false result from Dispatch passes the visitor on to MBAbstractExternal, so handling climbs
  // the class tree one level at a time.
  if (!pm::pmeta::Dispatch<MBExternalVisitor>(this, visitor))
    MBAbstractExternal::AcceptVisitor(visitor);
}

MBIDEFActivity::MBIDEFActivity(std::int16_t type, GVFactorySignature& signature,
                               GVFactoryContext* context)
    : MBAbstractActivity(type, signature, context) {
  pm::pmeta::RegisterClassLevel(kType, context);
}

// No class level is registered on this path; only the signature constructor does that.
MBIDEFActivity::MBIDEFActivity(GVObject* owner, GVFactoryContext* context)
    : MBAbstractActivity(kType, owner, context) {}

MBIDEFActivity::~MBIDEFActivity() = default;

void MBIDEFActivity::AcceptVisitor(GVVisitor* visitor) {
  if (!pm::pmeta::Dispatch<MBIDEFActivityVisitor>(this, visitor))
    MBAbstractActivity::AcceptVisitor(visitor);
}

MBIRUN::MBIRUN(std::int16_t type, GVFactorySignature& signature, GVFactoryContext* context)
    : MBAbstractDataUsage(type, signature, context) {
  pm::pmeta::RegisterClassLevel(kType, context);
}

MBIRUN::MBIRUN(GVObject* owner, GVFactoryContext* context)
    : MBAbstractDataUsage(kType, owner, context) {}

MBIRUN::~MBIRUN() = default;

// The fallback is the data usage level, not the activity level, because an IRUN entry is not an
// activity. The same base class lets MBIDEFActivityOS recognise these entries when their activity
// goes.
void MBIRUN::AcceptVisitor(GVVisitor* visitor) {
  if (!pm::pmeta::Dispatch<MBIRUNVisitor>(this, visitor))
    MBAbstractDataUsage::AcceptVisitor(visitor);
}

// A referent shares the abstract external level with MBExternal but does not derive from it, so
// the cast in ExternalSemantic fails for referents and their tunnels are not expunged there.
MBReferent::MBReferent(std::int16_t type, GVFactorySignature& signature, GVFactoryContext* context)
    : MBAbstractExternal(type, signature, context) {
  pm::pmeta::RegisterClassLevel(kType, context);
}

MBReferent::MBReferent(GVObject* owner, GVFactoryContext* context)
    : MBAbstractExternal(kType, owner, context) {}

MBReferent::~MBReferent() = default;

void MBReferent::AcceptVisitor(GVVisitor* visitor) {
  if (!pm::pmeta::Dispatch<MBReferentVisitor>(this, visitor))
    MBAbstractExternal::AcceptVisitor(visitor);
}

MBJunctionBox::MBJunctionBox(std::int16_t type, GVFactorySignature& signature,
                             GVFactoryContext* context)
    : MBAbstractActivity(type, signature, context) {
  pm::pmeta::RegisterClassLevel(kType, context);
}

MBJunctionBox::MBJunctionBox(GVObject* owner, GVFactoryContext* context)
    : MBAbstractActivity(kType, owner, context) {}

MBJunctionBox::~MBJunctionBox() = default;

// A junction falls back to the general activity level; it does not pass through MBIDEFActivity.
void MBJunctionBox::AcceptVisitor(GVVisitor* visitor) {
  if (!pm::pmeta::Dispatch<MBJunctionBoxVisitor>(this, visitor))
    MBAbstractActivity::AcceptVisitor(visitor);
}

namespace {

constexpr std::int16_t kModelType = 1007;
constexpr std::int16_t kTunnelType = 1012;

// Null does not tell a missing or different context from a matching one without a record. Where
// that matters, HasContext is asked first.
template <class T>
T* Record(GVObjectSemContext* context) {
  auto* typed = context != nullptr
                    ? dynamic_cast<MBFactoryContextT<T>*>(context->GetFactoryContext())
                    : nullptr;
  return typed != nullptr ? typed->GetRecord() : nullptr;
}

template <class T>
bool HasContext(GVObjectSemContext* context) {
  return context != nullptr &&
         dynamic_cast<MBFactoryContextT<T>*>(context->GetFactoryContext()) != nullptr;
}

// The texts of the junction kinds 5 to 9.
const char* JunctionTypeText(BYTE kind) {
  static const char* const kTexts[] = {
      "Junction Box AND Asynchronous",
      "Junction Box AND Synchronous",
      "Junction Box OR Asynchronous",
      "Junction Box OR Synchronous",
      "Junction Box XOR",
  };
  // The range check keeps the index inside the five-entry table. Kind 7 gives index 2, the
  // asynchronous OR text; kinds 4 and 10 give null.
  return kind >= 5 && kind <= 9 ? kTexts[kind - 5] : nullptr;
}

}  // namespace

void MBIDEFActivity::PostCreateSemantics(const sActiv* record) {
  if (record == nullptr) return;
  PostCreateSetDouble(854, record->aval0);
  PostCreateSetDouble(868, record->aval1);
  // The flag is reduced to 1 or 0, so the stored value does not depend on which bit the record
  // uses.
  PostCreateSetInteger(905, (record->inuse & kActInuseOverrideCosts) != 0 ? 1 : 0);
}

void MBJunctionBox::PostCreateSemantics(const sActiv* record) {
  if (record == nullptr) return;
  // For a kind outside 5 to 9 the text handed over is null; the number below is set all the same.
  PostCreateSetString(1033, JunctionTypeText(record->kind));
  PostCreateSetInteger(1055, record->num);
}

// An object of another type gives 1 in every mode, since the cast comes first. A missing record
// after creation is harmless, because PostCreateSemantics returns at once on null.
GVObjectSem::result MBIDEFActivityOS::Fire(mode mode, GVObject* object,
                                           GVObjectSemContext* context) {
  auto* activity = dynamic_cast<MBIDEFActivity*>(object);
  if (activity == nullptr) return 1;
  if (mode == kPostCreation) {
    activity->PostCreateSemantics(Record<sActiv>(context));
    return 0;
  }
  if (mode != kPreDestruction) return 0;
  // Its CRUD and IRUN entries go with the activity. Tunnels that subscribe
  // are left alone (whether they should go too is open).
  pm::pmeta::ExpungeSubscribersIf(activity, [activity](GVObject* subscriber) {
    // Both tests are needed: being a subscriber does not prove that an entry belongs to this
    // activity, so its activity reference is compared too. Data usages that refer to another
    // activity stay.
    return dynamic_cast<MBAbstractDataUsage*>(subscriber) != nullptr &&
           pm::pmeta::Referred(subscriber, ZQProperty::kActivityRef) == activity;
  });
  // An activity can name itself as its parent. That reference is cleared before the object goes; a
  // reference to a different parent is left untouched.
  if (pm::pmeta::Referred(activity, ZQProperty::kParentActivityRef) == activity) {
    GVSRefAccessor nulling;
    activity->NullProperty(ZQProperty::kParentActivityRef, nulling);
  }
  return 0;
}

// Acts only before destruction and always returns 0, even for an object that is not an MBExternal,
// unlike the Fire methods around it that answer 1.
GVObjectSem::result pm::pmeta::ExternalSemantic(GVObjectSem::mode mode, GVObject* object,
                                                GVObjectSemContext*) {
  if (mode != GVObjectSem::kPreDestruction) return 0;
  auto* external = dynamic_cast<MBExternal*>(object);
  if (external == nullptr) return 0;
  // While the whole model goes, its own teardown takes the tunnels.
  GVObject* model = external->GetOwner(kModelType, GVItem::inherit);
  // With no owning model at all, the tunnels are left alone as well.
  if (model != nullptr && model->GetFlag(GVObject::kRemoved) != KWTTrue)
    external->ExpungeSubscribers(kTunnelType);
  return 0;
}

GVObjectSem::result MBJunctionBoxOS::Fire(mode mode, GVObject* object,
                                          GVObjectSemContext* context) {
  auto* junction = dynamic_cast<MBJunctionBox*>(object);
  if (junction == nullptr) return 1;
  // Only creation has an effect; a junction has no clean-up of its own here.
  if (mode == kPostCreation) junction->PostCreateSemantics(Record<sActiv>(context));
  return 0;
}

GVObjectSem::result MBIRUNOS::Fire(mode mode, GVObject* object, GVObjectSemContext* context) {
  if (mode != kPostCreation) return 0;
  auto* irun = dynamic_cast<MBIRUN*>(object);
  // Creation without an sIrun context is accepted and sets nothing, whereas the right context with
  // no record gives 1 below. Record alone could not separate the two cases.
  if (irun == nullptr || !HasContext<sIrun>(context)) return 0;
  const sIrun* record = Record<sIrun>(context);
  if (record == nullptr) return 1;
  irun->PostCreateCondSetFlag(871, record->cflags, 0);
  irun->PostCreateCondSetFlag(916, record->cflags, 1);
  irun->PostCreateCondSetFlag(964, record->cflags, 2);
  irun->PostCreateCondSetFlag(895, record->cflags, 3);
  // One byte carries two values: the low seven bits are a character and bit 7 is a separate flag.
  // For 0xC1 the mask leaves 0x41, the letter A, and the flag bit is set. For 0x80 no character is
  // written, but the flag is still handled.
  const char arrowType = static_cast<char>(record->arrtype & 0x7F);
  if (arrowType != 0) irun->PostCreateSetChar(794, arrowType);
  irun->PostCreateCondSetFlag(1208, record->arrtype, 7);
  return 0;
}
