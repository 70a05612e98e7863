// Splitting arrows where a new arrow branches off or joins them.
#include "modelstudio/diagramwin/core/link_split.h"

#include "modelstudio/arrows/core/tests/router_fixture.h"
#include "procdata/geometry/segstore.h"

namespace pm::test {
namespace {

class LinkSplitTest : public RouterPageTest {
 protected:
  LinkSplitTest() { pm::diagramwin::ResetPendingSplit(); }
  ~LinkSplitTest() override { pm::diagramwin::ResetPendingSplit(); }

  int NetOf(int link) const { return page()->links[link].net; }
  const sHseg& HAt(int y, int x1) const {
    for (int i = 0; i < page()->nhsegs; ++i)
      if (page()->hsegs[i].y == y && page()->hsegs[i].x1 == x1) return page()->hsegs[i];
    ADD_FAILURE() << "no segment at " << y << ":" << x1;
    return page()->hsegs[0];
  }
};

// H(100: 100 -> 300) carrying the label, cut at 200: the label goes with
// the piece holding the net's label anchor, the remainder winning on the
// cut and on the old second end; the mark stays only inside its piece.
TEST_F(LinkSplitTest, LabelAndMarkStayWithThePieceThatHoldsThem) {
  struct Case {
    int anchor;
    bool label_on_remainder;
  };
  for (const int defer : {0, 1}) {
    for (const Case c :
         {Case{150, false}, Case{100, false}, Case{200, true}, Case{250, true}, Case{300, true}}) {
      SCOPED_TRACE(testing::Message() << "defer " << defer << " anchor " << c.anchor);
      NewPage(kMethDfd);
      const int link = mk_hseg(100, 100, 300, 0, 0, -1, -1);
      const int net = NetOf(link);
      page()->hsegs[0].labd = kLabdLabel;
      page()->hsegs[0].aux = 250;
      page()->nets[net].zag_ax = c.anchor;
      EXPECT_EQ(split_link_at(defer, 1, 0, 200, 100), net);
      if (defer) {
        EXPECT_EQ(finish_pending_split(g_cww, 0), net);
      }
      ASSERT_EQ(page()->nhsegs, 2);
      const sHseg& piece = HAt(100, 100);
      const sHseg& rest = HAt(100, 200);
      EXPECT_EQ(piece.x2, 200);
      EXPECT_EQ(rest.x2, 300);
      EXPECT_EQ(piece.snk_conn, -1);
      EXPECT_EQ(rest.src_conn, -1);
      EXPECT_EQ(piece.lnk, link);
      EXPECT_NE(rest.lnk, link);
      EXPECT_EQ(NetOf(rest.lnk), net);
      EXPECT_EQ((rest.labd & kLabdLabel) != 0, c.label_on_remainder);
      EXPECT_EQ((piece.labd & kLabdLabel) != 0, !c.label_on_remainder);
      EXPECT_EQ(piece.aux, 0);
      EXPECT_EQ(rest.aux, 250);
      EXPECT_EQ(pm::diagramwin::CurrentPendingSplit().kind, 0);
    }
  }
}

TEST_F(LinkSplitTest, MarkOnTheCutIsDropped) {
  NewPage(kMethDfd);
  mk_hseg(100, 100, 300, 0, 0, -1, -1);
  page()->hsegs[0].aux = 200;
  split_link_at(0, 1, 0, 200, 100);
  EXPECT_EQ(HAt(100, 100).aux, 0);
  EXPECT_EQ(HAt(100, 200).aux, 0);
}

TEST_F(LinkSplitTest, VerticalSegmentSplitsOnItsColumn) {
  NewPage(kMethDfd);
  const int link = mk_vseg(200, 100, 300, 0, 7, -1, -1);
  split_link_at(0, 2, 0, 200, 150);
  ASSERT_EQ(page()->nvsegs, 2);
  EXPECT_EQ(Sorted(Path(-1)), Sorted({V(200, 100, 150, 0, -1), V(200, 150, 300, -1, 7)}));
  EXPECT_EQ(page()->vsegs[0].lnk, link);
  EXPECT_EQ(g_sortvs, 1);
}

TEST_F(LinkSplitTest, LoneOpenSegmentSplitAtAnEndKeepsItsLink) {
  for (const int at : {100, 300}) {
    SCOPED_TRACE(at);
    NewPage(kMethDfd);
    const int link = mk_hseg(100, 100, 300, 0, 0, -1, -1);
    sHseg& s = page()->hsegs[0];
    s.src_conn = s.snk_conn = 5000;
    s.src_actid = s.snk_actid = 4;
    EXPECT_EQ(split_link_at(0, 1, 0, at, 100), NetOf(link));
    ASSERT_EQ(page()->nhsegs, 1);
    EXPECT_EQ(s.lnk, link);
    EXPECT_EQ(s.src_conn, at == 100 ? -1 : 5000);
    EXPECT_EQ(s.snk_conn, at == 300 ? -1 : 5000);
    EXPECT_EQ(s.src_actid, at == 100 ? -1 : 4);
    EXPECT_EQ(s.snk_actid, at == 300 ? -1 : 4);
  }
}

TEST_F(LinkSplitTest, EndSplitGivesTheRestOfTheChainANewLink) {
  NewPage(kMethDfd);
  // H(100: 100 -> 200), V(200: 100 -> 300), H(300: 200 -> 400) of one link.
  const int link = mk_hseg(100, 100, 200, 0, 0, -1, -1);
  mk_vseg(200, 100, 300, 0, 0, link, -1);
  mk_hseg(300, 200, 400, 0, 0, link, -1);
  page()->vsegs[0].src_conn = 9;  // the vertical's first end is not a junction yet
  const int net = split_link_at(0, 2, 0, 200, 100);
  EXPECT_EQ(net, NetOf(link));
  const int l2 = page()->vsegs[0].lnk;
  EXPECT_NE(l2, link);
  EXPECT_EQ(HAt(100, 100).lnk, link);
  EXPECT_EQ(HAt(100, 100).snk_conn, -1);
  EXPECT_EQ(page()->vsegs[0].src_conn, -1);
  EXPECT_EQ(HAt(300, 200).lnk, l2);
  EXPECT_EQ(NetOf(l2), net);
}

TEST_F(LinkSplitTest, JunctionEndChangesNoLink) {
  NewPage(kMethDfd);
  const int link = mk_hseg(100, 100, 300, -1, 0, -1, -1);
  split_link_at(0, 1, 0, 100, 100);
  ASSERT_EQ(page()->nhsegs, 1);
  EXPECT_EQ(page()->hsegs[0].lnk, link);
}

// A deferred split of arrow A, then one of arrow B: both remainders exist and
// B's net is merged into A's.
TEST_F(LinkSplitTest, DeferredSplitThenSecondMergesTheNets) {
  NewPage(kMethDfd);
  const int a = mk_hseg(100, 100, 300, 0, 0, -1, -1);
  const int b = mk_hseg(200, 100, 300, 0, 0, -1, -1);
  const int na = NetOf(a);
  ASSERT_NE(NetOf(b), na);
  EXPECT_EQ(split_link_at(1, 1, 0, 200, 100), na);
  EXPECT_EQ(page()->nhsegs, 2);  // A's remainder waits for the second split
  split_link_at(0, 1, 1, 250, 200);
  EXPECT_EQ(Sorted(Path(-1)), Sorted({H(100, 100, 200, 0, -1), H(100, 200, 300, -1, 0),
                                      H(200, 100, 250, 0, -1), H(200, 250, 300, -1, 0)}));
  for (int i = 0; i < page()->nhsegs; ++i) EXPECT_EQ(NetOf(page()->hsegs[i].lnk), na) << i;
  EXPECT_EQ(pm::diagramwin::CurrentPendingSplit().kind, 0);
}

TEST_F(LinkSplitTest, OffPageEndTakesTheEndReferenceAlong) {
  NewPage(kMethDfd);
  const int from = mk_hseg(100, 100, 200, 0, 0, -1, -1);
  mk_vseg(200, 100, 300, 0, 0, from, -1);
  const int to = new_link(&m_->dgrs[0], NetOf(from));
  page()->links[from].labref = 12;
  page()->links[from].lkflags = 0x21;
  page()->vsegs[0].labd = 0x58;
  move_chain_to_link(200, 100, from, to);
  EXPECT_EQ(page()->vsegs[0].lnk, to);
  EXPECT_EQ(page()->hsegs[0].lnk, from);
  EXPECT_EQ(page()->links[to].labref, 12);
  EXPECT_EQ(page()->links[to].lkflags, 0x21);
  EXPECT_EQ(page()->links[from].labref, -1);
  EXPECT_EQ(page()->links[from].lkflags, 0x20);
}

// A sink-end entry of the link stack: when the link's sink segment (by
// lookup) still ends at the entry's point, the entry moves to the new link
// and the chain's far end; when the link has no sink segment left, the entry
// stays as it is.
TEST_F(LinkSplitTest, LinkStackEntryFollowsTheMovedSinkEnd) {
  struct Case {
    const char* name;
    int h_sink_order;
    bool follows;
  };
  for (const Case c :
       {Case{"SinkSegmentAtTheEntry", 5, true}, Case{"NoSinkSegmentLeft", 0, false}}) {
    SCOPED_TRACE(c.name);
    NewPage(kMethDfd);
    const int from = mk_hseg(100, 100, 200, 3, c.h_sink_order, -1, -1);
    mk_vseg(200, 100, 300, 0, 8, from, -1);
    const int to = new_link(&m_->dgrs[0], NetOf(from));
    sLkstk entry{from, 0, -1, 100, 100, 200, 100, 2};
    g_lkstk = &entry;
    g_lkstkcnt = 1;
    move_chain_to_link(200, 100, from, to);
    g_lkstk = nullptr;
    g_lkstkcnt = 0;
    EXPECT_EQ(page()->vsegs[0].lnk, to);
    EXPECT_EQ(entry.lnk, c.follows ? to : from);
    EXPECT_EQ(entry.y2, c.follows ? 300 : 100);
  }
}

TEST_F(LinkSplitTest, NoDecompositionMakesNoBorderArrow) {
  NewPage(kMethIdef0);
  Box(100, 100, 200, 160);
  mk_hseg(130, 200, 300, 5, 0, -1, -1);
  g_arrtyp = 0x40;
  page()->links[page()->hsegs[0].lnk].lkflags = 0x20;
  const std::vector<SegRow> before = Segs();
  mk_decomp_border_seg(5, 0, 0);
  EXPECT_EQ(g_arrtyp, 0x40);
  EXPECT_EQ(Segs(), before);
}

}  // namespace
}  // namespace pm::test
