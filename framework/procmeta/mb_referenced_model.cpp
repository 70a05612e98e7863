/*
 * Constructs three model levels and routes visitors to them; the classes follow one pattern. The
 * factory constructor passes the requested type up to MBAbstractModelLevel and then registers its
 * own level, while the owner constructor passes kType up and registers nothing itself. A visitor
 * is first offered the object as this class and, if it has no matching base, goes on to the base
 * class.
 */
#include "framework/procmeta/mb_referenced_model.h"

#include "framework/procmeta/mb_registration.h"
#include "framework/procmeta/mb_visitors.h"

MBTevroAttribute::MBTevroAttribute(std::int16_t type, GVFactorySignature& signature,
                                   GVFactoryContext* context)
    : MBAbstractModelLevel(type, signature, context) {
  // Registers kType and not type, because type may be the code of a class derived from this one.
  pm::pmeta::RegisterClassLevel(kType, context);
}

MBTevroAttribute::MBTevroAttribute(GVObject* owner, GVFactoryContext* context)
    : MBAbstractModelLevel(kType, owner, context) {}

MBTevroAttribute::~MBTevroAttribute() = default;

void MBTevroAttribute::AcceptVisitor(GVVisitor* visitor) {
  // Dispatch also answers false for a null visitor, so null reaches the base class too.
  if (!pm::pmeta::Dispatch<MBTevroAttributeVisitor>(this, visitor))
    MBAbstractModelLevel::AcceptVisitor(visitor);
}

MBTevroEntity::MBTevroEntity(std::int16_t type, GVFactorySignature& signature,
                             GVFactoryContext* context)
    : MBAbstractModelLevel(type, signature, context) {
  pm::pmeta::RegisterClassLevel(kType, context);
}

MBTevroEntity::MBTevroEntity(GVObject* owner, GVFactoryContext* context)
    : MBAbstractModelLevel(kType, owner, context) {}

MBTevroEntity::~MBTevroEntity() = default;

void MBTevroEntity::AcceptVisitor(GVVisitor* visitor) {
  if (!pm::pmeta::Dispatch<MBTevroEntityVisitor>(this, visitor))
    MBAbstractModelLevel::AcceptVisitor(visitor);
}

MBTVModel::MBTVModel(std::int16_t type, GVFactorySignature& signature, GVFactoryContext* context)
    : MBAbstractModelLevel(type, signature, context) {
  pm::pmeta::RegisterClassLevel(kType, context);
}

MBTVModel::MBTVModel(GVObject* owner, GVFactoryContext* context)
    : MBAbstractModelLevel(kType, owner, context) {}

MBTVModel::~MBTVModel() = default;

void MBTVModel::AcceptVisitor(GVVisitor* visitor) {
  if (!pm::pmeta::Dispatch<MBTVModelVisitor>(this, visitor))
    MBAbstractModelLevel::AcceptVisitor(visitor);
}
