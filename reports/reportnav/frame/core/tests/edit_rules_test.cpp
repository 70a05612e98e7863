// The editing windows' rules on real results: query titles and local files,
// the "Query Save" choices, the display options copy, the save-view name
// check and the icons dialog's drops with their restore.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/testing/test_env.h"

#include "reports/reportnav/frame/core/edit_rules.h"
#include "reports/reportnav/report/core/graphics.h"
#include "reports/reportnav/report/core/tests/report_fixture.h"

namespace report_test {
namespace {

using namespace pm::reportnav::frame;

// Records every question and answers from a script (1 when it runs out).
struct ScriptedAsk {
  // Used up from the front, so the answers stand in the order of the questions; in these tests 1
  // agrees while 2 and 3 refuse.
  std::vector<WORD> answers;
  std::vector<std::pair<UINT, std::string>> asked;
  AskCall Call() {
    // The call keeps a pointer to this object, so the ScriptedAsk must live as long as the call is
    // in use.
    return [this](UINT id, int, int, const std::string& arg) -> WORD {
      asked.emplace_back(id, arg);
      if (answers.empty()) return 1;
      const WORD a = answers.front();
      answers.erase(answers.begin());
      return a;
    };
  }
};

std::string TempDir() { return pm::test::TempDir().string(); }

TEST(QueryEditorRules, TitlesFromTextAndPath) {
  // 51 characters, no blank or punctuation at 38..47: cut at 47.
  const std::string plain(51, 'a');
  EXPECT_EQ(QueryTitleFromText(plain), std::string(47, 'a') + "...");
  // 50 characters are kept whole, control characters become blanks.
  EXPECT_EQ(QueryTitleFromText(std::string(49, 'b') + "\t"), std::string(49, 'b') + " ");
  // The highest blank or punctuation from 47 down to 38 is the cut.
  std::string cut = std::string(60, 'x');
  cut[40] = ' ';
  cut[44] = ',';
  // Both 40 and 44 hold a possible cut; the higher one wins, and the comma itself is dropped.
  EXPECT_EQ(QueryTitleFromText(cut), cut.substr(0, 44) + "...");
  cut[44] = 'x';
  EXPECT_EQ(QueryTitleFromText(cut), cut.substr(0, 40) + "...");
  cut[40] = 'x';
  cut[37] = ' ';  // below 38: not a cut
  EXPECT_EQ(QueryTitleFromText(cut), cut.substr(0, 47) + "...");
  std::string newline = std::string(60, 'y');
  // A line end counts as a blank, so the title stops before it instead of taking it in.
  newline[45] = '\n';
  EXPECT_EQ(QueryTitleFromText(newline), newline.substr(0, 45) + "...");

  // Both kinds of slash end the folder part, but a name with nothing before its single leading
  // backslash is kept whole.
  struct Case {
    const char* path;
    const char* title;
  } cases[] = {{"C:\\q\\big.sql", "big.sql"},
               {"/tmp/q/a.sql", "a.sql"},
               {"\\top.sql", "\\top.sql"},
               {"plain.sql", "plain.sql"}};
  for (const Case& c : cases) EXPECT_EQ(QueryTitleFromPath(c.path), c.title) << c.path;

  // Controls are skipped, a blank is not: the space after the tab stays in front of select.
  EXPECT_EQ(SkipLeadingControls("\r\n\t select 1"), " select 1");
  EXPECT_EQ(SkipLeadingControls("\x01\x02"), "");
}

TEST(QueryEditorRules, LocalFilesAreReadWholeAndSavedSafely) {
  const std::string dir = TempDir();
  const std::string path = dir + "/q.sql";
  std::string text = "kept";
  EXPECT_FALSE(ReadQueryFile(dir + "/missing.sql", text));
  { std::ofstream(dir + "/empty.sql"); }
  EXPECT_FALSE(ReadQueryFile(dir + "/empty.sql", text));
  EXPECT_EQ(text, "kept") << "an unreadable or empty file changes nothing";

  ASSERT_TRUE(SaveQueryFile(path, "select 1\r\nfrom t"));
  ASSERT_TRUE(ReadQueryFile(path, text));
  EXPECT_EQ(text, "select 1\r\nfrom t") << "written without a terminator";
  // 8 characters replace 16, so anything left over from the longer file would show in the text
  // read back.
  ASSERT_TRUE(SaveQueryFile(path, "select 2"));
  ASSERT_TRUE(ReadQueryFile(path, text));
  EXPECT_EQ(text, "select 2");
  for (const auto& e : std::filesystem::directory_iterator(dir))
    EXPECT_EQ(e.path().string().find(".~"), std::string::npos) << "no temporary file left";
}

// Run in a child whose files may not grow beyond 4096 bytes: a save that
// runs out of room fails and leaves the old file whole.
// A query file in a folder named with an accent is the one the system names
// so (the program's path is 1252 text, the system's names UTF-8).
TEST(QueryEditorRules, AFileInAFolderWithAnAccentIsTheOneRead) {
  // The two contents differ so that the text read back tells which of the files was opened.
  const std::string path = pm::test::WriteUnderAccentedFolder("q.sql", "select 1", "select 2");
  std::string text;
  ASSERT_TRUE(ReadQueryFile(path, text));
  EXPECT_EQ(text, "select 1");
}

// Left out of a plain run, because it needs the file size limit of the child that
// AFullDiskLeavesTheOldFileWhole starts; 100000 bytes do not fit into 4096.
TEST(QueryEditorRules, DISABLED_SaveThatRunsOutOfRoom) {
  const std::string path = TempDir() + "/full.sql";
  ASSERT_TRUE(SaveQueryFile(path, "select 2"));
  EXPECT_FALSE(SaveQueryFile(path, std::string(100000, 'z')));
  std::string text;
  ASSERT_TRUE(ReadQueryFile(path, text));
  EXPECT_EQ(text, "select 2");
  for (const auto& e : std::filesystem::directory_iterator(TempDir()))
    EXPECT_EQ(e.path().filename().string().find("full.sql.~"), std::string::npos)
        << "no temporary file left";
}

TEST(QueryEditorRules, AFullDiskLeavesTheOldFileWhole) {
  std::string output;
  EXPECT_EQ(
      pm::test::RunTestInChild("QueryEditorRules.DISABLED_SaveThatRunsOutOfRoom", 4096, &output), 0)
      << output;
  // Google Test also ends with 0 when no test was chosen, so the output must show that one really
  // ran and passed.
  EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}

// The input is carried from step to step and each step changes only some fields, so the steps
// depend on their order.
TEST(QueryEditorRules, QuerySaveQuestions) {
  QuerySaveInput in;
  in.folders = {"Sales", "Stock"};
  in.queries = {{"Big orders", false}, {"[sys] Users", true}, {"Small", false}};
  QuerySaveChoice out;

  // A new folder asks 6128; No keeps the dialog open, Yes goes on.
  in.folderText = "Mine";
  in.queryText = "Big orders 2";
  in.queryTyped = true;
  ScriptedAsk no{{3}, {}};
  EXPECT_FALSE(DecideQuerySave(in, no.Call(), out));
  ASSERT_EQ(no.asked.size(), 1u);
  EXPECT_EQ(no.asked[0], (std::pair<UINT, std::string>{6128, "Mine"}));
  ScriptedAsk yes;
  ASSERT_TRUE(DecideQuerySave(in, yes.Call(), out));
  EXPECT_EQ(out.folder, -1);
  EXPECT_EQ(out.query, -1);

  // A system query found by typed name: 6126 and stay.
  in.folderText = "Sales";
  in.queryText = "[sys] Users";
  ScriptedAsk sys;
  EXPECT_FALSE(DecideQuerySave(in, sys.Call(), out));
  EXPECT_EQ(sys.asked, (std::vector<std::pair<UINT, std::string>>{{6126, "[sys] Users"}}));

  // Saving one query under another's name asks 6127; only Yes goes on.
  in.queryText = "Small";
  // Entry 0, Big orders, is the query being saved, while the typed Small is entry 2, so another
  // query would be replaced. previousFolder 0 is Sales, hence folderChanged stays false.
  in.savedQuery = 0;
  in.previousFolder = 0;
  ScriptedAsk refuse{{3}, {}};
  EXPECT_FALSE(DecideQuerySave(in, refuse.Call(), out));
  EXPECT_EQ(refuse.asked, (std::vector<std::pair<UINT, std::string>>{{6127, "Small"}}));
  ScriptedAsk replace{{1}, {}};
  ASSERT_TRUE(DecideQuerySave(in, replace.Call(), out));
  EXPECT_EQ(out.query, 2);
  EXPECT_FALSE(out.folderChanged);

  // Its own name, chosen from the list, into another folder: no question.
  in.queryTyped = false;
  in.selectedQuery = 0;
  in.folderText = "Stock";
  ScriptedAsk none;
  ASSERT_TRUE(DecideQuerySave(in, none.Call(), out));
  EXPECT_TRUE(none.asked.empty());
  EXPECT_EQ(out.query, 0);
  EXPECT_EQ(out.folder, 1);
  EXPECT_TRUE(out.folderChanged);
}

class DisplayOptionsTest : public ReportTest {
 protected:
  // Tests built on this table count on its rows by index: 0 holds b, 1 holds a, and 2 holds c with
  // a null in column D.
  CReport* Four() {
    const HRTM t = MakeTable("Out", {{RTM_COL_STRING, "A"},
                                     {RTM_COL_STRING, "B"},
                                     {RTM_COL_STRING, "C"},
                                     {RTM_COL_STRING, "D"}});
    AddTextRow(t, {"b", "2", "q", "x"});
    AddTextRow(t, {"a", "1", "p", "y"});
    AddTextRow(t, {"c", "1", "r", nullptr});
    return MakeReport(t);
  }
};

TEST_F(DisplayOptionsTest, ChecksFollowTheOptionAndPopupIsTheThirdState) {
  CReport* r = Four();
  r->SetColumnGrayed(1, TRUE);
  r->SetColumnBold(2, TRUE);
  CDisplayOptionsEdit edit(r);
  auto states = [&](UINT option) {
    std::vector<int> out;
    for (DWORD p = 0; p < edit.ColumnCount(); ++p) out.push_back(edit.CheckState(option, p));
    return out;
  };
  EXPECT_EQ(states(kOptionGrayed), (std::vector<int>{0, 1, 0, 0}));
  EXPECT_EQ(states(kOptionBold), (std::vector<int>{0, 0, 1, 0}));
  EXPECT_EQ(states(kOptionVisible), (std::vector<int>{1, 1, 1, 1}));
  // Visible and popup exclude each other, and a column set to one shows state 2 under the other:
  // column 1 turns to 2 under visible, the three visible columns are 2 under popup.
  edit.SetCheck(kOptionPopup, 1, true);
  EXPECT_EQ(states(kOptionVisible), (std::vector<int>{1, 2, 1, 1}));
  EXPECT_EQ(states(kOptionPopup), (std::vector<int>{2, 1, 2, 2}));
  EXPECT_TRUE(r->IsColumnVisible(1)) << "nothing reaches the report before OK";
  EXPECT_EQ(edit.Finish(), kSheetRelayout);
  EXPECT_FALSE(r->IsColumnVisible(1));
  EXPECT_TRUE(r->IsColumnPopup(1));

  // A bold toggle alone also ends with 4.
  CDisplayOptionsEdit bold(r);
  bold.SetCheck(kOptionBold, 0, true);
  EXPECT_EQ(bold.Finish(), kSheetRelayout);
  EXPECT_TRUE(r->IsColumnBold(0));
  CDisplayOptionsEdit nothing(r);
  EXPECT_EQ(nothing.Finish(), kSheetCancelled);
}

TEST_F(DisplayOptionsTest, MovingTheLastColumnUpTwiceAndHeadings) {
  CReport* r = Four();
  CDisplayOptionsEdit edit(r);
  EXPECT_FALSE(edit.MoveUp(0));
  EXPECT_FALSE(edit.MoveDown(3));
  // Both calls name a position, not a column: 0 1 2 3 becomes 0 1 3 2, then 0 3 1 2, so the second
  // call must follow column 3 to position 2.
  ASSERT_TRUE(edit.MoveUp(3));
  ASSERT_TRUE(edit.MoveUp(2));
  EXPECT_EQ(edit.ColumnAt(1), 3);
  EXPECT_EQ(edit.Finish(), kSheetRelayout);
  EXPECT_EQ(r->ColumnsInOrder(), (std::vector<DWORD>{0, 3, 1, 2})) << "third from the right";
  EXPECT_EQ(r->PositionOfColumn(3), 1u);

  // A heading with the hidden code hides the column; the title drops codes.
  CDisplayOptionsEdit heading(r);
  heading.SetHeading(2, "~Amount");
  // The order is now 0 3 1 2, so position 2 stands for column 1, and the settings must be asked
  // for by column.
  const LONG c = heading.ColumnAt(2);
  EXPECT_EQ(heading.Settings(c).m_title, "Amount");
  EXPECT_FALSE(heading.Settings(c).m_visible);
  EXPECT_EQ(heading.Finish(), kSheetRelayout);
  EXPECT_STREQ(r->GetColumnHeading(c), "~Amount");
  EXPECT_FALSE(r->IsColumnVisible(c));

  std::string out;
  // The code may come apart from the name with the flag false, or inside the text with the flag
  // true; both give the same heading.
  EXPECT_TRUE(HeadingFromEdit(r, 0, "~", "Name", false, out));
  EXPECT_EQ(out, "~Name");
  EXPECT_TRUE(HeadingFromEdit(r, 0, "", "~Name", true, out));
  EXPECT_EQ(out, "~Name");
}

TEST_F(DisplayOptionsTest, SortListKeepsPriorityAndDirection) {
  CReport* r = Four();
  r->SetColumnSort(2, -1);
  r->SetColumnSort(0, 2);
  CDisplayOptionsEdit edit(r);
  edit.LoadSortFromReport();
  // An entry is the column number plus one, negative when descending, so that column 0 can carry a
  // sign too: column 2 descending is -3 and column 0 ascending is 1.
  EXPECT_EQ(edit.SortItems(), (std::vector<LONG>{-3, 1})) << "priority order, C descending";
  // FindSortColumn answers the place in the list counted from 1, with the sign of the direction,
  // and 0 for a column not in it.
  EXPECT_EQ(edit.FindSortColumn(2), -1);
  EXPECT_EQ(edit.FindSortColumn(0), 2);
  EXPECT_EQ(edit.FindSortColumn(1), 0);
  edit.CheckSortColumn(2, false);
  EXPECT_EQ(edit.SortItems(), (std::vector<LONG>{1}));
  EXPECT_EQ(edit.Finish(), kSheetRepaint) << "a sort alone repaints";
  EXPECT_EQ(r->GetColumnSort(0), 1) << "the other is the only key, priority 1";
  EXPECT_EQ(r->GetColumnSort(2), 0);

  CDisplayOptionsEdit more(r);
  more.LoadSortFromReport();
  more.CheckSortColumn(1, true);
  more.SetSortDirection(1, true);
  // The list is 1, -2 before this; the move swaps the two, and the last entry cannot go further
  // down.
  ASSERT_TRUE(more.MoveSortItem(1, -1));
  EXPECT_FALSE(more.MoveSortItem(1, 1));
  EXPECT_EQ(more.SortItems(), (std::vector<LONG>{-2, 1}));
  EXPECT_EQ(more.RemoveSortColumn(0), 0) << "the item before, or the first";
  EXPECT_EQ(more.RemoveSortColumn(1), -1) << "nothing left to select";
  more.InsertSortColumn(3, 1);
  // Inserted later yet placed in front, column 1 gets priority 1 and pushes column 3 to priority
  // 2.
  more.InsertSortColumn(1, -1);
  EXPECT_EQ(more.SortItems(), (std::vector<LONG>{-2, 4}));
  more.Finish();
  EXPECT_EQ(r->GetColumnSort(1), -1);
  EXPECT_EQ(r->GetColumnSort(3), 2);
  CReportRow row;
  ASSERT_TRUE(r->RowSet()->GetFirstRow(row));
  std::string text;
  row.GetText(1, text, TRUE);
  // Under the earlier key, A ascending, the row with a would come first and B would read 1.
  EXPECT_EQ(text, "2") << "re-sorted: B descending first";
}

TEST(SaveViewRules, NamesAndReplaceQuestions) {
  const std::vector<std::string> names = {"Compact", "Full", "Wide"};
  int index = -2;
  // Case is ignored, and the view's own name wins over its entry in the list, so the answer is
  // kSame and not kReplace.
  EXPECT_EQ(FindSaveViewTarget(true, "Full", names, "fULL", index), SaveViewTarget::kSame);
  EXPECT_EQ(FindSaveViewTarget(true, "Full", names, "wide", index), SaveViewTarget::kReplace);
  EXPECT_EQ(index, 2);
  EXPECT_EQ(FindSaveViewTarget(false, "", names, "COMPACT", index), SaveViewTarget::kReplace);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(FindSaveViewTarget(false, "", names, "Dense", index), SaveViewTarget::kNew);
  EXPECT_EQ(index, -1);
  EXPECT_EQ(FindSaveViewTarget(false, "", {}, "Any", index), SaveViewTarget::kNew);

  // The first question is agreed to and the second refused, so a replace needs both.
  ScriptedAsk both{{1, 2}, {}};
  EXPECT_FALSE(ConfirmViewReplace("Wide", true, both.Call()));
  EXPECT_EQ(both.asked,
            (std::vector<std::pair<UINT, std::string>>{{2203, "Wide"}, {6101, "Wide"}}));
  ScriptedAsk first{{2}, {}};
  EXPECT_FALSE(ConfirmViewReplace("Wide", true, first.Call()));
  EXPECT_EQ(first.asked.size(), 1u);
  ScriptedAsk plain;
  EXPECT_TRUE(ConfirmViewReplace("Wide", false, plain.Call()));
  EXPECT_EQ(plain.asked.size(), 1u) << "no results: one question";
}

class IconEditsTest : public DisplayOptionsTest {
 protected:
  static QWORD LineOf(CReport* r, DWORD index) {
    CReportRow row;
    EXPECT_TRUE(r->RowSet()->GetRowAt(index, row));
    QWORD id = 0;
    EXPECT_TRUE(row.GetLineId(id));
    return id;
  }
  // A width that follows the icons so that a restore is visible.
  static LONG Measure(CReport* r, LONG column) {
    // The high word of the icon info adds 10 per unit: a value of 1 gives the width 60 expected
    // after the restore.
    return 50 + static_cast<LONG>(r->GetColumnIconInfo(column) >> 16) * 10;
  }
};

TEST_F(IconEditsTest, DropsThenCancelRestoreMapStyleAndWidth) {
  pm::reportnav::report::InitReportGraphics(nullptr);
  CReport* r = Four();
  r->SetColumnPixelWidth(0, 50);
  r->SetColumnPixelWidth(3, 50);
  r->SetIconForValue(0, 2, RtmValue::Text("a"));
  r->SetColumnIconStyle(0, 1);
  ASSERT_NE(r->GetColumnIconInfo(0), 0u);
  const DWORD info = r->GetColumnIconInfo(0);
  // Set before the edits begin, so 60 is the width to come back to, not the 50 from above.
  r->SetColumnPixelWidth(0, Measure(r, 0));
  {
    CIconEdits edits(r, &Measure);
    bool widened = false;
    EXPECT_FALSE(edits.Drop(LineOf(r, 2), 3, 1, 2)) << "a null cell";
    EXPECT_FALSE(edits.Drop(kNoLineId, 0, 1, 2)) << "no row";
    EXPECT_FALSE(edits.Touched());
    // Row 0 holds b in column A, so this icon is for b; the icon for a is taken away by the next
    // drop, on row 1.
    ASSERT_TRUE(edits.Drop(LineOf(r, 0), 0, 3, 3, &widened));
    EXPECT_TRUE(widened);
    ASSERT_TRUE(edits.Drop(LineOf(r, 1), 0, 0, 3)) << "the blank icon";
    EXPECT_FALSE(r->HasIconForValue(0, RtmValue::Text("a"))) << "removes the value's icon";
    EXPECT_TRUE(r->HasIconForValue(0, RtmValue::Text("b")));
    ASSERT_TRUE(edits.Drop(LineOf(r, 0), 3, 1, 2));  // a column without icons before
    EXPECT_NE(r->GetIconValueMap(3), 0u);
    std::vector<std::pair<LONG, LONG>> widths;
    // Three drops touched two columns, 0 twice and 3 once, and each column is reported once.
    edits.Restore([&](LONG c, LONG w) { widths.emplace_back(c, w); });
    EXPECT_EQ(r->GetColumnIconInfo(0), info);
    EXPECT_TRUE(r->HasIconForValue(0, RtmValue::Text("a")));
    EXPECT_FALSE(r->HasIconForValue(0, RtmValue::Text("b")));
    EXPECT_EQ(r->GetColumnIconInfo(3), 0u);
    EXPECT_EQ(r->GetIconValueMap(3), 0u) << "the new map is gone";
    EXPECT_EQ(r->GetColumnPixelWidth(0), 60);
    EXPECT_EQ(r->GetColumnPixelWidth(3), 50);
    EXPECT_EQ(widths.size(), 2u);
  }
  // OK keeps the drops.
  CIconEdits ok(r, &Measure);
  ASSERT_TRUE(ok.Drop(LineOf(r, 0), 0, 4, 1));
  ok.Commit();
  EXPECT_TRUE(r->HasIconForValue(0, RtmValue::Text("b")));
  pm::reportnav::report::FreeReportGraphics();
}

TEST(IconRules, DragThresholdIsSixPixels) {
  // The two distances are added without their signs: 3 and 2 make 5, too few, while 3 and 3 make 6
  // and start the drag.
  EXPECT_FALSE(IconDragStarts(3, 2));
  EXPECT_FALSE(IconDragStarts(-5, 0));
  EXPECT_TRUE(IconDragStarts(3, -3));
  EXPECT_TRUE(IconDragStarts(0, 6));
}

}  // namespace
}  // namespace report_test
