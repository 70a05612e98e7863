/*
 * Checks the node tree chart of an activity model: which activities become boxes, in which rows
 * and under which parents, how large each box is, which colours it takes and where it lands on the
 * page. Some tests run layout_node_tree as a whole; others call BuildTree on a CActivityNodeTree
 * first and then ask about a single box by its index. Either way the results are read from the
 * sNtree of the diagram's page, whose numlevels and display options are set beforehand.
 */
#include "modelstudio/diagramkinds/core/activity_node_tree.h"

#include "modelstudio/diagramkinds/core/tests/chart_fixture.h"

namespace pm::test {
namespace {

// Root R on the context diagram; its decomposition holds A, B, C; B's holds
// B1 and B2.
class ActivityTreeTest : public ChartTest {
 protected:
  ActivityTreeTest() {
    root_ = model_.Act("R");
    model_.Box(0, root_);
    a_ = model_.Act("A");
    b_ = model_.Act("B");
    c_ = model_.Act("C");
    // The returned diagram id is needed below, since B's own decomposition takes it as its parent
    // diagram.
    const int d = model_.Decompose(root_, 0, {a_, b_, c_});
    b1_ = model_.Act("B1");
    b2_ = model_.Act("B2");
    model_.Decompose(b_, d, {b1_, b2_});
    tree_ = model_.TreeDiagram(root_, kMethIdef0);
  }
  sNtree* Tree() const { return model_.Tree(tree_); }
  std::vector<int> RowCounts() const {
    std::vector<int> out;
    for (int r = 0; r < Tree()->nrows; ++r) out.push_back(Tree()->rows[r].nrowboxes);
    return out;
  }

