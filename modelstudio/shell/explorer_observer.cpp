#include "modelstudio/shell/explorer_observer.h"

#include "modelstudio/shell/activity_explorer.h"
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

class ExplorerObserver : public pm::procdata::ModelObserver {
 public:
  void OnModelEvent(const ModelEvent& e) override {
    CDockExplorer* explorer = Explorer();
    if (!explorer) return;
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
        if (e.change == ModelChange::kRemoved)
          if (CDgrExplorer* tree = explorer->GetDiagramExplorer())
            tree->RemoveDiagramItem(e.model, e.id);
        break;
    }
  }
};

}  // namespace

void InstallExplorerObserver() {
  static ExplorerObserver observer;
  pm::procdata::AddModelObserver(&observer);
}

}  // namespace pm::shell
