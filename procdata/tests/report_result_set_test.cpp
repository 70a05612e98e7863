// The report result set: its one row cursor, and destruction of owned texts
// and nested sets (to any depth) while model texts are left alone. Leaks
// show under LeakSanitizer.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "procdata/core/report_result_set.h"

namespace {

using Cell = CReportResultCell;

std::unique_ptr<CReportResultSet> SetOf(int rows, const char* name = "q") {
  auto set = std::make_unique<CReportResultSet>(name);
  set->AddColumn(std::make_unique<CReportResultColumn>("147", CReportResultColumn::kOwnedText));
  for (int r = 0; r < rows; ++r) {
    auto row = std::make_unique<CReportResultRow>(set.get());
    row->AddCell(Cell::OwnedText(std::to_string(r).c_str()));
    set->AddRow(std::move(row));
  }
  return set;
}

TEST(ReportResultSetTest, CursorRunsOnceAndStaysAtTheEndUntilRestarted) {
  auto empty = SetOf(0);
  EXPECT_EQ(empty->GetFirstRow(), nullptr);
  EXPECT_EQ(empty->GetNextRow(), nullptr);

  auto set = SetOf(2);
  CReportResultRow* first = set->GetFirstRow();
  ASSERT_NE(first, nullptr);
  EXPECT_STREQ(first->GetCell(0)->GetText(), "0");
  EXPECT_EQ(set->GetNextRow(), set->GetRow(1));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(set->GetNextRow(), nullptr) << "past the end, " << i;
  // Two walks share the cursor: a first row in the middle restarts.
  EXPECT_EQ(set->GetFirstRow(), first);
  EXPECT_EQ(set->GetFirstRow(), first);
  EXPECT_EQ(set->GetNextRow(), set->GetRow(1));
}

TEST(ReportResultSetTest, ColumnsAndCellsKeepTheirOrderAndARowNoMoreCellsThanColumns) {
  CReportResultSet set("Activities");
  EXPECT_EQ(set.GetName(), "Activities");
  EXPECT_EQ(set.AddColumn(std::make_unique<CReportResultColumn>("147", 2)), 0);
  EXPECT_EQ(set.AddColumn(std::make_unique<CReportResultColumn>("150", 3)), 1);
  EXPECT_EQ(set.AddColumn(nullptr), -1);
  EXPECT_EQ(set.GetColumnType(1), 3);
  EXPECT_EQ(set.GetColumn(0)->GetLabel(), "147");
  EXPECT_EQ(set.GetColumn(2), nullptr);
  auto row = std::make_unique<CReportResultRow>(&set);
  EXPECT_EQ(row->AddCell(Cell::OwnedText("a")), 0);
  EXPECT_EQ(row->AddCell(Cell::ModelText(nullptr)), 1);
  EXPECT_EQ(row->AddCell(Cell::Value(5)), -1) << "no third column";
  EXPECT_FALSE(row->GetCell(1)->HasValue());
  EXPECT_EQ(set.AddRow(std::move(row)), 0);
  EXPECT_EQ(set.GetRowCount(), 1);
  EXPECT_EQ(set.GetRow(1), nullptr);
}

TEST(ReportResultSetTest, DestructionFreesOwnedTextsAndNestedSetsButNeverModelTexts) {
  // The model's text outlives the set and is still whole afterwards.
  std::string model_text = "belongs to the model";
  {
    auto set = std::make_unique<CReportResultSet>("outer");
    set->AddColumn(std::make_unique<CReportResultColumn>("1", CReportResultColumn::kOwnedText));
    set->AddColumn(std::make_unique<CReportResultColumn>("2", CReportResultColumn::kModelText));
    set->AddColumn(std::make_unique<CReportResultColumn>("3", CReportResultColumn::kNestedSet));
    set->AddColumn(std::make_unique<CReportResultColumn>("4", 9));
    for (int r = 0; r < 3; ++r) {
      auto row = std::make_unique<CReportResultRow>(set.get());
      row->AddCell(Cell::OwnedText(r == 1 ? nullptr : "made for the cell"));
      row->AddCell(Cell::ModelText(model_text.c_str()));
      // Row 2 has a null nested set: only the cell goes.
      row->AddCell(Cell::NestedSet(r == 2 ? nullptr : SetOf(2, "sub")));
      row->AddCell(Cell::Value(r));
      set->AddRow(std::move(row));
    }
    EXPECT_EQ(set->GetRow(0)->GetCell(1)->GetText(), model_text.c_str());
    EXPECT_EQ(set->GetRow(0)->GetCell(2)->GetSet()->GetRowCount(), 2);
    EXPECT_EQ(set->GetRow(2)->GetCell(2)->GetSet(), nullptr);
    EXPECT_EQ(set->GetRow(2)->GetCell(3)->GetValue(), 2);
  }
  EXPECT_EQ(model_text, "belongs to the model");

  // Columns and no rows: only the columns, the name and the arrays go.
  { auto set = SetOf(0); }
}

TEST(ReportResultSetTest, NestedSetsToAnyDepthAreDestroyed) {
  for (int depth : {1, 3, 100000}) {
    SCOPED_TRACE(depth);
    auto root = SetOf(1, "level 0");
    CReportResultSet* leaf = root.get();
    for (int d = 1; d <= depth; ++d) {
      leaf->AddColumn(std::make_unique<CReportResultColumn>("sub", 4));
      auto child = SetOf(1, "level");
      CReportResultSet* next = child.get();
      leaf->GetRow(0)->AddCell(Cell::NestedSet(std::move(child)));
      leaf = next;
    }
    root.reset();  // a deep tree must not exhaust the stack
  }
}

}  // namespace
