// The diagram restore visitor: the page records of one diagram's contents.
#include "framework/procconvert/xv_diagram_restore_visitor.h"

#include <string>
#include <vector>

#include "base/basicutil/memory_hooks.h"
#include "framework/coremeta/gv_object.h"
#include "framework/coremeta/gv_object_filters.h"
#include "framework/coremeta/gv_ref.h"
#include "framework/coremeta/gv_vproperty.h"
#include "framework/procconvert/xv_iterators.h"
#include "framework/procmeta/mb_arrow_link.h"
#include "framework/procmeta/mb_arrow_name_scope.h"
#include "framework/procmeta/mb_base_object.h"
#include "framework/procmeta/mb_box.h"
#include "framework/procmeta/mb_diagram_items.h"
#include "framework/procmeta/mb_udp.h"
#include "platform/core/services.h"
#include "procdata/core/message_strings.h"
#include "procdata/geometry/page_ruler.h"
#include "procdata/objectapi/zq_property_ids.h"
#include "uiresources/string_ids.h"

namespace {

// Fills the page records of one diagram from its framework objects, with a separate Visit for each
// kind of object. Each visit finds its record by the object's index, a stored id or, for the
// ruler, the page itself, and copies properties into it through the inherited Restore helpers. An
// arrow link is cut into horizontal and vertical segments, packed into two page arrays that all
// links share through the running counters m_nHorizontal and m_nVertical. Its ends are then
// resolved on the first and last segment. The page and its arrays must be allocated before any
// visit, and lanes_by_udf must be set before the nets are visited. A missing page or a bad slot
// ends the restore with an exception.
constexpr std::int16_t kRulerColors[] = {1294, 1295, 1296, 1297, 1298};

constexpr std::int16_t kDiagramType = 1000;
constexpr std::int16_t kArrowLinkType = 991;
constexpr std::int16_t kBorderType = 994;
constexpr std::int16_t kBoxType = 995;
constexpr std::int16_t kNodeType = 1008;
constexpr std::int16_t kTunnelType = 1012;

constexpr int kVerticalSegment = 1;
constexpr int kHorizontalSegment = 2;
// The three order codes end up in src_conn and snk_conn of a segment. For an end at a box they are
// only provisional, since BoxSideCode replaces them once the side is known.
constexpr int kOrderNone = -1;
constexpr int kOrderBox = 900;
constexpr int kOrderBorder = 5000;
constexpr BYTE kSquareTunnel = 2;
constexpr BYTE kNetAlwaysSet = 0x40;

// Being noreturn, it lets callers use a pointer right after the check that calls it, without an
// else branch.
[[noreturn]] void Fail(const char* message, long code, GVObject* object) {
  throw xvRestoreException(message, code, object);
}

// A slot an index from the framework model names, checked against the
// allocated count: nothing is written outside an array.
template <class Record>
Record& Slot(Record* records, int slots, long at, GVObject* object) {
  // The index is signed, so the lower bound needs its own test. With 5 slots, 0 to 4 pass while -1
  // and 5 throw.
  if (records == nullptr || at < 0 || at >= slots) Fail("R7: sDiagr", 4, object);
  return records[at];
}

// Returns the path as one flat list: the start x and y, then four values per segment, namely end
// x, end y, an auxiliary value and the segment kind. For example 10, 20, 50, 20, 0, 2, 50, 80, 0,
// 1 runs horizontally from (10,20) to (50,20), then vertically to (50,80). Without the property
// the list is empty, so callers test the size before reading the start point.
std::vector<long> Vertices(GVObject* link) {
  std::vector<long> out;
  GVVPropertyAccessorT<long> values;
  if (link->GetProperty(ZQProperty::kVertices, values) == KWTTrue)
    for (long v : values.GetValueList().items()) out.push_back(v);
  return out;
}

// The process object a connection property designates; null when absent.
MBBaseObject* Connection(GVObject* link, std::int16_t code) {
  GVSRefAccessor ref;
  if (link->GetProperty(code, ref) != KWTTrue) return nullptr;
  // The cast also gives null for a null reference or a target that is no MBBaseObject, so callers
  // need only one test.
  return dynamic_cast<MBBaseObject*>(ref.GetValue());
}

// Type 0 stands for "not connected"; EndCode has a case of its own for it.
long TypeOf(const MBBaseObject* object) { return object != nullptr ? object->GetType() : 0; }

bool AtBorderOrTunnel(long type) { return type == kBorderType || type == kTunnelType; }

// The end code of this end from what both ends are connected to.
bool EndCode(GVObject* link, int end, int& code) {
  // The two property codes swap with the end, so the same rules serve source and sink.
  const std::int16_t thisCode =
      end == 0 ? ZQProperty::kSourceConnectionRef : ZQProperty::kSinkConnectionRef;
  const std::int16_t otherCode =
      end == 0 ? ZQProperty::kSinkConnectionRef : ZQProperty::kSourceConnectionRef;
  const long self = TypeOf(Connection(link, thisCode));
  const long other = TypeOf(Connection(link, otherCode));
  switch (self) {
    case 0:
      // A loose end takes its code from the opposite end: 5000 if that one is at a border or
      // tunnel, otherwise -1.
      code = AtBorderOrTunnel(other) ? kOrderBorder : kOrderNone;
      return true;
    case kBoxType:
      // This asks whether the other end has the property at all, not whether it resolves. A
      // reference that is present but yields no object therefore gives 900, not -1.
      if (link->FindProperty(otherCode, KWTFalse) == nullptr)
        code = kOrderNone;
      else
        code = other == kBorderType ? kOrderBorder : kOrderBox;
      return true;
    case kBorderType:
    case kTunnelType:
      code = kOrderBorder;
      return true;
    case kNodeType:
      code = kOrderNone;
      return true;
    default:
      // The code is left untouched for an unknown type, and ConnectEnd then keeps the order the
      // segment already had.
      return false;
  }
}

// The code of an end at a box from the side of the box it lies on, as the
// page keeps it: an arrow into the left, top, bottom or right side (input 3,
// control 4, mechanism 6, 35) or out of the right, left or top side (output
// 5, 33, 34). An end on no side keeps the code it has; so does a start at
// the bottom side, which the call-arrow repair after the restore knows by
// the box code.
void BoxSideCode(MBBox* box, MBArrowLink* link, int end, int& code) {
  // The box works out the side for this particular link and end; the numbers below depend on the
  // direction as well as the side. On the left side a source gives 33 and a sink 3.
  const MBConnectionType side =
      end == 0 ? box->GetSourceConnectionType(link) : box->GetSinkConnectionType(link);
  switch (side) {
    case kMBLeftSide:
      code = end == 0 ? 33 : 3;
      break;
    case kMBTopSide:
      code = end == 0 ? 34 : 4;
      break;
    case kMBRightSide:
      code = end == 0 ? 5 : 35;
      break;
    case kMBBottomSide:
      if (end == 1) code = 6;
      break;
    default:
      break;
  }
}

}  // namespace

