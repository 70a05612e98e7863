/*
 * Checks that the metadata registry answers from exactly what was registered in it: object kinds,
 * their properties, and which properties each kind uses. Three constant tables serve both as the
 * registration input and as the expected answers, so an edit to a row changes both sides of a
 * comparison. The queries are static and read one shared instance, which is why the fixture resets
 * it before and after each test. Tests that need the whole set call RegisterAll first; the others
 * work on an absent or nearly empty registry.
 */
#include "base/metaregistry/metadata.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/module.h"
#include "platform/core/resources.h"

namespace {

using MT = XVMetaTypes::MetaType;
using DT = XVDataTypes::DataType;

// The names are string resource ids and do not follow the type number: type 6 uses 16008 while
// type 7 uses 16006.
struct ObjectRow {
  int type;
  UINT name;
  int udp, exportable;
};
struct PropertyRow {
  int type;
  UINT name;
  int data_type;
  UINT data_type_name;
  int exportable, must, delim, sort;
};

// The main program's start-up registration.
const ObjectRow kObjects[] = {
    {0, 16000, 0, 0},  {1, 16001, 1, 1},  {2, 16002, 1, 1},  {3, 16003, 0, 1},  {4, 16004, 1, 1},
    {5, 16005, 1, 1},  {6, 16008, 1, 1},  {7, 16006, 1, 1},  {8, 16007, 0, 1},  {9, 16009, 0, 1},
    {10, 16010, 0, 1}, {11, 16011, 0, 1}, {12, 16120, 0, 1}, {13, 16130, 0, 1},
};
// Type 42 is left out on purpose for the lookup tests, which expect a null name for it. Adding a
// row with that number would break them.
const PropertyRow kProperties[] = {
    {20, 16101, 1, 16401, 1, 1, 0, 1},  {21, 16101, 1, 16401, 1, 1, 0, 1},
    {22, 16101, 10, 16401, 1, 1, 0, 1}, {23, 16102, 1, 16401, 1, 0, 0, 0},
    {24, 16103, 1, 16401, 1, 0, 0, 1},  {25, 16104, 1, 16401, 1, 0, 0, 0},
    {26, 16105, 1, 16401, 1, 0, 0, 0},  {27, 16106, 1, 16401, 1, 0, 0, 0},
    {28, 16107, 1, 16401, 1, 0, 0, 0},  {29, 16108, 1, 16401, 1, 0, 0, 0},
    {30, 16109, 6, 16402, 1, 0, 0, 1},  {31, 16110, 1, 16401, 1, 0, 0, 0},
    {32, 16111, 5, 16405, 1, 1, 0, 1},  {33, 16112, 7, 16406, 1, 0, 0, 0},
    {34, 16113, 3, 16407, 1, 0, 0, 2},  {35, 16114, 8, 16408, 1, 0, 0, 0},
    {36, 16115, 3, 16407, 1, 0, 0, 2},  {37, 16116, 3, 16407, 1, 0, 0, 2},
    {38, 16117, 3, 16407, 1, 0, 0, 2},  {39, 16118, 2, 16403, 1, 0, 0, 0},
    {40, 16119, 9, 16413, 1, 1, 0, 1},  {41, 16121, 3, 16407, 0, 0, 0, 0},
    {43, 16122, 1, 16401, 1, 0, 0, 0},  {44, 16123, 1, 16401, 0, 0, 0, 0},
    {45, 16124, 1, 16401, 0, 0, 0, 0},  {46, 14305, 1, 16401, 1, 0, 1, 0},
    {47, 14306, 1, 16401, 1, 0, 0, 0},  {48, 14307, 1, 16401, 1, 0, 1, 0},
    {49, 16120, 0, 16400, 1, 0, 1, 0},  {50, 16129, 0, 16400, 1, 0, 1, 0},
    {51, 16131, 1, 16401, 1, 0, 0, 0},  {52, 16132, 1, 16401, 1, 0, 1, 0},
    {53, 16133, 1, 16401, 1, 1, 0, 1},  {54, 16101, 1, 16401, 1, 1, 0, 1},
};
// The order inside each list counts, because the results are compared element by element. Kind 2
// has 30 and 31 before 26, so an answer sorted by type would fail.
const std::vector<std::pair<int, std::vector<int>>> kUses = {
    {1, {21, 23, 24, 25, 26, 27, 28, 29, 30, 31}},
    {2, {20, 23, 24, 30, 31, 26, 27, 28, 29}},
    {7, {22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 36}},
    {5, {22, 23, 24, 25, 26, 27, 28, 29, 30, 31}},
    {6, {22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 37}},
    {4, {21, 23, 24, 25, 26, 27, 28, 29, 30, 31, 33, 38}},
    {8, {20, 23}},
    {3, {20, 23, 32, 47, 46, 48}},
    {9, {54, 23, 39}},
    {10, {53, 23, 39, 40}},
    {11, {20, 23, 49, 41, 43, 44}},
    {12, {20, 23, 41, 43, 44}},
    {13, {20, 23, 52}},
};

class MetaDataTest : public ::testing::Test {
 protected:
  // The resource module is taken in the initializer list, so it is held before the registry is
  // reset and before any name is registered.
  MetaDataTest() : resources_(pm::platform::GetOrCreateModule("metaregistry_testres")) {
    pm::metaregistry::ResetMetaRegistry();
  }
  // This body runs before resources_ is destroyed, so the registry is emptied while the resources
  // are still held.
  ~MetaDataTest() override { pm::metaregistry::ResetMetaRegistry(); }

