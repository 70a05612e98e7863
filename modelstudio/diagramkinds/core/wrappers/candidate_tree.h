#pragma once
// The wrappers fill the lane pages' candidate tree (a window-side tree
// control) through this host, which the window part hands over at start-up
// (pm::diagramkinds::InstallDiagramKinds). Until then NoCandidateTree
// answers: nothing is added and every fill ends at its first item.
#include <string>

#include "platform/core/wintypes.h"

class CSftTree;

namespace pm::diagramkinds {

class CandidateTreeHost {
 public:
  virtual ~CandidateTreeHost() = default;
  virtual void deleteAll(CSftTree* tree) = 0;
  // A new item at the end of level 0; -1 when none could be added.
  virtual int addItem(CSftTree* tree) = 0;
  virtual void setCellText(CSftTree* tree, int item, int column, const std::string& text) = 0;
  virtual void setItemData(CSftTree* tree, int item, LONG data) = 0;
  virtual void setRedraw(CSftTree* tree, bool on) = 0;
};

class NoCandidateTree : public CandidateTreeHost {
 public:
  void deleteAll(CSftTree*) override {}
  int addItem(CSftTree*) override { return -1; }
  void setCellText(CSftTree*, int, int, const std::string&) override {}
  void setItemData(CSftTree*, int, LONG) override {}
  void setRedraw(CSftTree*, bool) override {}
};

// The host is not owned; null puts NoCandidateTree back.
void SetCandidateTreeHost(CandidateTreeHost* host);
CandidateTreeHost& CurrentCandidateTreeHost();

}  // namespace pm::diagramkinds
