#pragma once
// The tests' own meta-model, registered as a host registers its own: a
// model root, a container, an item, values of every kind the bridge reads
// (number, text, rectangle, logical font, single reference, reference
// list, origin id), and the concrete wrapper class of the tests. Shared by
// the tests and the benchmark; free of the test framework.
#include <cstdint>

#include "framework/coremeta/gv_object.h"
#include "framework/coremeta/gv_object_sem.h"
#include "framework/coremeta/gv_property_sem.h"
#include "framework/coremeta/zenthra.h"
#include "framework/proptypes/graphic_values.h"
#include "repository/repobridge/gv_base_object.h"

namespace bridge_test {

// Framework codes; the repository ids below are other numbers on purpose.
constexpr std::int16_t kModelType = 2001, kContainerType = 2002, kItemType = 2003;
constexpr std::int16_t kCount = 2101, kLabel = 2102, kTarget = 2103, kMembers = 2104,
                       kUnstored = 2105;
constexpr std::int16_t kName = 147, kQuillonId = 1053;

constexpr unsigned short kModelClass = 60, kContainerClass = 61, kItemClass = 62,
                         kStrangerClass = 70;
constexpr unsigned kCountId = 201, kLabelId = 202, kTargetId = 203, kMembersId = 204, kNameId = 205,
                   kQuillonIdId = 206, kOtherClientCountId = 301;

template <std::int16_t Code>
class TestObject : public GVObject {
 public:
  TestObject(std::int16_t type, GVFactorySignature& s, GVFactoryContext* c) : GVObject(type, s, c) {
    RegisterLevel(c);
  }
  TestObject(GVObject* owner, GVFactoryContext* c) : GVObject(Code, owner, c) { RegisterLevel(c); }

 protected:
  ~TestObject() override = default;

 private:
  static void RegisterLevel(GVFactoryContext* c) {
    GVObjectSemReg::Register(Code, c, nullptr, KWTTrue);
    RegisterNotificationObject(Code, c, KWTTrue);
    GVPropertySemanticRegistry::Register(Code, c, 0, nullptr, KWTTrue, KWTFalse);
  }
};

// The framework's start-up and the test meta-model; call after a reset.
inline void RegisterTestMetaModel() {
  using R = GVFactoryRegistry;
  Zenthra::Initialize();
  new GVObjectFactoryT<TestObject<kModelType>, GVObject>(kModelType, KWTString("TestModel"), 1, 0,
                                                         1, 0, KWTTrue, KWTFalse);
  new GVObjectFactoryT<TestObject<kContainerType>, GVObject>(
      kContainerType, KWTString("TestContainer"), 1, kModelType, 1, 0, KWTTrue, KWTFalse);
  new GVObjectFactoryT<TestObject<kItemType>, GVObject>(kItemType, KWTString("TestItem"), 1,
                                                        kContainerType, 1, 0, KWTTrue, KWTFalse);
  R::AddOwnerType(kContainerType, kContainerType);
  R::AddOwnerType(kItemType, kModelType);
  const KWTBoolean T = KWTTrue, F = KWTFalse;
  R::RegisterAliasProperty(kCount, KWTString("Count"), 87, T, F, F, F);
  R::RegisterAliasProperty(kLabel, KWTString("Label"), 91, T, F, F, F);
  R::RegisterAliasProperty(kTarget, KWTString("Target"), 89, T, F, F, F);
  R::RegisterAliasProperty(kMembers, KWTString("Members"), 90, T, F, F, F);
  R::RegisterAliasProperty(kUnstored, KWTString("Unstored"), 87, T, F, F, F);
  R::RegisterAliasProperty(kQuillonId, KWTString("QuillonId"), 93, T, F, F, F);
}

// The plain wrapper of the tests: the base object with the two operations
// its subclasses give.
class TestWrapper : public CGVBaseObject {
 public:
  TestWrapper(unsigned short classId, CQNObject* context, CQNFactoryContext* factoryContext)
      : CGVBaseObject(classId, context, factoryContext) {}
  int HasProperty(unsigned short) override { return 0; }
  CQNObject* Clone() override { return nullptr; }
  using CGVBaseObject::BuildZenthraObject;
  using CGVBaseObject::SetCoreObject;
};

}  // namespace bridge_test
