// The DDE output on a recording double of the DDE client service with
// scripted servers: the chooser and the start of a server, the commands of
// each kind for tables and cells, refusals, and the platform's own service,
// which has no DDE.
#include "modelstudio/reports/core/dde/dde_output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modelstudio/reports/core/dde/choices.h"
#include "modelstudio/reports/core/dde/running_version.h"
#include "modelstudio/reports/core/report_calls.h"
#include "modelstudio/reports/core/report_engine.h"
#include "modelstudio/shell/core/tests/model_fixture.h"
#include "platform/core/dde.h"
#include "platform/core/services.h"
#include "procdata/core/globals.h"
#include "procdata/core/model_create.h"

namespace {

using pm::platform::ScriptedDde;

// The chooser double keeps the last request and the number of calls here; g_pick is the entry it
// selects next. The fixture resets all three for each test.
sChoices g_request;
int g_choices = 0;
LONG g_pick = 0;
// Stands in for the user. An index outside the entries, such as -1, acts as a cancel and answers
// the request's own cancel value.
LONG Pick(HWND, const sChoices& r) {
  g_request = r;
  ++g_choices;
  if (g_pick < 0 || g_pick >= static_cast<LONG>(r.entries.size())) return r.cancel;
  return r.entries[static_cast<size_t>(g_pick)].value;
}

// Builds a report table with the titles H0, H1 and so on. Titles and cells are heap copies because
// the columns are added as owned text. The caller hands the table on to Send, which frees it.
sRptTable* Table(int columns, std::initializer_list<std::vector<const char*>> rows) {
  sRptTable* t = rpt_new_table();
  for (int c = 0; c < columns; ++c) {
    const std::string title = "H" + std::to_string(c);
    rpt_add_column(t, kRptOwnedText, pm::procdata::DupText(title.c_str()), 10, nullptr, ' ', 9);
  }
  for (const auto& cells : rows) {
    sRptRow* row = rpt_add_row(t);
    for (size_t c = 0; c < cells.size(); ++c)
      rpt_set_cell(row, static_cast<int>(c), RptText(pm::procdata::DupText(cells[c])));
  }
  return t;
}

// Installs the scripted DDE service and message boxes for each test, so the tests can read back
// the commands sent and the boxes shown.
class DdeOutputTest : public pm::test::ShellModelTest {
 protected:
  DdeOutputTest()
      : dde_(std::make_shared<ScriptedDde>()),
        boxes_(std::make_shared<pm::platform::ScriptedMessageBox>()) {
    pm::reports::InstallDdeOutput();
    // The server table is loaded by hand here, since the chooser, the names and the start of a
    // server all depend on it.
    dde_load_servers();
    SetChoicesDialog(&Pick);
    g_choices = 0;
    g_pick = 0;
    g_request = {};
  }
  ~DdeOutputTest() override {
    SetChoicesDialog(nullptr);
    pm::reports::SetReportDdeHost(nullptr);
    // Frees the server table and clears the user count, but not g_ddecount. Tests that look at the
    // count therefore compare it with an earlier value.
    pm::reports::ResetDdeOutput();
  }
  // Runs the table through the report output's DDE mode.
  int Send(sRptTable* t) {
    // The output takes its columns as a list of indexes ended by -1; for two columns that is 0, 1,
    // -1.
    std::vector<int> list;
    for (int c = 0; c < t->ncolumns; ++c) list.push_back(c);
    list.push_back(-1);
    const int result =
        rpt_output_delimited(t, list.data(), nullptr, nullptr, 0, kRptModeDde, nullptr, 0);
    rpt_free_table(t);
    return result;
  }
  // A connected record of a running server of that kind on a topic (the
  // spreadsheet lists its topics behind its "System" entry).
  sDdeConv* Connected(const std::string& service, const std::string& topic) {
    // For the spreadsheet, entry 0 is the new document and entry 1 the wanted topic, hence the
    // different pick. The caller has to close the returned record.
    const bool sheet = service == "Excel";
    dde_->AddServer({service, {topic}, {{"Topics", topic}}, "", true, {}});
    g_pick = sheet ? 1 : 0;
    sDdeConv* r = dde_open();
    EXPECT_NE(r, nullptr);
    EXPECT_EQ(dde_connect(r, nullptr), 1);
    return r;
  }
  std::vector<std::string> Commands() const { return dde_->Commands(); }
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const auto& c : boxes_->Calls()) out.push_back(c.caption + ": " + c.text);
    return out;
  }
  pm::platform::ScopedService<ScriptedDde> dde_;
  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> boxes_;
};

