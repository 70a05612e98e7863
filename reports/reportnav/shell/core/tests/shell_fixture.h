#pragma once
// The shell's tests: a fresh browser per test (state, tables, messages), a
// data folder and INI store of the test's own, a scripted message box, a
// recording double of the repository's flat calls and recording parts
// (a frame that opens, and every other part logging its calls in order).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/services.h"
#include "platform/core/testing/test_env.h"
#include "reportdata/resulttable/resulttable.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/browser_parts.h"
#include "reports/reportnav/shell/core/flat_repository.h"
#include "reports/reportnav/shell/core/message.h"
#include "reports/reportnav/shell/core/report_defs.h"

namespace reportnav_test {

using namespace pm::reportnav;

// What the repository double was asked, and what it answers.
struct RepositoryRecord {
  std::vector<std::string> calls;
  LONG_PTR loginAnswer = 0;
  std::string objectName = "Repository1";
  HRTM queryList = 0;
  HRTM executeAnswer = 0;
  std::string lastName;
  std::string lastArgument;
  bool argumentNull = true;
  KWQUERYPARAMPROC lastCallback = nullptr;
  int lastFetch = 0;
  std::string lastText;
  LONG serial = 1;
  int serverAnswer = 1;
  std::vector<std::string> repositoryMessages;  // logged by a failing server call
  bool textThroughConnection = false;           // run texts on the current connection
};
RepositoryRecord& Repo();

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The recorded part calls, in order.
  std::vector<std::string>& PartLog() { return partLog_; }
  std::string DataFolder() const { return dataFolder_.string(); }
  std::filesystem::path DataFile(const std::string& name) const { return dataFolder_ / name; }
  // A one-row definition table row: columns Name, Text, Description, Author, IsSystem.
  HRTM MakeQueryTable();
  HRTMROW AddQuery(HRTM table, const char* name, const char* text, const char* author,
                   LONG isSystem = 0, bool authorNull = false);
  // A one-row view table with Name, Base Query, Author, Description, Parameter List.
  static HRTM MakeViewTable(const char* name, const char* baseQuery);

  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> box_;
  std::vector<std::string> partLog_;
  std::filesystem::path dataFolder_;
  bool frameOpens_ = true;
  // Checks run by the recording parts when they are called (state at that step).
  std::function<void(const std::string& step)> onStep_;
};

}  // namespace reportnav_test
