#pragma once
// Object types of the tests' own on top of the framework's start-up: a
// persistence unit (the unit type 530), parts that live under units and
// parts, and other parts that live under units only, each a plain object
// class. Shared by the persistence and
// clipboard tests, their fuzz targets and benchmarks; free of the test
// framework.
#include <cstdint>

#include "framework/coremeta/gv_live_instances.h"
#include "framework/coremeta/gv_object.h"
#include "framework/coremeta/gv_persistence.h"
#include "framework/coremeta/zenthra.h"

namespace coremeta_test {

constexpr std::int16_t kUnitType = pm::coremeta::kPersistenceUnitType;
constexpr std::int16_t kPartType = 1010;
constexpr std::int16_t kOtherPartType = 1011;

template <std::int16_t Code>
class PlainObject : public GVObject {
 public:
  PlainObject(std::int16_t type, GVFactorySignature& s, GVFactoryContext* c)
      : GVObject(type, s, c) {
    RegisterLevel(c);
  }
  PlainObject(GVObject* owner, GVFactoryContext* c) : GVObject(Code, owner, c) { RegisterLevel(c); }

 protected:
  ~PlainObject() override = default;

 private:
  static void RegisterLevel(GVFactoryContext* c) {
    GVObjectSemReg::Register(Code, c, nullptr, KWTTrue);
    RegisterNotificationObject(Code, c, KWTTrue);
    GVPropertySemanticRegistry::Register(Code, c, 0, nullptr, KWTTrue, KWTFalse);
  }
};

// The framework's start-up and the three types: units own parts and other
// parts, parts own parts. Call after a reset.
inline void RegisterUnitTypes() {
  Zenthra::Initialize();
  using R = GVFactoryRegistry;
  new GVObjectFactoryT<PlainObject<kUnitType>, GVObject>(kUnitType, KWTString("TestUnit"), 1, 0, 1,
                                                         0, KWTTrue, KWTFalse);
  new GVObjectFactoryT<PlainObject<kPartType>, GVObject>(kPartType, KWTString("Part"), 1, kUnitType,
                                                         1, 0, KWTTrue, KWTFalse);
  new GVObjectFactoryT<PlainObject<kOtherPartType>, GVObject>(
      kOtherPartType, KWTString("OtherPart"), 1, kUnitType, 1, 0, KWTTrue, KWTFalse);
  R::AddOwnerType(kPartType, kPartType);
}

// Hands out one fixed id to the next object made with it.
class FixedIdContext : public GVFactoryContext {
 public:
  explicit FixedIdContext(std::int32_t id) : m_nId(id) {}
  std::int32_t RequestId() override { return m_nId; }

 private:
  std::int32_t m_nId;
};

inline GVObject* MakeObject(std::int16_t type, GVObject* owner, GVFactoryContext* c = nullptr) {
  return dynamic_cast<GVObject*>(GVFactoryRegistry::CreateItem(type, owner, c, nullptr));
}

// The number of live objects of exactly the type.
inline std::size_t LiveCount(std::int16_t type) {
  const pm::coremeta::LiveInstanceSet* table = nullptr;
  if (GVFactoryRegistry::GetInstances(type, table, nullptr) != KWTTrue || table == nullptr)
    return 0;
  return table->entries();
}

// The live objects of the three types.
inline std::size_t LiveUnitObjects() {
  return LiveCount(kUnitType) + LiveCount(kPartType) + LiveCount(kOtherPartType);
}

}  // namespace coremeta_test
