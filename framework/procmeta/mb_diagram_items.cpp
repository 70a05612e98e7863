#include "framework/procmeta/mb_diagram_items.h"

#include "framework/procmeta/mb_registration.h"
#include "framework/procmeta/mb_visitors.h"

MBNode::MBNode(std::int16_t type, GVFactorySignature& signature, GVFactoryContext* context)
    : MBAbstractLinkable(type, signature, context) {
  pm::pmeta::RegisterClassLevel(kType, context);
}

MBNode::MBNode(GVObject* owner, GVFactoryContext* context)
    : MBAbstractLinkable(kType, owner, context) {}

MBNode::~MBNode() = default;

void MBNode::AcceptVisitor(GVVisitor* visitor) {
  if (!pm::pmeta::Dispatch<MBNodeVisitor>(this, visitor))
    MBAbstractLinkable::AcceptVisitor(visitor);
}

MBNodeTree::MBNodeTree(std::int16_t type, GVFactorySignature& signature, GVFactoryContext* context)
    : MBAbstractDiagram(type, signature, context) {
  pm::pmeta::RegisterClassLevel(kType, context);
}

MBNodeTree::MBNodeTree(GVObject* owner, GVFactoryContext* context)
    : MBAbstractDiagram(kType, owner, context) {}

MBNodeTree::~MBNodeTree() = default;

void MBNodeTree::AcceptVisitor(GVVisitor* visitor) {
  if (!pm::pmeta::Dispatch<MBNodeTreeVisitor>(this, visitor))
    MBAbstractDiagram::AcceptVisitor(visitor);
}

MBTextBlock::MBTextBlock(std::int16_t type, GVFactorySignature& signature,
                         GVFactoryContext* context)
    : MBAbstractDiagramLevel(type, signature, context) {
  pm::pmeta::RegisterClassLevel(kType, context);
}

MBTextBlock::MBTextBlock(GVObject* owner, GVFactoryContext* context)
    : MBAbstractDiagramLevel(kType, owner, context) {}

MBTextBlock::~MBTextBlock() = default;

void MBTextBlock::AcceptVisitor(GVVisitor* visitor) {
  if (!pm::pmeta::Dispatch<MBTextBlockVisitor>(this, visitor))
    MBAbstractDiagramLevel::AcceptVisitor(visitor);
}

MBTunnel::MBTunnel(std::int16_t type, GVFactorySignature& signature, GVFactoryContext* context)
    : MBAbstractLinkable(type, signature, context) {
  pm::pmeta::RegisterClassLevel(kType, context);
}

MBTunnel::MBTunnel(GVObject* owner, GVFactoryContext* context)
    : MBAbstractLinkable(kType, owner, context) {}

MBTunnel::~MBTunnel() = default;

void MBTunnel::AcceptVisitor(GVVisitor* visitor) {
  if (!pm::pmeta::Dispatch<MBTunnelVisitor>(this, visitor))
    MBAbstractLinkable::AcceptVisitor(visitor);
}

MBOrgChartRow::MBOrgChartRow(std::int16_t type, GVFactorySignature& signature,
                             GVFactoryContext* context)
    : MBAbstractDiagramLevel(type, signature, context) {
  pm::pmeta::RegisterClassLevel(kType, context);
}

MBOrgChartRow::MBOrgChartRow(GVObject* owner, GVFactoryContext* context)
    : MBAbstractDiagramLevel(kType, owner, context) {}

MBOrgChartRow::~MBOrgChartRow() = default;

void MBOrgChartRow::AcceptVisitor(GVVisitor* visitor) {
  if (!pm::pmeta::Dispatch<MBOrgChartRowVisitor>(this, visitor))
    MBAbstractDiagramLevel::AcceptVisitor(visitor);
}

MBOrgChartBox::MBOrgChartBox(std::int16_t type, GVFactorySignature& signature,
                             GVFactoryContext* context)
    : MBAbstractDiagramLevel(type, signature, context) {
  pm::pmeta::RegisterClassLevel(kType, context);
}

MBOrgChartBox::MBOrgChartBox(GVObject* owner, GVFactoryContext* context)
    : MBAbstractDiagramLevel(kType, owner, context) {}

MBOrgChartBox::~MBOrgChartBox() = default;

void MBOrgChartBox::AcceptVisitor(GVVisitor* visitor) {
  if (!pm::pmeta::Dispatch<MBOrgChartBoxVisitor>(this, visitor))
    MBAbstractDiagramLevel::AcceptVisitor(visitor);
}

MBPageRuler::MBPageRuler(std::int16_t type, GVFactorySignature& signature,
                         GVFactoryContext* context)
    : MBAbstractDiagramLevel(type, signature, context) {
  pm::pmeta::RegisterClassLevel(kType, context);
}

MBPageRuler::MBPageRuler(GVObject* owner, GVFactoryContext* context)
    : MBAbstractDiagramLevel(kType, owner, context) {}

MBPageRuler::~MBPageRuler() = default;

void MBPageRuler::AcceptVisitor(GVVisitor* visitor) {
  if (!pm::pmeta::Dispatch<MBPageRulerVisitor>(this, visitor))
    MBAbstractDiagramLevel::AcceptVisitor(visitor);
}