TEST_F(DdeOutputTest, WithoutServersTheChooserOffersTheFiveAndStartsTheChosenOne) {
  struct Case {
    int pick;
    std::string service, program, topic;
  } cases[] = {{0, "WinWord", "winword.exe", "System"},
               {1, "Excel", "EXCEL.EXE", "System"},
               {2, "AmiPro", "AMIPRO.EXE", "System"},
               {3, "WordPerfect", "WPWIN.EXE", "Commands"},
               {4, "WPWin60_Macros", "WPWIN60.EXE", "Commands"}};
  for (const Case& c : cases) {
    // A fresh service for each case keeps the recorded calls apart, so exactly one start can be
    // expected below.
    pm::platform::ScopedService<ScriptedDde> dde(std::make_shared<ScriptedDde>());
    // The server is known but not running. The search then finds nothing, which brings up the list
    // of servers to start.
    dde->AddServer({c.service, {"System", "Commands"}, {}, c.program, false, {}});
    g_pick = c.pick;
    sDdeConv* r = dde_open();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(dde_connect(r, nullptr), 1) << c.service;
    EXPECT_EQ(g_request.prompt,
              "Unable to establish connection to a\nsupported server.  Would you like to\n"
              "start one of the following servers:\n");
    EXPECT_EQ(g_request.label, "DDE Servers");
    EXPECT_EQ(g_request.cancel, -1);
    std::vector<std::string> labels;
    for (const auto& e : g_request.entries) labels.push_back(e.text);
    EXPECT_EQ(labels, (std::vector<std::string>{"MS Word", "Excel", "Ami Pro", "WordPerfect",
                                                "WordPerfect 6.0"}));
    std::vector<std::string> started;
    std::string connected;
    for (const auto& call : dde->Calls()) {
      // The number behind the slash is the show argument, 2 for minimized.
      if (call.op == "StartServer") started.push_back(call.text + "/" + std::to_string(call.show));
      if (call.op == "Connect") connected = call.service + "|" + call.topic;
    }
    // The first attempt with the table's executable succeeds, so neither the registry nor the
    // profile is tried.
    EXPECT_EQ(started, std::vector<std::string>{c.program + "/2"});
    EXPECT_EQ(connected, c.service + "|" + c.topic);
    EXPECT_EQ(r->kind, c.pick);
    EXPECT_EQ(r->start, 1);
    dde_close(r);
    // This was the one open record, so closing it ends the conversation and shuts the client down
    // too.
    EXPECT_EQ(dde->OpenConversations(), 0);
    EXPECT_FALSE(dde->Initialized());
  }
  // Cancelled: nothing connects and nothing is said.
  g_pick = -1;
  // The record is closed even though the connection was cancelled, as dde_open has already counted
  // it as a user.
  sDdeConv* r = dde_open();
  EXPECT_EQ(dde_connect(r, nullptr), 0);
  dde_close(r);
  EXPECT_TRUE(Texts().empty());
}

