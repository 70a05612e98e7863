// Print profiles: the default table, its file, the choice of a job's row,
// reading and writing settings, and tables that old or damaged files give.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/core/lfile.h"
#include "platform/core/testing/test_env.h"
#include "reports/reportnav/print/core/print_parts.h"
#include "reports/reportnav/print/core/tests/print_fixture.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/utilities.h"

namespace print_test {
namespace {

using pm::reportnav::CExportTarget;
using pm::reportnav::kPrintProfilesTable;

// Every cell of a table as text, row by row ("-" for null).
std::vector<std::string> Cells(HRTM table) {
  std::vector<std::string> cells;
  // The layout goes in first as "name:type", for example "Border Pen:0", so two tables compare
  // equal only if their columns match in name, type and order as well as their cells.
  for (int c = 0; c < rtm_get_ncols(table); ++c)
    cells.push_back(std::string(rtm_col_name(table, c)) + ":" +
                    std::to_string(rtm_col_type(table, c)));
  // Starting from 0 gives the first row, and 0 comes back after the last one.
  for (HRTMROW row = rtm_row_next(table, 0); row != 0; row = rtm_row_next(table, row)) {
    for (int c = 0; c < rtm_get_ncols(table); ++c) {
      if (rtm_is_null(c, row)) {
        cells.push_back("-");
      } else if (rtm_col_type(table, c) == RTM_COL_STRING) {
        const char* text = rtm_row_val(c, row).AsText();
        cells.push_back(text != nullptr ? text : "");
      } else {
        cells.push_back(std::to_string(rtm_row_val(c, row).AsLong()));
      }
    }
  }
  return cells;
}

// Gives 0 both when the file can't be opened and when it can't be read. A table it does return
// belongs to the caller, who must delete it.
HRTM ReadFileTable(const std::string& path) {
  const HFILE file = _lopen(path.c_str(), OF_READ);
  if (file == HFILE_ERROR) return 0;
  HRTM table = 0;
  if (!rtm_read(file, &table, 0, nullptr, nullptr)) table = 0;
  _lclose(file);
  return table;
}

// Replaces any file at the path. The assertions need a void function, and a failure leaves only
// this helper: the calling test runs on, already marked as failed.
void WriteFileTable(const std::string& path, HRTM table) {
  const HFILE file = _lcreat(path.c_str(), 0);
  ASSERT_NE(file, HFILE_ERROR);
  ASSERT_TRUE(rtm_write(file, table, 0, -1, -1, nullptr, nullptr));
  _lclose(file);
}

// "-" stands for a null cell and also for a column the table lacks, so a test that cares about the
// difference must check the columns separately.
std::string Text(HRTM table, HRTMROW row, const char* column) {
  const int c = rtm_col_index(table, column);
  if (c < 0 || rtm_is_null(c, row)) return "-";
  if (rtm_col_type(table, c) == RTM_COL_STRING) return rtm_row_val(c, row).AsText();
  return std::to_string(rtm_row_val(c, row).AsLong());
}

// The result is 0 when no row has the name, which is why callers compare with 0.
HRTMROW RowNamed(HRTM table, const char* name) {
  return rtm_find_row(table, rtm_col_index(table, kProfileName), RtmValue::Text(name));
}

// Appends a row with the name and one setting.
HRTMROW AddRow(HRTM table, const char* name, const char* column = nullptr, LONG value = 0) {
  const HRTMROW row = rtm_row_add(table);
  // Every cell is made null first, so a setting not given here is one the row leaves open, to be
  // read from the default row. The value is used only together with a column.
  for (int c = 0; c < rtm_get_ncols(table); ++c) rtm_set_null(table, row, c);
  rtm_row_set(table, row, rtm_col_index(table, kProfileName), RtmValue::Text(name));
  if (column != nullptr)
    rtm_row_set(table, row, rtm_col_index(table, column), RtmValue::Number(value));
  return row;
}

LONG Number(const CPrintJob& job, const char* column) {
  RtmValue value;
  // -99 marks a setting the job could not supply. The value is what the job would use, after any
  // fallback, whereas Text shows the raw cell.
  return job.GetProfileValue(column, value) ? value.AsLong() : -99;
}

class ProfileTest : public PrintTest {
 protected:
  // The profile table as the first job makes it.
  HRTM FirstTable() {
    // Creating the device objects loads the profiles, and with no file present that makes the
    // default table. The job ends on return, but the table stays in the store, where tests find it
    // by name. EXPECT is used since an ASSERT can't return from a function with a result.
    CPrintJob job(MakeReport(MakeTable({"A"}, {{"x"}})), nullptr);
    EXPECT_TRUE(job.CreateDeviceObjects());
    return rtm_find(kPrintProfilesTable);
  }
};

TEST_F(ProfileTest, FirstJobMakesTheDefaultTableAndShutdownWritesItBackEqual) {
  // Without this check an existing file could supply the table, and the values below would not
  // prove the built-in defaults.
  ASSERT_FALSE(std::filesystem::exists(ProfilePath()));
  const HRTM table = FirstTable();
  ASSERT_NE(table, 0u);
  // The order matters, as the columns are compared by index. In the type numbers 2 is a text
  // column and 0 a short one.
  const std::vector<std::pair<const char*, int>> columns = {{"Name", 2},
                                                            {"Printer", 2},
                                                            {"General Options", 1},
                                                            {"Report Position", 0},
                                                            {"Normal Font", 2},
                                                            {"Title Font", 2},
                                                            {"Heading Font", 2},
                                                            {"Left Margin", 1},
                                                            {"Right Margin", 1},
                                                            {"Top Margin", 1},
                                                            {"Bottom Margin", 1},
                                                            {"Title Position", 0},
                                                            {"Title Template", 2},
                                                            {"Header Position", 0},
                                                            {"Header Template", 2},
                                                            {"Footer Position", 0},
                                                            {"Footer Template", 2},
                                                            {"Header/Footer Font", 2},
                                                            {"PageNo Position", 0},
                                                            {"PageNo Template", 2},
                                                            {"Border Pen", 0},
                                                            {"Horizontal Pen", 0},
                                                            {"Vertical Pen", 0},
                                                            {"Export Target", 2}};
  ASSERT_EQ(rtm_get_ncols(table), 24);
  for (int c = 0; c < 24; ++c) {
    EXPECT_STREQ(rtm_col_name(table, c), columns[c].first);
    EXPECT_EQ(rtm_col_type(table, c), columns[c].second) << columns[c].first;
  }
  ASSERT_EQ(rtm_get_nrows(table), 1u);
  const HRTMROW row = rtm_nth_row(table, 0);
  const std::vector<std::pair<const char*, std::string>> values = {
      {"Name", "$$$default$$$"},
      {"Printer", "virtual^Virtual Printer^none:"},  // the job attached its printer
      {"General Options", "16447"},
      {"Report Position", "16"},
      {"Normal Font", "Arial^80"},
      {"Title Font", "Arial^120^Bold"},
      {"Heading Font", "Arial^80^Bold"},
      {"Left Margin", "2540"},
      {"Right Margin", "2540"},
      {"Top Margin", "2540"},
      {"Bottom Margin", "2540"},
      {"Title Position", "16"},
      {"Title Template", "%Title"},
      {"Header Position", "16"},
      {"Header Template", "%TitleDetails"},
      {"Footer Position", "4"},
      {"Footer Template", "Rows %FirstRow to %LastRow"},
      {"Header/Footer Font", "Arial^70^Italic"},
      {"PageNo Position", "18"},
      {"PageNo Template", "%PageNo"},
      {"Border Pen", "3"},
      {"Horizontal Pen", "1"},
      {"Vertical Pen", "1"},
      {"Export Target", "HTML"}};
  for (const auto& [column, expected] : values)
    EXPECT_EQ(Text(table, row, column), expected) << column;

  // Taken before ResetBrowser, because that call removes the table from the store and the handle
  // can't be used after it.
  const std::vector<std::string> before = Cells(table);
  pm::reportnav::ResetBrowser();  // what KwBrowseClearDll runs
  EXPECT_EQ(rtm_find(kPrintProfilesTable), 0u);
  const HRTM read = ReadFileTable(ProfilePath());
  ASSERT_NE(read, 0u);
  EXPECT_EQ(Cells(read), before);
  rtm_delete(read);

  // The next job reads the file, not the defaults.
  CPrintJob again(MakeReport(MakeTable({"A"}, {{"x"}})), nullptr);
  // LoadProfile is enough here: no printer is attached, so the Printer cell seen below is the one
  // the file kept.
  ASSERT_TRUE(again.LoadProfile());
  EXPECT_EQ(Cells(rtm_find(kPrintProfilesTable)), before);
}

TEST_F(ProfileTest, DefaultFontsFollowThePrimaryLanguage) {
  const std::string japanese = "\x82\x6c\x82\x72\x20\x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e";
  const std::string korean = "\xb1\xc3\xbc\xad\xc3\xbc";
  // The fonts are listed as normal, title, heading and header/footer, the order
  // DefaultProfileFonts returns.
  struct Case {
    int language;
    std::vector<std::string> fonts;
  };
  // The primary language is the low ten bits of the number: 0x0411 & 0x3ff = 0x11, so both give
  // the same fonts. 0x04 and 0x09 have no fonts of their own and get the Arial set.
  const Case cases[] = {
      {0x11,
       {japanese + "^100", japanese + "^100^Bold", japanese + "^100^Bold",
        japanese + "^90^Italic"}},
      {0x0411,
       {japanese + "^100", japanese + "^100^Bold", japanese + "^100^Bold",
        japanese + "^90^Italic"}},
      {0x12, {korean + "^80", korean + "^120^Bold", korean + "^80^Bold", korean + "^70^Italic"}},
      {0x04, {"Arial^80", "Arial^120^Bold", "Arial^80^Bold", "Arial^70^Italic"}},
      {0x09, {"Arial^80", "Arial^120^Bold", "Arial^80^Bold", "Arial^70^Italic"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    EXPECT_EQ(DefaultProfileFonts(c.language), c.fonts);
  }
  // Replaces the locale chosen in SetUp and must come before FirstTable, since the default row
  // takes its fonts from the locale when it is made. The next SetUp sets the locale again.
  setenv("LC_ALL", "ja_JP.SJIS", 1);
  const HRTM table = FirstTable();
  const HRTMROW row = rtm_nth_row(table, 0);
  EXPECT_EQ(Text(table, row, "Normal Font"), japanese + "^100");
  EXPECT_EQ(Text(table, row, "Title Font"), japanese + "^100^Bold");
  EXPECT_EQ(Text(table, row, "Heading Font"), japanese + "^100^Bold");
  EXPECT_EQ(Text(table, row, "Header/Footer Font"), japanese + "^90^Italic");
}

TEST_F(ProfileTest, AJobUsesTheReportsRowElseTheNearestFolderBelowTheRootElseTheDefault) {
  const HRTM table = FirstTable();
  // This row is a decoy: the search through the folders stops below the root, so no case may end
  // up on it.
  AddRow(table, "Root", kProfileBorderPen, 0);
  AddRow(table, "Sales", kProfileBorderPen, 1);
  // A report's own row bears the path of its definition, here "Me^Own".
  AddRow(table, "Me^Own", kProfileBorderPen, 2);
  // The tree is Root with Sales and Top below it, and Q1 below Sales. Neither Q1 nor Top has a
  // row.
  Node* root = MakeNode("Root", nullptr);
  Node* sales = MakeNode("Sales", root);
  Node* q1 = MakeNode("Q1", sales);
  Node* top = MakeNode("Top", root);
  struct Case {
    const char* what;
    Node* node;
    std::string current;
    bool owns;
  };
  // The second report finds no "Me^Other" row and none for Q1, so it goes up to Sales. The third
  // finds none for Top, and as Root is not asked it gets the default row.
  const Case cases[] = {
      {"own row", MakeNode("own", q1, MakeDef("Me^Own")), "Me^Own", true},
      {"nearest folder with a row", MakeNode("r", q1, MakeDef("Me^Other")), "Sales", false},
      {"a folder's row is not the root's", MakeNode("r", top, MakeDef("Me^Third")), "$$$default$$$",
       false},
      {"no node", nullptr, "$$$default$$$", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CPrintJob job(MakeReport(MakeTable({"A"}, {{"x"}}), c.node), nullptr);
    ASSERT_TRUE(job.LoadProfile());
    EXPECT_EQ(Text(table, job.CurrentProfileRow(), kProfileName), c.current);
    // The flag tells a report's own row from one borrowed from a folder or the default, even
    // though all are used for reading.
    EXPECT_EQ((job.State() & kStateOwnsProfileRow) != 0, c.owns);
    // The default row is held beside the current one in every case, because settings the current
    // row leaves null are read from it.
    EXPECT_EQ(job.DefaultProfileRow(), RowNamed(table, "$$$default$$$"));
  }
}

TEST_F(ProfileTest, ChangingASettingCopiesTheRowForTheReportAndLeavesTheDefault) {
  const HRTM table = FirstTable();
  Node* root = MakeNode("Root", nullptr);
  CPrintJob job(MakeReport(MakeTable({"A"}, {{"x"}}), MakeNode("r", root, MakeDef("Me^Q"))),
                nullptr);
  ASSERT_TRUE(job.CreateDeviceObjects());
  ASSERT_EQ(rtm_get_nrows(table), 1u);  // reading the settings changes nothing
  // The report has a definition but no row yet, so the first change copies the default row under
  // the name "Me^Q" and then sets the pen in the copy.
  ASSERT_TRUE(job.SetProfileValue(kProfileBorderPen, RtmValue::Number(2)));
  ASSERT_EQ(rtm_get_nrows(table), 2u);
  const HRTMROW own = RowNamed(table, "Me^Q");
  ASSERT_NE(own, 0u);
  EXPECT_EQ(job.CurrentProfileRow(), own);
  EXPECT_EQ(Text(table, own, kProfileBorderPen), "2");
  // This font and the footer were never set for the report; they came along with the copy.
  EXPECT_EQ(Text(table, own, kProfileNormalFont), "Arial^80");
  EXPECT_EQ(Text(table, own, kProfileFooterTemplate), "Rows %FirstRow to %LastRow");
  EXPECT_EQ(Text(table, RowNamed(table, "$$$default$$$"), kProfileBorderPen), "3");
  // The running job uses the new weight at once, with no reload.
  EXPECT_EQ(job.LineWeight(0), kPenLight + 1);
  // A second change goes into the same row.
  ASSERT_TRUE(job.SetProfileValue(kProfileVerticalPen, RtmValue::Number(0)));
  EXPECT_EQ(rtm_get_nrows(table), 2u);
  EXPECT_EQ(Text(table, own, kProfileVerticalPen), "0");
  // Pen weight and option bit are kept in step: choosing weight 0 for the vertical pen also clears
  // the vertical rules bit. The change is in the report's row only, so the default row still has
  // 16447.
  EXPECT_EQ(Number(job, kProfileOptions) & kOptVerticalRules, 0);
  EXPECT_EQ(Text(table, RowNamed(table, "$$$default$$$"), kProfileOptions), "16447");
}

TEST_F(ProfileTest, ANullSettingOfTheOwnRowReadsTheDefaultNotTheFolder) {
  const HRTM table = FirstTable();
  // The folder gets 2 where the default row has 1, so the result shows which of them was read.
  AddRow(table, "Sales", kProfileVerticalPen, 2);
  AddRow(table, "Me^Q");  // every setting null
  Node* root = MakeNode("Root", nullptr);
  Node* sales = MakeNode("Sales", root);
  CPrintJob job(MakeReport(MakeTable({"A"}, {{"x"}}), MakeNode("r", sales, MakeDef("Me^Q"))),
                nullptr);
  ASSERT_TRUE(job.LoadProfile());
  // Finding the report's own row ends the search, even if all its settings are null. The nulls are
  // then filled from the default row, giving 1, and the Sales row is never consulted.
  EXPECT_EQ(Number(job, kProfileVerticalPen), 1);
}

TEST_F(ProfileTest, AReportWithoutDefinitionWritesIntoTheRowItUses) {
  const HRTM table = FirstTable();
  AddRow(table, "Sales", kProfileBorderPen, 1);
  Node* root = MakeNode("Root", nullptr);
  Node* sales = MakeNode("Sales", root);
  {
    // The node has no definition and so no path to name a new row by. A change therefore goes
    // straight into the row in use, here the one for Sales, and affects every report that reads
    // it.
    CPrintJob job(MakeReport(MakeTable({"A"}, {{"x"}}), MakeNode("r", sales)), nullptr);
    ASSERT_TRUE(job.CreateDeviceObjects());
    ASSERT_TRUE(job.SetProfileValue(kProfileBorderPen, RtmValue::Number(2)));
    EXPECT_EQ(Text(table, RowNamed(table, "Sales"), kProfileBorderPen), "2");
  }
  {
    // With no node at all the row in use is the default one, so this margin changes for all
    // reports that don't set their own.
    CPrintJob job(MakeReport(MakeTable({"A"}, {{"x"}})), nullptr);
    ASSERT_TRUE(job.CreateDeviceObjects());
    ASSERT_TRUE(job.SetProfileValue(kProfileTopMargin, RtmValue::Number(1000)));
    EXPECT_EQ(Text(table, RowNamed(table, "$$$default$$$"), kProfileTopMargin), "1000");
  }
  // Still Sales and the default: neither job added a row.
  EXPECT_EQ(rtm_get_nrows(table), 2u);
}

TEST_F(ProfileTest, NameAndPrinterAreNoSettingsAndChangeNothing) {
  const HRTM table = FirstTable();
  CPrintJob job(MakeReport(MakeTable({"A"}, {{"x"}}), MakeNode("r", nullptr, MakeDef("Me^Q"))),
                nullptr);
  ASSERT_TRUE(job.CreateDeviceObjects());
  const std::vector<std::string> before = Cells(table);
  // Each refused setting shows a message box, and the scripted box needs an answer ready for each
  // of the three.
  for (int i = 0; i < 3; ++i) Box().Answer(IDOK);
  // Name is the key rows are found by, and the printer is not set this way either; both are
  // refused just like a column that doesn't exist.
  EXPECT_FALSE(job.SetProfileValue("Name", RtmValue::Text("Other")));
  EXPECT_FALSE(job.SetProfileValue("Printer", RtmValue::Text("a^b^c")));
  EXPECT_FALSE(job.SetProfileValue("No Such Column", RtmValue::Number(1)));
  // Also shows that no "Me^Q" row was made: the refusal comes before the row is copied for the
  // report.
  EXPECT_EQ(Cells(table), before);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Unsupported print-job property 'Name'",
                                               "Unsupported print-job property 'Printer'",
                                               "Unsupported print-job property 'No Such Column'"}));
}

// A table as an older version wrote it: every column but "Export Target".
HRTM OldTable(const char* name = kPrintProfilesTable) {
  const HRTM table = rtm_create(name, 20, 25);
  for (const ProfileColumn& column : kProfileColumns) {
    // Leaves 23 of the 24 columns, so the loader has exactly one to add.
    if (std::string(column.name) == kProfileExportTarget) continue;
    const int c = rtm_col_add(table, column.type, column.name);
    // Column 0 holds the row's name, the key every row needs, so it is left out.
    if (c > 0) rtm_col_init_null(table, c);
  }
  const HRTMROW row = rtm_row_add(table);
  rtm_row_set(table, row, 0, RtmValue::Text("$$$default$$$"));
  // Pen 2 and font size 90 differ from the built-in 3 and 80, so a test can tell the file's values
  // from the defaults.
  rtm_row_set(table, row, rtm_col_index(table, kProfileBorderPen), RtmValue::Number(2));
  rtm_row_set(table, row, rtm_col_index(table, kProfileNormalFont), RtmValue::Text("Arial^90"));
  return table;
}

TEST_F(ProfileTest, AnOldFileGainsTheExportTargetColumnWhichReadsHtml) {
  const HRTM old = OldTable();
  WriteFileTable(ProfilePath(), old);
  // The table must leave the store, or the job could find it there by name instead of reading the
  // file.
  rtm_delete(old);
  // No target is found; each name asked for is kept.
  struct Asked final : NoPrintTargets {
    // Declared before the job, so the host outlives the job that calls it.
    std::vector<std::string> names;
    CExportTarget* findExportTarget(const std::string& name) override {
      names.push_back(name);
      return nullptr;
    }
  } asked;
  SetPrintTargetHost(&asked);
  CPrintJob job(MakeReport(MakeTable({"A"}, {{"x"}})), nullptr);
  ASSERT_TRUE(job.CreateDeviceObjects());
  const HRTM table = rtm_find(kPrintProfilesTable);
  ASSERT_EQ(rtm_get_ncols(table), 24);
  EXPECT_STREQ(rtm_col_name(table, 23), "Export Target");
  // The added column is null in rows that were there before; "HTML" is what the job reads for a
  // null, not something written into the row.
  EXPECT_EQ(Text(table, job.DefaultProfileRow(), kProfileExportTarget), "-");
  EXPECT_EQ(job.ExportTargetName(), "HTML");
  EXPECT_EQ(job.LineWeight(0), 2);  // the file's own settings hold
  // The name is turned into a target by asking the host, which knows none, so this fails although
  // the job has a name.
  EXPECT_FALSE(job.EnsureExportTarget());
  // One lookup in the whole test, with the fallback name.
  EXPECT_EQ(asked.names, std::vector<std::string>{"HTML"});
}

// Restarting: the table goes to its file at shutdown and the next job reads it.
void Restart() {
  // Handles to the old table or its rows are of no use after this. The check that the store is
  // empty proves that later values can come only from the file.
  pm::reportnav::ResetBrowser();
  ASSERT_EQ(rtm_find(kPrintProfilesTable), 0u);
}

TEST_F(ProfileTest, ASettingChosenWhileItsCellIsNullIsKeptAcrossARestart) {
  const HRTM old = OldTable();
  AddRow(old, "Sales");  // a folder row with no settings
  WriteFileTable(ProfilePath(), old);
  rtm_delete(old);
  // One target, "PDF".
  struct OnlyPdf final : NoPrintTargets {
    // Only a token: the host hands it out and the test compares it, but nothing here looks behind
    // it, so any non-null address will do.
    CExportTarget* pdf = reinterpret_cast<CExportTarget*>(0x1000);
    std::string exportTargetName(CExportTarget*) override { return "PDF"; }
    CExportTarget* findExportTarget(const std::string& name) override {
      return name == "PDF" ? pdf : nullptr;
    }
  } targets;
  // Both directions are needed: the target's name is what the profile can save, and after the
  // restart that name has to lead back to the target.
  SetPrintTargetHost(&targets);
  CExportTarget* const pdf = targets.pdf;
  Node* root = MakeNode("Root", nullptr);
  Node* sales = MakeNode("Sales", root);
  {
    CPrintJob job(MakeReport(MakeTable({"A"}, {{"x"}})), nullptr);
    ASSERT_TRUE(job.CreateDeviceObjects());
    // This job has no node, so the name goes into the default row, whose cell was null until now.
    job.SetExportTarget(pdf);  // the export target of an old file: null in every row
    // Its node has no definition but lies under Sales, so this job reads and writes the Sales row.
    CPrintJob folderJob(MakeReport(MakeTable({"A"}, {{"x"}}), MakeNode("r", sales)), nullptr);
    ASSERT_TRUE(folderJob.CreateDeviceObjects());
    ASSERT_TRUE(folderJob.SetProfileValue(kProfileTitleTemplate, RtmValue::Text("Sales: %Title")));
    // Choosing what the row reads already stores nothing.
    ASSERT_TRUE(folderJob.SetProfileValue(kProfileBorderPen, RtmValue::Number(2)));
    // The Sales cell is null and reads 2 from the default row. Choosing 2 again leaves it null, so
    // the folder goes on following the default.
    EXPECT_EQ(Text(rtm_find(kPrintProfilesTable), folderJob.CurrentProfileRow(), kProfileBorderPen),
              "-");
  }
  Restart();
  CPrintJob job(MakeReport(MakeTable({"A"}, {{"x"}})), nullptr);
  ASSERT_TRUE(job.CreateDeviceObjects());
  EXPECT_EQ(job.ExportTargetName(), "PDF");
  EXPECT_TRUE(job.EnsureExportTarget());
  EXPECT_EQ(job.GetExportTarget(), pdf);
  CPrintJob folderJob(MakeReport(MakeTable({"A"}, {{"x"}}), MakeNode("r", sales)), nullptr);
  ASSERT_TRUE(folderJob.CreateDeviceObjects());
  EXPECT_EQ(folderJob.TitleTemplate(), "Sales: %Title");
  // The folder's template stayed in its own row. The default row still has none, and the job
  // supplies "%Title".
  EXPECT_EQ(job.TitleTemplate(), "%Title");
}

TEST_F(ProfileTest, TablesWithoutNameOrWithoutAUsableRowAreMendedNotLost) {
  {
    // No usable row: the rows stay and a default row joins them.
    const HRTM old = OldTable();
    // Renames the only row. The job has no node that could lead to Sales, so it finds neither a
    // row of its own nor a default one.
    rtm_row_set(old, rtm_nth_row(old, 0), 0, RtmValue::Text("Sales"));
    WriteFileTable(ProfilePath(), old);
    rtm_delete(old);
    CPrintJob job(MakeReport(MakeTable({"A"}, {{"x"}})), nullptr);
    ASSERT_TRUE(job.LoadProfile());
    const HRTM table = rtm_find(kPrintProfilesTable);
    EXPECT_EQ(rtm_get_nrows(table), 2u);
    EXPECT_NE(RowNamed(table, "Sales"), 0u);
    EXPECT_EQ(job.CurrentProfileRow(), RowNamed(table, "$$$default$$$"));
    // The new default row has the built-in weight 3, not the 2 kept in the Sales row.
    EXPECT_EQ(Text(table, job.CurrentProfileRow(), kProfileBorderPen), "3");
    Restart();
  }
  {
    // No "Name": the table is put aside and a default table is made and saved.
    const HRTM odd = rtm_create(kPrintProfilesTable, 4, 2);
    rtm_col_add(odd, RTM_COL_STRING, "Printer");
    rtm_row_set(odd, rtm_row_add(odd), 0, RtmValue::Text("a^b^c"));
    WriteFileTable(ProfilePath(), odd);
    rtm_delete(odd);
    CPrintJob job(MakeReport(MakeTable({"A"}, {{"x"}})), nullptr);
    // Loading reports failure for a table without names, as no row in it could be found.
    EXPECT_FALSE(job.LoadProfile());
    // The failure is not lasting: with the odd table out of the way, this call gets a full default
    // table.
    ASSERT_TRUE(job.CreateDeviceObjects());
    const HRTM table = rtm_find(kPrintProfilesTable);
    EXPECT_EQ(rtm_get_ncols(table), 24);
    EXPECT_EQ(rtm_get_nrows(table), 1u);
    Restart();
    // Read back directly, without a job, so that no repair on loading can hide what was really
    // saved.
    const HRTM read = ReadFileTable(ProfilePath());
    ASSERT_NE(read, 0u);
    EXPECT_GE(rtm_col_index(read, kProfileName), 0);
    EXPECT_EQ(rtm_get_ncols(read), 24);
    rtm_delete(read);
  }
}

TEST_F(ProfileTest, ATableWhoseSettingsHaveTheWrongKindIsPutAside) {
  const HRTM odd = rtm_create(kPrintProfilesTable, 4, 2);
  rtm_col_add(odd, RTM_COL_STRING, "Name");
  rtm_col_add(odd, RTM_COL_STRING, "Border Pen");
  const HRTMROW row = rtm_row_add(odd);
  rtm_row_set(odd, row, 0, RtmValue::Text("$$$default$$$"));
  // Text in a column that should hold a short number; the row's name is fine, so only the kind of
  // the setting is wrong.
  rtm_row_set(odd, row, 1, RtmValue::Text("heavy"));
  WriteFileTable(ProfilePath(), odd);
  rtm_delete(odd);
  CPrintJob job(MakeReport(MakeTable({"A"}, {{"x"}})), nullptr);
  ASSERT_TRUE(job.CreateDeviceObjects());
  const HRTM table = rtm_find(kPrintProfilesTable);
  EXPECT_EQ(rtm_col_type(table, ProfileColumnIndex(table, kProfileBorderPen)), RTM_COL_SHORT);
  // This comes from the default row's 3, not from the text "heavy", which is dropped with its
  // table.
  EXPECT_EQ(job.LineWeight(0), kPenHeavy);
  // A number can be stored now that the column has its proper type.
  ASSERT_TRUE(job.SetProfileValue(kProfileBorderPen, RtmValue::Number(1)));
  EXPECT_EQ(Text(table, job.CurrentProfileRow(), kProfileBorderPen), "1");
}

TEST_F(ProfileTest, AFileTableLackingSettingsGainsThemAndKeepsChoices) {
  // The name inside the file is deliberately different. The file is found by its path, and the
  // table read from it must still be available under the usual name.
  const HRTM thin = rtm_create("An old name", 4, 2);
  rtm_col_add(thin, RTM_COL_STRING, "Name");
  rtm_row_set(thin, rtm_row_add(thin), 0, RtmValue::Text("$$$default$$$"));
  WriteFileTable(ProfilePath(), thin);
  rtm_delete(thin);
  CPrintJob job(MakeReport(MakeTable({"A"}, {{"x"}})), nullptr);
  ASSERT_TRUE(job.CreateDeviceObjects());
  const HRTM table = rtm_find(kPrintProfilesTable);
  ASSERT_NE(table, 0u);
  EXPECT_EQ(rtm_get_ncols(table), 24);
  // The cell is null and so is the default row's, as they are the same row; the last resort is the
  // value built into the job.
  EXPECT_EQ(job.LineWeight(0), kPenHeavy);  // the job's own default
  EXPECT_EQ(Text(table, job.CurrentProfileRow(), kProfileBorderPen), "-");
  // The choice differs from the weight 3 the job reads now, so it is stored instead of being left
  // null.
  ASSERT_TRUE(job.SetProfileValue(kProfileBorderPen, RtmValue::Number(2)));
  EXPECT_EQ(Text(table, job.CurrentProfileRow(), kProfileBorderPen), "2");
}

// Run in a child whose files may not grow past a few hundred bytes.
TEST_F(ProfileTest, DISABLED_ChildSavesProfilesPastItsFileLimit) {
  // SetUp has given this process its own data folder; the parent's folder comes through the
  // environment, so PROFILE_FOLDER must be set before this test is run.
  pm::reportnav::BrowserApp().SetDataFolder(getenv("PROFILE_FOLDER"));
  const HRTM table = FirstTable();
  // Each name has at least 28 characters, so 50 rows need over 1400 bytes, well past the limit of
  // 512 the parent sets.
  for (int i = 0; i < 50; ++i)
    AddRow(table, ("A profile with a long name " + std::to_string(i)).c_str(), kProfileBorderPen,
           1);
  pm::reportnav::ResetBrowser();
  // The table leaves the store even though its file could not be written in full.
  EXPECT_EQ(rtm_find(kPrintProfilesTable), 0u);
}

TEST_F(ProfileTest, WithTheDiskFullTheOldProfileFileStaysWhole) {
  const std::string path = ProfilePath();
  const std::string old = "old profiles, whole";
  // The stream is a temporary that closes at the end of this statement, so the content is on disk
  // before the child starts.
  std::ofstream(path) << old;
  setenv("PROFILE_FOLDER", std::filesystem::path(path).parent_path().c_str(), 1);
  std::string output;
  // A child process takes the file size limit, which would otherwise hold for every later test as
  // well. The DISABLED_ prefix keeps the child's test out of ordinary runs.
  const int status = pm::test::RunTestInChild(
      "ProfileTest.DISABLED_ChildSavesProfilesPastItsFileLimit", 512, &output);
  // Status 0 means the child's own checks held and that the failed save did not end the process.
  EXPECT_EQ(status, 0) << output;
  EXPECT_EQ(pm::test::ReadFile(path), old);
  std::vector<std::string> left;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
    left.push_back(entry.path().filename().string());
  // Nothing but the profile file may remain, so a partly written file under another name would
  // show up here.
  EXPECT_EQ(left, std::vector<std::string>{std::filesystem::path(path).filename().string()});
  // The variable belongs to the whole process and would otherwise reach later tests.
  unsetenv("PROFILE_FOLDER");
}

}  // namespace
}  // namespace print_test
