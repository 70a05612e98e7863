// The web page target fed by the print engine: components filled by
// report, the page stamp, the view question, failures that leave the old
// page; the export style table and its refresh from the style files; the
// history file; the export dialog's choices.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/core/process.h"
#include "platform/core/testing/test_env.h"
#include "reports/reportnav/export/core/export_targets.h"
#include "reports/reportnav/print/core/print_job.h"
#include "reports/reportnav/print/core/tests/print_fixture.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/utilities.h"
#include "reports/reportnav/web/core/web_calls.h"
#include "reports/reportnav/web/target/core/web_export_choices.h"
#include "reports/reportnav/web/target/core/web_target.h"

namespace {

using namespace pm::reportnav;
using namespace pm::reportnav::web;
using CReport = pm::reportnav::report::CReport;
namespace fs = std::filesystem;

// Binary mode keeps CR LF pairs as written. A file that cannot be opened gives an empty string, so
// a missing page shows up as a failed comparison and not as an exception.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Puts the write time into the past, so a test can order files by age without waiting for the
// clock.
void SetAge(const fs::path& path, int secondsAgo) {
  fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::seconds(secondsAgo));
}

// With PM_WEB_TABLE_SEEDS set, a table file becomes a seed of the tables'
// fuzz target (its first byte chooses the reader).
void KeepAsSeed(const std::string& path, char kind) {
  const char* folder = std::getenv("PM_WEB_TABLE_SEEDS");
  if (folder == nullptr) return;
  // Kind is a char, so it goes out as one raw byte: 0 gives a zero byte before the history file, 1
  // gives the byte 1 before the style file. The copied table follows unchanged.
  std::ofstream out(fs::path(folder) / (kind == 0 ? "history" : "styles"), std::ios::binary);
  out << kind << ReadFile(path);
}

// The item mark is the whole content of its cell, which is why the tests look for a value as
// ">s1<": the bracket on each side proves that it fills a cell of its own.
const char* kResultSetStyle =
    "<!--KW_STYLE_TEMPLATE LABEL=\"Result set\" COMPONENT=\"KW_RESULT_SET_TABLE\" "
    "EXPORT_ITEM=\"RESULT_SET_TABLE\" DESCRIPTION=\"rows\"-->\r\n"
    "<TABLE KWX=\"START_RESULT_SET_TABLE\"><TR KWX=\"START_GRID_ROW*\">"
    "<TD KWX=\"START_ITEM*\">KWX=ITEM_STRING</TD></TR></TABLE>\r\n"
    "<!--KWX=END_RESULT_SET_TABLE-->\r\n";

// Runs whole exports without a window. Export fills choice_, the target asks its window host, and
// the nested ExportDialog answers with that choice or cancels. Message box answers must be given
// through Box() before the call that asks; Shown() holds the texts that appeared.
class WebTargetTest : public print_test::PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    SetDataDefaultsFolder(REPORTNAV_DEFAULTS_DIR);
    data_ = BrowserApp().GetDataFolder();
    out_ = fs::path(pm::test::TempDir()) / "pages";
    fs::create_directories(out_);
    // The former host is kept because dialog_ lives only as long as this fixture; TearDown must
    // put the old one back or the next caller would reach a destroyed object.
    previous_ = SetWebTargetWindowHost(&dialog_);
    InstallExportTargets();
    InstallWebTarget();
    // The style table outlives a single lookup, so it is dropped here and in TearDown; each test
    // then builds it from the style files in its own data folder.
    FreeExportStyleTable();
  }
  void TearDown() override {
    FreeExportStyleTable();
    SetWebTargetWindowHost(previous_);
    // One test sets a script in the temporary folder as the opener; later tests must not run it.
    pm::platform::ResetDocumentOpener();
    PrintTest::TearDown();
  }
  // A report over the table whose definition has the title.
  CReport* Report(HRTM table, const char* title) {
    CReportDef* def = new CReportDef(title, title, "select 1", "");
    return MakeReport(table, MakeNode(title, nullptr, def));
  }
  // Runs a complete print job into the target. Only a StartOutput result of 1 counts as KWBR_OK.
  // The values put into choice_ stay there afterwards, so a test that sends events itself starts
  // from those of the last export.
  KWBRRC Export(CWebTarget& target, CReport* report, const std::string& file,
                const std::string& templ = "", DWORD presentation = kPresentTabular) {
    choice_.title = report->GetTitle();
    choice_.folder = out_.string();
    choice_.file = file;
    choice_.templatePath = templ;
    print::CPrintJob job(report, nullptr);
    job.SetExportTarget(&target);
    EXPECT_TRUE(job.CreateDeviceObjects());
    EXPECT_TRUE(job.LayoutPages(presentation));
    return job.StartOutput(1) == 1 ? KWBR_OK : KWBR_FAILED;
  }
  fs::path WriteTemplate(const std::string& name, const std::string& body) {
    const fs::path path = out_ / name;
    std::ofstream(path, std::ios::binary) << body;
    return path;
  }
  // Runs the script with python3, the file as its first argument, and returns what it printed. On
  // a non-zero exit the error output is returned behind "python failed: ", so the caller's
  // comparison fails and shows the reason.
  static std::string Python(const std::string& script, const fs::path& file) {
    const fs::path code = fs::path(pm::test::TempDir()) / "reader.py";
    std::ofstream(code) << script;
    const fs::path result = fs::path(pm::test::TempDir()) / "reader.out";
    const std::string command = "python3 '" + code.string() + "' '" + file.string() + "' > '" +
                                result.string() + "' 2> '" + result.string() + ".err'";
    if (std::system(command.c_str()) != 0)
      return "python failed: " + ReadFile(result.string() + ".err");
    return ReadFile(result);
  }

  // The export dialog answers the fixture's choice, or is cancelled.
  class ExportDialog final : public WebTargetWindowHost {
   public:
    explicit ExportDialog(WebTargetTest& test) : test_(test) {}
    bool exportDialog(CWebTarget&, print::CPrintJob*, WebExportChoice& choice) override {
      // Counted before the cancel check, so a cancelled dialog counts as asked too.
      ++test_.dialogs_;
      if (test_.cancel_) return false;
      choice = test_.choice_;
      return true;
    }

   private:
    WebTargetTest& test_;
  };

  fs::path data_, out_;
  WebExportChoice choice_;
  bool cancel_ = false;
  int dialogs_ = 0;
  // The host only stores the reference to the fixture here, so passing it while the fixture is
  // still being built is harmless.
  ExportDialog dialog_{*this};
  WebTargetWindowHost* previous_ = nullptr;
};