TEST_F(DdeOutputTest, RunningServersAreOfferedWithTheirTopics) {
  // The topic text contains the system topic and ends in a tab. Neither may show up as an extra
  // entry below.
  dde_->AddServer({"Excel",
                   {"System"},
                   {{"Topics", "System\t[Book1.xls]Sheet1\t"}},
                   "",
                   true,
                   {"[Book1.xls]Sheet1"}});
  dde_->AddServer({"WinWord", {"System", "C:\\Docs\\Plan.doc"}, {}, "", true, {}});
  g_pick = 3;  // Excel - [Book1.xls]Sheet1
  sDdeConv* r = dde_open();
  ASSERT_EQ(dde_connect(r, nullptr), 1);
  std::vector<std::string> labels;
  for (const auto& e : g_request.entries) labels.push_back(e.text);
  // The entries follow the order of the server kinds and not the order in which the servers were
  // added, which is why the word processor comes first and the sheet is entry 3.
  EXPECT_EQ(labels, (std::vector<std::string>{"MS Word - New", "MS Word - C:\\Docs\\Plan.doc",
                                              "Excel - New", "Excel - [Book1.xls]Sheet1"}));
  EXPECT_EQ(g_request.prompt.substr(0, 35), "Establishing DDE server connection:");
  ASSERT_EQ(dde_begin_table(r, 3, 4), 1);
  // The topic is taken apart: the workbook is activated first, then its sheet is selected, and the
  // print titles come last.
  EXPECT_EQ(Commands(),
            (std::vector<std::string>{"[ACTIVATE(\"Book1.xls\")]", "[WORKBOOK.SELECT(\"Sheet1\")]",
                                      "[SET.PRINT.TITLES(\"R[0]\",\"\")]"}));
  EXPECT_EQ(r->version, 0);  // no running program's version is known here
  EXPECT_EQ(r->newDocument, 0);
  dde_close(r);

  // Replaces the service for the rest of the test. The first record is closed before this, so its
  // conversation ends on the service that opened it.
  pm::platform::ScopedService<ScriptedDde> again(std::make_shared<ScriptedDde>());
  again->AddServer({"WinWord", {"C:\\Docs\\Plan.doc"}, {}, "", true, {}});
  g_pick = 0;
  r = dde_open();
  ASSERT_EQ(dde_connect(r, nullptr), 1);
  ASSERT_EQ(dde_begin_table(r, 2, 3), 1);
  const std::vector<std::string> word = again->Commands();
  ASSERT_EQ(word.size(), 2u);
  EXPECT_EQ(word[0], "[Activate(\"Plan.doc\")]");
  // Three rows were asked for, yet the table is created with one, because the row count is not
  // passed on for this kind.
  EXPECT_EQ(word[1],
            "[TableInsertTable(.ConvertFrom=\"\",.NumColumns =\"2\",.NumRows=\"1\","
            ".InitialColWidth=\"Auto\")]");
  dde_close(r);
}

TEST_F(DdeOutputTest, WordCellsEscapeQuotesAndLineFeeds) {
  sDdeConv* r = Connected("WinWord", "Doc1");
  ASSERT_EQ(dde_begin_table(r, 2, 2), 1);
  // Remembers how many commands the table set-up took, so that the comparison covers the cells
  // alone.
  const size_t begun = Commands().size();
  // An empty first cell has neither a move nor a text, so an empty command is expected for it.
  EXPECT_EQ(dde_send_cell(r, "", 1), 1);
  EXPECT_EQ(dde_send_cell(r, "say \"hi\"", 1), 1);
  // The line feed in the middle becomes a paragraph, while the line ends behind "two" are dropped
  // before sending.
  EXPECT_EQ(dde_send_cell(r, "one\ntwo\r\n\n", 0), 1);
  const std::vector<std::string> all = Commands();
  EXPECT_EQ(
      std::vector<std::string>(all.begin() + static_cast<long>(begun), all.end()),
      (std::vector<std::string>{"", "[NextCell][Insert(\"say \"+Chr$(34)+\"hi\"+Chr$(34)+\"\")]",
                                "[NextCell][Insert(\"one\")][InsertPara][Insert(\"two\")]"}));
  dde_end_table(r);
  // The table has version 6 from dde_begin_table, so the longer list of closing commands is used
  // and this is its last.
  EXPECT_EQ(Commands().back(), "[LineDown(1)]");
  dde_close(r);
}

TEST_F(DdeOutputTest, SpreadsheetCellsMoveCutAndNeverStartAFormula) {
  sDdeConv* r = Connected("Excel", "[B.xls]S");
  ASSERT_EQ(dde_begin_table(r, 3, 4), 1);
  const size_t begun = Commands().size();
  // Six cells fill two rows of three. The empty second cell sends its move and no formula, and the
  // fourth begins a row, so it moves one down and two left.
  for (const char* text : {"a", "", "=SUM(A1)", "+1", "x@y \"q\"\tz", "-2"})
    EXPECT_EQ(dde_send_cell(r, text, 0), 1);
  const std::vector<std::string> all = Commands();
  EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(begun), all.end()),
            (std::vector<std::string>{
                "[FORMULA(\"a\")]", "[SELECT(\"RC[1]\")]", "[SELECT(\"RC[1]\")]",
                "[FORMULA(\"'=SUM(A1)\")]", "[SELECT(\"R[1]C[-2]\")]", "[FORMULA(\"'+1\")]",
                "[SELECT(\"RC[1]\")]", "[FORMULA(\"x'@y \"\"q\"\"       z\")]",
                "[SELECT(\"RC[1]\")]", "[FORMULA(\"'-2\")]"}));

  // 300 characters: below version 8 cut to 239 and "..."; from 8 two commands.
  const std::string text(300, 't');
  // The version is set by hand because the probe answers -1 here and would leave it at 0.
  r->version = 7;
  dde_send_cell(r, text.c_str(), 1);
  // This cell is sent as a header, so the bold command follows the text and the formula is the
  // last but one.
  EXPECT_EQ(Commands()[Commands().size() - 2], "[FORMULA(\"" + std::string(239, 't') + "...\")]");
  EXPECT_EQ(Commands().back(), "[FORMAT.FONT(,,TRUE)]");
  r->version = 8;
  const size_t before = Commands().size();
  dde_send_cell(r, text.c_str(), 0);
  const std::vector<std::string> after = Commands();
  // The extra 1 skips the move to the cell and leaves only the formula commands.
  const std::vector<std::string> cut(after.begin() + static_cast<long>(before) + 1, after.end());
  ASSERT_EQ(cut.size(), 2u);
  // The opening has ten characters and a command is sent on reaching 253, so 243 fit into the
  // first and 57 remain.
  EXPECT_EQ(cut[0], "[FORMULA(\"" + std::string(243, 't') + "\")]");
  EXPECT_EQ(cut[1], "[FORMULA(\"" + std::string(57, 't') + "\")]");
  dde_close(r);
}