xvDiagramRestoreVisitor::~xvDiagramRestoreVisitor() = default;

// Looks for an off-page reference first and for an external one only if the off-page property is
// absent. The flag bit is set before the target is resolved, so a property whose target cannot be
// found drops to the common failure path, which takes the bit back. On success labref holds the
// index of the target.
void xvDiagramRestoreVisitor::RestoreTunnelReference(GVObject* tunnel, sNlink& record, int end,
                                                     BYTE& labd) {
  auto* object = dynamic_cast<MBBaseObject*>(tunnel);
  if (object != nullptr && object->FindProperty(ZQProperty::kOffpageRef, KWTFalse) != nullptr) {
    record.lkflags |= 0x01;
    if (auto* target = Connection(object, ZQProperty::kOffpageRef)) {
      record.labref = static_cast<int>(target->GetIndex());
      return;
    }
  } else if (object != nullptr &&
             object->FindProperty(ZQProperty::kExternalRef, KWTFalse) != nullptr) {
    record.lkflags |= 0x02;
    if (auto* target = Connection(object, ZQProperty::kExternalRef)) {
      record.labref = static_cast<int>(target->GetIndex());
      return;
    }
  }
  MessageBox(nullptr, LoadMsgStr(pm::uiresources::kStrBadOffPageReference),
             LoadMsgStr(pm::uiresources::kStrRestoreError), MB_OK);
  const int shift = end == 0 ? 1 : 3;
  // Source style sits in bits 1-2 of labd and sink style in bits 3-4. ConnectEnd has already
  // merged the stored style, so the old bits must go before the new ones are set: for a sink with
  // style 3, 0x18 is cleared and 0x10 put in its place.
  labd = static_cast<BYTE>((labd & ~(0x03 << shift)) | (kSquareTunnel << shift));
  // Only the two reference bits are cleared; the drawing style in the upper four bits stays.
  record.lkflags &= static_cast<BYTE>(~0x03);
  record.labref = -1;
}

