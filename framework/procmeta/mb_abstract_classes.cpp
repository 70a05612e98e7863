/*
 * Supplies the construction, index assignment and visitor dispatch of the abstract layers between
 * MBBaseObject and the concrete process objects. Constructors that take a signature register their
 * class level one layer at a time, base first, while those that take an owner only pass their
 * arguments up. A visitor is offered to the most derived layer first and falls back one base class
 * at a time until MBBaseObject takes it. The three classes directly under MBBaseObject also settle
 * which owner numbers an object: the nearest model, diagram or model component up the owner chain.
 * The layers derived from them add no index rule here.
 */
#include "framework/procmeta/mb_abstract_classes.h"

#include "framework/procmeta/mb_model.h"
#include "framework/procmeta/mb_registration.h"
#include "framework/procmeta/mb_visitors.h"

namespace {

// Lets the index mixin of the nearest owner of class Holder number the
// object; false when the owner chain holds none.
template <class Holder>
KWTBoolean IndexInNearest(MBBaseObject* object) {
  // The walk starts at the owner, so an object that is itself a Holder is never its own index
  // holder. Owners of other classes are stepped over: if the direct owner is no Holder but the
  // owner above it is, that one assigns the index.
  for (GVObject* owner = object->GetOwner(); owner != nullptr; owner = owner->GetOwner()) {
    // The cast also accepts classes derived from Holder, so an abstract base can be named as the
    // holder.
    if (auto* holder = dynamic_cast<Holder*>(owner)) {
      // Returning at the first match keeps holders further up from numbering the object as well.
      holder->AssignIndex(object);
      return KWTTrue;
    }
  }
  // No index has been assigned at this point, and the caller learns that only from the result.
  return KWTFalse;
}

}  // namespace

MBAbstractModelLevel::MBAbstractModelLevel(std::int16_t type, GVFactorySignature& signature,
                                           GVFactoryContext* context)
    : MBBaseObject(type, signature, context) {
  // The base constructor has already run, so the levels register from the base downwards. kType is
  // passed because the type argument comes from the derived class and is the same at every level.
  pm::pmeta::RegisterClassLevel(kType, context);
}

// Registers nothing: this form is given an owner instead of a signature and leaves all the work to
// the base class.
MBAbstractModelLevel::MBAbstractModelLevel(std::int16_t type, GVObject* owner,
                                           GVFactoryContext* context)
    : MBBaseObject(type, owner, context) {}

MBAbstractModelLevel::~MBAbstractModelLevel() = default;

// Diagrams, model components and data usages inherit this rule, so they are numbered by the model
// even when other objects stand between them and it.
KWTBoolean MBAbstractModelLevel::SetIndexInSelf() { return IndexInNearest<MBModel>(this); }

void MBAbstractModelLevel::AcceptVisitor(GVVisitor* visitor) {
  // A false result from Dispatch passes the visitor on to the base class. Every AcceptVisitor here
  // follows this pattern, and each must name its direct base, or a layer would be left out.
  if (!pm::pmeta::Dispatch<MBAbstractModelLevelVisitor>(this, visitor))
    MBBaseObject::AcceptVisitor(visitor);
}

MBAbstractDiagramLevel::MBAbstractDiagramLevel(std::int16_t type, GVFactorySignature& signature,
                                               GVFactoryContext* context)
    : MBBaseObject(type, signature, context) {
  pm::pmeta::RegisterClassLevel(kType, context);
}

MBAbstractDiagramLevel::MBAbstractDiagramLevel(std::int16_t type, GVObject* owner,
                                               GVFactoryContext* context)
    : MBBaseObject(type, owner, context) {}

MBAbstractDiagramLevel::~MBAbstractDiagramLevel() = default;

KWTBoolean MBAbstractDiagramLevel::SetIndexInSelf() {
  // The holder is the abstract diagram, so every kind of diagram derived from it can number its
  // contents.
  return IndexInNearest<MBAbstractDiagram>(this);
}

void MBAbstractDiagramLevel::AcceptVisitor(GVVisitor* visitor) {
  if (!pm::pmeta::Dispatch<MBAbstractDiagramLevelVisitor>(this, visitor))
    MBBaseObject::AcceptVisitor(visitor);
}

MBAbstractModelCompLevel::MBAbstractModelCompLevel(std::int16_t type, GVFactorySignature& signature,
                                                   GVFactoryContext* context)
    : MBBaseObject(type, signature, context) {
  pm::pmeta::RegisterClassLevel(kType, context);
}

MBAbstractModelCompLevel::MBAbstractModelCompLevel(std::int16_t type, GVObject* owner,
                                                   GVFactoryContext* context)
    : MBBaseObject(type, owner, context) {}

MBAbstractModelCompLevel::~MBAbstractModelCompLevel() = default;

KWTBoolean MBAbstractModelCompLevel::SetIndexInSelf() {
  // Activities and externals derive from the model component, so either can be the holder. For an
  // object owned by an activity that is itself owned by another, the inner activity assigns the
  // index.
  return IndexInNearest<MBAbstractModelComponent>(this);
}

void MBAbstractModelCompLevel::AcceptVisitor(GVVisitor* visitor) {
  if (!pm::pmeta::Dispatch<MBAbstractModelCompLevelVisitor>(this, visitor))
    MBBaseObject::AcceptVisitor(visitor);
}

