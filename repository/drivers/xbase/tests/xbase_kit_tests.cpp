// The kit's files byte by byte, written and read back, and damaged files
// with the kit's exact error.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/services.h"
#include "platform/core/testing/test_env.h"
#include "repository/drivers/xbase/index_writer.h"
#include "repository/drivers/xbase/xbase_kit.h"

namespace pm::xbase {
namespace {

using platform::ScopedService;
using platform::ScriptedMessageBox;

// The casts to unsigned char in these readers matter where plain char is signed: a version byte
// such as 0xF5 would otherwise come out negative and smear ones over the bytes combined with it.
// U16 and U32 take the low byte first, so they don't suit the FoxPro memo header, which is
// compared as raw bytes below.
std::string Bytes(const std::filesystem::path& p) { return test::ReadFile(p); }
unsigned U8(const std::string& s, std::size_t at) { return static_cast<unsigned char>(s[at]); }
unsigned U16(const std::string& s, std::size_t at) { return U8(s, at) | (U8(s, at + 1) << 8); }
unsigned U32(const std::string& s, std::size_t at) { return U16(s, at) | (U16(s, at + 2) << 16); }

// What differs between the flavours on disk. Block size decides both how far a memo is padded and
// which block number the record stores for it.
struct FlavourCase {
  const char* name;
  Flavour flavour;
  unsigned versionWithMemo;
  const char* memoExtension;
  unsigned memoBlock;
};

// Clipper and dBASE III share version byte, extension and block size, so these values can't tell
// the two apart; the tests pass the flavour to Context explicitly.
const FlavourCase kFlavours[] = {
    {"FoxPro", Flavour::kFoxPro, 0xF5, ".FPT", 64},
    {"dBASE4", Flavour::kDbase4, 0x8B, ".DBT", 512},
    {"Clipper", Flavour::kClipper, 0x83, ".DBT", 512},
    {"dBASE3", Flavour::kDbase3, 0x83, ".DBT", 512},
};

class KitFiles : public ::testing::TestWithParam<FlavourCase> {};

// Checks both directions: first the raw bytes against fixed offsets, then the same values through
// a second Context. A mistake made alike in writing and reading would pass the second half but not
// the first.
TEST_P(KitFiles, WrittenTableAndMemoReadBackWithTheLayoutsOffsets) {
  const FlavourCase& c = GetParam();
  ScopedService<ScriptedMessageBox> box;
  const std::string base = (test::TempDir() / "people").string();
  const std::string memo700(700, 'x');
  {
    // The inner scope ends this Context before the files are read as bytes and opened again, so
    // nothing below depends on its state.
    Context k(c.flavour, "Kit");
    Table* t = k.Create(base, {{"id", 'N', 6, 0},
                               {"name", 'C', 12, 0},
                               {"born", 'D', 8, 0},
                               {"ok", 'L', 1, 0},
                               {"notes", 'M', 10, 0},
                               {"price", 'F', 8, 2}});
    ASSERT_NE(t, nullptr);
    // Assignments fill the current record and Append stores it. The second record sets only fields
    // 0 and 4, and its name is later expected as twelve blanks, so values must not carry over from
    // the first.
    ASSERT_EQ(t->AssignLong(0, 42), 0);
    ASSERT_EQ(t->Assign(1, "ab"), 0);
    ASSERT_EQ(t->Assign(2, "20240229"), 0);
    ASSERT_EQ(t->AssignChar(3, 'T'), 0);
    ASSERT_EQ(t->AssignMemo(4, memo700), 0);
    ASSERT_EQ(t->AssignLong(5, 3), 0);
    ASSERT_EQ(t->Append(), 0);
    ASSERT_EQ(t->AssignLong(0, -7), 0);
    ASSERT_EQ(t->AssignMemo(4, "y"), 0);
    ASSERT_EQ(t->Append(), 0);
    ASSERT_EQ(k.Close(t), 0);
  }
  const std::string dbf = Bytes(base + ".DBF");
  // Header 32, six descriptors of 32, one terminator, two records of 46 and one end mark: 318
  // bytes.
  ASSERT_EQ(dbf.size(), 32u + 6 * 32 + 1 + 2 * 46 + 1);
  EXPECT_EQ(U8(dbf, 0), c.versionWithMemo);
  EXPECT_EQ(U32(dbf, 4), 2u);
  EXPECT_EQ(U16(dbf, 8), 32u + 6 * 32 + 1);
  // The leading 1 is the deletion flag in front of the fields, which brings the record length to
  // 46.
  EXPECT_EQ(U16(dbf, 10), 1u + 6 + 12 + 8 + 1 + 10 + 8);
  // Names are stored in upper case and zero-filled to 11 bytes. The explicit length keeps the
  // zeros, which would otherwise end the literal after "ID".
  EXPECT_EQ(dbf.substr(32, 11), std::string("ID\0\0\0\0\0\0\0\0\0", 11));
  EXPECT_EQ(dbf[32 + 11], 'N');
  EXPECT_EQ(U8(dbf, 32 + 16), 6u);
  EXPECT_EQ(dbf[32 + 5 * 32 + 11], 'F');
  EXPECT_EQ(U8(dbf, 32 + 5 * 32 + 17), 2u);
  EXPECT_EQ(U8(dbf, 32 + 6 * 32), 0x0Du);
  const std::size_t r0 = 32 + 6 * 32 + 1;
  // The memo field holds a right-aligned block number. Data starts after a 512-byte header, so the
  // first memo is block 512 / 64 = 8 in FoxPro and 512 / 512 = 1 elsewhere. The long 3 is written
  // with the field's two decimals.
  EXPECT_EQ(dbf.substr(r0, 46), std::string(" ") + "    42" + "ab          " + "20240229" + "T" +
                                    (c.memoBlock == 64 ? "         8" : "         1") + "    3.00");
  EXPECT_EQ(dbf.back(), '\x1A');

  const std::string memo = Bytes(base + c.memoExtension);
  if (c.flavour == Flavour::kFoxPro) {
    EXPECT_EQ(memo.size(), 512u + 64 * 12 + 64);  // 700 + 8 in 12 blocks, then 1 + 8 in one
    // Both numbers are high byte first: the next free block, 0x15 = 21, which is the file size
    // 1344 / 64, and the block size, 0x40 = 64.
    EXPECT_EQ(memo.substr(0, 8), std::string("\0\0\0\x15\0\0\0\x40", 8));
    // An entry starts with type 1 and the text length 0x02BC = 700, again high byte first.
    EXPECT_EQ(memo.substr(512, 8), std::string("\0\0\0\x01\0\0\x02\xBC", 8));
  } else if (c.flavour == Flavour::kDbase4) {
    // One header block, two for 700 + 8 bytes and one for 1 + 8 bytes, so the next free block is
    // 4. The length in the entry is the same 700 as in FoxPro, but low byte first.
    EXPECT_EQ(memo.size(), 512u * 4);
    EXPECT_EQ(U32(memo, 0), 4u);
    EXPECT_EQ(U16(memo, 20), 512u);
    EXPECT_EQ(memo.substr(512, 8), std::string("\xFF\xFF\x08\x00\xBC\x02\0\0", 8));
  } else {
    EXPECT_EQ(memo.size(), 512u * 4);
    EXPECT_EQ(U32(memo, 0), 4u);
    // These memos carry no length; two 0x1A bytes end the text. 700 + 2 bytes still fit in two
    // blocks, so the total is four blocks here too.
    EXPECT_EQ(memo.substr(512 + 700, 2), "\x1A\x1A");
  }

  Context k(c.flavour, "Kit");
  Table* t = k.Open(base, true);
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->FieldCount(), 6);
  EXPECT_EQ(t->Field(1).name, "NAME");
  EXPECT_EQ(t->Field(5).decimals, 2);
  ASSERT_EQ(t->Top(), 0);
  EXPECT_EQ(t->FieldLong(0), 42);
  EXPECT_EQ(t->FieldText(1), "ab          ");
  EXPECT_EQ(t->FieldChar(3), 'T');
  EXPECT_EQ(t->MemoText(4), memo700);
  EXPECT_EQ(t->FieldLong(5), 3);
  ASSERT_EQ(t->Skip(), 0);
  EXPECT_EQ(t->FieldLong(0), -7);
  EXPECT_EQ(t->MemoText(4), "y");
  EXPECT_EQ(t->FieldText(1), std::string(12, ' '));
  // Only two records exist, so the second Skip runs off the end and reports it by its return
  // value, without a message box.
  EXPECT_EQ(t->Skip(), kEof);
  EXPECT_TRUE(box->Calls().empty());
}

TEST_P(KitFiles, TableWithoutMemoIsVersionThreeAndHasNoMemoFile) {
  const std::string base = (test::TempDir() / "plain").string();
  Context k(GetParam().flavour, "Kit");
  Table* t = k.Create(base, {{"A", 'C', 3, 0}});
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(k.Close(t), 0);
  // With no memo field the version byte is the same in each flavour, whatever versionWithMemo
  // says.
  EXPECT_EQ(U8(Bytes(base + ".DBF"), 0), 0x03u);
  EXPECT_FALSE(std::filesystem::exists(base + GetParam().memoExtension));
}

// The suffix becomes part of the test name, so the names in the table must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Flavours, KitFiles, ::testing::ValuesIn(kFlavours),
                         [](const auto& info) { return std::string(info.param.name); });

