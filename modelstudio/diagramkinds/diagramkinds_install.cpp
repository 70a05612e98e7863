#include "modelstudio/diagramkinds/diagramkinds_install.h"

#include <memory>

#include "modelstudio/diagramkinds/core/activity_node_tree.h"
#include "modelstudio/diagramkinds/core/diagram_kinds_calls.h"
#include "modelstudio/diagramkinds/core/org_chart.h"
#include "modelstudio/diagramkinds/core/role_usage.h"
#include "modelstudio/diagramkinds/core/wrappers/candidate_tree.h"
#include "modelstudio/diagramkinds/diagram_deletion.h"
#include "modelstudio/diagramkinds/method_trees_install.h"
#include "modelstudio/diagramkinds/new_diagram_dlg.h"
#include "modelstudio/diagramkinds/node_tree_wnd.h"
#include "modelstudio/diagramkinds/role_assignment_page.h"
#include "modelstudio/diagramwin/core/window_commands.h"
#include "modelstudio/diagramwin/diagram_windows.h"
#include "modelstudio/drawing/core/display_numbers.h"
#include "modelstudio/drawing/core/layer_calls.h"
#include "modelstudio/propframework/core/diagram_wrapper_calls.h"
#include "modelstudio/proppages/base/page_factory.h"
#include "modelstudio/shell/commands.h"
#include "modelstudio/shell/core/diagram_navigation.h"
#include "modelstudio/shell/core/model_window_hosts.h"
#include "modelstudio/shell/dock_explorer.h"
#include "modelstudio/shell/main_frame.h"
#include "modelstudio/shell/method_trees.h"
#include "platform/qt/qt_app.h"
#include "platform/qt/qt_sfttree.h"
#include "procdata/core/globals.h"

namespace pm::diagramkinds {
namespace {

// The node tree painting's box iterator over the chart or tree classes:
// the text of a box (a new heap text) and its fill, line and text colours;
// the diagram lookups of node trees.
class NodeIteratorOfKinds : public pm::drawing::NodeIterator {
 public:
  NodeIteratorOfKinds(_sCww* ww, bool org_chart) {
    if (org_chart) {
      nodes_ = std::make_unique<COrgChart>(ww);
    } else {
      auto tree = std::make_unique<CActivityNodeTree>(ww);
      tree_ = tree.get();
      nodes_ = std::move(tree);
    }
  }
  char* NodeText(long box) override { return nodes_->GetStackedText(box); }
  void NodeColours(long box, BYTE* fill, BYTE* line, BYTE* text) override {
    nodes_->GetNodeColors(box, fill, line, text);
  }
  long DetailDiagram(long activity) override {
    return tree_ ? tree_->GetDecompositionDiagram(activity) : -1;
  }
  long StandingDiagram(long activity) override {
    return tree_ ? tree_->GetParentDiagram(activity) : -1;
  }

