/*
 * Brings the explorer's activity and diagram trees in line with the current diagram, working
 * through the ExplorerTrees object registered with SetExplorerTrees. Each refresh tries the
 * smallest change first and falls back to refilling the model's item or rebuilding the whole tree
 * when the place cannot be found.
 */
#include "modelstudio/diagramwin/core/explorer_refresh.h"

#include "procdata/core/globals.h"
#include "procdata/geometry/segstore.h"

namespace pm::diagramwin {
namespace {

// Null until registered, and not owned here: it must be reset to null before the object is
// destroyed.
ExplorerTrees* g_trees = nullptr;

void RefreshActivities(ExplorerTrees& t, sModel* m, const sDiagr& d, int dgrid) {
  if (d.actid == -1) {
    // The context diagram: the model's whole hierarchy again.
    const int top = t.ActModelItem(m);
    if (top >= 0) {
      if (t.ActInsertAddedActivity(m, top, dgrid) < 0) t.ActRefillModel(m, top);
      t.ActSetCurrent(top);
      return;
    }
  }
  const int root = t.ActFindActivity(m, d.actid);
  // The level is that of the children: a parent at level 1 gives 2. A missing parent gives 0 and
  // leads to a full rebuild.
  const int level = root >= 0 ? t.ActLevel(root) + 1 : 0;
  if (level < 2) {
    t.ActRebuild();
    return;
  }
  // One box more (the usual edit on a large page): its item alone.
  if (t.ActInsertAddedActivity(m, root, dgrid) >= 0) {
    t.ActSetCurrent(root + 1);
    return;
  }
  t.ActRemoveChildren(m, dgrid);
  // Old children are removed first, and the new ones start directly below the parent. Without any
  // inserted item the current one is not moved.
  const int next = t.ActInsertActivities(m, root + 1, level, dgrid);
  if (next > root + 1) t.ActSetCurrent(root + 1);
}

void RefreshDiagrams(ExplorerTrees& t, sModel* m, int dgrid) {
  const int item = t.DgrFindDiagram(m, dgrid);
  if (item >= 0) {
    const int level = t.DgrLevel(item);
    if (level < 1) {
      t.DgrRebuild();
      return;
    }
    // The removed item's position and level are reused, so the diagram returns to the same place.
    const int position = t.DgrRemoveDiagram(m, dgrid);
    if (position < 0) return;
    t.DgrInsertDiagrams(m, position, level, dgrid);
    t.DgrSetCurrent(position);
    return;
  }
  const int top = t.DgrModelItem(m);
  if (top < 0) {
    t.DgrRebuild();
    return;
  }
  t.DgrRefillModel(m, top);
  // Looked up again, because the search before the refill had found no item.
  t.DgrSetCurrent(t.DgrFindDiagram(m, dgrid));
}

}  // namespace

void SetExplorerTrees(ExplorerTrees* trees) { g_trees = trees; }

void RefillModelItems(sModel* model) {
  if (!model || !g_trees) return;
  if (g_trees->HasActivityTree()) {
    const int top = g_trees->ActModelItem(model);
    if (top >= 0) g_trees->ActRefillModel(model, top);
  }
  if (g_trees->HasDiagramTree()) {
    const int top = g_trees->DgrModelItem(model);
    if (top >= 0) g_trees->DgrRefillModel(model, top);
  }
}

}  // namespace pm::diagramwin

void update_explorer_trees() {
  using pm::diagramwin::g_trees;
  _sCww* ww = g_cww;
  const sDiagr* d = pm::procdata::WorkspaceDiagram(ww);
  // Diagrams with a nonzero sub leave both trees untouched.
  if (!d || !ww->model || !g_trees || d->sub != 0) return;
  if (g_trees->HasActivityTree())
    pm::diagramwin::RefreshActivities(*g_trees, ww->model, *d, ww->dgrid);
  if (g_trees->HasDiagramTree()) pm::diagramwin::RefreshDiagrams(*g_trees, ww->model, ww->dgrid);
}
