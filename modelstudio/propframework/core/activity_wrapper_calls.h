#pragma once
// What the wrappers ask of subsystems above them, one host per part:
// - the UDP value iterators of activities and arrows, which the
//   dictionaries' UDP columns build (WrapperUdpHost);
// - the diagram editor: the explorer refresh after a renumbering, the IDEF3
//   box number test, the re-placing of a link's ends after a style change
//   and the diagram comparisons of the diagram lists (WrapperEditorHost).
// Those parts hand their hosts over at start-up; until then the No...
// defaults answer. The box repaint, refit and side spreading go through
// the shell's BoxDisplayHost and ArrowEditingHost.
#include "platform/core/wintypes.h"
#include "procdata/core/diagram.h"

class XVModel;
class XVBaseObjectUdpIter;

namespace pm::propframework {

class WrapperUdpHost {
 public:
  virtual ~WrapperUdpHost() = default;
  // XVActivityUdpIter (model, activity) and XVArrowUdpIter (model, arrow):
  // a new iterator the wrapper owns, re-targeted on another object of its
  // kind (XVBaseObjectUdpIter::ResetForObject) and released with
  // freeUdpIter.
  virtual XVBaseObjectUdpIter* makeActivityUdpIter(const XVModel& model, int activity) = 0;
  virtual void retargetActivityUdpIter(XVBaseObjectUdpIter* iter, int activity) = 0;
  virtual XVBaseObjectUdpIter* makeArrowUdpIter(sModel* model, int arrow) = 0;
  virtual void retargetArrowUdpIter(XVBaseObjectUdpIter* iter, int arrow) = 0;
  virtual void freeUdpIter(XVBaseObjectUdpIter* iter) = 0;
};

// No iterators: GetUdpIter answers null.
class NoWrapperUdps : public WrapperUdpHost {
 public:
  XVBaseObjectUdpIter* makeActivityUdpIter(const XVModel&, int) override { return nullptr; }
  void retargetActivityUdpIter(XVBaseObjectUdpIter*, int) override {}
  XVBaseObjectUdpIter* makeArrowUdpIter(sModel*, int) override { return nullptr; }
  void retargetArrowUdpIter(XVBaseObjectUdpIter*, int) override {}
  void freeUdpIter(XVBaseObjectUdpIter*) override {}
};

// The host is not owned; null puts NoWrapperUdps back.
void SetWrapperUdpHost(WrapperUdpHost* host);
WrapperUdpHost& CurrentWrapperUdpHost();

class WrapperEditorHost {
 public:
  virtual ~WrapperEditorHost() = default;
  // update_explorer_trees ().
  virtual void updateExplorerTrees() = 0;
  // i3_boxnum_in_use (model, number, activity).
  virtual int i3BoxnumInUse(sModel* model, int number, int activity) = 0;
  // adj_source_end / adj_sink_end (workspace, link, old type, new type,
  // old width, new width, mask): the arrow types as 0 to 15 (the style
  // byte's high four bits shifted down), mask 1 a type change, 2 a
  // thickness change.
  virtual void adjSourceEnd(_sCww* ww, int link, int oldStyle, int newStyle, int oldWidth,
                            int newWidth, int mode) = 0;
  virtual void adjSinkEnd(_sCww* ww, int link, int oldStyle, int newStyle, int oldWidth,
                          int newWidth, int mode) = 0;
  // Sorts the diagram indexes with the diagram comparisons through the
  // multi-key sort: mode 0 by FEO flag, type, methodology, node number and
  // name; mode 1 by display name, FEO flag, type, methodology and node
  // number.
  virtual void sortDiagrams(sModel* model, int* indexes, int count, int mode) = 0;
};

// No editor: no explorer to refresh, I3BoxNumberInUse, the change stays on
// the edited link, and the indexes stay in table order.
class NoWrapperEditor : public WrapperEditorHost {
 public:
  void updateExplorerTrees() override {}
  int i3BoxnumInUse(sModel* model, int number, int activity) override;
  void adjSourceEnd(_sCww*, int, int, int, int, int, int) override {}
  void adjSinkEnd(_sCww*, int, int, int, int, int, int) override {}
  void sortDiagrams(sModel*, int*, int, int) override {}
};

// The host is not owned; null puts NoWrapperEditor back.
void SetWrapperEditorHost(WrapperEditorHost* host);
WrapperEditorHost& CurrentWrapperEditorHost();

// 1 when a box in use on the page of an IDEF3 diagram in use, or of any
// swim lane diagram, carries the number and shows another activity.
int I3BoxNumberInUse(const sModel* model, int number, int activity);

// Every host of the wrappers (these, the application's, the drawing's, the
// new-diagram window's and the name lists') back to its default (tests).
void ResetWrapperHosts();

// Through the editor host.
int i3_boxnum_in_use(sModel* model, int number, int activity);
void UpdateExplorerTrees();

}  // namespace pm::propframework
