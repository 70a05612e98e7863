#pragma once
// GVMetaInfo: the process-wide table of meta-information flag words per
// type code, and of the property types that object types let their heirs
// inherit. Bit 0x1 marks an object type; bit 0x80000000 is reserved.
#include <cstdint>

#include "coremeta_export.h"
#include "framework/coretools/kwt_hash.h"
#include "framework/coretools/kwt_string.h"
#include "framework/coretools/kwt_vector.h"

struct GVMetaInfoItem {
  std::int16_t m_nType = 0;
  unsigned long m_nFlags = 0;
};

struct GVObjectPropertyPair {
  std::int16_t m_nObjectType = 0;
  std::int16_t m_nPropertyType = 0;
  bool operator==(const GVObjectPropertyPair& o) const {
    return m_nObjectType == o.m_nObjectType && m_nPropertyType == o.m_nPropertyType;
  }
};

class GVMetaInfo_i;

class COREMETA_API GVMetaInfo {
 public:
  GVMetaInfo(const GVMetaInfo&) = delete;
  GVMetaInfo& operator=(const GVMetaInfo&) = delete;
  ~GVMetaInfo();

  static GVMetaInfo* GetInstance();
  // Replaces the type's word (no merge); false for a word with 0x80000000.
  static KWTBoolean SetFlags(std::int16_t type, unsigned long flags);
  // Appends the object types holding every bit of mustHave and none of
  // mustNotHave, in the table's order; false for a mustNotHave with 0x1
  // or either mask with 0x80000000.
  static KWTBoolean GetObjectTypes(unsigned long mustHave, unsigned long mustNotHave,
                                   KWTOrderedVectorT<std::int16_t>& out);
  static KWTBoolean RegisterPropertyInheritance(std::int16_t objectType, std::int16_t propertyType);
  static KWTBoolean IsInheritable(std::int16_t objectType, std::int16_t propertyType);
  static KWTBoolean GetInheritableProperties(std::int16_t objectType,
                                             KWTOrderedVectorT<std::int16_t>& out);

  static GVMetaInfo* c_pxSingleton;

 private:
  GVMetaInfo();
  static GVMetaInfo_i* Impl();

  GVMetaInfo_i* m_pxImplementation;
};
