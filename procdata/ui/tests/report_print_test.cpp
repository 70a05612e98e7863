/*
 * Prints reports into a real PDF file and reads them back with the pdftotext program, so that page
 * counts, headers, footers and extra sheets are checked on the output itself. Each test fills the
 * shared print buffer between pr_init and pr_free, and PrintWrapString and PrintString work on
 * that buffer. PrintToPdf makes the file the report printer; the wrapping tests do without it and
 * so run at the default width of 80.
 */
#include "procdata/ui/report_print.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/process.h"
#include "platform/core/testing/test_env.h"
#include "platform/qt/qt_window.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model.h"
#include "procdata/core/text_output.h"
#include "ui_fixture.h"

namespace {

class ReportPrint : public pm::test::ProcdataUiTest {
 protected:
  // gp_cm may point to a model on the test's stack, and _hWndFrame belongs to frame_. This body
  // runs before the members are destroyed, so the handle is cleared while its window still exists.
  ~ReportPrint() override {
    gp_cm = nullptr;
    _hWndFrame = nullptr;
  }
  // The length comes from g_pridx and not from a terminating zero; without a buffer the result is
  // empty.
  std::string Buffer() const { return ghp_printbase ? std::string(ghp_printbase, g_pridx) : ""; }

  // The report printer prints into a PDF file of the test's folder; a frame
  // window makes one logical unit about one screen pixel, as in the program.
  std::string PrintToPdf() {
    pdf_ = (pm::test::TempDir() / "report.pdf").string();
    pm::procdata::ui::SetReportPrinter("PDF", "", pdf_);
    frame_ = std::make_unique<CWnd>();
    frame_->Attach(new QWidget);
    _hWndFrame = frame_->m_hWnd;
    return pdf_;
  }
  // The text of page `page` (1-based) as pdftotext reads it.
  std::string PageText(int page) {
    const std::string out =
        (pm::test::TempDir() / ("page" + std::to_string(page) + ".txt")).string();
    // Starts as a failure, so only a written exit code of 0 counts as success.
    DWORD code = 1;
    const std::string n = std::to_string(page);
    if (pm::platform::SpawnProgram("pdftotext", {"-layout", "-f", n, "-l", n, pdf_, out}, true,
                                   &code) != ERROR_SUCCESS ||
        code != 0)
      return "<pdftotext failed>";
    return pm::test::ReadFile(out);
  }
  // Asks for page after page until pdftotext fails, as it does beyond the last page. If the
  // program cannot be run the count is 0, and the cap of 50 ends the loop in any case.
  int PageCount() {
    int n = 0;
    while (n < 50 && PageText(n + 1) != "<pdftotext failed>") ++n;
    return n;
  }

  std::string pdf_;
  std::unique_ptr<CWnd> frame_;
};

// Splits at line feeds and drops one carriage return before each. Text that ends in a line feed
// yields a last empty line: "a\r\n" gives "a" and "", and an empty string gives one empty line.
std::vector<std::string> Lines(const std::string& s) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= s.size()) {
    size_t end = s.find('\n', start);
    if (end == std::string::npos) end = s.size();
    std::string line = s.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
    if (end == s.size()) break;
    start = end + 1;
  }
  return out;
}

TEST_F(ReportPrint, WithoutReportPrinterWidthIs80AndInteractivePrintShowsUnableToPrint) {
  EXPECT_EQ(get_rpt_prn_line_wdt(), 80);
  ASSERT_EQ(pr_init(), 0);
  pr_append("one line");
  boxes_->Answer(IDOK);
  EXPECT_EQ(PrintString(0, nullptr, nullptr, 1), 0);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, "Unable to print your diagram.");
  // A missing printer is not a refusal, so both calls return 0; only the interactive one shows a
  // box, and the count stays at 1.
  EXPECT_EQ(PrintString(0, nullptr, nullptr, 0), 0);  // not interactive: silent
  EXPECT_EQ(Boxes().size(), 1u);
  char* device = nullptr;
  EXPECT_EQ(GetPrintProfile(&device, nullptr, nullptr), 0);
  pr_free();
}

