// Find in results: the compiler's source per column type, the criteria
// built from the find table, the search with its marks and wrap-around, and
// the report's find start over the installed criteria.
#include "reports/reportnav/resultedit/core/find_criteria.h"

#include <gtest/gtest.h>

#include "reports/reportnav/report/core/tests/report_fixture.h"
#include "reports/reportnav/shell/core/message.h"

namespace pm::reportnav::resultedit {
namespace {

using report_test::ReportTest;

class FindTest : public ReportTest {
 protected:
  // The base set-up has to run first. After it the find criteria are installed, so that
  // report::Criteria() can build them, and the frame and grid hosts are replaced by the recorders
  // below.
  void SetUp() override {
    ReportTest::SetUp();
    InstallFindCriteria();
    grid_.shown = &shown_;
    report::SetResultFrameHost(&frame_);
    report::SetResultGridHost(&grid_);
  }

  // Amount (number), name (text), group (number); rows as given.
  CReport* Orders(const std::vector<std::tuple<LONG, const char*, LONG>>& rows) {
    const HRTM table = MakeTable(
        "orders", {{RTM_COL_LONG, "Amount"}, {RTM_COL_STRING, "Name"}, {RTM_COL_LONG, "Group"}});
    for (const auto& [amount, name, group] : rows) {
      const HRTMROW row = rtm_row_add(table);
      // A cell that is skipped here stays unset in the table. The value-change test uses this for
      // its null numbers and null texts.
      if (amount != kNull) rtm_row_set(table, row, 0, RtmValue::Number(amount));
      if (name != nullptr) rtm_row_set(table, row, 1, RtmValue::Text(name));
      if (group != kNull) rtm_row_set(table, row, 2, RtmValue::Number(group));
    }
    return MakeReport(table);
  }

  // A find table with one setting.
  static HRTM Settings(CReport* report, LONG column, const char* expression, LONG flags) {
    // The settings table has one row per report column, so the column number is also the row
    // number. Cell 0 takes the flags and cell 1 the expression. The caller deletes the table.
    const HRTM table = report->BuildFindSettingsTable();
    const HRTMROW row = rtm_nth_row(table, static_cast<DWORD>(column));
    if (flags != 0) rtm_row_set(table, row, 0, RtmValue::Number(flags));
    if (expression != nullptr) rtm_row_set(table, row, 1, RtmValue::Text(expression));
    return table;
  }

  // Reads the marks back from the rows instead of asking the criteria, so it shows what a search
  // left in the report. The loop ends at the first position without a row.
  static std::vector<LONG> Found(CReport* report, LONG column) {
    std::vector<LONG> rows;
    CReportRow row;
    for (LONG p = 0; report->RowSet()->GetRowAt(p, row); ++p)
      if (row.IsCellMarked(column, report::kMarkFound)) rows.push_back(p);
    return rows;
  }

