// Stored value texts and the string restore and number setting visitors.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "repository/repobridge/restore_visitors.h"
#include "repository/repobridge/setting_visitors.h"
#include "repository/repobridge/tests/framework_values.h"
#include "repository/repobridge/value_text.h"

namespace bridge_values_test {
namespace {

using pm::repobridge::ParseDoubleText;
using pm::repobridge::ParseFloatText;
using pm::repobridge::ParseFontText;
using pm::repobridge::ParsePointText;
using pm::repobridge::ParseRectText;
using pm::repobridge::PortableText;

LOGFONT Font(const char* face, LONG height = -12) {
  LOGFONT f{};
  f.lfHeight = height;
  f.lfWidth = 7;
  f.lfEscapement = -900;
  f.lfOrientation = 900;
  f.lfWeight = 700;
  f.lfItalic = 1;
  f.lfUnderline = 0;
  f.lfStrikeOut = 1;
  f.lfCharSet = 255;
  f.lfOutPrecision = 3;
  f.lfClipPrecision = 2;
  f.lfQuality = 1;
  f.lfPitchAndFamily = 0x22;
  std::strncpy(f.lfFaceName, face, LF_FACESIZE - 1);
  return f;
}

TEST(BridgeValueText, FloatsAndDoublesReadBackBitExact) {
  const float floats[] = {0.0f,
                          -0.0f,
                          std::numeric_limits<float>::denorm_min(),
                          -std::numeric_limits<float>::denorm_min(),
                          1e38f,
                          std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::min(),
                          0.1f,
                          -3.14159274f,
                          std::numeric_limits<float>::infinity()};
  for (float f : floats) {
    SCOPED_TRACE(PortableText(f));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(ParseFloatText(PortableText(f).c_str())),
              std::bit_cast<std::uint32_t>(f));
  }
  const double doubles[] = {0.0,
                            -0.0,
                            std::numeric_limits<double>::denorm_min(),
                            std::numeric_limits<double>::max(),
                            0.1,
                            -1e308,
                            1.0 / 3.0,
                            -std::numeric_limits<double>::infinity()};
  for (double d : doubles) {
    SCOPED_TRACE(PortableText(d));
    EXPECT_EQ(std::bit_cast<std::uint64_t>(ParseDoubleText(PortableText(d).c_str())),
              std::bit_cast<std::uint64_t>(d));
  }
  EXPECT_TRUE(std::isnan(ParseFloatText(PortableText(std::nanf("")).c_str())));
}

TEST(BridgeValueText, GraphicValuesReadBackInMemberOrder) {
  POINT p{-5, 2147483647};
  EXPECT_EQ(PortableText(p), "-5\n2147483647\n");
  EXPECT_TRUE(ParsePointText(PortableText(p).c_str()) == p);
  RECT r{1, -2, 3, -2147483647 - 1};
  EXPECT_EQ(PortableText(r), "1\n-2\n3\n-2147483648\n");
  EXPECT_TRUE(ParseRectText(PortableText(r).c_str()) == r);
  LOGFONT f = Font("Arial");
  EXPECT_EQ(PortableText(f), "-12\n7\n-900\n900\n700\n1\n0\n1\n255\n3\n2\n1\n34\n5 Arial\n");
  EXPECT_TRUE(ParseFontText(PortableText(f).c_str()) == f);
}

TEST(BridgeValueText, LongFaceNameIsCutTo31CharactersInsideTheField) {
  LOGFONT written = Font("");
  std::string stored = PortableText(written);
  stored.resize(stored.size() - 3);  // drop the empty name "0 \n"
  const std::string face(40, 'F');
  stored += "40 " + face + "\n";
  LOGFONT guarded[3];
  std::memset(guarded, 0x5A, sizeof guarded);
  guarded[1] = ParseFontText(stored.c_str());
  EXPECT_EQ(std::string(guarded[1].lfFaceName), face.substr(0, 31));
  EXPECT_EQ(guarded[1].lfFaceName[31], '\0');
  EXPECT_EQ(guarded[1].lfHeight, -12);
  const auto* after = reinterpret_cast<const unsigned char*>(&guarded[2]);
  for (std::size_t i = 0; i < sizeof(LOGFONT); ++i) ASSERT_EQ(after[i], 0x5A);
}

TEST(BridgeValueText, TextThatIsNoValueGivesZeroMembers) {
  struct Case {
    const char* text;
  } cases[] = {{""}, {"abc"}, {"1.5x\n"}, {nullptr}, {"\n\n\n"}, {"x99\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text != nullptr ? c.text : "<null>");
    EXPECT_EQ(ParseFloatText(c.text), 0.0f);
    EXPECT_EQ(ParseDoubleText(c.text), 0.0);
    POINT zeroPoint{};
    RECT zeroRect{};
    LOGFONT zeroFont{};
    EXPECT_TRUE(ParsePointText(c.text) == zeroPoint);
    EXPECT_TRUE(ParseRectText(c.text) == zeroRect);
    EXPECT_TRUE(ParseFontText(c.text) == zeroFont);
  }
  // A number outside 32 bits does not count as a member value.
  EXPECT_TRUE(ParsePointText("99999999999\n1\n") == POINT{});
  // Members read before the text breaks off are kept, the rest stay zero.
  RECT partly = ParseRectText("4\n5\nx\n");
  EXPECT_EQ(partly.left, 4);
  EXPECT_EQ(partly.top, 5);
  EXPECT_EQ(partly.right, 0);
  EXPECT_EQ(partly.bottom, 0);
}

// --- string restore visitors -------------------------------------------------------

class StringRestoreTest : public BridgeValueTest {
 protected:
  template <class Visitor>
  static void Restore(GVObject* o, std::int16_t type, const char* text) {
    Visitor v(o, text);
    o->CreateAndVisitProperty(type, &v);
  }
};

TEST_F(StringRestoreTest, RawSetsWithoutSemanticsCookedWithSemanticsAndNotification) {
  WatchEdits(kString);
  GVObject* o = Make(kT1);
  RecordingSubscriber& sub = Subscribe(o);
  Restore<CGVRawStringRestorePropVisit>(o, kString, "short");
  EXPECT_EQ(GetSingle<KWTString>(o, kString), KWTString("short"));
  EXPECT_TRUE(log.log.empty());
  EXPECT_TRUE(sub.kinds.empty());

  Restore<CGVCookedStringRestorePropVisit>(o, kString, "edited");
  EXPECT_EQ(GetSingle<KWTString>(o, kString), KWTString("edited"));
  const std::string id = "@" + std::to_string(o->GetId());
  EXPECT_EQ(log.log, (std::vector<std::string>{"91:1" + id, "91:2" + id}));
  EXPECT_EQ(sub.kinds.size(), 1u);

  // The value already held: nothing fires, nobody hears of it.
  log.log.clear();
  sub.Clear();
  Restore<CGVCookedStringRestorePropVisit>(o, kString, "edited");
  EXPECT_TRUE(log.log.empty());
  EXPECT_TRUE(sub.kinds.empty());
}

TEST_F(StringRestoreTest, EveryTextValueTypeRoundTripsThroughItsStoredText) {
  GVObject* o = Make(kT1);
  const float f = -std::numeric_limits<float>::denorm_min();
  Restore<CGVRawStringRestorePropVisit>(o, kFloat, PortableText(f).c_str());
  EXPECT_EQ(std::bit_cast<std::uint32_t>(GetSingle<float>(o, kFloat)),
            std::bit_cast<std::uint32_t>(f));
  Restore<CGVRawStringRestorePropVisit>(o, kDouble, PortableText(0.1).c_str());
  EXPECT_EQ(GetSingle<double>(o, kDouble), 0.1);
  POINT p{3, -4};
  Restore<CGVRawStringRestorePropVisit>(o, ZQProperty::kGraphicPoint, PortableText(p).c_str());
  EXPECT_TRUE(GetSingle<POINT>(o, ZQProperty::kGraphicPoint) == p);
  RECT r{1, 2, 3, 4};
  Restore<CGVRawStringRestorePropVisit>(o, ZQProperty::kRect, PortableText(r).c_str());
  EXPECT_TRUE(GetSingle<RECT>(o, ZQProperty::kRect) == r);
  LOGFONT font = Font("Times New Roman");
  Restore<CGVRawStringRestorePropVisit>(o, ZQProperty::kLogicalFont, PortableText(font).c_str());
  EXPECT_TRUE(GetSingle<LOGFONT>(o, ZQProperty::kLogicalFont) == font);
}

TEST_F(StringRestoreTest, ListValuesAreAppendedInDeliveryOrder) {
  GVObject* o = Make(kT1);
  for (const char* t : {"one", "two", "three"})
    Restore<CGVRawStringRestorePropVisit>(o, kStringList, t);
  EXPECT_EQ(GetList<KWTString>(o, kStringList), (std::vector<KWTString>{"one", "two", "three"}));
  for (float f : {2.5f, -0.0f})
    Restore<CGVCookedStringRestorePropVisit>(o, kFloatList, PortableText(f).c_str());
  ASSERT_EQ(GetList<float>(o, kFloatList).size(), 2u);
  EXPECT_TRUE(std::signbit(GetList<float>(o, kFloatList)[1]));
  Restore<CGVRawStringRestorePropVisit>(o, kDoubleList, PortableText(1e-300).c_str());
  EXPECT_EQ(GetList<double>(o, kDoubleList), (std::vector<double>{1e-300}));
  POINT p{7, 8};
  Restore<CGVRawStringRestorePropVisit>(o, ZQProperty::kGraphicPointList, PortableText(p).c_str());
  Restore<CGVRawStringRestorePropVisit>(o, ZQProperty::kGraphicPointList, PortableText(p).c_str());
  EXPECT_EQ(GetList<POINT>(o, ZQProperty::kGraphicPointList).size(), 2u);
  RECT r{9, 9, 10, 10};
  Restore<CGVRawStringRestorePropVisit>(o, kRectList, PortableText(r).c_str());
  EXPECT_TRUE(GetList<RECT>(o, kRectList).at(0) == r);
  LOGFONT font = Font("Courier");
  Restore<CGVRawStringRestorePropVisit>(o, kFontList, PortableText(font).c_str());
  EXPECT_TRUE(GetList<LOGFONT>(o, kFontList).at(0) == font);
}

TEST_F(StringRestoreTest, EmptyOrBrokenTextRestoresZeroValues) {
  GVObject* o = Make(kT1);
  SetSingle<KWTString>(o, kString, "old");
  SetSingle<float>(o, kFloat, 5.0f);
  SetSingle<POINT>(o, ZQProperty::kGraphicPoint, POINT{1, 1});
  SetSingle<RECT>(o, ZQProperty::kRect, RECT{1, 1, 1, 1});
  SetSingle<LOGFONT>(o, ZQProperty::kLogicalFont, Font("Arial"));
  for (std::int16_t type :
       std::initializer_list<std::int16_t>{kString, kFloat, kDouble, ZQProperty::kGraphicPoint,
                                           ZQProperty::kRect, ZQProperty::kLogicalFont})
    Restore<CGVRawStringRestorePropVisit>(o, type, "");
  EXPECT_EQ(GetSingle<KWTString>(o, kString), KWTString(""));
  EXPECT_EQ(GetSingle<float>(o, kFloat), 0.0f);
  EXPECT_EQ(GetSingle<double>(o, kDouble), 0.0);
  EXPECT_TRUE(GetSingle<POINT>(o, ZQProperty::kGraphicPoint) == POINT{});
  EXPECT_TRUE(GetSingle<RECT>(o, ZQProperty::kRect) == RECT{});
  EXPECT_TRUE(GetSingle<LOGFONT>(o, ZQProperty::kLogicalFont) == LOGFONT{});
  Restore<CGVCookedStringRestorePropVisit>(o, kFloat, "not a number");
  EXPECT_EQ(GetSingle<float>(o, kFloat), 0.0f);
}

TEST_F(StringRestoreTest, TextForOtherValueTypesOnlyCreatesTheProperty) {
  GVObject* o = Make(kT1);
  GVObject* target = Make(kT1);
  GVSRefRawAccessor ref(target);
  o->SetProperty(kReference, ref, 2);
  SetSingle<long>(o, kInteger, 42);
  Restore<CGVCookedStringRestorePropVisit>(o, kInteger, "7\n");
  Restore<CGVCookedStringRestorePropVisit>(o, kReference, "7\n");
  Restore<CGVRawStringRestorePropVisit>(o, kIntegerList, "7\n");
  EXPECT_EQ(GetSingle<long>(o, kInteger), 42);
  EXPECT_EQ(GetSingle<GVObject*>(o, kReference), target);
  const GVProperty* list = o->FindProperty(kIntegerList, KWTTrue);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetFlag(GVProperty::kNulled), KWTTrue);
  EXPECT_TRUE(GetList<long>(o, kIntegerList).empty());
}

TEST_F(StringRestoreTest, VisitorWithoutObjectDoesNothing) {
  GVObject* o = Make(kT1);
  SetSingle<KWTString>(o, kString, "kept");
  CGVCookedStringRestorePropVisit v(nullptr, "lost");
  o->VisitProperty(kString, &v);
  EXPECT_EQ(GetSingle<KWTString>(o, kString), KWTString("kept"));
}

// --- number setting visitors -------------------------------------------------------

class SettingTest : public BridgeValueTest {
 protected:
  static void Flags(GVObject* o, std::int16_t type, unsigned long flags) {
    CGVFlagSetPropVisitor v(o, flags);
    o->CreateAndVisitProperty(type, &v);
  }
  static std::uint16_t FlagsOf(GVObject* o, std::int16_t type) {
    const GVProperty* p = o->FindProperty(type, KWTTrue);
    return p != nullptr ? static_cast<std::uint16_t>(p->GetFlags()) : 0xDEAD;
  }
};

TEST_F(SettingTest, FlagWordKeepsItsLow16BitsAndTouchesNoValue) {
  WatchEdits(kString);
  GVObject* o = Make(kT1);
  SetSingle<KWTString>(o, kString, "held");
  RecordingSubscriber& sub = Subscribe(o);
  Flags(o, kString, 0x12345);
  EXPECT_EQ(FlagsOf(o, kString), 0x2345);
  EXPECT_EQ(o->FindProperty(kString, KWTTrue)->GetFlags(), 0x2345);
  auto* held = dynamic_cast<const GVSPropertyT<KWTString>*>(o->FindProperty(kString, KWTTrue));
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->GetValue(), KWTString("held"));
  EXPECT_TRUE(log.log.empty());
  EXPECT_TRUE(sub.kinds.empty());
}

