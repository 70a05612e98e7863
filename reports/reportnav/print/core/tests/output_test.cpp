// The print output on the virtual printer (what each page receives) and to a
// recording export target: page ranges and the target page, rows and their
// numbers, templates on the page, tabular and item-per-line rows, cells and
// rules, export events, device errors and cancelling.
#include <cstdio>
#include <deque>
#include <functional>
#include <set>

#include "platform/core/messages.h"
#include "reports/reportnav/print/core/print_parts.h"
#include "reports/reportnav/print/core/tests/print_fixture.h"

namespace print_test {
namespace {

using pm::platform::PrintedLine;
using pm::platform::PrintedText;
using pm::platform::VirtualPrinterCounts;
using pm::reportnav::CExportTarget;

// A message loop whose pumps run scripted actions, one a pump.
class ScriptedLoop : public pm::platform::MessageLoop {
 public:
  std::uint64_t Now() override { return 0; }
  void Wake() override {}
  // The action is copied out and popped before it runs, so the queue is already consistent if the
  // action itself adds another. A pump that finds the queue empty only counts. The result is true
  // each time and the int argument is left untouched, so a script cannot end the loop, only act
  // from within it.
  bool Pump(int*) override {
    ++pumps;
    if (!actions.empty()) {
      auto action = actions.front();
      actions.pop_front();
      action();
    }
    return true;
  }
  std::deque<std::function<void()>> actions;
  int pumps = 0;
};

// The tests here share one page geometry, so positions and line counts can be worked out by hand:
// a text of n characters is n * 10 pixels wide and a plain line is 100 pixels high. Most build a
// report, lay it out through Job, run it and then read what the virtual printer received through
// Counts. Expected numbers in the tests rest on the values set in SetUp and must be reworked if
// those change.
class OutputTest : public PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    // 100 pixels a centimetre, characters 10 by 100 pixels: 24 lines a page.
    Printer().Setup().dpi = 254;
    // No edge is held back, so paper positions and printable positions differ only by the margins.
    Printer().Setup().unprintableEdge = 0;
    Printer().Setup().metrics.height = 100;
    Printer().Setup().metrics.ascent = 80;
  }

  // A report of n rows "r001".. with a number column.
  CReport* Rows(int n) {
    // Row i, counted from 0, gets the name with number i + 1 and the same number in its second
    // column, so position 4 holds "r005" and 5. The three-digit padding keeps the names the same
    // width up to 999 rows, and the names vector keeps the strings alive while their pointers are
    // handed to the table.
    std::vector<std::string> names;
    for (int i = 1; i <= n; ++i) {
      char buffer[16];
      std::snprintf(buffer, sizeof buffer, "r%03d", i);
      names.emplace_back(buffer);
    }
    HRTM table = rtm_create("Orders", 16, 2);
    rtm_col_init_null(table, rtm_col_add(table, RTM_COL_STRING, "Name"));
    rtm_col_init_null(table, rtm_col_add(table, RTM_COL_LONG, "N"));
    for (int i = 0; i < n; ++i) {
      const HRTMROW row = rtm_row_add(table);
      rtm_row_set(table, row, 0, RtmValue::Text(names[i].c_str()));
      rtm_row_set(table, row, 1, RtmValue::Number(i + 1));
    }
    return MakeReport(table);
  }

  // Device objects come before the layout, since the layout needs measured text widths. The checks
  // are EXPECT and not ASSERT because a fatal assertion can only return from a void function; a
  // failed step is therefore reported here and the job still comes back to the caller. Options set
  // on the returned job, such as a page range, take effect at the run and not at this layout.
  std::unique_ptr<CPrintJob> Job(CReport* report, DWORD presentation = kOptTabular) {
    auto job = std::make_unique<CPrintJob>(report, nullptr);
    EXPECT_TRUE(job->CreateDeviceObjects());
    EXPECT_TRUE(job->LayoutPages(presentation));
    return job;
  }
  // The counts are returned by value. Pointers that Find hands out point into that copy, so a test
  // keeps it in a named local for as long as it uses them; calling Find on a temporary would leave
  // the pointer dangling.
  static VirtualPrinterCounts Counts(const CPrintJob& job) {
    VirtualPrinterCounts counts;
    EXPECT_TRUE(pm::platform::VirtualPrinterCountsOf(job.PrinterContext(), counts));
    return counts;
  }
  // The footer texts ("Rows ...") of every page, in page order.
  static std::vector<std::string> Footers(const VirtualPrinterCounts& counts) {
    // Rows are recognised by their prefix alone, so no cell or title in a test that uses this may
    // begin with "Rows ". The strings are copied, which is why a temporary argument such as
    // Footers(Counts(*job)) works.
    std::vector<std::string> footers;
    for (const PrintedText& t : counts.texts)
      if (t.text.rfind("Rows ", 0) == 0) footers.push_back(t.text);
    return footers;
  }
  static std::vector<const PrintedText*> OnPage(const VirtualPrinterCounts& counts, int page) {
    std::vector<const PrintedText*> texts;
    for (const PrintedText& t : counts.texts)
      if (t.page == page) texts.push_back(&t);
    return texts;
  }
  // Compares the whole text, so looking for "7" does not hit "r007". Page 0 searches the whole
  // document and gives the first match in print order; null means the text was not printed there,
  // which some tests expect.
  static const PrintedText* Find(const VirtualPrinterCounts& counts, const std::string& text,
                                 int page = 0) {
    for (const PrintedText& t : counts.texts)
      if (t.text == text && (page == 0 || t.page == page)) {
        return &t;
      }
    return nullptr;
  }
};

