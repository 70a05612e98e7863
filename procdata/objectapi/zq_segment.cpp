/*
 * Reads one link of an arrow from the page's horizontal and vertical segment tables and writes it
 * back. On construction ReadSegments puts the link's records in path order, and ReadEnds turns
 * what the two outer ends store into connection references and tunnel styles. GetProperty answers
 * from the property list first and from the records otherwise. Commit takes a link slot if the
 * object has none and, for pending vertices, lets Rebuild delete and rewrite the segment records.
 * m_segments holds table positions, so it has to be read again after the tables change, as Rebuild
 * does at its end.
 */
#include "procdata/objectapi/zq_segment.h"

#include <new>

#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/objects.h"
#include "procdata/core/segrecords.h"
#include "procdata/geometry/segstore.h"
#include "procdata/objectapi/zq_activity.h"
#include "procdata/objectapi/zq_arrow.h"
#include "procdata/objectapi/zq_box.h"
#include "procdata/objectapi/zq_diagram.h"
#include "procdata/objectapi/zq_labels.h"
#include "procdata/objectapi/zq_property_ids.h"
#include "procdata/objectapi/zq_record_util.h"
#include "procdata/objectapi/zq_udp_values.h"
#include "uiresources/string_ids.h"

using namespace pm::procdata::zq;

namespace {

// Indexed by side minus 3, so side 5 takes entry 2, the property id 920.
constexpr LONG kBorderRefs[4] = {877, 962, 920, 806};  // sides 3 to 6
// Values for src_conn and snk_conn at the ends of a path. ReadSegments takes 0 to mean that the
// path goes on there, so none of these may be 0.
constexpr int kBoxOrder = 2000;
constexpr int kNodeOrder = -1;
// Stored where an end has neither box nor node, which keeps a border or tunnel end recognisable as
// an end.
constexpr int kOpenOrder = 5000;
// The sides of a box as the editor stores them at a segment end.
constexpr int kBoxLeft = 3;
constexpr int kBoxTop = 4;
constexpr int kBoxRight = 5;
constexpr int kBoxBottom = 6;

// The order of a segment end: at a box whose rectangle is known, the side
// the end meets (a horizontal segment meets the left or right side, a
// vertical one the top or bottom), as the editor stores it; otherwise the
// order unchanged.
int BoxSideOrder(int order, const int* rect, LONG direction, POINT end) {
  // With rect {10, 20, 30, 40} the middle is x = 20, y = 30: a horizontal segment ending at x = 10
  // gives 3, one ending at x = 30 gives 5. An end exactly on the middle counts as left or top.
  if (order != kBoxOrder || !rect) return order;
  // Midpoints in 64 bits: a script may place a box anywhere in the int range.
  if (direction == 1)
    return end.x <= (static_cast<long long>(rect[0]) + rect[2]) / 2 ? kBoxLeft : kBoxRight;
  return end.y <= (static_cast<long long>(rect[1]) + rect[3]) / 2 ? kBoxTop : kBoxBottom;
}

// Climbs two owners, the label and then the diagram. The result is null when either is absent or
// the second is not a ZQDiagram, so callers test it.
ZQDiagram* DiagramOf(ZQBase* segment) {
  ZQBase* label = segment ? segment->GetOwner() : nullptr;
  return dynamic_cast<ZQDiagram*>(label ? label->GetOwner() : nullptr);
}

// The start and end points of a horizontal and a vertical segment record.
POINT StartPoint(const sHseg& s) { return {s.x1, s.y}; }
POINT EndPoint(const sHseg& s) { return {s.x2, s.y}; }
POINT StartPoint(const sVseg& s) { return {s.x, s.y1}; }
POINT EndPoint(const sVseg& s) { return {s.x, s.y2}; }

bool SamePoint(POINT a, POINT b) { return a.x == b.x && a.y == b.y; }

// The object that a reference property names, or null when the property is absent or removed or o
// itself is null.
ZQBase* Ref(ZQBase* o, LONG id) {
  uProp v;
  DWORD f = 0;
  if (!o || !o->GetProperty(id, v, f) || f == PROP_REMOVED) return nullptr;
  return v.pRef;
}

// A valid vertex list: an odd count of at least 3 (2n + 1 for n
// segments), each point sharing x or y with the point before, each pair's
// direction 1 or 2.
bool VerticesAreValid(const ZQArray<POINT>& v) {
  // For two segments the five entries are start, corner, pair, end, pair. The points sit at 0, 1
  // and 3, so for i = 3 the point before is entry 1, as entry 2 is a pair.
  if (!v.items || v.count < 3 || v.count % 2 == 0) return false;
  for (LONG i = 1; i + 1 < v.count; i += 2) {
    const POINT& before = v.items[i == 1 ? 0 : i - 2];
    const POINT& next = v.items[i];
    if (before.x != next.x && before.y != next.y) return false;
    const LONG direction = v.items[i + 1].y;
    if (direction != 1 && direction != 2) return false;
  }
  return true;
}

// Deletes the link's segment records, from the last table position down;
// no end goes to the tunnel upkeep, the path goes (or is written again) whole.
void DeleteLinkSegments(sDiagr& d, LONG link) {
  sPage* p = d.page;
  // The old value of this global is put back at the end, so a caller that had set it finds it
  // unchanged.
  const int more = g_more;
  g_more = 1;
  // Going down, a deletion that moves later records cannot make the loop skip one it has yet to
  // test.
  for (int i = p->nhsegs - 1; p->hsegs && i >= 0; --i)
    if (p->hsegs[i].lnk == link) del_hseg(&d, i);
  for (int i = p->nvsegs - 1; p->vsegs && i >= 0; --i)
    if (p->vsegs[i].lnk == link) del_vseg(&d, i);
  g_more = more;
}

}  // namespace

