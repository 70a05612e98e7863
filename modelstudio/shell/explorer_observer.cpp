#include "modelstudio/shell/explorer_observer.h"

#include <QApplication>
#include <QTimer>

#include "modelstudio/shell/activity_explorer.h"
#include "modelstudio/shell/core/dgr_explorer_rules.h"
#include "modelstudio/shell/dgr_explorer.h"
#include "modelstudio/shell/dock_explorer.h"
#include "modelstudio/shell/main_frame.h"
#include "platform/qt/qt_app.h"
#include "procdata/core/diagram.h"
#include "procdata/core/heap.h"
#include "procdata/core/model.h"
#include "procdata/core/model_events.h"
#include "procdata/core/text_output.h"

namespace pm::shell {
namespace {

using pm::procdata::ModelChange;
using pm::procdata::ModelEvent;
using pm::procdata::ModelObjectKind;

CDockExplorer* Explorer() {
  CMainFrame* main = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
  return main ? main->GetDockExplorer() : nullptr;
}

// The activity's item shows its name without line breaks.
void RenameItem(CActivityExplorer* tree, sModel* model, int actid) {
  if (!model || actid < 0 || actid >= model->actslots) return;
  const int item = tree->FindChildItem(model, actid);
  if (item < 0) return;
  char* text = CopyStringStripCRs(model->acts[actid].name);
  tree->SetItemText(item, text ? text : "");
  farzfree(text);
}

// The diagram's item shows what a fill of the tree shows for it, without
// line breaks.
void RenameDiagramItem(CDgrExplorer* tree, sModel* model, int dgrid) {
  if (!model || dgrid < 0 || dgrid >= model->dgrslots) return;
  const int item = tree->FindDiagramItem(model, dgrid);
  if (item < 0) return;
  char* text = CopyStringStripCRs(DiagramLabel(model, dgrid, false).c_str());
  tree->SetItemText(item, text ? text : "");
  farzfree(text);
}

// The "Objects" tab lists the dictionary objects the active diagram can
// still take. An activity added, removed or renamed refills it once the
// current event is done: a bulk edit that reports many activities refills
// it once, and a tree that reported an edit of its own is not replaced
// while its handler runs.
void RefreshObjectsTabLater() {
  static bool pending = false;
  if (pending) return;
  pending = true;
  QTimer::singleShot(0, qApp, [] {
    pending = false;
    if (CDockExplorer* explorer = Explorer()) explorer->RefreshMethodTree();
  });
}

class ExplorerObserver : public pm::procdata::ModelObserver {
 public:
  void OnModelEvent(const ModelEvent& e) override {
    CDockExplorer* explorer = Explorer();
    if (!explorer) return;
    if (e.kind == ModelObjectKind::kActivity) RefreshObjectsTabLater();
    switch (e.kind) {
      case ModelObjectKind::kModel:
        if (e.change == ModelChange::kAdded && e.model) {
          explorer->AddModel(e.model, FALSE);
        } else if (e.change == ModelChange::kChanged) {
          explorer->Invalidate();
          explorer->UpdateWindow();
        }
        break;
      case ModelObjectKind::kActivity:
        if (CActivityExplorer* tree = explorer->GetActivityExplorer()) {
          if (e.change == ModelChange::kRemoved) tree->RemoveActivityItem(e.model, e.id);
          if (e.change == ModelChange::kRenamed) RenameItem(tree, e.model, e.id);
        }
        break;
      case ModelObjectKind::kDiagram:
        if (CDgrExplorer* tree = explorer->GetDiagramExplorer()) {
          if (e.change == ModelChange::kRemoved) tree->RemoveDiagramItem(e.model, e.id);
          if (e.change == ModelChange::kRenamed) RenameDiagramItem(tree, e.model, e.id);
        }
        break;
    }
  }
};

}  // namespace

pm::procdata::ModelObserver& ExplorerModelObserver() {
  static ExplorerObserver observer;
  return observer;
}

}  // namespace pm::shell
