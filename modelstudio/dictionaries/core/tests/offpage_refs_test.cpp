// Off-page reference stubs on pages of 209 x 129 cells (borders 1015 and
// 615): finding a reference, converting an existing border end of the
// arrow, and making a new stub on each side at the first free place.
#include "modelstudio/dictionaries/core/offpage_refs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modelstudio/diagramwin/core/tests/window_log.h"
#include "modelstudio/dictionaries/core/tests/dictionaries_fixture.h"
#include "platform/gdi/fake_window.h"
#include "procdata/core/model_create.h"
#include "procdata/core/segrecords.h"
#include "procdata/geometry/border_arrows.h"

namespace {

// Top and Other are two activities. source_ is a diagram of Top and target_ a diagram of Other, so
// a stub put on target_ for source_ has to carry top_ in labref. top_ and other_ index the
// activity records, source_ and target_ the diagram table.
class OffpageTest : public pm::test::DictionariesTest {
 protected:
  OffpageTest() {
    g_aawdt = 1036;  // 209 x 129 cells
    g_aahgt = 636;
    m_ = NewModel();
    top_ = TopActivity(m_, "Top");
    other_ = Rec(m_, "Other");
    Box(m_, 0, other_, true, 300, 100);
    source_ = NewDiagram(m_, top_, 0);
    target_ = NewTarget();
    arrow_ = Icom(m_, "Parts");
    // Values the routine must give back.
    g_xborder = 111;
    g_yborder = 222;
    g_edittype = 0;
    g_editidx = 7;
    // other_ww_ belongs to no diagram of the model. Comparing g_cww with its address later shows
    // whether the routine left the pointer on the target's workspace or on null.
    other_ww_.model = m_;
    g_cww = &other_ww_;
  }
  ~OffpageTest() override {
    // target_ww_ is a member of this class and is gone before the base destructor runs, so no
    // diagram entry may still point to it by then.
    for (int i = 0; i < m_->dgrslots; ++i) m_->dgrs[i].ww = nullptr;
    g_pww = gp_pww = nullptr;
  }

  sPage* P(int d) { return m_->dgrs[d].page; }
  // A new diagram for the stubs; making it clears the current workspace,
  // which is set back to the one the routine must give back.
  int NewTarget() {
    const int d = NewDiagram(m_, other_, 0);
    g_cww = &other_ww_;
    return d;
  }
  // Opens the target in a window workspace.
  void OpenTarget() {
    // Starts from a zeroed workspace so that nothing set for an earlier target carries over. There
    // is one target_ww_, so it describes the latest target opened.
    target_ww_ = _sCww{};
    target_ww_.page = P(target_);
    target_ww_.model = m_;
    target_ww_.dgrs = m_->dgrs;
    target_ww_.dgrid = target_;
    m_->dgrs[target_].ww = &target_ww_;
  }
  // The target open in a window at 100 %: what is drawn and invalidated
  // there stays in the window.
  void ShowTarget() {
    // The workspace has to exist before its scale is set. The log is cleared last, so it holds
    // just what happens after this call.
    OpenTarget();
    set_scl(&target_ww_, 100);
    m_->dgrs[target_].hwnd = window_.Handle();
    window_.ClearLog();
  }
  // Takes page coordinates as pixels, which works because the target is shown at 100 %. The mask
  // drops the top byte, and anything but white counts as ink.
  bool Inked(int x, int y) const { return (window_.Buffer().Row(y)[x] & 0xffffff) != 0xffffff; }
  // A net of the arrow and a link of it with the kind and target given.
  int ArrowLink(int d, int icom, BYTE kind, int labref) {
    // Each call makes a net of its own, so two links of one arrow are not joined through their
    // net. A labref of -1 means the link refers to nothing.
    const int net = new_net(&m_->dgrs[d]);
    P(d)->nets[net].icom = icom;
    const int link = Link(m_, d, labref, kind);
    P(d)->links[link].net = net;
    return link;
  }
  // The -1 activity ids leave both ends unattached to a box, so labd alone says what stands at the
  // ends.
  int AddH(int d, int y, int x1, int x2, int link, BYTE labd) {
    sHseg s{};
    s.y = y;
    s.x1 = x1;
    s.x2 = x2;
    s.lnk = link;
    s.src_actid = s.snk_actid = -1;
    s.labd = labd;
    s.live = 1;
    return add_hseg(&m_->dgrs[d], &s);
  }
  int AddV(int d, int x, int y1, int y2, int link, BYTE labd) {
    sVseg s{};
    s.x = x;
    s.y1 = y1;
    s.y2 = y2;
    s.lnk = link;
    s.src_actid = s.snk_actid = -1;
    s.labd = labd;
    s.live = 1;
    return add_vseg(&m_->dgrs[d], &s);
  }
  // The state the routine must leave as it found it.
  void ExpectGlobalsBack() {
    // Run after a call to the routine. Besides the marker values set in the constructor, it
    // expects the page workspace pointer gp_pww to be null again and g_bordericom and g_more to be
    // 0.
    EXPECT_EQ(g_xborder, 111);
    EXPECT_EQ(g_yborder, 222);
    EXPECT_EQ(g_edittype, 0);
    EXPECT_EQ(g_editidx, 7);
    EXPECT_EQ(g_cww, &other_ww_);
    EXPECT_EQ(gp_pww, nullptr);
    EXPECT_EQ(g_bordericom, 0);
    EXPECT_EQ(g_more, 0);
  }