// The full run supplies the reference: its footers show which rows belong on which page. A
// restricted run must print the same footers for its pages, which works only if the skipped pages
// were laid out and their rows counted.
TEST_F(OutputTest, APageRangeDrawsOnlyItsPagesAfterLayingOutTheOnesBefore) {
  CReport* report = Rows(130);
  std::vector<std::string> full;
  {
    auto job = Job(report);
    ASSERT_EQ(job->StartOutput(1), 1);
    const VirtualPrinterCounts counts = Counts(*job);
    // At most 24 lines fit on a page, and 130 / 24 is a little over 5, so at least six pages are
    // needed. That also covers the highest index used below, full[4].
    ASSERT_GE(counts.pages, 6);
    EXPECT_EQ(counts.documents, 1);
    EXPECT_EQ(counts.documentName, job->GetTitleText());
    full = Footers(counts);
    // One footer a page makes full[n - 1] the footer of page n; the index arithmetic below depends
    // on it.
    ASSERT_EQ(static_cast<int>(full.size()), counts.pages);
    EXPECT_EQ(full.front().rfind("Rows 1 to ", 0), 0u);
    EXPECT_NE(job->State() & kStateComplete, 0u);
  }
  {
    auto job = Job(report);
    // Both ends are included: pages 3 and 4 match full[2] and full[3]. The run ends with the stop
    // state once the last wanted page is done.
    job->SetPageRange(3, 4);
    ASSERT_EQ(job->StartOutput(1), 1);
    const VirtualPrinterCounts counts = Counts(*job);
    EXPECT_EQ(counts.pages, 2);
    EXPECT_EQ(Footers(counts), (std::vector<std::string>{full[2], full[3]}));
    EXPECT_NE(job->State() & kStateStop, 0u);
  }
  {
    auto job = Job(report);
    // Target-page mode prints a single page, here the fifth, without a page range being set.
    job->SetTargetPage(5);
    ASSERT_EQ(job->StartOutput(1), 1);
    const VirtualPrinterCounts counts = Counts(*job);
    EXPECT_EQ(counts.pages, 1);
    EXPECT_EQ(Footers(counts), std::vector<std::string>{full[4]});
    EXPECT_EQ(job->TargetPage(), 0);  // the run leaves target-page mode
  }
}

TEST_F(OutputTest, SelectionOnlyStopsAfterTheLastSelectedRowAndRowsKeepTheirNumbers) {
  CReport* report = Rows(40);
  // Positions count from 0 while the names count from 1, so the selected rows are "r005", "r010"
  // and "r031".
  for (LONG position : {4, 9, 30}) {
    pm::reportnav::report::CReportRow row;
    ASSERT_TRUE(report->RowSet()->GetRowAt(position, row));
    row.Select(TRUE);
  }
  auto job = Job(report);
  job->SetOption(kOptSelectedOnly, true);
  ASSERT_EQ(job->StartOutput(1), 1);
  // Only rows really printed are counted, so the number is 3 although the last of them is the 31st
  // in the report.
  EXPECT_EQ(job->RowsOutput(), 3);
  const VirtualPrinterCounts counts = Counts(*job);
  EXPECT_NE(Find(counts, "r005"), nullptr);
  EXPECT_NE(Find(counts, "r031"), nullptr);
  EXPECT_EQ(Find(counts, "r006"), nullptr);
  // The footer numbers rows by their place in the output, not in the report: otherwise it would
  // read 5 to 31.
  EXPECT_EQ(Footers(counts), std::vector<std::string>{"Rows 1 to 3"});
  // A row noted again keeps its first number.
  pm::reportnav::report::CReportRow row;
  ASSERT_TRUE(report->RowSet()->GetRowAt(9, row));
  // With the page's row range cleared, the next noted row sets its first number anew. Position 9
  // was the second row printed, so the number must come back as 2; counting it as a new row would
  // give 4.
  job->SetRowsOnPage(0, 0);
  job->NoteRow(row);
  EXPECT_EQ(job->FirstRowOnPage(), 2);
}

