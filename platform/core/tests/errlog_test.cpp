/*
 * Checks the error log: where its file lives, what an entry looks like, and how hostile names,
 * formats and oversized texts are handled. INIT_ERROR_LOG starts a file named after the log and
 * LOG_ERROR adds one line to it. The current log and its folder are process-wide, so the fixture
 * resets both around each test. Most checks read the file back while the log is still open for
 * more entries, so an entry has to be on disk when LOG_ERROR returns.
 */
#include "platform/core/errlog.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <string>

#include "platform/core/testing/test_env.h"
#include "platform/core/winerror.h"

namespace {

namespace fs = std::filesystem;
using pm::test::ReadFile;
using pm::test::TempDir;

class ErrorLog : public ::testing::Test {
 protected:
  void SetUp() override { pm::platform::ResetErrorLog(); }
  void TearDown() override { pm::platform::ResetErrorLog(); }
  static std::string Log() { return ReadFile(pm::platform::ErrorLogPath()); }
};

TEST_F(ErrorLog, EntriesFollowTheHeadOfTheLogInTheUsersConfigFolder) {
  INIT_ERROR_LOG("Error Log for ODBC\\srv\\Library\\Order model");
  LOG_ERROR(7, 2, "Data Error: Attempt to load Property '%s' (%i) for invalid object (%i)", "Name",
            20, 4711);
  LOG_ERROR(2, 2, "Data Error: Null string property '%s' (%i) for %s with QN id = %i", "Note", 31,
            "Activity", 12);
  fs::path path = pm::platform::ErrorLogPath();
  EXPECT_EQ(path.parent_path(), TempDir() / "config" / "processmodeller" / "errorlogs");
  std::string log = Log();
  // Searching backwards from position 0 can only match at the start, so 0 means that the log
  // begins with this text.
  EXPECT_EQ(log.rfind("Error Log for ODBC\\srv\\Library\\Order model\nStarted ", 0), 0u) << log;
  auto first = log.find(
      "  error 7, category 2: Data Error: Attempt to load Property 'Name' (20) for invalid object "
      "(4711)\n");
  auto second = log.find(
      "  error 2, category 2: Data Error: Null string property 'Note' (31) for Activity with QN id "
      "= 12\n");
  EXPECT_NE(first, std::string::npos) << log;
  EXPECT_NE(second, std::string::npos) << log;
  EXPECT_LT(first, second);
}

TEST_F(ErrorLog, StartingALogAgainEmptiesItAndOtherNamesGetOtherFiles) {
  INIT_ERROR_LOG("unit A");
  LOG_ERROR(3, 2, "old entry");
  std::string a = pm::platform::ErrorLogPath();
  INIT_ERROR_LOG("unit B");
  LOG_ERROR(4, 2, "entry of B");
  EXPECT_NE(pm::platform::ErrorLogPath(), a);
  INIT_ERROR_LOG("unit A");
  EXPECT_EQ(pm::platform::ErrorLogPath(), a);
  // Starting "unit A" a second time keeps its path but empties the file, even though another log
  // was started in between.
  EXPECT_EQ(Log().find("old entry"), std::string::npos);
  EXPECT_NE(
      ReadFile(TempDir() / "config" / "processmodeller" / "errorlogs" / fs::path(a).filename())
          .find("unit A"),
      std::string::npos);
}

TEST_F(ErrorLog, NamesNeverReachOutsideTheFolder) {
  const char* names[] = {"../../escape", "/etc/passwd", "..",     ".hidden",
                         "a/b\\c:d*e?f", "\xE9t\xE9",   "unit A", "unit_A"};
  std::set<std::string> files;
  for (const char* name : names) {
    SCOPED_TRACE(name);
    INIT_ERROR_LOG(name);
    fs::path path = pm::platform::ErrorLogPath();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.parent_path(), fs::path(pm::platform::ErrorLogFolder()));
    // A leading dot would hide the file and would also let ".." through as a name.
    EXPECT_NE(path.filename().string()[0], '.');
    EXPECT_TRUE(fs::is_regular_file(path));
    files.insert(path.filename().string());
  }
  // "unit A" and "unit_A" differ only in a replaced character yet keep apart.
  EXPECT_EQ(files.size(), std::size(names));
  EXPECT_FALSE(fs::exists(TempDir() / "escape"));
}

