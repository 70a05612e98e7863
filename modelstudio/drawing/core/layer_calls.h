#pragma once
// What the segment, frame and node tree layers read: the direction bits of
// a segment, and, from subsystems that are not linked below drawing, each
// with the least sensible default (docs/SEAMS.md lists them), the status
// text of a diagram from the dictionary editors and the box iterators of
// node trees and organization charts.
#include <memory>

#include "platform/core/wintypes.h"
#include "procdata/core/diagram.h"

namespace pm::drawing {

// hseg_dir_bit: 1 when the horizontal segment's start is at or right of its
// end, else 0; vseg_dir_bit: 2 when the vertical segment's start is at or
// below its end, else 0 (segments of g_cww's page; 0 for an index out of
// range).
int hseg_dir_bit(int segment);
int vseg_dir_bit(int segment);

// The status text of a diagram from the dictionary editors: the stored
// text (not a copy; the caller does not free it) or null.
class BoxStatusHost {
 public:
  virtual ~BoxStatusHost() = default;
  virtual char* boxStatus(sModel* model, const sDiagr* diagram) = 0;
};
// The diagram's own status, else the model's (null without a model).
class OwnBoxStatus : public BoxStatusHost {
 public:
  char* boxStatus(sModel* model, const sDiagr* diagram) override;
};
// The caller keeps the host; null puts OwnBoxStatus back.
void SetBoxStatusHost(BoxStatusHost* host);
BoxStatusHost& CurrentBoxStatusHost();
// get_box_status (model, diagram) through the installed host.
char* get_box_status(sModel* model, const sDiagr* diagram);

// The box iterator of a node tree (CActivityNodeTree) or organization chart
// (COrgChart) built on a workspace.
class NodeIterator {
 public:
  virtual ~NodeIterator() = default;
  // A new heap text (farzfree) of box i, null for none.
  virtual char* NodeText(long box) = 0;
  // Fill, line and text colour indexes of box i; 255 = none.
  virtual void NodeColours(long box, BYTE* fill, BYTE* line, BYTE* text) = 0;
  // The diagram that details the activity, and the diagram its box stands
  // on; -1 for none.
  virtual long DetailDiagram(long activity) = 0;
  virtual long StandingDiagram(long activity) = 0;
};
using NodeIteratorFactory = std::unique_ptr<NodeIterator> (*)(_sCww* ww, bool org_chart);
// Default: no text and colour 255 for every box, the diagram lookups through
// CActidToDgridIdx of the workspace's model.
void SetNodeIteratorFactory(NodeIteratorFactory factory);
std::unique_ptr<NodeIterator> MakeNodeIterator(_sCww* ww, bool org_chart);

// Tests: every call table of this file back to its default.
void ResetLayerCalls();

}  // namespace pm::drawing
