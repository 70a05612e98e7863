/*
 * Compares formatted text with exact expected strings, covering numbered inserts, their
 * conversions, the percent escapes and a null text argument.
 */
#include "platform/core/format_message.h"

#include <gtest/gtest.h>

namespace {

using pm::platform::FormatMessageTextF;

TEST(FormatMessageText, NumberedInsertsWithTheirConversions) {
  EXPECT_EQ(FormatMessageTextF("No update is necessary.  This Quillon is current for %1 Build "
                               "%2!d!.",
                               "Modeller", 1207),
            "No update is necessary.  This Quillon is current for Modeller Build 1207.");
  EXPECT_EQ(FormatMessageTextF("%1 Build %2!d! (Quillon Build %3!d!). %4 Build %5!d! (%6!d!)", "A",
                               12, 4415, "B", 11, 4415),
            "A Build 12 (Quillon Build 4415). B Build 11 (4415)");
  // Inserts pick arguments by number, not by position in the text: `%2` takes the 5 although it
  // comes first.
  EXPECT_EQ(FormatMessageTextF("%2!d! %1", "a", 5), "5 a");
  // `%n` becomes a carriage return and line feed, `%t` a tab and `%%` a percent sign; `%0` ends
  // the text, so `ignored` is dropped.
  EXPECT_EQ(FormatMessageTextF("a%nb%tc%%d%0ignored"), "a\r\nb\tc%d");
  EXPECT_EQ(FormatMessageTextF("%1!*d!", "star"), "star") << "a '*' is read as a text";
  EXPECT_EQ(FormatMessageTextF("%1!s!", static_cast<const char*>(nullptr)), "(null)");
  EXPECT_EQ(pm::platform::FormatPrintf("%03d|%s", 7, "x"), "007|x");
}

}  // namespace
