// The sibling test that refuses dropping an activity under a parent that
// already has it as a child.
#include "modelstudio/diagramwin/core/node_siblings.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Root 0 (activity 10); its children 1..3 (activities 5, none, 7); the
// children 4, 5 of node 1 (activities 7, none).
struct Table {
  Table() {
    const int parents[] = {-1, 0, 0, 0, 1, 1};
    const int activities[] = {10, 5, -1, 7, 7, -1};
    for (int i = 0; i < 6; ++i) {
      sNbox b{};
      b.parent = parents[i];
      b.rrgref = activities[i];
      boxes.push_back(b);
    }
    tree.boxes = boxes.data();
    tree.nboxes = tree.boxslots = static_cast<int>(boxes.size());
  }
  std::vector<sNbox> boxes;
  sNtree tree{};
};

TEST(SiblingsHoldActivity, FindsTheActivityOnlyAmongTheNodesOfOneParent) {
  const struct {
    const char* what;
    int node, excluded, activity;
    BOOL excludeNothing, expected;
  } cases[] = {
      {"a sibling to the right holds it", 2, 2, 7, FALSE, TRUE},
      {"a sibling to the left holds it", 2, 2, 5, FALSE, TRUE},
      {"the only holder is the excluded node", 3, 3, 7, FALSE, FALSE},
      {"exclude-nothing counts the node itself", 3, 3, 7, TRUE, TRUE},
      {"the parent's activity is not a sibling's", 5, 5, 5, FALSE, FALSE},
      {"the second level's run", 5, 5, 7, FALSE, TRUE},
      {"a negative activity never", 2, -1, -1, TRUE, FALSE},
      {"the root holds its own activity", 0, -1, 10, FALSE, TRUE},
      {"the excluded root", 0, 0, 10, FALSE, FALSE},
      {"a node outside the table", 6, -1, 7, TRUE, FALSE},
      {"a negative node", -1, -1, 7, TRUE, FALSE},
  };
  Table t;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(siblings_hold_activity(&t.tree, c.node, c.excluded, c.activity, 0, c.excludeNothing),
              c.expected);
  }
  EXPECT_EQ(siblings_hold_activity(nullptr, 0, -1, 10, 0, TRUE), FALSE);
}

TEST(SiblingsHoldActivity, TheLeftwardSearchNeverReadsTheRoot) {
  // A child run that starts right after the root, with the root's parent
  // index equal to the run's: the root's activity is not the run's.
  Table t;
  t.boxes[0].parent = 0;
  EXPECT_EQ(siblings_hold_activity(&t.tree, 2, 2, 10, 0, FALSE), FALSE);
  // Rightward from the root itself it is examined.
  EXPECT_EQ(siblings_hold_activity(&t.tree, 0, -1, 10, 0, FALSE), TRUE);
}

TEST(SiblingsHoldActivity, ARunWithoutAnyActivityAnswersNo) {
  Table t;
  t.boxes[4].rrgref = -1;
  EXPECT_EQ(siblings_hold_activity(&t.tree, 5, -1, 7, 0, TRUE), FALSE);
}

}  // namespace
