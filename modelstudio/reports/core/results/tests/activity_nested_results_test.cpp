// The nested result tables of activities on small models made with the
// model library's functions: arrows of each side in name order, nameless
// arrows, arrow 0's definition, the TEXT blank row; cost centres; UDP
// values with only the ticked UDPs that have a value.
#include "modelstudio/reports/core/results/result_builders.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "modelstudio/reports/core/tests/scan_fixture.h"
#include "procdata/core/globals.h"
#include "procdata/core/objects.h"

namespace pm::test {

using pm::reports::Results;
using Table = std::vector<std::vector<std::string>>;  // header row first; "<null>" for no value

// Runs the nested table builders on small in-memory models and compares what they return as plain
// strings. A test fills the model m_, builds a tick tree with Node and passes one group node to a
// builder; Read then flattens the result so that whole tables compare at once. The builders also
// depend on the global g_report_output_type, which the fixture sets to 1 and puts back to 0, while
// tests switch it to TEXT to get blank rows.
class NestedResultsTest : public ScanPageTest {
 protected:
  NestedResultsTest() { g_report_output_type = 1; }
  ~NestedResultsTest() override { g_report_output_type = 0; }

  // The new node goes into the last tree of trees_, whatever tree its parent is in, so finish one
  // root's children before starting the next root. The fixture holds the trees, so returned
  // pointers stay usable until the test ends.
  CArdelTreeNode* Node(const char* name, int id, CArdelTreeNode* parent, bool ticked = true) {
    // A root starts a tree of its own.
    if (!parent) trees_.push_back(std::make_unique<CArdelTree>());
    return trees_.back()->AddNode(STreeNodeInfo(name, id, 0, ticked ? 1 : 0), parent);
  }
  // A null result becomes an empty table, while a result without rows still has its header row, so
  // the two stay distinct. The header holds the report ids as text, such as "113".
  static Table Read(const CReportResultSet* r) {
    Table t;
    if (!r) return t;
    std::vector<std::string> head;
    for (int c = 0; c < r->GetColumnCount(); ++c) head.push_back(r->GetColumn(c)->GetLabel());
    t.push_back(head);
    for (int i = 0; i < r->GetRowCount(); ++i) {
      std::vector<std::string> row;
      const CReportResultRow* x = r->GetRow(i);
      for (int c = 0; c < r->GetColumnCount(); ++c) {
        const CReportResultCell* cell = x->GetCell(c);
        row.push_back(cell && cell->HasValue() && cell->GetText() ? cell->GetText() : "<null>");
      }
      t.push_back(row);
    }
    return t;
  }

  std::vector<std::unique_ptr<CArdelTree>> trees_;
};

TEST_F(NestedResultsTest, ArrowGroupsOfABox) {
  const int top = TopActivity(m_, "Run");  // box 0: 100,100 - 200,160
  const int first = 0;                     // arrow slot 0 is a real arrow
  ASSERT_EQ(Arrow("paper"), first);
  // The lower-case "paper" alone gets a definition, so "Sheets" in the expected row shows which of
  // the two equal names was kept.
  m_->icoms[first].defn = pm::procdata::DupText("Sheets");
  const int upper = Arrow("PAPER"), ink = Arrow("Ink");
  const int five = Arrow(nullptr), seven = Arrow(nullptr);
  H(0, LinkOf(0, first), 110, 20, 100, kConnOpen, 3, -1, top, 0x20);
  H(0, LinkOf(0, upper), 120, 20, 100, kConnOpen, 3, -1, top, 0x20);
  H(0, LinkOf(0, ink), 130, 20, 100, kConnOpen, 3, -1, top, 0x20);
  // seven is drawn before five, yet five's row is expected first: row order comes from the names,
  // not from the drawing.
  H(0, LinkOf(0, seven), 140, 20, 100, kConnOpen, 3, -1, top, 0x20);
  H(0, LinkOf(0, five), 150, 20, 100, kConnOpen, 3, -1, top, 0x20);
  // Ink meets the box a second time, from above at (150, 100) with end type 4, which makes it a
  // control as well as an input.
  V(0, LinkOf(0, ink), 150, 20, 100, kConnOpen, 4, -1, top, 0x20);
  MakeCurrent(m_, 0);

  CArdelTreeNode* root = Node("Activity", 51, nullptr);
  CArdelTreeNode* inputs = Node("Input Arrow", 112, root);
  Node("Input Arrow Name", 113, inputs);
  Node("Input Arrow Definition", 114, inputs);
  CArdelTreeNode* mechanisms = Node("Mechanism Arrow", 121, root);
  Node("Mechanism Arrow Name", 122, mechanisms);

  const sDiagr* d = &m_->dgrs[0];
  Results r = pm::reports::build_activity_arrow_results(inputs, d, top, 0, 112);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->GetName(), "Input Arrow");
  const std::string u5 = "Untitled Arrow " + std::to_string(five);
  const std::string u7 = "Untitled Arrow " + std::to_string(seven);
  EXPECT_EQ(
      Read(r.get()),
      (Table{
          {"113", "114"}, {"Ink", "<null>"}, {"paper", "Sheets"}, {u5, "<null>"}, {u7, "<null>"}}));
  EXPECT_EQ(r->GetColumn(0)->GetType(), 2);
  EXPECT_EQ(r->GetColumn(1)->GetType(), 3);

