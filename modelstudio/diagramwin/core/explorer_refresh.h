#pragma once
// Bringing the model explorer's activity tree and diagram tree up to date
// for the current diagram (g_cww) after an edit: the item of a box just
// added goes in alone; otherwise the items of the diagram's boxes, or of
// the diagram and its children, are inserted anew, or a tree is rebuilt
// where that is not possible. The trees themselves
// are window objects: the window part hands them in through ExplorerTrees.
#include "procdata/core/diagram.h"

namespace pm::diagramwin {

// The tree operations the refresh needs. Item positions count from 0;
// -1 means none.
class ExplorerTrees {
 public:
  virtual ~ExplorerTrees() = default;
  // Whether each tree exists.
  virtual bool HasActivityTree() = 0;
  virtual bool HasDiagramTree() = 0;

  // Activity tree: the model's top item; the model's item removed with
  // everything below it and filled anew at `position`; the item of an
  // activity below the model's item; an item's level; the items below the
  // diagram's root activity removed; the diagram's activities inserted at
  // `position` on `level` (the next free position); the current item; the
  // whole tree again.
  virtual int ActModelItem(sModel* model) = 0;
  virtual void ActRefillModel(sModel* model, int position) = 0;
  virtual int ActFindActivity(sModel* model, int actid) = 0;
  virtual int ActLevel(int item) = 0;
  virtual void ActRemoveChildren(sModel* model, int dgrid) = 0;
  virtual int ActInsertActivities(sModel* model, int position, int level, int dgrid) = 0;
  // When the diagram's boxes are the items below `item` and one box more,
  // only that box's item is inserted: its position; else -1 and nothing
  // changes.
  virtual int ActInsertAddedActivity(sModel* model, int item, int dgrid) = 0;
  virtual void ActSetCurrent(int item) = 0;
  virtual void ActRebuild() = 0;

  // Diagram tree: the same for diagrams; removing a diagram's item (with
  // its subtree) answers its position.
  virtual int DgrModelItem(sModel* model) = 0;
  virtual void DgrRefillModel(sModel* model, int position) = 0;
  virtual int DgrFindDiagram(sModel* model, int dgrid) = 0;
  virtual int DgrLevel(int item) = 0;
  virtual int DgrRemoveDiagram(sModel* model, int dgrid) = 0;
  virtual void DgrInsertDiagrams(sModel* model, int position, int level, int dgrid) = 0;
  virtual void DgrSetCurrent(int item) = 0;
  virtual void DgrRebuild() = 0;
};

// The explorer's trees while the docking explorer exists (null: none). The
// caller keeps the object.
void SetExplorerTrees(ExplorerTrees* trees);

// The model's items in both trees filled anew where they stand, for a model
// whose pages came all at once (a model made by a split); nothing without
// the explorer or for a model the trees do not list.
void RefillModelItems(sModel* model);

}  // namespace pm::diagramwin

// Nothing without a current workspace, without the explorer, or for an
// FEO, IDEF3 scenario or swim lane diagram.
void update_explorer_trees();