TEST_F(DdeOutputTest, TablesOfTheOtherKindsBeginWithTheirSizes) {
  // The topic "System" makes the third case a new document, which explains its additional first
  // command.
  struct Case {
    std::string service, topic;
    std::vector<std::string> commands;
  } cases[] = {
      {"WordPerfect", "Commands", {"TableCreate(Columns:3;Rows:4)"}},
      {"WPWin60_Macros", "Commands", {"TableCreate(Columns:3;Rows:4)"}},
      {"AmiPro", "System", {"[New(\"_default.sty\"  1 1024)]", "[Tables(1 1 3 4)]"}},
  };
  for (const Case& c : cases) {
    pm::platform::ScopedService<ScriptedDde> dde(std::make_shared<ScriptedDde>());
    dde->AddServer({c.service, {c.topic}, {}, "", true, {}});
    sDdeConv* r = dde_open();
    ASSERT_EQ(dde_connect(r, nullptr), 1);
    EXPECT_EQ(dde_begin_table(r, 3, 4), 1);
    EXPECT_EQ(dde->Commands(), c.commands) << c.service;
    dde_close(r);
  }
  // Two words on two lines, after the move of the cell.
  pm::platform::ScopedService<ScriptedDde> dde(std::make_shared<ScriptedDde>());
  dde->AddServer({"AmiPro", {"System"}, {}, "", true, {}});
  dde->AddServer({"WordPerfect", {"Commands"}, {}, "", true, {}});
  // Both servers run at once and are listed by kind, so entry 0 is kind 2 and entry 1 is kind 3.
  g_pick = 0;
  sDdeConv* ami = dde_open();
  ASSERT_EQ(dde_connect(ami, nullptr), 1);
  ASSERT_EQ(ami->kind, 2);
  // No table is begun here. With firstCell at 0 the cell is treated as a later one and starts with
  // a tab instead of the heading command.
  ami->firstCell = 0;
  dde_send_cell(ami, "one\ntwo", 0);
  g_pick = 1;
  sDdeConv* wp = dde_open();
  ASSERT_EQ(dde_connect(wp, nullptr), 1);
  wp->firstCell = 0;
  // Row 1 keeps the bold command of the title row out of the expected list.
  wp->row = 1;
  dde_send_cell(wp, "one\ntwo", 0);
  EXPECT_EQ(dde->Commands(),
            (std::vector<std::string>{"[Type(\"[Tab]\")]", "[Type(\"one[Enter]two\")]", "Tab()",
                                      "Type(Text:\"one\")HardReturn()Type(Text:\"two\")"}));
  dde_close(ami);
  dde_close(wp);
}

