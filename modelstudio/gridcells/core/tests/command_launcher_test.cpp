// The command launcher: how a command text is split into program and
// parameters, what reaches a started program, and the messages of a failure.
#include "modelstudio/gridcells/core/command_launcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "modelstudio/gridcells/core/tests/gridcells_fixture.h"
#include "platform/core/services.h"
#include "platform/core/testing/test_env.h"

namespace {

namespace fs = std::filesystem;
using pm::platform::ScopedService;
using pm::platform::ScriptedMessageBox;

struct SplitCase {
  const char* command;
  int kind;
  const char* program;
  const char* parameters;
};

TEST(SplitCommand, SplitsAtTheLastExeAndTrimsTheProgram) {
  const SplitCase cases[] = {
      {"app.exe report.txt", 1, "app.exe", "report.txt"},
      {" C:\\T\\App.EXE ", 2, "C:\\T\\App.EXE", ""},
      {"a.exe -f x.exe", 2, "a.exe -f x.exe", ""},
      {"a.exe -f x.exe  rest of it", 1, "a.exe -f x.exe", "rest of it"},
      {"\t\r\nrun.Exe\t-q  two", 1, "run.Exe", "-q  two"},
      {".exe", 0, "", ""},
      {".exe tail", 0, "", ""},
      {" .exe", 2, ".exe", ""},
      {"letter.doc", 0, "", ""},
      {"https://example.org/setup.exe", 2, "https://example.org/setup.exe", ""},
      {"", 0, "", ""},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.command);
    std::string program = "old", parameters = "old";
    EXPECT_EQ(XVCommandLauncher::SplitCommand(c.command, program, parameters), c.kind);
    EXPECT_EQ(program, c.program);
    EXPECT_EQ(parameters, c.parameters);
  }
}

class Launcher : public pm::test::GridcellsTest {
 protected:
  Launcher() {
    out_ = pm::test::TempDir() / "args.out";
    setenv("ARGDUMP_OUT", out_.c_str(), 1);
    unsetenv("ARGDUMP_EXIT");
    unsetenv("ARGDUMP_FD");
    oldPath_ = std::getenv("PATH") ? std::getenv("PATH") : "";
    dir_ = pm::test::TempDir() / "bin";
    fs::create_directories(dir_);
    fs::create_symlink(PM_ARGDUMP_PATH, dir_ / "app.exe");
    fs::create_symlink(PM_ARGDUMP_PATH, dir_ / "App Two.EXE");
    setenv("PATH", dir_.c_str(), 1);
  }
  ~Launcher() override { setenv("PATH", oldPath_.c_str(), 1); }

  std::vector<std::string> AwaitArgs() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!fs::exists(out_) && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const std::string bytes = pm::test::ReadFile(out_);
    std::vector<std::string> args;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
      const std::size_t colon = bytes.find(':', pos);
      if (colon == std::string::npos) break;
      const std::size_t len = std::stoul(bytes.substr(pos, colon - pos));
      args.push_back(bytes.substr(colon + 1, len));
      pos = colon + 1 + len + 1;
    }
    fs::remove(out_);
    return args;
  }

  fs::path out_, dir_;
  std::string oldPath_;
};

TEST_F(Launcher, ParametersReachTheProgramLiterallyNeverThroughAShell) {
  struct Case {
    std::string command;
    std::vector<std::string> args;
  };
  const Case cases[] = {
      {"app.exe report.txt", {"report.txt"}},
      {"app.exe a;b | c $(ls) `id` > out &", {"a;b", "|", "c", "$(ls)", "`id`", ">", "out", "&"}},
      {"app.exe \"two words\" tail", {"two words", "tail"}},
      {" " + (dir_ / "App Two.EXE").string() + " ", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    XVCommandLauncher launcher(nullptr);
    EXPECT_TRUE(launcher.Launch(c.command));
    EXPECT_EQ(launcher.GetLastError(), 99);
    EXPECT_EQ(AwaitArgs(), c.args);
  }
  EXPECT_FALSE(fs::exists(pm::test::TempDir() / "out"));
}

TEST_F(Launcher, AMissingProgramIsReportedWithItsReason) {
  ScopedService<ScriptedMessageBox> box;
  box->Answer(IDOK);
  XVCommandLauncher launcher(nullptr);
  EXPECT_FALSE(launcher.Launch((dir_ / "missing.exe").string() + " report.txt"));
  EXPECT_EQ(launcher.GetLastError(), 2);
  launcher.ReportError();
  ASSERT_EQ(box->Calls().size(), 1u);
  EXPECT_EQ(box->Calls()[0].text, "Command could not be run.\n\nThe specified file was not found.");
  EXPECT_EQ(box->Calls()[0].type & 0xF, static_cast<UINT>(MB_OK));
}

TEST_F(Launcher, AnEmptyCommandRunsNothingAndCodesWithoutAReasonShowTheShortMessage) {
  ScopedService<ScriptedMessageBox> box;
  box->Answer(IDOK);
  XVCommandLauncher launcher(nullptr);
  EXPECT_TRUE(launcher.Launch(""));
  EXPECT_EQ(launcher.GetLastError(), 99);
  launcher.ReportError();
  ASSERT_EQ(box->Calls().size(), 1u);
  EXPECT_EQ(box->Calls()[0].text, "Command could not be run.");
  EXPECT_FALSE(fs::exists(out_));
  // The reasons by code; codes without one show the short message.
  const std::pair<LONG, pm::uiresources::StringId> reasons[] = {
      {0, pm::uiresources::kStrOperatingSystemOutMemory},
      {2, pm::uiresources::kStrSpecifiedFileFound},
      {3, pm::uiresources::kStrSpecifiedPathFound},
      {5, pm::uiresources::kStrOperatingSystemDeniedAccess},
      {8, pm::uiresources::kStrThereEnoughMemoryComplete},
      {11, pm::uiresources::kStrExeFileInvalidNon},
      {26, pm::uiresources::kStrSharingViolationOccurred},
      {27, pm::uiresources::kStrFileNameAssociationIncomplete},
      {28, pm::uiresources::kStrDDETransactionCompletedBecauseRequest},
      {29, pm::uiresources::kStrDDETransactionFailed},
      {30, pm::uiresources::kStrDDETransactionCompletedBecauseOther},
      {31, pm::uiresources::kStrThereNoApplicationAssociated},
      {32, pm::uiresources::kStrSpecifiedDynamicLinkLibrary},
      {1, {}},
      {4, {}},
      {12, {}},
      {25, {}},
      {33, {}},
      {99, {}}};
  for (const auto& [code, message] : reasons) {
    SCOPED_TRACE(code);
    EXPECT_EQ(XVCommandLauncher::ReasonMessage(code), message);
  }
}

}  // namespace
