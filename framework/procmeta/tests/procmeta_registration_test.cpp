// The registration of the process meta-model: the types, aliases and usages
// the conversion library and the repository bridge map the model by.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "framework/coremeta/gv_factory_registry.h"
#include "framework/coremeta/gv_object_sem.h"
#include "framework/procmeta/procmeta.h"
#include "framework/procmeta/tests/procmeta_fixture.h"

namespace {

using procmeta_test::ProcmetaTest;
using R = GVFactoryRegistry;

// One expected registration. The owner is the type that must come first in the owner list; type 1
// follows it there and is not stored in the row.
struct ConcreteRow {
  std::int16_t code;
  const char* name;
  std::int16_t supertype;
  std::int16_t owner;
};

// The concrete types with their supertypes and owner types.
const ConcreteRow kConcrete[] = {
    {989, "XVActivityCost", 986, 1005},
    {990, "XVArrow", 985, 1007},
    {991, "XVArrowLink", 982, 992},
    {992, "XVArrowNameScope", 982, 1000},
    {993, "XVAssociation", 988, 990},
    {994, "XVBorder", 984, 1000},
    {995, "XVBox", 984, 1000},
    {996, "XVColor", 988, 1062},
    {997, "XVCostCenter", 988, 1007},
    {998, "XVCRUD", 980, 993},
    {999, "XVDatastore", 979, 1007},
    {1000, "XVDiagram", 981, 987},
    {1001, "XVTevroAttribute", 988, 1002},
    {1002, "XVTevroEntity", 988, 1007},
    {1003, "XVExternal", 983, 1007},
    {1004, "XVFont", 988, 1007},
    {1005, "XVActivity", 979, 1007},
    {1006, "XVIRUN", 980, 993},
    {1007, "XVModel", 987, 1},
    {1008, "XVNode", 984, 1000},
    {1009, "XVNodeTree", 981, 1007},
    {1010, "XVReferent", 983, 1007},
    {1011, "XVTextBlock", 982, 981},
    {1012, "XVTunnel", 984, 1000},
    {1013, "XVUDPCategory", 987, 1007},
    {1014, "XVUDPDefinition", 988, 1007},
    {1015, "XVUDPInstance", 986, 985},
    {1018, "XVUDPValue", 987, 987},
    {1034, "XVJunctionBox", 979, 1007},
    {1062, "XVPalette", 988, 1007},
    {1211, "XVOrgChartRow", 982, 1009},
    {1212, "XVOrgChartBox", 982, 1009},
    {1213, "XVPageRuler", 982, 1000},
    {1214, "XVBitmap", 988, 1007},
    {1215, "XVRoleType", 988, 1007},
    {1216, "XVRole", 988, 1007},
    {1217, "XVResource", 988, 1007},
    {1218, "XVRRGAssociation", 988, 1007},
    {1301, "XVTVModel", 988, 1007},
};

struct AbstractRow {
  std::int16_t code;
  const char* name;
  std::int16_t supertype;
};

const AbstractRow kAbstract[] = {
    {979, "AbstractXVActivity", 985},       {980, "AbstractXVDataUsage", 988},
    {981, "AbstractXVDiagram", 988},        {982, "AbstractXVDiagramLevel", 987},
    {983, "AbstractXVExternal", 979},       {984, "AbstractXVLinkable", 982},
    {986, "AbstractXVModelCompLevel", 987}, {985, "AbstractXVModelComponent", 988},
    {988, "AbstractXVModelLevel", 987},     {987, "AbstractXVObject", 1},
};

// Copies into a standard vector, which the test macros can compare as a whole and print on
// failure.
std::vector<std::int16_t> Vec(const KWTOrderedVectorT<std::int16_t>& v) {
  std::vector<std::int16_t> out;
  for (std::size_t i = 0; i < v.entries(); ++i) out.push_back(v[i]);
  return out;
}

// The one place that sets the arguments for the usage query, so every count and order below rests
// on the same question. The call's result is dropped; a type without usages gives an empty vector.
std::vector<std::int16_t> OwnUsages(std::int16_t type) {
  KWTOrderedVectorT<std::int16_t> out;
  R::GetPropertyUsages(type, out, 0x10, nullptr);
  return Vec(out);
}

TEST_F(ProcmetaTest, ConcreteTypesCarryNameSupertypeAndOwnerTypesThenRoot) {
  // The loop sees only the rows in the table, so without this count a row that was dropped by
  // mistake would go unnoticed.
  ASSERT_EQ(std::size(kConcrete), 39u);
  for (const ConcreteRow& row : kConcrete) {
    SCOPED_TRACE(row.name);
    // Looked up both ways, name to code and code to name, since either direction could be wrong
    // alone.
    EXPECT_EQ(R::Lookup(KWTString(row.name), KWTString()), row.code);
    EXPECT_EQ(std::string(R::Lookup(row.code, KWTString()).data()), row.name);
    EXPECT_EQ(R::GetSupertype(row.code), row.supertype);
    EXPECT_GT(R::GetItemSize(row.code), 0u);
    KWTOrderedVectorT<std::int16_t> owners;
    ASSERT_EQ(R::GetOwnerTypes(row.code, owners), KWTTrue);
    // The model's owner is already type 1, so its list has one entry and not two. A box (995), by
    // contrast, expects {1000, 1}.
    if (row.code == 1007)
      EXPECT_EQ(Vec(owners), (std::vector<std::int16_t>{1}));
    else
      EXPECT_EQ(Vec(owners), (std::vector<std::int16_t>{row.owner, 1}));
  }
}

TEST_F(ProcmetaTest, AbstractTypesHaveNoFactoryAndNoOwner) {
  for (const AbstractRow& row : kAbstract) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(R::Lookup(KWTString(row.name), KWTString()), row.code);
    EXPECT_EQ(R::GetSupertype(row.code), row.supertype);
    // Size 0 and a null result from CreateItem are the two signs that no object of the type can be
    // made; the concrete types must report a size above 0.
    EXPECT_EQ(R::GetItemSize(row.code), 0u);
    EXPECT_EQ(R::CreateItem(row.code, nullptr, nullptr, nullptr), nullptr);
    KWTOrderedVectorT<std::int16_t> owners;
    // Unlike in the test of the concrete types, the result is not checked here; only the list has
    // to be empty.
    R::GetOwnerTypes(row.code, owners);
    EXPECT_EQ(owners.entries(), 0u);
  }
}

