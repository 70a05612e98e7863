#pragma once
// What the factory constructor of each process class registers with the
// framework's three registries, kept as a table by class type code, and
// the visitor dispatch every process class's AcceptVisitor follows.
#include <cstdint>

#include "framework/coremeta/gv_factory.h"
#include "framework/coremeta/gv_object_sem.h"
#include "framework/coremeta/gv_property_sem.h"
#include "framework/coremeta/gv_walker.h"
#include "procmeta_export.h"

namespace pm::pmeta {

struct PropertySemanticUse {
  std::int16_t property;
  GVPropertySemantic* semantic;
};

// One class level: its object semantic (or none) and its property
// semantics in registration order.
struct ClassLevel {
  static constexpr int kMaxProperties = 5;
  std::int16_t type;
  const GVObjectSem* objectSemantic;
  int propertyCount;
  PropertySemanticUse properties[kMaxProperties];
};

// The level of a class type code; null for a code that is no process class.
PROCMETA_API const ClassLevel* FindClassLevel(std::int16_t type);

// Registers the class level with the object semantics, property semantics
// and notification registries, in this order, chained through the context.
PROCMETA_API void RegisterClassLevel(std::int16_t type, GVFactoryContext* context);

// Hands the object to the visitor's Visit of base V when the visitor is one.
template <class V, class C>
bool Dispatch(C* object, GVVisitor* visitor) {
  auto* typed = dynamic_cast<V*>(visitor);
  if (typed == nullptr) return false;
  typed->Visit(object);
  return true;
}

// An object semantic whose class's behaviour is not built yet: it declares
// its interests and lets every firing go on.
class PROCMETA_API PendingObjectSem : public GVObjectSem {
 public:
  explicit PendingObjectSem(unsigned long interests) : m_nInterests(interests) {}
  result Fire(mode mode, GVObject* object, GVObjectSemContext* context) override;
  unsigned long GetInterests() const override { return m_nInterests; }

 private:
  unsigned long m_nInterests;
};

// The same for a property semantic.
class PROCMETA_API PendingPropertySem : public GVPropertySemantic {
 public:
  explicit PendingPropertySem(unsigned long interests) : m_nInterests(interests) {}
  result Fire(mode mode, GVObject* object, GVProperty* property,
              GVPropertySemanticContext* context) override;
  unsigned long GetInterests() const override { return m_nInterests; }

 protected:
  ~PendingPropertySem() = default;

 private:
  unsigned long m_nInterests;
};

}  // namespace pm::pmeta
