#pragma once
// The "Diagrams" tab of the model explorer: every open model with the
// decomposition hierarchy of its context diagram, followed by five groups
// of the diagrams outside it (swim lanes, organization charts, node trees,
// FEO diagrams, IDEF3 scenarios). The editing code calls the operations
// below to insert, remove and re-place items as diagrams come and go;
// opening an item opens or activates its diagram's window.
//
// Item data: a model item carries the model's key of the base, a diagram
// item its key (dgr_explorer_rules.h), a group header its code (-2 to -6).
//
// How the tree answers the user (clicks, double clicks, context menus, the
// go-to commands 25620 to 25699, renames in place and the hover label) is
// set through SetDgrExplorerInteractionHost. Opening a diagram's window goes
// through the explorer trees' host (ActivityExplorerHost: openDiagramWindow,
// unhiliteSelection).
#include <memory>
#include <vector>

#include "modelstudio/shell/explorer_tree.h"
#include "platform/qt/treemodel.h"
#include "uiresources/command_ids.h"

class CActidToDgridIdx;
struct sModel;

class CDgrExplorer : public CExplorerTree {
 public:
  CDgrExplorer();
  ~CDgrExplorer() override;

  // --- The base's operations ---
  // Clears the tree first when the model is the only open one; then fills
  // it at the end (append) or at position 0.
  void AddModel(sModel* model, BOOL append) override;
  // A diagram index, a group code or a key made already: the item is
  // selected (and scrolled into view) unless it is the selection. The item
  // or -1.
  int SelectDiagram(sModel* model, int diagram) override;
  void OpenItem(int item) override;
  void ShowItemTip() override;
  BOOL EndLabelEdit() override;
  void ResetState() override;
  char* GetEditText(BOOL* supplied) override;
  int GetCurrentItem() override { return m_nCurItem; }
  void CommitLabelEdit() override;

  // --- Keeping in step with the model ---
  // The model item and all its diagram items at `position`.
  void FillModel(sModel* model, int position);
  // One item at `position` with the diagram's label, level and key; its
  // position or -1.
  int SetDiagramItem(sModel* model, int position, int level, int diagram);
  // One new diagram at its place (its group or under its parent diagram);
  // the new item or -1 when its parent has no item or it has one already.
  int InsertDiagramItem(sModel* model, int diagram);
  // A diagram and, depth first, the diagrams that decompose the activities
  // of its boxes; the next free position. With `useMap` the decompositions
  // come from the activity-to-diagram map of the fill, else from the model.
  int InsertChildDiagrams(sModel* model, int position, int level, int diagram, BOOL useMap);
  // The item of a diagram index, of a key or of a group code among the
  // items of the model; -1 none.
  int FindDiagramItem(sModel* model, int diagram);
  // Removes the diagram's item with its subtree, selects the item before
  // it and drops the node trees that lost their root; the removed item's
  // position or -1.
  int RemoveDiagramItem(sModel* model, int diagram);
  // The item of the diagram (in the current model) shows the activity's
  // new name; the context diagram's item when the diagram has none.
  void UpdateActivityText(int diagram, int actid);
  // Scrolls the item into view while the "Diagrams" tab is the visible one.
  void ScrollIntoView(int item);

  // --- For the interaction ---
  void SetCurrentItem(int item) { m_nCurItem = item; }
  int GetRightClickedItem() const { return m_nRightItem; }
  void SetRightClickedItem(int item) { m_nRightItem = item; }
  using CExplorerTree::DestroyInPlaceEdit;
  using CExplorerTree::FinishLabelEdit;
  using CExplorerTree::SetFollowSelection;
  using CExplorerTree::SetSecondClick;
  using CExplorerTree::ShowTipOver;

  BOOL OnTreeEvent(const pm::platform::ui::TreeEvent& event) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  // One column, the base's default pictures, no items.
  int OnCreate() override;

 private:
  HBITMAP PictureOf(UINT bitmap) const;
  void PruneNodeTrees(sModel* model);

  int m_nCurItem = -1;
  int m_nRightItem = -1;
  // The map of the model being filled, while FillModel runs.
  const CActidToDgridIdx* m_pFillMap = nullptr;
  std::vector<int> m_path;  // diagrams being filled, outermost first
};

namespace pm::shell {

// The user's side of the diagram tree.
class DgrExplorerInteractionHost {
 public:
  virtual ~DgrExplorerInteractionHost() = default;
  virtual void showItemTip(CDgrExplorer& tree) = 0;
  virtual BOOL endLabelEdit(CDgrExplorer& tree) = 0;
  virtual char* getEditText(CDgrExplorer& tree, BOOL* supplied) = 0;
  virtual void commitLabelEdit(CDgrExplorer& tree) = 0;
  // TRUE: handled; FALSE: the default handling follows.
  virtual BOOL treeEvent(CDgrExplorer& tree, const pm::platform::ui::TreeEvent& event) = 0;
  // A command 25620 to 25699 sent to the tree.
  virtual void goToCommand(CDgrExplorer& tree, pm::uiresources::CommandId id) = 0;
};
// No hover label, no edit (GetEditText supplies nothing, EndLabelEdit
// FALSE, CommitLabelEdit nothing), the base's rules for the tree's
// notifications (selection, picture click, expand button, keys, the cancel
// request), no drag out of the tree and no go-to commands.
class NoDgrExplorerInteraction : public DgrExplorerInteractionHost {
 public:
  void showItemTip(CDgrExplorer&) override {}
  BOOL endLabelEdit(CDgrExplorer&) override { return FALSE; }
  char* getEditText(CDgrExplorer&, BOOL* supplied) override {
    if (supplied != nullptr) *supplied = FALSE;
    return nullptr;
  }
  void commitLabelEdit(CDgrExplorer&) override {}
  BOOL treeEvent(CDgrExplorer&, const pm::platform::ui::TreeEvent&) override { return FALSE; }
  void goToCommand(CDgrExplorer&, pm::uiresources::CommandId) override {}
};
// The caller keeps the host; null puts NoDgrExplorerInteraction back.
void SetDgrExplorerInteractionHost(DgrExplorerInteractionHost* host);
DgrExplorerInteractionHost& CurrentDgrExplorerInteractionHost();

// The go-to commands the diagram tree receives.
inline constexpr pm::uiresources::CommandId kGoToFirstCommand =
    pm::uiresources::kCmdGoToDiagramFirst;
inline constexpr pm::uiresources::CommandId kGoToLastCommand = pm::uiresources::kCmdGoToDiagramLast;

// Back to the defaults (tests).
void ResetDgrExplorerCalls();

}  // namespace pm::shell
