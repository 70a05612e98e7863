// Routing the stacked links anew: the order of the stack, the ends kept on
// the border, the flags a new path takes over, links that met at a branch
// point, the spreading's repaint, and a failed route that keeps the old
// path; and the moves that now re-route an arrow instead of refusing.
#include "modelstudio/diagramwin/core/link_reroute.h"

#include <algorithm>
#include <map>

#include "modelstudio/arrows/core/side_spreading.h"
#include "modelstudio/diagramwin/core/edit_state.h"
#include "modelstudio/diagramwin/core/group_moves.h"
#include "modelstudio/diagramwin/core/link_stack.h"
#include "modelstudio/diagramwin/core/tests/mouse_fixture.h"
#include "procdata/core/globals.h"
#include "procdata/geometry/heal.h"
#include "procdata/geometry/segstore.h"

namespace pm::test {
namespace {

struct RouteCall {
  int link;
  int srcidx, srctype, srcstate, snkidx, snktype, snkstate;
  int sx, sy, tx, ty;
};

class RerouteTest : public MouseTest {
 protected:
  RerouteTest() {
    Page(kMethIdef0);
    g_xborder = 1015;
    g_yborder = 615;
    Box(100, 100, 200, 160);  // 0
    Box(400, 100, 500, 160);  // 1
    Box(400, 300, 500, 360);  // 2
  }
  ~RerouteTest() override { pm::diagramwin::ResetLinkRouter(); }

  // The router double: records each call; `lay` (when set) lays the new
  // path of g_relink and answers it, else the route fails.
  void Double(std::function<int(const RouteCall&)> lay = nullptr) {
    router_.test = this;
    router_.lay = std::move(lay);
    pm::diagramwin::SetLinkRouter(&router_);
  }
  struct DoubleRouter : pm::diagramwin::LinkRouter {
    RerouteTest* test = nullptr;
    std::function<int(const RouteCall&)> lay;
    int route(HWND, int si, int st, int ss, int ki, int kt, int ks, int sx, int sy, int tx, int ty,
              BYTE, int) override {
      const RouteCall c{g_relink, si, st, ss, ki, kt, ks, sx, sy, tx, ty};
      test->calls_.push_back(c);
      if (!lay) {
        mk_hseg(500, 600, 700, 0, 0, g_relink, -1);  // a part of a path, then no way on
        return -1;
      }
      g_made = 1;
      return lay(c);
    }
  };
  // A stack entry as the moves make them.
  void Push(int link, int kind = 2) { ASSERT_EQ(push_link_stack(link, 0, kind), 1); }
  void Entry(int link, int att1, int att2, int x1, int y1, int x2, int y2) {
    grow_lkstk();
    g_lkstk[g_lkstkcnt++] = sLkstk{link, att1, att2, x1, y1, x2, y2, 2};
  }
  void Reroute(int box = -1, int spread = 0) { reroute_link_stack(window_.Handle(), box, spread); }
  // `labels`: the label bit 0x80 of a segment is not taken for a walk's
  // visit mark.
  void ExpectClean(bool labels = false) const {
    EXPECT_EQ(g_lkstkcnt, 0);
    EXPECT_EQ(g_onreconn, 0);
    EXPECT_EQ(g_nokcas, 0);
    EXPECT_EQ(g_noscas, 0);
    EXPECT_EQ(g_substate, 0);
    EXPECT_EQ(g_relink, -1);
    pm::procdata::SegmentCheck check;
    check.unmarked = !labels;
    EXPECT_EQ(pm::procdata::CheckSegmentTables(page(), check), "");
  }
  // The labd byte of the link's only horizontal segment.
  BYTE Labd(int link) const { return HOf(link) ? HOf(link)->labd : 0; }

