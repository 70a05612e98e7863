/*
 * Builds small trees by hand, runs the layout on them and compares exact rectangles. The first
 * half drives CBaseNodeTree::Layout through a subclass with fixed box sizes, so the expected
 * numbers depend on the spacing rules and, for stacked boxes, on the height of one known text. The
 * second half calls layout_node_tree on an organization chart with a single empty box and looks at
 * what it derives from the box: page frame, borders and scroll limits. Borders and scroll limits
 * are globals, so tests there set a known value first when they check that one is left alone.
 */
#include "modelstudio/diagramkinds/core/node_tree.h"

#include <map>
#include <utility>

#include "modelstudio/diagramkinds/core/tests/chart_fixture.h"

namespace pm::test {
namespace {

// Boxes of given sizes; stacked boxes show the text "Item".
class FixedTree : public CBaseNodeTree {
 public:
  // Maps a box index to its width and height; a box that is not in the map is 30 by 20.
  FixedTree(_sCww* ww, std::map<int, std::pair<int, int>> sizes)
      : CBaseNodeTree(ww), sizes_(std::move(sizes)) {}
  BOOL IsValidNode(long) override { return TRUE; }
  void GetNodeTexts(long, char** primary, char** secondary) override {
    *primary = nullptr;
    *secondary = nullptr;
  }
  char* GetStackedText(long) override { return pm::procdata::DupText("Item"); }
  char* ReleasePrimaryText(char* p) override { return p; }
  // Leaves the size as a rectangle at the origin. Layout reads it from there and then writes the
  // final position into the same four numbers.
  void MeasureNode(char*, char*, long box, BOOL) override {
    const auto [w, h] = sizes_.count(box) ? sizes_.at(box) : std::pair{30, 20};
    sNbox& b = m_pNtree->boxes[box];
    b.rect[0] = b.rect[1] = 0;
    b.rect[2] = w;
    b.rect[3] = h;
  }
  void GetNodeColors(long, BYTE*, BYTE*, BYTE*) override {}

 private:
  std::map<int, std::pair<int, int>> sizes_;
};

struct Rect {
  int l, t, r, b;
  bool operator==(const Rect&) const = default;
};
// Lets gtest print a failing rectangle as numbers. It has to stay in the namespace of Rect to be
// found by argument-dependent lookup.
std::ostream& operator<<(std::ostream& os, const Rect& r) {
  return os << "(" << r.l << "," << r.t << "," << r.r << "," << r.b << ")";
}

class NodeTreeLayoutTest : public ChartTest {
 protected:
  NodeTreeLayoutTest() : model_(kMethOrgChart), d_(model_.TreeDiagram(-1, kMethOrgChart)) {
    sNtree* t = Tree();
    // Deeper than the trees built here, so the level limit does not cut rows unless a test lowers
    // it.
    t->numlevels = 99;
    t->orthogonal = 1;
  }
  sNtree* Tree() const { return model_.Tree(d_); }
  _sCww* Ww() const { return model_.Ww(d_); }

  // Rows of boxes given by their parents (row 0: -1).
  void Build(const std::vector<std::vector<int>>& rows) {
    // Numbers the boxes row by row from the left, and the given parents refer to these numbers.
    // {{-1}, {0, 0}, {1, 1, 2, 2}} makes 7 boxes, with row 1 starting at box 1 and row 2 at box 3.
    sNtree* t = Tree();
    int n = 0;
    for (const auto& r : rows) n += static_cast<int>(r.size());
    // A test may build twice on one tree, so the earlier arrays are released before the pointers
    // are replaced.
    farzfree(t->boxes);
    farzfree(t->rows);
    // Zeroed memory matters: fields that Build does not fill, such as rect and hasparent, start at
    // 0 on each build.
    t->boxes = static_cast<sNbox*>(farzcalloc(n, sizeof(sNbox)));
    t->rows = static_cast<sNrow*>(farzcalloc(rows.size(), sizeof(sNrow)));
    t->boxslots = t->nboxes = n;
    t->rowslots = t->nrows = static_cast<int>(rows.size());
    int b = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
      t->rows[r].firstbox = b;
      t->rows[r].nrowboxes = static_cast<int>(rows[r].size());
      for (int p : rows[r]) t->boxes[b++].parent = p;
    }
  }
  Rect At(int b) const {
    const int* r = Tree()->boxes[b].rect;
    return {r[0], r[1], r[2], r[3]};
  }
  // Returns what Layout returns, which is the right edge of the tree, or 0 when nothing was
  // placed.
  int Lay(std::map<int, std::pair<int, int>> sizes) {
    FixedTree tree(Ww(), std::move(sizes));
    return tree.Layout();
  }

