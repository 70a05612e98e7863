// The page layout of columns on a page 1000 pixels wide (fixed metrics:
// every character 10 pixels, so a text column of n characters under a short
// title is (n + 4) * 10 wide, and the cell margin is 20).
#include <numeric>

#include "reports/reportnav/print/core/tests/print_fixture.h"

namespace print_test {
namespace {

// The separator goes between the pieces and not after the last: 100 times "ab" with a space is 299
// characters. With times at 0 the text is empty.
std::string Repeat(const std::string& piece, int times, const char* separator = "") {
  std::string text;
  for (int i = 0; i < times; ++i) text += (i ? separator : "") + piece;
  return text;
}

class PageLayoutTest : public PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    // 100 pixels a centimetre; 21 cm of paper less two margins of 5.5 cm.
    Printer().Setup().dpi = 254;
    Printer().Setup().unprintableEdge = 0;
    // This job exists only to write the margins, which outlast it and apply to the jobs made
    // later. 5500 stands for 5.5 cm or 550 pixels, so 2100 - 2 * 550 leaves the 1000 pixels the
    // tests reckon with.
    CPrintJob job(MakeReport(MakeTable({"A"}, {{"x"}})), nullptr);
    job.CreateDeviceObjects();
    job.SetProfileValue(kProfileLeftMargin, RtmValue::Number(5500));
    job.SetProfileValue(kProfileRightMargin, RtmValue::Number(5500));
  }

  // A job over one row of the texts; the headings may carry "+" (wrap).
  std::unique_ptr<CPrintJob> Job(const std::vector<const char*>& headings,
                                 const std::vector<std::vector<const char*>>& rows) {
    // The job is returned before its layout, so a test can still set options and repeated columns,
    // which the layout reads. The width is checked here because every expected number below
    // depends on it.
    auto job = std::make_unique<CPrintJob>(MakeReport(MakeTable(headings, rows)), nullptr);
    EXPECT_TRUE(job->CreateDeviceObjects());
    EXPECT_EQ(job->AvailableWidth(), 1000);
    return job;
  }
  static std::vector<LONG> Widths(const CPrintJob& job) {
    std::vector<LONG> widths;
    for (LONG c = 0; c < static_cast<LONG>(job.Report()->GetColumnCount()); ++c)
      widths.push_back(job.ColumnWidth(c));
    return widths;
  }
  // Gives one list for each part with a flag for each report column: {1, 1, 0} prints the first
  // two and leaves out the third.
  static std::vector<std::vector<WORD>> Parts(const CPrintJob& job) {
    std::vector<std::vector<WORD>> parts;
    for (const auto& part : job.SubJobs()) parts.push_back(part->ColumnSubset());
    return parts;
  }
};

TEST_F(PageLayoutTest, ColumnsThatFitNeedNoPartsAndAreCentred) {
  const std::string a = Repeat("a", 26), b = Repeat("b", 16);  // 300 and 200 wide
  auto job = Job({"A", "B"}, {{a.c_str(), b.c_str()}});
  ASSERT_TRUE(job->LayoutPages(0));
  EXPECT_TRUE(job->SubJobs().empty());
  EXPECT_EQ(Widths(*job), (std::vector<LONG>{300, 200}));
  EXPECT_EQ(job->TotalWidth(), 500);
  EXPECT_EQ(job->FirstPrintedColumn(), 0);
  const RECT& area = job->ReportArea();
  // The 500 pixels left over are split evenly, which puts 250 on the left. Placed to the right,
  // the whole 500 come first; placed to the left, none.
  EXPECT_EQ(area.left, job->PrintableArea().left + 250);
  EXPECT_EQ(area.right, area.left + 500);
  // Left and right positions.
  job->SetProfileValue(kProfileReportPosition, RtmValue::Number(kPosRight));
  // A changed position takes effect when the area is placed again; the column widths and the parts
  // need no new layout.
  job->PlaceReportArea();
  EXPECT_EQ(job->ReportArea().left, job->PrintableArea().left + 500);
  job->SetProfileValue(kProfileReportPosition, RtmValue::Number(kPosLeft));
  job->PlaceReportArea();
  EXPECT_EQ(job->ReportArea().left, job->PrintableArea().left);
}