TEST_F(OutputTest, TemplatesAndTheTitleTakeTheirPlaces) {
  CReport* report = Rows(60);
  report->SetTitle("Open orders");
  {
    // The values are written through a job of their own, in a block that ends before the tested
    // job is made. They outlast that job, and the later one finds them when it prints.
    CPrintJob setup(report, nullptr);
    ASSERT_TRUE(setup.CreateDeviceObjects());
    setup.SetProfileValue(kProfilePageNoPosition, RtmValue::Number(0x20 | kPosBottom));
    setup.SetProfileValue(kProfilePageNoTemplate, RtmValue::Text("Page %PageNo"));
  }
  auto job = Job(report);
  ASSERT_EQ(job->StartOutput(1), 1);
  const VirtualPrinterCounts counts = Counts(*job);
  // The placeholder is replaced page by page, so the two searches name both the text and the page.
  // Sixty rows at no more than 24 lines a page are certain to reach page 2.
  const PrintedText* one = Find(counts, "Page 1", 1);
  const PrintedText* two = Find(counts, "Page 2", 2);
  ASSERT_NE(one, nullptr);
  ASSERT_NE(two, nullptr);
  const RECT& area = job->PrintableArea();
  const int middle = (area.left + area.right) / 2;
  EXPECT_GT(one->x, middle);       // inside: right on odd pages
  EXPECT_LT(two->x, middle);       // left on even pages
  EXPECT_GE(one->y, area.bottom);  // in the bottom strip
  std::string caption;
  // The caption asked for with flags 0 is the text printed as the title. The call further down
  // passes other flags and gives the longer text expected above the printable area.
  report->GetCaption(caption, 0);
  const PrintedText* title = Find(counts, caption, 1);

  const PrintedText* heading = Find(counts, "Name", 1);
  ASSERT_NE(title, nullptr);
  ASSERT_NE(heading, nullptr);
  // Title and heading are compared by their y positions: one line of 100 pixels for the title
  // itself and one left empty make at least 200.
  EXPECT_GE(heading->y - title->y, 2 * 100);  // one empty line between
  std::string details;
  report->GetCaption(details, 0x5F);
  EXPECT_NE(Find(counts, details, 1), nullptr);  // the header
  EXPECT_LT(Find(counts, details, 1)->y, area.top);
}

TEST_F(OutputTest, RepeatedValuesAreBlankedWithinAGroupAndDividersFollowThem) {
  // The second "A" is blanked because it repeats the row above. The "2" in the last row also
  // repeats the cell above it, but it stands under a new key and is printed again. That leaves
  // five cells of six.
  HRTM table = MakeTable({"Key", "Value"}, {{"A", "1"}, {"A", "2"}, {"B", "2"}});
  auto job = Job(MakeReport(table));
  ASSERT_EQ(job->StartOutput(1), 1);
  const VirtualPrinterCounts counts = Counts(*job);
  std::vector<std::pair<int, std::string>> rows;  // y and text of the row cells
  const PrintedText* heading = Find(counts, "Key");
  ASSERT_NE(heading, nullptr);
  // Texts at or above the heading's height and those from the bottom edge of the area downwards
  // are dropped, which takes out the title, the headings and the footer and leaves the row cells
  // in print order.
  for (const PrintedText& t : counts.texts)
    if (t.y > heading->y && t.y < job->PrintableArea().bottom) rows.push_back({t.y, t.text});
  ASSERT_EQ(rows.size(), 5u);  // A 1 / 2 / B 2
  EXPECT_EQ(rows[0].second, "A");
  EXPECT_EQ(rows[1].second, "1");
  EXPECT_EQ(rows[2].second, "2");
  EXPECT_EQ(rows[3].second, "B");
  EXPECT_EQ(rows[4].second, "2");
  // Entry 2 is the lone cell of the second row and entry 3 the first cell of the third, so these
  // two heights enclose the change of key.
  const int second = rows[2].first, third = rows[3].first;
  // Horizontal rules between the second row and the third only, over both columns.
  auto horizontalAt = [&](int fromY, int toY) {
    // The range leaves out fromY and takes in toY, so a rule at the height of the lower row still
    // belongs to the gap above it and is not counted for two gaps.
    std::vector<const PrintedLine*> found;
    for (const PrintedLine& l : counts.lines)
      if (l.from.y == l.to.y && l.from.y > fromY && l.from.y <= toY) found.push_back(&l);
    return found;
  };
  EXPECT_TRUE(horizontalAt(rows[0].first, second).empty());
  const auto dividers = horizontalAt(second, third);
  ASSERT_FALSE(dividers.empty());
  // A divider may be drawn in pieces, one beside the other, so the lengths are added up. The sum
  // equals the total width only if no column is left out and no stretch is drawn twice.
  LONG covered = 0;
  for (const PrintedLine* l : dividers) covered += l->to.x - l->from.x;
  EXPECT_EQ(covered, job->TotalWidth());
}

