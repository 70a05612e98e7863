// The graphic property value types: registration at load, dumps, equality
// and the stream forms on both kinds of framework and Rogue Wave streams.
#include "framework/proptypes/graphic_values.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <random>

#include "framework/coremeta/gv_factory_registry.h"
#include "framework/coremeta/gv_object.h"
#include "framework/coremeta/zenthra.h"
#include "framework/proptypes/proptypes_app.h"
#include "platform/core/rwstreams.h"

namespace {

using R = GVFactoryRegistry;
using namespace pm::proptypes;

// Builds the font the tests share. The numbers mix signs and sizes, so the dump and stream checks
// can tell most fields apart.
LOGFONT Font(const char* face) {
  LOGFONT f{};
  f.lfHeight = -13;
  f.lfWidth = 7;
  f.lfEscapement = 900;
  f.lfOrientation = -900;
  f.lfWeight = 700;
  f.lfItalic = 1;
  f.lfUnderline = 0;
  f.lfStrikeOut = 1;
  f.lfCharSet = 238;
  f.lfOutPrecision = 3;
  f.lfClipPrecision = 2;
  f.lfQuality = 5;
  f.lfPitchAndFamily = 34;
  // At most 31 characters are copied, and f{} has zeroed the array, so a longer face still ends in
  // a terminator.
  std::strncpy(f.lfFaceName, face, LF_FACESIZE - 1);
  return f;
}

// The types registered when the library was loaded, before any reset.
TEST(GraphicTypesLoad, TheFourTypesAreRegisteredWhenTheLibraryIsLoaded) {
  const std::pair<std::int16_t, unsigned long> types[] = {{ZQProperty::kGraphicPoint, 0x1216},
                                                          {ZQProperty::kGraphicPointList, 0x1216},
                                                          {ZQProperty::kLogicalFont, 0x1226},
                                                          {ZQProperty::kRect, 0x1226}};
  // The code is streamed into both checks so that a failure names the type it concerns.
  for (const auto& [code, word] : types) {
    unsigned long flags = 0;
    EXPECT_EQ(R::GetFlags(code, flags), KWTTrue) << code;
    EXPECT_EQ(flags, word) << code;
  }
  EXPECT_EQ(R::Lookup(ZQProperty::kLogicalFont, KWTString("")), KWTString("LogicalFont"));
}

// Gives every test a fresh object of type 2 to own its properties. SetUp resets the registry and
// calls Zenthra::Initialize before creating it; TearDown expunges it before the registry is reset
// again.
class GraphicValuesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetForTests();
    Zenthra::Initialize();
    object = dynamic_cast<GVObject*>(R::CreateItem(2, nullptr, nullptr, nullptr));
    ASSERT_NE(object, nullptr);
  }
  void TearDown() override {
    object->Expunge(KWTTrue);
    // The four types stay registered for the load test, in any order.
    ResetForTests();
  }
  template <class P>
  P* New(std::int16_t type) {
    // The cast gives null if the factory registered under this code makes a class other than P.
    return dynamic_cast<P*>(R::CreateItem(type, object, nullptr, nullptr));
  }
  template <class P>
  static std::string DumpOf(P* property) {
    // The random number in the name keeps test processes running at the same time from sharing a
    // dump file.
    const auto path = std::filesystem::temp_directory_path() /
                      ("proptypes_dump_" + std::to_string(std::random_device{}()) + ".txt");
    {
      // The inner scope closes the file, and so flushes it, before it is opened for reading.
      std::ofstream out(path);
      property->Dump(out, 1);
    }
    std::ifstream in(path);
    std::string text{std::istreambuf_iterator<char>(in), {}};
    std::filesystem::remove(path);
    return text;
  }
  GVObject* object = nullptr;
};

