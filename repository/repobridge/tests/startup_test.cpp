// Start-up and product registration of the bridge.
#include <gtest/gtest.h>

#include "repository/repobridge/tests/bridge_fixture.h"
#include "repository/repodialogs/qn_update_callback.h"
#include "repository/repomodels/flat_functions/flat_functions.h"

namespace bridge_test {
namespace {

TVRURC OtherCallback(DWORD, void*, void*, void*, void*, void*, const char*, int, WORD, int, int,
                     void (*)(void*, void*, void*, void*, void*), void*) {
  return 0;
}

using StartUpTest = BridgeTest;

TEST_F(StartUpTest, InitializeTwiceKeepsOneFactoryAndInstallsTheCallbackOnce) {
  repobridge::Initialize();
  CGVClassFactory* factory = CGVClassFactory::GetInstance();
  EXPECT_EQ(CQNObject::GetCurrentClassFactory(), factory);
  EXPECT_EQ(factory->GetUpdateCallback(), &QNCllbckUpdateCallback);
  EXPECT_EQ(repobridge::m_bInitialized, KWTTrue);
  // A second start changes nothing, the callback included.
  factory->SetUpdateCallback(&OtherCallback);
  repobridge::Initialize();
  EXPECT_EQ(CGVClassFactory::GetInstance(), factory);
  EXPECT_EQ(CQNObject::GetCurrentClassFactory(), factory);
  EXPECT_EQ(factory->GetUpdateCallback(), &OtherCallback);
}

TEST_F(StartUpTest, TerminateWithoutInitializeKeepsTheProductIdentity) {
  repobridge::RegisterProduct("Maker", "Modeller", "4.0", "Store");
  repobridge::Terminate();
  ASSERT_NE(MILProductIdent::GetProductIdent(), nullptr);
  EXPECT_STREQ(MILProductIdent::GetProductIdent()->GetCompanyName().data(), "Maker");
}

TEST_F(StartUpTest, TheFirstProductHoldsUntilTerminate) {
  repobridge::Initialize();
  repobridge::RegisterProduct("Maker", "Modeller", "4.0", "Store");
  repobridge::RegisterProduct("Other", "Tool", "5.0", "Files");
  const MILProductIdent* first = MILProductIdent::GetProductIdent();
  ASSERT_NE(first, nullptr);
  EXPECT_STREQ(first->GetCompanyName().data(), "Maker");
  EXPECT_STREQ(first->GetProductName().data(), "Modeller");
  EXPECT_STREQ(first->GetVersionName().data(), "4.0");
  EXPECT_STREQ(first->GetFileFormatVersion().data(), "Store");
  repobridge::Terminate();
  EXPECT_EQ(MILProductIdent::GetProductIdent(), nullptr);
  repobridge::RegisterProduct("Other", "Tool", "5.0", "Files");
  ASSERT_NE(MILProductIdent::GetProductIdent(), nullptr);
  EXPECT_STREQ(MILProductIdent::GetProductIdent()->GetCompanyName().data(), "Other");
}

// The mended fault: the layer kept a pointer to the destroyed singleton.
TEST_F(StartUpTest, TerminateLeavesTheLayerWithoutFactorySoItsCallsFail) {
  repobridge::Initialize();
  CGVClassFactory::GetInstance()->SetPersistenceUnitName("Model");
  EXPECT_STREQ(QNGetCurrentPersistenceUnitName(), "Model");
  repobridge::Terminate();
  EXPECT_EQ(repobridge::m_bInitialized, KWTFalse);
  EXPECT_EQ(CGVClassFactory::Existing(), nullptr);
  EXPECT_EQ(CQNObject::GetCurrentClassFactory(), nullptr);
  EXPECT_STREQ(QNGetCurrentPersistenceUnitName(), "");
  EXPECT_EQ(QNOwnsClass(kItemClass), 0);
  // A new start has a fresh factory without the old registrations.
  repobridge::Initialize();
  EXPECT_STREQ(CGVClassFactory::GetInstance()->GetPersistenceUnitName(), "");
  EXPECT_EQ(CQNObject::GetCurrentClassFactory(), CGVClassFactory::GetInstance());
}

TEST_F(StartUpTest, TerminateLeavesAnotherInstalledFactoryAlone) {
  repobridge::Initialize();
  CQNClassFactory other;
  CQNObject::SetCurrentClassFactory(&other);
  repobridge::Terminate();
  EXPECT_EQ(CQNObject::GetCurrentClassFactory(), &other);
  CQNObject::SetCurrentClassFactory(nullptr);
}

TEST_F(StartUpTest, ValueGettersAnswerFalseAndLeaveTheOutArgument) {
  EXPECT_DOUBLE_EQ(repobridge::GetVersion(), 1.0);
  GVObject* item = Make(kItemType);
  ASSERT_NE(item, nullptr);
  long number = 77;
  RECT rect{1, 2, 3, 4};
  struct Case {
    const char* what;
    const GVObject* object;
    std::int16_t code;
  } cases[] = {{"null object", nullptr, kCount}, {"missing code", item, kCount}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(repobridge::GetLongProperty(c.object, c.code, number), KWTFalse);
    EXPECT_EQ(repobridge::GetRectProperty(c.object, ZQProperty::kRect, rect), KWTFalse);
    EXPECT_EQ(number, 77);
    EXPECT_EQ(rect.left, 1);
    EXPECT_EQ(rect.bottom, 4);
  }
  SetLong(item, kCount, 12);
  GVSPropertyAccessorT<RECT> bounds(RECT{10, 20, 30, 40});
  ASSERT_EQ(item->SetProperty(ZQProperty::kRect, bounds, 1), KWTTrue);
  EXPECT_EQ(repobridge::GetLongProperty(item, kCount, number), KWTTrue);
  EXPECT_EQ(number, 12);
  EXPECT_EQ(repobridge::GetRectProperty(item, ZQProperty::kRect, rect), KWTTrue);
  EXPECT_EQ(rect.left, 10);
  EXPECT_EQ(rect.top, 20);
  EXPECT_EQ(rect.right, 30);
  EXPECT_EQ(rect.bottom, 40);
}

TEST_F(StartUpTest, AnUnknownTargetIdGivesNoDescription) {
  EXPECT_EQ(repobridge::GetTargetFromId("NoSuchTarget"), nullptr);
}

}  // namespace
}  // namespace bridge_test
