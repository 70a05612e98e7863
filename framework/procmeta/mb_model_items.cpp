/*
 * Implements construction and visitor dispatch for five item classes that share one pattern. The
 * constructor taking a type code and a signature forwards both to the base class and then
 * registers its class level with the context, while the one taking an owner supplies the class's
 * own kType. AcceptVisitor first tries Dispatch with the visitor class meant for the item and
 * hands over to the direct base class when that returns false.
 */
#include "framework/procmeta/mb_model_items.h"

#include "framework/procmeta/mb_registration.h"
#include "framework/procmeta/mb_visitors.h"

MBColor::MBColor(std::int16_t type, GVFactorySignature& signature, GVFactoryContext* context)
    : MBAbstractModelLevel(type, signature, context) {
  // Registers kType, not the type argument, so a derived class that passes its own code up still
  // gets this level registered as 996.
  pm::pmeta::RegisterClassLevel(kType, context);
}

MBColor::MBColor(GVObject* owner, GVFactoryContext* context)
    : MBAbstractModelLevel(kType, owner, context) {}

MBColor::~MBColor() = default;

void MBColor::AcceptVisitor(GVVisitor* visitor) {
  // The fallback runs only when Dispatch returns false, so an item is not handled at both levels
  // here.
  if (!pm::pmeta::Dispatch<MBColorVisitor>(this, visitor))
    MBAbstractModelLevel::AcceptVisitor(visitor);
}

MBCostCenter::MBCostCenter(std::int16_t type, GVFactorySignature& signature,
                           GVFactoryContext* context)
    : MBAbstractModelLevel(type, signature, context) {
  pm::pmeta::RegisterClassLevel(kType, context);
}

MBCostCenter::MBCostCenter(GVObject* owner, GVFactoryContext* context)
    : MBAbstractModelLevel(kType, owner, context) {}

MBCostCenter::~MBCostCenter() = default;

void MBCostCenter::AcceptVisitor(GVVisitor* visitor) {
  if (!pm::pmeta::Dispatch<MBCostCenterVisitor>(this, visitor))
    MBAbstractModelLevel::AcceptVisitor(visitor);
}

MBCRUD::MBCRUD(std::int16_t type, GVFactorySignature& signature, GVFactoryContext* context)
    : MBAbstractDataUsage(type, signature, context) {
  pm::pmeta::RegisterClassLevel(kType, context);
}

MBCRUD::MBCRUD(GVObject* owner, GVFactoryContext* context)
    : MBAbstractDataUsage(kType, owner, context) {}

MBCRUD::~MBCRUD() = default;

void MBCRUD::AcceptVisitor(GVVisitor* visitor) {
  // The fallback must name the direct base; going straight to a higher one would skip whatever
  // MBAbstractDataUsage does with the visitor.
  if (!pm::pmeta::Dispatch<MBCRUDVisitor>(this, visitor))
    MBAbstractDataUsage::AcceptVisitor(visitor);
}

MBDatastore::MBDatastore(std::int16_t type, GVFactorySignature& signature,
                         GVFactoryContext* context)
    : MBAbstractActivity(type, signature, context) {
  // Runs after the MBAbstractActivity constructor has finished, so base levels come before this
  // one.
  pm::pmeta::RegisterClassLevel(kType, context);
}

MBDatastore::MBDatastore(GVObject* owner, GVFactoryContext* context)
    : MBAbstractActivity(kType, owner, context) {}

MBDatastore::~MBDatastore() = default;

void MBDatastore::AcceptVisitor(GVVisitor* visitor) {
  if (!pm::pmeta::Dispatch<MBDatastoreVisitor>(this, visitor))
    MBAbstractActivity::AcceptVisitor(visitor);
}

MBBitmap::MBBitmap(std::int16_t type, GVFactorySignature& signature, GVFactoryContext* context)
    : MBAbstractModelLevel(type, signature, context) {
  pm::pmeta::RegisterClassLevel(kType, context);
}

MBBitmap::MBBitmap(GVObject* owner, GVFactoryContext* context)
    : MBAbstractModelLevel(kType, owner, context) {}

MBBitmap::~MBBitmap() = default;

void MBBitmap::AcceptVisitor(GVVisitor* visitor) {
  if (!pm::pmeta::Dispatch<MBBitmapVisitor>(this, visitor))
    MBAbstractModelLevel::AcceptVisitor(visitor);
}