  // No mechanisms: a null cell outside TEXT, one empty row for TEXT.
  EXPECT_FALSE(pm::reports::build_activity_arrow_results(mechanisms, d, top, 0, 121));
  // The builder looks at the output type during the call, so the same arguments now give a table.
  g_report_output_type = kReportOutputText;
  r = pm::reports::build_activity_arrow_results(mechanisms, d, top, 0, 121);
  ASSERT_TRUE(r);
  EXPECT_EQ(Read(r.get()), (Table{{"122"}, {"<null>"}}));
  g_report_output_type = 1;

  // Controls on IDEF0 meet the top edge; on a DFD the top is an input side.
  std::vector<int> ids;
  pm::reports::collect_control_arrows(d, 0, &ids);
  EXPECT_EQ(ids, (std::vector<int>{ink}));
  ids.clear();
  pm::reports::collect_input_arrows(d, 0, &ids);
  EXPECT_EQ(ids.size(), 4u);  // Ink once though it also enters the top
  // d points at this same diagram, so the change reaches the next collector call. It comes last
  // because the checks above need the IDEF0 edges.
  m_->dgrs[0].meth = kMethDfd;
  ids.clear();
  pm::reports::collect_control_arrows(d, 0, &ids);
  EXPECT_TRUE(ids.empty());
}

TEST_F(NestedResultsTest, CostCentresAndUdpValues) {
  const int top = TopActivity(m_, "Run");
  const int build = Act("Build"), idle = Act("Idle");
  m_->ncostctrs = 2;
  m_->costctrs[0].name = pm::procdata::DupText("Labour");
  m_->costctrs[0].defn = pm::procdata::DupText("Wages");
  m_->costctrs[0].inuse = 1;
  m_->costctrs[1].name = pm::procdata::DupText("Fuel");
  // Fuel is in use too, but Build has no cost in it, so the expected table has no Fuel row.
  m_->costctrs[1].inuse = 1;
  m_->costdps = 2;
  m_->acts[build].aval1 = m_->acts[idle].aval1 = 1;
  set_actcost(m_, build, 0, 100.0);
  MakeCurrent(m_, 0);
  (void)top;

  CArdelTreeNode* root = Node("Activity", 51, nullptr);
  CArdelTreeNode* centres = Node("Cost Center", 131, root);
  Node("Name", 501, centres);
  Node("Definition", 502, centres);
  Node("Cost", 503, centres);
  Results r = pm::reports::build_activity_cost_center_results(centres, build, nullptr);
  EXPECT_EQ(Read(r.get()), (Table{{"501", "502", "503"}, {"Labour", "Wages", "100.00"}}));
  EXPECT_FALSE(pm::reports::build_activity_cost_center_results(centres, idle, nullptr));
  g_report_output_type = kReportOutputText;
  r = pm::reports::build_activity_cost_center_results(centres, idle, nullptr);
  EXPECT_EQ(Read(r.get()), (Table{{"501", "502", "503"}, {"<null>", "<null>", "<null>"}}));
  g_report_output_type = 1;

  // Three ticked UDPs, a value of one: one column, one row.
  for (const char* name : {"Owner", "Site", "Shift"}) {
    // u is the slot count before growth and so the index of the new UDP. The array must grow to u
    // + 1 before the new element is written.
    const int u = m_->udfslots;
    m_->udfs = static_cast<sUdf*>(farzrecalloc(m_->udfs, u, u + 1, sizeof(sUdf)));
    ++m_->udfslots, ++m_->nudfs;
    m_->udfs[u].name = pm::procdata::DupText(name);
    m_->udfs[u].type = 1;  // text
  }
  m_->acts[build].udis = static_cast<sIudf*>(farzcalloc(1, sizeof(sIudf)));
  m_->acts[build].nudis = 1;
  // Tree ids of UDPs are 20001 plus the index: index 1 is Site, 20001 + 1 = 20002. North must come
  // out in that column, and the two ticked UDPs without a value get none.
  m_->acts[build].udis[0].udf = 1;
  m_->acts[build].udis[0].val.text = pm::procdata::DupText("North");
  CArdelTreeNode* udps = Node("UDP", 20000, root);
  Node("Owner", 20001, udps);
  Node("Site", 20002, udps);
  Node("Shift", 20003, udps);
  // A distinctive value in the global shows whether the builder leaves it as it was: it must still
  // be 77 after the call.
  g_activid = 77;
  r = pm::reports::build_udp_value_results(udps, build, 0, 0);
  EXPECT_EQ(Read(r.get()), (Table{{"20002"}, {"North"}}));
  EXPECT_EQ(g_activid, 77);
  EXPECT_FALSE(pm::reports::build_udp_value_results(udps, idle, 0, 0));
  // With no values to choose columns by, TEXT output keeps all three ticked columns and gives them
  // one empty row.
  g_report_output_type = kReportOutputText;
  r = pm::reports::build_udp_value_results(udps, idle, 0, 0);
  EXPECT_EQ(Read(r.get()), (Table{{"20001", "20002", "20003"}, {"<null>", "<null>", "<null>"}}));
  // The fixture does not reset this global, so the test does it for those that follow.
  g_activid = 0;
}

}  // namespace pm::test

