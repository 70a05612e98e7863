#include "framework/coremeta/gv_property.h"

#include <cstdio>

#include "framework/coremeta/ex_base.h"
#include "framework/coremeta/gv_event.h"
#include "framework/coremeta/gv_factory_registry.h"
#include "framework/coremeta/gv_object.h"
#include "platform/core/typename.h"

// --- properties ---------------------------------------------------------------

GVProperty::GVProperty(std::int16_t type, GVObject* owner) : GVItem(type) {
  SetFlagRaw(kNulled, KWTTrue);
  if (owner == nullptr) throw EXNullOwner();
  if (owner->IsContainedAddress(this) == KWTTrue) {
    unsigned long flags = 0;
    GVFactoryRegistry::GetFlags(type, flags);
    if ((flags & 0x8000) != 0) SetFlagRaw(kPreFetchSet | kPreFetch, KWTTrue);
    if ((flags & 0x4000) != 0) SetFlagRaw(kKeepOnPaste, KWTTrue);
  }
  owner->AddProperty(this);
}

GVProperty::~GVProperty() = default;
GVSProperty::~GVSProperty() = default;
GVVProperty::~GVVProperty() = default;

KWTBoolean GVProperty::SetFlag_(std::uint16_t& mask, KWTBoolean) {
  mask = static_cast<std::uint16_t>(mask & ~kNulled);
  return KWTTrue;
}

KWTBoolean GVProperty::SetFlags_(std::uint16_t& flags) {
  flags = static_cast<std::uint16_t>(flags & ~kNulled);
  if (GetFlag(kPreFetch) == KWTTrue) flags |= kPreFetch;
  return KWTTrue;
}

long GVProperty::GetParallelism(GVItem* other, GVItem*, KWTBoolean) const {
  return other == nullptr || other->GetType() == GetType() ? 10 : 0;
}

KWTBoolean GVProperty::IsEqualTo(const GVProperty& other, KWTBoolean flag) const {
  return IsEqualTo(&other, flag);
}

void GVProperty::SaveTo(GVStream& stream) { stream << static_cast<unsigned short>(GetFlags()); }

void GVProperty::RestoreFrom(GVStream& stream) {
  unsigned short flags = 0;
  stream >> flags;
  if (stream.fail() == 0) SetFlagsRaw(flags);
}

void GVProperty::RestoreFrom(GVStream& stream, GVPropertyAccessor& accessor) {
  unsigned short flags = 0;
  stream >> flags;
  if (stream.fail() == 0) accessor.SetFlags(flags);
}

KWTBoolean GVProperty::ResolveIds(GVIdSpace&, GVObject&, KWTBoolean, GVIdConverter*) {
  return KWTTrue;
}

void GVProperty::Rebind(GVIdSpace&, GVObject&) {}

void GVProperty::AcceptVisitor(GVVisitor*) {}

std::string GVDumpPointer(const void* pointer) {
  char text[2 + 2 * sizeof(void*) + 1];
  std::snprintf(text, sizeof text, "0x%0*jx", static_cast<int>(2 * sizeof(void*)),
                static_cast<std::uintmax_t>(reinterpret_cast<std::uintptr_t>(pointer)));
  return text;
}

void GVProperty::SetType(GVObject* owner, std::int16_t type) {
  GVItem::SetType(type);
  // The owner's set finds its properties by the type they were put with.
  if (owner != nullptr) owner->m_xProperties.Retyped(this);
}

std::string GVProperty::DumpText() const {
  auto digit = [this](std::uint16_t bit) { return GetFlag(bit) == KWTTrue ? "1" : "0"; };
  std::string text = std::string("T=") + digit(kTemporary) + " SA=" + digit(kSA) +
                     " N=" + digit(kNulled) + " PF=" + digit(kPreFetch) +
                     " NL=" + digit(kUnresolved) + " ";
  text += pm::platform::ReadableTypeName(typeid(*this));
  text += ", Type=";
  text += GVFactoryRegistry::Lookup(GetType(), KWTString("")).data();
  text += "(" + std::to_string(GetType()) + ")";
  return text;
}

unsigned GVProperty::Dump(std::ofstream& stream, long) {
  stream << DumpText();
  return 0;
}

// --- accessors ----------------------------------------------------------------

GVPropertyAccessor::~GVPropertyAccessor() = default;
GVVPropertyAccessor::~GVVPropertyAccessor() = default;

GVPropertySemantic::result GVPropertyAccessor::FirePreSemantics(std::int16_t type, GVObject* object,
                                                                GVProperty* property,
                                                                GVPropertySemanticContext* context,
                                                                KWTBoolean inherited) {
  if (m_nSemantics == 0) return 0;
  return GVPropertySemanticRegistry::FireSemantics(
      inherited == KWTTrue ? GVPropertySemantic::kInheritedPreEdit : GVPropertySemantic::kPreEdit,
      type, object, property, context);
}

