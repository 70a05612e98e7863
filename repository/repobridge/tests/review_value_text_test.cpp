// The display texts of property values that the change descriptions of a
// review show.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "repository/repobridge/prop_value_string.h"
#include "repository/repobridge/tests/value_types_fixture.h"

namespace bridge_values_test {
namespace {

// Sets properties on fixture objects and compares the string that PropertyValueText builds for
// each with a literal. One test goes through the plain value kinds, the other through references,
// whose text comes from the target object and not from a value of the property itself. The second
// test also asks a property handle, which must answer with the same string.
class ValueTextTest : public ValueTypesTest {
 protected:
  // The characters are copied within the same expression, so the result does not depend on how
  // long the object returned by PropertyValueText lives.
  static std::string TextOf(GVObject* o, std::int16_t type) {
    return pm::repobridge::PropertyValueText(o, type).data();
  }
};

TEST_F(ValueTextTest, EveryValueKindHasItsText) {
  GVObject* o = Make(kItemType);
  List<long>(o, kIntegerListType, {3, -1});
  Single<double>(o, kDoubleType, 0.1);
  Single<float>(o, kFloatType, 2.5f);
  Single<KWTString>(o, kStringType, KWTString("as it is, \"quoted\""));
  List<KWTString>(o, kStringListType, {KWTString("a"), KWTString("b c")});
  Single<RECT>(o, ZQProperty::kRect, RECT{1, -2, 30, 40});
  Single<POINT>(o, ZQProperty::kGraphicPoint, POINT{7, -8});
  List<POINT>(o, ZQProperty::kGraphicPointList, {POINT{1, 2}, POINT{3, 4}});
  // Zeroing the structure first matters: the expected text prints all thirteen numeric fields, and
  // those not set below must read 0.
  LOGFONT font{};
  font.lfHeight = -11;
  font.lfWeight = 400;
  font.lfItalic = 1;
  std::strcpy(font.lfFaceName, "Sans Face");
  Single<LOGFONT>(o, ZQProperty::kLogicalFont, font);
  Single<PtUCObjectId>(o, kOriginIdType, PtUCObjectId());
  // Each element of a list is followed by a space, the last one too, so {3, -1} gives "3 -1 ". A
  // single rectangle or point has spaces only between its numbers. The strings "a" and "b c" give
  // "a b c ", which no longer shows where one element ends.
  struct Case {
    const char* what;
    std::int16_t type;
    const char* text;
  } cases[] = {
      {"a long list", kIntegerListType, "3 -1 "},
      {"a double of one tenth", kDoubleType, "0.1"},
      {"a float", kFloatType, "2.5"},
      {"a string", kStringType, "as it is, \"quoted\""},
      {"a string list", kStringListType, "a b c "},
      {"a rectangle", ZQProperty::kRect, "1 -2 30 40"},
      {"a point", ZQProperty::kGraphicPoint, "7 -8"},
      {"a point list", ZQProperty::kGraphicPointList, "1 2 3 4 "},
      {"a font", ZQProperty::kLogicalFont, "-11 0 0 0 400 1 0 0 0 0 0 0 0 Sans Face"},
      {"an origin id", kOriginIdType, ""},
      {"a property the object lacks", kCount, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(TextOf(o, c.type), c.text);
  }
  // Doubles show six significant digits, so 1234567 is rounded and turns to exponent form.
  Single<double>(o, kDoubleType, 1234567.0);
  EXPECT_EQ(TextOf(o, kDoubleType), "1.23457e+06");
  // An empty list replaces {3, -1} and leaves no text, not even a space.
  List<long>(o, kIntegerListType, {});
  EXPECT_EQ(TextOf(o, kIntegerListType), "");
}

TEST_F(ValueTextTest, ReferencesShowTheirTargetsTypeAndStoredNumber) {
  GVObject* owner = Make(kItemType);
  GVObject* stored = Make(kItemType);
  GVObject* fresh = Make(kContainerType);
  BYTE bytes[PtUCId::kByteSize] = {1, 2, 3};
  // The id carries the number 4711, which the text shows in parentheses. The object named fresh
  // gets no id and therefore shows "(New)".
  Single<PtUCObjectId>(stored, kQuillonId, PtUCObjectId(PtUCId(bytes, 4711)));
  Single<GVObject*>(owner, kTarget, nullptr);
  EXPECT_EQ(TextOf(owner, kTarget), " ") << "a single reference without target";
  SetRef(owner, kTarget, stored);
  EXPECT_EQ(TextOf(owner, kTarget), "TestItem  (4711) ");
  Refs(owner, kMembers, {stored, fresh});
  EXPECT_EQ(TextOf(owner, kMembers), "TestItem  (4711) TestContainer (New) ");
  // Through the property handle the review asks.
  TestWrapper* w = Mapped(owner, 5);
  TestHandle handle(w, kMembers, CGVClassFactory::GetInstance());
  CString text;
  handle.GetValueString(text, 0);
  EXPECT_EQ(text, "TestItem  (4711) TestContainer (New) ");
  // A target-description reference has no text.
  Single<tgt_target*>(owner, 248, nullptr);
  EXPECT_EQ(TextOf(owner, 248), "");
}

}  // namespace
}  // namespace bridge_values_test
