/*
 * Defines the typed visitor interfaces that Dispatch is given when an object accepts a visitor. A
 * small template adds one pure virtual Visit to a shared GVVisitor, and the header derives one
 * exported class from it for each visitable process class. A visitor inherits the classes it cares
 * about; since AcceptVisitor falls back from a class to its parent, implementing the base for an
 * abstract class also catches derived objects the visitor does not name. The palette's visitor
 * stands outside this scheme.
 */
#pragma once
// The visitor bases of the process classes: one per class but the palette,
// each with one Visit for its class, all on one virtual GVVisitor, so that
// a visitor may derive from many of them and still be one GVVisitor.
// Every process class's AcceptVisitor calls the Visit of the most derived
// class whose base the visitor implements, else its GVVisitor Visit.
#include "framework/coremeta/gv_walker.h"
#include "procmeta_export.h"

// Visit takes pointers, so these declarations suffice and the header does not pull in the class
// definitions. A visitor that uses an object's members must include that class's own header.
class MBBaseObject;
class MBAbstractModelLevel;
class MBAbstractDiagramLevel;
class MBAbstractModelCompLevel;
class MBAbstractDiagram;
class MBAbstractModelComponent;
class MBAbstractActivity;
class MBAbstractExternal;
class MBAbstractLinkable;
class MBAbstractDataUsage;
class MBActivityCost;
class MBArrow;
class MBArrowLink;
class MBArrowNameScope;
class MBAssociation;
class MBBorder;
class MBBox;
class MBColor;
class MBCostCenter;
class MBCRUD;
class MBDatastore;
class MBDiagram;
class MBTevroAttribute;
class MBTevroEntity;
class MBExternal;
class MBFont;
class MBIDEFActivity;
class MBIRUN;
class MBModel;
class MBNode;
class MBNodeTree;
class MBReferent;
class MBTextBlock;
class MBTunnel;
class MBUDPCategory;
class MBUDPDefinition;
class MBUDPInstance;
class MBUDPValue;
class MBJunctionBox;
class MBOrgChartRow;
class MBOrgChartBox;
class MBPageRuler;
class MBBitmap;
class MBRoleType;
class MBRole;
class MBResource;
class MBRRGAssociation;
class MBTVModel;
// Declared only for MBPaletteVisitor at the end; it has no class built on MBVisitorBaseT.
class MBPalette;

// One typed Visit; the base GVVisitor is shared by every base a visitor has.
template <class C>
class MBVisitorBaseT : public virtual GVVisitor {
 public:
  // Pure virtual, so a concrete visitor must implement Visit for each base it inherits. The using
  // declaration below is needed because this Visit would otherwise hide the GVVisitor overloads.
  virtual void Visit(C* object) = 0;
  using GVVisitor::Visit;
};

// These are real classes, not aliases: deriving straight from MBVisitorBaseT<MBBaseObject> does
// not make a visitor an MBBaseObjectVisitor. Categories and values fall back to MBBaseObject, so
// this is where a visitor without their own bases can catch them.
class PROCMETA_API MBBaseObjectVisitor : public MBVisitorBaseT<MBBaseObject> {};
// Definitions fall back to this level when a visitor lacks MBUDPDefinitionVisitor.
class PROCMETA_API MBAbstractModelLevelVisitor : public MBVisitorBaseT<MBAbstractModelLevel> {};
class PROCMETA_API MBAbstractDiagramLevelVisitor : public MBVisitorBaseT<MBAbstractDiagramLevel> {};
// Instances fall back to this level, not to the model level used by definitions, so a visitor that
// wants both through abstract bases needs both of them.
class PROCMETA_API MBAbstractModelCompLevelVisitor
    : public MBVisitorBaseT<MBAbstractModelCompLevel> {};
class PROCMETA_API MBAbstractDiagramVisitor : public MBVisitorBaseT<MBAbstractDiagram> {};
class PROCMETA_API MBAbstractModelComponentVisitor
    : public MBVisitorBaseT<MBAbstractModelComponent> {};