// The references order, activity and labd point into a segment record, the first one of the path
// for the source and the last one for the sink, while the record argument is the link as a whole.
// The general code from EndCode has to be stored first, because BoxSideCode changes it only for
// some sides.
void xvDiagramRestoreVisitor::ConnectEnd(MBArrowLink* link, sNlink& record, int end, int& order,
                                         int& activity, BYTE& labd) {
  int code = 0;
  if (EndCode(link, end, code)) order = code;
  LONG style = 0;
  if (RestoreLong(link,
                  end == 0 ? ZQProperty::kSourceTunnelStyleFlag : ZQProperty::kSinkTunnelStyleFlag,
                  style) == KWTTrue)
    labd = static_cast<BYTE>(labd | (static_cast<unsigned long>(style) << (end == 0 ? 1 : 3)));
  MBBaseObject* target = Connection(
      link, end == 0 ? ZQProperty::kSourceConnectionRef : ZQProperty::kSinkConnectionRef);
  // An unconnected end still keeps the order and tunnel style set above; its activity stays -1.
  if (target == nullptr) return;
  const BYTE borderBit = end == 0 ? 0x20 : 0x40;
  // Entry 0 holds the link's own id, so the ends use 1 for the source and 2 for the sink.
  PtUCObjectId*& endId = record.qnids[end == 0 ? 1 : 2];
  switch (target->GetType()) {
    case kBorderType:
      labd |= borderBit;
      break;
    case kBoxType:
      // The number stored is the index of the box, the same one Visit(MBBox) uses as its slot in
      // dabs, and not the index of the activity the box shows.
      activity = static_cast<int>(target->GetIndex());
      if (auto* box = dynamic_cast<MBBox*>(target)) BoxSideCode(box, link, end, order);
      break;
    case kNodeType:
      RestoreQN(target, endId);
      break;
    case kTunnelType:
      RestoreQN(target, endId);
      // The border bit survives a failed tunnel reference, since that path rewrites only the style
      // bits below it.
      labd |= borderBit;
      RestoreTunnelReference(target, record, end, labd);
      break;
    default:
      break;
  }
}