// Create must not touch an existing table of the same name: the old bytes stay readable through
// Append, and Close puts the new table in their place.
TEST(KitReplace, OldFileStaysUntilTheTableIsClosed) {
  const std::string base = (test::TempDir() / "t").string();
  test::WriteTempFile("t.DBF", "old contents");
  Context k(Flavour::kDbase3, "Kit");
  Table* t = k.Create(base, {{"A", 'C', 3, 0}});
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->Assign(0, "abc"), 0);
  ASSERT_EQ(t->Append(), 0);
  EXPECT_EQ(Bytes(base + ".DBF"), "old contents");
  ASSERT_EQ(k.Close(t), 0);
  EXPECT_EQ(U32(Bytes(base + ".DBF"), 4), 1u);
  int leftovers = 0;
  // Counts files starting with "t." other than the table itself, so a working file left beside it
  // after Close is noticed.
  for (const auto& e : std::filesystem::directory_iterator(test::TempDir()))
    leftovers += e.path().filename().string().rfind("t.", 0) == 0 && e.path().filename() != "t.DBF";
  EXPECT_EQ(leftovers, 0);
}

// A valid file patched at one offset, and the kit's exact message.
struct Damage {
  const char* name;
  // Where the patch goes, or the new file size when `bytes` is empty.
  std::size_t offset;
  std::string bytes;  // empty: cut the file to `offset` bytes
  // True applies the damage to the .DBT file, false to the .DBF.
  bool memoFile;
  int error;
  const char* message;
};