TEST_F(GraphicValuesTest, DumpsShowTheValuesInTheirOwnForms) {
  auto* point = New<GVSPropertyT<POINT>>(ZQProperty::kGraphicPoint);
  point->SetValue(POINT{12, 34});
  auto* rect = New<GVSPropertyT<RECT>>(ZQProperty::kRect);
  rect->SetValue(RECT{1, 2, 3, 4});
  auto* list = New<GVVPropertyT<POINT>>(ZQProperty::kGraphicPointList);
  list->AddValue(POINT{1, 2});
  list->AddValue(POINT{3, 4});
  auto* font = New<GVSPropertyT<LOGFONT>>(ZQProperty::kLogicalFont);
  font->SetValue(Font("Arial"));
  // The coordinates run together, so 12 and 34 give 1234, while the rectangle's values are set
  // apart by spaces.
  EXPECT_EQ(point->DumpValue(), "1234");
  EXPECT_EQ(rect->DumpValue(), "1 2 3 4");
  EXPECT_EQ(font->DumpValue(), "-13 7 900 -900 700 1 0 1 238 3 2 5 34 Arial");
  // The leading part is taken from DumpText, so these checks fix only what Dump adds after it. In
  // the list a blank follows each point, the last one included.
  const std::string base = point->DumpText();
  EXPECT_EQ(DumpOf(point), base + ", Value=1234");
  EXPECT_EQ(DumpOf(list), list->DumpText() + ", Values=12 34 ");
}

TEST_F(GraphicValuesTest, EqualityComparesEveryFieldAndTheFaceNameWithCase) {
  EXPECT_TRUE(Font("Arial") == Font("Arial"));
  EXPECT_FALSE(Font("Arial") == Font("arial"));
  EXPECT_TRUE(Font("Arial") != Font("ARIAL"));
  // One number is changed while the face name stays the same, so a comparison by name alone would
  // fail here.
  LOGFONT bolder = Font("Arial");
  bolder.lfWeight = 400;
  EXPECT_FALSE(bolder == Font("Arial"));
  LOGFONT quality = Font("Arial");
  quality.lfQuality = 0;
  EXPECT_FALSE(quality == Font("Arial"));
  EXPECT_TRUE((RECT{1, 2, 3, 4} == RECT{1, 2, 3, 4}));
  // Each round changes one side, for example i = 2 gives {1, 2, 9, 4}, so a comparison that leaves
  // out a field fails for that index.
  for (int i = 0; i < 4; ++i) {
    RECT r{1, 2, 3, 4};
    (&r.left)[i] = 9;
    EXPECT_TRUE((r != RECT{1, 2, 3, 4})) << i;
  }
  // Properties: the point list compares point by point in order.
  auto* a = New<GVVPropertyT<POINT>>(ZQProperty::kGraphicPointList);
  GVObject* other = dynamic_cast<GVObject*>(R::CreateItem(2, nullptr, nullptr, nullptr));
  auto* b = dynamic_cast<GVVPropertyT<POINT>*>(
      R::CreateItem(ZQProperty::kGraphicPointList, other, nullptr, nullptr));
  // Both lists hold the same two points in opposite order and must differ; once b takes over a's
  // values they must be equal.
  a->AddValue(POINT{1, 2});
  a->AddValue(POINT{3, 4});
  b->AddValue(POINT{3, 4});
  b->AddValue(POINT{1, 2});
  EXPECT_EQ(a->IsEqualTo(b, KWTFalse), KWTFalse);
  b->SetValues(a->GetValues());
  EXPECT_EQ(a->IsEqualTo(b, KWTFalse), KWTTrue);
  other->Expunge(KWTTrue);
}

