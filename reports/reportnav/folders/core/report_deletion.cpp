/*
 * Walks the tree below the display folder for nodes that share the given node's definition and
 * sort group, and pairs each with the path of the folder holding it.
 */
#include "reports/reportnav/folders/core/report_deletion.h"

namespace pm::reportnav {

std::vector<DeleteEntry> DeleteReportEntries(CBrowseNode* node) {
  std::vector<DeleteEntry> entries;
  CBrowseNode* display = Folders().display;
  if (node == nullptr || display == nullptr) return entries;
  CReportDef* definition = node->GetReportDef();
  const WORD group = node->GetSortGroup();
  for (CBrowseNode* n = display->GetNextNode(); n != nullptr && n->Level() > display->Level();
       n = n->GetNextNode()) {
    if (n->GetSortGroup() != group || n->GetReportDef() != definition) continue;
    CBrowseNode* folder = n->Parent();
    // Views hang under reports, so the climb passes both kinds to reach the real folder.
    while (folder != nullptr &&
           (folder->GetSortGroup() == kGroupReport || folder->GetSortGroup() == kGroupView))
      folder = folder->Parent();
    if (folder == nullptr) continue;
    std::string text = folder->GetName();
    // Ancestors are prepended up to the display folder, whose own name is left out.
    for (CBrowseNode* a = folder->Parent(); a != nullptr && a != display; a = a->Parent())
      text = a->GetName() + " . " + text;
    entries.push_back({text, n});
  }
  return entries;
}

}  // namespace pm::reportnav
