// The built-in targets fed by the print engine: HTML, CSV, the report
// writer's file, the result-set file and DDE on a recording service.
// Pages and CSV files are read back by Python's own readers.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/core/dde.h"
#include "platform/core/messages.h"
#include "platform/core/testing/test_env.h"
#include "reports/reportnav/export/core/export_command.h"
#include "reports/reportnav/export/core/export_targets.h"
#include "reports/reportnav/folders/core/folder_calls.h"
#include "reports/reportnav/folders/core/output_nodes.h"
#include "reports/reportnav/print/core/tests/print_fixture.h"
#include "reports/reportnav/shell/core/browser_app.h"

namespace export_test {
namespace {

using namespace pm::reportnav;
using CReport = pm::reportnav::report::CReport;
namespace fs = std::filesystem;

// Binary mode keeps the carriage returns, which the byte comparisons below depend on. A file that
// cannot be opened reads as an empty string, so a missing export shows up as a mismatch rather
// than as an error here.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Fixture for exports that run through a real print job. A test sets nextPath_, which the
// installed window host returns as the user's choice of file, and then compares the file's bytes.
class TargetsTest : public print_test::PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    InstallExportTargets();
    folder_ = fs::path(pm::test::TempDir()) / "exports";
    fs::create_directories(folder_);
    // The host points into this fixture, so TearDown must put the previous one back before the
    // fixture goes away.
    previous_ = SetExportWindowHost(&saves_);
  }
  void TearDown() override {
    SetExportWindowHost(previous_);
    PrintTest::TearDown();
  }
  // Runs the print engine's output of the report into the target.
  KWBRRC Run(CExportTarget& target, CReport* report, DWORD presentation = kPresentTabular) {
    // The target is attached before device objects and layout are made, and StartOutput's result
    // of 1 is mapped to KWBR_OK. EXPECT is used because ASSERT cannot return from a function that
    // has a result.
    print::CPrintJob job(report, nullptr);
    job.SetExportTarget(&target);
    EXPECT_TRUE(job.CreateDeviceObjects());
    EXPECT_TRUE(job.LayoutPages(presentation));
    return job.StartOutput(1) == 1 ? KWBR_OK : KWBR_FAILED;
  }
  // Sets the path before the run, since the save dialog is answered from nextPath_ while the
  // export is under way. The path stays set afterwards, so a later export in the same test gets it
  // too unless it is changed.
  std::string ToFile(CExportTarget& target, CReport* report, const char* name,
                     DWORD presentation = kPresentTabular) {
    nextPath_ = (folder_ / name).string();
    target.SetToFile();
    EXPECT_EQ(Run(target, report, presentation), KWBR_OK);
    return ReadFile(nextPath_);
  }
  // Runs a Python reader over the file; its output.
  static std::string Python(const std::string& script, const fs::path& file) {
    const fs::path code = fs::path(pm::test::TempDir()) / "reader.py";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // script before Python opens it.
    std::ofstream(code) << script;
    const fs::path out = fs::path(pm::test::TempDir()) / "reader.out";
    const std::string command = "python3 '" + code.string() + "' '" + file.string() + "' > '" +
                                out.string() + "' 2> '" + out.string() + ".err'";
    // A failed script returns its error text in place of its output, so the caller's comparison
    // fails and prints the reason.
    if (std::system(command.c_str()) != 0)
      return "python failed: " + ReadFile(out.string() + ".err");
    return ReadFile(out);
  }
  // Four rows that are hard to write: a separator, quotes and a line break in one cell, text that
  // already looks like a character reference next to the bare character, a byte above 0x7F, and
  // blanks next to an empty cell.
  CReport* Awkward() {
    return MakeReport(
        MakeTable({"Name", "Note, with comma"},
                  {{"a&b", "x,\"y\"\r\nz"}, {"&lt;", "<"}, {"'", "\xe9"}, {"   ", ""}}));
  }
  // The save dialog keeps each proposal and answers nextPath_, or is
  // cancelled while it is empty.
  class ProposalsKept final : public NoExportWindows {
   public:
    // Keeps just a reference to the fixture, so it may be built from *this while the fixture is
    // still being constructed.
    explicit ProposalsKept(TargetsTest& test) : test_(test) {}
    bool chooseSaveFile(const std::string&, const std::string& proposed, const std::string&,
                        std::string& out) override {
      test_.proposals_.push_back(proposed);
      if (test_.nextPath_.empty()) return false;
      out = test_.nextPath_;
      return true;
    }

