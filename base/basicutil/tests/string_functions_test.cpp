#include "base/basicutil/string_functions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/basicutil/tests/test_heap.h"

namespace {

using pm::test::TestHeap;

int Sign(int v) { return (v > 0) - (v < 0); }

TEST(StringCompareTest, NullAndEmptyOrderBeforeText) {
  struct Case {
    const char* a;
    const char* b;
    int sign;
  } cases[] = {{nullptr, "", 0}, {nullptr, "DRAFT", -1}, {"DRAFT", "", 1}, {"a", "b", -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a ? c.a : "(null)") + " / " + (c.b ? c.b : "(null)"));
    EXPECT_EQ(Sign(bstrcmp(c.a, c.b)), c.sign);
    EXPECT_EQ(Sign(bstrcmpi(c.a, c.b)), c.sign);
    EXPECT_EQ(Sign(bstrncmp(c.a, c.b, 5)), c.sign);
    EXPECT_EQ(Sign(skipwhitecmpi(c.a, c.b)), c.sign);
  }
}

TEST(StringCompareTest, CountedComparesStopAtN) {
  EXPECT_EQ(bstrncmp("abcX", "abcY", 3), 0);
  EXPECT_LT(bstrncmp("abcX", "abcY", 4), 0);
  EXPECT_EQ(bstrncmp("ab", "ab", 10), 0);  // both whole texts equal
  EXPECT_EQ(bstrncmpi("ABCx", "abcy", 3), 0);
  EXPECT_LT(bstrncmpi("ABCx", "abcy", 4), 0);
}