void xvDiagramRestoreVisitor::Visit(MBArrowLink* object) {
  sPage* page = m_pxDiagram->page;
  if (page == nullptr) Fail("R7: sDiagr", 4, object);
  sNlink& link = Slot(page->links, page->linkslots, object->GetIndex(), object);
  link.inuse = 1;
  RestoreQN(object, link.qnids[0]);
  // Must come before the ends are connected, because RestoreTunnelReference may put a target index
  // here.
  link.labref = -1;
  RestoreOwnerIndex(object, link.net);
  LONG style = 0;
  // The low four bits of the style move to the upper half of lkflags, so style 3 becomes 0x30. The
  // lower half is left for the tunnel reference bits.
  if (RestoreLong(object, ZQProperty::kArrowDrawingStyleFlag, style) == KWTTrue)
    link.lkflags =
        static_cast<BYTE>(link.lkflags | ((static_cast<unsigned long>(style) & 0x0F) << 4));
  RestoreByte(object, ZQProperty::kLineWidth, link.width);
  LONG labeled = -1;
  const bool hasLabel = RestoreLong(object, ZQProperty::kLabeledSegment, labeled) == KWTTrue;
  const std::vector<long> v = Vertices(object);
  // A link without a start point stays in use but gets no segments and no connected ends.
  if (v.size() < 2) return;
  long x0 = v[0];
  long y0 = v[1];
  const int index = static_cast<int>(object->GetIndex());
  // The last record written, to connect the sink end on.
  int* lastSinkOrder = nullptr;
  int* lastSinkActivity = nullptr;
  BYTE* lastLabd = nullptr;
  long n = 1;
  // A trailing group of fewer than four values is ignored. The count n starts at 1 because the
  // labelled segment is numbered from 1: ten values give segments 1 and 2.
  for (std::size_t at = 2; at + 4 <= v.size(); at += 4, ++n) {
    const long x = v[at];
    const long y = v[at + 1];
    const long t = v[at + 2];
    const long k = v[at + 3];
    int *sourceOrder = nullptr, *sinkOrder = nullptr, *sourceActivity = nullptr,
        *sinkActivity = nullptr;
    BYTE* labd = nullptr;
    // What both kinds of segment take alike.
    auto common = [&](auto& seg) {
      // Both activities start at -1, so only an end that ConnectEnd finds at a box carries an
      // index.
      seg.src_actid = seg.snk_actid = -1;
      seg.lnk = index;
      seg.aux = static_cast<int>(t);
      seg.live = 1;
      sourceOrder = &seg.src_conn;
      sinkOrder = &seg.snk_conn;
      sourceActivity = &seg.src_actid;
      sinkActivity = &seg.snk_actid;
      labd = &seg.labd;
    };
    if (k == kHorizontalSegment) {
      // The counter runs on from link to link, so a slot depends on the order of visits. It
      // advances only after the slot has passed its check.
      sHseg& seg = Slot(page->hsegs, page->hsegslots, m_nHorizontal, object);
      common(seg);
      seg.y = static_cast<int>(y0);
      // The ends keep the direction of the path and are not sorted, so x1 can be larger than x2.
      seg.x1 = static_cast<int>(x0);
      seg.x2 = static_cast<int>(x);
      ++m_nHorizontal;
    } else if (k == kVerticalSegment) {
      sVseg& seg = Slot(page->vsegs, page->vsegslots, m_nVertical, object);
      common(seg);
      seg.x = static_cast<int>(x0);
      seg.y1 = static_cast<int>(y0);
      seg.y2 = static_cast<int>(y);
      ++m_nVertical;
    } else {
      // Throwing here guarantees that the pointers used below were set by one of the two branches.
      Fail("R1: MBDiagram", 4, object);
    }
    // On a path of one segment, both ends write into the same record; this works because their
    // labd bits are distinct and are merged.
    if (n == 1) ConnectEnd(object, link, 0, *sourceOrder, *sourceActivity, *labd);
    if (hasLabel && labeled == n) *labd |= 0x01;
    lastSinkOrder = sinkOrder;
    lastSinkActivity = sinkActivity;
    lastLabd = labd;
    x0 = x;
    y0 = y;
  }
  // Null when the path held a start point but no complete segment.
  if (lastLabd != nullptr)
    ConnectEnd(object, link, 1, *lastSinkOrder, *lastSinkActivity, *lastLabd);
}