   private:
    TargetsTest& test_;
  };

  fs::path folder_;
  std::string nextPath_;
  std::vector<std::string> proposals_;
  ProposalsKept saves_{*this};
  ExportWindowHost* previous_ = nullptr;
};

TEST_F(TargetsTest, HtmlPageOpensWithItsHeadAndHeadingsCarryTheirAttributes) {
  HRTM table = MakeTable({"Name", "Wrapped"}, {{"one", "two"}, {"one", ""}});
  // The third column is numeric, unlike the two made by MakeTable, so that the alignment of its
  // heading can be checked. Its values 5 and 6 differ, so neither is left out as a repeat.
  rtm_col_init_null(table, rtm_col_add(table, RTM_COL_LONG, "Count"));
  rtm_row_set(table, rtm_nth_row(table, 0), 2, RtmValue::Number(5));
  rtm_row_set(table, rtm_nth_row(table, 1), 2, RtmValue::Number(6));
  CReport* report = MakeReport(table);
  CHtmlTarget html;
  html.SetExportHeadings(true);
  {
    // This job serves to store the profile values and is gone before ToFile makes its own. The
    // border and the font checked below therefore show that the settings outlive the job that set
    // them.
    print::CPrintJob job(report, nullptr);
    ASSERT_TRUE(job.CreateDeviceObjects());
    job.SetProfileValue(print::kProfileBorderPen, RtmValue::Number(1));
    job.SetProfileValue(print::kProfileHeadingFont, RtmValue::Text("Arial^120^Bold"));
  }
  const std::string page = ToFile(html, report, "page.htm");
  // rfind with position 0 can match at the very start and nowhere else, so this checks how the
  // page begins, not merely that the text occurs in it.
  EXPECT_EQ(page.rfind("<HTML>\r\n<HEAD>\r\n<TITLE>\r\n", 0), 0u) << page;
  EXPECT_NE(page.find("\r\n</TITLE>\r\n"), std::string::npos);
  EXPECT_NE(page.find("charset=windows-1252"), std::string::npos);
  EXPECT_NE(page.find("</HEAD>\r\n<BODY>\r\n"), std::string::npos);
  EXPECT_NE(page.find("<TABLE BORDER>"), std::string::npos);
  EXPECT_NE(page.find("<FONT FACE=\"Arial\" SIZE=\"4\">"), std::string::npos) << page;
  EXPECT_NE(page.find("<B>"), std::string::npos);
  // Count is the numeric column, so its heading is right-aligned, while the text heading Name gets
  // no alignment.
  EXPECT_NE(page.find("<TH  ALIGN=RIGHT NOWRAP>Count</TH>"), std::string::npos) << page;
  EXPECT_NE(page.find("<TH  NOWRAP>Name</TH>"), std::string::npos);
  // The empty string in the second row gives an empty cell. That differs from a value left out as
  // a repeat, which gives a cell holding a non-breaking blank.
  EXPECT_NE(page.find("<TD></TD>"), std::string::npos);
  // "one" repeats in its column: left out under suppression.
  EXPECT_NE(page.find("<TD>&nbsp;</TD>"), std::string::npos) << page;
  EXPECT_EQ(html.OpenTags(), 0u);
  EXPECT_NE(page.find("</BODY>\r\n</HTML>\r\n"), std::string::npos);

  // The title heading opens centred under alignment 16.
  CHtmlTarget title;
  title.SetToClipboard();
  // The events are sent by hand, without a print job, and the text is collected for the clipboard.
  // Their string arguments travel as LONG_PTR, hence the casts.
  title.SendEvent(1, 0, 0, reinterpret_cast<LONG_PTR>("T"));
  title.SendEvent(4, reinterpret_cast<LONG_PTR>("Sales"), 16, reinterpret_cast<LONG_PTR>("d"));
  title.SendEvent(5, 0, 0, 0);
  // The string is built from the block with ClipboardUsed() as its length, so it doesn't depend on
  // a closing zero byte.
  const std::string text(title.ClipboardBlock().data(), title.ClipboardUsed());
  EXPECT_NE(text.find("<H1  ALIGN=\"CENTER\">Sales</H1>"), std::string::npos) << text;
  // In a run of three blanks the first stays an ordinary blank and the other two become
  // non-breaking, since HTML would otherwise show the run as one blank.
  EXPECT_EQ(CHtmlTarget::HtmlText("a   b"), "a &nbsp;&nbsp;b");

  // Item per line: each field a row of two cells, the label in the heading font.
  CHtmlTarget items;
  const std::string itemPage = ToFile(items, report, "items.htm", kPresentItemPerLine);
  EXPECT_NE(itemPage.find("<P><TR>\r\n<TD NOWRAP><FONT FACE=\"Arial\" SIZE=\"4\"><B>\r\n"
                          "Name</B>\r\n</FONT>\r\n</TD>\r\n<TD>one</TD>\r\n</TR>\r\n"),
            std::string::npos)
      << itemPage;
  EXPECT_EQ(items.OpenTags(), 0u);
  // The table stays open to the end of the document.
  EXPECT_EQ(itemPage.find("</TABLE>"), itemPage.rfind("</TABLE>"));
  // 6 is the last Count value, so its cell must come before the closing tag. The check above
  // compares the first and last closing tag and so excludes a second one.
  EXPECT_LT(itemPage.rfind("<TD>6</TD>"), itemPage.find("</TABLE>"));
}

