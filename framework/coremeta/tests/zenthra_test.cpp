// The framework start-up: built-in object types, value types, aliases,
// usages and converters; Initialize once per process, Terminate clears
// what it deleted.
#include "framework/coremeta/zenthra.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/coremeta/gv_converter.h"
#include "framework/coremeta/gv_factory_registry.h"
#include "framework/coremeta/gv_meta_info.h"
#include "framework/coremeta/gv_name_space.h"
#include "framework/coremeta/gv_object_sem.h"
#include "framework/coremeta/tests/coremeta_test_util.h"

namespace coremeta_test {
namespace {

using R = GVFactoryRegistry;

// Copies the framework's vector into a standard one, which the expectations can compare and print.
std::vector<std::int16_t> Codes(const KWTOrderedVectorT<std::int16_t>& v) {
  std::vector<std::int16_t> out;
  for (std::size_t i = 0; i < v.entries(); ++i) out.push_back(v[i]);
  return out;
}

// Starts from 0, so a lookup that writes nothing answers no flags.
unsigned long FlagsOf(std::int16_t type) {
  unsigned long flags = 0;
  R::GetFlags(type, flags);
  return flags;
}

class ZenthraTest : public CoreMetaTest {
 protected:
  // The base set-up runs first. Initialize then does its work only if the process-wide initialised
  // flag is clear.
  void SetUp() override {
    CoreMetaTest::SetUp();
    Zenthra::Initialize();
  }
};

// The four types name supertype 1 before 1 itself is registered. The test looks at the link from
// both ends: GetSupertype from each type, and GetSubtypes from the root.
TEST_F(ZenthraTest, ObjectTypesHangBelowTheAbstractRootRegisteredAfterThem) {
  for (std::int16_t type : {301, 302, 2, 27}) {
    SCOPED_TRACE(type);
    EXPECT_EQ(R::GetSupertype(type), 1);
    EXPECT_NE(FlagsOf(type) & 0x200, 0u) << "concrete";
  }
  EXPECT_NE(FlagsOf(1) & 0x100, 0u) << "abstract";
  EXPECT_EQ(R::Lookup(1, KWTString("")), KWTString("AbstractObject"));
  // GetSubtypes fills a vector passed to it, so the lambda wraps the call into an expression that
  // Codes can take.
  std::vector<std::int16_t> subtypes = Codes([] {
    KWTOrderedVectorT<std::int16_t> v;
    R::GetSubtypes(1, v);
    return v;
  }());
  for (std::int16_t type : {301, 302, 2, 27})
    EXPECT_NE(std::find(subtypes.begin(), subtypes.end(), type), subtypes.end()) << type;
}

TEST_F(ZenthraTest, ValueTypesAndAliasesCarryTheirNamesValueTypesAndFlagWords) {
  struct Case {
    std::int16_t code;
    const char* name;
    std::int16_t valueType;  // the code itself for a value type
  };
  const Case cases[] = {
      {1036, "Double", 1036},        {85, "Float", 85},
      {86, "FloatList", 86},         {87, "Integer", 87},
      {88, "IntegerList", 88},       {89, "Reference", 89},
      {90, "ReferenceList", 90},     {91, "String", 91},
      {92, "StringList", 92},        {93, "OriginId", 93},
      {248, "TargetReference", 248}, {583, "AncestorNameSpace", 89},
      {582, "CloneId", 87},          {132, "Id", 87},
      {133, "IdSpace", 89},          {147, "Name", 91},
      {307, "NameSpaces", 90},       {152, "Parent", 89},
      {306, "StringInfoCount", 87},  {303, "StringInfoList", 90},
      {305, "StringInfoObject", 89}, {1165, "TypeCode", 87},
      {304, "ValidTypeList", 88},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(R::Lookup(c.code, KWTString("")), KWTString(c.name));
    // Translate leads an alias to its value type and leaves a value type as it is: 132 becomes 87,
    // and 87 stays 87.
    EXPECT_EQ(R::Translate(c.code, KWTTrue), c.valueType);
  }
  // Whole flag words are compared, so a change to any registration argument that reaches the word
  // shows here. 1 carries the abstract bit 0x100, 2 and 27 the concrete bit 0x200. The aliases 132
  // and 147 are registered with different options and so get different words.
  const std::pair<std::int16_t, unsigned long> words[] = {
      {1, 0x1125}, {2, 0x1215}, {27, 0x2215}, {91, 0x1226}, {132, 0x1416}, {147, 0x5426}};
  for (const auto& [code, word] : words) EXPECT_EQ(FlagsOf(code), word) << code;
}

TEST_F(ZenthraTest, UsagesFollowTheTableOrderAndMetaFlagsSelectTheObjectTypes) {
  // The order is that of the usage table, not ascending: 301 lists 304 before 303. Nor do the
  // usages of supertype 1 appear under 301 and 302 in this query.
  const std::pair<std::int16_t, std::vector<std::int16_t>> usages[] = {
      {1, {1165, 132}}, {301, {304, 303, 307, 583}}, {302, {305, 306}}};
  for (const auto& [type, expected] : usages) {
    KWTOrderedVectorT<std::int16_t> out;
    ASSERT_EQ(R::GetPropertyUsages(type, out, 0x10, nullptr), KWTTrue);
    EXPECT_EQ(Codes(out), expected) << type;
  }
  KWTOrderedVectorT<std::int16_t> types;
  // 5 is the value start-up passes to SetFlags for its object types. The answer comes in ascending
  // order, although 301 is registered first, and the abstract root is not in it.
  ASSERT_EQ(GVMetaInfo::GetObjectTypes(5, 0, types), KWTTrue);
  EXPECT_EQ(Codes(types), (std::vector<std::int16_t>{2, 27, 301, 302}));
}

TEST_F(ZenthraTest, ConvertersWriteNamesAndIntegersAsText) {
  EXPECT_NE(GVPropertyConverterRegistry::GetConverter(91, 91), nullptr);
  // 147 has no converter of its own; its value type 91 supplies the one found.
  EXPECT_NE(GVPropertyConverterRegistry::GetConverter(147, 91), nullptr) << "through the alias";
  EXPECT_NE(GVPropertyConverterRegistry::GetConverter(87, 91), nullptr);
  EXPECT_NE(GVPropertyConverterRegistry::GetConverter(92, 91), nullptr);
}

TEST_F(ZenthraTest, SecondInitializeRegistersNothingTwice) {
  KWTOrderedVectorT<std::int16_t> before, after, usages;
  R::GetObjectTypes(before, 0xFFFF);
  // The fixture has already initialised, so this call must return at the flag. The type list stays
  // the same, and 301 keeps its four usages.
  Zenthra::Initialize();
  R::GetObjectTypes(after, 0xFFFF);
  EXPECT_EQ(Codes(after), Codes(before));
  R::GetPropertyUsages(301, usages, 0x10, nullptr);
  EXPECT_EQ(usages.entries(), 4u);
}

TEST_F(ZenthraTest, TerminateLeavesNoDeletedRegistryBehindAndInitializeStaysDone) {
  EXPECT_DOUBLE_EQ(Zenthra::GetVersion(), 1.0);
  // After this call the singleton pointers must be null, since the calls below still go through
  // the registries' static functions.
  Zenthra::Terminate();
  EXPECT_EQ(GVObjectSemReg::GetInstance(), nullptr);
  EXPECT_EQ(GVFactoryRegistry::c_pxSingleton, nullptr);
  // Later calls meet empty registries, not the deleted ones.
  EXPECT_EQ(R::Lookup(301, KWTString("")), KWTString(""));
  EXPECT_EQ(GVPropertyConverterRegistry::GetConverter(91, 91), nullptr);
  // The initialised flag outlives Terminate, so this call returns at once and the factory registry
  // is not made again.
  Zenthra::Initialize();
  EXPECT_EQ(GVFactoryRegistry::c_pxSingleton, nullptr) << "Initialize after Terminate does nothing";
  // A second Terminate must get through although the registries are already gone.
  Zenthra::Terminate();
  EXPECT_EQ(GVObjectSemReg::GetInstance(), nullptr);
  EXPECT_DOUBLE_EQ(Zenthra::GetVersion(), 1.0);
}

}  // namespace
}  // namespace coremeta_test