// The binary framework stream of a logical font: five longs, eight unsigned
// longs of four bytes each, then the face name as a string.
TEST_F(GraphicValuesTest, BinaryLogicalFontIsFiveLongsEightUnsignedLongsAndTheName) {
  std::stringstream bytes;
  {
    GVStream out(bytes, KWTStream::binary);
    out << Font("Arial");
  }
  // The name is written alone to learn its stored form, so the test does not depend on how the
  // framework lays out a string.
  std::stringstream name;
  {
    GVStream out(name, KWTStream::binary);
    out << KWTString("Arial");
  }
  const std::string s = bytes.str();
  // Thirteen numbers of four bytes make 52 bytes ahead of the name.
  ASSERT_EQ(s.size(), 13 * 4 + name.str().size());
  // The low byte comes first: -13 is 0xFFFFFFF3, so F3 leads.
  EXPECT_EQ(s.substr(0, 4), std::string("\xF3\xFF\xFF\xFF", 4)) << "-13";
  // The character set is the fourth byte field, after italic, underline and strikeout, so it
  // starts at 20 + 12 = 32; 238 is 0xEE.
  EXPECT_EQ(s.substr(5 * 4 + 3 * 4, 4), std::string("\xEE\0\0\0", 4)) << "char set 238";
  EXPECT_EQ(s.substr(13 * 4), name.str());
}

// Writes the value and reads it back through a framework stream of the given kind. The writer is
// destroyed before the reader is made on the same bytes.
template <class T>
T RoundTripGV(const T& value, KWTStream::stream_type kind) {
  std::stringstream bytes;
  {
    GVStream out(bytes, kind);
    out << value;
  }
  GVStream in(bytes, kind);
  T read{};
  in >> read;
  EXPECT_EQ(in.fail(), 0);
  return read;
}

// Does the same for Rogue Wave streams, choosing the binary or the portable pair. Writer and
// reader share one string buffer, so the writer's scope ends first.
template <class T>
T RoundTripRW(const T& value, bool binary) {
  std::stringbuf buffer;
  if (binary) {
    RWbostream out(buffer);
    out << value;
  } else {
    RWpostream out(buffer);
    out << value;
  }
  T read{};
  if (binary) {
    RWbistream in(buffer);
    in >> read;
    EXPECT_EQ(in.fail(), 0);
  } else {
    RWpistream in(buffer);
    in >> read;
    EXPECT_EQ(in.fail(), 0);
  }
  return read;
}

TEST_F(GraphicValuesTest, EveryValueReadsBackEqualFromEveryKindOfStream) {
  const POINT point{-12, 34};
  // -40000 lies below the 16-bit minimum of -32768, so a coordinate cut to 16 bits would not
  // compare equal.
  const RECT rect{-1, 2, 30000, -40000};
  // The face name contains spaces, so a reader that stopped at the first blank would return only
  // Times.
  const LOGFONT font = Font("Times New Roman");
  for (auto kind : {KWTStream::portable, KWTStream::binary}) {
    SCOPED_TRACE(kind);
    EXPECT_TRUE(RoundTripGV(point, kind) == point);
    EXPECT_TRUE(RoundTripGV(rect, kind) == rect);
    EXPECT_TRUE(RoundTripGV(font, kind) == font);
    EXPECT_TRUE(RoundTripRW(point, kind == KWTStream::binary) == point);
    EXPECT_TRUE(RoundTripRW(rect, kind == KWTStream::binary) == rect);
    EXPECT_TRUE(RoundTripRW(font, kind == KWTStream::binary) == font);
  }
}

