// The palette value: shared buffers that copies never see change, its
// equality, and its stream and dump forms.
#include "framework/proptypes/log_palette.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "platform/core/rwstreams.h"

namespace {

std::unique_ptr<LOGPALETTE> Block(WORD version, std::initializer_list<PALETTEENTRY> entries) {
  auto block = std::make_unique<LOGPALETTE>();
  *block = LOGPALETTE{};
  block->palVersion = version;
  block->palNumEntries = static_cast<WORD>(entries.size());
  WORD i = 0;
  for (const PALETTEENTRY& e : entries) block->palPalEntry[i++] = e;
  return block;
}

std::string Dump(const CGVLogPalette& palette) {
  std::ostringstream out;
  out << palette;
  return out.str();
}

TEST(LogPaletteTest, CopyKeepsItsEntriesWhenTheOriginalTakesOthers) {
  auto first = Block(0x300, {{1, 2, 3, 0}, {4, 5, 6, 1}});
  auto second = Block(0x300, {{9, 9, 9, 9}});
  CGVLogPalette original(*first);
  CGVLogPalette copy(original);
  CGVLogPalette assigned;
  assigned = original;
  original.CopyFrom(second.get());
  EXPECT_EQ(original.GetNumEntries(), 1);
  EXPECT_EQ(Dump(copy), "768 2 1 2 3 0 4 5 6 1 ");
  EXPECT_EQ(Dump(assigned), "768 2 1 2 3 0 4 5 6 1 ");
  EXPECT_EQ(Dump(original), "768 1 9 9 9 9 ");
  assigned = assigned;
  EXPECT_TRUE(assigned == copy);
  original.CopyFrom(nullptr);
  EXPECT_EQ(Dump(original), "768 1 9 9 9 9 ");
}

TEST(LogPaletteTest, Equality) {
  auto a = Block(0x300, {{1, 2, 3, 0}, {4, 5, 6, 1}});
  struct Case {
    const char* name;
    std::unique_ptr<LOGPALETTE> other;
    bool equal;
  };
  Case cases[] = {
      {"same contents", Block(0x300, {{1, 2, 3, 0}, {4, 5, 6, 1}}), true},
      {"last entry's flags differ", Block(0x300, {{1, 2, 3, 0}, {4, 5, 6, 2}}), false},
      {"last entry's red differs", Block(0x300, {{1, 2, 3, 0}, {5, 5, 6, 1}}), false},
      {"another version", Block(0x301, {{1, 2, 3, 0}, {4, 5, 6, 1}}), false},
      {"fewer entries", Block(0x300, {{1, 2, 3, 0}}), false},
  };
  const CGVLogPalette mine(*a);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CGVLogPalette theirs(c.other.get());
    EXPECT_EQ(mine == theirs, c.equal ? 1 : 0);
    EXPECT_EQ(theirs == mine, c.equal ? 1 : 0);
    EXPECT_EQ(mine != theirs, c.equal ? 0 : 1);
  }
  const CGVLogPalette empty, alsoEmpty;
  EXPECT_TRUE(empty == alsoEmpty);
  EXPECT_FALSE(empty == mine);
  EXPECT_FALSE(mine == empty);
}

TEST(LogPaletteTest, EmptyPalette) {
  const CGVLogPalette empty;
  EXPECT_EQ(empty.GetNumEntries(), 0);
  EXPECT_EQ(Dump(empty), "");
  // Version 0 without entries is the empty palette's stream form, and
  // taken as the empty palette.
  EXPECT_EQ(CGVLogPalette(*Block(0, {})).GetBuffer(), nullptr);
  EXPECT_NE(CGVLogPalette(*Block(1, {})).GetBuffer(), nullptr);
  auto block = Block(1, {{7, 7, 7, 7}});
  block->palNumEntries = 0;
  EXPECT_FALSE(empty.CopyTo(block.get()));
  EXPECT_EQ(block->palVersion, 1);
}