  sModel* m_ = nullptr;
  int top_ = -1, other_ = -1, source_ = -1, target_ = -1, arrow_ = -1;
  _sCww other_ww_{}, target_ww_{};
  // Larger than the 1036 x 636 page, so that at 100 % a border segment at x 1015 or y 615 still
  // falls inside the buffer Inked reads.
  pm::platform::gdi::FakeWindow window_{1100, 800};
};

TEST_F(OffpageTest, HasOffpageRefFindsOnlyACodeThreeEndOfTheArrowReferringToTheActivity) {
  struct Case {
    const char* name;
    bool vertical;
    BYTE labd;
    // 1 makes the link an off-page reference, 2 an external one; just the first may match.
    BYTE kind;
    int target;  // 0 the activity, 1 another
    bool otherArrow;
    // 0 asks about the start of the segment, 1 about its end.
    int atEnd;
    int expected;
  };
  // In labd the start's code sits in bits 0x06 and its border bit is 0x20; the end's code sits in
  // 0x18 with border bit 0x40. So 0x26 is code 3 at a border start, 0x22 code 1 there, 0x06 code 3
  // without the border, and 0x58 code 3 at a border end.
  const Case cases[] = {
      {"start of a horizontal", false, 0x26, 1, 0, false, 0, 1},
      {"start asked at the end", false, 0x26, 1, 0, false, 1, 0},
      {"end of a horizontal", false, 0x58, 1, 0, false, 1, 1},
      {"end asked at the start", false, 0x58, 1, 0, false, 0, 0},
      {"start of a vertical", true, 0x26, 1, 0, false, 0, 1},
      {"another target", false, 0x26, 1, 1, false, 0, 0},
      {"an external reference", false, 0x26, 2, 0, false, 0, 0},
      {"another arrow", false, 0x26, 1, 0, true, 0, 0},
      {"code 1 only", false, 0x22, 1, 0, false, 0, 0},
      {"code 3 without the border bit", false, 0x06, 1, 0, false, 0, 0},
  };
  const int otherArrow = Icom(m_, "Else");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh page for each case, so a segment from an earlier case cannot produce the match.
    const int d = NewDiagram(m_, other_, 0);
    const int link =
        ArrowLink(d, c.otherArrow ? otherArrow : arrow_, c.kind, c.target == 0 ? top_ : other_);
    if (c.vertical)
      AddV(d, 300, 20, 70, link, c.labd);
    else
      AddH(d, 300, 20, 80, link, c.labd);
    EXPECT_EQ(has_offpage_ref(P(d), top_, arrow_, c.atEnd), c.expected);
  }
  // A null page is answered with 0, not dereferenced.
  EXPECT_EQ(has_offpage_ref(nullptr, top_, arrow_, 0), 0);
}

