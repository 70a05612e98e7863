/*
 * Constructs activity cost objects, registers their class level on the signature path and routes
 * visitors to them.
 */
#include "framework/procmeta/mb_activity_cost.h"

#include "framework/procmeta/mb_registration.h"
#include "framework/procmeta/mb_visitors.h"

MBActivityCost::MBActivityCost(std::int16_t type, GVFactorySignature& signature,
                               GVFactoryContext* context)
    : MBAbstractModelCompLevel(type, signature, context) {
  pm::pmeta::RegisterClassLevel(kType, context);
}

MBActivityCost::MBActivityCost(GVObject* owner, GVFactoryContext* context)
    : MBAbstractModelCompLevel(kType, owner, context) {}

MBActivityCost::~MBActivityCost() = default;

void MBActivityCost::AcceptVisitor(GVVisitor* visitor) {
  // If Dispatch returns false, the visitor goes on to the model component level, the direct base
  // of this class.
  if (!pm::pmeta::Dispatch<MBActivityCostVisitor>(this, visitor))
    MBAbstractModelCompLevel::AcceptVisitor(visitor);
}
