#pragma once
// The wrappers fill the lane pages' candidate tree (a window-side tree
// control) through these calls, which the window part installs at start-up
// (pm::diagramkinds::InstallDiagramKinds). Without them nothing is added and
// every fill ends at its first item.
#include <string>

#include "platform/core/wintypes.h"

class CSftTree;

namespace pm::diagramkinds {

struct CandidateTreeCalls {
  void (*deleteAll)(CSftTree* tree) = nullptr;
  // A new item at the end of level 0; -1 when none could be added.
  int (*addItem)(CSftTree* tree) = nullptr;
  void (*setCellText)(CSftTree* tree, int item, int column, const std::string& text) = nullptr;
  void (*setItemData)(CSftTree* tree, int item, LONG data) = nullptr;
  void (*setRedraw)(CSftTree* tree, bool on) = nullptr;
};
void SetCandidateTreeCalls(const CandidateTreeCalls& calls);
const CandidateTreeCalls& CurrentCandidateTreeCalls();
void ResetCandidateTreeCalls();

}  // namespace pm::diagramkinds
