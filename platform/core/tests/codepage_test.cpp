/*
 * Checks conversion between code page 1252 and Unicode, and the case rules for its bytes.
 * Conversions into the code page report lost characters through a flag, which each test presets to
 * the opposite of what it expects, so a flag left untouched fails.
 */
#include "platform/core/codepage.h"

#include <gtest/gtest.h>

namespace {
using namespace pm::cp1252;

TEST(Cp1252, AllBytesRoundTripThroughUtf16AndUtf8) {
  std::string all;
  // The counter is an int because an unsigned char could not reach 256. The string starts with a
  // zero byte, so the conversions must go by length.
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  bool lossy = true;
  EXPECT_EQ(FromUtf16(ToUtf16(all), &lossy), all);
  EXPECT_FALSE(lossy);
  lossy = true;
  EXPECT_EQ(FromUtf8(ToUtf8(all), &lossy), all);
  EXPECT_FALSE(lossy);
}

TEST(Cp1252, UndefinedBytesMapToTheirC1Controls) {
  for (unsigned char b : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
    SCOPED_TRACE(static_cast<int>(b));
    EXPECT_EQ(ToUnicode(b), static_cast<char16_t>(b));
    EXPECT_EQ(FromUnicode(b), b);
  }
  EXPECT_EQ(ToUnicode(0x80), u'\u20AC');
  EXPECT_EQ(ToUnicode(0x9F), u'\u0178');
}

TEST(Cp1252, UnmappableAndMalformedInputBecomesQuestionMarkAndIsReported) {
  struct Case {
    const char* name;
    std::string utf8;
    std::string expect;
  };
  const Case cases[] = {
      {"cjk",
       "a\xE4\xB8\xAD"
       "b",
       "a?b"},
      {"emoji", "\xF0\x9F\x98\x80", "?"},
      {"overlong", "\xC0\x80", "??"},
      {"truncated", "x\xE2\x82", "x??"},
      {"surrogate", "\xED\xA0\x80", "???"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bool lossy = false;
    EXPECT_EQ(FromUtf8(c.utf8, &lossy), c.expect);
    EXPECT_TRUE(lossy);
  }
  bool lossy = false;
  EXPECT_EQ(FromUtf16(u"\xD800z", &lossy), "?z");
  EXPECT_TRUE(lossy);
}

TEST(Cp1252, CaseMappingFollowsThePlatformPairs) {
  // The distance between partners varies: E9 to C9 is 0x20, 9A to 8A is 0x10 and FF to 9F is 0x60,
  // so one fixed offset would not do.
  EXPECT_EQ(ToUpper("software \xE9\xFF\x9A\x9C\x9E"), "SOFTWARE \xC9\x9F\x8A\x8C\x8E");
  EXPECT_EQ(ToLower("\xC9\x9F\x8A"), "\xE9\xFF\x9A");
  // No partners: sharp s, micro sign, division and multiplication signs.
  EXPECT_EQ(ToUpper("\xDF\xB5\xF7"), "\xDF\xB5\xF7");
  EXPECT_EQ(ToLower("\xD7"), "\xD7");
  EXPECT_TRUE(EqualsNoCase("Software", "sOFTWARE"));
  EXPECT_FALSE(EqualsNoCase("Software", "Softwar"));
  // Lower-case a has a higher byte value than A, so comparing raw bytes would give the opposite
  // sign.
  EXPECT_EQ(CompareNoCase("abc", "ABD"), -1);
  EXPECT_EQ(CompareNoCase("ABD", "abc"), 1);
  char text[] = "Mixed \xE0";
  EXPECT_STREQ(CharUpper(text), "MIXED \xC0");
}

}  // namespace
