#pragma once
// The folders of the Delete Report dialog: every node of the deleted node's
// definition (and sort group) below the display folder, named by its folder
// path ("A . B . F").
#include <string>
#include <vector>

#include "reports/reportnav/folders/core/browse_node.h"

namespace pm::reportnav {

inline constexpr UINT kStrManyFolders = 6016;

struct DeleteEntry {
  std::string text;
  CBrowseNode* node = nullptr;
};
std::vector<DeleteEntry> DeleteReportEntries(CBrowseNode* node);

}  // namespace pm::reportnav
