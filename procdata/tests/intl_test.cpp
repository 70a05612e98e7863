/*
 * Checks how dates, times and numbers are read and written under the regional settings, and the
 * calendar arithmetic beneath them. The settings live in the global g_intl, which get_intl fills
 * from the "intl" section of the profile. A test changes a key through Set, which reads the
 * section again, and the next call of a formatting or parsing function must follow the new value.
 * The formatting functions hand over text that the caller frees, so their results pass through
 * Take. The calendar and tab tests run without the fixture.
 */
#include "procdata/core/intl.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/profile.h"
#include "procdata/tests/procdata_fixture.h"

namespace {

class IntlTest : public pm::test::ProcdataTest {
 protected:
  IntlTest() {
    pm::procdata::LoadCalendarNames();
    get_intl();
  }
  // Sets a value of the "intl" section and reads the settings again.
  void Set(const char* key, const char* value) {
    // A failed ASSERT leaves only this helper, not the test that called it, which then runs on
    // with the old settings.
    ASSERT_TRUE(WriteProfileString("intl", key, value));
    get_intl();
  }
  // The text and frees it.
  static std::string Take(char* text) {
    // A null result becomes a text that can be compared, since a std::string must not be built
    // from a null pointer.
    std::string s = text ? text : "(null)";
    farzfree(text);
    return s;
  }
};

TEST_F(IntlTest, DefaultsComeFromTheProfileNotTheMachine) {
  EXPECT_STREQ(g_intl.sshortdate, "M/d/yyyy");
  EXPECT_STREQ(g_intl.s2359, "PM");
  EXPECT_STREQ(g_intl.sthousand, ",");
  EXPECT_EQ(g_intl.icurrdigits, 2);
  EXPECT_EQ(g_intl.imeasure, 1);
  Set("sThousand", "'");
  Set("iTime", "1");
  EXPECT_STREQ(g_intl.sthousand, "'");
  EXPECT_EQ(g_intl.itime, 1);
  free_intl();
  EXPECT_EQ(g_intl.sthousand, nullptr);
}

TEST(CalendarTest, JulianDaysWeekDaysAndLeapYears) {
  // The arguments are day, month, year, while the formatting functions below take the year first.
  EXPECT_EQ(Jday(1, 1, 2000), 2451545u);
  BYTE d = 0, m = 0;
  WORD y = 0;
  Mdy(2451545, &d, &m, &y);
  EXPECT_EQ(d, 1);
  EXPECT_EQ(m, 1);
  EXPECT_EQ(y, 2000);
  // 6 is Saturday; the long date test shows "Sat" for the same day.
  EXPECT_EQ(WeekDay(2451545), 6);
  // 0 is the answer for a day that does not exist: 1900 is divisible by 100 but not by 400, so it
  // has no 29 February.
  EXPECT_EQ(Jday(29, 2, 1900), 0u);
  EXPECT_NE(Jday(29, 2, 2000), 0u);
  EXPECT_EQ(Jday(1, 1, 0), Jday(1, 1, 2000));  // two-digit year
  // Every day of four centuries goes to its number and back.
  DWORD previous = Jday(31, 12, 1799);
  // The inner loop ends at the first day DayWithinMonth refuses, so a month taken as too short
  // breaks the run of numbers at the first of the next month. The years hold both kinds of
  // century: 2000 is a leap year, while 1800, 1900 and 2100 are not.
  for (int year = 1800; year < 2200; ++year) {
    for (int month = 1; month <= 12; ++month) {
      for (int day = 1; DayWithinMonth(day, month, year); ++day) {
        const DWORD j =
            Jday(static_cast<BYTE>(day), static_cast<BYTE>(month), static_cast<short>(year));
        ASSERT_EQ(j, previous + 1) << year << "-" << month << "-" << day;
        Mdy(j, &d, &m, &y);
        ASSERT_TRUE(d == day && m == month && y == year) << year << "-" << month << "-" << day;
        previous = j;
      }
    }
  }
  EXPECT_TRUE(LeapYear(2000));
  EXPECT_FALSE(LeapYear(1900));
  EXPECT_TRUE(LeapYear(1600));
}

TEST(CalendarTest, TwoDigitYearsAndValidity) {
  // The century turns between 50 and 51, and from 100 on a year is taken as it stands.
  EXPECT_EQ(fix_year(50), 2050);
  EXPECT_EQ(fix_year(51), 1951);
  EXPECT_EQ(fix_year(99), 1999);
  EXPECT_EQ(fix_year(100), 100);
  // 5 September 1752 is one of the days the British calendar skipped, the 3rd to the 13th, and is
  // still accepted.
  EXPECT_TRUE(chk_date(5, 9, 1752));  // before the calendar change: month length only
  EXPECT_FALSE(chk_date(31, 4, 2001));
  EXPECT_FALSE(chk_date(0, 4, 2001));
  EXPECT_FALSE(chk_date(1, 13, 1500));
  EXPECT_TRUE(chk_date(29, 2, 2004));
}

// A packed value of 0 means the text was refused. Other separators than the picture's, or none at
// all, are accepted, but a missing year or one of three digits is not.
TEST_F(IntlTest, ParsesDatesInTheOrderOfTheShortDatePicture) {
  struct Case {
    const char* text;
    DWORD packed;
  } cases[] = {
      {"12/31/99", pm::procdata::PackDate({1999, 12, 31})},
      {"  12-31-2000 ", pm::procdata::PackDate({2000, 12, 31})},
      {"12312000", pm::procdata::PackDate({2000, 12, 31})},
      {"12/31", 0},
      {"13/01/2000", 0},
      {"12/32/2000", 0},
      {"12/31/999", 0},
      {"no date", 0},
      {"", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parse_date_str(c.text), c.packed);
  }
  Set("sShortDate", "dd.MM.yyyy");
  EXPECT_EQ(parse_date_str("31.12.1999"), pm::procdata::PackDate({1999, 12, 31}));
  EXPECT_EQ(parse_date_str("12/31/1999"), 0u);  // month 31
}

TEST_F(IntlTest, InputPictureAndDateTypeTexts) {
  EXPECT_EQ(Take(input_date_str()), "mm/dd/yy(yy)");
  EXPECT_STREQ(g_dtypestxt[6], "Date:  mm/dd/yy(yy)");
  EXPECT_STREQ(g_dtypestxt[11], "Date List:  mm/dd/yy(yy) (Single selection)");
  EXPECT_STREQ(g_dtypestxt[16], "Date List:  mm/dd/yy(yy) (Multiple selections)");
}

// Text that is no date at all passes silently with 1, just as a real date does; 30 February has
// the form of a date but names no day, so it gives 0 and one box.
TEST_F(IntlTest, ValidateWarnsOnlyForParseableInvalidDates) {
  AnswerBoxes(1);
  EXPECT_EQ(ValidateDateFromString(nullptr), 1);
  EXPECT_EQ(ValidateDateFromString("junk"), 1);
  EXPECT_EQ(ValidateDateFromString("2/29/2004"), 1);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(ValidateDateFromString("2/30/2004"), 0);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, "Dates must be entered in the format: Date:  mm/dd/yy(yy)");
  EXPECT_EQ(Boxes()[0].type & MB_ICONMASK, MB_ICONEXCLAMATION);
}