TEST_F(ErrorLog, BadFormatsAreWrittenAsTheyStandWithoutFormatting) {
  struct Case {
    const char* name;
    const char* format;
    const char* expect;
  };
  // Formats that cannot be used are written out literally behind a marker. The last case shows
  // that %% is still formatted and comes out as a single percent sign.
  const Case cases[] = {
      {"store through %n", "count%n", "(format not used) count%n"},
      {"lone percent", "100%", "(format not used) 100%"},
      {"positional", "%1$s", "(format not used) %1$s"},
      {"platform length modifier", "%I64d", "(format not used) %I64d"},
      {"null format", nullptr, "(no format)"},
      {"escaped percent is fine", "100%% done", "100% done"},
  };
  INIT_ERROR_LOG("formats");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat"
#pragma GCC diagnostic ignored "-Wformat-security"
#pragma GCC diagnostic ignored "-Wformat-extra-args"
    // No arguments follow the format. Formatting "%1$s" or "%I64d" here would read a missing
    // argument, and "%n" would write through one, so these formats must be recognised before any
    // formatting.
    LOG_ERROR(1, 2, c.format);
#pragma GCC diagnostic pop
    // The category text in front and the line end behind make this match the whole message, not
    // just a part of it.
    EXPECT_NE(Log().find(std::string("category 2: ") + c.expect + "\n"), std::string::npos)
        << Log();
  }
}

TEST_F(ErrorLog, TextsBecomeOneUtf8LineAndHugeTextsAreCut) {
  INIT_ERROR_LOG("texts");
  LOG_ERROR(5, 2, "Property Value is '%s'", "caf\xE9\r\nline two");
  // The byte E9 becomes the UTF-8 pair C3 A9. The carriage return and the line feed each become a
  // space, hence the two spaces, and the entry stays on one line.
  EXPECT_NE(Log().find("Property Value is 'caf\xC3\xA9  line two'\n"), std::string::npos) << Log();
  std::string huge(200000, 'x');
  LOG_ERROR(6, 2, "%s", huge.c_str());
  std::string log = Log();
  // Of the 200000 characters, 65536 are kept and " ..." marks the cut. The limit of 70000 below
  // leaves room for the head and the other entry.
  EXPECT_NE(log.find(std::string(64 * 1024, 'x') + " ...\n"), std::string::npos);
  EXPECT_LT(log.size(), 70000u);
}

TEST_F(ErrorLog, LoggingWithoutAStartedLogStartsTheDefaultOne) {
  LOG_ERROR(7, 2, "no log started");
  ASSERT_FALSE(pm::platform::ErrorLogPath().empty());
  EXPECT_EQ(Log().rfind("Error Log\n", 0), 0u);
  EXPECT_NE(Log().find("no log started"), std::string::npos);
}

TEST_F(ErrorLog, FolderSetterMovesTheLogAndResetRestoresTheDefault) {
  // Neither folder exists yet, so starting the log has to create both levels.
  fs::path folder = TempDir() / "deep" / "logs";
  pm::platform::SetErrorLogFolder(folder.string());
  INIT_ERROR_LOG("moved");
  EXPECT_EQ(fs::path(pm::platform::ErrorLogPath()).parent_path(), folder);
  EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
  pm::platform::ResetErrorLog();
  // After a reset no log is current, so the path is empty until the next one starts.
  EXPECT_TRUE(pm::platform::ErrorLogPath().empty());
  EXPECT_EQ(fs::path(pm::platform::ErrorLogFolder()),
            TempDir() / "config" / "processmodeller" / "errorlogs");
}

TEST_F(ErrorLog, UnwritableFolderIsSkippedAndTheCallersErrorsStay) {
  // A regular file in the middle of the path makes creating the folder fail even for root, which
  // missing permissions would not.
  fs::path blocker = pm::test::WriteTempFile("blocker", "a file, not a folder");
  pm::platform::SetErrorLogFolder((blocker / "logs").string());
  // Both error values are set beforehand to ones the failing log calls must keep, so that logging
  // does not hide the error its caller is dealing with.
  SetLastError(ERROR_ACCESS_DENIED);
  errno = ERANGE;
  INIT_ERROR_LOG("nowhere");
  LOG_ERROR(7, 2, "lost %d", 1);
  EXPECT_TRUE(pm::platform::ErrorLogPath().empty());
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_EQ(errno, ERANGE);
}

}  // namespace
