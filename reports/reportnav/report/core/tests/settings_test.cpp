// Titles and captions, column widths, the shared drawing resources, column
// display settings and sort keys, find settings, parameters and icon maps,
// and a view that carries them all into a new report.
#include <map>

#include "reports/reportnav/report/core/graphics.h"
#include "reports/reportnav/report/core/tests/report_fixture.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/browser_parts.h"
#include "reports/reportnav/shell/core/flat_repository.h"

namespace report_test {
namespace {

// A find criteria as the find would compile it from a "Query Filter"
// table: one test per row with flags or an expression. Every row whose
// table-row index is in `matches` matches.
struct FakeCriteria {
  WORD flags = 0;
  // Keyed by column: row i of the settings table describes the test of column i.
  std::map<LONG, std::pair<WORD, std::string>> tests;
  std::vector<QWORD> matches;
  // Index into matches of the row the next search step returns. It may equal the size, and then
  // the step starts over.
  size_t next = 0;
  // The line the find stands on; kNoLineId while it stands on none.
  QWORD position = kNoLineId;
};
// Goes up when a criteria is handed out and down when the host deletes one. TearDown expects 0,
// which catches both a forgotten and a double deletion.
int g_liveCriteria = 0;
// Copied into a criteria when it is made, so a test has to fill it before the call that builds the
// find.
std::vector<QWORD> g_matches;

class FakeCriteriaHost final : public NoFindCriteria {
 public:
  // Builds the tests from the settings table, where column 0 holds the flags and column 1 the
  // expression. A row with just one of them still makes a test: missing flags become 0 and a
  // missing expression becomes an empty text.
  void* makeCriteria(CReport*, HRTM settings, WORD flags) override {
    auto* criteria = new FakeCriteria;
    criteria->flags = flags;
    criteria->matches = g_matches;
    for (DWORD i = 0; i < rtm_get_nrows(settings); ++i) {
      const HRTMROW row = rtm_nth_row(settings, i);
      if (rtm_is_null(0, row) && rtm_is_null(1, row)) continue;
      criteria->tests[static_cast<LONG>(i)] = {
          static_cast<WORD>(rtm_is_null(0, row) ? 0 : rtm_row_val(0, row).low),
          rtm_is_null(1, row) ? "" : rtm_row_val(1, row).AsText()};
    }
    // A find without tests is no find. It is deleted directly, not through deleteCriteria, because
    // it has not been counted yet.
    if (criteria->tests.empty()) {
      delete criteria;
      return nullptr;
    }
    ++g_liveCriteria;
    return criteria;
  }
  void deleteCriteria(void* criteria) override {
    --g_liveCriteria;
    delete static_cast<FakeCriteria*>(criteria);
  }
  WORD criteriaFlags(void* criteria) override {
    return static_cast<FakeCriteria*>(criteria)->flags;
  }
  void setCriteriaFlags(void* criteria, WORD flags) override {
    static_cast<FakeCriteria*>(criteria)->flags = flags;
  }
  // Returns false for a column without a test and then leaves flags and expression untouched.
  bool criteriaTest(void* criteria, LONG column, WORD& flags, std::string& expression) override {
    auto* f = static_cast<FakeCriteria*>(criteria);
    const auto it = f->tests.find(column);
    if (it == f->tests.end()) return false;
    flags = it->second.first;
    expression = it->second.second;
    return true;
  }
  // Puts the search back before its first match and clears the bits 0x000C; the other flags and
  // the tests stay.
  void resetCriteria(void* criteria) override {
    auto* f = static_cast<FakeCriteria*>(criteria);
    f->next = 0;
    f->position = kNoLineId;
    f->flags &= ~0x000C;
  }
  bool criteriaFindNext(void* criteria, bool& wrapped) override {
    auto* f = static_cast<FakeCriteria*>(criteria);
    wrapped = false;
    if (f->matches.empty()) return false;
    // After the last match the search starts over and reports it. With two matches the calls give
    // the first, the second, and then the first again with wrapped true. Without matches the
    // method has already returned false.
    if (f->next >= f->matches.size()) {
      f->next = 0;
      wrapped = true;
    }
    f->position = f->matches[f->next++];
    return true;
  }
  QWORD criteriaPosition(void* criteria) override {
    return static_cast<FakeCriteria*>(criteria)->position;
  }
  void setCriteriaPosition(void* criteria, QWORD id) override {
    static_cast<FakeCriteria*>(criteria)->position = id;
  }
};

// Every host back to its default, and the fake criteria for the find.
void UseFakeCriteria() {
  // The reset has to come first, since it would otherwise remove the fake host again.
  ResetReportPartHosts();
  // Static, because the registered pointer is still used after this function returns, up to the
  // deletion of the reports in TearDown.
  static FakeCriteriaHost criteria;
  SetFindCriteriaHost(&criteria);
}

class SettingsTest : public ReportTest {
 protected:
  // The counter and the match list are globals, so each test has to start them afresh.
  void SetUp() override {
    ReportTest::SetUp();
    g_liveCriteria = 0;
    g_matches.clear();
  }
  void TearDown() override {
    // Deleting a report also deletes the find it holds, so the reports go before the counter is
    // checked. The list is cleared so that the base class finds no deleted reports in it.
    for (CReport* report : reports_) delete report;
    reports_.clear();
    pm::reportnav::report::FreeReportGraphics();
    EXPECT_EQ(g_liveCriteria, 0) << "every criteria is deleted once";
    ReportTest::TearDown();
  }
  // X, Y, Z text columns with three rows.
  CReport* Xyz() {
    const HRTM t =
        MakeTable("Out", {{RTM_COL_STRING, "X"}, {RTM_COL_STRING, "Y"}, {RTM_COL_STRING, "Z"}});
    // The rows are deliberately out of order in every column, so a sort in either direction
    // changes which row comes first.
    AddTextRow(t, {"b", "2", "q"});
    AddTextRow(t, {"a", "1", "p"});
    AddTextRow(t, {"c", "3", "r"});
    return MakeReport(t);
  }
  // One column of the given type with a row for each value, in the order given.
  static HRTM NumberTable(const char* heading, int type, const std::vector<LONG>& values) {
    const HRTM t = MakeTable("Nums", {{type, heading}});
    for (LONG v : values) rtm_row_set(t, rtm_row_add(t), 0, RtmValue::Number(v));
    return t;
  }
  static std::string Caption(const CReport* report, WORD flags) {
    std::string out;
    report->GetCaption(out, flags);
    return out;
  }
};

// --- titles and captions ------------------------------------------------------

TEST_F(SettingsTest, TitleAndCaptionNameTakeTheFirstNameThatApplies) {
  // The text in "!<...>" after the table name is the row set's title. It wins over the view name,
  // and a title set on the report wins over both.
  CReport* report = MakeReport(MakeTable("Out!<Row Set Title>", {{RTM_COL_STRING, "A"}}));
  report->SetViewName("View Name");
  EXPECT_EQ(report->GetTitle(), "Row Set Title");
  EXPECT_EQ(Caption(report, 0), "Row Set Title");
  report->SetTitle("Own");
  EXPECT_EQ(report->GetTitle(), "Own");
  EXPECT_EQ(Caption(report, 0), "Own");

  CReport* bare = MakeReport(MakeTable("Out", {{RTM_COL_STRING, "A"}}));
  // With no name at all the title falls back to a fixed text, while the caption stays empty.
  EXPECT_EQ(bare->GetTitle(), "[unnamed]");
  EXPECT_EQ(Caption(bare, 0), "");
  bare->SetViewName("");
  EXPECT_EQ(bare->ViewTable(), 0u) << "an empty name makes no view table";
  bare->SetViewName("Mine");
  ASSERT_NE(bare->ViewTable(), 0u);
  EXPECT_EQ(Caption(bare, 0), "Mine");
}

TEST_F(SettingsTest, CaptionParts) {
  const HRTM t = MakeTable("Out", {{RTM_COL_STRING, "A"}});
  CReport* empty = MakeReport(t);
  empty->SetTitle("R");
  // Each flag bit adds a part inside the parentheses: 0x08 the row count, 0x40 the row-set
  // caption, 0x10 the matched rows, 0x20 the selected rows. A part without content leaves the
  // parentheses empty.
  EXPECT_EQ(Caption(empty, 0x08), "R   (0 rows)");
  EXPECT_EQ(Caption(empty, 0x40), "R   ()") << "empty row-set caption";
  EXPECT_EQ(Caption(empty, 0x10), "R   ()") << "no column hides unmatched rows";
  EXPECT_EQ(Caption(empty, 0x18), "R   (0 rows)") << "no separator for the matched part";

  // The text in "@<...>" after the table name is the row-set caption, here "p=4".
  const HRTM t1 = MakeTable("Out@<p=4>", {{RTM_COL_STRING, "A"}});
  AddTextRow(t1, {"x"});
  CReport* one = MakeReport(t1);
  one->SetTitle("R");
  EXPECT_EQ(Caption(one, 0x08), "R   (1 row)");
  EXPECT_EQ(Caption(one, 0x48), "R   (p=4, 1 row)");
  EXPECT_EQ(Caption(one, 0x20), "R   (0 rows selected)");

  // The fields run from seconds upward, with months counted from 0 and years from 1900: 5, 4, 13,
  // 23, 8, 98 is 13:04:05 on September 23, 1998. The weekday 3 is Wednesday, counted from Sunday
  // as 0.
  RtmTime when{5, 4, 13, 23, 8, 98, 3, 265, 0};
  one->SetViewDate(when);
  int node = 0;
  // The node is opaque to the report, so the address of a local will do; the host below answers
  // for it.
  one->SetOutputNode(&node);
  struct Nodes final : NoResultNodes {
    // Group 3 makes the report count as archived, which brings the full date into the caption.
    // With group 2 just the time is shown.
    int group = 3;
    int nodeSortGroup(void*) override { return group; }
  } nodes;
  SetResultNodeHost(&nodes);
  ASSERT_TRUE(one->IsArchived());
  EXPECT_EQ(Caption(one, 0x06), "R   (Wednesday, September 23, 1998 13:04:05)");
  // 0x4E is 0x40, 0x08 and 0x06 together, so row-set caption, date and row count appear in this
  // order. The date brings a blank of its own, hence two after the comma.
  EXPECT_EQ(Caption(one, 0x4E), "R   (p=4,  Wednesday, September 23, 1998 13:04:05, 1 row)");
  nodes.group = 2;
  EXPECT_EQ(Caption(one, 0x4A), "R   (p=4,  13:04:05, 1 row)") << "not archived: no date";
  // The host is a local of this test and has to be taken out before it goes out of scope.
  SetResultNodeHost(nullptr);
}

// --- widths and resources -----------------------------------------------------------

TEST_F(SettingsTest, ColumnWidths) {
  // The measuring context: 8 pixels a character; a blank is 8.
  int bar = 0;
  // No grid: the heading bar needs no width.
  ResetReportPartHosts();
  // A report is made by a function, so each case builds its own table just before it is measured.
  struct Case {
    const char* name;
    std::function<CReport*()> make;
    // With nullptr the heading text itself is measured. With a heading bar the bar is asked for
    // the width it needs, which is nothing here.
    void* headingBar;
    LONG width;
  };
  const Case cases[] = {
      {"all null, heading wider than a blank",
       [&] {
         // "Head" takes 4 characters and four blanks are added, which makes 8 times 8.
         const HRTM t = MakeTable("T", {{RTM_COL_STRING, "Head"}});
         AddTextRow(t, {nullptr});
         return MakeReport(t);
       },
       nullptr, 8 * 8},
      {"all null under a heading bar that needs nothing: the blank",
       [&] {
         // Neither the cell nor the bar needs room, so the column shrinks to one blank, without
         // the four added ones.
         const HRTM t = MakeTable("T", {{RTM_COL_STRING, "Head"}});
         AddTextRow(t, {nullptr});
         return MakeReport(t);
       },
       &bar, 8},
      {"-5 and 3: the width of 5 and of \"-   \"",
       [&] {
         // The digits are measured without the sign: both values have one digit, 8 pixels, and "-
         // " adds 32.
         return MakeReport(NumberTable("N", RTM_COL_LONG, {-5, 3}));
       },
       &bar, 8 + 32},
      {"text: the widest plus four blanks",
       [&] {
         // The middle row is the widest, so a width taken from the first or the last row would
         // fail: 7 times 8 plus 32 is 88.
         const HRTM t = MakeTable("T", {{RTM_COL_STRING, "H"}});
         AddTextRow(t, {"abc"});
         AddTextRow(t, {"abcdefg"});
         AddTextRow(t, {"ab"});
         return MakeReport(t);
       },
       &bar, 8 * 7 + 32},
  };
  for (const Case& c : cases) {
    CReport* report = c.make();
    EXPECT_EQ(report->CalcColumnWidth(0, c.headingBar, nullptr, FALSE), c.width) << c.name;
  }

  // A time column's width does not depend on its values.
  auto timeReport = [&](int year) {
    const HRTM t = MakeTable("T", {{RTM_COL_TIME, "When"}});
    // The year counts from 1900, so 70 and 130 stand for 1970 and 2030. Both have to give the same
    // width.
    RtmTime time{0, 0, 0, 1, 0, year, 0, 0, 0};
    rtm_row_set(t, rtm_row_add(t), 0, RtmValue::Time(&time));
    return MakeReport(t);
  };
  const LONG early = timeReport(70)->CalcColumnWidth(0, &bar, nullptr, FALSE);
  EXPECT_GT(early, 32);
  EXPECT_EQ(timeReport(130)->CalcColumnWidth(0, &bar, nullptr, FALSE), early);

  // Past the last column.
  CReport* report = MakeReport(NumberTable("N", RTM_COL_LONG, {12}));
  // "12" is wider than the heading "N", so the data decide: 16 plus 32 is 48.
  EXPECT_EQ(report->CalcColumnWidth(0, nullptr, nullptr, FALSE), 8 * 2 + 32);
  EXPECT_EQ(report->GetColumnTextLength(0), 2u);
  // Column 1 does not exist. Asking for it gives 0 and is no error.
  EXPECT_EQ(report->GetColumnPixelWidth(1), 0);
  EXPECT_EQ(report->GetColumnTextLength(1), 0u);
  report->SetColumnPixelWidth(0, 30);
  EXPECT_EQ(report->TotalWidth(), 30);
  // This sets the width in use and also leaves a stored one, which a saved view can carry.
  report->SetColumnWidth(0, 50);
  EXPECT_EQ(report->GetColumnPixelWidth(0), 50);
  EXPECT_TRUE(report->HasStoredColumnWidth(0));
}

TEST_F(SettingsTest, PickListAndIconStyleWidths) {
  pm::reportnav::report::InitReportGraphics(nullptr);
  int bar = 0;
  bool pickList = false;
  // No grid (the heading bar needs no width); the operations answer the pick list.
  struct Operations final : NoEditOperations {
    // Points at the test's local, so the answer can change while the host stays registered.
    const bool* pickList = nullptr;
    bool hasPickListItem(void*, LONG) override { return *pickList; }
  } operations;
  operations.pickList = &pickList;
  SetEditOperationHost(&operations);
  const HRTM t = MakeTable("T", {{RTM_COL_STRING, "H"}});
  AddTextRow(t, {"a"});
  AddTextRow(t, {"very long text"});
  CReport* report = MakeReport(t);
  report->AddEditOperation(&bar);  // any operation; the operations host answers the pick list
  const LONG plain = report->CalcColumnWidth(0, &bar, nullptr, FALSE);
  // The longer text has 14 characters: 112 plus 32 is 144.
  EXPECT_EQ(plain, 8 * 14 + 32);
  pickList = true;
  const int gap = pm::reportnav::report::Graphics().gap;
  EXPECT_EQ(gap, 4);
  // A pick list widens the column by 16 for its button and by one gap: 144 becomes 164.
  EXPECT_EQ(report->CalcColumnWidth(0, &bar, nullptr, FALSE), plain + 16 + gap);
  pickList = false;

  // Style 3: a value with an icon is not measured.
  report->SetIconForValue(0, 3, RtmValue::Text("very long text"));
  report->SetColumnIconStyle(0, 3);
  // The icon style is kept in the upper 16 bits of the icon info.
  ASSERT_EQ(report->GetColumnIconInfo(0) >> 16, 3u);
  EXPECT_EQ(report->CalcColumnWidth(0, &bar, nullptr, FALSE), 8 * 1 + 32);
  report->SetColumnIconStyle(0, 1);
  // Under style 1 the text is measured again and the icon, 12 wide, comes on top with a gap: 144
  // becomes 160.
  EXPECT_EQ(report->CalcColumnWidth(0, &bar, nullptr, FALSE), plain + 12 + gap)
      << "other styles add the icon and a gap";
  // Both the operation and its host are locals of this test, so the report and the registration
  // have to let go of them here.
  report->AddEditOperation(nullptr);
  SetEditOperationHost(nullptr);
}

TEST_F(SettingsTest, SharedResourcesAreMadeOnceWithTheirMetrics) {
  using pm::reportnav::report::Graphics;
  // The shell's resource calls reach the results as in the library.
  pm::reportnav::report::InstallResults();
  pm::reportnav::report::InitReportGraphics(nullptr);
  const auto& g = Graphics();
  ASSERT_TRUE(g.made);
  // Kept so that the second InitReportGraphics call can be shown to leave the same font in place.
  const HFONT normal = g.normal;
  ASSERT_NE(normal, nullptr);
  EXPECT_NE(g.bold, nullptr);
  EXPECT_NE(g.link, nullptr);
  EXPECT_NE(g.fixed, nullptr);
  EXPECT_EQ(g.fixedFace, "Courier");
  EXPECT_NE(g.checkeredBrush, nullptr);
  EXPECT_NE(g.grayCheckeredBrush, nullptr);
  EXPECT_NE(g.plusBox, nullptr);
  EXPECT_NE(g.minusBox, nullptr);
  EXPECT_NE(g.editCursor, nullptr);
  EXPECT_EQ(g.findMarkSize.cx, 9);
  EXPECT_EQ(g.findMarkSize.cy, 7);
  EXPECT_EQ(g.caption, "Data Browser");
  EXPECT_EQ(g.transparent, 0x00FF00FFu);
  pm::reportnav::report::InitReportGraphics(nullptr);
  EXPECT_EQ(Graphics().normal, normal) << "a second call makes nothing";
  // Fixed metrics: height 16, internal leading 3: text height 13 < 12 + 2.
  EXPECT_EQ(g.defaultLineHeight, 13);
  // A row has to hold an icon of height 12 plus 2, and this is more than the text height of 13.
  EXPECT_EQ(g.minRowHeight, 14);
  // The shell gets its item height and fonts through the results host, which answers from the same
  // shared resources.
  EXPECT_EQ(pm::reportnav::ResultsHost().listItemHeight(), 14);
  EXPECT_EQ(pm::reportnav::ResultsHost().font(1), g.bold);

  // Line height: the default, or the tallest icon plus 2.
  const HRTM t = MakeTable("T", {{RTM_COL_STRING, "H"}});
  AddTextRow(t, {"a"});
  CReport* report = MakeReport(t);
  // The report has to count as laid out here, because the line height depends on icon sizes that
  // the layout finds.
  report->SetLaidOut(TRUE);
  EXPECT_EQ(report->LineHeight(), 13);
  report->SetIconForValue(0, 5, RtmValue::Text("a"));
  report->SetColumnIconStyle(0, 1);
  // The icon needs 14 pixels and so beats the default of 13.
  EXPECT_EQ(report->LineHeight(), 12 + 2);
  // Freeing the resources also takes the icons table away.
  pm::reportnav::report::FreeReportGraphics();
  EXPECT_FALSE(Graphics().made);
  EXPECT_EQ(pm::reportnav::report::IconsTable(), 0u);
}

// --- column display settings and sort keys ------------------------------------------

TEST_F(SettingsTest, DisplaySettingsMakeTheViewTableOnlyWhenTheyMust) {
  CReport* report = Xyz();
  // These four calls set what already holds without a view, so none of them may create one. Hiding
  // a column is the first real change.
  report->SetColumnPopup(0, FALSE);
  report->SetColumnBold(0, FALSE);
  report->SetColumnGrayed(0, FALSE);
  report->SetColumnSort(0, 0);
  EXPECT_EQ(report->ViewTable(), 0u);
  report->SetColumnVisible(1, FALSE);
  ASSERT_NE(report->ViewTable(), 0u);
  EXPECT_FALSE(report->IsColumnVisible(1));
  EXPECT_TRUE(report->IsColumnVisible(0));

  // A stored view without "Popup": every column is not popup; setting it
  // adds the column with null cells elsewhere.
  const HRTM cols = report->ColumnTable();
  ASSERT_EQ(report->ColumnColumnIndex(kColPopup), kColPopup);
  CReport* other = Xyz();
  // Works on a copy, so the first report keeps its complete view.
  const HRTM view = rtm_append(0, report->ViewTable());
  {
    // Drop the "Popup" column by rebuilding the column table without it.
    const HRTMROW row = rtm_nth_row(view, 0);
    // The column settings are a table nested in a cell of the view's single row.
    const HRTM old = rtm_row_val(kViewColumnRtm, row).low;
    const HRTM without = rtm_create("Column Rtm", 3, 14);
    for (int i = 0; i < kColumnColumns; ++i) {
      if (i == kColPopup) continue;
      const int col = rtm_col_add(without, rtm_col_type(old, i), rtm_col_name(old, i));
      // Cells start as null, so the copy loop below can simply pass over the null cells of the old
      // table.
      rtm_col_init_null(without, col);
    }
    for (DWORD r = 0; r < 3; ++r) {
      const HRTMROW to = rtm_row_add(without);
      // Counts the columns of the new table. It falls one behind i once "Popup" has been passed
      // over.
      int col = 0;
      for (int i = 0; i < kColumnColumns; ++i) {
        if (i == kColPopup) continue;
        const HRTMROW from = rtm_nth_row(old, r);
        if (!rtm_is_null(i, from)) rtm_row_set(without, to, col, rtm_row_val(i, from));
        ++col;
      }
    }
    rtm_row_set(view, row, kViewColumnRtm, RtmValue::Table(without));
  }
  other->LoadView(view);
  // The view can be deleted at once: the checks below show that the loaded report does not depend
  // on it.
  rtm_delete(view);
  EXPECT_EQ(other->ColumnColumnIndex(kColPopup), -1);
  for (LONG c = 0; c < 3; ++c) EXPECT_FALSE(other->IsColumnPopup(c));
  EXPECT_FALSE(other->IsColumnVisible(1)) << "the rest of the view came along";
  // Setting the value has to add the missing column first, and its index may then differ from
  // kColPopup. It is therefore looked up again.
  other->SetColumnPopup(2, TRUE);
  const LONG popup = other->ColumnColumnIndex(kColPopup);
  ASSERT_GE(popup, 0);
  EXPECT_TRUE(other->IsColumnPopup(2));
  EXPECT_TRUE(rtm_is_null(popup, rtm_nth_row(other->ColumnTable(), 0)));
  EXPECT_TRUE(rtm_is_null(popup, rtm_nth_row(other->ColumnTable(), 1)));
  EXPECT_EQ(rtm_row_val(popup, rtm_nth_row(other->ColumnTable(), 2)).AsLong(), 1);
  (void)cols;
}

TEST_F(SettingsTest, RenamingAHeadingToTildeHidesTheColumn) {
  CReport* report = Xyz();
  std::string next;
  struct Dialog final : NoHeadingDialog {
    // Points at the test's local text, so each call of the dialog can answer with another heading.
    const std::string* next = nullptr;
    bool headingDialog(CReport*, LONG, HWND, std::string& heading) override {
      heading = *next;
      return true;
    }
  } dialog;
  dialog.next = &next;
  SetHeadingDialogHost(&dialog);
  next = "~Secret";
  // The tilde hides the column and stays part of the heading. A heading without it shows the
  // column again.
  EXPECT_TRUE(report->EditColumnHeading(1, nullptr));
  EXPECT_FALSE(report->IsColumnVisible(1));
  EXPECT_STREQ(report->GetColumnHeading(1), "~Secret");
  // The return value tells whether something changed, not whether the dialog was confirmed.
  EXPECT_FALSE(report->EditColumnHeading(1, nullptr)) << "the same heading changes nothing";
  next = "Y";
  EXPECT_TRUE(report->EditColumnHeading(1, nullptr));
  EXPECT_TRUE(report->IsColumnVisible(1));
  SetHeadingDialogHost(nullptr);
  EXPECT_FALSE(report->EditColumnHeading(1, nullptr)) << "without the dialog nothing changes";
}

TEST_F(SettingsTest, SortKeysFollowTheSortCommands) {
  CReport* report = Xyz();
  // A sort key holds the rank in its size and the direction in its sign, with 0 for an unsorted
  // column. For example -2 is the second key, descending.
  auto keys = [report] {
    return std::vector<LONG>{report->GetColumnSort(0), report->GetColumnSort(1),
                             report->GetColumnSort(2)};
  };
  EXPECT_TRUE(report->SortByColumn(2, 0)) << "direction 0 on an unsorted column";
  EXPECT_EQ(report->ViewTable(), 0u) << "changes nothing";
  // The columns are 0 to 2, so 3 is refused.
  EXPECT_FALSE(report->SortByColumn(3, 1));
  report->SetColumnSort(0, 1);
  report->SetColumnSort(1, -2);
  // The new column becomes the first key and the others move down one rank with their directions
  // kept: 1 becomes 2 and -2 becomes -3.
  EXPECT_TRUE(report->SortByColumn(2, 1));
  EXPECT_EQ(keys(), (std::vector<LONG>{2, -3, 1}));
  EXPECT_TRUE(report->IsSortedBy(2, 1));
  // Only the direction is compared, whatever the rank: column 1 is the third key and still counts
  // as sorted descending.
  EXPECT_TRUE(report->IsSortedBy(1, 2));
  // Direction 0 takes a column out and closes the gap, so -3 becomes -2.
  EXPECT_TRUE(report->SortByColumn(0, 0));
  EXPECT_EQ(keys(), (std::vector<LONG>{0, -2, 1}));
  // Column 2 is already the first key, so just its sign turns and the other ranks stay.
  EXPECT_TRUE(report->SortByColumn(2, 2));
  EXPECT_EQ(keys(), (std::vector<LONG>{0, -2, -1}));
  EXPECT_TRUE(report->SortByColumn(2, 2));
  EXPECT_EQ(keys(), (std::vector<LONG>{0, -2, -1})) << "the first key in its own direction";
  // The rows follow: Z descending first.
  CReportRow row;
  // Z holds q, p and r, so r leads when it is sorted descending.
  ASSERT_TRUE(report->RowSet()->GetFirstRow(row));
  std::string text;
  row.GetText(2, text, TRUE);
  EXPECT_EQ(text, "r");
}

TEST_F(SettingsTest, ColumnMenuItemsAndTheirStates) {
  UseFakeCriteria();
  CReport* report = Xyz();
  report->SetColumnSort(0, 1);
  std::vector<CReport::MenuItem> menu;
  ASSERT_TRUE(report->BuildColumnMenu(0, menu));
  ASSERT_EQ(menu.size(), 6u);
  const char* texts[] = {"&Hide",      "&Collapse",      "&Find...",
                         "&Rename...", "Sort ascending", "Sort descending"};
  // The command numbers stand in menu order, not in numeric order: 6436 for the find comes before
  // 6434 for the rename.
  const UINT ids[] = {6430, 6432, 6436, 6434, 6448, 6449};
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(menu[i].text, texts[i]);
    EXPECT_EQ(pm::reportnav::NumberOf(menu[i].command), ids[i]);
  }
  // Column 0 has the key 1, so the ascending item carries the mark.
  EXPECT_TRUE(menu[4].checked);
  EXPECT_FALSE(menu[5].checked);
  EXPECT_FALSE(menu[1].disabled);

