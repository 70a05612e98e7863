/*
 * Turns the vertices and connection references of one arrow link into end points, segment kinds
 * and side codes, worked out once in the constructor and only handed out afterwards. A later
 * change to the link therefore does not show in an object that already exists. The xvread helpers
 * do the property reads; Ref answers null for a null object, so lookups can be chained without
 * checks between them. SideOfEnd combines an end's point, kind and connected object into a side
 * code, which the stub test and the counterpart mapping build on.
 */
#include "modelstudio/repository/xv_link_ends.h"

#include "framework/coremeta/gv_object.h"
#include "framework/coremeta/gv_ref.h"
#include "repository/repobridge/bridge_property.h"
#include "repository/repobridge/repobridge.h"

using namespace xvcodes;

namespace xvread {

GVObject* Ref(GVObject* object, std::int16_t code) {
  if (object == nullptr) return nullptr;
  GVSRefAccessor accessor;
  return object->GetProperty(code, accessor) == KWTTrue ? accessor.GetValue() : nullptr;
}

bool HasRef(GVObject* object, std::int16_t code) { return Ref(object, code) != nullptr; }

bool Long(GVObject* object, std::int16_t code, long& value) {
  return repobridge::GetLongProperty(object, code, value) == KWTTrue;
}

bool IsA(const GVObject* object, std::int16_t type) {
  return object != nullptr && object->IsType(type, GVItem::inherit) == KWTTrue;
}

GVObject* ArrowOfLink(GVObject* link) {
  return link == nullptr ? nullptr : Ref(link->GetOwner(), ZQProperty::kArrowRef);
}

long DrawingStyle(GVObject* link) {
  long style = 0;
  // A failed read counts as style 0, so links without the property compare equal to each other and
  // to links that store 0.
  if (!Long(link, ZQProperty::kArrowDrawingStyleFlag, style)) style = 0;
  return style;
}

std::int16_t OppositeEnd(std::int16_t endProperty) {
  if (endProperty == ZQProperty::kSourceConnectionRef) return ZQProperty::kSinkConnectionRef;
  if (endProperty == ZQProperty::kSinkConnectionRef) return ZQProperty::kSourceConnectionRef;
  // 0 serves as "no such end"; the link finders reject every link when they get it.
  return 0;
}

}  // namespace xvread

namespace {
// Any kind but 1 and 2 becomes 0, and with kind 0 SideOfEnd does not try to place an end on a box
// edge.
long KindOf(long value) { return value == 1 || value == 2 ? value : 0; }
}  // namespace

XVArrowLinkEnds::XVArrowLinkEnds(GVObject* link) : m_pxLink(link) {
  // Without a link every field keeps its initial value, so both sides are 0 and IsBorderStub
  // answers false.
  if (link == nullptr) return;
  m_pxSourceConnection = xvread::Ref(link, ZQProperty::kSourceConnectionRef);
  m_pxSinkConnection = xvread::Ref(link, ZQProperty::kSinkConnectionRef);

  // The first point, then one record of four values (x, y, skipped, kind)
  // per further vertex. Missing values count as 0; a record cut short ends
  // the reading at the last whole one.
  CGVLongPropertyIter values(link, ZQProperty::kVertices);
  // The values 10, 20, 50, 20, 0, 2, 50, 80, 0, 1 give first point (10, 20) with kind 2 and last
  // point (50, 80) with kind 1. With 10, 20 alone, the last point stays (0, 0) and both kinds are
  // 0.
  long first[2] = {0, 0};
  int read = 0;
  while (read < 2 && ++values == KWTTrue) first[read++] = values.GetValue();
  m_nFirstX = static_cast<std::int32_t>(first[0]);
  m_nFirstY = static_cast<std::int32_t>(first[1]);
  bool firstRecord = true;
  long lastKind = 0;
  for (;;) {
    long record[4] = {0, 0, 0, 0};
    int got = 0;
    while (got < 4 && ++values == KWTTrue) record[got++] = values.GetValue();
    if (got == 0) break;
    // The first record is read even when short (its missing values are 0);
    // a later short record is dropped.
    if (got < 4 && !firstRecord) break;
    m_nLastX = static_cast<std::int32_t>(record[0]);
    m_nLastY = static_cast<std::int32_t>(record[1]);
    lastKind = record[3];
    if (firstRecord) m_nFirstKind = static_cast<std::int32_t>(KindOf(record[3]));
    firstRecord = false;
    if (got < 4) break;
  }
  m_nLastKind = static_cast<std::int32_t>(KindOf(lastKind));

  // The sides come last because SideOfEnd needs the link, the points and the reduced kinds.
  m_nSourceSide = static_cast<std::int32_t>(
      SideOfEnd(m_nFirstX, m_nFirstY, m_nFirstKind, ZQProperty::kSourceConnectionRef));
  m_nSinkSide = static_cast<std::int32_t>(
      SideOfEnd(m_nLastX, m_nLastY, m_nLastKind, ZQProperty::kSinkConnectionRef));
}

