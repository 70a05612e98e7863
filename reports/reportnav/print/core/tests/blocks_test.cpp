// Master-detail and indented output, and the runs of page-width parts, on
// the virtual printer.
#include <cstdio>

#include "reports/reportnav/print/core/print_dialog_rules.h"
#include "reports/reportnav/print/core/tests/print_fixture.h"

namespace print_test {
namespace {

using pm::platform::PrintedText;
using pm::platform::VirtualPrinterCounts;

// Fixes the printer's geometry so that positions can be checked as plain numbers: 254 dots per
// inch make ten units a millimetre, there is no unprintable edge, and text is 100 units high. The
// settings are made before a test creates its job.
class BlocksTest : public PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    Printer().Setup().dpi = 254;
    Printer().Setup().unprintableEdge = 0;
    Printer().Setup().metrics.height = 100;
    Printer().Setup().metrics.ascent = 80;
  }
  // Gives a job that is laid out and ready for Paginate or StartOutput. A failed step is recorded
  // but does not stop the test, and the job is returned all the same.
  std::unique_ptr<CPrintJob> Job(HRTM table, DWORD presentation) {
    auto job = std::make_unique<CPrintJob>(MakeReport(table), nullptr);
    EXPECT_TRUE(job->CreateDeviceObjects());
    EXPECT_TRUE(job->LayoutPages(presentation));
    return job;
  }
  static VirtualPrinterCounts Counts(const CPrintJob& job) {
    VirtualPrinterCounts counts;
    EXPECT_TRUE(pm::platform::VirtualPrinterCountsOf(job.PrinterContext(), counts));
    return counts;
  }
  // Finds exact matches only, in the order of the recorded texts. The pointers lead into
  // counts.texts, so the counts must outlive the result; tests therefore keep them in a local
  // variable.
  static std::vector<const PrintedText*> All(const VirtualPrinterCounts& counts,
                                             const std::string& text) {
    std::vector<const PrintedText*> found;
    for (const PrintedText& t : counts.texts)
      if (t.text == text) found.push_back(&t);
    return found;
  }
};

// Two customers: Ann with orders 1 and 2, Bob with order 3. "pen" occurs under both, while "pad"
// is unique and marks the end of Ann's rows; Bob's last item is empty.
HRTM Orders() {
  const HRTM table = rtm_create("Orders", 16, 3);
  for (const char* name : {"Customer", "Order", "Item"})
    rtm_col_init_null(table, rtm_col_add(table, RTM_COL_STRING, name));
  const char* rows[][3] = {{"Ann", "1", "pen"},
                           {"Ann", "1", "ink"},
                           {"Ann", "2", "pad"},
                           {"Bob", "3", "pen"},
                           {"Bob", "3", ""}};
  for (auto& r : rows) {
    const HRTMROW row = rtm_row_add(table);
    for (int c = 0; c < 3; ++c) rtm_row_set(table, row, c, RtmValue::Text(r[c]));
  }
  return table;
}

// Ann has three rows and Bob two, yet each name is expected once. The label "Customer" comes
// twice, once per block, on the same line as the name and to its left.
TEST_F(BlocksTest, MasterBlocksPrintLabelledMastersAndDetailTablesOneEmptyLineApart) {
  auto job = Job(Orders(), kOptMasterDetail);
  ASSERT_EQ(job->StartOutput(1), 1);
  EXPECT_NE(job->State() & kStateComplete, 0u);
  const VirtualPrinterCounts counts = Counts(*job);
  const auto ann = All(counts, "Ann");
  const auto bob = All(counts, "Bob");
  ASSERT_EQ(ann.size(), 1u);  // a master field prints once for its block
  ASSERT_EQ(bob.size(), 1u);
  const auto labels = All(counts, "Customer");
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_EQ(labels[0]->y, ann[0]->y);
  EXPECT_LT(labels[0]->x, ann[0]->x);
  // The detail rows of Ann's block, under their heading.
  const auto items = All(counts, "Item");
  ASSERT_FALSE(items.empty());
  const auto pad = All(counts, "pad");
  ASSERT_EQ(pad.size(), 1u);
  EXPECT_GT(pad[0]->y, items[0]->y);
  // Bob's block starts after an empty line.
  EXPECT_GE(bob[0]->y - pad[0]->y, 2 * 100);
}

