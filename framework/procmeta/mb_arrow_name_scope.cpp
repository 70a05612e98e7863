/*
 * Constructs arrow name scopes, registers their class level under kType and routes visitors,
 * falling back to the diagram level when a visitor does not handle this class; the work on
 * creation and removal is done by MBArrowNameScopeOS.
 */
#include "framework/procmeta/mb_arrow_name_scope.h"

#include "framework/procmeta/mb_registration.h"
#include "framework/procmeta/mb_visitors.h"

MBArrowNameScope::MBArrowNameScope(std::int16_t type, GVFactorySignature& signature,
                                   GVFactoryContext* context)
    : MBAbstractDiagramLevel(type, signature, context) {
  pm::pmeta::RegisterClassLevel(kType, context);
}

MBArrowNameScope::MBArrowNameScope(GVObject* owner, GVFactoryContext* context)
    : MBAbstractDiagramLevel(kType, owner, context) {}

MBArrowNameScope::~MBArrowNameScope() = default;

void MBArrowNameScope::AcceptVisitor(GVVisitor* visitor) {
  if (!pm::pmeta::Dispatch<MBArrowNameScopeVisitor>(this, visitor))
    MBAbstractDiagramLevel::AcceptVisitor(visitor);
}