// ReadSegments has to run before ReadEnds, which needs both End values and the number of segments.
// The generating flag is 1 only while the ends are set as properties, and its former value is
// restored afterwards.
ZQArrowSegment::ZQArrowSegment(ZQBase* owner, LONG key, PtUCObjectId* originId)
    : ZQBase(owner, key, originId) {
  Register(this);
  if (key < 0 || !Record()) return;
  End source, sink;
  ReadSegments(&source, &sink);
  const int saved = g_bGeneratingZQModel;
  g_bGeneratingZQModel = 1;
  ReadEnds(source, sink);
  g_bGeneratingZQModel = saved;
}

ZQArrowSegment::~ZQArrowSegment() {
  if (m_ownsId) delete m_pOriginId;
}

sDiagr* ZQArrowSegment::DiagramRecord() {
  ZQDiagram* d = DiagramOf(this);
  return d ? d->Record() : nullptr;
}

// Tests only that the key lies within the link table, not that the slot is in use. A negative key,
// as a new object has, gives null.
sNlink* ZQArrowSegment::Record() {
  sDiagr* d = DiagramRecord();
  sPage* p = d ? d->page : nullptr;
  if (!p || !p->links || m_lKey < 0 || m_lKey >= p->linkslots) return nullptr;
  return &p->links[m_lKey];
}

// With a link record the identifier lives in the link's slot 0 and belongs to the record; without
// one this object holds it. m_ownsId follows that choice, and the destructor deletes the
// identifier only when it is true.
int ZQArrowSegment::GetZQID(VARIANT& id) {
  sNlink* l = Record();
  m_ownsId = !l;
  m_pOriginId = SetOriginId(l ? &l->qnids[0] : &m_pOriginId);
  return IdToVariant(m_pOriginId, id);
}

