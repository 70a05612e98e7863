// The report text output engine on small tables: comma, tab and labeled
// files against hand-written expected files (each line feed stored as CR
// LF), the header switch, appending, the diagram heading, fixed columns
// with wrapped words and cut long words, the preview's gaps, tab stops,
// the row sort and a report file that cannot be written.
#include "modelstudio/reports/core/report_engine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "modelstudio/reports/core/report_options.h"
#include "modelstudio/reports/core/report_output.h"
#include "modelstudio/shell/core/tests/model_fixture.h"
#include "platform/core/services.h"
#include "platform/core/testing/test_env.h"
#include "procdata/core/text_output.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps each CR LF pair as two bytes, so comparisons see the line ends exactly as
// stored. A file that cannot be opened reads as an empty string.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Expected(const char* name) { return ReadFile(fs::path(PM_REPORTS_EXPECTED) / name); }

// Copies n + 1 bytes, terminator included, into farzmalloc memory, so the result can stand where a
// farzfree'd string stood, such as the diagram title replaced below.
char* Dup(const char* text) {
  const size_t n = std::strlen(text);
  char* t = static_cast<char*>(farzmalloc(static_cast<DWORD>(n + 1)));
  std::memcpy(t, text, n + 1);
  return t;
}

class ReportEngineTest : public pm::test::ShellModelTest {
 protected:
  // The engine takes these settings from globals that tests change, so each test starts by setting
  // them again.
  ReportEngineTest() : boxes_(std::make_shared<pm::platform::ScriptedMessageBox>()) {
    dir_ = pm::test::TempDir() / "reports";
    fs::create_directories(dir_);
    g_keepcolhdrs = 1;
    g_rptgaps = 2;
    g_inrptfn = 0;
  }
  // Also runs with t_ null. A test that frees its table or hands it over must therefore set t_ to
  // null, or the table would be freed twice.
  ~ReportEngineTest() override {
    rpt_free_table(t_);
    pr_free();
    fs::remove_all(dir_);
  }

  // Name and Note, rows Alpha/first and Beta/(none).
  sRptTable* TwoColumns() {
    // Overwrites t_ without freeing it, so a second call in one test needs the first table freed
    // before it. Beta's second cell is never set; the tab output then shows an empty field after
    // its tab.
    t_ = rpt_new_table();
    rpt_add_column(t_, kRptOwnedText, Dup("Name"), 24, nullptr, ' ', 9);
    rpt_add_column(t_, kRptOwnedText, Dup("Note"), 32, nullptr, ' ', 9);
    sRptRow* a = rpt_add_row(t_);
    rpt_set_cell(a, 0, RptText(Dup("Alpha")));
    rpt_set_cell(a, 1, RptText(Dup("first")));
    sRptRow* b = rpt_add_row(t_);
    rpt_set_cell(b, 0, RptText(Dup("Beta")));
    return t_;
  }
  std::string Path(const char* name) const { return (dir_ / name).string(); }

  fs::path dir_;
  sRptTable* t_ = nullptr;
  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> boxes_;
  // Column positions in output order; -1 ends the list.
  const int list2_[3] = {0, 1, -1};
};

TEST_F(ReportEngineTest, DelimitedFilesMatchTheExpectedText) {
  struct Case {
    int mode;
    const char* expected;
  };
  for (const Case& c : {Case{kRptModeComma, "comma.txt"}, Case{kRptModeTab, "tab.txt"},
                        Case{kRptModeLabeled, "labeled.txt"}}) {
    // Each mode gets a fresh table, and the file it writes bears the name of the expected file.
    TwoColumns();
    g_bFileCR = 1;
    rpt_output_delimited(t_, list2_, Path(c.expected).c_str(), nullptr, 0, c.mode, nullptr, 0);
    EXPECT_EQ(ReadFile(Path(c.expected)), Expected(c.expected)) << c.expected;
    rpt_free_table(t_);
    // Null, so that neither the next round nor the destructor meets the freed table.
    t_ = nullptr;
  }
}