TEST_F(WebTargetTest, ComponentsAreFilledByTheirReportOrByEveryReport) {
  // Written to the data folder because the template names the style by its bare file name.
  std::ofstream(fs::path(data_) / "rs.etm", std::ios::binary) << kResultSetStyle;
  const fs::path templ = WriteTemplate(
      "two.htm",
      "<HTML><HEAD><TITLE>Two</TITLE></HEAD><BODY>\r\n"
      "<!--KW_TEMPLATE NAME=\"Two tables\"-->\r\n"
      "<H2>mine</H2><!--KW_RESULT_SET_TABLE REPORT=\"Sales\" EXPORT_STYLE=\"rs.etm\"-->"
      "<P>old</P><!--/KW_RESULT_SET_TABLE-->\r\n"
      "<H2>any</H2><!--KW_RESULT_SET_TABLE "
      "EXPORT_STYLE=\"rs.etm\"--><!--/KW_RESULT_SET_TABLE-->\r\n"
      "</BODY></HTML>\r\n");
  CWebTarget target;
  // The answer to the view question that ends a successful export.
  Box().Answer(IDNO);
  ASSERT_EQ(Export(target, Report(MakeTable({"Name"}, {{"s1"}, {"s2"}}), "Sales"), "sales.htm",
                   templ.string()),
            KWBR_OK);
  const std::string sales = ReadFile(out_ / "sales.htm");
  // This offset splits the page: what lies before it belongs to the component bound to Sales, what
  // lies after it to the one without REPORT. The "less than" checks also fail for a missing value,
  // as npos is larger than any offset.
  const size_t any = sales.find("<H2>any");
  ASSERT_NE(any, std::string::npos) << sales;
  // Only the component of the report holds its rows; the old content went.
  EXPECT_LT(sales.find(">s1<"), any) << sales;
  EXPECT_LT(sales.find(">s2<"), any);
  EXPECT_EQ(sales.find(">s1<", any), std::string::npos);
  EXPECT_EQ(sales.find("old"), std::string::npos);
  // The template keeps its path; a page stamp follows the template element.
  EXPECT_NE(sales.find("PATH=\"" + templ.string() + "\""), std::string::npos) << sales;
  const size_t templAt = sales.find("<!--KW_TEMPLATE");
  const size_t stampAt = sales.find("<!--KW_PAGE EXPORT_TIME=");
  ASSERT_NE(stampAt, std::string::npos) << sales;
  EXPECT_LT(templAt, stampAt);
  // The search starts four characters on, past the template element's own "<!--", so the next
  // comment found has to be the stamp.
  EXPECT_EQ(sales.find("<!--", templAt + 4), stampAt) << "stamp right after the template";
  EXPECT_NE(sales.find("EXPORTED_REPORT=\"Sales\""), std::string::npos);

  // Another report: the component without REPORT takes it.
  Box().Answer(IDNO);
  ASSERT_EQ(
      Export(target, Report(MakeTable({"Name"}, {{"o1"}}), "Other"), "other.htm", templ.string()),
      KWBR_OK);
  const std::string other = ReadFile(out_ / "other.htm");
  // The inner find gives the start of the second component, so a value landing in the Sales
  // component would not be found. If the heading itself were missing, the search would start at
  // npos and fail as well.
  EXPECT_NE(other.find(">o1<", other.find("<H2>any")), std::string::npos) << other;
  EXPECT_EQ(target.OpenComponents().size(), 0u);
  EXPECT_EQ(target.Page(), nullptr);  // gone with the export
  EXPECT_TRUE(Box().Errors().empty());
}

