#include "procdata/geometry/tunnels.h"

#include "procdata/core/segrecords.h"
#include "procdata/geometry/border_arrows.h"
#include "procdata/tests/arrow_fixture.h"

namespace pm::test {
namespace {

using pm::procdata::SnkTunnel;
using pm::procdata::SrcTunnel;

// The context diagram 0 shows box A (200, 200, 400, 300); diagram c
// decomposes it. Arrows of ICOM "Parts" meet at the box's left side.
class TunnelTest : public ArrowTest {
 protected:
  TunnelTest() {
    c = NewChild(0, &a);
    AddBox(0, a, 200, 200, 400, 300);
    parts = NewIcomNamed("Parts");
  }
  int NewIcomNamed(const char* name) {
    const int i = new_icom(m_);
    m_->icoms[i].name = pm::procdata::DupText(name);
    return i;
  }
  // A link of a new net of the ICOM on diagram d.
  int LinkOf(int d, int icom) {
    const int net = new_net(Dgr(d));
    Page(d)->nets[net].icom = icom;
    return new_link(Dgr(d), net);
  }
  // The parent's arrow into the box's left side.
  int ParentInput(int icom) {
    const int i = H(0, 250, 100, 200, LinkOf(0, icom), kConnOpen, kConnInLeft);
    Page(0)->hsegs[i].snk_actid = a;
    return i;
  }
  // The child's left-border arrow, its sink open (hanging free) or at a box.
  int ChildInput(int icom, int x1 = 20, bool to_box = false) {
    const int l = LinkOf(c, icom);
    const int i = H(c, 250, x1, 200, l, kConnOpen, to_box ? kConnInLeft : kConnOpen);
    Page(c)->hsegs[i].labd = kLabdSrcBorder;
    if (to_box) Page(c)->hsegs[i].snk_actid = 99;
    return i;
  }
  void ExpectTablesInOrder() {
    EXPECT_EQ(Check(0), "");
    EXPECT_EQ(Check(c), "");
  }

