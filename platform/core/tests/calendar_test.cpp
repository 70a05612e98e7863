/*
 * Checks the fixed-width date text, the normalising of calendar fields, and the private folder for
 * diagnostics files. The tests steer the code through environment variables, TZ for local time and
 * XDG_STATE_HOME for the folder, so these must be set before the calls that depend on them.
 */
#include "platform/core/calendar.h"
#include "platform/core/diagnostics_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/core/testing/test_env.h"

namespace {

namespace fs = std::filesystem;
using pm::platform::CalendarTime;

TEST(Calendar, TextHasTwentyFourCharactersWithAPaddedDay) {
  CalendarTime t;
  // Years count from 1900 and months from 0, so 80 and 0 mean January 1980.
  t.tm_year = 80;
  t.tm_mon = 0;
  t.tm_mday = 2;
  t.tm_hour = 2;
  t.tm_min = 3;
  t.tm_sec = 55;
  t.tm_wday = 3;
  EXPECT_EQ(pm::platform::CalendarText24(t), "Wed Jan  2 02:03:55 1980");
  CalendarTime wild;
  // Month 40 and weekday -3 have no name and the year has more than four digits, yet the text must
  // keep its 24 characters.
  wild.tm_mon = 40;
  wild.tm_wday = -3;
  wild.tm_year = 200000;
  EXPECT_EQ(pm::platform::CalendarText24(wild).size(), 24u);
  EXPECT_EQ(pm::platform::CurrentTimeText24().size(), 24u);
}

TEST(Calendar, MktimeNormalisesAndFillsTheWeekday) {
  // Pins local time to UTC so that the expected hour does not depend on the machine.
  setenv("TZ", "UTC", 1);
  CalendarTime t;
  t.tm_year = 124;
  t.tm_mon = 1;
  t.tm_mday = 30;  // 30 February 2024 is 1 March
  t.tm_hour = 12;
  std::int64_t when = pm::platform::CalendarMktime(&t);
  EXPECT_NE(when, -1);
  EXPECT_EQ(t.tm_mon, 2);
  EXPECT_EQ(t.tm_mday, 1);
  EXPECT_EQ(t.tm_wday, 5);
  // Days of the year count from 0: January's 31 and February's 29 in a leap year put 1 March at
  // 60.
  EXPECT_EQ(t.tm_yday, 60);
  CalendarTime back;
  ASSERT_TRUE(pm::platform::LocalCalendarTime(when, &back));
  EXPECT_EQ(back.tm_mday, 1);
  EXPECT_EQ(back.tm_hour, 12);
  unsetenv("TZ");
}

TEST(DiagnosticsFolder, PrivateFolderAndFilesNeverThroughALink) {
  fs::path state = pm::test::TempDir() / "state";
  setenv("XDG_STATE_HOME", state.c_str(), 1);
  std::string folder = pm::platform::DiagnosticsFolder();
  // The result ends in a slash, so file names can be appended to it directly.
  ASSERT_EQ(folder, (state / "modelstudio").string() + "/");
  EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
  ASSERT_TRUE(pm::platform::AppendDiagnosticsFile("a.csv", "x\n", 2));
  ASSERT_TRUE(pm::platform::AppendDiagnosticsFile("a.csv", "y\n", 2));
  EXPECT_EQ(pm::test::ReadFile(folder + "a.csv"), "x\ny\n");
  EXPECT_EQ(fs::status(folder + "a.csv").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  // A link planted in the folder is not followed; names with a folder are refused.
  fs::create_symlink(pm::test::TempDir() / "target", folder + "b.csv");
  // The link's target does not exist. Following the link would create it, which the next check
  // would notice.
  EXPECT_FALSE(pm::platform::AppendDiagnosticsFile("b.csv", "z", 1));
  EXPECT_FALSE(fs::exists(pm::test::TempDir() / "target"));
  EXPECT_FALSE(pm::platform::AppendDiagnosticsFile("../c.csv", "z", 1));
  // A folder made readable by others is made private again.
  fs::permissions(folder, fs::perms::owner_all | fs::perms::others_read);
  // Asking for the folder is what repairs its mode; no separate call is needed.
  EXPECT_EQ(pm::platform::DiagnosticsFolder(), folder);
  EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
  unsetenv("XDG_STATE_HOME");
}

}  // namespace
