// CFXValue: kinds, strict getters, text forms, equality, appending and the
// bitmap conversions, with the trace log's record of each failure.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/resources.h"
#include "platform/core/testing/test_env.h"
#include "uikits/corefound/fxexception.h"
#include "uikits/corefound/fxtracer.h"
#include "uikits/corefound/fxvalue.h"

namespace {

using pm::corefound::Bitmap;

// Resetting on both sides of a test keeps its tracing settings from reaching the next one, and
// clears whatever ran before the fixture.
class ValueTest : public ::testing::Test {
 protected:
  void SetUp() override { pm::corefound::ResetCoreFound(); }
  void TearDown() override { pm::corefound::ResetCoreFound(); }
};

// The type of the CFXException a call throws; 0 when it throws none.
int FailureType(const std::function<void()>& call) {
  try {
    call();
  } catch (const CFXException& e) {
    // A failure from another domain marks the test as failed but still returns its type, so the
    // caller's own check runs too.
    EXPECT_EQ(e.Domain(), "CommonFoundation\\CFXValue");
    return e.Type();
  }
  // Callers compare the result with 1 or 2, so a call that unexpectedly succeeds fails the test
  // through this 0.
  return 0;
}

// The vector is gone once the call returns, so the binary handed back must not depend on its
// storage.
CFXBinary Bytes(std::vector<unsigned char> bytes) {
  return CFXBinary(static_cast<unsigned long>(bytes.size()), bytes.data());
}

TEST_F(ValueTest, TextForms) {
  // Built with false, the identifier keeps an all-zero GUID, as the expected vector text shows;
  // only the offset 7 is set.
  CFXLongId id(false);
  id.SetOffset(7);
  // The first three GUID fields are written lowest byte first, so 0x01020304 becomes 04030201 and
  // 0x0506 becomes 0605, while the last eight bytes keep their order. The offset 4000000000 used
  // with it is above 2147483647, so it would come out negative if it were printed as a signed
  // 32-bit number.
  const GUID guid{0x01020304, 0x0506, 0x0708, {9, 10, 11, 12, 13, 14, 15, 16}};
  const struct {
    const char* name;
    CFXValue value;
    std::string text;
  } cases[] = {
      {"integer vector", CFXValue(std::vector<LONG>{1, -2, 30}), "1,-2,30"},
      {"one-element vector", CFXValue(std::vector<LONG>{42}), "42"},
      {"empty vector", CFXValue(std::vector<LONG>{}), ""},
      {"negative integer", CFXValue(-17), "-17"},
      {"string", CFXValue("a b"), "a b"},
      {"binary", CFXValue(Bytes({0x0A, 0xFF})), "0x0aff"},
      {"empty binary", CFXValue(CFXBinary()), "0x"},
      {"long identifier", CFXValue(CFXLongId(guid, 4000000000UL)),
       "04030201-0605-0807-090a-0b0c0d0e0f10:4000000000"},
      {"long identifier vector", CFXValue(std::vector<CFXLongId>{id, id}),
       "00000000-0000-0000-0000-000000000000:7,00000000-0000-0000-0000-000000000000:7"},
      {"string vector", CFXValue(std::vector<std::string>{"a", "", "c"}), "a,,c"},
      {"binary vector", CFXValue(std::vector<CFXBinary>{Bytes({1}), Bytes({2, 3})}), "0x01,0x0203"},
  };
  // The flag makes no difference to a value that is not null, so both settings must give the same
  // text, even for the empty vector.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.value.AsString(false), c.text);
    EXPECT_EQ(c.value.AsString(true), c.text);
  }
  // Only a non-empty result is required, which leaves the format of a time open.
  EXPECT_FALSE(CFXValue(pm::corefound::Time{0}).AsString(false).empty());
}

TEST_F(ValueTest, NullTextNeedsTheFlag) {
  CFXValue null;
  // With the flag set, null reads as empty text. Without it the same call throws type 1, so a
  // caller that can meet null has to choose.
  EXPECT_EQ(null.AsString(true), "");
  EXPECT_EQ(FailureType([&] { null.AsString(false); }), 1);
}