  // Stands for "leave the number unset" in Orders, so no test may use it as a real amount or
  // group.
  static constexpr LONG kNull = -999999;
  std::vector<QWORD> shown_;
  // Every report is the current one; the grid records the rows it shows.
  struct Frame final : report::NoResultFrame {
    bool isCurrentReport(const CReport*) override { return true; }
  } frame_;
  struct Grid final : report::NoResultGrid {
    std::vector<QWORD>* shown = nullptr;
    void showRow(CReport*, QWORD id) override { shown->push_back(id); }
  } grid_;
};

// Bare text becomes a quoted "%...%" pattern. Text that is quoted, or has a percent sign,
// parentheses or an upper-case AND or NOT, passes as typed. Lower-case "and" is ordinary text, and
// so are two quotes with nothing between them.
TEST(FindTextTest, SourcesHandedToTheCompilerByColumnType) {
  struct Case {
    int type;
    const char* typed;
    const char* source;
  } cases[] = {
      {RTM_COL_STRING, "abc", "$$$string\n\"%abc%\""},
      {RTM_COL_STRING, "'abc'", "$$$string\n'abc'"},
      {RTM_COL_STRING, "\"abc\"", "$$$string\n\"abc\""},
      {RTM_COL_STRING, "a%", "$$$string\na%"},
      {RTM_COL_STRING, "(a)", "$$$string\n(a)"},
      {RTM_COL_STRING, "x AND y", "$$$string\nx AND y"},
      {RTM_COL_STRING, "NOT x", "$$$string\nNOT x"},
      {RTM_COL_STRING, "x and y", "$$$string\n\"%x and y%\""},
      {RTM_COL_STRING, "''", "$$$string\n\"%''%\""},
      {RTM_COL_LONG, "> 100", "$$$number\n> 100"},
      {RTM_COL_SHORT, "1", "$$$number\n1"},
      {RTM_COL_TIME, "THIS WEEK", "$$$time\nTHIS WEEK"},
      {RTM_COL_BYTES, "x", "x"},
  };
  // Both integer types share the number prefix, while a column type without a prefix of its own
  // hands over the typed text alone.
  for (const Case& c : cases) EXPECT_EQ(BuildFindFilterText(c.type, c.typed), c.source) << c.typed;
}

TEST_F(FindTest, ExpressionThatDoesNotCompileShowsTheCompilersTextOnce) {
  CReport* report = Orders({{1, "a", 1}});
  std::string error;
  // The compiler's text goes two ways, into the error string and into exactly one shown message,
  // and both have to be the same.
  EXPECT_FALSE(CompileColumnExpression(report, 0, "> > >", &error));
  ASSERT_FALSE(error.empty());
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0], error);
  const CMessage* last = CMessage::Ring().empty() ? nullptr : CMessage::Ring()[0];
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->Kind(), 1);
  EXPECT_EQ(last->Style(), 1);
  // The error pointer may be null, and an expression that compiles adds no message, so the count
  // stays at 1.
  EXPECT_TRUE(CompileColumnExpression(report, 0, "> 100", nullptr));
  EXPECT_EQ(Messages().size(), 1u);

  // A table whose column does not compile builds no criteria and names it.
  CFindCriteria criteria;
  const HRTM settings = Settings(report, 0, "> > >", 0);
  LONG failing = 0;
  // A failed load leaves the criteria without tests, so no half-built search can run.
  EXPECT_FALSE(criteria.Load(report, FIND_ALL_MODE, settings, &failing));
  EXPECT_EQ(failing, 0);
  EXPECT_EQ(criteria.TestCount(), 0);
  rtm_delete(settings);
}

// The amounts above 100 are in rows 1, 3 and 4, counted from 0. In find-all mode FindFirst
// evaluates every row, which gives the count and the marks, and still ends up positioned on row 1.
TEST_F(FindTest, FindAllCountsMatchesAndShowsTheFirst) {
  CReport* report =
      Orders({{50, "a", 1}, {150, "b", 1}, {20, "c", 1}, {300, "d", 1}, {101, "e", 2}});
  const HRTM settings = Settings(report, 0, "> 100", 0);
  void* criteria = report::Criteria().makeCriteria(report, settings, FIND_ALL_MODE);
  // The criteria have taken what they need from the settings by now, so the table can go before
  // the search starts.
  rtm_delete(settings);
  ASSERT_NE(criteria, nullptr);
  report->SetFindCriteria(criteria);
  report->FindFirst();
  EXPECT_EQ(report->MatchCount(), 3);
  ASSERT_FALSE(shown_.empty());
  // The low 32 bits of the line id that the grid receives hold the row's position.
  EXPECT_EQ(shown_.back() & 0xFFFFFFFF, 1u) << "the grid shows the first match";
  EXPECT_EQ(Found(report, 0), (std::vector<LONG>{1, 3, 4}));
  auto* c = static_cast<CFindCriteria*>(criteria);
  EXPECT_EQ(c->Position().Position(), 1);
  EXPECT_TRUE(c->Flags() & FIND_ALL_EVALUATED);

  // Find Next walks the matches and wraps from the last to the first.
  CReportRow row;
  // Next goes from row 1 to 3 and 4 and then back to 1. Only the step that passes the end counts
  // as wrapped.
  ASSERT_TRUE(c->FindNext(row));
  EXPECT_EQ(row.Position(), 3);
  ASSERT_TRUE(c->FindNext(row));
  EXPECT_EQ(row.Position(), 4);
  ASSERT_TRUE(c->FindNext(row));
  EXPECT_EQ(row.Position(), 1);
  EXPECT_TRUE(c->LastSearchWrapped());
  // Find Previous from the first wraps to the last once all rows were seen.
  ASSERT_TRUE(c->FindPrevious(row));
  EXPECT_EQ(row.Position(), 4);
}

