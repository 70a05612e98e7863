/*
 * Checks how KWTStream encodes values, reports failure and opens files, in the portable text and
 * the binary kind. Values go in through << and are read back through >> or compared as raw bytes.
 * No type is stored with a value, so reader and writer have to use the same types in the same
 * order. Failed reads and writes show in the stream's state, while a failed construction throws a
 * KWTStreamError carrying a code.
 */
#include "framework/coretools/kwt_stream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/testing/test_env.h"

namespace {

using pm::test::TempDir;

// Takes ints so that values such as 0xFF need no cast at the call, and appends one by one, which
// keeps zero bytes that a C string would end at.
std::string Bytes(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s.push_back(static_cast<char>(b));
  return s;
}

// One value of each inserted type, in the slot order of the operators.
struct AllValues {
  KWTBoolean boolean = KWTTrue;
  // A line break and a trailing space have to survive, which works because a string is read by its
  // stored count and not up to a separator.
  RWCString rw = RWCString("rw\n x ");
  KWTString kwt = KWTString("\xE9t\xE9");
  const char* text = "zero-terminated";
  // Has no exact binary form, so the text kind must write enough digits to give the same double
  // again.
  double d = 0.1;
  float f = 1.1f;
  unsigned long ul = 4294967295ul;
  long l = -2147483647L - 1;
  unsigned short us = 65535;
  short s = -32768;
  unsigned int ui = 4000000000u;
  int i = -123456;
  unsigned char uc = 255;
  char c = '\xFE';
};

// The order here has to match the chain of extractions in the round-trip test.
void WriteAll(KWTStream& out, const AllValues& v) {
  out << v.boolean << v.rw << v.kwt << v.text << v.d << v.f << v.ul << v.l << v.us << v.s << v.ui
      << v.i << v.uc << v.c;
  out.flush();
}

class KWTStreamKinds : public testing::TestWithParam<KWTStream::stream_type> {};

TEST_P(KWTStreamKinds, EveryInsertedTypeReadsBackEqualInOrder) {
  const AllValues in;
  std::stringbuf written;
  {
    KWTStream out(written, GetParam());
    WriteAll(out, in);
    EXPECT_TRUE(out.good());
  }
  std::stringbuf stored(written.str());
  KWTStream back(stored, GetParam());
  KWTBoolean boolean = KWTFalse;
  RWCString rw;
  // text went in as a const char* and is read as a KWTString, as both are stored as a count
  // followed by the characters.
  KWTString kwt, text;
  double d = 0;
  float f = 0;
  unsigned long ul = 0;
  long l = 0;
  unsigned short us = 0;
  short s = 0;
  unsigned int ui = 0;
  int i = 0;
  unsigned char uc = 0;
  char c = 0;
  back >> boolean >> rw >> kwt >> text >> d >> f >> ul >> l >> us >> s >> ui >> i >> uc >> c;
  EXPECT_FALSE(back.fail());
  EXPECT_EQ(boolean, in.boolean);
  EXPECT_EQ(rw, in.rw);
  EXPECT_EQ(kwt, in.kwt);
  EXPECT_EQ(text.str(), in.text);
  EXPECT_EQ(d, in.d);
  EXPECT_EQ(f, in.f);
  EXPECT_EQ(ul, in.ul);
  EXPECT_EQ(l, in.l);
  EXPECT_EQ(us, in.us);
  EXPECT_EQ(s, in.s);
  EXPECT_EQ(ui, in.ui);
  EXPECT_EQ(i, in.i);
  EXPECT_EQ(uc, in.uc);
  EXPECT_EQ(c, in.c);
  // Nothing more: the next read fails at the end.
  char extra = 'q';
  back >> extra;
  EXPECT_TRUE(back.eof());
  EXPECT_TRUE(back.fail());
  EXPECT_EQ(extra, 'q');
}

TEST_P(KWTStreamKinds, BooleanUsesExactlyTheEncodingOfALong) {
  std::stringbuf asBoolean, asLong;
  KWTStream(asBoolean, GetParam()) << KWTTrue;
  KWTStream(asLong, GetParam()) << 1L;
  EXPECT_EQ(asBoolean.str(), asLong.str());
}

// A stored string count larger than what follows must fail without
// allocating the count, and give the empty string.
TEST_P(KWTStreamKinds, DamagedStringCountFailsAndGivesEmpty) {
  // The count is 4294967280 in both kinds, in binary as F0 FF FF FF with the low byte first, with
  // only a few characters after it.
  const std::string damaged = GetParam() == KWTStream::binary
                                  ? Bytes({0xF0, 0xFF, 0xFF, 0xFF, 'a', 'b', 'c'})
                                  : std::string("4294967280 abc\n");
  std::istringstream stored(damaged);
  KWTStream in(stored, GetParam());
  // Starts filled, since a failed string read empties its target, whereas a failed number read
  // leaves it alone.
  KWTString s("before");
  in >> s;
  EXPECT_TRUE(in.fail());
  EXPECT_FALSE(in.good());
  EXPECT_TRUE(s.IsNull());
}

TEST_P(KWTStreamKinds, LongBeyond32BitsFailsInsteadOfBeingCut) {
  // One past each end of the signed 32-bit range; the empty buffer below shows that nothing is
  // written, not even in part.
  for (long v : {2147483648L, -2147483649L}) {
    SCOPED_TRACE(v);
    std::stringbuf written;
    KWTStream out(written, GetParam());
    out << v;
    EXPECT_TRUE(out.fail());
    EXPECT_EQ(written.str(), "");
  }
  std::stringbuf written;
  KWTStream out(written, GetParam());
  out << 4294967296ul;
  EXPECT_TRUE(out.fail());
}

TEST_P(KWTStreamKinds, CopiesShareTheFormattersAndFreeThemOnce) {
  std::stringbuf buffer;
  auto* original = new KWTStream(buffer, GetParam());
  KWTStream copy(*original);
  // Gets formatters of its own first, which the assignment has to let go of when it takes on the
  // shared ones.
  KWTStream assigned(buffer, GetParam());
  assigned = *original;
  delete original;  // the copies still write through the shared formatter
  copy << 7;
  assigned << 8;
  copy.flush();
  std::stringbuf stored(buffer.str());
  KWTStream in(stored, GetParam());
  int a = 0, b = 0;
  in >> a >> b;
  EXPECT_EQ(a, 7);
  EXPECT_EQ(b, 8);
}

INSTANTIATE_TEST_SUITE_P(BothKinds, KWTStreamKinds,
                         testing::Values(KWTStream::portable, KWTStream::binary),
                         [](const auto& info) {
                           return info.param == KWTStream::binary ? "binary" : "portable";
                         });

TEST(KWTStreamEncoding, BinaryBytesAreLittleEndianFixedWidths) {
  struct Case {
    const char* name;
    void (*write)(KWTStream&);
    std::string bytes;
  };
  // A long takes four bytes whatever its size in memory, and a string is a four-byte count and its
  // characters without a terminator. 1.0f is 0x3F800000, stored from the low byte up as 00 00 80
  // 3F.
  const Case cases[] = {
      {"true", [](KWTStream& s) { s << KWTTrue; }, Bytes({1, 0, 0, 0})},
      {"ab", [](KWTStream& s) { s << KWTString("ab"); }, Bytes({2, 0, 0, 0, 'a', 'b'})},
      {"short -2", [](KWTStream& s) { s << static_cast<short>(-2); }, Bytes({0xFE, 0xFF})},
      {"char", [](KWTStream& s) { s << 'A'; }, "A"},
      {"int", [](KWTStream& s) { s << 0x01020304; }, Bytes({4, 3, 2, 1})},
      {"long -1", [](KWTStream& s) { s << -1L; }, Bytes({0xFF, 0xFF, 0xFF, 0xFF})},
      {"float 1", [](KWTStream& s) { s << 1.0f; }, Bytes({0, 0, 0x80, 0x3F})},
      {"double 1", [](KWTStream& s) { s << 1.0; }, Bytes({0, 0, 0, 0, 0, 0, 0xF0, 0x3F})},
      {"text", [](KWTStream& s) { s << "xy"; }, Bytes({2, 0, 0, 0, 'x', 'y'})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::stringbuf written;
    KWTStream out(written, KWTStream::binary);
    c.write(out);
    EXPECT_EQ(written.str(), c.bytes);
  }
}

TEST(KWTStreamEncoding, PortableTextIsOneDecimalValuePerLine) {
  std::stringbuf written;
  KWTStream out(written, KWTStream::portable);
  out << KWTTrue << KWTString("a b") << static_cast<short>(-2) << 'A' << 0.1 << 0.1f
      << static_cast<unsigned char>(200);
  // A string carries its count, 3 for the text a b, and a character is written as its number, 65
  // for A. 17 significant digits for a double and 9 for a float are enough to read the same value
  // back.
  EXPECT_EQ(written.str(), "1\n3 a b\n-2\n65\n0.10000000000000001\n0.100000001\n200\n");
}

TEST(KWTStreamEncoding, PortableReaderRefusesValuesOutOfRange) {
  struct Case {
    const char* text;
    bool (*read)(KWTStream&);
  };
  // Each reader returns whether its variable came out as required: numbers keep their preset 1,
  // while the cut string, 2 characters after a count of 3, ends up null. 12x fails because the
  // whole line has to be a number, not just its beginning.
  const Case cases[] = {
      {"70000\n",
       [](KWTStream& s) {
         short v = 1;
         s >> v;
         return v == 1;
       }},
      {"-1\n",
       [](KWTStream& s) {
         unsigned long v = 1;
         s >> v;
         return v == 1;
       }},
      {"4294967296\n",
       [](KWTStream& s) {
         unsigned long v = 1;
         s >> v;
         return v == 1;
       }},
      {"12x\n",
       [](KWTStream& s) {
         int v = 1;
         s >> v;
         return v == 1;
       }},
      {"\n",
       [](KWTStream& s) {
         int v = 1;
         s >> v;
         return v == 1;
       }},
      {"256\n",
       [](KWTStream& s) {
         unsigned char v = 1;
         s >> v;
         return v == 1;
       }},
      {"1.5e\n",
       [](KWTStream& s) {
         double v = 1;
         s >> v;
         return v == 1;
       }},
      {"3 ab",
       [](KWTStream& s) {
         KWTString v("x");
         s >> v;
         return v.IsNull() != 0;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::stringbuf stored(c.text);
    KWTStream in(stored, KWTStream::portable);
    EXPECT_TRUE(c.read(in));
    EXPECT_TRUE(in.fail());
  }
}

TEST(KWTStreamFile, MissingFileOrUnknownNameThrowsCodeOne) {
  const std::string missing = (TempDir() / "missing.tgt").string();
  try {
    KWTStream s(missing.c_str(), KWTStream::binary, 0xA1, 0, KWTFalse);
    FAIL() << "opened a missing file";
  } catch (const KWTStreamError& e) {
    EXPECT_EQ(e.GetCode(), 1);
  }
  try {
    KWTStream s("no-such-name-anywhere.tgt", KWTStream::binary, kwt_ios::out, 0, KWTTrue);
    FAIL() << "found a name that is nowhere";
  } catch (const KWTStreamError& e) {
    EXPECT_EQ(e.GetCode(), 1);
  }
  // The search path refused it before any open: nothing was created.
  EXPECT_FALSE(std::filesystem::exists("no-such-name-anywhere.tgt"));
}

TEST(KWTStreamFile, WrittenFileReadsBackAndEndsWithEof) {
  const std::string path = (TempDir() / "values.bin").string();
  {
    KWTStream out(path.c_str(), KWTStream::binary, kwt_ios::out, 0, KWTFalse);
    out << 5L << KWTString("end");
  }
  KWTStream in(path.c_str(), KWTStream::binary, kwt_ios::in | kwt_ios::nocreate, 0, KWTFalse);
  EXPECT_TRUE(in.good());
  long n = 0;
  KWTString s;
  in >> n >> s;
  EXPECT_EQ(n, 5);
  EXPECT_EQ(s.str(), "end");
  // Reading the last value does not yet touch the end; only the next read sets eof.
  EXPECT_TRUE(in.good());
  // Four bytes for the long, four for the count and three for the text.
  EXPECT_EQ(in.tellg(), 11);
  in >> n;
  EXPECT_TRUE(in.eof());
  EXPECT_EQ(n, 5);
}

TEST(KWTStreamFile, SearchPathFindsTheNameInTheCurrentFolderWithoutCase) {
  // Changes the working directory of the whole process, so tests run after this one in the same
  // process start from the temporary folder.
  std::filesystem::current_path(TempDir());
  pm::test::WriteTempFile("Found.TGT", Bytes({9, 0, 0, 0}));
  KWTStream in("found.tgt", KWTStream::binary, kwt_ios::in, 0, KWTTrue);
  long v = 0;
  in >> v;
  EXPECT_EQ(v, 9);
}

TEST(KWTStreamFile, InputOnlyFileHasNoOutputSide) {
  const std::string path = pm::test::WriteTempFile("in.bin", Bytes({1, 2, 3, 4})).string();
  KWTStream in(path.c_str(), KWTStream::binary, kwt_ios::in, 0, KWTFalse);
  in.seekp(3);  // does nothing: the file's one position stays at 0
  EXPECT_EQ(in.tellp(), 0);
  EXPECT_EQ(in.tellg(), 0);
  int v = 0;
  in >> v;
  EXPECT_EQ(v, 0x04030201);
  in << 5;  // nothing to write with
  in.flush();
  EXPECT_EQ(pm::test::ReadFile(path), Bytes({1, 2, 3, 4}));
}

TEST(KWTStreamFile, ClassicOpenModes) {
  const std::string path = pm::test::WriteTempFile("modes.txt", "old").string();
  // noreplace refuses an existing file; output alone truncates; app appends.
  EXPECT_THROW(
      KWTStream(path.c_str(), KWTStream::binary, kwt_ios::out | kwt_ios::noreplace, 0, KWTFalse),
      KWTStreamError);
  { KWTStream(path.c_str(), KWTStream::binary, kwt_ios::out, 0, KWTFalse) << 'a'; }
  // The temporary stream closes its file at the end of its statement, so the byte is on disk
  // before ReadFile looks.
  EXPECT_EQ(pm::test::ReadFile(path), "a");
  { KWTStream(path.c_str(), KWTStream::binary, kwt_ios::app, 0, KWTFalse) << 'b'; }
  EXPECT_EQ(pm::test::ReadFile(path), "ab");
  // Reading and writing a missing file creates it.
  const std::string fresh = (TempDir() / "fresh.bin").string();
  {
    KWTStream both(fresh.c_str(), KWTStream::binary, kwt_ios::in | kwt_ios::out, 0, KWTFalse);
    both << 'z';
    both.flush();
    EXPECT_EQ(both.tellp(), 1);
  }
  EXPECT_EQ(pm::test::ReadFile(fresh), "z");
}

TEST(KWTStreamFile, OtherKindWritesPlainText) {
  const std::string path = (TempDir() / "plain.txt").string();
  {
    KWTStream out(path.c_str(), static_cast<KWTStream::stream_type>(2), kwt_ios::out, 0, KWTFalse);
    // This kind writes no counts and no line ends, so 1, the text with its spaces and 42 run
    // together.
    out << KWTTrue << KWTString(" x ") << 42;
  }
  EXPECT_EQ(pm::test::ReadFile(path), "1 x 42");
}

TEST(KWTStreamConstruction, BufferWithoutFormatterKindThrowsCodeZero) {
  std::stringbuf buffer;
  try {
    // A file accepts this kind as plain text, but a stream over a buffer needs portable or binary.
    KWTStream s(buffer, static_cast<KWTStream::stream_type>(2));
    FAIL();
  } catch (const KWTStreamError& e) {
    EXPECT_EQ(e.GetCode(), 0);
  }
}

TEST(KWTStreamConstruction, InputStreamHasNoWritePosition) {
  std::istringstream source(Bytes({3, 0}));
  KWTStream in(source, KWTStream::binary);
  try {
    in.tellp();
    FAIL();
  } catch (const KWTStreamError& e) {
    EXPECT_EQ(e.GetCode(), 0);
  }
  in.seekp(1);  // nothing happens
  short v = 0;
  in >> v;
  EXPECT_EQ(v, 3);
  EXPECT_TRUE(in.good());
  EXPECT_EQ(in.tellg(), 2);
  in.seekg(0);
  in >> v;
  EXPECT_EQ(v, 3);
}

TEST(KWTStreamState, ClearResetsBothFormatters) {
  std::stringbuf stored;
  KWTStream s(stored, KWTStream::binary);
  int v = 0;
  s >> v;
  // Either formatter's failure fails the stream; either one's good state
  // keeps it good.
  EXPECT_TRUE(s.eof());
  EXPECT_TRUE(s.fail());
  // Only the reading side has failed, and the untouched writing side keeps good() true, so good()
  // and fail() hold at once.
  EXPECT_TRUE(s.good());
  s.clear();
  EXPECT_FALSE(s.fail());
  EXPECT_TRUE(s.good());
  s << 6;
  // After clear() both sides work again; the 6 was written at the start of the buffer, so reading
  // goes back to 0.
  s.seekg(0);
  s >> v;
  EXPECT_EQ(v, 6);
}

}  // namespace