  ChartModel model_;
  int root_, a_, b_, c_, b1_, b2_, tree_;
};

TEST_F(ActivityTreeTest, RowsFollowTheDecompositionsDownToTheLevelCount) {
  struct Case {
    int levels;
    std::vector<int> rows;
  };
  // One level still gives the root's children, the same rows as two levels, and five stop at three
  // rows because the decompositions end there. The cases share one chart, so each later layout
  // must also replace the rows of the previous one.
  for (const Case& c : {Case{3, {1, 3, 2}}, Case{2, {1, 3}}, Case{1, {1, 3}}, Case{5, {1, 3, 2}}}) {
    SCOPED_TRACE(c.levels);
    Tree()->numlevels = c.levels;
    layout_node_tree(model_.Ww(tree_));
    EXPECT_EQ(RowCounts(), c.rows);
    EXPECT_TRUE(RowsConsistent(Tree()));
  }
  EXPECT_EQ(Tree()->numlevels, 5);
}

TEST_F(ActivityTreeTest, GrandchildrenHangUnderTheDecomposedActivity) {
  Tree()->numlevels = 3;
  CActivityNodeTree tree(model_.Ww(tree_));
  tree.BuildTree();
  const sNtree* t = Tree();
  ASSERT_EQ(t->nboxes, 6);
  const std::vector<int> acts{root_, a_, b_, c_, b1_, b2_};
  // Parents are box indexes, not activity ids: B is box 2, so B1 and B2 carry 2. The root names
  // itself, 0.
  const std::vector<int> parents{0, 0, 0, 0, 2, 2};
  for (int b = 0; b < 6; ++b) {
    SCOPED_TRACE(b);
    EXPECT_EQ(t->boxes[b].rrgref, acts[b]);
    EXPECT_EQ(t->boxes[b].parent, parents[b]);
  }
}

// A root with nothing below it yields no chart at all, not a single box.
TEST_F(ActivityTreeTest, RootWithoutDecompositionLeavesTheDiagram) {
  const int lone = model_.Act("Lone");
  model_.Box(0, lone);
  const int d = model_.TreeDiagram(lone, kMethIdef0);
  layout_node_tree(model_.Ww(d));
  EXPECT_EQ(model_.Tree(d)->nboxes, 0);
  EXPECT_EQ(model_.Tree(d)->boxes, nullptr);
}

// Box sizes on the measuring context: a character 8 wide, a line 16 high.
struct MeasureCase {
  // Becomes the suffix of the generated test name, so it must be unique and hold only characters
  // that googletest accepts there.
  const char* name;
  const char* text;
  BYTE boxtype;
  bool numbers;
  int width, height;
};

class ActivityMeasureTest : public ActivityTreeTest,
                            public ::testing::WithParamInterface<MeasureCase> {};

TEST_P(ActivityMeasureTest, BoxFitsNameLinesAndNumber) {
  const MeasureCase& c = GetParam();
  sActiv& act = model_.m->acts[a_];
  // The activity owns its name on the heap, so the old text is freed and a heap copy put in its
  // place.
  farzfree(act.name);
  act.name = c.text ? pm::procdata::DupText(c.text) : nullptr;
  act.boxtype = c.boxtype;
  Tree()->numlevels = 2;
  Tree()->dispflags = c.numbers ? 1 : 0;
  CActivityNodeTree tree(model_.Ww(tree_));
  tree.BuildTree();
  char* name = nullptr;
  char* number = nullptr;
  tree.GetNodeTexts(1, &name, &number);
  if (c.numbers) {
    ASSERT_STREQ(number, "1");
  }
  tree.MeasureNode(name, number, 1, FALSE);
  // Freed only after MeasureNode has read it; name is not freed here.
  farzfree(number);
  const int* r = Tree()->boxes[1].rect;
  EXPECT_EQ(r[2] - r[0], c.width);
  EXPECT_EQ(r[3] - r[1], c.height);
}

// Width is 8 per character of the longest line plus 20, height 16 per line plus 10: "a\r\nbb"
// gives 2*8+20=36 by 2*16+10=42. Box type 2 counts the number as two lines, 3*16+10=58. An empty
// or null name leaves 15 of height, and a number adds 16 to that, 31.
INSTANTIATE_TEST_SUITE_P(
    Boxes, ActivityMeasureTest,
    ::testing::Values(MeasureCase{"TwoOneLetterLines", "a\nb", 1, false, 28, 42},
                      MeasureCase{"ReturnAndLineFeed", "a\r\nbb", 1, false, 36, 42},
                      MeasureCase{"TrailingLineFeedAddsNoLine", "a\n", 1, false, 28, 26},
                      MeasureCase{"Idef0NumberOnce", "A", 1, true, 28, 42},
                      MeasureCase{"DfdNumberTwice", "A", 2, true, 28, 58},
                      MeasureCase{"EmptyNameKeepsTheMinimum", "", 1, false, 20, 15},
                      MeasureCase{"EmptyNameWithNumber", nullptr, 1, true, 28, 31}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ActivityTreeTest, StackedBoxIsMeasuredWrappedToItsWidth) {
  sActiv& act = model_.m->acts[a_];
  farzfree(act.name);
  act.name = pm::procdata::DupText("abc");
  Tree()->numlevels = 2;
  CActivityNodeTree tree(model_.Ww(tree_));
  tree.BuildTree();
  char* name = nullptr;
  char* number = nullptr;
  tree.GetNodeTexts(1, &name, &number);
  tree.MeasureNode(name, number, 1, TRUE);
  farzfree(number);
  const int* r = Tree()->boxes[1].rect;
  // Width 24 + 20; the text measured in 29: one line of 16, fudge 1, then 5.
  EXPECT_EQ(r[2], 44);
  EXPECT_EQ(r[3], 22);
}

// Line takes clr[0], while fill and shape both take clr[1]; clr[2] reaches none of them. The three
// values differ, so a mixed-up index shows.
TEST_F(ActivityTreeTest, ColoursComeFromTheActivity) {
  sActiv& act = model_.m->acts[a_];
  act.clr[0] = 3;
  act.clr[1] = 5;
  act.clr[2] = 9;
  Tree()->numlevels = 2;
  CActivityNodeTree tree(model_.Ww(tree_));
  tree.BuildTree();
  BYTE fill = 0, line = 0, shape = 0;
  tree.GetNodeColors(1, &fill, &line, &shape);
  EXPECT_EQ(fill, 5);
  EXPECT_EQ(line, 3);
  EXPECT_EQ(shape, 5);
}

// Boxes 4 and 5 are B1 and B2, stacked below B, box 2. With B's bottom at 50, B1 would start at 60
// and B2 5 below B1's bottom.
TEST_F(ActivityTreeTest, BulletedLastLevelHangsUnderItsParents) {
  Tree()->numlevels = 3;
  Tree()->bulletlast = 1;
  layout_node_tree(model_.Ww(tree_));
  const sNtree* t = Tree();
  const int* parent = t->boxes[2].rect;
  for (int b : {4, 5}) {
    SCOPED_TRACE(b);
    EXPECT_EQ(t->boxes[b].rect[0], parent[0] + 15);
    EXPECT_EQ(t->boxes[b].rect[2], parent[2]);
  }
  EXPECT_EQ(t->boxes[4].rect[1], parent[3] + 10);
  EXPECT_EQ(t->boxes[5].rect[1], t->boxes[4].rect[3] + 5);
}

}  // namespace
}  // namespace pm::test

namespace pm::test {
namespace {

// A wider tree with names of many lengths: after the layout no two boxes of
// a row come closer than 10 (15 between sibling groups), every box stands
// below its parent, and the page holds them all.
class WideTreeTest : public ChartTest {
 protected:
  // Adds fan[k] plus 0 to 2 children, depending on the activity id, then recurses until fan is
  // used up. Name lengths step through 1, 8, 15, 22, 6 and so on, within 1 to 23.
  void Fill(int act, int parentDgr, const std::vector<int>& fan, std::size_t k) {
    if (k >= fan.size()) return;
    std::vector<int> kids;
    for (int i = 0; i < fan[k] + (act % 3); ++i)
      kids.push_back(model_.Act(std::string(1 + (next_++ * 7) % 23, 'x').c_str()));
    const int d = model_.Decompose(act, parentDgr, kids);
    // Children whose id plus depth is divisible by 4 stay leaves, so sibling groups of uneven
    // depth meet in a row.
    for (std::size_t i = 0; i < kids.size(); ++i)
      if ((kids[i] + static_cast<int>(k)) % 4 != 0) Fill(kids[i], d, fan, k + 1);
  }
  ChartModel model_;
  int next_ = 0;
};

TEST_F(WideTreeTest, RowsKeepTheirGapsAndParentsStandAboveTheirChildren) {
  // The second pass adds another root to the same model; next_ runs on, so its names start at a
  // different length.
  for (BYTE orthogonal : {0, 1}) {
    SCOPED_TRACE(orthogonal);
    const int root = model_.Act("Root");
    model_.Box(0, root);
    Fill(root, 0, {4, 3, 3}, 0);
    const int d = model_.TreeDiagram(root, kMethIdef0);
    // The root plus the three entries of fan make four rows.
    model_.Tree(d)->numlevels = 4;
    model_.Tree(d)->orthogonal = orthogonal;
    layout_node_tree(model_.Ww(d));
    const sNtree* t = model_.Tree(d);
    ASSERT_TRUE(RowsConsistent(t));
    // Keeps the loops below from passing on a chart too small to test them.
    ASSERT_GT(t->nboxes, 40);
    for (int r = 0; r < t->nrows; ++r)
      for (int b = t->rows[r].firstbox + 1; b < t->rows[r].firstbox + t->rows[r].nrowboxes; ++b) {
        SCOPED_TRACE(b);
        const int gap = t->boxes[b].rect[0] - t->boxes[b - 1].rect[2];
        EXPECT_GE(gap, t->boxes[b].parent == t->boxes[b - 1].parent ? 10 : 15);
      }
    // Starts at 1 because the root has no box above it.
    for (int b = 1; b < t->nboxes; ++b) {
      SCOPED_TRACE(b);
      const sNbox& p = t->boxes[t->boxes[b].parent];
      EXPECT_GT(t->boxes[b].rect[1], p.rect[3]);
    }
    // The last box is the right end of the bottom row; the page must reach at least 20 beyond it.
    EXPECT_GE(model_.m->dgrs[d].page->aawdt, t->boxes[t->nboxes - 1].rect[2] + 20);
    EXPECT_EQ(pm::diagramkinds::InternalCheckFailures(), 0);
  }
}

}  // namespace
}  // namespace pm::test
