#pragma once
// The docking model explorer: the bar at the left or right edge of the main
// frame that holds a tab window with three trees, "Activities" (the
// activity tree), "Diagrams" (the diagram tree) and "Objects" (the method
// tree of the active diagram's kind, remade whenever that changes). The
// main frame owns the bar; the rest of the program reaches the trees
// through its operations, and the process model library through its hooks
// del_model_from_dock_explorer and del_diag_update.
#include <memory>

#include "platform/core/wintypes.h"
#include "platform/qt/qt_frame.h"
#include "platform/qt/qt_sfttree.h"
#include "platform/qt/qt_tabwnd.h"
#include "uiresources/command_ids.h"

class CActivityExplorer;
class CDgrExplorer;
class CDockExplorer;
class CMainFrame;
struct sModel;

namespace pm::shell {

// The tree of the "Objects" tab as the explorer sees it; the method trees
// of the diagram kinds derive from it.
class MethodTreeWindow : public CSftTree {
 public:
  // Refills the tree for the diagram (index in the current model's diagram
  // table; -1 none).
  virtual void Reload(int diagram) = 0;
  // Files the object under its group: 1, or 0 when the group is not in this
  // tree.
  virtual int AddObjectItem(int boxKind, const char* name, int objectId) = 0;
  // Removes the object's item: 1, or 0 when it has none.
  virtual int RemoveObjectItem(int boxKind, int objectId) = 0;
};

// Makes the method tree of a kind: 0 IDEF0, 1 IDEF3, 2 DFD, 3 swim lane
// (the IDEF3 tree), 4 organization chart. Null (and every other kind):
// the empty tree.
using MethodTreeFactory = std::unique_ptr<MethodTreeWindow> (*)(int kind);
MethodTreeFactory SetMethodTreeFactory(MethodTreeFactory factory);

inline constexpr UINT kActivityTreeId = 200;
inline constexpr UINT kDiagramTreeId = 201;
inline constexpr UINT kMethodTreeId = 202;
inline constexpr int kActivitiesTab = 0;
inline constexpr int kDiagramsTab = 1;
inline constexpr int kObjectsTab = 2;
inline constexpr int kEmptyMethodTree = 5;
inline constexpr int kExplorerWidth = 220;
inline constexpr pm::uiresources::CommandId kViewExplorerCommand =
    pm::uiresources::kCmdViewModelExplorer;

}  // namespace pm::shell

// The tree of the "Objects" tab without a diagram or for node trees: it
// has no items.
class CDummyTree : public pm::shell::MethodTreeWindow {
 public:
  void Reload(int diagram) override;
  int AddObjectItem(int, const char*, int) override { return 0; }
  int RemoveObjectItem(int, int) override { return 0; }
  // Its kind-specific operations: the fill adds nothing, no group has a
  // box kind.
  void Fill() {}
  int GetGroupBoxKind(int) const { return -1; }
};

// The explorer's tab window: it keeps the active tab under "treemode" when
// it is destroyed, and scrolls the newly shown tree when a tab is chosen.
class CTabWindow : public CTabWnd {
 public:
  explicit CTabWindow(CDockExplorer* explorer) : explorer_(explorer) {}
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  void OnDestroy() override;

 private:
  CDockExplorer* explorer_;
};

class CDockExplorer : public CDockingBar {
 public:
  CDockExplorer();
  ~CDockExplorer() override;

  // The bar's window in the frame, with its tab window, the two model trees,
  // the empty "Objects" tab and the tab kept under "treemode" active.
  // FALSE when the bar or its tab window cannot be made.
  BOOL Create(CFrameWnd* frame, LPCSTR caption, UINT id);

  // --- Model notifications (nothing while updates are off) ---
  void AddModel(sModel* model, BOOL append);
  void RemoveModel(sModel* model);
  void AddDiagram(sModel* model, int diagram);
  void RemoveDiagram(sModel* model, int diagram);
  void SelectDiagram(sModel* model, int diagram);
  void RefreshTrees();
  void SuspendUpdates() { m_bUpdates = FALSE; }
  void ResumeUpdates() { m_bUpdates = TRUE; }
  BOOL UpdatesEnabled() const { return m_bUpdates; }

  // --- The trees ---
  BOOL HasTrees() const;
  // The active tab's window takes the keyboard focus.
  void FocusActiveTab();
  // After File > New: the active tab's item of the model's context box (in
  // the Activities tab) or context page (in the Diagrams tab) is edited in
  // place, the edit holding the keys, so that the name typed names the box.
  void BeginContextBoxName(sModel* model);
  BOOL IsActivityTabActive() const;
  BOOL IsDiagramTabActive() const;
  CActivityExplorer* GetActivityExplorer() const { return m_pActivityTree.get(); }
  CDgrExplorer* GetDiagramExplorer() const { return m_pDgrTree.get(); }
  CTabWindow& GetTabWindow() { return m_wndTab; }