TEST(LogPaletteTest, BlocksPastTheirRoomAreRefused) {
  auto big = Block(1, {});
  big->palNumEntries = 257;
  CGVLogPalette fromBig(*big);
  EXPECT_EQ(fromBig.GetNumEntries(), 0);
  EXPECT_EQ(fromBig.GetBuffer(), nullptr);

  auto three = Block(2, {{1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}});
  CGVLogPalette palette(*three);
  EXPECT_FALSE(palette.CopyFrom(big.get()));
  EXPECT_EQ(palette.GetNumEntries(), 3);
  auto out = Block(0, {});
  out->palNumEntries = 2;
  EXPECT_FALSE(palette.CopyTo(out.get()));
  EXPECT_EQ(out->palVersion, 0);
  out->palNumEntries = 3;
  EXPECT_TRUE(palette.CopyTo(out.get()));
  EXPECT_EQ(out->palVersion, 2);
  EXPECT_EQ(out->palPalEntry[2].peBlue, 3);
}

std::string Written(const CGVLogPalette& palette) {
  std::stringstream bytes;
  GVStream stream(bytes, KWTStream::binary);
  stream << palette;
  return bytes.str();
}

TEST(LogPaletteTest, StreamFormAndReadBack) {
  auto block = Block(0x300, {{1, 2, 3, 4}});
  const CGVLogPalette one(*block);
  EXPECT_EQ(Written(one),
            std::string("\x00\x03\x00\x00\x01\x00\x00\x00"
                        "\x01\x00\x00\x00\x02\x00\x00\x00\x03\x00\x00\x00\x04\x00\x00\x00",
                        24));
  // The empty palette between two values reads back empty, the next value
  // still in step; a stored count 0 with a version equals another such.
  auto zero = Block(5, {});
  const CGVLogPalette countZero(*zero);
  for (auto kind : {KWTStream::binary, KWTStream::portable}) {
    SCOPED_TRACE(kind);
    std::stringstream bytes;
    {
      GVStream out(bytes, kind);
      out << 11L;
      out << CGVLogPalette();
      out << 22L;
      out << one;
      out << countZero;
      out << 33L;
    }
    std::stringstream in(bytes.str());
    GVStream stream(in, kind);
    long a = 0, b = 0, c = 0;
    CGVLogPalette empty(*block), read, readZero;
    stream >> a;
    stream >> empty;
    stream >> b;
    stream >> read;
    stream >> readZero;
    stream >> c;
    EXPECT_EQ(stream.fail(), 0);
    EXPECT_EQ(a, 11);
    EXPECT_EQ(b, 22);
    EXPECT_EQ(c, 33);
    EXPECT_EQ(empty.GetBuffer(), nullptr);
    EXPECT_TRUE(read == one);
    EXPECT_EQ(readZero.GetNumEntries(), 0);
    EXPECT_TRUE(readZero == countZero);
  }
  std::stringbuf buffer;
  {
    RWbostream out(buffer);
    one.SaveTo(out);
  }
  RWbistream in(buffer);
  CGVLogPalette rw;
  rw.RestoreFrom(in);
  EXPECT_TRUE(rw == one);
}

TEST(LogPaletteTest, BadStreamsLeaveTheValue) {
  auto block = Block(9, {{1, 2, 3, 4}});
  const CGVLogPalette kept(*block);
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"count above 65535", std::string("\x01\x00\x00\x00\x00\x00\x01\x00", 8)},
      {"entries cut short", std::string("\x01\x00\x00\x00\x02\x00\x00\x00\x05\x00\x00\x00", 12)},
      {"no count", std::string("\x01\x00\x00\x00", 4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::stringstream in(c.bytes);
    GVStream stream(in, KWTStream::binary);
    CGVLogPalette value(kept);
    stream >> value;
    EXPECT_NE(stream.fail(), 0);
    EXPECT_TRUE(value == kept);
  }
}

}  // namespace
