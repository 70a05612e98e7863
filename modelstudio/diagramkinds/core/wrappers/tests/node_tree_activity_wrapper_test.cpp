// The property-sheet wrapper of an activity of a node tree.
#include "modelstudio/diagramkinds/core/wrappers/node_tree_activity_wrapper.h"

#include <gtest/gtest.h>

#include "modelstudio/propframework/core/tests/activity_fixture.h"

namespace {

// Drives the property-sheet wrapper of one activity over a node tree built in the base fixture's
// model. The constructor makes the tree under top and opens its workspace, and each test then
// wraps kids[0] without an owner. One test probes which names are accepted and what is reported.
// The other sets a colour through the wrapper and reads the activity, the model default and the
// page boxes directly to see how far it spread.
class NodeTreeActivityTest : public pm::test::ActivityWrapperTest {
 protected:
  NodeTreeActivityTest() {
    BuildKindTree();
    gp_cm = m;
    tree = NewNodeTree(m, top);
    ww = Open(m, tree);
  }
  int tree = -1;
  _sCww* ww = nullptr;
};

TEST_F(NodeTreeActivityTest, NamesOfUnplacedActivitiesAreFreeAndPlacedOnesRefusedAsNameInUse) {
  Record("Unplaced Work", 1);
  NodeTreeActivityPSWrapper w(nullptr, kids[0], m, &m->dgrs[tree], ww);
  EXPECT_EQ(w.GetNameLabel(), "Activity Name:");
  EXPECT_EQ(w.GetBoxIndex(), -1);
  struct Case {
    const char* name;
    bool accepted;
  };
  // Matching ignores case, leading blanks and doubled spaces: "unplaced  WORK" finds the unplaced
  // record, "  paint" a placed one. "CUT" passes because it is this activity's own name.
  for (const Case& c : {Case{"unplaced  WORK", true}, Case{"Drill", false}, Case{"  paint", false},
                        Case{"CUT", true}, Case{"", true}, Case{"Brand New", true}}) {
    SCOPED_TRACE(c.name);
    pm::test::RecordingSheet sheet;
    EXPECT_EQ(w.ValidateName(c.name, &sheet), c.accepted ? TRUE : FALSE);
    if (c.accepted) {
      EXPECT_TRUE(sheet.reports.empty());
    } else {
      ASSERT_EQ(sheet.reports.size(), 1u);
      EXPECT_EQ(sheet.reports[0].first, pm::uiresources::kStrActivityNameAlreadyUse);
    }
  }
  EXPECT_TRUE(w.IsBoxActivityName("Cut"));
  EXPECT_FALSE(w.IsBoxActivityName("cut")) << "character for character";
  // An index without an activity matches no name, not even the empty one.
  NodeTreeActivityPSWrapper outside(nullptr, 9999, m, &m->dgrs[tree], ww);
  EXPECT_FALSE(outside.IsBoxActivityName(""));
  EXPECT_EQ(outside.GetActivityRecord(), nullptr);
}

TEST_F(NodeTreeActivityTest, ColoursAreTheActivitysAndAllOccurrencesLeaveTreesAlone) {
  NodeTreeActivityPSWrapper w(nullptr, kids[0], m, &m->dgrs[tree], ww);
  // The base reference picks colour B, which lands in clr[1].
  XVBaseColorBProp& fill = w;
  ASSERT_TRUE(fill.SetColorIndex(6));
  EXPECT_EQ(m->acts[kids[0]].clr[1], 6);
  int index = 0;
  EXPECT_TRUE(fill.GetColorIndex(index));
  EXPECT_EQ(index, 6);
  w.SetColorsAsDefault();
  EXPECT_EQ(m->actclr[1], 6);
  sDab& onPage = m->dgrs[d1].page->dabs[BoxOf(d1, kids[0])];
  onPage.txtclr = onPage.bkclr = onPage.titleclr = 3;
  // A box slot of the tree's page that shows the activity stays as it is.
  const int treeBox = Box(m, tree, kids[0], 0, 0, 10, 10);
  m->dgrs[tree].page->dabs[treeBox].bkclr = 3;
  const int other = BoxOf(d1, kids[1]);
  m->dgrs[d1].page->dabs[other].bkclr = 3;
  w.ApplyColorsToAllOccurrences();
  // The box's own 3 becomes 255, not a copy of the activity's 6.
  EXPECT_EQ(onPage.txtclr, 255);
  EXPECT_EQ(onPage.bkclr, 255);
  EXPECT_EQ(onPage.titleclr, 255);
  EXPECT_EQ(m->dgrs[tree].page->dabs[treeBox].bkclr, 3);
  EXPECT_EQ(m->dgrs[d1].page->dabs[other].bkclr, 3);
  // A tree's page frees no box array of its own.
  sPage* page = m->dgrs[tree].page;
  page->dabs = static_cast<sDab*>(farzfree(page->dabs));
  // The counts go to zero with the array, so nothing walks freed slots.
  page->dabslots = page->ndabs = 0;
}

}  // namespace
