/*
 * Compiles filter texts through the exported calls, applies them to single values and compares the
 * answers and error texts with tables of expected results. Small helpers own the compiled filter,
 * capture the error buffer and build the value for each mode. The time tests also replace two
 * process-wide settings, the time zone and the filter clock, and put both back after each test. A
 * test there must set the clock before it compiles, because intervals are fixed at compilation.
 */
#include "reportdata/filterexpr/filterexpr.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "platform/core/services.h"

namespace {

// unique_ptr does not call its deleter for a null pointer, so a failed compilation needs no
// special handling in the tests.
struct FilterDeleter {
  void operator()(KwFilter* f) const { KwFilterDestroy(f); }
};
using Filter = std::unique_ptr<KwFilter, FilterDeleter>;

// The buffer starts as "junk" so that a compilation that forgot to empty it would show: after a
// success, *error must be "". Its 300 bytes must hold the longest expected message, since a cut
// text would fail the exact comparisons.
Filter Compile(const std::string& text, std::string* error = nullptr) {
  char buffer[300] = "junk";
  Filter f(KwFilterCreate(text.c_str(), buffer, sizeof buffer));
  if (error != nullptr) *error = buffer;
  return f;
}

// Uses EXPECT because the ASSERT macros return without a value and so cannot be used in a function
// that returns a string. If the text compiles after all, the filter is still released here and the
// caller goes on with an empty error.
std::string ErrorOf(const std::string& text) {
  std::string error;
  Filter f = Compile(text, &error);
  EXPECT_EQ(f, nullptr) << text;
  return error;
}

// Also serves time mode, whose values are calendar seconds passed as a number. With no buffer
// given, a modulo by zero is seen here just as the answer 0.
int ApplyNumber(KwFilter* f, LONG n) {
  RtmValue v = RtmValue::Number(n);
  return KwFilterApply(f, &v, nullptr, 0);
}
int ApplyText(KwFilter* f, const char* text) {
  RtmValue v = RtmValue::Text(text);
  return KwFilterApply(f, &v, nullptr, 0);
}
// The first null is the value, which the filter answers from null_result without walking its
// steps.
int ApplyNull(KwFilter* f) { return KwFilterApply(f, nullptr, nullptr, 0); }

// Every message text is compared whole, blanks included.
TEST(FilterErrors, MessagesAreExact) {
  // Blanks and letter case decide several of these. "5-3" is read as 5 followed by the number -3,
  // hence the error at '-3', while "5 - 3" with blanks compiles. "And" in mixed case is plain text
  // and not the operator, though "and" and "AND" are.
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"abc", "Illegal filter expression: no type specified"},
      {"$$$number\nabc", "abc  is not a legal filter expression for numbers"},
      {"$$$number\nAnd", "And  is not a legal filter expression for numbers"},
      {"$$$number\n> 5 and x", "> 5 and x  is not a legal filter expression for numbers"},
      {"$$$time\nThis Week", "This Week  is not a legal filter expression for times"},
      {"$$$time\nin (1)", "in (1)  is not a legal filter expression for times"},
      {"$$$number\njan", "jan  is not a legal filter expression for numbers"},
      {"$$$string\n> abc", "The '=' operator is the only valid comparison operator for strings"},
      {"$$$string\n!= null", "The '=' operator is the only valid comparison operator for NULL"},
      {"$$$time\n< jan", "The '=' operator is the only valid comparison operator for dates"},
      {"$$$string\n(abc)", "The comparison operand is not a data item"},
      {"$$$number\n> (5)", "The comparison operand is not a data item"},
      {"$$$number\n> 5 and", "Illegal input ''"},
      {"$$$number\n", "Illegal input ''"},
      {"$$$number\n5-3", "Syntax error at '-3'"},
      {"$$$number\nin 1, 2", "Syntax error at '1'"},
      {"$$$string\n'%%'", "Invalid string pattern '%%'"},
      {"$$$string\n%%", "Invalid string pattern '%%'"},
      {"$$$string\n\"ab%?\"", "Invalid string pattern 'ab%?'"},
      {"$$$time\n13/1", "13/1 is not a valid date"},
      {"$$$time\n1/32/99", "1/32/99 is not a valid date"},
      {"$$$time\n0/5", "0/5 is not a valid date"},
      {"$$$time\n2/30", "2/30 is not a valid date"},
      {"$$$time\n4/31/99", "4/31/99 is not a valid date"},
      {"$$$time\n2/29/99", "2/29/99 is not a valid date"},  // a common year
      {"$$$time\n1/1/200", "1/1/200 is not a valid date"},  // 2100: past the 32-bit calendar
      {"$$$number\nbetween null and 5", "The operands of BETWEEN must be numbers"},
      {"$$$number\n= null + 1", "The operands of arithmetic must be numbers"},
      {"$$$time\n= - jan", "The operands of arithmetic must be numbers"},
  };
  for (const auto& c : cases) {
    // Adds the filter text to a failure reported here or inside ErrorOf, which otherwise would not
    // tell which row failed.
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ErrorOf(c.text), c.error);
  }
}

