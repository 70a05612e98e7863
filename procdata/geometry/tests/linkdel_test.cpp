/*
 * Checks what remains of an arrow when one of its links is deleted, and how a net change on one
 * diagram reaches the matching arrow on its parent or child. The deletion tests chain segments by
 * shared end points, delete one link and check labels, nets and counts. The net change tests use a
 * parent page and a child page whose nets are tied by an equal icom, since net indices are valid
 * on one page only. The walks mark segments and diagrams they have visited, so the marks must be
 * cleared before another walk.
 */
#include "procdata/geometry/linkdel.h"

#include "procdata/core/segrecords.h"
#include "procdata/core/ucid.h"
#include "procdata/geometry/netchange.h"
#include "procdata/geometry/netwalk.h"
#include "procdata/geometry/segwalk.h"
#include "procdata/tests/arrow_fixture.h"

namespace pm::test {
namespace {

class LinkDelTest : public ArrowTest {
 protected:
  // g_relink is a global, so it is set before each test to keep a value left by an earlier one out
  // of the deletion.
  LinkDelTest() { g_relink = -1; }
  int Net(const char* name = nullptr) { return name ? NamedNet(0, name) : new_net(Dgr()); }
  int LinkIn(int net) { return new_link(Dgr(), net); }
  // Also checks the page after the deletion, so each test using it covers the consistency of the
  // remaining records as well as its own expectations.
  void Delete(int link, int mode = 0) {
    EXPECT_EQ(del_link(g_cww, link, mode), 1);
    EXPECT_EQ(Check(), "");
  }
};

TEST_F(LinkDelTest, OnlyLinkOfAnArrowTakesItsSegmentsAndNet) {
  const int net = Net("Parts");
  const int l = LinkIn(net);
  H(0, 100, 100, 200, l, kConnOpen, kConnBend);
  V(0, 200, 100, 300, l, kConnBend, kConnOpen);
  // Counted before the deletion, so that the test depends only on the net count dropping by one.
  const int nets = Page()->nnets;
  Delete(l);
  EXPECT_EQ(Page()->nhsegs, 0);
  EXPECT_EQ(Page()->nvsegs, 0);
  EXPECT_FALSE(Page()->links[l].inuse);
  EXPECT_FALSE(Page()->nets[net].inuse);
  EXPECT_EQ(Page()->nnets, nets - 1);
  EXPECT_EQ(Page()->nlinks, 0);
}

// A deleted link and its net keep their repository ids on the freed slots;
// the slots taken again release them, and so does the page when it goes (the
// model's free at the end of the test: a leak shows under the sanitizers).
TEST_F(LinkDelTest, TheIdsOfADeletedLinkAndItsNetGoWithTheSlotsNextUseOrThePage) {
  // Gives a drawn link and its net a full set of ids. The net's present id is deleted before it is
  // overwritten, as it would leak otherwise; deleting null does nothing. The link has just been
  // made, so its id slots are filled without a delete.
  auto drawn = [&](int net) {
    const int l = LinkIn(net);
    H(0, 100, 100, 200, l, kConnOpen, kConnOpen);
    for (PtUCObjectId*& id : Page()->links[l].qnids) id = new PtUCObjectId();
    delete Page()->nets[Page()->links[l].net].qnid;
    Page()->nets[Page()->links[l].net].qnid = new PtUCObjectId();
    return l;
  };
  const int net = Net("Parts");
  const int l = drawn(net);
  Delete(l);
  ASSERT_FALSE(Page()->links[l].inuse);
  ASSERT_FALSE(Page()->nets[net].inuse);
  // Taken again: a new link with a new net, without the old ids.
  const int again = LinkIn(-1);
  // The freed slot has to be the one reused. With another index, the null checks below would look
  // at a slot that never held the old ids.
  ASSERT_EQ(again, l);
  ASSERT_EQ(Page()->links[again].net, net);
  for (const PtUCObjectId* id : Page()->links[again].qnids) EXPECT_EQ(id, nullptr);
  EXPECT_EQ(Page()->nets[net].qnid, nullptr);
  // Deleted once more, and left for the page's release.
  Delete(again);
  // These ids stay on the freed slots and are not taken over by a new link, so only the release of
  // the page can free them.
  Delete(drawn(Net("Other")));
}

TEST_F(LinkDelTest, LabelMovesToTheFirstRemainingLinkOfTheNet) {
  const int net = Net("Parts");
  Page()->nets[net].netflags = 1;
  const int l1 = LinkIn(net), l2 = LinkIn(net), l3 = LinkIn(net);
  const int labelled = H(0, 100, 100, 200, l1, kConnOpen, kConnNode);
  // The label sits on the link about to be deleted, while two other links of the net remain to
  // take it.
  Page()->hsegs[labelled].labd = kLabdLabel;
  H(0, 100, 200, 300, l2, kConnNode, kConnOpen);
  V(0, 200, 100, 300, l3, kConnNode, kConnOpen);
  Delete(l1);
  ASSERT_EQ(Page()->nhsegs, 1);
  EXPECT_EQ(Page()->hsegs[0].lnk, l2);
  EXPECT_TRUE(Page()->hsegs[0].labd & kLabdLabel) << "the label moved to link " << l2;
  // The squiggle now points at the middle of the remaining horizontal, which runs from 200 to 300.
  EXPECT_EQ(Page()->nets[net].zag_ax, 250);
  EXPECT_TRUE(Page()->nets[net].inuse);
}

TEST_F(LinkDelTest, MiddleLinkBetweenTwoLabelledSidesSplitsTheArrow) {
  const int left = Net("Left"), right = Net("Right");
  Page()->nets[right].pnet = left;  // one arrow of two nets
  const int l1 = LinkIn(left), l2 = LinkIn(left), l3 = LinkIn(right);
  Page()->hsegs[H(0, 100, 100, 200, l1, kConnOpen, kConnNode)].labd = kLabdLabel;
  H(0, 100, 200, 300, l2, kConnNode, kConnNode);
  Page()->hsegs[H(0, 100, 300, 400, l3, kConnNode, kConnOpen)].labd = kLabdLabel;
  // Removing the middle piece leaves a gap from x 200 to 300. Both sides have a label, so each can
  // keep its net and stand as an arrow of its own, which shows as a pnet equal to the net's own
  // index.
  Delete(l2);
  EXPECT_EQ(Page()->nets[left].pnet, left);
  EXPECT_EQ(Page()->nets[right].pnet, right) << "the right side is an arrow of its own";
  EXPECT_EQ(Page()->links[l1].net, left);
  EXPECT_EQ(Page()->links[l3].net, right);
  EXPECT_EQ(Page()->nhsegs, 2);
}

TEST_F(LinkDelTest, UnlabelledSideTakesTheNetItNowTouches) {
  const int left = Net("Left");
  const int right = Net();
  Page()->nets[right].pnet = left;
  const int l1 = LinkIn(left), l2 = LinkIn(left), l3 = LinkIn(left), l4 = LinkIn(right);
  Page()->hsegs[H(0, 100, 100, 200, l1, kConnOpen, kConnNode)].labd = kLabdLabel;
  H(0, 100, 200, 300, l2, kConnNode, kConnNode);
  // This piece carries the left net but lies beyond the gap that deleting l2 opens. It then
  // touches only l4 at x 400, so keeping the left net would tie it to an arrow it no longer
  // reaches.
  H(0, 100, 300, 400, l3, kConnNode, kConnNode);
  H(0, 100, 400, 500, l4, kConnNode, kConnOpen);
  Delete(l2);
  EXPECT_EQ(Page()->links[l3].net, right) << "the label-free side joins the net it touches";
  EXPECT_EQ(Page()->nets[right].pnet, right);
}

TEST_F(LinkDelTest, DetachingTheSinkAtANodeReportsTheFlip) {
  const int net = Net("Parts");
  const int l1 = LinkIn(net), l2 = LinkIn(net);
  H(0, 100, 100, 200, l1, kConnOpen, kConnNode);
  H(0, 100, 200, 300, l2, kConnNode, kConnOpen);
  // Mode 1 detaches the sink. The link ended in the node at (200,100), and that is the point
  // reported in the flip globals.
  Delete(l1, 1);
  EXPECT_EQ(g_flip, 1);
  EXPECT_EQ(g_flipx, 200);
  EXPECT_EQ(g_flipy, 100);
}

TEST_F(LinkDelTest, LinkWithoutEndSegmentsIsRemovedWithARecount) {
  const int net = Net();
  const int l = LinkIn(net), other = LinkIn(net);
  // With bends at both ends, the link offers no end segment from which a walk could start. The
  // deletion must still get the counts right: the other link keeps the net alive, so one link and
  // one net remain.
  H(0, 100, 100, 200, l, kConnBend, kConnBend);  // no source or sink end
  H(0, 200, 100, 200, other, kConnOpen, kConnOpen);
  Delete(l);
  EXPECT_EQ(Page()->nhsegs, 1);
  EXPECT_FALSE(Page()->links[l].inuse);
  EXPECT_EQ(Page()->nlinks, 1);
  EXPECT_EQ(Page()->nnets, 1);
}

// A box A (200, 200, 400, 300) on the context diagram, decomposed by c; its
// output arrow "Old" continues as the right-border arrow of c.
class NetChangeTest : public ArrowTest {
 protected:
  // Ties the two pages together by icom: the parent's output leaves the box's right side at x 400,
  // and the child's net gets the same icom but its own index. The child is not opened here; a test
  // that expects a change to reach it must call Open first.
  NetChangeTest() {
    c = NewChild(0, &a);
    AddBox(0, a, 200, 200, 400, 300);
    old_net = NamedNet(0, "Old");
    old_icom = Page(0)->nets[old_net].icom;
    out = H(0, 250, 400, 600, new_link(Dgr(0), old_net), kConnOutRight, kConnOpen);
    Page(0)->hsegs[out].src_actid = a;
    child_net = new_net(Dgr(c));
    Page(c)->nets[child_net].icom = old_icom;
    border = H(c, 250, 800, 900, new_link(Dgr(c), child_net), kConnOpen, kConnOpen);
    Page(c)->hsegs[border].labd = kLabdSnkBorder;
    new_named = NamedNet(0, "New");
    new_icom = Page(0)->nets[new_named].icom;
  }
  // Makes the parent current before the walk starts at the box's output, and clears the diagram
  // marks afterwards, so that a test can call it more than once.
  void Rename() {
    MakeCurrent(0);
    w_chg_backnet(g_cww, 1, out, old_net, new_named, old_icom, old_net, 0);
    reset_dgrs();
  }
  int a = -1, c = -1, old_net = -1, old_icom = -1, out = -1, child_net = -1, border = -1;
  int new_named = -1, new_icom = -1;
};

TEST_F(NetChangeTest, RenamingABoxOutputRenamesTheOpenChildsBorderArrow) {
  Open(c, false);
  Rename();
  EXPECT_EQ(Page(c)->nets[child_net].icom, new_icom);
  EXPECT_EQ(Check(c), "");
  EXPECT_EQ(Check(0), "");
  EXPECT_EQ(Dgr(c)->inuse & kDiagVisited, 0) << "reset_dgrs clears the diagram mark";
}

TEST_F(NetChangeTest, RenamingAChildBorderArrowRenamesTheParentBoxEnd) {
  Open(c, false);
  // An input arrow ending at the box's left side, x 200. It starts on the old net and is then
  // moved to a net of its own with the same icom, so the parent has two arrows that only their
  // side of the box tells apart.
  const int in = H(0, 280, 100, 200, new_link(Dgr(0), old_net), kConnOpen, kConnInLeft);
  Page(0)->hsegs[in].snk_actid = a;
  const int parent_net = new_net(Dgr(0));
  Page(0)->nets[parent_net].icom = old_icom;
  Page(0)->links[Page(0)->hsegs[in].lnk].net = parent_net;
  const int entry = H(c, 280, 20, 200, new_link(Dgr(c), child_net), kConnOpen, kConnOpen);
  // Marks the segment as coming in from the border, which makes it the counterpart of the box's
  // input and not of its output.
  Page(c)->hsegs[entry].labd = kLabdSrcBorder;
  const int renamed = new_net(Dgr(c));
  Page(c)->nets[renamed].icom = new_icom;
  MakeCurrent(c);
  w_chg_backnet(g_cww, 1, entry, child_net, renamed, old_icom, child_net, 0);
  reset_dgrs();
  // Only the input's net may take the new icom. A search by icom alone could also have changed the
  // output.
  EXPECT_EQ(Page(0)->nets[parent_net].icom, new_icom);
  EXPECT_EQ(Page(0)->nets[old_net].icom, old_icom) << "the box's output is another arrow";
  EXPECT_EQ(Check(0), "");
}

TEST_F(NetChangeTest, ClosedOrIdef3ChildIsLeftAlone) {
  Rename();
  EXPECT_EQ(Page(c)->nets[child_net].icom, old_icom);
  Open(c, false);
  // The child is open this time, so its method is the only thing left that can stop the change.
  Dgr(c)->meth = kMethIdef3;
  Rename();
  EXPECT_EQ(Page(c)->nets[child_net].icom, old_icom);
}

TEST_F(NetChangeTest, ThirdNetStopsTheChange) {
  Open(c, false);
  const int third = NamedNet(0, "Third");
  // The starting link now carries a net that is neither the old nor the new one, so the walk must
  // stop before it reaches the child.
  Page(0)->links[Page(0)->hsegs[out].lnk].net = third;
  Rename();
  EXPECT_EQ(Page(c)->nets[child_net].icom, old_icom);
}

TEST_F(NetChangeTest, BoxEndSearchForAnOutputDoesNotFallBackToOtherSides) {
  // Only an input of the ICOM reaches the box: side 5 finds nothing.
  Page(0)->hsegs[out].src_actid = -1;
  const int in = H(0, 280, 100, 200, new_link(Dgr(0), old_net), kConnOpen, kConnInLeft);
  Page(0)->hsegs[in].snk_actid = a;
  int kind = 0, seg = -1;
  // Side 5 asks for an output and must report failure, although the icom does reach the box on its
  // input side. Asking for side 3 finds that same segment.
  EXPECT_EQ(find_icom(Dgr(0), old_icom, a, &kind, &seg, 1, 5), 0);
  EXPECT_EQ(find_icom(Dgr(0), old_icom, a, &kind, &seg, 1, 3), 1);
  EXPECT_EQ(kind, 1);
  EXPECT_EQ(seg, in);
}

TEST_F(NetChangeTest, SecondWalkOverMarkedSegmentsChangesNothing) {
  const int l2 = new_link(Dgr(0), old_net);
  // Starts at (600,250), where the output ends, so the forward walk passes from one link to the
  // next through the node.
  const int next = H(0, 250, 600, 700, l2, kConnNode, kConnOpen);
  Page(0)->hsegs[out].snk_conn = kConnNode;
  Page(0)->hsegs[out].src_actid = -1;
  MakeCurrent(0);
  w_chg_fwdnet(g_cww, 1, out, old_net, new_named, old_icom, old_net, 0);
  EXPECT_EQ(Page(0)->links[l2].net, new_named);
  EXPECT_TRUE(Page(0)->hsegs[next].labd & kLabdVisited);
  // Puts the old net back by hand but leaves the visited marks. If the second walk ignored the
  // marks, it would rename the link again.
  Page(0)->links[l2].net = old_net;
  w_chg_fwdnet(g_cww, 1, out, old_net, new_named, old_icom, old_net, 0);
  EXPECT_EQ(Page(0)->links[l2].net, old_net) << "the marked segment is not passed again";
  reset_cycleflags(Page(0));
}

}  // namespace
}  // namespace pm::test
