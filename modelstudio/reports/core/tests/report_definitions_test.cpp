// Standard reports over the controls of the diagram object report (dialog
// 431) in a scripted store: the column order numbers, the stored text of
// the example definition and its return onto every control, an older value
// without its format part, the slot reuse after a delete, the messages of
// New, Update and Delete, long values and out-of-range indexes.
#include "modelstudio/reports/core/report_definitions.h"

#include <gtest/gtest.h>

#include <string>

#include "modelstudio/reports/core/tests/scripted_controls.h"
#include "modelstudio/shell/core/tests/model_fixture.h"
#include "platform/core/services.h"
#include "procdata/core/globals.h"

namespace {

using namespace pm::reports;

// Dialog 431 as far as its standard reports reach: 22 choice controls with
// their sequence numbers, the UDP list with rows for UDPs 0 to 5, and the
// command handling that keeps the numbers.
class Dialog431 : public pm::test::ScriptedControls {
 public:
  // Column number of each choice, at its index in kActReportChoices; 0 means not a column. UDP
  // columns keep theirs in the high word of their list row, and both kinds share one count in
  // last.
  LONG seq[22] = {};
  int last = 0;
  Dialog431() {
    for (int u = 0; u < 6; ++u) rows[kUdpList].push_back({"UDP " + std::to_string(u), u, false});
    checked[667] = true;  // Labeled
    onCommand = [this](int id, int code) {
      // An id that is not among the choices, such as the format button 667, matches no k and
      // leaves the numbers alone.
      for (int k = 0; k < 22; ++k)
        if (kActReportChoices[k] == id)
          last = rpt_seq_toggle(*this, IsChecked(id), id, seq, k, last, 22, 873);
      if (id == kUdpList && code == 1) {
        // The message does not say which row changed, so each row's selection is compared with its
        // high word: selected without a number is a new column, a number without selection a
        // dropped one. The row data is read anew in each pass because a toggle can renumber rows.
        for (int r = 0; r < ListCount(kUdpList); ++r) {
          const LONG data = ListData(kUdpList, r);
          const bool numbered = (data >> 16) != 0;
          // The UDP is passed as the list's id plus its index from the low word, with -1 because
          // it has no place in seq.
          if (ListSelected(kUdpList, r) != numbered)
            last = rpt_seq_toggle(*this, !numbered, kUdpList + static_cast<int>(data & 0xFFFF), seq,
                                  -1, last, 22, 873);
        }
      }
    };
  }
  // The check has to be set before the command goes out, as the handler reads IsChecked to tell
  // ticking from unticking. Writing to checked directly sends no command and so gives no column
  // number.
  void Tick(int id, bool on) {
    SetCheck(id, on);
    SendCommand(id, 0);
  }
};

class ReportDefinitionsTest : public pm::test::ShellModelTest {
 protected:
  ReportDefinitionsTest() : boxes_(std::make_shared<pm::platform::ScriptedMessageBox>()) {}
  // The loaded definitions and their count are globals and would otherwise reach into the next
  // test.
  ~ReportDefinitionsTest() override {
    rptdef_free_all(g_rptcnt);
    g_rptcnt = 0;
  }
  // Puts the two halves of a definition into the globals that New and Update take them from. The
  // New call empties gs_rptseqstr even when it refuses the name, so Build is repeated before each
  // New or Update.
  void Build(Dialog431& d) {
    gs_rptcheckstr = rptdef_format_text_431(d);
    gs_rptseqstr = rptdef_sequence_text(d, kUdpList, d.seq, d.last, 22);
  }
  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> boxes_;
};

TEST_F(ReportDefinitionsTest, TickOrderNumbersAndTheirRenumbering) {
  Dialog431 d;
  d.Tick(616, true);  // Name
  d.Tick(600, true);  // Definition
  d.Tick(681, true);  // Number
  EXPECT_EQ(d.texts[851], "1");
  EXPECT_EQ(d.texts[853], "2");
  EXPECT_EQ(d.texts[852], "3");
  // Dropping number 2 clears its box and moves Number from 3 to 2, so the next tick gets 3 again
  // and leaves no gap.
  d.Tick(600, false);
  EXPECT_EQ(d.texts[853], "");
  EXPECT_EQ(d.texts[852], "2");
  d.Tick(604, true);
  EXPECT_EQ(d.texts[854], "3");
  EXPECT_EQ(d.last, 3);
}

TEST_F(ReportDefinitionsTest, TheExampleIsStoredAndRestoresEveryControl) {
  Dialog431 d;
  // These buttons are set without commands because they are settings, not columns.
  for (int id : {669, 675, 617, 621}) d.checked[id] = true;
  d.checked[667] = false;
  for (int id : {676, 677, 833, 41900, 41904}) d.checked[id] = true;
  d.Tick(616, true);
  d.ListSelect(kUdpList, 4, true);
  d.SendCommand(kUdpList, 1);
  d.texts[kStandardReportsCombo] = "My report";
  Build(d);
  rptdef_new_from_dialog(d, "XVACT");
  EXPECT_EQ(ReadDefinitionCount("XVACTcnt"), 1);
  // D 2 is button 669 counted from 667. R 3 introduces three radio groups by offset: 675 is 2, 617
  // is 0 and 621 is 1. K 8 introduces eight check boxes, of which 41901 to 41903 are off. After Q
  // come two columns in order, choice 0 (616) and UDP 4, and after the quote the name.
  EXPECT_EQ(ReadDefinitionKey("XVACT000"),
            "D 2 R 3 2 0 1 K 8 1 1 1 1 0 0 0 1Q  2 S 0 P 4 'My report");
  ASSERT_EQ(d.ComboCount(kStandardReportsCombo), 1);
  // With the table emptied, what the second dialog shows can only come from the stored text.
  rptdef_free_all(g_rptcnt);
  g_rptcnt = 0;

  // A fresh dialog with other settings reads it back.
  Dialog431 e;
  e.Tick(600, true);
  e.checked[668] = true;
  e.checked[667] = false;
  g_rptcnt = rptdef_load(e, "XVACT");
  ASSERT_EQ(g_rptcnt, 1);
  rptdef_fill_combo(e, kStandardReportsCombo, g_rptcnt);
  ASSERT_EQ(e.ComboCount(kStandardReportsCombo), 1);
  EXPECT_EQ(e.ComboText(kStandardReportsCombo, 0), "My report");
  udp_list_clear_selection(e, kUdpList, e.seq, e.last, 22, 873);
  // The 3 and 8 are the numbers of radio groups and check boxes, matching R 3 and K 8 in the text.
  rptdef_apply(e, kUdpList, kActReportChoices, 22, kActReportOptionControls, kActReportSpans,
               &g_rpttab[0], 3, 8);
  for (int id : {669, 675, 617, 621, 676, 677, 833, 41900, 41904}) EXPECT_TRUE(e.checked[id]) << id;
  for (int id : {667, 668, 673, 674, 618, 619, 620, 41901, 41902, 41903})
    EXPECT_FALSE(e.checked[id]) << id;
  EXPECT_FALSE(e.checked[600]);
  EXPECT_TRUE(e.checked[616]);
  EXPECT_EQ(e.seq[0], 1);
  EXPECT_EQ(e.ListData(kUdpList, 4) >> 16, 2);
  // Column 600 had number 1 before; the count ends at 2 and not 3 because applying a definition
  // starts the numbering over.
  EXPECT_EQ(e.last, 2);
  EXPECT_EQ(e.texts[851], "1");
  // Number boxes run from 851 for the 22 choices and from 873 for the UDPs, so UDP 4 shows its
  // number in 877.
  EXPECT_EQ(e.texts[873 + 4], "2");
}

TEST_F(ReportDefinitionsTest, AnOlderValueTakesTheDialogsFormatAndIsWrittenBack) {
  WriteDefinitionCount("XVACTcnt", 1);
  WriteDefinitionKey("XVACT000", "R 3 2 0 1Q  1 S 2 'Old one");
  Dialog431 d;
  d.checked[667] = false;
  d.checked[670] = true;  // Comma Delimited: offset 3
  g_rptcnt = rptdef_load(d, "XVACT");
  ASSERT_EQ(g_rptcnt, 1);
  // The missing part is filled from the dialog's checked format, 670 - 667 = 3, and the rest of
  // the value stays as it was.
  EXPECT_EQ(ReadDefinitionKey("XVACT000"), "D 3 R 3 2 0 1Q  1 S 2 'Old one");
  EXPECT_STREQ(g_rpttab[0].format, "D 3 R 3 2 0 1");
  EXPECT_STREQ(g_rpttab[0].seq, "1 S 2 ");
  EXPECT_STREQ(g_rpttab[0].name, "Old one");
}

TEST_F(ReportDefinitionsTest, DeleteKeepsTheCountAndNewReusesTheSlot) {
  Dialog431 d;
  d.Tick(616, true);
  d.texts[kStandardReportsCombo] = "First";
  Build(d);
  rptdef_new_from_dialog(d, "XVACT");
  // The answer has to be queued before the command that asks the question.
  boxes_->Answer(IDYES);
  rptdef_delete_selected(d, "XVACT");
  EXPECT_EQ(boxes_->Calls().back().text, "Are you sure you want to delete report:\n\nFirst?");
  // The count stays because it covers slots, not reports: the deleted one remains as an empty key,
  // which the next New fills instead of opening XVACT001.
  EXPECT_EQ(ReadDefinitionCount("XVACTcnt"), 1);
  EXPECT_EQ(ReadDefinitionKey("XVACT000"), "");
  EXPECT_EQ(d.ComboCount(kStandardReportsCombo), 0);
  d.texts[kStandardReportsCombo] = "Second";
  Build(d);
  rptdef_new_from_dialog(d, "XVACT");
  EXPECT_EQ(g_rptcnt, 1);
  EXPECT_EQ(ReadDefinitionKey("XVACT000").substr(0, 4), "D 0 ");
  EXPECT_NE(ReadDefinitionKey("XVACT000").find("'Second"), std::string::npos);
}

TEST_F(ReportDefinitionsTest, MessagesOfNewUpdateAndDelete) {
  Dialog431 d;
  d.Tick(616, true);
  d.texts[kStandardReportsCombo] = "   ";
  Build(d);
  rptdef_new_from_dialog(d, "XVACT");
  EXPECT_EQ(boxes_->Calls().back().text, "No report name given.");
  EXPECT_EQ(gs_rptseqstr, nullptr);
  d.texts[kStandardReportsCombo] = "Weekly";
  Build(d);
  rptdef_new_from_dialog(d, "XVACT");
  // Names are compared without regard to case, so this collides with Weekly; further down, weekly
  // finds the same slot for Update.
  d.texts[kStandardReportsCombo] = "WEEKLY";
  Build(d);
  rptdef_new_from_dialog(d, "XVACT");
  EXPECT_EQ(boxes_->Calls().back().text, "A report with this name is already defined.");
  d.texts[kStandardReportsCombo] = "Monthly";
  Build(d);
  rptdef_update_selected(d, "XVACT");
  EXPECT_EQ(boxes_->Calls().back().text, "No report is selected.");
  rptdef_delete_selected(d, "XVACT");
  EXPECT_EQ(boxes_->Calls().back().text, "No report is selected.");
  // Update replaces the listed slot after Yes.
  d.Tick(600, true);
  d.texts[kStandardReportsCombo] = "weekly";
  Build(d);
  boxes_->Answer(IDYES);
  rptdef_update_selected(d, "XVACT");
  EXPECT_EQ(boxes_->Calls().back().text, "Are you sure you want to update report:\n\nweekly?");
  EXPECT_NE(ReadDefinitionKey("XVACT000").find("Q  2 S 0 S 2 'weekly"), std::string::npos);
}

TEST_F(ReportDefinitionsTest, LongValuesStayWholeAndBadIndexesAreSkipped) {
  // Ninety-nine UDP items make a value far beyond 800 characters.
  std::string seq = "99 ";
  // Each item takes 7 characters, so the items alone make 693 and the 300 character name brings
  // the value past 1000. Loading does not check the UDP numbers against the list, which has only 0
  // to 5.
  for (int i = 0; i < 99; ++i) seq += "P " + std::to_string(1000 + i) + " ";
  const std::string name(300, 'n');
  const std::string value = "D 1 R 3 0 0 0 K 8 0 0 0 1 0 0 0 0Q" + seq + "'" + name;
  ASSERT_GT(value.size(), 800u);
  WriteDefinitionCount("XVACTcnt", 1);
  WriteDefinitionKey("XVACT000", value.c_str());
  Dialog431 d;
  g_rptcnt = rptdef_load(d, "XVACT");
  ASSERT_EQ(g_rptcnt, 1);
  EXPECT_EQ(std::string(g_rpttab[0].name), name);
  // Saving the loaded slot has to give the same text character for character, so nothing was cut
  // on the way in or out.
  rptdef_save("XVACT", 0);
  EXPECT_EQ(ReadDefinitionKey("XVACT000"), value);
  // S indexes outside the 22 choices and missing UDPs are skipped.
  sRpts bad{const_cast<char*>(" 4 S 99 S -1 S 3 P 77 "), const_cast<char*>("x"),
            const_cast<char*>("D 9 R 3 7 0 0")};
  rptdef_apply(d, kUdpList, kActReportChoices, 22, kActReportOptionControls, kActReportSpans, &bad,
               3, 8);
  EXPECT_TRUE(d.checked[604]);
  // Of the four items only S 3 (604) counts, and it gets number 1: skipped items use up no number.
  EXPECT_EQ(d.last, 1);
  EXPECT_TRUE(d.checked[667]);
}

TEST_F(ReportDefinitionsTest, AHundredthColumnIsRefused) {
  Dialog431 d;
  // Setting the count directly stands for 99 ticked columns, so the next tick would be the
  // hundredth. The refusal takes back the check and leaves both seq and last unchanged.
  d.last = kMaxReportColumns;
  d.Tick(616, true);
  EXPECT_EQ(boxes_->Calls().back().text, "A report can have at most 99 columns.");
  EXPECT_FALSE(d.checked[616]);
  EXPECT_EQ(d.seq[0], 0);
  EXPECT_EQ(d.last, kMaxReportColumns);
}

TEST_F(ReportDefinitionsTest, ButtonsFollowTheFormat) {
  Dialog431 d;
  sRptOpts* o = rptopt_new(0);
  // Without a chosen column the buttons are off whatever the format; the choice of 616 below is
  // what lets the format decide.
  rptopt_enable_buttons(o, d, 678, 679, 680);
  EXPECT_FALSE(d.IsEnabled(678));
  EXPECT_FALSE(d.IsEnabled(680));
  rptopt_set_choice(o, 616, 1, 1, 0);
  for (int format : {0, 1, 2, 3, 6, 7}) {
    rptopt_set_format(o, format);
    rptopt_enable_buttons(o, d, 678, 679, 680);
    // Formats 6 and 7 leave only button 680 usable, while the headings box 833 is narrower still
    // and needs format 0 or 1.
    const bool shown = format != 6 && format != 7;
    EXPECT_EQ(d.IsEnabled(678), shown) << format;
    EXPECT_EQ(d.IsEnabled(679), shown) << format;
    EXPECT_TRUE(d.IsEnabled(680)) << format;
    rpt_enable_headings(d, o);
    EXPECT_EQ(d.IsEnabled(833), format == 0 || format == 1) << format;
  }
  rptopt_free(o);
}

}  // namespace