TEST_F(ReportEngineTest, HeaderOnlyWithKeepColumnHeadingsAndAppendSeparator) {
  TwoColumns();
  // Leaves out the heading row: the tab text checked below starts at Alpha, not at Name and Note.
  g_keepcolhdrs = 0;
  {
    std::ofstream old(Path("a.txt"), std::ios::binary);
    old << "Old\r\n";
  }
  // The last argument, 1, appends, so the old line must survive in front of the new rows.
  rpt_output_delimited(t_, list2_, Path("a.txt").c_str(), nullptr, 0, kRptModeComma, nullptr, 1);
  EXPECT_EQ(ReadFile(Path("a.txt")), Expected("appended.txt"));
  // A new file gets no separator; the print text gets the same rows.
  ASSERT_EQ(pr_init(), 0);
  g_bFileCR = 0;
  // Path and print flag are both given here, so one call fills the file and the print text.
  rpt_output_delimited(t_, list2_, Path("b.txt").c_str(), nullptr, 1, kRptModeTab, nullptr, 0);
  EXPECT_EQ(ReadFile(Path("b.txt")), "Alpha\tfirst\r\nBeta\t\r\n");
  // g_pridx is the number of characters in the print text, so the string is built by length and
  // not by a terminator.
  EXPECT_EQ(std::string(gfp_printbase, g_pridx), "Alpha\tfirst\r\nBeta\t\r\n");
}

TEST_F(ReportEngineTest, LabeledHeadingOnlyWhileADiagramReportRuns) {
  sModel* m = NewModel();
  TopActivity(m, "Top");
  farzfree(m->dgrs[0].title);
  m->dgrs[0].title = Dup("Sales");
  TwoColumns();
  ASSERT_EQ(pr_init(), 0);
  g_in_dgr_rpt = 1;
  g_dgr_of_rpt = &m->dgrs[0];
  // Without a path the rows go to the print text alone.
  rpt_output_delimited(t_, list2_, nullptr, nullptr, 1, kRptModeLabeled, nullptr, 0);
  const std::string text(gfp_printbase, g_pridx);
  // rfind with start position 0 can match only at the very beginning, which makes this a prefix
  // test.
  EXPECT_EQ(text.rfind("Report for Diagram: ", 0), 0u) << text;
  // The heading is the page header that every printed page repeats.
  EXPECT_EQ(g_prbody, static_cast<DWORD>(text.find("\r\n\r\n") + 4));
  EXPECT_NE(text.find("\r\nName: Beta\r\n"), std::string::npos);
  // Starts the print text afresh; otherwise the labeled heading from the first output would still
  // be found below.
  pr_free();
  ASSERT_EQ(pr_init(), 0);
  // The diagram globals are still set here, so it is the comma mode alone that leaves the heading
  // out.
  rpt_output_delimited(t_, list2_, nullptr, nullptr, 1, kRptModeComma, nullptr, 0);
  EXPECT_EQ(std::string(gfp_printbase, g_pridx).find("Report for"), std::string::npos);
  // The fixture does not reset these two, and g_dgr_of_rpt points into this test's own model.
  g_in_dgr_rpt = 0;
  g_dgr_of_rpt = nullptr;
}

TEST_F(ReportEngineTest, FixedColumnsWrapWordsAndCutLongOnes) {
  t_ = rpt_new_table();
  rpt_add_column(t_, kRptOwnedText, Dup("Word"), 6, nullptr, ' ', 9);
  rpt_add_column(t_, kRptOwnedText, Dup("N"), 2, nullptr, ' ', 9);
  rpt_add_column(t_, kRptOwnedText, Dup("M"), 2, nullptr, ' ', 9);
  // In width 6 each word of the first cell fits, but no two do: "abcde abcd" needs 10. The 8
  // letters of "abcdefgh" have no blank to wrap at and must be cut.
  const char* cells[2][3] = {{"abcde abcd abcde", "1", "2"}, {"abcdefgh", "3", "4"}};
  for (auto& r : cells) {
    sRptRow* row = rpt_add_row(t_);
    for (int c = 0; c < 3; ++c) rpt_set_cell(row, c, RptText(Dup(r[c])));
  }
  const int list[4] = {0, 1, 2, -1};
  rpt_output_columns(t_, list, Path("fixed.txt").c_str(), 0);
  EXPECT_EQ(ReadFile(Path("fixed.txt")), Expected("fixed.txt"));
  // In the preview two width-2 neighbours are one blank apart, a width-2
  // column before a wider one (or last) gets the full gap.
  g_inrptfn = 2;
  ASSERT_EQ(pr_init(), 0);
  rpt_output_columns(t_, list, nullptr, 1);
  const std::string text(gfp_printbase, g_pridx);
  // Word is padded to 6 plus the gap of 2, making 8 characters; N takes 2 plus one blank, making
  // 3; M is last and takes 2 plus 2, making 4.
  EXPECT_EQ(text.substr(0, text.find("\r\n")), "Word    N  M   ");
  g_inrptfn = 0;
}

