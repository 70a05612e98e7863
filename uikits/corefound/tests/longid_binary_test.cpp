// Long identifiers (value, buffer and text forms) and shared binaries
// (sharing, holders beyond 16 bits, the bitmap layout).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "uikits/corefound/fxbinary.h"
#include "uikits/corefound/fxexception.h"
#include "uikits/corefound/fxlongid.h"

namespace {

using pm::corefound::Bitmap;

// Pins the byte and text forms of identifiers and binaries, and the sharing of one buffer among
// copies. The layout tests compare an identifier's 40 hexadecimal digits, two to a byte. Sharing
// is judged by equal Bytes() pointers, since equal contents would not prove it.
std::string Text(const CFXLongId& id) {
  char text[CFXLongId::kTextSize];
  // In a buffer full of 'x', a terminator that AsString failed to write would not go unnoticed.
  std::memset(text, 'x', sizeof text);
  id.AsString(text);
  return text;
}

class LongIdTest : public ::testing::Test {
 protected:
  void SetUp() override { pm::corefound::ResetCoreFound(); }
};

TEST_F(LongIdTest, DefaultIsFreshAndFalseIsNull) {
  CFXLongId a, b;
  EXPECT_FALSE(a.IsNull());
  EXPECT_NE(a, b);
  CFXLongId null(false);
  EXPECT_TRUE(null.IsNull());
  EXPECT_TRUE(CFXLongId(static_cast<const unsigned char*>(nullptr)).IsNull());
}

TEST_F(LongIdTest, TextOfNullIsFortyZerosAndOffsetFollowsLittleEndian) {
  CFXLongId id(false);
  EXPECT_EQ(Text(id), std::string(40, '0'));
  // The offset is the last four of the 20 bytes, digits 32 to 39; 1 is stored low byte first, as
  // 01 00 00 00.
  id.SetOffset(1);
  EXPECT_FALSE(id.IsNull());
  const std::string text = Text(id);
  ASSERT_EQ(text.size(), 40u);
  EXPECT_EQ(text.substr(32), "01000000");
}

TEST_F(LongIdTest, GuidIsStoredInItsInMemoryLayout) {
  const GUID guid{0x01020304, 0x0506, 0x0708, {9, 10, 11, 12, 13, 14, 15, 16}};
  // The first three GUID fields are stored low byte first, so 0x01020304 reads 04030201; the eight
  // single bytes keep their order, and the offset 0xA0B0C0D0 ends the text as d0c0b0a0.
  CFXLongId id(guid, 0xA0B0C0D0);
  EXPECT_EQ(Text(id), "0403020106050807090a0b0c0d0e0f10d0c0b0a0");
  unsigned char buffer[CFXLongId::kBufferSize] = {};
  id.GetBuffer(buffer);
  EXPECT_EQ(buffer[20], 255);
  unsigned char value[CFXLongId::kValueSize] = {};
  id.GetValue(value);
  EXPECT_EQ(CFXLongId(value), id);
  EXPECT_EQ(std::memcmp(static_cast<const unsigned char*>(id), buffer, sizeof buffer), 0);
}

TEST_F(LongIdTest, EqualityIgnoresTheMarker) {
  CFXLongId a;
  unsigned char buffer[CFXLongId::kBufferSize];
  a.GetBuffer(buffer);
  // Byte 20 follows the 20 value bytes and is the marker, so the value itself stays as it was.
  buffer[20] = 0;
  CFXLongId b(buffer);  // from the value form; marker back to 255
  EXPECT_EQ(a, b);
  CFXLongId c(false);
  c = buffer;
  EXPECT_EQ(a, c);
  c.SetNull();
  EXPECT_TRUE(c.IsNull());
  EXPECT_NE(a, c);
}

class BinaryTest : public LongIdTest {};

TEST_F(BinaryTest, CopiesShareTheBytesAndOutliveTheOriginal) {
  const unsigned char bytes[] = {1, 2, 3};
  auto first = std::make_unique<CFXBinary>(3, bytes);
  CFXBinary copy(*first);
  EXPECT_EQ(copy.Bytes(), first->Bytes());
  CFXBinary assigned;
  assigned = copy;
  assigned = assigned;
  EXPECT_EQ(assigned.Bytes(), first->Bytes());
  first.reset();
  ASSERT_EQ(copy.Length(), 3u);
  EXPECT_EQ(std::memcmp(copy.Bytes(), bytes, 3), 0);
}

TEST_F(BinaryTest, NullBytesOrZeroLengthGiveAnEmptyBinary) {
  const unsigned char bytes[] = {1};
  // Either missing part is enough: length 5 without bytes and bytes with length 0 both equal the
  // default binary.
  for (const CFXBinary& b : {CFXBinary(5, nullptr), CFXBinary(0, bytes), CFXBinary()}) {
    EXPECT_EQ(b.Length(), 0u);
    EXPECT_EQ(b.Bytes(), nullptr);
    EXPECT_EQ(b, CFXBinary());
  }
  EXPECT_NE(CFXBinary(1, bytes), CFXBinary());
  const unsigned char other[] = {2};
  EXPECT_NE(CFXBinary(1, bytes), CFXBinary(1, other));
  EXPECT_EQ(CFXBinary(1, bytes), CFXBinary(1, bytes));
}

// Mended: a 16-bit holder count wrapped at 65,536 holders, so letting go of
// one more holder freed the buffer under all the others.
TEST_F(BinaryTest, BufferSurvivesMoreThanSixtyFiveThousandHolders) {
  const unsigned char bytes[] = {7, 8};
  CFXBinary original(2, bytes);
  // Together with original this makes 65,537 holders, more than 16 bits can count.
  std::vector<CFXBinary> holders(65536, original);
  { CFXBinary one_more(original); }
  holders.clear();
  ASSERT_EQ(original.Length(), 2u);
  EXPECT_EQ(original.Bytes()[0], 7);
  EXPECT_EQ(original.Bytes()[1], 8);
}

TEST_F(BinaryTest, FromCBitmapWritesTheLayoutAndLeavesSharersAlone) {
  const unsigned char bytes[] = {9};
  CFXBinary binary(1, bytes);
  CFXBinary sharer(binary);
  Bitmap bitmap;
  bitmap.bmType = 0;
  bitmap.bmWidth = 3;
  bitmap.bmHeight = 2;
  // Rows are padded: 3 one-byte pixels take 4 bytes, so 2 rows need 8 bytes of bits.
  bitmap.bmWidthBytes = 4;
  bitmap.bmPlanes = 1;
  bitmap.bmBitsPixel = 8;
  bitmap.bits = {1, 2, 3, 0, 4, 5, 6, 0};
  // binary must get a buffer of its own here, because sharer still reads the old one.
  binary.FromCBitmap(bitmap);
  EXPECT_EQ(sharer.Length(), 1u);
  EXPECT_EQ(sharer.Bytes()[0], 9);
  // Type, width, height and row size come as 32-bit numbers, low byte first, then planes and bits
  // per pixel as 16-bit numbers and four zero bytes: 24 bytes, followed by the 8 bytes of bits.
  const std::vector<unsigned char> expected = {0, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 4, 0, 0, 0,
                                               1, 0, 8, 0, 0, 0, 0, 0, 1, 2, 3, 0, 4, 5, 6, 0};
  ASSERT_EQ(binary.Length(), expected.size());
  EXPECT_EQ(std::vector<unsigned char>(binary.Bytes(), binary.Bytes() + binary.Length()), expected);
}

TEST_F(BinaryTest, FromCBitmapKeepsAtMost32000BytesOfBits) {
  Bitmap bitmap;
  bitmap.bmWidth = 40000;
  bitmap.bmHeight = 1;
  bitmap.bmWidthBytes = 40000;
  bitmap.bmPlanes = 1;
  bitmap.bmBitsPixel = 8;
  bitmap.bits.assign(40000, 0x5A);
  CFXBinary binary;
  binary.FromCBitmap(bitmap);
  EXPECT_EQ(binary.Length(), 24u + 32000u);
}

}  // namespace
