/*
 * Turns the folder pane's commands into operations on the nodes behind the selected rows. The
 * selection lives in the shared Rows() object, and the commands first copy it into a vector of
 * node pointers, so that inserting or removing rows does not disturb the loop. Deletion has two
 * steps: a node's Delete decides or asks, and only an answer of 1 lets the command take the node
 * out of the rows and the tree.
 */
#include "reports/reportnav/folders/core/pane_commands.h"

#include <vector>

#include "reports/reportnav/folders/core/drops.h"
#include "reports/reportnav/folders/core/folder_rows.h"
#include "reports/reportnav/folders/core/folder_script.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/message.h"
#include "reports/reportnav/shell/core/report_defs.h"

namespace pm::reportnav {

namespace {

void Say(UINT id) {
  auto* message = new CMessage(id, kMessageWarning, kStyleOk);
  message->Log();
  message->Display();
}

// The selected nodes in row order.
std::vector<CBrowseNode*> Selection() {
  std::vector<CBrowseNode*> nodes;
  for (CBrowseNode* n : Rows().rows)
    if (Rows().IsSelected(n)) nodes.push_back(n);
  return nodes;
}

}  // namespace

BOOL NewFolderCommand() {
  CBrowseNode* display = Folders().display;
  if (display == nullptr) return FALSE;
  const std::vector<CBrowseNode*> selected = Selection();
  const bool empty = display->FirstChild() == nullptr;
  if (selected.empty() && !empty) {
    Say(kStrSelectParent);
    return FALSE;
  }
  if (selected.size() > 1) {
    Say(kStrOnlyOneFolder);
    return FALSE;
  }
  // An empty display folder needs no selection and takes the new folder itself. Otherwise an open
  // node becomes the parent, while a closed one gets the new folder as its next sibling, so its
  // own parent must be a folder.
  CBrowseNode* at = empty ? nullptr : selected.front();
  CBrowseNode* parent = empty ? display : (at->IsOpen() ? at : at->Parent());
  if (parent == nullptr || parent->GetSortGroup() != kGroupFolder) {
    Say(kStrNoFolderHere);
    return FALSE;
  }
  auto* folder = new CBrowseNode(LoadBrowserString(kStrNewFolder));
  if (empty || at->IsOpen())
    folder->AttachToParent(parent, kAttachSorted);
  else
    folder->InsertAfter(at);
  folder->SetFlags(kNodeRenamable);
  // Recorded after the insertion, because the previous sibling is only known once the folder has
  // its place.
  if (FolderScript() != nullptr)
    FolderScript()->RecordNode(FOLDER_OP_NEW_FOLDER, folder, folder->PrevSibling());
  Rows().selected.clear();
  folder->EnsureShown();
  folder->ArmRename();
  folder->MarkRenamePending();
  return TRUE;
}

bool DeleteOffered() {
  const std::vector<CBrowseNode*> selected = Selection();
  if (selected.empty()) return false;
  for (CBrowseNode* n : selected)
    if (!n->CanDelete()) return false;
  return true;
}

void DeleteCommand() {
  std::vector<CBrowseNode*> nodes;
  for (CBrowseNode* n : Selection())
    if (n->CanDelete()) nodes.push_back(n);
  for (CBrowseNode* node : nodes) {
    // Looked up again for each node, since an earlier removal shifts the rows; a node that no
    // longer has a row is skipped before it is touched.
    const int row = Rows().FindRow(node);
    if (row < 0) continue;
    // An answer of 2, which a report node gives when its dialog has dealt with the deletion, ends
    // the loop just as a refusal does.
    if (node->Delete() != 1) return;
    node->RemoveFromList();
    // Deleting row 5 selects row 4; deleting row 0 selects whatever has moved up into row 0, if a
    // row is left.
    const int above = row > 0 ? row - 1 : 0;
    Rows().selected.clear();
    if (above < static_cast<int>(Rows().rows.size())) Rows().rows[above]->Select(true);
    node->Remove();
  }
}

void EditPropertiesCommand() {
  const std::vector<CBrowseNode*> selected = Selection();
  if (!selected.empty() && selected.front()->CanEditReport()) {
    selected.front()->EditReport();
    return;
  }
  for (CBrowseNode* n : selected)
    if (n->CanShowOptions()) {
      n->ShowOptions();
      return;
    }
}

void CollapseTreeCommand() {
  CBrowseNode* display = Folders().display;
  if (display == nullptr) return;
  // The next node is fetched after the depopulate, so the walk follows the tree as it then stands.
  for (CBrowseNode* n = display->GetNextNode(); n != nullptr && n->Level() > display->Level();
       n = n->GetNextNode()) {
    if (!n->IsPopulated()) continue;
    n->Close();
    n->Depopulate();
  }
  Rows().top = 0;
}

void DescriptionOf(CBrowseNode* node, std::string& title, std::string& text) {
  CReportDef* definition = node != nullptr ? node->GetReportDef() : nullptr;
  text = node != nullptr ? node->GetDescription() : std::string();
  // A node without a definition borrows its parent's title, but keeps its own text when it has
  // one.
  if (node != nullptr && definition == nullptr && node->Parent() != nullptr) {
    CReportDef* above = node->Parent()->GetReportDef();
    if (above != nullptr) {
      definition = above;
      if (text.empty()) text = node->Parent()->GetDescription();
    }
  }
  title = definition != nullptr ? definition->GetTitle() : LoadBrowserString(kStrReportDescription);
}

}  // namespace pm::reportnav