TEST(FilterErrors, BufferIsEmptiedAndMessageCutToItsSize) {
  char small[5] = "xxxx";
  // Five bytes hold four characters and the terminator, so the message ends after "Ille".
  EXPECT_EQ(KwFilterCreate("abc", small, sizeof small), nullptr);
  EXPECT_STREQ(small, "Ille");
  char untouched[4] = "xyz";
  // Size 0 forbids even the first write that empties the buffer, so the old text must survive.
  EXPECT_EQ(KwFilterCreate("abc", untouched, 0), nullptr);
  EXPECT_STREQ(untouched, "xyz");
  char good[20] = "old";
  Filter f(KwFilterCreate("$$$number\n5", good, sizeof good));
  EXPECT_NE(f, nullptr);
  // A success empties the buffer as well: a caller may read it without looking at the returned
  // filter first.
  EXPECT_STREQ(good, "");
}

// Deep nesting must stop with a syntax error instead of exhausting the stack,
// and the next compilation must start clean.
TEST(FilterErrors, DeepNestingIsASyntaxErrorAndTheNextCompileStartsClean) {
  // The message names the '(' where the parser gave up; without the nesting limit the complaint
  // would be about the end of the input.
  EXPECT_EQ(ErrorOf("$$$number\n" + std::string(5000, '(') + "5"), "Syntax error at '('");
  // The first 16 characters are exactly "Syntax error at "; the token after them is left open, so
  // the depth limit can change without breaking this line.
  EXPECT_EQ(ErrorOf("$$$number\n" + std::string(5000, '-') + " 5").substr(0, 16),
            "Syntax error at ");
  std::string chain = "$$$number\n1";
  for (int i = 0; i < 3000; ++i) chain += " or 1";
  // A flat chain of 3001 operands has no brackets but must be refused too. Just the presence of a
  // message is required, not its wording.
  EXPECT_FALSE(ErrorOf(chain).empty());
  Filter f = Compile("$$$number\n= 5");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(ApplyNumber(f.get(), 5), 1);
}

TEST(FilterErrors, EveryErrorKindLeavesTheNextCompilationUnaffected) {
  // One text for each way to fail: no mode line, input that ends early, a comparison that the mode
  // forbids, a bad pattern and a bad date.
  const char* bad[] = {"abc", "$$$number\n> 5 and", "$$$string\n> x", "$$$string\n'%%'",
                       "$$$time\n13/1"};
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(ErrorOf(text).empty());
    std::string error;
    Filter f = Compile("$$$string\nabc%", &error);
    ASSERT_NE(f, nullptr);
    // An empty text here proves that the message of the failed compilation before it was not
    // carried over.
    EXPECT_EQ(error, "");
    EXPECT_EQ(ApplyText(f.get(), "ABCD"), 1);
  }
}

struct NumberCase {
  const char* expr;
  LONG value;
  int expected;
};

