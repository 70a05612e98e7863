/*
 * Constructs arrow associations, registers their class level under kType and routes visitors,
 * handing those that do not handle this class to the model level; filling from a record is left to
 * PostCreateSemantics, which MBAssociationOS calls.
 */
#include "framework/procmeta/mb_association.h"

#include "framework/procmeta/mb_registration.h"
#include "framework/procmeta/mb_visitors.h"

MBAssociation::MBAssociation(std::int16_t type, GVFactorySignature& signature,
                             GVFactoryContext* context)
    : MBAbstractModelLevel(type, signature, context) {
  pm::pmeta::RegisterClassLevel(kType, context);
}

MBAssociation::MBAssociation(GVObject* owner, GVFactoryContext* context)
    : MBAbstractModelLevel(kType, owner, context) {}

MBAssociation::~MBAssociation() = default;

void MBAssociation::AcceptVisitor(GVVisitor* visitor) {
  if (!pm::pmeta::Dispatch<MBAssociationVisitor>(this, visitor))
    MBAbstractModelLevel::AcceptVisitor(visitor);
}
