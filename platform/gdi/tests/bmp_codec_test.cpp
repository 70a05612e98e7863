// The BMP / DIB codec and the DIB calls: round trips, hand-made files of
// every bit count, and refusal of damaged headers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/gdi/bmp_codec.h"
#include "platform/gdi/tests/gdi_test_util.h"

using namespace pm::platform::gdi;
using pm::test::MemDC;

namespace {

// Stores the low byte first, as BMP fields are little-endian; the cast drops the higher bits, so
// 0x1234 becomes the bytes 34 12.
void Put16(std::vector<std::uint8_t>& v, unsigned x) {
  v.push_back(std::uint8_t(x));
  v.push_back(std::uint8_t(x >> 8));
}
// The low half goes first to keep the whole value little-endian: 0xFF0000 becomes 00 00 FF 00,
// which a colour table reads as blue 0, green 0, red 255.
void Put32(std::vector<std::uint8_t>& v, std::uint32_t x) {
  Put16(v, x & 0xFFFF);
  Put16(v, x >> 16);
}

// A .bmp file written by hand: 40-byte header, `colors` table entries,
// rows as given (already padded, bottom row first).
std::vector<std::uint8_t> Bmp(int w, int h, int bits, std::vector<std::uint32_t> table,
                              std::vector<std::uint8_t> rows) {
  std::vector<std::uint8_t> v;
  // The pixels start after the 14-byte file header, the 40-byte info header and four bytes per
  // table entry. Two entries give 54 + 8 = 62.
  const std::uint32_t off = 14 + 40 + std::uint32_t(table.size()) * 4;
  v.push_back('B');
  v.push_back('M');
  Put32(v, off + std::uint32_t(rows.size()));
  Put32(v, 0);
  Put32(v, off);
  Put32(v, 40);
  Put32(v, std::uint32_t(w));
  Put32(v, std::uint32_t(h));
  Put16(v, 1);
  Put16(v, bits);
  Put32(v, 0);
  Put32(v, std::uint32_t(rows.size()));
  Put32(v, 0);
  Put32(v, 0);
  // The colours-used field lands at byte 46. The damaged-header test patches fields by such fixed
  // offsets, so the order and width of these writes must not change.
  Put32(v, std::uint32_t(table.size()));
  Put32(v, 0);
  for (std::uint32_t c : table) Put32(v, c);  // blue, green, red, spare
  v.insert(v.end(), rows.begin(), rows.end());
  return v;
}

}  // namespace