// The rows are chosen so that a wrong grouping changes the answer. "1 - 2 - 3" is -4 from the left
// but would be 2 from the right. "not = 1 and = 2" fails for 1, because NOT covers just "= 1"; if
// it covered the whole line, 1 would pass. A bare expression such as "5 - 3" tests for equality
// with its result.
TEST(FilterNumbers, ArithmeticComparisonsAndPrecedence) {
  // The smallest 32-bit number is written -2147483647 - 1 because 2147483648 does not fit an int
  // literal. 2147483647 + 1 wraps to that number, while the literal 99999999999 is not wrapped but
  // held at 2147483647.
  const NumberCase cases[] = {
      {"> 100 and < 200", 150, 1},
      {"> 100 and < 200", 100, 0},
      {"> 100 and < 200", 200, 0},
      // The sum is computed even though the first comparison failed.
      {"= 5 or > 1 + 2", 4, 1},
      {"= 5 or > 1 + 2", 3, 0},
      {"5 - 3", 2, 1},
      {"1 - 2 - 3", -4, 1},
      {"= 2 + 3 * 4", 14, 1},
      {"= 7 % 4", 3, 1},
      {"= 7 / 2", 3, 1},
      {"= - 5", -5, 1},
      {"= - - 5", 5, 1},
      {"= + 5", 5, 1},
      {"= -5", -5, 1},
      {"!= 3", 3, 0},
      {"<> 3", 4, 1},
      {">= 3", 3, 1},
      {"<= 3", 4, 0},
      {"in (1, -2, 3)", -2, 1},
      {"in (1, 2, 3)", 2, 1},
      {"in (1, 2, 3)", 4, 0},
      {"not in (1, 2, 3)", 2, 0},
      {"not in (1, 2, 3)", 4, 1},
      // BETWEEN takes the first AND; the second joins a condition.
      {"between 1 and 5 and > 3", 4, 1},
      {"between 1 and 5 and > 3", 2, 0},
      {"between 1 and 5 and > 3", 6, 0},
      {"BETWEEN 1 + 1 AND 2 * 3", 6, 1},
      {"not between 1 and 5", 3, 0},
      {"not between 1 and 5", 9, 1},
      // NOT applies to the predicate after it.
      {"not = 1 and = 2", 2, 1},
      {"not = 1 and = 2", 1, 0},
      {"not not = 4", 4, 1},
      {"not > 5 or = 9", 9, 1},
      {"not between 1 and 5 and > 0", 7, 1},
      {"not between 1 and 5 and > 0", 3, 0},
      {"not between 1 and 5 and > 8", 7, 0},
      // Wrapping 32-bit arithmetic, and the one division that traps in hardware.
      {"= 2147483647 + 1", -2147483647 - 1, 1},
      {"= -2147483648 / -1", -2147483647 - 1, 1},
      {"= -2147483648 % -1", 0, 1},
      {"= 99999999999", 2147483647, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.expr) + " with " + std::to_string(c.value));
    std::string error;
    Filter f = Compile(std::string("$$$number\n") + c.expr, &error);
    // Must stop the test: a null filter answers 0, so rows that expect 0 would pass although their
    // text did not compile.
    ASSERT_NE(f, nullptr) << error;
    EXPECT_EQ(ApplyNumber(f.get(), c.value), c.expected);
  }
}

// Negation treats null differently by predicate. "not > 5" still fails null, just as "> 5" does,
// whereas "not in (1)" and "not abc%" let it pass. With "null or > 3" the first operand is enough.
TEST(FilterNumbers, NullValueFollowsTheNegatedTests) {
  const struct {
    const char* expr;
    int expected;
  } cases[] = {
      {"$$$number\nnot > 5", 0},    {"$$$number\n> 5", 0},         {"$$$number\nnull", 1},
      {"$$$number\nnot null", 0},   {"$$$string\nnot abc%", 1},    {"$$$string\nabc%", 0},
      {"$$$number\nnot in (1)", 1}, {"$$$number\nnull or > 3", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expr);
    Filter f = Compile(c.expr);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(ApplyNull(f.get()), c.expected);
  }
  Filter not_null = Compile("$$$number\nnot null");
  // The number 0 is a value and not null, so it passes "not null" and fails "null" below.
  EXPECT_EQ(ApplyNumber(not_null.get(), 0), 1);
  Filter null = Compile("$$$number\nnull");
  EXPECT_EQ(ApplyNumber(null.get(), 0), 0);
  // The null filter is checked before the null value, so the answer is 0 even though both are
  // null.
  EXPECT_EQ(KwFilterApply(nullptr, nullptr, nullptr, 0), 0);
}

