// The results of data stores, junctions and cost centres on small models:
// copies joining their master, each arrow once in name order, arrows only
// from diagrams of a suitable method, the report diagram, numbers with and
// without prefix, band headers; cost centres with the model's cost and the
// activities that carry it.
#include "modelstudio/reports/core/results/object_results.h"

#include <gtest/gtest.h>

#include "modelstudio/reports/core/results/tests/results_table.h"
#include "modelstudio/reports/core/tests/scan_fixture.h"
#include "procdata/core/objects.h"

namespace pm::test {

using pm::reports::Results;

class ObjectResultsTest : public ScanPageTest {
 protected:
  ObjectResultsTest() { g_report_output_type = 1; }
  ~ObjectResultsTest() override { g_report_output_type = 0; }
  TreeBuilder tree_;
};

TEST_F(ObjectResultsTest, DataStoresWithTheArrowsOfTheirCopies) {
  const int top = TopActivity(m_, "Run");
  const int plan = Act("Plan"), pack = Act("Pack");
  const int d1 = Child(0, top, kMethDfd);
  BoxAt(d1, plan, 100, 100, 200, 160);
  const int d2 = NewDiagram(m_, plan, d1, kDiagDecomposition, 0, kMethDfd);
  BoxAt(d2, pack, 100, 100, 200, 160);
  const int stock = Rec(m_, "Stock", 4, 4, -1, 3), copy = Rec(m_, nullptr, 4, 4, stock);
  const int bin = Rec(m_, "Bin", 4, 4), spare = Rec(m_, "Spare", 4, 4, -1, 9);
  (void)spare;  // on no diagram: no row
  BoxAt(d1, stock, 300, 100, 400, 130, false);
  BoxAt(d1, bin, 300, 300, 400, 330, false);
  BoxAt(d2, copy, 300, 100, 400, 130, false);
  const int order = Arrow("Order"), order2 = Arrow("ORDER"), pick = Arrow("Pick");
  const int ship = Arrow("Ship"), wrong = Arrow("Wrong");
  int unnamed = -1;
  while ((unnamed = Arrow(nullptr)) < 12) {
  }
  ASSERT_EQ(unnamed, 12);
  m_->icoms[pick].defn = pm::procdata::DupText("Picked goods");
  // Order into the store on both diagrams (once at the copy), ORDER equal
  // but for case, arrow 12 at the copy, Pick out of the copy, Ship out of
  // an off-page reference to the store, Wrong on the IDEF0 context diagram.
  H(d1, LinkOf(d1, order), 110, 200, 300, kConnNode, kConnNode, plan, stock);
  H(d1, LinkOf(d1, order2), 120, 200, 300, kConnNode, kConnNode, plan, stock);
  H(d2, LinkOf(d2, order), 110, 200, 300, kConnNode, kConnNode, pack, copy);
  H(d2, LinkOf(d2, unnamed), 120, 200, 300, kConnNode, kConnNode, pack, copy);
  V(d2, LinkOf(d2, pick), 350, 130, 200, kConnNode, kConnNode, copy, pack);
  const int shipLink = LinkOf(d1, ship, -1, 2);
  m_->dgrs[d1].page->links[shipLink].labref = stock;
  V(d1, shipLink, 150, 20, 100, kConnOpen, kConnNode, -1, plan, 0x26);
  H(0, LinkOf(0, wrong), 130, 20, 100, kConnOpen, kConnNode, -1, stock);
  m_->showactnums = 0x18;  // prefixes on data stores and externals
  MakeCurrent(m_, 0);

  CArdelTreeNode* root = tree_.Node("Data Store", 56, nullptr);
  tree_.Node("Name", 80101, root);
  tree_.Node("Number", 80102, root);
  tree_.Node("Definition", 80103, root, false);
  CArdelTreeNode* in = tree_.Node("Input Arrow", 80112, root);
  tree_.Node("Name", 80113, in);
  CArdelTreeNode* out = tree_.Node("Output Arrow", 80115, root);
  tree_.Node("Name", 80116, out);
  tree_.Node("Definition", 80117, out);

  Results r = pm::reports::build_box_object_results(root, pm::reports::kBoxDataStores, -1);
  ASSERT_TRUE(r);
  EXPECT_EQ(Headers(r.get()), (std::vector<std::string>{"80101", "80102", "80112", "80115"}));
  EXPECT_EQ(ReadTable(r.get()),
            (Table{{"Bin", "  ", "<null>", "<null>"}, {"Stock", "D3", "<table>", "<table>"}}));
  EXPECT_EQ(Nested(r.get(), 1, 2), (Table{{"Order"}, {"Untitled Arrow 12"}}));
  EXPECT_EQ(Nested(r.get(), 1, 3), (Table{{"Pick", "Picked goods"}, {"Ship", ""}}));

  // Without the prefix flag the number alone; TEXT keeps the empty cells of
  // an object without arrows; the report diagram limits the arrows to its own.
  m_->showactnums = 0;
  g_report_output_type = kReportOutputText;
  r = pm::reports::build_box_object_results(root, pm::reports::kBoxDataStores, d2);
  EXPECT_EQ(ReadTable(r.get()),
            (Table{{"Bin", "  ", "<null>", "<null>"}, {"Stock", "3", "<table>", "<table>"}}));
  EXPECT_EQ(Nested(r.get(), 1, 2), (Table{{"Order"}, {"Untitled Arrow 12"}}));
  EXPECT_EQ(Nested(r.get(), 1, 3), (Table{{"Pick", "Picked goods"}}));
}

TEST_F(ObjectResultsTest, JunctionsAndReferentsOnProcessFlowDiagrams) {
  const int top = TopActivity(m_, "Run");
  const int step = Act("Step");
  const int d = Child(0, top, kMethIdef3);
  BoxAt(d, step, 100, 100, 200, 160);
  const int join = Rec(m_, nullptr, 7, 5, -1, 4), ref = Rec(m_, "Invoice", 6, 4);
  BoxAt(d, join, 300, 100, 320, 160, false);
  BoxAt(d, ref, 300, 300, 360, 330, false);
  const int flow = Arrow("Flow");
  H(d, LinkOf(d, flow), 130, 200, 300, kConnNode, kConnNode, step, join);
  MakeCurrent(m_, 0);

  CArdelTreeNode* junctions = tree_.Node("Junction", 59, nullptr);
  tree_.Node("Number", 200902, junctions);
  CArdelTreeNode* in = tree_.Node("Input Arrow", 200112, junctions);
  tree_.Node("Name", 200113, in);
  Results r = pm::reports::build_box_object_results(junctions, pm::reports::kBoxJunctions, -1);
  EXPECT_EQ(Headers(r.get()), (std::vector<std::string>{"200902", "200112"}));
  ASSERT_EQ(ReadTable(r.get()), (Table{{"4", "<table>"}}));
  EXPECT_EQ(Nested(r.get(), 0, 1), (Table{{"Flow"}}));

  CArdelTreeNode* referents = tree_.Node("Referent", 61, nullptr);
  tree_.Node("Name", 160101, referents);
  CArdelTreeNode* udps = tree_.Node("UDP", 180000, referents);
  tree_.Node("Colour", 180001, udps);
  r = pm::reports::build_box_object_results(referents, pm::reports::kBoxReferents, -1);
  // No UDP definition: no UDP column outside TEXT.
  EXPECT_EQ(Headers(r.get()), (std::vector<std::string>{"160101"}));
  EXPECT_EQ(ReadTable(r.get()), (Table{{"Invoice"}}));
}

TEST_F(ObjectResultsTest, CostCentresWithTheActivitiesThatCarryTheirCost) {
  const int top = TopActivity(m_, "Top");
  const int d = Child(0, top);
  const int build = Act("Build"), audit = Act("Audit");
  BoxAt(d, build, 100, 100, 200, 160);
  BoxAt(d, audit, 300, 100, 400, 160);
  m_->ncostctrs = 3;
  const char* names[3] = {"Labour", "Transport", "Idle"};
  for (int i = 0; i < 3; ++i) {
    m_->costctrs[i].name = pm::procdata::DupText(names[i]);
    m_->costctrs[i].inuse = 1;
  }
  m_->costctrs[0].defn = pm::procdata::DupText("Wages");
  m_->costdps = 0;
  m_->freqdps = 1;
  m_->durdps = 1;
  m_->acts[top].aval1 = 1;
  m_->acts[build].aval1 = 2;
  m_->acts[audit].aval1 = 1;
  m_->acts[build].aval0 = 3;
  m_->acts[audit].aval0 = 1.5;
  set_actcost(m_, build, 0, 100.0);
  set_actcost(m_, build, 1, 40.0);
  set_actcost(m_, audit, 0, 10.0);
  MakeCurrent(m_, 0);

  CArdelTreeNode* root = tree_.Node("Cost Center", 55, nullptr);
  tree_.Node("Name", 501, root);
  tree_.Node("Definition", 502, root);
  tree_.Node("Cost", 503, root);
  CArdelTreeNode* acts = tree_.Node("Activity", 504, root);
  tree_.Node("Name", 101, acts);
  tree_.Node("Frequency", 127, acts);
  tree_.Node("Duration", 128, acts);
  CArdelTreeNode* cost = tree_.Node("Cost", 129, acts);

  Results r = pm::reports::build_cost_center_results(root);
  EXPECT_EQ(Headers(r.get()), (std::vector<std::string>{"501", "502", "503", "504"}));
  // Name order; the model's cost: the children's costs times their frequency.
  EXPECT_EQ(ReadTable(r.get()), (Table{{"Idle", "<null>", "0", "<null>"},
                                       {"Labour", "Wages", "210", "<table>"},
                                       {"Transport", "<null>", "80", "<table>"}}));
  EXPECT_EQ(Nested(r.get(), 1, 3), (Table{{"Audit", "1.0", "1.5", "10"},
                                          {"Build", "2.0", "3.0", "100"},
                                          {"Top", "1.0", "7.5", "210"}}));
  EXPECT_EQ(Nested(r.get(), 2, 3),
            (Table{{"Build", "2.0", "3.0", "40"}, {"Top", "1.0", "7.5", "80"}}));

  // Without the nested Cost the activity tables go, unless the output is TEXT.
  cost->GetData().SetSelected(0);
  r = pm::reports::build_cost_center_results(root);
  EXPECT_EQ(ReadTable(r.get())[1][3], "<null>");
  g_report_output_type = kReportOutputText;
  r = pm::reports::build_cost_center_results(root);
  EXPECT_EQ(Nested(r.get(), 1, 3).size(), 3u);

  // No cost centre in use: columns and no row, outside TEXT.
  g_report_output_type = 1;
  for (int i = 0; i < 3; ++i) m_->costctrs[i].inuse = 0;
  r = pm::reports::build_cost_center_results(root);
  EXPECT_EQ(r->GetColumnCount(), 4);
  EXPECT_EQ(r->GetRowCount(), 0);
  for (int i = 0; i < 3; ++i) m_->costctrs[i].inuse = 1;  // freed with the model
}

}  // namespace pm::test
