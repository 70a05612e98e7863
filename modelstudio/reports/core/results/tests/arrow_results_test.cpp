// The arrow results on a small model: name order, the author falling back
// to the model's, the source and destination tables with their names,
// connection types and object types, and related arrow names.
#include "modelstudio/reports/core/results/arrow_results.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "modelstudio/reports/core/designer/designer_launch.h"
#include "modelstudio/reports/core/tests/scan_fixture.h"

namespace pm::test {

using Table = std::vector<std::vector<std::string>>;

// Builds the arrow table for a model of two arrows and checks its cells and nested tables by text.
// The fixture replaces the first 25 entries of the global g_report_texts with known English words,
// because connection and object type names in the result come from there, and puts the kept
// pointers back at the end. Node makes the tick tree, and Read flattens a nested table without its
// header.
class ArrowResultsTest : public ScanPageTest {
 protected:
  ArrowResultsTest() {
    g_report_output_type = 1;
    static const char* texts[25] = {"I",
                                    "C",
                                    "O",
                                    "M",
                                    "C",
                                    "R",
                                    "U",
                                    "D",
                                    "I",
                                    "N",
                                    "Activity",
                                    "Data Store",
                                    "External Reference",
                                    "Referent",
                                    "J1",
                                    "J2",
                                    "J3",
                                    "J4",
                                    "J5",
                                    "Off Page Reference",
                                    "",
                                    "Input",
                                    "Control",
                                    "Output",
                                    "Mechanism"};
    // The count 25 is shared by texts, kept_ and the loop in the destructor; a change to one has
    // to be made in all of them.
    for (int i = 0; i < 25; ++i) {
      kept_[i] = g_report_texts[i];
      // The cast drops const from string literals, so nothing may write to or free these entries
      // while the test runs.
      g_report_texts[i] = const_cast<char*>(texts[i]);
    }
  }
  ~ArrowResultsTest() override {
    for (int i = 0; i < 25; ++i) g_report_texts[i] = kept_[i];
    g_report_output_type = 0;
  }
  CArdelTreeNode* Node(const char* name, int id, CArdelTreeNode* parent) {
    // A null parent starts a new tree, and later nodes go into that one, so trees are built one
    // after the other.
    if (!parent) trees_.push_back(std::make_unique<CArdelTree>());
    return trees_.back()->AddNode(STreeNodeInfo(name, id, 0, 1), parent);
  }
  // A null table gives no rows, and a missing cell or null text reads as "<null>". A table nested
  // inside a cell is not opened.
  static Table Read(const CReportResultSet* r) {
    Table t;
    for (int i = 0; r && i < r->GetRowCount(); ++i) {
      std::vector<std::string> row;
      for (int c = 0; c < r->GetColumnCount(); ++c) {
        const CReportResultCell* cell = r->GetRow(i)->GetCell(c);
        row.push_back(cell && cell->GetText() ? cell->GetText() : "<null>");
      }
      t.push_back(row);
    }
    return t;
  }
  std::vector<std::unique_ptr<CArdelTree>> trees_;
  char* kept_[25] = {};
};

TEST_F(ArrowResultsTest, RowsWithTheirEndsAndRelatedArrows) {
  const int top = TopActivity(m_, "Run");
  m_->author = pm::procdata::DupText("Ann");
  const int order = Arrow("Order"), after = Arrow("Booked");
  m_->icoms[order].author = pm::procdata::DupText("Bo");
  const int raw = LinkOf(0, order);
  // Order runs from the border to (60, 130), where Booked takes over as far as the box. Order
  // therefore has the border as source, and Booked has the box as destination.
  H(0, raw, 130, 20, 60, kConnOpen, kConnNode, -1, -1, 0x20);
  H(0, LinkOf(0, after, raw), 130, 60, 100, kConnNode, 3, -1, top);
  MakeCurrent(m_, 0);

  CArdelTreeNode* root = Node("Arrow", 52, nullptr);
  Node("Name", 40201, root);
  Node("Author", 40204, root);
  CArdelTreeNode* sources = Node("Source Object", 40210, root);
  Node("Name", 40211, sources);
  Node("Conn. Type", 40212, sources);
  Node("Type", 40228, sources);
  CArdelTreeNode* destinations = Node("Destination Object", 40213, root);
  Node("Name", 40214, destinations);
  Node("Conn. Type", 40215, destinations);
  Node("Type", 40229, destinations);
  CArdelTreeNode* renamed = Node("Renamed To", 40224, root);
  Node("Name", 40225, renamed);

  pm::reports::Results r = pm::reports::build_arrow_results(root, -1);
  ASSERT_TRUE(r);
  ASSERT_EQ(r->GetRowCount(), 2);
  // Name order: Booked, then Order.
  const CReportResultRow* booked = r->GetRow(0);
  const CReportResultRow* first = r->GetRow(1);
  EXPECT_STREQ(booked->GetCell(0)->GetText(), "Booked");
  EXPECT_STREQ(booked->GetCell(1)->GetText(), "Ann");  // the model's author
  EXPECT_STREQ(first->GetCell(1)->GetText(), "Bo");
  // A source connects as "Output", and a border has no object type, which leaves the last column
  // null.
  EXPECT_EQ(Read(first->GetCell(2)->GetSet()), (Table{{"{ Input Border }", "Output", "<null>"}}));
  EXPECT_EQ(Read(booked->GetCell(3)->GetSet()), (Table{{"Run", "Input", "Activity"}}));
  EXPECT_EQ(Read(first->GetCell(4)->GetSet()), (Table{{"Booked"}}));
  // No list of that relation: a null cell outside TEXT.
  EXPECT_FALSE(booked->GetCell(4)->HasValue());
  // Booked starts at the rename point, not at a border or box, so it has no source to list.
  EXPECT_FALSE(booked->GetCell(2)->HasValue());
}

}  // namespace pm::test
