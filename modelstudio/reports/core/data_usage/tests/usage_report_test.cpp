// The Data Usage Report's logic over scripted controls of template 445:
// the first run's thirteen options and their order numbers, unticking and
// renumbering, dictionary mode, the definition text of a standard report,
// the three layouts of rows with equal keys, and the report of the rich
// sample model written to a file and compared with a hand-written one.
#include "modelstudio/reports/core/data_usage/usage_report.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "modelstudio/reports/core/data_usage/tests/usage_fixture.h"
#include "modelstudio/reports/core/report_calls.h"
#include "modelstudio/reports/core/report_definitions.h"
#include "modelstudio/reports/core/report_engine.h"
#include "modelstudio/reports/core/report_output.h"
#include "modelstudio/reports/core/tests/kept_previews.h"
#include "modelstudio/reports/core/tests/scripted_controls.h"
#include "platform/core/services.h"
#include "platform/core/testing/test_env.h"
#include "procdata/core/globals.h"
#include "procdata/core/model_free.h"
#include "procdata/core/model_open.h"
#include "samples/sample_model.h"

namespace {

using namespace pm::reports;
namespace fs = std::filesystem;

// The members are static so that tests can read them after the window host has filled them. The
// fixture empties `previews` and `chosen` before each test, while `extension` and `filter` keep
// the values of the last save dialog.
struct Seen {
  static inline std::vector<std::string> previews;
  static inline std::string chosen;
  static inline std::string extension, filter;
};

// Binary mode keeps line ends as they are, so comparing two results compares the files byte for
// byte. A file that cannot be opened reads as an empty string.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Previews kept; the save dialog keeps the extension and filter it was
// given and answers Seen::chosen.
class SeenWindows final : public pm::test::KeptPreviews {
 public:
  SeenWindows() : KeptPreviews(Seen::previews) {}
  bool chooseSaveFile(const char* ext, const char* filter, const char*, const std::string&, HWND,
                      std::string* path) override {
    Seen::extension = ext ? ext : "";
    Seen::filter = filter ? filter : "";
    // An empty `chosen` plays a cancelled dialog: `path` stays untouched, but the extension and
    // filter have already been recorded.
    if (Seen::chosen.empty()) return false;
    *path = Seen::chosen;
    return true;
  }
};

// Drives the report through UsageReportInit and UsageReportCommand over scripted controls. The
// report keeps its options, order counter and modes in globals, so both the constructor and the
// destructor reset them to keep one test from leaking into the next.
class UsageReportTest : public pm::test::UsageModelTest {
 protected:
  UsageReportTest() : boxes_(std::make_shared<pm::platform::ScriptedMessageBox>()) {
    ResetUsageReport();
    ResetReportFileChoice();
    Seen::previews.clear();
    Seen::chosen.clear();
    // The host is a member of this fixture, so the pointer is valid only while the fixture lives;
    // the destructor takes it back.
    SetReportWindowHost(&windows_);
    g_keepcolhdrs = 1;
    // Only notifications with code 0, a button click, reach the command handler; other codes are
    // dropped.
    d_.onCommand = [this](int id, int code) {
      if (code == 0) UsageReportCommand(d_, id);
    };
  }
  // This body runs before the members and the base class are destroyed, so the window host is
  // withdrawn while `windows_` still exists. The definitions are freed by their count, which is
  // why `g_rptcnt` is set to 0 only afterwards.
  ~UsageReportTest() override {
    rptdef_free_all(g_rptcnt);  // the standard reports of a dialog not closed
    g_rptcnt = 0;
    ResetUsageReport();
    SetReportWindowHost(nullptr);
  }
  // The command carries just the control's id, so the box must have its new state before the
  // command is sent.
  void Tick(int id, bool on) {
    d_.SetCheck(id, on);
    UsageReportCommand(d_, id);
  }
  // The number stands in a static control found by the option's slot, not by its order. Slot 1,
  // Arrow Name, shows "3" on the first run.
  std::string Number(int control) {
    return d_.texts[kFirstSequenceStatic + UsageOptionSlot(control)];
  }
  // The ids of the chosen columns in definition order; without a definition the result is empty.
  std::vector<int> Choices() const {
    std::vector<int> out;
    for (LONG i = 0; g_rptopts && i < g_rptopts->nchoices; ++i)
      out.push_back(static_cast<int>(g_rptopts->choices[i].id));
    return out;
  }
  // Only these boxes ticked, in this order.
  void Only(std::initializer_list<int> controls) {
    // Boxes are cleared through Tick, not directly, so that the handler takes each option out of
    // the definition too. The ticks that follow then count from 1 in the order of the arguments,
    // and an empty list leaves nothing chosen.
    for (const UsageOption& o : kUsageOptionTable)
      if (d_.IsChecked(o.control)) Tick(o.control, false);
    for (int c : controls) Tick(c, true);
  }
  // The report table's non-empty rows, each cell as its column shows it.
  static std::vector<std::vector<std::string>> Cells(sRptTable* t) {
    std::vector<std::vector<std::string>> out;
    for (LONG r = 0; t && r < t->nrows; ++r) {
      if (!t->rows[r]) continue;
      std::vector<std::string> row;
      for (int c = 0; c < t->ncolumns; ++c) {
        // rpt_cell_text hands over a string that is freed here once it is copied; a null text
        // counts as an empty cell.
        char* text = rpt_cell_text(t, c, rpt_get_cell(c, t->rows[r]), 0);
        row.emplace_back(text ? text : "");
        farzfree(text);
      }
      out.push_back(row);
    }
    return out;
  }

