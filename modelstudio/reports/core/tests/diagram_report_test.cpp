// The diagram report and the model report on small models made by the
// library's own functions: the dialogs' logic over scripted controls of
// templates 476 and 430 (tick order, reopening, Preview, Print and Report
// through the output calls), the rows of every kind of box on IDEF0, DFD
// and IDEF3 diagrams, the values of links, numbers and names, appending
// to the report file after the asterisk separator, and the model's
// header fields with their dates.
#include "modelstudio/reports/core/diagram_report.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "modelstudio/reports/core/model_report.h"
#include "modelstudio/reports/core/report_calls.h"
#include "modelstudio/reports/core/report_definitions.h"
#include "modelstudio/reports/core/report_engine.h"
#include "modelstudio/reports/core/report_output.h"
#include "modelstudio/reports/core/tests/kept_previews.h"
#include "modelstudio/reports/core/tests/scripted_controls.h"
#include "modelstudio/shell/core/tests/model_fixture.h"
#include "platform/core/services.h"
#include "platform/core/testing/test_env.h"
#include "platform/gdi/wingdi.h"
#include "procdata/core/intl.h"
#include "procdata/core/objects.h"
#include "procdata/core/text_output.h"
#include "procdata/geometry/startup.h"

namespace {

using namespace pm::reports;
namespace fs = std::filesystem;

char* Dup(const char* text) { return text ? pm::procdata::DupText(text) : nullptr; }
std::string Take(char* text) {
  std::string s = text ? text : "(null)";
  farzfree(text);
  return s;
}

// What the output calls saw.
struct Outputs {
  static inline std::vector<std::string> printed;
  static inline std::vector<std::string> previews;
  static inline std::string chosen;
  static inline std::vector<std::string> folders;
};

// The report windows: a printer (none while noPrinter), printing that
// keeps each text, a save dialog that keeps each folder and answers
// Outputs::chosen, previews kept, and wrapping that marks the print text
// full while bufferFull.
class OutputWindows final : public pm::test::KeptPreviews {
 public:
  OutputWindows() : KeptPreviews(Outputs::previews) {}
  bool noPrinter = false;
  bool bufferFull = false;
  HDC printerContext() override { return noPrinter ? nullptr : CreateCompatibleDC(nullptr); }
  int printString(int, int*, HWND, int) override {
    Outputs::printed.emplace_back(gfp_printbase ? std::string(gfp_printbase, g_pridx) : "");
    return 0;
  }
  bool chooseSaveFile(const char*, const char*, const char*, const std::string& folder, HWND,
                      std::string* path) override {
    Outputs::folders.push_back(folder);
    if (Outputs::chosen.empty()) return false;
    *path = Outputs::chosen;
    return true;
  }
  void wrapString(const char* text, int indent) override {
    KeptPreviews::wrapString(text, indent);
    if (bufferFull) g_catmaxflg = 1;  // the buffer could not grow
  }
};

class ReportTest : public pm::test::ShellModelTest {
 protected:
  ReportTest() : boxes_(std::make_shared<pm::platform::ScriptedMessageBox>()) {
    Outputs::printed.clear();
    Outputs::previews.clear();
    Outputs::folders.clear();
    Outputs::chosen.clear();
    ResetDiagramReport();
    ResetModelReport();
    ResetReportFileChoice();
    SetReportWindowHost(&windows_);
    g_keepcolhdrs = 1;
  }
  ~ReportTest() override {
    ResetDiagramReport();
    ResetModelReport();
    SetReportWindowHost(nullptr);
  }