TEST_F(SettingTest, FlagWordReachesEveryKindItHasAnAccessorFor) {
  GVObject* o = Make(kT1);
  for (std::int16_t type : {kInteger, kIntegerList, kString, kStringList, kFloat, kFloatList,
                            kDouble, kDoubleList, kReference, kReferenceList}) {
    SCOPED_TRACE(type);
    Flags(o, type, 0x0108);
    EXPECT_EQ(FlagsOf(o, type), 0x0108);
  }
}

TEST_F(SettingTest, FlagWordForAMissingPropertyCreatesItWithoutValue) {
  GVObject* o = Make(kT1);
  ASSERT_EQ(o->FindProperty(kInteger, KWTTrue), nullptr);
  Flags(o, kInteger, 0x0100);
  const GVProperty* p = o->FindProperty(kInteger, KWTTrue);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->GetFlags(), 0x0100);
  EXPECT_EQ(o->FindProperty(kInteger, KWTFalse), p);  // the flag word says it has a value
}

TEST_F(SettingTest, TypesWithoutAnAccessorKeepTheirFlags) {
  GVObject* o = Make(kT1);
  for (std::int16_t type : std::initializer_list<std::int16_t>{
           ZQProperty::kGraphicPoint, ZQProperty::kGraphicPointList, ZQProperty::kRect,
           ZQProperty::kLogicalFont, kPalette, kOriginId, kTargetReference}) {
    SCOPED_TRACE(type);
    Flags(o, type, 0x0100);
    const GVProperty* p = o->FindProperty(type, KWTTrue);
    ASSERT_NE(p, nullptr);  // created all the same
    EXPECT_NE(p->GetFlags(), 0x0100);
  }
}

