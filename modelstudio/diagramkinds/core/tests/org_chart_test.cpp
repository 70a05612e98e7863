/*
 * Edits organization charts through COrgChart and compares the outcome as text, one
 * "parent>association" entry per box in array order. The boxes lie in one array, row after row and
 * within a row in the order of their parents, so an insertion, move or deletion shifts the indexes
 * behind it. For this reason the tests look boxes up by association again before each step, and
 * RowsConsistent checks the row records after structural changes. The later part covers what a box
 * shows: its text from the role dictionary, its measured size and its colours.
 */
#include "modelstudio/diagramkinds/core/org_chart.h"

#include <functional>
#include "modelstudio/diagramkinds/core/tests/chart_fixture.h"

#include "procdata/core/ucid.h"

namespace pm::test {
namespace {

// A chart whose boxes name associations 0.. by their index in a list of
// (parent box, association) additions.
class OrgChartTest : public ChartTest {
 protected:
  OrgChartTest() : model_(kMethOrgChart), d_(model_.TreeDiagram(-1, kMethOrgChart)) {
    model_.Tree(d_)->defboxwdt = 100;
    // Role and resource names are shown, without the group: 2 + 4, as the flag cases further down
    // spell out.
    model_.Tree(d_)->dispflags = 6;
    model_.Tree(d_)->numlevels = 99;
  }
  sNtree* Tree() const { return model_.Tree(d_); }
  _sCww* Ww() const { return model_.Ww(d_); }
  // Adds a child of the box holding association `parent` (-1: the root).
  int Add(long parent, long id) {
    COrgChart chart(Ww());
    return static_cast<int>(chart.AddChildBox(parent < 0 ? -1 : Find(parent), id, 99));
  }
  // Returns the first match in row order, so with repeated associations it finds the one highest
  // and furthest left. Find(-1) would give the first empty box.
  int Find(long id) const {
    for (int b = 0; b < Tree()->nboxes; ++b)
      if (Tree()->boxes[b].rrgref == id) return b;
    return -1;
  }
  // Lists the children from left to right, with -1 for an empty box.
  std::vector<long> Children(int box) const {
    std::vector<long> out;
    COrgChart(Ww()).GetChildAssociations(box, out);
    return out;
  }

