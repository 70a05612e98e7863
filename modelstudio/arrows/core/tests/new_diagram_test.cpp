// The first content of a new diagram: the staircase of boxes, border arrows
// carried from the parent box, and the one-box DFD decomposition's context.
#include "modelstudio/arrows/core/new_diagram.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "modelstudio/arrows/core/model_edits.h"
#include "modelstudio/diagramwin/core/tests/decomposition_fixture.h"
#include "procdata/geometry/segstore.h"

namespace pm::test {
namespace {

using Rect = std::vector<int>;

class NewDiagramTest : public DecompositionTest {
 protected:
  NewDiagramTest() { pm::arrows::SetModelEditHost(&explorer_); }
  ~NewDiagramTest() override { pm::arrows::SetModelEditHost(nullptr); }
  // The explorer: records each diagram added to it.
  struct RecordingExplorer : pm::arrows::NoModelEditHost {
    explicit RecordingExplorer(NewDiagramTest* t) : test(t) {}
    NewDiagramTest* test;
    void addExplorerDiagram(sModel* m, int d) override { test->added_.emplace_back(m, d); }
  } explorer_{this};

  static Rect BoxRect(const sPage* p, int i) {
    const int* r = p->dabs[i].rect;
    return {r[0], r[1], r[2], r[3]};
  }
  static std::vector<SegRow> SegsOf(const sPage* p) {
    std::vector<SegRow> out;
    for (int i = 0; i < p->nhsegs; ++i) {
      const sHseg& s = p->hsegs[i];
      out.push_back(
          {'H', s.y, s.x1, s.x2, s.src_conn, s.snk_conn, s.src_actid, s.snk_actid, s.labd & 0x60});
    }
    for (int i = 0; i < p->nvsegs; ++i) {
      const sVseg& s = p->vsegs[i];
      out.push_back(
          {'V', s.x, s.y1, s.y2, s.src_conn, s.snk_conn, s.src_actid, s.snk_actid, s.labd & 0x60});
    }
    return Sorted(out);
  }
  template <typename F>
  static void EachSeg(const sPage* p, F f) {
    for (int i = 0; i < p->nhsegs; ++i) f(p->hsegs[i].labd, p->hsegs[i].lnk);
    for (int i = 0; i < p->nvsegs; ++i) f(p->vsegs[i].labd, p->vsegs[i].lnk);
  }
  int NetIcom(const sPage* p, int link) const { return p->nets[p->links[link].net].icom; }
  // The decomposition of the parent box, made current, as the window's
  // creation handler calls the routine.
  void Decompose(BYTE meth, int box, int count) {
    Child(meth, box);
    OnChild();
    gp_pww = &ww_;
    g_newdiagboxes = count;
    init_new_diagram(count);
  }