TEST_F(SettingTest, NumberIsSetRawOrAsAnEdit) {
  WatchEdits(kInteger);
  GVObject* o = Make(kT1);
  RecordingSubscriber& sub = Subscribe(o);
  {
    CGVRawSettingPropVisitorT<long> v(o, 5);
    o->CreateAndVisitProperty(kInteger, &v);
  }
  EXPECT_EQ(GetLong(o, kInteger), 5);
  EXPECT_TRUE(log.log.empty());
  EXPECT_TRUE(sub.kinds.empty());
  {
    CGVCookedSettingPropVisitorT<long> v(o, 6);
    o->CreateAndVisitProperty(kInteger, &v);
  }
  EXPECT_EQ(GetLong(o, kInteger), 6);
  const std::string id = "@" + std::to_string(o->GetId());
  EXPECT_EQ(log.log, (std::vector<std::string>{"87:1" + id, "87:2" + id}));
  EXPECT_EQ(sub.kinds.size(), 1u);
  log.log.clear();
  {
    CGVCookedSettingPropVisitorT<long> v(o, 6);
    o->CreateAndVisitProperty(kInteger, &v);
  }
  EXPECT_TRUE(log.log.empty());
}

TEST_F(SettingTest, ListNumbersAppendInDeliveryOrder) {
  GVObject* o = Make(kT1);
  for (long value : {30L, 10L, 20L}) {
    CGVRawSettingPropVisitorT<long> v(o, value);
    o->CreateAndVisitProperty(kIntegerList, &v);
  }
  EXPECT_EQ(GetList<long>(o, kIntegerList), (std::vector<long>{30, 10, 20}));
  CGVCookedSettingPropVisitorT<long> again(o, 30);
  o->VisitProperty(kIntegerList, &again);
  EXPECT_EQ(GetList<long>(o, kIntegerList), (std::vector<long>{30, 10, 20, 30}));
}

