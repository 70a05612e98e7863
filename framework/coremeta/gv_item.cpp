/*
 * Changes an item's type code and flags in two steps, a virtual hook and then the store, and tests
 * items against lists of type codes. The base hooks accept each change as it is, and the base
 * supertype test answers no, so derived classes override only what they need.
 */
#include "framework/coremeta/gv_item.h"

#include "framework/coremeta/gv_factory_registry.h"

GVDebug::~GVDebug() = default;
GVItem::~GVItem() = default;

KWTBoolean GVItem::InvokeCreationSemantics(GVFactoryContext* context) {
  (void)context;
  return KWTTrue;
}

long GVItem::GetParallelism(GVItem* first, GVItem* second, KWTBoolean flag) const {
  (void)first;
  (void)second;
  (void)flag;
  return 0;
}

KWTBoolean GVItem::IsEqualTo(GVItem* other) const {
  (void)other;
  return KWTTrue;
}

void GVItem::SetType(std::int16_t type) {
  // The hook runs before the store, so an override still reads the old code from GetType.
  SetType_(type);
  m_nType = type;
}

KWTBoolean GVItem::IsType(std::int16_t type, rtti mode) const {
  if (type == m_nType) return KWTTrue;
  if (mode == inherit) return ToKWTBoolean(IsType_(type) == KWTTrue);
  return KWTFalse;
}

KWTBoolean GVItem::SetFlag(std::uint16_t mask, KWTBoolean on) {
  // The hook gets this method's own copy of mask by reference, so the bits it leaves there are the
  // ones stored next.
  if (SetFlag_(mask, on) != KWTTrue) return KWTFalse;
  SetFlagRaw(mask, on);
  return KWTTrue;
}

void GVItem::SetFlags(std::uint16_t flags) {
  if (SetFlags_(flags) == KWTTrue) SetFlagsRaw(flags);
}

KWTBoolean GVItem::SetFlag_(std::uint16_t& mask, KWTBoolean on) {
  (void)mask;
  (void)on;
  return KWTTrue;
}

KWTBoolean GVItem::SetFlags_(std::uint16_t& flags) {
  (void)flags;
  return KWTTrue;
}

void GVItem::SetType_(std::int16_t type) { (void)type; }

KWTBoolean GVItem::IsType_(std::int16_t type) const {
  (void)type;
  return KWTFalse;
}

void GVItem::SetFlagRaw(std::uint16_t mask, KWTBoolean on) {
  // With flags 0x0005 and mask 0x0004, an on of false leaves 0x0001.
  if (on == KWTTrue)
    m_nFlags = static_cast<std::uint16_t>(m_nFlags | mask);
  else
    m_nFlags = static_cast<std::uint16_t>(m_nFlags & ~mask);
}

KWTBoolean GVItemFilterOnPresenceInList::Test(GVItem*& item) {
  if (m_pxList == nullptr || item == nullptr) return KWTFalse;
  return m_pxList->contains(item->GetType());
}

KWTBoolean GVItemFilterOnAbsenceInList::Test(GVItem*& item) {
  // A null list refuses everything here too; it does not count as an empty list.
  if (m_pxList == nullptr || item == nullptr) return KWTFalse;
  if (m_pxList->contains(item->GetType())) return KWTFalse;
  if (m_pxList->contains(GVFactoryRegistry::Translate(item->GetType(), KWTFalse))) return KWTFalse;
  return KWTTrue;
}

KWTBoolean GVItemFilterOfFilters::Test(GVItem*& item) {
  if (m_pxFilters == nullptr || item == nullptr) return KWTFalse;
  // Stops at the first refusal, so later filters are not asked; an empty list accepts any non-null
  // item.
  for (KWTFilter<GVItem*>* filter : m_pxFilters->items())
    if (filter->Test(item) != KWTTrue) return KWTFalse;
  return KWTTrue;
}