  ChartModel model_;
  int d_;
};

// Root 100 with children 1 (children 11, 12 (child 121)) and 2 (child 21).
class SampleChartTest : public OrgChartTest {
 protected:
  // The chart is built top down because Add needs the parent to be there. The resulting indexes
  // are 100, 1, 2, 11, 12, 21, 121 from 0 to 6, in rows of 1, 2, 3 and 1.
  SampleChartTest() {
    Add(-1, 100);
    Add(100, 1);
    Add(100, 2);
    Add(1, 11);
    Add(1, 12);
    Add(2, 21);
    Add(12, 121);
  }
};

TEST_F(SampleChartTest, AddedBoxesFollowTheirParentsRowByRow) {
  EXPECT_EQ(Shape(Tree()),
            (std::vector<std::string>{">100", "100>1", "100>2", "1>11", "1>12", "2>21", "12>121"}));
  EXPECT_EQ(Tree()->nrows, 4);
  EXPECT_TRUE(RowsConsistent(Tree()));
  // 255 is the value of a colour that has not been set; the colour test at the end relies on the
  // same value.
  EXPECT_EQ(Tree()->boxes[1].clr[0], 255);
  EXPECT_EQ(Tree()->boxes[1].qnid, nullptr);
}

TEST_F(OrgChartTest, SetChildBoxesKeepsMatchesWithTheirSubtreesInTheNewOrder) {
  const long a = 5, b = 6, c = 7;
  Add(-1, 100);
  Add(100, b);
  // Empty boxes cannot be found by association, so the index is kept. It stays valid because the
  // later additions before its use go behind it.
  const int e1 = static_cast<int>(COrgChart(Ww()).AddChildBox(0, -1, 99));
  COrgChart(Ww()).AddChildBox(0, -1, 99);
  Add(100, c);
  Add(b, 61);
  COrgChart(Ww()).AddChildBox(e1, 71, 0);  // under the first empty box
  Add(c, 77);
  ASSERT_EQ(Children(0), (std::vector<long>{b, -1, -1, c}));
  // 5 is new. The -1 pairs with the first empty box, which brings 71 along, and 6 keeps its child
  // 61. The second empty box and 7 with its child 77 find no entry and go. In the third row 71 now
  // stands before 61, following the new order of the parents.
  COrgChart(Ww()).SetChildBoxes(0, {a, -1, b});
  EXPECT_EQ(Children(0), (std::vector<long>{a, -1, b}));
  EXPECT_EQ(Shape(Tree()),
            (std::vector<std::string>{">100", "100>5", "100>-1", "100>6", "-1>71", "6>61"}));
  EXPECT_TRUE(RowsConsistent(Tree()));
}

TEST_F(SampleChartTest, ChildBoxCountZeroRemovesEveryDescendant) {
  COrgChart(Ww()).SetChildBoxCount(0, 0);
  EXPECT_EQ(Shape(Tree()), (std::vector<std::string>{">100"}));
  EXPECT_EQ(Tree()->nrows, 1);
  EXPECT_TRUE(RowsConsistent(Tree()));
}

TEST_F(SampleChartTest, ChildBoxCountKeepsEmptyChildrenAndAddsMissingOnes) {
  const int box = Find(2);
  // The count asks for empty boxes: the named child 21 does not count towards the two and is
  // removed.
  COrgChart(Ww()).SetChildBoxCount(box, 2);
  // Looked up again, since the change may have moved the box.
  EXPECT_EQ(Children(Find(2)), (std::vector<long>{-1, -1}));
  EXPECT_EQ(Find(21), -1);
  EXPECT_TRUE(RowsConsistent(Tree()));
}

// Each child pairs with one entry: repeated values neither share a child
// nor leave one written twice.
TEST_F(OrgChartTest, RepeatedAssociationsPairEachChildOnce) {
  Add(-1, 100);
  Add(100, 5);
  Add(100, 5);
  Add(5, 51);  // under the first 5
  // The identities mark the boxes that exist now, so that a kept box can be told from a new one
  // with the same association.
  Tree()->boxes[1].qnid = new PtUCObjectId();
  Tree()->boxes[2].qnid = new PtUCObjectId();
  COrgChart(Ww()).SetChildBoxes(0, {5});
  EXPECT_EQ(Shape(Tree()), (std::vector<std::string>{">100", "100>5", "5>51"}));
  // The first 5 pairs with the box that is left and keeps identity and child. That box is then
  // used up, so the second 5 gets a new box with a null identity.
  COrgChart(Ww()).SetChildBoxes(0, {5, 5});
  EXPECT_EQ(Shape(Tree()), (std::vector<std::string>{">100", "100>5", "100>5", "5>51"}));
  EXPECT_NE(Tree()->boxes[1].qnid, nullptr);
  EXPECT_EQ(Tree()->boxes[2].qnid, nullptr);
  EXPECT_TRUE(RowsConsistent(Tree()));
}

TEST_F(SampleChartTest, AddingUnderALastRowBoxOpensARowDeletingItClosesIt) {
  const int rows = Tree()->nrows;
  Add(21, 211);
  EXPECT_EQ(Tree()->nrows, rows);  // row 3 holds 121 already
  // 2111 is the first box of a fifth level. Deleting it leaves that row empty, and the row has to
  // go too.
  Add(211, 2111);
  EXPECT_EQ(Tree()->nrows, rows + 1);
  // No index to follow in this test.
  int tracked = -1;
  COrgChart(Ww()).DeleteBox(Find(2111), tracked);
  EXPECT_EQ(Tree()->nrows, rows);
  EXPECT_TRUE(RowsConsistent(Tree()));
}

TEST_F(SampleChartTest, DeleteBoxFollowsTheTrackedIndex) {
  // Box 21 stands at index 5. Deleting box 1 with 11, 12 and 121 takes three boxes away in front
  // of it, so the caller's variable must come back as 2.
  int tracked = Find(21);
  COrgChart(Ww()).DeleteBox(Find(1), tracked);
  EXPECT_EQ(Tree()->boxes[tracked].rrgref, 21);
  EXPECT_EQ(Shape(Tree()), (std::vector<std::string>{">100", "100>2", "2>21"}));
  EXPECT_TRUE(RowsConsistent(Tree()));
}

// box is an association, turned into an index when the test runs. before picks the side, and
// asChild makes box the parent instead of the neighbour.
struct InsertCase {
  const char* name;
  long box;
  BOOL before, asChild;
  std::vector<std::string> shape;
};

class InsertBoxTest : public SampleChartTest, public ::testing::WithParamInterface<InsertCase> {};

TEST_P(InsertBoxTest, EmptyBoxTakesItsPlace) {
  const InsertCase& c = GetParam();
  // Returns the index of the new box, which the test needs because an empty box has no association
  // of its own to search for.
  const long added = COrgChart(Ww()).InsertBox(Find(c.box), c.before, c.asChild);
  ASSERT_GE(added, 0);
  EXPECT_EQ(Tree()->boxes[added].rrgref, -1);
  EXPECT_EQ(Shape(Tree()), c.shape);
  EXPECT_TRUE(RowsConsistent(Tree()));
}

// In the last case the new box lies behind 121, although its parent was a leaf until now: 21
// stands to the right of 12, and children follow the order of their parents.
INSTANTIATE_TEST_SUITE_P(
    Places, InsertBoxTest,
    ::testing::Values(
        InsertCase{"SiblingAfter",
                   11,
                   FALSE,
                   FALSE,
                   {">100", "100>1", "100>2", "1>11", "1>-1", "1>12", "2>21", "12>121"}},
        InsertCase{"SiblingBefore",
                   11,
                   TRUE,
                   FALSE,
                   {">100", "100>1", "100>2", "1>-1", "1>11", "1>12", "2>21", "12>121"}},
        InsertCase{"LastChild",
                   1,
                   FALSE,
                   TRUE,
                   {">100", "100>1", "100>2", "1>11", "1>12", "1>-1", "2>21", "12>121"}},
        InsertCase{"FirstChild",
                   2,
                   TRUE,
                   TRUE,
                   {">100", "100>1", "100>2", "1>11", "1>12", "2>-1", "2>21", "12>121"}},
        InsertCase{"ChildOfALeaf",
                   21,
                   TRUE,
                   TRUE,
                   {">100", "100>1", "100>2", "1>11", "1>12", "2>21", "12>121", "21>-1"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct MoveCase {
  const char* name;
  long source, target;
  BYTE placement;
  BOOL copy;
  std::vector<std::string> shape;
};

class MoveSubtreeTest : public SampleChartTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MoveSubtreeTest, SubtreeLandsWithAllItsLevels) {
  const MoveCase& c = GetParam();
  // Just the moved box gets an identity, so one must be left after a move and also after a copy,
  // where a duplicated pointer would make it two.
  Tree()->boxes[Find(c.source)].qnid = new PtUCObjectId();
  EXPECT_TRUE(COrgChart(Ww()).MoveSubtree(Find(c.source), Find(c.target), c.placement, c.copy));
  EXPECT_EQ(Shape(Tree()), c.shape);
  EXPECT_TRUE(RowsConsistent(Tree()));
  // The moved box keeps its identity; a copy has none of its own.
  int identities = 0;
  for (int b = 0; b < Tree()->nboxes; ++b) identities += Tree()->boxes[b].qnid != nullptr;
  EXPECT_EQ(identities, 1);
}

// In the last case the copy of 1 goes behind 21. Its children 11 and 12 follow 121 in the next
// row, and the copied 121 opens a row that was not there before. The entry 12>121 shows up twice
// since the text does not tell original and copy apart.
INSTANTIATE_TEST_SUITE_P(
    Placements, MoveSubtreeTest,
    ::testing::Values(MoveCase{"BeforeATargetOfAnotherBranch",
                               12,
                               21,
                               kOrgPlaceBefore,
                               FALSE,
                               {">100", "100>1", "100>2", "1>11", "2>12", "2>21", "12>121"}},
                      MoveCase{"CopyLeavesTheSource",
                               12,
                               21,
                               kOrgPlaceBefore,
                               TRUE,
                               {">100", "100>1", "100>2", "1>11", "1>12", "2>12", "2>21", "12>121",
                                "12>121"}},
                      MoveCase{"AfterTheTarget",
                               1,
                               2,
                               kOrgPlaceAfter,
                               FALSE,
                               {">100", "100>2", "100>1", "2>21", "1>11", "1>12", "12>121"}},
                      MoveCase{"FirstChild",
                               21,
                               1,
                               kOrgPlaceChild | kOrgPlaceBefore,
                               FALSE,
                               {">100", "100>1", "100>2", "1>21", "1>11", "1>12", "12>121"}},
                      MoveCase{"LastChild",
                               2,
                               1,
                               kOrgPlaceChild | kOrgPlaceAfter,
                               FALSE,
                               {">100", "100>1", "1>11", "1>12", "1>2", "12>121", "2>21"}},
                      MoveCase{"ChildOfALeaf",
                               1,
                               21,
                               kOrgPlaceChild,
                               FALSE,
                               {">100", "100>2", "2>21", "21>1", "1>11", "1>12", "12>121"}},
                      MoveCase{"LeafFirstOnItsLevel",
                               1,
                               2,
                               kOrgPlaceChild | kOrgPlaceAfter,
                               TRUE,
                               {">100", "100>1", "100>2", "1>11", "1>12", "2>21", "2>1", "12>121",
                                "1>11", "1>12", "12>121"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SampleChartTest, MoveIntoItsOwnSubtreeIsRefused) {
  const auto before = Shape(Tree());
  // The box itself, its child and its grandchild: a move below any of them would cut the subtree
  // off from the root.
  for (long target : {1, 12, 121}) {
    SCOPED_TRACE(target);
    EXPECT_FALSE(COrgChart(Ww()).MoveSubtree(Find(1), Find(target), kOrgPlaceChild, FALSE));
  }
  EXPECT_EQ(Shape(Tree()), before);
  // A copy leaves the source where it is, so it may land inside it.
  EXPECT_TRUE(COrgChart(Ww()).MoveSubtree(Find(1), Find(121), kOrgPlaceChild, TRUE));
  // Seven boxes plus the copied 1, 11, 12 and 121. The copy must take the subtree as it was at the
  // start, or it would keep copying its own result.
  EXPECT_EQ(Tree()->nboxes, 11);
  EXPECT_TRUE(RowsConsistent(Tree()));
}

// The array is exactly full; a copy of several boxes must not write past it.
TEST_F(SampleChartTest, CopyGrowsTheArrayForTheWholeSubtree) {
  // The starting point has to be a full array. With spare slots the copy would fit without growing
  // and the test would show nothing.
  ASSERT_EQ(Tree()->boxslots, Tree()->nboxes);
  EXPECT_TRUE(COrgChart(Ww()).MoveSubtree(Find(1), Find(21), kOrgPlaceChild, TRUE));
  EXPECT_EQ(Tree()->nboxes, 11);
  EXPECT_GE(Tree()->boxslots, 11);
  EXPECT_TRUE(RowsConsistent(Tree()));
}

struct DeleteCase {
  const char* name;
  long box;
  bool empty;
  int answer;
  const char* text;
  int boxesAfter;
};

class DeleteConfirmedTest : public SampleChartTest,
                            public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteConfirmedTest, AsksByChildrenAndNameAndNoKeepsTheBox) {
  const DeleteCase& c = GetParam();
  // Roles up to number 121 are used below, hence the long list.
  model_.Dictionary(1, 200);
  // The associations get the indexes 0 to 6 in this order. The loop below translates each box from
  // its role number to that index, for example 121 to 6.
  for (long r : {1, 2, 11, 12, 21, 100, 121}) model_.Assoc(r, 0);
  // Association i names role i: the boxes' indexes name them already.
  for (int b = 0; b < Tree()->nboxes; ++b)
    Tree()->boxes[b].rrgref = static_cast<int>(
        model_.Dict()->GetAssociationList()->FindAssociation(Tree()->boxes[b].rrgref, 0, -1));
  Tree()->dispflags = 2;
  const int box =
      static_cast<int>(model_.Dict()->GetAssociationList()->FindAssociation(c.box, 0, -1));
  // The search uses the translated value and must come before the box is emptied, since afterwards
  // the association would no longer find it.
  const int index = Find(box);
  if (c.empty) Tree()->boxes[index].rrgref = -1;
  // The answer has to be queued first, because the question is asked inside the call below.
  boxes_->Answer(c.answer);
  const BOOL deleted = COrgChart(Ww()).DeleteBoxConfirmed(index);
  ASSERT_EQ(boxes_->Calls().size(), 1u);
  EXPECT_EQ(boxes_->Calls()[0].text, c.text);
  // The low byte holds buttons and icon; other message box flags are not compared.
  EXPECT_EQ(boxes_->Calls()[0].type & 0xFF, MB_YESNO | MB_ICONQUESTION);
  EXPECT_EQ(deleted, c.answer == IDYES);
  EXPECT_EQ(Tree()->nboxes, c.boxesAfter);
  EXPECT_TRUE(RowsConsistent(Tree()));
}

// Of seven boxes, deleting 1 takes four with it and leaves 3, and deleting 2 takes 21 along and
// leaves 5. A box without children is asked about without mentioning a subtree, and No keeps the
// count at 7.
INSTANTIATE_TEST_SUITE_P(
    Questions, DeleteConfirmedTest,
    ::testing::Values(
        DeleteCase{"WithChildren", 1, false, IDYES,
                   "Do you want to delete the box: R1 and its entire subtree?", 3},
        DeleteCase{"WithChildrenNo", 1, false, IDNO,
                   "Do you want to delete the box: R1 and its entire subtree?", 7},
        DeleteCase{"Leaf", 11, false, IDYES, "Do you want to delete the box: R11?", 6},
        DeleteCase{"LeafNo", 11, false, IDNO, "Do you want to delete the box: R11?", 7},
        DeleteCase{"EmptyWithChildren", 2, true, IDYES,
                   "Do you want to delete the empty box and its entire subtree?", 5},
        DeleteCase{"EmptyLeaf", 21, true, IDYES, "Do you want to delete the empty box?", 6}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SampleChartTest, EveryOperationKeepsTheRowInvariants) {
  COrgChart chart(Ww());
  int tracked = -1;
  // The steps share one chart object and build on each other, so their order matters. The indexes
  // are looked up inside the lambdas, when a step runs, because the step before has moved the
  // boxes.
  const std::vector<std::function<void()>> steps{
      [&] {
        chart.SetChildBoxes(Find(1), {12, -1, 13, 11});
      },
      [&] { chart.InsertBox(Find(13), TRUE, FALSE); },
      [&] { chart.MoveSubtree(Find(12), Find(2), kOrgPlaceChild | kOrgPlaceAfter, FALSE); },
      [&] { chart.MoveSubtree(Find(2), Find(11), kOrgPlaceBefore, TRUE); },
      [&] { chart.SetChildBoxCount(Find(21), 3); },
      [&] { chart.DeleteChildren(Find(1), tracked); },
      [&] { chart.AddChildBox(Find(100), 3, 0); },
      [&] { chart.DeleteBox(Find(2), tracked); },
      [&] { chart.DeleteBox(0, tracked); },
  };
  for (std::size_t k = 0; k < steps.size(); ++k) {
    SCOPED_TRACE(k);
    steps[k]();
    EXPECT_TRUE(RowsConsistent(Tree()));
  }
  EXPECT_EQ(Tree()->nboxes, 0);
  EXPECT_EQ(Tree()->nrows, 0);
  // Laying out a chart without any box has to return.
  layout_node_tree(Ww());
}

// --- Box texts and sizes ---

struct TextCase {
  const char* name;
  BYTE flags;
  const char* text;
};

class BoxTextTest : public OrgChartTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(BoxTextTest, PartsAndDelimitersAsTheFlagsSay) {
  model_.Dictionary(1, 1, 1);
  const long a = model_.Assoc(0, 0, 0);
  Add(-1, a);
  Tree()->dispflags = GetParam().flags;
  COrgChart chart(Ww());
  // The caller owns the returned text and frees it below.
  char* text = chart.GetStackedText(0);
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text, GetParam().text);
  farzfree(text);
}

// Flag 8 stands for the group, 2 for the role and 4 for the resource. The group brings its
// delimiter even when nothing follows, hence the trailing one in "G0 -- ".
INSTANTIATE_TEST_SUITE_P(Flags, BoxTextTest,
                         ::testing::Values(TextCase{"GroupAndRole", 8 | 2, "G0 -- R0"},
                                           TextCase{"GroupOnly", 8, "G0 -- "},
                                           TextCase{"RoleAndResource", 2 | 4, "R0 -- Res0"},
                                           TextCase{"All", 8 | 2 | 4, "G0 -- R0 -- Res0"},
                                           TextCase{"Nothing", 0, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OrgChartTest, BoxWithoutAnAssociationHasNoText) {
  // Creates no association at all, so the empty box and the one naming 42 both have nothing to
  // show.
  model_.Dictionary(1, 1);
  Add(-1, -1);
  Add(-1, 42);
  COrgChart chart(Ww());
  for (long b : {0, 1}) {
    SCOPED_TRACE(b);
    // Starting with a non-null value proves that the call wrote the null itself and did not just
    // leave the pointers alone.
    char* primary = reinterpret_cast<char*>(1);
    char* secondary = reinterpret_cast<char*>(1);
    chart.GetNodeTexts(b, &primary, &secondary);
    EXPECT_EQ(primary, nullptr);
    EXPECT_EQ(secondary, nullptr);
  }
}

struct SizeCase {
  const char* name;
  BYTE modelStyle, pageStyle;
  int height;
};

class EmptyBoxSizeTest : public OrgChartTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(EmptyBoxSizeTest, DefaultWidthAndThirtyHighPlusTheShape) {
  model_.m->pgflags4 = GetParam().modelStyle;  // the organization chart style
  model_.m->dgrs[d_].page->pgflags = GetParam().pageStyle;
  Add(-1, -1);
  COrgChart chart(Ww());
  chart.MeasureNode(nullptr, nullptr, 0, FALSE);
  const int* r = Tree()->boxes[0].rect;
  EXPECT_EQ(r[2] - r[0], 100);
  EXPECT_EQ(r[3] - r[1], GetParam().height);
}

// A shape adds 50 to the plain height of 30. With the model style 4 the page's own flags decide,
// so the same model value gives 30 for one page and 80 for the other.
INSTANTIATE_TEST_SUITE_P(Styles, EmptyBoxSizeTest,
                         ::testing::Values(SizeCase{"Standard", 0, 0, 30},
                                           SizeCase{"Bitmap", 1, 0, 80},
                                           SizeCase{"DeferToStandardPage", 4, 0, 30},
                                           SizeCase{"DeferToShapePage", 4, 2, 80}),
                         [](const auto& info) { return std::string(info.param.name); });

// A chart without a default box width (an old file's, the sample's) gives
// its empty boxes the size they have on a new chart, not a width of 0.
TEST_F(OrgChartTest, ChartWithoutADefaultWidthMeasuresAsANewChart) {
  model_.m->pgflags4 = 0;
  Add(-1, -1);
  // A negative width counts as missing, just like 0.
  for (int width : {0, -5}) {
    SCOPED_TRACE(width);
    Tree()->defboxwdt = width;
    COrgChart chart(Ww());
    chart.MeasureNode(nullptr, nullptr, 0, FALSE);
    const int* r = Tree()->boxes[0].rect;
    EXPECT_EQ(r[2] - r[0], kNewChartBoxWidth);
    EXPECT_EQ(r[3] - r[1], 30);
  }
}

TEST_F(OrgChartTest, NamedBoxIsItsWrappedTextPlusMargins) {
  model_.Dictionary(1, 1);
  model_.Dict()->GetRoleList()->GetItemAt(0)->SetName("Head of the whole department");
  Add(-1, model_.Assoc(0, 0));
  Tree()->dispflags = 2;
  // Keeps the shape out, which would add its own height to the text.
  model_.m->pgflags4 = 0;
  layout_node_tree(Ww());
  const int* r = Tree()->boxes[0].rect;
  // 28 characters wrap into 90: "Head of the" (88 + 1) / "whole" /
  // "department" (80 + 1), three lines of 16 plus the fudge of 1.
  EXPECT_EQ(r[2] - r[0], 99);
  // The three lines make 3 * 16 + 1 = 49, and 10 of margin give 59. The width follows the same way
  // from the widest line: 89 + 10 = 99, so the box ends up narrower than its default of 100.
  EXPECT_EQ(r[3] - r[1], 59);
  EXPECT_EQ(Tree()->numlevels, 99);
  EXPECT_EQ(Tree()->orthogonal, 1);
}

TEST_F(SampleChartTest, ColoursOfOneBoxOfSiblingsAndOfAll) {
  COrgChart chart(Ww());
  // 11 and 12 are both children of 1 and take the colours; 21 stands in the same row but has
  // another parent.
  chart.SetSiblingColors(Find(11), 1, 2, 3);
  DWORD fill = 0, line = 0, shape = 0;
  EXPECT_TRUE(chart.GetFillColor(Find(12), &fill));
  EXPECT_TRUE(chart.GetLineColor(Find(12), &line));
  EXPECT_TRUE(chart.GetShapeColor(Find(12), &shape));
  EXPECT_EQ(std::vector<DWORD>({fill, line, shape}), std::vector<DWORD>({1, 2, 3}));
  // The result says whether a colour was set. The output is written either way, as fill held 1
  // from the calls above and now reads 255.
  EXPECT_FALSE(chart.GetFillColor(Find(21), &fill));
  EXPECT_EQ(fill, 255u);
  BYTE f = 0, l = 0, s = 0;
  chart.GetNodeColors(Find(11), &f, &l, &s);
  EXPECT_EQ(std::vector<int>({f, l, s}), std::vector<int>({1, 2, 3}));
  chart.SetAllBoxColors(7, 8, 9);
  EXPECT_TRUE(chart.GetLineColor(Find(21), &line));
  EXPECT_EQ(line, 8u);
}

}  // namespace
}  // namespace pm::test
