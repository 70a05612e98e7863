// Arrow links assembled from a page's segments: chain order, the ends at
// borders, boxes, shared nodes and tunnels, and the walk's errors.
#include "framework/procconvert/tests/procconvert_fixture.h"
#include "framework/procmeta/mb_activities.h"
#include "framework/procmeta/mb_arrow_link.h"
#include "framework/procmeta/mb_arrow_name_scope.h"
#include "framework/procmeta/mb_box.h"
#include "framework/procmeta/mb_diagram.h"
#include "framework/procmeta/mb_diagram_items.h"
#include "framework/procmeta/mb_model.h"
#include "procdata/geometry/segstore.h"

namespace procconvert_test {
namespace {

// Connection values for the two ends of a segment. The tests use kOpen where a chain begins or
// ends, kBend where the next segment of the same link takes over, and kNode where two links share
// the point.
constexpr int kOpen = 5000, kBend = 0, kNode = -1;
// Bits of labd. A tunnel style is a two-bit field, so style 3 is 0x06 at the source and 0x18 at
// the sink; neither overlaps the border bits 0x20 and 0x40 or the mark 0x80 that MarksClear looks
// for.
constexpr BYTE kSrcBorder = 0x20, kSnkBorder = 0x40;
constexpr BYTE kSrcTunnel = 3 << 1, kSnkTunnel = 3 << 3;

// fixed is the coordinate that does not change: y for a horizontal segment, x for a vertical one,
// with from and to running along the other axis. srcAct and snkAct are activity slots, and -1
// leaves that end without one.
struct Seg {
  bool horizontal;
  int fixed, from, to;
  int link;
  int srcConn, snkConn;
  BYTE labd;
  int srcAct = -1, snkAct = -1;
};

class LinkTest : public ConvertTest {
 protected:
  // A diagram of one net with the links and segments given.
  int Page(TestModel& t, int links, const std::vector<Seg>& segs, BYTE lkflags = 0,
           int labref = -1) {
    const int d = t.Diagram();
    sPage& page = t.Page(d);
    t.nets.emplace_back(1);
    t.nets.back()[0].inuse = 1;
    t.nets.back()[0].icom = -1;
    t.nets.back()[0].fnt = -1;
    t.nets.back()[0].clr[0] = t.nets.back()[0].clr[1] = t.nets.back()[0].clr[2] = 255;
    // The page points into vectors held by the TestModel, so t has to outlive the use of the page,
    // and a vector may not grow once its address is taken.
    page.nets = t.nets.back().data();
    page.netslots = page.nnets = 1;
    t.links.emplace_back(static_cast<std::size_t>(links));
    for (int i = 0; i < links; ++i) {
      sNlink& l = t.links.back()[static_cast<std::size_t>(i)];
      l.inuse = 1;
      l.net = 0;
      l.lkflags = lkflags;
      l.labref = labref;
      // Three ids for each link, numbered without gaps or repeats: link 0 gets 0x40 to 0x42 and
      // link 1 gets 0x43 to 0x45. A test can therefore tell which link an object took its id from.
      for (int k = 0; k < 3; ++k) l.qnids[k] = t.Id(static_cast<BYTE>(0x40 + 3 * i + k), 1);
    }
    page.links = t.links.back().data();
    page.linkslots = page.nlinks = links;
    t.hsegs.emplace_back();
    t.vsegs.emplace_back();
    for (const Seg& s : segs) {
      if (s.horizontal) {
        sHseg h{};
        h.y = s.fixed, h.x1 = s.from, h.x2 = s.to, h.lnk = s.link;
        h.src_conn = s.srcConn, h.snk_conn = s.snkConn, h.labd = s.labd;
        h.src_actid = s.srcAct, h.snk_actid = s.snkAct, h.live = 1;
        t.hsegs.back().push_back(h);
      } else {
        sVseg v{};
        v.x = s.fixed, v.y1 = s.from, v.y2 = s.to, v.lnk = s.link;
        v.src_conn = s.srcConn, v.snk_conn = s.snkConn, v.labd = s.labd;
        v.src_actid = s.srcAct, v.snk_actid = s.snkAct, v.live = 1;
        t.vsegs.back().push_back(v);
      }
    }
    page.hsegs = t.hsegs.back().empty() ? nullptr : t.hsegs.back().data();
    page.hsegslots = page.nhsegs = static_cast<int>(t.hsegs.back().size());
    page.vsegs = t.vsegs.back().empty() ? nullptr : t.vsegs.back().data();
    page.vsegslots = page.nvsegs = static_cast<int>(t.vsegs.back().size());
    // Sorting comes last because it needs the pointers and counts just set. It may reorder the
    // records, so a test should not rely on a segment keeping its position in segs.
    sort_hsegs(&t.dgrs[static_cast<std::size_t>(d)]);
    sort_vsegs(&t.dgrs[static_cast<std::size_t>(d)]);
    return d;
  }

