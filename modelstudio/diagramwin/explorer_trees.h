#pragma once
// The model explorer's activity and diagram trees as the diagram editor's
// explorer refresh (core/explorer_refresh.h) uses them: the docking
// explorer of the main frame, looked up at every call.

namespace pm::diagramwin {

// Hands the trees to the refresh (InstallDeletion puts the refresh into
// the arrow upkeep's update_explorer_trees).
void InstallExplorerTrees();

}  // namespace pm::diagramwin
