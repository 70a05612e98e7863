// The activity results of a three-level model in breadth-first and
// depth-first order, with Children below the first level and frequency and
// duration in the model's decimal places (durations rolled up from the
// children times their frequency).
#include <gtest/gtest.h>

#include "modelstudio/reports/core/results/activity_results.h"
#include "modelstudio/reports/core/results/tests/results_table.h"
#include "modelstudio/reports/core/tests/scan_fixture.h"

namespace pm::test {

// Checks row order and rolled-up durations on one model of six activities: Run holds A and B, A
// holds A1 and A2, and A1 holds A11. The constructor draws that hierarchy as nested diagrams and
// sets the numbers; the method Run then ticks one sort order and the same four columns and returns
// the finished table. g_report_output_type is set to 1 for the test and back to 0 after it.
class ActivityOrdersTest : public ScanPageTest {
 protected:
  ActivityOrdersTest() {
    g_report_output_type = 1;
    const int run = TopActivity(m_, "Run");
    const int a = Act("A"), b = Act("B"), a1 = Act("A1"), a2 = Act("A2"), a11 = Act("A11");
    const int d1 = Child(0, run);
    BoxAt(d1, a, 100, 100, 200, 160);
    BoxAt(d1, b, 300, 100, 400, 160);
    const int d2 = NewDiagram(m_, a, d1);
    BoxAt(d2, a1, 100, 100, 200, 160);
    BoxAt(d2, a2, 300, 100, 400, 160);
    const int d3 = NewDiagram(m_, a1, d2);
    BoxAt(d3, a11, 100, 100, 200, 160);
    for (int x : {run, a, b, a1, a2, a11}) m_->acts[x].aval1 = 1;
    // Comes after the loop, which would otherwise put this frequency back to 1.
    m_->acts[a11].aval1 = 3;
    // Durations are set on the leaves. A1 becomes 3 x 2 = 6, A becomes 6 + 1 = 7 with A2, and Run
    // 7 + 4 = 11 with B.
    m_->acts[a11].aval0 = 2;
    m_->acts[a2].aval0 = 1;
    m_->acts[b].aval0 = 4;
    m_->freqdps = 2;
    m_->durdps = 1;
    MakeCurrent(m_, 0);
  }
  ~ActivityOrdersTest() override { g_report_output_type = 0; }
  // order is the id of the ticked sort node: 10002 alphabetical, 10003 depth first, 10004 breadth
  // first. The sort group gives no column.
  pm::reports::Results Run(int order) {
    CArdelTreeNode* root = tree_.Node("Activity", 51, nullptr);
    CArdelTreeNode* sort = tree_.Node("Sort Order", 10001, root);
    tree_.Node("Order", order, sort);
    tree_.Node("Name", 101, root);
    tree_.Node("Frequency", 127, root);
    tree_.Node("Duration", 128, root);
    tree_.Node("Children", 133, root);
    return pm::reports::build_activity_results(root, -1);
  }
  TreeBuilder tree_;
};

TEST_F(ActivityOrdersTest, BreadthFirstLevelByLevel) {
  EXPECT_EQ(ReadTable(Run(10004).get()), (Table{{"Run", "1.00", "11.0", "A\r\nB"},
                                                {"A", "1.00", "7.0", "A1\r\nA2"},
                                                {"B", "1.00", "4.0", "None"},
                                                {"A1", "1.00", "6.0", "A11"},
                                                {"A2", "1.00", "1.0", "None"},
                                                {"A11", "3.00", "2.0", "None"}}));
}

TEST_F(ActivityOrdersTest, DepthFirstAndAlphabetical) {
  EXPECT_EQ(ReadTable(Run(10003).get()), (Table{{"Run", "1.00", "11.0", "A\r\nB"},
                                                {"A", "1.00", "7.0", "A1\r\nA2"},
                                                {"A1", "1.00", "6.0", "A11"},
                                                {"A11", "3.00", "2.0", "None"},
                                                {"A2", "1.00", "1.0", "None"},
                                                {"B", "1.00", "4.0", "None"}}));
  // The temporary result lives until this statement ends, so ReadTable is done with it before it
  // is freed.
  const Table alpha = ReadTable(Run(10002).get());
  std::vector<std::string> names;
  for (const auto& row : alpha) names.push_back(row[0]);
  EXPECT_EQ(names, (std::vector<std::string>{"A", "A1", "A11", "A2", "B", "Run"}));
}

}  // namespace pm::test
