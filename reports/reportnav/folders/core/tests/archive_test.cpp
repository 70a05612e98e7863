// Results and the output archive: archiving, the archive file, the replay
// of archived results at the next start, import nodes.
#include <fstream>

#include "reports/reportnav/folders/core/table_cells.h"
#include "reports/reportnav/folders/core/tests/folder_fixture.h"

namespace folders_test {
namespace {

class ArchiveTest : public FolderTest {
 protected:
  // FolderTest::SetUp installs an empty query list, so the Costs report under Other goes in after
  // it, and before the first Open, which builds the tree from that list.
  void SetUp() override {
    FolderTest::SetUp();
    Repo().queryList = QueryTable({{"Costs", "Other"}});
  }
  // A user folder under general, recorded as the new-folder command does.
  CBrowseNode* NewFolder(const char* name) {
    auto* folder = new CBrowseNode(name);
    folder->AttachToParent(Folders().general, kAttachSorted);
    folder->SetFlags(kNodeRenamable);
    // The neighbour is asked for after the sorted attach, so the script records the place the
    // folder really got.
    FolderScript()->RecordNode(FOLDER_OP_NEW_FOLDER, folder, folder->PrevSibling());
    return folder;
  }
  // Runs Costs, gives the result a view name and a parameter, archives it.
  COutputArchiveBrowseNode* RunAndArchive(CBrowseNode* folder) {
    CBrowseNode* costs = At("General/Other/Costs");
    EXPECT_NE(costs, nullptr);
    // The recording frame answers the run by hanging a three-row result under Costs, which is why
    // FirstChild is an output node right afterwards.
    costs->Execute();
    auto* output = static_cast<COutputBrowseNode*>(costs->FirstChild());
    report::CReport* result = output->GetReport();
    // View name and parameter are set before ArchiveTo, so that they belong to what is archived;
    // the replay is later checked for both.
    result->SetViewName("Mine");
    result->AddParameter("%Year", "1998");
    return static_cast<COutputArchiveBrowseNode*>(output->ArchiveTo(folder));
  }
  static std::vector<std::string> Columns(HRTM table) {
    std::vector<std::string> names;
    for (int c = 0; c < rtm_get_ncols(table); ++c) names.emplace_back(rtm_col_name(table, c));
    return names;
  }
  // Answers 0 when the file cannot be opened. A table that was read belongs to the caller, who has
  // to delete it.
  static HRTM ReadTable(const std::filesystem::path& file) {
    const HFILE in = _lopen(file.string().c_str(), OF_READ);
    HRTM table = 0;
    if (in != HFILE_ERROR) {
      rtm_read(in, &table, 0, nullptr, nullptr);
      _lclose(in);
    }
    return table;
  }
};

TEST_F(ArchiveTest, AnArchivedResultComesBackAfterClearEvenInARenamedFolder) {
  ASSERT_EQ(Open(), 1);
  CBrowseNode* kept = NewFolder("Kept");
  COutputArchiveBrowseNode* archived = RunAndArchive(kept);
  ASSERT_NE(archived, nullptr);
  EXPECT_EQ(archived->Parent(), kept);
  EXPECT_EQ(archived->GetSortGroup(), kGroupArchived);
  // Archiving moves the result out of its report instead of copying it, so Costs has no child
  // left.
  EXPECT_EQ(At("General/Other/Costs")->FirstChild(), nullptr);
  const std::string name = archived->GetName();
  EXPECT_NE(name.find("Mine"), std::string::npos) << name;
  // The folder above it is renamed after archiving.
  const std::string before = kept->Path();
  // SetName changes what Path returns, so the old path had to be taken before it. The script needs
  // both paths to lead the replay from Kept to Kept Too.
  kept->SetName("Kept Too");
  FolderScript()->RecordPaths(FOLDER_OP_RENAME, before, kept->Path());
  Clear();

  const HRTM file = ReadTable(DataFile(".ebo"));
  ASSERT_NE(file, 0u);
  EXPECT_STREQ(rtm_name(file), "Browser Output Archive");
  EXPECT_EQ(Columns(file),
            (std::vector<std::string>{"ReportId", "Query Name", "View Name", "Archive Node Path",
                                      "Output Rtm", "View Rtm", "Parameter Rtm", "Query Text",
                                      "Query Description", "Report Title", "Execution Time",
                                      "Archive Id"}));
  ASSERT_EQ(rtm_get_nrows(file), 1u);
  rtm_delete(file);

  ASSERT_EQ(Open(), 1);
  CBrowseNode* again = At("General/Kept Too");
  ASSERT_NE(again, nullptr);
  ASSERT_NE(again->FirstChild(), nullptr);
  report::CReport* result = again->FirstChild()->GetReport();
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->GetRowCount(), 3u);
  EXPECT_EQ(again->FirstChild()->GetName(), name);
  // The restored result is tied to the Costs node of the new session. This works only while the
  // repository still lists the report; the next test covers the other case.
  EXPECT_EQ(result->Node(), At("General/Other/Costs"));
  std::string value;
  EXPECT_TRUE(result->LookupParameter("%Year", value));
  EXPECT_EQ(value, "1998");

