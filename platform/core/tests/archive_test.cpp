/*
 * Checks CArchive against literal bytes as well as against itself: strings, integers and a LOGFONT
 * are written to memory, compared with the expected layout and read back by a second archive over
 * the same bytes. Malformed or truncated input must make a read fail and leave its target as it
 * was. One test reads through a file handle instead of a buffer, and the last covers the
 * collections.
 */
#include "platform/core/archive.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/core/collections.h"
#include "platform/core/testing/test_env.h"
#include "platform/core/winfile.h"

namespace {

std::string Stored(const std::string& text) {
  CArchive ar;
  EXPECT_TRUE(ar.WriteString(text));
  return ar.bytes();
}

TEST(ArchiveTest, StringLengthPrefixesAndRoundTrip) {
  struct Case {
    std::size_t length;
    std::string prefix;
  };
  // The prefix widens at these boundaries: one byte up to 254, then FF and 16 bits, then FF FF FF
  // and 32 bits, low byte first. 300 is 0x012C, hence FF 2C 01. 65534 already takes the long form,
  // since FF FE FF would read as the wide-string marker. Prefixes with a zero byte need an
  // explicit size, or the string would stop there.
  const Case cases[] = {
      {0, std::string("\x00", 1)},
      {254, "\xFE"},
      {255, std::string("\xFF\xFF\x00", 3)},
      {300, "\xFF\x2C\x01"},
      {65533, "\xFF\xFD\xFF"},
      {65534, std::string("\xFF\xFF\xFF\xFE\xFF\x00\x00", 7)},
      {70000, std::string("\xFF\xFF\xFF\x70\x11\x01\x00", 7)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    const std::string text(c.length, 'a');
    const std::string bytes = Stored(text);
    ASSERT_EQ(bytes.size(), c.prefix.size() + c.length);
    EXPECT_EQ(bytes.substr(0, c.prefix.size()), c.prefix);
    CArchive in(bytes.data(), bytes.size());
    CString back = "old";
    ASSERT_TRUE(in.ReadString(back));
    EXPECT_EQ(back, text);
    EXPECT_EQ(in.Remaining(), 0u);
  }
}

TEST(ArchiveTest, BadStringLengthsAreReadErrors) {
  // Literals are split after an escape where letters a to f follow, which would otherwise count as
  // its hex digits.
  const std::string cases[] = {
      std::string("\xFF\xFE\xFF", 3),  // wide-string marker
      std::string("\x05"
                  "abcd",
                  5),  // one byte short
      std::string("\xFF\x2C\x01"
                  "abc",
                  6),                                  // 16-bit length past the end
      std::string("\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 7),  // 4 GB claimed
      std::string("\xFF\x2C", 2),                      // length cut
      std::string(),
  };
  for (const auto& bytes : cases) {
    CArchive in(bytes.data(), bytes.size());
    CString s = "kept";
    EXPECT_FALSE(in.ReadString(s));
    EXPECT_EQ(s, "kept");
    EXPECT_FALSE(in.ok());
    std::int32_t v = 7;
    EXPECT_FALSE(in.ReadInt(v));  // the error sticks
    EXPECT_EQ(v, 7);
  }
}

TEST(ArchiveTest, IntegersAndFontsInFileOrder) {
  LOGFONT f{};
  f.lfHeight = 36;
  f.lfWeight = 700;
  f.lfItalic = 1;
  f.lfCharSet = 1;
  f.lfPitchAndFamily = 0x22;
  std::strcpy(f.lfFaceName, "Times New Roman");
  CArchive out;
  out.WriteInt(-2);
  out.WriteLogFont(f);
  // The integer fills bytes 0 to 3, so a font field at offset n is at n + 4: lfWeight, offset 16,
  // is at 20.
  const std::string& b = out.bytes();
  ASSERT_EQ(b.size(), 64u);
  EXPECT_EQ(b.substr(0, 4), "\xFE\xFF\xFF\xFF");
  EXPECT_EQ(b.substr(4, 4), std::string("\x24\x00\x00\x00", 4));
  EXPECT_EQ(b.substr(20, 4), std::string("\xBC\x02\x00\x00", 4));
  EXPECT_EQ(b[24], 1);
  EXPECT_EQ(b[27], 1);
  EXPECT_EQ(b[31], 0x22);
  EXPECT_EQ(b.substr(32, 15), "Times New Roman");

  CArchive in(b.data(), b.size());
  std::int32_t v = 0;
  LOGFONT g{};
  ASSERT_TRUE(in.ReadInt(v));
  ASSERT_TRUE(in.ReadLogFont(g));
  EXPECT_EQ(v, -2);
  EXPECT_EQ(std::memcmp(&f, &g, sizeof f), 0);
  // All 64 bytes are used up, so even one more must fail.
  EXPECT_FALSE(in.ReadByte(*reinterpret_cast<BYTE*>(&v)));
}

TEST(ArchiveTest, OverAFileReadsOnlyWhatItHolds) {
  const auto path = pm::test::WriteTempFile("a.bin", std::string("\x03xyz\xFF\x10\x00", 7));
  HANDLE h = CreateFile(path.string().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  {
    // The inner block destroys the archive before its handle is closed.
    CArchive in(h, CArchive::load);
    CString s;
    ASSERT_TRUE(in.ReadString(s));
    EXPECT_EQ(s, "xyz");
    EXPECT_EQ(in.Remaining(), 3u);
    EXPECT_FALSE(in.ReadString(s));  // claims 16 bytes, none left
    EXPECT_EQ(s, "xyz");
  }
  CloseHandle(h);
}

TEST(CollectionsTest, MapLooksUpWithoutRegardToCase) {
  CMapStringToString map;
  map.SetAt("Rpt", "conv1.so");
  map.SetAt("RPT", "conv2.so");  // the same key
  CString v;
  EXPECT_EQ(map.GetCount(), 1);
  ASSERT_TRUE(map.Lookup("rpt", v));
  EXPECT_EQ(v, "conv2.so");
  EXPECT_FALSE(map.Lookup("xyz", v));
  CArray<int, int&> a;
  int x = 4;
  // Add returns the new element's index, not the count.
  EXPECT_EQ(a.Add(x), 0);
  EXPECT_EQ(a.GetSize(), 1);
}

}  // namespace
