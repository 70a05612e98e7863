#pragma once
// The "Activities" tab of the model explorer: every open model and below it
// its activity hierarchy, the boxes of the context diagram at level 1 and,
// depth first, after each decomposed box the boxes of its decomposition one
// level deeper. A click activates the activity's diagram and selects its
// box, a double click opens its properties, a click on the selected item
// renames it in place, the right button offers the diagram window's editing
// commands for it, and resting the mouse shows its number and name. The
// editing code keeps the tree in step through the public operations.
//
// What the tree calls in the diagram windows, the dictionary editors and
// the model utilities goes through its ActivityExplorerHost.
#include <string>
#include <vector>

#include "modelstudio/shell/explorer_tree.h"

class CActidToDgridIdx;

namespace pm::shell {

// The text of a model's item in the activity tree: its name without
// carriage returns, or "Unnamed".
std::string ActivityModelText(const sModel* model);

// What the explorer trees ask of the diagram windows, the dictionaries and
// the model utilities.
class ActivityExplorerHost {
 public:
  virtual ~ActivityExplorerHost() = default;
  // Opens a window on the diagram of the current model.
  virtual void openDiagramWindow(sModel* model, int dgrid) = 0;
  // The selection highlight of the current diagram window removed.
  virtual void unhiliteSelection() = 0;
  // Selects the activity's box in the current window.
  virtual void selectActivityBox(sModel* model, int actid) = 0;
  // Every highlighted box of the current window back to normal.
  virtual void unhiliteDabs() = 0;
  // The diagram window's activation of an object through the methodology
  // object of its diagram kind: kind 19 the model properties, kind 1 the
  // box of the activity (its property sheet).
  virtual void activateObject(HWND window, int objectKind, int actid) = 0;
  // The activity of that name (kind 0), case and blanks ignored; -1 none.
  virtual int findActidByName(sModel* model, const char* name, int kind) = 0;
  // The box of `actid` on its diagram shows `other`.
  virtual void reassignBox(sModel* model, int actid, int other) = 0;
  // The name fitted to the box: a heap text, or null for the name as it is.
  virtual char* renameBoxWrapped(sModel* model, int dgrid, int actid, const char* name) = 0;
  // Stores the name with the explorer items and diagram titles following;
  // false when nothing was stored (the tree then stores it and its item follows).
  virtual bool setActivityName(sModel* model, int dgrid, int actid, const char* name) = 0;
  virtual void refitBoxAfterRename(sModel* model, int dgrid, int actid) = 0;
  // The footer of the diagram's window repainted.
  virtual void invalidFrameFooter(HWND window) = 0;
  // The IDEF3 number of the box (a heap text), null none.
  virtual char* idef3ActNo(sModel* model, int dgrid, int box) = 0;
  // Whether the model keeps its box numbers.
  virtual bool persistentNumbers(sModel* model) = 0;
};

// The host without diagram windows: nothing opens or is highlighted, names
// are looked up in the activity index and stored by the tree itself.
class NoActivityExplorerWindows : public ActivityExplorerHost {
 public:
  void openDiagramWindow(sModel*, int) override {}
  void unhiliteSelection() override {}
  void selectActivityBox(sModel*, int) override {}
  void unhiliteDabs() override {}
  void activateObject(HWND, int, int) override {}
  int findActidByName(sModel* model, const char* name, int kind) override;
  void reassignBox(sModel*, int, int) override {}
  char* renameBoxWrapped(sModel*, int, int, const char*) override { return nullptr; }
  bool setActivityName(sModel*, int, int, const char*) override { return false; }
  void refitBoxAfterRename(sModel*, int, int) override {}
  void invalidFrameFooter(HWND) override {}
  char* idef3ActNo(sModel*, int, int) override { return nullptr; }
  bool persistentNumbers(sModel*) override { return false; }
};

// The caller keeps the host; null puts the host without windows back.
void SetActivityExplorerHost(ActivityExplorerHost* host);
ActivityExplorerHost& CurrentActivityExplorerHost();

// The picture position of an activity item: 3 with a decomposition, plus
// the box diagram's methodology with swim lane counted as IDEF3.
int ActivityPicturePosition(int methodology, bool decomposed);

// Commands of the context menu that go on to the main frame.
bool IsActivityMenuCommand(pm::uiresources::CommandId id);

}  // namespace pm::shell

class CActivityExplorer : public CExplorerTree {
 public:
  CActivityExplorer();
  ~CActivityExplorer() override;

  // --- The base's operations ---
  void AddModel(sModel* model, BOOL append) override;
  int SelectDiagram(sModel* model, int diagram) override;
  void OpenItem(int item) override;
  void DeleteShownItem(int item, BOOL ctrl) override;
  // Whether the item is an activity's with a box in a diagram: the item
  // Delete and Ctrl+Del act on.
  BOOL ShowsBoxItem(int item) const;
  void ShowItemTip() override;
  BOOL EndLabelEdit() override;
  void ResetState() override;
  char* GetEditText(BOOL* supplied) override;
  int GetCurrentItem() override { return m_nCurrentItem; }
  void CommitLabelEdit() override;

  // --- Kept in step by the editing code ---
  // The model item and all its activity items at the position.
  void FillModel(sModel* model, int position);
  // The items of the diagram's boxes at the level and, recursively, of
  // their decompositions (through the map when given); the next free
  // position.
  int InsertChildActivities(sModel* model, int position, int level, int dgrid,
                            const CActidToDgridIdx* map);
  void SetActivityItem(sModel* model, int position, int level, int dgrid, int actid,
                       int decomposition);
  // When the diagram's boxes are the items below `item` plus one more box
  // (the others in the same order, with the same texts and pictures), that
  // box's item (and its decomposition's) goes in at its place: the new
  // item's position. -1, changing nothing, when they differ otherwise.
  int InsertAddedChildActivity(sModel* model, int item, int dgrid);
  // The boxes of a new decomposition below its parent activity's item; the
  // last inserted item, the parent item without boxes, -1 without parent.
  int InsertDiagramActivities(sModel* model, int dgrid);
  int FindChildItem(sModel* model, int actid) const;
  int SelectActivity(sModel* model, int actid);
  void RemoveActivityItem(sModel* model, int actid);
  int RemoveChildItems(sModel* model, int dgrid);
  // The activity's item (in the current model) shows its name.
  void UpdateActivityText(int dgrid, int actid);
  // This tree has no diagram items.
  int FindDiagramItem(sModel*, int) const { return -1; }
  void ScrollIntoView(int item);

  // --- Rules of the notifications ---
  void OnItemTextClick(int item);
  void OnSelectedItemClick(int item);
  void OnItemDoubleClick(int item);
  void OnItemRightClick(int item, POINT pt);

  // The hover label's text for the item; empty when none is shown.
  std::string ItemTipText(int item);

  BOOL OnTreeEvent(const pm::platform::ui::TreeEvent& event) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 protected:
  int OnCreate() override;

 private:
  int InsertChildren(sModel* model, int position, int level, int dgrid, const CActidToDgridIdx* map,
                     std::vector<int>& path);
  // Activates the diagram's window, or makes the model current and opens one.
  void ShowDiagram(sModel* model, int dgrid);

  int m_nCurrentItem = -1;
  // Drag state (the activity move): the dragged item, its parent item, its
  // last descendant, the methodology of the dragged unit's diagram, whether
  // it has child items, whether a drop was carried out.
  int m_nDragItem = -1;
  int m_nDragParent = -1;
  int m_nDragLast = -1;
  int m_nDragMeth = -1;
  BOOL m_bDragHasChildren = FALSE;
  BOOL m_bDropped = FALSE;
};
