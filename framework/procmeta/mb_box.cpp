#include "framework/procmeta/mb_box.h"

#include "framework/procmeta/mb_registration.h"
#include "framework/procmeta/mb_visitors.h"

MBBox::MBBox(std::int16_t type, GVFactorySignature& signature, GVFactoryContext* context)
    : MBAbstractLinkable(type, signature, context) {
  pm::pmeta::RegisterClassLevel(kType, context);
}

MBBox::MBBox(GVObject* owner, GVFactoryContext* context)
    : MBAbstractLinkable(kType, owner, context) {}

MBBox::~MBBox() = default;

void MBBox::AcceptVisitor(GVVisitor* visitor) {
  if (!pm::pmeta::Dispatch<MBBoxVisitor>(this, visitor)) MBAbstractLinkable::AcceptVisitor(visitor);
}
