/*
 * Measures a framework model by visiting its objects: a Visit raises a 32-bit member, and the
 * getters hand the totals out as long. AllocateModel sends the core objects through one
 * xvModelCountVisitor and then takes its array sizes from the getters, so the walk has to be
 * complete before a getter is read. That visitor also writes indices into some of the objects, so
 * counting changes the model. Neither class has a reset: a separate total needs a new instance.
 */
#pragma once
// Counting before allocation: the model counting visitor counts the objects
// of 23 kinds over a whole framework model (and numbers activities,
// diagrams, cost centres and UDP definitions); the segment counter counts a
// diagram's links and their horizontal and vertical segments.
#include <cstdint>

#include "framework/procmeta/mb_visitors.h"
#include "procconvert_export.h"

// Inherits one visitor interface for each counted kind, and AcceptVisitor leads an object to the
// matching Visit. Another kind needs its interface, override, member and getter added together.
// Activities and diagrams are numbered from 0 in the order visited, while cost centres and UDP
// definitions take their stored sequence number, so two cost centres numbered 0 and 5 give a count
// of 2 but a highest index of 5. Array sizes must allow for both values. The using-declaration
// keeps the base class overloads of Visit visible, which the overrides would otherwise hide.
class PROCCONVERT_API xvModelCountVisitor : public MBAbstractActivityVisitor,
                                            public MBBoxVisitor,
                                            public MBArrowVisitor,
                                            public MBAbstractDiagramVisitor,
                                            public MBFontVisitor,
                                            public MBCostCenterVisitor,
                                            public MBTevroEntityVisitor,
                                            public MBTevroAttributeVisitor,
                                            public MBUDPDefinitionVisitor,
                                            public MBColorVisitor,
                                            public MBAssociationVisitor,
                                            public MBCRUDVisitor,
                                            public MBIRUNVisitor,
                                            public MBTVModelVisitor,
                                            public MBUDPCategoryVisitor,
                                            public MBOrgChartRowVisitor,
                                            public MBOrgChartBoxVisitor,
                                            public MBPageRulerVisitor,
                                            public MBBitmapVisitor,
                                            public MBRoleTypeVisitor,
                                            public MBRoleVisitor,
                                            public MBResourceVisitor,
                                            public MBRRGAssociationVisitor {
 public:
  xvModelCountVisitor() = default;
  ~xvModelCountVisitor() override;

  void Visit(MBAbstractActivity* object) override;
  void Visit(MBBox* object) override;
  void Visit(MBArrow* object) override;
  void Visit(MBAbstractDiagram* object) override;
  void Visit(MBFont* object) override;
  void Visit(MBCostCenter* object) override;
  void Visit(MBTevroEntity* object) override;
  void Visit(MBTevroAttribute* object) override;
  void Visit(MBUDPDefinition* object) override;
  void Visit(MBColor* object) override;
  void Visit(MBAssociation* object) override;
  void Visit(MBCRUD* object) override;
  void Visit(MBIRUN* object) override;
  void Visit(MBTVModel* object) override;
  void Visit(MBUDPCategory* object) override;
  void Visit(MBOrgChartRow* object) override;
  void Visit(MBOrgChartBox* object) override;
  void Visit(MBPageRuler* object) override;
  void Visit(MBBitmap* object) override;
  void Visit(MBRoleType* object) override;
  void Visit(MBRole* object) override;
  void Visit(MBResource* object) override;
  void Visit(MBRRGAssociation* object) override;
  using GVVisitor::Visit;

  long GetActivityCount() const { return m_nActivities; }
  long GetBoxCount() const { return m_nBoxes; }
  long GetOrgChartRowCount() const { return m_nOrgChartRows; }
  long GetOrgChartBoxCount() const { return m_nOrgChartBoxes; }
  long GetPageRulerCount() const { return m_nPageRulers; }
  long GetDuplicableBoxCount() const { return m_nDuplicableBoxes; }
  long GetArrowCount() const { return m_nArrows; }
  long GetDiagramCount() const { return m_nDiagrams; }
  long GetFontCount() const { return m_nFonts; }
  long GetCostCenterCount() const { return m_nCostCenters; }
  long GetEntityCount() const { return m_nEntities; }
  long GetAttributeCount() const { return m_nAttributes; }
  long GetUDPDefinitionCount() const { return m_nUDPDefinitions; }
  long GetColorCount() const { return m_nColors; }
  long GetAssociationCount() const { return m_nAssociations; }
  long GetCRUDCount() const { return m_nCRUDs; }
  long GetIRUNCount() const { return m_nIRUNs; }
  long GetUDPCategoryCount() const { return m_nUDPCategories; }
  long GetTVModelCount() const { return m_nTVModels; }
  long GetBitmapCount() const { return m_nBitmaps; }
  long GetRoleTypeCount() const { return m_nRoleTypes; }
  long GetRoleCount() const { return m_nRoles; }
  long GetResourceCount() const { return m_nResources; }
  long GetRRGAssociationCount() const { return m_nRRGAssociations; }
  // The highest XVSequenceNumber of the cost centres, UDP definitions and
  // UDP categories (-1 for none): their records are written at these
  // numbers, so the arrays are sized to hold them.
  long GetHighestCostCenterIndex() const { return m_nHighestCostCenter; }
  long GetHighestUDPDefinitionIndex() const { return m_nHighestUDPDefinition; }
  long GetHighestUDPCategoryNumber() const { return m_nHighestUDPCategory; }

 private:
  std::int32_t m_nActivities = 0;
  std::int32_t m_nBoxes = 0;
  std::int32_t m_nOrgChartRows = 0;
  std::int32_t m_nOrgChartBoxes = 0;
  std::int32_t m_nPageRulers = 0;
  std::int32_t m_nDuplicableBoxes = 0;
  std::int32_t m_nArrows = 0;
  std::int32_t m_nDiagrams = 0;
  std::int32_t m_nFonts = 0;
  std::int32_t m_nCostCenters = 0;
  std::int32_t m_nEntities = 0;
  std::int32_t m_nAttributes = 0;
  std::int32_t m_nUDPDefinitions = 0;
  std::int32_t m_nColors = 0;
  std::int32_t m_nAssociations = 0;
  std::int32_t m_nCRUDs = 0;
  std::int32_t m_nIRUNs = 0;
  std::int32_t m_nUDPCategories = 0;
  std::int32_t m_nTVModels = 0;
  std::int32_t m_nBitmaps = 0;
  std::int32_t m_nRoleTypes = 0;
  std::int32_t m_nRoles = 0;
  std::int32_t m_nResources = 0;
  std::int32_t m_nRRGAssociations = 0;
  std::int32_t m_nHighestCostCenter = -1;
  std::int32_t m_nHighestUDPDefinition = -1;
  std::int32_t m_nHighestUDPCategory = -1;
};

// Adds up over the links it is given until it is destroyed, so the totals for one diagram need a
// counter that has seen that diagram's links and no others. Horizontal and vertical segments are
// kept apart because a page holds them in two arrays, hsegs and vsegs, each with its own size. If
// Visit throws, the totals of the links before it remain.
class PROCCONVERT_API xvSegmentCounter : public MBArrowLinkVisitor {
 public:
  xvSegmentCounter() = default;
  ~xvSegmentCounter() override;
  // Throws "E45: MBArrowLink" (code 4) for a vertex list it cannot read,
  // after counting the link.
  void Visit(MBArrowLink* link) override;
  using GVVisitor::Visit;

  // After a throw this is one more than the number of links whose segments were added.
  long GetLinkCount() const { return m_nLinks; }
  long GetHorizontalCount() const { return m_nHorizontal; }
  long GetVerticalCount() const { return m_nVertical; }

 private:
  // Link counts arrive as long and are narrowed to 32 bits before they are added here.
  std::int32_t m_nLinks = 0;
  std::int32_t m_nHorizontal = 0;
  std::int32_t m_nVertical = 0;
};