// A division by zero fails every value and is shown once for the compiled
// filter, not once for each value; a modulo by zero answers the error text.
TEST(FilterNumbers, DivideByZeroFailsEveryValueAndIsShownOncePerCompile) {
  // Stands in for the message box service while this test runs, so that boxes are recorded and can
  // be counted.
  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> box;
  box->Answer(IDOK);
  Filter division = Compile("$$$number\n> 7 / 0");
  ASSERT_NE(division, nullptr);
  // The "x" must be gone after the first call: a division by zero is reported through the box and
  // leaves the buffer empty, unlike the modulo further down.
  char error[40] = "x";
  for (LONG v : {-5, 0, 3, 100}) {
    RtmValue value = RtmValue::Number(v);
    EXPECT_EQ(KwFilterApply(division.get(), &value, error, sizeof error), 0);
    EXPECT_STREQ(error, "");
  }
  // Four values were tested but one box is expected. This has to be an ASSERT, since the next line
  // reads element 0 of the list.
  ASSERT_EQ(box->Calls().size(), 1u);
  EXPECT_EQ(box->Calls()[0].text, "Divide by zero");

  Filter modulo = Compile("$$$number\n> 7 % 0");
  ASSERT_NE(modulo, nullptr);
  for (LONG v : {-5, 0, 3, 100}) {
    RtmValue value = RtmValue::Number(v);
    EXPECT_EQ(KwFilterApply(modulo.get(), &value, error, sizeof error), 0);
    EXPECT_STREQ(error, "Divide by zero");
  }
  // Still the one box from the division. The modulo filter is a new one with its own unused box
  // flag, so a box shown for modulo would raise the count.
  EXPECT_EQ(box->Calls().size(), 1u);

  // With an OR the failed step goes on with the other operand.
  Filter either = Compile("$$$number\n> 7 % 0 or = 3");
  // For 3 the left side fails on 7 % 0 and the right side passes. The answer is 1, so the error
  // text is not copied although a modulo by zero took place.
  RtmValue three = RtmValue::Number(3);
  EXPECT_EQ(KwFilterApply(either.get(), &three, error, sizeof error), 1);
  EXPECT_STREQ(error, "");
}

// The number list of IN is a result table; it must not outlive the filter,
// nor a compilation that failed after the list was made.
TEST(FilterNumbers, NumberListTableGoesWithTheFilter) {
  Filter f = Compile("$$$number\nin (4, 5)");
  ASSERT_NE(f, nullptr);
  // Finds the filter's private table by its name, which is how the test can see whether it exists.
  // It has one row for each number, here 4 and 5.
  HRTM list = rtm_find("Number List");
  ASSERT_NE(list, 0u);
  EXPECT_EQ(rtm_get_nrows(list), 2u);
  EXPECT_EQ(rtm_col_type(list, 0), RTM_COL_LONG);
  EXPECT_STREQ(rtm_col_name(list, 0), "Number");
  // Runs KwFilterDestroy through the deleter; the lookup after it must find nothing.
  f.reset();
  EXPECT_EQ(rtm_find("Number List"), 0u);
  // The two failures come at different moments: this text ends inside the list, the next one after
  // the list is complete and a further condition has begun. The single lookup at the end covers
  // both.
  EXPECT_EQ(ErrorOf("$$$number\nin (4, 5"), "Illegal input ''");
  EXPECT_EQ(ErrorOf("$$$number\nin (4) and > 1 +"), "Illegal input ''");
  EXPECT_EQ(rtm_find("Number List"), 0u);
}