// The stub lands on the border named by the side, at the ratio's place.
struct SideCase {
  int side;
  bool horizontal;
  int fixed, from, to;  // y (x) of the segment and its source and sink ends
  // Bits that must be set in labd: code 3 and the border bit, at the start (0x26) or at the end
  // (0x58).
  BYTE mark;
  int labelX, labelY;
  // Expected low two bits of the net's labflags: 1 for a horizontal stub, 2 for a vertical one.
  BYTE orientation;
};

TEST_F(OffpageTest, NewStubOnEachSideAtRatioOneHalfRefersBackToTheSourcesActivity) {
  // Sides 3, 5, 4 and 6 are left, right, top and bottom. Half of 615 is 307, which snaps to 305;
  // half of 1015 is 507, which snaps to 505. Stubs are 60 units long across and 50 down, with the
  // label at the middle, as (20 + 80) / 2 = 50. On the right the sink end touches the border,
  // hence 0x58; at the bottom the source end does, so y runs from 615 up to 565.
  const SideCase cases[] = {
      {3, true, 305, 20, 80, 0x26, 50, 305, 1},
      {5, true, 305, 955, 1015, 0x58, 985, 305, 1},
      {4, false, 505, 20, 70, 0x26, 505, 45, 2},
      {6, false, 505, 615, 565, 0x26, 505, 590, 2},
  };
  for (const SideCase& c : cases) {
    SCOPED_TRACE(c.side);
    target_ = NewTarget();
    ShowTarget();
    add_offpage_border_stub(m_, target_, source_, c.side, 0.5, arrow_);
    sPage* p = P(target_);
    // Asserted before the segment is read, since index 0 is valid only if the stub landed in the
    // right table.
    ASSERT_EQ(c.horizontal ? p->nhsegs : p->nvsegs, 1);
    ASSERT_EQ(c.horizontal ? p->nvsegs : p->nhsegs, 0);
    int link = -1;
    BYTE labd = 0;
    if (c.horizontal) {
      const sHseg& s = p->hsegs[0];
      EXPECT_EQ(s.y, c.fixed);
      EXPECT_EQ(s.x1, c.from);
      EXPECT_EQ(s.x2, c.to);
      link = s.lnk;
      labd = s.labd;
    } else {
      const sVseg& s = p->vsegs[0];
      EXPECT_EQ(s.x, c.fixed);
      EXPECT_EQ(s.y1, c.from);
      EXPECT_EQ(s.y2, c.to);
      link = s.lnk;
      labd = s.labd;
    }
    // Masked, because the check concerns the code and the border bit and leaves other bits of labd
    // open.
    EXPECT_EQ(labd & c.mark, c.mark);
    ASSERT_GE(link, 0);
    EXPECT_EQ(p->links[link].lkflags & 3, 1);
    EXPECT_EQ(p->links[link].labref, top_);
    const sNet& net = p->nets[p->links[link].net];
    EXPECT_EQ(net.icom, arrow_);
    // The new net names itself in pnet, so it stands alone and is not tied to another net.
    EXPECT_EQ(net.pnet, p->links[link].net);
    EXPECT_EQ(net.labflags & 3, c.orientation);
    EXPECT_EQ(g_lbd_mx, c.labelX);
    EXPECT_EQ(g_lbd_my, c.labelY);
    // Reads the stub back through the search routine. For side 5 the reference is at the segment's
    // end, for the other sides at its start.
    EXPECT_EQ(has_offpage_ref(p, top_, arrow_, c.side == 5 ? 1 : 0), 1);
    // The new link's segment is drawn in the target's window.
    const int mid = (c.from + c.to) / 2;
    EXPECT_TRUE(c.horizontal ? Inked(mid, c.fixed) : Inked(c.fixed, mid));
    // The one window is shared by all cases, so the finished target lets go of it before the next
    // one takes it.
    m_->dgrs[target_].hwnd = nullptr;
    ExpectGlobalsBack();
  }
}

