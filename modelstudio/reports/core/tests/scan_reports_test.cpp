// The model consistency report and the arrow report over scripted controls
// of templates 434 and 432: findings sorted by page number and rebuilt for
// every output, the switches kept in the settings, the arrow report's
// three multi-valued layouts, its Diagram Arrows choice, border and
// relation columns and its standard reports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modelstudio/reports/core/diagram_scans/arrow_report.h"
#include "modelstudio/reports/core/diagram_scans/consistency_report.h"
#include "modelstudio/reports/core/diagram_scans/diagram_scans.h"
#include "modelstudio/reports/core/report_calls.h"
#include "modelstudio/reports/core/report_definitions.h"
#include "modelstudio/reports/core/report_output.h"
#include "modelstudio/reports/core/tests/kept_previews.h"
#include "modelstudio/reports/core/tests/scan_fixture.h"
#include "modelstudio/reports/core/tests/scripted_controls.h"
#include "modelstudio/shell/core/report_tables.h"
#include "platform/core/services.h"
#include "procdata/core/model_create.h"
#include "procdata/core/segrecords.h"
#include "procdata/core/text_output.h"
#include "procdata/geometry/segstore.h"
#include "procdata/geometry/startup.h"

namespace pm::test {
namespace {

using namespace pm::reports;

std::vector<std::string> g_previews;

class ScanReportTest : public ScanPageTest {
 protected:
  ScanReportTest() : boxes_(std::make_shared<pm::platform::ScriptedMessageBox>()) {
    g_previews.clear();
    ResetConsistencyReport();
    ResetArrowReport();
    SetReportWindowHost(&previews_);
    g_keepcolhdrs = 0;
    top_ = TopActivity(m_, "Run");
    MakeCurrent(m_, 0);
  }
  ~ScanReportTest() override {
    ResetConsistencyReport();
    ResetArrowReport();
    SetReportWindowHost(nullptr);
  }