TEST_F(ValueTest, KindsAndCounts) {
  EXPECT_EQ(CFXValue().Datatype(), CFXValue::dtNull);
  EXPECT_EQ(CFXValue(1).Datatype(), CFXValue::dtInteger);
  EXPECT_EQ(CFXValue("x").Datatype(), CFXValue::dtString);
  EXPECT_EQ(CFXValue(CFXLongId()).Datatype(), CFXValue::dtLongId);
  EXPECT_EQ(CFXValue(CFXBinary()).Datatype(), CFXValue::dtBinary);
  EXPECT_EQ(CFXValue(pm::corefound::Time{5}).Datatype(), CFXValue::dtTime);
  // The vector kinds are compared with plain numbers, so renumbering the enumeration fails here
  // even if the code still compiles.
  EXPECT_EQ(CFXValue(std::vector<LONG>{}).Datatype(), 101);
  EXPECT_EQ(CFXValue(std::vector<std::string>{}).Datatype(), 102);
  EXPECT_EQ(CFXValue(std::vector<CFXLongId>{}).Datatype(), 103);
  EXPECT_EQ(CFXValue(std::vector<CFXBinary>{}).Datatype(), 104);
  // Null and an empty vector both count 0 and a scalar counts 1. A count of 0 therefore does not
  // prove that a value is null; the kind has to be asked.
  EXPECT_EQ(CFXValue().Count(), 0u);
  EXPECT_EQ(CFXValue(1).Count(), 1u);
  EXPECT_EQ(CFXValue(std::vector<LONG>{}).Count(), 0u);
  EXPECT_EQ(CFXValue(std::vector<std::string>{"a", "b"}).Count(), 2u);
}

// Type 1 means the wrong kind and type 2 an index past the end. The getters convert nothing: an
// integer is not readable as a string, nor as the first element of a vector.
TEST_F(ValueTest, GettersRefuseOtherKindsAndIndexesPastTheEnd) {
  const CFXValue integer(5), null, empty_vector(std::vector<LONG>{});
  const CFXValue strings(std::vector<std::string>{"a"});
  EXPECT_EQ(FailureType([&] { integer.String(); }), 1);
  EXPECT_EQ(FailureType([&] { null.Integer(); }), 1);
  EXPECT_EQ(FailureType([&] { integer.Binary(); }), 1);
  EXPECT_EQ(FailureType([&] { integer.Time(); }), 1);
  EXPECT_EQ(FailureType([&] { integer.LongId(); }), 1);
  // The kind is right here, so the kind check passes and index 0 fails against a count of 0,
  // giving 2 instead of 1.
  EXPECT_EQ(FailureType([&] { empty_vector.IntegerAt(0); }), 2);
  EXPECT_EQ(FailureType([&] { integer.IntegerAt(0); }), 1);
  EXPECT_EQ(FailureType([&] { strings.StringAt(1); }), 2);
  // Index 0 exists in this vector, so the failure can come only from the element kind.
  EXPECT_EQ(FailureType([&] { strings.IntegerAt(0); }), 1);
  EXPECT_EQ(FailureType([&] { integer.HasValue("5"); }), 1);
  EXPECT_EQ(strings.StringAt(0), "a");
  EXPECT_EQ(integer.Integer(), 5);
}

TEST_F(ValueTest, FailureIsWarnedInTheLogBeforeItIsThrown) {
  CFXTracer::SetTracingLevel(2);
  CFXTracer::Activate(true);
  EXPECT_EQ(FailureType([] { CFXValue(1).String(); }), 1);
  // Tracing ends before the file is read, so the text examined covers just the one failing call.
  CFXTracer::Activate(false);
  const std::string log = pm::test::ReadFile(pm::corefound::TraceLogPath());
  // Apostrophes stand in the log in escaped form, so the searched text has to carry the same
  // escapes.
  const auto warning = log.find("Warning in &#39;CommonFoundation\\CFXValue&#39; at line &#39;");
  const auto exception = log.find("Exception thrown: domain = CommonFoundation\\CFXValue code = 1");
  // Both positions are asserted before they are compared. npos is the largest value of its type,
  // so a missing exception line would otherwise pass the order check below.
  ASSERT_NE(warning, std::string::npos) << log;
  ASSERT_NE(exception, std::string::npos);
  EXPECT_LT(warning, exception);
  EXPECT_NE(log.find("&#39;: Exception being thrown"), std::string::npos);
}

TEST_F(ValueTest, EqualityNeedsTheSameKind) {
  EXPECT_EQ(CFXValue(), CFXValue());
  // Null differs from zero, and a one-element vector differs from the scalar it holds: the kind is
  // part of the value.
  EXPECT_NE(CFXValue(), CFXValue(0));
  EXPECT_NE(CFXValue(std::vector<LONG>{7}), CFXValue(7));
  EXPECT_EQ(CFXValue(std::vector<LONG>{7, 8}), CFXValue(std::vector<LONG>{7, 8}));
  EXPECT_NE(CFXValue(std::vector<LONG>{7, 8}), CFXValue(std::vector<LONG>{7}));
  EXPECT_EQ(CFXValue(Bytes({1, 2})), CFXValue(Bytes({1, 2})));
  EXPECT_NE(CFXValue(Bytes({1, 2})), CFXValue(Bytes({1, 3})));
  EXPECT_NE(CFXValue("Abc"), CFXValue("abc"));
  EXPECT_EQ(CFXValue(pm::corefound::Time{9}), CFXValue(pm::corefound::Time{9}));
  CFXLongId id;
  // A value can be compared directly with a bare identifier. A value of another kind answers false
  // here, whereas HasValue throws type 1 for a mismatched kind.
  EXPECT_TRUE(CFXValue(id) == id);
  EXPECT_FALSE(CFXValue(5) == id);  // never fails
  EXPECT_EQ(CFXValue(std::vector<CFXLongId>{id}), CFXValue(std::vector<CFXLongId>{id}));
}

