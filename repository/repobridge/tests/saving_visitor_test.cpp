// The saving visitor through property handles: the indexed values a
// framework property becomes, and their way back through the restore and
// setting visitors.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <functional>
#include <limits>

#include "repository/repobridge/restore_visitors.h"
#include "repository/repobridge/save_visitor.h"
#include "repository/repobridge/setting_visitors.h"
#include "repository/repobridge/tests/value_replay.h"
#include "repository/repobridge/tests/value_types_fixture.h"
#include "repository/repobridge/value_text.h"

namespace bridge_values_test {
namespace {

using pm::repobridge::PortableText;

class SaveTest : public ValueTypesTest {
 protected:
  // Saves the property of the type through a handle of the wrapper.
  TVRRC Save(TestWrapper* w, std::int16_t type, RecordingPropUpdate& update) {
    TestHandle handle(w, type, CGVClassFactory::GetInstance());
    return handle.Save(&update);
  }
  static SavedValue L(CQNObject* o, unsigned long n, int i, unsigned id = 0) {
    return {'L', o, id, n, {}, nullptr, i};
  }
  static SavedValue S(CQNObject* o, std::string t, int i, unsigned id = 0) {
    return {'S', o, id, 0, std::move(t), nullptr, i};
  }
  static SavedValue Ref(CQNObject* o, CQNObject* r, int i, unsigned id = 0) {
    return {'R', o, id, 0, {}, r, i};
  }
};

TEST_F(SaveTest, EachKindOfPropertyBecomesItsIndexedValues) {
  GVObject* target = Make(kItemType);
  TestWrapper* targetWrapper = Mapped(target, 9);
  GVObject* stranger = Make(kItemType);  // no wrapper
  struct Case {
    const char* name;
    std::int16_t type;
    std::function<void(GVObject*)> set;
    std::function<std::vector<SavedValue>(CQNObject*, unsigned long flags)> expected;
  };
  const LOGFONT font = [] {
    LOGFONT f{};
    f.lfHeight = -11;
    f.lfWeight = 400;
    f.lfCharSet = 1;
    std::strcpy(f.lfFaceName, "Arial");
    return f;
  }();
  const std::vector<Case> cases = {
      {"single long", kIntegerType, [](GVObject* o) { Single<long>(o, kIntegerType, 7); },
       [](CQNObject* w, unsigned long f) {
         return std::vector{L(w, f, 0), L(w, 7, 1)};
       }},
      {"negative long as unsigned 32 bits", kIntegerType,
       [](GVObject* o) { Single<long>(o, kIntegerType, -2); },
       [](CQNObject* w, unsigned long f) {
         return std::vector{L(w, f, 0), L(w, 0xFFFFFFFEul, 1)};
       }},
      {"three texts", kStringListType,
       [](GVObject* o) {
         List<KWTString>(o, kStringListType, {"a", "b", "c"});
       },
       [](CQNObject* w, unsigned long f) {
         return std::vector{L(w, f, 0), S(w, "a", 1), S(w, "b", 2), S(w, "c", 3)};
       }},
      {"empty list", kIntegerListType, [](GVObject* o) { List<long>(o, kIntegerListType, {}); },
       [](CQNObject* w, unsigned long f) { return std::vector{L(w, f, 0)}; }},
      {"float", kFloatType, [](GVObject* o) { Single<float>(o, kFloatType, 0.5f); },
       [](CQNObject* w, unsigned long f) {
         return std::vector{L(w, f, 0), S(w, "0.5\n", 1)};
       }},
      {"double list", kDoubleListType,
       [](GVObject* o) {
         List<double>(o, kDoubleListType, {0.1, -2.0});
       },
       [](CQNObject* w, unsigned long f) {
         return std::vector{L(w, f, 0), S(w, "0.10000000000000001\n", 1), S(w, "-2\n", 2)};
       }},
      {"point", ZQProperty::kGraphicPoint,
       [](GVObject* o) {
         Single<POINT>(o, ZQProperty::kGraphicPoint, POINT{3, -4});
       },
       [](CQNObject* w, unsigned long f) {
         return std::vector{L(w, f, 0), S(w, "3\n-4\n", 1)};
       }},
      {"rectangle", ZQProperty::kRect,
       [](GVObject* o) {
         Single<RECT>(o, ZQProperty::kRect, RECT{1, 2, 3, 4});
       },
       [](CQNObject* w, unsigned long f) {
         return std::vector{L(w, f, 0), S(w, "1\n2\n3\n4\n", 1)};
       }},
      {"font", ZQProperty::kLogicalFont,
       [&](GVObject* o) { Single<LOGFONT>(o, ZQProperty::kLogicalFont, font); },
       [&](CQNObject* w, unsigned long f) {
         return std::vector{L(w, f, 0), S(w, PortableText(font), 1)};
       }},
      {"reference with a wrapper", kTarget, [&](GVObject* o) { SetRef(o, kTarget, target); },
       [&](CQNObject* w, unsigned long f) {
         return std::vector{L(w, f, 0), Ref(w, targetWrapper, 1)};
       }},
      {"reference without target", kTarget, [](GVObject* o) { SetRef(o, kTarget, nullptr); },
       [](CQNObject* w, unsigned long f) {
         return std::vector{L(w, f, 0), Ref(w, nullptr, 1)};
       }},
      {"reference to an object without wrapper", kTarget,
       [&](GVObject* o) { SetRef(o, kTarget, stranger); },
       [](CQNObject* w, unsigned long f) {
         return std::vector{L(w, f, 0), Ref(w, nullptr, 1)};
       }},
      {"reference list", kMembers,
       [&](GVObject* o) {
         Refs(o, kMembers, {stranger, target});
       },
       [&](CQNObject* w, unsigned long f) {
         return std::vector{L(w, f, 0), Ref(w, nullptr, 1), Ref(w, targetWrapper, 2)};
       }},
      // A value the semantics compute on reading is never read.
      {"computed number", kIntegerType,
       [](GVObject* o) {
         Single<long>(o, kIntegerType, 7);
         Flags(o, kIntegerType, GVProperty::kPreFetch);
       },
       [](CQNObject* w, unsigned long) {
         return std::vector{L(w, GVProperty::kPreFetch, 0), L(w, 0, 1)};
       }},
      {"computed text", kStringType,
       [](GVObject* o) {
         Single<KWTString>(o, kStringType, "x");
         Flags(o, kStringType, GVProperty::kPreFetch);
       },
       [](CQNObject* w, unsigned long) {
         return std::vector{L(w, GVProperty::kPreFetch, 0), S(w, "", 1)};
       }},
      {"computed point", ZQProperty::kGraphicPoint,
       [](GVObject* o) {
         Single<POINT>(o, ZQProperty::kGraphicPoint, POINT{5, 5});
         Flags(o, ZQProperty::kGraphicPoint, GVProperty::kPreFetch);
       },
       [](CQNObject* w, unsigned long) {
         return std::vector{L(w, GVProperty::kPreFetch, 0), S(w, "0\n0\n", 1)};
       }},
      {"computed list", kStringListType,
       [](GVObject* o) {
         List<KWTString>(o, kStringListType, {"a"});
         Flags(o, kStringListType, GVProperty::kPreFetch);
       },
       [](CQNObject* w, unsigned long) { return std::vector{L(w, GVProperty::kPreFetch, 0)}; }},
      {"computed reference", kTarget,
       [&](GVObject* o) {
         SetRef(o, kTarget, target);
         Flags(o, kTarget, GVProperty::kPreFetch);
       },
       [](CQNObject* w, unsigned long) { return std::vector{L(w, GVProperty::kPreFetch, 0)}; }},
      {"computed reference list", kMembers,
       [&](GVObject* o) {
         Refs(o, kMembers, {target});
         Flags(o, kMembers, GVProperty::kPreFetch);
       },
       [](CQNObject* w, unsigned long) { return std::vector{L(w, GVProperty::kPreFetch, 0)}; }},
      // Value types the repository keeps no form of.
      {"origin id", kOriginIdType,
       [](GVObject* o) { Single<PtUCObjectId>(o, kOriginIdType, PtUCObjectId()); },
       [](CQNObject*, unsigned long) { return std::vector<SavedValue>{}; }},
  };
  // Reading a computed value would fire the read semantics: none may.
  Recorder reads;
  RecordingPropertySem sem(reads, "read", GVPropertySemantic::kRead);
  for (std::int16_t type :
       std::initializer_list<std::int16_t>{kIntegerType, kStringType, ZQProperty::kGraphicPoint,
                                           kStringListType, kTarget, kMembers})
    GVPropertySemanticRegistry::Register(kItemType, nullptr, type, &sem, KWTFalse, KWTFalse);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GVObject* o = Make(kItemType);
    TestWrapper* w = Mapped(o, 1);
    c.set(o);
    RecordingPropUpdate update;
    EXPECT_EQ(Save(w, c.type, update), 0);
    const unsigned long flags = o->FindProperty(c.type, KWTTrue)->GetFlags();
    std::vector<SavedValue> expected = c.expected(w, flags);
    for (SavedValue& e : expected)
      e.id = CGVClassFactory::GetInstance()->GetQuillonPropCode(c.type);
    EXPECT_EQ(update.saved, expected);
  }
  EXPECT_TRUE(reads.log.empty());
}

TEST_F(SaveTest, PropertyIdComesFromTheRepositoryByName) {
  GVObject* o = Make(kItemType);
  TestWrapper* w = Mapped(o, 1);
  SetLong(o, kCount, 7);
  RecordingPropUpdate update;
  EXPECT_EQ(Save(w, kCount, update), 0);
  ASSERT_EQ(update.saved.size(), 2u);
  EXPECT_EQ(update.saved[0].id, kCountId);
  EXPECT_EQ(update.saved[1].id, kCountId);
  EXPECT_EQ(update.saved[1].number, 7u);
}

TEST_F(SaveTest, FirstFailingSaveEndsTheProperty) {
  GVObject* o = Make(kItemType);
  TestWrapper* w = Mapped(o, 1);
  List<long>(o, kIntegerListType, {10, 20, 30, 40, 50});
  RecordingPropUpdate update;
  update.FailAt(2, 21504);
  EXPECT_EQ(Save(w, kIntegerListType, update), 21504);
  ASSERT_EQ(update.saved.size(), 3u);
  EXPECT_EQ(update.saved.back(), L(w, 20, 2));

  // A failing flag record saves no value at all.
  RecordingPropUpdate refused;
  refused.FailAt(0, 7);
  EXPECT_EQ(Save(w, kIntegerListType, refused), 7);
  EXPECT_EQ(refused.saved.size(), 1u);
}

TEST_F(SaveTest, MissingPropertySavesNothingAValuelessOneItsFlagWord) {
  GVObject* o = Make(kItemType);
  TestWrapper* w = Mapped(o, 1);
  RecordingPropUpdate update;
  EXPECT_EQ(Save(w, kIntegerType, update), 0);
  EXPECT_TRUE(update.saved.empty());
  // Created without value (the nulled bit set): still saved.
  CGVFlagSetPropVisitor create(o, GVProperty::kNulled);
  o->CreateAndVisitProperty(kStringListType, &create);
  EXPECT_EQ(Save(w, kStringListType, update), 0);
  EXPECT_EQ(update.saved, (std::vector{L(w, GVProperty::kNulled, 0)}));
  // A handle of code 0, or over a wrapper without framework object.
  TestWrapper* empty = Wrap(nullptr);
  EXPECT_EQ(Save(empty, kStringListType, update), 0);
  EXPECT_EQ(Save(w, 0, update), 0);
  EXPECT_EQ(update.saved.size(), 1u);
}

TEST_F(SaveTest, SavedValuesComeBackEqual) {
  LOGFONT font{};
  font.lfHeight = -13;
  font.lfItalic = 255;
  font.lfPitchAndFamily = 0x31;
  std::strcpy(font.lfFaceName, "Courier New");
  GVObject* from = Make(kItemType);
  TestWrapper* w = Mapped(from, 1);
  Single<long>(from, kIntegerType, -123456);
  List<long>(from, kIntegerListType, {3, 1, 2});
  Single<KWTString>(from, kStringType, "text with\nline feed");
  List<KWTString>(from, kStringListType, {"", "x"});
  Single<float>(from, kFloatType, -0.0f);
  List<float>(from, kFloatListType,
              {std::numeric_limits<float>::denorm_min(), 1e38f, std::numeric_limits<float>::max()});
  Single<double>(from, kDoubleType, 1.0 / 3.0);
  Single<POINT>(from, ZQProperty::kGraphicPoint, POINT{-1, 1});
  List<POINT>(from, ZQProperty::kGraphicPointList, {POINT{1, 2}, POINT{3, 4}});
  Single<RECT>(from, ZQProperty::kRect, RECT{-5, -6, 7, 8});
  Single<LOGFONT>(from, ZQProperty::kLogicalFont, font);
  GVObject* into = Make(kItemType);
  for (std::int16_t type : std::initializer_list<std::int16_t>{
           kIntegerType, kIntegerListType, kStringType, kStringListType, kFloatType, kFloatListType,
           kDoubleType, ZQProperty::kGraphicPoint, ZQProperty::kGraphicPointList, ZQProperty::kRect,
           ZQProperty::kLogicalFont}) {
    SCOPED_TRACE(type);
    RecordingPropUpdate update;
    ASSERT_EQ(Save(w, type, update), 0);
    Replay(update.saved, into, {type});
    const GVProperty* original = from->FindProperty(type, KWTTrue);
    const GVProperty* copy = into->FindProperty(type, KWTTrue);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->IsEqualTo(original, KWTFalse), KWTTrue);
    EXPECT_EQ(copy->GetFlags(), original->GetFlags());
  }
  GVSPropertyRawAccessorT<float> zero;
  into->GetProperty(kFloatType, zero);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(zero.GetValue()), 0x80000000u);
}

}  // namespace
}  // namespace bridge_values_test
