// The log filter's rules: periods in local time (Europe/Berlin, with its
// changes of daylight saving), the value lists, OK and the remembered choices.
#include "reports/reportnav/folders/core/log_filter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "reports/reportnav/shell/core/browser_app.h"

namespace pm::reportnav {
namespace {

// These tests build a small log in memory as result tables and compare the filter functions'
// answers with values worked out by hand. Each test runs in one fixed time zone and on reset
// result tables and browser state, so times can be written as local calendar values. The period
// tests need only the time helpers, while the others call MakeLog first, since it fills the tables
// and creates the selection they change. From there choices go in through SetSelectionIds,
// FinishLogFilter settles and remembers them, and RestoreRememberedLogChoices reads them into a
// new selection.
class LogFilterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    // The value is copied at once because setenv may invalidate the pointer getenv returned;
    // hadTz_ keeps an unset TZ apart from an empty one.
    oldTz_ = tz != nullptr ? tz : "";
    hadTz_ = tz != nullptr;
    setenv("TZ", "Europe/Berlin", 1);
    // localtime_r is not required to notice a changed TZ, so the C library is told to read it
    // again here and after the restore.
    tzset();
    pm::resulttable::ResetForTests();
    ResetBrowserStateForTests();
  }
  void TearDown() override {
    // The selection may already be null here, because FinishLogFilter leaves none when nothing was
    // chosen.
    FreeLogFilterSelection(&block_);
    for (HRTM t : {block_.classes, block_.events, block_.objects, block_.containers, block_.users,
                   block_.sessions})
      if (t != 0) rtm_delete(t);
    pm::resulttable::ResetForTests();
    if (hadTz_)
      setenv("TZ", oldTz_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

  // Takes calendar values as people write them: 28 October 2026 becomes tm_year 126 and tm_mon 9.
  static std::time_t Local(int year, int month, int day, int hour = 0, int minute = 0) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    // With -1, mktime takes summer or winter time from the zone's rules. With 0, midnight on 30
    // March 2026 would come out as 01:00 summer time.
    tm.tm_isdst = -1;
    return std::mktime(&tm);
  }
  static std::tm Fields(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
  }
  // The fields keep the conventions of std::tm, so 2026 stays 126 and March stays 2.
  static RtmTime Rtm(std::time_t t) {
    const std::tm tm = Fields(t);
    RtmTime r;
    r.tm_sec = tm.tm_sec;
    r.tm_min = tm.tm_min;
    r.tm_hour = tm.tm_hour;
    r.tm_mday = tm.tm_mday;
    r.tm_mon = tm.tm_mon;
    r.tm_year = tm.tm_year;
    r.tm_wday = tm.tm_wday;
    r.tm_yday = tm.tm_yday;
    return r;
  }
  // Columns are added in the order listed, so the indexes used in MakeLog are positions in that
  // list. Type 1 columns receive numbers, type 2 texts and type 3 times.
  static HRTM Table(const char* name, const std::vector<std::pair<int, const char*>>& columns) {
    const HRTM t = rtm_create(name, 8, static_cast<int>(columns.size()));
    for (const auto& [type, column] : columns) rtm_col_init_null(t, rtm_col_add(t, type, column));
    return t;
  }

  // Two users (7 ann, 8 bob), three sessions (bob's 2 open), classes 1 and
  // 2 (only 1 logged), two containers, three objects.
  void MakeLog() {
    // The range is wide enough for a chosen start of 5 March to have entries on both sides of it.
    block_.earliest = Local(2026, 3, 1);
    block_.latest = Local(2026, 3, 20);
    block_.users = Table("users", {{1, "UserId"}, {2, "ObjectName"}});
    for (auto [id, name] : {std::pair{7, "ann"}, std::pair{8, "bob"}}) {
      const HRTMROW r = rtm_row_add(block_.users);
      rtm_row_set(block_.users, r, 0, RtmValue::Number(id));
      rtm_row_set(block_.users, r, 1, RtmValue::Text(name));
    }
    block_.sessions =
        Table("sessions", {{1, "Id"}, {1, "UserId"}, {3, "SessionStart"}, {3, "SessionEnd"}});
    const RtmTime start = Rtm(Local(2026, 3, 2, 9)), end = Rtm(Local(2026, 3, 2, 17));
    for (auto [id, user, open] :
         {std::tuple{1, 7, false}, std::tuple{2, 8, true}, std::tuple{3, 7, false}}) {
      const HRTMROW r = rtm_row_add(block_.sessions);
      rtm_row_set(block_.sessions, r, 0, RtmValue::Number(id));
      rtm_row_set(block_.sessions, r, 1, RtmValue::Number(user));
      rtm_row_set(block_.sessions, r, 2, RtmValue::Time(&start));
      // An open session's SessionEnd keeps the null that Table gave the column, and the session
      // list shows it as "present".
      if (!open) rtm_row_set(block_.sessions, r, 3, RtmValue::Time(&end));
    }
    block_.classes = Table("classes", {{1, "ClassId"}, {2, "ClassName"}});
    for (auto [id, name] : {std::pair{1, "Diagram"}, std::pair{2, "Process"}}) {
      const HRTMROW r = rtm_row_add(block_.classes);
      rtm_row_set(block_.classes, r, 0, RtmValue::Number(id));
      rtm_row_set(block_.classes, r, 1, RtmValue::Text(name));
    }
    block_.containers = Table("containers", {{1, "ObjectId"}, {2, "ObjectName"}, {1, "ClassId"}});
    for (auto [id, name] : {std::pair{100, "Lib A"}, std::pair{200, "Lib B"}}) {
      const HRTMROW r = rtm_row_add(block_.containers);
      rtm_row_set(block_.containers, r, 0, RtmValue::Number(id));
      rtm_row_set(block_.containers, r, 1, RtmValue::Text(name));
      rtm_row_set(block_.containers, r, 2, RtmValue::Number(2));
    }
    block_.objects =
        Table("objects", {{1, "ObjectId"}, {1, "ClassId"}, {2, "ObjectName"}, {1, "ContainerId"}});
    // Every object has class 1, which leaves class 2 without logged objects. Object 13 has an
    // empty name to test its omission, and only object 12 lies in container 200.
    for (auto [id, name, container] :
         {std::tuple{11, "Order", 100}, std::tuple{12, "Bill", 200}, std::tuple{13, "", 100}}) {
      const HRTMROW r = rtm_row_add(block_.objects);
      rtm_row_set(block_.objects, r, 0, RtmValue::Number(id));
      rtm_row_set(block_.objects, r, 1, RtmValue::Number(1));
      rtm_row_set(block_.objects, r, 2, RtmValue::Text(name));
      rtm_row_set(block_.objects, r, 3, RtmValue::Number(container));
    }
    block_.selection = NewLogFilterSelection();
  }

  LOG_FILTER_PARAMS block_;
  std::string oldTz_;
  bool hadTz_ = false;
};

// Reduces the periods to their codes so that one comparison checks both which are offered and in
// what order.
std::vector<int> Codes(const std::vector<LogPeriod>& periods) {
  std::vector<int> codes;
  for (const LogPeriod& p : periods) codes.push_back(p.code);
  return codes;
}

TEST_F(LogFilterTest, PeriodsOfferedByTheLogsRangeFromCode7Down) {
  const std::time_t now = Local(2026, 3, 18, 15, 30);  // a Wednesday
  // 3601 seconds is just past the hour, so only code 1 drops out; a latest entry on the day before
  // drops code 2 too. When the log begins at 08:00 today, codes 7, 5 and 3 go, as those periods
  // ended before its first entry.
  struct Case {
    const char* what;
    std::time_t earliest, latest;
    std::vector<int> codes;
  } cases[] = {
      {"latest entry now", Local(2025, 12, 1), now, {7, 6, 5, 4, 3, 2, 1}},
      {"latest more than an hour old", Local(2025, 12, 1), now - 3601, {7, 6, 5, 4, 3, 2}},
      {"latest before today", Local(2025, 12, 1), Local(2026, 3, 17, 23), {7, 6, 5, 4, 3}},
      {"log begins today", Local(2026, 3, 18, 8), now, {6, 4, 2, 1}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Codes(OfferedLogPeriods(now, c.earliest, c.latest)), c.codes) << c.what;
}

TEST_F(LogFilterTest, PeriodsAreLocalCalendarDaysAcrossDaylightSaving) {
  // The week after the change back to winter time (Sunday 25 October 2026).
  const std::time_t now = Local(2026, 10, 28, 12);
  // The checks below rely on the index: 0 is the last hour, 1 today, 2 yesterday, 3 this week, 4
  // last week, 5 this month and 6 last month.
  const std::vector<LogPeriod> p = ComputeLogPeriods(now);
  // Hour and minute are compared as well as the date, so a start that slipped by an hour at a
  // clock change fails.
  auto at = [](std::time_t t, int year, int month, int day) {
    const std::tm tm = Fields(t);
    return tm.tm_year + 1900 == year && tm.tm_mon + 1 == month && tm.tm_mday == day &&
           tm.tm_hour == 0 && tm.tm_min == 0;
  };
  EXPECT_TRUE(at(p[3].start, 2026, 10, 25)) << "this week starts on Sunday 00:00";
  EXPECT_EQ(Fields(p[3].start).tm_wday, 0);
  EXPECT_TRUE(at(p[4].start, 2026, 10, 18)) << "last week starts on the Sunday before, 00:00";
  EXPECT_EQ(p[4].end, p[3].start);
  // From Sunday 00:00 to Wednesday 00:00 is three calendar days but 262800 seconds, not 259200, so
  // day starts cannot be found by subtracting multiples of 86400.
  EXPECT_EQ(p[1].start - p[3].start, 3 * 86400 + 3600) << "Sunday had 25 hours";
  // The day after the change to summer time (Sunday 29 March 2026).
  const std::vector<LogPeriod> q = ComputeLogPeriods(Local(2026, 3, 30, 10));
  EXPECT_TRUE(at(q[2].start, 2026, 3, 29)) << "yesterday";
  // The clocks jump from 02:00 to 03:00 on 29 March, which leaves yesterday 82800 seconds long.
  EXPECT_EQ(q[2].end - q[2].start, 23 * 3600);
  // On 1 January last month is December of the year before.
  const std::vector<LogPeriod> j = ComputeLogPeriods(Local(2027, 1, 1, 9));
  EXPECT_TRUE(at(j[6].start, 2026, 12, 1));
  EXPECT_TRUE(at(j[6].end, 2027, 1, 1));
  EXPECT_TRUE(at(j[5].start, 2027, 1, 1));
  // The last hour is counted in elapsed seconds from now, here from 08:00 to 09:00.
  EXPECT_EQ(j[0].start, Local(2027, 1, 1, 9) - 3600);
}

TEST_F(LogFilterTest, ValueListsFollowTheChoices) {
  MakeLog();
  // The caller owns this table: it is passed to each value list below and deleted at the end.
  const HRTM classes = BuildLogClassList(block_);
  ASSERT_EQ(rtm_get_nrows(classes), 1u) << "only classes with logged objects";
  LOG_FILTER_SELECTION& s = *block_.selection;
  // The selection is captured by reference, so each call shows the choices made up to that moment.
  auto texts = [&](UINT category) {
    std::vector<std::string> out;
    for (const LogValue& v : LogCategoryValues(block_, classes, s, category)) out.push_back(v.text);
    return out;
  };
  EXPECT_EQ(texts(kLogCategorySession).size(), 3u);
  SetSelectionIds(s, kLogCategoryUser, {8});
  const std::vector<std::string> sessions = texts(kLogCategorySession);
  ASSERT_EQ(sessions.size(), 1u);
  // rfind with position 0 tests for a prefix; the formatted start time after it is left unchecked.
  EXPECT_EQ(sessions[0].rfind("2   bob:  ", 0), 0u) << sessions[0];
  EXPECT_NE(sessions[0].find(" -- present"), std::string::npos) << sessions[0];
  // The new ids replace the earlier ones: with {7} after {8}, only ann's sessions 1 and 3 are
  // listed.
  SetSelectionIds(s, kLogCategoryUser, {7});
  const std::vector<std::string> ann = texts(kLogCategorySession);
  ASSERT_EQ(ann.size(), 2u);
  EXPECT_EQ(ann[0].rfind("1   ann:  ", 0), 0u);
  EXPECT_EQ(ann[1].rfind("3   ann:  ", 0), 0u) << "in session-table order";
  EXPECT_EQ(texts(kLogCategoryContainer),
            (std::vector<std::string>{"Process Lib A", "Process Lib B"}));
  EXPECT_EQ(texts(kLogCategoryObject), (std::vector<std::string>{"Diagram Order", "Diagram Bill"}))
      << "unnamed objects are left out";
  SetSelectionIds(s, kLogCategoryContainer, {200});
  EXPECT_EQ(texts(kLogCategoryObject), (std::vector<std::string>{"Diagram Bill"}));
  rtm_delete(classes);
}

TEST_F(LogFilterTest, OkWithTheFullRangeAndNoChoicePassesNoSelection) {
  MakeLog();
  // Choices remembered from an earlier OK go.
  SetSelectionIds(*block_.selection, kLogCategoryUser, {7});
  // A chosen user is enough to keep the selection and store the choices, although the range is the
  // log's full one. This gives the second OK something to clear.
  FinishLogFilter(block_, block_.earliest, block_.latest, 0);
  ASSERT_NE(FindRememberedLogChoices(), 0u);
  ASSERT_NE(block_.selection, nullptr);
  EXPECT_EQ(block_.selection->start, block_.earliest);

  // The old selection is freed before its pointer is overwritten, and the new one starts without
  // ids.
  FreeLogFilterSelection(&block_);
  block_.selection = NewLogFilterSelection();
  FinishLogFilter(block_, block_.earliest, block_.latest, 0);
  // A null selection means no filter, which LogEntryPasses treats as letting an entry through.
  EXPECT_EQ(block_.selection, nullptr);
  EXPECT_EQ(FindRememberedLogChoices(), 0u);
}

TEST_F(LogFilterTest, RememberedChoicesComeBackWithoutVanishedContainers) {
  MakeLog();
  LOG_FILTER_SELECTION& s = *block_.selection;
  SetSelectionIds(s, kLogCategoryUser, {7});
  SetSelectionIds(s, kLogCategoryClass, {1});
  // Container 999 is not in the containers table, so it plays the one that has vanished since the
  // choice was made.
  SetSelectionIds(s, kLogCategoryContainer, {100, 999});
  const std::time_t start = Local(2026, 3, 5);
  FinishLogFilter(block_, start, block_.latest, 4);
  ASSERT_NE(block_.selection, nullptr);
  const HRTM remembered = FindRememberedLogChoices();
  ASSERT_NE(remembered, 0u);
  EXPECT_TRUE(rtm_is_null(rtm_col_index(remembered, "End Time"), rtm_nth_row(remembered, 0)))
      << "the log's latest time is not stored";

  LOG_FILTER_SELECTION* restored = NewLogFilterSelection();
  // The flags start as the opposite of what is expected, so a restore that leaves them untouched
  // fails.
  bool hasStart = false, hasEnd = true;
  std::time_t rs = 0, re = 0;
  int period = 0;
  RestoreRememberedLogChoices(remembered, block_, *restored, &hasStart, &rs, &hasEnd, &re, &period);
  EXPECT_TRUE(hasStart);
  EXPECT_EQ(rs, start);
  EXPECT_FALSE(hasEnd);
  EXPECT_EQ(period, 4);
  EXPECT_EQ(SelectionIds(*restored, kLogCategoryUser), std::vector<DWORD>{7});
  EXPECT_EQ(SelectionIds(*restored, kLogCategoryClass), std::vector<DWORD>{1});
  EXPECT_EQ(SelectionIds(*restored, kLogCategoryContainer), std::vector<DWORD>{100});
  // FreeLogFilterSelection takes a whole block, so the restored selection gets one of its own;
  // block_ still needs its selection for the checks below.
  LOG_FILTER_PARAMS holder;
  holder.selection = restored;
  FreeLogFilterSelection(&holder);

  // The repository keeps an entry only inside the period and among the choices.
  EXPECT_TRUE(LogEntryPasses(block_.selection, Local(2026, 3, 6), 7, 1, 1, 5, 100, 11));
  // User 8 is not among the chosen {7}; the next entry fails on its time, 4 March being before the
  // start of 5 March.
  EXPECT_FALSE(LogEntryPasses(block_.selection, Local(2026, 3, 6), 8, 2, 1, 5, 100, 11));
  EXPECT_FALSE(LogEntryPasses(block_.selection, Local(2026, 3, 4), 7, 1, 1, 5, 100, 11));
  EXPECT_TRUE(LogEntryPasses(nullptr, 0, 0, 0, 0, 0, 0, 0));
}

}  // namespace
}  // namespace pm::reportnav