MBAbstractDiagram::MBAbstractDiagram(std::int16_t type, GVFactorySignature& signature,
                                     GVFactoryContext* context)
    : MBAbstractModelLevel(type, signature, context) {
  pm::pmeta::RegisterClassLevel(kType, context);
}

MBAbstractDiagram::MBAbstractDiagram(std::int16_t type, GVObject* owner, GVFactoryContext* context)
    : MBAbstractModelLevel(type, owner, context) {}

MBAbstractDiagram::~MBAbstractDiagram() = default;

void MBAbstractDiagram::AcceptVisitor(GVVisitor* visitor) {
  // A diagram is itself a model-level object, so its fallback is the model level and not the
  // diagram level, which is meant for what lies inside a diagram.
  if (!pm::pmeta::Dispatch<MBAbstractDiagramVisitor>(this, visitor))
    MBAbstractModelLevel::AcceptVisitor(visitor);
}

MBAbstractModelComponent::MBAbstractModelComponent(std::int16_t type, GVFactorySignature& signature,
                                                   GVFactoryContext* context)
    : MBAbstractModelLevel(type, signature, context) {
  pm::pmeta::RegisterClassLevel(kType, context);
}

MBAbstractModelComponent::MBAbstractModelComponent(std::int16_t type, GVObject* owner,
                                                   GVFactoryContext* context)
    : MBAbstractModelLevel(type, owner, context) {}

MBAbstractModelComponent::~MBAbstractModelComponent() = default;

void MBAbstractModelComponent::AcceptVisitor(GVVisitor* visitor) {
  if (!pm::pmeta::Dispatch<MBAbstractModelComponentVisitor>(this, visitor))
    MBAbstractModelLevel::AcceptVisitor(visitor);
}

// Third layer above MBBaseObject: the model level and the component level have registered by the
// time the body runs.
MBAbstractActivity::MBAbstractActivity(std::int16_t type, GVFactorySignature& signature,
                                       GVFactoryContext* context)
    : MBAbstractModelComponent(type, signature, context) {
  pm::pmeta::RegisterClassLevel(kType, context);
}

MBAbstractActivity::MBAbstractActivity(std::int16_t type, GVObject* owner,
                                       GVFactoryContext* context)
    : MBAbstractModelComponent(type, owner, context) {}

MBAbstractActivity::~MBAbstractActivity() = default;

void MBAbstractActivity::AcceptVisitor(GVVisitor* visitor) {
  if (!pm::pmeta::Dispatch<MBAbstractActivityVisitor>(this, visitor))
    MBAbstractModelComponent::AcceptVisitor(visitor);
}

MBAbstractExternal::MBAbstractExternal(std::int16_t type, GVFactorySignature& signature,
                                       GVFactoryContext* context)
    : MBAbstractActivity(type, signature, context) {
  pm::pmeta::RegisterClassLevel(kType, context);
}

MBAbstractExternal::MBAbstractExternal(std::int16_t type, GVObject* owner,
                                       GVFactoryContext* context)
    : MBAbstractActivity(type, owner, context) {}

MBAbstractExternal::~MBAbstractExternal() = default;

void MBAbstractExternal::AcceptVisitor(GVVisitor* visitor) {
  // The longest chain in these classes: external, activity, model component, model level, then
  // MBBaseObject. A visitor accepted at the activity step never reaches the later ones.
  if (!pm::pmeta::Dispatch<MBAbstractExternalVisitor>(this, visitor))
    MBAbstractActivity::AcceptVisitor(visitor);
}

// Builds on the diagram level, so linkable objects take their index from the nearest diagram and
// not from the model.
MBAbstractLinkable::MBAbstractLinkable(std::int16_t type, GVFactorySignature& signature,
                                       GVFactoryContext* context)
    : MBAbstractDiagramLevel(type, signature, context) {
  pm::pmeta::RegisterClassLevel(kType, context);
}

MBAbstractLinkable::MBAbstractLinkable(std::int16_t type, GVObject* owner,
                                       GVFactoryContext* context)
    : MBAbstractDiagramLevel(type, owner, context) {}

MBAbstractLinkable::~MBAbstractLinkable() = default;

void MBAbstractLinkable::AcceptVisitor(GVVisitor* visitor) {
  if (!pm::pmeta::Dispatch<MBAbstractLinkableVisitor>(this, visitor))
    MBAbstractDiagramLevel::AcceptVisitor(visitor);
}

// Derives from the model level directly and not from the component-content level. Even with a
// component among its owners, the index search therefore passes over it and goes on to the model.
MBAbstractDataUsage::MBAbstractDataUsage(std::int16_t type, GVFactorySignature& signature,
                                         GVFactoryContext* context)
    : MBAbstractModelLevel(type, signature, context) {
  pm::pmeta::RegisterClassLevel(kType, context);
}

MBAbstractDataUsage::MBAbstractDataUsage(std::int16_t type, GVObject* owner,
                                         GVFactoryContext* context)
    : MBAbstractModelLevel(type, owner, context) {}

MBAbstractDataUsage::~MBAbstractDataUsage() = default;

void MBAbstractDataUsage::AcceptVisitor(GVVisitor* visitor) {
  // The component and activity visitors are not tried for data usages, as those classes are not
  // among its bases.
  if (!pm::pmeta::Dispatch<MBAbstractDataUsageVisitor>(this, visitor))
    MBAbstractModelLevel::AcceptVisitor(visitor);
}