// One picture is written at four depths and has to decode to the same colours. At 4 bits the high
// half of a byte is the left pixel, so 0x01 is entry 0 (red), then entry 1 (blue). Rows are padded
// to four bytes: at 24 bits two pixels take six bytes and two zeros follow.
TEST(BmpCodec, ReadsEveryBitCountBottomUp) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> file;
  };
  // Two rows of two pixels: bottom row red, blue; top row green, white.
  const std::vector<std::uint32_t> table = {0xFF0000, 0x0000FF, 0x00FF00, 0xFFFFFF};
  const Case cases[] = {
      {"4 bits", Bmp(2, 2, 4, table, {0x01, 0, 0, 0, 0x23, 0, 0, 0})},
      {"8 bits", Bmp(2, 2, 8, table, {0, 1, 0, 0, 2, 3, 0, 0})},
      {"24 bits", Bmp(2, 2, 24, {}, {0, 0, 255, 255, 0, 0, 0, 0, 0, 255, 0, 255, 255, 255, 0, 0})},
      {"32 bits", Bmp(2, 2, 32, {}, {0, 0, 255, 0, 255, 0, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pixmap px;
    ASSERT_EQ(DecodeBmpFile(c.file.data(), c.file.size(), px), DibError::None);
    ASSERT_EQ(px.width, 2);
    ASSERT_EQ(px.height, 2);
    // The first row in the file is the bottom one, so red and blue are expected in row 1, the last
    // row of the pixmap.
    EXPECT_EQ(ColorFromPixel(px.Row(1)[0]), RGB(255, 0, 0));
    EXPECT_EQ(ColorFromPixel(px.Row(1)[1]), RGB(0, 0, 255));
    EXPECT_EQ(ColorFromPixel(px.Row(0)[0]), RGB(0, 255, 0));
    EXPECT_EQ(ColorFromPixel(px.Row(0)[1]), RGB(255, 255, 255));
  }
}

TEST(BmpCodec, OneBitBlackAndWhiteFilesAreMonochrome) {
  // 0xA0 is 10100000 in binary, and the highest bit is the leftmost pixel: the three pixels read
  // 1, 0, 1, or white, black, white.
  auto file = Bmp(3, 1, 1, {0x000000, 0xFFFFFF}, {0xA0, 0, 0, 0});
  Pixmap px;
  ASSERT_EQ(DecodeBmpFile(file.data(), file.size(), px), DibError::None);
  EXPECT_TRUE(px.mono);
  EXPECT_EQ(ColorFromPixel(px.Row(0)[0]), RGB(255, 255, 255));
  EXPECT_EQ(ColorFromPixel(px.Row(0)[1]), RGB(0, 0, 0));
}

TEST(BmpCodec, WriteThenReadGivesTheSamePixels) {
  for (bool mono : {false, true}) {
    SCOPED_TRACE(mono);
    Pixmap px;
    // Thirteen pixels fill neither whole bytes at one bit nor a multiple of four bytes at three
    // bytes a pixel (39), so row padding matters in the round trip.
    px.width = 13;
    px.height = 5;
    px.mono = mono;
    for (int i = 0; i < 65; ++i) {
      // The alpha byte stays 0xFF because whole pixel words are compared afterwards. The largest
      // colour, 64 * 0x030507 = 0xC141C0, still fits in 24 bits and can't carry into it.
      std::uint32_t c =
          mono ? ((i % 3) ? 0xFFFFFFFFu : 0xFF000000u) : 0xFF000000u | std::uint32_t(i * 0x030507);
      px.pixels.push_back(c);
    }
    auto file = EncodeBmpFile(px);
    Pixmap back;
    ASSERT_EQ(DecodeBmpFile(file.data(), file.size(), back), DibError::None);
    EXPECT_EQ(back.pixels, px.pixels);
    EXPECT_EQ(back.mono, mono);
  }
}

TEST(BmpCodec, DamagedHeadersAreRefusedWithTheirReason) {
  // The sound file is 70 bytes long: 62 up to the pixels and two padded rows of four. Each patch
  // damages a copy of it.
  const auto good = Bmp(2, 2, 8, {0, 0xFFFFFF}, {0, 1, 0, 0, 1, 0, 0, 0});
  struct Patch {
    const char* name;
    size_t offset;
    std::vector<std::uint8_t> bytes;
    DibError expected;
  };
  // Each entry overwrites just the listed bytes and leaves the rest of the field as it was. Height
  // 0x1000 asks for 4096 rows of four bytes where eight bytes exist; 200 colours would need 54 +
  // 800 bytes of a 70-byte file. The most negative height has no positive counterpart in 32 bits.
  const Patch patches[] = {
      {"signature", 0, {'X'}, DibError::BadSignature},
      {"header size 41", 14, {41}, DibError::BadHeaderSize},
      {"header size huge", 14, {0, 0, 0, 0x7F}, DibError::BadHeaderSize},
      {"width 0", 18, {0, 0, 0, 0}, DibError::BadDimensions},
      {"negative width", 18, {0xFE, 0xFF, 0xFF, 0xFF}, DibError::BadDimensions},
      {"height 0", 22, {0, 0, 0, 0}, DibError::BadDimensions},
      {"most negative height", 22, {0, 0, 0, 0x80}, DibError::BadDimensions},
      {"huge width", 18, {0xFF, 0xFF, 0xFF, 0x7F}, DibError::BadDimensions},
      {"tall image, few bytes", 22, {0, 0x10, 0, 0}, DibError::Truncated},
      {"planes 2", 26, {2}, DibError::BadPlanes},
      {"bit count 7", 28, {7}, DibError::BadBitCount},
      {"bit count 16", 28, {16}, DibError::BadBitCount},
      {"compressed", 30, {1}, DibError::BadCompression},
      {"257 colours", 46, {1, 1, 0, 0}, DibError::BadColorCount},
      {"colour table past the end", 46, {200, 0, 0, 0}, DibError::Truncated},
      {"bits inside the headers", 10, {20, 0, 0, 0}, DibError::BadOffset},
      {"bits past the end", 10, {0, 0, 1, 0}, DibError::BadOffset},
  };
  for (const Patch& p : patches) {
    SCOPED_TRACE(p.name);
    auto file = good;
    std::copy(p.bytes.begin(), p.bytes.end(), file.begin() + p.offset);
    Pixmap px;
    EXPECT_EQ(DecodeBmpFile(file.data(), file.size(), px), p.expected);
  }
  // Every proper prefix, from no bytes to 69, has to be refused. The reason is left open because
  // it depends on where the cut falls.
  for (size_t cut = 0; cut < good.size(); ++cut) {
    Pixmap px;
    ASSERT_NE(DecodeBmpFile(good.data(), cut, px), DibError::None) << cut;
  }
}

TEST(DibCalls, GetDIBitsThenStretchDIBitsReproducesTheBitmap) {
  MemDC m(5, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) SetPixel(m.dc, x, y, RGB(x * 50, y * 100, 7));
  for (int bits : {24, 32}) {
    SCOPED_TRACE(bits);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    // With no buffer and a zero bit count the call only fills in the header; the depth wanted is
    // set afterwards.
    ASSERT_EQ(GetDIBits(m.dc, m.bitmap, 0, 3, nullptr, &info, DIB_RGB_COLORS), 1);
    EXPECT_EQ(info.bmiHeader.biWidth, 5);
    info.bmiHeader.biBitCount = WORD(bits);
    // Three rows of five pixels take 48 bytes at 24 bits and 60 at 32, so the extra 64 bytes alone
    // hold either layout.
    std::vector<BYTE> data(info.bmiHeader.biSizeImage + 64);
    SelectObject(m.dc, m.old);  // GDI wants the bitmap out of any context
    HDC screen = CreateCompatibleDC(nullptr);
    ASSERT_EQ(GetDIBits(screen, m.bitmap, 0, 3, data.data(), &info, DIB_RGB_COLORS), 3);
    MemDC copy(5, 3);
    ASSERT_EQ(
        StretchDIBits(copy.dc, 0, 0, 5, 3, 0, 0, 5, 3, data.data(), &info, DIB_RGB_COLORS, SRCCOPY),
        3);
    // Selected again so that the pixels can be compared through the context, the next depth starts
    // from the same state, and the destructor finds a valid old bitmap to put back.
    m.old = SelectObject(m.dc, m.bitmap);
    EXPECT_EQ(copy.Pixels(), m.Pixels());
    DeleteDC(screen);
  }
}

TEST(DibCalls, CreateDIBitmapAndOneBitReadBack) {
  BITMAPINFO info{};
  // A height of -1 means one row stored top-down. Two 24-bit pixels take six bytes, padded to
  // eight.
  info.bmiHeader = {40, 2, -1, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  const BYTE bits[8] = {255, 0, 0, 0, 0, 255, 0, 0};  // top-down: blue, red
  MemDC m(1, 1);
  HBITMAP bm = CreateDIBitmap(m.dc, &info.bmiHeader, CBM_INIT, bits, &info, DIB_RGB_COLORS);
  ASSERT_NE(bm, nullptr);
  EXPECT_EQ(ColorFromPixel(PixmapOf(bm)->Row(0)[0]), RGB(0, 0, 255));
  EXPECT_EQ(ColorFromPixel(PixmapOf(bm)->Row(0)[1]), RGB(255, 0, 0));
  info.bmiHeader.biBitCount = 1;
  info.bmiHeader.biHeight = 1;
  BYTE one[4] = {};
  EXPECT_EQ(GetDIBits(m.dc, bm, 0, 1, one, &info, DIB_RGB_COLORS), 1);
  EXPECT_EQ(info.bmiColors[1].rgbRed, 255);
  // Both pixels, blue and red, come back as index 1, filling the two highest bits: 11000000 is
  // 0xC0.
  EXPECT_EQ(one[0], 0xC0);
  DeleteObject(bm);
  info.bmiHeader.biBitCount = 3;
  EXPECT_EQ(CreateDIBitmap(m.dc, &info.bmiHeader, CBM_INIT, bits, &info, DIB_RGB_COLORS), nullptr);
}

TEST(Targa, HeaderDescribesAnUncompressedTopDownTrueColourImage) {
  Pixmap px;
  px.width = 3;
  px.height = 2;
  px.pixels = {0xFF102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0, 0xFFD0E0F0, 0xFF000000};
  auto tga = EncodeTga(px);
  // An 18-byte header, six pixels of three bytes and a 26-byte footer. Rows have no padding here,
  // unlike in a BMP.
  ASSERT_EQ(tga.size(), 18u + 18u + 26u);
  EXPECT_EQ(tga[2], 2);
  EXPECT_EQ(tga[12] | tga[13] << 8, 3);
  EXPECT_EQ(tga[14] | tga[15] << 8, 2);
  EXPECT_EQ(tga[16], 24);
  // Bit 5 of the descriptor puts the origin at the top, so the first stored pixel is the top left
  // one, 0xFF102030.
  EXPECT_EQ(tga[17], 0x20);
  EXPECT_EQ(tga[18], 0x30);  // blue, green, red
  EXPECT_EQ(tga[20], 0x10);
  // The signature is followed by a zero byte at the very end, which the range leaves out.
  EXPECT_EQ(std::string(tga.end() - 18, tga.end() - 1), "TRUEVISION-XFILE.");
}