TEST_F(ProcmetaTest, AliasesCountByValueType) {
  // Every alias of the process model lies in 786..1315; 1165 "TypeCode" in
  // that range is the framework's own.
  std::map<std::int16_t, int> byValueType;
  int total = 0;
  for (int code = 786; code <= 1315; ++code) {
    if (code == 1165) continue;
    auto c = static_cast<std::int16_t>(code);
    std::int16_t value = R::Translate(c, KWTFalse);
    // A code that translates to 0 or to itself is not an alias and is left out of both counts.
    if (value == 0 || value == c) continue;
    ++byValueType[value];
    ++total;
  }
  EXPECT_EQ(total, 297);
  // The counts add up to the 297 above, so a new alias changes both: one more of value type 87
  // means 155 here and 298 there. Comparing whole maps also catches a value type that is not
  // listed.
  const std::map<std::int16_t, int> expected = {{87, 154}, {89, 73}, {91, 38}, {1036, 9},
                                                {601, 7},  {90, 7},  {88, 4},  {818, 2},
                                                {403, 1},  {92, 1},  {93, 1}};
  EXPECT_EQ(byValueType, expected);
}

TEST_F(ProcmetaTest, PropertiesTranslateToTheirValueTypes) {
  struct Case {
    std::int16_t alias;
    std::int16_t value;
  };
  // By the counts in the test above, this list is complete for value types 818, 403, 601, 93 and
  // 92 (2, 1, 7, 1 and 1 aliases); for 1036 and 90 it holds one sample each.
  const Case cases[] = {{1102, 818}, {953, 818}, {878, 403},  {786, 601},  {846, 601},
                        {875, 601},  {903, 601}, {925, 601},  {1103, 601}, {1204, 601},
                        {1053, 93},  {1258, 92}, {822, 1036}, {813, 90}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alias);
    EXPECT_EQ(R::Translate(c.alias, KWTFalse), c.value);
  }
  EXPECT_EQ(R::Lookup(KWTString("XVConcreteRect"), KWTString()), 818);
}

