// Node trees and organization charts: nothing below two levels, straight
// and elbow connectors, box frames by the class of the activity's diagram,
// the bulleted last level, a parent outside the table, and the hit test.
#include "modelstudio/drawing/core/node_tree_painting.h"

#include <deque>

#include "modelstudio/drawing/core/tests/layer_fixture.h"

namespace {

using pm::test::Seg;

class NodeTreeTest : public pm::test::LayerFixture {
 protected:
  NodeTreeTest() {
    TargetAt(-50, -150);
    d_.dgrs[0].kind = kDiagNodeTree;
    d_.dgrs[0].meth = kMethOrgChart;
    tree_.drawbox = 1;
    d_.page.ntree = &tree_;
  }
  ~NodeTreeTest() override { d_.page.ntree = nullptr; }
  // A box of the tree; rows start where the level changes.
  int Box(int id, int parent, int l, int t, int r, int b) {
    sNbox box{};
    box.rrgref = id;
    box.parent = parent;
    box.rect[0] = l, box.rect[1] = t, box.rect[2] = r, box.rect[3] = b;
    boxes_.push_back(box);
    return static_cast<int>(boxes_.size()) - 1;
  }
  void Rows(std::vector<int> firsts) {
    rows_.clear();
    for (int f : firsts) {
      sNrow r{};
      r.firstbox = f;
      rows_.push_back(r);
    }
    tree_.rows = rows_.data();
    tree_.nrows = tree_.rowslots = tree_.numlevels = static_cast<int>(rows_.size());
    tree_.boxes = boxes_.data();
    tree_.nboxes = tree_.boxslots = static_cast<int>(boxes_.size());
  }
  // A node tree over activities: diagram 1 details the root activity 0, and
  // each other activity stands on a diagram of the kind given.
  void NodeTreeOf(std::vector<BYTE> classes) {
    d_.dgrs[0].meth = kMethIdef0;
    const int root = Act(0, 1, "Root");
    d_.dgrs[0].actid = root;
    d_.dgrs.resize(1 + classes.size());
    for (size_t i = 0; i < classes.size(); ++i) {
      sDiagr& g = d_.dgrs[1 + i];
      g = sDiagr{};
      g.inuse = kDiagInUse;
      g.kind = kDiagDecomposition;
      g.meth = classes[i];
      g.actid = i == 0 ? root : -1;
      g.parent = -1;
      pages_.emplace_back();
      g.page = &pages_.back();
    }
    d_.Bind();
    // Each non-root activity gets a box on diagram 1 + its index.
    for (size_t i = 1; i < classes.size(); ++i) {
      const int a = Act(0, 1, "Child");
      sDab dab{};
      dab.actid = a;
      dab.inuse = 1;
      dabs_.push_back(dab);
      (void)a;
    }
    for (size_t i = 1; i < classes.size(); ++i) {
      sPage& p = pages_[i];
      p.dabs = &dabs_[i - 1];
      p.dabslots = p.ndabs = 1;
    }
  }
  void Paint() { paint_node_tree(0, at_.get()); }
  int RectsAt(int left) const {
    int n = 0;
    for (const auto& op : cap_.Of("rect")) n += op.box.left + ox_ == left;
    return n;
  }
  sNtree tree_{};
  std::vector<sNbox> boxes_;
  std::vector<sNrow> rows_;
  std::deque<sPage> pages_;
  std::vector<sDab> dabs_;
};

TEST_F(NodeTreeTest, OneLevelDrawsAndHitsNothing) {
  Box(0, -1, 40, 100, 120, 140);
  Rows({0});
  Paint();
  EXPECT_TRUE(cap_.ops.empty());
  EXPECT_EQ(pm::drawing::get_ntree_hit(60, 120, nullptr), -1);
}

// A new organization chart has 99 levels and only its top box laid out: the
// box is drawn and can be hit, so that the user can build the chart on it.
TEST_F(NodeTreeTest, AChartWithOnlyItsTopBoxLaidOutDrawsAndHitsIt) {
  Box(0, -1, 20, 20, 120, 50);
  Rows({0});
  tree_.numlevels = 99;
  Paint();
  EXPECT_EQ(RectsAt(20), 1) << "the top box";
  EXPECT_EQ(pm::drawing::get_ntree_hit(60, 30, nullptr), 0);
}

TEST_F(NodeTreeTest, ConnectorsRunStraightOrAsElbows) {
  Box(0, -1, 40, 100, 120, 140);
  Box(1, 0, 100, 200, 160, 240);
  Rows({0, 1});
  Paint();
  EXPECT_TRUE(Has({130, 200, 80, 140}));
  cap_.ops.clear();
  tree_.orthogonal = 1;
  Paint();
  EXPECT_TRUE(Has({130, 200, 130, 170}));
  EXPECT_TRUE(Has({130, 170, 80, 170}));
  EXPECT_TRUE(Has({80, 170, 80, 140}));
  EXPECT_FALSE(Has({130, 200, 80, 140}));
}

// A parent index outside the box table: the box is drawn without a
// connector rather than reading past the table.
TEST_F(NodeTreeTest, ParentOutsideTheTableDrawsNoConnector) {
  Box(0, -1, 40, 100, 120, 140);
  Box(1, 7, 100, 200, 160, 240);
  Rows({0, 1});
  Paint();
  for (const Seg& s : Lines()) EXPECT_NE(s[1], 200) << "a connector from the child's top";
  EXPECT_EQ(RectsAt(100), 1);
}

TEST_F(NodeTreeTest, NodeTreeBoxesTakeTheLookOfTheirActivitysDiagram) {
  NodeTreeOf({kMethIdef0, kMethDfd, kMethIdef3});
  Box(0, -1, 200, 100, 300, 150);
  Box(1, 0, 100, 200, 180, 260);  // activity 1: on the DFD diagram
  Box(2, 0, 300, 200, 380, 260);  // activity 2: on the IDEF3 diagram
  Rows({0, 1});
  Paint();
  const auto rounded = cap_.Of("roundrect");
  ASSERT_EQ(rounded.size(), 1u);
  EXPECT_EQ(rounded[0].box.left + ox_, 100);
  // The reference mark across the IDEF3 box and down from its middle.
  bool across = false, down = false;
  for (const Seg& s : Lines()) {
    if (s[0] == 300 && s[2] == 378 && s[1] == s[3] && s[1] < 260) across = true;
    if (s[0] == 339 && s[2] == 339 && s[3] == 258) down = true;
  }
  EXPECT_TRUE(across);
  EXPECT_TRUE(down);
}

TEST_F(NodeTreeTest, ListFlagDrawsTheLastLevelAsBullets) {
  Box(0, -1, 40, 100, 120, 140);
  Box(1, 0, 100, 200, 160, 240);
  Box(2, 0, 200, 200, 260, 240);
  Rows({0, 1});
  tree_.bulletlast = 1;
  Paint();
  EXPECT_EQ(cap_.Of("ellipse").size(), 2u);
  EXPECT_EQ(RectsAt(100) + RectsAt(200), 0);
  EXPECT_EQ(RectsAt(40), 1);
  for (const Seg& s : Lines()) EXPECT_NE(s[1], 200) << "no connector to a list item";
}

TEST_F(NodeTreeTest, HitAnswersIndexOnChartsActivityOnTreesWithinTheBand) {
  Box(0, -1, 40, 100, 120, 140);
  Box(42, 0, 100, 200, 160, 240);
  Rows({0, 1});
  RECT r{};
  EXPECT_EQ(pm::drawing::get_ntree_hit(100, 240, &r), 1) << "the border counts";
  EXPECT_EQ(r.left, 100);
  EXPECT_EQ(r.bottom, 240);
  EXPECT_EQ(pm::drawing::get_ntree_hit(99, 220, nullptr), -1);
  d_.dgrs[0].meth = kMethIdef0;
  EXPECT_EQ(pm::drawing::get_ntree_hit(130, 220, nullptr), 42);
  d_.ww.visleft = 170;
  EXPECT_EQ(pm::drawing::get_ntree_hit(130, 220, nullptr), -1) << "outside the visible band";
}

}  // namespace