TEST_F(ValueTest, HasValueComparesExactly) {
  EXPECT_FALSE(CFXValue("Abc").HasValue("abc"));
  EXPECT_TRUE(CFXValue("Abc").HasValue("Abc"));
  // On a vector HasValue looks through the elements, so 2 is found in second place; on a scalar it
  // compares the single value.
  EXPECT_TRUE(CFXValue(std::vector<LONG>{1, 2, 3}).HasValue(2));
  EXPECT_FALSE(CFXValue(std::vector<LONG>{1, 2, 3}).HasValue(4));
  EXPECT_TRUE(CFXValue(4).HasValue(4));
  CFXLongId id;
  EXPECT_TRUE(CFXValue(std::vector<CFXLongId>{CFXLongId(), id}).HasValue(id));
}

TEST_F(ValueTest, AppendingMakesVectorsAndNeverTurnsAScalar) {
  // The first append turns null into a vector with one element, never into a scalar; that element
  // fixes the kind, so text is refused afterwards.
  CFXValue v;
  v += 5;
  EXPECT_EQ(v.Datatype(), CFXValue::dtIntegerVector);
  EXPECT_EQ(v.Count(), 1u);
  v += 6;
  EXPECT_EQ(v.IntegerAt(1), 6);
  EXPECT_EQ(FailureType([&] { v += "text"; }), 1);
  CFXValue scalar(5);
  EXPECT_EQ(FailureType([&] { scalar += 5; }), 1);
  // The refused append leaves the scalar's kind as it was.
  EXPECT_EQ(scalar.Datatype(), CFXValue::dtInteger);
  CFXValue texts;
  texts += "a";
  texts += "b";
  EXPECT_EQ(texts.AsString(false), "a,b");
  CFXValue binaries;
  binaries += Bytes({1});
  EXPECT_EQ(binaries.BinaryAt(0), Bytes({1}));
}

TEST_F(ValueTest, NullOperations) {
  // Only a string of length zero becomes null. A single blank is not trimmed away and the integer
  // 0 does not count as empty; SetNull, by contrast, clears a value of another kind too.
  CFXValue empty("");
  empty.SetNullIfEmpty();
  EXPECT_TRUE(empty.IsNull());
  CFXValue blank(" ");
  blank.SetNullIfEmpty();
  EXPECT_EQ(blank.Datatype(), CFXValue::dtString);
  CFXValue integer(0);
  integer.SetNullIfEmpty();
  EXPECT_FALSE(integer.IsNull());
  integer.SetNull();
  EXPECT_TRUE(integer.IsNull());
}

TEST_F(ValueTest, CopiesAreDeepExceptForSharedBinaryBytes) {
  CFXValue v(std::vector<std::string>{"a"});
  CFXValue copy(v);
  // Appending to the copy must not show in the source, which still counts one element.
  copy += "b";
  EXPECT_EQ(v.Count(), 1u);
  // Self-assignment has to keep the contents; releasing the old value before copying would lose
  // them.
  v = v;
  EXPECT_EQ(v.AsString(false), "a");
  CFXValue binary(Bytes({1, 2}));
  CFXValue shared = binary;
  // Equal pointers show that the copied binary refers to the same bytes, so a change made in place
  // would appear in both values.
  EXPECT_EQ(shared.BinaryData(), binary.BinaryData());
  // The old entry proves that the call replaces the contents of the output and does not append to
  // them.
  std::vector<std::string> out{"old"};
  v.GetStringVector(out);
  EXPECT_EQ(out, std::vector<std::string>{"a"});
  char text[8];
  CFXValue("xy").GetString(text);
  EXPECT_STREQ(text, "xy");
}

// Three pixels of 8 bits take 3 bytes, padded to a scan line of 4. Two lines make 8 bytes, with
// the padding zeros at indexes 3 and 7.
Bitmap SmallBitmap() {
  Bitmap bitmap;
  bitmap.bmWidth = 3;
  bitmap.bmHeight = 2;
  bitmap.bmWidthBytes = 4;
  bitmap.bmPlanes = 1;
  bitmap.bmBitsPixel = 8;
  bitmap.bits = {1, 2, 3, 0, 4, 5, 6, 0};
  return bitmap;
}