TEST_F(OutputTest, ALongValueTakesTheLinesItsChunksNeed) {
  std::string words;
  // Gives "word0 word1 ... word9 word0 ...": 100 words of five characters with 99 spaces, 599
  // characters or 5990 pixels, more than one line can hold.
  for (int i = 0; i < 100; ++i) words += (i ? " word" : "word") + std::to_string(i % 10);
  // The "+" before a heading marks the column as wrapping; it is not part of the printed title.
  HRTM table = MakeTable({"Key", "+Text"}, {{"k", words.c_str()}});
  auto job = Job(MakeReport(table));
  ASSERT_EQ(job->StartOutput(1), 1);
  const VirtualPrinterCounts counts = Counts(*job);
  int chunks = 0;
  // The pieces are joined with one space each. Getting the original text back shows that a break
  // falls on a space, drops just that space and loses or doubles no word.
  std::string joined;
  for (const PrintedText& t : counts.texts) {
    if (t.text.rfind("word", 0) == 0) {
      ++chunks;
      joined += (joined.empty() ? "" : " ") + t.text;
    }
  }
  EXPECT_GT(chunks, 1);
  EXPECT_EQ(joined, words);
  // The row grows to several lines, but its key belongs to the first one only.
  int keys = 0;
  for (const PrintedText& t : counts.texts) keys += t.text == "k" ? 1 : 0;
  EXPECT_EQ(keys, 1);

  // Chunks: a word wider than the column is cut where it reaches the width,
  // line breaks start chunks and empty lines are skipped.
  LONG_STRING text;
  // At 10 pixels a character, a width of 100 holds ten. The 30 x's have no space to break at and
  // are cut into three tens; "next line" is nine characters and fits whole, and the empty line
  // between the breaks yields no chunk.
  text.text = std::string(30, 'x') + "\r\n\r\nnext line";
  text.maxWidth = 100;
  text.done = 0;
  std::vector<std::string> pieces;
  while (job->NextChunk(text, false)) pieces.push_back(text.chunk);
  EXPECT_EQ(pieces,
            (std::vector<std::string>{"xxxxxxxxxx", "xxxxxxxxxx", "xxxxxxxxxx", "next line"}));
  text.text = std::string(400, 'y');
  text.maxWidth = 100000;
  // The loop above ran the state to the end of the old text. Both the offset and the done mark are
  // set back so that the new text is read from its start.
  text.offset = 0;
  text.done = 0;
  ASSERT_TRUE(job->NextChunk(text, false));
  EXPECT_EQ(text.chunk.size(), 400u);  // more than 254 characters, whole
}

TEST_F(OutputTest, APageBreakBetweenChunksRepeatsTheHeadings) {
  std::string words;
  for (int i = 0; i < 120; ++i)
    words += (i ? " w" : "w") + std::to_string(i % 10);  // 600 characters
  // The 18 short rows take up most of page 1, so the long value of the last row begins there and
  // has to go on over the page end.
  std::vector<std::vector<const char*>> rows(18, std::vector<const char*>{"s", "t"});
  rows.push_back({"k", words.c_str()});
  HRTM table = MakeTable({"Key", "+Text"}, rows);
  auto job = Job(MakeReport(table));
  // The list has an entry for each column, null where the column does not wrap; index 1 is the
  // "+Text" column.
  ASSERT_NE(job->LongStrings()[1], nullptr);
  // Set after the layout, which works out its own width, and before the run, which reads it. Seven
  // words with their spaces are 20 characters, so 120 words take 18 lines; with the 18 rows before
  // them that is more than a page of 24 lines.
  job->LongStrings()[1]->maxWidth = 200;  // seven words a line
  ASSERT_EQ(job->StartOutput(1), 1);
  const VirtualPrinterCounts counts = Counts(*job);
  ASSERT_GE(counts.pages, 2);
  EXPECT_NE(Find(counts, "Text", 2), nullptr);
  EXPECT_NE(Find(counts, "Key", 2), nullptr);
  // The headings come again on page 2, but the row's key does not: a continued row is still the
  // same row. Chunks on page 2 prove that the break really fell inside the value.
  int keys = 0, chunksOnTwo = 0;
  for (const PrintedText& t : counts.texts) {
    keys += t.text == "k" ? 1 : 0;
    chunksOnTwo += t.page == 2 && t.text.rfind("w", 0) == 0 ? 1 : 0;
  }
  EXPECT_EQ(keys, 1);
  EXPECT_GT(chunksOnTwo, 0);
}

TEST_F(OutputTest, ItemPerLinePrintsLabelledValuesWithoutHeadings) {
  // The middle value is empty on purpose: an empty item drops its title as well, and takes no
  // line.
  HRTM table = MakeTable({"First", "Second", "Third"}, {{"a", "", "c"}});
  CReport* report = MakeReport(table);
  report->SetTitle("Items");
  auto job = Job(report, kOptItemPerLine);
  ASSERT_EQ(job->StartOutput(1), 1);
  const VirtualPrinterCounts counts = Counts(*job);
  const PrintedText* title = Find(counts, "Items");
  const PrintedText* first = Find(counts, "First");
  ASSERT_NE(title, nullptr);
  ASSERT_NE(first, nullptr);
  EXPECT_GE(first->y - title->y, 2 * 100);  // one empty line after the title
  const PrintedText* third = Find(counts, "Third");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(Find(counts, "Second"), nullptr);  // its value is empty
  EXPECT_GT(third->y, first->y);
  const PrintedText* a = Find(counts, "a");
  ASSERT_NE(a, nullptr);
  // Title and value share a line; they differ in font and in x only.
  EXPECT_EQ(a->y, first->y);
  EXPECT_EQ(first->weight, FW_BOLD);  // the title in the heading font
  EXPECT_NE(a->weight, FW_BOLD);      // the value in the normal font
  // In this presentation the width of column 0 is the width of the label column, so a value starts
  // to the right of it whatever column it comes from.
  EXPECT_GE(a->x, job->PrintableArea().left + job->ColumnWidth(0));

  // Over several pages: every title has its value beside it, no heading line.
  std::vector<std::vector<const char*>> many(40, std::vector<const char*>{"a", "b", "c"});
  // Forty equal records also show that repeated values are not blanked here as they are in a
  // table: each title must find its value again.
  auto long_job = Job(MakeReport(MakeTable({"First", "Second", "Third"}, many)), kOptItemPerLine);
  ASSERT_EQ(long_job->StartOutput(1), 1);
  const VirtualPrinterCounts pages = Counts(*long_job);
  ASSERT_GE(pages.pages, 2);
  for (const PrintedText& t : pages.texts) {
    if (t.text != "First" && t.text != "Second" && t.text != "Third") continue;
    const std::string value = t.text == "First" ? "a" : t.text == "Second" ? "b" : "c";
    bool beside = false;
    // A match needs the same page and the same height, since equal heights come up on different
    // pages.
    for (const PrintedText& v : pages.texts)
      if (v.page == t.page && v.y == t.y && v.text == value) beside = true;
    EXPECT_TRUE(beside) << t.text << " on page " << t.page;
  }
}

