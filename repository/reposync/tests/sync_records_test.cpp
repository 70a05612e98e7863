// The synchronizer's object records: origin texts and new origin ids, the
// text rule, the name and definition properties of each side, and the
// carrying and assigning of property values.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "framework/procmeta/procmeta_tables.h"
#include "repository/reposync/sync_records.h"

namespace {

using namespace pm::reposync;

// Each of the 20 bytes becomes two hex digits, high half first, so the text has 40 characters
// whatever the values.
TEST(SyncRecords, OriginTextsAreFortyUpperCaseDigitsAndZerosCountAsNone) {
  BYTE id[20];
  std::memset(id, 0xAB, sizeof id);
  std::string pairs;
  for (int i = 0; i < 20; ++i) pairs += "AB";
  EXPECT_EQ(OriginText(id), pairs);
  EXPECT_FALSE(IsNoOriginText(pairs.c_str()));
  std::memset(id, 0, sizeof id);
  EXPECT_EQ(OriginText(id), std::string(40, '0'));
  EXPECT_TRUE(IsNoOriginText(OriginText(id).c_str()));
  // Bytes below 0x10 keep their leading zero: 0xF0, 0x0F gives "F00F", and each zero byte gives
  // "00".
  const BYTE mixed[20] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF, 0xF0, 0x0F,
                          0,    0,    0,    0,    0,    0,    0,    0,    0xFF, 0x10};
  EXPECT_EQ(OriginText(mixed), "0123456789ABCDEFF00F0000000000000000FF10");
  // An empty text and a null pointer count as no origin, just like forty zeros.
  for (const char* none : {"", static_cast<const char*>(nullptr)})
    EXPECT_TRUE(IsNoOriginText(none));
  // One nonzero digit, even the last, is enough to make the text an origin.
  EXPECT_FALSE(IsNoOriginText("0000000000000000000000000000000000000001"));
}

TEST(SyncRecords, NewOriginIdsAreAGuidFollowedBy0000FFFF) {
  BYTE a[20] = {}, b[20] = {};
  ASSERT_TRUE(NewOriginId(a));
  ASSERT_TRUE(NewOriginId(b));
  // The last four bytes are fixed, so they are the same in both ids.
  for (const BYTE* id : {a, b}) {
    EXPECT_EQ(id[16], 0x00);
    EXPECT_EQ(id[17], 0x00);
    EXPECT_EQ(id[18], 0xFF);
    EXPECT_EQ(id[19], 0xFF);
  }
  // Only the first 16 bytes can differ between ids, so the comparison leaves out the fixed tail.
  EXPECT_NE(std::memcmp(a, b, 16), 0) << "two GUIDs";
  // The FFFF tail alone keeps a new id from reading as forty zeros.
  EXPECT_FALSE(IsNoOriginText(OriginText(a).c_str()));
}

// Null and empty are the same text, while letter case and a trailing blank make a difference.
TEST(SyncRecords, TheTextRule) {
  struct Case {
    const char* a;
    const char* b;
    bool equal;
  } cases[] = {
      {nullptr, nullptr, true},  {nullptr, "", true},        {"", "", true},
      {"", "x", false},          {nullptr, "x", false},      {"Order", "Order", true},
      {"Order", "order", false}, {"Order ", "Order", false},
  };
  for (const Case& c : cases) {
    // A std::string must not be built from a null pointer, so the trace shows a placeholder
    // instead.
    SCOPED_TRACE(std::string(c.a ? c.a : "<none>") + "/" + (c.b ? c.b : "<none>"));
    EXPECT_EQ(SyncTextsEqual(c.a, c.b), c.equal);
    EXPECT_EQ(SyncTextsEqual(c.b, c.a), c.equal) << "symmetric";
  }
}

TEST(SyncRecords, NameAndDefinitionGoToEachSidesProperties) {
  SyncerRecord process(SyncSide::kProcess);
  process.SetName(std::string("Order"), true);
  process.SetDefinition(std::nullopt, true);
  // The blanks go to the definition field only: the property list still holds just the name.
  EXPECT_EQ(process.definition, "  ") << "an absent definition is two blanks";
  ASSERT_EQ(process.properties.size(), 1u);
  EXPECT_EQ(process.properties[0].propertyId, 147);
  EXPECT_TRUE(process.properties[0].loaded);
  // The second argument decides the mark on the property: true gives loaded, false gives changed.
  process.SetDefinition(std::string("d"), false);
  ASSERT_NE(process.FindValue(838), nullptr);
  EXPECT_TRUE(process.FindValue(838)->changed);

  SyncerRecord data(SyncSide::kData);
  data.SetName(std::nullopt, true);
  data.SetDefinition(std::nullopt, true);
  // On the data side an absent text leaves the field unset and adds no property, unlike the two
  // blanks above.
  EXPECT_FALSE(data.name);
  EXPECT_FALSE(data.definition);
  EXPECT_TRUE(data.properties.empty());
  data.SetName(std::string("Order"), true);
  data.SetDefinition(std::string("d"), true);
  // The data side files name and definition under 1 and 3, where the process side uses 147 and
  // 838.
  EXPECT_NE(data.FindValue(1), nullptr);
  EXPECT_NE(data.FindValue(3), nullptr);
}

