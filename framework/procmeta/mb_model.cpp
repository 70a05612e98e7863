#include "framework/procmeta/mb_model.h"

#include "framework/procmeta/mb_registration.h"
#include "framework/procmeta/mb_visitors.h"

MBModel::MBModel(std::int16_t type, GVFactorySignature& signature, GVFactoryContext* context)
    : MBBaseObject(type, signature, context) {
  pm::pmeta::RegisterClassLevel(kType, context);
}

MBModel::MBModel(GVObject* owner, GVFactoryContext* context)
    : MBBaseObject(kType, owner, context) {}

MBModel::~MBModel() = default;

void MBModel::AcceptVisitor(GVVisitor* visitor) {
  if (!pm::pmeta::Dispatch<MBModelVisitor>(this, visitor)) MBBaseObject::AcceptVisitor(visitor);
}