TEST_F(TargetsTest, HtmlCellsReadBackExactlyAndClipboardEqualsFile) {
  CReport* report = Awkward();
  CHtmlTarget html;
  html.SetShowRepeatedValues(true);
  const std::string page = ToFile(html, report, "cells.htm");
  // The parser turns character references back into text, and newline='' keeps carriage returns as
  // they were written. Non-breaking blanks are mapped to ordinary ones and ascii() makes the
  // remaining special characters visible in the output.
  const std::string cells = Python(
      "import sys, html.parser\n"
      "class P(html.parser.HTMLParser):\n"
      "  def __init__(s):\n"
      "    super().__init__(); s.cell=None; s.cells=[]\n"
      "  def handle_starttag(s, t, a):\n"
      "    if t=='td': s.cell=''\n"
      "    if t=='br' and s.cell is not None: s.cell+='\\n'\n"
      "  def handle_endtag(s, t):\n"
      "    if t=='td': s.cells.append(s.cell); s.cell=None\n"
      "  def handle_data(s, d):\n"
      "    if s.cell is not None: s.cell+=d\n"
      "p=P(); p.feed(open(sys.argv[1], encoding='cp1252', newline='').read())\n"
      "for c in p.cells: print(ascii(c.replace('\\xa0', ' ')))\n",
      folder_ / "cells.htm");
  // The cell whose text is itself a reference must come back unchanged and distinct from the bare
  // character after it, which works only if its ampersand was escaped. The three blanks must also
  // stay apart from the empty cell.
  EXPECT_EQ(cells, "'a&b'\n'x,\"y\"\\r\\nz'\n'&lt;'\n'<'\n\"'\"\n'\\xe9'\n'   '\n''\n") << page;
  // The same page on the clipboard (through the frame's window).
  const HWND frame =
      pm::platform::RegisterWindow([](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; });
  // The frame is a window of its own (for the test only).
  struct WindowFrame final : NoFolderFrame {
    HWND window = nullptr;
    HWND frameWindow() override { return window; }
  } windowFrame;
  windowFrame.window = frame;
  // Restores the earlier frame host on every way out of the test, including an ASSERT that returns
  // early. It is declared after windowFrame and so destroyed first, which means the host never
  // points at a dead object.
  struct Installed {
    FolderFrameHost* before;
    ~Installed() { SetFolderFrameHost(before); }
  } installed{SetFolderFrameHost(&windowFrame)};
  Browser().frame = true;
  CHtmlTarget clip;
  // Repeated values are shown here as in the file export above; the two outputs can be compared
  // byte for byte only with equal settings.
  clip.SetShowRepeatedValues(true);
  clip.SetToClipboard();
  ASSERT_EQ(Run(clip, report), KWBR_OK);
  std::string clipText;
  ASSERT_TRUE(OpenClipboard(frame));
  EXPECT_TRUE(pm::platform::GetClipboardText(clipText));
  CloseClipboard();
  EXPECT_EQ(clipText, page);
  Browser().frame = false;
  pm::platform::UnregisterWindow(frame);
}

