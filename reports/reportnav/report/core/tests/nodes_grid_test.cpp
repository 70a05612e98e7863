// Views taken over from folder nodes, saved views, and display lines put
// into the grid's line list.
#include "reports/reportnav/report/core/tests/report_fixture.h"

#include "reports/reportnav/shell/core/report_defs.h"

namespace report_test {
namespace {

using pm::reportnav::CReportDef;
using pm::reportnav::CViewDef;

// What the report code sees as an opaque void* node. The callbacks in Nodes cast it back, so each
// node given to a report in these tests must be a Node. A view's definition is held through the
// CReportDef pointer as well.
struct Node {
  CReportDef* def = nullptr;
  bool view = false;
  Node* parent = nullptr;
};

class NodeTest : public ReportTest {
 protected:
  void SetUp() override {
    // The base goes first because it resets the part hosts; a node host set before it would not
    // survive that reset.
    ReportTest::SetUp();
    nodes_.made = &made_;
    SetResultNodeHost(&nodes_);
  }
  // The test's nodes; a saved view's node is made under its base.
  struct Nodes final : NoResultNodes {
    // Points at made_ of the fixture, so a node made inside SaveView outlives the call and the
    // test can look at it. There is one slot: saving a second view would delete the first view's
    // node.
    std::unique_ptr<Node>* made = nullptr;
    CReportDef* nodeReportDef(void* n) override { return static_cast<Node*>(n)->def; }
    bool nodeIsView(void* n) override { return static_cast<Node*>(n)->view; }
    void* nodeParent(void* n) override { return static_cast<Node*>(n)->parent; }
    std::string nodePath(void*) override { return "Reports\\Orders"; }
    void* makeViewNode(CReport*, CViewDef* view, const std::string&, void* base) override {
      *made = std::make_unique<Node>(Node{view, true, static_cast<Node*>(base)});
      return made->get();
    }
  } nodes_;
  void TearDown() override {
    // The definitions go before the base TearDown, which resets the result-table store that holds
    // their view tables.
    pm::reportnav::DeleteAllReportDefs();
    ReportTest::TearDown();
  }
  // Each call builds a new table, so two reports can show equal outputs without sharing a handle.
  static HRTM Output() {
    const HRTM t = MakeTable("Out", {{RTM_COL_STRING, "A"}, {RTM_COL_LONG, "B"}});
    const HRTMROW row = rtm_row_add(t);
    rtm_row_set(t, row, 0, RtmValue::Text("x"));
    rtm_row_set(t, row, 1, RtmValue::Number(1));
    return t;
  }
  std::unique_ptr<Node> made_;
};

TEST_F(NodeTest, ApplyingAndSavingViews) {
  auto* base = new CReportDef("Reports\\Orders", "Orders", "select", "");
  Node reportNode{base, false, nullptr};
  // Built by hand because MakeReport gives a report no node. It therefore has to be entered in
  // both lists itself: OpenReports() for the code under test, reports_ for deletion in TearDown.
  auto* report = new CReport(&reportNode, new CReportRowSet(Output()));
  OpenReports().push_back(report);
  reports_.push_back(report);
  EXPECT_FALSE(report->ApplyViewNode(&reportNode)) << "its own node";

  // Saved under a name: a view definition and node under the base report.
  report->CreateViewTable(nullptr);
  // Column 0 gets order 1 and column 1 gets order 0, which swaps the two. The {1, 0} expected from
  // the second report further down shows that the saved view carried this over.
  rtm_row_set(report->ColumnTable(), rtm_nth_row(report->ColumnTable(), 0),
              report->ColumnColumnIndex(kColOrder), RtmValue::Number(1));
  rtm_row_set(report->ColumnTable(), rtm_nth_row(report->ColumnTable(), 1),
              report->ColumnColumnIndex(kColOrder), RtmValue::Number(0));
  ASSERT_TRUE(report->SaveView("Mine", "my view"));
  ASSERT_NE(made_, nullptr);
  Node* viewNode = made_.get();
  EXPECT_EQ(viewNode->parent, &reportNode);
  ASSERT_TRUE(report->ReportDef()->IsView());
  // The name is joined from the user name, which the fixture's UserName gives as "ann", the
  // report's name and the name the view was saved under.
  EXPECT_EQ(std::string(rtm_name(report->ReportDef()->GetViewTable())),
            "$$$oDisplay^ann^Orders^Mine");

  // A second report over the same output takes the view over.
  auto* other = new CReport(&reportNode, new CReportRowSet(Output()));
  OpenReports().push_back(other);
  reports_.push_back(other);
  ASSERT_TRUE(other->ApplyViewNode(viewNode));
  EXPECT_EQ(other->ColumnsInOrder(), (std::vector<DWORD>{1, 0}));
  EXPECT_EQ(other->Node(), viewNode);

  // A view a row short does not fit.
  const HRTM shortView = rtm_append(0, report->ReportDef()->GetViewTable());
  const HRTM cols =
      rtm_row_val(rtm_col_index(shortView, "Column Rtm"), rtm_nth_row(shortView, 0)).low;
  // Leaves one row in the nested column table while the output has two columns, so this view
  // cannot describe it.
  rtm_truncate(cols, 1);
  auto* shortDef = new CViewDef(base, shortView);
  Node shortNode{shortDef, true, &reportNode};
  EXPECT_FALSE(other->RowSet()->CanApplyView(&shortNode));
  EXPECT_FALSE(other->ApplyViewNode(&shortNode));
  EXPECT_EQ(other->Node(), viewNode) << "a refused view changes nothing";
}

// Takes the place of the grid's list. An item is not a line id but an index into ids, so the test
// must look up each item to learn which line it shows.
class RecordingList : public CLineList {
 public:
  std::vector<QWORD>& LineIds() override { return ids; }
  int AddItem(DWORD data) override {
    items.push_back(data);
    return static_cast<int>(items.size()) - 1;
  }
  int InsertItem(int index, DWORD data) override {
    items.insert(items.begin() + index, data);
    return index;
  }
  int GetCellShowState(int, LONG) override { return 1; }
  std::vector<QWORD> ids;
  std::vector<DWORD> items;
};

TEST_F(NodeTest, RowsPutTheirLinesIntoTheGridList) {
  const HRTM t = MakeTable("T", {{RTM_COL_STRING, "+Text"}});
  AddTextRow(t, {"aa bb cc"});
  AddTextRow(t, {"dd"});
  CReport* r = MakeReport(t);
  CReportRow first, second;
  r->RowSet()->GetRowAt(0, first);
  r->RowSet()->GetRowAt(1, second);
  // Splits "aa bb cc" by start and length: 0, 3 and 6, two characters each, give "aa", "bb" and
  // "cc" and leave out the spaces at 2 and 5.
  first.SetCellLines(0, {0, 3, 6}, {2, 2, 2});
  RecordingList list;
  QWORD id = 0;
  // The second row goes in first, so that inserting the first row at index 0 has to push it down.
  // InsertLines moves index past what it put in, from 0 to 3.
  EXPECT_EQ(second.AppendLines(list, id, TRUE), 0);
  int index = 0;
  EXPECT_EQ(first.InsertLines(index, list, id), 0);
  EXPECT_EQ(index, 3);
  ASSERT_EQ(list.items.size(), 4u);
  std::vector<QWORD> shown;
  for (DWORD item : list.items) shown.push_back(list.ids[item]);
  // Lines of a row that is split are numbered from 1, while a row shown as a single line uses
  // number 0.
  EXPECT_EQ(shown, (std::vector<QWORD>{MakeLineId(0, 1), MakeLineId(0, 2), MakeLineId(0, 3),
                                       MakeLineId(1, 0)}));
  // A run-end mark without the expanded mark shows the row as one line.
  CReportRowCursor line(r, MakeLineId(0, 1));
  int number = 0, count = 0;
  EXPECT_EQ(line.GetLineKind(number, count), 1);
  first.SetCellMark(0, kMarkRunEnd, TRUE);
  EXPECT_EQ(line.GetLineKind(number, count), 0);
  first.SetCellMark(0, kMarkExpanded, TRUE);
  EXPECT_EQ(line.GetLineKind(number, count), 1);
}

}  // namespace
}  // namespace report_test