  int Arrow(sModel* m, const char* name) {
    const int i = new_icom(m);
    m->icoms[i].name = Dup(name);
    return i;
  }
  // A page arrow of diagram d for arrow icom.
  void Net(sModel* m, int d, int icom, BYTE labflags = 0) {
    const int n = new_net(&m->dgrs[d]);
    m->dgrs[d].page->nets[n].icom = icom;
    m->dgrs[d].page->nets[n].labflags = labflags;
    m->dgrs[d].page->nets[n].inuse = 1;
  }
  // Ticks a box of the scripted dialog as the user does.
  static void Tick(pm::test::ScriptedControls& d, int id, bool on, bool model = false) {
    d.SetCheck(id, on);
    if (model) {
      ModelReportCommand(d, id);
    } else {
      DiagramReportCommand(d, id);
    }
  }
  static std::string Preview(pm::test::ScriptedControls& d, int button, bool model = false) {
    const size_t before = Outputs::previews.size();
    model ? ModelReportCommand(d, button) : DiagramReportCommand(d, button);
    return Outputs::previews.size() > before ? Outputs::previews.back() : std::string("(none)");
  }

  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> boxes_;
  OutputWindows windows_;
};

TEST_F(ReportTest, TickOrderGivesTheColumnsAndSurvivesReopening) {
  sModel* m = NewModel();
  const int top = TopActivity(m, "Plan the work");
  m->acts[top].defn = Dup("Decide what gets done");
  const int a = Arrow(m, "Orders");
  Net(m, 0, a);
  MakeCurrent(m, 0);
  pm::test::ScriptedControls d;
  DiagramReportInit(d);
  EXPECT_FALSE(d.IsEnabled(kDgrPreview));
  Tick(d, 12100, true);  // Activity Name
  Tick(d, 626, true);    // Link Name
  Tick(d, 12101, true);  // Activity Definition
  EXPECT_EQ(d.texts[851 + 0], "1");
  EXPECT_EQ(d.texts[851 + 12], "2");
  EXPECT_EQ(d.texts[851 + 1], "3");
  EXPECT_TRUE(d.IsEnabled(kDgrPreview));
  std::string text = Preview(d, kDgrPreview);
  EXPECT_NE(text.find("\r\nActivity Name: Plan the work\r\nActivity Definition: Decide what gets "
                      "done\r\n\r\nLink Name: Orders\r\n"),
            std::string::npos)
      << text;
  Tick(d, 626, false);
  EXPECT_EQ(d.texts[851 + 1], "2");
  EXPECT_EQ(d.texts[851 + 12], "");
  DiagramReportCommand(d, IDCANCEL);
  EXPECT_EQ(d.ended, IDCANCEL);
  // Reopened: the ticks and numbers are back.
  pm::test::ScriptedControls again;
  DiagramReportInit(again);
  EXPECT_TRUE(again.checked[12100]);
  EXPECT_TRUE(again.checked[12101]);
  EXPECT_FALSE(again.checked[626]);
  EXPECT_EQ(again.texts[851 + 1], "2");
  // A restart forgets them.
  ResetDiagramReport();
  pm::test::ScriptedControls fresh;
  DiagramReportInit(fresh);
  EXPECT_FALSE(fresh.checked[12100]);
  EXPECT_EQ(fresh.texts[851], "");
}

TEST_F(ReportTest, DataFlowDiagramRowsOfStoresAndExternals) {
  sModel* m = NewModel(kMethDfd);
  m->dgrs[0].meth = kMethDfd;
  const int act = Rec(m, "Take order");
  Box(m, 0, act);
  const int store = Rec(m, "Customers", 4, 4, -1, 3);
  const int copy = Rec(m, nullptr, 4, 4, store, 3);
  Box(m, 0, store, false);
  Box(m, 0, copy, false);
  const int ext = Rec(m, "Bank", 5, 4, -1, 3);
  Box(m, 0, ext, false);
  const int ref = Rec(m, "Stock", 6, 4, -1, -1);
  Box(m, 0, ref, false);
  // Label flags 0x08 and 0x04: on this page without lanes a label placed by
  // hand and a squiggle; on a page with lanes a lane line and its picture.
  const int lane = Arrow(m, "Lane line");
  Net(m, 0, lane, 0x08 | 0x10 | 0x01);
  const int squiggled = Arrow(m, "Squiggled");
  Net(m, 0, squiggled, 0x04 | 0x01);
  const int unnamed = Arrow(m, nullptr);
  Net(m, 0, unnamed);
  Net(m, 0, unnamed);  // a second segment of the same arrow
  MakeCurrent(m, 0);
  pm::test::ScriptedControls d;
  DiagramReportInit(d);
  for (int id : {12148, 12157, 12159, 12169, 626}) Tick(d, id, true);
  std::string text = Preview(d, kDgrPreview);
  auto count = [&](const std::string& s) {
    size_t n = 0;
    for (size_t p = text.find(s); p != std::string::npos; p = text.find(s, p + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("Data Store Name: Customers"), 1u) << text;
  EXPECT_NE(text.find("Data Store Number: 3"), std::string::npos);
  EXPECT_EQ(count("External Name: "), 2u) << text;  // kinds 5 and 6 both
  EXPECT_EQ(count("Link Name: Unnamed"), 1u) << text;
  EXPECT_EQ(count("Link Name: Lane line"), 1u) << "no lanes: a label placed by hand";
  EXPECT_EQ(count("Link Name: Squiggled"), 1u) << text;
  // With lanes on the page the dialog's report leaves out the lane lines.
  m->dgrs[0].page->lanes_by_udf = 2;
  text = Preview(d, kDgrPreview);
  EXPECT_EQ(text.find("Lane line"), std::string::npos) << text;
  EXPECT_EQ(text.find("Squiggled"), std::string::npos) << text;
  EXPECT_EQ(count("Link Name: Unnamed"), 1u) << text;
  m->dgrs[0].page->lanes_by_udf = 0;
  // Lettered numbers; a store without a number shows two blanks (no line
  // in the labeled layout, the value is blank). Each prefix has its own
  // option, as on the page.
  m->showactnums |= 0x10;
  EXPECT_EQ(Take(get_data_store_report_value(store, 12157)), "3");
  EXPECT_EQ(Take(get_external_report_value(ext, 12169)), "E3");
  m->showactnums |= 0x08;
  EXPECT_EQ(Take(get_data_store_report_value(store, 12157)), "D3");
  m->acts[store].num = -1;
  EXPECT_EQ(Take(get_data_store_report_value(copy, 12157)), "  ");
  // print_diagram_report does not leave out the swim-lane line.
  g_dgrrptopts = g_rptopts;
  const fs::path file = pm::test::TempDir() / "d.xvd";
  Outputs::chosen = file.string();
  print_diagram_report(m, 0, 1, 1);
  print_diagram_report(m, 0, 1, 0);
  const std::string written = pm::test::ReadFile(file);
  EXPECT_EQ(written.find("Report for Diagram: "), 0u) << written;
  const size_t sep = written.find(
      "\r\n\r\n\r\n*************************************************\r\n\r\nReport for Diagram: ");
  EXPECT_NE(sep, std::string::npos) << written;
  EXPECT_NE(written.find("Link Name: Lane line"), std::string::npos);
}

TEST_F(ReportTest, Idef3JunctionsAndReferentsIdef0OnlyActivitiesAndLinks) {
  sModel* m = NewModel(kMethIdef3);
  m->dgrs[0].meth = kMethIdef3;
  const int uob = Rec(m, "Check stock");
  Box(m, 0, uob);
  const int j = Rec(m, "Split", 7, 5, -1, 4);
  Box(m, 0, j, false);
  const int ref = Rec(m, "Rules", 6, 4, -1, -1);
  Box(m, 0, ref, false);
  const int ext = Rec(m, "Carrier", 5, 4, -1, 2);
  Box(m, 0, ext, false);
  MakeCurrent(m, 0);
  pm::test::ScriptedControls d;
  DiagramReportInit(d);
  for (int id : {12100, 12124, 12129, 12134, 12136, 12159}) Tick(d, id, true);
  std::string text = Preview(d, kDgrPreview);
  EXPECT_NE(
      text.find("Junction Name: Split\r\nObject Type: Asynchronous AND\r\nJunction Number: 4"),
      std::string::npos)
      << text;
  EXPECT_NE(text.find("Referent Name: Rules"), std::string::npos);
  EXPECT_NE(text.find("Referent Name: Carrier"), std::string::npos);
  EXPECT_EQ(text.find("External Name"), std::string::npos);
  // The same boxes on an IDEF0 diagram give activity rows only.
  m->dgrs[0].meth = kMethIdef0;
  text = Preview(d, kDgrPreview);
  EXPECT_NE(text.find("Activity Name: Check stock"), std::string::npos);
  EXPECT_EQ(text.find("Split"), std::string::npos) << text;
  EXPECT_EQ(text.find("Rules"), std::string::npos);
  // An activity whose ticked values are all empty gives no row: nothing
  // to report.
  for (int id : {12100, 12124, 12129, 12134, 12136, 12159}) Tick(d, id, false);
  Tick(d, 12102, true);  // Activity Source: none set
  EXPECT_EQ(Preview(d, kDgrPreview), "(none)");
  EXPECT_EQ(boxes_->Calls().back().text, "Nothing to report.");
  DiagramReportCommand(d, kDgrPrint);
  EXPECT_EQ(boxes_->Calls().back().text, "Nothing to print.");
}

TEST_F(ReportTest, ReportButtonWritesTheChosenFileAndRemembersItsFolder) {
  sModel* m = NewModel();
  TopActivity(m, "Ship");
  MakeCurrent(m, 0);
  pm::test::ScriptedControls d;
  DiagramReportInit(d);
  Tick(d, 12100, true);
  fs::create_directories(pm::test::TempDir() / "first");
  fs::create_directories(pm::test::TempDir() / "second");
  Outputs::chosen = (pm::test::TempDir() / "first" / "a.xvd").string();
  DiagramReportCommand(d, kDgrReport);
  EXPECT_NE(pm::test::ReadFile(Outputs::chosen).find("Activity Name: Ship\r\n"), std::string::npos);
  EXPECT_EQ(GetDefaultSectProfileString("reportpath", ""),
            (pm::test::TempDir() / "first").string());
  Outputs::chosen = (pm::test::TempDir() / "second" / "b.xvd").string();
  DiagramReportCommand(d, kDgrReport);
  ASSERT_EQ(Outputs::folders.size(), 2u);
  EXPECT_EQ(Outputs::folders[1], (pm::test::TempDir() / "first").string());
  EXPECT_EQ(GetDefaultSectProfileString("reportpath", ""),
            (pm::test::TempDir() / "second").string());
  // Print sends the labeled text with the diagram heading.
  DiagramReportCommand(d, kDgrPrint);
  ASSERT_EQ(Outputs::printed.size(), 1u);
  EXPECT_EQ(Outputs::printed[0].find("Report for Diagram: "), 0u);
}

TEST_F(ReportTest, ModelReportFieldsDatesAndOrder) {
  sModel* m = NewModel();
  TopActivity(m);
  farzfree(m->name);
  m->name = Dup("Order handling");
  m->author = Dup("Kim");
  m->defnote = Dup("   ");
  m->timeframe = 0;
  m->userrevised = uDate{0, 0, 0};
  m->revised = uDate{2024, 3, 5};
  MakeCurrent(m, 0);
  char* tf = get_model_report_value(m, 603);
  EXPECT_STREQ(tf, " (AS-IS)");
  farzfree(tf);
  pm::test::ScriptedControls d;
  ModelReportInit(d);
  EXPECT_EQ(d.texts[kModelNameStatic], "Order handling");
  for (int id : {607, 599, 600, 609}) Tick(d, id, true, true);
  EXPECT_EQ(d.texts[851 + 8], "1");
  EXPECT_EQ(d.texts[851 + 0], "2");
  const std::string text = Preview(d, kMdlPreview, true);
  char* date = sht_date_str(2024, 3, 5, 0);
  const std::string expected =
      "\r\nAuthor Name: Kim\r\nModel Name: Order handling\r\nUser Last Revision Date: " +
      std::string(date) + "\r\n";
  farzfree(date);
  EXPECT_EQ(text, expected);
  // Neither date set: the field is left out.
  m->revised = uDate{0, 0, 0};
  EXPECT_EQ(Preview(d, kMdlPreview, true).find("Revision"), std::string::npos);
  m->timeframe = 1;
  tf = get_model_report_value(m, 603);
  EXPECT_STREQ(tf, " (TO-BE)");
  farzfree(tf);
  ModelReportCommand(d, IDOK);
  pm::test::ScriptedControls again;
  ModelReportInit(again);
  EXPECT_TRUE(again.checked[607]);
  EXPECT_EQ(again.texts[851 + 8], "1");
}

TEST_F(ReportTest, PrintAnswersAndTruncation) {
  sModel* m = NewModel();
  TopActivity(m, "Ship");
  MakeCurrent(m, 0);
  sRptOpts* o = rptopt_new(0);
  rptopt_set_choice(o, 12100, 1, kGroupActivity, 0);
  // A table of empty slots still prints its header.
  rptopt_set_format(o, kRptComma);
  sRptTable* t = rpt_new_table();
  rpt_add_column(t, kRptOwnedText, Dup("Activity Name"), 24, nullptr, ' ', 9);
  rpt_add_row(t);
  rpt_delete_row(t, 0);
  rpt_print(o, t, 0, nullptr, 1);
  ASSERT_EQ(Outputs::printed.size(), 1u);
  EXPECT_EQ(Outputs::printed[0], "Activity Name\r\n");
  // A fixed-column file without a report printer: only 10490.
  windows_.noPrinter = true;
  rptopt_set_format(o, kRptFixedColumn);
  const fs::path file = pm::test::TempDir() / "f.txt";
  const size_t shown = boxes_->Calls().size();
  t = BuildDiagramReportTable(m, 0, o, true);
  rpt_write_file(nullptr, o, t, file.string().c_str(), 0, 0);
  ASSERT_EQ(boxes_->Calls().size(), shown + 1);
  EXPECT_EQ(boxes_->Calls().back().text, "Unable to get printer DC for report.");
  EXPECT_FALSE(fs::exists(file));
  // The print text ran full: No to 10488 prints nothing and shows 10486.
  windows_.noPrinter = false;
  windows_.bufferFull = true;
  rptopt_set_format(o, kRptLabeled);
  boxes_->Answer(IDNO);
  rpt_print(o, BuildDiagramReportTable(m, 0, o, true), 0, nullptr, 1);
  EXPECT_TRUE(Outputs::printed.size() == 1u);
  ASSERT_GE(boxes_->Calls().size(), 2u);
  EXPECT_EQ(
      boxes_->Calls()[boxes_->Calls().size() - 2].text.rfind("Report is too long for buffer", 0),
      0u);
  EXPECT_EQ(boxes_->Calls().back().text, "Nothing to print.");
  // Yes prints the truncated text.
  boxes_->Answer(IDYES);
  rpt_print(o, BuildDiagramReportTable(m, 0, o, true), 0, nullptr, 1);
  EXPECT_EQ(Outputs::printed.size(), 2u);
  rptopt_free(o);
}

}  // namespace