TEST_F(TargetsTest, CsvQuotesCellsAndHeadingsAndPythonReadsThemBack) {
  CReport* report = Awkward();
  CCsvTarget csv;
  csv.SetExportHeadings(true);
  csv.SetShowRepeatedValues(true);
  const std::string text = ToFile(csv, report, "cells.csv");
  // Quotes appear just where they are needed: a&b stays bare, while the heading with a comma is
  // enclosed. Inner quotes are doubled, and the line break inside the cell loses its carriage
  // return, while records still end in both characters.
  EXPECT_EQ(text.rfind("Name,\"Note, with comma\"\r\na&b,\"x,\"\"y\"\"\nz\"\r\n", 0), 0u) << text;
  const std::string cells = Python(
      "import sys, csv\n"
      "for row in csv.reader(open(sys.argv[1], newline='', encoding='cp1252')): "
      "print(ascii(row))\n",
      folder_ / "cells.csv");
  EXPECT_EQ(cells,
            "['Name', 'Note, with comma']\n['a&b', 'x,\"y\"\\nz']\n['&lt;', '<']\n"
            "[\"'\", '\\xe9']\n['   ', '']\n");
  // Under suppression a value equal to the one above leaves its field empty.
  // A null cell repeats a null above it only; a value after a null does not count as a repeat.
  CReport* repeats = MakeReport(
      MakeTable({"K", "V"},
                {{"a", "1"}, {"a", "2"}, {nullptr, "2"}, {nullptr, "3"}, {"a", "3"}, {"b", "3"}}));
  // Traced by row: the second leaves out a and the third writes neither its null nor the repeated
  // 2, so a lone comma remains. In the fifth row a is written again because nulls came between,
  // while 3 is left out.
  CCsvTarget suppressed;
  EXPECT_EQ(ToFile(suppressed, repeats, "repeats.csv"), "a,1\r\n,2\r\n,\r\n,3\r\na,\r\nb,\r\n");
}

// A host's target hears every event of a row; here it hands them to a CSV
// target, which then writes as the events dictate. The built-in targets
// take a row in one call: their files must be the same to the byte.
CExportTarget* g_relayTo = nullptr;
// Event codes in the order heard. The list is cleared before each relayed run whose codes are
// checked, so that the first 14 found belongs to that run.
std::vector<unsigned> g_relayed;
// The callback has no argument for an object of its own, so the receiving target is reached
// through g_relayTo, which must be set before the host runs. The receiver's answer is passed back,
// so the print engine sees it as the host's own.
KWBRRC Relay(unsigned code, void* a, void* b, void* c) {
  g_relayed.push_back(code);
  return g_relayTo->HandleEvent(static_cast<int>(code), reinterpret_cast<LONG_PTR>(a),
                                reinterpret_cast<LONG_PTR>(b), reinterpret_cast<LONG_PTR>(c));
}