  // Back again after a second clear: the archive is written from the tree.
  Clear();
  ASSERT_EQ(Open(), 1);
  ASSERT_NE(At("General/Kept Too"), nullptr);
  EXPECT_NE(At("General/Kept Too")->FirstChild(), nullptr);
}

TEST_F(ArchiveTest, WithoutArchivedResultsTheFileStaysAndAGoneDefinitionLeavesNoReportNode) {
  ASSERT_EQ(Open(), 1);
  RunAndArchive(Folders().general);
  Clear();
  const std::string written = pm::test::ReadFile(DataFile(".ebo"));
  ASSERT_FALSE(written.empty());

  // Without the script nothing is placed, and the file is kept at exit.
  std::filesystem::remove(DataFile(".efs"));
  ASSERT_EQ(Open(), 1);
  Clear();
  // The whole content is compared, not just the file's existence, because a rewrite from a tree
  // without archived results would leave a file too, but one without the row.
  EXPECT_EQ(pm::test::ReadFile(DataFile(".ebo")), written);

  // A first session wrote a script with the archive operation; the report is gone now.
  ASSERT_EQ(Open(), 1);
  RunAndArchive(Folders().general);
  Clear();
  // The list is swapped between two sessions: archive and script still speak of Costs, while the
  // tree built by the next Open has no such report.
  Repo().queryList = QueryTable({});
  ASSERT_EQ(Open(), 1);
  CBrowseNode* back = nullptr;
  for (CBrowseNode* c = Folders().general->FirstChild(); c != nullptr; c = c->NextSibling())
    if (c->GetSortGroup() == kGroupArchived) back = c;
  ASSERT_NE(back, nullptr);
  ASSERT_NE(back->GetReport(), nullptr);
  EXPECT_EQ(back->GetReport()->Node(), nullptr);
  // No report node is left to supply the title, so it has to come from what was saved with the
  // result.
  EXPECT_EQ(back->GetReport()->GetTitle(), "Costs");
}

TEST_F(ArchiveTest, AnUnreadableArchiveIsKeptAsideAndAnImportNodeFillsOnce) {
  {
    std::ofstream out(dataFolder_ / "Sales R~.ebo");
    out << "not a result table";
  }
  box_->Answer(IDOK);  // the table reader's own complaint
  // This answer is for the archive's own message. Both answers are queued ahead because the boxes
  // appear while Open is running.
  box_->Answer(IDOK);
  ASSERT_EQ(Open(), 1);
  // The bad file had to exist before Open, so its name was spelled out above; this confirms that
  // the session really uses that name.
  ASSERT_EQ(DataFile(".ebo").filename().string(), "Sales R~.ebo");
  ASSERT_EQ(box_->Calls().size(), 2u);
  EXPECT_TRUE(box_->Errors().empty());
  EXPECT_NE(box_->Calls().back().text.find("Error reading Browser Archive File"),
            std::string::npos);
  EXPECT_EQ(pm::test::ReadFile(dataFolder_ / "Sales R~.ebo.bad"), "not a result table");

  // A result-set record of a run becomes the import node's table.
  CBrowseNode* costs = At("General/Other/Costs");
  costs->Execute();
  HRTM records = 0;
  ASSERT_EQ(costs->FirstChild()->WriteArchiveRecord(records), 1);
  // The same handle goes into both calls, so the second adds its record to the table the first one
  // left there.
  ASSERT_EQ(costs->FirstChild()->WriteArchiveRecord(records), 1);
  auto* import = new CImportBrowseNode("/tmp/saved.brs", records);
  import->AttachToParent(Folders().display, kAttachLast);
  EXPECT_EQ(import->Populate(), 1);
  import->Depopulate();
  EXPECT_EQ(import->Populate(), 1);
  // Two records give two children. Had the second Populate added to the first one's nodes, there
  // would be 4.
  EXPECT_EQ(import->ChildCount(), 2);
  EXPECT_EQ(import->FirstChild()->GetReport()->GetRowCount(), 3u);
}

// Run in a child whose files may not grow past a few hundred bytes.
TEST_F(ArchiveTest, DISABLED_ChildSavesPastItsFileLimit) {
  // The DISABLED_ prefix keeps googletest from running this test in a normal run, where the file
  // limit and both environment variables are missing.
  ASSERT_EQ(Open(), 1);
  frame_.runTable = ResultTable(2000);
  RunAndArchive(Folders().general);
  // The two paths alone make 600 characters, so the script cannot fit into the 512 bytes the
  // parent test allows.
  FolderScript()->RecordPaths(FOLDER_OP_RENAME, std::string(300, 'a'), std::string(300, 'b'));
  COutputArchiveBrowseNode::SaveArchive(getenv("ARCHIVE_FILE"));
  // The two writers report failure differently: the script's Write returns false, while the
  // archive's failure is seen in the message box checked below.
  EXPECT_FALSE(FolderScript()->Write(getenv("SCRIPT_FILE")));
  ASSERT_FALSE(box_->Calls().empty());
  EXPECT_NE(box_->Calls().back().text.find("Error writing Browser Archive File"),
            std::string::npos);
}

TEST_F(ArchiveTest, WithTheDiskFullTheOldArchiveAndScriptStayWhole) {
  const auto archive = pm::test::TempDir() / "old.ebo";
  const auto script = pm::test::TempDir() / "old.efs";
  std::ofstream(archive) << "old archive";
  std::ofstream(script) << "old script";
  // The child process inherits the environment, which is how it learns the paths of the files it
  // must try to overwrite.
  setenv("ARCHIVE_FILE", archive.c_str(), 1);
  setenv("SCRIPT_FILE", script.c_str(), 1);
  std::string output;
  const int status =
      pm::test::RunTestInChild("ArchiveTest.DISABLED_ChildSavesPastItsFileLimit", 512, &output);
  // Status 0 means that the child's own expectations held, so both saves did fail there; without
  // this the unchanged files below would prove little.
  EXPECT_EQ(status, 0) << output;
  EXPECT_EQ(pm::test::ReadFile(archive), "old archive");
  EXPECT_EQ(pm::test::ReadFile(script), "old script");
  for (const auto& entry : std::filesystem::directory_iterator(pm::test::TempDir()))
    EXPECT_EQ(entry.path().filename().string().find(".new"), std::string::npos)
        << "no temporary file is left";
  // The environment belongs to the whole test process, so the variables would otherwise reach the
  // tests that run later.
  unsetenv("ARCHIVE_FILE");
  unsetenv("SCRIPT_FILE");
}

}  // namespace
}  // namespace folders_test