// Offsets fit the table built in the test: two fields, a 97-byte header and one 14-byte record. A
// header length of 16 is below the fixed 32, and 0x7FFF = 32767 is past the end of the file; 65535
// records can't fit; a first field of 255 bytes exceeds the record; and offset 96 is the
// terminator, replaced by 'M'. Changing the fields in the test moves these offsets.
const Damage kDamages[] = {
    {"TooShort", 20, "", false, kErrData, "The table file is too short"},
    {"HeaderLengthBelowHeader", 8, std::string("\x10\x00", 2), false, kErrData,
     "The table file's header is damaged"},
    {"HeaderLengthBeyondFile", 8, std::string("\xFF\x7F", 2), false, kErrData,
     "The table file's header is damaged"},
    {"RecordCountBeyondFile", 4, std::string("\xFF\xFF\x00\x00", 4), false, kErrData,
     "The table file's records are damaged"},
    {"FieldsWiderThanRecord", 32 + 16, std::string("\xFF", 1), false, kErrData,
     "The table file's records are damaged"},
    {"NoTerminatorBeforeHeaderEnd", 32 + 2 * 32, std::string("M", 1), false, kErrData,
     "The table file's field list is damaged"},
    {"MemoCut", 4, "", true, kErrMemo, "The memo file is damaged"},
};