struct TextCase {
  const char* expr;
  const char* value;
  int expected;
};

// "%ab?d%" fails on "ab-abxd" because the first "ab" is followed by "-a", which does not fit "?d",
// and the later "abxd" is not tried. A partial match does not count as an occurrence, so "%aab%"
// still finds its text at the second character of "aaab".
TEST(FilterTexts, PatternsMatchIgnoringCase) {
  // C++ escaping hides the filter text: "a\\%b" is a\%b, where the backslash makes the percent
  // sign literal. AND binds tighter than OR, so "xylophone" passes "x% or %y% and %z%" without a
  // z. An operator glued to letters, as in "<ab", is part of the text, while "= abc" compares. The
  // caf\xE9 row checks case folding of a single-byte letter beyond ASCII.
  const TextCase cases[] = {
      {"abc", "ABC", 1},
      {"abc", "abcd", 0},
      {"abc%", "abcdef", 1},
      {"abc%", "xabc", 0},
      {"'%abc'", "xxABC", 1},
      {"'%abc'", "abcx", 0},
      {"%abc%", "xxabcxx", 1},
      {"%abc%", "xxabxx", 0},
      {"a?c", "abc", 1},
      {"a?c", "ac", 0},
      {"a?c", "abcd", 0},
      {"'?'", "x", 1},
      {"'?'", "", 0},
      {"'?'", "xy", 0},
      {"'%'", "anything", 1},
      {"'%'", "", 1},
      {"''", "", 1},
      {"''", "x", 0},
      {"a%", "A", 1},
      {"a%", "a", 1},
      {"'%a'", "", 0},
      // The search commits to the first occurrence.
      {"%ab?d%", "abxd", 1},
      {"%ab?d%", "ab-abxd", 0},
      {"a\\%b", "a%b", 1},
      {"a\\%b", "axb", 0},
      {"\"a\\\\b\"", "a\\b", 1},
      {"not not abc", "abc", 1},
      {"not abc", "abc", 0},
      {"x% or %y% and %z%", "xylophone", 1},
      {"x% or %y% and %z%", "lazy", 1},
      {"x% or %y% and %z%", "yes", 0},
      // A negated pattern on the left of AND still tests the right side.
      {"not abc and x%", "zzz", 0},
      {"not abc and x%", "xyz", 1},
      {"not abc and x%", "abc", 0},
      // "%" alone matches any text even when another operand follows.
      {"'%' or x%", "zzz", 1},
      {"Abc", "abc", 1},
      {"And", "and", 1},
      {"-ab", "-AB", 1},
      {"<ab", "<ab", 1},
      {">=5", ">=5", 1},
      {"= abc", "abc", 1},
      {"%needle%", "a haystack with a NEEDLE in it", 1},
      {"%needle%", "a haystack with a needl", 0},
      {"%aab%", "aaab", 1},
      {"caf\xE9", "CAF\xC9", 1},
      {"abc\t", "abc", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.expr) + " with '" + c.value + "'");
    std::string error;
    Filter f = Compile(std::string("$$$string\n") + c.expr, &error);
    ASSERT_NE(f, nullptr) << error;
    EXPECT_EQ(ApplyText(f.get(), c.value), c.expected);
  }
}

TEST(FilterTexts, LongQuotedTextCompilesWhole) {
  // The last character differs from the rest, so a text cut anywhere inside the compiler would no
  // longer equal the full value. The 599-character value lacks that z and must fail.
  std::string text(600, 'q');
  text[599] = 'z';
  Filter f = Compile("$$$string\n\"" + text + "\"");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(ApplyText(f.get(), text.c_str()), 1);
  EXPECT_EQ(ApplyText(f.get(), text.substr(0, 599).c_str()), 0);
}

