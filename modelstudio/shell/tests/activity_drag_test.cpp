// Dragging activities in the activity tree: a drag starts only on the
// current item clicked again (never on a model item); the cursor refuses the
// dragged subtree, level-1 items, model items, siblings (but for a reorder on
// a movable IDEF0 diagram) and decompositions going to a higher
// methodology; a refused confirmation moves nothing.
#include "modelstudio/shell/activity_drag.h"

#include <gtest/gtest.h>

#include <vector>

#include "modelstudio/shell/core/activity_move.h"
#include "modelstudio/shell/core/tests/explorer_fixture.h"

namespace {

int g_confirms = 0;

// Counts the confirmations and refuses each, so no drop moves anything.
struct RefusedConfirm : pm::shell::NoCutPasteConfirm {
  bool confirm(const pm::shell::CutPasteConfirm&) override {
    ++g_confirms;
    return false;
  }
};

class ActivityDragTest : public pm::test::ExplorerModelTest {
 protected:
  ActivityDragTest() {
    // Only the confirmation: the drop reaches no paste, cut or window.
    pm::shell::ResetActivityMove();
    static RefusedConfirm confirm;
    pm::shell::SetCutPasteConfirmHost(&confirm);
    g_confirms = 0;
  }
  ~ActivityDragTest() override { pm::shell::ResetActivityMove(); }

  // Plant: top on the context; d1 decomposes top into Cut, Drill, Paint;
  // d2 decomposes Paint into Prime and Coat (a DFD diagram when asked).
  void Build(BYTE paintMeth = kMethIdef0) {
    m = NewModel("Plant");
    top = m->dgrs[0].actid;
    cut = Act(m, "Cut");
    drill = Act(m, "Drill");
    paint = Act(m, "Paint");
    d1 = Decompose(m, top, 0, {cut, drill, paint});
    prime = Act(m, "Prime");
    coat = Act(m, "Coat");
    d2 = Decompose(m, paint, d1, {prime, coat}, paintMeth);
  }
  int Item(CActivityDragExplorer& t, int actid) { return t.FindChildItem(m, actid); }
  // Makes the item current and clicks its picture again.
  void ClickTwice(CActivityDragExplorer& t, int item) {
    t.OnPictureClick(item);
    t.OnPictureClick(item);
  }

  sModel* m = nullptr;
  int top = -1, cut = -1, drill = -1, paint = -1, prime = -1, coat = -1, d1 = -1, d2 = -1;
};

TEST_F(ActivityDragTest, ADragStartsOnlyOnTheCurrentItemClickedAgain) {
  Build();
  CActivityDragExplorer tree;
  tree.AddModel(m, TRUE);
  const int item = Item(tree, drill);
  EXPECT_FALSE(tree.BeginDrag(item)) << "not clicked again";
  EXPECT_EQ(tree.DragItem(), -1);
  ClickTwice(tree, 0);
  EXPECT_FALSE(tree.BeginDrag(0)) << "a model item";
  ClickTwice(tree, item);
  ASSERT_TRUE(tree.SecondClick());
  ASSERT_TRUE(tree.BeginDrag(item));
  EXPECT_EQ(tree.DragParent(), Item(tree, top));
  EXPECT_EQ(tree.DragLast(), item);
  EXPECT_FALSE(tree.DragHasChildren());
  EXPECT_EQ(tree.DragMethodology(), kMethIdef0);
  EXPECT_TRUE(tree.FollowSelection());
}

TEST_F(ActivityDragTest, TheCursorRefusesSubtreeLevelOneModelAndSiblings) {
  Build();
  CActivityDragExplorer tree;
  tree.AddModel(m, TRUE);
  const int paintItem = Item(tree, paint);
  ClickTwice(tree, paintItem);
  ASSERT_TRUE(tree.BeginDrag(paintItem));
  m->movable = 0;
  EXPECT_TRUE(tree.DragHasChildren());
  EXPECT_EQ(tree.DragLast(), paintItem + 2);
  struct Case {
    const char* what;
    int target;
    UINT cursor;
  };
  const Case cases[] = {
      {"no target", -1, 302},
      {"the model item", 0, 302},
      {"level 1", Item(tree, top), 302},
      {"its own child", Item(tree, coat), 302},
      {"itself", paintItem, 302},
      {"a sibling on a diagram whose boxes may not move", Item(tree, cut), 302},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(tree.DragCursor(c.target), c.cursor);
  }
  m->movable = 1;
  EXPECT_EQ(tree.DragCursor(Item(tree, cut)), 301u) << "a reorder on a movable IDEF0 diagram";

  // Prime, a leaf, may go beside Drill on another diagram.
  const int primeItem = Item(tree, prime);
  ClickTwice(tree, primeItem);
  ASSERT_TRUE(tree.BeginDrag(primeItem));
  EXPECT_EQ(tree.DragCursor(Item(tree, drill)), 301u);
}

TEST_F(ActivityDragTest, DecompositionsNeverGoToAHigherMethodology) {
  // Paint's decomposition is a DFD diagram: it may go onto an IDEF0 diagram
  // (lower), but an IDEF0 decomposition may not go onto the DFD diagram.
  Build(kMethDfd);
  m->dgrs[d2].meth = kMethDfd;
  const int sub = Act(m, "Sub", 2);
  const int d3 = Decompose(m, prime, d2, {sub}, kMethDfd);
  (void)d3;
  CActivityDragExplorer tree;
  tree.AddModel(m, TRUE);
  const int primeItem = Item(tree, prime);
  ClickTwice(tree, primeItem);
  ASSERT_TRUE(tree.BeginDrag(primeItem));
  EXPECT_EQ(tree.DragMethodology(), kMethDfd);
  EXPECT_EQ(tree.DragCursor(Item(tree, cut)), 301u) << "DFD decomposition onto IDEF0";
  const int drillDecomp = Decompose(m, drill, d1, {Act(m, "Bit")});
  (void)drillDecomp;
  tree.Rebuild();
  const int drillItem = Item(tree, drill);
  ClickTwice(tree, drillItem);
  ASSERT_TRUE(tree.BeginDrag(drillItem));
  EXPECT_EQ(tree.DragMethodology(), kMethIdef0);
  EXPECT_EQ(tree.DragCursor(Item(tree, coat)), 302u) << "IDEF0 decomposition onto DFD";
}

TEST_F(ActivityDragTest, ARefusedConfirmationMovesNothingAndReopensTheDraggedItem) {
  Build();
  CActivityDragExplorer tree;
  tree.AddModel(m, TRUE);
  const int primeItem = Item(tree, prime);
  ClickTwice(tree, primeItem);
  ASSERT_TRUE(tree.BeginDrag(primeItem));
  pm::platform::ui::TreeEvent over;
  over.code = pm::platform::ui::TreeNotify::kDragOver;
  over.item = Item(tree, drill);
  tree.OnTreeEvent(over);
  tree.Drop(Item(tree, drill), FALSE);
  EXPECT_EQ(g_confirms, 1);
  EXPECT_FALSE(tree.Dropped());
  EXPECT_EQ(tree.DragItem(), -1);
  EXPECT_EQ(m->dgrs[d2].page->dabs[0].actid, prime);
  EXPECT_FALSE(tree.FollowSelection());
}

}  // namespace
