// The print dialog's rows: groups, the current diagram chosen, scales and
// page counts recomputed from the printer, clicks, edits, Tab moves and the
// list and options handed back on OK.
#include "modelstudio/drawing/core/print_dialog_rows.h"

#include <gtest/gtest.h>

#include "modelstudio/drawing/core/tests/print_fixture.h"

namespace pm::test {
namespace {

using pm::drawing::kCheckAll;
using pm::drawing::kCheckOff;
using pm::drawing::kCheckOn;
using pm::drawing::kCheckSome;
using pm::drawing::PrintDgrsRows;

// A context diagram (0) whose box details into diagram 1, whose box details
// into diagram 2; pages 1000 wide and 600 high.
class PrintRowsTest : public PrintModelTest {
 protected:
  PrintRowsTest() : PrintModelTest(3) { g_cww = &wws_[1]; }
  PrintDgrsRows Filled(int mode = 0) {
    PrintDgrsRows rows(mode);
    rows.SetMetrics({4800, 6600, 600, 600});
    rows.Fill();
    return rows;
  }
};

TEST_F(PrintRowsTest, OnlyStandardDiagramsShowOneGroupWithTheCurrentDiagramChosen) {
  PrintDgrsRows rows = Filled();
  ASSERT_EQ(rows.Rows().size(), 4u);
  EXPECT_EQ(rows.Rows()[0].text, "Standard diagrams");
  EXPECT_EQ(rows.Rows()[0].level, 0);
  const std::vector<int> levels{0, 1, 2, 3}, data{-1, 0, 1, 2};
  for (int r = 0; r < 4; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(rows.Rows()[r].level, levels[r]);
    EXPECT_EQ(rows.Rows()[r].data, data[r]);
    EXPECT_EQ(rows.Rows()[r].scale, "100");
  }
  // Diagram 1 (the current window's) at scale and selected; the group shows
  // that only some of its rows are chosen.
  EXPECT_EQ(rows.CurrentRow(), 2);
  EXPECT_EQ(rows.Rows()[2].check1, kCheckOn);
  EXPECT_TRUE(rows.Rows()[2].selected);
  EXPECT_EQ(rows.Rows()[0].check1, kCheckSome);
  EXPECT_EQ(rows.Rows()[0].check3, kCheckOff);
  // 1005 x 605 units at 600 dpi on 4800 x 6600 dots: 2 pages across, 1 down.
  EXPECT_EQ(rows.Rows()[1].across, "2");
  EXPECT_EQ(rows.Rows()[1].down, "1");
}

TEST_F(PrintRowsTest, ModeOneHasThreeColumnsAndStartsAtSeventy) {
  PrintDgrsRows rows = Filled(1);
  EXPECT_EQ(rows.Columns(), 3);
  EXPECT_EQ(rows.Rows()[1].scale, "70");
  EXPECT_EQ(Filled(0).Columns(), 6);
  EXPECT_EQ(Filled(2).Columns(), 6);
}

TEST_F(PrintRowsTest, PagesAcrossGiveTheScaleThatFillsThem) {
  PrintDgrsRows rows = Filled();
  pages_[1].aahgt = 600;
  rows.Options().header = rows.Options().footer = 0;
  ASSERT_TRUE(rows.CommitEdit(1, 4, "2"));
  // 4800 x 2 x 100 / (1005 x 600 / 100) = 159; then pages down for it.
  EXPECT_EQ(rows.Rows()[1].scale, "159");
  EXPECT_EQ(rows.Rows()[1].down, "1");
  EXPECT_FALSE(rows.CommitEdit(1, 2, ""));  // an empty number is refused
  EXPECT_EQ(rows.Rows()[1].scale, "159");
}

TEST_F(PrintRowsTest, ClicksSwitchBetweenScaleAndFitAndGroupsChooseAllTheirRows) {
  PrintDgrsRows rows = Filled();
  rows.SetSelection({});
  // To fit, then column 1: back to scale, pages recomputed from the scale.
  rows.ClickCheck(1, 3);
  EXPECT_EQ(rows.Rows()[1].check3, kCheckOn);
  EXPECT_EQ(rows.Rows()[1].check1, kCheckOff);
  rows.Rows()[1].across = "9";
  rows.ClickCheck(1, 1);
  EXPECT_EQ(rows.Rows()[1].check1, kCheckOn);
  EXPECT_EQ(rows.Rows()[1].check3, kCheckOff);
  EXPECT_EQ(rows.Rows()[1].across, "2");
  EXPECT_EQ(rows.Rows()[0].check1, kCheckSome);  // rows 1 and 2 of 3 chosen
  // The partly chosen group's column 1 chooses every row below it.
  rows.ClickCheck(0, 1);
  EXPECT_EQ(rows.Rows()[0].check1, kCheckAll);
  for (int r = 1; r < 4; ++r) EXPECT_EQ(rows.Rows()[r].check1, kCheckOn) << r;
  rows.ClickCheck(0, 1);
  for (int r = 0; r < 4; ++r) EXPECT_EQ(rows.Rows()[r].check1, kCheckOff) << r;
}

TEST_F(PrintRowsTest, TabFromTheLastRowGoesToTheFirstAndShiftTabBack) {
  PrintDgrsRows rows = Filled();
  EXPECT_EQ(rows.NextRow(3, 1), 0);
  EXPECT_EQ(rows.NextRow(0, -1), 3);
  EXPECT_EQ(rows.NextRow(1, 1), 2);
}

TEST_F(PrintRowsTest, OkWithNothingChosenGivesAnEmptyListAndStoresTheOptions) {
  g_prborder = 0;
  PrintDgrsRows rows = Filled();
  EXPECT_TRUE(rows.Options().header);  // "prborder" missing: 3
  rows.ClickCheck(2, 1);               // the current row off again
  rows.Options().footer = 0;
  rows.Options().colours = 1;
  rows.Options().job = 2;
  int* list = rows.Accept();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list[0], 0);
  EXPECT_EQ(list[1], 0);
  farzfree(list);
  EXPECT_EQ(settings_.GetPrintBorder(), 1);
  EXPECT_TRUE(settings_.GetPrintColors());
  EXPECT_EQ(g_prjobmode, 2);
}

TEST_F(PrintRowsTest, OkListsTheChosenRowsInRowOrderWithTheirScales) {
  PrintDgrsRows rows = Filled();
  rows.Rows()[1].check1 = kCheckOn;
  rows.Rows()[1].scale = "50";
  rows.Rows()[3].check3 = kCheckOn;
  rows.Rows()[3].scale = "0";
  int* list = rows.Accept();
  const std::vector<int> got(list, list + 8);
  EXPECT_EQ(got, (std::vector<int>{3, 3, 0, 50, 1, 100, 2, 1}));
  farzfree(list);
}

TEST_F(PrintRowsTest, JobModeAboveTwoOpensPerDiagramAndNoPrinterSkipsTheNumbers) {
  g_prjobmode = 1;  // what the print command makes of 5
  PrintDgrsRows rows(0);
  EXPECT_EQ(rows.Options().job, 1);
  rows.Fill();  // no printer metrics: nothing divides by a printable size of 0
  EXPECT_EQ(rows.Rows()[1].across, "");
  rows.Recompute(1, 3);
  rows.Recompute(1, 4);
  EXPECT_EQ(rows.Rows()[1].scale, "100");
}

}  // namespace
}  // namespace pm::test