  // --- The "Objects" tab ---
  // Makes the method tree of the kind for the diagram (the tab stays the
  // third, the active tab stays active); FALSE without a tab strip.
  BOOL SetMethodTree(int kind, int diagram);
  void RefreshMethodTree();
  int AddToMethodTree(int boxKind, const char* name, int actid);
  int RemoveFromMethodTree(int boxKind, int actid);
  pm::shell::MethodTreeWindow* GetMethodTree() const { return m_pMethodTree.get(); }
  int GetMethodTreeKind() const { return m_nMethodTreeKind; }
  int GetMethodTreeDiagram() const { return m_nMethodTreeDiagram; }

  HFONT GetExplorerFont() const { return m_hExplorerFont; }
  // Whether the window with the keyboard focus is one of the three trees.
  BOOL TreeHasFocus() const;
  // The Edit menu's Cut / Delete and Move / Rename while a tree has the
  // focus belong to that tree: they act as Del and Ctrl+Del typed in it, on
  // its highlighted item, and a tab without such a command does nothing.
  // EditCommandOffered: whether the focused tree's highlighted item takes
  // the command. RunEditCommand: FALSE when no tree has the focus, the
  // command then being the diagram's.
  BOOL EditCommandOffered(pm::uiresources::CommandId id) const;
  BOOL RunEditCommand(pm::uiresources::CommandId id);

  // The bar's own close button hides it and turns the "explorer" setting off.
  void OnClose() override;

 protected:
  // The three trees go with the bar's window.
  void OnDestroy() override;

 private:
  CTabWindow m_wndTab;
  std::unique_ptr<CActivityExplorer> m_pActivityTree;
  std::unique_ptr<CDgrExplorer> m_pDgrTree;
  std::unique_ptr<pm::shell::MethodTreeWindow> m_pMethodTree;
  HFONT m_hExplorerFont = nullptr;
  HFONT m_hTabBoldFont = nullptr;
  int m_nMethodTreeKind = pm::shell::kEmptyMethodTree;
  BOOL m_bUpdates = FALSE;
  int m_nMethodTreeDiagram = -1;
};

namespace pm::shell {

// Makes the explorer's bar in the frame: caption 14483, the first bar id
// from 100 the frame has not given, docking at the left and right edges
// only, docked at the left, 220 pixels wide; hidden when the "explorer"
// setting is off. FALSE when the bar cannot be made.
BOOL CreateDockExplorer(CFrameWnd& frame, CDockExplorer& explorer);
// The main frame's explorer once its window exists; null otherwise.
CDockExplorer* MainDockExplorer();

// The explorer as the main frame's other commands use it; each does
// nothing (answers false or 0) without the main frame's explorer.
bool ExplorerVisible();
void ShowExplorer(bool visible);
void EnableExplorerTips(bool enable);
// Closes the hover labels of the activity and diagram trees.
void CloseExplorerTips();
void RefreshExplorerTrees();
void SelectExplorerDiagram(sModel* model, int diagram);
// The method tree's add and remove, for an activity id of 0 or more.
int AddToExplorerMethodTree(BYTE boxKind, const char* name, int actid);
int RemoveFromExplorerMethodTree(BYTE boxKind, int actid);

// What the explorer answers for the rest of the program: the frame's key
// state and method-tree call, the explorer trees' host, and the library
// hooks del_model_from_dock_explorer and del_diag_update.
void InstallDockExplorer();
// The library's hooks as the program fills them. DelDiagUpdate is the
// explorer's share of a diagram deletion.
void DelModelFromDockExplorer(sModel* model);
void DelDiagUpdate(sModel* model, LONG diagram);
// What follows a diagram's deletion: the special diagram kinds install
// the whole of it (the window's share, then the explorer's).
class DiagramDeletionHost {
 public:
  virtual ~DiagramDeletionHost() = default;
  virtual void diagramDeleted(sModel* model, LONG diagram) = 0;
};
// The explorer's share alone (DelDiagUpdate).
class ExplorerDiagramDeletion : public DiagramDeletionHost {
 public:
  void diagramDeleted(sModel* model, LONG diagram) override { DelDiagUpdate(model, diagram); }
};
// The caller keeps the host; null puts ExplorerDiagramDeletion back.
void SetDiagramDeletionHost(DiagramDeletionHost* host);
DiagramDeletionHost& CurrentDiagramDeletionHost();
// The del_diag_update that InstallDockExplorer installs: the installed
// host's diagramDeleted.
void DiagramDeleted(sModel* model, LONG diagram);

// Back to the defaults (tests).
void ResetDockExplorerCalls();

}  // namespace pm::shell