// Fills one net and then works out on which kind of segment its leader sits. The leader step reads
// the links' own vertex lists, not the page's segment records, so nets and links may be visited in
// either order.
void xvDiagramRestoreVisitor::Visit(MBArrowNameScope* object) {
  sPage* page = m_pxDiagram->page;
  if (page == nullptr) Fail("R7: sDiagr", 4, object);
  sNet& net = Slot(page->nets, page->netslots, object->GetIndex(), object);
  RestoreQN(object, net.qnid);
  RestoreRectCoords(object, ZQProperty::kTextBoundingBox, net.lab_rect[0], net.lab_rect[1],
                    net.lab_rect[2], net.lab_rect[3]);
  RestorePointCoords(object, ZQProperty::kSegmentConnectPoint, net.zag_ax, net.zag_ay);
  RestorePointCoords(object, ZQProperty::kLabelConnectPoint, net.zag_tx, net.zag_ty);
  RestoreByte(object, ZQProperty::kDrawSquiggleFlag, net.netflags);
  RestoreColor(object, ZQProperty::kArrowColorReference, net.clr[1]);
  RestoreColor(object, ZQProperty::kArrowNameColorReference, net.clr[0]);
  RestoreColor(object, ZQProperty::kSwimLaneBKColorRef, net.clr[2]);
  RestoreReferenceIndex(object, ZQProperty::kTextFontRef, net.fnt);
  // Cleared first so that an object without the style counts as 0 in the lane test that follows.
  net.labflags = 0;
  RestoreByte(object, ZQProperty::kSwimLaneStyle, net.labflags);
  // What the net refers to depends on the page: an ordinary net keeps an arrow index in icom, a
  // lane by role keeps a role index there, and a lane by UDP value keeps its instance in lane_udi.
  if (!pm::pconv::IsSwimLaneNet(*page, net.labflags)) {
    RestoreReferenceIndex(object, ZQProperty::kArrowRef, net.icom);
  } else if (page->lanes_by_udf == 1) {
    int count = 0;
    net.lane_udi = RestoreUDFInstancesFor(object, count);
  } else if (page->lanes_by_udf == 2) {
    RestoreReferenceIndex(object, ZQProperty::kSwimLaneRoleRef, net.icom);
  }
  auto* parent = dynamic_cast<MBBaseObject*>(object->GetParentNet());
  // A parent that is set but is no process object gives -1, the same as no parent.
  net.pnet = object->IsParentNetSet() == KWTTrue && parent != nullptr
                 ? static_cast<int>(parent->GetIndex())
                 : -1;
  // The leader: the segment of the first labelled link the name point lies on.
  GVOwneeFilterOnType filter(kArrowLinkType);
  GVOwneeListIter links(object, &filter, nullptr);
  while (++links) {
    GVObject* link = links.GetValue();
    if (link->FindProperty(ZQProperty::kLabeledSegment, KWTFalse) == nullptr) continue;
    // The style byte read above can still carry leader bits from the extraction, so they are
    // dropped before being worked out again: 0x0A becomes 0x08, then 0x0A only if a vertical
    // segment is hit.
    net.labflags &= static_cast<BYTE>(~0x03);
    const std::vector<long> v = Vertices(link);
    if (v.size() >= 2) {
      long x0 = v[0];
      long y0 = v[1];
      for (std::size_t at = 2; at + 4 <= v.size(); at += 4) {
        const long x = v[at];
        const long y = v[at + 1];
        // Accepts the limits in either order, since a segment may run towards smaller coordinates.
        const auto between = [](long p, long a, long b) {
          return (a <= p && p <= b) || (b <= p && p <= a);
        };
        // Direction is taken from the coordinates here, not from the stored kind. With the path
        // (10,20), (50,20), (50,80), the point (50,40) misses the first segment and hits the
        // second, giving 0x02. At the corner (50,20) the first segment wins, giving 0x01.
        if (x == x0) {
          if (net.zag_ax == x0 && between(net.zag_ay, y0, y)) {
            net.labflags |= 0x02;
            break;
          }
        } else if (net.zag_ay == y0 && between(net.zag_ax, x0, x)) {
          net.labflags |= 0x01;
          break;
        }
        x0 = x;
        y0 = y;
      }
    }
    // Only the first labelled link counts, even if the point lies on none of its segments; the
    // leader bits then stay 0.
    break;
  }
  // Set after the squiggle flag has been read into the same byte, so that reading cannot drop it.
  net.netflags |= kNetAlwaysSet;
  net.inuse = 1;
}

void xvDiagramRestoreVisitor::Visit(MBBox* object) {
  sPage* page = m_pxDiagram->page;
  if (page == nullptr) Fail("R7: sDiagr", 4, object);
  sDab& box = Slot(page->dabs, page->dabslots, object->GetIndex(), object);
  RestoreQN(object, box.qnid);
  // The owner search accepts types derived from the diagram type too.
  auto* diagram = dynamic_cast<MBBaseObject*>(object->GetOwner(kDiagramType, GVItem::inherit));
  if (diagram == nullptr) Fail("R2: MBDiagram", 1, nullptr);
  LONG methodology = 0;
  RestoreLong(diagram, ZQProperty::kMethodologyCode, methodology);
  // Methodologies 2 and 3 number boxes by unit of work, 4 leaves boxnum as it was, and the rest,
  // including a missing code read as 0, use the persistent number.
  if (methodology == 2 || methodology == 3)
    RestoreInt(object, ZQProperty::kUowIdNumber, box.boxnum);
  else if (methodology != 4)
    RestoreInt(object, ZQProperty::kPersistentBoxNumber, box.boxnum);
  RestoreReferenceIndex(object, ZQProperty::kBitmapRef, box.bmp);
  RestoreInt(object, ZQProperty::kShapeId, box.shape);
  RestoreByte(object, ZQProperty::kDrawStyle, box.drawstyle);
  RestoreByte(object, ZQProperty::kBitmapJustification, box.bmpjust);
  RestoreRectCoords(object, ZQProperty::kBoxCoordinates, box.rect[0], box.rect[1], box.rect[2],
                    box.rect[3]);
  RestoreColor(object, ZQProperty::kTextColorReference, box.txtclr);
  RestoreColor(object, ZQProperty::kTitleColorReference, box.titleclr);
  RestoreColor(object, ZQProperty::kBackgroundColorReference, box.bkclr);
  RestoreReferenceIndex(object, ZQProperty::kObjectFontReference, box.fnt);
  RestoreReferenceIndex(object, ZQProperty::kActivityRef, box.actid);
  box.inuse = 1;
}

