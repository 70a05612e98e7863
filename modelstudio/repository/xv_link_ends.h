#pragma once
// XVArrowLinkEnds: both ends of one arrow link of a framework process
// model: end points, end-segment kinds, connected objects and the side of
// the connected box or diagram border on which each end lies.
//
// Side codes: 0 not determined, 1 to 4 the left, top, right and bottom edge
// of a box, 5 to 8 the top, bottom, left and right border of a diagram,
// 9 an end that is not connected.
#include <cstdint>

#include "procdata/objectapi/zq_property_ids.h"

class GVObject;

namespace xvcodes {
constexpr std::int16_t kArrow = 990, kArrowLink = 991, kArrowNameScope = 992, kBorder = 994,
                       kBox = 995, kDiagram = 1000, kFont = 1004, kModel = 1007, kNodeTree = 1009;
}  // namespace xvcodes

class XVArrowLinkEnds {
 public:
  explicit XVArrowLinkEnds(GVObject* link);

  bool IsSourceOnBox() const;
  bool IsSourceOnBorder() const;
  bool IsSinkOnBox() const;
  bool IsSinkOnBorder() const;
  // The sink side for 940, the source side for 944, 0 for any other code.
  long GetSide(std::int16_t endProperty) const;
  // The side on the other decomposition level that corresponds to GetSide.
  long GetCounterpartSide(std::int16_t endProperty) const;
  bool IsBorderStub() const;
  GVObject* GetLink() const { return m_pxLink; }
  GVObject* GetSourceConnection() const { return m_pxSourceConnection; }
  GVObject* GetSinkConnection() const { return m_pxSinkConnection; }
  long GetFirstX() const { return m_nFirstX; }
  long GetFirstY() const { return m_nFirstY; }
  long GetFirstKind() const { return m_nFirstKind; }
  long GetLastX() const { return m_nLastX; }
  long GetLastY() const { return m_nLastY; }
  long GetLastKind() const { return m_nLastKind; }

  // 1 and 7, 2 and 5, 3 and 8, 4 and 6 in both directions; else 0.
  static long CounterpartOf(long side);
  // 5 to 8 when the border's diagram refers to it as its top, bottom, left
  // or right border; else 0.
  static long BorderSide(GVObject* border);

 private:
  long SideOfEnd(long x, long y, long kind, std::int16_t endProperty) const;

  std::int32_t m_nFirstX = 0;
  std::int32_t m_nFirstY = 0;
  std::int32_t m_nFirstKind = 0;
  std::int32_t m_nSourceSide = 0;
  GVObject* m_pxSourceConnection = nullptr;
  std::int32_t m_nLastX = 0;
  std::int32_t m_nLastY = 0;
  std::int32_t m_nLastKind = 0;
  std::int32_t m_nSinkSide = 0;
  GVObject* m_pxSinkConnection = nullptr;
  GVObject* m_pxLink = nullptr;
};

namespace xvread {
// The object a single reference of the object refers to; none without one.
GVObject* Ref(GVObject* object, std::int16_t code);
// Whether the object has a value of the reference property at all.
bool HasRef(GVObject* object, std::int16_t code);
bool Long(GVObject* object, std::int16_t code, long& value);
bool IsA(const GVObject* object, std::int16_t type);
// The arrow of a link: the arrow reference of its name scope.
GVObject* ArrowOfLink(GVObject* link);
// The drawing style of a link, 0 when it has none.
long DrawingStyle(GVObject* link);
// 940 for 944, 944 for 940, 0 otherwise.
std::int16_t OppositeEnd(std::int16_t endProperty);
}  // namespace xvread
