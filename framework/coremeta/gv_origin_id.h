#pragma once
// The "OriginId" value class: a repository object identifier. Its stream
// form is 24 bytes: the 16 GUID bytes and the number as they lie in memory
// (little-endian), then 4 bytes written as zero and skipped on reading.
// The property and accessor classes are instantiated in the library.
#include "framework/coremeta/gv_property.h"
#include "procdata/core/ucid.h"

template <>
struct COREMETA_API GVValueForm<PtUCObjectId> {
  static void Write(GVStream& stream, const PtUCObjectId& value);
  static void Read(GVStream& stream, PtUCObjectId& value);
  static PtUCObjectId Placeholder() { return PtUCObjectId(); }
};

// The 20 id bytes, each as a character.
COREMETA_API std::string GVDumpValue(const PtUCObjectId& value);

extern template class COREMETA_API GVSPropertyT<PtUCObjectId>;
extern template class COREMETA_API GVSPropertyRawAccessorT<PtUCObjectId>;
extern template class COREMETA_API GVSPropertyAccessorT<PtUCObjectId>;
