#pragma once
// The model explorer's "Objects" tab joined to the diagram editor: a drop
// places its box through the editor's box code, the drawing repaints it,
// the dictionary editors' and the diagram window's dialogs choose what is
// placed, and an organization chart's drops edit the chart of the current
// window. This library links every part the trees reach, so it answers for
// all of them.
#include <vector>

#include "modelstudio/shell/method_trees.h"

namespace pm::diagramkinds {

class DiagramMethodTrees : public pm::shell::NoMethodTreeWindows {
 public:
  // The point in the units of the diagram of the window's view.
  bool toLogical(HWND window, POINT screen, POINT* logical) override;
  // Activities (200) and new activities (250) come as their own mode;
  // other objects as their box kind with the creation tool's shape.
  int placeBoxAt(POINT logical, int source) override;
  bool updateCutPasteState(sModel* model) override;
  void invalidateAllBoxes(HWND window) override;
  void invalidateBox(HWND window, int box) override;
  void refreshSwimlanePage() override;
  bool externalReferenceDialog(HWND window) override;
  bool junctionTypeDialog(HWND window, int* code) override;
  void layoutOrgChart() override;
  void setChildBoxes(int box, const std::vector<long>& associations) override;
  int insertBox(int box, bool before, bool asChild, long association) override;
  void setOnlyChild(int box, long association) override;
  void eraseHighlight(HWND tree) override;
  void setAppCursor() override;
};

// Hands DiagramMethodTrees over (part of InstallDiagramKinds).
void InstallMethodTrees();

}  // namespace pm::diagramkinds