  std::vector<std::pair<sModel*, int>> added_;
};

TEST_F(NewDiagramTest, BoxesFormAStaircaseSizedByThePageAndTheCount) {
  struct Case {
    int count;
    Rect first, last;
  } cases[] = {
      {3, {160, 100, 320, 200}, {630, 380, 790, 480}},
      {5, {120, 60, 240, 120}, {760, 440, 880, 500}},
      {6, {90, 70, 180, 140}, {765, 470, 855, 540}},  // one more cell of height
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    Renew();
    NewPage(kMethDfd);
    page()->xcells = 200;
    page()->ycells = 120;
    init_new_diagram(c.count);
    ASSERT_EQ(page()->ndabs, c.count);
    EXPECT_EQ(BoxRect(page(), 0), c.first);
    EXPECT_EQ(BoxRect(page(), c.count - 1), c.last);
    if (c.count == 3) {
      EXPECT_EQ(BoxRect(page(), 1), Rect({395, 240, 555, 340}));
    }
    // Each box shows a new activity, linked to the one made before it.
    for (int i = 0; i < c.count; ++i) {
      const sDab& b = page()->dabs[i];
      EXPECT_EQ(b.inuse, 1);
      EXPECT_EQ(b.txtclr, 255);
      EXPECT_EQ(m_->acts[b.actid].num, i == 0 ? -1 : page()->dabs[i - 1].actid);
    }
  }
}

// A decomposition of two or three boxes: every box is a plain box as the
// first one is, not the picture style of the slots the box array grew by.
TEST_F(NewDiagramTest, EveryBoxOfANewDecompositionIsAPlainBox) {
  for (BYTE meth : {kMethIdef0, kMethDfd}) {
    for (int count : {2, 3}) {
      SCOPED_TRACE(testing::Message() << "methodology " << int(meth) << ", " << count << " boxes");
      Parent(meth);
      Decompose(meth, 0, count);
      const sPage* c = ChildPage();
      ASSERT_EQ(c->ndabs, count);
      for (int i = 0; i < count; ++i) {
        EXPECT_EQ(c->dabs[i].drawstyle, 0) << "box " << i;
        EXPECT_EQ(c->dabs[i].bmpjust, 0) << "box " << i;
      }
      Detach();
    }
  }
}

TEST_F(NewDiagramTest, ATopLevelIdef0DiagramGetsItsTopActivityAndNoArrows) {
  NewPage(kMethIdef0);
  init_new_diagram(1);
  ASSERT_EQ(page()->ndabs, 1);
  EXPECT_EQ(BoxRect(page(), 0), Rect({340, 210, 680, 420}));  // 209 x 129 cells
  const int a = page()->dabs[0].actid;
  EXPECT_EQ(m_->dgrs[0].actid, a);
  // The top activity has no parent: the model file reader refuses chains of
  // parents that run in a circle.
  EXPECT_EQ(m_->acts[a].orig, -1);
  EXPECT_EQ(page()->nhsegs + page()->nvsegs, 0);
  ASSERT_EQ(added_.size(), 1u);
  EXPECT_EQ(added_[0], std::make_pair(m_, 0));
}

TEST_F(NewDiagramTest, Idef3BoxesAreNumberedFromTheUnitOfWorkCounterWithoutBorderArrows) {
  Parent(kMethIdef3);
  const int P = Box(400, 200, 560, 320);
  OnParent();
  Seg(true, -1, 240, 20, 400, 5000, 1, -1, P);
  SortCurrent();
  m_->nextuow = 7;
  Decompose(kMethIdef3, P, 2);
  const sPage* c = ChildPage();
  ASSERT_EQ(c->ndabs, 2);
  EXPECT_EQ(c->dabs[0].boxnum, 7);
  EXPECT_EQ(c->dabs[1].boxnum, 8);
  EXPECT_GE(m_->nextuow, 9);
  EXPECT_EQ(m_->acts[c->dabs[0].actid].orig, P);
  EXPECT_EQ(c->nhsegs + c->nvsegs, 0);
  ASSERT_EQ(added_.size(), 1u);
  EXPECT_EQ(added_[0].second, child_);
}

class BorderArrowTest : public NewDiagramTest {
 protected:
  // Parent box P (400, 200, 560, 320) with a named input at y 240 (A), an
  // unnamed one at y 280, an output at y 260 (O), a control at x 480 (C),
  // a mechanism entering from below at x 440 (M) and a call arrow leaving
  // downward at x 520 (K).
  void BuildParent() {
    Parent(kMethIdef0);
    P_ = Box(400, 200, 560, 320);
    a_ = Icom("A");
    const int o = Icom("O"), c = Icom("C"), mech = Icom("M"), k = Icom("K");
    OnParent();
    Named(Seg(true, -1, 240, 20, 400, 5000, 1, -1, P_), a_);
    unnamed_ = Seg(true, -1, 280, 20, 400, 5000, 1, -1, P_);
    Named(Seg(true, -1, 260, 560, 1015, 1, 5000, P_, -1), o);
    Named(Seg(false, -1, 480, 20, 200, 5000, 1, -1, P_), c);
    Named(Seg(false, -1, 440, 615, 320, 5000, 1, -1, P_), mech);
    Named(Seg(false, -1, 520, 320, 615, 5000, 5000, P_, -1, 0x40), k);
    SortCurrent();
    page()->zoom = 80;
    m_->dgrs[0].inuse = kDiagInUse;
  }
  int P_ = -1, a_ = -1, unnamed_ = -1;
};

TEST_F(BorderArrowTest, ParentArrowsBecomeBorderArrowsOnTheMatchingBorders) {
  BuildParent();
  const BYTE arrtyp = g_arrtyp = 0x30;
  Decompose(kMethIdef0, P_, 3);
  const sPage* c = ChildPage();
  // 209 x 129 cells, three boxes: layout area (180, 100) to (850, 500).
  EXPECT_EQ(SegsOf(c), Sorted({
                           H(235, 20, 110, 5000, 5000, -1, -1, 0x20),    // A
                           H(365, 20, 110, 5000, 5000, -1, -1, 0x20),    // unnamed
                           H(300, 925, 1015, 5000, 5000, -1, -1, 0x40),  // O
                           V(515, 20, 70, 5000, 5000, -1, -1, 0x20),     // C
                           V(345, 615, 565, 5000, 5000, -1, -1, 0x20),   // M
                       }));
  EXPECT_EQ(pm::procdata::CheckSegmentTables(c), "");
  // Nets carry the parent's ICOMs, label on the one segment.
  for (int i = 0; i < c->nhsegs; ++i) {
    const sNet& n = c->nets[c->links[c->hsegs[i].lnk].net];
    EXPECT_EQ(n.labflags, 1);
    EXPECT_EQ(n.netflags, 0);
    EXPECT_EQ(n.pnet, c->links[c->hsegs[i].lnk].net);
    if (c->hsegs[i].y == 235) {
      EXPECT_EQ(n.icom, a_);
    }
  }
  for (int i = 0; i < c->nvsegs; ++i) EXPECT_EQ(c->nets[c->links[c->vsegs[i].lnk].net].labflags, 2);
  // No tunnel style survives; every segment has its label bit.
  EachSeg(c, [](BYTE labd, int) {
    EXPECT_EQ(labd & 0x1E, 0);
    EXPECT_EQ(labd & 1, 1);
  });
  // The unnamed parent arrow got an ICOM shared with its border arrow, and
  // the parent is marked for redrawing.
  const int shared = NetIcom(page(), unnamed_);
  ASSERT_GE(shared, 0);
  EXPECT_STREQ(m_->icoms[shared].name, ("Unnamed Arrow / " + std::to_string(shared)).c_str());
  int child_link = -1;
  for (int i = 0; i < c->nhsegs; ++i)
    if (c->hsegs[i].y == 365) child_link = c->hsegs[i].lnk;
  EXPECT_EQ(NetIcom(c, child_link), shared);
  EXPECT_NE(m_->dgrs[0].inuse & kDiagDrawingChanged, 0);
  for (int i = 0; i < page()->nhsegs; ++i)
    if (page()->hsegs[i].lnk == unnamed_) {
      EXPECT_EQ(page()->hsegs[i].labd & 1, 1);
    }
  // The parent's scale, the editor state put back, the explorer told.
  EXPECT_EQ(c->zoom, 80);
  EXPECT_EQ(cww_.zoom, 80);
  EXPECT_EQ(g_arrtyp, arrtyp);
  EXPECT_EQ(g_more, 0);
  EXPECT_EQ(g_supupdateflg, 0);
  EXPECT_EQ(g_pww, nullptr);
  EXPECT_EQ(g_cww, &cww_);
  ASSERT_EQ(added_.size(), 1u);
  EXPECT_EQ(added_[0].second, child_);
}

// A structure of many children: the staircase keeps its shape, but where
// its boxes would come out smaller than the box tool draws one (60 x 40)
// they get 100 x 60 and the page grows to hold them, the border arrows on
// its new border, outside every box.
TEST_F(BorderArrowTest, ManyBoxesKeepTheSmallestBoxSizeOnAPageThatGrows) {
  for (int count : {12, 58, 200}) {
    SCOPED_TRACE(count);
    BuildParent();
    Decompose(kMethIdef0, P_, count);
    const sPage* c = ChildPage();
    ASSERT_EQ(c->ndabs, count);
    EXPECT_GT(c->xcells, 209) << "the page grew";
    EXPECT_EQ(c->xcells, (c->aawdt + 9) / 5);
    EXPECT_EQ(c->ycells, (c->aahgt + 9) / 5);
    EXPECT_EQ(g_xborder, c->xcells * 5 - 30);
    EXPECT_EQ(g_yborder, c->ycells * 5 - 30);
    const int w = c->dabs[0].rect[2] - c->dabs[0].rect[0];
    const int h = c->dabs[0].rect[3] - c->dabs[0].rect[1];
    EXPECT_EQ(w, 100);
    EXPECT_EQ(h, 60);
    for (int i = 0; i < count; ++i) {
      const int* r = c->dabs[i].rect;
      ASSERT_EQ(r[2] - r[0], w) << "box " << i;
      ASSERT_EQ(r[3] - r[1], h) << "box " << i;
      // A staircase: each box right of and below the one before, apart.
      if (i > 0) {
        ASSERT_GT(r[0], c->dabs[i - 1].rect[2]) << "box " << i;
        ASSERT_GE(r[1], c->dabs[i - 1].rect[3]) << "box " << i;
      }
      // Inside the border, with the margin of a box size, as the first box.
      ASSERT_LE(r[2] + w, g_xborder) << "box " << i;
      ASSERT_LE(r[3] + h, g_yborder) << "box " << i;
    }
    EXPECT_EQ(c->dabs[0].rect[0], w);
    EXPECT_EQ(c->dabs[0].rect[1], h);
    // The parent's five arrows on the borders, none through a box.
    std::vector<SegRow> segs = SegsOf(c);
    ASSERT_EQ(segs.size(), 5u);
    for (int i = 0; i < c->nhsegs; ++i) {
      const sHseg& s = c->hsegs[i];
      EXPECT_TRUE(s.x1 == 20 || s.x2 == 20 || s.x1 == g_xborder || s.x2 == g_xborder);
      for (int b = 0; b < count; ++b) {
        const int* r = c->dabs[b].rect;
        ASSERT_FALSE(s.y > r[1] && s.y < r[3] && std::max(s.x1, s.x2) > r[0] &&
                     std::min(s.x1, s.x2) < r[2])
            << "segment at y " << s.y << " through box " << b;
      }
    }
    for (int i = 0; i < c->nvsegs; ++i) {
      const sVseg& s = c->vsegs[i];
      EXPECT_TRUE(s.y1 == 20 || s.y2 == 20 || s.y1 == g_yborder || s.y2 == g_yborder);
      for (int b = 0; b < count; ++b) {
        const int* r = c->dabs[b].rect;
        ASSERT_FALSE(s.x > r[0] && s.x < r[2] && std::max(s.y1, s.y2) > r[1] &&
                     std::min(s.y1, s.y2) < r[3])
            << "segment at x " << s.x << " through box " << b;
      }
    }
    EXPECT_EQ(pm::procdata::CheckSegmentTables(c), "");
    Detach();
  }
}

TEST_F(BorderArrowTest, TwoInputsAtOneHeightGiveTwoBorderArrowsAtOneY) {
  BuildParent();
  OnParent();
  Named(Seg(true, -1, 240, 300, 400, 5000, 1, -1, P_), Icom("B"));
  SortCurrent();
  Decompose(kMethIdef0, P_, 3);
  int at = 0;
  for (int i = 0; i < ChildPage()->nhsegs; ++i)
    if (ChildPage()->hsegs[i].y == 235) ++at;
  EXPECT_EQ(at, 2);
}

TEST_F(NewDiagramTest, AOneBoxDfdDecompositionShowsTheParentsStoresWithTheirArrows) {
  Parent(kMethDfd);
  const int P = Box(400, 200, 560, 320);
  const int D = Box(100, 240, 160, 280);
  m_->acts[D].kind = 1;
  page()->ndabs = 1;  // the data store lies after the activity boxes
  OnParent();
  const int orders = Icom("Orders");
  const int store_link = Seg(true, -1, 260, 160, 400, 1, 1, D, P);
  Named(store_link, orders);
  Named(Seg(true, -1, 300, 20, 400, 5000, 1, -1, P), Icom("In"));
  SortCurrent();
  g_extype = 1;
  Decompose(kMethDfd, P, 1);
  const sPage* c = ChildPage();
  EXPECT_EQ(BoxRect(c, 0), Rect({400, 200, 560, 320}));
  const int one = c->dabs[0].actid;
  int store = -1;
  for (int i = c->ndabs; i < c->dabslots; ++i)
    if (c->dabs[i].inuse) store = i;
  ASSERT_GE(store, 1);
  const int copy = c->dabs[store].actid;
  EXPECT_EQ(BoxRect(c, store), Rect({100, 240, 160, 280}));
  EXPECT_EQ(m_->acts[copy].kind, 1);
  EXPECT_EQ(m_->acts[copy].orig, D);
  // One-box layout counts as four boxes: area (130, 90) to (260, 180).
  EXPECT_EQ(SegsOf(c), Sorted({
                           H(260, 160, 400, 1, 1, copy, one, 0),
                           H(165, 20, 85, 5000, 5000, -1, -1, 0x20),
                       }));
  EXPECT_EQ(NetIcom(c, store_link), orders);
  EXPECT_EQ(pm::procdata::CheckSegmentTables(c), "");
  EachSeg(c, [](BYTE labd, int) { EXPECT_EQ(labd & 0x1E, 0); });
  // On the parent the arrow is tunnel-marked at the parent box, and no
  // temporary mark is left anywhere.
  for (int i = 0; i < page()->nhsegs; ++i) {
    const sHseg& s = page()->hsegs[i];
    EXPECT_EQ(s.live, 1);
    if (s.lnk == store_link) {
      EXPECT_EQ(s.labd & 0x10, 0x10);
    }
  }
  for (int i = 0; i < page()->dabslots; ++i)
    if (page()->dabs[i].inuse) {
      EXPECT_EQ(page()->dabs[i].inuse, 1);
    }
  for (int i = 0; i < page()->linkslots; ++i) EXPECT_EQ(page()->links[i].inuse & 0x80, 0);
  for (int i = 0; i < page()->netslots; ++i) EXPECT_EQ(page()->nets[i].inuse & 0x80, 0);
}

}  // namespace
}  // namespace pm::test
