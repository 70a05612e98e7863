/*
 * Turns rows of host reports and tables of saved views into nodes of the folder tree, and turns
 * the tree back into a flat table. A host row whose path already names a report only changes that
 * definition; another row gets its folders, a definition and a node. New nodes must be attached
 * before the saved views are read, because a view is placed by looking up its base report's path
 * in the tree. The hook comes last, so its table shows the finished tree.
 */
#include "reports/reportnav/frame/queryframe/core/report_intake.h"

#include <cstdlib>
#include <vector>

#include "reports/reportnav/folders/core/browse_node.h"
#include "reports/reportnav/folders/core/folder_script.h"
#include "reports/reportnav/folders/core/report_node.h"
#include "reports/reportnav/folders/core/table_cells.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/message.h"
#include "reports/reportnav/shell/core/report_defs.h"
#include "reports/reportnav/shell/core/utilities.h"

namespace pm::reportnav::queryframe {

namespace {

bool AllDigits(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Splits at each '^' and keeps empty parts: "A^^B" gives "A", "", "B", and an empty path gives one
// empty part, so the result is never empty.
std::vector<std::string> Components(const std::string& path) {
  std::vector<std::string> parts;
  size_t at = 0;
  for (;;) {
    const size_t caret = path.find('^', at);
    parts.push_back(path.substr(at, caret == std::string::npos ? std::string::npos : caret - at));
    if (caret == std::string::npos) break;
    at = caret + 1;
  }
  return parts;
}

// The deepest folder that holds both (each is a folder or null).
CBrowseNode* CommonFolder(CBrowseNode* a, CBrowseNode* b) {
  if (a == nullptr) return b;
  // Going upward from a, the first node also found above b is the deepest shared one.
  for (CBrowseNode* x = a; x != nullptr; x = x->Parent()) {
    for (CBrowseNode* y = b; y != nullptr; y = y->Parent()) {
      if (x == y) return x;
    }
  }
  return nullptr;
}

// The start node itself gets no row. Children of report nodes are walked too, each parent's row
// coming before those of its children.
void Walk(CBrowseNode* node, HRTM table) {
  for (CBrowseNode* child = node->FirstChild(); child != nullptr; child = child->NextSibling()) {
    if (CReportDef* def = child->GetReportDef(); def != nullptr && child->IsReportNode()) {
      const HRTMROW row = rtm_row_add(table);
      rtm_row_set(table, row, 0, RtmValue::Text(def->GetTitle().c_str()));
      rtm_row_set(table, row, 1, RtmValue::Text(child->Path().c_str()));
    }
    Walk(child, table);
  }
}

}  // namespace

CBrowseNode* FindNodeByNames(CBrowseNode* start, const std::string& path) {
  CBrowseNode* current = start;
  bool numberExpected = true;
  for (const std::string& text : Components(path)) {
    if (current == nullptr) return nullptr;
    // A number is skipped only where one may stand, so "1^General^2^Reports" looks up "General",
    // then "Reports". In "1^2" the 2 is a name, and so is 11 in "11^X". The length test keeps long
    // digit strings away from atoi.
    if (numberExpected && AllDigits(text) && text.size() <= 2 && std::atoi(text.c_str()) <= 10) {
      numberExpected = false;
      continue;
    }
    numberExpected = true;
    current = current->FindChild(text);
  }
  // A path made of a sort number alone moves nowhere and counts as not found.
  return current == start ? nullptr : current;
}

void AddHostReports(HRTM reports) {
  if (reports == 0) return;
  SystemFolders& folders = Folders();
  CBrowseNode* top = folders.display != nullptr ? folders.display : folders.root;
  if (top == nullptr) return;
  const int nameColumn = CellColumn(reports, "Name");
  const int pathColumn = CellColumn(reports, "Path");
  const int textColumn = CellColumn(reports, "Text");
  const int descriptionColumn = CellColumn(reports, "Description");
  CBrowseNode* common = nullptr;
  bool added = false;
  const DWORD rows = rtm_get_nrows(reports);
  for (DWORD i = 0; i < rows; ++i) {
    const HRTMROW row = rtm_nth_row(reports, i);
    const std::string name = CellText(reports, row, nameColumn);
    const std::string path = CellText(reports, row, pathColumn);
    const std::string text = CellText(reports, row, textColumn);
    const std::string description = CellText(reports, row, descriptionColumn);
    CBrowseNode* existing = FindNodeByNames(top, path);
    if (existing != nullptr && existing->IsReportNode() && existing->GetReportDef() != nullptr) {
      CReportDef* def = existing->GetReportDef();
      // The update leaves the title alone; the row's "Name" is not used here.
      def->SetText(text);
      def->SetDescription(description.c_str());
      def->SetPath(path);
      continue;
    }
    CBrowseNode* parent = nullptr;
    std::string leaf;
    WORD group = 0;
    if (!top->CreateFolderPath(path, parent, leaf, group)) {
      // A refused path costs only its own row; the loop goes on with the next.
      auto* message = new CMessage(kStrIllegalPath, kMessageError, kStyleOk, path.c_str());
      message->Log();
      message->Display();
      continue;
    }
    auto* def = new CReportDef(path.c_str(), name.c_str(), text.c_str(), description.c_str());
    auto* node = new CReportBrowseNode(name.empty() ? leaf : name, def);
    node->AttachToParent(parent, kAttachSorted);
    def->SetNodesCreated(TRUE);
    // The first new report sets the folder and later ones widen it: parents A^B and A^C give A.
    common = added ? CommonFolder(common, parent) : parent;
    added = true;
  }
  if (added) {
    LoadSavedViewsForFolder(common != nullptr ? common : top);
    if (CFolderScript* script = FolderScript()) script->Replay();
  }
  // The hook also runs when rows only updated reports or were refused.
  if (KWBRHOOKPROC hook = Browser().hook) {
    const HRTM tree = BuildFolderTreeTable();
    // An answer of 0 leaves the table to be freed here; with another answer the hook keeps it and
    // must free it.
    if (hook(2, static_cast<LONG_PTR>(tree), 0, 0) == 0) rtm_delete(tree);
  }
}

int LoadSavedViewsForFolder(CBrowseNode* folder) {
  if (folder == nullptr) return 0;
  std::string file;
  BuildDataFilePath(kViewsExtension, file);
  int made = 0;
  const std::string& under = folder->Path();
  for (HRTM table : ReadViewsFile(file)) {
    const int column = CellColumn(table, "Base Report Path");
    const std::string base = column >= 0 && rtm_get_nrows(table) > 0
                                 ? CellText(table, rtm_nth_row(table, 0), column)
                                 : std::string();
    CBrowseNode* node = nullptr;
    // The order matters: the node is tested for null before its path and definition are read. The
    // path must equal the base exactly.
    if (column < 0 || base.compare(0, under.size(), under) != 0 ||
        !CBrowseNode::FindByPath(base, node) || node == nullptr || node->Path() != base ||
        node->GetReportDef() == nullptr) {
      // A table that gets no view is freed here; an accepted one goes to its CViewDef.
      rtm_delete(table);
      continue;
    }
    auto* view = new CViewDef(node->GetReportDef(), table);
    auto* viewNode = new CReportBrowseNode(view->GetTitle(), view);
    view->SetNodesCreated(TRUE);
    ++made;
    viewNode->AttachToParent(node, kAttachSorted);
    CBrowseNode* twin = nullptr;
    // The view's path is looked up after attaching, and if another node answers to it, the new
    // node gives way.
    if (CBrowseNode::FindByPath(viewNode->Path(), twin) && twin != nullptr && twin != viewNode) {
      viewNode->Remove();
    }
  }
  return made;
}

HRTM BuildFolderTreeTable() {
  // The extra row keeps the requested size above zero when there are no definitions.
  const HRTM table = rtm_create("folder tree", static_cast<DWORD>(ReportDefs().size()) + 1, 2);
  rtm_col_add(table, RTM_COL_STRING, "Name");
  rtm_col_add(table, RTM_COL_STRING, "Path");
  if (CBrowseNode* root = Folders().root) Walk(root, table);
  return table;
}

}  // namespace pm::reportnav::queryframe
