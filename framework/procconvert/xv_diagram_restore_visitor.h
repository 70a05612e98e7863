#pragma once
// The diagram restore visitor fills the page records of one diagram or
// node tree: arrow links with the horizontal and vertical segments of
// their paths, nets, boxes, organization chart rows and boxes, the page
// ruler and text blocks. Every slot an object's index or id names is
// checked against the page's allocated count first: the framework model
// comes from the repository.
#include <cstdint>

#include "framework/procconvert/xv_base_restore.h"
#include "framework/procmeta/mb_visitors.h"
#include "procconvert_export.h"
#include "procdata/core/diagram.h"

class PROCCONVERT_API xvDiagramRestoreVisitor : public MBArrowLinkVisitor,
                                                public MBArrowNameScopeVisitor,
                                                public MBBoxVisitor,
                                                public MBOrgChartRowVisitor,
                                                public MBOrgChartBoxVisitor,
                                                public MBPageRulerVisitor,
                                                public MBTextBlockVisitor,
                                                public xvBaseRestore {
 public:
  explicit xvDiagramRestoreVisitor(sDiagr* diagram) : m_pxDiagram(diagram) {}
  ~xvDiagramRestoreVisitor() override;

  void Visit(MBArrowLink* object) override;
  void Visit(MBArrowNameScope* object) override;
  void Visit(MBBox* object) override;
  void Visit(MBOrgChartRow* object) override;
  void Visit(MBOrgChartBox* object) override;
  void Visit(MBPageRuler* object) override;
  void Visit(MBTextBlock* object) override;
  using GVVisitor::Visit;

 private:
  // An end of a link: 0 the source, 1 the sink.
  void ConnectEnd(MBArrowLink* link, sNlink& record, int end, int& order, int& activity,
                  BYTE& labd);
  void RestoreTunnelReference(GVObject* tunnel, sNlink& record, int end, BYTE& labd);

  sDiagr* m_pxDiagram;
  std::int32_t m_nHorizontal = 0;
  std::int32_t m_nVertical = 0;
};