long XVArrowLinkEnds::SideOfEnd(long x, long y, long kind, std::int16_t endProperty) const {
  if (m_pxLink == nullptr) return 0;
  GVObject* connected = xvread::Ref(m_pxLink, endProperty);
  if (connected == nullptr) return 9;
  if (xvread::IsA(connected, kBorder)) return BorderSide(connected);
  // The point must lie exactly on the edge's coordinate, and the kind settles corners: for a box
  // with left 10 and top 20, an end at (10, 20) is on the left edge (1) with kind 2 and on the top
  // edge (2) with kind 1. Only the one coordinate is compared, not whether the point lies within
  // the edge's length.
  RECT box{};
  if (kind != 0 && xvread::IsA(connected, kBox) &&
      repobridge::GetRectProperty(connected, ZQProperty::kBoxCoordinates, box) == KWTTrue) {
    if (x == box.left && kind == 2) return 1;
    if (y == box.top && kind == 1) return 2;
    if (x == box.right && kind == 2) return 3;
    if (y == box.bottom && kind == 1) return 4;
  }
  return 0;
}

long XVArrowLinkEnds::BorderSide(GVObject* border) {
  GVObject* diagram = border == nullptr ? nullptr : border->GetOwner();
  if (diagram == nullptr) return 0;
  // The order here must follow the side codes, since the index is added to 5: a match on kLeftRef,
  // index 2, gives 7.
  const std::int16_t refs[4] = {ZQProperty::kTopRef, ZQProperty::kBottomRef, ZQProperty::kLeftRef,
                                ZQProperty::kRightRef};
  for (int i = 0; i < 4; ++i) {
    if (xvread::Ref(diagram, refs[i]) == border) return 5 + i;
  }
  return 0;
}

long XVArrowLinkEnds::CounterpartOf(long side) {
  switch (side) {
    case 1:
      return 7;
    case 7:
      return 1;
    case 2:
      return 5;
    case 5:
      return 2;
    case 3:
      return 8;
    case 8:
      return 3;
    case 4:
      return 6;
    case 6:
      return 4;
    default:
      return 0;
  }
}

bool XVArrowLinkEnds::IsSourceOnBox() const { return xvread::IsA(m_pxSourceConnection, kBox); }
bool XVArrowLinkEnds::IsSourceOnBorder() const {
  return xvread::IsA(m_pxSourceConnection, kBorder);
}
bool XVArrowLinkEnds::IsSinkOnBox() const { return xvread::IsA(m_pxSinkConnection, kBox); }
bool XVArrowLinkEnds::IsSinkOnBorder() const { return xvread::IsA(m_pxSinkConnection, kBorder); }

long XVArrowLinkEnds::GetSide(std::int16_t endProperty) const {
  if (endProperty == ZQProperty::kSinkConnectionRef) return m_nSinkSide;
  if (endProperty == ZQProperty::kSourceConnectionRef) return m_nSourceSide;
  return 0;
}

long XVArrowLinkEnds::GetCounterpartSide(std::int16_t endProperty) const {
  return CounterpartOf(GetSide(endProperty));
}

bool XVArrowLinkEnds::IsBorderStub() const {
  // The other end must be unconnected (9): sides 9 and 7 make a stub, while 7 and 8, a link from
  // border to border, do not.
  const auto border = [](long side) { return side >= 5 && side <= 8; };
  return (m_nSourceSide == 9 && border(m_nSinkSide)) || (m_nSinkSide == 9 && border(m_nSourceSide));
}
