#include "framework/coretools/kwt_string.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "framework/coretools/kwt_vector.h"
#include "platform/core/rwadapters.h"

namespace {

KWTVectorT<KWTString> Args(std::initializer_list<const char*> texts) {
  KWTVectorT<KWTString> args(texts.size());
  std::size_t i = 0;
  for (const char* t : texts) args[i++] = KWTString(t);
  return args;
}

TEST(KWTStringFormat, ReplacesTokensInArgumentOrder) {
  struct Case {
    const char* text;
    std::initializer_list<const char*> args;
    const char* expected;
  };
  const Case cases[] = {
      {"%1 of %2", {"3", "7"}, "3 of 7"},
      {"%1 of %2", {"3"}, "3 of %2"},
      // Token 0 first: its replacement "%2" is then replaced by argument 1.
      {"%1", {"%2", "x"}, "x"},
      // "%10" is token %1 followed by the digit 0.
      {"%10", {"a"}, "a0"},
      {"%9%1", {"1", "2", "3", "4", "5", "6", "7", "8", "9"}, "91"},
      {"no tokens", {"x"}, "no tokens"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    KWTString s(c.text);
    KWTVectorT<KWTString> args = Args(c.args);
    EXPECT_EQ(s.Format(args).str(), c.expected);
  }
}

TEST(KWTStringSearchAndReplace, EndsAndNeverSearchesInsertedText) {
  struct Case {
    const char* text;
    const char* pattern;
    const char* replacement;
    long start;
    KWTBoolean caseSensitive;
    const char* expected;
  };
  const Case cases[] = {
      {"aba", "a", "aa", 0, KWTTrue, "aabaa"},
      {"aaa", "a", "", 0, KWTTrue, ""},
      {"aXa", "x", "-", 0, KWTFalse, "a-a"},
      {"aXa", "x", "-", 0, KWTTrue, "aXa"},
      {"abab", "ab", "c", 1, KWTTrue, "abc"},
      {"abc", "b", "x", 10, KWTTrue, "abc"},
      // An empty pattern replaces nothing (with an empty replacement the
      // search would never advance).
      {"abc", "", "", 0, KWTTrue, "abc"},
      {"abc", "", "x", 0, KWTTrue, "abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.pattern);
    KWTString s(c.text);
    EXPECT_EQ(s.SearchAndReplace(c.pattern, c.replacement, c.start, c.caseSensitive).str(),
              c.expected);
  }
}

TEST(KWTStringRemove, CountZeroRemovesToTheEnd) {
  struct Case {
    long position, count;
    const char* expected;
  };
  const Case cases[] = {
      {3, 0, "abc"}, {1, 2, "adef"}, {0, 0, ""}, {4, 10, "abcd"}, {6, 0, "abcdef"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    KWTString s("abcdef");
    EXPECT_EQ(s.Remove(c.position, c.count).str(), c.expected);
  }
  KWTString s("abc");
  EXPECT_THROW(s.Remove(4, 1), RWBoundsErr);
  EXPECT_EQ(s.str(), "abc");
}

TEST(KWTStringIndex, CaseBlindFindsAndMissLeavesPosition) {
  KWTString s("abc");
  long position = 42;
  EXPECT_TRUE(s.Index("B", position, 0, KWTFalse));
  EXPECT_EQ(position, 1);
  position = 42;
  EXPECT_FALSE(s.Index("B", position, 0, KWTTrue));
  EXPECT_EQ(position, 42);
  EXPECT_FALSE(s.Index("a", position, 1, KWTTrue));
  EXPECT_FALSE(s.Index("a", position, 9, KWTTrue));
  EXPECT_EQ(position, 42);
  // Accented letters have their 1252 case partners.
  EXPECT_TRUE(KWTString("x\xC9").Index("\xE9", position, 0, KWTFalse));
  EXPECT_EQ(position, 1);
}

TEST(KWTStringNumber, RadixTextAsThe32BitRuntimeWritesIt) {
  struct Case {
    long value;
    int radix;
    const char* expected;
  };
  const Case cases[] = {
      {-1, 16, "ffffffff"},
      {-1, 10, "-1"},
      {255, 16, "ff"},
      {0, 10, "0"},
      {-2, 2, "11111111111111111111111111111110"},
      {35, 36, "z"},
      {-2147483647 - 1, 10, "-2147483648"},
      {-1, 8, "37777777777"},
      {123, 10, "123"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(KWTString(c.value, c.radix).str(), c.expected);
  }
  KWTString s;
  s = -45L;
  EXPECT_EQ(s.str(), "-45");
}

TEST(KWTStringBasics, NullPointerIsEmptyAndInheritedOperationsWork) {
  KWTString null(static_cast<const char*>(nullptr));
  EXPECT_TRUE(null.IsNull());
  EXPECT_EQ(null.Length(), 0);
  EXPECT_STREQ(null.data(), "");
  EXPECT_STREQ(KWTString::c_pcNull, "");
  EXPECT_STREQ(KWTString::c_apcTokens[0], "%1");
  EXPECT_STREQ(KWTString::c_apcTokens[8], "%9");

  KWTString s("Bc");
  s.Prepend('a').Append('d');
  EXPECT_EQ(s.str(), "aBcd");
  EXPECT_EQ(s.GetSize(), 4);
  EXPECT_EQ(s[1], 'B');
  EXPECT_THROW(s[4], RWBoundsErr);
  EXPECT_EQ(s(1, 2).str(), "Bc");
  EXPECT_EQ((s + "!").str(), "aBcd!");
  s.Replace(1, 2, "xyz");
  EXPECT_EQ(s.str(), "axyzd");
  s.Resize(7);
  EXPECT_EQ(s.str(), "axyzd  ");
  s.Resize(2);
  s.ToUpper();
  EXPECT_EQ(s.str(), "AX");
  s.ToLower();
  EXPECT_EQ(s.str(), "ax");
}

TEST(KWTStringCompare, ThreeWayWithAndWithoutCase) {
  EXPECT_LT(KWTString("abc").CompareTo("abd", KWTTrue), 0);
  EXPECT_GT(KWTString("b").CompareTo("abc", KWTTrue), 0);
  EXPECT_NE(KWTString("ABC").CompareTo("abc", KWTTrue), 0);
  EXPECT_EQ(KWTString("ABC").CompareTo("abc", KWTFalse), 0);
  EXPECT_TRUE(KWTString("ab") == KWTString("ab"));
  EXPECT_FALSE(KWTString("ab") == KWTString("aB"));
  EXPECT_EQ(KWTString::Hash("key"), KWTString::Hash(KWTString("key")));
}

}  // namespace