// Each value in the table occurs once, so there is nothing to group by. The job is built by hand
// because the presentation is chosen through SetOption here and LayoutPages gets 0, which the Job
// helper would not show.
TEST_F(BlocksTest, AReportWithoutStructureShowsItsMessage) {
  const HRTM table = MakeTable({"A", "B"}, {{"a", "1"}, {"b", "2"}});
  auto job = std::make_unique<CPrintJob>(MakeReport(table), nullptr);
  ASSERT_TRUE(job->CreateDeviceObjects());
  job->SetOption(kOptPresentations, false);
  job->SetOption(kOptIndented, true);
  ASSERT_TRUE(job->LayoutPages(0));
  // The answer is set up before the run, which shows the message. StartOutput still returns 1,
  // though no value reaches the page.
  Box().Answer(IDOK);
  ASSERT_EQ(job->StartOutput(1), 1);
  EXPECT_EQ(Shown().back().rfind("No structure detected in report '", 0), 0u);
  EXPECT_TRUE(All(Counts(*job), "a").empty());
}

// Customer is the first level and Item the third, so their titles lie two indent steps apart.
TEST_F(BlocksTest, IndentedValuesMoveInByTheirLevel) {
  auto job = Job(Orders(), kOptIndented);
  ASSERT_EQ(job->StartOutput(1), 1);
  const VirtualPrinterCounts counts = Counts(*job);
  const auto ann = All(counts, "Customer");
  const auto item = All(counts, "Item");
  ASSERT_FALSE(ann.empty());
  ASSERT_FALSE(item.empty());
  EXPECT_EQ(item[0]->x - ann[0]->x, 2 * job->IndentStep());  // level 3
  const auto pens = All(counts, "pen");
  ASSERT_FALSE(pens.empty());
  // Values of one chain start after its widest title.
  EXPECT_GE(pens[0]->x, item[0]->x + 4 * 10);
}

// Ann's 40 items run past the first page, while Bob's two orders have only empty items. The
// headings must therefore come once on each of Ann's two pages and nowhere else.
TEST_F(BlocksTest, EmptyDetailTablesPrintNothingAndLongOnesRepeatTheirHeadings) {
  const HRTM table = rtm_create("Orders", 16, 3);
  for (const char* name : {"Customer", "Order", "Item"})
    rtm_col_init_null(table, rtm_col_add(table, RTM_COL_STRING, name));
  auto add = [&](const char* customer, const char* order, const std::string& item) {
    const HRTMROW row = rtm_row_add(table);
    rtm_row_set(table, row, 0, RtmValue::Text(customer));
    rtm_row_set(table, row, 1, RtmValue::Text(order));
    rtm_row_set(table, row, 2, RtmValue::Text(item.c_str()));
  };
  for (int i = 0; i < 40; ++i) add("Ann", "1", "item" + std::to_string(i));
  add("Bob", "3", "");
  add("Bob", "4", "");
  auto job = Job(table, kOptMasterDetail);
  ASSERT_EQ(job->StartOutput(1), 1);
  const VirtualPrinterCounts counts = Counts(*job);
  ASSERT_GE(counts.pages, 2);
  // Reading a page that has no entry adds one with 0, so masters[2] can be compared directly, and
  // such entries do not change the sum taken below.
  std::map<int, int> headings, masters;
  for (const PrintedText& t : counts.texts) {
    if (t.text == "Item") ++headings[t.page];
    if (t.text == "Ann") ++masters[t.page];
  }
  EXPECT_EQ(headings[1], 1);
  EXPECT_EQ(headings[2], 1);  // the table goes on under its headings
  EXPECT_EQ(masters[1], 1);
  EXPECT_EQ(masters[2], 0);  // the master fields are not repeated
  EXPECT_EQ(All(counts, "Bob").size(), 1u);
  int total = 0;
  for (auto& [page, n] : headings) total += n;
  EXPECT_EQ(total, 2);  // Bob's items are all empty: no table for them
}

