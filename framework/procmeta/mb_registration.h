#pragma once
// What the factory constructor of each process class registers with the
// framework's three registries, kept as a table by class type code, and
// the visitor dispatch every process class's AcceptVisitor follows.
#include <cstddef>
#include <cstdint>
#include <typeinfo>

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
// One visitor walks every object of a model, and each object asks for the
// visitor bases of its class levels in turn: the cross cast (a search of
// the visitor's hierarchy, slowest when it fails) is made once per visitor
// class and its outcome kept, as the distance from the visitor's GVVisitor
// base to its V base, which is fixed for a given most-derived class.
template <class V, class C>
bool Dispatch(C* object, GVVisitor* visitor) {
  if (visitor == nullptr) return false;
  struct Cast {
    const std::type_info* type = nullptr;
    std::ptrdiff_t offset = 0;
    bool is = false;
  };
  thread_local Cast last;
  const std::type_info* type = &typeid(*visitor);
  if (last.type != type) {
    V* typed = dynamic_cast<V*>(visitor);
    last.is = typed != nullptr;
    last.offset = typed != nullptr ? reinterpret_cast<const char*>(typed) -
                                         reinterpret_cast<const char*>(visitor)
                                   : 0;
    last.type = type;
  }
  if (!last.is) return false;
  reinterpret_cast<V*>(reinterpret_cast<char*>(visitor) + last.offset)->Visit(object);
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
