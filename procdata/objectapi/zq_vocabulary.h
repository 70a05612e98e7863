#pragma once
// The static tables of the model object interface: the 39 classes with
// their names, commit order, child classes and valid properties, the
// property lists of the base classes, and the order in which the connection
// offers the classes. Lookups by id are the static members of ZQBase.
#include "platform/core/wintypes.h"
#include "procdata/objectapi/zq_class_id.h"
#include "procdata_export.h"

struct ZQClassInfo {
  ZQClassId id;
  const char* className;   // GetObjectClassName
  const char* objectName;  // GetObjectName
  LONG commitOrder;
  const ZQClassId* children;  // GetValidObjectTypes, in order
  LONG childCount;
  const LONG* properties;  // the class's valid properties, in order
  LONG propertyCount;
};

namespace ZQVocabulary {

inline constexpr LONG m_nValidObjTypeCnt = 39;
// The 39 classes in the order the connection offers them.
PROCDATA_API extern const ZQClassId m_nValidObjTypes[m_nValidObjTypeCnt];

inline constexpr LONG kBaseActivityPropCnt = 15;
inline constexpr LONG kBaseDiagramPropCnt = 44;
inline constexpr LONG kNewModelDefaultsPropCnt = 55;
inline constexpr LONG kApplicationPropCnt = 11;
PROCDATA_API extern const LONG kBaseActivityProps[kBaseActivityPropCnt];
PROCDATA_API extern const LONG kBaseDiagramProps[kBaseDiagramPropCnt];
PROCDATA_API extern const LONG kNewModelDefaultsProps[kNewModelDefaultsPropCnt];
PROCDATA_API extern const LONG kApplicationProps[kApplicationPropCnt];

// The entry of one of the 39 classes; null for any other id.
PROCDATA_API const ZQClassInfo* FindClass(ZQClassId classId);

// Empties the two buffers of the fallback names.
PROCDATA_API void ResetTextBuffers();

}  // namespace ZQVocabulary