TEST_F(ProcmetaTest, UsagesKeepTheTableOrder) {
  // Whole vectors are compared, so a usage that moves within the table fails just like one that is
  // missing.
  EXPECT_EQ(OwnUsages(1001), (std::vector<std::int16_t>{147, 860, 856, 838, 799, 798, 1252}));
  EXPECT_EQ(OwnUsages(1005), (std::vector<std::int16_t>{908, 905, 868, 854}));
  EXPECT_EQ(OwnUsages(1008), (std::vector<std::int16_t>{1103}));
  EXPECT_EQ(OwnUsages(994), std::vector<std::int16_t>{});
  EXPECT_EQ(OwnUsages(1010), std::vector<std::int16_t>{});
  int types = 0;
  std::size_t usages = 0;
  // Scans every code from the lowest to the highest in the two type tables. The two totals cover
  // the types whose usages are not spelled out; types such as 994 and 1010 add nothing to either.
  for (int code = 979; code <= 1301; ++code) {
    std::size_t n = OwnUsages(static_cast<std::int16_t>(code)).size();
    if (n == 0) continue;
    ++types;
    usages += n;
  }
  EXPECT_EQ(types, 40);
  EXPECT_EQ(usages, 368u);
  // The model's own usages end with its further text, third id and branch
  // log.
  EXPECT_EQ(OwnUsages(1007).size(), 116u);
  EXPECT_EQ(OwnUsages(981).size(), 41u);
  EXPECT_EQ(OwnUsages(1007).front(), 1195);
  const std::vector<std::int16_t> model = OwnUsages(1007);
  // Pins the tail of the list as the comparison of front() pins its head. 1340 to 1343 lie above
  // 1315, where the alias scan stops, so the alias totals say nothing about them.
  EXPECT_EQ(std::vector<std::int16_t>(model.end() - 5, model.end()),
            (std::vector<std::int16_t>{976, 1340, 1341, 1342, 1343}));
  EXPECT_EQ(R::GetClipFlag(1001, 860), 0);
}

TEST_F(ProcmetaTest, LookUpsNameChainAndFlags) {
  EXPECT_EQ(R::Lookup(KWTString("XVModel"), KWTString()), 1007);
  std::vector<std::int16_t> chain;
  // Climbs until a type has no supertype (0). The limit of 10 ends the loop, and fails the
  // comparison, if the supertypes ever formed a circle.
  for (std::int16_t t = R::GetSupertype(1005); t != 0 && chain.size() < 10; t = R::GetSupertype(t))
    chain.push_back(t);
  EXPECT_EQ(chain, (std::vector<std::int16_t>{979, 985, 988, 987, 1}));
  unsigned long flags = 0;
  ASSERT_EQ(R::GetFlags(1007, flags), KWTTrue);
  EXPECT_EQ(flags, 0x1225u);
  KWTOrderedVectorT<std::int16_t> objectTypes;
  R::GetObjectTypes(objectTypes, 0x363D);
  EXPECT_EQ(objectTypes.entries(), 43u);
}

TEST_F(ProcmetaTest, SecondInitializeRegistersNothingAndTerminateKeepsEverything) {
  // Types and handler are recorded before the repeated call, as there is nothing to compare with
  // afterwards.
  KWTOrderedVectorT<std::int16_t> before;
  R::GetObjectTypes(before, 0x363D);
  GVObjectSemHandler* handler = GVObjectSemReg::GetInstance()->FindHandler(1005);
  EXPECT_NO_THROW(procmeta::Initialize());
  KWTOrderedVectorT<std::int16_t> after;
  R::GetObjectTypes(after, 0x363D);
  EXPECT_EQ(Vec(after), Vec(before));
  // Compares pointers: the very same handler object must still be registered, not an equal new
  // one.
  EXPECT_EQ(GVObjectSemReg::GetInstance()->FindHandler(1005), handler);
  // Usages are counted apart from the types, because a second registration could append to a
  // type's list without adding a type; 7 would then become 14.
  EXPECT_EQ(OwnUsages(1001).size(), 7u);

  procmeta::Terminate();
  for (const ConcreteRow& row : kConcrete) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(R::Lookup(KWTString(row.name), KWTString()), row.code);
    EXPECT_EQ(std::string(R::Lookup(row.code, KWTString()).data()), row.name);
  }
  for (const AbstractRow& row : kAbstract)
    EXPECT_EQ(R::Lookup(KWTString(row.name), KWTString()), row.code);
  // Two aliases stand for the properties, which must outlast Terminate just as the types do.
  EXPECT_EQ(R::Lookup(KWTString("XVCurrentDiagram"), KWTString()), 1315);
  EXPECT_EQ(R::Lookup(KWTString("QuillonId"), KWTString()), 1053);
  EXPECT_EQ(procmeta::GetVersion(), 1.0);
}

}  // namespace