TEST_F(OutputTest, CellTextsAreAlignedWithinTheirMargin) {
  auto job = Job(Rows(1));
  // The cell is 100 pixels wide. "123" takes 30 and keeps the margin of 4 on the right: 1100 - 4 -
  // 30 = 1066. Thirteen characters take 130 and do not fit, so the text starts at the left edge,
  // 1000, and is clipped at 1100 instead of running out to the left.
  const RECT cell{1000, 500, 1100, 600};
  ASSERT_TRUE(job->DrawCellText("123", kPosRight, cell, 4, false));
  ASSERT_TRUE(job->DrawCellText(std::string(13, 't'), kPosRight, cell, 4, false));
  const VirtualPrinterCounts counts = Counts(*job);
  ASSERT_EQ(counts.texts.size(), 2u);
  EXPECT_EQ(counts.texts[0].x, 1066);
  EXPECT_EQ(counts.texts[1].x, 1000);
  EXPECT_EQ(counts.texts[1].clip.right, 1100);
  // Without the border no row divider has a width; a heavy border widens its line.
  EXPECT_GT(job->RuleWidth(1), 0);
  job->SetOption(kOptBorder, false);
  EXPECT_EQ(job->RuleWidth(3), 0);
  job->RequestRuleAbove(1, -1);
  EXPECT_EQ(job->RuleWidth(1), job->PenWidth(kPenLight));
  job->SetOption(kOptBorder, true);
  // The room for a rule is taken from the line when the rule is requested, so the current line's
  // bottom moves down by the pen's width at once, before anything is drawn.
  const LONG before = job->CurrentLine().bottom;
  job->RequestRuleAbove(3, -1);
  EXPECT_EQ(job->CurrentLine().bottom - before, job->PenWidth(kPenHeavy));
}

TEST_F(OutputTest, IntegersAreRightAlignedAndANewPageRepeatsValues) {
  // 60 rows of one key: blanked on a page, printed again on the first line of the next.
  std::vector<std::vector<const char*>> rows(60, std::vector<const char*>{"same", "7"});
  HRTM table = rtm_create("Keys", 16, 2);
  rtm_col_init_null(table, rtm_col_add(table, RTM_COL_STRING, "Key"));
  rtm_col_init_null(table, rtm_col_add(table, RTM_COL_LONG, "Count"));
  // The key is the same throughout and the number changes once, halfway. Both a short and a long
  // integer are therefore printed, to compare their right edges.
  for (int i = 0; i < 60; ++i) {
    const HRTMROW row = rtm_row_add(table);
    rtm_row_set(table, row, 0, RtmValue::Text("same"));
    rtm_row_set(table, row, 1, RtmValue::Number(i < 30 ? 7 : 1234));
  }
  auto job = Job(MakeReport(table));
  ASSERT_EQ(job->StartOutput(1), 1);
  const VirtualPrinterCounts counts = Counts(*job);
  ASSERT_GE(counts.pages, 2);
  // Counts the key by page. In the check below, a page without the key reads as 0 and fails, so
  // the loop also catches pages where the value stayed blank.
  std::map<int, int> keysOnPage;
  for (const PrintedText& t : counts.texts)
    if (t.text == "same") ++keysOnPage[t.page];
  for (int page = 1; page <= counts.pages; ++page) EXPECT_EQ(keysOnPage[page], 1) << page;
  // The integer column's heading and cells end at the same right edge.
  const PrintedText* heading = Find(counts, "Count");
  const PrintedText* seven = Find(counts, "7");
  const PrintedText* big = Find(counts, "1234");
  ASSERT_NE(heading, nullptr);
  ASSERT_NE(seven, nullptr);
  ASSERT_NE(big, nullptr);
  // The right edge is x plus 10 pixels a character: one character for "7", four for "1234", five
  // for "Count". The first matches may lie on different pages, which does not matter as only x is
  // compared.
  EXPECT_EQ(seven->x + 1 * 10, big->x + 4 * 10);
  EXPECT_EQ(heading->x + 5 * 10, big->x + 4 * 10);
}