  std::vector<RouteCall> calls_;
  DoubleRouter router_;
};

TEST_F(RerouteTest, TwoSegmentLinkGoesBeforeOneSegmentLink) {
  for (bool oneFirst : {true, false}) {
    SCOPED_TRACE(oneFirst);
    Page(kMethIdef0);
    Box(100, 100, 200, 160);
    Box(400, 100, 500, 160);
    Box(400, 300, 500, 360);
    const int one = AddH(-1, 130, 200, 400, 5, 3, 0, 1);
    const int two = AddH(-1, 150, 200, 300, 5, 0, 0, -1);
    AddV(two, 300, 150, 330, 0, 0);
    AddH(two, 330, 300, 400, 0, 3, -1, 2);
    Sort();
    if (oneFirst)
      Push(one), Push(two);
    else
      Push(two), Push(one);
    calls_.clear();
    Double();
    Reroute();
    ASSERT_EQ(calls_.size(), 2u);
    EXPECT_EQ(calls_[0].link, two);
    EXPECT_EQ(calls_[1].link, one);
    ExpectClean();
  }
}

// A failed route leaves nothing of the attempt: the arrow keeps its old
// segments, flags, label and network.
TEST_F(RerouteTest, FailedRouteKeepsTheOldPath) {
  const int l = AddH(-1, 130, 200, 300, 5, 0, 0, -1, 0x01);
  AddV(l, 300, 130, 330, 0, 0);
  AddH(l, 330, 300, 400, 0, 3, -1, 2);
  Sort();
  const std::vector<SegRow> before = Segs();
  const int net = page()->links[l].net;
  Push(l);
  Double();
  Reroute();
  ASSERT_EQ(calls_.size(), 1u);
  EXPECT_EQ(Segs(), before);
  EXPECT_EQ(page()->links[l].inuse, 1);
  EXPECT_EQ(page()->links[l].net, net);
  EXPECT_EQ(page()->nets[net].inuse, 1);
  EXPECT_EQ(Labd(l) & 0x01, 0x01);
  ExpectClean();
}

// The arrow routed anew stays on its net, which stays in use, labelled or
// not: the deletion of an unlabelled arrow's last path frees its net, and
// the new path puts it back (the object interface and the XML export walk
// only nets in use).
TEST_F(RerouteTest, ARoutedArrowKeepsItsNetInUseLabelledOrNot) {
  for (const BYTE labd : {BYTE{0x01}, BYTE{0}}) {
    SCOPED_TRACE(labd ? "labelled" : "unlabelled");
    Page(kMethIdef0);
    Box(100, 100, 200, 160);
    Box(400, 100, 500, 160);
    const int l = AddH(-1, 130, 200, 400, 5, 3, 0, 1, labd);
    Sort();
    const int net = page()->links[l].net;
    ASSERT_GE(net, 0);
    const int nets = page()->nnets;
    Entry(l, 0, 1, 200, 130, 400, 130);
    calls_.clear();
    Double([&](const RouteCall& r) {
      AddH(r.link, 120, 200, 300, 5, 0, 0, -1);
      AddV(r.link, 300, 120, 140, 0, 0);
      AddH(r.link, 140, 300, 400, 0, 3, -1, 1);
      return r.link;
    });
    Reroute();
    ASSERT_EQ(calls_.size(), 1u);
    EXPECT_EQ(page()->links[l].inuse, 1);
    EXPECT_EQ(page()->links[l].net, net);
    EXPECT_EQ(page()->nets[net].inuse, 1);
    EXPECT_EQ(page()->nnets, nets);
    int segments = 0;
    for (int i = 0; i < page()->nhsegs; ++i) segments += page()->hsegs[i].lnk == l;
    for (int i = 0; i < page()->nvsegs; ++i) segments += page()->vsegs[i].lnk == l;
    EXPECT_EQ(segments, 3) << "the new path";
  }
}

// The old path goes through the deletion of the selection, which drops the
// Undo Move copy; the move that re-routes keeps its copy.
TEST_F(RerouteTest, ReroutingKeepsTheUndoMoveCopy) {
  const int l = AddH(-1, 150, 200, 300, 5, 0, 0, -1);
  AddV(l, 300, 150, 330, 0, 0);
  AddH(l, 330, 300, 400, 0, 3, -1, 2);
  Sort();
  save_page_snapshot(&ww_);
  Push(l);
  Double();
  Reroute();
  ASSERT_EQ(calls_.size(), 1u);
  EXPECT_TRUE(page_snapshot_of(&ww_));
  free_page_snapshot();
}

// A border end stays on the border: left (top) of x (y) 300, right
// (bottom) from there on.
TEST_F(RerouteTest, BorderStartRoutesFromTheBorderOfItsHalf) {
  struct Case {
    int x, code;
  };
  for (const Case& c : {Case{295, 23}, Case{300, 25}}) {
    SCOPED_TRACE(c.x);
    Page(kMethDfd);
    Box(100, 100, 200, 160);
    Box(400, 100, 500, 160);
    // In from the border at x, down onto box 1's top.
    const int l = AddH(-1, 50, c.x, 450, 5000, 0, -1, -1, 0x20);
    AddV(l, 450, 50, 100, 0, 4, -1, 1);
    Sort();
    Entry(l, -1, 1, c.x, 50, 450, 100);
    calls_.clear();
    Double();
    Reroute();
    ASSERT_EQ(calls_.size(), 1u);
    EXPECT_EQ(calls_[0].srctype, c.code);
    EXPECT_EQ(calls_[0].srcstate, c.code);
    EXPECT_EQ(calls_[0].srcidx, c.code);
    EXPECT_EQ(calls_[0].snktype, 0);
    EXPECT_EQ(calls_[0].snkstate, 4);
    EXPECT_EQ(calls_[0].snkidx, 1);
    ExpectClean();
  }
}

// The new path of a one-segment arrow takes the source marks (0x02, 0x04,
// 0x20) and the sink marks (0x08, 0x10, 0x40) of the old one beside the
// label bits (0x01, 0x80) the router gave it.
TEST_F(RerouteTest, OneSegmentLinkTakesOverBothEndsMarks) {
  struct Case {
    const char* name;
    int x1, x2, o1, o2, a1, a2;
    BYTE old, want;
  };
  const Case cases[] = {
      {"box to right border", 200, 1015, 5, 5000, 0, -1, 0x5E, 0xDF},
      {"left border to box", 20, 400, 5000, 3, -1, 1, 0x3E, 0xBF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Page(kMethIdef0);
    Box(100, 100, 200, 160);
    Box(400, 100, 500, 160);
    const int l = AddH(-1, 130, c.x1, c.x2, c.o1, c.o2, c.a1, c.a2, c.old);
    Sort();
    Entry(l, c.a1, c.a2, c.x1, 130, c.x2, 130);
    Double([&](const RouteCall& r) {
      mk_hseg(140, c.x1, c.x2, 0, 0, r.link, -1);
      sHseg& s = page()->hsegs[g_newidx];
      s.src_conn = c.o1, s.snk_conn = c.o2, s.src_actid = c.a1, s.snk_actid = c.a2;
      s.labd = 0x81;
      return r.link;
    });
    Reroute();
    ASSERT_NE(HOf(l), nullptr);
    EXPECT_EQ(HOf(l)->y, 140);
    EXPECT_EQ(Labd(l), c.want);
    ExpectClean(true);
  }
}

// Two branches leave the point (300, 130) of one network; the first
// re-routed one starts at (290, 130) now, and the second follows it there.
// As during a move, nothing is joined meanwhile.
TEST_F(RerouteTest, LinksThatMetAtABranchPointStillMeet) {
  s_noheal = 1;
  const int trunk = AddH(-1, 130, 200, 300, 5, -1, 0, -1);
  const int a = AddH(-1, 130, 300, 400, -1, 3, -1, 1);
  const int b = AddV(-1, 300, 130, 330, -1, 0);
  AddH(b, 330, 300, 400, 0, 3, -1, 2);
  const int net = page()->links[trunk].net;
  page()->links[a].net = page()->links[b].net = net;
  Sort();
  Entry(a, -1, 1, 300, 130, 400, 130);
  Entry(b, -1, 2, 300, 130, 400, 330);
  Double([&](const RouteCall& r) {
    if (r.link == b) {
      // The trunk gets shorter by 10 and b starts at its new end.
      for (int i = 0; i < page()->nhsegs; ++i)
        if (page()->hsegs[i].lnk == trunk) page()->hsegs[i].x2 = 290;
      mk_vseg(290, 130, 330, 0, 0, b, -1);
      page()->vsegs[g_newidx].src_conn = -1;
      mk_hseg(330, 290, 400, 0, 0, b, -1);
      sHseg& h = page()->hsegs[g_newidx];
      h.snk_conn = 3, h.snk_actid = 2;
    } else {
      mk_hseg(130, r.sx, 400, 0, 0, a, -1);
      sHseg& h = page()->hsegs[g_newidx];
      h.src_conn = -1, h.snk_conn = 3, h.snk_actid = 1;
    }
    return r.link;
  });
  Reroute();
  ASSERT_EQ(calls_.size(), 2u);
  EXPECT_EQ(calls_[0].link, b);
  EXPECT_EQ(calls_[1].link, a);
  EXPECT_EQ(calls_[1].sx, 290);
  EXPECT_EQ(calls_[1].sy, 130);
  s_noheal = 0;
  ExpectClean();
}

TEST_F(RerouteTest, SpreadingRepaintsTheRedrawRectangleGrownByThree) {
  const int l = AddH(-1, 130, 200, 400, 5, 3, 0, 1);
  (void)l;
  Sort();
  ASSERT_EQ(pm::procdata::CheckSegmentTables(page()), "");
  window_.ClearLog();
  Reroute(0, 1);
  const std::string grown = "InvalidateRect " + std::to_string(g_ir.left - 3) + "," +
                            std::to_string(g_ir.top - 3) + "," + std::to_string(g_ir.right + 3) +
                            "," + std::to_string(g_ir.bottom + 3) + " erase";
  int found = 0;
  for (const std::string& line : window_.Log()) found += line == grown;
  EXPECT_GE(found, 1) << grown;
  ExpectClean();
}

TEST_F(RerouteTest, RowAndColumnBoxStates) {
  // Row 130: box 0 -> box 1 and a stub of the same network from box 0;
  // row 330: a segment of the network between two junction ends; column
  // 300 one end at box 2.
  const int one = AddH(-1, 130, 200, 400, 5, 3, 0, 1);
  const int same = AddH(-1, 330, 250, 300, -1, -1);
  const int down = AddV(-1, 300, 200, 300, -1, 4, -1, 2);
  const int net = page()->links[one].net;
  page()->links[same].net = page()->links[down].net = net;
  Sort();
  auto hseg = [&](int y) {
    for (int i = 0; i < page()->nhsegs; ++i)
      if (page()->hsegs[i].y == y) return i;
    return -1;
  };
  EXPECT_EQ(hseg_row_box_state(hseg(130)), 2);
  EXPECT_EQ(hseg_row_box_state(hseg(330)), 0);
  EXPECT_EQ(vseg_column_box_state(0), 1);
  EXPECT_EQ(link_segment_count(page(), one), 1);

  // The row moves from 330 to 340: the entries of the network on 330 follow.
  Entry(same, -1, -1, 250, 330, 300, 330);
  Entry(one, 0, 1, 200, 130, 400, 130);
  page()->hsegs[hseg(330)].y = 340;
  update_lkstk_row(page(), hseg(340), 330);
  EXPECT_EQ(g_lkstk[0].y1, 340);
  EXPECT_EQ(g_lkstk[0].y2, 340);
  EXPECT_EQ(g_lkstk[1].y1, 130);
  g_lkstkcnt = 0;
}

// A box drawn onto an arrow's path, a box moved onto it and a box resized
// over it: the arrows the box now touches are stacked and routed anew with
// the router itself; each new path is clear of every box, and an arrow the
// box does not touch keeps its path.
TEST_F(RerouteTest, BoxPutOntoAnArrowsPathReroutesTheArrowsItTouches) {
  struct Edit {
    const char* what;
    int before[4];  // the fifth box before the edit; left -1: drawn new
    int after[4];
  };
  const Edit edits[] = {
      {"drawn", {-1, 0, 0, 0}, {350, 100, 450, 160}},
      {"moved", {350, 250, 450, 310}, {330, 110, 430, 170}},
      {"resized", {350, 170, 450, 230}, {350, 90, 450, 230}},
  };
  for (const Edit& e : edits) {
    SCOPED_TRACE(e.what);
    Page(kMethDfd);
    g_xborder = 1015;
    g_yborder = 615;
    Box(100, 100, 200, 160);  // 0
    Box(600, 100, 700, 160);  // 1
    Box(100, 400, 200, 460);  // 2
    Box(600, 400, 700, 460);  // 3
    if (e.before[0] >= 0) Box(e.before[0], e.before[1], e.before[2], e.before[3]);
    // Two straight arrows, one along the row the box comes onto.
    g_relink = -1;
    const int on_path = route_arrow(nullptr, 0, 0, 5, 1, 0, 3, 200, 130, 600, 130, 1, 0);
    heal_segs(nullptr);
    Sort();
    g_relink = -1;
    const int apart = route_arrow(nullptr, 2, 0, 5, 3, 0, 3, 200, 430, 600, 430, 1, 0);
    heal_segs(nullptr);
    Sort();
    ASSERT_GE(on_path, 0);
    ASSERT_GE(apart, 0);
    const std::vector<SegRow> apart_before = Segs(apart);
    const int box = e.before[0] >= 0 ? 4 : Box(e.after[0], e.after[1], e.after[2], e.after[3]);
    MoveBox(box, e.after[0], e.after[1], e.after[2], e.after[3]);
    // The links with a piece inside the box grown by 5 are the ones it
    // touches.
    const int* r = page()->dabs[box].rect;
    std::vector<int> touched;
    for (const SegRow& s : Segs()) {
      const bool h = s.dir == 'H';
      const int lo = std::min(s.e1, s.e2), hi = std::max(s.e1, s.e2);
      const bool in =
          h ? r[1] - 5 <= s.fixed && s.fixed <= r[3] + 5 && lo <= r[2] + 5 && r[0] - 5 <= hi
            : r[0] - 5 <= s.fixed && s.fixed <= r[2] + 5 && lo <= r[3] + 5 && r[1] - 5 <= hi;
      if (!in) continue;
      for (int l : {on_path, apart}) {
        const std::vector<SegRow> mine = Segs(l);
        if (std::find(mine.begin(), mine.end(), s) != mine.end() &&
            std::find(touched.begin(), touched.end(), l) == touched.end())
          touched.push_back(l);
      }
    }
    ASSERT_EQ(touched, std::vector<int>{on_path});
    Push(on_path);
    Reroute();
    ExpectClean();
    // The new path: from box 0's right side into box 1's left side, clear
    // of every box; the other arrow as it was.
    const std::vector<SegRow> path = Segs(on_path);
    ASSERT_GT(path.size(), 1u);
    for (const SegRow& s : path) {
      const bool h = s.dir == 'H';
      const int lo = std::min(s.e1, s.e2), hi = std::max(s.e1, s.e2);
      for (int b = 0; b < page()->dabslots; ++b) {
        const int* q = page()->dabs[b].rect;
        if (!page()->dabs[b].inuse) continue;
        const bool inside = h ? q[1] < s.fixed && s.fixed < q[3] && lo < q[2] && q[0] < hi
                              : q[0] < s.fixed && s.fixed < q[2] && lo < q[3] && q[1] < hi;
        EXPECT_FALSE(inside) << s << " inside box " << b;
      }
    }
    EXPECT_EQ(Segs(apart), apart_before);
  }
}

}  // namespace
}  // namespace pm::test