TEST(StringCompareTest, SkipWhiteCompareTreatsRunsOnBothSidesAlike) {
  struct Case {
    const char* name;
    const char* a;
    const char* b;
    int result;
  } cases[] = {
      {"runs of any length", "Order  entry", "order entry ", 0},
      {"white on one side only", "ab", "a b", 1},
      {"a longer", "abc", "ab", 1000},
      {"b longer", "ab", "abc", -1000},
      {"leading white", " \tab", "ab", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(skipwhitecmpi(c.a, c.b), c.result);
  }
  EXPECT_NE(skipwhitecmp("Order entry", "order entry"), 0);  // case counts
  EXPECT_EQ(skipwhitecmp("Order  entry", "Order entry"), 0);
}

TEST(StringCompareTest, NaturalOrderComparesDigitRunsByValue) {
  const char* ordered[] = {"A2", "A10", "A10b", "A11", "B", "B99999999999999999999"};
  for (std::size_t i = 0; i + 1 < std::size(ordered); ++i) {
    SCOPED_TRACE(std::string(ordered[i]) + " < " + ordered[i + 1]);
    EXPECT_LT(ANCompareStrings(ordered[i], ordered[i + 1]), 0);
    EXPECT_GT(ANCompareStrings(ordered[i + 1], ordered[i]), 0);
  }
  // Digit runs longer than any integer still compare by value.
  EXPECT_LT(ANCompareStrings("x99999999999999999998", "x99999999999999999999"), 0);
  EXPECT_EQ(ANCompareStrings("  A10", "A10"), 0);
  EXPECT_NE(ANCompareStrings("A01", "A1"), 0);  // leading zero is not equal
  EXPECT_EQ(ANCompareStrings(nullptr, ""), 0);
}

TEST(StringEditTest, CopiesAndEmptyTexts) {
  TestHeap heap;
  EXPECT_EQ(CopyStr(nullptr), nullptr);
  EXPECT_EQ(CopyStr(""), nullptr);
  EXPECT_STREQ(CopyStr("abc"), "abc");
  EXPECT_STREQ(CopyLPSTRAlways(nullptr), "");
  EXPECT_EQ(CopyLPSTRAlways(""), nullptr);
  char* e = EmptyString();
  EXPECT_EQ(TestHeap::SizeOf(e), 1);
  char* m = make_str(3);
  EXPECT_EQ(TestHeap::SizeOf(m), 4);
  EXPECT_EQ(std::memcmp(m, "\0\0\0\0", 4), 0);
  TestHeap::FailNext(1);
  EXPECT_EQ(CopyStr("abc"), nullptr);
}

TEST(StringEditTest, NAppendStrStopsBelow65535AndAtShortSources) {
  TestHeap heap;
  char* s = CopyStr("ab");
  s = NAppendStr(s, "cdef", 2);
  EXPECT_STREQ(s, "abcd");
  s = NAppendStr(s, "x", 5);  // source shorter than n: only what is there
  EXPECT_STREQ(s, "abcdx");
  char* big = make_str(65530);
  std::memset(big, 'a', 65530);
  char* same = NAppendStr(big, "0123456789", 10);
  EXPECT_EQ(same, big);
  EXPECT_EQ(std::strlen(same), 65530u);
  TestHeap::FailNext(1);
  EXPECT_EQ(NAppendStr(s, "y", 1), s);
  EXPECT_STREQ(s, "abcdx");
  char* fresh = NAppendStr(nullptr, "hi", 2);
  EXPECT_STREQ(fresh, "hi");
}

TEST(StringEditTest, SetStringMemberReplacesAndFrees) {
  TestHeap heap;
  char* member = CopyStr("old");
  EXPECT_EQ(SetStringMember(&member, "new"), 1);
  EXPECT_STREQ(member, "new");
  EXPECT_EQ(SetStringMember(&member, ""), 1);
  EXPECT_EQ(member, nullptr);
  EXPECT_EQ(TestHeap::LiveBlocks(), 0u);
  TestHeap::FailNext(1);
  EXPECT_EQ(SetStringMember(&member, "x"), 0);
  EXPECT_EQ(member, nullptr);
}

TEST(StringEditTest, InPlaceEdits) {
  char dots[] = "1..2...3.";
  EXPECT_STREQ(strip_dbl_dots(dots), "1.2.3.");
  char trail[] = "name;; ";
  EXPECT_STREQ(remove_trailingchars(trail, " ;"), "name");
  char all[] = "   ";
  EXPECT_STREQ(remove_trailingchars(all, " "), "");
  char lead[] = "  x ";
  EXPECT_STREQ(remove_leadingblanks(lead), "x ");
  char chars[] = "--=x";
  EXPECT_STREQ(remove_leadingchars(chars, "-="), "x");
  EXPECT_EQ(remove_leadingblanks(nullptr), nullptr);
}

TEST(StringEditTest, Initials) {
  TestHeap heap;
  EXPECT_STREQ(extract_first_chars("Process model core"), "Pmc");
  EXPECT_STREQ(extract_first_chars("  lead\tand\ntabs"), " lat");
  EXPECT_STREQ(extract_first_chars(nullptr), "");
}

TEST(GetFieldTest, FieldsByNumberAndBufferSize) {
  struct Case {
    int n;
    const char* field;
  } cases[] = {{0, "a"}, {1, "a"}, {2, "bb"}, {3, ""}, {4, "dddd"}, {5, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    char buffer[8];
    std::memset(buffer, 'Z', sizeof buffer);
    EXPECT_EQ(GetField("a;bb;;dddd", c.n, buffer, sizeof buffer, ';'),
              static_cast<int>(std::strlen(c.field)));
    EXPECT_STREQ(buffer, c.field);
  }
}

TEST(GetFieldTest, NeverWritesPastTheBuffer) {
  char buffer[6];
  std::memset(buffer, 'Z', sizeof buffer);
  EXPECT_EQ(GetField("x;0123456789;y", 2, buffer, 4, ';'), 3);
  EXPECT_STREQ(buffer, "012");
  EXPECT_EQ(buffer[4], 'Z');
  EXPECT_EQ(GetField("abc", 1, buffer, 0, ';'), 0);
  EXPECT_EQ(buffer[0], '0');  // size 0: untouched
}

TEST(CharacterClassTest, ThreeWhiteSpaceSets) {
  for (int c = 0; c < 256; ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(whitespace(c), c == 7 || c == 8 || c == 9 || c == 10 || c == 13 || c == ' ');
    EXPECT_EQ(is_white(c), c == 9 || c == 11 || c == 12 || c == ' ');
    EXPECT_EQ(is_any_white(c), (c >= 9 && c <= 13) || c == ' ');
  }
  EXPECT_EQ(bstrlen(nullptr), 0);
  const char* t = "abca";
  EXPECT_EQ(bstrchr(t, 'c'), t + 2);
  EXPECT_EQ(bstrchr(t, 'z'), nullptr);
  EXPECT_EQ(bstrchr(nullptr, 'a'), nullptr);
}

TEST(ParagraphTest, LineBreaksJoinAndEmptyLinesBreak) {
  TestHeap heap;
  struct Case {
    const char* name;
    const char* text;
    const char* keep0;
    const char* keep1;
  } cases[] = {
      {"paragraph", "a\r\nb\r\n\r\nc\r\n", "a b\r\nc", "a b\r\n\r\nc"},
      {"indented continuation", "a\r\n   b", "a b", "a b"},
      {"lone CR", "a\r  b", "a b", "a b"},
      {"blank line with blanks", "a\r\n  \r\nb", "a\r\nb", "a\r\n\r\nb"},
      {"more empty lines kept", "a\r\n\r\n\r\nb", "a\r\n\r\nb", "a\r\n\r\n\r\nb"},
      {"only breaks", "\r\n\r\n", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(pm::basicutil::ReflowParagraphs(c.text, false), c.keep0);
    EXPECT_EQ(pm::basicutil::ReflowParagraphs(c.text, true), c.keep1);
  }
  EXPECT_STREQ(CopyStringToParagraph(nullptr, 0), "");
  EXPECT_STREQ(CopyStringToParagraph("x\r\ny", 0), "x y");
}

TEST(OsTextTest, ErrorMessagesFitTheBuffer) {
  char buffer[10];
  const int n = GetErrorMsgFromOS(2, buffer, sizeof buffer);
  EXPECT_EQ(n, 9);
  EXPECT_EQ(std::strlen(buffer), 9u);
  EXPECT_EQ(GetErrorMsgFromOS(0xDEADu, buffer, sizeof buffer), 0);
  EXPECT_TRUE(IsExplorerAvailableInOS());
}

}  // namespace