TEST(SyncRecords, CarryingUsesTheCounterpartIdOnlyAndNeverTwice) {
  SyncerRecord data(SyncSide::kData), process(SyncSide::kProcess);
  data.AddInteger(2, 1);
  data.AddInteger(130, 5);
  data.AddLoadedText(3, std::string("def"));
  // Three values are offered and two arrive: 2 becomes 859 and 3 becomes 838, while 130 has no
  // counterpart and is dropped.
  for (const SyncerPropertyValue& v : data.properties) v.CarryTo(process);
  ASSERT_EQ(process.properties.size(), 2u);
  const SyncerPropertyValue* type = process.FindValue(859);
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->integer, 1);
  // A carried value is marked as changed on the receiving record, not as loaded.
  EXPECT_TRUE(type->changed);
  EXPECT_FALSE(type->loaded);
  EXPECT_NE(process.FindValue(838), nullptr);
  EXPECT_EQ(process.FindValue(130), nullptr);
  // A second carry finds the value there already.
  data.properties[0].integer = 7;
  data.properties[0].CarryTo(process);
  EXPECT_EQ(process.properties.size(), 2u);
  // The 7 is discarded: a value already present wins over a later carry.
  EXPECT_EQ(process.FindValue(859)->integer, 1);
  // The mapping also runs from process to data; 0 means that a property has no counterpart.
  EXPECT_EQ(CounterpartProperty(147), 1);
  EXPECT_EQ(CounterpartProperty(686), 0);
}

TEST(SyncRecords, AssigningChangesOnlyWhatDiffersByKindAndTextRule) {
  SyncerPropertyValue text, target;
  text.kind = target.kind = SyncerPropertyValue::kText;
  text.text = "Order";
  EXPECT_TRUE(text.AssignTo(target)) << "an absent target text always changes";
  // The first call copied the text, so the same call now finds nothing to change and returns
  // false.
  EXPECT_FALSE(text.AssignTo(target));
  target.text = "order";
  EXPECT_TRUE(text.AssignTo(target));
  EXPECT_EQ(target.text, "Order");
  SyncerPropertyValue number, other;
  number.kind = other.kind = SyncerPropertyValue::kInteger;
  number.integer = 3;
  EXPECT_TRUE(number.AssignTo(other));
  EXPECT_FALSE(number.AssignTo(other));
  other.kind = SyncerPropertyValue::kReference;
  EXPECT_FALSE(number.AssignTo(other)) << "kinds differ";
  SyncerPropertyValue none, none2;
  EXPECT_FALSE(none.AssignTo(none2));
}

TEST(SyncRecords, TheProcessPropertyIdsAreThoseTheProcessModellerDeclares) {
  // "Name" is the framework's own property; the others are aliases of the
  // process meta-model, declared to the repository under their codes.
  for (const ProcessProperty& p : kProcessProperties) {
    SCOPED_TRACE(p.name);
    if (std::string(p.name) == "Name") {
      EXPECT_EQ(p.id, ZQProperty::kName);
      continue;
    }
    // Stays 0 when no alias has this name, so a missing declaration shows up as a mismatch.
    long declared = 0;
    for (std::size_t i = 0; i < pm::pmeta::kAliasPropertyCount; ++i)
      if (std::string(pm::pmeta::kAliasProperties[i].name) == p.name)
        declared = pm::pmeta::kAliasProperties[i].code;
    EXPECT_EQ(declared, p.id);
  }
  // The entity and the attribute carry Name and the definition.
  for (const char* type : {"XVTevroEntity", "XVTevroAttribute"}) {
    SCOPED_TRACE(type);
    std::int16_t code = 0;
    for (std::size_t i = 0; i < pm::pmeta::kConcreteTypeCount; ++i)
      if (std::string(pm::pmeta::kConcreteTypes[i].name) == type)
        code = pm::pmeta::kConcreteTypes[i].code;
    // Code 0 also ends the usage table, so an unknown type has to stop the test before the walk.
    ASSERT_NE(code, 0);
    bool name = false, definition = false;
    // Each record is a type code, a count and that many pairs: a count of 3 takes 2 + 2 * 3 = 8
    // entries, which is the step to the next record.
    for (const std::int16_t* u = pm::pmeta::kPropertyUsages; u[0] != 0; u += 2 + 2 * u[1]) {
      if (u[0] != code) continue;
      for (int k = 0; k < u[1]; ++k) {
        // The property id is the first entry of each pair, at offsets 2, 4, 6 and so on; the
        // second entry is not read. The flags accumulate, so a type may have more than one record.
        name = name || u[2 + 2 * k] == ZQProperty::kName;
        definition = definition || u[2 + 2 * k] == ZQProperty::kDefinitionString;
      }
    }
    EXPECT_TRUE(name);
    EXPECT_TRUE(definition);
  }
}

}  // namespace
