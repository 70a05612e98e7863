#pragma once
// The repository name visitor of the process meta-model: a readable name
// for each framework object whose repository object has no name of its own
// (costs, links, associations, borders, data-usage rows, text blocks, UDP
// instances...), composed from the object, its owner and what it refers
// to. One visitor names one object; the factory makes a fresh one for each
// request of the bridge.
#include <string>

#include "framework/procmeta/mb_visitors.h"
#include "repository/repobridge/gv_visitor_bases.h"

class CArdelNameVisitor : public MBAbstractDiagramVisitor,
                          public MBActivityCostVisitor,
                          public MBArrowLinkVisitor,
                          public MBArrowNameScopeVisitor,
                          public MBAssociationVisitor,
                          public MBBorderVisitor,
                          public MBBoxVisitor,
                          public MBCRUDVisitor,
                          public MBTevroAttributeVisitor,
                          public MBFontVisitor,
                          public MBIRUNVisitor,
                          public MBTextBlockVisitor,
                          public MBTunnelVisitor,
                          public MBUDPInstanceVisitor,
                          public MBUDPValueVisitor,
                          public CGVBaseNameVisitor {
 public:
  CArdelNameVisitor() = default;

  void Visit(GVObject* object) override { CGVBaseNameVisitor::Visit(object); }
  void Visit(MBAbstractDiagram* object) override;
  void Visit(MBActivityCost* object) override;
  void Visit(MBArrowLink* object) override;
  void Visit(MBArrowNameScope* object) override;
  void Visit(MBAssociation* object) override;
  void Visit(MBBorder* object) override;
  void Visit(MBBox* object) override;
  void Visit(MBCRUD* object) override;
  void Visit(MBTevroAttribute* object) override;
  void Visit(MBFont* object) override;
  void Visit(MBIRUN* object) override;
  void Visit(MBTextBlock* object) override;
  void Visit(MBTunnel* object) override;
  void Visit(MBUDPInstance* object) override;
  void Visit(MBUDPValue* object) override;

 private:
  // Name of the object, or the fallback when it has none.
  std::string NameOr(GVObject* object, const std::string& fallback) const;
  // The data-usage name: [E] + usage + [A] for a CRUD or IRUN row.
  void NameDataUsage(GVObject* row, const std::string& left);
  void SetName(const std::string& name) { m_xName = KWTString(name.c_str()); }
};

class CArdelNameVisitorFactory : public CGVNameVisitorFactory {
 public:
  CGVBaseNameVisitor* CreateNameVisitor() override;
};