// Wrapping at the default width of 80 (no printer).
struct WrapCase {
  const char* name;
  std::string text;
  int indent;
  std::vector<std::string> lines;
};

// GoogleTest calls this to print a parameter, so a failing case shows its name and not its long
// strings.
void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.name; }

class Wrap : public ReportPrint, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(Wrap, AppendsTheLinesThePrinterLineAllows) {
  const WrapCase& c = GetParam();
  ASSERT_EQ(pr_init(), 0);
  // A separate copy, so that a write through the passed pointer would show up in the comparison.
  const std::string before = c.text;
  PrintWrapString(c.text.c_str(), c.indent);
  EXPECT_EQ(c.text, before) << "the caller's text stays";
  EXPECT_EQ(Lines(Buffer()), c.lines);
  pr_free();
}

const std::string k80(80, 'a');
// The widths behind some cases: 78 letters and "-bbbb" make 83 characters, and the break falls
// before the hyphen, not at column 80. With an indent, 160 letters split into 80, then 3 blanks
// and 77, then 3 blanks and the last 3. A comma at the very start is no break point, since the
// line before it would be empty; its 101 characters are cut at 80 and leave 21.
INSTANTIATE_TEST_SUITE_P(
    Cases, Wrap,
    ::testing::Values(WrapCase{"ShortTextWhole", "short text", 0, {"short text"}},
                      WrapCase{"LongWordCutHard", k80 + "bbb", 0, {k80, "bbb"}},
                      WrapCase{"HyphenStartsNextLine",
                               std::string(78, 'a') + "-bbbb",
                               0,
                               {std::string(78, 'a'), "-bbbb"}},
                      WrapCase{"BlankAtCutIsDropped",
                               std::string(70, 'a') + " " + std::string(20, 'b'),
                               0,
                               {std::string(70, 'a'), std::string(20, 'b')}},
                      WrapCase{"ThreeCrLfGiveTwoEmptyLines",
                               "first\r\n\r\n\r\nsecond",
                               0,
                               {"first", "", "", "second"}},
                      WrapCase{"LeadingLineFeedsAreEmptyLines", "\r\n\nx", 0, {"", "", "x"}},
                      WrapCase{"IndentAddsThreeBlanksAndNarrowsOnce",
                               std::string(160, 'c'),
                               1,
                               {std::string(80, 'c'), "   " + std::string(77, 'c'), "   ccc"}},
                      WrapCase{"PunctuationOnlyAtStartDoesNotLoopForEver",
                               "," + std::string(100, 'd'),
                               0,
                               {"," + std::string(79, 'd'), std::string(21, 'd')}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReportPrint, LineWidthFollowsThePrintersPaperAndOrientation) {
  PrintToPdf();
  const int portrait = get_rpt_prn_line_wdt();
  EXPECT_GT(portrait, 40);
  // A second call must measure the same width; asking for it may not change the printer's state.
  EXPECT_EQ(get_rpt_prn_line_wdt(), portrait);
  // The paper size stays 210 x 297 mm and only the orientation is 2. The long side is about 1.41
  // times the short one, so the check for more than 1.3 times the characters leaves room for
  // margins.
  PMDEVMODE landscape{2, 210, 297, 1};
  pm::procdata::ui::SetReportPrinter("PDF", "", pdf_, &landscape);
  const int wide = get_rpt_prn_line_wdt();
  EXPECT_GT(wide, portrait * 13 / 10) << "a landscape line holds more characters";
  pm::procdata::ui::ClearReportPrinter();
  EXPECT_EQ(get_rpt_prn_line_wdt(), 80);
}

TEST_F(ReportPrint, ProfileNamesTheReportPrinterOrTheDiagramPrinterWhileOneIsPrinted) {
  pm::procdata::ui::SetReportPrinter("winspool", "Report printer", "LPT1:");
  gh_devnames = pm::procdata::ui::MakeDevNames("winspool", "Diagram printer", "LPT2:");
  char *device = nullptr, *driver = nullptr, *port = nullptr;
  ASSERT_EQ(GetPrintProfile(&device, &driver, &port), 1);
  EXPECT_STREQ(device, "Report printer");
  EXPECT_STREQ(driver, "winspool");
  EXPECT_STREQ(port, "LPT1:");
  // The same call now reads gh_devnames and not the report printer's block; the flag goes back to
  // 0 before that block is freed.
  g_printing = 1;
  ASSERT_EQ(GetPrintProfile(&device, &driver, &port), 1);
  EXPECT_STREQ(device, "Diagram printer");
  EXPECT_STREQ(port, "LPT2:");
  g_printing = 0;
  gh_devnames = farzfree(gh_devnames);
  // A name block too long for its names is not made.
  EXPECT_EQ(pm::procdata::ui::MakeDevNames(std::string(900, 'x'), "", ""), nullptr);
}

TEST_F(ReportPrint, BodyWithoutLinesPrintsNothingAndLeavesBufferUnchanged) {
  PrintToPdf();
  ASSERT_EQ(pr_init(), 0);
  pr_append("Header line");
  pr_appendCR();
  // Everything appended so far becomes the header, which leaves a body without lines.
  pr_startbody();
  const std::string before = Buffer();
  // Even an interactive call asks nothing here: no answer is queued, no box appears and no file is
  // made.
  EXPECT_EQ(PrintString(0, nullptr, nullptr, 1), 0);
  EXPECT_EQ(Buffer(), before);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_FALSE(std::filesystem::exists(pdf_));
  pr_free();
}

TEST_F(ReportPrint, QuestionFillsBytesLinesPagesInOrderAndNoDeclines) {
  PrintToPdf();
  ASSERT_EQ(pr_init(), 0);
  for (int i = 0; i < 150; ++i) {
    pr_append(("line " + std::to_string(i)).c_str());
    pr_appendCR();
  }
  boxes_->Answer(IDNO);
  EXPECT_EQ(PrintString(0, nullptr, nullptr, 1), 1);
  ASSERT_EQ(Boxes().size(), 1u);
  const std::string ask = Boxes()[0].text;
  const std::string bytes = std::to_string(g_pridx);
  // rfind with position 0 matches only at the start of the text. The page count depends on the
  // printer, so only the words after it are checked.
  EXPECT_EQ(ask.rfind("Report is " + bytes + " bytes in 150 lines on ", 0), 0u) << ask;
  EXPECT_NE(ask.find(" pages.\nContinue?"), std::string::npos) << ask;
  EXPECT_FALSE(std::filesystem::exists(pdf_));
  pr_free();
}

TEST_F(ReportPrint, PdfPagesRepeatHeaderAndEndWithModelFooterAndPageNumber) {
  PrintToPdf();
  sModel model{};
  // A writable array, since the model's name is a plain char pointer and cannot take a string
  // literal.
  char name[] = "Order handling";
  model.name = name;
  gp_cm = &model;
  ASSERT_EQ(pr_init(), 0);
  pr_append("Activity report");
  pr_appendCR();
  pr_startbody();
  const int lines = 150;
  for (int i = 0; i < lines; ++i) {
    pr_append(("body\tline " + std::to_string(i)).c_str());
    pr_appendCR();
  }
  int tabs[] = {10};
  boxes_->Answer(IDYES);
  ASSERT_EQ(PrintString(1, tabs, nullptr, 1), 0);
  // The caller's array is changed, so a second print with it would start from scaled values; the
  // later call passes no tab stops.
  EXPECT_GT(tabs[0], 10) << "tab stops scaled to the printer in place";
  const int pages = PageCount();
  ASSERT_GE(pages, 2);
  // The page count announced in the question must agree with the pages found in the file.
  EXPECT_NE(Boxes()[0].text.find(" on " + std::to_string(pages) + " pages."), std::string::npos)
      << Boxes()[0].text;
  std::string all;
  for (int p = 1; p <= pages; ++p) {
    SCOPED_TRACE("page " + std::to_string(p));
    const std::string t = PageText(p);
    EXPECT_NE(t.find("Activity report"), std::string::npos) << "header on every page";
    EXPECT_NE(t.find("Order handling (AS-IS)"), std::string::npos) << t;
    EXPECT_NE(t.find("Page " + std::to_string(p)), std::string::npos);
    all += t;
  }
  for (int i = 0; i < lines; i += 37)
    EXPECT_NE(all.find("line " + std::to_string(i)), std::string::npos);

  // The to-be model's footer.
  model.timeframe = 1;
  // The same buffer is printed a second time without being refilled, so PrintString must leave its
  // text in place.
  boxes_->Answer(IDYES);
  ASSERT_EQ(PrintString(0, nullptr, nullptr, 1), 0);
  EXPECT_NE(PageText(1).find("Order handling (TO-BE)"), std::string::npos);
  pr_free();
}

TEST_F(ReportPrint, LineWiderThanPageGoesOntoNumberedExtraSheets) {
  PrintToPdf();
  ASSERT_EQ(pr_init(), 0);
  pr_append("short");
  pr_appendCR();
  std::string wide;
  // 60 words of 5 characters make one line of 300. pr_append is used because PrintWrapString would
  // break it to the printer's width.
  for (int i = 0; i < 60; ++i) wide += "w" + std::to_string(100 + i) + " ";
  pr_append(wide.c_str());
  pr_appendCR();
  ASSERT_EQ(PrintString(0, nullptr, nullptr, 0), 0);
  const int sheets = PageCount();
  ASSERT_GE(sheets, 2);
  for (int s = 1; s <= sheets; ++s) {
    SCOPED_TRACE("sheet " + std::to_string(s));
    // The first number is the page and the second the sheet within it, so every sheet here belongs
    // to page 1.
    EXPECT_NE(PageText(s).find("Page 1 - " + std::to_string(s)), std::string::npos) << PageText(s);
  }
  // The words of the wide line appear across the sheets, the last on the last.
  EXPECT_NE(PageText(1).find("w100"), std::string::npos);
  // The last word, 100 + 59, must stand on the last sheet, so nothing of the line is cut off and
  // no empty sheet follows.
  EXPECT_NE(PageText(sheets).find("w159"), std::string::npos);
  pr_free();
}

TEST_F(ReportPrint, CancelDialogShowsPrinterAndCancelStopsTheJob) {
  PrintToPdf();
  ASSERT_EQ(pr_init(), 0);
  // 400 lines need several pages (150 already take at least two), so there is work left to cancel
  // after the first.
  for (int i = 0; i < 400; ++i) {
    pr_append(("line " + std::to_string(i)).c_str());
    pr_appendCR();
  }
  std::string document, port;
  int pagesSeen = 0;
  // The observer runs after a page has ended, while the cancel dialog is still up; its texts can
  // only be read there, before the job closes it.
  pm::procdata::ui::SetPageObserver([&](int page) {
    pagesSeen = page;
    document = pm::procdata::ui::CancelDialogText(811);
    port = pm::procdata::ui::CancelDialogText(813);
    pm::procdata::ui::PressCancelOfPrintDialog();
  });
  EXPECT_EQ(PrintString(0, nullptr, nullptr, 0), 1);
  // Had the job gone on after the cancel, a further page would have raised this above 1.
  EXPECT_EQ(pagesSeen, 1);
  EXPECT_EQ(document, "Ardel Report");
  // 32 characters less the terminating zero leave 31; a shorter path is compared whole.
  EXPECT_EQ(port, pdf_.substr(0, 31)) << "names are kept in 32-character buffers";
  EXPECT_EQ(g_bUserAbort, 1);
  pr_free();
}

}  // namespace
