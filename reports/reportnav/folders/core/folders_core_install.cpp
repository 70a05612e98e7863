// The folder tree's nodes answer the shell's and the results' calls about
// nodes, archives and the folder script.
#include "reports/reportnav/controls/core/drag_broker.h"
#include "reports/reportnav/folders/core/browse_node.h"
#include "reports/reportnav/folders/core/folder_script.h"
#include "reports/reportnav/folders/core/output_nodes.h"
#include "reports/reportnav/folders/core/report_node.h"
#include "reports/reportnav/report/core/report.h"
#include "reports/reportnav/report/core/report_parts.h"
#include "reports/reportnav/shell/core/browser_parts.h"
#include "reports/reportnav/shell/core/report_defs.h"

namespace pm::reportnav {

namespace {

// Nodes cross the host interfaces as void*, and this cast checks nothing: the pointer must hold
// the address of a CBrowseNode, or every call made through it is undefined.
CBrowseNode* Node(void* node) { return static_cast<CBrowseNode*>(node); }

// Null covers both a missing result and a result with no output node, so callers need a single
// test before they touch the node.
COutputBrowseNode* OutputOf(report::CReport* result) {
  return result != nullptr ? static_cast<COutputBrowseNode*>(result->OutputNode()) : nullptr;
}

// The shell's folder calls go to the folder tree.
class FolderTreePart final : public BrowserFoldersHost {
 public:
  int createReportNodes(CReportDef* def) override { return CreateReportNodes(def); }
  int createViewNodes(CViewDef* view) override { return CreateViewNodes(view); }
  void* findReportNode(const CReportDef* def) override { return CReportBrowseNode::FindByDef(def); }
  void saveArchive(const std::string& path) override {
    COutputArchiveBrowseNode::SaveArchive(path);
  }
  void saveFolderScript(const std::string& path) override { SaveAndDeleteFolderScript(path); }
  void deleteNodeTree() override {
    DestroySystemFolders();
    DeleteOutputArchiveTable();
  }
  void destroyBroker() override { controls::DestroyBroker(); }
};

// The results' node calls go to the folder tree's nodes.
class FolderNodes final : public report::ResultNodeHost {
 public:
  CReportDef* nodeReportDef(void* node) override {
    return node != nullptr ? Node(node)->GetReportDef() : nullptr;
  }
  bool nodeIsView(void* node) override {
    return node != nullptr && Node(node)->GetSortGroup() == kGroupView;
  }
  std::string nodePath(void* node) override {
    return node != nullptr ? Node(node)->Path() : std::string();
  }
  void* nodeParent(void* node) override { return node != nullptr ? Node(node)->Parent() : nullptr; }
  // The result argument is ignored. Without a base or a view nothing is made and null comes back.
  // Otherwise the new node is hung under the base in sorted position, the view is marked as having
  // its nodes, and only then is the node selected, when it already has its place in the tree.
  void* makeViewNode(report::CReport*, CViewDef* view, const std::string& name,
                     void* base) override {
    if (base == nullptr || view == nullptr) return nullptr;
    auto* node = new CReportBrowseNode(name, view);
    node->AttachToParent(Node(base), kAttachSorted);
    view->SetNodesCreated(TRUE);
    node->Select(true);
    return node;
  }
  void moveOutputNode(report::CReport* result, void* node) override {
    if (COutputBrowseNode* output = OutputOf(result); output != nullptr && node != nullptr)
      output->MoveTo(Node(node), true);
  }
  // TakeResult() has to run while the node is still there, so it precedes Remove(). The node
  // pointer is not used after that, and a result with no output node is left alone.
  void removeOutputNode(report::CReport* result) override {
    COutputBrowseNode* output = OutputOf(result);
    if (output == nullptr) return;
    output->TakeResult();
    output->Remove();
  }
  std::string nodeName(void* node) override {
    return node != nullptr ? Node(node)->GetName() : std::string();
  }
  int nodeSortGroup(void* node) override {
    return node != nullptr ? static_cast<int>(Node(node)->GetSortGroup()) : 0;
  }
};
}  // namespace

// Both hosts are registered by address, so they are function statics: built on the first call and
// alive until the process exits. They hold no state of their own, and a second call just registers
// the same two objects again.
void InstallFolderParts() {
  static FolderTreePart folders;
  SetBrowserFoldersHost(&folders);

  static FolderNodes nodes;
  report::SetResultNodeHost(&nodes);
}

}  // namespace pm::reportnav