TEST_F(FindTest, NoMatchGivesNoRowsFoundAndTheNotFoundBit) {
  CReport* report = Orders({{50, "a", 1}, {20, "c", 1}});
  const HRTM settings = Settings(report, 0, "> 100", 0);
  void* criteria = report::Criteria().makeCriteria(report, settings, FIND_FIRST_MODE);
  rtm_delete(settings);
  report->SetFindCriteria(criteria);
  // In find-first mode a search without a match shows one message, sets FIND_NOT_FOUND and leaves
  // no marks behind.
  report->FindFirst();
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0], "No rows found");
  EXPECT_EQ(CMessage::Ring()[0]->Kind(), 4);
  EXPECT_EQ(CMessage::Ring()[0]->Style(), 1);
  EXPECT_TRUE(static_cast<CFindCriteria*>(criteria)->Flags() & FIND_NOT_FOUND);
  EXPECT_FALSE(static_cast<CFindCriteria*>(criteria)->ShowsMatchMarks());
  EXPECT_TRUE(Found(report, 0).empty());

  // An empty result finds nothing either.
  CReport* empty = Orders({});
  CFindCriteria none;
  const HRTM s2 = Settings(empty, 0, "> 1", 0);
  // Loading needs only an expression that compiles, so it succeeds on an empty result. It is the
  // search that reports false.
  ASSERT_TRUE(none.Load(empty, 0, s2, nullptr));
  rtm_delete(s2);
  CReportRow row;
  EXPECT_FALSE(none.FindNext(row));
}

// Rows 0, 2 and 3 match. Going backwards past the first row needs the last match, which is known
// only after the forward search has reached the end.
TEST_F(FindTest, FindPreviousWrapsOnlyAfterEveryRowWasEvaluated) {
  CReport* report = Orders({{150, "a", 1}, {20, "b", 1}, {300, "c", 1}, {400, "d", 1}});
  CFindCriteria criteria;
  const HRTM settings = Settings(report, 0, "> 100", 0);
  ASSERT_TRUE(criteria.Load(report, FIND_FIRST_MODE, settings, nullptr));
  rtm_delete(settings);
  CReportRow row;
  EXPECT_FALSE(criteria.FindPrevious(row)) << "no position yet";
  ASSERT_TRUE(criteria.FindNext(row));
  EXPECT_EQ(row.Position(), 0);
  EXPECT_FALSE(criteria.FindPrevious(row)) << "rows 2 and 3 not evaluated: no wrap";
  // The refused FindPrevious has not moved the position: two more steps lead to rows 2 and 3. The
  // third wraps to row 0, and from then on going back may wrap to row 3.
  ASSERT_TRUE(criteria.FindNext(row));
  ASSERT_TRUE(criteria.FindNext(row));
  EXPECT_EQ(row.Position(), 3);
  ASSERT_TRUE(criteria.FindNext(row));
  EXPECT_EQ(row.Position(), 0);
  ASSERT_TRUE(criteria.FindPrevious(row));
  EXPECT_EQ(row.Position(), 3);
  ASSERT_TRUE(criteria.FindPrevious(row));
  EXPECT_EQ(row.Position(), 2);

  // One matching row is found again after the wrap.
  CReport* single = Orders({{1, "a", 1}, {200, "b", 1}});
  CFindCriteria one;
  const HRTM s2 = Settings(single, 0, "> 100", 0);
  ASSERT_TRUE(one.Load(single, 0, s2, nullptr));
  rtm_delete(s2);
  ASSERT_TRUE(one.FindNext(row));
  // The search starts behind row 1, wraps, and may come back to the row it started from, so a
  // single match is found again instead of failing.
  ASSERT_TRUE(one.FindNext(row));
  EXPECT_EQ(row.Position(), 1);
}

TEST_F(FindTest, HideUnmatchedWithoutExpressionMatchesNothing) {
  CReport* report = Orders({{1, "a", 1}, {2, "b", 1}});
  CFindCriteria criteria;
  const HRTM settings = Settings(report, 1, nullptr, report::kFindHideUnmatched);
  // A column without an expression still loads when it has the hide flag. It counts as a hiding
  // column but brings no test, so no row can match.
  ASSERT_TRUE(criteria.Load(report, FIND_ALL_MODE, settings, nullptr));
  rtm_delete(settings);
  EXPECT_EQ(criteria.HideCount(), 1);
  EXPECT_TRUE(criteria.IsHideUnmatchedColumn(1));
  EXPECT_FALSE(criteria.ShowsMatchMarks());
  CReportRow row;
  EXPECT_FALSE(criteria.FindNext(row));
  EXPECT_TRUE(Found(report, 1).empty());
}

