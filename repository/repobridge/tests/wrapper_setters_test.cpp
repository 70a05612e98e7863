// The wrapper's physical-property setters with the bridge's own visitors,
// its property records and iterator, and cloning.
#include <gtest/gtest.h>

#include <memory>

#include "repository/repobridge/tests/value_types_fixture.h"

namespace bridge_values_test {
namespace {

class WrapperTest : public ValueTypesTest {
 protected:
  void SetUp() override {
    ValueTypesTest::SetUp();
    if (IsSkipped()) return;
    bridge_test::ScriptedBridgeClasses states;
    states.onRestoreState = [this](CQNObject*) { return state; };
    bridge_test::ScriptBridgeClasses(states);
  }
  int state = CGVBaseObject::kNotRestoring;
};

TEST_F(WrapperTest, SettersSetFlagsNumbersTextsAndReferences) {
  GVObject* item = Make(kItemType);
  GVObject* target = Make(kItemType);
  TestWrapper* w = Mapped(item, 1);
  TestWrapper* wt = Mapped(target, 2);
  Recorder edits;
  RecordingPropertySem sem(edits, "edit", 3);
  GVPropertySemanticRegistry::Register(kItemType, nullptr, kCount, &sem, KWTFalse, KWTFalse);
  GVPropertySemanticRegistry::Register(kItemType, nullptr, kLabel, &sem, KWTFalse, KWTFalse);

  state = CGVBaseObject::kRestoringProperties;
  EXPECT_EQ(w->SetPhysicalProp(kCountId, DWORD{0x12345}, 0, 0), 0);
  EXPECT_EQ(item->FindProperty(kCount, KWTTrue)->GetFlags(), 0x2345);
  EXPECT_EQ(w->SetPhysicalProp(kCountId, DWORD{0xFFFFFFFF}, 1, 0), 0);
  long count = 0;
  EXPECT_EQ(w->GetLongPropertyValue(kCount, count), KWTTrue);
  EXPECT_EQ(count, -1) << "a stored number is signed 32 bits";
  EXPECT_EQ(w->SetPhysicalProp(kLabelId, "restored", 1, 0), 0);
  EXPECT_EQ(w->SetPhysicalProp(kTargetId, wt, 1, 0, 0), 0);
  EXPECT_TRUE(edits.log.empty());
  EXPECT_EQ(Text(item, kLabel), "restored");
  EXPECT_EQ(Target(item, kTarget), target);

  state = CGVBaseObject::kNotRestoring;
  EXPECT_EQ(w->SetPhysicalProp(kCountId, DWORD{6}, 1, 0), 0);
  EXPECT_EQ(w->SetPhysicalProp(kLabelId, "edited", 0, 0), 0);
  EXPECT_EQ(edits.log.size(), 4u);  // PreEdit and PostEdit of each
  EXPECT_EQ(Text(item, kLabel), "edited");
  // A number for a text property creates nothing new and changes nothing.
  EXPECT_EQ(w->SetPhysicalProp(kLabelId, DWORD{7}, 1, 0), 0);
  EXPECT_EQ(Text(item, kLabel), "edited");
  // No framework property of the id, or no framework object: 2.
  EXPECT_EQ(w->SetPhysicalProp(999u, DWORD{1}, 1, 0), 2);
  EXPECT_EQ(Wrap(nullptr)->SetPhysicalProp(kCountId, DWORD{1}, 1, 0), 2);
}

TEST_F(WrapperTest, RecordsOfTheLayerAreBridgeHandles) {
  GVObject* item = Make(kItemType);
  TestWrapper* w = Mapped(item, 1);
  SetLong(item, kCount, 3);
  std::unique_ptr<CQNPhysicalProperty> byId(w->FindProperty(kCountId));
  auto* handle = dynamic_cast<CGVProperty*>(byId.get());
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(handle->GetPropId(), kCountId);
  EXPECT_EQ(handle->GetQNPropertyId(), kCountId);
  // The layer reads the id through its own record type.
  CQNPhysicalProperty* asLayer = byId.get();
  EXPECT_EQ(asLayer->GetPropId(), kCountId);
  EXPECT_EQ(asLayer->GetValueCount(), 0u);
  RecordingPropUpdate update;
  EXPECT_EQ(asLayer->Save(&update), 0);
  EXPECT_EQ(update.saved.size(), 2u);
  std::unique_ptr<CQNPhysPropIter> iter(w->GetPropertyIterator());
  ASSERT_NE(dynamic_cast<CGVPropIter*>(iter.get()), nullptr);
  ASSERT_TRUE(iter->Advance());
  std::unique_ptr<CQNProperty> first(iter->GetValue());
  EXPECT_NE(dynamic_cast<CGVProperty*>(first.get()), nullptr);
  KWTBoolean owned = KWTFalse;
  std::unique_ptr<GVSubjectListIter> subjects(w->GetSubjectIterator(owned));
  EXPECT_EQ(owned, KWTTrue);
  EXPECT_NE(dynamic_cast<CGVSubjectListIter*>(subjects.get()), nullptr);
}

TEST_F(WrapperTest, CloneInTwoStepsEqualsCloneInOne) {
  CGVClassFactory* f = CGVClassFactory::GetInstance();
  GVObject* item = Make(kItemType);
  CGVFactoryContext context;
  context.SetObject(item);
  CQNObject* made = f->CreateObject(static_cast<SHORT>(kItemClass), nullptr, &context);
  auto* original = dynamic_cast<CGVObject*>(made);
  ASSERT_NE(original, nullptr);
  EXPECT_EQ(f->FindWrapperFor(item), original);
  EXPECT_EQ(original->HasProperty(kQuillonId), 1);
  EXPECT_EQ(original->HasProperty(kCount), 0);

  CQNObject* once = original->Clone();
  auto* first = dynamic_cast<CGVObject*>(once);
  ASSERT_NE(first, nullptr);
  CQNObject* twice = original->Clone1();
  auto* second = dynamic_cast<CGVObject*>(twice);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->GetCoreObject(), nullptr);
  second->Clone2();
  for (CGVObject* clone : {first, second}) {
    ASSERT_NE(clone->GetCoreObject(), nullptr);
    EXPECT_NE(clone->GetCoreObject(), item);
    EXPECT_EQ(clone->GetCoreObject()->GetType(), kItemType);
    EXPECT_EQ(clone->GetClass(), original->GetClass());
    EXPECT_EQ(f->FindWrapperFor(clone->GetCoreObject()), clone);
  }
  // The wrappers take their framework objects with them.
  std::erase(roots, item);
  for (CQNObject* o : {made, once, twice}) {
    o->DestroyClientObject();
    for (int uses = 0; uses < 4 && o->Drop() > 0; ++uses) {
    }
  }
}

}  // namespace
}  // namespace bridge_values_test
