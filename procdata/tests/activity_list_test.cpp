/*
 * Tests two views of the activity hierarchy: CActivityList, which gives the parent and children of
 * an activity, and CActidToDgridIdx, which gives its diagrams and box and builds breadth-first
 * lists. Both are constructed from the model after its diagrams stand, and tests that change the
 * diagrams construct new ones. The fixture's small hierarchy is shared by the tests, some of which
 * extend, cut or damage it first.
 */
#include "procdata/core/activity_list.h"

#include <vector>

#include "procdata/tests/hierarchy_fixture.h"

namespace pm::test {
namespace {

std::vector<LONG> Children(const CActivityList& list, LONG actid) {
  // The count starts at -1, so a call that gives no children without setting it to 0 is noticed.
  LONG n = -1;
  const LONG* kids = list.GetChildren(actid, n);
  if (!kids) {
    EXPECT_EQ(n, 0);
    return {};
  }
  return std::vector<LONG>(kids, kids + n);
}

// Walks the list last built by CreateBreadthIndex and checks on the way that the count agrees with
// the walk.
std::vector<LONG> Breadth(CActidToDgridIdx& index) {
  std::vector<LONG> out;
  for (LONG id = index.GetFirstBreadthId(); id != -1; id = index.GetNextBreadthId())
    out.push_back(id);
  EXPECT_EQ(static_cast<LONG>(out.size()), index.GetBreadthCnt());
  return out;
}

// Context diagram 0: A, B. A is decomposed into A1, A2 (diagram dA), A1 into
// A11 (diagram dA1). Activity X stands on no diagram.
class ActivityListTest : public HierarchyTest {
 protected:
  ActivityListTest() {
    A = Act("A");
    B = Act("B");
    A1 = Act("A1");
    A2 = Act("A2");
    A11 = Act("A11");
    X = Act("X");
    // The order of the Box calls gives the box numbers: A is box 0 and B box 1 of the context
    // diagram.
    Box(0, A);
    Box(0, B);
    dA = Decompose(A, 0, {A1, A2});
    dA1 = Decompose(A1, dA, {A11});
  }
  int A, B, A1, A2, A11, X, dA, dA1;
};

TEST_F(ActivityListTest, ParentsChildrenAndDiagramsOfEachActivity) {
  const CActivityList list(m);
  EXPECT_EQ(Children(list, A), (std::vector<LONG>{A1, A2}));
  EXPECT_EQ(Children(list, A1), (std::vector<LONG>{A11}));
  EXPECT_EQ(Children(list, B), (std::vector<LONG>{}));
  // A and B stand on the context diagram, which decomposes no activity, so they have no parent,
  // just like X, which stands nowhere.
  for (auto [child, parent] : {std::pair{A1, A}, {A2, A}, {A11, A1}, {A, -1}, {B, -1}, {X, -1}}) {
    SCOPED_TRACE(child);
    EXPECT_EQ(list.GetParent(child), parent);
  }

  const CActidToDgridIdx index(m);
  EXPECT_EQ(index.GetCid(), 0);
  // X gets the same parent diagram 0 and box 0 as A, although it has no box. These two answers
  // alone don't prove that an activity is shown.
  struct Row {
    int act, decomposition, parent_diagram, box;
  } rows[] = {{A, dA, 0, 0},   {B, -1, 0, 1},     {A1, dA1, dA, 0},
              {A2, -1, dA, 1}, {A11, -1, dA1, 0}, {X, -1, 0, 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.act);
    EXPECT_EQ(index.GetDgridFromActid(r.act), r.decomposition);
    EXPECT_EQ(index.GetParentDgridFromActid(r.act), r.parent_diagram);
    EXPECT_EQ(index.GetDabidFromActid(r.act), r.box);
  }
}

TEST_F(ActivityListTest, WithoutModelOrDecompositionsNothingIsRelated) {
  const CActivityList none(nullptr);
  EXPECT_EQ(none.GetParent(0), -1);
  EXPECT_EQ(Children(none, 0), (std::vector<LONG>{}));
  const CActivityList empty;
  EXPECT_EQ(empty.GetParent(0), -1);

  // With both decompositions gone the context boxes remain, but a box alone relates no activity to
  // another.
  del_diagri(m, dA1);
  del_diagri(m, dA);
  const CActivityList list(m);
  const CActidToDgridIdx index(m);
  for (int a = 0; a < m->actslots; ++a) {
    SCOPED_TRACE(a);
    EXPECT_EQ(list.GetParent(a), -1);
    EXPECT_EQ(Children(list, a), (std::vector<LONG>{}));
    EXPECT_EQ(index.GetDgridFromActid(a), -1);
  }
}

TEST_F(ActivityListTest, FeoVariantsAndNodeTreesTakeNoPart) {
  const int other = Act("other");
  Decompose(B, 0, {other}, 1);  // an FEO variant of B's decomposition
  const int tree = NewNodeTree(m, B);
  m->dgrs[tree].actid = B;
  const CActivityList list(m);
  EXPECT_EQ(Children(list, B), (std::vector<LONG>{}));
  EXPECT_EQ(list.GetParent(other), -1);
  const CActidToDgridIdx index(m);
  EXPECT_EQ(index.GetDgridFromActid(B), -1);
  // The variant isn't counted, so the answer is the same 0 as for an activity on no diagram.
  EXPECT_EQ(index.GetParentDgridFromActid(other), 0);
}

TEST_F(ActivityListTest, TheFirstOfTwoContextDiagramsIsTheContext) {
  g_parentid = -1;
  g_parentdiagid = -1;
  const int second = new_base_diag(m, kDiagContext, 0, kMethIdef0);
  Box(second, X);
  CActidToDgridIdx index(m);
  EXPECT_EQ(index.GetCid(), 0);
  index.CreateBreadthIndex(-1, 0);
  EXPECT_EQ(Breadth(index), (std::vector<LONG>{A, B}));
  // With the first one gone, the second one is.
  del_diagri(m, 0);
  CActidToDgridIdx after(m);
  EXPECT_EQ(after.GetCid(), second);
  after.CreateBreadthIndex(-1, -1);
  EXPECT_EQ(Breadth(after), (std::vector<LONG>{X}));
}

TEST_F(ActivityListTest, BreadthListsGoLevelByLevelDownToTheDepth) {
  CActidToDgridIdx index(m);
  // A depth of 0 keeps the starts alone, and each further one adds a level. A depth beyond the
  // lowest level, as for A1 with 5, just ends there. The start is taken over unchecked, so -7
  // comes back as the single entry.
  struct Case {
    LONG start, depth;
    std::vector<LONG> ids;
  } cases[] = {{-1, -1, {A, B, A1, A2, A11}},
               {-1, 0, {A, B}},
               {-1, 1, {A, B, A1, A2}},
               {A, -1, {A, A1, A2, A11}},
               {A, 0, {A}},
               {A1, 5, {A1, A11}},
               {X, -1, {X}},
               {-7, -1, {-7}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "start " << c.start << " depth " << c.depth);
    index.CreateBreadthIndex(c.start, c.depth);
    EXPECT_EQ(Breadth(index), c.ids);
  }
}

TEST_F(ActivityListTest, BreadthWalkStaysAtTheEndAndStartsOver) {
  CActidToDgridIdx index(m);
  EXPECT_EQ(index.GetFirstBreadthId(), -1) << "nothing built yet";
  index.CreateBreadthIndex(A1, -1);
  EXPECT_EQ(index.GetFirstBreadthId(), A1);
  EXPECT_EQ(index.GetNextBreadthId(), A11);
  // The end repeats until GetFirstBreadthId is called.
  EXPECT_EQ(index.GetNextBreadthId(), -1);
  EXPECT_EQ(index.GetNextBreadthId(), -1);
  EXPECT_EQ(index.GetFirstBreadthId(), A1);
}

TEST_F(ActivityListTest, BoxesWithoutActivityAreSkippedBelowTheStarts) {
  // The empty box comes after A1 and A2 on A's diagram and must leave no -1 in the list, which a
  // walk would take for its end.
  Box(dA, -1);
  CActidToDgridIdx index(m);
  index.CreateBreadthIndex(A, 1);
  EXPECT_EQ(Breadth(index), (std::vector<LONG>{A, A1, A2}));
}

TEST_F(ActivityListTest, ACyclicHierarchyEndsAtOneEntryPerActivitySlot) {
  // A damaged model: A11's decomposition shows A again.
  Decompose(A11, dA1, {A});
  CActidToDgridIdx index(m);
  index.CreateBreadthIndex(-1, -1);
  EXPECT_EQ(index.GetBreadthCnt(), m->actslots);
  const std::vector<LONG> ids = Breadth(index);
  // After A11 the walk comes to A again and would go round for ever; the slot count cuts it off.
  // Only the first six entries are compared, as the total depends on how many slots the model has.
  EXPECT_EQ(std::vector<LONG>(ids.begin(), ids.begin() + 6),
            (std::vector<LONG>{A, B, A1, A2, A11, A}));
}

}  // namespace
}  // namespace pm::test
