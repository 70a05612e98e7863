#pragma once
// Hands the special diagram kinds to the shell at start-up: the node tree
// layout of the model settings and Preferences, the organization chart
// calls of the explorer's method tree, the role usage repair run before
// the role dictionaries open, and the box iterators of the node tree
// painting, and the candidate tree of the swim lane pages.

namespace pm::diagramkinds {

void InstallDiagramKinds();
// The tree operations the swim lane wrappers fill the lane pages' candidate
// tree with (part of InstallDiagramKinds).
void InstallCandidateTreeCalls();

}  // namespace pm::diagramkinds
