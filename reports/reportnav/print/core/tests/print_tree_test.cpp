// The master-detail print layout: the lines of the columns and the record
// tree of a block of rows.
#include "reports/reportnav/print/core/tests/print_fixture.h"

#include "platform/gdi/gdi_contexts.h"
#include "reports/reportnav/report/core/report_tree.h"

namespace print_test {
namespace {

using pm::reportnav::report::CReportRow;
using pm::reportnav::report::CReportTree;
using pm::reportnav::report::CReportTreeNode;

class PrintTreeTest : public PrintTest {
 protected:
  static std::vector<LONG> Lines(const CReportTree& tree) { return tree.LineNumbers(); }
  // Follows GetNext from the first record, which goes down into details and along a line as well
  // as to the next record, so nodes of every level are counted.
  static int CountNodes(CReportTree& tree) {
    int count = 0;
    for (CReportTreeNode* n = tree.Root().GetChild(0); n != nullptr; n = n->GetNext()) ++count;
    return count;
  }
  static CReportRow Row(CReport* report, LONG position) {
    CReportRow row;
    report->RowSet()->GetRowAt(position, row);
    return row;
  }
};

TEST_F(PrintTreeTest, ColumnsWhoseValuesChangeTogetherGiveNoTree) {
  // A and B both take a new value in every row, so neither stays constant while the other varies
  // and there is no master to put on a line above.
  CReport* report = MakeReport(MakeTable({"A", "B"}, {{"a", "1"}, {"b", "2"}, {"c", "3"}}));
  EXPECT_EQ(report->GetPrintTree(), nullptr);
  EXPECT_EQ(report->GetPrintTree(), nullptr);  // kept until freed
}

TEST_F(PrintTreeTest, AColumnVaryingUnderAConstantOneGoesOnTheLineBelow) {
  CReport* report = MakeReport(MakeTable({"A", "B", "C"}, {{"a", "1", "x"}, {"a", "2", "x"}}));
  CReportTree* tree = report->GetPrintTree();
  ASSERT_NE(tree, nullptr);
  // C keeps its value with A, so it shares A's line.
  EXPECT_EQ(Lines(*tree), (std::vector<LONG>{1, 2, 1}));
  EXPECT_TRUE(tree->HasLinesBelow(0));
  EXPECT_FALSE(tree->HasLinesBelow(1));
  EXPECT_EQ(report->GetPrintTree(), tree);
  // The tree is kept between calls, so the pointer is the same until this call; after it, only a
  // newly fetched tree may be used.
  report->FreePrintTree();
  EXPECT_NE(report->GetPrintTree(), nullptr);
}

TEST_F(PrintTreeTest, AHiddenColumnKeepsNoLineAndStaysOutOfTheTree) {
  CReport* report = MakeReport(
      MakeTable({"A", "B", "Hidden"}, {{"a", "1", "p"}, {"a", "2", "q"}, {"b", "3", "r"}}));
  // Hidden before the first GetPrintTree, because the lines are worked out once and then kept.
  report->SetColumnVisible(2, FALSE);
  ASSERT_FALSE(report->IsColumnVisible(2));
  CReportTree* tree = report->GetPrintTree();
  ASSERT_NE(tree, nullptr);
  // LineNumber wants the column's position, not its index, hence the conversion; -1 means the
  // column has no line.
  EXPECT_EQ(tree->LineNumber(static_cast<LONG>(report->PositionOfColumn(2))), -1);
  for (LONG p = 0; p < 3; ++p) ASSERT_TRUE(tree->AddRow(Row(report, p)));
  for (CReportTreeNode* n = tree->Root().GetChild(0); n != nullptr; n = n->GetNext())
    EXPECT_NE(n->Column(), 2);
}

TEST_F(PrintTreeTest, RowsFillTheTreeOnceAndResetEmptiesIt) {
  CReport* report = MakeReport(
      MakeTable({"Customer", "Order"}, {{"Ann", "1"}, {"Ann", "2"}, {"Ann", "2"}, {"Bob", "3"}}));
  CReportTree* tree = report->GetPrintTree();
  ASSERT_NE(tree, nullptr);
  ASSERT_TRUE(tree->AddRow(Row(report, 0)));
  ASSERT_TRUE(tree->AddRow(Row(report, 1)));
  const int nodes = CountNodes(*tree);
  // One node for Ann and one for each order: the second row finds Ann already there and adds only
  // order 2.
  EXPECT_EQ(nodes, 3);  // Ann with orders 1 and 2
  CReportTreeNode* ann = tree->Root().GetChild(0);
  ASSERT_NE(ann, nullptr);
  EXPECT_EQ(ann->Column(), 0);
  EXPECT_TRUE(ann->IsMasterField());
  // Orders differ: each heads a chain of its own under Ann.
  EXPECT_EQ(ann->ChildCount(), 2);
  CReportTreeNode* first = ann->GetChild(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Level(), 2);
  EXPECT_FALSE(first->IsMasterField());
  // Order 1 has no detail and nothing else on its line, so print order moves on to the next order.
  EXPECT_EQ(first->GetNext(), ann->GetChild(1));
  // A row whose values are all in the tree adds no node.
  ASSERT_TRUE(tree->AddRow(Row(report, 2)));
  EXPECT_EQ(CountNodes(*tree), nodes);
  // RowsAdded counts rows, not nodes: the repeated row raises it to 3 though the tree did not
  // grow.
  EXPECT_EQ(tree->RowsAdded(), 3);
  ASSERT_TRUE(tree->AddRow(Row(report, 3)));
  EXPECT_EQ(CountNodes(*tree), nodes + 2);  // Bob with order 3
  tree->Reset();
  EXPECT_EQ(tree->RowsAdded(), 0);
  EXPECT_EQ(tree->Root().ChildCount(), 0);
  EXPECT_EQ(tree->Root().GetChild(0), nullptr);
}

TEST_F(PrintTreeTest, ColumnsOfOneLineFormAChainWhoseTitleWidthIsTheWidest) {
  CReport* report = MakeReport(MakeTable({"A", "B", "Longer"}, {{"a", "1", "x"}, {"a", "2", "x"}}));
  CReportTree* tree = report->GetPrintTree();
  ASSERT_NE(tree, nullptr);
  ASSERT_TRUE(tree->AddRow(Row(report, 0)));
  CReportTreeNode* a = tree->Root().GetChild(0);
  ASSERT_NE(a, nullptr);
  // Next links the columns that share a line, so it leads from column 0 to column 2 and passes
  // over B, which is on the line below.
  ASSERT_NE(a->Next(), nullptr);
  EXPECT_EQ(a->Next()->Column(), 2);
  EXPECT_EQ(a->Next()->Previous(), a);
  HDC dc = pm::platform::gdi::CreateMeasuringDC();
  EXPECT_EQ(a->GetTitleWidth(dc), 8);
  // The measuring context gives 8 per character. "A" alone takes 8, but "Longer" on the same line
  // takes 6 * 8 = 48, and the widest counts. B's line has one title of one character, so 8.
  EXPECT_EQ(a->GetLineTitleWidth(dc), 6 * 8);
  EXPECT_EQ(a->GetChild(0)->GetLineTitleWidth(dc), 8);
  DeleteDC(dc);
  // Print order: A, its detail B, then C on A's line.
  EXPECT_EQ(a->GetNext(), a->GetChild(0));
  EXPECT_EQ(a->GetChild(0)->GetNext(), a->Next());
  EXPECT_EQ(a->Next()->GetNext(), nullptr);
}

}  // namespace
}  // namespace print_test
