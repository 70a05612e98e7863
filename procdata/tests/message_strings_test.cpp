/*
 * Checks the message loader, which hands out texts in four slots of one shared buffer, each 1790
 * bytes long. A call takes the next slot, and the fifth call writes over the first. The formatting
 * variants read leading digits of the stored text as the order of the arguments, then fill the
 * rest. A returned pointer therefore holds its text for three further calls, and a test that
 * compares later has to copy it.
 */
#include "procdata/core/message_strings.h"

#include <gtest/gtest.h>

#include <string>

#include "procdata/tests/procdata_fixture.h"

namespace {

using MessageStringsTest = pm::test::ProcdataTest;

TEST_F(MessageStringsTest, SlotsRotateFromOffsetZero) {
  char* first = LoadMsgStr(pm::uiresources::kStrOutOfMemory);
  ASSERT_NE(g_buf, nullptr);
  EXPECT_EQ(first, g_buf);
  // The same id three times still takes three slots, so the offset depends on the number of calls
  // and not on the id.
  char* second = LoadMsgStr(pm::uiresources::kStrInsufficientMemoryGenerateReport);
  char* third = LoadMsgStr(pm::uiresources::kStrInsufficientMemoryGenerateReport);
  char* fourth = LoadMsgStr(pm::uiresources::kStrInsufficientMemoryGenerateReport);
  EXPECT_EQ(second, g_buf + 1790);
  EXPECT_EQ(third, g_buf + 3580);
  EXPECT_EQ(fourth, g_buf + 5370);
  EXPECT_STREQ(first, "0. Out of Memory");
  // Four slots end at 4 * 1790 = 7160, so this call starts again at offset 0. The plain load
  // leaves the order digits "12" in the text.
  char* fifth = LoadMsgStr(pm::uiresources::kStrPage);
  EXPECT_EQ(fifth, first);  // the fifth overwrites the first
  EXPECT_STREQ(first, "12Page %d - %d");
  EXPECT_STREQ(LoadMsgStr(pm::uiresources::StringIdOfNumber(1)),
               "");  // a missing string is an empty text
}

TEST_F(MessageStringsTest, OrderPrefixReordersArguments) {
  struct Case {
    const char* name;
    // A std::string, as eleven formatted results are gathered before the first comparison and a
    // kept char* would by then show a later text.
    std::string got;
    const char* want;
  } cases[] = {
      {"natural two", LoadMsgStr2d(pm::uiresources::kStrPage, 3, 7), "Page 3 - 7"},
      {"swapped two", LoadMsgStr2(pm::uiresources::StringIdOfNumber(20001), "a", "b"),
       "b before a"},
      {"rotated three", LoadMsgStr3(pm::uiresources::StringIdOfNumber(20002), "a", "b", "c"),
       "c-a-b"},
      {"mixed three", LoadMsgStrlulud(pm::uiresources::kStrReportBytesLinesPages, 100, 5, 2),
       "Report is 100 bytes in 5 lines on 2 pages.\nContinue?"},
      {"text and int", LoadMsgStrsd(pm::uiresources::StringIdOfNumber(20004), "x", -4), "x and -4"},
      {"four", LoadMsgStr4(pm::uiresources::StringIdOfNumber(20005), "a", "b", "c", "d"),
       "a|b|c|d"},
      {"mixed four as texts",
       LoadMsgStrsssd(pm::uiresources::StringIdOfNumber(20005), "a", "b", "c", 9), "a|b|c|9"},
      {"prefix longer than template",
       LoadMsgStr3(pm::uiresources::StringIdOfNumber(20007), "a", "b", "c"), ""},
      {"one argument, no prefix", LoadMsgStr1(pm::uiresources::StringIdOfNumber(20003), "z"), "1z"},
      {"unsigned",
       LoadMsgStrlu(pm::uiresources::kStrInsufficientMemoryRequestedReallocation, 4000000000u),
       "Insufficient memory\n\nRequested reallocation to 4000000000 bytes.\n\nreport will be "
       "truncated!"},
      {"null text", LoadMsgStr1(pm::uiresources::StringIdOfNumber(20003), nullptr), "1(null)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.got, c.want);
  }
}

TEST_F(MessageStringsTest, ConversionsThatDoNotFitTheArgumentsNeverReadAWrongOne) {
  // "%s %d %x %5d|%-4s|" with a single integer: the missing ones are empty or 0.
  EXPECT_STREQ(LoadMsgStr1d(pm::uiresources::StringIdOfNumber(20006), 42), "42 0 0     0|    |");
  // The text goes to the first %s. The integer conversions print 0, padded to five places by %5d,
  // and %-4s leaves four blanks.
  EXPECT_STREQ(LoadMsgStr1(pm::uiresources::StringIdOfNumber(20006), "t"), "t 0 0     0|    |");
}

TEST_F(MessageStringsTest, LongResultsAreCutToTheSlot) {
  const std::string long_text(3000, 'x');
  // The template puts "1" before the 3000 characters, and 1789 of them all fit beside the
  // terminating zero.
  char* text = LoadMsgStr1(pm::uiresources::StringIdOfNumber(20003), long_text.c_str());
  EXPECT_EQ(std::strlen(text), 1789u);
  char* next = LoadMsgStr(pm::uiresources::kStrInsufficientMemoryGenerateReport);
  EXPECT_EQ(next, text + 1790);
  EXPECT_STREQ(next, "Insufficient memory to generate report!");
}

}  // namespace