  static std::vector<GVObject*> LinksOf(GVObject* diagram) {
    std::vector<GVObject*> out;
    for (GVObject* scope : Ownees(diagram, MBArrowNameScope::kType))
      for (GVObject* link : Ownees(scope, MBArrowLink::kType)) out.push_back(link);
    return out;
  }

  // Covers both segment arrays. It is asked after builds that succeed and builds that fail, since
  // bit 0x80 of labd lies in the page's own records and would otherwise still be there for the
  // next reader of the page.
  static bool MarksClear(const sPage& page) {
    for (int i = 0; i < page.nhsegs; ++i)
      if (page.hsegs[i].labd & 0x80) return false;
    for (int i = 0; i < page.nvsegs; ++i)
      if (page.vsegs[i].labd & 0x80) return false;
    return true;
  }
};

TEST_F(LinkTest, ALinkRunningRightThenDownTakesTheLeftBorderAsSourceAndTheBottomAsSink) {
  TestModel t;
  const int d = Page(t, 1,
                     {{true, 50, 0, 100, 0, kOpen, kBend, kSrcBorder},
                      {false, 100, 50, 150, 0, kBend, kOpen, kSnkBorder}});
  t.Bind();
  xvDataExtractor x(&t.m, 1);
  ASSERT_EQ(x.BuildModel(), xvDataExtractor::Success) << xvDataExtractorProbe(x).Failure();
  GVObject* diagram = Ownees(xvDataExtractorProbe(x).Model(), MBDiagram::kType).at(0);
  const auto links = LinksOf(diagram);
  ASSERT_EQ(links.size(), 1u);
  // 944 is the source reference of the link and 940 the sink. The chain starts at x 0 and ends at
  // y 150, so the source is the left border and the sink the bottom; y grows downwards.
  EXPECT_EQ(RefOf(links[0], 944), RefOf(diagram, 877));
  EXPECT_EQ(RefOf(links[0], 940), RefOf(diagram, 806));
  long h = 0, v = 0;
  ASSERT_EQ(dynamic_cast<MBArrowLink*>(links[0])->CountSegments(h, v), KWTTrue);
  EXPECT_EQ(h, 1);
  EXPECT_EQ(v, 1) << "both segments in chain order";
  EXPECT_EQ(QuillonIdOf(links[0]), *t.links[0][0].qnids[0]);
  EXPECT_TRUE(MarksClear(t.Page(d)));
}

TEST_F(LinkTest, AZeroLengthBorderSegmentTakesTheBottomAsSourceAndTheTopAsSink) {
  TestModel t;
  // Start and end are both x 60, so the segment shows no direction from which a side could follow,
  // and the fixed pair of bottom and top is expected instead.
  Page(t, 1, {{true, 50, 60, 60, 0, kOpen, kOpen, kSrcBorder | kSnkBorder}});
  t.Bind();
  xvDataExtractor x(&t.m, 1);
  ASSERT_EQ(x.BuildModel(), xvDataExtractor::Success) << xvDataExtractorProbe(x).Failure();
  GVObject* diagram = Ownees(xvDataExtractorProbe(x).Model(), MBDiagram::kType).at(0);
  const auto links = LinksOf(diagram);
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(RefOf(links[0], 944), RefOf(diagram, 806));
  EXPECT_EQ(RefOf(links[0], 940), RefOf(diagram, 962));
}

TEST_F(LinkTest, TwoLinksFromOnePointShareOneNodeWithTheFirstLinksEndId) {
  TestModel t;
  const int a = t.Activity(0);
  const int d = Page(t, 2,
                     {{true, 50, 50, 100, 0, kNode, kOpen, kSnkBorder},
                      {false, 50, 50, 100, 1, kNode, kOpen, 0, -1, a}});
  t.Box(d, a);
  t.Bind();
  xvDataExtractor x(&t.m, 1);
  ASSERT_EQ(x.BuildModel(), xvDataExtractor::Success) << xvDataExtractorProbe(x).Failure();
  GVObject* diagram = Ownees(xvDataExtractorProbe(x).Model(), MBDiagram::kType).at(0);
  const auto nodes = Ownees(diagram, MBNode::kType);
  ASSERT_EQ(nodes.size(), 1u);
  const auto links = LinksOf(diagram);
  ASSERT_EQ(links.size(), 2u);
  EXPECT_EQ(RefOf(links[0], 944), nodes[0]);
  EXPECT_EQ(RefOf(links[1], 944), nodes[0]);
  // The node takes 0x41, the second id of link 0. The matching 0x44 of link 1 is not used for it,
  // because that link joins the node already made.
  EXPECT_EQ(QuillonIdOf(nodes[0]), *t.links[0][0].qnids[1]);
  EXPECT_EQ(RefOf(links[1], 940), Ownees(diagram, MBBox::kType).at(0)) << "sink at the box";
}

// A link end names an activity slot; only a box of its own page answers
// it: a page without a box of that activity leaves the end open, even
// after another page showed one.
TEST_F(LinkTest, ALinkEndFindsOnlyTheBoxesOfItsOwnPage) {
  TestModel t;
  const int a = t.Activity(0);
  const int b = t.Activity(0);
  const int first = Page(t, 1, {{true, 50, 0, 100, 0, kOpen, kOpen, kSrcBorder, -1, a}});
  t.Box(first, a);
  const int second = Page(t, 2,
                          {{true, 50, 0, 100, 0, kOpen, kOpen, kSrcBorder, -1, a},
                           {true, 80, 0, 100, 1, kOpen, kOpen, kSrcBorder, -1, b}});
  t.Box(second, b);
  t.Bind();
  xvDataExtractor x(&t.m, 1);
  ASSERT_EQ(x.BuildModel(), xvDataExtractor::Success) << xvDataExtractorProbe(x).Failure();
  const auto diagrams = Ownees(xvDataExtractorProbe(x).Model(), MBDiagram::kType);
  ASSERT_EQ(diagrams.size(), 2u);
  const auto firstLinks = LinksOf(diagrams[0]), secondLinks = LinksOf(diagrams[1]);
  ASSERT_EQ(firstLinks.size(), 1u);
  ASSERT_EQ(secondLinks.size(), 2u);
  EXPECT_EQ(RefOf(firstLinks[0], 940), Ownees(diagrams[0], MBBox::kType).at(0));
  // The first page did show a box of activity a, so a lookup kept from page to page would return
  // that box here, a reference into another diagram.
  EXPECT_EQ(RefOf(secondLinks[0], 940), nullptr) << "no box of the activity on this page";
  EXPECT_EQ(RefOf(secondLinks[1], 940), Ownees(diagrams[1], MBBox::kType).at(0));
}

TEST_F(LinkTest, ABorderEndWithTunnelStyle3IsATunnelReferringToItsActivity) {
  TestModel t;
  const int a = t.Activity(0);
  // labd is 0x20 + 0x06 + 0x40 = 0x66: a tunnel at the source, but style 0 at the sink, which
  // stays a plain border. That is why exactly one tunnel is expected.
  Page(t, 1, {{true, 50, 0, 100, 0, kOpen, kOpen, kSrcBorder | kSrcTunnel | kSnkBorder}}, 1, a);
  t.Bind();
  xvDataExtractor x(&t.m, 1);
  ASSERT_EQ(x.BuildModel(), xvDataExtractor::Success) << xvDataExtractorProbe(x).Failure();
  GVObject* diagram = Ownees(xvDataExtractorProbe(x).Model(), MBDiagram::kType).at(0);
  const auto tunnels = Ownees(diagram, MBTunnel::kType);
  ASSERT_EQ(tunnels.size(), 1u);
  EXPECT_EQ(RefOf(LinksOf(diagram).at(0), 944), tunnels[0]);
  EXPECT_EQ(RefOf(tunnels[0], 901), x.GetActivity(a)) << "flags 1: an off-page reference";
  EXPECT_EQ(QuillonIdOf(tunnels[0]), *t.links[0][0].qnids[1]);
}

TEST_F(LinkTest, UnreadableTunnelFlagsAndLinksWithoutEndsFailTheBuild) {
  struct Case {
    const char* name;
    std::vector<Seg> segs;
    BYTE lkflags;
    const char* message;
  };
  // In the last case the sink border bit sits on the bend end of the first segment, so it does not
  // count for the chain, whose true ends both lack a border and a box. One missing end alone is
  // accepted, as the page without a box above shows.
  const Case cases[] = {
      {"source tunnel, flags 0",
       {{true, 50, 0, 100, 0, kOpen, kOpen, kSrcBorder | kSrcTunnel}},
       0,
       "E2: Misread the Source tunnel flags"},
      {"sink tunnel, flags 3",
       {{true, 50, 0, 100, 0, kOpen, kOpen, kSrcBorder | kSnkBorder | kSnkTunnel}},
       3,
       "E4: Misread the Sink tunnel flags"},
      {"no end",
       {{true, 50, 0, 100, 0, kOpen, kBend, kSnkBorder}, {false, 100, 50, 150, 0, kBend, kOpen, 0}},
       1,
       "E5: Arrow link created without a source or a sink"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestModel t;
    const int d = Page(t, 1, c.segs, c.lkflags, -1);
    t.Bind();
    xvDataExtractor x(&t.m, 1);
    EXPECT_EQ(x.BuildModel(), xvDataExtractor::DataError);
    EXPECT_EQ(xvDataExtractorProbe(x).Failure(), c.message);
    EXPECT_TRUE(MarksClear(t.Page(d)));
  }
}

}  // namespace
}  // namespace procconvert_test
