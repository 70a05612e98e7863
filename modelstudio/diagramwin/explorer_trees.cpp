/*
 * Gives the explorer refresh access to the activity and diagram trees of the main frame's dock
 * explorer. InstallExplorerTrees registers a single adapter, which finds the tree again at each
 * call instead of storing it. The refresh must check that a tree exists before using the other
 * calls, since those do not test for null.
 */
#include "modelstudio/diagramwin/explorer_trees.h"

#include "modelstudio/diagramwin/core/explorer_refresh.h"
#include "modelstudio/shell/activity_explorer.h"
#include "modelstudio/shell/dgr_explorer.h"
#include "modelstudio/shell/dock_explorer.h"
#include "modelstudio/shell/main_frame.h"
#include "platform/qt/qt_app.h"

namespace pm::diagramwin {
namespace {

// Null when the main window is absent or is not a CMainFrame; both tree lookups below then give
// null too.
CDockExplorer* Dock() {
  CMainFrame* main = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
  return main ? main->GetDockExplorer() : nullptr;
}
CActivityExplorer* Acts() {
  CDockExplorer* d = Dock();
  return d ? d->GetActivityExplorer() : nullptr;
}
CDgrExplorer* Dgrs() {
  CDockExplorer* d = Dock();
  return d ? d->GetDiagramExplorer() : nullptr;
}

// ActInsertAddedActivity is not overridden here, so that request gets the base class's answer. The
// unnamed namespace keeps this class apart from others of the same name in the program.
class DockTrees : public ExplorerTrees {
 public:
  bool HasActivityTree() override { return Acts() != nullptr; }
  bool HasDiagramTree() override { return Dgrs() != nullptr; }

  int ActModelItem(sModel* model) override { return Acts()->FindModelItem(model); }
  // Removal comes first so that the model is not listed twice; position counts in the tree without
  // the model's old rows.
  void ActRefillModel(sModel* model, int position) override {
    Acts()->RemoveModel(model);
    Acts()->FillModel(model, position);
  }
  int ActFindActivity(sModel* model, int actid) override {
    return Acts()->FindChildItem(model, actid);
  }
  int ActLevel(int item) override { return Acts()->GetItemLevel(item); }
  void ActRemoveChildren(sModel* model, int dgrid) override {
    Acts()->RemoveChildItems(model, dgrid);
  }
  int ActInsertActivities(sModel* model, int position, int level, int dgrid) override {
    const int next = Acts()->InsertChildActivities(model, position, level, dgrid, nullptr);
    Acts()->RecalcLayout();
    Acts()->Invalidate();
    return next;
  }
  void ActSetCurrent(int item) override { Acts()->SetSelection(item); }
  void ActRebuild() override { Acts()->Rebuild(); }

  int DgrModelItem(sModel* model) override { return Dgrs()->FindModelItem(model); }
  void DgrRefillModel(sModel* model, int position) override {
    Dgrs()->RemoveModel(model);
    Dgrs()->FillModel(model, position);
  }
  int DgrFindDiagram(sModel* model, int dgrid) override {
    return Dgrs()->FindDiagramItem(model, dgrid);
  }
  int DgrLevel(int item) override { return Dgrs()->GetItemLevel(item); }
  int DgrRemoveDiagram(sModel* model, int dgrid) override {
    return Dgrs()->RemoveDiagramItem(model, dgrid);
  }
  // The insertion is followed by a new layout and a repaint request, in that order, so that the
  // repaint works with the new row positions.
  void DgrInsertDiagrams(sModel* model, int position, int level, int dgrid) override {
    Dgrs()->InsertChildDiagrams(model, position, level, dgrid, FALSE);
    Dgrs()->RecalcLayout();
    Dgrs()->Invalidate();
  }
  void DgrSetCurrent(int item) override { Dgrs()->SetCurrentItem(item); }
  void DgrRebuild() override { Dgrs()->Rebuild(); }
};

}  // namespace

// The adapter is static because the refresh keeps using its address after this function has
// returned.
void InstallExplorerTrees() {
  static DockTrees trees;
  SetExplorerTrees(&trees);
}

}  // namespace pm::diagramwin