// Thirty blocks of two rows with texts such as C01, a01 and b01, each item unique, so that a
// lookup finds the one place where it was printed.
TEST_F(BlocksTest, PaginationKeepsTheFirstLinesOfAMasterBlockTogether) {
  const HRTM table = rtm_create("Orders", 16, 3);
  for (const char* name : {"Customer", "Order", "Item"})
    rtm_col_init_null(table, rtm_col_add(table, RTM_COL_STRING, name));
  char text[16];
  for (int b = 1; b <= 30; ++b) {
    for (const char* item : {"a", "b"}) {
      const HRTMROW row = rtm_row_add(table);
      std::snprintf(text, sizeof text, "C%02d", b);
      rtm_row_set(table, row, 0, RtmValue::Text(text));
      rtm_row_set(table, row, 1, RtmValue::Text("1"));
      std::snprintf(text, sizeof text, "%s%02d", item, b);
      rtm_row_set(table, row, 2, RtmValue::Text(text));
    }
  }
  // Blocks whose customer and first item land on different pages.
  auto split = [&](const VirtualPrinterCounts& counts) {
    int split = 0;
    for (int b = 1; b <= 30; ++b) {
      char customer[8], item[8];
      std::snprintf(customer, sizeof customer, "C%02d", b);
      std::snprintf(item, sizeof item, "a%02d", b);
      const auto c = All(counts, customer);
      const auto i = All(counts, item);
      if (c.size() == 1 && i.size() == 1 && c[0]->page != i[0]->page) ++split;
    }
    return split;
  };
  // The same table is first printed without Paginate. It must tear at least one block, or the 0
  // after pagination would prove nothing about the pagination.
  int before = 0;
  {
    auto job = Job(table, kOptMasterDetail);
    ASSERT_EQ(job->StartOutput(1), 1);
    before = split(Counts(*job));
  }
  auto job = Job(table, kOptMasterDetail);
  ASSERT_TRUE(job->Paginate());
  EXPECT_FALSE(job->PageBreakLines().empty());
  ASSERT_EQ(job->StartOutput(1), 1);
  const VirtualPrinterCounts counts = Counts(*job);
  EXPECT_GT(before, 0);
  EXPECT_EQ(split(counts), 0);
  for (int b = 1; b <= 30; ++b) {
    std::snprintf(text, sizeof text, "b%02d", b);
    EXPECT_EQ(All(counts, text).size(), 1u) << text;  // every row printed once
  }
}

// The same comparison for indented output, where customer, order and item stand on lines of their
// own, so a block can be torn after its very first line.
TEST_F(BlocksTest, PaginationMovesAThreeLineIndentedBlockThatWouldStartOnAPagesLastLine) {
  const HRTM table = rtm_create("Orders", 16, 3);
  for (const char* name : {"Customer", "Order", "Item"})
    rtm_col_init_null(table, rtm_col_add(table, RTM_COL_STRING, name));
  char text[16];
  for (int b = 1; b <= 40; ++b) {
    for (int k = 1; k <= 2; ++k) {  // two rows a block, so the tree has its lines
      const HRTMROW row = rtm_row_add(table);
      std::snprintf(text, sizeof text, "C%02d", b);
      rtm_row_set(table, row, 0, RtmValue::Text(text));
      std::snprintf(text, sizeof text, "o%02d", b);
      rtm_row_set(table, row, 1, RtmValue::Text(text));
      std::snprintf(text, sizeof text, "i%02d-%d", b, k);
      rtm_row_set(table, row, 2, RtmValue::Text(text));
    }
  }
  // Blocks whose customer and first item are on different pages.
  auto split = [&](const VirtualPrinterCounts& counts) {
    int split = 0;
    for (int b = 1; b <= 40; ++b) {
      // The buffer is shared with the code that fills the table. It can be overwritten between
      // lookups because All takes its text as a string of its own.
      std::snprintf(text, sizeof text, "C%02d", b);
      const auto customer = All(counts, text);
      std::snprintf(text, sizeof text, "i%02d-1", b);
      const auto item = All(counts, text);
      if (customer.size() == 1 && item.size() == 1 && customer[0]->page != item[0]->page) ++split;
    }
    return split;
  };
  int before = 0;
  {
    auto job = Job(table, kOptIndented);
    ASSERT_EQ(job->StartOutput(1), 1);
    before = split(Counts(*job));
  }
  auto job = Job(table, kOptIndented);
  ASSERT_TRUE(job->Paginate());
  ASSERT_EQ(job->StartOutput(1), 1);
  EXPECT_GT(before, 0);
  EXPECT_EQ(split(Counts(*job)), 0);
}

