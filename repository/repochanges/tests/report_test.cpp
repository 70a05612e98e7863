// The reports a review serves to the report browser: the report list, the
// server's answers, the update script, conflicts and match reports and the
// structured report.
#include <filesystem>
#include <random>

#include "reports/reportnav/reportnav.h"
#include "repository/repochanges/change_reports.h"
#include "repository/repochanges/tests/change_fixture.h"
#include "repository/repochanges/update_script_list.h"

using namespace repochanges_test;
using namespace pm::repochanges;

namespace {

// Keeps column order and repeated headings, so one comparison checks the whole layout of a table.
std::vector<std::string> Columns(HRTM t) {
  std::vector<std::string> names;
  for (int c = 0; c < rtm_get_ncols(t); ++c) names.push_back(rtm_col_name(t, c));
  return names;
}

// A cell as text: "null", a number or the text.
std::string CellText(HRTM t, DWORD row, const std::string& column, int nth = 0) {
  // Headings can repeat, so nth picks among equal ones, counted from 0: "~[+?Parent" stands twice
  // in the structured report, and nth 1 finds the one on the new side. seen grows only on a
  // matching heading, because && skips the rest otherwise. An unknown heading leaves -1 and comes
  // back as a text that makes the comparison fail with the name in it.
  int c = -1;
  for (int i = 0, seen = 0; i < rtm_get_ncols(t); ++i)
    if (column == rtm_col_name(t, i) && seen++ == nth) c = i;
  if (c < 0) return "no column " + column;
  const HRTMROW r = rtm_nth_row(t, row);
  // Asked before the value is read, so that a null number stays distinct from 0 and a null text
  // from an empty one.
  if (rtm_is_null(c, r)) return "null";
  if (rtm_col_type(t, c) == RTM_COL_STRING) {
    const char* text = rtm_row_val(c, r).AsText();
    return text ? text : "";
  }
  return std::to_string(rtm_row_val(c, r).AsLong());
}

// Progress is a plain function without captures, so what it sees and when it cancels pass through
// these globals. They outlive a test, and SetUp of ReportTest puts them back.
int g_progressCalls = 0;
int g_cancelAt = -1;
std::string g_renamed;
// Serves two kinds of call. With a text, data is read as a C string, the report's new name, and
// kept; this does not count as progress. Without one the call is counted, and the answer is 0,
// which stops the report, only when count equals g_cancelAt. The starting value -1 is there to
// match no row count.
int Progress(void*, const char* text, void* data, int count) {
  if (text != nullptr) {
    g_renamed = static_cast<const char*>(data);
    return 1;
  }
  ++g_progressCalls;
  return count == g_cancelAt ? 0 : 1;
}

// Without a plug-in repository the browser's data folder is empty and it
// keeps its folder script in the working folder: the test runs in a scratch
// folder of its own, so nothing is left beside the test binary.
class ScratchWorkingFolder {
 public:
  ScratchWorkingFolder() {
    std::random_device random;
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("report-test-" + std::to_string(random()) + "-" + std::to_string(random()));
    std::error_code ec;
    // create_directory answers false for a folder that exists already, so a folder of someone else
    // is never adopted and later deleted. dir_ then stays empty, the working folder is unchanged,
    // and the test has to check dir() before it goes on.
    if (std::filesystem::create_directory(dir, ec)) {
      dir_ = dir;
      std::filesystem::current_path(dir_);
    }
  }
  ~ScratchWorkingFolder() {
    std::error_code ec;
    // The working folder is left first, since Windows does not remove a folder that is some
    // process's current one. The error_code overloads keep a failure from throwing out of the
    // destructor.
    std::filesystem::current_path(old_, ec);
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  const std::filesystem::path& dir() const { return dir_; }

 private:
  // Initialised before the constructor's body runs, so it holds the folder that was current before
  // the switch.
  std::filesystem::path old_ = std::filesystem::current_path();
  std::filesystem::path dir_;
};

}  // namespace

class ReportTest : public ChangeTest {
 protected:
  void SetUp() override {
    ChangeTest::SetUp();
    g_progressCalls = 0;
    g_cancelAt = -1;
    g_renamed.clear();
  }
  static std::vector<std::string> ReportNames(HRTM list) {
    std::vector<std::string> names;
    for (DWORD i = 0; i < rtm_get_nrows(list); ++i)
      names.push_back(CellText(list, i, "Name") + " | " + CellText(list, i, "Path"));
    return names;
  }
};

// The third argument of ReportServer selects the request: 1 fills a report list, 2 runs the report
// whose path is passed. The answers in order are 0 for the list, 8 for request 3, 3 for request
// 13, 3 for a path naming no report and 0 for the report that ran.
TEST_F(ReportTest, ASingleReviewServesThreeReportsAndAnswersTheBrowsersMessages) {
  layer.Obj(1, 30, "Order [Process]");
  layer.Obj(9, 2, "Model [Library]").fileName = "model.xv1";
  // Old and new version are the same object here, so both halves of the compare report's name show
  // model.xv1.
  layer.ScriptData(1).pre = layer.ScriptData(1).post = 9;
  for (int i = 0; i < 25; ++i) layer.Add(1, 1, "create " + std::to_string(i)).cells[0] = 1;
  std::vector<std::string> names;
  std::vector<int> answers;
  Review([&](CUpdateFrame& frame) {
    HRTM list = 0;
    answers.push_back(ReportServer(0, 0, 1, reinterpret_cast<LONG_PTR>(&list), 0, 0));
    ASSERT_NE(list, 0u);
    names = ReportNames(list);
    EXPECT_EQ(Columns(list),
              (std::vector<std::string>{"Name", "Path", "Definition", "Can Edit Report",
                                        "Can Edit Object", "Help Context Id"}));
    rtm_delete(list);
    answers.push_back(ReportServer(0, 0, 3, 0, 0, 0));
    answers.push_back(ReportServer(0, 0, 13, 0, 0, 0));
    HRTM table = 0;
    const char* unknown = "1^Script Reports^2^Nothing";
    answers.push_back(ReportServer(0, 0, 2, reinterpret_cast<LONG_PTR>(unknown),
                                   reinterpret_cast<LONG_PTR>(&table), 0));
    // A report without updates asks for progress on no row.
    const char* details = "1^Script Reports^2^Script with Details";
    answers.push_back(ReportServer(0, 0, 2, reinterpret_cast<LONG_PTR>(details),
                                   reinterpret_cast<LONG_PTR>(&table),
                                   reinterpret_cast<LONG_PTR>(&Progress)));
    EXPECT_EQ(g_progressCalls, 0);
    // The report handed its new name to Progress, which stored it: the heading of the view.
    EXPECT_EQ(g_renamed, static_cast<CSingleScriptFrame&>(frame).View()->HeadingText());
    ASSERT_NE(table, 0u);
    EXPECT_EQ(rtm_get_nrows(table), 25u);
    // The create records were given no property, so the column exists but is null in all 25 rows.
    EXPECT_EQ(rtm_col_any_not_null(table, rtm_col_index(table, "Property")), 0);
    EXPECT_EQ(CellText(table, 0, "Operation"), "Create");
    rtm_delete(table);
    frame.RunCommand(kCmdCancel);
  });
  ASSERT_TRUE(frameOpened);
  EXPECT_EQ(answers, (std::vector<int>{0, 8, 3, 3, 0}));
  EXPECT_EQ(names, (std::vector<std::string>{
                       "Script with Details | 1^Script Reports^2^Script with Details",
                       "Script | 1^Script Reports^2^Script",
                       "Compare old version of model.xv1 with updated version of model.xv1 | "
                       "1^Script Reports^2^Compare old version of model.xv1 with updated "
                       "version of model.xv1"}));
  // Without a frame the browser's list and run requests fail.
  HRTM list = 0;
  EXPECT_EQ(ReportServer(0, 0, 1, reinterpret_cast<LONG_PTR>(&list), 0, 0), 3);
}

TEST_F(ReportTest, TheUpdateScriptReportCarriesTheValuesAndStopsWhenCancelled) {
  layer.Obj(1, 30, "Order [Process]");
  layer.objects[1] = {"Process", "Order"};
  for (int i = 0; i < 25; ++i) {
    // Even numbers are top-level: 0, 2 and so on to 24 make 13 of the 25 records, the row count
    // expected with kTopLevel.
    FakeRecord& r = layer.Add(1, 3, "update " + std::to_string(i), i % 2 == 0);
    r.cells[0] = 1;
    r.hasProperty = true;
    r.property = "Order Name";
    // The old value carries bold markup; the report is expected to give the bare "A".
    r.popup = {{"old Order Name", "{\\bA\\}"}, {"new Order Name", "B"}};
    // Status 2 means prohibited, and it must not count as cancelled too. Record 3 is not
    // top-level, so it is looked up in the kEvery run, where row and record numbers agree.
    if (i == 3) r.cells[6] = 2;
  }
  CUpdateScript list;
  list.Attach(&layer.list1, layer.Script(1));
  list.BuildOrder();
  list.Rebuild();
  HRTM table = 0;
  ASSERT_EQ(UpdateScriptReport(list, "h", RowFilter::kTopLevel, 0, &Progress, &table), 0);
  EXPECT_EQ(rtm_get_nrows(table), 13u);
  EXPECT_EQ(g_progressCalls, 1);
  EXPECT_EQ(Columns(table),
            (std::vector<std::string>{"Operation", "~Class Id", "Class", "~#Object Id",
                                      "~#Object Name", "?Object", "Property", "+Old Value",
                                      "+New Value", "Cancelled", "Prohibited"}));
  EXPECT_EQ(CellText(table, 0, "+Old Value"), "A");
  EXPECT_EQ(CellText(table, 0, "+New Value"), "B");
  EXPECT_EQ(CellText(table, 0, "Class"), "Process");
  rtm_delete(table);
  ASSERT_EQ(UpdateScriptReport(list, "h", RowFilter::kEvery, 0, &Progress, &table), 0);
  EXPECT_EQ(CellText(table, 3, "Prohibited"), "1");
  EXPECT_EQ(CellText(table, 3, "Cancelled"), "0");
  rtm_delete(table);
  // With 25 updates the callback is reached with count 20 and answers 0, upon which the report
  // gives up with 4.
  g_cancelAt = 20;
  EXPECT_EQ(UpdateScriptReport(list, "h", RowFilter::kEvery, 0, &Progress, &table), 4);
  // The variable still held the handle deleted above, so zero shows that the cancelled run reset
  // it and that there is no table to delete.
  EXPECT_EQ(table, 0u);
}

TEST_F(ReportTest, AParallelReviewAddsConflictsAndMatches) {
  layer.Obj(1, 30, "Order [Process]");
  layer.Obj(2, 30, "Order [Process]");
  layer.Obj(77, 2, "Target [Library]");  // the review's target object
  // The target holds object 2, whose image is object 1: this ties the two sides together for the
  // match report.
  layer.objs[77].contents = {2};
  layer.objs[2].image = 1;
  FakeRecord& mine = layer.Add(1, 3, "mine");
  FakeRecord& theirs = layer.Add(2, 3, "theirs");
  // cells[0] is the number of the object a record changes: "mine" changes object 1 and "theirs"
  // its counterpart 2. Pair then makes the two records a conflict.
  mine.cells[0] = 1;
  theirs.cells[0] = 2;
  layer.Pair(mine, theirs);
  std::vector<std::string> names;
  long matches = 0;
  Review(
      [&](CUpdateFrame& frame) {
        HRTM list = NewReportList();
        frame.FillReportList(list);
        for (DWORD i = 0; i < rtm_get_nrows(list); ++i) names.push_back(CellText(list, i, "Name"));
        rtm_delete(list);
        HRTM table = 0;
        ASSERT_EQ(frame.RunReport(&table, "Conflicts", 0, nullptr), 0);
        EXPECT_EQ(CellText(table, 0, "File Operation"), "Update");
        EXPECT_EQ(CellText(table, 0, "Server Operation"), "Update");
        rtm_delete(table);
        ASSERT_EQ(frame.RunReport(&table, "Matches", 0, nullptr), 0);
        matches = static_cast<long>(rtm_get_nrows(table));
        EXPECT_EQ(Columns(table).size(), 18u);
        rtm_delete(table);
        frame.RunCommand(kCmdCancel);
      },
      0, 0, 0, nullptr, true, "");
  // Stops here if the lambda never ran, as names would be empty and names.front() undefined.
  ASSERT_TRUE(frameOpened);
  EXPECT_NE(std::find(names.begin(), names.end(), "Conflicts"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "Matches"), names.end());
  EXPECT_EQ(names.front(), "File Changes with Details");
  EXPECT_EQ(matches, 1);
}

// The limit depends on the property: 80 characters for a definition, 150 for a name. A text
// without a blank is cut at the limit itself. The note has 91 characters and is cut at the blank
// after the 70th, which is dropped before the dots. A tab becomes a blank, and a short value
// passes unchanged.
TEST_F(ReportTest, LongValuesAreCutAtABlankBeforeTheirLimit) {
  const std::string word200(200, 'x');
  struct Case {
    const char* property;
    std::string value, expected;
  };
  const std::vector<Case> cases = {
      {"Definition", word200, std::string(80, 'x') + "..."},
      {"Order.Definition", "a\tb", "a b"},
      {"Name", word200, std::string(150, 'x') + "..."},
      {"Note", std::string(70, 'a') + " " + std::string(20, 'b'), std::string(70, 'a') + "..."},
      {"Name", "short", "short"},
  };
  for (const Case& c : cases) EXPECT_EQ(ShortValue(c.property, c.value), c.expected) << c.property;
}

class StructuredReportTest : public ChangeTest {
 protected:
  // A library (root) holding a process and an unchanged process owning a
  // changed activity; the post image is the pre image's twin.
  void SetUp() override {
    ChangeTest::SetUp();
    layer.Obj(10, 2, "Lib [Library]").fileName = "lib.xv1";
    layer.Obj(11, 30, "Alpha [Process]", 10);
    layer.Obj(12, 30, "Beta [Process]", 10);
    layer.Obj(13, 31, "Step [Activity]", 12);
    layer.Obj(20, 2, "Lib [Library]").fileName = "lib.xv1";
    // image links a new object to its old twin: 22 to 12 and 23 to 13. Alpha (11) has no twin on
    // the new side and Gamma (24) none on the old one, which fits their delete and create records
    // below.
    layer.Obj(22, 30, "Beta [Process]", 20).image = 12;
    layer.Obj(23, 31, "Step [Activity]", 22).image = 13;
    layer.Obj(24, 30, "Gamma [Process]", 20);
    // Fills the Parent cell on the new side; the old step 13 is given no parents.
    layer.objs[23].parents = {22};
    layer.ScriptData(1).pre = 10;
    layer.ScriptData(1).post = 20;
    update = &layer.Add(1, 3, "update step");
    update->cells[0] = 23;
    update->hasProperty = true;
    update->property = "Definition";
    update->popup = {{"old Definition", std::string(200, 'o')}, {"new Definition", "new"}};
    create = &layer.Add(1, 1, "create gamma");
    create->cells[0] = 24;
    remove = &layer.Add(1, 2, "delete alpha");
    remove->cells[0] = 11;
    // Makes the creation of Gamma the cause of the update, which the "?Caused by" column has to
    // show.
    update->cells[3] = 1;
    update->parents = {create};
  }
  // These point at records held by the layer and are used after further Add calls, so Add must not
  // move records it has made.
  FakeRecord *update, *create, *remove;
};

TEST_F(StructuredReportTest, ChangesStandBelowTheirOwnersWithBothVersionsAndTheirCauses) {
  CStructuredReport report(&layer.list1, layer.Script(1));
  EXPECT_EQ(report.Name(), "Compare old version of lib.xv1 with updated version of lib.xv1");
  HRTM t = 0;
  ASSERT_EQ(report.Build(0, nullptr, &t), 0);
  EXPECT_EQ(Columns(t), (std::vector<std::string>{
                            "", "?!", "|?]Object", "~|Class Id", "~#[Source Object Id",
                            ":?Old version (lib.xv1)", "~[+?Parent", "?Old property", "~|Class Id",
                            "~#[Target Object Id", ":?New version (lib.xv1)", "~[+?Parent",
                            "?New property", "?Action", "?Caused by"}));
  std::vector<std::string> rows;
  // Each text joins the mark, the old version and the new one. The marks are minus for deleted,
  // equals for an unchanged owner, an arrow for updated and plus for created; "-- -- --" fills the
  // side where the object does not exist.
  for (DWORD i = 0; i < rtm_get_nrows(t); ++i)
    rows.push_back(CellText(t, i, "?!") + CellText(t, i, ":?Old version (lib.xv1)") + " / " +
                   CellText(t, i, ":?New version (lib.xv1)"));
  // Sorted by name within the library; the unchanged owner of the changed
  // step is a grey structure row before it.
  EXPECT_EQ(rows, (std::vector<std::string>{
                      "{\\b - \\}Alpha [Process]{\\d11\\} / -- -- --",
                      "{\\b = \\}{\\gBeta [Process]\\}{\\d12\\} / {\\gBeta [Process]\\}{\\d22\\}",
                      "{\\b-->\\}      Step [Activity]{\\d13\\} /       Step [Activity]{\\d23\\}",
                      "{\\b + \\}-- -- -- / Gamma [Process]{\\d24\\}"}));
  EXPECT_EQ(CellText(t, 2, "?Old property"), "Definition: {\\b" + std::string(80, 'o') + "...\\}");
  EXPECT_EQ(CellText(t, 2, "?New property"), "Definition: {\\bnew\\}");
  // The Object column names the owner of the changed step, not the step itself.
  EXPECT_EQ(CellText(t, 2, "|?]Object"), "Beta [Process]{\\d12\\}");
  EXPECT_EQ(CellText(t, 2, "~[+?Parent", 1), "{\\hBeta [Process]\\}{\\lrow:1\\}");
  // The number shown counts from 1 and the link from 0: Gamma is in row 3 and reads as 4. The
  // first column numbers the rows from 1 in the same way.
  EXPECT_EQ(CellText(t, 2, "?Caused by"), "{\\h4\\}{\\lrow:3\\}");
  EXPECT_EQ(CellText(t, 0, ""), "1");
  rtm_delete(t);
}

// Objects whose repository ids differ from their handles: the owner and the
// old version carry the id as their hidden number, the new version the
// target object's handle, which tells the post image's objects apart however
// their ids were given. The id columns show the ids; an object without an id
// has its handle as its hidden number.
TEST_F(StructuredReportTest, HiddenNumbersAreIdsOnTheOldSideAndHandlesOnTheNewSide) {
  // Ids are set apart from the handles so that a mix-up shows. Beta has handle 12 and id 112 on
  // the old side, 22 and 222 on the new one: its cells must carry 112 and 22, while 222 appears in
  // the id column alone.
  layer.objs[12].id = 112;
  layer.objs[13].id = 113;
  layer.objs[22].id = 222;
  layer.objs[23].id = 223;
  layer.objs[11].id = 0;
  CStructuredReport report(&layer.list1, layer.Script(1));
  HRTM t = 0;
  ASSERT_EQ(report.Build(0, nullptr, &t), 0);
  struct Row {
    DWORD row;
    std::string object, sourceId, oldVersion, targetId, newVersion;
  };
  const std::vector<Row> expected = {
      {0, "Alpha [Process]{\\d11\\}", "0", "Alpha [Process]{\\d11\\}", "0", "-- -- --"},
      {1, "{\\gBeta [Process]\\}{\\d112\\}", "112", "{\\gBeta [Process]\\}{\\d112\\}", "222",
       "{\\gBeta [Process]\\}{\\d22\\}"},
      {2, "Beta [Process]{\\d112\\}", "113", "      Step [Activity]{\\d113\\}", "223",
       "      Step [Activity]{\\d23\\}"},
  };
  for (const Row& r : expected) {
    EXPECT_EQ(CellText(t, r.row, "|?]Object"), r.object) << r.row;
    EXPECT_EQ(CellText(t, r.row, "~#[Source Object Id"), r.sourceId) << r.row;
    EXPECT_EQ(CellText(t, r.row, ":?Old version (lib.xv1)"), r.oldVersion) << r.row;
    EXPECT_EQ(CellText(t, r.row, "~#[Target Object Id"), r.targetId) << r.row;
    EXPECT_EQ(CellText(t, r.row, ":?New version (lib.xv1)"), r.newVersion) << r.row;
  }
  rtm_delete(t);
}

TEST_F(StructuredReportTest, AFactsOnlyScriptHasNineColumnsWithTheCurrentHeadings) {
  // With facts set there is one version to show: the five columns of the new side and "?Caused by"
  // fall away, which leaves 9 of 15, and "Old" in the headings turns into "Current".
  layer.ScriptData(1).facts = true;
  CStructuredReport report(&layer.list1, layer.Script(1));
  EXPECT_EQ(report.Name(), "Current state of lib.xv1");
  HRTM t = 0;
  ASSERT_EQ(report.Build(0, nullptr, &t), 0);
  EXPECT_EQ(Columns(t),
            (std::vector<std::string>{"", "?!", "|?]Object", "~|Class Id", "~#[Source Object Id",
                                      ":?Current version (lib.xv1)", "~[+?Parent",
                                      "?Current property", "?Action"}));
  rtm_delete(t);
}

TEST_F(ReportTest, TheReportCommandOpensTheBrowserAndDrivesItFromAHundredMillisecondTimer) {
  // Declared first and so destroyed last: the working folder is restored and the scratch folder
  // deleted only after the review and the browser are done with it.
  const ScratchWorkingFolder scratch;
  ASSERT_FALSE(scratch.dir().empty());
  layer.Obj(1, 30, "Order [Process]");
  layer.Add(1, 1, "create order").cells[0] = 1;
  KwBrowseInitDll(nullptr);
  bool reportMode = false, checked = false, timer = false;
  Review([&](CUpdateFrame& frame) {
    Click(frame, kCmdReport);
    reportMode = frame.InReportMode();
    checked = Checked(frame, kCmdReport);
    timer = frame.ReportTimer() != 0;
    // A second Report while the browser is open changes nothing.
    Click(frame, kCmdReport);
    // Report mode ends, and its timer with it, before the browser is shut down and the review
    // cancelled.
    frame.EndReportMode();
    EXPECT_FALSE(frame.InReportMode());
    EXPECT_EQ(frame.ReportTimer(), 0u);
    KwBrowseClearDll();
    frame.RunCommand(kCmdCancel);
  });
  ASSERT_TRUE(frameOpened);
  EXPECT_TRUE(reportMode);
  EXPECT_TRUE(checked);
  EXPECT_TRUE(timer);
}