// Each table is exported twice, once straight into a built-in target and once through a host that
// relays its events to a second target of the same kind. The two files are then compared.
TEST_F(TargetsTest, ARowInOneCallWritesWhatItsEventsWrite) {
  CReport* repeats = MakeReport(MakeTable(
      {"K", "V, W"},
      {{"a", "1"}, {"a", "x,\"y\""}, {nullptr, "x,\"y\""}, {nullptr, "3"}, {"a", ""}, {"b", "3"}}));
  for (const bool repeated : {false, true}) {
    SCOPED_TRACE(repeated ? "repeated values shown" : "repeated values left out");
    CCsvTarget direct;
    direct.SetExportHeadings(true);
    direct.SetShowRepeatedValues(repeated);
    const std::string fast = ToFile(direct, repeats, "direct.csv");
    CCsvTarget relayed;
    relayed.SetExportHeadings(true);
    relayed.SetShowRepeatedValues(repeated);
    // ToFile calls SetToFile on the host it is given, so the target behind it has to be switched
    // to file output here.
    relayed.SetToFile();
    g_relayTo = &relayed;
    g_relayed.clear();
    CExportTarget host("Relay", &Relay);
    host.SetExportHeadings(true);
    host.SetShowRepeatedValues(repeated);
    host.SetToFile();
    const std::string slow = ToFile(host, repeats, "relayed.csv");
    EXPECT_EQ(fast, slow);
    EXPECT_EQ(fast.rfind("K,\"V, W\"\r\na,1\r\n", 0), 0u) << fast;
    // The host heard each cell's events: 14, then 20 22 [23] 21 per cell, 15.
    const auto row = std::find(g_relayed.begin(), g_relayed.end(), 14u);
    ASSERT_NE(row, g_relayed.end());
    // Ten codes make up the first row: 14, four for each of its two cells, and 15. Both cells hold
    // a value that is not a repeat, so 23 is present in each.
    const std::vector<unsigned> first(row, row + 10);
    EXPECT_EQ(first, (std::vector<unsigned>{14, 20, 22, 23, 21, 20, 22, 23, 21, 15}));
    // Six rows give six 14s and, with two cells each, twelve 21s. Nulls, empty texts and left-out
    // repeats therefore still close their cell.
    EXPECT_EQ(std::count(g_relayed.begin(), g_relayed.end(), 14u), 6);
    EXPECT_EQ(std::count(g_relayed.begin(), g_relayed.end(), 21u), 12);
  }
  // Quoting makes fields shorter (a lone carriage return goes) or longer
  // inside one row: still the bytes the events write.
  CReport* quoting = MakeReport(MakeTable(
      {"A", "B", "C", "D"}, {{"\r", "a\r\n,\"b\"", "\x01", "plain"}, {"\r\r", "", "x,", "\"\""}}));
  // In the second row, for instance, the field of x and a comma grows from two characters to four
  // once it is enclosed, while the field of two carriage returns shrinks.
  CCsvTarget direct;
  const std::string fast = ToFile(direct, quoting, "quoting.csv");
  CCsvTarget relayed;
  relayed.SetToFile();
  g_relayTo = &relayed;
  {
    CExportTarget host("Relay", &Relay);
    host.SetToFile();
    EXPECT_EQ(ToFile(host, quoting, "quoting-relayed.csv"), fast);
  }
  EXPECT_NE(fast.find("plain\r\n"), std::string::npos) << fast;
  // Fields of every short length, with a byte that wants quotes at each
  // place or with bytes next to those (blank, "!", "#", "+", "-", DEL,
  // 0x80, 0xA0, 0xFF), which do not.
  std::vector<std::string> texts;
  // The explicit length of 9 matches the nine bytes listed; these are the neighbours that must not
  // trigger quoting.
  const std::string near = std::string(" !#+-\x7f\x80\xa0\xff", 9);
  for (size_t length = 1; length <= 19; ++length) {
    std::string plain;
    // The starting place moves with the length: length 1 begins with the exclamation mark, length
    // 2 with the number sign. The same byte thus lands at different offsets.
    for (size_t k = 0; k < length; ++k) plain += near[(k + length) % near.size()];
    texts.push_back(plain);
    // Each length gives one plain text and five for every position, so length 3 gives 1 + 3 * 5 =
    // 16. Over lengths 1 to 19 that makes 969 texts.
    for (size_t at = 0; at < length; ++at)
      for (const char special : {',', '"', '\x01', '\x1f', '\n'}) {
        std::string text = plain;
        text[at] = special;
        texts.push_back(text);
      }
  }
  std::vector<std::vector<const char*>> rows;
  // The rows hold pointers into texts, so texts must be complete before this loop and stay
  // untouched while the rows are in use; growing the vector could move the strings. Pairing 969
  // texts gives 484 rows, and the odd one at the end is left out.
  for (size_t i = 0; i + 1 < texts.size(); i += 2)
    rows.push_back({texts[i].c_str(), texts[i + 1].c_str()});
  CReport* lengths = MakeReport(MakeTable({"A", "B"}, rows));
  CCsvTarget byWords;
  byWords.SetShowRepeatedValues(true);
  const std::string words = ToFile(byWords, lengths, "lengths.csv");
  CCsvTarget byEvents;
  byEvents.SetShowRepeatedValues(true);
  byEvents.SetToFile();
  g_relayTo = &byEvents;
  {
    CExportTarget host("Relay", &Relay);
    host.SetShowRepeatedValues(true);
    host.SetToFile();
    EXPECT_EQ(ToFile(host, lengths, "lengths-relayed.csv"), words);
  }
  // No field contains a carriage return, so each one found ends a record. The count must equal the
  // 484 rows, which also rules out a heading line.
  EXPECT_EQ(std::count(words.begin(), words.end(), '\r'), static_cast<long>(rows.size()));
  // HTML takes its rows through the base class's direct calls: the same
  // page as through its events.
  CHtmlTarget html;
  const std::string page = ToFile(html, repeats, "direct.htm");
  CHtmlTarget relayedHtml;
  relayedHtml.SetToFile();
  g_relayTo = &relayedHtml;
  CExportTarget host("Relay", &Relay);
  host.SetToFile();
  EXPECT_EQ(ToFile(host, repeats, "relayed.htm"), page);
  // The relayed targets are locals of this test, so the global must not keep pointing at one after
  // it ends.
  g_relayTo = nullptr;
}