class KitDamage : public ::testing::TestWithParam<Damage> {};

TEST_P(KitDamage, OpenFailsWithTheKitsMessage) {
  const Damage& d = GetParam();
  ScopedService<ScriptedMessageBox> box;
  // The reply has to be scripted before the failing Open, which shows the message.
  box->Answer(IDOK);
  const std::string base = (test::TempDir() / "d").string();
  {
    Context k(Flavour::kDbase3, "Kit");
    Table* t = k.Create(base, {{"A", 'C', 3, 0}, {"M", 'M', 10, 0}});
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->AssignMemo(1, "memo"), 0);
    // One record is stored so that the record and memo checks have real data to contradict.
    ASSERT_EQ(t->Append(), 0);
    ASSERT_EQ(k.Close(t), 0);
  }
  const std::string file = base + (d.memoFile ? ".DBT" : ".DBF");
  std::string bytes = Bytes(file);
  if (d.bytes.empty())
    bytes.resize(d.offset);
  else
    bytes.replace(d.offset, d.bytes.size(), d.bytes);
  test::WriteTempFile(std::filesystem::path(file).filename().string(), bytes);
  Context k(Flavour::kDbase3, "Kit");
  EXPECT_EQ(k.Open(base, true), nullptr);
  EXPECT_EQ(k.Error(), d.error);
  ASSERT_EQ(box->Calls().size(), 1u);
  // The second line names the damaged file itself, so the memo case expects the .DBT path although
  // the table was opened by its base name.
  EXPECT_EQ(box->Calls()[0].text, std::string(d.message) + "\n" + file);
  EXPECT_EQ(box->Calls()[0].caption, "Kit");
}

INSTANTIATE_TEST_SUITE_P(Patched, KitDamage, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KitMemo, PointerPastTheMemoFileIsAMemoError) {
  ScopedService<ScriptedMessageBox> box;
  box->Answer(IDOK);
  const std::string base = (test::TempDir() / "m").string();
  {
    Context k(Flavour::kFoxPro, "Kit");
    Table* t = k.Create(base, {{"M", 'M', 10, 0}});
    ASSERT_EQ(t->AssignMemo(0, "memo"), 0);
    ASSERT_EQ(t->Append(), 0);
    ASSERT_EQ(k.Close(t), 0);
  }
  std::string dbf = Bytes(base + ".DBF");
  // Skips the 65-byte header and the deletion flag to reach the ten-character memo pointer. Block
  // 9999 x 64 is byte 639936, far beyond a memo file holding one short entry. The replacement must
  // stay ten characters wide or the record would shift.
  dbf.replace(32 + 32 + 1 + 1, 10, "      9999");
  test::WriteTempFile("m.DBF", dbf);
  Context k(Flavour::kFoxPro, "Kit");
  Table* t = k.Open(base, true);
  // Open succeeds because the pointer is followed only when the memo is read. MemoText then
  // returns an empty text, so Error is what tells damage from an empty memo, and the message names
  // the table, not the memo file.
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->Top(), 0);
  EXPECT_EQ(t->MemoText(0), "");
  EXPECT_EQ(k.Error(), kErrMemo);
  ASSERT_EQ(box->Calls().size(), 1u);
  EXPECT_EQ(box->Calls()[0].text, "Memo entry is damaged\n" + base + ".DBF");
}