class PROCMETA_API MBAbstractActivityVisitor : public MBVisitorBaseT<MBAbstractActivity> {};
class PROCMETA_API MBAbstractExternalVisitor : public MBVisitorBaseT<MBAbstractExternal> {};
class PROCMETA_API MBAbstractLinkableVisitor : public MBVisitorBaseT<MBAbstractLinkable> {};
class PROCMETA_API MBAbstractDataUsageVisitor : public MBVisitorBaseT<MBAbstractDataUsage> {};
class PROCMETA_API MBActivityCostVisitor : public MBVisitorBaseT<MBActivityCost> {};
class PROCMETA_API MBArrowVisitor : public MBVisitorBaseT<MBArrow> {};
class PROCMETA_API MBArrowLinkVisitor : public MBVisitorBaseT<MBArrowLink> {};
class PROCMETA_API MBArrowNameScopeVisitor : public MBVisitorBaseT<MBArrowNameScope> {};
class PROCMETA_API MBAssociationVisitor : public MBVisitorBaseT<MBAssociation> {};
class PROCMETA_API MBBorderVisitor : public MBVisitorBaseT<MBBorder> {};
class PROCMETA_API MBBoxVisitor : public MBVisitorBaseT<MBBox> {};
class PROCMETA_API MBColorVisitor : public MBVisitorBaseT<MBColor> {};
class PROCMETA_API MBCostCenterVisitor : public MBVisitorBaseT<MBCostCenter> {};
class PROCMETA_API MBCRUDVisitor : public MBVisitorBaseT<MBCRUD> {};
class PROCMETA_API MBDatastoreVisitor : public MBVisitorBaseT<MBDatastore> {};
class PROCMETA_API MBDiagramVisitor : public MBVisitorBaseT<MBDiagram> {};
class PROCMETA_API MBTevroAttributeVisitor : public MBVisitorBaseT<MBTevroAttribute> {};
class PROCMETA_API MBTevroEntityVisitor : public MBVisitorBaseT<MBTevroEntity> {};
class PROCMETA_API MBExternalVisitor : public MBVisitorBaseT<MBExternal> {};
class PROCMETA_API MBFontVisitor : public MBVisitorBaseT<MBFont> {};
class PROCMETA_API MBIDEFActivityVisitor : public MBVisitorBaseT<MBIDEFActivity> {};
class PROCMETA_API MBIRUNVisitor : public MBVisitorBaseT<MBIRUN> {};
class PROCMETA_API MBModelVisitor : public MBVisitorBaseT<MBModel> {};
class PROCMETA_API MBNodeVisitor : public MBVisitorBaseT<MBNode> {};
class PROCMETA_API MBNodeTreeVisitor : public MBVisitorBaseT<MBNodeTree> {};
class PROCMETA_API MBReferentVisitor : public MBVisitorBaseT<MBReferent> {};
class PROCMETA_API MBTextBlockVisitor : public MBVisitorBaseT<MBTextBlock> {};
class PROCMETA_API MBTunnelVisitor : public MBVisitorBaseT<MBTunnel> {};
class PROCMETA_API MBUDPCategoryVisitor : public MBVisitorBaseT<MBUDPCategory> {};
class PROCMETA_API MBUDPDefinitionVisitor : public MBVisitorBaseT<MBUDPDefinition> {};
// Out of line: the main program derives visitors of its own from it.
class PROCMETA_API MBUDPInstanceVisitor : public MBVisitorBaseT<MBUDPInstance> {
 public:
  // The bodies are defaulted in mb_udp_semantics.cpp, so deriving programs link to the library's
  // constructor and destructor. Moving them into the header would change that.
  MBUDPInstanceVisitor();
  ~MBUDPInstanceVisitor() override;
};
// Receives both a definition's list entries and an instance's values; an implementation that
// treats them differently has to look at the object's owner.
class PROCMETA_API MBUDPValueVisitor : public MBVisitorBaseT<MBUDPValue> {};
class PROCMETA_API MBJunctionBoxVisitor : public MBVisitorBaseT<MBJunctionBox> {};
class PROCMETA_API MBOrgChartRowVisitor : public MBVisitorBaseT<MBOrgChartRow> {};
class PROCMETA_API MBOrgChartBoxVisitor : public MBVisitorBaseT<MBOrgChartBox> {};
class PROCMETA_API MBPageRulerVisitor : public MBVisitorBaseT<MBPageRuler> {};
class PROCMETA_API MBBitmapVisitor : public MBVisitorBaseT<MBBitmap> {};
class PROCMETA_API MBRoleTypeVisitor : public MBVisitorBaseT<MBRoleType> {};
class PROCMETA_API MBRoleVisitor : public MBVisitorBaseT<MBRole> {};
class PROCMETA_API MBResourceVisitor : public MBVisitorBaseT<MBResource> {};
class PROCMETA_API MBRRGAssociationVisitor : public MBVisitorBaseT<MBRRGAssociation> {};
class PROCMETA_API MBTVModelVisitor : public MBVisitorBaseT<MBTVModel> {};

// The palette's visitor class, of its own kind: not a GVVisitor.
class PROCMETA_API MBPaletteVisitor {
 public:
  // With no GVVisitor base, an object of this class cannot be passed where AcceptVisitor expects a
  // GVVisitor pointer. A visitor for palettes and other classes has to derive from both kinds.
  virtual void Visit(MBPalette* palette) = 0;
  // Virtual so that deleting through an MBPaletteVisitor pointer runs the derived destructor;
  // there is no GVVisitor base here to provide that.
  virtual ~MBPaletteVisitor();
};
