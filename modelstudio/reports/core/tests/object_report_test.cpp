// The Diagram Object Report over scripted controls of template 431: what
// reopening keeps, the level limit, the start activity, no object kind,
// the report writer's file names and the report UDP filters.
#include "modelstudio/reports/core/object_report/object_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modelstudio/reports/core/activity_walk/object_rows.h"
#include "modelstudio/reports/core/activity_walk/object_table.h"
#include "modelstudio/reports/core/report_calls.h"
#include "modelstudio/reports/core/report_definitions.h"
#include "modelstudio/reports/core/report_output.h"
#include "modelstudio/reports/core/tests/kept_previews.h"
#include "modelstudio/reports/core/tests/scan_fixture.h"
#include "modelstudio/reports/core/tests/scripted_controls.h"
#include "platform/core/services.h"
#include "procdata/core/globals.h"
#include "procdata/core/text_output.h"

namespace pm::test {
namespace {

using namespace pm::reports;

std::vector<std::string> g_shown, g_written;

// The report writer of format 7: keeps the file name it was asked for and
// writes nothing.
class NamingWriter final : public NoReportWriter {
 public:
  int writeKwdReport(sRptOpts*, sRptTable* t, int, HWND, char* name) override {
    g_written.emplace_back(name);
    rpt_free_table(t);
    return 0;
  }
};

class ObjectReportTest : public ScanPageTest {
 protected:
  ObjectReportTest() : boxes_(std::make_shared<pm::platform::ScriptedMessageBox>()) {
    g_shown.clear();
    g_written.clear();
    ResetObjectReport();
    SetReportWindowHost(&previews_);
    SetReportWriterHost(&writer_);
    g_keepcolhdrs = 0;
    top_ = TopActivity(m_, "Top");
    d0_ = Child(0, top_);
    build_ = Act("Build");
    BoxAt(d0_, build_, 100, 100, 200, 160);
    d1_ = Child(d0_, build_);
    BoxAt(d1_, Act("Cut"), 100, 100, 200, 160);
    MakeCurrent(m_, 0);
    d_.onCommand = [this](int id, int code) { ObjectReportCommand(d_, id, code); };
  }
  ~ObjectReportTest() override {
    ResetObjectReport();
    SetReportWindowHost(nullptr);
    SetReportWriterHost(nullptr);
  }
  void Tick(int id, bool on) {
    d_.SetCheck(id, on);
    ObjectReportCommand(d_, id);
  }
  std::string Preview() {
    const size_t before = g_shown.size();
    ObjectReportCommand(d_, kObjectPreview);
    return g_shown.size() > before ? g_shown.back() : "(none)";
  }

  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> boxes_;
  NamingWriter writer_;
  pm::test::KeptPreviews previews_{g_shown};
  ScriptedControls d_;
  int top_, d0_, build_, d1_;
};

TEST_F(ObjectReportTest, ReopeningKeepsColumnsFormatAndOrderingsButNotTheScope) {
  ObjectReportInit(d_);
  EXPECT_TRUE(d_.IsChecked(616));
  EXPECT_EQ(d_.texts[851], "1");
  EXPECT_TRUE(d_.IsChecked(618));  // hierarchical
  // The dialog resets the model's two report UDP filters to "all".
  EXPECT_EQ(m_->magic & 0xA0, 0xA0);
  Tick(681, true);  // Number: order 2
  Tick(669, true);  // tab delimited
  Tick(617, true);  // alphabetical
  Tick(621, true);  // arrows alphabetical
  d_.texts[kLevelsEdit] = "1";
  ObjectReportCommand(d_, kLevelsEdit, 0x0200);
  EXPECT_EQ(d_.texts[kLevelsEdit], "2");
  EXPECT_EQ(g_dpthlev, 2);
  // Two levels, alphabetical, numbers without indentation (the diagrams of
  // this model carry no number texts of their own: under "1, 2, 3, ...."
  // a child box is the prefix and its place, the top box the prefix).
  EXPECT_EQ(Preview(), "Build\tA1\r\nTop\tA\r\n");
  // A start activity: Build first, then its children.
  Tick(618, true);
  d_.texts[kLevelsEdit] = "";
  ObjectReportCommand(d_, kLevelsEdit, 0x0200);
  EXPECT_EQ(g_dpthlev, 999);
  int row = -1;
  for (int i = 0; i < d_.ComboCount(kStartActivityCombo); ++i)
    if (d_.ComboData(kStartActivityCombo, i) == d1_) row = i;
  ASSERT_GE(row, 0);
  d_.selection[kStartActivityCombo] = row;
  ObjectReportCommand(d_, kStartActivityCombo, 1);
  EXPECT_EQ(Preview(), "Build\tA1\r\nCut\t  A1\r\n");  // Cut indented at depth 1
  ObjectReportCommand(d_, IDOK);
  EXPECT_EQ(d_.ended, IDOK);
  EXPECT_EQ(g_seldgrid, -1);

  ScriptedControls again;
  d_.onCommand = nullptr;
  ObjectReportInit(again);
  EXPECT_TRUE(again.IsChecked(616));
  EXPECT_TRUE(again.IsChecked(681));
  EXPECT_EQ(again.texts[852], "2");
  EXPECT_TRUE(again.IsChecked(669));
  EXPECT_TRUE(again.IsChecked(618));
  EXPECT_TRUE(again.IsChecked(621));
  EXPECT_EQ(g_dpthlev, 999);
  EXPECT_EQ(g_seldgrid, -1);
  ObjectReportCommand(again, IDOK);
}

TEST_F(ObjectReportTest, NothingToReportAndTheReportWritersFileNames) {
  ObjectReportInit(d_);
  Tick(41900, false);
  for (int i = 0; i < 3; ++i) boxes_->Answer(IDOK);
  for (int id : {kObjectPreview, kObjectPrint, kObjectReport}) ObjectReportCommand(d_, id);
  ASSERT_EQ(boxes_->Calls().size(), 3u);
  for (const auto& call : boxes_->Calls()) EXPECT_EQ(call.text, "Nothing to report.");
  Tick(41900, true);
  Tick(672, true);  // the report writer
  ObjectReportCommand(d_, kObjectReport);
  // A standard report in slot 12 chosen, then a choice without slot.
  d_.ComboAdd(kStandardReportsCombo, "Twelfth", 12);
  d_.selection[kStandardReportsCombo] = 0;
  ObjectReportCommand(d_, kStandardReportsCombo, 1);
  ObjectReportCommand(d_, kObjectReport);
  d_.selection[kStandardReportsCombo] = -1;
  ObjectReportCommand(d_, kStandardReportsCombo, 1);
  ObjectReportCommand(d_, kObjectReport);
  EXPECT_EQ(g_written, (std::vector<std::string>{"XVACT000", "XVACT012", "untitled"}));
  ObjectReportCommand(d_, IDOK);
}

}  // namespace
}  // namespace pm::test