// Sorts the link's records into the one with a source end, the one with a sink end and the rest. A
// link without records leaves m_segments empty and both End values at their defaults.
void ZQArrowSegment::ReadSegments(End* source, End* sink) {
  m_segments.clear();
  sDiagr* d = DiagramRecord();
  sPage* p = d ? d->page : nullptr;
  if (!p) return;
  std::vector<std::pair<BYTE, int>> middle;
  std::pair<BYTE, int> first{0, -1}, last{0, -1};
  int count = 0;
  auto visit = [&](BYTE kind, int index, const auto& s) {
    ++count;
    if (s.src_conn == 0 && s.snk_conn == 0) {
      middle.emplace_back(kind, index);
      return;
    }
    if (s.src_conn != 0) {
      first = {kind, index};
      if (source) *source = End{s.labd, s.src_actid, s.src_conn, StartPoint(s), kind};
    }
    if (s.snk_conn != 0) {
      last = {kind, index};
      if (sink) *sink = End{s.labd, s.snk_actid, s.snk_conn, EndPoint(s), kind};
    }
  };
  for (int i = 0; p->hsegs && i < p->nhsegs; ++i)
    if (p->hsegs[i].lnk == m_lKey) visit(1, i, p->hsegs[i]);
  for (int i = 0; p->vsegs && i < p->nvsegs; ++i)
    if (p->vsegs[i].lnk == m_lKey) visit(2, i, p->vsegs[i]);
  if (count == 0) return;
  if (first.second >= 0) m_segments.push_back(first);
  m_segments.insert(m_segments.end(), middle.begin(), middle.end());
  // A path of one segment carries both ends in the same record, so first equals last and it must
  // not be listed twice.
  if (last.second >= 0 && last != first) m_segments.push_back(last);
  auto start = [p](const std::pair<BYTE, int>& s) {
    return s.first == 1 ? StartPoint(p->hsegs[s.second]) : StartPoint(p->vsegs[s.second]);
  };
  auto end = [p](const std::pair<BYTE, int>& s) {
    return s.first == 1 ? EndPoint(p->hsegs[s.second]) : EndPoint(p->vsegs[s.second]);
  };
  const int n = static_cast<int>(m_segments.size());
  // Middle records arrive in table order, horizontal ones first, so the path is followed point by
  // point: the record starting where the previous one ended is swapped into place. For n = 5,
  // positions 1 and 2 are settled and position 3 takes what is left. If no record starts at that
  // point, the position keeps what it has.
  if (n > 3 && first.second >= 0) {
    POINT at = end(m_segments[0]);
    for (int pos = 1; pos < n - 2; ++pos) {
      for (int k = pos; k < n - 1; ++k) {
        if (SamePoint(start(m_segments[static_cast<std::size_t>(k)]), at)) {
          std::swap(m_segments[static_cast<std::size_t>(pos)],
                    m_segments[static_cast<std::size_t>(k)]);
          break;
        }
      }
      at = end(m_segments[static_cast<std::size_t>(pos)]);
    }
  }
}

