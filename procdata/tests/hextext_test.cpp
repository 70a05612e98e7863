/*
 * Checks the conversion of bytes to hexadecimal text and back, with no bytes, capital letters and
 * a text that ends early as the edge cases.
 */
#include "procdata/core/hextext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(HexText, BytesBecomeLowerCaseDigitsAndComeBack) {
  const unsigned char bytes[] = {0x00, 0xAB, 0xFF, 0x10, 0x09};
  // Two digits for each of the five bytes and one place for the closing null.
  char text[11];
  ConvertByteArrayToString(bytes, 5, text);
  EXPECT_STREQ(text, "00abff1009");
  unsigned char back[5] = {1, 1, 1, 1, 1};
  EXPECT_EQ(ConvertStringToByteArray("00abff1009", 5, back), 5);
  EXPECT_EQ(std::vector<unsigned char>(back, back + 5),
            std::vector<unsigned char>(bytes, bytes + 5));
}

TEST(HexText, NoBytesGiveAnEmptyText) {
  char text[1] = {'x'};
  ConvertByteArrayToString(nullptr, 0, text);
  EXPECT_STREQ(text, "");
}

TEST(HexText, UpperCaseLettersAreNotDigits) {
  unsigned char b[1];
  ConvertStringToByteArray("AB", 1, b);
  EXPECT_NE(b[0], 0xAB);
  ConvertStringToByteArray("ab", 1, b);
  EXPECT_EQ(b[0], 0xAB);
}

TEST(HexText, ShortTextIsNotReadPastItsEnd) {
  // The nines show that bytes without a full pair of digits are set to 0, not left alone.
  unsigned char b[4] = {9, 9, 9, 9};
  EXPECT_EQ(ConvertStringToByteArray("abc", 4, b), 1);  // "ab", then a lone digit
  EXPECT_EQ(b[0], 0xAB);
  EXPECT_EQ(b[1], 0);
  EXPECT_EQ(b[3], 0);
}

}  // namespace
