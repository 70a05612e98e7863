#pragma once
// Hands the special diagram kinds to the shell at start-up: the node tree
// layout of the model settings and Preferences, the organization chart
// calls of the explorer's method tree, the role usage repair run before
// the role dictionaries open, and the box iterators of the node tree
// painting, and the candidate tree of the swim lane pages.
#include <string>

#include "modelstudio/diagramkinds/core/diagram_kinds_calls.h"
#include "modelstudio/diagramkinds/core/wrappers/candidate_tree.h"
#include "modelstudio/propframework/core/diagram_wrapper_calls.h"

namespace pm::diagramkinds {

// The context, decomposition or node tree window of the new-diagram request
// that the wizards, the node tree command and the new-diagram dialog make.
class RequestedDiagramWindows final : public pm::propframework::NewDiagramWindowHost {
 public:
  void openNewDiagramWindow() override;
};

// Node tree boxes of IDEF3 and swim lane activities show the drawing's
// IDEF3 numbers (mk_idef3_actno).
class DrawnDiagramKinds : public StandaloneDiagramKinds {
 public:
  char* mkIdef3ActNo(sModel* model, int box, int dgrid) override;
};

void InstallDiagramKinds();
// The tree control operations the swim lane wrappers fill the lane pages'
// candidate tree with.
class TreeControlCandidates final : public CandidateTreeHost {
 public:
  void deleteAll(CSftTree* tree) override;
  int addItem(CSftTree* tree) override;
  void setCellText(CSftTree* tree, int item, int column, const std::string& text) override;
  void setItemData(CSftTree* tree, int item, LONG data) override;
  void setRedraw(CSftTree* tree, bool on) override;
};
// Hands TreeControlCandidates over (part of InstallDiagramKinds).
void InstallCandidateTree();

}  // namespace pm::diagramkinds