TEST_F(DdeOutputTest, AWholeTransferAndARefusedCell) {
  dde_->AddServer({"WordPerfect", {"Commands"}, {}, "", true, {}});
  // The table has one row of data, but two rows are announced because the titles take the first.
  // Bold is repeated for both titles, and the final tab comes from dde_end_table.
  EXPECT_EQ(Send(Table(2, {{"a", "b"}})), 0);
  EXPECT_EQ(Commands(),
            (std::vector<std::string>{"TableCreate(Columns:2;Rows:2)", "TableOptions(HeaderRows:1)",
                                      "FontBold(State:On!)", "Type(Text:\"H0\")", "Tab()",
                                      "FontBold(State:On!)", "Type(Text:\"H1\")", "Tab()",
                                      "Type(Text:\"a\")", "Tab()", "Type(Text:\"b\")", "Tab()"}));
  EXPECT_EQ(dde_->OpenConversations(), 0);
  const LONG counted = g_ddecount;
  // A lower bound, since the count goes on across the tests of one run and may already include
  // earlier commands.
  EXPECT_GE(counted, 12);

  // The cell number keeps counting; a refused cell ends the transfer.
  dde_->RefuseCommand(12 + 9);
  // Two boxes are expected, one for the refused command and one for the aborted transfer.
  boxes_->Answer(IDOK);
  boxes_->Answer(IDOK);
  Send(Table(2, {{"a", "b"}}));
  EXPECT_EQ(Texts(),
            (std::vector<std::string>{
                "DdeClientTransaction: Cell " + std::to_string(counted + 9) +
                    ": DDE Transaction Not Processed.\r\nServer Not Responding.\r\nTry tab "
                    "delimited format.\n\nType(Text:\"a\")",
                pm::platform::AppName() + ": DDE transfer aborted."}));
  // The refused command is recorded too, and nothing comes after it.
  EXPECT_EQ(Commands().size(), 12u + 9u);  // no finishing command
  EXPECT_EQ(dde_->OpenConversations(), 0);
}

TEST_F(DdeOutputTest, ThePlatformServiceHasNoDdeAndSaysSoOnce) {
  pm::platform::ScopedService<pm::platform::DdeService> none(
      std::make_shared<pm::platform::NoDde>());
  // The second run shows that the failed initialisation left no user behind: it tries again and
  // reports again, with one more box for each run.
  for (int run = 0; run < 2; ++run) {
    boxes_->Answer(IDOK);
    EXPECT_EQ(Send(Table(1, {{"a"}})), 0);
    ASSERT_EQ(boxes_->Calls().size(), static_cast<size_t>(run + 1));
    EXPECT_EQ(boxes_->Calls().back().caption, "DdeInitialize");
    // Compared from the colon on, because the number before it depends on the commands sent by
    // earlier tests.
    EXPECT_EQ(boxes_->Calls().back().text.substr(boxes_->Calls().back().text.find(':')),
              ": DDE DLL Not Initialized\n\n");
    EXPECT_EQ(g_ddeusers, 0);
  }
  // The transfer ends at dde_open, before a server could be chosen.
  EXPECT_EQ(g_choices, 0);
}

TEST_F(DdeOutputTest, ReplacingTextsAndTheVersionProbe) {
  // The text must be on the heap, as the replacement may reallocate it. Adjacent matches show that
  // the search goes on behind each inserted text.
  char* text = pm::procdata::DupText("a@b@@");
  text = str_replace_all(text, "'@", "@");
  EXPECT_STREQ(text, "a'@b'@'@");
  farzfree(text);
  EXPECT_EQ(path_drive_dir("C:\\Office\\winword.exe"), "C:\\Office\\");
  // The service name is matched without regard to case.
  EXPECT_EQ(dde_server_kind("wpwin60_macros"), 4);
  EXPECT_EQ(dde_server_name("Other"), "Unknown Server");
  EXPECT_EQ(dde_server_exe("Other"), nullptr);

  struct Case {
    const char* text;
    int major, minor;
  } cases[] = {{"8.0a", 8, 0}, {"8", 8, 0}, {" 12.5", 12, 5}, {"x", 0, 0}, {"-3.2", -3, 2}};
  for (const Case& c : cases) {
    // Starts from a value that no case expects, so a result that is not written would show. "x"
    // checks that a text without digits gives 0 for both.
    int major = -9;
    int minor = -9;
    parse_product_version(c.text, &major, &minor);
    EXPECT_EQ(major, c.major) << c.text;
    EXPECT_EQ(minor, c.minor) << c.text;
    EXPECT_EQ(leading_int(c.text), c.major);
  }
  EXPECT_EQ(find_running_version("EXCEL.EXE"), -1);
  EXPECT_EQ(find_running_version("modelstudio"), -1);
  // Starts from nonzero values to show that both are cleared when there is no version to report.
  int major = 5;
  int minor = 5;
  EXPECT_EQ(file_product_version("/bin/sh", &major, &minor), 0);
  EXPECT_EQ(major + minor, 0);
}

}  // namespace