TEST_F(TargetsTest, ReportWriterFileBytesAndLimits) {
  CReport* report = MakeReport(MakeTable({"A", "Name"}, {{"1", "x"}, {"22", ""}}));
  CFextelTarget fextel;
  const std::string bytes = ToFile(fextel, report, "data.kwd");
  const unsigned char expected[] = {0x4B, 0x50, 0x5A, 0x4E, 0x00, 0x02, 0x02, 0x00, 0x02, 0x00,
                                    0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x0E, 0x01, 0x41,
                                    0x01, 0x00, 0x0E, 0x04, 0x4E, 0x61, 0x6D, 0x65, 0x00, 0x00,
                                    0x00, 0x00, 0x06, 0x00, 0x00, 0x00, 0x01, 0x00, 0x31, 0x01,
                                    0x00, 0x78, 0x02, 0x00, 0x32, 0x32, 0x00, 0x00};
  // The length is passed explicitly because the bytes include zeros, at which a plain C string
  // would end.
  EXPECT_EQ(bytes, std::string(reinterpret_cast<const char*>(expected), sizeof expected));

  // A 40-character value: width 32, written whole; repeats in every row.
  const std::string forty(40, 'w');
  CReport* wide = MakeReport(MakeTable({"W"}, {{forty.c_str()}, {forty.c_str()}}));
  const std::string wideBytes = ToFile(fextel, wide, "wide.kwd");
  EXPECT_EQ(static_cast<unsigned char>(wideBytes[15]), 32);
  // Both rows store the value in full with two further bytes, 2 * 42 = 84, so the file is 112
  // bytes long. A value left out as a repeat would make it shorter.
  EXPECT_EQ(wideBytes.size(), 15u + 5 + 8 + 2 * (2 + 40));

  // Beyond the format's limits nothing is written and the old file stays.
  HRTM big = rtm_create("Big", 16, 1);
  // A name of 256 characters is one more than a single byte can count. The 65536 rows and the
  // 65536-character value further down likewise go one past what 16 bits can count.
  rtm_col_add(big, RTM_COL_STRING, std::string(256, 'n').c_str());
  std::string out;
  EXPECT_FALSE(BuildReportWriterFile(big, out));
  HRTM many = rtm_create("Many", 16, 1);
  rtm_col_add(many, RTM_COL_STRING, "N");
  for (int i = 0; i < 65536; ++i) rtm_row_set(many, rtm_row_add(many), 0, RtmValue::Text("1"));
  EXPECT_FALSE(BuildReportWriterFile(many, out));
  rtm_delete(many);
  rtm_delete(big);
  const std::string longText(65536, 'l');
  CReport* tooLong = MakeReport(MakeTable({"L"}, {{longText.c_str()}}));
  Box().Answer(IDOK);
  nextPath_ = (folder_ / "data.kwd").string();
  fextel.SetToFile();
  // Run is called directly because ToFile would demand KWBR_OK. The path is that of the file
  // written at the start of the test, whose bytes must still be there afterwards, and exactly one
  // message must have been shown.
  Run(fextel, tooLong);
  EXPECT_EQ(ReadFile(folder_ / "data.kwd"),
            std::string(reinterpret_cast<const char*>(expected), sizeof expected));
  EXPECT_EQ(Shown().size(), 1u);
}