TEST(KitIndex, TagListsOfEachKind) {
  using testing::IndexTag;
  // The initialisers run name, key, filter, type byte, unique, descending.
  const IndexTag a{"NAME", "UPPER(NAME)", "", 0, 1, 0};
  const IndexTag b{"CITY", "CITY+STR(ID,6)", "ID>10", 0x08, 0, 0};
  test::WriteTempFile("one.NDX", testing::NdxFile(a));
  test::WriteTempFile("one.NTX", testing::NtxFile(a));
  test::WriteTempFile("all.MDX", testing::MdxFile({a, b}));
  IndexTag fa = a, fb = b;
  // CdxFile doesn't write `unique`; ReadCdx takes it from bit 0 of the type byte. So 0x21 makes
  // NAME unique and 0x28 leaves CITY not unique.
  fa.typeByte = 0x21;
  fb.typeByte = 0x28;
  fb.descending = 1;
  test::WriteTempFile("all.CDX", testing::CdxFile({fa, fb}));
  const std::string dir = test::TempDir().string() + "/";
  std::vector<TagInfo> tags;

  Context d3(Flavour::kDbase3, "Kit");
  // The name has no extension, so ListTags adds the flavour's own and "one" finds the .NDX here
  // and the .NTX below. `tags` can be reused because ListTags clears it first.
  ASSERT_EQ(d3.ListTags(dir + "one", tags), 0);
  ASSERT_EQ(tags.size(), 1u);
  // These files store no tag name; it is the file name without extension, in upper case.
  EXPECT_EQ(tags[0].name, "ONE");
  EXPECT_EQ(tags[0].key, "UPPER(NAME)");
  EXPECT_EQ(tags[0].uniqueWord, 1u);

  Context cl(Flavour::kClipper, "Kit");
  ASSERT_EQ(cl.ListTags(dir + "one", tags), 0);
  ASSERT_EQ(tags.size(), 1u);
  EXPECT_EQ(tags[0].key, "UPPER(NAME)");
  EXPECT_EQ(tags[0].uniqueWord, 1u);

  Context d4(Flavour::kDbase4, "Kit");
  ASSERT_EQ(d4.ListTags(dir + "all", tags), 0);
  ASSERT_EQ(tags.size(), 2u);
  // MDX tags keep the order of the tag table, so CITY is second here but first in the sorted CDX
  // directory.
  EXPECT_EQ(tags[1].name, "CITY");
  EXPECT_EQ(tags[1].key, "CITY+STR(ID,6)");
  EXPECT_EQ(tags[1].filter, "ID>10");
  EXPECT_EQ(tags[1].typeByte, 0x08u);

  Context fx(Flavour::kFoxPro, "Kit");
  ASSERT_EQ(fx.ListTags(dir + "all", tags), 0);
  ASSERT_EQ(tags.size(), 2u);
  EXPECT_EQ(tags[0].name, "CITY");  // directory order: sorted by name
  EXPECT_EQ(tags[0].filter, "ID>10");
  EXPECT_EQ(tags[0].descendingWord, 1u);
  EXPECT_EQ(tags[1].name, "NAME");
  EXPECT_EQ(tags[1].key, "UPPER(NAME)");
  EXPECT_EQ(tags[1].uniqueWord, 1u);
}

TEST(KitIndex, DamagedIndexHeadersFailWithTheIndexMessage) {
  ScopedService<ScriptedMessageBox> box;
  const testing::IndexTag a{"NAME", "NAME", "", 0, 0, 0};
  // Each patch breaks one check of the reader: signature 9 is neither 6 nor 7; key length 0 is
  // below 1; tag header page 255 is byte 130560 of a 2560-byte file; root node 0x7F00 is also past
  // the end; and 9-byte leaf entries exceed the 8 bytes that fit the 64-bit value they are
  // unpacked into.
  struct Case {
    const char* file;
    Flavour flavour;
    std::string bytes;
    std::size_t offset;
    std::string patch;
  } cases[] = {
      {"x.NTX", Flavour::kClipper, testing::NtxFile(a), 0, std::string("\x09\x00", 2)},
      {"x.NDX", Flavour::kDbase3, testing::NdxFile(a), 12, std::string("\x00\x00", 2)},
      {"x.MDX", Flavour::kDbase4, testing::MdxFile({a}), 544, std::string("\xFF\x00\x00\x00", 4)},
      {"x.CDX", Flavour::kFoxPro, testing::CdxFile({a}), 0, std::string("\x00\x7F\x00\x00", 4)},
      {"y.CDX", Flavour::kFoxPro, testing::CdxFile({a}), 1024 + 23, std::string("\x09", 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Each round shows one box and needs its own answer. The calls pile up over the loop, so the
    // newest one is compared.
    box->Answer(IDOK);
    std::string bytes = c.bytes;
    bytes.replace(c.offset, c.patch.size(), c.patch);
    const std::string path = test::WriteTempFile(c.file, bytes).string();
    Context k(c.flavour, "Kit");
    std::vector<TagInfo> tags;
    EXPECT_EQ(k.ListTags(path, tags), kErrIndex);
    // ListTags drops tags already collected when a later check fails, so callers never see a
    // partial list.
    EXPECT_TRUE(tags.empty());
    ASSERT_FALSE(box->Calls().empty());
    EXPECT_EQ(box->Calls().back().text, "The index file is damaged\n" + path);
  }
}

}  // namespace
}  // namespace pm::xbase

