#include "framework/procmeta/mb_arrow_link.h"

#include "framework/procmeta/mb_registration.h"
#include "framework/procmeta/mb_visitors.h"

MBArrowLink::MBArrowLink(std::int16_t type, GVFactorySignature& signature,
                         GVFactoryContext* context)
    : MBAbstractDiagramLevel(type, signature, context) {
  pm::pmeta::RegisterClassLevel(kType, context);
}

MBArrowLink::MBArrowLink(GVObject* owner, GVFactoryContext* context)
    : MBAbstractDiagramLevel(kType, owner, context) {}

MBArrowLink::~MBArrowLink() = default;

void MBArrowLink::AcceptVisitor(GVVisitor* visitor) {
  if (!pm::pmeta::Dispatch<MBArrowLinkVisitor>(this, visitor))
    MBAbstractDiagramLevel::AcceptVisitor(visitor);
}
