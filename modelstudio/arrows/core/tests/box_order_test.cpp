/*
 * Checks that renum_model_dgrs sorts a diagram's boxes by horizontal centre and, unless the
 * diagram is a FEO one, renumbers the child diagrams and refreshes the explorer. Tests move boxes
 * with Place, run the call on the workspace in g_cww, then read the model back through Order and
 * Number. Refreshes arrive at the upkeep host, which counts them in the fixture.
 */
#include "modelstudio/arrows/core/box_order.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modelstudio/arrows/core/upkeep_calls.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/tests/diagram_fixture.h"

namespace pm::test {
namespace {

// Diagram d1 shows Cut, Drill and Paint left to right; d2 decomposes Paint.
class BoxOrderTest : public DiagramTest {
 protected:
  BoxOrderTest() {
    // The tree must exist before renum_dgrs can number it, and that first numbering is what the
    // tests compare Number() with later.
    BuildTree();
    renum_dgrs(m);
    pm::arrows::SetUpkeepHost(&explorer_);
    g_cww = Open(m, d1);
  }
  // The arrow state is reset while explorer_, registered as the host, still exists; members are
  // destroyed only after this body.
  ~BoxOrderTest() override {
    pm::arrows::ResetArrowsState();
    g_cww = nullptr;
  }
  void Place(int slot, int left, int right) {
    m->dgrs[d1].page->dabs[slot].rect[0] = left;
    m->dgrs[d1].page->dabs[slot].rect[2] = right;
  }
  std::vector<int> Order() {
    std::vector<int> r;
    const sPage* p = m->dgrs[d1].page;
    for (int i = 0; i < p->ndabs; ++i) r.push_back(p->dabs[i].inuse ? p->dabs[i].actid : -1);
    return r;
  }
  std::string Number() { return m->dgrs[d2].dgrno ? m->dgrs[d2].dgrno : ""; }

  bool trees = true;
  int explorer_updates = 0;
  // The explorer's trees as the test sets them, and its refreshes counted.
  struct Explorer : pm::arrows::DefaultUpkeep {
    explicit Explorer(BoxOrderTest* test) : test(test) {}
    bool explorerHasTrees() override { return test->trees; }
    void updateExplorerTrees() override { ++test->explorer_updates; }
    BoxOrderTest* test;
  } explorer_{this};
};

TEST_F(BoxOrderTest, BoxesAlreadyInOrderRenumberNothing) {
  const std::string before = Number();
  EXPECT_EQ(renum_model_dgrs(g_cww), 0);
  EXPECT_EQ(Order(), (std::vector<int>{kids[0], kids[1], kids[2]}));
  EXPECT_EQ(Number(), before);
  EXPECT_EQ(explorer_updates, 0);
}

TEST_F(BoxOrderTest, MovedBoxIsSortedAndTheChildDiagramsRenumbered) {
  const std::string before = Number();
  Place(2, 0, 50);  // Paint moves to the far left
  EXPECT_EQ(renum_model_dgrs(g_cww), 1);
  EXPECT_EQ(Order(), (std::vector<int>{kids[2], kids[0], kids[1]}));
  EXPECT_NE(Number(), before);
  EXPECT_EQ(Number().back(), '1') << "Paint's box is the first now: " << Number();
  EXPECT_EQ(explorer_updates, 1);
  trees = false;
  // The sort has changed what the slots hold: slot 0 is Paint by now, so this sends Paint back to
  // the right.
  Place(0, 900, 950);
  EXPECT_EQ(renum_model_dgrs(g_cww), 1);
  EXPECT_EQ(explorer_updates, 1) << "no explorer trees, no refresh";
}

TEST_F(BoxOrderTest, FeoDiagramIsSortedButNothingRenumbered) {
  m->dgrs[d1].sub = 1;
  const std::string before = Number();
  Place(2, 0, 50);
  // The result is still 1 because the box order changed; it does not tell whether any number did.
  EXPECT_EQ(renum_model_dgrs(g_cww), 1);
  EXPECT_EQ(Order(), (std::vector<int>{kids[2], kids[0], kids[1]}));
  EXPECT_EQ(Number(), before);
  EXPECT_EQ(explorer_updates, 0);
}

TEST_F(BoxOrderTest, BoxesOfEqualCentreKeepTheirOrderAndFreeSlotsGoLast) {
  struct Case {
    const char* what;
    std::vector<std::vector<int>> boxes;  // left, right per slot; {} a free slot
    std::vector<int> order;               // slots of the result, -1 free
  };
  for (const Case& c :
       {Case{"centres 5, 5, 1", {{0, 5}, {0, 5}, {-8, 0}}, {2, 0, 1}},
        Case{"free slot first", {{}, {100, 200}, {0, 50}}, {2, 1, -1}},
        Case{"free slot in the middle", {{300, 400}, {}, {0, 50}}, {2, 0, -1}},
        Case{"equal centres behind a smaller one", {{50, 60}, {0, 10}, {50, 60}}, {1, 0, 2}}}) {
    SCOPED_TRACE(c.what);
    sPage* p = m->dgrs[d1].page;
    std::vector<int> acts;
    for (int i = 0; i < 3; ++i) {
      // The previous case left the slots sorted, so the activities are dealt out again. A free
      // slot keeps an activity and an old rect; only inuse marks it free.
      sDab& b = p->dabs[i];
      b.actid = kids[i];
      b.inuse = c.boxes[i].empty() ? 0 : 1;
      if (!c.boxes[i].empty()) Place(i, c.boxes[i][0], c.boxes[i][1]);
    }
    renum_model_dgrs(g_cww);
    std::vector<int> expected;
    // In the last case the centres are 55, 5 and 55, so slot 1 leads and slots 0 and 2 keep their
    // order: kids[1], kids[0], kids[2].
    for (int s : c.order) expected.push_back(s < 0 ? -1 : kids[s]);
    EXPECT_EQ(Order(), expected);
  }
}

}  // namespace
}  // namespace pm::test