// Time mode: a fixed clock in a fixed zone.
class FilterTime : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    // Copied into a string because the setenv call below may invalidate the pointer that getenv
    // returned.
    if (tz != nullptr) saved_tz_ = tz;
    had_tz_ = tz != nullptr;
    setenv("TZ", "UTC", 1);
    // Makes the C library take up the new zone, so that the local calendar used by the tests and
    // the filters is UTC.
    tzset();
  }
  void TearDown() override {
    // The clock is shared by the whole process; left in place, it would fix the time for later
    // tests too.
    pm::filterexpr::SetClock(nullptr);
    // An unset TZ and an empty one can mean different zones, so a variable that was absent is
    // removed and not set to "".
    if (had_tz_)
      setenv("TZ", saved_tz_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  // Builds a local time, so it must run after SetUp has chosen UTC. tm counts years from 1900 and
  // months from 0: May 2026 becomes 126 and 4. With tm_isdst at -1, mktime works out daylight
  // saving itself.
  static LONG At(int year, int month, int day, int h = 0, int m = 0, int s = 0) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = h;
    tm.tm_min = m;
    tm.tm_sec = s;
    tm.tm_isdst = -1;
    return static_cast<LONG>(std::mktime(&tm));
  }
  void Now(LONG t) {
    // t is captured by value because the function object stays in the clock after this call has
    // returned.
    pm::filterexpr::SetClock([t] { return static_cast<std::time_t>(t); });
  }
  // The filter passes exactly [start, end] (checked at the edges).
  void ExpectInterval(const std::string& expr, LONG start, LONG end) {
    SCOPED_TRACE(expr);
    std::string error;
    Filter f = Compile("$$$time\n" + expr, &error);
    // A failed ASSERT leaves just this helper, so the test goes on with its next interval.
    ASSERT_NE(f, nullptr) << error;
    // The four probes lie one second apart at each end, which proves both ends inclusive: "today"
    // must pass 23:59:59 and fail the midnight after it.
    EXPECT_EQ(ApplyNumber(f.get(), start - 1), 0);
    EXPECT_EQ(ApplyNumber(f.get(), start), 1);
    EXPECT_EQ(ApplyNumber(f.get(), end), 1);
    EXPECT_EQ(ApplyNumber(f.get(), end + 1), 0);
  }

 private:
  std::string saved_tz_;
  bool had_tz_ = false;
};

TEST_F(FilterTime, PeriodsInMay) {
  // Weeks start on Sunday, so "this week" begins on 10 May. The "this" periods end at now, while
  // "today" and named days or months run to their last second. A name means its latest start not
  // after now: "thursday" is today, "Fri" is 8 May because 15 May is ahead, and "June" falls in
  // 2025.
  const LONG now = At(2026, 5, 14, 10, 30);  // a Thursday
  Now(now);
  ExpectInterval("last quarter", At(2026, 1, 1), At(2026, 3, 31, 23, 59, 59));
  ExpectInterval("this quarter", At(2026, 4, 1), now);
  ExpectInterval("today", At(2026, 5, 14), At(2026, 5, 14, 23, 59, 59));
  ExpectInterval("yesterday", At(2026, 5, 13), At(2026, 5, 13, 23, 59, 59));
  ExpectInterval("this week", At(2026, 5, 10), now);
  ExpectInterval("THIS  WEEK", At(2026, 5, 10), now);
  ExpectInterval("last week", At(2026, 5, 3), At(2026, 5, 9, 23, 59, 59));
  ExpectInterval("this month", At(2026, 5, 1), now);
  ExpectInterval("last month", At(2026, 4, 1), At(2026, 4, 30, 23, 59, 59));
  ExpectInterval("this year", At(2026, 1, 1), now);
  ExpectInterval("last year", At(2025, 1, 1), At(2025, 12, 31, 23, 59, 59));
  ExpectInterval("may", At(2026, 5, 1), At(2026, 5, 31, 23, 59, 59));
  ExpectInterval("June", At(2025, 6, 1), At(2025, 6, 30, 23, 59, 59));
  ExpectInterval("FEBRUARY", At(2026, 2, 1), At(2026, 2, 28, 23, 59, 59));
  ExpectInterval("thursday", At(2026, 5, 14), At(2026, 5, 14, 23, 59, 59));
  ExpectInterval("Fri", At(2026, 5, 8), At(2026, 5, 8, 23, 59, 59));
  ExpectInterval("sun", At(2026, 5, 10), At(2026, 5, 10, 23, 59, 59));
  // A written year counts from 1900: 99 is 1999, 100 is 2000 and 126 is 2026. A date without a
  // year, such as 12/31 below, takes the current year even when that day is still ahead.
  ExpectInterval("2/29/100", At(2000, 2, 29), At(2000, 2, 29, 23, 59, 59));  // 2000 is leap
  ExpectInterval("12/31", At(2026, 12, 31), At(2026, 12, 31, 23, 59, 59));
  ExpectInterval("1/2/99", At(1999, 1, 2), At(1999, 1, 2, 23, 59, 59));
  ExpectInterval("1/2/101", At(2001, 1, 2), At(2001, 1, 2, 23, 59, 59));
  // Without "to" the interval ends at now; with it, as in the next line, it runs to the last
  // second of the closing day.
  ExpectInterval("from mon", At(2026, 5, 11), now);
  ExpectInterval("from 1/5/126 to 2/7/126", At(2026, 1, 5), At(2026, 2, 7, 23, 59, 59));
  ExpectInterval("= today", At(2026, 5, 14), At(2026, 5, 14, 23, 59, 59));
}