TEST_F(ValueTest, BitmapRoundTrip) {
  // Starting from an integer shows that FromCBitmap replaces the kind as well as the contents.
  CFXValue v(5);
  v.FromCBitmap(SmallBitmap());
  EXPECT_EQ(v.Datatype(), CFXValue::dtBinary);
  // 24 bytes of description and 4 x 2 = 8 bytes of pixel bits make 32.
  EXPECT_EQ(v.BinaryLength(), 32u);
  Bitmap back;
  v.ToCBitmap(back);
  EXPECT_EQ(back, SmallBitmap());
}

// Mended: a binary shorter than the bitmap description gave a negative
// length of pixel bits.
TEST_F(ValueTest, ToCBitmapRefusesBinariesShorterThanTheDescription) {
  std::vector<unsigned char> bytes(24, 0);
  // Runs through the lengths 0 to 23, the last being one byte short of the description.
  for (unsigned long n = 0; n < 24; ++n) {
    SCOPED_TRACE(n);
    CFXValue v(CFXBinary(n, bytes.data()));
    Bitmap bitmap = SmallBitmap();
    EXPECT_EQ(FailureType([&] { v.ToCBitmap(bitmap); }), 1);
    // A refused conversion must leave the caller's bitmap untouched, so the output may be written
    // only after the checks.
    EXPECT_EQ(bitmap, SmallBitmap());
  }
  Bitmap bitmap;
  EXPECT_EQ(FailureType([&] { CFXValue(3).ToCBitmap(bitmap); }), 1);
}

// Each case spoils one field of a valid bitmap. For the short scan line, 3 pixels of 8 bits need 3
// bytes and only 2 are declared.
TEST_F(ValueTest, ToCBitmapRefusesDescriptionsNoBitmapCanHave) {
  const struct {
    const char* name;
    std::function<void(Bitmap&)> spoil;
  } cases[] = {
      {"negative width", [](Bitmap& b) { b.bmWidth = -1; }},
      {"negative height", [](Bitmap& b) { b.bmHeight = -2; }},
      {"negative scan line", [](Bitmap& b) { b.bmWidthBytes = -4; }},
      {"scan line shorter than its pixels", [](Bitmap& b) { b.bmWidthBytes = 2; }},
      {"no planes", [](Bitmap& b) { b.bmPlanes = 0; }},
      {"no bits per pixel", [](Bitmap& b) { b.bmBitsPixel = 0; }},
      {"too many bits per pixel", [](Bitmap& b) { b.bmBitsPixel = 33; }},
      {"another type", [](Bitmap& b) { b.bmType = 1; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bitmap bitmap = SmallBitmap();
    c.spoil(bitmap);
    CFXValue v;
    // This call stands outside FailureType, so storing a bad description must not throw; the
    // refusal belongs to ToCBitmap.
    v.FromCBitmap(bitmap);
    Bitmap out;
    EXPECT_EQ(FailureType([&] { v.ToCBitmap(out); }), 1);
  }
}

TEST_F(ValueTest, ToCBitmapTakesNoMoreBitsThanTheBitmapHoldsAndIgnoresTheStoredPointer) {
  CFXValue v;
  v.FromCBitmap(SmallBitmap());
  std::vector<unsigned char> bytes(v.BinaryData(), v.BinaryData() + v.BinaryLength());
  for (int i = 20; i < 24; ++i) bytes[i] = 0xEE;  // a stale pointer word
  // The binary grows to 132 bytes, which leaves 108 after the description, yet only 8 may be
  // taken.
  bytes.insert(bytes.end(), 100, 0x77);           // more bits than 4 x 2 bytes
  CFXValue longer(CFXBinary(static_cast<unsigned long>(bytes.size()), bytes.data()));
  Bitmap out;
  longer.ToCBitmap(out);
  EXPECT_EQ(out, SmallBitmap());
  // Fewer bits than the bitmap holds are taken as they are.
  CFXValue shorter(CFXBinary(26, bytes.data()));
  // 26 bytes less the 24 of the description leave 2 pixel bytes, and they replace the 8 that out
  // held from the call before.
  shorter.ToCBitmap(out);
  EXPECT_EQ(out.bits, (std::vector<BYTE>{1, 2}));
}

TEST_F(ValueTest, ListSeparatorComesFromTheStringTable) {
  // Loaded with corefound's resources selected, whatever module is current.
  AfxSetResourceHandle(nullptr);
  EXPECT_EQ(CFXValue(std::vector<LONG>{1, 2}).AsString(false), "1,2");
}

}  // namespace