  pm::test::ScriptedControls d_;
  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> boxes_;
  SeenWindows windows_;
};

TEST_F(UsageReportTest, TheFirstRunTicksThirteenOptionsNumberedInOrder) {
  UsageReportInit(d_);
  const int order[13] = {616, 620, 632, 743, 747, 748, 749, 750, 746, 798, 799, 800, 801};
  for (int i = 0; i < 13; ++i) {
    EXPECT_TRUE(d_.IsChecked(order[i])) << order[i];
    EXPECT_EQ(Number(order[i]), std::to_string(i + 1)) << order[i];
  }
  EXPECT_EQ(Number(711), "");
  EXPECT_EQ(Number(710), "");
  EXPECT_FALSE(d_.IsChecked(711));
  EXPECT_EQ(Choices(), std::vector<int>(order, order + 13));
  EXPECT_EQ(g_usage_order_counter, 13);
  EXPECT_TRUE(d_.hidden[kUsageRepeating]) << "Repeating Group is never shown";
  EXPECT_TRUE(d_.IsEnabled(kUsagePreview));
  EXPECT_TRUE(d_.checked[667]) << "labeled";
  EXPECT_TRUE(d_.checked[kUsageHeader]);
  EXPECT_EQ(d_.texts[kUsageModelName], m_->name ? m_->name : "");
  // Closing keeps the definition for the next run.
  UsageReportCommand(d_, IDOK);
  EXPECT_EQ(d_.ended, IDOK);
  EXPECT_EQ(g_usage_report_definition, g_rptopts);
  // A fresh set of controls holds nothing from the first dialog, so the ticks and numbers checked
  // below can come only from the kept definition.
  pm::test::ScriptedControls again;
  again.onCommand = [&](int id, int code) {
    if (code == 0) UsageReportCommand(again, id);
  };
  UsageReportInit(again);
  EXPECT_EQ(again.texts[kFirstSequenceStatic + 1], "3") << "Arrow Name";
  EXPECT_TRUE(again.IsChecked(632));
}

TEST_F(UsageReportTest, UntickingOrderTwoOfFourRenumbersTheLaterOnes) {
  UsageReportInit(d_);
  Only({616, 632, 743, 747});
  ASSERT_EQ(g_usage_order_counter, 4);
  // Taking out number 2 closes the gap: 616 stays 1, 743 goes from 3 to 2, 747 from 4 to 3, and
  // the counter falls to 3.
  Tick(632, false);
  EXPECT_EQ(Number(616), "1");
  EXPECT_EQ(Number(632), "");
  EXPECT_EQ(Number(743), "2");
  EXPECT_EQ(Number(747), "3");
  EXPECT_EQ(g_usage_order_counter, 3);
  EXPECT_EQ(Choices(), (std::vector<int>{616, 743, 747}));
}

TEST_F(UsageReportTest, DictionaryReportLeavesTheFourEntityAndAttributeBoxes) {
  UsageReportInit(d_);
  // Given a text beforehand so that the clearing of the selection can be seen.
  d_.texts[kStandardReportsCombo] = "Mine";
  Tick(kUsageDictionary, true);
  EXPECT_EQ(g_dictionary_mode, 1);
  EXPECT_EQ(Choices(), (std::vector<int>{743, 711, 746, 710}));
  for (const UsageOption& o : kUsageOptionTable) {
    const bool kept = o.control == 743 || o.control == 711 || o.control == 746 || o.control == 710;
    EXPECT_EQ(d_.IsEnabled(o.control), kept) << o.control;
    EXPECT_EQ(d_.IsChecked(o.control), kept) << o.control;
  }
  EXPECT_EQ(Number(743), "1");
  EXPECT_EQ(Number(711), "2");
  EXPECT_EQ(Number(746), "3");
  EXPECT_EQ(Number(710), "4");
  EXPECT_EQ(d_.texts[kStandardReportsCombo], "") << "the list's selection is cleared";
  // The dictionary rows: every attribute with its entity, every entity
  // without attributes; an entity with attributes only through them.
  const int e = Ent("Order");
  Ent("Lone");
  Att("Number", e);
  m_->ents[e].defn = pm::procdata::DupText("What is ordered");
  // The entities and the attribute were added after the dialog was set up, so the row lists are
  // built again before the table is made.
  free_usage_rows();
  build_usage_rows();
  // In the dictionary list attributes come before entities without any, so Order's row precedes
  // Lone's. Lone standing first in the table therefore shows that the sort took place.
  sRptTable* t = generate_usage_report(d_);
  // Sorted by entity name, the first key.
  EXPECT_EQ(Cells(t), (std::vector<std::vector<std::string>>{
                          {"Lone", "", "", ""}, {"Order", "What is ordered", "Number", ""}}));
  rpt_free_table(t);
  Tick(kUsageDictionary, false);
  EXPECT_EQ(g_dictionary_mode, 0);
  for (const UsageOption& o : kUsageOptionTable) EXPECT_TRUE(d_.IsEnabled(o.control)) << o.control;
}

TEST_F(UsageReportTest, ANewStandardReportKeepsTheDefinitionTextUnderTheFileTag) {
  UsageReportInit(d_);
  Only({616, 743, 747});
  // The format buttons are set by hand as a radio group would leave them, the old one cleared and
  // the new one ticked, before the command of the new one is sent.
  d_.SetCheck(667, false);
  d_.SetCheck(670, true);
  UsageReportCommand(d_, 670);  // Comma Delimited
  char* text = usage_report_definition_string(d_);
  EXPECT_STREQ(text, "D 3 R 1 1 K 4 1 1 1 0");
  farzfree(text);
  d_.texts[kStandardReportsCombo] = "Mine";
  UsageReportCommand(d_, kNewButton);
  EXPECT_EQ(ReadDefinitionCount("XVDUScnt"), 1);
  // The stored text starts with the definition string checked above and ends with the name typed
  // into the combo.
  EXPECT_EQ(ReadDefinitionKey("XVDUS000"), "D 3 R 1 1 K 4 1 1 1 0Q  3 S 0 S 3 S 4 'Mine");
  // Chosen again from the list, with other boxes ticked and dictionary
  // mode on, it brings its columns, format and switches back.
  Tick(kUsageDictionary, true);
  UsageReportStandardChosen(d_, 0);
  EXPECT_EQ(g_dictionary_mode, 0);
  EXPECT_EQ(g_selected_standard_report, 0);
  EXPECT_EQ(Choices(), (std::vector<int>{616, 743, 747}));
  EXPECT_EQ(rptopt_get_format(g_rptopts), kRptComma);
  EXPECT_TRUE(d_.IsChecked(670));
}

// Two entries of one activity and entity on two arrows, one Created and one
// Retrieved: with Activity Name, Entity Name, Created and Retrieved ticked
// no key tells them apart.
class UsageLayoutTest : public UsageReportTest {
 protected:
  void SetUp() override {
    const int a = Act("Take order");
    const int x = Arrow("Order"), y = Arrow("Phone call");
    const int e = Ent("Customer");
    // Both segments end on the left edge of the activity's box, at heights 120 and 140 within its
    // 100 to 160. Without them the entries would not survive UsageReportInit, which drops an entry
    // whose arrow does not reach its activity.
    InputInto(0, x, a, 120);
    InputInto(0, y, a, 140);
    Crud(x, a, e, 0x01, 'I');
    Crud(y, a, e, 0x02, 'I');
    UsageReportInit(d_);
    Only({616, 743, 747, 748});
  }
  // Makes the table anew for one combination of layout and merge. Filled and Header are set as
  // opposites and only the ticked one sends its command; the cells are copied out before the table
  // is freed.
  std::vector<std::vector<std::string>> Layout(int multivalue, bool merge) {
    d_.SetCheck(kUsageFilled, multivalue == kRptFilled);
    d_.SetCheck(kUsageHeader, multivalue == kRptHeader);
    UsageReportCommand(d_, multivalue == kRptFilled ? kUsageFilled : kUsageHeader);
    d_.SetCheck(kUsageMerge, merge);
    UsageReportCommand(d_, kUsageMerge);
    sRptTable* t = generate_usage_report(d_);
    auto cells = Cells(t);
    rpt_free_table(t);
    return cells;
  }
};

TEST_F(UsageLayoutTest, HeaderWithMergePutsTheLettersOfEqualRowsOnOneLine) {
  EXPECT_EQ(Layout(kRptHeader, true),
            (std::vector<std::vector<std::string>>{{"Take order", "Customer", "C", "R"}}));
}

TEST_F(UsageLayoutTest, FilledGivesEveryRowWithAllItsValues) {
  // Each CRUD entry keeps a line of its own with the keys repeated: flag 0x01 shows as C on one,
  // 0x02 as R on the other.
  EXPECT_EQ(Layout(kRptFilled, false),
            (std::vector<std::vector<std::string>>{{"Take order", "Customer", "C", ""},
                                                   {"Take order", "Customer", "", "R"}}));
}

TEST_F(UsageLayoutTest, HeaderWithoutMergeCascadesTheKeysOnLinesOfTheirOwn) {
  // Turning merge off moves only the keys: the activity gets a separate line, while C and R still
  // share the entity's line.
  EXPECT_EQ(Layout(kRptHeader, false),
            (std::vector<std::vector<std::string>>{{"Take order", "", "", ""},
                                                   {"", "Customer", "C", "R"}}));
}

TEST_F(UsageReportTest, WithoutATickedOptionThereIsNothingToReport) {
  UsageReportInit(d_);
  Only({});
  EXPECT_FALSE(d_.IsEnabled(kUsagePreview));
  // Sent although the button is disabled, so the handler's own check for an empty choice is what
  // answers.
  UsageReportCommand(d_, kUsagePreview);
  ASSERT_FALSE(boxes_->Calls().empty());
  EXPECT_EQ(boxes_->Calls().back().text, "Nothing to report.");
  EXPECT_TRUE(Seen::previews.empty());
}

TEST_F(UsageReportTest, TheRichSamplesReportFileMatchesTheHandWrittenOne) {
  const fs::path dir = fs::path(testing::TempDir()) / "usage_rich";
  fs::create_directories(dir);
  const std::string model = (dir / "rich.xv1").string();
  ASSERT_TRUE(pm::samples::WriteRichSampleModel(model));
  // LoadModelFile takes a writable buffer, so it gets a copy of the path.
  std::string path = model;
  sModel* rich = pm::procdata::LoadModelFile(path.data(), kOpenByProgram);
  ASSERT_NE(rich, nullptr);
  // The loaded model goes to the head of the model list and becomes the current one before the
  // dialog starts, so the report covers it and not the fixture's empty model.
  rich->next = gp_modelhead;
  gp_modelhead = rich;
  MakeCurrent(rich, 1);
  UsageReportInit(d_);
  // The entry whose arrow no longer reaches its activity is gone.
  EXPECT_EQ(rich->ncruds, 3);
  // No file name is set yet, so this first command ends in a cancelled dialog and serves to check
  // the extension and filter. The second one, with a name, writes the file.
  UsageReportCommand(d_, kUsageReport);
  EXPECT_EQ(Seen::extension, "XVU");
  EXPECT_EQ(Seen::filter, "Text Files (*.txt)|*.txt|Data Usage Report (*.xvu)|*.xvu|");
  Seen::chosen = (dir / "usage.xvu").string();
  UsageReportCommand(d_, kUsageReport);
  EXPECT_EQ(ReadFile(Seen::chosen), ReadFile(fs::path(PM_REPORTS_EXPECTED) / "usage_rich.txt"));
  UsageReportCommand(d_, kUsagePreview);
  // Exactly one preview also shows that the two file commands opened none.
  ASSERT_EQ(Seen::previews.size(), 1u);
  // This label stands in for the activity on rows that have none, such as an association no entry
  // covers.
  EXPECT_NE(Seen::previews[0].find("{ NO ACTIVITY }"), std::string::npos);
}

}  // namespace