 private:
  std::unique_ptr<CBaseNodeTree> nodes_;
  CActivityNodeTree* tree_ = nullptr;
};

std::unique_ptr<pm::drawing::NodeIterator> MakeIterator(_sCww* ww, bool org_chart) {
  if (!ww || !ww->model || !ww->page) return nullptr;
  return std::make_unique<NodeIteratorOfKinds>(ww, org_chart);
}

// The window of a new-diagram request, by the requested diagram kind: a
// context window (0), a decomposition window (1) or a node tree window (2);
// the window's creation makes the diagram from the request.
void OpenRequestedDiagramWindow() {
  switch (g_newdiagtype) {
    case kDiagContext:
      CXVContextWnd::Open();
      break;
    case kDiagDecomposition:
      CXVDecompWnd::Open();
      break;
    case kDiagNodeTree:
      CXVNodeTreeWnd::OpenNew(dynamic_cast<CMainFrame*>(AfxGetMainWnd()));
      break;
    default:
      break;
  }
}

// The diagram window's organization chart commands on the chart of a
// workspace.
class OrgChartCommands final : public pm::diagramwin::ChartCommandHost {
 public:
  bool deleteSubtree(_sCww* ww, int box) override {
    COrgChart(ww).DeleteBoxConfirmed(box);
    return true;
  }
  bool insertSibling(_sCww* ww, int box, bool left) override {
    COrgChart(ww).InsertBox(box, left ? TRUE : FALSE, FALSE);
    return true;
  }
  void layoutNodeTree(_sCww* ww) override { layout_node_tree(ww); }
};

// A deleted diagram's window goes, then the explorer follows
// (del_diag_update).
class DiagramWindowDeletion final : public pm::shell::DiagramDeletionHost {
 public:
  void diagramDeleted(sModel* model, LONG diagram) override {
    pm::diagramkinds::del_diag_update(model, diagram);
  }
};

// The model settings, the model commands and the editors lay out node
// trees and organization charts here.
class NodeTreeLayout final : public pm::shell::NodeTreeLayoutHost {
 public:
  void layoutNodeTree(_sCww* ww) override { layout_node_tree(ww); }
};

}  // namespace

void TreeControlCandidates::deleteAll(CSftTree* tree) { tree->DeleteAllItems(); }

int TreeControlCandidates::addItem(CSftTree* tree) {
  return tree->InsertItem(tree->GetCount(), 0, "");
}

void TreeControlCandidates::setCellText(CSftTree* tree, int item, int column,
                                        const std::string& text) {
  tree->SetCellText(item, column, text);
}

void TreeControlCandidates::setItemData(CSftTree* tree, int item, LONG data) {
  tree->SetItemData(item, data);
}

void TreeControlCandidates::setRedraw(CSftTree* tree, bool on) { tree->SetRedraw(on); }

void InstallCandidateTree() {
  static TreeControlCandidates tree;
  SetCandidateTreeHost(&tree);
}

void RequestedDiagramWindows::openNewDiagramWindow() { OpenRequestedDiagramWindow(); }

char* DrawnDiagramKinds::mkIdef3ActNo(sModel* model, int box, int dgrid) {
  return mk_idef3_actno(model, box, dgrid);
}

namespace {

// The frame's Add FEO and Add Scenario commands run the new-diagram dialog.
class ModalNewDiagramDialog final : public pm::shell::NewDiagramDialogHost {
 public:
  void runNewDiagramDialog(HWND parent, sModel* model, int diagram, int type) override {
    CNewDiagramDlg dialog(CWnd::FromHandle(parent), model, diagram, type);
    dialog.DoModal();
  }
};

}  // namespace

void InstallNewDiagramDialog() {
  static ModalNewDiagramDialog dialog;
  pm::shell::SetNewDiagramDialogHost(&dialog);
}

void InstallDiagramKinds() {
  pm::drawing::SetNodeIteratorFactory(MakeIterator);
  InstallCandidateTree();
  InstallNewDiagramDialog();

  // The wizards, the node tree command and the new-diagram dialog open the
  // window of the diagram they request.
  static RequestedDiagramWindows windows;
  pm::propframework::SetNewDiagramWindowHost(&windows);

  // The Roles page of the activity, junction and referent sheets.
  pm::proppages::SetPageFactory([before = pm::proppages::CurrentPageFactory()](
                                    UINT templateId, UINT captionId, UINT extra) {
    if (templateId == CRoleAssignmentPropPage::IDD)
      return std::unique_ptr<CXVBasePropertyPage>(std::make_unique<CRoleAssignmentPropPage>());
    return before ? before(templateId, captionId, extra) : std::unique_ptr<CXVBasePropertyPage>();
  });

  // Node tree boxes of IDEF3 and swim lane activities show the drawing's
  // IDEF3 numbers.
  static DrawnDiagramKinds kinds;
  SetDiagramKindsHost(&kinds);

  // The diagram window's organization chart commands.
  static OrgChartCommands chart;
  pm::diagramwin::SetChartCommandHost(&chart);

  // A deleted diagram's window goes before the explorer follows.
  static DiagramWindowDeletion deletion;
  pm::shell::SetDiagramDeletionHost(&deletion);

  static NodeTreeLayout layout;
  pm::shell::SetNodeTreeLayoutHost(&layout);

  // The explorer's drops place boxes through the editor and work on the
  // chart of the current window.
  InstallMethodTrees();
}

}  // namespace pm::diagramkinds
