#pragma once
// The bridge's test meta-model with the further value types the saving and
// restoring cases need, mapped wrappers with origin ids of their own, and
// property handles made directly.
#include <memory>
#include <string>
#include <vector>

#include "framework/coremeta/tests/gv_object_fixture.h"
#include "framework/proptypes/log_palette.h"
#include "repository/repobridge/bridge_property.h"
#include "repository/repobridge/tests/bridge_fixture.h"
#include "repository/repobridge/tests/recording_writer.h"

namespace bridge_values_test {

using namespace bridge_test;  // NOLINT: the meta-model's codes and helpers
using coremeta_test::Recorder;
using coremeta_test::RecordingPropertySem;
using coremeta_test::RecordingSubscriber;

// Framework value types registered by the framework's start-up.
constexpr std::int16_t kFloatType = 85, kFloatListType = 86, kIntegerType = 87,
                       kIntegerListType = 88, kRefType = 89, kRefListType = 90, kStringType = 91,
                       kStringListType = 92, kOriginIdType = 93, kDoubleType = 1036;
// Lists no meta-model holds.
constexpr std::int16_t kDoubleListType = 1100, kRectListType = 1101, kFontListType = 1102;

// A property handle made as the base object and the iterator make them.
class TestHandle : public CGVProperty {
 public:
  TestHandle(CGVBaseObject* owner, std::int16_t code, CGVClassFactory* factory)
      : CGVProperty(owner, code, factory) {}
};

class ValueTypesTest : public BridgeTest {
 protected:
  void SetUp() override {
    BridgeTest::SetUp();
    // The factory owns a class only by its name in the repository.
    StartRepository();
    new GVPropertyFactoryT<GVVPropertyT<double>>(kDoubleListType, "DoubleList", KWTTrue, KWTFalse,
                                                 1);
    new GVPropertyFactoryT<GVVPropertyT<RECT>>(kRectListType, "RectList", KWTTrue, KWTFalse, 1);
    new GVPropertyFactoryT<GVVPropertyT<LOGFONT>>(kFontListType, "FontList", KWTTrue, KWTFalse, 1);
  }

  // A wrapper in the factory's map whose origin id starts with the byte.
  TestWrapper* Mapped(GVObject* object, BYTE originByte) {
    BYTE bytes[PtUCId::kByteSize] = {};
    bytes[0] = originByte;
    GVSPropertyRawAccessorT<PtUCObjectId> id{PtUCObjectId(PtUCId::FromBytes(bytes))};
    object->SetProperty(kQuillonId, id, 2);
    return WrapAndMap(object);
  }
  template <class T>
  static void Single(GVObject* o, std::int16_t type, const T& value) {
    GVSPropertyRawAccessorT<T> a(value);
    ASSERT_EQ(o->SetProperty(type, a, 2), KWTTrue);
  }
  template <class T>
  static void List(GVObject* o, std::int16_t type, const std::vector<T>& values) {
    KWTSList<T> list;
    for (const T& v : values) list.append(v);
    GVVPropertyRawAccessorT<T> a(list);
    ASSERT_EQ(o->SetProperty(type, a, 2), KWTTrue);
  }
  // The property's flag word becomes exactly these bits.
  static void Flags(GVObject* o, std::int16_t type, std::uint16_t flags) {
    GVProperty* p = const_cast<GVProperty*>(o->FindProperty(type, KWTTrue));
    ASSERT_NE(p, nullptr);
    std::unique_ptr<GVPropertyAccessor> a(p->CreateRawAccessor());
    a->SetFlags(flags);
    a->SetPropertyValue(p, o, GVPropertyAccessor::kOwnFlags);
    ASSERT_EQ(p->GetFlags(), flags);
  }
  // The reference list becomes exactly these targets.
  static void Refs(GVObject* o, std::int16_t type, std::vector<GVObject*> targets) {
    KWTSList<GVObject*> list;
    for (GVObject* t : targets) list.append(t);
    GVVRefRawAccessor a(&list);
    ASSERT_EQ(o->SetProperty(type, a, GVPropertyAccessor::kReplace), KWTTrue);
  }
  static std::vector<GVObject*> Targets(GVObject* o, std::int16_t type) {
    std::vector<GVObject*> out;
    auto* p = dynamic_cast<GVVRef*>(const_cast<GVProperty*>(o->FindProperty(type, KWTTrue)));
    if (p != nullptr)
      for (GVObject* t : p->GetValueList().items()) out.push_back(t);
    return out;
  }
  static GVObject* Target(GVObject* o, std::int16_t type) {
    GVSRefRawAccessor a;
    return o->GetProperty(type, a) == KWTTrue ? a.GetValue() : nullptr;
  }
};

}  // namespace bridge_values_test