  static void SetText(char*& field, const char* text) {
    farzfree(field);
    field = pm::procdata::DupText(text);
  }
  std::string PreviewOf(ScriptedControls& d, int button, bool arrow) {
    const size_t before = g_previews.size();
    arrow ? ArrowReportCommand(d, button) : ConsistencyReportCommand(d, button);
    return g_previews.size() > before ? g_previews.back() : std::string("(none)");
  }
  void Tick(ScriptedControls& d, int id, bool on) {
    d.SetCheck(id, on);
    ArrowReportCommand(d, id);
  }

  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> boxes_;
  pm::test::KeptPreviews previews_{g_previews};
  int top_ = -1;
};

TEST_F(ScanReportTest, ConsistencyFindingsComeSortedByPageAndTheSwitchesAreKept) {
  // The context diagram is fine; two decompositions have findings, the
  // one whose page number sorts first is made last.
  sDab& box = m_->dgrs[0].page->dabs[0];
  H(0, LinkOf(0, Arrow("Out")), 130, box.rect[2], 400, 5, kConnOpen, top_, -1, 0x40);
  V(0, LinkOf(0, Arrow("Rule")), 150, 20, box.rect[1], kConnOpen, 4, -1, top_, 0x20);
  const int a0 = NewDiagram(m_, top_, 0);
  const int a1 = Act("Assemble"), a2 = Act(nullptr);
  BoxAt(a0, a1, 100, 100, 200, 160);
  BoxAt(a0, a2, 300, 100, 400, 160);
  const int d2 = NewDiagram(m_, a2, a0);
  BoxAt(d2, Act("Paint"), 100, 100, 200, 160);
  const int d1 = NewDiagram(m_, a1, a0);
  BoxAt(d1, Act("Cut"), 100, 100, 200, 160);

  SetText(m_->dgrs[a0].dgrno, "0");
  SetText(m_->dgrs[d1].dgrno, "1");
  SetText(m_->dgrs[d2].dgrno, "2");
  ScriptedControls d;
  ConsistencyReportInit(d);
  for (int id : {kConsControls, kConsOutputs, kConsJunctionNames, kConsIdef3ArrowNames})
    EXPECT_TRUE(d.IsChecked(id)) << id;
  d.SetCheck(kConsOutputs, false);
  std::string text = PreviewOf(d, kConsPreview, false);
  const size_t a0At = text.find("Diagram A0:  Run"), a1At = text.find("Diagram A1:  Assemble"),
               a2At = text.find("Diagram A2:  ");
  ASSERT_NE(a0At, std::string::npos) << text;
  ASSERT_NE(a1At, std::string::npos) << text;
  ASSERT_NE(a2At, std::string::npos) << text;
  EXPECT_LT(a0At, a1At);
  EXPECT_LT(a1At, a2At);
  EXPECT_EQ(text.find("Diagram A-0"), std::string::npos) << text;
  sRptTable* table = generate_consistency_report(1, 0, 1, 1, 1);
  ASSERT_NE(table, nullptr);
  EXPECT_STREQ(table->columns[0].title, "Model Inconsistencies:");
  EXPECT_EQ(table->columns[0].width, 78);
  rpt_free_table(table);
  EXPECT_NE(text.find("    has 1 unnamed activity"), std::string::npos);
  EXPECT_NE(text.find("      An unnamed activity has no Control"), std::string::npos);
  EXPECT_EQ(text.find("has no Output"), std::string::npos) << text;
  // Turned on again: the list is rebuilt with the output findings.
  d.SetCheck(kConsOutputs, true);
  text = PreviewOf(d, kConsPreview, false);
  EXPECT_NE(text.find("      Activity \"Cut\" has no Output"), std::string::npos) << text;

  // Closing stores the switches; a restart reads them back.
  d.SetCheck(kConsIdef3ArrowNames, false);
  ConsistencyReportCommand(d, IDCANCEL);
  EXPECT_EQ(d.ended, IDCANCEL);
  EXPECT_EQ(GetDefaultSectProfileInt("ConsRptI3ArrNameErrs", 1), 0);
  EXPECT_EQ(GetDefaultSectProfileInt("ConRptControls", 0), 1);
  ResetConsistencyReport();
  ScriptedControls again;
  ConsistencyReportInit(again);
  EXPECT_FALSE(again.IsChecked(kConsIdef3ArrowNames));
  EXPECT_TRUE(again.IsChecked(kConsOutputs));
  WriteDefaultSectProfileInt("ConsRptI3ArrNameErrs", 1);
}

TEST_F(ScanReportTest, AModelWithoutFindingsSaysSo) {
  sDab& box = m_->dgrs[0].page->dabs[0];
  H(0, LinkOf(0, Arrow("Out")), 130, box.rect[2], 400, 5, kConnOpen, top_, -1, 0x40);
  V(0, LinkOf(0, Arrow("Rule")), 150, 20, box.rect[1], kConnOpen, 4, -1, top_, 0x20);
  ScriptedControls d;
  ConsistencyReportInit(d);
  boxes_->Answer(IDOK);
  EXPECT_EQ(PreviewOf(d, kConsPreview, false), "(none)");
  ASSERT_FALSE(boxes_->Calls().empty());
  EXPECT_EQ(boxes_->Calls().back().text, "No inconsistencies found.");
}

// An arrow "Feed" from the border into Run that branches into three, one of
// them renamed; "Spare" only in the dictionary.
class ArrowReportTest : public ScanReportTest {
 protected:
  ArrowReportTest() {
    feed_ = Arrow("Feed");
    b1_ = Arrow("Branch 1"), b2_ = Arrow("Branch 2"), b3_ = Arrow("Branch 3");
    spare_ = Arrow("Spare");
    m_->icoms[feed_].defn = pm::procdata::DupText("What comes in");
    sDab& box = m_->dgrs[0].page->dabs[0];  // 100,100 - 200,160
    const int trunk = LinkOf(0, feed_);
    H(0, trunk, 130, 20, 50, kConnOpen, kConnNode, -1, -1, 0x20);
    H(0, LinkOf(0, b1_, trunk), 130, 50, box.rect[0], kConnNode, 3, -1, top_);
    for (int b : {b2_, b3_})
      V(0, LinkOf(0, b, trunk), 50, 130, b == b2_ ? 40 : 300, kConnNode, kConnOpen, -1, -1, 0x40);
  }
  int feed_, b1_, b2_, b3_, spare_;
};

TEST_F(ArrowReportTest, HeaderRowsRepeatingGroupCellsAndDiagramArrows) {
  ScriptedControls d;
  d.onCommand = [&d](int id, int code) { ArrowReportCommand(d, id, code); };
  ArrowReportInit(d);
  EXPECT_TRUE(d.IsChecked(626));
  EXPECT_EQ(d.texts[851], "1");
  EXPECT_TRUE(d.IsChecked(kDiagramArrowsBox));
  Tick(d, 627, true);  // Branch Into
  Tick(d, 606, true);  // Source
  Tick(d, 513, true);  // Source Type
  EXPECT_EQ(d.texts[851 + 5], "2");
  EXPECT_EQ(d.texts[851 + 14], "4");
  d.SetCheck(675, true);
  ArrowReportCommand(d, 675);  // Header
  d.SetCheck(669, true);
  ArrowReportCommand(d, 669);  // Tab delimited
  // With Merge the groups stand side by side, without it each row is new.
  std::string text = PreviewOf(d, kArrowPreview, true);
  EXPECT_NE(text.find("Branch 3\t\t\t\r\nFeed\tBranch 1\t{ Border }\tInput\r\n\tBranch 2\t\t\r\n"
                      "\tBranch 3\t\t\r\n"),
            std::string::npos)
      << text;
  Tick(d, 676, false);
  text = PreviewOf(d, kArrowPreview, true);
  EXPECT_NE(text.find("Feed\t\t\t\r\n\tBranch 1\t\t\r\n\tBranch 2\t\t\r\n\tBranch 3\t\t\r\n"
                      "\t\t{ Border }\tInput\r\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("Spare"), std::string::npos) << text;
  // Without Diagram Arrows the dictionary-only arrow is listed too.
  Tick(d, kDiagramArrowsBox, false);
  EXPECT_NE(PreviewOf(d, kArrowPreview, true).find("Spare"), std::string::npos);
  Tick(d, kDiagramArrowsBox, true);

  // Repeating group: one cell with the three names joined.
  d.SetCheck(673, true);
  ArrowReportCommand(d, 673);
  text = PreviewOf(d, kArrowPreview, true);
  EXPECT_NE(text.find("Feed\tBranch 1 + Branch 2 + Branch 3\t{ Border }\tInput\r\n"),
            std::string::npos)
      << text;
  // Branch 1 came from Feed and ends at Run's input.
  Tick(d, 706, true);  // Branch From
  Tick(d, 629, true);  // Destination Name
  text = PreviewOf(d, kArrowPreview, true);
  EXPECT_NE(text.find("Branch 1\t\t\t\tFeed\tRun\r\n"), std::string::npos) << text;
  ArrowReportCommand(d, IDCANCEL);
  EXPECT_EQ(g_arrow_list, nullptr);
  EXPECT_EQ(g_arrow_end_list, nullptr);
}

TEST_F(ArrowReportTest, FilledRowsOfSingleValuesAndNoneWithoutValues) {
  ScriptedControls d;
  d.onCommand = [&d](int id, int code) { ArrowReportCommand(d, id, code); };
  ArrowReportInit(d);
  Tick(d, 626, false);
  Tick(d, 600, true);  // Definition only: just Feed has one
  Tick(d, 627, true);  // Branch Into
  d.SetCheck(674, true);
  ArrowReportCommand(d, 674);  // Filled
  d.SetCheck(669, true);
  ArrowReportCommand(d, 669);
  const std::string text = PreviewOf(d, kArrowPreview, true);
  // Feed: one row per branch, each with the definition; the branches have
  // a value neither in the single nor in the multi-valued columns.
  EXPECT_EQ(text,
            "What comes in\tBranch 1\r\nWhat comes in\tBranch 2\r\nWhat comes in\tBranch 3\r\n")
      << text;
  Tick(d, 627, false);
  EXPECT_EQ(PreviewOf(d, kArrowPreview, true), "What comes in\r\n");
}

TEST_F(ArrowReportTest, StandardReportsUseTheirKeyPrefix) {
  ScriptedControls d;
  d.onCommand = [&d](int id, int code) { ArrowReportCommand(d, id, code); };
  ArrowReportInit(d);
  Tick(d, 488, true);  // Renamed To
  d.texts[kStandardReportsCombo] = "Renames";
  ArrowReportCommand(d, kNewButton);
  ASSERT_EQ(d.ComboCount(kStandardReportsCombo), 1);
  EXPECT_EQ(ReadDefinitionCount("XVARRcnt"), 1);
  const std::string stored = ReadDefinitionKey("XVARR000");
  EXPECT_NE(stored.find("D 0 R 1 2 K 4 1 1 1 0"), std::string::npos) << "[" << stored << "]";
  EXPECT_NE(stored.find("Q  2 S 0 S 13 'Renames"), std::string::npos) << stored;
  // Applied again after the choices changed.
  Tick(d, 488, false);
  Tick(d, 600, true);
  d.selection[kStandardReportsCombo] = 0;
  ArrowReportCommand(d, kStandardReportsCombo, 1);
  EXPECT_TRUE(d.IsChecked(488));
  EXPECT_FALSE(d.IsChecked(600));
  EXPECT_EQ(d.texts[851 + 13], "2");
  boxes_->Answer(IDYES);
  ArrowReportCommand(d, kDeleteButton);
  d.texts[kStandardReportsCombo] = "Renames";
  ArrowReportCommand(d, IDCANCEL);
}

}  // namespace
}  // namespace pm::test
