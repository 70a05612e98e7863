#include "modelstudio/diagramkinds/install_diagram_kinds.h"

#include "modelstudio/diagramkinds/core/org_chart.h"
#include "modelstudio/diagramkinds/core/role_usage.h"
#include "modelstudio/diagramkinds/core/seams.h"
#include "modelstudio/diagramkinds/diagram_deletion.h"
#include "modelstudio/drawing/core/display_numbers.h"
#include "modelstudio/shell/commands.h"
#include "modelstudio/shell/core/xvmodel.h"
#include "modelstudio/shell/dock_explorer.h"
#include "modelstudio/shell/method_trees.h"
#include "procdata/core/globals.h"

namespace pm::diagramkinds {

void InstallDiagramKinds() {
  // Node tree boxes of IDEF3 and swim lane activities show the drawing's
  // IDEF3 numbers.
  DiagramKindsCalls kinds = CurrentDiagramKindsCalls();
  kinds.mkIdef3ActNo = [](sModel* model, int box, int dgrid) {
    return mk_idef3_actno(model, box, dgrid);
  };
  SetDiagramKindsCalls(kinds);

  // A deleted diagram's window goes before the explorer follows.
  pm::shell::SetDiagramDeletionHook(del_diag_update);

  auto model = pm::shell::CurrentXVModelWindowCalls();
  model.layoutNodeTree = layout_node_tree;
  pm::shell::SetXVModelWindowCalls(model);

  auto dictionary = pm::shell::CurrentDictionaryCalls();
  dictionary.fixOrgchartRoles = fix_orgchart_roles;
  pm::shell::SetDictionaryCalls(dictionary);

  // The explorer's drops work on the chart of the current window.
  auto tree = pm::shell::CurrentMethodTreeCalls();
  tree.layoutOrgChart = [] { layout_node_tree(g_cww); };
  tree.setChildBoxes = [](int box, const std::vector<long>& associations) {
    if (g_cww) COrgChart(g_cww).SetChildBoxes(box, associations);
  };
  tree.insertBox = [](int box, bool before, bool asChild, long association) -> int {
    if (!g_cww) return -1;
    COrgChart chart(g_cww);
    const long added = chart.InsertBox(box, before, asChild);
    if (added >= 0) chart.SetBoxAssociation(added, association);
    return static_cast<int>(added);
  };
  tree.setOnlyChild = [](int box, long association) {
    if (!g_cww) return;
    COrgChart chart(g_cww);
    chart.SetChildBoxCount(box, 1);
    std::vector<long> children;
    chart.GetChildAssociations(box, children);
    if (children.size() == 1) {
      // The one child stands first in the row below the box.
      for (long b = 0; g_cww->page->ntree && b < g_cww->page->ntree->nboxes; ++b)
        if (chart.GetParent(b) == box && b != box) {
          chart.SetBoxAssociation(b, association);
          break;
        }
    }
  };
  pm::shell::SetMethodTreeCalls(tree);
}

}  // namespace pm::diagramkinds
