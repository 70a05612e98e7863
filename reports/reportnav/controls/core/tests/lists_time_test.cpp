// The check-box list's tables, the property/value list's wrapping and map,
// the time box's arithmetic and the spin button's repeat.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <vector>

#include "reports/reportnav/controls/core/check_list_tables.h"
#include "reports/reportnav/controls/core/prop_values.h"
#include "reports/reportnav/controls/core/time_parts.h"

namespace pm::reportnav::controls {
namespace {

// Four items, "a" to "d", start in rows 0 to 3. The test runs in sequence: later checks rely on
// the states and order that earlier toggles and moves left behind.
TEST(CheckListTablesTest, ToggleMoveAndNeutralResults) {
  CCheckListTables list;
  EXPECT_EQ(list.GetItemText(0), nullptr);
  EXPECT_EQ(list.GetItemState(0, CHECK_COLUMN_CHECKED), -1);
  std::vector<PostedMessage> posts;
  list.SetPostSink([&](const PostedMessage& m) { posts.push_back(m); });
  for (const char* label : {"a", "b", "c", "d"}) list.AddItem(label, label[0]);
  ASSERT_NE(list.StringsTable(), 0u);
  EXPECT_STREQ(rtm_name(list.StringsTable()), "Check List Strings");
  EXPECT_STREQ(rtm_name(list.SettingsTable()), "Check List Settings");
  EXPECT_EQ(rtm_col_index(list.SettingsTable(), "Grayed"), 2);

  // Toggling turns both 1 and the neutral -1 into 0, while 2 stays 2.
  struct Case {
    SHORT before, after;
  } cases[] = {{0, 1}, {1, 0}, {-1, 0}, {2, 2}};
  for (const Case& c : cases) {
    list.SetCheck(1, c.before);
    list.ToggleCheck(1);
    EXPECT_EQ(list.GetItemState(1, CHECK_COLUMN_CHECKED), c.after) << c.before;
  }
  // Four toggles give four posts, so the toggle that left 2 unchanged is reported too. The message
  // carries 0, 0 although item 1 was toggled, so a receiver can't read the item from it.
  EXPECT_EQ(posts.size(), 4u);
  EXPECT_EQ(posts[0], (PostedMessage{PostTarget::Parent, WM_CHECKLIST_TOGGLED, 0, 0}));

  list.SetCheck(0, 1);
  EXPECT_TRUE(list.IsChecked(0));
  // A move onto itself is refused, and so is target 4, one past the last of the four items.
  EXPECT_FALSE(list.MoveItem(2, 2));
  EXPECT_FALSE(list.MoveItem(2, 4));
  ASSERT_TRUE(list.MoveItem(2, 0));
  EXPECT_STREQ(list.GetItemText(0), "c");
  EXPECT_STREQ(list.GetItemText(1), "a");
  EXPECT_STREQ(list.GetItemText(2), "b");
  EXPECT_STREQ(list.GetItemText(3), "d");
  // States follow the items, rows stay where they were added.
  EXPECT_TRUE(list.IsChecked(1));
  // After c moved to the front the order is c, a, b, d. Item 0 is still row 2 of the tables, and
  // row 0 (a) is found at item 1; a row that no item has gives -1.
  EXPECT_EQ(list.GetItemRow(0), 2);
  EXPECT_EQ(list.FindItemByRow(0), 1);
  EXPECT_EQ(list.FindItemByRow(7), -1);
  ASSERT_TRUE(list.MoveItem(0, 3));
  EXPECT_STREQ(list.GetItemText(3), "c");
  EXPECT_STREQ(list.GetItemText(0), "a");
  EXPECT_EQ(list.GetItemUserData(3), 'c');
  EXPECT_EQ(list.GetItemUserData(-1), 0);

  // Another settings table: read through it; the old one is the caller's.
  HRTM other = rtm_create("Other", 4, 3);
  // The replacement has the same three columns in the same order, with "Grayed" at index 2, and a
  // zeroed row for each of the four items.
  for (const char* n : {"Checked", "Bold", "Grayed"}) rtm_col_add(other, RTM_COL_SHORT, n);
  for (int i = 0; i < 4; ++i) {
    HRTMROW r = rtm_row_add(other);
    for (int c = 0; c < 3; ++c) rtm_row_set(other, r, c, RtmValue::Number(0));
  }
  HRTM old = list.SetSettingsTable(other);
  // Item 0 is "a" again, whose check was set to 1 earlier. The new table answers 0 for it and the
  // old one still answers 1, so the old table may be deleted only after the last read through it.
  EXPECT_FALSE(list.IsChecked(0));
  EXPECT_TRUE(list.IsChecked(0, old));
  rtm_delete(old);
}

// Every character counts 10 wide whatever the text, so a width of 100 stands for ten characters
// and the expected splits can be counted by hand.
int Width(const std::string&, int, int count) { return count * 10; }

TEST(PropValuesTest, WrapBreaksAtWordsAndLineBreaks) {
  struct Case {
    const char* value;
    int width;
    std::vector<WrappedLine> lines;
  } cases[] = {
      {"alpha beta gamma", 100, {{0, 5}, {6, 10}}},
      {"one\rtwo\nthree", 1000, {{0, 3}, {4, 3}, {8, 5}}},
      {"one\r\n\r\ntwo", 1000, {{0, 3}, {7, 3}}},
      {"abcdefghijkl", 50, {{0, 4}, {4, 4}, {8, 4}}},
      {"", 100, {}},
  };
  // "alpha beta" would be exactly 100 wide, yet the break comes after "alpha"; the closing "beta
  // gamma", also 100, stays whole. Unbroken text at width 50 likewise splits after 4 characters,
  // not 5. A CR LF pair and the blank line after it add no entry, and an empty value has no lines.
  for (const Case& c : cases) EXPECT_EQ(WrapValue(c.value, c.width, &Width), c.lines) << c.value;
}

TEST(PropValuesTest, ReplacedIdKeepsOldLinesAndStoredWidthFallsBack) {
  CPropValueSet set;
  CPropValue a;
  a.id = 7;
  a.value = "first";
  set.AddLine({7, 0, -1});
  set.Add(a);
  a.value = "second";
  set.Add(a);
  set.AddLine({7, 0, -1});
  EXPECT_EQ(set.Size(), 1u);
  EXPECT_EQ(set.Lines().size(), 2u);
  EXPECT_EQ(set.PropertyOfLine(0)->value, "second");
  EXPECT_EQ(set.PropertyOfLine(5), nullptr);

  int w = -1;
  EXPECT_FALSE(ParseStoredWidth("", &w));
  EXPECT_FALSE(ParseStoredWidth("x,3", &w));
  EXPECT_FALSE(ParseStoredWidth(nullptr, &w));
  ASSERT_TRUE(ParseStoredWidth("85,12", &w));
  EXPECT_EQ(w, 85);
}

// Pins the zone to UTC, so that the local calendar used by the code under test agrees with the UTC
// times built by At.
struct LocalZone : ::testing::Test {
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    // Copied before setenv, which may invalidate the pointer getenv returned.
    saved = tz ? tz : "";
    had = tz != nullptr;
    setenv("TZ", "UTC", 1);
    tzset();
  }
  void TearDown() override {
    // An unset TZ and an empty one are different settings, so the flag decides which is restored.
    if (had)
      setenv("TZ", saved.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  // Takes the full year and a month from 1 to 12, and converts them to the offsets struct tm uses.
  static LONG At(int y, int mon, int d, int h, int m) {
    struct tm tm {};
    tm.tm_year = y - 1900;
    tm.tm_mon = mon - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = m;
    return static_cast<LONG>(timegm(&tm));
  }
  std::string saved;
  bool had = false;
};

TEST_F(LocalZone, PartStepsAndTexts) {
  // 31 February 2024 is two days past the 29th, hence 2 March. In the same way 29 February 2025
  // becomes 1 March.
  EXPECT_EQ(StepTimePart(At(2024, 1, 31, 10, 0), PART_MONTH, 1), At(2024, 3, 2, 10, 0));
  EXPECT_EQ(StepTimePart(At(2024, 12, 5, 10, 0), PART_MONTH, 1), At(2025, 1, 5, 10, 0));
  EXPECT_EQ(StepTimePart(At(2024, 1, 5, 10, 0), PART_MONTH, -1), At(2023, 12, 5, 10, 0));
  EXPECT_EQ(StepTimePart(At(2024, 2, 29, 10, 0), PART_YEAR, 1), At(2025, 3, 1, 10, 0));
  const LONG late = At(2024, 5, 31, 23, 30);
  const TimePartTexts before = FormatTimeParts(late);
  const TimePartTexts after = FormatTimeParts(StepTimePart(late, PART_HOUR, 1));
  EXPECT_EQ(before.text[0], "May");
  EXPECT_EQ(before.text[1], "31");
  EXPECT_EQ(before.text[3], "11");
  EXPECT_EQ(before.text[5], "PM");
  EXPECT_EQ(after.text[0], "Jun");
  EXPECT_EQ(after.text[1], "01");
  EXPECT_EQ(after.text[3], "12");
  EXPECT_EQ(after.text[5], "AM");
  EXPECT_TRUE(FormatTimeParts(0).empty);
}

TEST(TimeValueTest, MaximumDisablesUpAndAStepDownEnablesIt) {
  CSpinRepeat spin;
  CTimeValue box;
  box.SetSpin(&spin);
  box.SetMinTime(1000);
  box.SetMaxTime(100000);
  box.SetTime(100000 - 30);
  EXPECT_EQ(spin.UpState(), SPIN_NORMAL);
  box.SetCurrentPart(PART_MINUTE);
  // 99970 + 60 = 100030 is cut to the maximum of 100000, and the step still counts as taken.
  ASSERT_TRUE(box.Step(1));
  EXPECT_EQ(box.Time(), 100000);
  EXPECT_EQ(spin.UpState(), SPIN_DISABLED);
  ASSERT_TRUE(box.Step(-1));
  EXPECT_EQ(box.Time(), 100000 - 60);
  EXPECT_EQ(spin.UpState(), SPIN_NORMAL);
  box.SetTime(5);
  EXPECT_EQ(box.Time(), 1000);
  EXPECT_EQ(spin.DownState(), SPIN_DISABLED);
  // Left at the first part and Right at the last refuse (a beep).
  box.SetCurrentPart(PART_MONTH);
  EXPECT_FALSE(box.PreviousPart());
  box.SetCurrentPart(PART_MINUTE);
  EXPECT_FALSE(box.NextPart());
  box.SetCurrentPart(PART_NONE);
  EXPECT_FALSE(box.Step(1));
  // No maximum bounds nothing.
  CTimeValue open;
  CSpinRepeat spin2;
  open.SetSpin(&spin2);
  open.SetTime(50);
  EXPECT_EQ(spin2.UpState(), SPIN_NORMAL);
  EXPECT_EQ(spin2.DownState(), SPIN_NORMAL);
}

TEST(SpinRepeatTest, HoldStepsAtOnceAfter400ThenEvery20) {
  CSpinRepeat spin;
  std::vector<UINT> sent;
  spin.SetSend([&](UINT m) { sent.push_back(m); });
  CSpinRepeat::Action a = spin.Press(true);
  EXPECT_EQ(a.startTimer, 400u);
  EXPECT_TRUE(a.capture);
  EXPECT_EQ(sent.size(), 1u);
  a = spin.Timer();
  // The first tick asks for the short interval; the second asks for nothing, because the timer
  // already runs at 20.
  EXPECT_EQ(a.startTimer, 20u);
  a = spin.Timer();
  EXPECT_EQ(a.startTimer, 0u);
  EXPECT_EQ(sent, (std::vector<UINT>{WM_SPIN_UP, WM_SPIN_UP, WM_SPIN_UP}));
  a = spin.Release();
  EXPECT_TRUE(a.killTimer);
  EXPECT_EQ(spin.UpState(), SPIN_NORMAL);
  // A disabled half does nothing; the buddy disabling it stops the step.
  spin.EnableDown(false);
  EXPECT_EQ(spin.Press(false).startTimer, 0u);
  // The handler disables the half in the middle of Press, as a time box does on reaching its
  // maximum.
  spin.SetSend([&](UINT) { spin.EnableUp(false); });
  EXPECT_EQ(spin.Press(true).startTimer, 0u);
  EXPECT_EQ(spin.UpState(), SPIN_DISABLED);
}

}  // namespace
}  // namespace pm::reportnav::controls
