// The model explorer's installers: the docking explorer's share of the
// frame and of its trees, the model list and the deletions; the diagram
// tree's interaction; the explorer's observer of the model-change notifier.
#include <string>
#include <utility>
#include <vector>

#include "modelstudio/shell/activity_explorer.h"
#include "modelstudio/shell/core/explorer_calls.h"
#include "modelstudio/shell/core/model_files.h"
#include "modelstudio/shell/dgr_explorer.h"
#include "modelstudio/shell/dgr_explorer_interaction.h"
#include "modelstudio/shell/dock_explorer.h"
#include "modelstudio/shell/explorer_observer.h"
#include "modelstudio/shell/file_commands_ui.h"
#include "modelstudio/shell/main_frame.h"
#include "platform/qt/qt_app.h"
#include "platform/qt/qt_sfttree.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/globals.h"
#include "procdata/core/model_events.h"
#include "procdata/geometry/hooks.h"

using pm::platform::ui::TreeEvent;
using pm::platform::ui::TreeNotify;

namespace pm::shell {
namespace {

// The explorer is looked up again on every call instead of being kept, so these queries may be
// asked before the main frame's explorer exists or after it has gone; they then answer false.
bool ExplorerExists() { return MainDockExplorer() != nullptr; }
bool ActivityTabActive() {
  CDockExplorer* e = MainDockExplorer();
  return e != nullptr && e->IsActivityTabActive();
}
bool DiagramTabActive() {
  CDockExplorer* e = MainDockExplorer();
  return e != nullptr && e->IsDiagramTabActive();
}
// Needs no explorer: the in-place edit is one for the whole program, so the class itself is asked.
bool LabelEditActive() { return CExplorerTree::LabelEditActive(); }
bool ExplorerTreeHasFocus() {
  CDockExplorer* e = MainDockExplorer();
  return e != nullptr && e->TreeHasFocus();
}
// SetMethodTree's result is dropped, so a caller does not learn that the tree could not be made.
void SetExplorerMethodTree(int kind, int diagram) {
  if (CDockExplorer* e = MainDockExplorer()) e->SetMethodTree(kind, diagram);
}

// A model just made or opened joins both trees at the top, its context
// diagram selected there; a new one's is opened as well.
void ShowModelInExplorer(sModel* model, int contextDiagram, bool open) {
  CDockExplorer* e = MainDockExplorer();
  if (e == nullptr || model == nullptr) return;
  // The model must be in the trees before a diagram of it can be selected there. FALSE means it is
  // not appended, which puts it at the top.
  e->AddModel(model, FALSE);
  // With a negative context diagram the model is still listed, but nothing is selected or opened.
  if (contextDiagram < 0) return;
  CExplorerTree* trees[] = {e->GetActivityExplorer(), e->GetDiagramExplorer()};
  for (CExplorerTree* tree : trees) {
    // Either tree can be null while the explorer itself exists, so each is checked on its own and
    // the other one is still served.
    if (tree == nullptr) continue;
    const int item = tree->SelectDiagram(model, contextDiagram);
    // A negative item means the tree has no entry for the diagram, so there is nothing to open.
    // For a model read from a file `open` is false and the item is only selected.
    if (open && item >= 0) tree->OpenItem(item);
  }
}

// The explorer trees inside the main frame's docking explorer. While an
// in-place edit lives the main frame leaves the edit its keys (Delete,
// arrows, Escape...) and keeps the others (CMainFrame::PreTranslateMessage).
class DockExplorerTrees : public ExplorerHost {
 public:
  bool explorerExists() override { return ExplorerExists(); }
  bool activityTabActive() override { return ActivityTabActive(); }
  bool diagramTabActive() override { return DiagramTabActive(); }
};

// The main frame's docking explorer as the frame's commands use it.
class DockFrameExplorer : public FrameExplorerHost {
 public:
  bool exists() override { return MainDockExplorer() != nullptr; }
  bool isVisible() override { return ExplorerVisible(); }
  void show(bool visible) override { ShowExplorer(visible); }
  void enableTips(bool enable) override { EnableExplorerTips(enable); }
  void closeTips() override { CloseExplorerTips(); }
  void refreshTrees() override { RefreshExplorerTrees(); }
  void selectDiagram(sModel* model, int diagram) override { SelectExplorerDiagram(model, diagram); }
  int addToMethodTree(BYTE boxKind, const char* name, int actid) override {
    return AddToExplorerMethodTree(boxKind, name, actid);
  }
  int removeFromMethodTree(BYTE boxKind, int actid) override {
    return RemoveFromExplorerMethodTree(boxKind, actid);
  }
  bool labelEditActive() override { return LabelEditActive(); }
  bool treeHasFocus() override { return ExplorerTreeHasFocus(); }
  // Both edit command calls answer false without an explorer, the same answer as when no tree has
  // the focus, so the caller can treat the two cases alike.
  bool treeOffersEditCommand(pm::uiresources::CommandId id) override {
    CDockExplorer* e = MainDockExplorer();
    return e != nullptr && e->EditCommandOffered(id);
  }
  bool runTreeEditCommand(pm::uiresources::CommandId id) override {
    CDockExplorer* e = MainDockExplorer();
    return e != nullptr && e->RunEditCommand(id);
  }
};

// The frame's menu commands' share of the docking explorer.
class DockExplorerCommands : public ExplorerCommandHost {
 public:
  void refreshTrees() override {
    if (CDockExplorer* dock = MainDockExplorer()) dock->RefreshTrees();
  }
  void selectActivity(sModel* model, int actid) override {
    CDockExplorer* dock = MainDockExplorer();
    // Two nulls are covered here: no explorer, and an explorer whose activity tree is not there,
    // since the trees go with the bar's window.
    if (CActivityExplorer* tree = dock ? dock->GetActivityExplorer() : nullptr)
      tree->SelectActivity(model, actid);
  }
  void focusActiveTab() override {
    // The focus moves only when the trees exist; a bar without them leaves the keys where they
    // are.
    if (CDockExplorer* dock = MainDockExplorer(); dock && dock->HasTrees()) dock->FocusActiveTab();
  }
};

}  // namespace

void FrameNewModel::explorerShowModel(sModel* model, int contextDiagram) {
  // True opens the context diagram's item as well as selecting it, unlike the call installed for
  // opened models below.
  ShowModelInExplorer(model, contextDiagram, true);
}

// The hosts are function statics because they are registered by address and must outlive this
// call. Calling it again registers the same objects, so repeating it adds nothing.
void InstallDockExplorer() {
  SetModelOpenedCall(
      [](sModel* model) { ShowModelInExplorer(model, get_context_dgrid(model), false); });
  SetMethodTreeCall(SetExplorerMethodTree);
  static DockExplorerTrees trees;
  SetExplorerHost(&trees);
  ::del_model_from_dock_explorer = DelModelFromDockExplorer;
  ::del_diag_update = DiagramDeleted;
  static DockFrameExplorer frameExplorer;
  SetFrameExplorerHost(&frameExplorer);
  static DockExplorerCommands commands;
  SetExplorerCommandHost(&commands);
}

// Null asks a setter for its default. SetExplorerHost, for one, goes back to its built-in object
// that knows no explorer, so CurrentExplorerHost stays usable afterwards.
void ResetDockExplorerCalls() {
  SetExplorerCommandHost(nullptr);
  SetMethodTreeFactory(nullptr);
  SetDiagramDeletionHost(nullptr);
  SetModelOpenedCall(nullptr);
  SetExplorerHost(nullptr);
}

namespace {

// The diagram tree answers the user with the interaction's handlers.
class DgrExplorerHandlers final : public DgrExplorerInteractionHost {
 public:
  void showItemTip(CDgrExplorer& t) override { DgrShowItemTip(t); }
  BOOL endLabelEdit(CDgrExplorer& t) override { return DgrEndLabelEdit(t); }
  char* getEditText(CDgrExplorer& t, BOOL* supplied) override {
    return DgrGetEditText(t, supplied);
  }
  void commitLabelEdit(CDgrExplorer& t) override { DgrCommitLabelEdit(t); }
  void goToCommand(CDgrExplorer& t, pm::uiresources::CommandId id) override {
    DgrGoToCommand(t, id);
  }
  // TRUE tells the caller that the event was dealt with here; FALSE leaves it to the caller.
  // Selection changes and key presses, for example, are not among the cases and come back FALSE.
  BOOL treeEvent(CDgrExplorer& t, const TreeEvent& e) override {
    switch (e.code) {
      case TreeNotify::kTextClick:
        // The item is compared with the highlight to tell two clicks apart: with item 5
        // highlighted, a click on 5 goes to DgrClickSelected and a click on 7 to DgrClickItem.
        if (e.item == t.GetSelection())
          DgrClickSelected(t, e.item);
        else
          DgrClickItem(t, e.item);
        return TRUE;
      case TreeNotify::kTextDblClick:
        // The tree's mouse mode is ended before the handler runs, so that it is not still in force
        // while the double click is acted on.
        t.CancelMouseMode();
        DgrDoubleClick(t, e.item);
        return TRUE;
      case TreeNotify::kPictureDblClick:
        DgrDoubleClick(t, e.item);
        return TRUE;
      case TreeNotify::kRightClick:
        DgrRightClick(t, e.item, e.pt);
        return TRUE;
      default:
        return FALSE;
    }
  }
};

}  // namespace

// The handlers object is static because its address is registered and used after this function has
// returned. It holds no state; each call gets the tree it works on.
void InstallDgrExplorerInteraction() {
  static DgrExplorerHandlers handlers;
  SetDgrExplorerInteractionHost(&handlers);
}

// ExplorerModelObserver hands out one static object, so every call here passes the same address.
void InstallExplorerObserver() { pm::procdata::AddModelObserver(&ExplorerModelObserver()); }

}  // namespace pm::shell
