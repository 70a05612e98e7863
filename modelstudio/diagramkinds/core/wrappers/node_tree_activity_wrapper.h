#pragma once
// The property-sheet wrapper of an activity shown in a node tree. Node tree
// boxes do not count as boxes of a diagram page, so the wrapper works on the
// activity record alone (its box index is always -1) and lays the tree out
// again after a change.
#include <string>

#include "modelstudio/propframework/core/activity_wrappers.h"
#include "modelstudio/propframework/core/name_lists.h"

class NodeTreeActivityPSWrapper : public BaseActivityPSWrapper {
 public:
  // Attached when the id lies inside the model's activity table.
  NodeTreeActivityPSWrapper(XVBaseDiagramHitHandler* owner, int activity, sModel* model,
                            sDiagr* diagram, _sCww* workspace);
  ~NodeTreeActivityPSWrapper() override;

  _sCww* GetWorkspace() const { return m_pWorkspace; }

  // The base's marks and repaints, then the tree laid out, retitled and
  // repainted.
  void UpdateDisplay() override;
  int GetWrapperKind() override { return 1; }
  // The wrapped activity carries exactly this name (empty equals none).
  BOOL IsBoxActivityName(std::string name) override;
  // Refuses, with 14169, the name of another activity already placed on a
  // diagram (blanks and case aside); names of unplaced activities are free.
  BOOL ValidateName(std::string name, pm::propframework::PropertySheet* sheet) override;

  // The activity's own colours; every box of it on the ordinary diagrams
  // drops its own so that it shows them.
  void SetColorsAsDefault() override;
  void ApplyColorsToAllOccurrences() override;

 protected:
  BOOL RoleGetColorIndex(int role, int& index) override;
  BOOL RoleSetColorIndex(int role, BYTE index) override;

 private:
  XVUnassignedActivityBitMap m_unassigned;
  _sCww* m_pWorkspace = nullptr;
};
