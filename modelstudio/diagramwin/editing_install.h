#pragma once
// What the diagram editor's Qt-free code needs of the program's windows,
// and what other subsystems' calls need of the editor: the model
// explorer's activity and diagram trees for the explorer refresh
// (core/explorer_refresh.h; the docking explorer of the main frame,
// looked up at every call), and the arrow style propagation of drawing
// for the arrow and swim lane wrappers.

namespace pm::diagramwin {

// Hands the trees to the refresh (InstallDeletion puts the refresh into
// the arrow upkeep's update_explorer_trees) and into the activity
// wrappers' updateExplorerTrees, and fills the arrow wrappers'
// adjSourceEnd / adjSinkEnd.
void InstallEditingCalls();

}  // namespace pm::diagramwin
