#pragma once
// What the reading and the writing of property values share about the data
// types: families, members of the compound types, value ids and the element
// storage of the vectors.
#include "platform/com/variant.h"
#include "procdata/objectapi/zq_types.h"

namespace QuorbaProxy::values {

bool IsCompound(long dataType);
bool IsVector(long dataType);

// A member of a compound type: the name produced, and a second name
// accepted on input (or null).
struct Member {
  const char* name;
  const char* alias;
};
struct Members {
  const Member* list;
  long count;
};
Members MembersOf(long dataType);

// Value ids that pick a member (VT_BSTR, VT_I2, VT_I4) or an element
// (VT_I2, VT_I4).
bool IsMemberId(const VARIANT& id);
bool IsIndexId(const VARIANT& id);
// The member a value id names, by exact name or position; -1 for none.
long FindMember(long dataType, const VARIANT& id);

long VectorCount(long dataType, const uProp& value);
// The element storage of a vector (a single selection keeps its one value
// in place).
const void* VectorData(long dataType, const uProp& value);

}  // namespace QuorbaProxy::values
