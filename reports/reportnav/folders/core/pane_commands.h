#pragma once
// The folder pane's commands on the folder rows: a new folder under the
// selection, deleting the selected nodes, "Edit properties", collapsing the
// whole tree, and what the description view shows for a node.
#include <string>

#include "reports/reportnav/folders/core/browse_node.h"

namespace pm::reportnav {

inline constexpr UINT kStrSelectParent = 6074;
inline constexpr UINT kStrOnlyOneFolder = 6075;
inline constexpr UINT kStrNoFolderHere = 6076;
inline constexpr UINT kStrNewFolder = 6104;
inline constexpr UINT kStrReportDescription = 6211;

// A new folder, renamed in place at once; FALSE (with 6074, 6075 or 6076)
// when the selection gives no parent folder.
BOOL NewFolderCommand();
// Whether the delete command is offered: a selection whose every node can go.
bool DeleteOffered();
// Deletes the selected nodes that can go, in row order, until one refuses.
void DeleteCommand();
// "Edit properties": the report's query when the node edits it, else the
// report format of the first selected node that shows options.
void EditPropertiesCommand();
// Every populated node below the display folder is closed and depopulated.
void CollapseTreeCommand();
// The description view's heading and text for a node (null: none).
void DescriptionOf(CBrowseNode* node, std::string& title, std::string& text);

}  // namespace pm::reportnav
