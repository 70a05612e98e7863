// Arrow links from a page's segments: each link walked from its first
// segment to its last, its segments appended in chain order, and both ends
// connected to a border, a box, a node shared by every link end at its
// point, or a tunnel.
#include <vector>

#include "framework/coremeta/gv_ref.h"
#include "framework/coretools/kwt_hash.h"
#include "framework/procconvert/xv_data_extractor.h"
#include "framework/procmeta/mb_arrow_link.h"
#include "framework/procmeta/mb_arrow_name_scope.h"
#include "framework/procmeta/mb_box.h"
#include "framework/procmeta/mb_diagram.h"
#include "framework/procmeta/mb_diagram_items.h"
#include "framework/procmeta/mb_segment.h"
#include "procdata/geometry/segwalk.h"
#include "procdata/objectapi/zq_property_ids.h"

namespace {

// Kind 1 selects the horizontal segments; SegmentOf takes any other kind as vertical.
constexpr int kHorizontal = 1;
constexpr int kTunnelStyle = 3;

int IsSourceConnectedToTunnel(const MBSegment& s) {
  return s.GetSourceTunnelStyle() == kTunnelStyle;
}
int IsSinkConnectedToTunnel(const MBSegment& s) { return s.GetSinkTunnelStyle() == kTunnelStyle; }
// The tunnel style takes precedence: an end that has the border mark and style 3 is not a border
// end, and can so reach the tunnel branch.
int IsSourceConnectedToBorder(const MBSegment& s) {
  return s.GetSourceConnectsToBorder() != 0 && !IsSourceConnectedToTunnel(s);
}
int IsSinkConnectedToBorder(const MBSegment& s) {
  return s.GetSinkConnectsToBorder() != 0 && !IsSinkConnectedToTunnel(s);
}
// Box ends carry an activity id, and -1 stands for no box.
int IsSourceConnectedToBox(const MBSegment& s) { return s.GetSourceActId() != -1; }
int IsSinkConnectedToBox(const MBSegment& s) { return s.GetSinkActId() != -1; }
// An order of -1 marks an end that meets other links at a node.
int IsSourceConnectedToNode(const MBSegment& s) { return s.GetSourceOrder() == -1; }
int IsSinkConnectedToNode(const MBSegment& s) { return s.GetSinkOrder() == -1; }

MBSegment SegmentOf(sPage* page, int kind, int index) {
  return kind == kHorizontal ? MBSegment(&page->hsegs[index]) : MBSegment(&page->vsegs[index]);
}

// The border a segment's direction leads from (source) or to (sink).
MBBorder* BorderOf(MBDiagram* diagram, const MBSegment& s, bool source) {
  std::int16_t property;
  // The x coordinates decide first. A segment from x 10 to x 50 leaves the left border and enters
  // the right one. With equal x the y coordinates decide, and a segment of no length counts as
  // running upwards: source bottom, sink top.
  if (s.GetXEnd() > s.GetXStart())
    property = source ? ZQProperty::kLeftRef : ZQProperty::kRightRef;
  else if (s.GetXEnd() < s.GetXStart())
    property = source ? ZQProperty::kRightRef : ZQProperty::kLeftRef;
  else if (s.GetYEnd() > s.GetYStart())
    property = source ? ZQProperty::kTopRef : ZQProperty::kBottomRef;
  else
    property = source ? ZQProperty::kBottomRef : ZQProperty::kTopRef;
  GVSRefRawAccessor reference;
  // A null result covers both a missing property and a target that is no border. The caller turns
  // it into the E1 or E3 error.
  if (diagram->GetProperty(property, reference) != KWTTrue) return nullptr;
  return dynamic_cast<MBBorder*>(reference.GetValue());
}

// Clears the page's walk marks when the pass ends, by error or not.
class WalkMarks {
 public:
  // The marks are cleared at the start too, so that what an earlier walk left cannot hide segments
  // from this one.
  explicit WalkMarks(sPage* page) : m_pxPage(page) { reset_cycleflags(page); }
  // A copy's destructor would clear the marks while the walk still needs them.
  WalkMarks(const WalkMarks&) = delete;
  WalkMarks& operator=(const WalkMarks&) = delete;
  ~WalkMarks() { reset_cycleflags(m_pxPage); }

 private:
  sPage* m_pxPage;
};

}  // namespace

