/*
 * Exercises the static registry that turns a type code into an item, an item size or a pool count,
 * and that keeps creation hooks. A test registers makers through R, asks for something by code,
 * and compares the answer with the messages collected in the fixture's shown vector. The registry
 * is static state, so the order of calls matters: some tests probe it before it exists, and
 * GetInstance or a first registration brings it into being.
 */
#include <functional>

#include "framework/coremeta/gv_factory_registry.h"
#include "framework/coremeta/gv_meta_info_entry.h"
#include "framework/coremeta/tests/coremeta_test_util.h"

namespace {

using coremeta_test::CoreMetaTest;
using coremeta_test::TestFactory;
using coremeta_test::TestItem;
using R = GVFactoryRegistry;

// Both answers differ from what the default context yields (semantics run, id 0), so a made item
// reveals which context its factory worked with.
class CountingContext : public GVFactoryContext {
 public:
  KWTBoolean SemanticsNeeded() const override { return KWTFalse; }
  std::int32_t RequestId() override { return 31; }
};

class NullHook : public GVCreationHook {
 public:
  void OnCreate(GVObject*) override {}
};

TEST_F(CoreMetaTest, CreateItemReportsTheNoFactoryMessageAndAnswersNullForEveryMissingMaker) {
  struct FailCase {
    const char* what;
    std::int16_t code;
    std::function<void()> setUp;
  };
  const FailCase cases[] = {
      {"no registry", 4711, [] {}},
      {"unregistered", 4711, [] { R::GetInstance(); }},
      {"abstract", 10, [] { R::RegisterAbstractObject(10, "Abstract", 0); }},
      {"factory answers null", -12,
       [] {
         // Code 12 comes first because the alias names it as its value type. The request for -12
         // ends at this factory, gets null, and the message still names -12, the code that was
         // asked for.
         R::RegisterConcreteProperty(12, "Nothing", new TestFactory(8, true), KWTTrue, KWTFalse,
                                     KWTFalse, KWTFalse);
         R::RegisterAliasProperty(-12, "User", 12, KWTTrue, KWTFalse, KWTFalse, KWTFalse);
       }},
  };
  for (const FailCase& c : cases) {
    SCOPED_TRACE(c.what);
    // gtest runs SetUp once per test, so each row clears the static state and repeats SetUp by
    // hand; otherwise makers and messages of one row would carry over into the next.
    pm::coremeta::ResetForTests();
    SetUp();
    shown.clear();
    c.setUp();
    EXPECT_EQ(R::CreateItem(c.code, nullptr, nullptr, nullptr), nullptr);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].interfaceId, 1);
    EXPECT_EQ(shown[0].number, 601);
    EXPECT_EQ(shown[0].texts, std::vector<std::string>{std::to_string(c.code)});
    EXPECT_EQ(shown[0].style, 16);
  }
}

TEST_F(CoreMetaTest, CreateItemOfAnAliasIsMadeByTheValueTypesFactoryUnderTheAliasCode) {
  auto* factory = new TestFactory(40);
  ASSERT_TRUE(
      R::RegisterConcreteProperty(91, "String", factory, KWTTrue, KWTFalse, KWTFalse, KWTFalse));
  ASSERT_TRUE(R::RegisterAliasProperty(147, "Name", 91, KWTTrue, KWTFalse, KWTFalse, KWTTrue));
  std::unique_ptr<GVItem> item(R::CreateItem(147, nullptr, nullptr, nullptr));
  ASSERT_NE(item, nullptr);
  // The item carries the alias code 147 although the factory was registered for 91. Both size
  // queries below end at that same factory and give its 40.
  EXPECT_EQ(item->GetType(), 147);
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(R::GetItemSize(147), 40u);
  EXPECT_EQ(R::GetItemSize(91), 40u);
}

TEST_F(CoreMetaTest, CreateItemWithoutAContextUsesADefaultOne) {
  auto* factory = new TestFactory;
  ASSERT_TRUE(R::RegisterConcreteObject(2, "Generic", 0, 0, factory, KWTFalse, KWTFalse));
  std::unique_ptr<GVItem> plain(R::CreateItem(2, nullptr, nullptr, nullptr));
  ASSERT_NE(plain, nullptr);
  // The caller passed null, so this pointer shows that the registry supplies a context of its own
  // before it calls the factory.
  EXPECT_NE(factory->lastContext, nullptr);
  auto* made = static_cast<TestItem*>(plain.get());
  EXPECT_TRUE(made->semanticsRun);
  EXPECT_EQ(made->requestedId, 0);
  CountingContext context;
  std::unique_ptr<GVItem> given(R::CreateItem(2, nullptr, &context, nullptr));
  ASSERT_NE(given, nullptr);
  // Comparing addresses proves that the caller's context itself reaches the factory, not a copy of
  // it.
  EXPECT_EQ(factory->lastContext, &context);
  EXPECT_FALSE(static_cast<TestItem*>(given.get())->semanticsRun);
  EXPECT_EQ(static_cast<TestItem*>(given.get())->requestedId, 31);
}