namespace pm::xbase {
namespace {

// Writes the seed corpus of fuzz_xbase_files (fuzz/corpus/fuzz_xbase_files)
// when PM_WRITE_XBASE_CORPUS names a folder: per flavour a table with its
// memo file, and an index file of the flavour's kind.
TEST(KitCorpus, SeedsOfTheFuzzTarget) {
  // The folder has to exist beforehand, since ofstream creates files but no directories.
  const char* out = std::getenv("PM_WRITE_XBASE_CORPUS");
  if (!out) GTEST_SKIP() << "PM_WRITE_XBASE_CORPUS not set";
  const testing::IndexTag a{"NAME", "UPPER(NAME)", "", 0x21, 1, 0};
  const testing::IndexTag b{"CITY", "CITY", "ID>10", 0x08, 0, 1};
  // `names` and `flavours` run in parallel, and the position is also written as the seed's first
  // byte, so reordering them changes the meaning of seeds already stored.
  const char* names[] = {"foxpro", "dbase4", "clipper", "dbase3"};
  const Flavour flavours[] = {Flavour::kFoxPro, Flavour::kDbase4, Flavour::kClipper,
                              Flavour::kDbase3};
  for (int i = 0; i < 4; ++i) {
    const std::string base = (test::TempDir() / names[i]).string();
    Context k(flavours[i], "Kit");
    Table* t = k.Create(base, {{"ID", 'N', 5, 0},
                               {"NAME", 'C', 8, 0},
                               {"D", 'D', 8, 0},
                               {"L", 'L', 1, 0},
                               {"M", 'M', 10, 0}});
    ASSERT_NE(t, nullptr);
    t->AssignLong(0, 7);
    t->Assign(1, "seven");
    t->Assign(2, "20240101");
    t->AssignChar(3, 'T');
    // 600 bytes span several blocks in each flavour, and the second record adds a memo that fits
    // in one.
    t->AssignMemo(4, std::string(600, 'm'));
    t->Append();
    t->AssignMemo(4, "short");
    t->Append();
    ASSERT_EQ(k.Close(t), 0);
    const std::string dbf = Bytes(base + ".DBF");
    const std::string memo = Bytes(base + k.MemoExtension());
    std::string seed;
    // A three-byte prefix: flavour number, then the table size low byte first, which marks where
    // the memo file begins. This table has 193 + 2 x 33 + 1 = 260 bytes, stored as 04 01. Two
    // bytes hold sizes up to 65535.
    seed += static_cast<char>(i);
    seed += static_cast<char>(dbf.size() & 0xFF);
    seed += static_cast<char>(dbf.size() >> 8);
    std::ofstream(std::string(out) + "/table_" + names[i], std::ios::binary) << seed << dbf << memo;
    std::string index;
    switch (flavours[i]) {
      case Flavour::kFoxPro:
        index = testing::CdxFile({a, b});
        break;
      case Flavour::kDbase4:
        index = testing::MdxFile({a, b});
        break;
      case Flavour::kClipper:
        index = testing::NtxFile(a);
        break;
      case Flavour::kDbase3:
        index = testing::NdxFile(a);
        break;
    }
    // Bit 2 marks an index seed, turning flavours 0 to 3 into 4 to 7. The two zero bytes stand
    // where the table size would be, so the data starts at offset 3 in both kinds.
    std::ofstream(std::string(out) + "/index_" + names[i], std::ios::binary)
        << static_cast<char>(4 | i) << '\0' << '\0' << index;
  }
}

}  // namespace
}  // namespace pm::xbase