TEST_F(PageLayoutTest, WrapColumnsAreSizedByTheirWidestLineAndWord) {
  struct Case {
    const char* what;
    std::vector<const char*> headings;
    std::vector<std::string> cells;
    std::vector<LONG> low, high;  // widths expected within [low, high]
  };
  const std::string longWord = Repeat("w", 120);
  const std::string pairs = Repeat("ab", 100, " ");            // words of 2, one line of 299
  const std::string dozens = Repeat("abcdefghijkl", 30, " ");  // words of 12
  const std::string plain = Repeat("p", 46);                   // 500 wide
  // Where low and high are equal the width is exact. In the second case a 1200 pixel word cannot
  // fit, so its column may take from 500 up to the 950 that B's 50 leave. In the third, C's 500
  // leave 500, split 200 to 300 in favour of the longer words. In the last, A's 500 leave the
  // other 500 to B.
  const Case cases[] = {
      {"a widest line under a third of the page keeps its width",
       {"+A", "B"},
       {"ab cd", "x"},
       {130, 50},
       {130, 50}},
      {"a word wider than the page gets between half the page and the page",
       {"+A", "B"},
       {longWord, "x"},
       {500, 50},
       {1000 - 50, 50}},
      {"two unsized columns share what is left above their minimums",
       {"+A", "+B", "C"},
       {pairs, dozens, plain},
       {200, 300, 500},
       {200, 300, 500}},
      {"the last column by number takes the rest directly",
       {"A", "+B"},
       {plain, pairs},
       {500, 500},
       {500, 500}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<const char*> cells;
    for (const std::string& text : c.cells) cells.push_back(text.c_str());
    auto job = Job(c.headings, {cells});
    ASSERT_TRUE(job->LayoutPages(0));
    EXPECT_TRUE(job->SubJobs().empty());
    const std::vector<LONG> widths = Widths(*job);
    for (size_t i = 0; i < widths.size(); ++i) {
      EXPECT_GE(widths[i], c.low[i]) << i;
      EXPECT_LE(widths[i], c.high[i]) << i;
      const bool wrap = c.headings[i][0] == '+';
      ASSERT_EQ(job->LongStrings()[i] != nullptr, wrap) << i;
      if (wrap) {
        // The text width is the column less a 20 pixel margin on both sides: a column of 500 wraps
        // at 460.
        EXPECT_EQ(job->LongStrings()[i]->maxWidth, widths[i] - 40);
      }
    }
    EXPECT_LE(job->TotalWidth(), 1000);
  }
}

TEST_F(PageLayoutTest, SpanAndWrapMakeTheSamePartsMarkedApart) {
  const std::string text = Repeat("t", 36);  // 400 wide
  // Three columns of 400 make 1200, so two fit and the third opens a second part, whichever way
  // the option stands. The option only decides who has pages of its own: the parts when spanning,
  // the parent when wrapping.
  for (bool wrap : {false, true}) {
    SCOPED_TRACE(wrap ? "wrap" : "span");
    auto job = Job({"A", "B", "C"}, {{text.c_str(), text.c_str(), text.c_str()}});
    job->SetOption(kOptWrapParts, wrap);
    ASSERT_TRUE(job->LayoutPages(0));
    EXPECT_EQ(Parts(*job), (std::vector<std::vector<WORD>>{{1, 1, 0}, {0, 0, 1}}));
    EXPECT_NE(job->State() & kStateSpannedParent, 0u);
    EXPECT_EQ((job->State() & kStateNoOwnPages) != 0, !wrap);
    for (const auto& part : job->SubJobs()) {
      EXPECT_NE(part->State() & kStatePagePart, 0u);
      EXPECT_EQ((part->State() & kStateNoOwnPages) != 0, wrap);
      // The parts draw on the parent's device context and do not make one of their own.
      EXPECT_EQ(part->DeviceContext(), job->DeviceContext());
    }
    EXPECT_EQ(job->SubJobs()[0]->PartNumber(), 1);
    EXPECT_EQ(job->SubJobs()[1]->PartNumber(), 2);
    EXPECT_EQ(job->SubJobs()[0]->TotalWidth(), 800);
    EXPECT_EQ(job->SubJobs()[1]->TotalWidth(), 400);
    EXPECT_EQ(job->SubJobs()[1]->FirstPrintedColumn(), 2);
    // Each part is centred for itself: 1000 - 400 leaves 600, half of it on the left.
    EXPECT_EQ(job->SubJobs()[1]->ReportArea().left, job->PrintableArea().left + 300);
    // A new layout starts again.
    ASSERT_TRUE(job->LayoutPages(0));
    EXPECT_EQ(job->SubJobs().size(), 2u);
  }
}

TEST_F(PageLayoutTest, RepeatedColumnsOpenEveryPart) {
  const std::string text = Repeat("t", 26);  // 300 wide
  auto job = Job({"A", "B", "C", "D"}, {{text.c_str(), text.c_str(), text.c_str(), text.c_str()}});
  // The two repeated columns take 600 in each part, which leaves room for one more of 300 but not
  // for two. C and D therefore land in different parts, each 900 wide.
  job->SetRepeatColumns(2);
  ASSERT_TRUE(job->LayoutPages(0));
  EXPECT_EQ(Parts(*job), (std::vector<std::vector<WORD>>{{1, 1, 1, 0}, {1, 1, 0, 1}}));
}

TEST_F(PageLayoutTest, ItemPerLineKeepsLabelAndValueWidths) {
  const std::string text = Repeat("v", 56);  // 600 wide
  auto job = Job({"Short", "A much longer title", "C"}, {{"x", text.c_str(), "y"}});
  ASSERT_TRUE(job->LayoutPages(kOptItemPerLine));
  EXPECT_EQ(job->Options() & kOptPresentations, kOptItemPerLine);
  const LONG label = 19 * 10 + 40;  // the longest title and two cell margins
  // Column 0's slot holds the label width, 230, and column 1's the widest value, (56 + 4) * 10 =
  // 600; the third stays 0. These are not the widths of the report's own columns. Together they
  // take 830, so no parts are needed.
  EXPECT_EQ(Widths(*job), (std::vector<LONG>{label, 600, 0}));
  EXPECT_TRUE(job->SubJobs().empty());
}

TEST_F(PageLayoutTest, MessagesOnTheirPaths) {
  const std::string wide = Repeat("w", 120);  // 1240: wider than the page
  const std::string pairs = Repeat("ab", 100, " ");
  {
    SCOPED_TRACE("no structure for master-detail");
    // No value comes twice in a row, so there is nothing to group by and no master line can be
    // formed.
    auto job = Job({"A", "B"}, {{"a", "1"}, {"b", "2"}});
    Box().Answer(IDOK);
    EXPECT_FALSE(job->LayoutPages(kOptMasterDetail));
    EXPECT_EQ(Shown().back().rfind("No structure detected in report '", 0), 0u);
  }
  {
    SCOPED_TRACE("a detail table too wide");
    // Here "a" repeats and gives a structure, but the detail column is 1240 wide and fits on no
    // page.
    auto job = Job({"A", "B"}, {{"a", wide.c_str()}, {"a", "short"}});
    Box().Answer(IDOK);
    EXPECT_FALSE(job->LayoutPages(kOptMasterDetail));
    EXPECT_EQ(Shown().back().rfind("Report '", 0), 0u);
    EXPECT_NE(Shown().back().find("one of the detail tables is too wide"), std::string::npos);
  }
  {
    SCOPED_TRACE("a wrapping column among the repeated ones");
    // The wide second column forces a split, and only then does the repeated wrapping column
    // matter. The layout fails and leaves no parts behind.
    auto job = Job({"+A", "B"}, {{pairs.c_str(), wide.c_str()}});
    job->SetRepeatColumns(1);
    Box().Answer(IDOK);
    EXPECT_FALSE(job->LayoutPages(kOptTabular));  // the profile keeps the presentation
    EXPECT_EQ(
        Shown().back(),
        "Column 'A' contains word-wrapped text and cannot be repeated on page-width overflow");
    EXPECT_TRUE(job->SubJobs().empty());
  }
  // The user decides: OK carries on with the layout, Cancel makes it fail. Either way the widths
  // stay as measured, 1240 and 50, and the job is not split, as a single column wider than the
  // page would fit in no part.
  for (int answer : {IDOK, IDCANCEL}) {
    SCOPED_TRACE(answer == IDOK ? "truncate: OK" : "truncate: Cancel");
    auto job = Job({"A", "B"}, {{wide.c_str(), "x"}});
    Box().Answer(answer);
    EXPECT_EQ(job->LayoutPages(kOptTabular), answer == IDOK);
    EXPECT_EQ(Shown().back().rfind("The result set cannot be printed without truncating", 0), 0u);
    EXPECT_TRUE(job->SubJobs().empty());
    EXPECT_EQ(job->State() & kStateSpannedParent, 0u);
    EXPECT_EQ(Widths(*job), (std::vector<LONG>{1240, 50}));
  }
}

TEST_F(PageLayoutTest, MasterDetailMakesOneDetailTableJobPerLine) {
  // Ann spans three rows and her order 1 two of them, so the repeats run from left to right and
  // give the levels of the structure.
  auto job =
      Job({"Customer", "Order", "Item"},
          {{"Ann", "1", "pen"}, {"Ann", "1", "ink"}, {"Ann", "2", "pad"}, {"Bob", "3", "pen"}});
  ASSERT_TRUE(job->LayoutPages(kOptMasterDetail));
  ASSERT_FALSE(job->SubJobs().empty());
  for (const auto& detail : job->SubJobs()) {
    EXPECT_NE(detail->State() & kStateNoOwnPages, 0u);
    EXPECT_EQ(detail->ReportPosition(), kPosLeft);
    // The parent is laid out as master-detail, but each of its detail tables is an ordinary table,
    // set at the left edge and without pages of its own.
    EXPECT_EQ(detail->Options() & kOptPresentations, kOptTabular);
    EXPECT_EQ(detail->ReportArea().left, job->PrintableArea().left);
  }
  // The last line's column does not count as a master field: it prints in the last table.
  EXPECT_EQ(job->SubJobs().back()->ColumnSubset()[2], 1);
}

}  // namespace
}  // namespace print_test
