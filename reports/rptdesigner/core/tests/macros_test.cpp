/*
 * Checks the macro table and the replacement of codes such as %Year in a text. A row number leads
 * to a text and a key, the key to a code, and the code to a value taken from the model, the
 * preferences or the clock. The fixture puts in a clock that stands still and fixed names, so each
 * value is known, and restores the former clock afterwards.
 */
#include "reports/rptdesigner/core/macros.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reports/rptdesigner/core/gen_target.h"
#include "reports/rptdesigner/core/preferences.h"
#include "template_fixture.h"

namespace {

// Tuesday, 7 March 2023, 13:05:09.
std::tm FixedTime() {
  std::tm tm{};
  // Years count from 1900 and months from 0, so 123 and 2 mean March 2023. The day of the year
  // also counts from 0: 31 + 28 + 6 = 65.
  tm.tm_year = 123;
  tm.tm_mon = 2;
  tm.tm_mday = 7;
  tm.tm_wday = 2;
  tm.tm_yday = 65;
  tm.tm_hour = 13;
  tm.tm_min = 5;
  tm.tm_sec = 9;
  return tm;
}

// Hour 0 is the case where the 12-hour clock must show 12.
std::tm Midnight() {
  std::tm tm = FixedTime();
  tm.tm_hour = 0;
  return tm;
}

class MacroTest : public TemplateTest {
 protected:
  void SetUp() override {
    TemplateTest::SetUp();
    // The clock is shared by the whole process, so the old one is kept and put back in TearDown.
    previous_ = pm::rptdesigner::SetMacroClock(&FixedTime);
    model_.modelName = "Order Handling";
    // The name contains a macro code on purpose: it must come out unchanged when %Author is
    // expanded.
    GetJXRPreferences()->SetAuthorName("Ann %Model");
    GetJXRPreferences()->SetOrganizationName("Acme");
  }
  void TearDown() override {
    pm::rptdesigner::SetMacroClock(previous_);
    TemplateTest::TearDown();
  }
  // Works on a copy, as ExpandMacros changes its argument in place.
  static std::string Expanded(std::string s) {
    CGenTarget::ExpandMacros(s);
    return s;
  }
  pm::rptdesigner::MacroClock previous_ = nullptr;
};

TEST_F(MacroTest, TheFifteenRowsComeInListOrderWithTheirTextsCodesAndKeys) {
  const CJXRMacroTable table;
  ASSERT_EQ(table.GetCount(), 15);
  // Keys do not follow the row order: row 1 has key 13, and the 24-hour row with key 11 stands
  // before the 12-hour row with key 10. GetCode expects the key, so row 1 gives Organization
  // through 13.
  const std::vector<std::pair<std::string, int>> want = {
      {"Model name", 0},
      {"Organization name", 13},
      {"Author", 14},
      {"Abbreviated weekday name", 1},
      {"Full weekday name", 2},
      {"Day of month as decimal number (01 - 31)", 3},
      {"Abbreviated month name", 4},
      {"Full month name", 5},
      {"Month as decimal number", 6},
      {"Year as decimal number", 7},
      {"Second as decimal number(00 - 59)", 8},
      {"Minute as decimal number(00 - 59)", 9},
      {"Hour in 24-hour format(00 - 23)", 11},
      {"Hour in 12-hour format(01 - 12)", 10},
      {"Current locale\x92s A.M./P.M.", 12},
  };
  const std::vector<std::string> codes = {"Model",  "Organization", "Author", "DayA",   "DayF",
                                          "DayD",   "MonthA",       "MonthF", "MonthD", "Year",
                                          "Second", "Minute",       "Hour24", "Hour12", "Locale"};
  for (int i = 0; i < 15; ++i) {
    SCOPED_TRACE(i);
    CString text;
    // Neither a key nor the -1 of a missing row, so a GetEntry that failed to write it would show.
    int key = -2;
    table.GetEntry(i, text, key);
    EXPECT_EQ(text, want[static_cast<std::size_t>(i)].first);
    EXPECT_EQ(key, want[static_cast<std::size_t>(i)].second);
    EXPECT_EQ(table.GetCode(key), codes[static_cast<std::size_t>(i)]);
  }
  for (int outside : {15, -1}) {
    CString text = "x";
    int key = 0;
    table.GetEntry(outside, text, key);
    EXPECT_EQ(text, "");
    EXPECT_EQ(key, -1);
  }
  EXPECT_EQ(table.GetCode(15), "");
  EXPECT_EQ(table.GetCode(-1), "");
}

TEST_F(MacroTest, ExpansionTakesExactCodesOnceAndLeavesTheRest) {
  // A code runs over letters, digits and underscores and must match as a whole, including case. So
  // %Year_x is an unknown code and stays, while the hyphen in %Year-x ends the code and gives
  // 2023-x. In %%Year the first sign has no code and stays, and the second is expanded.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"%Model", "Order Handling"},
      {"Report of %Model ", "Report of Order Handling "},
      {"%model", "%model"},
      {"%Yearly", "%Yearly"},
      {"100%", "100%"},
      {"%", "%"},
      {"%%Year", "%2023"},
      {"%Year%Year", "20232023"},
      {"%Author", "Ann %Model"},  // the value is not scanned again
      {"%Organization/%Author", "Acme/Ann %Model"},
      {"%Hour12:%Minute:%Second", "01:05:09"},
      {"%Hour24", "13"},
      {"%Locale", "PM"},
      {"%DayA %DayF %DayD", "Tue Tuesday 07"},
      {"%MonthA %MonthF %MonthD", "Mar March 03"},
      {"%Year_x", "%Year_x"},
      {"%Year-x", "2023-x"},
  };
  for (const auto& [in, out] : cases) {
    SCOPED_TRACE(in);
    EXPECT_EQ(Expanded(in), out);
  }
  pm::rptdesigner::SetMacroClock(&Midnight);
  EXPECT_EQ(Expanded("%Hour12 %Hour24 %Locale"), "12 00 AM");
}

TEST_F(MacroTest, ExpandAnswersFalseForUnknownCodesAndTheModelOfTheInterface) {
  const CJXRMacroTable table;
  CString value = "stale";
  EXPECT_FALSE(table.Expand("Nothing", value));
  // The value is emptied even when the code is unknown, so an old text cannot be taken for a
  // result.
  EXPECT_EQ(value, "");
  EXPECT_FALSE(table.Expand("", value));
  EXPECT_TRUE(table.Expand("Model", value));
  EXPECT_EQ(value, "Order Handling");
  model_.modelName = "Renamed";
  EXPECT_TRUE(table.Expand("Model", value));
  // The name is asked for at each expansion; the table made before the rename keeps no copy.
  EXPECT_EQ(value, "Renamed");
}

}  // namespace