TEST_F(OffpageTest, TakenPlacesMoveTheStubFiveUnitsEachWayPositiveFirst) {
  struct Case {
    std::vector<int> taken;
    int expected;
  };
  // Offsets are tried in the order 0, +5, -5, +10. With 305 and 310 taken the stub gets 300; with
  // 300 taken as well it gets 315.
  const Case cases[] = {{{}, 305}, {{305}, 310}, {{305, 310}, 300}, {{305, 310, 300}, 315}};
  const int blocker = Icom(m_, "Blocker");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    target_ = NewTarget();
    // The blockers carry another arrow and a start with the border bit but code 0, so they occupy
    // places without being an end that could be converted.
    for (int y : c.taken) AddH(target_, y, 20, 100, ArrowLink(target_, blocker, 0, -1), 0x20);
    add_offpage_border_stub(m_, target_, source_, 3, 0.5, arrow_);
    const sPage* p = P(target_);
    int found = -1;
    // Looked up by arrow, since the blockers are in the same table; found stays -1 if no stub was
    // made.
    for (int i = 0; i < p->nhsegs; ++i)
      if (pm::procdata::SegIcom(p, p->hsegs[i].lnk) == arrow_) found = p->hsegs[i].y;
    EXPECT_EQ(found, c.expected);
    ExpectGlobalsBack();
  }
}

TEST_F(OffpageTest, RatiosOutsideZeroToOneLandAtTheEndsOfTheBorder) {
  // Ratios are limited to 0 through 1 before they are scaled: -0.5 gives y 0 like 0.0, and 1.7
  // gives 615 like 1.0.
  const std::pair<double, int> cases[] = {{-0.5, 0}, {0.0, 0}, {1.0, 615}, {1.7, 615}};
  for (const auto& [ratio, y] : cases) {
    SCOPED_TRACE(ratio);
    target_ = NewTarget();
    add_offpage_border_stub(m_, target_, source_, 3, ratio, arrow_);
    ASSERT_EQ(P(target_)->nhsegs, 1);
    EXPECT_EQ(P(target_)->hsegs[0].y, y);
  }
}

TEST_F(OffpageTest, AFullBorderKeepsTheStubOnThePageAtItsNaturalPlace) {
  const int blocker = Icom(m_, "Blocker");
  // Steps of 5 from 0 to 615 give 124 blockers, one on every place a stub could snap to.
  for (int y = 0; y <= 615; y += 5)
    AddH(target_, y, 20, 100, ArrowLink(target_, blocker, 0, -1), 0x20);
  const int before = P(target_)->nhsegs;
  add_offpage_border_stub(m_, target_, source_, 3, 0.5, arrow_);
  const sPage* p = P(target_);
  ASSERT_EQ(p->nhsegs, before + 1);
  int found = -1;
  for (int i = 0; i < p->nhsegs; ++i)
    if (pm::procdata::SegIcom(p, p->hsegs[i].lnk) == arrow_) found = p->hsegs[i].y;
  // With no free place the search falls back to the ratio's own position, on top of the blocker at
  // 305, and does not leave the page.
  EXPECT_EQ(found, 305);
  ExpectGlobalsBack();
}

