// The data usage results and an activity's nested data usage on a small
// model with usage entries: the default sort order, grouping by the
// ticked keys only, joined CRUD letters, repeated key cells with JXRDups.
#include "modelstudio/reports/core/results/usage_results.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "modelstudio/reports/core/data_usage/tests/usage_fixture.h"
#include "modelstudio/reports/core/designer/designer_launch.h"
#include "modelstudio/reports/core/results/activity_results.h"

namespace pm::test {

using Table = std::vector<std::vector<std::string>>;

class UsageResultsTest : public UsageModelTest {
 protected:
  UsageResultsTest() {
    g_report_output_type = 1;
    static const char* texts[10] = {"I", "C", "O", "M", "C", "R", "U", "D", "I", "N"};
    for (int i = 0; i < 10; ++i) {
      kept_[i] = g_report_texts[i];
      g_report_texts[i] = const_cast<char*>(texts[i]);
    }
  }
  ~UsageResultsTest() override {
    for (int i = 0; i < 10; ++i) g_report_texts[i] = kept_[i];
    g_report_output_type = 0;
    g_jxr_dups = nullptr;
  }
  CArdelTreeNode* Node(const char* name, int id, CArdelTreeNode* parent, bool ticked = true) {
    // A root starts a tree of its own.
    if (!parent) trees_.push_back(std::make_unique<CArdelTree>());
    return trees_.back()->AddNode(STreeNodeInfo(name, id, 0, ticked ? 1 : 0), parent);
  }
  static Table Read(const CReportResultSet* r) {
    Table t;
    for (int i = 0; r && i < r->GetRowCount(); ++i) {
      std::vector<std::string> row;
      for (int c = 0; c < r->GetColumnCount(); ++c) {
        const CReportResultCell* cell = r->GetRow(i)->GetCell(c);
        row.push_back(cell && cell->GetText() ? cell->GetText() : "");
      }
      t.push_back(row);
    }
    return t;
  }
  std::vector<std::unique_ptr<CArdelTree>> trees_;
  char* kept_[10] = {};
};

TEST_F(UsageResultsTest, GroupsByTickedKeysAndJoinsTheLetters) {
  const int pack = Act("Pack");
  const int x = Arrow("Goods"), y = Arrow("Slip");
  InputInto(0, x, pack, 120);
  InputInto(0, y, pack, 140);
  const int order = Ent("Order");
  Crud(x, pack, order, 0x01, 'I');
  Crud(y, pack, order, 0x02, 'I');

  CArdelTreeNode* root = Node("Data Usage", 64, nullptr);
  Node("Name", 1401, root);
  Node("Entity", 1404, root);
  Node("CRUD", 1406, root);
  EXPECT_EQ(Read(pm::reports::build_data_usage_results(root).get()),
            (Table{{"Pack", "Order", "CR  "}}));

  // With the arrow a key too: one row per arrow, the name not repeated.
  CArdelTreeNode* root2 = Node("Data Usage", 64, nullptr);
  Node("Name", 1401, root2);
  Node("Arrow", 1402, root2);
  Node("Entity", 1404, root2);
  Node("CRUD", 1406, root2);
  EXPECT_EQ(Read(pm::reports::build_data_usage_results(root2).get()),
            (Table{{"Pack", "Goods", "Order", "C   "}, {"", "Slip", "Order", " R  "}}));
  // TEXT with the repeat switch: every key cell shows.
  g_report_output_type = kReportOutputText;
  g_jxr_dups = []() -> BYTE { return 1; };
  EXPECT_EQ(Read(pm::reports::build_data_usage_results(root2).get()),
            (Table{{"Pack", "Goods", "Order", "C   "}, {"Pack", "Slip", "Order", " R  "}}));
  g_report_output_type = 1;
  g_jxr_dups = nullptr;

  // The activity's nested data usage joins the flags of its one group.
  m_->dgrs[0].actid = pack;  // the context diagram's activity
  CArdelTreeNode* act = Node("Activity", 51, nullptr);
  Node("Name", 101, act);
  CArdelTreeNode* usage = Node("Data Usage", 64, act);
  Node("Entity", 1404, usage);
  Node("CRUD", 1406, usage);
  pm::reports::Results r = pm::reports::build_activity_results(act, -1);
  ASSERT_TRUE(r);
  const CReportResultRow* row = nullptr;
  for (int i = 0; i < r->GetRowCount(); ++i)
    if (r->GetRow(i)->GetCell(0)->GetText() == std::string("Pack")) row = r->GetRow(i);
  ASSERT_NE(row, nullptr);
  ASSERT_NE(row->GetCell(1), nullptr);
  ASSERT_NE(row->GetCell(1)->GetSet(), nullptr);
  EXPECT_EQ(Read(row->GetCell(1)->GetSet()), (Table{{"Order", "CR  "}}));
}

}  // namespace pm::test

namespace pm::test {

TEST_F(UsageResultsTest, NumberWithoutNameSortsButDoesNotGroup) {
  const int pack = Act("Pack"), ship = Act("Ship", 0, 300);
  const int x = Arrow("Goods"), y = Arrow("Crate");
  InputInto(0, x, pack, 120);
  InputInto(0, y, ship, 140);
  const int order = Ent("Order");
  Crud(x, pack, order, 0x01, 'I');
  Crud(y, ship, order, 0x08, 'I');
  CArdelTreeNode* root = Node("Data Usage", 64, nullptr);
  Node("Entity", 1404, root);
  Node("CRUD", 1406, root);
  Node("Number", 1408, root);
  const Table t = Read(pm::reports::build_data_usage_results(root).get());
  ASSERT_EQ(t.size(), 1u);  // a change of activity alone makes no row
  EXPECT_EQ(t[0][0], "Order");
  EXPECT_EQ(t[0][1], "C  D");  // the group is the entity: both letters joined
}

}  // namespace pm::test
