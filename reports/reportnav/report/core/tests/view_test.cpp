// View tables of a report: generated, loaded, checked and reset.
#include "reports/reportnav/report/core/tests/report_fixture.h"

namespace report_test {
namespace {

// Exercises the life of a report's view table: generated by CreateViewTable, taken from a caller's
// table by LoadView, and dropped again by ResetView. Each test starts from a fresh three-column
// report whose middle heading begins with "~", and MakeView supplies the small view tables to
// load. ViewTable and ColumnsInOrder are the two probes: a table of 0 together with the order 0,
// 1, 2 means the default view is in force. The caller of MakeView deletes the table it gets,
// whether or not the report accepted it.
class ViewTest : public ReportTest {
 protected:
  HRTM ThreeColumns() {
    const HRTM t =
        MakeTable("Out", {{RTM_COL_STRING, "A"}, {RTM_COL_LONG, "~B"}, {RTM_COL_STRING, "C"}});
    AddTextRow(t, {"x", nullptr, "z"});
    return t;
  }
  // A view table over n columns with the "Order" cells and types given.
  static HRTM MakeView(const std::vector<LONG>& order, const std::vector<LONG>& types) {
    // Only 2 view columns and 3 column settings are filled in, where a generated view has 9 and
    // 15, so loading has to cope with a partial set.
    const HRTM view = rtm_create("$$$oDisplay^ann^V", 1, 9);
    rtm_col_add(view, RTM_COL_STRING, "Name");
    rtm_col_add(view, RTM_COL_RTM, "Column Rtm");
    const HRTM cols = rtm_create("Column Rtm", 4, 15);
    rtm_col_add(cols, RTM_COL_LONG, "Type");
    rtm_col_add(cols, RTM_COL_LONG, "Order");
    rtm_col_add(cols, RTM_COL_LONG, "Sort");
    // Row i describes report column i. The loop runs over order but also indexes types, so types
    // needs at least as many entries; an empty order gives a column table without rows.
    for (size_t i = 0; i < order.size(); ++i) {
      const HRTMROW r = rtm_row_add(cols);
      rtm_row_set(cols, r, 0, RtmValue::Number(types[i]));
      rtm_row_set(cols, r, 1, RtmValue::Number(order[i]));
      rtm_row_set(cols, r, 2, RtmValue::Number(0));
    }
    const HRTMROW row = rtm_row_add(view);
    rtm_row_set(view, row, 0, RtmValue::Text("V"));
    // The column table is nested in the view's single row. Callers receive and delete only the
    // outer table.
    rtm_row_set(view, row, 1, RtmValue::Table(cols));
    return view;
  }
};

TEST_F(ViewTest, GeneratedViewHasTheColumnsAndTheirValues) {
  CReport* report = MakeReport(ThreeColumns());
  EXPECT_EQ(report->ViewTable(), 0u) << "a new report shows the default view";
  ASSERT_TRUE(report->CreateViewTable(nullptr));
  const HRTM view = report->ViewTable();
  ASSERT_EQ(rtm_get_ncols(view), 9);
  for (int i = 0; i < 9; ++i) EXPECT_STREQ(rtm_col_name(view, i), kViewColumnNames[i]);
  const HRTMROW row = rtm_nth_row(view, 0);
  EXPECT_TRUE(rtm_is_null(kViewName, row));
  EXPECT_TRUE(rtm_is_null(kViewDescription, row));
  EXPECT_TRUE(rtm_is_null(kViewParameters, row));
  EXPECT_STREQ(rtm_row_val(kViewAuthor, row).AsText(), "ann");
  EXPECT_EQ(rtm_row_val(kViewFindFlags, row).AsLong(), 0);
  EXPECT_EQ(rtm_row_val(kViewDate, row).AsTime()->tm_year, report->RunTime().tm_year);
  EXPECT_EQ(rtm_row_val(kViewDate, row).AsTime()->tm_sec, report->RunTime().tm_sec);
  // rfind with start 0 can match only at the beginning, so this is a prefix test; what follows
  // "0x" varies and is not compared.
  EXPECT_EQ(std::string(rtm_name(view)).rfind("$$$oDisplay^ann^0x", 0), 0u) << rtm_name(view);

  const HRTM cols = report->ColumnTable();
  ASSERT_EQ(rtm_get_ncols(cols), 15);
  for (int i = 0; i < 15; ++i) EXPECT_STREQ(rtm_col_name(cols, i), kColumnColumnNames[i]);
  ASSERT_EQ(rtm_get_nrows(cols), 3u);
  // The middle 0 comes from the "~" heading: that column starts hidden but still has its place in
  // the order.
  const LONG visible[] = {1, 0, 1};
  const LONG types[] = {RTM_COL_STRING, RTM_COL_LONG, RTM_COL_STRING};
  for (DWORD i = 0; i < 3; ++i) {
    const HRTMROW r = rtm_nth_row(cols, i);
    EXPECT_EQ(rtm_row_val(kColType, r).AsLong(), types[i]);
    EXPECT_EQ(rtm_row_val(kColOrder, r).AsLong(), static_cast<LONG>(i));
    EXPECT_EQ(rtm_row_val(kColVisible, r).AsLong(), visible[i]);
    EXPECT_EQ(rtm_row_val(kColSort, r).AsLong(), 0);
    for (int c :
         {kColPopup, kColBold, kColGrayed, kColHeading, kColIconStyle, kColMaxIconWidth,
          kColMaxIconHeight, kColIconValueMap, kColFindFlags, kColFindExpression, kColWidth})
      EXPECT_TRUE(rtm_is_null(c, r)) << c;
  }
}

TEST_F(ViewTest, LoadedOrderPlacesColumnsAndTheMapsAreInverse) {
  CReport* report = MakeReport(ThreeColumns());
  // The order cells give each column's position: column 0 goes to 2, column 1 to 0 and column 2 to
  // 1. Read by position, that is the list 1, 2, 0 expected below.
  const HRTM view = MakeView({2, 0, 1}, {RTM_COL_STRING, RTM_COL_LONG, RTM_COL_STRING});
  ASSERT_TRUE(report->LoadView(view));
  ASSERT_NE(report->ViewTable(), 0u);
  EXPECT_NE(report->ViewTable(), view) << "the caller keeps its own table";
  EXPECT_EQ(report->ColumnsInOrder(), (std::vector<DWORD>{1, 2, 0}));
  // For column 0 the round trip is position 2 and back to column 0. An order that is its own
  // inverse would not reveal swapped maps; this one does.
  for (DWORD c = 0; c < 3; ++c) EXPECT_EQ(report->ColumnAtPosition(report->PositionOfColumn(c)), c);
  report->ResetView();
  EXPECT_EQ(report->ColumnsInOrder(), (std::vector<DWORD>{0, 1, 2}));
  EXPECT_EQ(report->ViewTable(), 0u);
  rtm_delete(view);
}

TEST_F(ViewTest, NullTableWithoutAViewDefinitionKeepsTheDefault) {
  CReport* report = MakeReport(ThreeColumns());
  EXPECT_TRUE(report->LoadView(0));
  EXPECT_EQ(report->ViewTable(), 0u);
  EXPECT_EQ(report->ColumnsInOrder(), (std::vector<DWORD>{0, 1, 2}));
}

TEST_F(ViewTest, ViewsThatDoNotFitAreRefused) {
  CReport* report = MakeReport(ThreeColumns());
  const std::vector<LONG> types = {RTM_COL_STRING, RTM_COL_LONG, RTM_COL_STRING};
  struct Case {
    const char* what;
    std::vector<LONG> order;
    std::vector<LONG> types;
  } cases[] = {
      {"a row too few", {0, 1}, {RTM_COL_STRING, RTM_COL_LONG}},
      {"no rows", {}, {}},
      {"order repeats", {0, 0, 1}, types},
      {"order out of range", {0, 1, 7}, types},
      {"negative order", {-1, 0, 1}, types},
      {"type differs", {0, 1, 2}, {RTM_COL_STRING, RTM_COL_STRING, RTM_COL_STRING}},
  };
  // All cases share one report, so a refused view that left something behind would also upset the
  // cases after it.
  for (const Case& c : cases) {
    const HRTM view = MakeView(c.order, c.types);
    EXPECT_FALSE(report->RowSet()->ViewTableFits(view)) << c.what;
    // Cleared after ViewTableFits, so the single message counted below comes from LoadView alone.
    Messages().clear();
    // LoadView returns true even for a view it refuses: the refusal shows as a message and the
    // default view stays. Callers can't use the result to learn whether the view was applied.
    EXPECT_TRUE(report->LoadView(view)) << c.what;
    EXPECT_EQ(report->ViewTable(), 0u) << c.what;
    EXPECT_EQ(report->ColumnsInOrder(), (std::vector<DWORD>{0, 1, 2})) << c.what;
    ASSERT_EQ(Messages().size(), 1u) << c.what;
    EXPECT_NE(Messages()[0].find("cannot be applied"), std::string::npos);
    rtm_delete(view);
  }
  // The counterpart to the refusals: a valid permutation with matching types, built by the same
  // helper, does fit.
  const HRTM good = MakeView({1, 2, 0}, types);
  EXPECT_TRUE(report->RowSet()->ViewTableFits(good));
  rtm_delete(good);
}

TEST_F(ViewTest, SerialsCountReportsAndDeletingAllEmptiesTheList) {
  CReport* a = MakeReport(ThreeColumns());
  CReport* b = MakeReport(ThreeColumns());
  EXPECT_EQ(std::stol(b->Serial()), std::stol(a->Serial()) + 1);
  // The fixture's own list is emptied before the reports are deleted, so it holds no entries when
  // DeleteAllReports runs.
  reports_.clear();
  DeleteAllReports();
  EXPECT_TRUE(OpenReports().empty());
}

}  // namespace
}  // namespace report_test