  // A find test that does not collapse: "&Collapse" cannot be chosen,
  // "&Find..." is checked.
  report->SetColumnFind(1, "2", 0);
  // The criteria is made by a temporary host and deleted later by the registered one. This works
  // because both share the counter and neither keeps anything about the criteria.
  report->SetFindCriteria(
      FakeCriteriaHost().makeCriteria(report, report->BuildFindSettingsTable(), 0));
  menu.clear();
  report->BuildColumnMenu(1, menu);
  EXPECT_TRUE(menu[1].disabled);
  EXPECT_FALSE(menu[1].checked);
  EXPECT_TRUE(menu[2].checked);
  EXPECT_FALSE(menu[2].disabled);
}

// --- find settings ---------------------------------------------------------------------

TEST_F(SettingsTest, CollapsingColumnsStoresTheirFindInTheView) {
  UseFakeCriteria();
  // Has to be set before CollapseColumn, because that call builds the find and searches with it.
  g_matches = {MakeLineId(0, 0), MakeLineId(2, 0)};
  CReport* report = Xyz();
  EXPECT_TRUE(report->CollapseColumn(0));
  ASSERT_NE(report->ViewTable(), 0u);
  const HRTM cols = report->ColumnTable();
  const LONG flags = report->ColumnColumnIndex(kColFindFlags);
  const LONG expr = report->ColumnColumnIndex(kColFindExpression);
  // Collapsing stores the flags 7 without an expression, so the find compares no text the user
  // entered.
  EXPECT_EQ(rtm_row_val(flags, rtm_nth_row(cols, 0)).AsLong(), 7);
  EXPECT_TRUE(rtm_is_null(expr, rtm_nth_row(cols, 0)));
  ASSERT_NE(report->FindCriteria(), nullptr);
  EXPECT_EQ(report->GetViewFindFlags(), 2) << "find all";
  EXPECT_EQ(report->MatchCount(), 2);
  EXPECT_TRUE(report->IsColumnCollapsed(0));
  EXPECT_TRUE(report->IsColumnHidingUnmatched(0));

  // The second collapse builds a new find from both columns and replaces the first one. The
  // counter stays at 1 because the old find was deleted.
  EXPECT_TRUE(report->CollapseColumn(2));
  EXPECT_EQ(rtm_row_val(flags, rtm_nth_row(cols, 0)).AsLong(), 7);
  EXPECT_EQ(rtm_row_val(flags, rtm_nth_row(cols, 2)).AsLong(), 7);
  EXPECT_TRUE(report->HasColumnFind(0));
  EXPECT_TRUE(report->HasColumnFind(2));
  EXPECT_FALSE(report->HasColumnFind(1));
  EXPECT_EQ(g_liveCriteria, 1) << "one find with both tests";
}

TEST_F(SettingsTest, StoredCriteriaFlagsAndFindWithoutCriteria) {
  UseFakeCriteria();
  CReport* report = Xyz();
  // Without a find the three commands have to return quietly: no count and no message.
  report->FindNext();
  report->FindPrevious();
  report->FindFirst();
  EXPECT_EQ(report->MatchCount(), 0);
  EXPECT_TRUE(Messages().empty()) << "no find, nothing happens";

  // A local is enough: the report takes the settings out of it and does not keep it, so it is not
  // counted either.
  FakeCriteria criteria;
  criteria.flags = 0x000E;
  criteria.tests[1] = {kFindHideUnmatched, "> 1"};
  report->StoreFindCriteria(&criteria);
  // The bits 0x000C belong to a running search and are not stored, so 0x000E becomes 0x0002.
  EXPECT_EQ(report->GetViewFindFlags(), 0x0002);
  const HRTM settings = report->BuildFindSettingsTable();
  // There is a row for each column, also for those without a test. This keeps row index and column
  // index equal, which makeCriteria relies on.
  EXPECT_EQ(rtm_get_nrows(settings), 3u);
  EXPECT_TRUE(rtm_is_null(0, rtm_nth_row(settings, 0))) << "flags 0 are not carried";
  EXPECT_EQ(rtm_row_val(0, rtm_nth_row(settings, 1)).AsLong(), 1);
  EXPECT_STREQ(rtm_row_val(1, rtm_nth_row(settings, 1)).AsText(), "> 1");
  rtm_delete(settings);

  // No match: the not-found flag and "No rows found".
  g_matches.clear();
  report->SetFindCriteria(
      FakeCriteriaHost().makeCriteria(report, report->BuildFindSettingsTable(), 0));
  // The find exists but has no matches, so this time the user gets a message.
  report->FindFirst();
  EXPECT_EQ(report->MatchCount(), 0);
  ASSERT_FALSE(Messages().empty());
  EXPECT_EQ(Messages().back(), "No rows found");
  EXPECT_FALSE(report->ShowsFindMarks());
  report->ClearFindCriteria();
  EXPECT_EQ(report->FindCriteria(), nullptr);
  // The flag to hide rows was stored with the column, but it has no effect once the find is gone.
  EXPECT_FALSE(report->IsColumnHidingUnmatched(1));
}

TEST_F(SettingsTest, FindDialogEndings) {
  UseFakeCriteria();
  struct Dialog final : NoFindDialogs {
    // The dialog's answer: 2 cancels, 10 applies the find, 12 clears every find.
    int ending = 2;
    int findDialog(CReport*, LONG, bool, HWND, void*& criteria) override {
      FakeCriteria* made = nullptr;
      if (ending != 2) {
        made = new FakeCriteria;
        // The criteria is made without makeCriteria, so it has to be counted by hand to balance
        // the later deletion.
        ++g_liveCriteria;
        made->tests[0] = {kFindHideUnmatched, "a"};
        made->matches = {MakeLineId(1, 0)};
      }
      criteria = made;
      return ending;
    }
  } dialog;
  SetFindDialogHost(&dialog);
  int& ending = dialog.ending;
  CReport* report = Xyz();
  EXPECT_EQ(report->FindInColumn(0, nullptr), 0) << "cancelled";
  EXPECT_EQ(report->FindCriteria(), nullptr);
  ending = 10;
  EXPECT_EQ(report->FindInColumn(0, nullptr), 1) << "the new find hides rows";
  ASSERT_NE(report->FindCriteria(), nullptr);
  // The dialog left the flags at 0, so the report itself set this bit when it took over the find.
  EXPECT_EQ(static_cast<FakeCriteria*>(report->FindCriteria())->flags & 0x0001, 0x0001);
  EXPECT_EQ(report->MatchCount(), 1);
  ending = 12;
  // The dialog hands over a criteria here too. It must be deleted along with the old find, or the
  // counter would not be back at 0 in TearDown.
  EXPECT_EQ(report->RunGlobalFind(0, nullptr), 1);
  EXPECT_EQ(report->FindCriteria(), nullptr) << "C&lear All leaves no find";
  SetFindDialogHost(nullptr);
}

TEST_F(SettingsTest, QueryFilter) {
  struct Compiling final : NoFindCriteria {
    // Stands in for the expression compiler: a text that starts with "!" is refused.
    bool compileColumnTest(CReport*, LONG, const char* text) override { return *text != '!'; }
  };
  // Static, because it stays registered after the test body has ended.
  static Compiling compiling;
  SetFindCriteriaHost(&compiling);
  CReport* report = Xyz();
  // A column past the last one is refused before the text matters, and a refused filter is not
  // stored.
  EXPECT_FALSE(report->SetQueryFilter(3, "a"));
  EXPECT_FALSE(report->SetQueryFilter(0, "!bad"));
  EXPECT_EQ(report->GetQueryFilter(0), nullptr);
  EXPECT_TRUE(report->SetQueryFilter(1, "> 1"));
  EXPECT_STREQ(report->GetQueryFilter(1), "> 1");
  EXPECT_EQ(report->GetQueryFilter(0), nullptr);
  // The host overrides just the compile call, so building a criteria falls to the default, which
  // makes none.
  EXPECT_EQ(report->CreateQueryFilterCriteria(), nullptr) << "no criteria can be built";
  report->ClearQueryFilter();
  EXPECT_EQ(report->GetQueryFilter(1), nullptr);
}

TEST_F(SettingsTest, RowsHiddenByTheFindAreNotMeasuredOrCounted) {
  int bar = 0;
  UseFakeCriteria();
  const HRTM t = MakeTable("T", {{RTM_COL_STRING, "A"}, {RTM_COL_STRING, "B"}});
  AddTextRow(t, {"short", "yes"});
  AddTextRow(t, {"a much longer text", "no"});
  CReport* report = MakeReport(t);
  report->SetColumnFind(1, "yes", kFindHideUnmatched);
  // The fake find marks no cells. Whether a row shows depends on the found marks, so the test sets
  // them itself.
  report->SetFindCriteria(Criteria().makeCriteria(report, report->BuildFindSettingsTable(), 0));
  EXPECT_EQ(report->CalcColumnWidth(0, &bar, nullptr, FALSE), 8)
      << "no row is marked found: both are hidden, the width is a blank";
  CReportRow row;
  ASSERT_TRUE(report->RowSet()->GetFirstRow(row));
  // The mark goes on column 1, which has the test, and makes the whole first row visible. Then
  // "short" is measured, 40 plus 32, and the longer text of the hidden row is not.
  row.SetCellMark(1, kMarkFound, TRUE);
  EXPECT_EQ(report->CalcColumnWidth(0, &bar, nullptr, FALSE), 8 * 5 + 32);
  DWORD rows = 0;
  DWORD columns = 0;
  report->CountVisible(rows, columns);
  EXPECT_EQ(rows, 1u);
  EXPECT_EQ(columns, 2u);
  EXPECT_TRUE(report->HasHiddenRows());
}

// --- parameters ------------------------------------------------------------------------

WORD EncodeParameter(LONG_PTR, const char* kind, const char*) {
  // The session and the name play no part; the kind alone decides between 7 and 0.
  return std::string(kind) == "Class" || std::string(kind) == "Property" ? 7 : 0;
}

TEST_F(SettingsTest, Parameters) {
  CReport* report = Xyz();
  // The text is filled beforehand to show that a failed call empties it and does not leave the old
  // content behind.
  std::string text = "x";
  EXPECT_EQ(report->GetParameterCount(), 0u);
  EXPECT_FALSE(report->GetParameterName(0, text));
  EXPECT_EQ(text, "");
  text = "x";
  EXPECT_FALSE(report->GetParameterValue(0, text));
  EXPECT_EQ(text, "");
  EXPECT_FALSE(report->IsViewParameter(0));

  // A handed-over table without "View Parameter".
  const HRTM table = rtm_create("Report Parameters", 1, 2);
  rtm_col_add(table, RTM_COL_STRING, "Parameter Name");
  rtm_col_add(table, RTM_COL_STRING, "Parameter Value");
  const HRTMROW row = rtm_row_add(table);
  rtm_row_set(table, row, 0, RtmValue::Text("%Class_Id"));
  rtm_row_set(table, row, 1, RtmValue::Text("12"));
  // The report works on this very table, not on a copy, so the column counts below can be read
  // from it directly.
  report->SetParameterTable(table);
  report->SetViewParameter(0, FALSE);
  EXPECT_EQ(rtm_get_ncols(table), 2) << "clearing adds nothing";
  // The third column is added only when a parameter is really marked.
  report->SetViewParameter(0, TRUE);
  ASSERT_EQ(rtm_get_ncols(table), 3);
  EXPECT_TRUE(report->IsViewParameter(0));
  EXPECT_TRUE(report->LookupParameter("%Class_Id", text));
  EXPECT_EQ(text, "12");

  pm::reportnav::FlatRepositoryCalls repo = pm::reportnav::Repository();
  repo.encode = &EncodeParameter;
  pm::reportnav::SetFlatRepositoryCalls(repo);
  // Looking up an unknown name adds a row for it. The second lookup finds that row, so the count
  // stays at 2.
  EXPECT_TRUE(report->LookupParameter("%Other", text));
  EXPECT_EQ(text, "0");
  EXPECT_TRUE(report->LookupParameter("%Other", text));
  EXPECT_EQ(report->GetParameterCount(), 2u) << "added once";
  EXPECT_TRUE(report->GetParameterName(1, text));
  EXPECT_EQ(text, "%Other");
  EXPECT_FALSE(report->IsViewParameter(1));
}

// --- icons ---------------------------------------------------------------------------------

TEST_F(SettingsTest, IconsTableAndValueMaps) {
  using namespace pm::reportnav::report;
  InitReportGraphics(nullptr);
  const HRTM icons = IconsTable();
  ASSERT_NE(icons, 0u);
  // The rows have to stay in this order because an icon is known by its row index, and an index
  // stored in a view would otherwise show another picture.
  const LONG order[] = {134,  2138, 2136, 2140, 6012, 6011, 2020, 172, 2015, 166,  2034, 6052,
                        2120, 2122, 2123, 2038, 114,  143,  115,  144, 117,  2031, 2032, 165,
                        2171, 6060, 139,  2082, 2083, 138,  107,  136, 149,  2175, 2147, 2172};
  EXPECT_STREQ(rtm_name(icons), "$$$oDisplay^ann^Icons");
  ASSERT_EQ(rtm_get_nrows(icons), 36u);
  for (DWORD i = 0; i < 36; ++i)
    EXPECT_EQ(rtm_row_val(0, rtm_nth_row(icons, i)).AsLong(), order[i]) << i;
  // The id 2082 is already in the table, so no row is added.
  AddIconResource(2082);
  EXPECT_EQ(rtm_get_nrows(icons), 36u);
  // Row 0 has an id like the others, but the index 0 stands for no icon and can show no picture.
  EXPECT_EQ(IconBitmap(0), nullptr) << "icon 0 is none";
  EXPECT_NE(IconBitmap(35), nullptr);

  CReport* report = Xyz();
  report->SetIconForValue(1, 0, RtmValue::Text("1"));
  EXPECT_EQ(report->GetIconValueMap(1), 0u) << "icon 0 on a column without a map";
  report->SetIconForValue(0, 3, RtmValue::Text("a"));
  // Giving the same value another icon changes its row and adds none, so one row with icon 4 is
  // left.
  report->SetIconForValue(0, 4, RtmValue::Text("a"));
  const HRTM map = report->GetIconValueMap(0);
  ASSERT_NE(map, 0u);
  EXPECT_EQ(rtm_get_nrows(map), 1u);
  EXPECT_EQ(rtm_row_val(0, rtm_nth_row(map, 0)).AsLong(), 4);
  report->SetColumnIconStyle(0, 1);
  EXPECT_TRUE(report->HasIconForValue(0, RtmValue::Text("a")));
  EXPECT_NE(report->GetIconForValue(0, RtmValue::Text("a")), nullptr);
  // Icon 0 takes the icon away by making the value null. The row stays, so the row count of a map
  // does not tell how many icons are in use.
  report->SetIconForValue(0, 0, RtmValue::Text("a"));
  EXPECT_EQ(rtm_get_nrows(map), 1u) << "a cleared row stays";
  EXPECT_TRUE(rtm_is_null(1, rtm_nth_row(map, 0)));
  EXPECT_FALSE(report->HasIconForValue(0, RtmValue::Text("a")));
  EXPECT_EQ(report->GetIconForValue(0, RtmValue::Text("a")), nullptr);
  // The cleared row no longer counts, so the column has no icon size, and without a size no style
  // can be set below.
  const SIZE size = report->GetColumnIconSize(0);
  EXPECT_EQ(size.cx, 0);
  EXPECT_EQ(size.cy, 0);
  report->SetColumnIconStyle(0, 2);
  EXPECT_EQ(report->GetColumnIconInfo(0), 0u) << "the style goes";
  EXPECT_EQ(report->GetIconValueMap(0), map) << "the map stays";

  // Saving twice: the view's maps equal the report's and are distinct.
  report->SetIconForValue(2, 7, RtmValue::Text("q"));
  report->SetIconForValue(2, 8, RtmValue::Text("r"));
  report->SetColumnIconStyle(2, 2);
  report->SaveIconSettings();
  // The second save has to replace the first and not add to it: the saved map still has two rows.
  report->SaveIconSettings();
  const HRTM cols = report->ColumnTable();
  const LONG mapCol = report->ColumnColumnIndex(kColIconValueMap);
  const HRTM saved = rtm_row_val(mapCol, rtm_nth_row(cols, 2)).low;
  ASSERT_NE(saved, 0u);
  // The view holds its own copy of the map, so the two tables never share a handle.
  EXPECT_NE(saved, report->GetIconValueMap(2));
  ASSERT_EQ(rtm_get_nrows(saved), 2u);
  for (DWORD i = 0; i < 2; ++i) {
    EXPECT_EQ(rtm_row_val(0, rtm_nth_row(saved, i)).AsLong(),
              rtm_row_val(0, rtm_nth_row(report->GetIconValueMap(2), i)).AsLong());
    EXPECT_STREQ(rtm_row_val(1, rtm_nth_row(saved, i)).AsText(),
                 rtm_row_val(1, rtm_nth_row(report->GetIconValueMap(2), i)).AsText());
  }
  EXPECT_EQ(rtm_row_val(report->ColumnColumnIndex(kColIconStyle), rtm_nth_row(cols, 2)).AsLong(),
            2);
  // The widest icon is saved with the style, here 12 pixels.
  EXPECT_EQ(rtm_row_val(report->ColumnColumnIndex(kColMaxIconWidth), rtm_nth_row(cols, 2)).AsLong(),
            12);
}

TEST_F(SettingsTest, AnIconsTableFoundByNameIsTakenOverWithItsPicturesLoaded) {
  using namespace pm::reportnav::report;
  // Made before InitReportGraphics, which then finds the table by its name and fills it instead of
  // creating its own.
  const HRTM own = rtm_create("$$$oDisplay^ann^Icons", 4, 3);
  rtm_col_add(own, RTM_COL_LONG, "Bitmap Resource Id");
  rtm_col_add(own, RTM_COL_STRING, "Bitmap Path");
  rtm_col_add(own, RTM_COL_LONG, "Bitmap");
  // The pictures for 134 and 2083 load, while the one for 99 does not.
  for (LONG id : {134, 2083, 99}) {
    const HRTMROW row = rtm_row_add(own);
    rtm_row_set(own, row, 0, RtmValue::Number(id));
    rtm_set_null(own, row, 1);
    rtm_row_set(own, row, 2, RtmValue::Number(5));  // no handle can come with a table
  }
  InitReportGraphics(nullptr);
  // The same table is in use and keeps its three rows; the standard icons are not added to it.
  ASSERT_EQ(IconsTable(), own);
  EXPECT_EQ(rtm_get_nrows(own), 3u);
  EXPECT_NE(IconBitmap(1), nullptr);
  EXPECT_EQ(IconBitmap(2), nullptr) << "a picture that does not load";
  // The number 5 that came with the table has to be cleared, since it would otherwise be taken for
  // a picture handle.
  EXPECT_TRUE(rtm_is_null(2, rtm_nth_row(own, 2)));
  FreeReportGraphics();
  // A table taken over is deleted like one made here.
  EXPECT_EQ(rtm_find("$$$oDisplay^ann^Icons"), 0u);
}

// --- a view with every kind of setting -------------------------------------------------

TEST_F(SettingsTest, SavedViewBringsBackEverySetting) {
  using namespace pm::reportnav::report;
  UseFakeCriteria();
  // One match, so the loaded report can be told from one that did not search.
  g_matches = {MakeLineId(1, 0)};
  InitReportGraphics(nullptr);
  CReport* report = Xyz();
  report->AddParameter("%P", "4");
  report->SetColumnVisible(1, FALSE);
  report->SetColumnPopup(2, TRUE);
  report->SetColumnBold(0, TRUE);
  report->SetColumnGrayed(2, TRUE);
  report->SetColumnWidth(0, 77);
  report->SetColumnHeading(2, "Zed");
  report->SetColumnOrder({2, 0, 1});
  // Column 0 becomes the first key, descending, which reads back as -1 after loading.
  report->SortByColumn(0, 2);
  report->SetViewName("Everything");
  report->SetDescription("All of it");
  report->SetIconForValue(2, 6, RtmValue::Text("q"));
  report->SetColumnIconStyle(2, 1);
  // Icon settings live in the report until this call writes them to the view. The copy below would
  // lack them otherwise.
  report->SaveIconSettings();
  report->CollapseColumn(0);

  const HRTM view = rtm_append(0, report->ViewTable());
  CReport* loaded = Xyz();
  loaded->LoadView(view);
  // Deleted before the checks, so these show that the settings now belong to the loaded report.
  rtm_delete(view);
  EXPECT_FALSE(loaded->IsColumnVisible(1));
  EXPECT_TRUE(loaded->IsColumnVisible(0));
  EXPECT_TRUE(loaded->IsColumnPopup(2));
  EXPECT_FALSE(loaded->IsColumnPopup(0));
  EXPECT_TRUE(loaded->IsColumnBold(0));
  EXPECT_FALSE(loaded->IsColumnBold(2));
  EXPECT_TRUE(loaded->IsColumnGrayed(2));
  EXPECT_TRUE(loaded->HasStoredColumnWidth(0));
  // Only column 0 was given a width; the others must not come back with a stored one.
  EXPECT_FALSE(loaded->HasStoredColumnWidth(1));
  EXPECT_STREQ(loaded->GetColumnHeading(2), "Zed");
  EXPECT_EQ(loaded->Positions(), (std::vector<DWORD>{2, 0, 1}));
  EXPECT_EQ(loaded->GetColumnSort(0), -1);
  EXPECT_EQ(loaded->GetColumnSort(2), 0);
  std::string caption;
  loaded->GetCaption(caption, 0);
  // The table name carries no title and the report has none of its own, so the caption falls back
  // to the view name.
  EXPECT_EQ(caption, "Everything");
  EXPECT_EQ(loaded->GetDescription(), "All of it");
  EXPECT_EQ(loaded->GetColumnIconInfo(2) >> 16, 1u);
  loaded->SetLaidOut(TRUE);  // the view's layout finds the icon sizes
  EXPECT_TRUE(loaded->HasIconForValue(2, RtmValue::Text("q")));
  ASSERT_NE(loaded->FindCriteria(), nullptr) << "the find came back";
  EXPECT_TRUE(loaded->IsColumnCollapsed(0));
  EXPECT_TRUE(loaded->IsColumnHidingUnmatched(0));
  EXPECT_EQ(loaded->GetViewFindFlags(), 2);
  // The test calls no find command on the loaded report, so the match comes from loading the view
  // alone.
  EXPECT_EQ(loaded->MatchCount(), 1) << "searched at once";
  const HRTMROW vrow = rtm_nth_row(loaded->ViewTable(), 0);
  // The parameters are a nested table with the name in column 0 and the value in column 1.
  const HRTM params = rtm_row_val(loaded->ViewColumnIndex(kViewParameters), vrow).low;
  ASSERT_NE(params, 0u);
  EXPECT_STREQ(rtm_row_val(1, rtm_nth_row(params, 0)).AsText(), "4");
  // The rows are in the view's order: X descending.
  CReportRow row;
  // X holds b, a and c, so c comes first.
  ASSERT_TRUE(loaded->RowSet()->GetFirstRow(row));
  std::string text;
  row.GetText(0, text, TRUE);
  EXPECT_EQ(text, "c");
}

}  // namespace
}  // namespace report_test
