// FormatMessage-style expansion of the tracer's texts, and HTML escaping.
#include <gtest/gtest.h>

#include "uikits/corefound/fxformat.h"

namespace {

using pm::corefound::ExpandInsertsF;

TEST(ExpandInserts, InsertsTakeTheirArgumentsByNumber) {
  EXPECT_EQ(ExpandInsertsF("%1!d! of %2", 2, "five"), "2 of five");
  EXPECT_EQ(ExpandInsertsF("%2!d! %1", "a", 5), "5 a");
  EXPECT_EQ(ExpandInsertsF("%1 and %1", "x"), "x and x");
  EXPECT_EQ(ExpandInsertsF("%1!5d!|%2!-3s!|", 42, "ab"), "   42|ab |");
  EXPECT_EQ(ExpandInsertsF("%1!lu! %2!x!", 7UL, 255), "7 ff");
  EXPECT_EQ(ExpandInsertsF("%1!s!", static_cast<const char*>(nullptr)), "(null)");
  // %2 is never named: its argument is skipped as a pointer slot.
  EXPECT_EQ(ExpandInsertsF("%1 %3", "one", "two", "three"), "one three");
  EXPECT_EQ(ExpandInsertsF("%10!d!", 1, 2, 3, 4, 5, 6, 7, 8, 9, 10), "10");
}

TEST(ExpandInserts, BadFormatsReadAsText) {
  // '*' would read arguments the numbering does not know.
  EXPECT_EQ(ExpandInsertsF("%1!*d!", "z"), "z");
  EXPECT_EQ(ExpandInsertsF("%1!n!", "z"), "z");   // %n writes memory: never a conversion
  EXPECT_EQ(ExpandInsertsF("%1!d", "z"), "z!d");  // no closing '!': a plain insert
}

TEST(ExpandInserts, Escapes) {
  EXPECT_EQ(ExpandInsertsF("%% %. %! % x"), "% . !  x");
  EXPECT_EQ(ExpandInsertsF("a%nb%tc%rd"), "a\r\nb\tc\rd");
  EXPECT_EQ(ExpandInsertsF("a%0b"), "a");
  EXPECT_EQ(ExpandInsertsF("trailing %"), "trailing ");
  EXPECT_EQ(ExpandInsertsF(""), "");
}

TEST(HtmlEscape, EscapesMarkupCharactersOnly) {
  EXPECT_EQ(pm::corefound::HtmlEscape("<a href=\"x\">&'\xE9</a>"),
            "&lt;a href=&quot;x&quot;&gt;&amp;&#39;\xE9&lt;/a&gt;");
}

}  // namespace
