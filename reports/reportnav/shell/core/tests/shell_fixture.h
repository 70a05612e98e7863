#pragma once
// The shell's tests: a fresh browser per test (state, tables, messages), a
// data folder and INI store of the test's own, a scripted message box, a
// recording double of the repository's flat calls and recording parts
// (a frame that opens, and every other part logging its calls in order).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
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

// The browser's other parts as one recording double: a frame that opens
// (or not) and every other part logging its calls in order; what it does not
// record answers as the parts' defaults do.
class RecordingParts final : public NoBrowserFrame,
                             public NoBrowserResults,
                             public NoBrowserFolders,
                             public NoReportServers,
                             public NoExportTargets {
 public:
  explicit RecordingParts(std::function<void(const std::string&)> step, const bool& frameOpens)
      : step_(std::move(step)), frameOpens_(frameOpens) {}
  bool openFrame(HWND) override;
  void focusFrame() override { step_("focusFrame"); }
  void addHostReports(HRTM) override { step_("addHostReports"); }
  void destroyFrame() override { step_("destroyFrame"); }
  void clearResultCombo() override { step_("clearResultCombo"); }
  void initResources(HWND) override { step_("initResources"); }
  void deleteResults() override { step_("deleteResults"); }
  void saveArchive(const std::string& path) override;
  void saveFolderScript(const std::string& path) override;
  void deleteNodeTree() override { step_("deleteNodeTree"); }
  void closeServers() override { step_("closeServers"); }
  void destroyBroker() override { step_("destroyBroker"); }
  void createExportTargets(DWORD) override { step_("createExportTargets"); }
  void deleteExportTargets() override { step_("deleteExportTargets"); }

 private:
  std::function<void(const std::string&)> step_;
  const bool& frameOpens_;
};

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
  std::unique_ptr<RecordingParts> parts_;
};

}  // namespace reportnav_test
