/*
 * Constructs arrows, registers their class level on the signature path and routes visitors to
 * them.
 */
#include "framework/procmeta/mb_arrow.h"

#include "framework/procmeta/mb_registration.h"
#include "framework/procmeta/mb_visitors.h"

MBArrow::MBArrow(std::int16_t type, GVFactorySignature& signature, GVFactoryContext* context)
    : MBAbstractModelComponent(type, signature, context) {
  pm::pmeta::RegisterClassLevel(kType, context);
}

MBArrow::MBArrow(GVObject* owner, GVFactoryContext* context)
    : MBAbstractModelComponent(kType, owner, context) {}

MBArrow::~MBArrow() = default;

void MBArrow::AcceptVisitor(GVVisitor* visitor) {
  // A visitor that Dispatch does not serve is handed to the general model component level.
  if (!pm::pmeta::Dispatch<MBArrowVisitor>(this, visitor))
    MBAbstractModelComponent::AcceptVisitor(visitor);
}
