#pragma once
// The framework's value classes under their codes (those of the framework's
// own tests, the graphic types, and lists of the value types that no
// meta-model holds), with recording property semantics on the test object
// type and a recording subscriber.
#include <memory>
#include <string>
#include <vector>

#include "framework/coremeta/tests/gv_value_fixture.h"
#include "framework/proptypes/graphic_values.h"
#include "framework/proptypes/log_palette.h"
#include "framework/proptypes/proptypes_app.h"

namespace bridge_values_test {

using namespace coremeta_test;  // NOLINT: the fixture's codes and helpers

constexpr std::int16_t kDoubleList = 1100, kRectList = 1101, kFontList = 1102, kPalette = 1103,
                       kTextA = 1104, kTextB = 1105;

class BridgeValueTest : public ValueTest {
 protected:
  void SetUp() override {
    ValueTest::SetUp();
    CproptypesApp::RegisterTypes();
    new GVPropertyFactoryT<GVVPropertyT<double>>(kDoubleList, "DoubleList", KWTTrue, KWTFalse, 1);
    new GVPropertyFactoryT<GVVPropertyT<RECT>>(kRectList, "RectList", KWTTrue, KWTFalse, 1);
    new GVPropertyFactoryT<GVVPropertyT<LOGFONT>>(kFontList, "FontList", KWTTrue, KWTFalse, 1);
    new GVPropertyFactoryT<GVSPropertyT<CGVLogPalette>>(kPalette, "Palette", KWTTrue, KWTFalse, 1);
    R::RegisterAliasProperty(kTextA, "TextA", kString, KWTTrue, KWTFalse, KWTFalse, KWTFalse);
    R::RegisterAliasProperty(kTextB, "TextB", kString, KWTTrue, KWTFalse, KWTFalse, KWTFalse);
  }
  void TearDown() override {
    for (auto& [object, subscriber] : subscribed)
      object->RemoveSubscriber(subscriber.get(), 0xFFFF);
    subscribed.clear();
    ValueTest::TearDown();
  }

  // Records PreEdit and PostEdit of the property type on T1 objects.
  void WatchEdits(std::int16_t propertyType) {
    sems.push_back(std::make_unique<RecordingPropertySem>(log, std::to_string(propertyType), 3));
    GVPropertySemanticRegistry::Register(kT1, nullptr, propertyType, sems.back().get(), KWTFalse,
                                         KWTFalse);
  }
  // A subscriber of the object's value-change events.
  RecordingSubscriber& Subscribe(GVObject* object) {
    subscribed.emplace_back(object, std::make_unique<RecordingSubscriber>());
    object->AddSubscriber(subscribed.back().second.get(), 0xFFFF);
    return *subscribed.back().second;
  }

  template <class T>
  static KWTBoolean SetSingle(GVObject* o, std::int16_t type, const T& value) {
    GVSPropertyRawAccessorT<T> a(value);
    return o->SetProperty(type, a, 2);
  }
  template <class T>
  static T GetSingle(GVObject* o, std::int16_t type) {
    GVSPropertyRawAccessorT<T> a;
    o->GetProperty(type, a);
    return a.GetValue();
  }
  template <class T>
  static std::vector<T> GetList(GVObject* o, std::int16_t type) {
    std::vector<T> out;
    auto* p =
        dynamic_cast<GVVPropertyT<T>*>(const_cast<GVProperty*>(o->FindProperty(type, KWTTrue)));
    if (p != nullptr)
      for (const T& v : p->GetValueList().items()) out.push_back(v);
    return out;
  }

  Recorder log;
  std::vector<std::unique_ptr<RecordingPropertySem>> sems;
  std::vector<std::pair<GVObject*, std::unique_ptr<RecordingSubscriber>>> subscribed;
};

}  // namespace bridge_values_test