TEST_F(OutputTest, TheFirstRowOfAPageHasNoDividerAbove) {
  std::vector<std::string> keys;
  // The keys run from "k101" to "k160": four characters each, which is how the row cells are told
  // from other texts below, and no two alike, so none is blanked and a divider is due between any
  // two rows.
  for (int i = 1; i <= 60; ++i) keys.push_back("k" + std::to_string(100 + i));
  std::vector<std::vector<const char*>> rows;
  for (const std::string& key : keys) rows.push_back({key.c_str(), "v"});
  auto job = Job(MakeReport(MakeTable({"Key", "|Value"}, rows)));
  ASSERT_EQ(job->StartOutput(1), 1);
  const VirtualPrinterCounts counts = Counts(*job);
  ASSERT_GE(counts.pages, 2);
  for (int page = 1; page <= 2; ++page) {
    SCOPED_TRACE(page);
    int rowsOnPage = 0;
    for (const PrintedText& t : counts.texts)
      if (t.page == page && t.text.size() == 4 && t.text[0] == 'k') ++rowsOnPage;
    // A set, because one divider can be drawn in several pieces at the same height and must count
    // once. The light pen's width keeps the heavier rules out.
    std::set<int> dividers;  // the heights of the light rules between rows
    for (const PrintedLine& l : counts.lines)
      if (l.page == page && l.from.y == l.to.y && l.width == job->PenWidth(kPenLight))
        dividers.insert(l.from.y);
    ASSERT_GT(rowsOnPage, 1);
    // With n rows there are n - 1 gaps. A divider above the first row of the page would make it n.
    EXPECT_EQ(static_cast<int>(dividers.size()), rowsOnPage - 1);
  }
}

TEST_F(OutputTest, AColonColumnsDividerUsesTheBordersPen) {
  HRTM table = MakeTable({"A", ":B"}, {{"a", "b"}});
  auto job = Job(MakeReport(table));
  // The profile asks for light vertical rules, so a heavy rule at the column can only come from
  // the colon before its heading.
  job->SetProfileValue(kProfileVerticalPen, RtmValue::Number(kPenLight));
  ASSERT_EQ(job->StartOutput(1), 1);
  const VirtualPrinterCounts counts = Counts(*job);
  // The divider stands on the left edge of the second column, one column width from the left of
  // the report area.
  const LONG dividerX = job->ReportArea().left + job->ColumnWidth(0);
  bool found = false;
  for (const PrintedLine& l : counts.lines) {
    if (l.from.x == dividerX && l.to.x == dividerX && l.from.y != l.to.y) {
      EXPECT_EQ(l.width, job->PenWidth(kPenHeavy));
      found = true;
    }
  }
  // The width is checked inside the loop, which would pass without a single check if no vertical
  // rule were found at that place.
  EXPECT_TRUE(found);
}

TEST_F(OutputTest, WithAnExportTargetFontsLeaveTheLineHeight) {
  // A target that takes every event.
  struct Accepting final : NoPrintTargets {
    KWBRRC targetEvent(CExportTarget*, int, LONG_PTR, LONG_PTR, LONG_PTR) override { return 0; }
  } target;
  // The target is declared before the job and so is destroyed after it, which keeps it valid for
  // any event the job sends up to its end.
  SetPrintTargetHost(&target);
  CPrintJob job(Rows(2), nullptr);
  // The pointer is a mere token: the host here ignores it and nothing in the test looks behind it.
  // It is set before the device objects are made, so the job is exporting from the start.
  job.SetExportTarget(reinterpret_cast<CExportTarget*>(0x4000));
  ASSERT_TRUE(job.CreateDeviceObjects());
  const LONG height = job.CurrentLine().bottom - job.CurrentLine().top;
  // The font does change, as the last check shows; only the height of the line is left alone.
  job.SelectFont(job.TitleFont());
  EXPECT_EQ(job.CurrentLine().bottom - job.CurrentLine().top, height);
  EXPECT_EQ(job.CurrentFont(), job.TitleFont());
}

// Shared between the test and its target host, so the test can change the answers between runs and
// read the codes afterwards. A code without an entry in the answers gets 0.
struct Recorder {
  std::vector<int> codes;
  std::map<int, int> answers;  // code -> answer (else 0)
  CExportTarget* target = reinterpret_cast<CExportTarget*>(0x4000);
  std::string name = "Recording";
};

