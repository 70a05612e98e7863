/*
 * Checks the 20-byte id, a 16-byte GUID followed by a four-byte number, through the forms it can
 * take: raw value, marked buffer, hex storage text and dump text. The 20 value bytes must survive
 * a trip out and back, while the 0xFF marker behind them belongs to the buffer and the storage
 * text but not to the value. Text that cannot be read has to give the null id, even when the
 * object held a real id before.
 */
#include "repository/repocore/long_id.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

std::string Storage(const QNOLongId& id) {
  std::string text;
  id.ConvertToStorageFormat(172, text);
  return text;
}

TEST(LongIdTest, GenerateFlagGivesNullOrAFreshGuidWithNumberZero) {
  QNOLongId none(false);
  EXPECT_TRUE(none.IsNull());
  // Twenty zero bytes print as 40 hex digits, and the marker byte adds the closing "ff".
  EXPECT_EQ(Storage(none), std::string(40, '0') + "ff");

  QNOLongId fresh(true);
  QNOLongId other(true);
  EXPECT_FALSE(fresh.IsNull());
  EXPECT_EQ(fresh.Number(), 0u);
  EXPECT_NE(std::memcmp(static_cast<const BYTE*>(fresh), static_cast<const BYTE*>(other), 16), 0);
}

TEST(LongIdTest, BufferHasTheMarkerAndValueHasTwentyBytes) {
  BYTE value[20];
  // The bytes run 1, 14, 27 up to 248, all different and none equal to 0xFF, so a shifted copy or
  // a misplaced marker shows.
  for (int i = 0; i < 20; ++i) value[i] = static_cast<BYTE>(i * 13 + 1);
  QNOLongId id(value);
  BYTE buffer[22];
  std::memset(buffer, 0xAA, sizeof buffer);
  id.GetBuffer(buffer);
  EXPECT_EQ(std::memcmp(buffer, value, 20), 0);
  EXPECT_EQ(buffer[20], 0xFF);
  EXPECT_EQ(buffer[21], 0xAA);
  BYTE out[21];
  std::memset(out, 0xAA, sizeof out);
  id.GetValue(out);
  EXPECT_EQ(std::memcmp(out, value, 20), 0);
  EXPECT_EQ(out[20], 0xAA);
  id.SetNull();
  EXPECT_TRUE(id.IsNull());
  id.GetBuffer(buffer);
  EXPECT_EQ(buffer[20], 0xFF);
}

TEST(LongIdTest, StorageTextRoundTripsTheTwentyValueBytesInEitherCase) {
  for (int round = 0; round < 20; ++round) {
    QNOLongId id(true);
    BYTE raw[20];
    id.GetValue(raw);
    raw[16] = static_cast<BYTE>(round);
    // Bytes 16 to 19 are zero in a fresh id, so they are filled here to prove that the number part
    // travels too. 0xC7 holds a hex letter, which makes the upper-case rounds count.
    raw[19] = 0xC7;
    id.SetValue(raw);
    std::string text = Storage(id);
    ASSERT_EQ(text.size(), 42u);
    EXPECT_EQ(text.substr(40), "ff");
    // The text is read with and without its "ff"; in the short form the trailing words start right
    // after digit 40.
    for (std::string form : {text, text.substr(0, 40)}) {
      for (char& c : form) c = static_cast<char>(round % 2 ? std::toupper(c) : c);
      QNOLongId back(false);
      back.ConvertFromStorageFormat(174, form + "trailing ignored");
      BYTE again[20];
      back.GetValue(again);
      EXPECT_EQ(std::memcmp(again, raw, 20), 0) << form;
    }
  }
}

TEST(LongIdTest, ShortOrNonHexStorageTextReadsAsTheNullId) {
  const std::string good = std::string(38, '1') + "2a";
  const std::string cases[] = {
      "",
      good.substr(0, 39),
      good.substr(0, 5) + "g" + good.substr(6),
      good.substr(0, 39) + " ",
      "0x" + good.substr(2),
      good.substr(0, 20) + std::string(1, '\0') + good.substr(21),
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    QNOLongId id(true);
    id.ConvertFromStorageFormat(172, text);
    EXPECT_TRUE(id.IsNull());
    BYTE buffer[21];
    id.GetBuffer(buffer);
    EXPECT_EQ(buffer[20], 0xFF);
  }
  QNOLongId id(false);
  id.ConvertFromStorageFormat(172, static_cast<const char*>(nullptr));
  EXPECT_TRUE(id.IsNull());
  id.ConvertFromStorageFormat(172, good);
  EXPECT_FALSE(id.IsNull());
}

TEST(LongIdTest, DumpTextShowsTheGuidBytesInMemoryOrderAndTheNumber) {
  BYTE value[20];
  for (int i = 0; i < 16; ++i) value[i] = static_cast<BYTE>(0xA0 + i);
  // Above 2147483647, so a signed print would come out negative.
  const DWORD number = 4000000000u;
  std::memcpy(value + 16, &number, 4);
  QNOLongId id(value);
  EXPECT_EQ(id.DumpText(), "a0a1a2a3-a4a5-a6a7-a8a9-aaabacadaeaf:4000000000");
}

}  // namespace