// Works out a code for each end, sets the two styles as properties, then looks up or adds the
// object that the code stands for. An end whose code matches no case gets no connection reference.
void ZQArrowSegment::ReadEnds(const End& source, const End& sink) {
  ZQDiagram* diagram = DiagramOf(this);
  sDiagr* d = DiagramRecord();
  sNlink* l = Record();
  if (!diagram || !d || !l) return;
  sPage* p = d->page;
  const int group = p->nets && l->net >= 0 && l->net < p->netslots ? p->nets[l->net].pnet : -1;
  // The code of a border end is its side plus 10 times its style: a horizontal segment ending at x
  // = 0 with style 2 gives 23, and with style 3 gives 33. An end at an activity gives 0. The style
  // comes from bits 1 and 2 of the flag for the source, bits 3 and 4 for the sink.
  auto code = [](const End& e, bool isSource, int& style) {
    const bool border = (e.flag & (isSource ? kLabdSrcBorder : kLabdSnkBorder)) != 0;
    style = isSource ? (e.flag >> 1) & 3 : (e.flag >> 3) & 3;
    if (border) {
      const int side = e.kind == 1 ? (e.point.x < 50 ? 3 : 5) : (e.point.y < 50 ? 4 : 6);
      return side + 10 * style;
    }
    if (e.activity >= 0) return 0;
    // A horizontal source that meets neither border nor activity drops its style. The other open
    // ends keep it, so only style 0 leaves them at -1, the code a node needs.
    if (isSource && e.kind == 1) {
      style = 0;
      return -1;
    }
    return -1 + 10 * style;
  };
  int styles[2] = {0, 0};
  const int codes[2] = {code(source, true, styles[0]), code(sink, false, styles[1])};
  uProp v = ZQNullValue();
  v.byVal = static_cast<BYTE>(styles[0]);
  SetProperty(ZQProperty::kSourceTunnelStyleFlag, v);
  v.byVal = static_cast<BYTE>(styles[1]);
  SetProperty(ZQProperty::kSinkTunnelStyleFlag, v);
  for (int e = 0; e < 2; ++e) {
    const End& end = e == 0 ? source : sink;
    const int c = codes[e];
    ZQBase* ref = nullptr;
    if (c == 0) {
      // The search runs to the end of the table, so the last box in use for the activity wins.
      int found = -1;
      for (int b = 0; p->dabs && b < p->dabslots; ++b)
        if (p->dabs[b].inuse && p->dabs[b].actid == end.activity) found = b;
      uProp box = ZQNullValue();
      if (found >= 0 && diagram->TransBoxRef(found, box)) ref = box.pRef;
    } else if (c >= 3 && c <= 26 && c % 10 >= 3 && c % 10 <= 6) {
      // The units digit is the side: code 24 is side 4 with style 2 and takes entry 1. Style 3
      // gives 33 to 36 and goes to the tunnel case below.
      ref = Ref(diagram, kBorderRefs[c % 10 - 3]);
    } else if (c >= 33 && c <= 36) {
      ref = diagram->AddZQTunnel(m_lKey, e);
    } else if (c == -1 && end.order == kNodeOrder) {
      // The stored order must also be -1. A default End, left when no record had this end, has
      // order 0 and so gets no node.
      ref = diagram->AddZQNode(end.point.x, end.point.y, group, m_lKey, e);
    }
    if (ref)
      SetProperty(e == 0 ? ZQProperty::kSourceConnectionRef : ZQProperty::kSinkConnectionRef,
                  RefValueOf(ref));
  }
  // A swim lane line across the page carries the lane's UDP instance.
  sNet* net = p->nets && l->net >= 0 && l->net < p->netslots ? &p->nets[l->net] : nullptr;
  ZQModel* zq = GetModel();
  uProp def = ZQNullValue();
  // Codes 3 and 5 with one segment mean a single horizontal line from the left border to the right
  // one, both with style 0.
  if (codes[0] == 3 && codes[1] == 5 && m_segments.size() == 1 && net &&
      (net->labflags & kNetLabelSwimLane) && p->lanes_by_udf == 1 && zq &&
      zq->TransUdpDefRef(p->lane_udf, def) && def.pRef) {
    sIudf* rec = net->lane_udi;
    auto* instance = new ZQUDPInstance(m_pOwner, 0, rec ? rec->qnid : nullptr);
    new ZQUDPValue(instance, 0, rec ? rec->qnid2 : nullptr);
  }
}

// Checks each value by itself. Whether the points lie in the page and whether a style suits its
// end is left to IsValid, as those need several values together.
int ZQArrowSegment::PValueIsValid(LONG id, uProp v) {
  switch (id) {
    case ZQProperty::kVertices:
      return VerticesAreValid(v.points);
    case ZQProperty::kLabeledSegment:
      return v.lVal >= 0;
    case ZQProperty::kSourceTunnelStyleFlag:
    case ZQProperty::kSinkTunnelStyleFlag:
      return IsByteInRange(v, 0, 3);
    case ZQProperty::kSourceConnectionRef:
    case ZQProperty::kSinkConnectionRef:
      return v.pRef != nullptr;
    case ZQProperty::kArrowDrawingStyleFlag:
      return IsByteInRange(v, 0, 15);
    case ZQProperty::kLineWidth:
      return IsByteInRange(v, 1, 15);
    default:
      return 0;
  }
}