// A row matches when its value differs from that of the row before, and row 0 matches without a
// comparison. In column 0 the values 1,1,2,2,2,3,3 give rows 0, 2 and 5.
TEST_F(FindTest, ValueChangesMatchTheFirstRowAndTheFirstOfEachRun) {
  CReport* report = Orders({{1, "a", 5},
                            {1, "a", 5},
                            {2, "b", 7},
                            {2, "b", 7},
                            {2, "c", kNull},
                            {3, nullptr, kNull},
                            {3, nullptr, 7}});
  struct Case {
    LONG column;
    std::vector<LONG> rows;
  } cases[] = {
      {0, {0, 2, 5}},
      // Two null texts are equal: row 6 does not match.
      {1, {0, 2, 4, 5}},
      // Two null numbers in a row match (row 5), a value after a null too.
      {2, {0, 2, 4, 5, 6}},
  };
  for (const Case& c : cases) {
    CFindCriteria criteria;
    const HRTM settings = Settings(report, c.column, nullptr, report::kFindValueChanges);
    ASSERT_TRUE(criteria.Load(report, FIND_ALL_MODE, settings, nullptr));
    rtm_delete(settings);
    // All three cases search the same report, so marks left by an earlier one have to go before
    // the new search sets its own.
    criteria.ResetMarks();
    CReportRow row;
    // FindNext wraps and row 0 matches in each case, so its result alone would never end this
    // loop. The flag stops it once every row has been evaluated.
    while (criteria.FindNext(row) && !(criteria.Flags() & FIND_ALL_EVALUATED)) {
    }
    EXPECT_EQ(Found(report, c.column), c.rows) << "column " << c.column;
    criteria.ResetMarks();
  }
}

TEST_F(FindTest, CollapseIsDroppedForAHiddenColumnAndACollapsedColumnCountsAll) {
  CReport* report = Orders({{1, "a", 1}, {1, "b", 1}, {2, "c", 2}, {3, "d", 2}});
  // The column is hidden before the criteria are loaded, because loading is what drops the
  // collapse flag.
  report->SetColumnVisible(2, FALSE);
  CFindCriteria criteria;
  const HRTM settings =
      Settings(report, 2, "> 0", report::kFindHideUnmatched | report::kFindCollapse);
  ASSERT_TRUE(criteria.Load(report, FIND_ALL_MODE, settings, nullptr));
  rtm_delete(settings);
  EXPECT_FALSE(criteria.IsCollapseColumn(2));
  EXPECT_EQ(criteria.CollapseCount(), 0);

  // Collapsing column 0 finds its value changes and counts every match;
  // the last row of each run of matches carries the run-end mark.
  report->CollapseColumn(0);
  // The amounts 1, 1, 2, 3 change at rows 0, 2 and 3, which makes three matches. Row 0 is followed
  // by a row that does not match, so its run ends there. Row 2 is followed by another match.
  EXPECT_EQ(report->MatchCount(), 3);
  auto* active = static_cast<CFindCriteria*>(report->FindCriteria());
  ASSERT_NE(active, nullptr);
  EXPECT_TRUE(active->IsCollapseColumn(0));
  CReportRow row;
  ASSERT_TRUE(report->RowSet()->GetRowAt(0, row));
  EXPECT_TRUE(row.IsCellMarked(0, report::kMarkRunEnd)) << "row 1 continues no match";
  ASSERT_TRUE(report->RowSet()->GetRowAt(2, row));
  EXPECT_FALSE(row.IsCellMarked(0, report::kMarkRunEnd)) << "row 3 matches too";
}

TEST_F(FindTest, SavedViewWhoseExpressionNoLongerCompilesRestoresNoFind) {
  CReport* report = Orders({{150, "a", 1}});
  // The expression is stored in the column itself, as a saved view would do, so LoadFromReport
  // runs without a settings table.
  report->SetColumnFind(0, "> > >", 0);
  CFindCriteria criteria;
  LONG failing = -1;
  EXPECT_FALSE(criteria.LoadFromReport(report, &failing));
  // The variable started at -1, so 0 shows that the load wrote the number of the failing column.
  EXPECT_EQ(failing, 0);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_FALSE(Messages()[0].empty());
}

}  // namespace
}  // namespace pm::reportnav::resultedit