// In January the previous month and quarter belong to the year before: from 20 January 2026, "last
// quarter" starts on 1 October 2025.
TEST_F(FilterTime, PeriodsAtTheTurnOfTheYear) {
  Now(At(2026, 1, 20, 8));
  ExpectInterval("last quarter", At(2025, 10, 1), At(2025, 12, 31, 23, 59, 59));
  ExpectInterval("last month", At(2025, 12, 1), At(2025, 12, 31, 23, 59, 59));
  ExpectInterval("dec", At(2025, 12, 1), At(2025, 12, 31, 23, 59, 59));
}

// Each name is resolved by itself. On 10 February "jan" is January 2026, but "mar" is March 2025
// because March 2026 has not begun, so the start lies after the end and no value fits.
TEST_F(FilterTime, FromJanuaryToMarchInFebruaryCoversNothing) {
  Now(At(2026, 2, 10, 12));
  Filter f = Compile("$$$time\nfrom jan to mar");
  ASSERT_NE(f, nullptr);
  // One probe in March of each year, one at the computed start and one in the current month: none
  // may pass.
  for (LONG t : {At(2025, 3, 15), At(2026, 1, 1), At(2026, 2, 10), At(2026, 3, 15)})
    EXPECT_EQ(ApplyNumber(f.get(), t), 0);
  // Its ends: 1 January of this year and the end of March of last year.
  Filter jan = Compile("$$$time\nfrom jan");
  EXPECT_EQ(ApplyNumber(jan.get(), At(2026, 1, 1)), 1);
  EXPECT_EQ(ApplyNumber(jan.get(), At(2025, 12, 31, 23, 59, 59)), 0);
}

// Period words must be all lower or all upper case: "THIS  WEEK" compiles elsewhere in these
// tests, "This Week" does not. Day and month names are accepted capitalised too.
TEST_F(FilterTime, CapitalisedPeriodsAreIllegalButNamesAreNot) {
  Now(At(2026, 5, 14, 10, 30));
  EXPECT_EQ(ErrorOf("$$$time\nThis Week"), "This Week  is not a legal filter expression for times");
  EXPECT_EQ(ErrorOf("$$$time\nToday"), "Today  is not a legal filter expression for times");
  EXPECT_NE(Compile("$$$time\nMonday or TUESDAY or wednesday"), nullptr);
  EXPECT_NE(Compile("$$$time\nnot today and not null"), nullptr);
}

}  // namespace