TEST_F(SettingTest, NumberForAnotherValueTypeOnlyCreatesTheProperty) {
  GVObject* o = Make(kT1);
  for (std::int16_t type : {kString, kFloat, kReference}) {
    SCOPED_TRACE(type);
    CGVCookedSettingPropVisitorT<long> v(o, 9);
    o->CreateAndVisitProperty(type, &v);
    const GVProperty* p = o->FindProperty(type, KWTTrue);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetFlag(GVProperty::kNulled), KWTTrue);
  }
}

TEST_F(SettingTest, VisitorsWithoutObjectDoNothing) {
  GVObject* o = Make(kT1);
  SetSingle<long>(o, kInteger, 1);
  CGVRawSettingPropVisitorT<long> raw(nullptr, 2);
  CGVCookedSettingPropVisitorT<long> cooked(nullptr, 3);
  CGVFlagSetPropVisitor flags(nullptr, 0x0100);
  const long before = o->FindProperty(kInteger, KWTTrue)->GetFlags();
  for (GVVisitor* v : std::initializer_list<GVVisitor*>{&raw, &cooked, &flags})
    o->VisitProperty(kInteger, v);
  EXPECT_EQ(GetLong(o, kInteger), 1);
  EXPECT_EQ(o->FindProperty(kInteger, KWTTrue)->GetFlags(), before);
}

}  // namespace
}  // namespace bridge_values_test