// A stored face name longer than the field: the first 31 characters are
// kept and the rest of the string is read past.
TEST_F(GraphicValuesTest, OverlongFaceNameIsCutAndTheStreamStaysInStep) {
  const std::string longName(40, 'F');
  LOGFONT font = Font("");
  for (auto kind : {KWTStream::portable, KWTStream::binary}) {
    SCOPED_TRACE(kind);
    std::stringstream bytes;
    {
      // The fields are written one by one, in the order the font operator reads them, because a
      // LOGFONT has no room for a name of 40 characters.
      GVStream out(bytes, kind);
      for (LONG v :
           {font.lfHeight, font.lfWidth, font.lfEscapement, font.lfOrientation, font.lfWeight})
        out << static_cast<long>(v);
      for (int i = 0; i < 8; ++i) out << static_cast<unsigned long>(i);
      // The 77 is a marker behind the name: it reads back correctly only if all 40 characters were
      // consumed, not just the 31 that are kept.
      out << KWTString(longName.c_str()) << 77L;
    }
    GVStream in(bytes, kind);
    LOGFONT read{};
    long after = 0;
    in >> read >> after;
    EXPECT_EQ(std::string(read.lfFaceName), longName.substr(0, 31));
    EXPECT_EQ(read.lfFaceName[31], '\0');
    EXPECT_EQ(after, 77);
  }
  // The same check on a Rogue Wave binary stream, where the name is stored with RWCString's own
  // saveOn.
  std::stringbuf buffer;
  {
    RWbostream out(buffer);
    for (int i = 0; i < 5; ++i) out << 0L;
    for (int i = 0; i < 8; ++i) out << 0UL;
    RWCString(longName.c_str()).saveOn(out);
    out << 77L;
  }
  RWbistream in(buffer);
  LOGFONT read{};
  long after = 0;
  in >> read >> after;
  EXPECT_EQ(std::string(read.lfFaceName), longName.substr(0, 31));
  EXPECT_EQ(after, 77);
}

// Properties on a framework stream: the base part, then the value; a
// pre-fetch point list writes one default point.
TEST_F(GraphicValuesTest, PropertiesSaveAndRestoreTheirValues) {
  // Saves one property, restores the other from the same bytes, and returns those bytes so that
  // callers can check how they end.
  auto roundTrip = [&](GVProperty* from, GVProperty* to) {
    std::stringstream bytes;
    {
      GVStream out(bytes, KWTStream::binary);
      from->SaveTo(out);
    }
    GVStream in(bytes, KWTStream::binary);
    to->RestoreFrom(in);
    EXPECT_EQ(in.fail(), 0);
    return bytes.str();
  };
  GVObject* other = dynamic_cast<GVObject*>(R::CreateItem(2, nullptr, nullptr, nullptr));
  auto* font = New<GVSPropertyT<LOGFONT>>(ZQProperty::kLogicalFont);
  font->SetValue(Font("Courier"));
  auto* fontBack = dynamic_cast<GVSPropertyT<LOGFONT>*>(
      R::CreateItem(ZQProperty::kLogicalFont, other, nullptr, nullptr));
  roundTrip(font, fontBack);
  EXPECT_EQ(fontBack->IsEqualTo(font, KWTFalse), KWTTrue);

  auto* empty = New<GVVPropertyT<POINT>>(ZQProperty::kGraphicPointList);
  auto* emptyBack = dynamic_cast<GVVPropertyT<POINT>*>(
      R::CreateItem(ZQProperty::kGraphicPointList, other, nullptr, nullptr));
  // The target starts with a point of its own, so a count of 0 afterwards shows that restoring
  // replaces the list and does not add to it.
  emptyBack->AddValue(POINT{5, 5});
  const std::string emptyBytes = roundTrip(empty, emptyBack);
  EXPECT_EQ(emptyBack->GetCount(), 0);
  EXPECT_EQ(emptyBytes.substr(emptyBytes.size() - 4), std::string("\0\0\0\0", 4)) << "count 0";

  empty->AddValue(POINT{7, 8});
  // With the flag set, the stored point (7, 8) must not reach the stream. The last 12 bytes are
  // the count 1, then x and y as 0, four bytes each.
  object->SetPropertyFlag(empty, GVProperty::kPreFetch, KWTTrue);
  const std::string fetched = roundTrip(empty, emptyBack);
  EXPECT_EQ(fetched.substr(fetched.size() - 12), std::string("\1\0\0\0\0\0\0\0\0\0\0\0", 12))
      << "count 1 and (0, 0)";
  ASSERT_EQ(emptyBack->GetCount(), 1);
  EXPECT_TRUE(emptyBack->GetValueList().first() == (POINT{0, 0}));
  // TearDown expunges only the fixture's object, so this second one has to be expunged here.
  other->Expunge(KWTTrue);
}

}  // namespace