  // ASSERT_EQ needs a function returning void and leaves only this function: after a failed
  // registration the calling test still goes on to its own checks.
  static void RegisterAll() {
    CXVMetaData::Initialize();
    CXVMetaData* m = CXVMetaData::GetInstance();
    for (const auto& o : kObjects) {
      ASSERT_EQ(m->RegisterMetaObject(MT(o.type), o.name, o.udp, o.exportable), 1);
    }
    for (const auto& p : kProperties) {
      ASSERT_EQ(m->RegisterMetaProperty(MT(p.type), p.name, DT(p.data_type), p.data_type_name,
                                        p.exportable, p.must, static_cast<BYTE>(p.delim),
                                        static_cast<BYTE>(p.sort)),
                1);
    }
    for (const auto& [kind, props] : kUses) {
      for (int p : props) ASSERT_EQ(m->RegisterMetaPropertyUse(MT(kind), MT(p)), 1);
    }
  }

  pm::platform::ScopedResourceHandle resources_;
};

TEST_F(MetaDataTest, WithoutRegistryEveryQueryIsEmpty) {
  std::vector<const char*> names;
  std::vector<CXVMetaProperty> props;
  EXPECT_EQ(CXVMetaData::HasUDP(XVMetaTypes::Activity), 0);
  EXPECT_EQ(CXVMetaData::IsExportable(XVMetaTypes::Activity), 0);
  EXPECT_EQ(CXVMetaData::GetItemName(XVMetaTypes::Activity), nullptr);
  EXPECT_EQ(CXVMetaData::GetObjectList(names), 0);
  // Without a registry the result is 0. With one, a kind that has no properties gives 1 and an
  // empty list, so the return value tells the two apart.
  EXPECT_EQ(CXVMetaData::GetPropsForObject(XVMetaTypes::Activity, props), 0);
  CXVMetaData::Initialize();
  EXPECT_EQ(CXVMetaData::GetObjectList(names), 0);  // nothing registered
  CXVMetaData::Terminate();
  CXVMetaData::Terminate();  // twice is harmless
  EXPECT_EQ(CXVMetaData::m_pxInstance, nullptr);
}

TEST_F(MetaDataTest, KindsAnswerTheirNamesAndFlags) {
  RegisterAll();
  for (const auto& o : kObjects) {
    SCOPED_TRACE(o.type);
    EXPECT_EQ(CXVMetaData::HasUDP(MT(o.type)), o.udp);
    EXPECT_EQ(CXVMetaData::IsExportable(MT(o.type)), o.exportable);
  }
  EXPECT_STREQ(CXVMetaData::GetItemName(XVMetaTypes::ExternalReference), "External Reference");
  EXPECT_STREQ(CXVMetaData::GetItemName(MT(30)), "Status");
  EXPECT_EQ(CXVMetaData::HasUDP(MT(30)), 0);  // a property, not an object kind
  EXPECT_EQ(CXVMetaData::GetItemName(MT(42)), nullptr);
  EXPECT_EQ(CXVMetaData::GetItemName(MT(1000)), nullptr);
  EXPECT_EQ(CXVMetaData::HasUDP(MT(-1)), 0);

  std::vector<const char*> names;
  EXPECT_EQ(CXVMetaData::GetObjectList(names), 1);
  // Only the object kinds are listed, not the properties registered beside them. The kinds run
  // from 0 to 13 without a gap, so here an index equals the type, and names[7] belongs to type 7.
  ASSERT_EQ(names.size(), 14u);
  EXPECT_STREQ(names[7], "Data Store");
  std::vector<CXVMetaObject> objects;
  EXPECT_EQ(CXVMetaData::GetObjectList(objects), 1);
  ASSERT_EQ(objects.size(), 14u);
  EXPECT_EQ(objects[13].GetMetaType(), XVMetaTypes::Resource);
  EXPECT_EQ(objects[2].TakesUDP(), 1);
}

TEST_F(MetaDataTest, PropertiesOfEachKindInRegistrationOrder) {
  RegisterAll();
  for (const auto& [kind, expected] : kUses) {
    SCOPED_TRACE(kind);
    std::vector<CXVMetaProperty> props;
    EXPECT_EQ(CXVMetaData::GetPropsForObject(MT(kind), props), 1);
    std::vector<int> types;
    for (const auto& p : props) types.push_back(p.GetMetaType());
    EXPECT_EQ(types, expected);
  }
  std::vector<CXVMetaProperty> props;
  // The six entries are types 20, 23, 32, 47, 46 and 48, so props[2] is type 32 and props[4] is
  // type 46, whose row sets delim.
  CXVMetaData::GetPropsForObject(XVMetaTypes::UDP, props);
  ASSERT_EQ(props.size(), 6u);
  EXPECT_STREQ(props[2].GetName(), "UDP Datatype");
  EXPECT_STREQ(props[2].GetDataType(), "UDP Typelist");
  EXPECT_EQ(props[2].MustExport(), 1);
  EXPECT_EQ(props[2].SortAs(), 1);
  EXPECT_STREQ(props[4].GetName(), "Value");
  EXPECT_EQ(props[4].IsDelimited(), 1);

  props.clear();
  CXVMetaData::GetPropsForObject(XVMetaTypes::DataStore, props);
  EXPECT_STREQ(props[0].GetDataType(), "LPString");  // type 10 is named LPString
  EXPECT_EQ(props[0].GetDataTypeValue(), XVDataTypes::NamedLPString);
  // The last property listed for this kind is type 36, whose row has sort 2.
  EXPECT_EQ(props.back().SortAs(), 2);
  EXPECT_FALSE(props[0] == props[1]);  // 10 LPString against 1 LPString
  // Types 23 and 24 count as equal although their names and sort values differ; both have data
  // type 1. Equality therefore does not identify a property.
  EXPECT_TRUE(props[1] == props[2]);

  std::vector<CXVMetaProperty> none;
  EXPECT_EQ(CXVMetaData::GetPropsForObject(XVMetaTypes::Undefined, none), 1);
  EXPECT_TRUE(none.empty());
}

TEST_F(MetaDataTest, RegistrationLeavesGapsEmptyAndTerminateEmptiesIt) {
  CXVMetaData* m = CXVMetaData::GetInstance();
  ASSERT_EQ(m->RegisterMetaObject(MT(0), 16000, 0, 0), 1);
  ASSERT_EQ(m->RegisterMetaObject(MT(1), 16001, 1, 1), 1);
  ASSERT_EQ(m->RegisterMetaProperty(MT(20), 16101, DT(1), 16401, 1, 1, 0, 1), 1);
  // Type 5 lies between the registered types 1 and 20, so registering a high number must not make
  // the skipped ones look present.
  EXPECT_EQ(CXVMetaData::GetItemName(MT(5)), nullptr);
  EXPECT_STREQ(CXVMetaData::GetItemName(MT(20)), "Name");
  ASSERT_EQ(m->RegisterMetaObject(MT(2), 99999, 0, 0), 1);  // a missing string: empty name
  EXPECT_STREQ(CXVMetaData::GetItemName(MT(2)), "");
  EXPECT_EQ(m->RegisterMetaObject(MT(-3), 16000, 0, 0), 0);
  CXVMetaData::Terminate();
  // GetInstance must give a usable registry again after Terminate, without a call to Initialize.
  // The use is accepted although neither type 1 nor type 20 has been registered since, and the
  // next check shows that it does not bring the old name back. The pointer m is from before
  // Terminate and must not be used here.
  EXPECT_EQ(CXVMetaData::GetInstance()->RegisterMetaPropertyUse(MT(1), MT(20)), 1);
  EXPECT_EQ(CXVMetaData::GetItemName(MT(1)), nullptr);
}

}  // namespace