TEST_F(TargetsTest, DdeWithoutServersAndOnTheRecordingService) {
  CReport* report = MakeReport(MakeTable({"A", "B", "C"}, {{"say \"hi\"", "x", "=1+1"}}));
  CDdeTarget dde;
  {
    // The platform has no DDE.
    auto previous = pm::platform::InstallService(std::make_shared<pm::platform::NoDde>());
    Box().Answer(IDOK);
    print::CPrintJob job(report, nullptr);
    ASSERT_TRUE(job.CreateDeviceObjects());
    ASSERT_TRUE(job.LayoutPages(kPresentTabular));
    job.SetExportTarget(&dde);
    // The opening event is sent by hand with the job as its argument. With no server to connect
    // to, the target must answer it with KWBR_CANCELLED and show one message.
    EXPECT_EQ(
        dde.SendEvent(1, reinterpret_cast<LONG_PTR>(&job), 0, reinterpret_cast<LONG_PTR>("t")),
        KWBR_CANCELLED);
    ASSERT_EQ(Box().Calls().size(), 1u);
    EXPECT_EQ(Box().Calls()[0].text, "No DDE Servers Found.");
    EXPECT_EQ(Box().Calls()[0].caption, "Data Browser");
    pm::platform::InstallService(previous);
  }
  // The same target object serves both passes, so it must pick up the server it finds on each run.
  // Each pass offers a single server, which decides the command language that is recorded.
  for (const char* service : {"WinWord", "Excel"}) {
    auto recorder = std::make_shared<pm::platform::ScriptedDde>();
    pm::platform::ScriptedDde::Server server;
    server.service = service;
    server.topics = {"System"};
    recorder->AddServer(server);
    auto previous = pm::platform::InstallService(recorder);
    ASSERT_EQ(Run(dde, report), KWBR_OK);
    const std::vector<std::string> commands = recorder->Commands();
    const auto has = [&](const std::string& c) {
      return std::find(commands.begin(), commands.end(), c) != commands.end();
    };
    if (std::string(service) == "WinWord") {
      EXPECT_TRUE(has("[TableInsertTable(.ConvertFrom=0,.NumColumns =3,.NumRows=2)]"));
      // Word's command builds a quote from its character code and joins the pieces, while Excel's
      // doubles the quote inside the string.
      EXPECT_TRUE(has("[Insert(\"say \"+Chr$(34)+\"hi\"+Chr$(34)+\"\")][NextCell]"));
    } else {
      EXPECT_TRUE(has("[Formula(\"say \"\"hi\"\"\")]"));
      // The apostrophe makes Excel keep the cell as text; without it the value would be entered as
      // a formula and show 2.
      EXPECT_TRUE(has("[Formula(\"'=1+1\")]"));
      EXPECT_EQ(commands.back(), "[Select(\"R[1]C[0]\")]");
      // After the third column the selection goes one row down and two columns left, back to the
      // first: -2 is one less than the number of columns, negated.
      EXPECT_TRUE(has("[Select(\"R[1]C[-2]\")]"));
    }
    EXPECT_EQ(recorder->OpenConversations(), 0);
    pm::platform::InstallService(previous);
  }
  // A 500-character cell: three inserts of 220, 220 and 60, then one NextCell.
  auto recorder = std::make_shared<pm::platform::ScriptedDde>();
  pm::platform::ScriptedDde::Server word;
  word.service = "WinWord";
  word.topics = {"System"};
  recorder->AddServer(word);
  auto previous = pm::platform::InstallService(recorder);
  ASSERT_EQ(recorder->Initialize(), 0u);
  auto list = recorder->ConnectList("WinWord", "System");
  ASSERT_FALSE(list.empty());
  const auto conversation = recorder->Connect("WinWord", "System");
  recorder->DisconnectList(list);
  {
    // The client is driven without a print job, so the test itself initialises the service and
    // opens the conversation. The block ends the client's life before the commands are read and
    // the service is replaced.
    CDdeWordClient client(conversation);
    client.WriteCell(std::string(500, 'c'));
  }
  const std::vector<std::string> commands = recorder->Commands();
  ASSERT_EQ(commands.size(), 4u);
  EXPECT_EQ(commands[0], "[Insert(\"" + std::string(220, 'c') + "\")]");
  EXPECT_EQ(commands[1], "[Insert(\"" + std::string(220, 'c') + "\")]");
  EXPECT_EQ(commands[2], "[Insert(\"" + std::string(60, 'c') + "\")]");
  // After a split cell NextCell is a command of its own, whereas the short cell in the Word pass
  // above sent it in the same string as its insert.
  EXPECT_EQ(commands[3], "[NextCell]");
  pm::platform::InstallService(previous);
}

