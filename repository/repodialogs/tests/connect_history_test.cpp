// The connection manager's rules without its window: the history in the
// profile, the login modes of each server kind, the texts the connect
// dialogs fill, and the master database name copied into the layer's buffer.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/core/registry.h"
#include "repository/repodialogs/connect_history.h"
#include "repository/repodialogs/log_archive.h"

namespace {

using pm::repodialogs::ConnectHistory;
using pm::repodialogs::HistoryEntry;
using Values = std::map<std::string, std::string>;

// Read looks up these names alone, so a key written under another name would go unnoticed. "qn8"
// is listed although a save leaves it alone: the eight-entry case needs to see that its value
// stays.
const char* const kKeys[] = {"server", "servertype", "ujmmaster", "qn1", "qn2", "qn3",
                             "qn4",    "qn5",        "qn6",       "qn7", "qn8"};
// The three texts go in as master, server and type, while a stored value runs type, server,
// master: "T1;s1;m1" is shown as "m1 on s1 [T1]". An entry with an empty master loses the "on"
// part as well, as in "ora [Oracle 8]".
const std::string kOn = "%s on %s [%s]";

// A missing key and an empty value look the same here: both are left out of the map. An expected
// map therefore says that a key is gone by not naming it.
Values Read(const pm::platform::AppProfile& p) {
  Values v;
  for (const char* k : kKeys) {
    const std::string s = p.GetProfileString("ujm", k, "");
    if (!s.empty()) v[k] = s;
  }
  return v;
}

// One row: what the profile holds, what the list shows for it, the connection then made, and the
// complete content expected after the save.
struct HistoryCase {
  const char* name;
  Values before;
  std::vector<std::string> items;  // the history list as the dialog shows it
  // The initialisers run server, master, type: {"new", "mn", "TN"} ends up in the profile as
  // "TN;new;mn".
  HistoryEntry made;
  bool oracle;
  Values after;
};

// Seven is the number of keys a save fills, so one more connection has to push an entry out.
const Values kSeven = {{"qn1", "T1;s1;m1"}, {"qn2", "T2;s2;m2"}, {"qn3", "T3;s3;m3"},
                       {"qn4", "T4;s4;m4"}, {"qn5", "T5;s5;m5"}, {"qn6", "T6;s6;m6"},
                       {"qn7", "T7;s7;m7"}};

std::vector<HistoryCase> Cases() {
  Values eight = kSeven;
  eight["qn8"] = "T8;s8;m8";
  // The new entry takes qn1 and T1 to T6 each move down one key. T7 finds no place and is lost,
  // while T8 stays in qn8 because the save stops at qn7.
  Values eightAfter = {{"qn1", "TN;new;mn"}, {"qn2", "T1;s1;m1"}, {"qn3", "T2;s2;m2"},
                       {"qn4", "T3;s3;m3"},  {"qn5", "T4;s4;m4"}, {"qn6", "T5;s5;m5"},
                       {"qn7", "T6;s6;m6"},  {"qn8", "T8;s8;m8"}};
  // Reconnecting to the third entry moves it to the front: T3 goes to qn1, T1 and T2 move down
  // one, and qn4 to qn7 keep their values.
  Values key3 = kSeven;
  key3["qn1"] = "T3;s3;m3";
  key3["qn2"] = "T1;s1;m1";
  key3["qn3"] = "T2;s2;m2";
  // In the first row the three older keys win over qn1: T1 is neither shown nor kept, and the old
  // connection moves to qn2 behind the new one. In the last row "garbage" ends the list at qn2, so
  // T3 is not shown, yet reconnecting to the first entry leaves all three keys as they were.
  return {
      {"EarlierFormatShowsOneItemAndIsGoneAfterTheConnect",
       {{"server", "old"}, {"servertype", "TO"}, {"ujmmaster", "mo"}, {"qn1", "T1;s1;m1"}},
       {"mo on old [TO]"},
       {"new", "mn", "TN"},
       false,
       {{"qn1", "TN;new;mn"}, {"qn2", "TO;old;mo"}}},
      {"ReconnectingToKeyThreeRewritesOneToThreeOnly",
       kSeven,
       {"m1 on s1 [T1]", "m2 on s2 [T2]", "m3 on s3 [T3]", "m4 on s4 [T4]", "m5 on s5 [T5]",
        "m6 on s6 [T6]", "m7 on s7 [T7]"},
       {"s3", "m3", "T3"},
       false,
       key3},
      {"ReconnectingToKeyOneRewritesKeyOneOnly",
       {{"qn1", "T1;s1;m1"}, {"qn2", "T2;s2;m2"}, {"qn3", "T3;s3;m3"}},
       {"m1 on s1 [T1]", "m2 on s2 [T2]", "m3 on s3 [T3]"},
       {"s1", "m1", "T1"},
       false,
       {{"qn1", "T1;s1;m1"}, {"qn2", "T2;s2;m2"}, {"qn3", "T3;s3;m3"}}},
      {"EighthConnectionDropsTheOldestAndNeverWritesKeyEight",
       eight,
       {"m1 on s1 [T1]", "m2 on s2 [T2]", "m3 on s3 [T3]", "m4 on s4 [T4]", "m5 on s5 [T5]",
        "m6 on s6 [T6]", "m7 on s7 [T7]", "m8 on s8 [T8]"},
       {"new", "mn", "TN"},
       false,
       eightAfter},
      {"OracleIsSavedWithoutMasterAndShownServerAndType",
       {{"qn1", "Oracle 8;ora;"}, {"qn2", "T2;s2;m2"}},
       {"ora [Oracle 8]", "m2 on s2 [T2]"},
       {"ora2", "", "Oracle 8"},
       true,
       {{"qn1", "Oracle 8;ora2;"}, {"qn2", "Oracle 8;ora;"}, {"qn3", "T2;s2;m2"}}},
      {"ValueWithoutSeparatorLeavesItsEntryEmptyAndEndsTheList",
       {{"qn1", "T1;s1;m1"}, {"qn2", "garbage"}, {"qn3", "T3;s3;m3"}},
       {"m1 on s1 [T1]"},
       {"s1", "m1", "T1"},
       false,
       {{"qn1", "T1;s1;m1"}, {"qn2", "garbage"}, {"qn3", "T3;s3;m3"}}},
  };
}

class HistoryTable : public ::testing::TestWithParam<HistoryCase> {};

TEST_P(HistoryTable, ReadShownAndSaved) {
  const HistoryCase& c = GetParam();
  pm::platform::AppProfile profile("ConnectHistoryTest");
  // The rows share one profile name, so keys left by an earlier row would spoil both comparisons
  // below.
  profile.WriteProfileString("ujm", nullptr, nullptr);
  for (const auto& [k, v] : c.before) profile.WriteProfileString("ujm", k.c_str(), v.c_str());
  const ConnectHistory history = pm::repodialogs::ReadConnectHistory(profile);
  EXPECT_EQ(pm::repodialogs::HistoryItems(history, kOn), c.items);
  // The save gets the history read above, before anything was changed, and derives the new key
  // order from it.
  pm::repodialogs::SaveConnectHistory(profile, history, c.made, c.oracle);
  EXPECT_EQ(Read(profile), c.after);
}

// The row's name becomes part of the test's name, so it must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Connect, HistoryTable, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// In the second format the third %s and the %d find no text left and yield nothing, %n is copied
// as it stands, and %% becomes one percent sign.
TEST(ConnectTexts, StatusLineAndSizesAndFiguresFillTheirFormats) {
  EXPECT_EQ(pm::repodialogs::StatusLine("DBMS connection:\t'%s'\nHost DBMS:\t\t'%s'", "srv",
                                        "SQLite 3 embedded (using ODBC)"),
            "DBMS connection:\t'srv'\nHost DBMS:\t\t'SQLite 3 embedded (using ODBC)'");
  // A format with more directives than texts never reads past them.
  EXPECT_EQ(pm::repodialogs::StatusLine("%s %s %s %n %d%%", "a", "b"), "a b  %n %");
  // Units are decimal and are chosen before rounding: 999999 is still below the million, so it
  // reads 1000.0KB and not 1.00MB. Kilobytes start at 10000 with one decimal, megabytes at 1000000
  // with two.
  const std::pair<std::uint32_t, const char*> sizes[] = {{0, "0"},
                                                         {9999, "9999"},
                                                         {10000, "10.0KB"},
                                                         {123456, "123.5KB"},
                                                         {999999, "1000.0KB"},
                                                         {1000000, "1.00MB"},
                                                         {4294967295u, "4294.97MB"}};
  for (const auto& [size, text] : sizes) EXPECT_EQ(pm::repodialogs::ArchiveSizeText(size), text);
  ARCHIVE_HEADER h;
  h.count = 12;
  h.length = 10000;
  EXPECT_EQ(pm::repodialogs::ArchiveFiguresText(
                "Size: %s\r\nEntries: %ld\r\nFirst entry: %s\r\nLast entry: %s", h, "", ""),
            "Size: 10.0KB\r\nEntries: 12\r\nFirst entry: \r\nLast entry: ");
}

struct LoginCase {
  const char* name;
  WORD kind;
  WORD version;
  bool windowsBefore;
  std::string login;
  // One flag serves both radio buttons, since the rules enable or disable them together.
  bool radiosEnabled;
  bool windowsAfter;
  bool connect;
};

// The mode set before survives only where both modes are offered. Kind 172 offers both from
// version 7 and kind 174 from version 8; below that the database login is forced, even if the
// Windows mode was on.
TEST(ConnectLoginRules, EachServerKindOffersItsLoginModes) {
  const LoginCase cases[] = {
      {"SybaseForcesDatabaseLogin", 173, 10, true, "u", false, false, true},
      {"InformixForcesDatabaseLogin", 179, 7, true, "u", false, false, true},
      {"SqlServer7OffersBoth", 172, 7, true, "", true, true, true},
      {"SqlServer8OffersBoth", 172, 8, false, "u", true, false, true},
      {"SqlServer6DatabaseOnly", 172, 6, true, "u", false, false, true},
      {"Oracle8OffersBoth", 174, 8, true, "", true, true, true},
      {"Oracle7DatabaseOnly", 174, 7, true, "u", false, false, true},
      {"PostgresOffersBoth", 200, 15, true, "", true, true, true},
      {"SqliteForcesOperatingSystemLogin", 201, 3, false, "", false, true, true},
      {"DatabaseLoginWithEmptyLoginDisablesConnect", 200, 15, false, "", true, false, false},
      {"NoServerTypeOffersDatabaseLogin", 0, 0, true, "", false, false, false},
  };
  for (const LoginCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto r = pm::repodialogs::LoginRules(c.kind, c.version, c.windowsBefore, c.login);
    EXPECT_EQ(r.windowsRadioEnabled, c.radiosEnabled);
    EXPECT_EQ(r.databaseRadioEnabled, c.radiosEnabled);
    EXPECT_EQ(r.windowsChecked, c.windowsAfter);
    EXPECT_EQ(r.loginFieldsEnabled, !c.windowsAfter);
    // The Windows mode needs no login, the database mode does: kind 200 with an empty login can
    // connect in the first and not in the second.
    EXPECT_EQ(r.connectEnabled, c.connect);
  }
}

TEST(ConnectTexts, ConnectTextsThatTheHistoryCannotHoldAreRefused) {
  EXPECT_TRUE(pm::repodialogs::IsStorableConnectText(std::string(63, 'a')));
  EXPECT_FALSE(pm::repodialogs::IsStorableConnectText(std::string(64, 'a')));
  // A semicolon separates the fields of a stored entry, so one inside a text would shift the
  // fields after it when the entry is read back.
  EXPECT_FALSE(pm::repodialogs::IsStorableConnectText("a;b"));
  EXPECT_TRUE(pm::repodialogs::IsStorableConnectText(""));
}

TEST(ConnectMasterName, NameIsCopiedWholeOrRefusedLeavingTheBuffer) {
  char buffer[32];
  // The buffer starts as 31 times 'x' and a terminator, so a refused copy that still wrote
  // something would show in the comparison with "before".
  std::memset(buffer, 'x', sizeof buffer);
  buffer[31] = '\0';
  const std::string before = buffer;
  EXPECT_FALSE(pm::repodialogs::CopyMasterName(std::string(32, 'n'), buffer, 32));
  EXPECT_FALSE(pm::repodialogs::CopyMasterName("", buffer, 32));
  EXPECT_FALSE(pm::repodialogs::CopyMasterName("abc", buffer, 0));
  EXPECT_EQ(std::string(buffer), before);
  // 31 characters and the terminator fill the 32 bytes exactly; the 32 characters tried above
  // would need 33 and are refused, not cut.
  EXPECT_TRUE(pm::repodialogs::CopyMasterName(std::string(31, 'n'), buffer, 32));
  EXPECT_EQ(std::string(buffer), std::string(31, 'n'));
}

}  // namespace
