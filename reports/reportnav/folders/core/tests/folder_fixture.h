#pragma once
// The folder tree's tests: a fresh browser per test, a data folder of the
// test's own, a scripted message box, a repository double whose list
// queries answer from tables the test sets, and a recording frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/services.h"
#include "platform/core/testing/test_env.h"
#include "reportdata/resulttable/resulttable.h"
#include "reports/reportnav/folders/core/browse_node.h"
#include "reports/reportnav/folders/core/folder_calls.h"
#include "reports/reportnav/folders/core/folder_script.h"
#include "reports/reportnav/folders/core/output_nodes.h"
#include "reports/reportnav/folders/core/report_node.h"
#include "reports/reportnav/folders/core/repository_nodes.h"
#include "reports/reportnav/report/core/report.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/browser_parts.h"
#include "reports/reportnav/shell/core/flat_repository.h"
#include "reports/reportnav/shell/core/message.h"
#include "reports/reportnav/shell/core/report_defs.h"

namespace folders_test {

using namespace pm::reportnav;

// What the repository double answers and was asked.
struct RepositoryDouble {
  LONG_PTR session = 0;
  std::string objectName = "Sales Repository";
  HRTM queryList = 0;
  // Named queries: (name, argument) -> a fresh table (0: the query fails,
  // and says so in a message, as the repository does).
  std::function<HRTM(const std::string& name, const std::string& argument)> execute;
  std::vector<std::string> calls;
  LONG messages = 0;
  // Named queries that have no rows: answered with no table, silently.
  std::vector<std::string> noRows;
};
RepositoryDouble& Repo();

// What the recording frame saw of a run.
struct FrameRecord {
  std::vector<std::string> calls;
  std::vector<std::vector<std::string>> runParameters;  // name=value rows per run
  HRTM runTable = 0;  // a table to hand back for the next run (copied)
  bool deleteDialogOk = false;
  std::vector<std::string> recentPaths;
};

// The browser frame as the folder tests see it: a run is recorded (with its
// parameter rows) and answered with the record's table; recent paths and
// beeps are recorded. Fixtures derive from it for more.
class RecordingFrame : public NoFolderFrame {
 public:
  explicit RecordingFrame(FrameRecord& record) : record_(record) {}
  int executeReport(CBrowseNode* node) override;
  void addRecentPath(const std::string& path) override { record_.recentPaths.push_back(path); }
  void beep() override { record_.calls.push_back("beep"); }

 protected:
  FrameRecord& record_;
};

// The "Delete Report" dialog, answered by the record.
class RecordingDeletion final : public NoDeleteReportDialog {
 public:
  explicit RecordingDeletion(FrameRecord& record) : record_(record) {}
  bool deleteReportDialog(CBrowseNode* node) override;

 private:
  FrameRecord& record_;
};

// A small result table "Result" with a number column "N" and a text column "T".
HRTM NumberedRows(int rows);

class FolderTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Opens the browser on the double with the flags (the recording frame
  // builds the folder tree).
  int Open(DWORD flags = 0, LONG_PTR session = 7);
  // KwBrowseClearDll as the host calls it.
  void Clear();

  // A definition table with rows (name, author).
  HRTM QueryTable(const std::vector<std::pair<std::string, std::string>>& rows);
  static HRTM ResultTable(int rows) { return NumberedRows(rows); }
  // The names of a node's children in order.
  static std::vector<std::string> Children(CBrowseNode* node);
  // A node by path below the display folder ("General/Monthly/Sales").
  static CBrowseNode* At(const std::string& names);
  std::filesystem::path DataFile(const std::string& extension) const;

  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> box_;
  std::filesystem::path dataFolder_;
  FrameRecord frame_;
  RecordingFrame frameHost_{frame_};
  RecordingDeletion deletion_{frame_};
};

// A list table with "Name" and "Id" rows.
HRTM ListTable(const std::vector<std::pair<std::string, LONG>>& rows);

}  // namespace folders_test