GVPropertySemantic::result GVPropertyAccessor::FirePostSemantics(std::int16_t type,
                                                                 GVObject* object,
                                                                 GVProperty* property,
                                                                 GVPropertySemanticContext* context,
                                                                 KWTBoolean inherited) {
  if (m_nSemantics == 0) return 0;
  return GVPropertySemanticRegistry::FireSemantics(
      inherited == KWTTrue ? GVPropertySemantic::kInheritedPostEdit : GVPropertySemantic::kPostEdit,
      type, object, property, context);
}

void GVPropertyAccessor::Notify(GVObject* object, GVProperty* property, long hintCode,
                                GVObject* hintObject, void* hintPointer) {
  if (m_nSemantics != 1 || object == nullptr) return;
  GVEvent& event = GVEvent::Instantiate(GVEvent::kValueSet, static_cast<GVSubject*>(object), 3,
                                        property, nullptr);
  GVEventUser hold(event);
  event.SetHintCode(hintCode);
  event.SetHintObject(hintObject);
  event.SetHintPointer(hintPointer);
  object->NotifySubscribers(event);
}

KWTBoolean GVPropertyAccessor::ApplyEdit(GVProperty* property, GVObject* object, long editFlags,
                                         bool valueEqual,
                                         void (*store)(GVPropertyAccessor&, GVProperty&, long),
                                         long hintCode, GVObject* hintObject) {
  const bool ordinary = (editFlags & ~kOwnFlags) != 0;
  const bool inherited = (editFlags & kInherited) != 0;
  const bool ownFlags = (editFlags & kOwnFlags) != 0;
  if ((editFlags & (kForce | kOwnFlags)) == 0 && valueEqual) return KWTTrue;
  GVActiveAccessor active(this, editFlags);
  GVPropertySemanticContext context(active);
  const std::int16_t type = property->GetType();
  if (ordinary && FirePreSemantics(type, object, property, &context, ToKWTBoolean(inherited)) == 1)
    return KWTFalse;
  if (!inherited && !ownFlags) m_nFlags = property->GetFlags();
  if (!inherited && ordinary) {
    store(*this, *property, editFlags);
    m_nFlags = static_cast<std::uint16_t>(m_nFlags & ~GVProperty::kNulled);
    if (!ownFlags) m_nFlags = static_cast<std::uint16_t>(m_nFlags & ~GVProperty::kSA);
  }
  if (!inherited) SetPropertyFlags(property);
  if (ordinary) {
    GVPropertySemantic::result r =
        FirePostSemantics(type, object, property, &context, ToKWTBoolean(inherited));
    if (r == 1) return KWTFalse;
    if (!inherited) {
      if (r == 2)
        m_nObjectDestroyed = 1;
      else
        Notify(object, property, hintCode, hintObject, &context);
    }
  }
  return KWTTrue;
}

KWTBoolean GVPropertyAccessor::BeginRead(GVProperty* property, GVObject* object) {
  if (property->GetFlag(GVProperty::kPreFetch) == KWTTrue) {
    if (object == nullptr) return KWTFalse;
    GVPropertySemanticRegistry::FireSemantics(GVPropertySemantic::kRead, property->GetType(),
                                              object, property, nullptr);
  }
  m_nFlags = property->GetFlags();
  return KWTTrue;
}

KWTBoolean GVPropertyAccessor::NullPropertyValue(GVProperty* property, GVObject* object) {
  if (property == nullptr) return KWTTrue;
  if (object == nullptr) throw EXNullOwner();
  GVActiveAccessor active(this, 0);
  GVPropertySemanticContext context(active);
  if (m_nSemantics == 1) {
    if (GVPropertySemanticRegistry::FireSemantics(GVPropertySemantic::kPreDestruction,
                                                  property->GetType(), object, property,
                                                  &context) == 1)
      return KWTFalse;
    GVEvent& event = GVEvent::Instantiate(GVEvent::kValueNulled, static_cast<GVSubject*>(object), 3,
                                          property, nullptr);
    GVEventUser hold(event);
    object->NotifySubscribers(event);
  }
  object->NullProperty_(property);
  return KWTTrue;
}

void GVPropertyAccessor::CreateAndSet(std::int16_t type, GVObject* object) {
  GVItem* item = GVFactoryRegistry::CreateItem(type, object, nullptr, nullptr);
  GVProperty* property = item != nullptr ? item->AsProperty() : nullptr;
  if (property != nullptr) SetPropertyValue(property, object, 2);
}

// --- comparison ---------------------------------------------------------------

GVPropertyEqualStrategy::~GVPropertyEqualStrategy() = default;

KWTBoolean GVPropertyValueEqualStrategy::AreEqual(const GVObject*, const GVProperty* pa,
                                                  const GVObject*, const GVProperty* pb) {
  return pa->IsEqualTo(pb, m_bFlag);
}
