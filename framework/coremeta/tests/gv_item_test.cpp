/*
 * Checks item flags, type tests, list filters and the type tables of GVMetaInfo. The two item
 * classes below override protected hooks that the public calls consult, which shows where a
 * subclass may step in. The filters get pointers to lists kept by the test and read them when Test
 * runs. GVMetaInfo works on static tables, so its tests count on CoreMetaTest to begin with none.
 */
#include "framework/coremeta/gv_item.h"

#include "framework/coremeta/gv_factory_registry.h"
#include "framework/coremeta/gv_meta_info.h"
#include "framework/coremeta/tests/coremeta_test_util.h"

namespace {

using coremeta_test::CoreMetaTest;
using coremeta_test::TestItem;
using Codes = KWTOrderedVectorT<std::int16_t>;

// An item whose class chain answers for the root type 1.
class RootedItem : public TestItem {
 public:
  explicit RootedItem(std::int16_t type) : TestItem(type) {}

 protected:
  KWTBoolean IsType_(std::int16_t type) const override { return ToKWTBoolean(type == 1); }
};

// Vetoes every change of bit 0x0001 and turns 0x0002 into 0x0004.
class HookedItem : public TestItem {
 public:
  HookedItem() : TestItem(3) {}

 protected:
  // The mask comes by reference, so what the hook leaves in it is what gets applied. The exchange
  // needs exactly 0x0002; a combined mask such as 0x0006 passes unaltered.
  KWTBoolean SetFlag_(std::uint16_t& mask, KWTBoolean) override {
    if (mask & 0x0001) return KWTFalse;
    if (mask == 0x0002) mask = 0x0004;
    return KWTTrue;
  }
  KWTBoolean SetFlags_(std::uint16_t& flags) override { return ToKWTBoolean(flags != 0xFFFF); }
};

TEST_F(CoreMetaTest, RawFlagsSetAndClearOnlyTheMaskAndOnlyForTrue) {
  TestItem item(5);
  item.SetFlagsRaw(0x0008);
  item.SetFlagRaw(0x0010, KWTTrue);
  EXPECT_EQ(item.GetFlags(), 0x0018);
  item.SetFlagRaw(0x0018, KWTFalse);
  EXPECT_EQ(item.GetFlags(), 0);
  item.SetFlagRaw(0x0020, static_cast<KWTBoolean>(2));  // only 1 counts as true
  EXPECT_EQ(item.GetFlags(), 0);
}

TEST_F(CoreMetaTest, FlagHooksMayVetoOrAlterTheBits) {
  HookedItem item;
  EXPECT_FALSE(item.SetFlag(0x0001, KWTTrue));
  EXPECT_EQ(item.GetFlags(), 0);
  EXPECT_TRUE(item.SetFlag(0x0002, KWTTrue));
  EXPECT_EQ(item.GetFlags(), 0x0004);
  // Only 0x0004 is set, so one bit in common with the mask is enough.
  EXPECT_TRUE(item.GetFlag(0x0006));
  item.SetFlags(0xFFFF);
  EXPECT_EQ(item.GetFlags(), 0x0004);
  // SetFlags replaces the whole word, so 0x0004 is gone afterwards; the vetoed call before it left
  // the word alone.
  item.SetFlags(0x0100);
  EXPECT_EQ(item.GetFlags(), 0x0100);
}

TEST_F(CoreMetaTest, TypeTestsAreExactUnlessAskedToFollowTheChain) {
  RootedItem item(995);
  EXPECT_TRUE(item.IsType(995, GVItem::exact));
  EXPECT_FALSE(item.IsType(1, GVItem::exact));
  // With inherit the IsType_ hook is asked and answers for type 1; exact compares only the item's
  // own code, 995.
  EXPECT_TRUE(item.IsType(1, GVItem::inherit));
  EXPECT_FALSE(item.IsType(2, GVItem::inherit));
  item.SetType(996);
  EXPECT_EQ(item.GetType(), 996);
}

TEST_F(CoreMetaTest, ListFiltersMatchOwnCodesAndTheAbsenceFilterAlsoTheValueType) {
  ASSERT_TRUE(GVFactoryRegistry::RegisterAliasProperty(147, "Name", 91, KWTTrue, KWTFalse, KWTFalse,
                                                       KWTTrue));
  KWTSList<std::int16_t> strings;
  strings.append(91);
  GVItemFilterOnPresenceInList presence(&strings);
  // 147 is an alias of 91. The presence filter looks for 147 itself, while the absence filter also
  // looks for 91, so both reject the item and they are not each other's opposite.
  GVItemFilterOnAbsenceInList absence(&strings);
  GVItemFilterOnPresenceInList noList(nullptr);
  TestItem name(147), string(91), integer(87);
  struct FilterCase {
    const char* what;
    KWTFilter<GVItem*>* filter;
    GVItem* item;
    bool accepted;
  };
  const FilterCase cases[] = {
      {"presence, alias of a listed type", &presence, &name, false},
      {"absence, alias of a listed type", &absence, &name, false},
      {"presence, listed", &presence, &string, true},
      {"absence, listed", &absence, &string, false},
      {"absence, not listed", &absence, &integer, true},
      {"presence, null item", &presence, nullptr, false},
      {"absence, null item", &absence, nullptr, false},
      {"no list", &noList, &string, false},
  };
  for (const FilterCase& c : cases) {
    SCOPED_TRACE(c.what);
    GVItem* item = c.item;
    EXPECT_EQ(c.filter->Test(item) == KWTTrue, c.accepted);
  }
}

TEST_F(CoreMetaTest, FilterOfFiltersNeedsEveryFilterAndAcceptsAllOverAnEmptyList) {
  KWTSList<KWTFilter<GVItem*>*> filters;
  GVItemFilterOfFilters all(&filters);
  TestItem a(91), b(87);
  GVItem* item = &a;
  GVItem* none = nullptr;
  EXPECT_TRUE(all.Test(item));
  EXPECT_FALSE(all.Test(none));
  KWTSList<std::int16_t> codes;
  codes.append(91);
  GVItemFilterOnPresenceInList presence(&codes);
  // The list is filled after the filter was built and still takes effect, so it is read through
  // the pointer at test time and has to outlive the filter.
  filters.append(&presence);
  EXPECT_TRUE(all.Test(item));
  item = &b;
  EXPECT_FALSE(all.Test(item));
  GVItemFilterOfFilters noList(nullptr);
  EXPECT_FALSE(noList.Test(item));
}

TEST_F(CoreMetaTest, MetaInfoFlagsAreReplacedAndSelectObjectTypes) {
  Codes out;
  EXPECT_FALSE(GVMetaInfo::GetObjectTypes(0, 0, out));  // nothing made yet
  ASSERT_TRUE(GVMetaInfo::SetFlags(995, 1));
  // Replaces 1 by 4. Had the bits been merged, 995 would hold 5 like 301 and be a fourth result
  // below.
  ASSERT_TRUE(GVMetaInfo::SetFlags(995, 4));
  ASSERT_TRUE(GVMetaInfo::SetFlags(2, 5));
  ASSERT_TRUE(GVMetaInfo::SetFlags(27, 21));
  ASSERT_TRUE(GVMetaInfo::SetFlags(301, 5));
  EXPECT_FALSE(GVMetaInfo::SetFlags(302, 0x80000001UL));
  ASSERT_TRUE(GVMetaInfo::GetObjectTypes(0, 0, out));
  EXPECT_EQ(out.entries(), 3u);
  for (std::size_t i = 0; i < out.entries(); ++i) EXPECT_NE(out[i], 995);
  Codes five;
  // The asked bits may be part of a larger value: 21 is 16 + 4 + 1 and so contains 5. Excluding 16
  // further down drops 27 and leaves 2 and 301.
  ASSERT_TRUE(GVMetaInfo::GetObjectTypes(5, 0, five));
  ASSERT_EQ(five.entries(), 3u);
  EXPECT_EQ(five[0], 2);
  EXPECT_EQ(five[1], 27);
  EXPECT_EQ(five[2], 301);
  Codes withoutSixteen;
  ASSERT_TRUE(GVMetaInfo::GetObjectTypes(0, 16, withoutSixteen));
  EXPECT_EQ(withoutSixteen.entries(), 2u);
  Codes refused;
  // Excluding bit 1 or using the top bit in either mask is refused, and the output stays empty.
  EXPECT_FALSE(GVMetaInfo::GetObjectTypes(0, 1, refused));
  EXPECT_FALSE(GVMetaInfo::GetObjectTypes(0x80000000UL, 0, refused));
  EXPECT_FALSE(GVMetaInfo::GetObjectTypes(0, 0x80000000UL, refused));
  EXPECT_EQ(refused.entries(), 0u);
}

TEST_F(CoreMetaTest, InheritancePairsAreKeptPerObjectType) {
  Codes out;
  EXPECT_FALSE(GVMetaInfo::IsInheritable(10, 147));
  EXPECT_FALSE(GVMetaInfo::GetInheritableProperties(10, out));
  ASSERT_TRUE(GVMetaInfo::RegisterPropertyInheritance(10, 147));
  ASSERT_TRUE(GVMetaInfo::RegisterPropertyInheritance(10, -4));
  ASSERT_TRUE(GVMetaInfo::RegisterPropertyInheritance(11, 147));
  EXPECT_TRUE(GVMetaInfo::IsInheritable(10, -4));
  EXPECT_FALSE(GVMetaInfo::IsInheritable(11, -4));
  ASSERT_TRUE(GVMetaInfo::GetInheritableProperties(10, out));
  ASSERT_EQ(out.entries(), 2u);
  // Checks by count, so the order of the properties is left open; the negative code is kept like
  // the other.
  EXPECT_TRUE(out.occurrencesOf(147) == 1 && out.occurrencesOf(-4) == 1);
}

}  // namespace