// Six rows a block make detail tables long enough to break over a page. The first and the third
// item are compared, so a break further down in a table is allowed.
TEST_F(BlocksTest, PaginationStartsADetailTableOnTheNextPageWithItsFirstRows) {
  const HRTM table = rtm_create("Orders", 16, 3);
  for (const char* name : {"Customer", "Order", "Item"})
    rtm_col_init_null(table, rtm_col_add(table, RTM_COL_STRING, name));
  char text[16];
  for (int b = 1; b <= 20; ++b) {
    for (int k = 1; k <= 6; ++k) {
      const HRTMROW row = rtm_row_add(table);
      std::snprintf(text, sizeof text, "C%02d", b);
      rtm_row_set(table, row, 0, RtmValue::Text(text));
      rtm_row_set(table, row, 1, RtmValue::Text("1"));
      std::snprintf(text, sizeof text, "i%02d-%d", b, k);
      rtm_row_set(table, row, 2, RtmValue::Text(text));
    }
  }
  // Tables whose headings are not on the page of their first three rows.
  auto torn = [&](const VirtualPrinterCounts& counts) {
    int torn = 0;
    for (int b = 1; b <= 20; ++b) {
      std::snprintf(text, sizeof text, "i%02d-1", b);
      const auto first = All(counts, text);
      std::snprintf(text, sizeof text, "i%02d-3", b);
      const auto third = All(counts, text);
      if (first.size() == 1 && third.size() == 1 && first[0]->page != third[0]->page) ++torn;
    }
    return torn;
  };
  int before = 0;
  {
    auto job = Job(table, kOptMasterDetail);
    ASSERT_EQ(job->StartOutput(1), 1);
    before = torn(Counts(*job));
  }
  auto job = Job(table, kOptMasterDetail);
  ASSERT_TRUE(job->Paginate());
  ASSERT_EQ(job->StartOutput(1), 1);
  EXPECT_GT(before, 0);
  EXPECT_EQ(torn(Counts(*job)), 0);
}

// Sixty rows in a single block, 12 orders of 5 items, need at least three pages. Finding each
// order and item exactly once shows that going on inside the block neither drops nor repeats a
// row.
TEST_F(BlocksTest, PaginationInsideOneLongBlockGoesOnFromWhereItStopped) {
  // One customer with many orders: one block over several pages, whose
  // pagination stops inside the block.
  const HRTM table = rtm_create("Orders", 16, 3);
  for (const char* name : {"Customer", "Order", "Item"})
    rtm_col_init_null(table, rtm_col_add(table, RTM_COL_STRING, name));
  char text[16];
  for (int order = 1; order <= 12; ++order) {
    for (int k = 1; k <= 5; ++k) {
      const HRTMROW row = rtm_row_add(table);
      rtm_row_set(table, row, 0, RtmValue::Text("Ann"));
      std::snprintf(text, sizeof text, "o%02d", order);
      rtm_row_set(table, row, 1, RtmValue::Text(text));
      std::snprintf(text, sizeof text, "i%02d-%d", order, k);
      rtm_row_set(table, row, 2, RtmValue::Text(text));
    }
  }
  auto job = Job(table, kOptMasterDetail);
  ASSERT_TRUE(job->Paginate());
  EXPECT_FALSE(job->PageBreakLines().empty());
  ASSERT_EQ(job->StartOutput(1), 1);
  const VirtualPrinterCounts counts = Counts(*job);
  ASSERT_GE(counts.pages, 3);
  EXPECT_EQ(All(counts, "Ann").size(), 1u);
  for (int order = 1; order <= 12; ++order) {
    std::snprintf(text, sizeof text, "o%02d", order);
    EXPECT_EQ(All(counts, text).size(), 1u) << text;
    for (int k = 1; k <= 5; ++k) {
      std::snprintf(text, sizeof text, "i%02d-%d", order, k);
      EXPECT_EQ(All(counts, text).size(), 1u) << text;
    }
    std::snprintf(text, sizeof text, "i%02d-1", order);
    const auto first = All(counts, text);
    std::snprintf(text, sizeof text, "i%02d-3", order);
    const auto third = All(counts, text);
    // The size checks above do not stop the test, so this guard keeps the index from reading an
    // empty result when a text is missing.
    if (first.size() == 1 && third.size() == 1) {
      EXPECT_EQ(first[0]->page, third[0]->page) << order;
    }
  }
}

