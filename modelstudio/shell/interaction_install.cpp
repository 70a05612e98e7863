// Wires the method trees, the diagram tree's interaction and the box record
// operations to the docking model explorer of the main frame.
#include "modelstudio/shell/interaction_install.h"

#include <memory>

#include "modelstudio/drawing/core/object_drawing.h"
#include "modelstudio/shell/activity_browser.h"
#include "modelstudio/shell/activity_explorer.h"
#include "modelstudio/shell/core/activity_move.h"
#include "modelstudio/shell/core/box_records.h"
#include "modelstudio/shell/core/dgr_explorer_rules.h"
#include "modelstudio/shell/core/model_utils.h"
#include "modelstudio/shell/core/xvmodel.h"
#include "modelstudio/shell/dgr_explorer.h"
#include "modelstudio/shell/dgr_explorer_interaction.h"
#include "modelstudio/shell/dock_explorer.h"
#include "modelstudio/shell/method_trees.h"
#include "platform/core/messages.h"
#include "platform/qt/qt_app.h"
#include "platform/qt/qt_window.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"
#include "procdata/core/model_create.h"
#include "procdata/geometry/draw_obj_codes.h"

namespace pm::shell {
namespace {

std::unique_ptr<MethodTreeWindow> MakeTree(int kind) { return MakeMethodTree(kind); }

CActivityExplorer* ActivityTree() {
  CDockExplorer* dock = MainDockExplorer();
  return dock ? dock->GetActivityExplorer() : nullptr;
}
CDgrExplorer* DiagramTree() {
  CDockExplorer* dock = MainDockExplorer();
  return dock ? dock->GetDiagramExplorer() : nullptr;
}

// The box record operations' view of the docking explorer's trees; a call
// for a tree the explorer does not have changes nothing.
class DockExplorerTrees : public ExplorerTreeHost {
 public:
  int addToMethodTree(int kind, const char* name, int id) override {
    CDockExplorer* dock = MainDockExplorer();
    return dock ? dock->AddToMethodTree(kind, name, id) : 0;
  }
  int removeFromMethodTree(int kind, int id) override {
    CDockExplorer* dock = MainDockExplorer();
    return dock ? dock->RemoveFromMethodTree(kind, id) : 0;
  }
  void refreshMethodTree() override {
    if (CDockExplorer* dock = MainDockExplorer()) dock->RefreshMethodTree();
  }
  bool hasActivityTree() override { return ActivityTree() != nullptr; }
  int findActivityItem(sModel* m, int id) override {
    CActivityExplorer* t = ActivityTree();
    return t ? t->FindChildItem(m, id) : -1;
  }
  void removeActivityItem(sModel* m, int id) override {
    if (CActivityExplorer* t = ActivityTree()) t->RemoveActivityItem(m, id);
  }
  void setActivityItem(sModel* m, int pos, int level, int dg, int id, int decomp) override {
    if (CActivityExplorer* t = ActivityTree()) t->SetActivityItem(m, pos, level, dg, id, decomp);
  }
  int insertChildActivities(sModel* m, int pos, int level, int dg) override {
    CActivityExplorer* t = ActivityTree();
    return t ? t->InsertChildActivities(m, pos, level, dg, nullptr) : pos;
  }
  void selectActivityItem(int item) override {
    if (CActivityExplorer* t = ActivityTree()) {
      t->SetSelection(item);
      t->ScrollIntoView(item);
    }
  }
  int removeChildItems(sModel* m, int dg) override {
    CActivityExplorer* t = ActivityTree();
    return t ? t->RemoveChildItems(m, dg) : -1;
  }
  bool hasDiagramTree() override { return DiagramTree() != nullptr; }
  int findDiagramItem(sModel* m, int dg) override {
    CDgrExplorer* t = DiagramTree();
    return t ? t->FindDiagramItem(m, dg) : -1;
  }
  int removeDiagramItem(sModel* m, int dg) override {
    CDgrExplorer* t = DiagramTree();
    return t ? t->RemoveDiagramItem(m, dg) : -1;
  }
  int insertChildDiagrams(sModel* m, int pos, int level, int dg, BOOL map) override {
    CDgrExplorer* t = DiagramTree();
    return t ? t->InsertChildDiagrams(m, pos, level, dg, map) : pos;
  }
  int itemLevel(int tree, int item) override {
    CExplorerTree* t = tree == 0 ? static_cast<CExplorerTree*>(ActivityTree())
                                 : static_cast<CExplorerTree*>(DiagramTree());
    return t ? t->GetItemLevel(item) : -1;
  }
};

// The box of `actid` on the diagram it stands on shows `other` (the
// activity tree's rename to an unused activity's name).
void ReassignBox(sModel* model, int actid, int other) {
  const int d = tc_get_actid_dgr(model, actid, 0);
  if (!model || d < 0 || d >= model->dgrslots) return;
  sDiagr* diagram = &model->dgrs[d];
  ChangeBoxActivity(model, diagram, actid, other, FALSE, get_dab_of_actid(diagram, actid));
}

// A move's switch to a diagram: its window is activated, or opened when it
// has none; the current model and window workspace become the diagram's.
void ActivateDiagram(sModel* model, int dgrid) {
  if (!model || !model->dgrs || dgrid < 0 || dgrid >= model->dgrslots) return;
  sDiagr& d = model->dgrs[dgrid];
  gp_cm = model;
  if (d.hwnd != nullptr && _hWndMDIClient != nullptr) {
    ::SendMessage(_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(d.hwnd), 0);
  } else if (d.hwnd == nullptr) {
    CurrentActivityExplorerHost().openDiagramWindow(model, dgrid);
  }
  if (d.ww != nullptr) g_cww = gp_cww = d.ww;
}

// A box moved on its diagram is drawn through the drawing hook and the
// window repainted (the arrows and lanes follow through the arrow routing).
void BoxMoved(sModel* model, int dgrid, int box) {
  if (!model || !model->dgrs || dgrid < 0 || dgrid >= model->dgrslots) return;
  const HWND window = model->dgrs[dgrid].hwnd;
  if (window == nullptr) return;
  pm::drawing::draw_obj(window, pm::procdata::drawobj::kDrawBox, box,
                        pm::procdata::drawobj::kDrawPlain, 0, 0);
  ::InvalidateRect(window, nullptr, TRUE);
  ::UpdateWindow(window);
}

// A move's switches and redraws in the diagram windows.
class DiagramMoveWindows final : public MoveWindowHost {
 public:
  void activateDiagram(sModel* model, int dgrid) override { ActivateDiagram(model, dgrid); }
  void boxMoved(sModel* model, int dgrid, int box) override { BoxMoved(model, dgrid, box); }
};

// The model utilities rename on the current model; a call for another
// model runs with that one current and puts the old one back.
template <class F>
auto WithCurrentModel(sModel* model, F&& f) {
  sModel* const previous = gp_cm;
  gp_cm = model;
  struct Restore {
    sModel* m;
    ~Restore() { gp_cm = m; }
  } restore{previous};
  return f();
}

HWND CurrentWindow() {
  const sDiagr* d = WorkspaceDiagram(g_cww);
  return d ? d->hwnd : nullptr;
}

// Go To Activity selects the box through the model utilities.
class ModelUtilityGoTo : public GoToActivityHost {
 public:
  void selectActivityBox(HWND window, int actid) override { select_activity_box(window, actid); }
};

// The box record operations rename through the model utilities, on the
// model they are given.
class ModelUtilityNames : public ActivityNameHost {
 public:
  bool setActivityName(sModel* model, int actid, char* name) override {
    WithCurrentModel(model, [&] { set_activity_name(actid, name); });
    return true;
  }
};

// The box record operations go to the model and window utilities.
void InstallModelUtilityCalls() {
  static ModelUtilityNames names;
  SetActivityNameHost(&names);

  static ModelUtilityGoTo go;
  SetGoToActivityHost(&go);
}

// The main frame's docking explorer as the model utilities see it.
class DockModelExplorer : public ModelExplorerHost {
 public:
  bool explorerExists() override { return MainDockExplorer() != nullptr; }
  void suspendUpdates() override {
    if (CDockExplorer* dock = MainDockExplorer()) dock->SuspendUpdates();
  }
  void resumeUpdates() override {
    if (CDockExplorer* dock = MainDockExplorer()) dock->ResumeUpdates();
  }
  void selectDiagram(sModel* model, int page) override {
    if (CDockExplorer* dock = MainDockExplorer()) dock->SelectDiagram(model, page);
  }
  void renameModelItems(sModel* model) override {
    if (CActivityExplorer* a = ActivityTree()) {
      const int item = a->FindModelItem(model);
      if (item >= 0) a->SetItemText(item, ActivityModelText(model));
    }
    if (CDgrExplorer* d = DiagramTree()) {
      const int item = d->FindModelItem(model);
      if (item >= 0) d->SetItemText(item, ModelItemText(model));
    }
  }
};

// The explorer's share of renames and selections from the model and window
// utilities: the model item of both trees takes a renamed model's text at
// once.
void InstallExplorerRenames() {
  static DockModelExplorer explorer;
  SetModelExplorerHost(&explorer);
}

}  // namespace

void ModelUtilityActivityExplorer::selectActivityBox(sModel* model, int actid) {
  WithCurrentModel(model, [&] { select_activity_box(CurrentWindow(), actid); });
}

void ModelUtilityActivityExplorer::reassignBox(sModel* model, int actid, int other) {
  ReassignBox(model, actid, other);
}

char* ModelUtilityActivityExplorer::renameBoxWrapped(sModel* model, int dgrid, int actid,
                                                     const char* name) {
  return WithCurrentModel(
      model, [&] { return rename_box_wrapped(dgrid, actid, pm::procdata::DupText(name)); });
}

bool ModelUtilityActivityExplorer::setActivityName(sModel* model, int, int actid,
                                                   const char* name) {
  WithCurrentModel(model, [&] { set_activity_name(actid, pm::procdata::DupText(name)); });
  return true;
}

void ModelUtilityActivityExplorer::refitBoxAfterRename(sModel* model, int dgrid, int actid) {
  WithCurrentModel(model, [&] { refit_box_after_rename(dgrid, actid); });
}

bool ModelUtilityActivityExplorer::persistentNumbers(sModel* model) {
  return XVModel(model).GetPersistentNumbers() != FALSE;
}

void ModelUtilityDgrInteraction::setDiagramTitle(int pageId, char* title) {
  set_diagram_title(pageId, title);
}

char* ModelUtilityDgrInteraction::renameBoxWrapped(int page, int actid, char* name) {
  return rename_box_wrapped(page, actid, name);
}

void ModelUtilityDgrInteraction::setActivityName(int actid, char* name) {
  set_activity_name(actid, name);
}

void ModelUtilityDgrInteraction::refitBoxAfterRename(int page, int actid) {
  refit_box_after_rename(page, actid);
}

void InstallInteraction() {
  InstallModelUtilityCalls();
  InstallExplorerRenames();
  SetMethodTreeFactory(&MakeTree);
  InstallDgrExplorerInteraction();

  static DockExplorerTrees trees;
  SetExplorerTreeHost(&trees);

  static DiagramMoveWindows moveWindows;
  SetMoveWindowHost(&moveWindows);
}

}  // namespace pm::shell