#include "modelstudio/reports/core/results/activity_results.h"
#include "procdata/geometry/role_dict.h"
#include "procdata/geometry/role_lists.h"

namespace pm::test {

TEST_F(NestedResultsTest, RoleRowsLeaveMissingRolesNull) {
  const int top = TopActivity(m_, "Run");
  const int idle = Act("Idle");
  if (!m_->role_dict) m_->role_dict = new CRDRoleDictionary();
  CRDRoleDictionary* dict = m_->role_dict;
  long staff = -1, welder = -1, a1 = -1, a2 = -1;
  ASSERT_TRUE(dict->GetRoleTypeList()->AddItem(CRDRoleTypeContext("Staff"), staff));
  dict->GetRoleTypeList()->GetItemAt(staff)->SetName("Staff");
  ASSERT_TRUE(dict->GetRoleList()->AddItem(CRDRoleContext("Welder", ""), welder));
  dict->GetRoleList()->GetItemAt(welder)->SetName("Welder");
  dict->GetRoleList()->GetItemAt(welder)->SetDescription("Joins steel");
  CRDAssociationList* links = dict->GetAssociationList();
  links->SetModel(m_);
  // AddAssociation reports success but not the id, which is then looked up with the same three
  // arguments.
  ASSERT_TRUE(links->AddAssociation(welder, staff, -1));
  a1 = links->FindAssociation(welder, staff, -1);
  // Role 99 names no role in the list, while the group Staff exists. Such a link must still give a
  // row, with null role cells and the group's name.
  ASSERT_TRUE(links->AddAssociation(99, staff, -1));
  a2 = links->FindAssociation(99, staff, -1);
  ASSERT_GE(a1, 0);
  ASSERT_GE(a2, 0);
  sActiv& a = m_->acts[top];
  a.extra = static_cast<DWORD*>(farzcalloc(3, sizeof(DWORD)));
  a.nextra = 3;
  a.extra[0] = static_cast<DWORD>(a1);
  a.extra[1] = static_cast<DWORD>(a2);
  a.extra[2] = 12345;  // names no association: no row

  CArdelTreeNode* root = Node("Activity", 51, nullptr);
  CArdelTreeNode* roles = Node("Role", 70, root);
  Node("Role", 1701, roles);
  Node("Definition", 1702, roles);
  Node("Importance", 1703, roles);
  Node("Group", 1704, roles);
  Results r = pm::reports::build_activity_role_results(roles, top, 0);
  const Table t = Read(r.get());
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[0], (std::vector<std::string>{"1701", "1702", "1703", "1704"}));
  EXPECT_EQ(t[1][0], "Welder");
  EXPECT_EQ(t[1][1], "Joins steel");
  // No importance was set on Welder, so the check is just that a valid role gets some text there.
  EXPECT_NE(t[1][2], "<null>");
  EXPECT_EQ(t[1][3], "Staff");
  EXPECT_EQ(t[2], (std::vector<std::string>{"<null>", "<null>", "<null>", "Staff"}));
  // No associations: null outside TEXT.
  EXPECT_FALSE(pm::reports::build_activity_role_results(roles, idle, 0));
}

}  // namespace pm::test
