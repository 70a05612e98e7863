/*
 * Constructs four role-related model levels and routes visitors to them. A factory constructor
 * lets MBAbstractModelLevel finish first and then registers its own level through the table in
 * mb_semantics.cpp; the owner constructor does no registering in its own body. In a visit the
 * class's own visitor base is tried before the base class, so a visitor that knows just the base
 * still receives the object there if the base accepts it.
 */
#include "framework/procmeta/mb_roles.h"

#include "framework/procmeta/mb_registration.h"
#include "framework/procmeta/mb_visitors.h"

MBRoleType::MBRoleType(std::int16_t type, GVFactorySignature& signature, GVFactoryContext* context)
    : MBAbstractModelLevel(type, signature, context) {
  // The level's own code, 1215, even when type carries the code of a derived class; otherwise the
  // derived row would be looked up here.
  pm::pmeta::RegisterClassLevel(kType, context);
}

MBRoleType::MBRoleType(GVObject* owner, GVFactoryContext* context)
    : MBAbstractModelLevel(kType, owner, context) {}

MBRoleType::~MBRoleType() = default;

void MBRoleType::AcceptVisitor(GVVisitor* visitor) {
  // Visit runs at one level at most here: once Dispatch succeeds, the base class is not asked.
  if (!pm::pmeta::Dispatch<MBRoleTypeVisitor>(this, visitor))
    MBAbstractModelLevel::AcceptVisitor(visitor);
}

MBRole::MBRole(std::int16_t type, GVFactorySignature& signature, GVFactoryContext* context)
    : MBAbstractModelLevel(type, signature, context) {
  pm::pmeta::RegisterClassLevel(kType, context);
}

MBRole::MBRole(GVObject* owner, GVFactoryContext* context)
    : MBAbstractModelLevel(kType, owner, context) {}

MBRole::~MBRole() = default;

void MBRole::AcceptVisitor(GVVisitor* visitor) {
  if (!pm::pmeta::Dispatch<MBRoleVisitor>(this, visitor))
    MBAbstractModelLevel::AcceptVisitor(visitor);
}

MBResource::MBResource(std::int16_t type, GVFactorySignature& signature, GVFactoryContext* context)
    : MBAbstractModelLevel(type, signature, context) {
  pm::pmeta::RegisterClassLevel(kType, context);
}

MBResource::MBResource(GVObject* owner, GVFactoryContext* context)
    : MBAbstractModelLevel(kType, owner, context) {}

MBResource::~MBResource() = default;

void MBResource::AcceptVisitor(GVVisitor* visitor) {
  if (!pm::pmeta::Dispatch<MBResourceVisitor>(this, visitor))
    MBAbstractModelLevel::AcceptVisitor(visitor);
}

MBRRGAssociation::MBRRGAssociation(std::int16_t type, GVFactorySignature& signature,
                                   GVFactoryContext* context)
    : MBAbstractModelLevel(type, signature, context) {
  // Row 1218 has an object semantic and no property semantics, so the property registry receives a
  // single null entry for property 0.
  pm::pmeta::RegisterClassLevel(kType, context);
}

MBRRGAssociation::MBRRGAssociation(GVObject* owner, GVFactoryContext* context)
    : MBAbstractModelLevel(kType, owner, context) {}

MBRRGAssociation::~MBRRGAssociation() = default;

void MBRRGAssociation::AcceptVisitor(GVVisitor* visitor) {
  if (!pm::pmeta::Dispatch<MBRRGAssociationVisitor>(this, visitor))
    MBAbstractModelLevel::AcceptVisitor(visitor);
}