TEST_F(CoreMetaTest, ItemSizeOfAnUnknownCodeShowsTheUnknownTypeMessage) {
  // With the registry in place, the size query fails on the code 333 and not on a missing
  // registry.
  R::GetInstance();
  EXPECT_EQ(R::GetItemSize(333), 0u);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].number, 602);
  EXPECT_EQ(shown[0].texts, std::vector<std::string>{"333"});
  EXPECT_EQ(shown[0].style, 16);
}

TEST_F(CoreMetaTest, PoolCountsAddUpFromOneAndNoPoolIsEverMade) {
  EXPECT_EQ(R::GetPool(92), 0u);  // no registry yet
  // A record starts at 1 and registrations add to it: 1 + 10 + 10 = 21. Merely asking for the pool
  // of 93 enters that code with the starting 1, and the pooled factory below reaches 1 + 10 = 11.
  EXPECT_TRUE(R::RegisterInitialPoolCount(92, 10));
  EXPECT_TRUE(R::RegisterInitialPoolCount(92, 10));
  GVPoolRecord record;
  ASSERT_TRUE(R::c_pxImplementation->m_xPools.find(92, record));
  EXPECT_EQ(record.m_nInitialCount, 21u);
  EXPECT_EQ(R::GetPool(92), 0u);
  EXPECT_EQ(R::GetPool(93), 0u);
  ASSERT_TRUE(R::c_pxImplementation->m_xPools.find(93, record));
  EXPECT_EQ(record.m_nInitialCount, 1u);
  // A pooled factory announces its count when it is made.
  struct Pooled : GVPoolFactory {
    Pooled() : GVPoolFactory(64, 10) {}
    GVItem* Create(std::int16_t, GVObject*, GVFactoryContext*) override { return nullptr; }
    unsigned GetItemSize(std::int16_t) override { return 64; }
  } pooled;
  EXPECT_EQ(pooled.GetPool(), 0u);
  ASSERT_TRUE(R::c_pxImplementation->m_xPools.find(64, record));
  EXPECT_EQ(record.m_nInitialCount, 11u);
}

TEST_F(CoreMetaTest, CreationHooksRegisterOnceAndRemoveOnlyWhenRegistered) {
  NullHook hook, other;
  EXPECT_FALSE(R::HookCreateItem(hook, KWTTrue));  // no registry
  R::GetInstance();
  EXPECT_TRUE(R::HookCreateItem(hook, KWTTrue));
  EXPECT_FALSE(R::HookCreateItem(hook, KWTTrue));
  // The second argument picks removal here, and a hook that was not registered is refused even
  // while another one is.
  EXPECT_FALSE(R::HookCreateItem(other, KWTFalse));
  EXPECT_TRUE(R::HookCreateItem(hook, KWTFalse));
  EXPECT_FALSE(R::HookCreateItem(hook, KWTFalse));
}

TEST_F(CoreMetaTest, ContextKeepsAncestorTypesAndFlagsUntilReset) {
  GVFactoryContext context;
  context.SetAncestorType(GVFactoryContext::notification, 27);
  context.SetFlag(GVFactoryContext::flag3, KWTTrue);
  GVFactoryContext copy(context);
  EXPECT_EQ(copy.GetAncestorType(GVFactoryContext::notification), 27);
  EXPECT_EQ(copy.GetAncestorType(GVFactoryContext::object_semantics), 0);
  EXPECT_TRUE(copy.GetFlag(GVFactoryContext::flag3));
  EXPECT_FALSE(copy.GetFlag(GVFactoryContext::flag2));
  // Resetting the copy must leave the source alone, which the last check confirms: the two
  // contexts share no storage for their flags.
  copy.Reset();
  EXPECT_EQ(copy.GetAncestorType(GVFactoryContext::notification), 0);
  EXPECT_FALSE(copy.GetFlag(GVFactoryContext::flag3));
  EXPECT_TRUE(context.GetFlag(GVFactoryContext::flag3));
}

}  // namespace