TEST_F(IntlTest, ShortAndLongDates) {
  EXPECT_EQ(Take(sht_date_str(2000, 1, 5, 0)), "1/5/2000");
  Set("sShortDate", "MM/dd/yy");
  EXPECT_EQ(Take(sht_date_str(2000, 1, 5, 0)), "01/05/00");
  // The last argument set to 1 forces four year digits even where the picture says yy.
  EXPECT_EQ(Take(sht_date_str(2000, 1, 5, 1)), "01/05/2000");
  EXPECT_EQ(Take(sht_date_str(99, 12, 31, 1)), "12/31/1999");

  EXPECT_EQ(Take(long_date_str(2000, 1, 1)), "Sat, 01 Jan, 2000");
  Set("sLongDate", "dddd', 'MMMM' 'dd', 'yyyy");
  EXPECT_EQ(Take(long_date_str(2000, 1, 1)), "Saturday, January 01, 2000");
  EXPECT_EQ(Take(long_date_str(1700, 3, 4)), "March 04, 1700");  // no day name before 1752
  // Within quotes a backslash keeps the next quote as text, so '\'' yields one apostrophe. Heisei
  // began in 1989, which makes 1990 its year 2; 1850 has no era, so n gives the whole year.
  Set("sLongDate", "GG n'\\''yy 'quote\\'d' MMM");
  EXPECT_EQ(Take(long_date_str(1990, 5, 1)), "Heisei 2'90 quote'd May ");
  EXPECT_EQ(Take(long_date_str(1850, 5, 1)), "  1850'50 quote'd May ");
}

TEST_F(IntlTest, NewEraFromTheProfile) {
  // The value is name, year, month and day of the era's start, and it fills slot 0. The day before
  // the start still counts in the old era: 2019 - 1989 + 1 = 31.
  Set("NewEra", "Reiwa,2019,5,1");
  EXPECT_STREQ(g_eras[0], "Reiwa");
  EXPECT_EQ(g_jeras[0].year, 2019);
  Set("sLongDate", "GG n");
  EXPECT_EQ(Take(long_date_str(2020, 1, 1)), "Reiwa 2");
  EXPECT_EQ(Take(long_date_str(2019, 4, 30)), "Heisei 31");
  Set("NewEra", "");
  EXPECT_EQ(g_eras[0], nullptr);
  EXPECT_EQ(Take(long_date_str(2020, 1, 1)), "Heisei 32");
}

