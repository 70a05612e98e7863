#pragma once
// What the frame takes in: the host's reports (placed in the folders, or
// updating the report a path already names), the saved views of a folder,
// and the "folder tree" table handed to the host's event call-back.
#include <string>

#include "reportdata/resulttable/resulttable.h"

namespace pm::reportnav {
class CBrowseNode;
}

namespace pm::reportnav::queryframe {

// The node a folder path names by its folder names (the sort-group numbers
// a path may hold are skipped), searched from `start`; null when none.
CBrowseNode* FindNodeByNames(CBrowseNode* start, const std::string& path);
// The host's report table ("Name", "Path", "Text", "Description"); null: nothing.
void AddHostReports(HRTM reports);
// The saved views whose "Base Report Path" lies under the folder and names
// a report node: a view definition and a node under that report each.
// Answers the number of views made.
int LoadSavedViewsForFolder(CBrowseNode* folder);
// "folder tree": "Name" (title of the report) and "Path" of every report
// node in depth-first order; the caller owns it.
HRTM BuildFolderTreeTable();

}  // namespace pm::reportnav::queryframe