  // Must be declared before d_, whose initializer calls TreeDiagram on it.
  ChartModel model_;
  int d_;
};

TEST_F(NodeTreeLayoutTest, RootCentredOverTwoChildrenTenApart) {
  Build({{-1}, {0, 0}});
  // The children fill 30 + 10 + 30 = 70 from the margin at 20, so the tree ends at 90 with its
  // centre at 55. The root, 40 wide, therefore runs from 35 to 75. Row 1 starts 50 below the
  // root's bottom of 40.
  EXPECT_EQ(Lay({{0, {40, 20}}, {1, {30, 20}}, {2, {30, 20}}}), 90);
  EXPECT_EQ(At(0), (Rect{35, 20, 75, 40}));
  EXPECT_EQ(At(1), (Rect{20, 90, 50, 110}));
  EXPECT_EQ(At(2), (Rect{60, 90, 90, 110}));
  // After the layout hasparent is 1 on the root and 0 on its child, so it must not be read as a
  // test for a parent index.
  EXPECT_EQ(Tree()->boxes[0].hasparent, 1);
  EXPECT_EQ(Tree()->boxes[1].hasparent, 0);
}

TEST_F(NodeTreeLayoutTest, RootAloneStandsAtTheMargin) {
  Build({{-1}});
  EXPECT_EQ(Lay({{0, {40, 25}}}), 60);
  EXPECT_EQ(At(0), (Rect{20, 20, 60, 45}));
}

TEST_F(NodeTreeLayoutTest, ParentWiderThanChildrenMovesThemUnderIt) {
  Build({{-1}, {0, 0}});
  Lay({{0, {200, 20}}, {1, {30, 20}}, {2, {30, 20}}});
  // The wide root takes the margin itself. Starting at the margin too, the children would begin at
  // 20; being centred puts them 65 further right.
  EXPECT_EQ(At(0), (Rect{20, 20, 220, 40}));
  // The span 70 wide centred under the centre 120.
  EXPECT_EQ(At(1), (Rect{85, 90, 115, 110}));
  EXPECT_EQ(At(2), (Rect{125, 90, 155, 110}));
}

TEST_F(NodeTreeLayoutTest, SiblingGroupsStandFifteenApartSiblingsTen) {
  Build({{-1}, {0, 0}, {1, 1, 2, 2}});
  Lay({});
  const sNtree* t = Tree();
  // Covers the neighbours 3-4, 4-5 and 5-6 of the last row. The middle pair has different parents,
  // 1 and 2, and needs the larger gap.
  for (int b = 4; b < 7; ++b) {
    SCOPED_TRACE(b);
    const int gap = t->boxes[b].rect[0] - t->boxes[b - 1].rect[2];
    // A lower bound, because centring parents over children may push boxes further apart than the
    // minimum.
    EXPECT_GE(gap, t->boxes[b].parent == t->boxes[b - 1].parent ? 10 : 15);
  }
  // Each parent over its own children.
  for (int p : {1, 2}) {
    SCOPED_TRACE(p);
    const int first = p == 1 ? 3 : 5;
    // The sum of the outer edges is twice the centre of the pair. Halving the difference
    // afterwards lets an odd sum be off by one without failing.
    const int span = t->boxes[first].rect[0] + t->boxes[first + 1].rect[2];
    EXPECT_EQ((span - t->boxes[p].rect[0] - t->boxes[p].rect[2]) / 2, 0);
  }
}

struct StyleCase {
  const char* name;
  BYTE style;
  // Just r and b are compared, as width and height; the zeros in l and t say nothing about
  // positions.
  std::vector<Rect> expected;
};

class BoxStyleTest : public NodeTreeLayoutTest, public ::testing::WithParamInterface<StyleCase> {};

TEST_P(BoxStyleTest, WidthsAndHeightsAreSharedAsTheStyleSays) {
  Tree()->boxwdtpref = GetParam().style;
  Build({{-1}, {0, 0}});
  Lay({{0, {40, 20}}, {1, {30, 20}}, {2, {50, 25}}});
  for (std::size_t b = 0; b < GetParam().expected.size(); ++b) {
    SCOPED_TRACE(b);
    const Rect r = At(static_cast<int>(b));
    EXPECT_EQ(r.r - r.l, GetParam().expected[b].r);
    EXPECT_EQ(r.b - r.t, GetParam().expected[b].b);
  }
}

// The measured sizes are 40x20, 30x20 and 50x25. Even style 0 shares the height within a row, so
// box 1 becomes 25 high while keeping its width of 30. Style 1 shares the width within the row as
// well, and style 2 gives the whole tree the largest width and height.
INSTANTIATE_TEST_SUITE_P(
    Styles, BoxStyleTest,
    ::testing::Values(StyleCase{"Fit", 0, {{0, 0, 40, 20}, {0, 0, 30, 25}, {0, 0, 50, 25}}},
                      StyleCase{"PerRow", 1, {{0, 0, 40, 20}, {0, 0, 50, 25}, {0, 0, 50, 25}}},
                      StyleCase{"AllOne", 2, {{0, 0, 50, 25}, {0, 0, 50, 25}, {0, 0, 50, 25}}}),
    [](const auto& info) { return std::string(info.param.name); });

// With slanted lines, a child far to the side would get a very flat line, and its row is moved
// down to make up for it. With orthogonal set, the distance has no effect.
TEST_F(NodeTreeLayoutTest, DiagonalLinesLowerRowsBelowAFarChild) {
  for (BYTE orthogonal : {0, 1}) {
    SCOPED_TRACE(orthogonal);
    Tree()->orthogonal = orthogonal;
    // Built anew in each round, so the second layout does not start from the rectangles of the
    // first.
    Build({{-1}, {0, 0}, {2}});
    Lay({{0, {40, 20}}, {1, {1000, 20}}, {2, {30, 20}}, {3, {30, 20}}});
    // Box 2's centre stands 505 right of the root's: 505 / 20 - 20 = 5.
    EXPECT_EQ((At(2).l + At(2).r) / 2 - (At(0).l + At(0).r) / 2, 505);
    const int lowered = orthogonal ? 0 : 5;
    EXPECT_EQ(At(1).t, 90 + lowered);
    // Row 2 is lowered by the same 5 and not by more: box 3 stands right below box 2, so it adds
    // nothing of its own and just follows the row above.
    EXPECT_EQ(At(3).t, 160 + lowered);
  }
}

TEST_F(NodeTreeLayoutTest, StackedLastLevelHangsUnderItsParent) {
  Tree()->bulletlast = 1;
  // Stacking applies to the row at the level limit, here the third, so this number has to match
  // the depth of the tree built below.
  Tree()->numlevels = 3;
  Build({{-1}, {0, 0}, {1, 1, 2}});
  Lay({{0, {40, 20}}, {1, {60, 20}}, {2, {30, 20}}, {3, {20, 20}}, {4, {20, 20}}, {5, {20, 20}}});
  const Rect p = At(1), q = At(2);
  // "Item" on the measuring context: one line of 16, plus the fudge of 1.
  EXPECT_EQ(At(3), (Rect{p.l + 15, p.b + 10, p.r, p.b + 27}));
  // The second item starts 5 below the first: 10 + 17 + 5 = 32, and 32 + 17 = 49. The height of 20
  // given for it in the map plays no part, since the text decides. Items of another parent start
  // again at 10.
  EXPECT_EQ(At(4), (Rect{p.l + 15, p.b + 32, p.r, p.b + 49}));
  EXPECT_EQ(At(5), (Rect{q.l + 15, q.b + 10, q.r, q.b + 27}));
}

TEST_F(NodeTreeLayoutTest, StackedItemWiderThanItsParentWidensIt) {
  Tree()->bulletlast = 1;
  Tree()->numlevels = 3;
  Build({{-1}, {0}, {1}});
  Lay({{0, {40, 20}}, {1, {60, 20}}, {2, {90, 20}}});
  EXPECT_EQ(At(1).r - At(1).l, 90);
  // The item measured 90, and the parent grew to that width. The item keeps its indent of 15 and
  // ends at the parent's right edge, which leaves it 75.
  EXPECT_EQ(At(2).r - At(2).l, 75);
}

// Three rows under a limit of four: the last row is not the last level, so it stays side by side,
// 10 apart, at 90 + 20 + 50 = 160.
TEST_F(NodeTreeLayoutTest, TreeShallowerThanItsLevelsKeepsAnOrdinaryLastRow) {
  Tree()->bulletlast = 1;
  Tree()->numlevels = 4;
  Build({{-1}, {0}, {1, 1}});
  Lay({});
  EXPECT_EQ(At(2).t, 160);
  EXPECT_EQ(At(3).t, 160);
  EXPECT_EQ(At(3).l - At(2).r, 10);
}

TEST_F(NodeTreeLayoutTest, RecordWithoutRowsPlacesNothing) {
  // The first call runs on a tree that was not built at all, the second on one that has a box but
  // a row count of 0. The row count must be checked before any box is used.
  EXPECT_EQ(Lay({}), 0);
  Build({{-1}});
  Tree()->nrows = 0;
  EXPECT_EQ(Lay({}), 0);
}

// Records read from a file may break the row order; the layout still ends.
TEST_F(NodeTreeLayoutTest, RecordsOutOfOrderStillEnd) {
  // Thirteen boxes, 0 to 12. Rows 2 and 3 name parents alternately from right to left, and the
  // last row names 99 and -7, which are no boxes at all. No position is checked, as the layout
  // just has to return.
  Build({{-1}, {0, 0}, {2, 1, 2, 1}, {5, 4, 5, 4}, {99, -7}});
  Lay({});
  SUCCEED();
}

// --- layout_node_tree on an organization chart of one empty box ---

class LayoutNodeTreeTest : public ChartTest {
 protected:
  // The setup pins down what the expected numbers rest on: an empty box 50 wide and 30 high,
  // standing at the margin as (20, 20, 70, 50), and a page without kit and title.
  LayoutNodeTreeTest() : model_(kMethOrgChart), d_(model_.TreeDiagram(-1, kMethOrgChart)) {
    sNtree* t = model_.Tree(d_);
    t->defboxwdt = 50;
    t->numlevels = 99;
    int* s = t->sheet;
    // The tests below read s[1] back as the top of the frame, s[3] as the base extent of 100, and
    // s[4] and s[5] as the page size of 110 by 125.
    s[0] = 0, s[1] = 0, s[2] = 110, s[3] = 100, s[4] = 110, s[5] = 125;
    sPage* p = model_.m->dgrs[d_].page;
    p->idefkit = 0;
    p->ideftitle = 0;
    model_.m->pgflags4 = 0;  // no shape: the box is 30 high
  }
  sPage* Page() const { return model_.m->dgrs[d_].page; }
  void AddRoot() {
    sNtree* t = model_.Tree(d_);
    t->boxes = static_cast<sNbox*>(farzcalloc(1, sizeof(sNbox)));
    t->rows = static_cast<sNrow*>(farzcalloc(1, sizeof(sNrow)));
    t->boxslots = t->nboxes = t->rowslots = t->nrows = 1;
    // -1 makes the box empty, so its size comes from the defaults and no dictionary is needed.
    t->boxes[0].rrgref = -1;
    t->boxes[0].parent = -1;
    t->rows[0].nrowboxes = 1;
  }