int ZQArrowSegment::GetProperty(LONG id, uProp& value, DWORD& flags) {
  if (ZQBase::GetProperty(id, value, flags)) return 1;
  sNlink* l = Record();
  sDiagr* d = DiagramRecord();
  if (!l || !d || !d->page) return 0;
  sPage* p = d->page;
  auto flagOf = [p](const std::pair<BYTE, int>& s) {
    return s.first == 1 ? p->hsegs[s.second].labd : p->vsegs[s.second].labd;
  };
  switch (id) {
    case ZQProperty::kVertices: {
      if (m_segments.empty()) return 0;
      const LONG n = static_cast<LONG>(m_segments.size());
      // One start point plus an end point and a pair for each segment: two segments give 5
      // entries. The array is newly allocated and passes to the receiver, which frees it with
      // farzfree as IsValid does.
      auto* points = static_cast<POINT*>(farzcalloc(static_cast<DWORD>(2 * n + 1), sizeof(POINT)));
      if (!points) return 0;
      for (LONG k = 0; k < n; ++k) {
        const auto& s = m_segments[static_cast<std::size_t>(k)];
        const bool h = s.first == 1;
        if (k == 0) points[0] = h ? StartPoint(p->hsegs[s.second]) : StartPoint(p->vsegs[s.second]);
        points[2 * k + 1] = h ? EndPoint(p->hsegs[s.second]) : EndPoint(p->vsegs[s.second]);
        points[2 * k + 2] = {h ? p->hsegs[s.second].aux : p->vsegs[s.second].aux, h ? 1 : 2};
      }
      value.points = {2 * n + 1, points};
      break;
    }
    case ZQProperty::kLabeledSegment: {
      if (m_segments.empty()) return 0;
      value.lVal = 0;
      // The first segment with the label bit wins; without one the answer is segment 0.
      for (std::size_t k = 0; k < m_segments.size(); ++k)
        if (flagOf(m_segments[k]) & kLabdLabel) {
          value.lVal = static_cast<LONG>(k);
          break;
        }
      break;
    }
    case ZQProperty::kSourceTunnelStyleFlag:
      if (m_segments.empty()) return 0;
      value.byVal = (flagOf(m_segments.front()) >> 1) & 3;
      break;
    case ZQProperty::kSinkTunnelStyleFlag:
      if (m_segments.empty()) return 0;
      value.byVal = (flagOf(m_segments.back()) >> 3) & 3;
      break;
    case ZQProperty::kArrowDrawingStyleFlag:
      value.byVal = l->lkflags >> 4;
      break;
    case ZQProperty::kLineWidth:
      value.byVal = l->width;
      break;
    default:
      return 0;
  }
  flags = PROP_LOADED;
  return 1;
}

// Needs well-formed vertices inside the page, both connection references and a drawing style. The
// point array is released before the later tests, because v is used again for the styles.
int ZQArrowSegment::IsValid() {
  uProp v;
  DWORD f = 0;
  if (!GetProperty(ZQProperty::kVertices, v, f) || f == PROP_REMOVED ||
      !VerticesAreValid(v.points)) {
    if (f != PROP_REMOVED &&
        ZQBase::GetPropertyDataType(ZQProperty::kVertices) == DataType::DT_sPointArray)
      farzfree(v.points.items);
    return 0;
  }
  bool inside = true;
  // Point entries: 0 and the odd ones.
  for (LONG i = 0; i < v.points.count; i += (i == 0 ? 1 : 2))
    inside = inside && IsXYInPage(v.points.items[i].x, v.points.items[i].y);
  farzfree(v.points.items);
  if (!inside) return 0;
  ZQBase* ends[2] = {Ref(this, ZQProperty::kSourceConnectionRef),
                     Ref(this, ZQProperty::kSinkConnectionRef)};
  if (!ends[0] || !ends[1]) return 0;
  if (!GetProperty(ZQProperty::kArrowDrawingStyleFlag, v, f) || f == PROP_REMOVED) return 0;
  for (int e = 0; e < 2; ++e) {
    const bool hasStyle =
        GetProperty(e == 0 ? ZQProperty::kSourceTunnelStyleFlag : ZQProperty::kSinkTunnelStyleFlag,
                    v, f) &&
        f != PROP_REMOVED;
    // A border end must have a style. A box end may go without one but cannot have style 3, the
    // value that marks a tunnel.
    if (IsClassOf(ends[e], ZQBorder::kClassId) && !hasStyle) return 0;
    if (IsClassOf(ends[e], ZQBox::kClassId) && hasStyle && v.byVal > 2) return 0;
  }
  return 1;
}

