// The folder script: its file, the folding of operations and the replay.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "reports/reportnav/folders/core/table_cells.h"
#include "reports/reportnav/folders/core/tests/folder_fixture.h"

namespace folders_test {
namespace {

// Checks the script through the file on disk. FileRows reads that file with the table functions
// and not with CFolderScript, so a mistake shared by its reader and writer would still show.
class ScriptTest : public FolderTest {
 protected:
  void SetUp() override {
    FolderTest::SetUp();
    Repo().queryList = QueryTable({{"Costs", "Other"}});
  }
  // One operation as stored in the file. The value -99 for a null cell keeps it apart from -1,
  // which is a parameter that operations really carry.
  struct Row {
    LONG code;
    std::string node1, node2;
    LONG param;  // -99: null
    bool operator==(const Row& o) const {
      return code == o.code && node1 == o.node1 && node2 == o.node2 && param == o.param;
    }
  };
  // Returns no rows if the file cannot be opened or holds no table, which also covers the
  // zero-byte file of an empty script. Otherwise the table name, the column count and the column
  // order are checked as part of the format.
  std::vector<Row> FileRows() {
    std::vector<Row> rows;
    const HFILE in = _lopen(DataFile(".efs").string().c_str(), OF_READ);
    HRTM table = 0;
    if (in != HFILE_ERROR) {
      rtm_read(in, &table, 0, nullptr, nullptr);
      _lclose(in);
    }
    if (table == 0) return rows;
    EXPECT_STREQ(rtm_name(table), "folder script");
    EXPECT_EQ(rtm_get_ncols(table), 4);
    const char* names[] = {"op code", "node 1", "node 2", "param"};
    for (int c = 0; c < 4; ++c) EXPECT_STREQ(rtm_col_name(table, c), names[c]);
    for (DWORD i = 0; i < rtm_get_nrows(table); ++i) {
      const HRTMROW row = rtm_nth_row(table, i);
      rows.push_back({CellNumber(table, row, 0), CellText(table, row, 1), CellText(table, row, 2),
                      CellIsNull(row, 3) ? -99 : CellNumber(table, row, 3)});
    }
    rtm_delete(table);
    return rows;
  }
};

TEST_F(ScriptTest, FoldingKeepsTheScriptShort) {
  ASSERT_EQ(Open(), 1);
  // A folder made and deleted leaves an empty file.
  auto* folder = new CBrowseNode("Temporary");
  folder->AttachToParent(Folders().general, kAttachSorted);
  // The operation is recorded by hand because attaching a node directly is not expected to do so.
  // Removing the folder then cancels it, leaving nothing to write.
  FolderScript()->RecordNode(FOLDER_OP_NEW_FOLDER, folder, nullptr);
  ASSERT_EQ(folder->Remove(), 1);
  Clear();
  ASSERT_TRUE(std::filesystem::exists(DataFile(".efs")));
  // An empty script is a file of zero bytes, not a table without rows.
  EXPECT_EQ(std::filesystem::file_size(DataFile(".efs")), 0u);

  // Three runs of a report keep one run operation, the latest.
  ASSERT_EQ(Open(), 1);
  CBrowseNode* costs = At("General/Other/Costs");
  for (int i = 0; i < 3; ++i) ASSERT_EQ(costs->Execute(), 1);
  // Renaming an archived result moves its keep-output operation along.
  auto* output = static_cast<COutputBrowseNode*>(costs->FirstChild());
  CBrowseNode* archived = output->ArchiveTo(At("General/Other"));
  // Taken before the rename, since Path() is built from the current names and the old path could
  // not be had afterwards.
  const std::string before = archived->Path();
  archived->SetName("Kept result");
  // The rename is folded into the keep-output operation, whose path changes to the new name, so no
  // rename row is written.
  FolderScript()->RecordPaths(FOLDER_OP_RENAME, before, archived->Path());
  Clear();
  const std::vector<Row> rows = FileRows();
  // Three runs, one archived result and one rename come down to two rows: the latest run and the
  // kept output.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], (Row{FOLDER_OP_RUN_REPORT, "1^Display^1^General^1^Other^4^Costs", "", -1}));
  EXPECT_EQ(rows[1].code, FOLDER_OP_KEEP_OUTPUT);
  EXPECT_EQ(rows[1].node1.find(before), std::string::npos);
  EXPECT_NE(rows[1].node1.find("Kept result"), std::string::npos) << rows[1].node1;
  EXPECT_GE(rows[1].param, 1);  // the archive id

  // At the next start the run goes to the recent list and the result is back.
  ASSERT_EQ(Open(), 1);
  EXPECT_EQ(frame_.recentPaths, (std::vector<std::string>{"1^Display^1^General^1^Other^4^Costs"}));
  CBrowseNode* back = At("General/Other")->FirstChild();
  ASSERT_NE(back, nullptr);
  // The result returns in the archived group, so the keep-output operation was found and applied
  // under its new name.
  EXPECT_EQ(back->GetSortGroup(), kGroupArchived);
}

TEST_F(ScriptTest, OperationsThatCannotApplyAreWrittenBackUnchanged) {
  ASSERT_EQ(Open(), 1);
  CFolderScript* script = FolderScript();
  // Each of these names a node that does not exist: a missing parent, a missing source, a missing
  // node to rename and a missing copy target. They must survive the replay, since their nodes may
  // be there at a later start.
  const std::vector<Row> loaded = {
      {FOLDER_OP_NEW_FOLDER, "1^Display^1^General^1^Gone^1^New", "", -1},
      {FOLDER_OP_MOVE, "1^Display^1^General^1^Gone", "1^Display^1^General^1^Other", 1},
      {FOLDER_OP_RENAME, "1^Display^1^General^1^Missing", "1^Display^1^General^1^Found", -1},
      {FOLDER_OP_COPY, "1^Display^1^General^1^Other^4^Costs", "1^Display^1^General^1^Nope", -1},
  };
  for (const Row& r : loaded)
    script->AddLoaded(static_cast<WORD>(r.code), r.node1, r.node2, r.param);
  // Null parameters (written by other programs) read as -1.
  script->AddLoaded(FOLDER_OP_MOVE, "1^Display^1^General^1^Other^4^Costs",
                    "1^Display^1^General^1^Global Reports", -1);
  script->Replay();
  // "Costs" leaves "Other" and becomes the next sibling of "Global Reports", not its child.
  EXPECT_EQ(At("General/Global Reports")->NextSibling(), At("General/Costs"))
      << "a move with parameter -1 goes behind its target";
  Clear();
  const std::vector<Row> rows = FileRows();
  // Four operations that could not apply and the move that did. The four keep their places at the
  // front, so they can be compared by index.
  ASSERT_EQ(rows.size(), 5u);
  for (size_t i = 0; i < loaded.size(); ++i) EXPECT_EQ(rows[i], loaded[i]) << i;

  // A file whose parameter cell is null.
  const HRTM table = rtm_create("folder script", 1, 4);
  rtm_col_add(table, RTM_COL_LONG, "op code");
  rtm_col_add(table, RTM_COL_STRING, "node 1");
  rtm_col_add(table, RTM_COL_STRING, "node 2");
  rtm_col_add(table, RTM_COL_LONG, "param");
  // Columns 1 to 3 may hold null. The row below fills 1 and 2 and leaves 3, the parameter, unset.
  for (int c = 1; c <= 3; ++c) rtm_col_init_null(table, c);
  const HRTMROW row = rtm_row_add(table);
  rtm_row_set(table, row, 0, RtmValue::Number(FOLDER_OP_MOVE));
  rtm_row_set(table, row, 1, RtmValue::Text("1^Display^1^A"));
  rtm_row_set(table, row, 2, RtmValue::Text("1^Display^1^B"));
  const HFILE out = _lcreat(DataFile(".efs").string().c_str(), 0);
  ASSERT_NE(out, HFILE_ERROR);
  ASSERT_TRUE(rtm_write(out, table, 0, -1, -1, nullptr, nullptr));
  _lclose(out);
  rtm_delete(table);
  CFolderScript read;
  ASSERT_TRUE(read.Read(DataFile(".efs").string()));
  ASSERT_EQ(read.Operations().size(), 1u);
  // CFolderScript turns the null into -1, where FileRows would report -99.
  EXPECT_EQ(read.Operations()[0]->Parameter(), -1);
  // Files without the four columns are refused.
  {
    // Right table name but only one column, so the refusal must come from the column check.
    const HRTM other = rtm_create("folder script", 1, 1);
    rtm_col_add(other, RTM_COL_LONG, "op code");
    rtm_row_set(other, rtm_row_add(other), 0, RtmValue::Number(1));
    const HFILE file = _lcreat(DataFile(".efs").string().c_str(), 0);
    rtm_write(file, other, 0, -1, -1, nullptr, nullptr);
    _lclose(file);
    rtm_delete(other);
  }
  CFolderScript refused;
  EXPECT_FALSE(refused.Read(DataFile(".efs").string()));
  EXPECT_TRUE(refused.Operations().empty());
}

// A run of a report of the repository group drops itself when replayed:
// it no longer counts, so the script written holds what it says it holds
// and reads back into the same bytes.
TEST_F(ScriptTest, AnOperationThatDropsItselfOnReplayNoLongerCounts) {
  ASSERT_EQ(Open(), 1);
  CFolderScript* script = FolderScript();
  // This one stays because its parent folder is missing; the run below is the one that goes.
  script->AddLoaded(FOLDER_OP_NEW_FOLDER, "1^Display^1^General^1^Gone^1^New", "", -1);
  script->AddLoaded(FOLDER_OP_RUN_REPORT, "6^Repository^4^Costs", "", -1);
  ASSERT_EQ(script->LiveCount(), 2u);
  script->Replay();
  // Only the unapplied new-folder operation is left. The run must leave the count as well as the
  // list written, or the two would disagree.
  EXPECT_EQ(script->LiveCount(), 1u);
  Clear();
  const std::filesystem::path first = DataFile(".efs");
  ASSERT_EQ(FileRows().size(), 1u);
  CFolderScript read;
  ASSERT_TRUE(read.Read(first.string()));
  EXPECT_EQ(read.LiveCount(), 1u);
  const std::filesystem::path second = first.string() + ".again.efs";
  // The script is written again without a replay in between, so a difference in the bytes could
  // only come from reading or writing.
  ASSERT_TRUE(read.Write(second.string()));
  // Binary mode keeps line-end translation out of the comparison, and the stream-buffer iterator
  // does not skip white space.
  const auto bytes = [](const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  EXPECT_EQ(bytes(second), bytes(first));
}

}  // namespace
}  // namespace folders_test
