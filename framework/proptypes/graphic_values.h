#pragma once
// The graphic value structures as framework values: their framework
// stream, Rogue Wave stream and dump forms, equality, and the property,
// accessor and value iterator classes instantiated on them.
//
// Stream forms: a point is x, y; a rectangle left, top, right, bottom, each
// a signed long; a logical font its five 32-bit fields as signed longs, its
// eight byte fields each as an unsigned long (the low byte is kept on
// reading), then the face name as a string. A face name longer than 31
// characters is cut to 31 when read; the whole string is read, so the
// stream stays in step.
#include <ostream>

#include "framework/coremeta/gv_property.h"
#include "framework/coremeta/gv_stream.h"
#include "framework/coremeta/gv_vproperty.h"
#include "platform/core/wintypes.h"
#include "procdata/objectapi/zq_property_ids.h"
#include "proptypes_export.h"

class RWvistream;
class RWvostream;

PROPTYPES_API GVStream& operator<<(GVStream& stream, POINT point);
PROPTYPES_API GVStream& operator>>(GVStream& stream, POINT& point);
PROPTYPES_API RWvostream& operator<<(RWvostream& stream, const POINT& point);
PROPTYPES_API RWvistream& operator>>(RWvistream& stream, POINT& point);
// x immediately followed by y, in decimal.
PROPTYPES_API std::ostream& operator<<(std::ostream& stream, const POINT& point);

PROPTYPES_API GVStream& operator<<(GVStream& stream, const RECT& rect);
PROPTYPES_API GVStream& operator>>(GVStream& stream, RECT& rect);
PROPTYPES_API RWvostream& operator<<(RWvostream& stream, const RECT& rect);
PROPTYPES_API RWvistream& operator>>(RWvistream& stream, RECT& rect);
// The four values separated by single spaces.
PROPTYPES_API std::ostream& operator<<(std::ostream& stream, const RECT& rect);
PROPTYPES_API bool operator==(const RECT& a, const RECT& b);
PROPTYPES_API bool operator!=(const RECT& a, const RECT& b);

PROPTYPES_API GVStream& operator<<(GVStream& stream, const LOGFONT& font);
PROPTYPES_API GVStream& operator>>(GVStream& stream, LOGFONT& font);
PROPTYPES_API RWvostream& operator<<(RWvostream& stream, const LOGFONT& font);
PROPTYPES_API RWvistream& operator>>(RWvistream& stream, LOGFONT& font);
// The thirteen numbers each followed by a space, then the face name.
PROPTYPES_API std::ostream& operator<<(std::ostream& stream, const LOGFONT& font);
// All numbers equal and the face names equal with letter case.
PROPTYPES_API bool operator==(const LOGFONT& a, const LOGFONT& b);
PROPTYPES_API bool operator!=(const LOGFONT& a, const LOGFONT& b);

// Points compare inside the property templates only.
inline bool operator==(const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }

namespace pm::proptypes {}  // namespace pm::proptypes

extern template class PROPTYPES_API GVSPropertyT<POINT>;
extern template class PROPTYPES_API GVSPropertyRawAccessorT<POINT>;
extern template class PROPTYPES_API GVSPropertyAccessorT<POINT>;
extern template class PROPTYPES_API GVVPropertyT<POINT>;
extern template class PROPTYPES_API GVVPropertyRawAccessorT<POINT>;
extern template class PROPTYPES_API GVVPropertyAccessorT<POINT>;
extern template class PROPTYPES_API GViVPropertyIterT<POINT>;
extern template class PROPTYPES_API GVVPropertyIterT<POINT>;
extern template class PROPTYPES_API GVSPropertyT<LOGFONT>;
extern template class PROPTYPES_API GVSPropertyRawAccessorT<LOGFONT>;
extern template class PROPTYPES_API GVSPropertyAccessorT<LOGFONT>;
extern template class PROPTYPES_API GVSPropertyT<RECT>;
extern template class PROPTYPES_API GVSPropertyRawAccessorT<RECT>;
extern template class PROPTYPES_API GVSPropertyAccessorT<RECT>;