// Replaces the link's whole path. The old records go first, then both ends are worked out from the
// connection references, and last each vertex pair becomes one record. The vertices must already
// have passed VerticesAreValid, since the loop reads them without further tests.
void ZQArrowSegment::Rebuild(sModel* m, sDiagr& d, sNlink& link, const ZQArray<POINT>& vertices) {
  sPage* p = d.page;
  DeleteLinkSegments(d, m_lKey);
  struct Attach {
    int order = kOpenOrder;
    int activity = -1;
    BYTE flag = 0;
    const int* box = nullptr;  // the rectangle of the box at this end
  } ends[2];
  for (int e = 0; e < 2; ++e) {
    ZQBase* ref =
        Ref(this, e == 0 ? ZQProperty::kSourceConnectionRef : ZQProperty::kSinkConnectionRef);
    // Slot 0 is the link's own identifier, so the source end uses slot 1 and the sink end slot 2.
    // Box and border ends leave theirs null.
    PtUCObjectId*& endId = link.qnids[1 + e];
    auto setEndId = [&endId](const PtUCObjectId* id) {
      delete endId;
      endId = id ? new (std::nothrow) PtUCObjectId(*id) : nullptr;
    };
    if (IsClassOf(ref, ZQBox::kClassId)) {
      auto* box = static_cast<ZQBox*>(ref);
      const sDab* rec = box->Record();
      // A new activity index takes precedence over the one in the box record; with neither, the
      // end is stored with activity -1.
      ends[e].activity = box->GetNewActivityIndex() >= 0 ? box->GetNewActivityIndex()
                         : rec                           ? rec->actid
                                                         : -1;
      ends[e].order = kBoxOrder;
      ends[e].box = rec ? rec->rect : nullptr;
      setEndId(nullptr);
    } else if (IsClassOf(ref, ZQNode::kClassId)) {
      ends[e].order = kNodeOrder;
      setEndId(ref->GetOriginId());
    } else if (IsClassOf(ref, ZQBorder::kClassId)) {
      ends[e].flag = e == 0 ? 0x20 : 0x40;
      setEndId(nullptr);
    } else if (IsClassOf(ref, ZQTunnel::kClassId)) {
      // 0x26 is the border value 0x20 plus style 3 shifted by 1 (6); 0x58 is 0x40 plus style 3
      // shifted by 3 (0x18). ReadEnds turns such an end back into a tunnel.
      ends[e].flag = e == 0 ? 0x26 : 0x58;
      setEndId(ref->GetOriginId());
      // The two low bits are cleared first so that marks from an earlier tunnel do not stay; the
      // drawing style in the high bits is untouched.
      link.lkflags = static_cast<BYTE>(link.lkflags & ~3);
      for (auto [id, bit] : {std::pair<LONG, BYTE>{901, 1}, {863, 2}}) {
        ZQBase* act = Ref(ref, id);
        if (act && IsActivityLikeClass(act->GetObjectType())) {
          link.labref = act->GetKey();
          link.lkflags = static_cast<BYTE>(link.lkflags | bit);
        }
      }
    }
  }
  uProp v;
  DWORD f = 0;
  LONG labeled = -1;
  if (GetProperty(ZQProperty::kLabeledSegment, v, f) && f != PROP_REMOVED) labeled = v.lVal;
  // The style is ORed in, so a tunnel end, which already has both bits set, keeps style 3 whatever
  // the property says.
  if (GetProperty(ZQProperty::kSourceTunnelStyleFlag, v, f) && f != PROP_REMOVED)
    ends[0].flag |= static_cast<BYTE>((v.byVal & 3) << 1);
  if (GetProperty(ZQProperty::kSinkTunnelStyleFlag, v, f) && f != PROP_REMOVED)
    ends[1].flag |= static_cast<BYTE>((v.byVal & 3) << 3);
  sNet* net = p->nets && link.net >= 0 && link.net < p->netslots ? &p->nets[link.net] : nullptr;
  POINT at = vertices.items[0];
  LONG k = 0;
  // With 5 entries the first pass takes entries 1 and 2 and leaves i at 2; the second takes 3 and
  // 4 and leaves i at 4, which makes it the last. Segments between the ends keep src and snk at 0,
  // by which ReadSegments knows them as middle ones.
  for (LONG i = 0; i < vertices.count - 2; k += 1) {
    const POINT next = vertices.items[i + 1];
    const POINT pair = vertices.items[i + 2];
    i += 2;
    const bool last = i >= vertices.count - 2;
    BYTE flag = 0;
    int src = 0, snk = 0, srcAct = -1, snkAct = -1;
    if (k == 0) {
      src = BoxSideOrder(ends[0].order, ends[0].box, pair.y, at);
      srcAct = ends[0].activity;
      flag |= ends[0].flag;
    }
    if (last) {
      snk = BoxSideOrder(ends[1].order, ends[1].box, pair.y, next);
      snkAct = ends[1].activity;
      flag |= ends[1].flag;
    }
    if (k == labeled) {
      flag |= kLabdLabel;
      // The low two bits of the net's flags tell the direction of the labeled segment: 2 for
      // vertical, 1 for horizontal.
      if (net) net->labflags = static_cast<BYTE>((net->labflags & ~3) | (pair.y == 2 ? 2 : 1));
    }
    if (pair.y == 1) {
      sHseg s{};
      s.y = at.y;
      s.x1 = at.x;
      s.x2 = next.x;
      s.aux = pair.x;
      s.lnk = m_lKey;
      s.src_conn = src;
      s.snk_conn = snk;
      s.src_actid = srcAct;
      s.snk_actid = snkAct;
      s.labd = flag;
      s.live = 1;
      if ((flag & 0x1E) == 0x1E && net) net->labflags |= kNetLabelSwimLane;
      add_hseg(&d, &s);
    } else if (pair.y == 2) {
      sVseg s{};
      s.x = at.x;
      s.y1 = at.y;
      s.y2 = next.y;
      s.aux = pair.x;
      s.lnk = m_lKey;
      s.src_conn = src;
      s.snk_conn = snk;
      s.src_actid = srcAct;
      s.snk_actid = snkAct;
      s.labd = flag;
      s.live = 1;
      add_vseg(&d, &s);
    }
    at = next;
  }
  (void)m;
  // Reads after the commit show the path as written.
  ReadSegments(nullptr, nullptr);
}