// The slot comes from the stored row id, not from the object's index; the extractor writes that id
// as the slot number of the row.
void xvDiagramRestoreVisitor::Visit(MBOrgChartRow* object) {
  sPage* page = m_pxDiagram->page;
  sNtree* tree = page != nullptr ? page->ntree : nullptr;
  LONG id = -1;
  // A row without its id, or with one outside the rows, names no slot.
  if (tree == nullptr || RestoreLong(object, ZQProperty::kOrgRowId, id) != KWTTrue)
    Fail("R7: sDiagr", 4, object);
  sNrow& row = Slot(tree->rows, tree->rowslots, id, object);
  RestoreQN(object, row.qnid);
  RestoreInt(object, ZQProperty::kFirstBoxInRow, row.firstbox);
  RestoreInt(object, ZQProperty::kRowBoxCount, row.nrowboxes);
  RestoreInt(object, ZQProperty::kMaxRowBoxCount, row.maxrowboxes);
}

// Finds its slot by the stored box id in the same way as a row. The colours go to fixed places:
// background 0, shape 1, text 2.
void xvDiagramRestoreVisitor::Visit(MBOrgChartBox* object) {
  sPage* page = m_pxDiagram->page;
  sNtree* tree = page != nullptr ? page->ntree : nullptr;
  LONG id = -1;
  if (tree == nullptr || RestoreLong(object, ZQProperty::kOrgBoxId, id) != KWTTrue)
    Fail("R7: sDiagr", 4, object);
  sNbox& box = Slot(tree->boxes, tree->boxslots, id, object);
  RestoreQN(object, box.qnid);
  RestoreInt(object, ZQProperty::kOrgBoxHasParent, box.hasparent);
  RestoreInt(object, ZQProperty::kOrgBoxParentId, box.parent);
  RestoreRectCoords(object, ZQProperty::kBoxCoordinates, box.rect[0], box.rect[1], box.rect[2],
                    box.rect[3]);
  RestoreColor(object, ZQProperty::kTextColorReference, box.clr[2]);
  RestoreColor(object, ZQProperty::kShapeColorReference, box.clr[1]);
  RestoreColor(object, ZQProperty::kOrgBoxBKColorReference, box.clr[0]);
  RestoreReferenceIndex(object, ZQProperty::kRRGAssocRef, box.rrgref);
}

void xvDiagramRestoreVisitor::Visit(MBTextBlock* object) {
  sPage* page = m_pxDiagram->page;
  if (page == nullptr) Fail("R7: sDiagr", 4, object);
  sTxt& text = Slot(page->notes, page->noteslots, object->GetIndex(), object);
  RestoreQN(object, text.qnid);
  RestoreColor(object, ZQProperty::kTextBlockColorReference, text.clr);
  RestoreReferenceIndex(object, ZQProperty::kTextBlockFontRef, text.fnt);
  LONG purpose = 0;
  LONG viewpoint = 0;
  // A flag that is present but 0 does not count, and purpose wins if both are set. In either case
  // a constant takes the place of the text, and the object's own string is not read.
  if (RestoreLong(object, ZQProperty::kIsPurposeFlag, purpose) == KWTTrue && purpose != 0)
    text.text = kNotePurpose;
  else if (RestoreLong(object, ZQProperty::kIsViewpointFlag, viewpoint) == KWTTrue &&
           viewpoint != 0)
    text.text = kNoteViewpoint;
  else
    RestoreLPSTR(object, ZQProperty::kTextString, text.text);
  RestoreRectCoords(object, ZQProperty::kTextBoundingBox, text.rect[0], text.rect[1], text.rect[2],
                    text.rect[3]);
  text.inuse = 1;
}

