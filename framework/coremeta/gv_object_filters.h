#pragma once
// The framework's filters of owned objects and of properties, and the
// sorter of properties by type code, for the ownee and property list
// iterators. Each keeps the values it was made with; callers own them.
#include <cstdint>

#include "coremeta_export.h"
#include "framework/coremeta/gv_object.h"
#include "framework/coretools/kwt_iter.h"

// Objects of the type or of a subtype.
class COREMETA_API GVOwneeFilterOnType : public KWTFilter<GVObject*> {
 public:
  explicit GVOwneeFilterOnType(std::int16_t type) : m_nType(type) {}
  KWTBoolean Test(GVObject*& object) override;

 private:
  std::int16_t m_nType;
};

// Objects of exactly the object type whose holding a (non-null) property of
// the property type matches present: true only when present is true.
class COREMETA_API GVOwneeFilterOnPropExistence : public KWTFilter<GVObject*> {
 public:
  GVOwneeFilterOnPropExistence(std::int16_t objectType, std::int16_t propertyType,
                               KWTBoolean present)
      : m_nObjectType(objectType), m_nPropertyType(propertyType), m_bPresent(present) {}
  KWTBoolean Test(GVObject*& object) override;

 private:
  std::int16_t m_nObjectType;
  std::int16_t m_nPropertyType;
  KWTBoolean m_bPresent;
};

// Objects of exactly the object type whose single reference of the
// property type leads to value.
class COREMETA_API GVOwneeFilterOnPropRefValue : public KWTFilter<GVObject*> {
 public:
  GVOwneeFilterOnPropRefValue(std::int16_t objectType, std::int16_t propertyType, GVObject* value)
      : m_nObjectType(objectType), m_nPropertyType(propertyType), m_pxValue(value) {}
  KWTBoolean Test(GVObject*& object) override;

 private:
  std::int16_t m_nObjectType;
  std::int16_t m_nPropertyType;
  GVObject* m_pxValue;
};

// Properties that hold a value (not nulled).
class COREMETA_API GVPropertyFilterOnNotNulled : public KWTFilter<GVProperty*> {
 public:
  KWTBoolean Test(GVProperty*& property) override;
};

// Properties that take part in the default object equality: no references,
// and a type registered with the first registration flag set.
class COREMETA_API GVPropertyFilterDefaultEquality : public KWTFilter<GVProperty*> {
 public:
  KWTBoolean Test(GVProperty*& property) override;
};

// Ascending signed type code.
class COREMETA_API GVPropertySortOnType : public KWTSorter<GVProperty*> {
 public:
  void Sort(GVProperty** items, long n) override;
  long Compare(GVProperty* const& a, GVProperty* const& b) override;
};