// A table of ten columns, each 400 wide: three parts of two, two and... on
// a page 1592 wide (three columns a part, the last part one column).
HRTM Wide(int rows, int columns = 10) {
  // Fills each cell with a text such as "c4-row001-" and 24 x's, 34 characters in all. The tests
  // read the column back from the single digit after the 'c', which works for up to ten columns.
  // Titles begin with a capital 'C', so they are not taken for values.
  const HRTM table = rtm_create("Wide", 16, columns);
  for (int c = 0; c < columns; ++c) {
    char name[16];
    std::snprintf(name, sizeof name, "C%d", c);
    rtm_col_init_null(table, rtm_col_add(table, RTM_COL_STRING, name));
  }
  for (int r = 0; r < rows; ++r) {
    const HRTMROW row = rtm_row_add(table);
    for (int c = 0; c < columns; ++c) {
      char text[48];
      std::snprintf(text, sizeof text, "c%d-row%03d-%s", c, r + 1, std::string(24, 'x').c_str());
      rtm_row_set(table, row, c, RtmValue::Text(text));
    }
  }
  return table;
}

TEST_F(BlocksTest, SpannedPartsPrintEachPageOnePartAfterTheOther) {
  auto job = Job(Wide(50), kOptTabular);
  const int parts = static_cast<int>(job->SubJobs().size());
  ASSERT_GE(parts, 3);
  ASSERT_EQ(job->StartOutput(1), 1);
  const VirtualPrinterCounts counts = Counts(*job);
  EXPECT_EQ(counts.documents, 1);
  ASSERT_EQ(counts.pages % parts, 0);
  // Physical page 2 is part 2 of page 1: it holds the first rows' second part.
  const int secondPartColumn = [&] {
    for (int c = 0; c < 10; ++c)
      if (job->SubJobs()[1]->ColumnSubset()[c]) return c;
    return -1;
  }();
  bool found = false;
  for (const PrintedText& t : counts.texts)
    if (t.page == 2 && t.text.rfind("c" + std::to_string(secondPartColumn) + "-row001", 0) == 0)
      found = true;
  EXPECT_TRUE(found);

  // Preview pages count each part: with 3 parts, page 2 starts at preview page 4, and preview page
  // 5 belongs to page (5 - 1) / 3 + 1 = 2.
  EXPECT_EQ(job->MapPageToPreview(2), parts + 1);
  EXPECT_EQ(job->MapPreviewToPage(5), (5 - 1) / parts + 1);
}

// The progress dialog hears each page with its part under span, and the
// rows as they are done.
struct RecordedProgress : PrintProgress {
  // Page texts are collected in the order they are reported. options decides how they are worded,
  // so a test sets it before the run; rows keeps the last count only.
  std::vector<std::string> pages;
  LONG rows = 0;
  DWORD options = 0;
  void ShowPage(int page, int part) override {
    pages.push_back(ProgressPageText(page, part, options));
  }
  void ShowRows(LONG count) override { rows = count; }
};

