/*
 * Checks that InstallDiagramKinds connects the diagram kinds to the shell's hosts and to the
 * drawing layer. The hosts are global, so the fixture clears the tree hosts before installing and
 * resets them all after each test. The tests either look at the type of the current host or call
 * through it and compare the boxes that result in a chart model.
 */
#include "modelstudio/diagramkinds/diagramkinds_install.h"

#include <gtest/gtest.h>

#include "modelstudio/diagramkinds/core/org_chart.h"
#include "modelstudio/diagramkinds/core/role_usage.h"
#include "modelstudio/diagramkinds/core/tests/chart_models.h"
#include "modelstudio/diagramkinds/method_trees_install.h"
#include "modelstudio/drawing/core/layer_calls.h"
#include "modelstudio/shell/commands.h"
#include "modelstudio/shell/core/diagram_navigation.h"
#include "modelstudio/shell/core/model_window_hosts.h"
#include "modelstudio/shell/method_trees.h"
#include "procdata/core/heap.h"

namespace pm::test {
namespace {

class InstallTest : public ::testing::Test {
 protected:
  InstallTest() {
    StartChartLibrary();
    // Cleared first, so that a host found by a test was put there by this install and not by an
    // earlier test.
    pm::shell::SetMethodTreeHost(nullptr);
    pm::shell::SetNodeTreeLayoutHost(nullptr);
    pm::diagramkinds::InstallDiagramKinds();
  }
  ~InstallTest() override {
    pm::drawing::ResetLayerCalls();
    pm::shell::SetMethodTreeHost(nullptr);
    pm::shell::SetNodeTreeLayoutHost(nullptr);
    pm::shell::SetDiagramOpenHost(nullptr);
    pm::shell::SetNewDiagramDialogHost(nullptr);
    StopChartLibrary();
  }
};

TEST_F(InstallTest, ModelSettingsReachTheLayout) {
  // A null cast means that the placeholder host is no longer the current one.
  EXPECT_EQ(dynamic_cast<pm::shell::NoNodeTreeLayout*>(&pm::shell::CurrentNodeTreeLayoutHost()),
            nullptr);
}

TEST_F(InstallTest, FrameFeoAndScenarioCommandsGetTheDialogAndTheWindowOpenerStays) {
  // Static because the host pointer stays set until the fixture's destructor runs, which is after
  // the test body's locals are gone.
  static pm::shell::NoDiagramOpen opener;  // stands for the model files' opener
  pm::shell::SetDiagramOpenHost(&opener);
  // The second install finds an opener already set and has to leave it in place.
  pm::diagramkinds::InstallDiagramKinds();
  EXPECT_EQ(dynamic_cast<pm::shell::NoNewDiagramDialog*>(&pm::shell::CurrentNewDiagramDialogHost()),
            nullptr);
  EXPECT_EQ(&pm::shell::CurrentDiagramOpenHost(), &opener);
}

// The explorer's drops on the chart of the current window: a root with
// children 1 and 2, and a leaf 3 under 2.
TEST_F(InstallTest, ExplorerDropsEditTheCurrentChartAndLayItOut) {
  ChartModel cm(kMethOrgChart);
  const int d = cm.TreeDiagram(-1, kMethOrgChart);
  cm.Tree(d)->defboxwdt = 100;
  cm.Tree(d)->numlevels = 99;
  // The host's calls take no window; they work on the chart of g_cww.
  g_cww = cm.Ww(d);
  pm::shell::MethodTreeHost& calls = pm::shell::CurrentMethodTreeHost();
  ASSERT_NE(dynamic_cast<pm::diagramkinds::DiagramMethodTrees*>(&calls), nullptr);
  COrgChart(g_cww).AddChildBox(-1, 100, 0);
  calls.setChildBoxes(0, {1, 2});
  // The first argument is the index of the parent box and the last the new box's reference. Boxes
  // 0 to 2 exist, so the new one is 3.
  const int added = calls.insertBox(2, false, false, 7);
  EXPECT_EQ(added, 3);
  calls.setOnlyChild(1, 11);
  calls.layoutOrgChart();
  const sNtree* t = cm.Tree(d);
  std::vector<int> refs;
  for (int b = 0; b < t->nboxes; ++b) refs.push_back(t->boxes[b].rrgref);
  EXPECT_EQ(refs, (std::vector<int>{100, 1, 2, 7, 11}));
  EXPECT_EQ(t->boxes[4].parent, 1);
  EXPECT_EQ(t->boxes[0].rect[1], 20);
  // Box 4 is the child of box 1, so its top must lie below its parent's bottom.
  EXPECT_GT(t->boxes[4].rect[1], t->boxes[1].rect[3]);
  // Without a current window the layout call must simply return, and an insertion reports -1.
  g_cww = nullptr;
  calls.layoutOrgChart();
  EXPECT_EQ(calls.insertBox(0, false, false, 1), -1);
}

// The node tree painting reads the tree's texts, colours and diagram
// lookups through the classes of the diagram kinds.
TEST_F(InstallTest, NodeTreePaintingIteratesTheTreesBoxes) {
  ChartModel cm;
  const int root = cm.Act("Root");
  cm.Box(0, root);
  const int alpha = cm.Act("Alpha");
  const int beta = cm.Act("Beta");
  const int decomposition = cm.Decompose(root, 0, {alpha, beta});
  const int d = cm.TreeDiagram(root, kMethIdef0);
  // Two levels take in the root and its two children.
  cm.Tree(d)->numlevels = 2;
  layout_node_tree(cm.Ww(d));
  ASSERT_GE(cm.Tree(d)->nboxes, 3);
  auto nodes = pm::drawing::MakeNodeIterator(cm.Ww(d), false);
  ASSERT_NE(nodes, nullptr);
  std::vector<std::string> texts;
  for (int b = 0; b < cm.Tree(d)->nboxes; ++b) {
    char* text = nodes->NodeText(b);
    texts.push_back(text ? text : "");
    farzfree(text);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"Root", "Alpha", "Beta"}));
  // Root's detail diagram is the one Alpha stands on, so both lookups give the same number. Alpha
  // is not decomposed itself, hence -1.
  EXPECT_EQ(nodes->DetailDiagram(root), decomposition);
  EXPECT_EQ(nodes->StandingDiagram(alpha), decomposition);
  EXPECT_EQ(nodes->DetailDiagram(alpha), -1);
}

}  // namespace
}  // namespace pm::test
