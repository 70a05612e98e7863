/*
 * Yes/no tests on objects and properties, plus an ordering of properties by type code. The tests
 * answer KWTFalse for a null pointer, while the sorter reads its items unchecked and needs them
 * non-null.
 */
#include "framework/coremeta/gv_object_filters.h"

#include <algorithm>

#include "framework/coremeta/gv_ref.h"

KWTBoolean GVOwneeFilterOnType::Test(GVObject*& object) {
  return object != nullptr ? object->IsType(m_nType, GVItem::inherit) : KWTFalse;
}

KWTBoolean GVOwneeFilterOnPropExistence::Test(GVObject*& object) {
  // The type must match exactly. An object of another type fails even when absence is asked for,
  // so it does not count as lacking the property.
  if (object == nullptr || object->GetType() != m_nObjectType) return KWTFalse;
  const bool held = object->FindProperty(m_nPropertyType, KWTFalse) != nullptr;
  // With m_bPresent false and no property found, false == false gives KWTTrue.
  return ToKWTBoolean(held == (m_bPresent == KWTTrue));
}

KWTBoolean GVOwneeFilterOnPropRefValue::Test(GVObject*& object) {
  if (object == nullptr || object->GetType() != m_nObjectType) return KWTFalse;
  GVSRefAccessor ref;
  if (object->GetProperty(m_nPropertyType, ref) != KWTTrue) return KWTFalse;
  return ToKWTBoolean(ref.GetValue() == m_pxValue);
}

KWTBoolean GVPropertyFilterOnNotNulled::Test(GVProperty*& property) {
  return ToKWTBoolean(property != nullptr && property->GetFlag(GVProperty::kNulled) != KWTTrue);
}

KWTBoolean GVPropertyFilterDefaultEquality::Test(GVProperty*& property) {
  if (property == nullptr || dynamic_cast<GVSRef*>(property) != nullptr ||
      dynamic_cast<GVVRef*>(property) != nullptr)
    return KWTFalse;
  // Starts at 0, so a lookup that leaves it untouched makes the test fail.
  unsigned long flags = 0;
  GVFactoryRegistry::GetFlags(property->GetType(), flags);
  return ToKWTBoolean((flags & 0x20) != 0);
}

void GVPropertySortOnType::Sort(GVProperty** items, long n) {
  if (items == nullptr || n < 2) return;
  // Equal type codes end up in no fixed order, because std::sort is not stable.
  std::sort(items, items + n, [this](GVProperty* a, GVProperty* b) { return Compare(a, b) < 0; });
}

long GVPropertySortOnType::Compare(GVProperty* const& a, GVProperty* const& b) {
  const std::int16_t x = a->GetType();
  const std::int16_t y = b->GetType();
  return x < y ? -1 : (x > y ? 1 : 0);
}