TEST_F(OffpageTest, ABorderEndWithCodeOneOrTwoBecomesTheBackReferenceInPlace) {
  struct Case {
    const char* name;
    int side;
    bool vertical;
    BYTE labd;
    BYTE full;
  };
  // The missing code bit is added to what is there: 0x22 and 0x24 both become 0x26, and 0x50
  // becomes 0x58.
  const Case cases[] = {
      {"left, code 1 at the start", 3, false, 0x22, 0x26},
      {"left, code 2 at the start", 3, false, 0x24, 0x26},
      {"top, vertical, code 1", 4, true, 0x22, 0x26},
      {"right, code 2 at the end", 5, false, 0x50, 0x58},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    target_ = NewTarget();
    ShowTarget();
    // Starts without a reference (kind 0, labref -1), so the kind and labref checked below can
    // come only from the conversion.
    const int link = ArrowLink(target_, arrow_, 0, -1);
    if (c.vertical)
      AddV(target_, 200, 20, 70, link, c.labd);
    else
      AddH(target_, 200, 20, 80, link, c.labd);
    // An unchanged net count shows that the arrow's existing net was kept.
    const int nets = P(target_)->nnets;
    window_.ClearLog();
    add_offpage_border_stub(m_, target_, source_, c.side, 0.5, arrow_);
    const sPage* p = P(target_);
    EXPECT_EQ(p->nhsegs + p->nvsegs, 1);  // no second stub
    EXPECT_EQ(p->nnets, nets);
    const BYTE labd = c.vertical ? p->vsegs[0].labd : p->hsegs[0].labd;
    EXPECT_EQ(labd & c.full, c.full);
    EXPECT_EQ(p->links[link].lkflags & 3, 1);
    EXPECT_EQ(p->links[link].labref, top_);
    // Invalidated before and after, in the target's window, around the
    // segment.
    const std::vector<pm::test::Invalidation> rects = pm::test::Invalidations(window_);
    // One rectangle for the old look and one for the new; each has to cover the middle of the
    // segment at 200.
    ASSERT_EQ(rects.size(), 2u);
    for (const pm::test::Invalidation& r : rects) {
      EXPECT_TRUE(c.vertical ? r.Covers(200, 45) : r.Covers(50, 200));
    }
    ExpectGlobalsBack();
    m_->dgrs[target_].hwnd = nullptr;
  }
}

TEST_F(OffpageTest, AStubThatRefersBackAlreadyIsLeftAlone) {
  // Already complete: an off-page link to Top with code 3 at a border start, which is what a stub
  // for source_ would be.
  const int link = ArrowLink(target_, arrow_, 1, top_);
  AddH(target_, 200, 20, 80, link, 0x26);
  ShowTarget();
  add_offpage_border_stub(m_, target_, source_, 3, 0.5, arrow_);
  EXPECT_EQ(P(target_)->nhsegs, 1);
  EXPECT_EQ(P(target_)->hsegs[0].labd, 0x26);
  EXPECT_TRUE(pm::test::Invalidations(window_).empty()) << "nothing repainted";
  ExpectGlobalsBack();
  // A reference to another activity does not count as a back reference: a stub is made.
  const int otherDiagram = NewTarget();
  add_offpage_border_stub(m_, target_, otherDiagram, 3, 0.5, arrow_);
  EXPECT_EQ(P(target_)->nhsegs, 2);
}

TEST_F(OffpageTest, OpenAndClosedTargetsBothGetTheStubAndTheWorkspaceComesBack) {
  // A closed target has no workspace of its own, so the routine has to manage with a temporary one
  // and leave none behind.
  for (bool open : {true, false}) {
    SCOPED_TRACE(open ? "open" : "closed");
    target_ = NewTarget();
    if (open) OpenTarget();
    add_offpage_border_stub(m_, target_, source_, 4, 0.25, arrow_);
    ASSERT_EQ(P(target_)->nvsegs, 1);
    EXPECT_EQ(P(target_)->vsegs[0].x, 255);  // 1015 * 0.25 = 253, snapped
    EXPECT_EQ(g_pww, nullptr);               // unlocked
    ExpectGlobalsBack();
  }
}

// In turn: no model, a target of -1, a source one past the diagram table, and a side outside 3 to
// 6. The last check calls the marking routine directly with a diagram of -1.
TEST_F(OffpageTest, BadArgumentsChangeNothing) {
  add_offpage_border_stub(nullptr, target_, source_, 3, 0.5, arrow_);
  add_offpage_border_stub(m_, -1, source_, 3, 0.5, arrow_);
  add_offpage_border_stub(m_, target_, m_->dgrslots, 3, 0.5, arrow_);
  add_offpage_border_stub(m_, target_, source_, 7, 0.5, arrow_);
  EXPECT_EQ(P(target_)->nhsegs + P(target_)->nvsegs, 0);
  EXPECT_EQ(mark_border_offpage_ref(-1, top_, arrow_, 0), 0);
  ExpectGlobalsBack();
}

}  // namespace
