/*
 * Checks that an arrow end at a box and the border arrow on that box's decomposition are made,
 * found and cleared as a pair. TwoLevels builds a context diagram with one box and its child;
 * drawing on one diagram, or calling the border functions directly, must then change the other.
 * The two ends are matched by icom, since each diagram has nets of its own. The code under test
 * works through globals for the current workspace, the second workspace and the box an end lies
 * on, so many tests also check that these are back afterwards. Functions that work on the second
 * workspace expect gp_pww to be set and lock_pwin called first.
 */
#include "procdata/geometry/border_arrows.h"

#include <vector>

#include "procdata/geometry/hooks.h"
#include "procdata/tests/arrow_fixture.h"

namespace pm::test {
namespace {

// The context diagram 0 with box `box_` (200,100)-(400,300) of activity
// `act_`, and its decomposition `child_`, both open; the context is current.
class BorderArrowTest : public ArrowTest {
 protected:
  // The order matters: NewChild fills act_, which AddBox needs for the box, and the context is
  // made current last so that tests start drawing there.
  void TwoLevels(BYTE child_meth = kMethIdef0) {
    child_ = NewChild(0, &act_, child_meth);
    box_ = AddBox(0, act_, 200, 100, 400, 300);
    Open(child_, false);
    MakeCurrent(0);
  }
  // An arrow of a new named net drawn into the left side of the box at y.
  int DrawIntoBox(int y, const char* name = "Input") {
    const int net = NamedNet(0, name);
    // mk_hseg learns from these two globals that the sink end lies on box_. They are set back to
    // -1 right after the call, or the next arrow would be tied to the same box.
    s_sinktype = 0;
    s_sinkbox = box_;
    mk_hseg(y, 20, 200, kConnOpen, kConnInLeft, -1, net);
    s_sinktype = s_sinkbox = -1;
    return net;
  }
  // Index of the name record a net refers to. It is the value that both ends of a pair have in
  // common, while their net indices belong to separate pages.
  int Icom(int net, int dgr = 0) { return Page(dgr)->nets[net].icom; }
  int act_ = -1, box_ = -1, child_ = -1;
};

TEST_F(BorderArrowTest, SideListsFollowTheOtherDiagramsMethodology) {
  struct Case {
    int side;
    BYTE meth;
    int expected[4];
  };
  // On IDEF0 the sides 3 and 35 both give a list that starts at 3, and 36 gives one that starts at
  // 5; on DFD the list starts with the side asked for. No list mixes the group 3, 4, 6, 35 with
  // the group 5, 33, 34, 36.
  const Case cases[] = {
      {3, kMethIdef0, {3, 3, 4, 6}},     {35, kMethIdef0, {3, 3, 4, 6}},
      {36, kMethIdef0, {5, 33, 34, 36}}, {6, kMethDfd, {6, 3, 4, 35}},
      {34, kMethDfd, {34, 33, 36, 5}},   {35, kMethDfd, {35, 3, 4, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.side << " on " << int(c.meth));
    int out[4] = {};
    ASSERT_TRUE(pm::procdata::SideList(c.side, c.meth, out));
    EXPECT_EQ(std::vector<int>(out, out + 4), std::vector<int>(c.expected, c.expected + 4));
  }
  int out[4];
  // 7 belongs to neither group, so there is no list.
  EXPECT_FALSE(pm::procdata::SideList(7, kMethDfd, out));
}

TEST_F(BorderArrowTest, ArrowIntoABoxMakesTheBorderArrowOnTheOpenChild) {
  TwoLevels();
  const int net = DrawIntoBox(160);  // 30 % of the box's height
  const sPage* child = Page(child_);
  ASSERT_EQ(child->nhsegs, 1);
  const sHseg& b = child->hsegs[0];
  EXPECT_EQ(b.y, 200);
  EXPECT_EQ(b.x1, 20);
  EXPECT_EQ(b.x2, 80);
  // Compared as a whole, so this also shows that no tunnel bit is set.
  EXPECT_EQ(b.labd, kLabdSrcBorder | kLabdLabel);
  EXPECT_EQ(Icom(child->links[b.lnk].net, child_), Icom(net));
  EXPECT_EQ(child->nets[child->links[b.lnk].net].labflags & 3, kSegH);
  EXPECT_EQ(Page(0)->hsegs[0].labd & kLabdSnkTunnel, 0);
  EXPECT_EQ(g_cww, Dgr(0)->ww) << "the current workspace is back";
  // The border position depends on the page's width, so after work on the child it must again be
  // that of the context, or later arrows there would be measured against the wrong page.
  EXPECT_EQ(g_xborder, Page(0)->xcells * 5 - 30);
  EXPECT_EQ(g_pww, nullptr);
  EXPECT_EQ(g_newidx, 0);
  EXPECT_EQ(Check(0), "");
  EXPECT_EQ(Check(child_), "");
}

TEST_F(BorderArrowTest, BorderArrowMovesInStepsOfFiveToAFreeLane) {
  TwoLevels();
  const int link = new_link(Dgr(child_), -1);
  H(child_, 200, 20, 60, link, kConnOpen, kConnOpen);
  H(child_, 205, 20, 60, link, kConnOpen, kConnOpen);
  DrawIntoBox(160);
  const sPage* child = Page(child_);
  ASSERT_EQ(child->nhsegs, 3);
  // The arrow made last stands at index 0, so making a segment can shift the indices of those
  // already there.
  EXPECT_EQ(child->hsegs[0].y, 195) << "200 and 205 are taken, 195 is free";
  EXPECT_EQ(child->hsegs[0].x2, 80);
}

TEST_F(BorderArrowTest, NothingIsMadeOnIdef3OrSwimLaneChildren) {
  for (BYTE meth : {kMethIdef3, kMethSwimLane}) {
    SCOPED_TRACE(int(meth));
    // Each round adds a further child and box to the same context and overwrites act_, box_ and
    // child_.
    TwoLevels(meth);
    DrawIntoBox(160);
    EXPECT_EQ(Page(child_)->nhsegs, 0);
    // The second half calls mk_border_icom directly, with the child as locked second workspace.
    // g_pww must be null afterwards even though nothing was made: the callee gives up the lock on
    // this path too.
    gp_pww = Dgr(child_)->ww;
    lock_pwin();
    mk_border_icom(kConnInLeft, 0.3f, new_icom(m_));
    EXPECT_EQ(Page(child_)->nhsegs, 0);
    EXPECT_EQ(Page(child_)->nnets, 0);
    EXPECT_EQ(g_pww, nullptr);
  }
}

TEST_F(BorderArrowTest, MechanismSideOnAnIdef0ChildBecomesAnOutput) {
  TwoLevels();
  const int icom = new_icom(m_);
  gp_pww = Dgr(child_)->ww;
  lock_pwin();
  mk_border_icom(kConnOutBottom, 0.5f, icom);
  const sPage* child = Page(child_);
  ASSERT_EQ(child->nhsegs, 1);
  // Worked out from the child's own width, because g_xborder holds the border of the current page,
  // the context. The new arrow is the last 60 units before it.
  const int xb = child->xcells * 5 - 30;
  EXPECT_EQ(child->hsegs[0].x1, xb - 60);
  EXPECT_EQ(child->hsegs[0].x2, xb);
  EXPECT_EQ(child->hsegs[0].labd, kLabdSnkBorder | kLabdLabel);
  EXPECT_EQ(g_more, 0);
  EXPECT_EQ(g_bordericom, 0);
}

TEST_F(BorderArrowTest, ChildBorderArrowsAreFoundByTheirSide) {
  TwoLevels();
  const int net = DrawIntoBox(160);
  const int icom = Icom(net);
  EXPECT_EQ(chk_child_icom(icom, act_, kConnInLeft), 1) << "a plain border arrow exists";
  EXPECT_EQ(chk_child_icom(icom, act_, kConnOutRight), 0);
  EXPECT_EQ(chk_child_icom(-1, act_, kConnInLeft), 0);
  // 0x04 is the tunnel bit of the source end, which is the border end of this arrow. With it set
  // the arrow no longer counts as a match until clr_counterpart_tunnel removes it; the mask 0x06
  // below covers both ends.
  Page(child_)->hsegs[0].labd |= 0x04;  // now tunnelled at its border end
  EXPECT_EQ(chk_child_icom(icom, act_, kConnInLeft), 0);
  EXPECT_EQ(clr_counterpart_tunnel(g_cww, icom, act_, 0, kConnInLeft), 1);
  EXPECT_EQ(Page(child_)->hsegs[0].labd & 0x06, 0);
  EXPECT_EQ(clr_counterpart_tunnel(g_cww, icom, act_, 0, kConnInLeft), 0) << "nothing marked now";
  Dgr(child_)->ww = nullptr;
  EXPECT_EQ(chk_child_icom(icom, act_, kConnInLeft), 1) << "a closed child counts as matched";
  EXPECT_EQ(g_pww, nullptr);
}

struct BorderEndCase {
  const char* name;
  // Start of the child's arrow, from which the border it belongs to is told: 95 still counts as
  // left, 100 as right.
  int x1;
  int side_x2;  // x2 of the box-end arrow made on the parent
};

class BorderEndTest : public BorderArrowTest, public testing::WithParamInterface<BorderEndCase> {};

TEST_P(BorderEndTest, BorderEndOfAChildMakesTheBoxEndOnTheOpenParent) {
  TwoLevels();
  MakeCurrent(child_);
  const int net = NamedNet(child_, "Out of the border");
  const int link = new_link(Dgr(child_), net);
  const int seg = H(child_, 200, GetParam().x1, 300, link, kConnOpen, 0);
  Page(child_)->hsegs[seg].labd = kLabdSrcBorder | 0x04;
  // The last argument picks the end: 0 the source, 1 the sink as in the call arrow test.
  mk_border_seg(kSegH, seg, 0);
  EXPECT_EQ(Page(child_)->hsegs[seg].labd, kLabdSrcBorder) << "its tunnel is cleared";
  const sPage* parent = Page(0);
  ASSERT_EQ(parent->nhsegs, 1);
  const sHseg& s = parent->hsegs[0];
  // 140 / 555 is about 0.252; of the box's height of 200 that makes 50, and with the box's top at
  // 100 the arrow lies at 150.
  EXPECT_EQ(s.y, 150) << "the offset 140 of 555 along the child's page";
  EXPECT_EQ(s.x2, GetParam().side_x2);
  EXPECT_EQ(s.snk_actid, act_);
  EXPECT_EQ(Icom(parent->links[s.lnk].net), Icom(net, child_));
  EXPECT_EQ(g_cww, Dgr(child_)->ww);
  EXPECT_EQ(g_tun2, 0);
  EXPECT_EQ(s_sinkbox, -1);
  EXPECT_EQ(Check(0), "");
}

// The suffix comes from x1 because GoogleTest accepts only letters, digits and underscores there,
// and the descriptive names contain blanks.
INSTANTIATE_TEST_SUITE_P(Sides, BorderEndTest,
                         testing::Values(BorderEndCase{"x 95 is the left border", 95, 200},
                                         BorderEndCase{"x 100 is the right border", 100, 400}),
                         [](const auto& info) { return info.param.x1 == 95 ? "Left" : "Right"; });

TEST_F(BorderArrowTest, ParentBoxEndSearchStopsAfterTheOutputSideOnIdef0) {
  TwoLevels();
  const int net = NamedNet(0, "Up");
  const int link = new_link(Dgr(0), net);
  // Out of the box's top, tunnelled at its box end.
  const int v = V(0, 300, 100, 20, link, kConnOutTop, kConnOpen);
  // The arrow is placed directly, without mk_vseg, so the activity at its source and its marks are
  // filled in by hand.
  Page(0)->vsegs[v].src_actid = act_;
  Page(0)->vsegs[v].labd = 0x04 | kLabdSnkBorder;
  MakeCurrent(child_);
  const int icom = Icom(net);
  EXPECT_EQ(chk_parent_conn(0, act_, icom, kConnOutRight), 0) << "IDEF0: only side 5 is tried";
  // Only the parent's methodology changes; the longer side list now reaches the top of the box. A
  // hit also clears the tunnel bit, so asking is not free of effects: the same question a moment
  // later gets 0.
  Dgr(0)->meth = kMethDfd;
  EXPECT_EQ(chk_parent_conn(0, act_, icom, kConnOutRight), 1) << "then 33 and 34";
  EXPECT_EQ(Page(0)->vsegs[v].labd, kLabdSnkBorder);
  EXPECT_EQ(chk_parent_conn(0, act_, icom, kConnOutRight), 0) << "its tunnel is gone";
  EXPECT_EQ(gp_pww, nullptr) << "gp_pww is back to its value on entry";
  MakeCurrent(0);
  EXPECT_EQ(chk_parent_conn(0, act_, icom, kConnOutRight), 0) << "not on a context diagram";
}

TEST_F(BorderArrowTest, MissingParentBoxIsReported) {
  TwoLevels();
  MakeCurrent(child_);
  gp_pww = Dgr(0)->ww;
  lock_pwin();
  // No box has the activity act_ + 7. Besides the message, the failing call must still restore the
  // current workspace and release the second one.
  mk_parent_icom(kConnInLeft, 0.5f, -1, act_ + 7);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, "Cannot find parent.");
  EXPECT_TRUE(Boxes()[0].type & MB_ICONEXCLAMATION);
  EXPECT_EQ(Page(0)->nhsegs, 0);
  EXPECT_EQ(g_cww, Dgr(child_)->ww);
  EXPECT_EQ(g_pww, nullptr);
}

TEST_F(BorderArrowTest, ParentLockNeedsAnOpenParentWithTheBox) {
  TwoLevels();
  EXPECT_EQ(lockparentdiagww(Dgr(0)->ww), -1) << "not a child";
  // On success the answer is the box's index and the parent stays locked in g_pww, so the caller
  // has to call unlock_pwin. On -1 nothing is left locked.
  EXPECT_EQ(lockparentdiagww(Dgr(child_)->ww), box_);
  EXPECT_EQ(g_pww, Dgr(0)->ww);
  unlock_pwin();
  Page(0)->dabs[box_].actid = act_ + 1;
  EXPECT_EQ(lockparentdiagww(Dgr(child_)->ww), -1);
  EXPECT_EQ(g_pww, nullptr);
  Page(0)->dabs[box_].actid = act_;
  Dgr(0)->ww = nullptr;
  EXPECT_EQ(lockparentdiagww(Dgr(child_)->ww), -1) << "the parent window is closed";
  EXPECT_EQ(get_child_ww(g_cww, act_), Dgr(child_)->ww);
  EXPECT_EQ(get_child_ww(g_cww, act_ + 1), nullptr);
}

TEST_F(BorderArrowTest, CallArrowOnlyGetsItsBorderBit) {
  const int act = new_activ(m_);
  const int link = new_link(Dgr(), -1);
  const int v = V(0, 300, 300, 400, link, kConnOpen, kConnOpen);
  Page()->vsegs[v].src_actid = act;
  // Both tunnel bits are set to begin with; mk_border_seg must take them away and keep the border
  // bit.
  Page()->vsegs[v].labd = kLabdSnkBorder | 0x06;
  mk_border_seg(kSegV, v, 1);
  EXPECT_EQ(Page()->vsegs[v].labd, kLabdSnkBorder);
  EXPECT_EQ(m_->nicoms, 0) << "no name is generated";
}

TEST_F(BorderArrowTest, VerticalArrowsFromTheBoxTopAndBottom) {
  TwoLevels();
  const int net = NamedNet(0, "Up");
  s_sourcetype = 0;
  s_sourcebox = box_;
  // Out of the top to the top border: the child gets an output at its top.
  mk_vseg(300, 100, 20, kConnOpen, kConnOpen, -1, net);
  const sPage* child = Page(child_);
  ASSERT_EQ(child->nvsegs, 1);
  EXPECT_EQ(child->vsegs[0].x, 520) << "half way along the box: 70 + 900 / 2";
  EXPECT_EQ(child->vsegs[0].y1, 70);
  EXPECT_EQ(child->vsegs[0].y2, 20);
  // The next mk_vseg puts the arrow at x 250 at index 0, so this reference has to be used before
  // it.
  const sVseg& up = Page(0)->vsegs[0];
  EXPECT_EQ(up.src_actid, act_);
  EXPECT_EQ(up.labd, kLabdSnkBorder);
  // Out of the bottom to an open end below row 99: a call arrow asks nothing.
  mk_vseg(250, 300, 400, kConnOpen, kConnOpen, -1, NamedNet(0, "Call"));
  EXPECT_EQ(child->nvsegs, 1);
  EXPECT_EQ(child->nhsegs, 0);
  EXPECT_EQ(Page(0)->vsegs[0].x, 250);
  EXPECT_EQ(Page(0)->vsegs[0].labd, 0) << "its sink end is not examined";
  s_sourcetype = s_sourcebox = -1;
  EXPECT_EQ(Check(0), "");
  EXPECT_EQ(Check(child_), "");
}

TEST_F(BorderArrowTest, UnnamedArrowGetsAGeneratedName) {
  TwoLevels();
  s_sinktype = 0;
  s_sinkbox = box_;
  mk_hseg(160, 20, 200, kConnOpen, kConnInLeft, -1, -1);
  const sPage* p = Page(0);
  // The net was given as -1, so the one made for the arrow is found through its link.
  const int net = p->links[p->hsegs[0].lnk].net;
  ASSERT_GE(Icom(net), 0);
  EXPECT_STREQ(m_->icoms[Icom(net)].name, ("Unnamed Arrow / " + std::to_string(Icom(net))).c_str());
  EXPECT_TRUE(p->hsegs[0].labd & kLabdLabel);
  EXPECT_EQ(Page(child_)->nhsegs, 1);
}

}  // namespace
}  // namespace pm::test
