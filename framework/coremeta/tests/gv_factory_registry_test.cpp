/*
 * Drives the type registry, a set of static functions over shared state, through registration,
 * ownership, property usage, naming, aliasing and flag queries. Types are known by 16-bit codes,
 * and a relation may name a code that is registered only later. Several tests register the same
 * codes, 91 for instance, and a code registers once, so they depend on CoreMetaTest to start them
 * with an empty registry. Of keeps the order of a result, so the expected lists also fix the order
 * in which the registry answers.
 */
#include "framework/coremeta/gv_factory_registry.h"

#include <vector>

#include "framework/coremeta/gv_meta_info_entry.h"
#include "framework/coremeta/tests/coremeta_test_util.h"

namespace {

using coremeta_test::CoreMetaTest;
using coremeta_test::TestFactory;
using Codes = KWTOrderedVectorT<std::int16_t>;
using R = GVFactoryRegistry;

std::vector<std::int16_t> Of(const Codes& codes) {
  std::vector<std::int16_t> out;
  for (std::size_t i = 0; i < codes.entries(); ++i) out.push_back(codes[i]);
  return out;
}

KWTBoolean Concrete(std::int16_t code, const char* name, std::int16_t super, std::int16_t owner,
                    KWTBoolean first = KWTFalse, KWTBoolean second = KWTFalse) {
  return R::RegisterConcreteObject(code, name, super, owner, new TestFactory, first, second);
}

TEST_F(CoreMetaTest, SubtypeRegisteredBeforeItsSupertypeIsFoundBothWays) {
  // Code 10 names 20 as its supertype while 20 is still unknown. The link has to be kept and
  // joined when 20 arrives, or GetSubtypes(20) would come back empty.
  ASSERT_TRUE(R::RegisterAbstractObject(10, "Ten", 20));
  ASSERT_TRUE(R::RegisterAbstractObject(20, "Twenty", 0));
  Codes subtypes;
  ASSERT_TRUE(R::GetSubtypes(20, subtypes));
  EXPECT_EQ(Of(subtypes), std::vector<std::int16_t>{10});
  EXPECT_EQ(R::GetSupertype(10), 20);
  EXPECT_FALSE(R::RegisterAbstractObject(20, "Again", 0));  // a code registers once
}

TEST_F(CoreMetaTest, OwnerTypesKeepTheirOrderAndTheLastIsTheOwnerType) {
  ASSERT_TRUE(R::RegisterAbstractObject(1, "Root", 0));
  ASSERT_TRUE(Concrete(5, "SubOfRoot", 1, 0));
  ASSERT_TRUE(Concrete(30, "Thing", 1, 7));  // owner 7 not registered yet
  // Owners are appended: 7 from the registration, then 1, so the list is {7, 1} and GetOwnerType
  // gives 1.
  ASSERT_TRUE(R::AddOwnerType(30, 1));
  Codes owners;
  ASSERT_TRUE(R::GetOwnerTypes(30, owners));
  EXPECT_EQ(Of(owners), (std::vector<std::int16_t>{7, 1}));
  EXPECT_EQ(R::GetOwnerType(30), 1);
  EXPECT_TRUE(R::IsValidOwner(30, 1));
  EXPECT_FALSE(R::IsValidOwner(30, 5));  // exact codes only, no supertype test
  EXPECT_FALSE(R::AddOwnerType(1, 30));  // only concrete types take owners
  // The ownee recorded while 7 was missing reaches it when it registers.
  ASSERT_TRUE(Concrete(7, "Owner", 1, 0));
  Codes ownees;
  ASSERT_TRUE(R::GetOwneeTypes(7, ownees));
  EXPECT_EQ(Of(ownees), std::vector<std::int16_t>{30});
}

TEST_F(CoreMetaTest, PropertyUsagesKeepTheFirstClipReferenceAndReplaceOnlyTheRegistryOne) {
  ASSERT_TRUE(R::RegisterAbstractObject(1, "Root", 0));
  ASSERT_TRUE(Concrete(40, "Box", 1, 0));
  ASSERT_TRUE(R::RegisterConcreteProperty(91, "String", new TestFactory, KWTTrue, KWTFalse,
                                          KWTFalse, KWTFalse));
  ASSERT_TRUE(R::RegisterConcreteProperty(87, "Integer", new TestFactory, KWTTrue, KWTFalse,
                                          KWTFalse, KWTFalse));
  // 0x2000 is the clip flag that SetClipFlag may replace. The second usage with 5 is accepted but
  // changes nothing, the call with 3 replaces 0x2000, and the call with 4 fails because 3 now
  // stands there.
  ASSERT_TRUE(R::AddPropertyUsage(40, 91, 0x2000));
  ASSERT_TRUE(R::AddPropertyUsage(40, 91, 5));
  EXPECT_EQ(R::GetClipFlag(40, 91), 0x2000);
  EXPECT_TRUE(R::SetClipFlag(40, 91, 3));
  EXPECT_FALSE(R::SetClipFlag(40, 91, 4));
  EXPECT_EQ(R::GetClipFlag(40, 91), 3);
  // Usages of the supertype answer for its subtypes; nothing declared is 0x1000.
  ASSERT_TRUE(R::AddPropertyUsage(1, 87, 9));
  EXPECT_EQ(R::GetClipFlag(40, 87), 9);
  EXPECT_EQ(R::GetClipFlag(1, 91), 0x1000);
  // An unregistered object code gets the same 0x1000 as a known one without the usage, so this
  // answer can't tell whether a type exists.
  EXPECT_EQ(R::GetClipFlag(999, 91), 0x1000);
  EXPECT_FALSE(R::AddPropertyUsage(40, 999, 0));
  Codes usages;
  // 91 comes from type 40 itself and 87 from its supertype 1; own usages stand before inherited
  // ones.
  ASSERT_TRUE(R::GetPropertyUsages(40, usages, 0x10 | 0x800, nullptr));
  EXPECT_EQ(Of(usages), (std::vector<std::int16_t>{91, 87}));
  Codes users;
  ASSERT_TRUE(R::GetUsingObjectTypes(91, users, nullptr));
  EXPECT_EQ(Of(users), std::vector<std::int16_t>{40});
}

TEST_F(CoreMetaTest, NamesLiveInDomainsAndFallBackToLogical) {
  ASSERT_TRUE(Concrete(50, "Activity", 0, 0));
  ASSERT_TRUE(Concrete(51, "Arrow", 0, 0));
  EXPECT_TRUE(R::AddName(50, "Act", "Short"));
  EXPECT_TRUE(R::AddName(51, "Pfeil", "German"));
  GVMetaInfoI* impl = R::c_pxImplementation;
  EXPECT_EQ(impl->Domain("Short", false)->m_nCode, 1);
  EXPECT_EQ(impl->Domain("German", false)->m_nCode, 2);

  struct NameCase {
    const char* name;
    const char* domain;
    std::int16_t code;
  };
  const NameCase names[] = {
      {"Act", "Short", 50},  {"Arrow", "Short", 51},  // Short lacks it: Logical answers
      {"Act", "Missing", 0}, {"Activity", "", 50},   {"Act", "", 0}, {"Nothing", "Short", 0},
  };
  for (const NameCase& c : names) {
    SCOPED_TRACE(std::string(c.name) + " in " + c.domain);
    EXPECT_EQ(R::Lookup(KWTString(c.name), KWTString(c.domain)), c.code);
  }
  EXPECT_EQ(R::Lookup(50, "Short"), KWTString("Act"));
  EXPECT_EQ(R::Lookup(51, "Short"), KWTString("Arrow"));  // no Short name: its default one
  // A domain that doesn't exist has no fallback: 51 has the default name Arrow, yet the result is
  // null.
  EXPECT_TRUE(R::Lookup(51, "Missing").IsNull());
  EXPECT_TRUE(R::Lookup(77, "").IsNull());

  // A code has one name per domain. A different second name is refused and must leave no trace in
  // either direction, neither under code 50 nor under the word Other.
  EXPECT_FALSE(R::AddName(50, "Other", "Short"));
  EXPECT_TRUE(R::AddName(50, "Act", "Short"));  // the same name again
  EXPECT_EQ(R::Lookup(50, "Short"), KWTString("Act"));
  EXPECT_EQ(R::Lookup(KWTString("Other"), KWTString("Short")), 0);

  // The call fails since 77 is not registered, but the domain Late is created all the same and
  // takes number 3, after Short and German. A failed AddName can therefore still use up a domain
  // number.
  EXPECT_FALSE(R::AddName(77, "Ghost", "Late"));
  EXPECT_TRUE(R::ContainsNomenclature("Late"));
  EXPECT_EQ(impl->Domain("Late", false)->m_nCode, 3);
  EXPECT_FALSE(R::AddName(-3, "Neg", "Short"));
  KWTString definition;
  EXPECT_TRUE(R::SetDefinition(50, "A step of the process"));
  EXPECT_TRUE(R::GetDefinition(50, definition));
  EXPECT_EQ(definition, KWTString("A step of the process"));
  EXPECT_FALSE(R::SetDefinition(77, "none"));
  EXPECT_FALSE(R::GetDefinition(77, definition));
  EXPECT_FALSE(R::AddName(50, "", "Short"));
}

TEST_F(CoreMetaTest, TranslateAnswersTheAliasedCodeOrTheCodeOnlyWhenKept) {
  ASSERT_TRUE(R::RegisterAliasProperty(147, "Name", 91, KWTTrue, KWTFalse, KWTFalse, KWTTrue));
  ASSERT_TRUE(Concrete(2, "Generic", 0, 0));
  ASSERT_TRUE(R::RegisterAliasObject(600, "Alias", 0, 2, KWTFalse, KWTFalse));
  EXPECT_EQ(R::Translate(147, KWTFalse), 91);
  EXPECT_EQ(R::Translate(600, KWTFalse), 2);
  // 2 is registered but is no alias, and 99 is not registered at all; both give 0 unless the
  // second argument asks to keep the code. With it, 99 comes back although the registry doesn't
  // know it.
  EXPECT_EQ(R::Translate(2, KWTFalse), 0);
  EXPECT_EQ(R::Translate(2, KWTTrue), 2);
  EXPECT_EQ(R::Translate(99, KWTFalse), 0);
  EXPECT_EQ(R::Translate(99, KWTTrue), 99);
}

// The start-up's own registrations of these types and the words they give.
TEST_F(CoreMetaTest, RegistrationsGiveTheFlagWordsOfTheirKindAndFlags) {
  ASSERT_TRUE(Concrete(2, "GenericObject", 1, 0, KWTFalse, KWTFalse));
  ASSERT_TRUE(Concrete(27, "AddInHook", 1, 0, KWTFalse, KWTTrue));
  ASSERT_TRUE(R::RegisterAbstractObject(1, "AbstractObject", 0));
  ASSERT_TRUE(R::RegisterConcreteProperty(91, "String", new TestFactory, KWTTrue, KWTFalse,
                                          KWTFalse, KWTFalse));
  ASSERT_TRUE(R::RegisterAliasProperty(132, "Id", 87, KWTFalse, KWTFalse, KWTFalse, KWTFalse));
  ASSERT_TRUE(R::RegisterAliasProperty(147, "Name", 91, KWTTrue, KWTFalse, KWTFalse, KWTTrue));
  // Bits move with the arguments: the second flag alone separates 2 from 27, turning 0x1000 into
  // 0x2000. Between the aliases 132 and 147, the first flag turns 0x10 into 0x20 and the last adds
  // 0x4000. Abstract, concrete and alias show as 0x100, 0x200 and 0x400; objects carry 0x1 and
  // properties 0x2.
  const std::pair<std::int16_t, unsigned long> words[] = {
      {1, 0x1125}, {2, 0x1215}, {27, 0x2215}, {91, 0x1226}, {132, 0x1416}, {147, 0x5426}};
  for (auto [code, word] : words) {
    SCOPED_TRACE(code);
    unsigned long flags = 0;
    ASSERT_TRUE(R::GetFlags(code, flags));
    EXPECT_EQ(flags, word);
  }
  unsigned long flags = 0;
  EXPECT_FALSE(R::GetFlags(99, flags));
  Codes subtypes;
  ASSERT_TRUE(R::GetSubtypes(1, subtypes));
  EXPECT_EQ(Of(subtypes), (std::vector<std::int16_t>{2, 27}));
}

TEST_F(CoreMetaTest, ObjectTypeQueriesNeedEveryGroupAndNeverListAliasObjects) {
  ASSERT_TRUE(R::RegisterAbstractObject(1, "AbstractObject", 0));
  ASSERT_TRUE(Concrete(2, "GenericObject", 1, 0, KWTFalse, KWTFalse));
  ASSERT_TRUE(Concrete(27, "AddInHook", 1, 0, KWTFalse, KWTTrue));
  ASSERT_TRUE(R::RegisterAliasObject(600, "Alias", 0, 2, KWTTrue, KWTTrue));
  ASSERT_TRUE(R::RegisterConcreteProperty(91, "String", new TestFactory, KWTTrue, KWTFalse,
                                          KWTFalse, KWTFalse));
  struct MaskCase {
    unsigned long mask;
    std::vector<std::int16_t> codes;
  };
  // A type is listed when the mask covers its bit in every group. Type 2 has the word 0x1215,
  // which lies inside 0x363D, while type 1 has 0x1125 and drops out because the mask lacks 0x100.
  // Clearing 0x2000 removes 27 (0x2215), and a mask that lacks a whole group matches nothing.
  const MaskCase cases[] = {
      {0x363D, {2, 27}},             // the repository bridge's question
      {0xFFFF, {1, 2, 27, 91}},      // with 0x2 let through the property passes; the alias never
      {0x373D & ~0x2000UL, {1, 2}},  // second flag false only
      {0x3631, {}},                  // no origin group
      {0x360D, {}},                  // no first-flag group
      {0x303D, {}},                  // no form group
      {0x063D, {}},                  // no second-flag group
  };
  for (const MaskCase& c : cases) {
    SCOPED_TRACE(c.mask);
    Codes out;
    R::GetObjectTypes(out, c.mask);
    EXPECT_EQ(Of(out), c.codes);
  }
  Codes properties;
  // 0x363E has bit 0x2 in place of 0x1, so the property 91, with the word 0x1226, fits and the
  // objects don't.
  R::GetPropertyTypes(properties, 0x363E, nullptr);
  EXPECT_EQ(Of(properties), std::vector<std::int16_t>{91});
}

TEST_F(CoreMetaTest, WantPreFetchOnlyEverSetsItsBit) {
  ASSERT_TRUE(R::RegisterConcreteProperty(91, "String", new TestFactory, KWTTrue, KWTFalse,
                                          KWTFalse, KWTFalse));
  ASSERT_TRUE(R::SetWantPreFetch(91, KWTFalse));
  unsigned long flags = 0;
  ASSERT_TRUE(R::GetFlags(91, flags));
  EXPECT_EQ(flags, 0x1226UL | 0x8000);
  ASSERT_TRUE(R::RegisterAbstractObject(1, "AbstractObject", 0));
  EXPECT_FALSE(R::SetWantPreFetch(1, KWTTrue));
  EXPECT_FALSE(R::SetWantPreFetch(5, KWTTrue));
}

TEST_F(CoreMetaTest, RefusedRegistrationsLeaveTheRegistryUnchanged) {
  auto* factory = new TestFactory;
  // Lives on the stack, so a refused registration must neither keep nor delete the factory it was
  // given; the caller still owns it.
  TestFactory refused;  // never taken by the registry
  EXPECT_FALSE(R::RegisterConcreteObject(3, "NoFactory", 0, 0, nullptr, KWTFalse, KWTFalse));
  EXPECT_FALSE(R::RegisterAbstractObject(0, "Zero", 0));
  EXPECT_FALSE(R::RegisterAbstractObject(4, "", 0));
  EXPECT_FALSE(R::RegisterAliasObject(5, "A", 0, 0, KWTFalse, KWTFalse));
  EXPECT_FALSE(R::RegisterAliasProperty(6, "A", 0, KWTFalse, KWTFalse, KWTFalse, KWTFalse));
  ASSERT_TRUE(
      R::RegisterConcreteProperty(91, "String", factory, KWTTrue, KWTFalse, KWTFalse, KWTFalse));
  EXPECT_FALSE(
      R::RegisterConcreteProperty(92, "", &refused, KWTTrue, KWTFalse, KWTFalse, KWTFalse));
  // Each refused code must still be unknown, since a half-made entry would block a later
  // registration of that code.
  for (std::int16_t code : {3, 4, 5, 6, 92}) EXPECT_FALSE(R::IsRegistered(code, nullptr));
  EXPECT_TRUE(R::IsRegistered(91, nullptr));
  EXPECT_TRUE(R::IsRegistered(KWTString("String"), nullptr));
  EXPECT_FALSE(R::IsRegistered(KWTString("Logical"), nullptr));
}

}  // namespace
