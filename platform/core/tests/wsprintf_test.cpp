/*
 * Formats through two variadic helpers and compares the exact text and length. Fmt drives
 * wvsprintfA with its fixed limit, Into drives FormatWindowsText with a size given by the caller.
 */
#include "platform/core/wsprintf.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The buffer is filled with '#' so that the length matches the returned count only if the
// formatter wrote its own zero in the right place.
std::string Fmt(const char* format, ...) {
  char buffer[WSPRINTF_LIMIT + 64];
  std::fill(std::begin(buffer), std::end(buffer), '#');
  va_list args;
  va_start(args, format);
  int n = wvsprintfA(buffer, format, args);
  va_end(args);
  EXPECT_EQ(static_cast<int>(std::char_traits<char>::length(buffer)), n);
  return std::string(buffer, static_cast<std::size_t>(n));
}

TEST(WsprintfTest, ConversionsFlagsWidthsAndPrecisionsAsThePlatformFormats) {
  EXPECT_EQ(Fmt("%d|%i|%u", -5, 42, 4000000000u), "-5|42|4000000000");
  EXPECT_EQ(Fmt("%x|%X|%#x|%#X|%lx", 0xabcu, 0xabcu, 255u, 255u, 0u), "abc|ABC|0xff|0XFF|0");
  EXPECT_EQ(Fmt("%5d|%-5d|%05d|%.3d|%8.3d", 42, 42, -42, 7, -7), "   42|42   |-0042|007|    -007");
  EXPECT_EQ(Fmt("%02x%02x", 0x0au, 0xffu), "0aff");
  // "h" keeps the low 16 bits: 70000 - 65536 = 4464.
  EXPECT_EQ(Fmt("%hd|%hu", 70000, 70000u), "4464|4464");
  EXPECT_EQ(Fmt("%s|%.2s|%5s|%-5s|", "abc", "abc", "ab", "ab"), "abc|ab|   ab|ab   |");
  EXPECT_EQ(Fmt("%s", static_cast<const char*>(nullptr)), "(null)");
  EXPECT_EQ(Fmt("%c%3c%-3c|", 'a', 'b', 'c'), "a  bc  |");
  EXPECT_EQ(Fmt("%S|%ls|%C", L"wide", L"t\u20ac", static_cast<wint_t>(L'z')), "wide|t?|z");
  // An unknown letter prints as itself without its percent sign, and a lone percent sign at the
  // end prints nothing.
  EXPECT_EQ(Fmt("100%% %z %"), "100% z ");
  // No floating point and no %n: the character itself, no argument taken.
  EXPECT_EQ(Fmt("%f %n %d", 3), "f n 3");
}

TEST(WsprintfTest, OutputStopsAt1024BytesWithItsZero) {
  std::string big(3000, 'x');
  std::string out = Fmt("%s%s", big.c_str(), "tail");
  EXPECT_EQ(out.size(), static_cast<std::size_t>(WSPRINTF_LIMIT - 1));
  // A field width is held to the same limit as copied text.
  EXPECT_EQ(Fmt("%2000d", 1).size(), static_cast<std::size_t>(WSPRINTF_LIMIT - 1));
}

int Into(char* buffer, std::size_t size, const char* format, ...) {
  va_list args;
  va_start(args, format);
  int n = pm::platform::FormatWindowsText(buffer, size, format, args);
  va_end(args);
  return n;
}

TEST(WsprintfTest, SizedFormNeverWritesPastItsBuffer) {
  char buffer[8] = {'#', '#', '#', '#', '#', '#', '#', '#'};
  // A size of 4 leaves three characters and the zero, so buffer[4] is the first byte that must
  // stay untouched.
  EXPECT_EQ(Into(buffer, 4, "%s", "abcdef"), 3);
  EXPECT_STREQ(buffer, "abc");
  EXPECT_EQ(buffer[4], '#');
  // Size 0 leaves no room even for the zero, so nothing is written and the 'a' from the call
  // before remains.
  EXPECT_EQ(Into(buffer, 0, "%s", "abcdef"), 0);
  EXPECT_EQ(buffer[0], 'a');
}

}  // namespace
