/*
 * Joins the Qt-free editor code, the arrow and activity wrappers, the deletion and the diagram
 * window to the program's real windows and drawing routines. InstallEditingCalls hands one
 * long-lived host object to each of them, and from then on they call back through these hosts. The
 * tree adapter keeps no window pointer: a call goes from the main window to the dock explorer and
 * on to the tree. Callers therefore have to ask whether a tree exists before they use it.
 */
#include "modelstudio/diagramwin/editing_install.h"

#include "modelstudio/diagramwin/child_frame.h"
#include "modelstudio/diagramwin/core/border_icoms.h"
#include "modelstudio/diagramwin/core/deletion.h"
#include "modelstudio/diagramwin/core/diagram_sorting.h"
#include "modelstudio/diagramwin/core/editor_calls.h"
#include "modelstudio/diagramwin/core/explorer_refresh.h"
#include "modelstudio/dictionaries/core/reused_records.h"
#include "modelstudio/drawing/core/arrow_styles.h"
#include "modelstudio/drawing/core/invalidation.h"
#include "modelstudio/propframework/core/activity_wrapper_calls.h"
#include "modelstudio/propframework/core/arrow_wrapper_calls.h"
#include "modelstudio/shell/activity_explorer.h"
#include "modelstudio/shell/dgr_explorer.h"
#include "modelstudio/shell/dock_explorer.h"
#include "modelstudio/shell/main_frame.h"
#include "platform/qt/qt_app.h"

namespace pm::diagramwin {
namespace {

// The cast gives null when there is no main window or when it is of another class, and Acts and
// Dgrs pass that null on. Looking the explorer up anew means that no pointer to a closed window is
// kept.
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

// HasActivityTree and HasDiagramTree are the guards for the rest: the Act and Dgr methods use the
// looked-up tree without testing it, so a caller must have had true from the matching guard first.
class DockTrees : public ExplorerTrees {
 public:
  bool HasActivityTree() override { return Acts() != nullptr; }
  bool HasDiagramTree() override { return Dgrs() != nullptr; }

  int ActModelItem(sModel* model) override { return Acts()->FindModelItem(model); }
  // The old rows go before the new ones are filled in, otherwise the model would stand in the tree
  // twice. Position is thus applied to the tree as it is after the removal.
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
  // The insertion's result is held while the layout is recalculated and the tree marked for
  // repainting, then returned so that the caller can go on from it.
  int ActInsertActivities(sModel* model, int position, int level, int dgrid) override {
    const int next = Acts()->InsertChildActivities(model, position, level, dgrid, nullptr);
    Acts()->RecalcLayout();
    Acts()->Invalidate();
    return next;
  }
  // A negative result means that no row was added, so layout and repaint are skipped and the
  // caller gets the negative value back.
  int ActInsertAddedActivity(sModel* model, int item, int dgrid) override {
    const int added = Acts()->InsertAddedChildActivity(model, item, dgrid);
    if (added >= 0) {
      Acts()->RecalcLayout();
      Acts()->Invalidate();
    }
    return added;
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
  void DgrInsertDiagrams(sModel* model, int position, int level, int dgrid) override {
    Dgrs()->InsertChildDiagrams(model, position, level, dgrid, FALSE);
    Dgrs()->RecalcLayout();
    Dgrs()->Invalidate();
  }
  void DgrSetCurrent(int item) override { Dgrs()->SetCurrentItem(item); }
  void DgrRebuild() override { Dgrs()->Rebuild(); }
};

// The wrappers give arrow types as 0 to 15; the propagation compares the
// style byte's high four bits.
BYTE TypeBits(int type) { return static_cast<BYTE>((type & 0x0F) << 4); }
// Type 3 reaches adj_source_end as 0x30, the form its comparison needs. The widths are cut to one
// byte, so 0 to 255 pass unchanged while 256 would arrive as 0.
void SourceEnd(_sCww* ww, int link, int oldType, int newType, int oldWidth, int newWidth,
               int mask) {
  adj_source_end(ww, link, TypeBits(oldType), TypeBits(newType), static_cast<BYTE>(oldWidth),
                 static_cast<BYTE>(newWidth), mask);
}
void SinkEnd(_sCww* ww, int link, int oldType, int newType, int oldWidth, int newWidth, int mask) {
  adj_sink_end(ww, link, TypeBits(oldType), TypeBits(newType), static_cast<BYTE>(oldWidth),
               static_cast<BYTE>(newWidth), mask);
}

}  // namespace

void EditorWrappers::updateExplorerTrees() { ::update_explorer_trees(); }

// The editor's test, which the model files fill.
int EditorWrappers::i3BoxnumInUse(sModel* model, int number, int activity) {
  return ::i3_boxnum_in_use(model, number, activity);
}

// The styles expected here are plain type numbers, not style bytes. A value already shifted would
// be lost in TypeBits: 0x30 & 0x0F is 0, so type 3 would turn into type 0. The mode is handed on
// as the propagation's mask.
void EditorWrappers::adjSourceEnd(_sCww* ww, int link, int oldStyle, int newStyle, int oldWidth,
                                  int newWidth, int mode) {
  SourceEnd(ww, link, oldStyle, newStyle, oldWidth, newWidth, mode);
}

void EditorWrappers::adjSinkEnd(_sCww* ww, int link, int oldStyle, int newStyle, int oldWidth,
                                int newWidth, int mode) {
  SinkEnd(ww, link, oldStyle, newStyle, oldWidth, newWidth, mode);
}

void EditorWrappers::sortDiagrams(sModel* model, int* indexes, int count, int mode) {
  SortDiagramList(model, indexes, count, mode);
}

// Works at once on the box's activity and answers with a constant true, so the answer carries no
// detail about the rebinding.
bool ExplorerDeletionWindows::replaceBoxActivity(int from, int to) {
  rebind_box_activ(from, to, FALSE);
  return true;
}
void ExplorerDeletionWindows::rebuildMethodTree() {
  if (CDockExplorer* dock = Dock()) dock->RefreshMethodTree();
}

// The optional is filled in every case. The rectangle starts as zeros, so if get_dab_rect left it
// untouched the caller would see an empty rectangle and not a missing one.
std::optional<RECT> EditorDiagramWindows::paintedDabRect(sModel* model, HWND window, int box) {
  RECT rect{};
  pm::drawing::get_dab_rect(model, window, box, &rect);
  return rect;
}

// Built on the first call and the same object ever after, so its address can be handed out as a
// host.
EditorWrappers& TheEditorWrappers() {
  static EditorWrappers wrappers;
  return wrappers;
}

// The hosts are registered by address and called long after this function has returned, which is
// why they are static; plain locals would leave dangling pointers. A second call registers the
// same objects again. InstallExplorerTrees also calls SetExplorerTrees, with a tree object of its
// own.
void InstallEditingCalls() {
  static DockTrees trees;
  SetExplorerTrees(&trees);
  // The link ends of the arrow wrappers; the activity sheets renumber boxes
  // and the explorer follows.
  pm::propframework::SetWrapperEditorHost(&TheEditorWrappers());

  // Deleting and cutting: Move / Rename rebinds the box to its new record
  // (references follow) and the method tree is rebuilt.
  static ExplorerDeletionWindows deletion;
  SetDeletionHost(&deletion);
  // The diagram window's box rectangles as drawing paints them.
  static EditorDiagramWindows windows;
  SetDiagramWindowHost(&windows);
}

}  // namespace pm::diagramwin