TEST_F(TargetsTest, ResultSetFileAppendsAndNamesAndRefusesUnreadableFiles) {
  // A dot in a directory name does not count as an extension, so .brs is added here, while a file
  // name with an extension of its own is kept.
  EXPECT_EQ(CBrsFileTarget::WithExtension("/a.b/result"), "/a.b/result.brs");
  EXPECT_EQ(CBrsFileTarget::WithExtension("/a/result.dat"), "/a/result.dat");
  CBrsFileTarget brs;
  auto first = std::make_unique<COutputBrowseNode>(MakeReport(MakeTable({"N"}, {{"1"}})));
  auto second = std::make_unique<COutputBrowseNode>(MakeReport(MakeTable({"N"}, {{"2"}})));
  // Cancelled: the dialog closes, nothing is written.
  EXPECT_TRUE(brs.ExportDirect(first.get()));
  // Until now nextPath_ was empty, which the save dialog treats as cancelled. The new path has no
  // extension, so the file is expected under saved.brs.
  nextPath_ = (folder_ / "saved").string();
  EXPECT_TRUE(brs.ExportDirect(first.get()));
  EXPECT_TRUE(brs.ExportDirect(second.get()));
  const fs::path file = folder_ / "saved.brs";
  ASSERT_TRUE(fs::exists(file));
  HFILE in = _lopen(file.string().c_str(), OF_READ);
  HRTM table = 0;
  ASSERT_EQ(rtm_read(in, &table, 0, nullptr, nullptr) != 0, true);
  _lclose(in);
  EXPECT_STREQ(rtm_name(table), "Browser Result Set Export");
  ASSERT_EQ(rtm_get_nrows(table), 2u);
  // Column 4 holds the handle of the stored result table. Its first cell being 1 shows that the
  // second export was added after the first and did not replace it. The nested table is read
  // before the outer one is deleted.
  const HRTM older = rtm_row_val(4, rtm_nth_row(table, 0)).low;
  EXPECT_STREQ(rtm_row_val(0, rtm_nth_row(older, 0)).AsText(), "1");
  rtm_delete(table);
  // An unreadable file: message 6445, left as it was.
  const fs::path junk = folder_ / "junk.brs";
  std::ofstream(junk, std::ios::binary) << "not a table";
  nextPath_ = junk.string();
  Box().Answer(IDOK);
  Box().Answer(IDOK);
  EXPECT_FALSE(brs.ExportDirect(first.get()));
  EXPECT_EQ(Shown().back(), "Error reading import file " + junk.string());
  EXPECT_EQ(ReadFile(junk), "not a table");
}

// Run in a child whose files may not grow past 4 KB: each file export of a
// large result fails and leaves the old file whole, with no temporary file.
TEST_F(TargetsTest, DISABLED_ChildExportsPastItsFileLimit) {
  std::vector<std::string> values;
  std::vector<std::vector<const char*>> rows;
  // Each value has at least 14 characters, so 800 rows of two cells come to at least 22400 bytes,
  // far past the 4096 allowed. The values are completed before the next loop takes pointers to
  // them.
  for (int i = 0; i < 800; ++i) values.push_back("value number " + std::to_string(i));
  for (const auto& v : values) rows.push_back({v.c_str(), v.c_str()});
  CReport* report = MakeReport(MakeTable({"A", "B"}, rows));
  CCsvTarget csv;
  CHtmlTarget html;
  CFextelTarget fextel;
  for (CLocalExportTarget* target :
       std::initializer_list<CLocalExportTarget*>{&csv, &html, &fextel}) {
    // The path comes through the environment because this runs in a separate process. It relies on
    // the parent test having set the variable, since a std::string cannot be assigned a null
    // pointer.
    nextPath_ = getenv("EXPORT_FILE");
    target->SetToFile();
    print::CPrintJob job(report, nullptr);
    job.SetExportTarget(target);
    ASSERT_TRUE(job.CreateDeviceObjects());
    ASSERT_TRUE(job.LayoutPages(kPresentTabular));
    // The outcome is judged by the file's content after each target, so a target that damaged the
    // file is named in the failure.
    job.StartOutput(1);
    EXPECT_EQ(ReadFile(nextPath_), "old export") << target->Name();
  }
}

TEST_F(TargetsTest, WithTheDiskFullAnExistingFileStaysWhole) {
  const fs::path file = fs::path(pm::test::TempDir()) / "old.out";
  std::ofstream(file) << "old export";
  // Set before the child starts, so that the child inherits it.
  setenv("EXPORT_FILE", file.c_str(), 1);
  std::string output;
  const int status =
      pm::test::RunTestInChild("TargetsTest.DISABLED_ChildExportsPastItsFileLimit", 4096, &output);
  // Status 0 means the child's own checks passed for the three targets; otherwise its output
  // explains the failure.
  EXPECT_EQ(status, 0) << output;
  EXPECT_EQ(ReadFile(file), "old export");
  // The iterator does not descend into subdirectories. The old file lies directly in the temporary
  // directory, so a temporary file left beside it would be seen.
  for (const auto& entry : fs::directory_iterator(pm::test::TempDir()))
    EXPECT_EQ(entry.path().filename().string().find(".new"), std::string::npos)
        << "no temporary file is left";
  unsetenv("EXPORT_FILE");
}

}  // namespace
}  // namespace export_test
