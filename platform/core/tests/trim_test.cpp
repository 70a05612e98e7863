#include "platform/core/trim.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using namespace pm::platform;

struct TrimCase {
  const char* name;
  std::string_view text;
  std::string_view chars;
  const char* both;
  const char* left;
  const char* right;
};

// Each set cuts what it names and keeps everything else, in the middle too.
TEST(Trim, CutsOnlyTheNamedCharactersFromTheEnds) {
  const TrimCase cases[] = {
      {"empty", "", kWhiteSpace, "", "", ""},
      {"only padding", " \t\r\n\v\f", kWhiteSpace, "", "", ""},
      {"nothing to cut", "a b", kWhiteSpace, "a b", "a b", "a b"},
      {"inner blanks stay", "  a  b  ", kBlanks, "a  b", "a  b  ", "  a  b"},
      {"blanks keep a tab", "\t a \t", kBlanks, "\t a \t", "\t a \t", "\t a \t"},
      {"blanks and tabs keep a line end", " \ta\t\r\n", kBlanksAndTabs, "a\t\r\n", "a\t\r\n",
       " \ta\t\r\n"},
      {"line space keeps a form feed", "\f\r\n a \n\f", kLineSpace, "\f\r\n a \n\f",
       "\f\r\n a \n\f", "\f\r\n a \n\f"},
      {"line space cuts a line end", "\r\n a\t\r\n", kLineSpace, "a", "a\t\r\n", "\r\n a"},
      {"white space cuts vertical tab and form feed", "\v\f a \f\v", kWhiteSpace, "a", "a \f\v",
       "\v\f a"},
      {"a zero byte in the set", std::string_view(" a\0 \0", 5), std::string_view(" \0", 2), "a",
       "(not compared)", " a"},
      {"a one-character text", "x", kBlanks, "x", "x", "x"},
      {"padding-only in a narrow set", "   ", kBlanks, "", "", ""},
  };
  for (const TrimCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Trim(c.text, c.chars), c.both);
    EXPECT_EQ(TrimView(c.text, c.chars), c.both);
    EXPECT_EQ(TrimRight(c.text, c.chars), c.right);
    EXPECT_EQ(TrimRightView(c.text, c.chars), c.right);
    // A text with a zero byte inside does not count as a C string to compare against.
    if (c.chars.find('\0') == std::string_view::npos) {
      EXPECT_EQ(TrimLeft(c.text, c.chars), c.left);
      EXPECT_EQ(TrimLeftView(c.text, c.chars), c.left);
    }
  }
}

// The views point into the text they were given, so a caller that cuts a
// line read from a buffer keeps no copy.
TEST(Trim, ViewsStayInsideTheirText) {
  const std::string text = "  [Section]\t";
  const std::string_view cut = TrimView(text, kBlanksAndTabs);
  EXPECT_EQ(cut, "[Section]");
  EXPECT_EQ(cut.data(), text.data() + 2);
  static_assert(TrimView("  a ", kBlanks) == "a");
}

}  // namespace