TEST_F(OutputTest, ExportEventsComeInTheirOrder) {
  auto recorder = std::make_shared<Recorder>();
  // The target records each event's code and answers as the recorder says.
  struct Recording final : NoPrintTargets {
    std::shared_ptr<Recorder> recorder;
    explicit Recording(std::shared_ptr<Recorder> r) : recorder(std::move(r)) {}
    std::string exportTargetName(CExportTarget*) override { return recorder->name; }
    KWBRRC targetEvent(CExportTarget*, int code, LONG_PTR, LONG_PTR, LONG_PTR) override {
      recorder->codes.push_back(code);
      auto it = recorder->answers.find(code);
      return it != recorder->answers.end() ? it->second : 0;
    }
  } target(recorder);
  SetPrintTargetHost(&target);
  CReport* report = Rows(3);
  {
    CPrintJob job(report, nullptr);
    job.SetExportTarget(recorder->target);
    ASSERT_TRUE(job.CreateDeviceObjects());
    ASSERT_TRUE(job.LayoutPages(kOptTabular));
    ASSERT_EQ(job.StartOutput(1), 1);
    // The opening is compared in order, the rest only by its last code and by counts, so that
    // drawing details in between may vary. Code 2 closes the run, and the three rows bring code 14
    // three times.
    const std::vector<int> start(recorder->codes.begin(), recorder->codes.begin() + 7);
    EXPECT_EQ(start, (std::vector<int>{1, 3, 3, 3, 3, 4, 5}));
    EXPECT_EQ(recorder->codes.back(), 2);
    // The job lets go of its target at the end of a run, so another export has to set it again.
    EXPECT_EQ(job.GetExportTarget(), nullptr);
    EXPECT_EQ(std::count(recorder->codes.begin(), recorder->codes.end(), 14), 3);
  }
  {
    recorder->codes.clear();
    // Answering 3 to the first event refuses the export. The run returns 0 and sends nothing more,
    // not even the closing code 2, and the target is let go here too.
    recorder->answers = {{1, 3}};
    CPrintJob job(report, nullptr);
    job.SetExportTarget(recorder->target);
    ASSERT_TRUE(job.CreateDeviceObjects());
    EXPECT_EQ(job.StartOutput(1), 0);
    EXPECT_EQ(job.GetExportTarget(), nullptr);
    EXPECT_EQ(recorder->codes, std::vector<int>{1});
  }
  {
    recorder->codes.clear();
    // This replaces the whole map, so the refusal of the block before is gone. The answer 8 to
    // code 7 ends both 7 and 8 for the rest of the run, while the output itself goes on to its
    // last row.
    recorder->answers = {{7, 8}};
    CPrintJob job(Rows(60), nullptr);
    job.SetExportTarget(recorder->target);
    ASSERT_TRUE(job.CreateDeviceObjects());
    ASSERT_TRUE(job.LayoutPages(kOptTabular));
    ASSERT_EQ(job.StartOutput(1), 1);
    EXPECT_EQ(std::count(recorder->codes.begin(), recorder->codes.end(), 7), 1);
    EXPECT_EQ(std::count(recorder->codes.begin(), recorder->codes.end(), 8), 0);
    EXPECT_GE(std::count(recorder->codes.begin(), recorder->codes.end(), 16), 60);
  }
}

// Each case switches on one failure of the virtual printer through a pointer to the flag's member.
// An abort is expected only when a document was begun, hence 0 when the start of the document
// itself fails and 1 for the others.
TEST_F(OutputTest, DeviceErrorsFailTheRunWithOneMessageAndAbortTheDocument) {
  struct Case {
    const char* message;
    bool pm::platform::VirtualPrinterSetup::*flag;
    int aborted;
  };
  const Case cases[] = {
      {"Error starting print job", &pm::platform::VirtualPrinterSetup::failStartDoc, 0},
      {"Error starting page", &pm::platform::VirtualPrinterSetup::failStartPage, 1},
      {"Error ending page", &pm::platform::VirtualPrinterSetup::failEndPage, 1},
      {"Error closing print job", &pm::platform::VirtualPrinterSetup::failEndDoc, 1},
  };
  CReport* report = Rows(5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // The whole setup is put back so that the flag of the case before does not stay on. This also
    // undoes the values from SetUp, of which only the resolution is set again, as no position is
    // checked here.
    Printer().Setup() = pm::platform::VirtualPrinterSetup{};
    Printer().Setup().dpi = 254;
    Printer().Setup().*c.flag = true;
    auto job = Job(report);
    // Only calls made from here on count: the run must show a single message, even if the error
    // passes through several levels on its way out.
    const size_t before = Box().Calls().size();
    // The answer is supplied before the run because the message box asks for it while RunOutput is
    // still at work.
    Box().Answer(IDOK);
    EXPECT_FALSE(job->RunOutput(nullptr));
    ASSERT_EQ(Box().Calls().size(), before + 1);
    EXPECT_EQ(Box().Calls().back().text, c.message);
    EXPECT_EQ(Counts(*job).aborted, c.aborted);
  }
}

TEST_F(OutputTest, CancelStopsAtTheNextRowAndAbortsTheDocument) {
  auto loop = std::make_shared<ScriptedLoop>();
  auto previous = pm::platform::InstallMessageLoop(loop);
  // With 100 rows the run is far from its end when the cancel arrives, so a row count of 10 can
  // only come from stopping early.
  auto job = Job(Rows(100));
  loop->actions.push_back([&] { job->SetCancelled(true); });
  // Cancelling is not an error: the run still returns 1. What shows it is the aborted document,
  // and the cancelled state is cleared again by the end so that it does not hang over a later run.
  ASSERT_EQ(job->StartOutput(1), 1);
  pm::platform::InstallMessageLoop(previous);
  EXPECT_EQ(job->RowsOutput(), 10);  // the first pump came after ten rows
  const VirtualPrinterCounts counts = Counts(*job);
  EXPECT_EQ(counts.aborted, 1);
  EXPECT_EQ(job->State() & kStateCancelled, 0u);
}