  int a = -1, c = -1, parts = -1;
};

TEST_F(TunnelTest, DeletingABoxEndRemovesTheChildBorderArrowThatHangsFree) {
  Open(c, false);
  const int in = ParentInput(parts);
  const int border = ChildInput(parts);
  const int link = Page(c)->hsegs[border].lnk;
  MakeCurrent(0);
  del_hseg(Dgr(0), in);
  EXPECT_EQ(Page(c)->nhsegs, 0);
  EXPECT_FALSE(Page(c)->links[link].inuse);
  EXPECT_EQ(g_more, 0);
  ExpectTablesInOrder();
}

TEST_F(TunnelTest, BorderArrowEndingAtABoxIsTunnelledAndStays) {
  Open(c, false);
  const int in = ParentInput(parts);
  ChildInput(parts, 20, true);
  MakeCurrent(0);
  del_hseg(Dgr(0), in);
  ASSERT_EQ(Page(c)->nhsegs, 1);
  EXPECT_EQ(SrcTunnel(Page(c)->hsegs[0].labd), 2);
  ExpectTablesInOrder();
}

TEST_F(TunnelTest, BorderEndAtExactly100MatchesNeitherSide) {
  Open(c, false);
  for (int side : {3, 35}) {
    SCOPED_TRACE(side);
    ChildInput(parts, 100, true);
    MakeCurrent(0);
    tunnel_at_border(a, parts, side);
    EXPECT_EQ(SrcTunnel(Page(c)->hsegs[0].labd), 0);
    EXPECT_EQ(Page(c)->nhsegs, 1);
    del_hseg(Dgr(c), 0);
  }
}

TEST_F(TunnelTest, MovedBoxIsJudgedByItsSavedRectangle) {
  Open(c, false);
  Page(0)->dabs[0].rect[1] = 400;  // the box now stands lower
  Page(0)->dabs[0].rect[3] = 500;
  auto control = [&] {
    const int i = V(0, 300, 100, 200, LinkOf(0, parts), kConnOpen, kConnInTop);
    Page(0)->vsegs[i].snk_actid = a;
    return i;
  };
  auto child_control = [&] {
    const int i = V(c, 300, 20, 70, LinkOf(c, parts), kConnOpen, kConnOpen);
    Page(c)->vsegs[i].labd = kLabdSrcBorder;
  };
  // Without the link stack the end lies on neither edge of the box: no side.
  child_control();
  MakeCurrent(0);
  del_vseg(Dgr(0), control());
  EXPECT_EQ(Page(c)->nvsegs, 1);
  EXPECT_EQ(Page(c)->vsegs[0].labd, kLabdSrcBorder);
  // While the box moves, its saved rectangle says the end was at the top.
  g_lkstkon = 1;
  g_svdab = Page(0)->dabs[0];
  g_svdab.rect[1] = 200;
  g_svdab.rect[3] = 300;
  del_vseg(Dgr(0), control());
  g_lkstkon = 0;
  EXPECT_EQ(Page(c)->nvsegs, 0) << "the child's control arrow hung free and went";
  ExpectTablesInOrder();
}

TEST_F(TunnelTest, ClosedChildAndIdef3ChildAreLeftAlone) {
  const int in = ParentInput(parts);
  ChildInput(parts);
  MakeCurrent(0);
  del_hseg(Dgr(0), in);  // the child has no window
  EXPECT_EQ(Page(c)->nhsegs, 1);
  EXPECT_EQ(Page(c)->hsegs[0].labd, kLabdSrcBorder);
  Open(c, false);
  Dgr(c)->meth = kMethIdef3;
  MakeCurrent(0);
  ParentInput(parts);
  del_hseg(Dgr(0), 0);
  EXPECT_EQ(Page(c)->nhsegs, 1);
  EXPECT_EQ(Page(c)->hsegs[0].labd, kLabdSrcBorder);
}

TEST_F(TunnelTest, DeletingAChildBorderEndTunnelsTheParentBoxEnd) {
  Open(c, false);
  const int in = ParentInput(parts);
  const int border = ChildInput(parts, 20, true);
  MakeCurrent(c);
  del_hseg(Dgr(c), border);
  EXPECT_EQ(SnkTunnel(Page(0)->hsegs[in].labd), 2);
  ExpectTablesInOrder();
}

TEST_F(TunnelTest, ParentWithoutWindowIsNotTunnelled) {
  Open(c, false);
  const int in = ParentInput(parts);
  const int border = ChildInput(parts, 20, true);
  Dgr(0)->ww = nullptr;
  MakeCurrent(c);
  del_hseg(Dgr(c), border);
  EXPECT_EQ(Page(0)->hsegs[in].labd, 0);
}

TEST_F(TunnelTest, NoTunnelOnIdef3OrSwimLaneDiagrams) {
  Open(c, false);
  for (BYTE meth : {kMethIdef3, kMethSwimLane}) {
    SCOPED_TRACE(static_cast<int>(meth));
    Dgr(c)->meth = meth;
    const int in = ParentInput(parts);
    const int border = ChildInput(parts, 20, true);
    MakeCurrent(c);
    del_hseg(Dgr(c), border);
    EXPECT_EQ(Page(0)->hsegs[in].labd, 0);
    MakeCurrent(0);
    del_hseg(Dgr(0), in);
  }
}

// Two decompositions that refer to each other through an off-page
// reference of ICOM "Parts".
class OffPageTest : public TunnelTest {
 protected:
  OffPageTest() {
    other = NewChild(0, &b);
    Open(c, false);
    Open(other, false);
  }
  // A reference on page d to activity ref; a sink (end 1) or source (end 0)
  // square end at the border.
  int Reference(int d, int ref, int end, bool stub = true, int y = 300) {
    const int l = LinkOf(d, parts);
    Page(d)->links[l].lkflags = 1;
    Page(d)->links[l].labref = ref;
    const int i = H(d, y, 500, 700, l, kConnOpen, kConnOpen);
    Page(d)->hsegs[i].labd = end == 1 ? 0x58 : 0x26;
    if (!stub) Page(d)->hsegs[i].src_actid = 7;
    return i;
  }
  int b = -1, other = -1;
};

TEST_F(OffPageTest, DeletingAReferenceEndDissolvesTheMirrorAndItsStub) {
  const int mine = Reference(c, b, 1);
  Reference(other, a, 0);
  MakeCurrent(c);
  del_hseg(Dgr(c), mine);
  EXPECT_EQ(Page(other)->nhsegs, 0) << "the stub of the mirror goes with its link";
  EXPECT_EQ(Check(other), "");
}

TEST_F(OffPageTest, MirrorThatIsMoreThanAStubKeepsATunnel) {
  const int mine = Reference(c, b, 1);
  const int mirror = Reference(other, a, 0, false);
  MakeCurrent(c);
  del_hseg(Dgr(c), mine);
  ASSERT_EQ(Page(other)->nhsegs, 1);
  EXPECT_EQ(SrcTunnel(Page(other)->hsegs[mirror].labd), 2);
  const sNlink& l = Page(other)->links[Page(other)->hsegs[mirror].lnk];
  EXPECT_EQ(l.lkflags & 3, 0);
  EXPECT_EQ(l.labref, -1);
  // The saved reference is put back by a restore.
  MakeCurrent(other);
  sv_re_lk(0, 0, 0, 0, 0, 2);
  EXPECT_EQ(Page(other)->hsegs[mirror].labd & 0x26, 0x26);
  EXPECT_EQ(l.lkflags & 3, 1);
  EXPECT_EQ(l.labref, a);
  sv_re_lk(0, 0, 0, 0, 0, 3);
  EXPECT_EQ(SrcTunnel(Page(other)->hsegs[mirror].labd), 2);
  EXPECT_EQ(l.labref, -1);
}

// A reference whose mirror stub lies on the same page at a lower index: the
// stub's removal shifts the table, and only the reference itself may go.
TEST_F(OffPageTest, SamePageMirrorBelowTheReferenceLeavesOtherArrowsAlone) {
  for (int end : {0, 1}) {
    SCOPED_TRACE(end);
    MakeCurrent(c);
    // c decomposes a: a reference on c to a has its mirror on c itself.
    Reference(c, a, 1 - end, true, 200);
    const int other_arrow = H(c, 400, 500, 700, LinkOf(c, parts));
    const int mine = Reference(c, a, end);
    ASSERT_EQ(Page(c)->hsegs[mine].y, 300);
    ASSERT_EQ(mine, 1);
    ASSERT_EQ(other_arrow, 1) << "the reference went in before it";
    const int other_link = Page(c)->hsegs[2].lnk;
    del_hseg(Dgr(c), mine);
    ASSERT_EQ(Page(c)->nhsegs, 1) << "the stub and the reference went";
    EXPECT_EQ(Page(c)->hsegs[0].y, 400);
    EXPECT_EQ(Page(c)->hsegs[0].lnk, other_link);
    EXPECT_EQ(Check(c), "");
    MakeCurrent(c);
    del_hseg(Dgr(c), 0);
  }
}

TEST_F(OffPageTest, RestoreAndUndoWithoutASavedReferenceDoNothing) {
  const int mirror = Reference(other, a, 0, false);
  MakeCurrent(other);
  sv_re_lk(other, a, 1, mirror, 0, 0);
  sv_re_lk(0, 0, 0, 0, 0, 2);
  sv_re_lk(0, 0, 0, 0, 0, 3);
  EXPECT_EQ(Page(other)->hsegs[mirror].labd, 0x26);
  EXPECT_EQ(Page(other)->links[Page(other)->hsegs[mirror].lnk].labref, a);
}

}  // namespace
}  // namespace pm::test
