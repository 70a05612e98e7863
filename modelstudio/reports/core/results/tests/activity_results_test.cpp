// The activity results on a small model made with the model library's
// functions: headers, the depth-first order without data store copies,
// Parent and Children, Number, Cost with a null Cost Center cell, the
// input arrow table of each box, and a report diagram that ends the rows
// of activities not on it before the first group.
#include "modelstudio/reports/core/results/activity_results.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "modelstudio/reports/core/tests/scan_fixture.h"
#include "procdata/core/globals.h"

namespace pm::test {

using pm::reports::Results;

class ActivityResultsTest : public ScanPageTest {
 protected:
  ActivityResultsTest() { g_report_output_type = 1; }
  ~ActivityResultsTest() override { g_report_output_type = 0; }
  CArdelTreeNode* Node(const char* name, int id, CArdelTreeNode* parent, bool ticked = true) {
    // A root starts a tree of its own.
    if (!parent) trees_.push_back(std::make_unique<CArdelTree>());
    return trees_.back()->AddNode(STreeNodeInfo(name, id, 0, ticked ? 1 : 0), parent);
  }
  static std::string Text(const CReportResultRow* row, int c) {
    const CReportResultCell* cell = row ? row->GetCell(c) : nullptr;
    if (!cell || !cell->HasValue()) return "<null>";
    if (cell->GetSet()) return "<table>";
    return cell->GetText() ? cell->GetText() : "<null>";
  }
  std::vector<std::unique_ptr<CArdelTree>> trees_;
};

TEST_F(ActivityResultsTest, DepthFirstRowsWithLeavesAndGroups) {
  const int top = TopActivity(m_, "Run");
  const int a1 = Act("Plan"), a2 = Act("Do");
  const int store = Rec(m_, "Stock", 4, 4), copy = Rec(m_, nullptr, 4, 4, store);
  const int d = Child(0, top);
  BoxAt(d, a1, 100, 100, 200, 160);
  BoxAt(d, a2, 300, 100, 400, 160);
  BoxAt(d, copy, 100, 300, 200, 330, false);
  const int order = Arrow("Order"), order2 = Arrow("ORDER");
  H(d, LinkOf(d, order), 130, 20, 100, kConnOpen, 3, -1, a1, 0x20);
  H(d, LinkOf(d, order2), 140, 20, 100, kConnOpen, 3, -1, a1, 0x20);
  m_->ncostctrs = 1;
  m_->costctrs[0].name = pm::procdata::DupText("Labour");
  m_->costctrs[0].inuse = 1;
  m_->costdps = 0;
  MakeCurrent(m_, 0);

  CArdelTreeNode* root = Node("Activity", 51, nullptr);
  CArdelTreeNode* sort = Node("Sort Order", 10001, root);
  Node("Alphabetical", 10002, sort, false);
  Node("Depth First", 10003, sort);
  Node("Name", 101, root);
  Node("Number", 102, root);
  Node("Cost", 129, root);
  Node("Parent", 132, root);
  Node("Children", 133, root);
  CArdelTreeNode* inputs = Node("Input Arrow", 112, root);
  Node("Input Arrow Name", 113, inputs);
  CArdelTreeNode* centres = Node("Cost Center", 131, root);
  Node("Name", 501, centres);
  Node("Definition", 103, root, false);  // not ticked: no column

  Results r = pm::reports::build_activity_results(root, -1);
  ASSERT_TRUE(r);
  std::vector<std::string> heads;
  for (int c = 0; c < r->GetColumnCount(); ++c) heads.push_back(r->GetColumn(c)->GetLabel());
  EXPECT_EQ(heads, (std::vector<std::string>{"101", "102", "129", "132", "133", "112", "131"}));
  EXPECT_EQ(r->GetColumn(5)->GetType(), 4);
  ASSERT_EQ(r->GetRowCount(), 3);  // Run, Plan, Do; the store copy gives no row
  const CReportResultRow* run = r->GetRow(0);
  EXPECT_EQ(Text(run, 0), "Run");
  EXPECT_EQ(Text(run, 2), "0");
  EXPECT_EQ(Text(run, 3), "None");
  EXPECT_EQ(Text(run, 4), "Plan\r\nDo");
  EXPECT_EQ(Text(run, 5), "<null>");  // no input arrows outside TEXT
  EXPECT_EQ(Text(run, 6), "<null>");  // total cost 0
  const CReportResultRow* plan = r->GetRow(1);
  EXPECT_EQ(Text(plan, 0), "Plan");
  EXPECT_FALSE(Text(plan, 1).empty());
  EXPECT_NE(Text(plan, 1), "<null>");
  EXPECT_EQ(Text(plan, 3), "Run");
  EXPECT_EQ(Text(plan, 4), "None");
  ASSERT_EQ(Text(plan, 5), "<table>");
  const CReportResultSet* in = plan->GetCell(5)->GetSet();
  ASSERT_EQ(in->GetRowCount(), 1);  // Order and ORDER once
  EXPECT_EQ(Text(in->GetRow(0), 0), "Order");
  EXPECT_EQ(Text(r->GetRow(2), 0), "Do");

  // On a report diagram, Run is not on it: its row stops before the groups.
  r = pm::reports::build_activity_results(root, d);
  ASSERT_EQ(r->GetRowCount(), 3);
  EXPECT_EQ(r->GetRow(0)->GetCellCount(), 5);
  EXPECT_EQ(Text(r->GetRow(0), 4), "Plan\r\nDo");
  EXPECT_EQ(r->GetRow(1)->GetCellCount(), 7);
}

}  // namespace pm::test

#include "modelstudio/reports/core/designer/designer_launch.h"
#include "modelstudio/reports/core/results/report_results.h"

namespace pm::test {

TEST_F(ActivityResultsTest, TheDesignerCallbackDispatchesByTypeCode) {
  TopActivity(m_, "Run");
  MakeCurrent(m_, 0);
  CArdelTreeNode* root = Node("Activity", 51, nullptr);
  Node("Name", 101, root);
  CArdelTreeNode* inputs = Node("Input Arrow", 112, root);
  Node("Input Arrow Name", 113, inputs);
  CArdelTreeNode* other = Node("Nothing", 99, nullptr);
  g_jxr_output_type = []() { return 3; };
  pm::reports::InstallReportResults();
  std::unique_ptr<CReportResultSet> r(pm::reports::BuildReportResults(root));
  ASSERT_TRUE(r);
  EXPECT_EQ(g_report_output_type, 3);
  ASSERT_EQ(r->GetRowCount(), 1);
  // TEXT: the box without input arrows gets a table of one empty row.
  ASSERT_EQ(r->GetRow(0)->GetCellCount(), 2);
  const CReportResultSet* in = r->GetRow(0)->GetCell(1)->GetSet();
  ASSERT_NE(in, nullptr);
  EXPECT_EQ(in->GetRowCount(), 1);
  EXPECT_FALSE(in->GetRow(0)->GetCell(0)->HasValue());
  EXPECT_EQ(pm::reports::BuildReportResults(other), nullptr);
  CArdelTreeNode* arrows = Node("Arrow", 52, nullptr);
  Node("Name", 40201, arrows);
  std::unique_ptr<CReportResultSet> a(pm::reports::BuildReportResults(arrows));
  ASSERT_TRUE(a);
  EXPECT_EQ(a->GetColumnCount(), 1);
  pm::reports::SetReportResultsBuilder(nullptr);
  g_jxr_output_type = nullptr;
}

}  // namespace pm::test
