#pragma once
// What the diagram editor's Qt-free code needs of the program's windows,
// and what other subsystems' calls need of the editor: the model
// explorer's activity and diagram trees for the explorer refresh
// (core/explorer_refresh.h; the docking explorer of the main frame,
// looked up at every call), and the arrow style propagation of drawing
// for the arrow and swim lane wrappers.

#include "modelstudio/diagramwin/child_frame.h"
#include "modelstudio/diagramwin/core/deletion.h"
#include "modelstudio/propframework/core/activity_wrapper_calls.h"

namespace pm::diagramwin {

// What the wrappers ask of the editor: the explorer refresh, the IDEF3 box
// number test, the link ends after a style change and the diagram list
// sort (SortDiagramList).
class EditorWrappers final : public pm::propframework::WrapperEditorHost {
 public:
  void updateExplorerTrees() override;
  int i3BoxnumInUse(sModel* model, int number, int activity) override;
  void adjSourceEnd(_sCww* ww, int link, int oldStyle, int newStyle, int oldWidth, int newWidth,
                    int mode) override;
  void adjSinkEnd(_sCww* ww, int link, int oldStyle, int newStyle, int oldWidth, int newWidth,
                  int mode) override;
  void sortDiagrams(sModel* model, int* indexes, int count, int mode) override;
};
EditorWrappers& TheEditorWrappers();

// What the deletion asks of the windows: Move / Rename rebinds the box to
// its new record (references follow) and the explorer's method tree is
// rebuilt.
class ExplorerDeletionWindows final : public DeletionHost {
 public:
  bool replaceBoxActivity(int from, int to) override;
  void rebuildMethodTree() override;
};

// What the diagram window asks of drawing: a box's painted rectangle
// (get_dab_rect). No copy of a diagram: the model files
// derive from it to copy pages.
class EditorDiagramWindows : public DefaultDiagramWindowHost {
 public:
  std::optional<RECT> paintedDabRect(sModel* model, HWND window, int box) override;
};

// Hands the trees to the refresh (the arrow upkeep's update_explorer_trees
// reaches it) and into the activity
// wrappers' explorer refresh, hands EditorWrappers to the wrappers and
// EditorDiagramWindows to the diagram window.
void InstallEditingCalls();

}  // namespace pm::diagramwin