// Under span a page text names page and part, as in "2.3"; with wrapped parts it is the page
// alone. The second half checks that no text there holds a dot.
TEST_F(BlocksTest, TheProgressSeesEachPagePartUnderSpanAndPagesUnderWrap) {
  auto job = Job(Wide(120), kOptTabular);
  const int parts = static_cast<int>(job->SubJobs().size());
  ASSERT_GE(parts, 3);
  RecordedProgress progress;
  progress.options = job->Options();
  job->SetProgress(&progress);
  ASSERT_EQ(job->StartOutput(0), 1);
  // Detached before the test ends: progress was declared after the job and is destroyed first, so
  // the job would otherwise be left with a pointer to an object that is gone.
  job->SetProgress(nullptr);
  EXPECT_NE(std::find(progress.pages.begin(), progress.pages.end(), "2.3"), progress.pages.end());
  EXPECT_NE(std::find(progress.pages.begin(), progress.pages.end(), "1.1"), progress.pages.end());
  EXPECT_GT(progress.rows, 0);

  auto wrapped = Job(Wide(120), kOptTabular | kOptWrapParts);
  RecordedProgress pages;
  pages.options = wrapped->Options();
  wrapped->SetProgress(&pages);
  ASSERT_EQ(wrapped->StartOutput(0), 1);
  wrapped->SetProgress(nullptr);
  EXPECT_NE(std::find(pages.pages.begin(), pages.pages.end(), "2"), pages.pages.end());
  for (const std::string& text : pages.pages) EXPECT_EQ(text.find('.'), std::string::npos) << text;
}

// With 3 parts, preview page 5 is page (5 - 1) / 3 + 1 = 2 and part (5 - 1) % 3 + 1 = 2. Only that
// one page may be printed, with the columns of the second part.
TEST_F(BlocksTest, APreviewPageOfSpannedPartsShowsItsPart) {
  auto job = Job(Wide(50), kOptTabular);
  const int parts = static_cast<int>(job->SubJobs().size());
  ASSERT_EQ(parts, 3);
  job->SetPreviewPage(5);  // part 2 of page 2
  ASSERT_TRUE(job->RunOutput(nullptr));
  const VirtualPrinterCounts counts = Counts(*job);
  ASSERT_EQ(counts.pages, 1);
  const CPrintJob& part = *job->SubJobs()[1];
  EXPECT_EQ(part.PartNumber(), 2);
  for (const PrintedText& t : counts.texts) {
    if (t.text.size() < 2 || t.text[0] != 'c') continue;
    const int column = t.text[1] - '0';
    EXPECT_EQ(part.ColumnSubset()[column], 1) << t.text;
  }
}

// Job lays the parts out without wrapping, so the pages are laid out again once the option is set.
TEST_F(BlocksTest, WrappedPartsShareThePageInBands) {
  auto job = Job(Wide(60, 6), kOptTabular);  // four columns and two
  job->SetOption(kOptWrapParts, true);
  ASSERT_TRUE(job->LayoutPages(kOptTabular));
  ASSERT_EQ(job->SubJobs().size(), 2u);
  ASSERT_EQ(job->StartOutput(1), 1);
  CPrintJob& first = *job->SubJobs()[0];
  CPrintJob& second = *job->SubJobs()[1];
  // Checked before the lookup by index, which would add an empty rectangle for a missing page
  // instead of failing.
  ASSERT_TRUE(first.PageBodies().count(1));
  ASSERT_TRUE(second.PageBodies().count(1));
  const RECT a = first.PageBodies()[1];
  const RECT b = second.PageBodies()[1];
  // Part 1: the upper half of the body less one line; part 2 the band below it.
  const LONG half = (job->ReportArea().bottom - a.top) / 2 - job->LineHeight();
  EXPECT_LE(a.bottom - a.top, half);
  EXPECT_GE(a.bottom - a.top, half - 2 * job->LineHeight());
  EXPECT_EQ(b.top, a.bottom + job->LineHeight());
  EXPECT_LE(b.bottom, job->ReportArea().bottom);
  const VirtualPrinterCounts counts = Counts(*job);
  EXPECT_EQ(counts.documents, 1);
  // Both parts print on the same pages: page 1 holds part 1's and part 2's first rows.
  bool firstPart = false, secondPart = false;
  // Part 1 holds columns 0 to 3, so c4 is the first column of part 2; both first rows have to be
  // found on page 1.
  for (const PrintedText& t : counts.texts) {
    if (t.page != 1) continue;
    firstPart |= t.text.rfind("c0-row001", 0) == 0;
    secondPart |= t.text.rfind("c4-row001", 0) == 0;
  }
  EXPECT_TRUE(firstPart);
  EXPECT_TRUE(secondPart);
}

}  // namespace
}  // namespace print_test