TEST_F(ReportEngineTest, PreviewTabStopsOfFixedColumns) {
  t_ = rpt_new_table();
  // The first stop is 2 + 1 = 3 characters, as two width-2 columns are neighbours. The second is 3
  // + 2 + 2 = 7, with the full gap before the wide column.
  for (int w : {2, 2, 10}) rpt_add_column(t_, kRptOwnedText, Dup("T"), w, nullptr, ' ', 9);
  rpt_set_cell(rpt_add_row(t_), 0, RptText(Dup("x")));
  sRptOpts* o = rptopt_new(0);
  for (int id = 1; id <= 3; ++id) rptopt_set_choice(o, id, 1, 1, 0);
  rptopt_set_format(o, kRptFixedColumn);
  std::vector<int> stops;
  EXPECT_NE(rpt_build_preview_text(o, t_, 0, nullptr, &stops), 0);
  t_ = nullptr;  // the output took it over
  // Stops at 3 and 7 characters, four dialog units each.
  EXPECT_EQ(stops, (std::vector<int>{12, 28}));
  rptopt_free(o);
}

TEST_F(ReportEngineTest, SortOrdersRowsByTheListAndEmptySlotsLast) {
  t_ = rpt_new_table();
  rpt_add_column(t_, kRptOwnedText, Dup("A"), 8, nullptr, ' ', 9);
  rpt_add_column(t_, kRptNumber, Dup("B"), 8, nullptr, ' ', 3);
  const std::vector<std::pair<const char*, int>> rows = {
      {"pear", 2}, {"Apple", 9}, {"pear", 1}, {"fig", 5}, {"apple", 3}};
  for (auto [a, b] : rows) {
    sRptRow* r = rpt_add_row(t_);
    rpt_set_cell(r, 0, RptText(Dup(a)));
    rpt_set_cell(r, 1, RptNumber(b));
  }
  // Deletes fig. Its slot stays in the table as a null row and still counts in nrows, so the order
  // below has five entries.
  rpt_delete_row(t_, 3);
  const int list[3] = {0, 1, -1};
  rpt_sort_rows(t_, list);
  std::vector<LONG> order;
  for (LONG i = 0; i < t_->nrows; ++i) order.push_back(t_->rows[i] ? t_->rows[i][1].num : -1);
  // Case is ignored, so apple and Apple tie on the first column and the number decides, 3 before
  // 9; the two pears follow as 1 and 2. The -1 stands for the empty slot.
  EXPECT_EQ(order, (std::vector<LONG>{3, 9, 1, 2, -1}));
  // A thousand rows come back in order.
  sRptTable* big = rpt_new_table();
  rpt_add_column(big, kRptNumber, nullptr, 4, nullptr, ' ', 3);
  // 7919 and 1000 share no factor, so the values 0, 919, 838 and so on hit each number from 0 to
  // 999 exactly once. After sorting, row i must therefore hold i.
  for (int i = 0; i < 1000; ++i) rpt_set_cell(rpt_add_row(big), 0, RptNumber((i * 7919) % 1000));
  const int one[2] = {0, -1};
  rpt_sort_rows(big, one);
  for (LONG i = 0; i < 1000; ++i) ASSERT_EQ(big->rows[i][0].num, i);
  rpt_free_table(big);
}

TEST_F(ReportEngineTest, AFileThatCannotBeWrittenShowsTheMessage) {
  TwoColumns();
  // The folders in between are never made, so opening the file fails.
  const std::string missing = (dir_ / "no" / "such" / "r.txt").string();
  rpt_output_delimited(t_, list2_, missing.c_str(), nullptr, 0, kRptModeComma, nullptr, 0);
  ASSERT_EQ(boxes_->Calls().size(), 1u);
  EXPECT_EQ(boxes_->Calls()[0].text, "Couldn't open report file: " + missing);
  // A full disk: the writes fail and the same message tells it.
  if (fs::exists("/dev/full")) {
    rpt_output_delimited(t_, list2_, "/dev/full", nullptr, 0, kRptModeComma, nullptr, 0);
    ASSERT_EQ(boxes_->Calls().size(), 2u);
    EXPECT_EQ(boxes_->Calls()[1].text, "Couldn't open report file: /dev/full");
  }
}

}  // namespace