void xvDiagramRestoreVisitor::Visit(MBPageRuler* object) {
  sPage* page = m_pxDiagram->page;
  sModel* model = m_pxDiagram->model;
  if (page == nullptr) Fail("R7: sDiagr", 4, object);
  // An existing ruler is reused and overwritten, so the page never gets a second one.
  if (page->ruler == nullptr) page->ruler = new CPageRuler(model, page, -1);
  CPageRuler* ruler = page->ruler;
  PtUCObjectId* id = nullptr;
  if (RestoreQN(object, id) == KWTTrue && id != nullptr) ruler->SetQuillonId(id);
  // Runs whether or not an id was read, as deleting null does nothing.
  delete id;
  if (object->GetOwner(kDiagramType, GVItem::inherit) == nullptr) Fail("R3: MBDiagram", 1, nullptr);
  ruler->SetRulerModel(model);
  ruler->SetRulerPage(page);
  int udp = -1;
  RestoreReferenceIndex(object, ZQProperty::kRulerUnitsUDPRef, udp);
  ruler->SetUdpId(udp);
  char* label = nullptr;
  RestoreLPSTR(object, ZQProperty::kRulerLabel, label);
  // The text is copied before the buffer is released; a missing label becomes an empty string.
  const std::string text = label != nullptr ? label : "";
  if (label != nullptr) DeallocateArdelMemory(label);
  ruler->SetLabelStr(text);
  BYTE colours[5];
  for (int i = 0; i < 5; ++i) {
    // Gives each colour a defined value in case the call below does not write one.
    colours[i] = 255;
    RestoreColor(object, kRulerColors[i], colours[i]);
  }
  // The arguments follow the order of kRulerColors, which is also the order in which the extractor
  // writes these five properties.
  ruler->SetColors(colours[0], colours[1], colours[2], colours[3], colours[4]);
  int font = -1;
  RestoreReferenceIndex(object, ZQProperty::kRulerUnitsLabelFontRef, font);
  ruler->SetLabelFont(font);
  // Reset so that the label font cannot carry over to the unit font.
  font = -1;
  RestoreReferenceIndex(object, ZQProperty::kRulerUnitsTextFontRef, font);
  ruler->SetUnitFont(font);
  LONG style = 0;
  RestoreLong(object, ZQProperty::kRulerStyle, style);
  ruler->SetStyle(style);
  BYTE flags = 0;
  RestoreByte(object, ZQProperty::kRulerDisplayFlags, flags);
  // Bits 0 and 1 become two separate 0 or 1 arguments: flags 2 gives 0 and 1.
  ruler->SetDisplayFlags((flags & 0x01) != 0 ? 1 : 0, (flags & 0x02) != 0 ? 1 : 0);
  LONG type = 0;
  GVSRefAccessor ref;
  // The value type belongs to the UDP definition, not to the ruler, so the reference is followed
  // here although its index was already read above.
  if (object->GetProperty(ZQProperty::kRulerUnitsUDPRef, ref) == KWTTrue)
    if (auto* definition = dynamic_cast<MBUDPDefinition*>(ref.GetValue()))
      RestoreLong(definition, ZQProperty::kValueType, type);
  uUdf left{}, right{}, major{}, minor{};
  // The type decides which union member is filled, and it must match the one later read. A date
  // ruler has dates for its ends but whole numbers for its increments, sharing properties 1289 and
  // 1290 with the integer ruler.
  switch (type) {
    case XVUdpDataType::kInteger:
      RestoreLong(object, 1283, left.ival);
      RestoreLong(object, 1284, right.ival);
      RestoreLong(object, 1289, major.ival);
      RestoreLong(object, 1290, minor.ival);
      break;
    case XVUdpDataType::kDate:
      RestoreDate(object, 1285, left.date);
      RestoreDate(object, 1286, right.date);
      RestoreLong(object, 1289, major.ival);
      RestoreLong(object, 1290, minor.ival);
      break;
    case XVUdpDataType::kReal:
      RestoreDouble(object, 1287, left.dval);
      RestoreDouble(object, 1288, right.dval);
      RestoreDouble(object, 1291, major.dval);
      RestoreDouble(object, 1292, minor.dval);
      break;
    default:
      break;
  }
  ruler->SetLeftValue(left);
  ruler->SetRightValu(right);
  ruler->SetMajorInc(major);
  ruler->SetMinorInc(minor);
}
