/*
 * Constructs the four user-defined property classes, registers their type numbers and routes
 * visitors to them. Each class can be built in two ways: from a type and signature, which also
 * registers the class level with the context, or from an owner, which hands kType to the base and
 * registers nothing here. AcceptVisitor tries the class's own visitor base first and passes the
 * visitor up to the parent class when Dispatch returns false.
 */
#include "framework/procmeta/mb_udp.h"

#include "framework/procmeta/mb_registration.h"
#include "framework/procmeta/mb_visitors.h"

MBUDPCategory::MBUDPCategory(std::int16_t type, GVFactorySignature& signature,
                             GVFactoryContext* context)
    : MBBaseObject(type, signature, context) {
  // Registers kType, not the type argument, so a subclass that passes its own number through this
  // constructor still gets this level registered.
  pm::pmeta::RegisterClassLevel(kType, context);
}

MBUDPCategory::MBUDPCategory(GVObject* owner, GVFactoryContext* context)
    : MBBaseObject(kType, owner, context) {}

MBUDPCategory::~MBUDPCategory() = default;

void MBUDPCategory::AcceptVisitor(GVVisitor* visitor) {
  if (!pm::pmeta::Dispatch<MBUDPCategoryVisitor>(this, visitor))
    MBBaseObject::AcceptVisitor(visitor);
}

MBUDPDefinition::MBUDPDefinition(std::int16_t type, GVFactorySignature& signature,
                                 GVFactoryContext* context)
    : MBAbstractModelLevel(type, signature, context) {
  pm::pmeta::RegisterClassLevel(kType, context);
}

MBUDPDefinition::MBUDPDefinition(GVObject* owner, GVFactoryContext* context)
    : MBAbstractModelLevel(kType, owner, context) {}

MBUDPDefinition::~MBUDPDefinition() = default;

void MBUDPDefinition::AcceptVisitor(GVVisitor* visitor) {
  // The fallback must name the direct parent, MBAbstractModelLevel; going straight to MBBaseObject
  // would skip visitors that implement only the base for model-level objects.
  if (!pm::pmeta::Dispatch<MBUDPDefinitionVisitor>(this, visitor))
    MBAbstractModelLevel::AcceptVisitor(visitor);
}

MBUDPInstance::MBUDPInstance(std::int16_t type, GVFactorySignature& signature,
                             GVFactoryContext* context)
    : MBAbstractModelCompLevel(type, signature, context) {
  pm::pmeta::RegisterClassLevel(kType, context);
}

MBUDPInstance::MBUDPInstance(GVObject* owner, GVFactoryContext* context)
    : MBAbstractModelCompLevel(kType, owner, context) {}

MBUDPInstance::~MBUDPInstance() = default;

void MBUDPInstance::AcceptVisitor(GVVisitor* visitor) {
  if (!pm::pmeta::Dispatch<MBUDPInstanceVisitor>(this, visitor))
    MBAbstractModelCompLevel::AcceptVisitor(visitor);
}

MBUDPValue::MBUDPValue(std::int16_t type, GVFactorySignature& signature, GVFactoryContext* context)
    : MBBaseObject(type, signature, context) {
  pm::pmeta::RegisterClassLevel(kType, context);
}

MBUDPValue::MBUDPValue(GVObject* owner, GVFactoryContext* context)
    : MBBaseObject(kType, owner, context) {}

MBUDPValue::~MBUDPValue() = default;

void MBUDPValue::AcceptVisitor(GVVisitor* visitor) {
  if (!pm::pmeta::Dispatch<MBUDPValueVisitor>(this, visitor)) MBBaseObject::AcceptVisitor(visitor);
}