// Builds the links of one diagram. The scopes are looked up by a link's net and the boxes by
// activity id, so both tables must be filled before this runs. A data error leaves by exception,
// with the links made so far in place.
void xvDataExtractor::BuildArrowLinkComponents(int index, xvIdToRefHash<MBArrowNameScope>* scopes,
                                               xvIdToRefHash<MBBox>* boxes) {
  auto* diagram = dynamic_cast<MBDiagram*>(m_diagramTable.Get(index));
  sPage* page = m_pDataModel->dgrs[index].page;
  if (diagram == nullptr || page == nullptr || page->links == nullptr) return;
  // The table lives for one call, so nodes are shared within a diagram and not between diagrams.
  KWTHDict<xvPoint, MBNode*> nodes(xvPoint::Hash, 64);
  WalkMarks marks(page);
  const auto linkAt = [&](long link) -> sNlink* {
    return link >= 0 && link < page->linkslots ? &page->links[link] : nullptr;
  };
  // The first link end to reach a point gives the node its link and id. Later ends at the same
  // point get that node, and the id they pass is not used.
  const auto nodeAt = [&](long x, long y, sNlink* link, PtUCObjectId* id) -> MBNode* {
    const xvPoint point(x, y);
    MBNode* node = nullptr;
    if (nodes.find(point, node) == KWTTrue) return node;
    node = MakeMBNode(link, diagram, id);
    node->PostCreateSetPointFromCoords(ZQProperty::kPointLocation, x, y);
    nodes.insertKeyAndValue(point, node);
    return node;
  };
  const auto tunnelOf = [&](MBTunnel* tunnel, const sNlink* link, const char* message) {
    // The low two bits choose the reference: flags of 6 give 2, an external one. Values 0 and 3
    // are errors. A negative labref leaves the tunnel without a reference and is no error.
    switch (link->lkflags & 0x03) {
      case 1:
        if (link->labref >= 0)
          SetRef(tunnel, ZQProperty::kOffpageRef, m_activityTable.Get(link->labref));
        break;
      case 2:
        if (link->labref >= 0)
          SetRef(tunnel, ZQProperty::kExternalRef, m_activityTable.Get(link->labref));
        break;
      default:
        throw xvEXDataError(message);
    }
  };

  // One link's chain of segments, handed to the link as a whole.
  std::vector<MBSegment> chain;
  // The walk hands its last kind and index back to get_next_source to find the next start; -1 for
  // both begins it.
  int kind = -1;
  for (int source = get_next_source(page, -1, -1, &kind); source >= 0;
       source = get_next_source(page, kind, source, &kind)) {
    const int sourceKind = kind;
    const MBSegment first = SegmentOf(page, sourceKind, source);
    sNlink* link = linkAt(first.GetLinkId());
    // A first segment whose link id is out of range is skipped together with its chain.
    if (link == nullptr) continue;
    // Of the link's three ids, the first is for the link, the second for its source end and the
    // third for its sink end.
    MBArrowLink* made = MakeMBArrowLink(link, scopes->Get(link->net), link->qnids[0]);
    chain.clear();
    chain.push_back(first);
    int currentKind = sourceKind;
    int current = source;
    // A sink order of 0 means that the chain goes on. Any other value ends it, including the -1 of
    // a node.
    bool ended = first.GetSinkOrder() != 0;
    while (!ended) {
      int nextKind = 0;
      const int next = get_next_seg(page, currentKind, current, &nextKind);
      if (next < 0) break;
      chain.push_back(SegmentOf(page, nextKind, next));
      ended = chain.back().GetSinkOrder() != 0;
      currentKind = nextKind;
      current = next;
    }
    made->AddSegments(chain.data(), chain.size());
    // The chain holds at least its first segment, so back() is valid. For a link of one segment,
    // first and last are the same.
    const MBSegment& last = chain.back();

    bool sourceConnected = true;
    // The order of the tests matters. An end with both an activity id and an order of -1 goes to
    // the box, and the tunnel style counts only after box and node have been ruled out.
    if (IsSourceConnectedToBorder(first)) {
      MBBorder* border = BorderOf(diagram, first, true);
      if (border == nullptr)
        throw xvEXDataError("E1: Could not find correct border to link source to.");
      made->ConnectSource(border);
    } else if (IsSourceConnectedToBox(first)) {
      made->ConnectSource(boxes->Get(first.GetSourceActId()));
    } else if (IsSourceConnectedToNode(first)) {
      sNlink* owner = linkAt(first.GetLinkId());
      made->ConnectSource(nodeAt(first.GetXStart(), first.GetYStart(), owner, owner->qnids[1]));
    } else if (IsSourceConnectedToTunnel(first)) {
      MBTunnel* tunnel = MakeMBTunnel(link, diagram, link->qnids[1]);
      made->ConnectSource(tunnel);
      tunnelOf(tunnel, link, "E2: Misread the Source tunnel flags");
    } else {
      // An open source is no error yet; the sink decides.
      sourceConnected = false;
    }

    if (IsSinkConnectedToBorder(last)) {
      MBBorder* border = BorderOf(diagram, last, false);
      if (border == nullptr)
        throw xvEXDataError("E3: Could not find correct border to link sink to.");
      made->ConnectSink(border);
    } else if (IsSinkConnectedToBox(last)) {
      made->ConnectSink(boxes->Get(last.GetSinkActId()));
    } else if (IsSinkConnectedToNode(last)) {
      made->ConnectSink(nodeAt(last.GetXEnd(), last.GetYEnd(), link, link->qnids[2]));
    } else if (IsSinkConnectedToTunnel(last)) {
      MBTunnel* tunnel = MakeMBTunnel(link, diagram, link->qnids[2]);
      made->ConnectSink(tunnel);
      tunnelOf(tunnel, link, "E4: Misread the Sink tunnel flags");
    } else if (!sourceConnected) {
      // One open end is accepted. The error is raised when neither end could be connected.
      throw xvEXDataError("E5: Arrow link created without a source or a sink");
    }
  }
}