// The first part sets the position, captures it, overwrites it and restores it; the values are all
// different, so a field left out or mixed up with another would show.
TEST_F(OutputTest, ACheckpointRestoresTheOutputPosition) {
  auto job = Job(Rows(40));
  job->SetPageNumber(3);
  job->SetRowsOnPage(41, 60);
  job->SetTotalLines(55);
  CPrintCheckpoint* checkpoint = job->AddCheckpoint(true);
  ASSERT_NE(checkpoint, nullptr);
  EXPECT_EQ(job->Checkpoints().size(), 1u);
  job->SetPageNumber(9);
  job->SetRowsOnPage(1, 2);
  job->SetTotalLines(99);
  ASSERT_TRUE(checkpoint->Restore());
  EXPECT_EQ(job->PageNumber(), 3);
  EXPECT_EQ(job->FirstRowOnPage(), 41);
  EXPECT_EQ(job->LastRowOnPage(), 60);
  EXPECT_EQ(job->TotalLines(), 55);
  // A second checkpoint kept beside it, then dropped.
  CPrintCheckpoint* second = job->AddCheckpoint(false);
  // Passing false leaves the earlier checkpoint in the list, so there are two until the second is
  // removed by its pointer.
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(job->Checkpoints().size(), 2u);
  job->RemoveCheckpoint(second);
  EXPECT_EQ(job->Checkpoints().size(), 1u);
  // A complete job is not captured; a restore into a job whose parts changed fails.
  job->SetState(kStateComplete, true);
  EXPECT_EQ(job->AddCheckpoint(true), nullptr);
  job->SetState(kStateComplete, false);
  CPrintCheckpoint* before = job->AddCheckpoint(true);
  ASSERT_NE(before, nullptr);
  // At 10 pixels a character each column is at least 1500 wide, so the three cannot share a page
  // and the layout splits the job into parts.
  const std::string wide(150, 'w');
  auto parts =
      Job(MakeReport(MakeTable({"A", "B", "C"}, {{wide.c_str(), wide.c_str(), wide.c_str()}})));
  ASSERT_FALSE(parts->SubJobs().empty());
  CPrintCheckpoint* withParts = parts->AddCheckpoint(true);
  ASSERT_NE(withParts, nullptr);
  EXPECT_EQ(withParts->subJobs.size(), parts->SubJobs().size());
  // A new layout in another presentation replaces the parts the checkpoint was taken from, so its
  // saved entries no longer match the job and Restore returns false.
  ASSERT_TRUE(parts->LayoutPages(kOptItemPerLine));
  EXPECT_FALSE(withParts->Restore());
}

TEST_F(OutputTest, ASecondPageBreakAtTheSameLineIsRefused) {
  auto job = Job(Rows(3));
  // A new break asks for another run, since the pages after it move. Giving the same line twice
  // shows the message, returns false and empties the list of breaks, the first one included.
  EXPECT_TRUE(job->AddPageBreakLine(30));
  EXPECT_NE(job->State() & kStateRerun, 0u);
  Box().Answer(IDOK);
  EXPECT_FALSE(job->AddPageBreakLine(30));
  EXPECT_EQ(Shown().back(), "Internal error setting page break at line 30");
  EXPECT_TRUE(job->PageBreakLines().empty());
}

TEST_F(OutputTest, PaginationMovesAWrappedRowThatWouldStartOnAPagesLastLine) {
  // How many rows page 1 holds.
  int perPage = 0;
  {
    // The capacity is measured by a run and read from the first footer, not written down as a
    // number, so the test holds when title, headings or rules take a different share of the page.
    auto job = Job(Rows(60));
    ASSERT_EQ(job->StartOutput(1), 1);
    ASSERT_EQ(std::sscanf(Footers(Counts(*job)).front().c_str(), "Rows 1 to %d", &perPage), 1);
  }
  // The same rows with the last one of page 1 wrapped over three lines.
  std::vector<std::vector<const char*>> rows;
  // Three words of nine letters. In a width of 100 a second word does not fit beside the first, so
  // the value needs three lines.
  const std::string tall = "aaaaaaaaa bbbbbbbbb ccccccccc";
  for (int i = 0; i < perPage + 5; ++i)
    rows.push_back({"r", i + 1 == perPage ? tall.c_str() : "s"});
  HRTM table = MakeTable({"Key", "+Text"}, rows);
  // The unpaginated pass is the control: it shows that the tall row does start on page 1 when
  // nothing moves it. Paginated, the row goes to page 2 and page 1 ends one row earlier.
  for (bool paginate : {false, true}) {
    SCOPED_TRACE(paginate ? "paginated" : "not paginated");
    auto job = Job(MakeReport(table));
    ASSERT_NE(job->LongStrings()[1], nullptr);
    // Must come before Paginate, which finds its page breaks from the lines each row needs.
    job->LongStrings()[1]->maxWidth = 100;  // a chunk of nine letters a line
    if (paginate) {
      ASSERT_TRUE(job->Paginate());
    }
    ASSERT_EQ(job->StartOutput(1), 1);
    const std::vector<std::string> footers = Footers(Counts(*job));
    ASSERT_GE(footers.size(), 2u);
    const std::string expected = "Rows 1 to " + std::to_string(paginate ? perPage - 1 : perPage);
    EXPECT_EQ(footers.front(), expected);
    if (paginate) {
      EXPECT_FALSE(job->PageBreakLines().empty());
    }
  }
}

}  // namespace
}  // namespace print_test