// The label must be committed first, because its key becomes the link's net. Connection
// references, tunnel styles and the labeled segment have no branch of their own here: they reach
// the records through Rebuild, when vertices are pending.
int ZQArrowSegment::Commit(ZQModel*, sModel* m) {
  if (!IsDirty()) return 1;
  auto* label = dynamic_cast<ZQArrowLabel*>(m_pOwner);
  sDiagr* d = DiagramRecord();
  if (!label || label->GetKey() < 0 || !d || !d->page || !m) return 0;
  if (!Record()) {
    const int at = new_link(d, -2);
    if (at < 0) return 0;
    sNlink& l = d->page->links[at];
    l.inuse = 1;
    l.net = label->GetKey();
    // From here the link's slot owns the identifier, so m_ownsId turns false and the destructor
    // leaves it alone.
    TakeIdSlot(l.qnids[0], m_pOriginId);
    m_ownsId = false;
    l.width = 1;
    l.labref = -1;
    m_lKey = at;
  }
  for (SHORT i = 0; m_pProps && i < m_nPropAlloc; ++i) {
    const sProp& r = m_pProps[i];
    if (!IsPending(r)) continue;
    // The drawing style fills the high four bits and the tunnel marks stay in the low ones: style
    // 5 over 0x02 gives 0x52.
    sNlink& l = d->page->links[m_lKey];
    if (r.id == ZQProperty::kVertices && VerticesAreValid(r.value.points))
      Rebuild(m, *d, l, r.value.points);
    else if (r.id == ZQProperty::kArrowDrawingStyleFlag)
      l.lkflags = static_cast<BYTE>((l.lkflags & 0x0F) | ((r.value.byVal & 0x0F) << 4));
    else if (r.id == ZQProperty::kLineWidth)
      l.width = r.value.byVal;
  }
  ResetDirty();
  return 1;
}

// Frees the slot but leaves the table its length, so the keys of other links stay good.
// Identifiers are deleted before the record is overwritten, which would lose their pointers.
void ZQArrowSegment::DeleteArdelObject(sModel*) {
  sNlink* l = Record();
  sDiagr* d = DiagramRecord();
  if (!l || !d || !d->page) return;
  sPage* p = d->page;
  // The segment records leave the tables too (kept sorted, no record
  // naming a free link).
  DeleteLinkSegments(*d, m_lKey);
  for (PtUCObjectId*& id : l->qnids) {
    delete id;
    id = nullptr;
  }
  // The identifier may have been the one in slot 0, now deleted, so the object must drop its
  // pointer.
  m_pOriginId = nullptr;
  m_ownsId = false;
  // Read before the record is cleared, so that a slot already free is not subtracted from nlinks
  // twice.
  const bool used = l->inuse != 0;
  *l = sNlink{};
  if (used && p->nlinks > 0) --p->nlinks;
}