TEST_F(WebTargetTest, TheDefaultTemplateHoldsEveryCellAndTheViewQuestionDecidesTheOpening) {
  const fs::path marker = fs::path(pm::test::TempDir()) / "opened.txt";
  const fs::path opener = fs::path(pm::test::TempDir()) / "opener.sh";
  // The script appends its argument to the marker file: the marker's existence tells that a page
  // was opened, its lines tell which ones.
  std::ofstream(opener) << "#!/bin/sh\necho \"$1\" >> '" << marker.string() << "'\n";
  fs::permissions(opener, fs::perms::owner_all);
  pm::platform::SetDocumentOpener(opener.string());
  // The cells cover markup characters, both kinds of quotes, two spaces in a row, a byte above 127
  // and an empty text, each of which must come back unchanged from an HTML parser.
  CReport* report = Report(
      MakeTable({"Name", "Note"}, {{"a&b", "<i>"}, {"'q' \"d\"", "x  y"}, {"\xe9", ""}}), "Cells");
  CWebTarget target;
  target.SetShowRepeatedValues(true);
  Box().Answer(IDNO);
  ASSERT_EQ(Export(target, report, "cells.htm"), KWBR_OK);
  ASSERT_FALSE(Shown().empty());
  EXPECT_EQ(Shown().back(), "View 'Cells' in Web Browser?") << Shown().back();
  // The opener would run as a process of its own, so a wrongly started one gets time to write its
  // marker before the check that there is none.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(fs::exists(marker));
  // Reads the page as a browser would and prints one line for each cell. Line breaks are stripped
  // from the ends of header cells only; data cells must match exactly. No-break spaces count as
  // spaces, so either way of keeping "x  y" passes, and ascii() prints the byte E9 as \xe9
  // whatever the console's encoding.
  const std::string cells = Python(
      "import sys, html.parser\n"
      "class P(html.parser.HTMLParser):\n"
      "  def __init__(s):\n"
      "    super().__init__(); s.cell=None; s.cells=[]\n"
      "  def handle_starttag(s, t, a):\n"
      "    if t in ('td','th'): s.cell=''\n"
      "  def handle_endtag(s, t):\n"
      "    if t in ('td','th'): s.cells.append(s.cell.strip('\\r\\n') if t=='th' else s.cell); "
      "s.cell=None\n"
      "  def handle_data(s, d):\n"
      "    if s.cell is not None: s.cell+=d\n"
      "p=P(); p.feed(open(sys.argv[1], encoding='cp1252', newline='').read())\n"
      "for c in p.cells: print(ascii(c.replace('\\xa0', ' ')))\n",
      out_ / "cells.htm");
  EXPECT_EQ(cells, "'Name'\n'Note'\n'a&b'\n'<i>'\n'\\'q\\' \"d\"'\n'x  y'\n'\\xe9'\n''\n")
      << ReadFile(out_ / "cells.htm");
  // The folder is remembered for the next export.
  EXPECT_EQ(BrowserApp().GetProfileString("Export directory Web Page"), out_.string());

  // Yes opens the written page.
  Box().Answer(IDYES);
  ASSERT_EQ(Export(target, report, "again.htm"), KWBR_OK);
  // Waits for the separate opener process, at most 50 times 50 ms, or 2.5 seconds.
  for (int i = 0; i < 50 && !fs::exists(marker); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // The marker is only ever appended to, so a single line also proves that the export answered
  // with No opened nothing. The line break comes from echo.
  EXPECT_EQ(ReadFile(marker), (out_ / "again.htm").string() + "\n");
}

TEST_F(WebTargetTest, ExportTimeGrowsLinearlyWithTheRows) {
  // Opening components must not walk the page, which grows with every row.
  const auto seconds = [&](int rows) {
    std::vector<std::vector<const char*>> cells(static_cast<size_t>(rows), {"cell", "value"});
    CReport* report = Report(MakeTable({"A", "B"}, cells), "Big");
    CWebTarget target;
    target.SetShowRepeatedValues(true);
    Box().Answer(IDNO);
    // The clock starts after the table and the report are built, so only the export is measured.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Export(target, report, "big.htm"), KWBR_OK);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  const double small = seconds(500);
  const double large = seconds(4000);
  // 4000 rows are 8 times 500. The factor 3 leaves room for a noisy machine, which makes the limit
  // 24 times the small run; quadratic growth would come to about 64 times and fail.
  EXPECT_LT(large, small * 8 * 3) << small << " s for 500 rows, " << large << " s for 4000";
}

TEST_F(WebTargetTest, FailuresLeaveTheOldPageAsItWas) {
  CReport* report = Report(MakeTable({"Name"}, {{"a"}}), "R");
  const fs::path page = out_ / "page.htm";
  std::ofstream(page, std::ios::binary) << "OLD";
  CWebTarget target;
  // Cancelled dialog: nothing happens.
  cancel_ = true;
  // Cancelling makes StartOutput return something other than 1, which Export turns into
  // KWBR_FAILED.
  EXPECT_EQ(Export(target, report, "page.htm"), KWBR_FAILED);
  EXPECT_EQ(dialogs_, 1);
  cancel_ = false;

  // While the export runs the old page stays.
  choice_.folder = out_.string();
  choice_.file = "page.htm";
  // The job is driven by hand from here, since Export would run to the end and leave no moment to
  // look at the page in between.
  print::CPrintJob job(report, nullptr);
  ASSERT_TRUE(job.CreateDeviceObjects());
  // Event 1 starts the export, with the job and the title passed as integers. After it the new
  // page exists in memory only, while the path is already fixed.
  EXPECT_EQ(
      target.SendEvent(1, reinterpret_cast<LONG_PTR>(&job), 0, reinterpret_cast<LONG_PTR>("R")),
      KWBR_OK);
  ASSERT_NE(target.Page(), nullptr);
  EXPECT_EQ(target.HtmlPath(), page.string());
  EXPECT_EQ(ReadFile(page), "OLD");
  Box().Answer(IDNO);
  // Event 2 ends the export; only now does the new page replace the old content on disk.
  target.SendEvent(2, 0, 0, 0);  // asks to view
  EXPECT_NE(ReadFile(page), "OLD");

  // A template without KW_TEMPLATE: 6378 and nothing written.
  std::ofstream(page, std::ios::binary) << "OLD";
  const fs::path plain = WriteTemplate("plain.htm", "<HTML><BODY><P>plain</P></BODY></HTML>");
  // (The print engine does not pass the end's answer on.)
  const size_t before = Shown().size();
  Box().Answer(IDOK);
  Export(target, report, "page.htm", plain.string());
  // One message and no more: a failed end must not go on to the view question.
  ASSERT_EQ(Shown().size(), before + 1);
  EXPECT_EQ(Shown().back(), "Internal error. No template found.");
  EXPECT_EQ(ReadFile(page), "OLD");
  Box().Answer(IDOK);
  // The same failure with no earlier page: not even an empty file may be left behind.
  Export(target, report, "new.htm", plain.string());
  EXPECT_FALSE(fs::exists(out_ / "new.htm"));
  // Export left "new.htm" in choice_; the next event is sent directly and takes the choice as it
  // stands.
  choice_.file = "page.htm";

  // A folder that takes no file: 6240 before anything is generated.
  choice_.folder = (out_ / "missing").string();
  Box().Answer(IDOK);
  EXPECT_EQ(
      target.SendEvent(1, reinterpret_cast<LONG_PTR>(&job), 0, reinterpret_cast<LONG_PTR>("R")),
      KWBR_FAILED);
  EXPECT_EQ(Shown().back(), "Error opening " + (out_ / "missing" / "page.htm").string());
  // Ends the failed start. No answer is prepared, as neither an error nor the view question is
  // expected here.
  target.SendEvent(2, 0, 0, 0);
  // An unloadable template ends it too.
  Box().Answer(IDOK);
  // A template that cannot be loaded stops the export at its start, so here the failure does reach
  // the result. Export has also put the folder back to out_.
  EXPECT_EQ(Export(target, report, "page.htm", (out_ / "none.htm").string()), KWBR_FAILED);
  EXPECT_EQ(ReadFile(page), "OLD");
  EXPECT_TRUE(Box().Errors().empty());
}

TEST_F(WebTargetTest, TheWebTargetFollowsHtmlOnlyWithWebPublishing) {
  CreateExportTargets(0);
  ASSERT_GE(ExportTargets().size(), 2u);
  EXPECT_EQ(ExportTargets()[0]->Name(), "HTML");
  EXPECT_EQ(ExportTargets()[1]->Name(), "Web Page");
  CExportTarget* web = ExportTargets()[1];
  EXPECT_EQ(
      web->Description(),
      "Convert the result set into an HTML page, with drill-down links to other result sets.");
  // 0x6000 is 0x4000 | 0x2000, the two presentation values that the history test stores in its
  // rows.
  EXPECT_EQ(web->Presentations(), 0x6000u);
  EXPECT_FALSE(web->AllowsClipboard());
  EXPECT_TRUE(web->AllowsFile());
  // The list must be emptied before it is built with other flags; the web pointer taken from it is
  // not used after this.
  DeleteExportTargets();
  CreateExportTargets(KWBR_NO_WEB);
  // Without web publishing the entry is absent, not disabled, so the next target moves up to index
  // 1.
  EXPECT_EQ(FindExportTarget("Web Page"), nullptr);
  EXPECT_EQ(ExportTargets()[1]->Name(), "DDE");
  DeleteExportTargets();
}

TEST_F(WebTargetTest, StyleTableIsReadAgainOnlyForChangedStyleFiles) {
  const fs::path a = fs::path(data_) / "a.etm";
  const fs::path b = fs::path(data_) / "b.etm";
  // The files differ only in label and marker. The marker in a style's text tells which file, and
  // which state of it, was read.
  const auto style = [](const char* label, const char* marker) {
    return std::string("<!--KW_STYLE_TEMPLATE LABEL=\"") + label +
           "\" COMPONENT=\"KW_RESULT_SET_TABLE\" EXPORT_ITEM=\"RESULT_SET_TABLE\" HEAD"
           " BASE_ELEMENT=\"TABLE\"--><P>" +
           marker + "</P>";
  };
  std::ofstream(a, std::ios::binary) << style("A", "a1");
  std::ofstream(b, std::ios::binary) << style("B", "b1");
  std::string text;
  ASSERT_TRUE(FindExportStyleText("A", text));
  EXPECT_NE(text.find("a1"), std::string::npos);
  HRTM table = GetExportStyleTable();
  ASSERT_EQ(rtm_get_nrows(table), 2u);
  // Row order does not matter here: both files carry the same attributes apart from the label.
  const HRTMROW row = rtm_nth_row(table, 0);
  // Element names are stored as tag numbers, and HEAD, which has no value in the text, is stored
  // as 1.
  EXPECT_EQ(rtm_row_val(rtm_col_index(table, kColComponent), row).AsLong(), kTagKwResultSetTable);
  EXPECT_EQ(rtm_row_val(rtm_col_index(table, kColHeadElement), row).AsLong(), 1);
  EXPECT_EQ(rtm_row_val(rtm_col_index(table, kColBaseElement), row).AsLong(), kTagTable);
  std::string wxs;
  // The first lookup has also written the table to a file in the data folder; its time is what the
  // style files are compared with below.
  BuildDataFilePath(kStylesExtension, wxs);
  ASSERT_TRUE(fs::exists(wxs));
  KeepAsSeed(wxs, 1);

  // Both files older than the table file; then b changes and a changes
  // behind the table's back (its time put back).
  FreeExportStyleTable();
  // Both style files are now 100 seconds old and so older than the table file. Writing b again
  // makes it new, while a gets new content but its old time back.
  SetAge(a, 100);
  SetAge(b, 100);
  std::ofstream(b, std::ios::binary) << style("B", "b2");
  std::ofstream(a, std::ios::binary) << style("A", "a2");
  SetAge(a, 100);
  ASSERT_TRUE(FindExportStyleText("B", text));
  EXPECT_NE(text.find("b2"), std::string::npos);
  ASSERT_TRUE(FindExportStyleText("A", text));
  EXPECT_NE(text.find("a1"), std::string::npos) << "an unchanged file is not read again";

  // Two files of one label share a row; the later read wins.
  FreeExportStyleTable();
  // With a third file the count stays at 2, because c.etm repeats the label A; the text found for
  // A goes from "a1" to "c1".
  std::ofstream(fs::path(data_) / "c.etm", std::ios::binary) << style("A", "c1");
  table = GetExportStyleTable();
  EXPECT_EQ(rtm_get_nrows(table), 2u);
  ASSERT_TRUE(FindExportStyleText("A", text));
  EXPECT_NE(text.find("c1"), std::string::npos);

  // Errors are told per attribute; the row keeps what was read.
  FreeExportStyleTable();
  std::ofstream(fs::path(data_) / "d.etm", std::ios::binary)
      << "<!--KW_STYLE_TEMPLATE LABEL=\"D\" COMPONENT=\"NOPE\"--><P>d1</P>";
  const size_t before = Shown().size();
  // Two answers for two messages: the unknown COMPONENT and the missing EXPORT_ITEM.
  Box().Answer(IDOK);
  Box().Answer(IDOK);
  // The lookup reads the new file and so raises both messages, yet it still finds the style by its
  // label.
  ASSERT_TRUE(FindExportStyleText("D", text));
  EXPECT_NE(text.find("d1"), std::string::npos);
  ASSERT_EQ(Shown().size(), before + 2);
  EXPECT_EQ(Shown()[before], "Bad element 'NOPE' in export style file '" +
                                 (fs::path(data_) / "d.etm").string() + "'");
  EXPECT_EQ(Shown()[before + 1], "Error in export style file '" +
                                     (fs::path(data_) / "d.etm").string() +
                                     "'. EXPORT_ITEM attribute is missing.");

  // Made older than the table file so that the next rebuild does not read it again; otherwise its
  // two messages would come up once more with no answer prepared.
  SetAge(fs::path(data_) / "d.etm", 100);

  // A template's EXPORT_STYLE may name a style by its label.
  std::ofstream(fs::path(data_) / "e.etm", std::ios::binary) << kResultSetStyle;
  // Without this the table in memory would be used on, and the label from e.etm would be unknown.
  FreeExportStyleTable();
  const fs::path templ = WriteTemplate(
      "label.htm",
      "<BODY><!--KW_TEMPLATE NAME=\"L\"--><!--KW_RESULT_SET_TABLE EXPORT_STYLE=\"Result set\"-->"
      "<!--/KW_RESULT_SET_TABLE--></BODY>");
  std::unique_ptr<CWebPage> page(CWebPage::LoadFromFile(templ.c_str(), false));
  ASSERT_NE(page, nullptr);
  auto* component =
      static_cast<CKwElement*>(page->FindComponent(kTagKwResultSetTable, nullptr, nullptr, 0));
  ASSERT_NE(component, nullptr);
  // A style page on the component shows that "Result set" was resolved through the table, as no
  // file has that name.
  EXPECT_NE(component->StylePage(), nullptr);
  EXPECT_EQ(component->startEvent, 34);
}

TEST_F(WebTargetTest, HistoryFileAndPreferredPresentation) {
  std::string path;
  BuildDataFilePath(kHistoryExtension, path);
  {
    // The first target lives only in this block, so the rows seen by the second one must come from
    // the saved file.
    CWebTarget target;
    const HRTM history = target.GetExportHistory();
    EXPECT_EQ(rtm_get_ncols(history), 10);
    EXPECT_EQ(rtm_get_nrows(history), 0u);
    for (const auto& [report, presentation] :
         std::vector<std::pair<const char*, LONG>>{{"R", 0x4000}, {"R", 0x2000}, {"S", 0x4000}}) {
      const HRTMROW row = rtm_row_add(history);
      rtm_row_set(history, row, rtm_col_index(history, kColPageReport), RtmValue::Text(report));
      rtm_row_set(history, row, rtm_col_index(history, kColPresentation),
                  RtmValue::Number(presentation));
    }
    EXPECT_TRUE(target.SaveExportHistory());
    KeepAsSeed(path, 0);
  }
  CWebTarget target;
  EXPECT_EQ(rtm_get_nrows(target.GetExportHistory()), 3u);
  CReport* r = Report(MakeTable({"Name"}, {{"a"}}), "R");
  print::CPrintJob job(r, nullptr);
  // R has 0x4000 and then 0x2000, so the later row decides; the row of S comes after both and is
  // passed over.
  EXPECT_EQ(target.GetPreferredPresentation(&job), 0x2000u);  // the last row of R
  // A report made without a definition matches no row, which gives 0 for no preference.
  print::CPrintJob none(MakeReport(MakeTable({"Name"}, {{"a"}})), nullptr);
  EXPECT_EQ(target.GetPreferredPresentation(&none), 0u);

  // A history file of another layout is not taken; a missing column is added.
  {
    const HRTM other = rtm_create("x", 1, 1);
    // The title column exists but holds numbers instead of text, and this difference in type is
    // what gets the file refused.
    rtm_col_add(other, RTM_COL_LONG, kColPageTitle);
    const HFILE f = _lcreat(path.c_str(), 0);
    ASSERT_TRUE(rtm_write(f, other, 0, -1, -1, nullptr, nullptr));
    _lclose(f);
    rtm_delete(other);
  }
  // A refused file gives the handle 0, not an empty table.
  EXPECT_EQ(ReadExportHistoryFile(path), 0u);
  {
    const HRTM partial = rtm_create("x", 1, 1);
    // Here the one column present has the right type and the others are absent, which is accepted.
    rtm_col_add(partial, RTM_COL_STRING, kColPageTitle);
    rtm_row_set(partial, rtm_row_add(partial), 0, RtmValue::Text("kept"));
    const HFILE f = _lcreat(path.c_str(), 0);
    ASSERT_TRUE(rtm_write(f, partial, 0, -1, -1, nullptr, nullptr));
    _lclose(f);
    rtm_delete(partial);
  }
  const HRTM read = ReadExportHistoryFile(path);
  ASSERT_NE(read, 0u);
  EXPECT_EQ(rtm_get_nrows(read), 1u);
  EXPECT_TRUE(rtm_col_exists(read, kColHtmlPath));
  // An added column is null in the rows that were already there; their own values stay.
  EXPECT_TRUE(rtm_is_null(rtm_col_index(read, kColHtmlPath), rtm_nth_row(read, 0)));
  // The table returned by ReadExportHistoryFile belongs to the caller, who must delete it.
  rtm_delete(read);

  // A data folder that takes no file: 6296.
  BrowserApp().SetDataFolder((out_ / "gone").string());
  Box().Answer(IDOK);
  EXPECT_FALSE(target.SaveExportHistory());
  ASSERT_FALSE(Shown().empty());
  // rfind with position 0 matches only at the start, so the rest of the message is left open.
  EXPECT_EQ(Shown().back().rfind("Error opening history file '", 0), 0u) << Shown().back();
}

// Tests the export dialog's decisions on CWebExportChoices alone, with no window. AddRow builds
// the history that Open draws its defaults from, and Job gives the report and presentation that it
// looks for there.
class WebChoicesTest : public WebTargetTest {
 protected:
  // A history row of an earlier export.
  void AddRow(CWebTarget& target, const char* report, LONG presentation, const std::string& path,
              const char* templName = nullptr, const std::string& templPath = "",
              const char* title = "T", const char* description = nullptr) {
    // Rows go into the target's own table in memory, so a test must add them before it calls Open.
    const HRTM h = target.GetExportHistory();
    const HRTMROW row = rtm_row_add(h);
    const auto set = [&](const char* c, const char* v) {
      rtm_row_set(h, row, rtm_col_index(h, c), RtmValue::Text(v));
    };
    set(kColPageTitle, title);
    set(kColPageReport, report);
    rtm_row_set(h, row, rtm_col_index(h, kColPresentation), RtmValue::Number(presentation));
    set(kColHtmlPath, path.c_str());
    // Without a template name both template columns stay null, as in a row exported with the
    // default template.
    if (templName != nullptr) {
      set(kColTemplateName, templName);
      set(kColTemplatePath, templPath.c_str());
    }
    if (description != nullptr) set(kColPageDescription, description);
  }
  print::CPrintJob* Job(CReport* report, DWORD presentation) {
    jobs_.push_back(std::make_unique<print::CPrintJob>(report, nullptr));
    print::CPrintJob* job = jobs_.back().get();
    EXPECT_TRUE(job->CreateDeviceObjects());
    // The presentation is set as the job's profile option, since these jobs are never laid out and
    // have no other source for it.
    job->SetProfileValue(print::kProfileOptions, RtmValue::Number(static_cast<LONG>(presentation)));
    return job;
  }
  // Owns the jobs for the whole test, as the choices work on a plain pointer. The unique_ptr keeps
  // each job at its address when the vector grows.
  std::vector<std::unique_ptr<print::CPrintJob>> jobs_;
};

TEST_F(WebChoicesTest, AFirstExportProposesTheCaptionAsASafeFileName) {
  CWebTarget target;
  CReport* report = Report(MakeTable({"Name"}, {{"a"}}), "Sales");
  report->SetTitle("Q1/../Sales");
  {
    CWebExportChoices c(target, Job(report, kPresentTabular));
    c.Open();
    EXPECT_EQ(c.title, "Q1/../Sales");
    // Both slashes and both dots become underscores, so "/../" turns into four of them and the
    // name cannot lead out of the folder. The title keeps its text.
    EXPECT_EQ(c.file, "Q1____Sales.htm");
    // With no folder remembered from an earlier export, the current directory is proposed.
    EXPECT_EQ(c.folder, fs::current_path().string());
    EXPECT_EQ(c.templateName, "[default]");
    EXPECT_EQ(c.templateSelection, 0);
    EXPECT_TRUE(c.templatePath.empty());
    EXPECT_TRUE(c.OkEnabled());
    c.title.clear();
    EXPECT_FALSE(c.OkEnabled());
  }
  BrowserApp().WriteProfileString("Export directory Web Page", (out_.string() + "/").c_str());
  CWebExportChoices c(target, Job(report, kPresentTabular));
  c.Open();
  // The folder was stored with a slash at its end and comes back without it.
  EXPECT_EQ(c.folder, out_.string());
}

TEST_F(WebChoicesTest, TheLaterExportOfTheReportSuppliesTheDefaults) {
  CWebTarget target;
  const fs::path templ = WriteTemplate("t.htm", "<BODY><!--KW_TEMPLATE NAME=\"Kept\"--></BODY>");
  AddRow(target, "Sales", kPresentTabular, (out_ / "first.htm").string(), "Kept", templ.string(),
         "First");
  AddRow(target, "Sales", kPresentTabular, (out_ / "second.htm").string(), "Gone",
         (out_ / "gone.htm").string(), "Second", "described");
  AddRow(target, "Sales", kPresentMasterDetail, (out_ / "md.htm").string(), nullptr, "", "MD");
  AddRow(target, "Other", kPresentTabular, (out_ / "other.htm").string());
  CWebExportChoices c(target, Job(Report(MakeTable({"Name"}, {{"a"}}), "Sales"), kPresentTabular));
  c.Open();
  // The last row that fits both report and presentation wins. The "MD" row is later but has
  // another presentation, and the last row belongs to another report.
  EXPECT_EQ(c.title, "Second");
  EXPECT_EQ(c.folder, out_.string());
  EXPECT_EQ(c.file, "second.htm");
  EXPECT_EQ(c.description, "described");
  // The files of the report's exports, last first; the other report's not.
  ASSERT_EQ(c.files.size(), 3u);
  // The file list, unlike the defaults, takes every presentation: md.htm, second.htm, first.htm.
  // Entry 2, applied below, is therefore first.htm.
  EXPECT_EQ(c.files[0].text, "md.htm");
  EXPECT_EQ(c.files[c.fileSelection].text, "second.htm");
  // A template whose file is gone is not offered from the history; the
  // default row still names it.
  ASSERT_GE(c.templates.size(), 2u);
  EXPECT_EQ(c.templates[0].text, "[default]");
  EXPECT_EQ(c.templates[1].text, "Kept");
  EXPECT_EQ(c.templateName, "Gone");
  EXPECT_EQ(c.templates[c.templateSelection].text, "Gone");
  c.SelectTemplate(1);
  EXPECT_EQ(c.templatePath, templ.string());
  c.SelectTemplate(0);
  EXPECT_EQ(c.templatePath, "");

  // Choosing the first file entry takes its row; an existing page there
  // gives its own title and template.
  std::ofstream(out_ / "first.htm", std::ios::binary)
      << "<HTML><HEAD><TITLE>On disk</TITLE></HEAD><BODY><!--KW_TEMPLATE NAME=\"Disk\" PATH=\""
      << templ.string() << "\"--><!--KW_PAGE DESCRIPTION=\"from page\"--></BODY></HTML>";
  // The row alone would give the title "First" and the template "Kept"; the page on disk takes
  // precedence with "On disk" and "Disk".
  c.ApplyFileEntry(2);
  EXPECT_EQ(c.file, "first.htm");
  EXPECT_EQ(c.title, "On disk");
  EXPECT_EQ(c.templateName, "Disk");
  EXPECT_EQ(c.templatePath, templ.string());
  EXPECT_EQ(c.description, "from page");
}

TEST_F(WebChoicesTest, ConfirmingAppendsTheRowOrStaysOpen) {
  CWebTarget target;
  CWebExportChoices c(target, Job(Report(MakeTable({"Name"}, {{"a"}}), "Sales"), kPresentTabular));
  c.Open();
  c.folder = out_.string();
  c.file = "typed";
  c.description = "d";
  // The file does not exist yet, so nothing is asked. Confirm adds the extension, appends the
  // history row and writes the history file.
  ASSERT_TRUE(c.Confirm());
  EXPECT_EQ(c.file, "typed.htm");
  const HRTM h = target.GetExportHistory();
  ASSERT_EQ(rtm_get_nrows(h), 1u);
  const HRTMROW row = rtm_nth_row(h, 0);
  EXPECT_STREQ(rtm_row_val(rtm_col_index(h, kColHtmlPath), row).AsText(),
               (out_ / "typed.htm").c_str());
  EXPECT_STREQ(rtm_row_val(rtm_col_index(h, kColPageReport), row).AsText(), "Sales");
  EXPECT_EQ(rtm_row_val(rtm_col_index(h, kColPresentation), row).AsLong(), kPresentTabular);
  // No site was chosen, and that is stored as null.
  EXPECT_TRUE(rtm_is_null(rtm_col_index(h, kColSiteName), row));
  std::string file;
  BuildDataFilePath(kHistoryExtension, file);
  EXPECT_TRUE(fs::exists(file));

  // A read-only file: 6294 and the dialog stays.
  const fs::path locked = out_ / "locked.htm";
  std::ofstream(locked) << "x";
  fs::permissions(locked, fs::perms::owner_read);
  // The same choices object is used on, as it would be in a dialog that stayed open after a
  // refusal.
  c.file = "locked.htm";
  Box().Answer(IDOK);
  EXPECT_FALSE(c.Confirm());
  EXPECT_EQ(Shown().back(), "File '" + locked.string() + "' is read-only");
  // An existing file is overwritten only on Yes.
  std::ofstream(out_ / "there.htm") << "x";
  c.file = "there.htm";
  Box().Answer(IDNO);
  EXPECT_FALSE(c.Confirm());
  Box().Answer(IDYES);
  EXPECT_TRUE(c.Confirm());
  // Of the four Confirm calls the read-only file and the No were refused, so only "typed.htm" and
  // the Yes added a row.
  EXPECT_EQ(rtm_get_nrows(h), 2u);
}

TEST_F(WebChoicesTest, TheTemplateChooserShowsTheTemplateOfTheChosenFile) {
  CWebTarget target;
  CWebExportChoices c(target, Job(Report(MakeTable({"Name"}, {{"a"}}), "Sales"), kPresentTabular));
  c.Open();
  const fs::path templ =
      WriteTemplate("mine.htm", "<BODY><!--KW_TEMPLATE NAME=\"Mine\"--><P>x</P></BODY>");
  std::vector<std::string> proposals;
  // Stands in for the file dialog: it records the name proposed, declines when asked for a file to
  // save, and otherwise picks the template.
  const auto dialog = [&](const std::string& proposed, const std::string&, bool save,
                          std::string& chosen) {
    proposals.push_back(proposed);
    if (save) return false;
    chosen = templ.string();
    return true;
  };
  EXPECT_TRUE(c.ChooseTemplate(dialog));
  EXPECT_EQ(c.templateName, "Mine");
  EXPECT_EQ(c.templatePath, templ.string());
  EXPECT_EQ(c.templates[c.templateSelection].text, "Mine");
  // Chosen again: proposed from the path, no second entry.
  EXPECT_TRUE(c.ChooseTemplate(dialog));
  EXPECT_EQ(proposals.back(), templ.string());
  // The default entry and "Mine": choosing a template already listed selects its entry.
  EXPECT_EQ(c.templates.size(), 2u);

  // A plain page: the conversion is offered; No leaves the choice.
  const fs::path plain = WriteTemplate("plain.htm", "<BODY><P>x</P></BODY>");
  const auto plainDialog = [&](const std::string&, const std::string&, bool save,
                               std::string& chosen) {
    if (save) return false;
    chosen = plain.string();
    return true;
  };
  Box().Answer(IDNO);
  // The result is true although the template was not taken, so a caller must look at templateName
  // to learn whether the choice changed.
  EXPECT_TRUE(c.ChooseTemplate(plainDialog));
  EXPECT_EQ(Shown().back(),
            "File 'plain.htm' does not contain a legal web-page template. Do you want to convert "
            "it into a template now?");
  EXPECT_EQ(c.templateName, "Mine");
  // The refused page is not kept either.
  EXPECT_EQ(c.templatePage, nullptr);
  // Yes runs the page editor, which is not there: the choice stays too.
  Box().Answer(IDYES);
  EXPECT_TRUE(c.ChooseTemplate(plainDialog));
  EXPECT_EQ(c.templateName, "Mine");
}

}  // namespace