TEST_F(IntlTest, LongestLongDate) {
  // "ddd', 'dd' 'MMM', 'yyyy": 3 + 2 + 2 + 1 + 4 (May and its blank) + 2 + 4.
  EXPECT_EQ(size_long_date(), 18);
}

TEST_F(IntlTest, TimesOnBothClocks) {
  EXPECT_EQ(Take(time_str(14, 5, 9)), "2:05:09 PM");
  EXPECT_EQ(Take(time_str(9, 0, 0)), "9:00:00 AM");
  EXPECT_EQ(Take(time_str(12, 30, 0)), "12:30:00 PM");
  EXPECT_EQ(Take(time_str(0, 15, 0)), "12:15:00 AM");
  Set("iTime", "1");
  Set("iTLZero", "1");
  EXPECT_EQ(Take(time_str(14, 5, 9)), "14:05:09");
  EXPECT_EQ(Take(time_str(4, 5, 9)), "04:05:09");
}

TEST_F(IntlTest, NumbersWithSeparators) {
  EXPECT_EQ(Take(double_to_str(2, 0, 1234567.891)), "1,234,567.89");
  EXPECT_EQ(Take(double_to_str(0, 0, 999.0)), "999");
  EXPECT_EQ(Take(double_to_str(2, 0, -1234.5)), "-1,234.50");
  EXPECT_EQ(Take(double_to_str(2, 12, 1234567.891)), "1,234,567.89");  // padding gives way
  // The second argument is the least width: "12.3" has four characters, so four blanks come before
  // it.
  EXPECT_EQ(Take(double_to_str(1, 8, 12.34)), "    12.3");
  EXPECT_DOUBLE_EQ(rnd_double(2, 1234.567), 1234.57);
  double v = 0;
  EXPECT_EQ(scan_double("1,234.5", &v), 1);
  EXPECT_DOUBLE_EQ(v, 1234.5);
  EXPECT_EQ(scan_double("abc", &v), 0);

  Set("sDecimal", ",");
  Set("sThousand", ".");
  EXPECT_EQ(Take(double_to_str(2, 0, 1234567.891)), "1.234.567,89");
  EXPECT_EQ(scan_double("1.234,5", &v), 1);
  EXPECT_DOUBLE_EQ(v, 1234.5);
  // The decimal comma changes texts only; rounding a value still works under it.
  EXPECT_DOUBLE_EQ(rnd_double(1, 2.26), 2.3);
}

// A shown number rounds its halves away from zero whatever the binary
// value (2.5 and 7.5 are exact, 1.005 and 2.675 lie just below their half),
// so that one value is not shown rounded up in one row and down in the next.
TEST_F(IntlTest, ShownNumbersRoundHalvesAwayFromZero) {
  struct Case {
    int decimals;
    double value;
    const char* shown;
  };
  // Besides the halves, 9.95 and 999.995 carry into a new digit, the latter also needing a
  // separator, and 1e20 is beyond any 64-bit integer.
  const Case cases[] = {
      {0, 2.5, "3"},
      {0, 7.5, "8"},
      {0, 0.5, "1"},
      {0, -2.5, "-3"},
      {0, 0.25, "0"},
      {0, 2.4999, "2"},
      {2, 1.005, "1.01"},
      {2, 2.675, "2.68"},
      {1, 0.05, "0.1"},
      {1, 9.95, "10.0"},
      {2, 999.995, "1,000.00"},
      {3, 1.0, "1.000"},
      {0, 1e20, "100,000,000,000,000,000,000"},
      {2, 1e-7, "0.00"},
      {4, 0.00005, "0.0001"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Take(double_to_str(static_cast<BYTE>(c.decimals), 0, c.value)), c.shown)
        << c.value << " with " << c.decimals << " places";
  EXPECT_DOUBLE_EQ(rnd_double(0, 2.5), 3.0);
  // The value is rounded before it is padded to six places.
  EXPECT_EQ(Take(double_to_str(0, 6, 2.5)), "     3");
}

TEST(TabsTest, LeadingBlanksBecomeTabs) {
  // The text is changed in place, so it must be an array and not a literal. Each leading blank
  // becomes one tab, the blank after x stays, and the answer points at the first character after
  // the tabs.
  char text[] = "  x y";
  char* after = sptotab(text);
  EXPECT_STREQ(text, "\t\tx y");
  EXPECT_EQ(after, text + 2);
}

}  // namespace
