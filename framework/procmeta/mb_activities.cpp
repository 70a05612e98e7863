#include "framework/procmeta/mb_activities.h"

#include "framework/procmeta/mb_registration.h"
#include "framework/procmeta/mb_visitors.h"

MBExternal::MBExternal(std::int16_t type, GVFactorySignature& signature, GVFactoryContext* context)
    : MBAbstractExternal(type, signature, context) {
  pm::pmeta::RegisterClassLevel(kType, context);
}

MBExternal::MBExternal(GVObject* owner, GVFactoryContext* context)
    : MBAbstractExternal(kType, owner, context) {}

MBExternal::~MBExternal() = default;

void MBExternal::AcceptVisitor(GVVisitor* visitor) {
  if (!pm::pmeta::Dispatch<MBExternalVisitor>(this, visitor))
    MBAbstractExternal::AcceptVisitor(visitor);
}

MBIDEFActivity::MBIDEFActivity(std::int16_t type, GVFactorySignature& signature,
                               GVFactoryContext* context)
    : MBAbstractActivity(type, signature, context) {
  pm::pmeta::RegisterClassLevel(kType, context);
}

MBIDEFActivity::MBIDEFActivity(GVObject* owner, GVFactoryContext* context)
    : MBAbstractActivity(kType, owner, context) {}

MBIDEFActivity::~MBIDEFActivity() = default;

void MBIDEFActivity::AcceptVisitor(GVVisitor* visitor) {
  if (!pm::pmeta::Dispatch<MBIDEFActivityVisitor>(this, visitor))
    MBAbstractActivity::AcceptVisitor(visitor);
}

MBIRUN::MBIRUN(std::int16_t type, GVFactorySignature& signature, GVFactoryContext* context)
    : MBAbstractDataUsage(type, signature, context) {
  pm::pmeta::RegisterClassLevel(kType, context);
}

MBIRUN::MBIRUN(GVObject* owner, GVFactoryContext* context)
    : MBAbstractDataUsage(kType, owner, context) {}

MBIRUN::~MBIRUN() = default;

void MBIRUN::AcceptVisitor(GVVisitor* visitor) {
  if (!pm::pmeta::Dispatch<MBIRUNVisitor>(this, visitor))
    MBAbstractDataUsage::AcceptVisitor(visitor);
}

MBReferent::MBReferent(std::int16_t type, GVFactorySignature& signature, GVFactoryContext* context)
    : MBAbstractExternal(type, signature, context) {
  pm::pmeta::RegisterClassLevel(kType, context);
}

MBReferent::MBReferent(GVObject* owner, GVFactoryContext* context)
    : MBAbstractExternal(kType, owner, context) {}

MBReferent::~MBReferent() = default;

void MBReferent::AcceptVisitor(GVVisitor* visitor) {
  if (!pm::pmeta::Dispatch<MBReferentVisitor>(this, visitor))
    MBAbstractExternal::AcceptVisitor(visitor);
}

MBJunctionBox::MBJunctionBox(std::int16_t type, GVFactorySignature& signature,
                             GVFactoryContext* context)
    : MBAbstractActivity(type, signature, context) {
  pm::pmeta::RegisterClassLevel(kType, context);
}

MBJunctionBox::MBJunctionBox(GVObject* owner, GVFactoryContext* context)
    : MBAbstractActivity(kType, owner, context) {}

MBJunctionBox::~MBJunctionBox() = default;

void MBJunctionBox::AcceptVisitor(GVVisitor* visitor) {
  if (!pm::pmeta::Dispatch<MBJunctionBoxVisitor>(this, visitor))
    MBAbstractActivity::AcceptVisitor(visitor);
}