  ChartModel model_;
  int d_;
};

TEST_F(LayoutNodeTreeTest, BordersAndScrollLimitsFollowThePage) {
  AddRoot();
  layout_node_tree(model_.Ww(d_));
  // The box (20, 20, 70, 50) fits the page 110 x 125.
  EXPECT_EQ(Page()->aawdt, 110);
  EXPECT_EQ(Page()->aahgt, 125);
  EXPECT_EQ(g_xborder, 85);
  EXPECT_EQ(g_yborder, 100);
  EXPECT_EQ(g_hscrollmin, -20);
  // (110 + 20) / 20 gives 6 whole steps, and 6 * 20 = 120. The remainder of 10 is dropped.
  EXPECT_EQ(g_hscrollmax, 120);
  // The page grows to 125 high: (125 + 20) / 20 steps.
  EXPECT_EQ(g_vscrollmin, -20);
  // 145 / 20 gives 7 whole steps of 20.
  EXPECT_EQ(g_vscrollmax, 140);
}

struct KitCase {
  const char* name;
  BYTE kit, title;
  int baseTop;
  int top, bottom;
};

class PageFrameTest : public LayoutNodeTreeTest, public ::testing::WithParamInterface<KitCase> {};

// A kit moves the top down to 88 or 22 unless the sheet's own top is already larger, as with 100.
// Without a title the bottom stays 125 below that top, for example 88 + 125 = 213.
TEST_P(PageFrameTest, KitRaisesTheTopTitleNeedsRoomBelow) {
  const KitCase& c = GetParam();
  AddRoot();
  model_.Tree(d_)->sheet[1] = c.baseTop;
  Page()->idefkit = c.kit;
  Page()->ideftitle = c.title;
  layout_node_tree(model_.Ww(d_));
  EXPECT_EQ(Page()->skoffy, c.top);
  EXPECT_EQ(Page()->skhgt, c.bottom);
}

// B, the bottom of the box, is 50.
INSTANTIATE_TEST_SUITE_P(Frames, PageFrameTest,
                         ::testing::Values(KitCase{"None", 0, 0, 0, 0, 125},
                                           KitCase{"Kit1", 1, 0, 0, 88, 213},
                                           KitCase{"Kit2", 2, 0, 0, 22, 147},
                                           KitCase{"KitKeepsAHigherTop", 1, 0, 100, 100, 225},
                                           KitCase{"Title1", 0, 1, 0, 0, 129},
                                           KitCase{"Title2", 0, 2, 0, 0, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LayoutNodeTreeTest, LevelCountOfZeroLaysNothingOut) {
  AddRoot();
  model_.Tree(d_)->numlevels = 0;
  // A marker that a layout run would overwrite, since it would put the root at 20.
  model_.Tree(d_)->boxes[0].rect[0] = 7;
  layout_node_tree(model_.Ww(d_));
  EXPECT_EQ(model_.Tree(d_)->boxes[0].rect[0], 7);
}

TEST_F(LayoutNodeTreeTest, ChartWithoutRowsKeepsTheBaseExtent) {
  AddRoot();
  model_.Tree(d_)->nrows = 0;
  model_.Tree(d_)->nboxes = 0;
  // A value the layout would not produce, so the 100 checked below must have been written by this
  // call.
  Page()->skhgt = 999;
  layout_node_tree(model_.Ww(d_));
  EXPECT_EQ(Page()->skhgt, 100);
  EXPECT_EQ(Page()->aahgt, 125);
  EXPECT_EQ(g_yborder, 100);
}

// A step of 0 has to be caught before the limits are worked out by division. The two markers 11
// and 12 survive, while the border is still updated.
TEST_F(LayoutNodeTreeTest, ScrollStepOfZeroLeavesTheLimits) {
  AddRoot();
  model_.Ww(d_)->fsclden = 0;
  g_hscrollmin = 11;
  g_vscrollmax = 12;
  layout_node_tree(model_.Ww(d_));
  EXPECT_EQ(g_hscrollmin, 11);
  EXPECT_EQ(g_vscrollmax, 12);
  EXPECT_EQ(g_xborder, 85);
}

// Global because the local class in the next test cannot use that test's local variables. It
// outlives the test, which therefore clears it before recording.
std::vector<std::vector<int>> g_bars;

TEST_F(LayoutNodeTreeTest, WindowScrollBarsGetTheLimitsAndPositions) {
  AddRoot();
  struct RecordedBars : pm::diagramkinds::StandaloneDiagramKinds {
    void setScrollRangePos(HWND, int bar, int lo, int hi, int pos) override {
      g_bars.push_back({bar, lo, hi, pos});
    }
  } bars;
  pm::diagramkinds::SetDiagramKindsHost(&bars);
  g_bars.clear();
  layout_node_tree(model_.Ww(d_));
  EXPECT_TRUE(g_bars.empty()) << "no window, no bars";
  // Any non-null value will do: the recording host notes the call and does not touch the window.
  // It is set back to null below so that nothing later takes it for a real one.
  model_.m->dgrs[d_].hwnd = reinterpret_cast<HWND>(0x10);
  model_.Ww(d_)->dispoff[0] = 40;
  model_.Ww(d_)->dispoff[1] = 60;
  layout_node_tree(model_.Ww(d_));
  model_.m->dgrs[d_].hwnd = nullptr;
  // The horizontal bar is reported first. The positions are the dispoff values as they stand, next
  // to the limits worked out in the same run.
  EXPECT_EQ(g_bars,
            (std::vector<std::vector<int>>{{pm::diagramkinds::kScrollBarHorz, -20, 120, 40},
                                           {pm::diagramkinds::kScrollBarVert, -20, 140, 60}}));
}

TEST_F(LayoutNodeTreeTest, OtherDiagramsAreLeftAlone) {
  AddRoot();
  // The diagram kind is checked before anything is measured, so the rectangle keeps its zeros from
  // AddRoot.
  model_.m->dgrs[d_].kind = kDiagDecomposition;
  layout_node_tree(model_.Ww(d_));
  EXPECT_EQ(model_.Tree(d_)->boxes[0].rect[2], 0);
  model_.m->dgrs[d_].kind = kDiagNodeTree;
  // Passing null has to return quietly; there is nothing to compare afterwards.
  layout_node_tree(nullptr);
}

}  // namespace
}  // namespace pm::test
