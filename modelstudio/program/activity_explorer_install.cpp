// The explorer trees' hosts of the running program (see activity_explorer_install.h).
#include "modelstudio/program/activity_explorer_install.h"

#include "modelstudio/diagramwin/diagram_windows.h"
#include "modelstudio/dictionaries/core/shared_names.h"
#include "modelstudio/drawing/core/highlight_feedback.h"
#include "modelstudio/drawing/core/invalidation.h"
#include "modelstudio/drawing/drawing_window_install.h"
#include "modelstudio/modelfiles/core/model_load.h"
#include "modelstudio/shell/interaction_install.h"

namespace pm::program {
namespace {

// Answers the activity tree by forwarding to the drawing, diagram window, dictionary and model
// file code. It holds no state of its own, so one instance serves every model and window.
class ProgramActivityExplorer : public pm::shell::ModelUtilityActivityExplorer {
 public:
  void openDiagramWindow(sModel* model, int dgrid) override {
    pm::modelfiles::OpenDiagramWindowOf(model, dgrid);
  }
  // The caller names no window, so the highlight is dropped in whichever diagram window is current
  // when the call runs.
  void unhiliteSelection() override {
    pm::drawing::unhilite_selection(pm::drawing::CurrentDiagramWindow());
  }
  void unhiliteDabs() override { pm::drawing::unhilite_dabs(pm::drawing::CurrentDiagramWindow(), -1, 0); }
  void activateObject(HWND window, int objectKind, int actid) override {
    pm::diagramwin::ActivateObject(window, objectKind, actid);
  }
  int findActidByName(sModel* model, const char* name, int kind) override {
    return find_actid_by_name(model, name, kind);
  }
  void invalidFrameFooter(HWND window) override { pm::drawing::invalid_frame_footer(window); }
  char* idef3ActNo(sModel* model, int dgrid, int box) override {
    return pm::drawing::Idef3ActNo(model, dgrid, box);
  }
};

// The diagram tree's activation carries no activity id, so -1 goes to the same routine that gets a
// real id from the activity tree.
class ProgramDiagramTree : public pm::shell::ModelUtilityDgrInteraction {
 public:
  void activateObject(HWND window, int objectKind) override {
    pm::diagramwin::ActivateObject(window, objectKind, -1);
  }
  void invalidFrameFooter(HWND window) override { pm::drawing::invalid_frame_footer(window); }
};

}  // namespace

// Both hosts are function statics because the shell is given their addresses, which must stay
// valid after this returns.
void InstallActivityExplorerHost() {
  static ProgramActivityExplorer host;
  pm::shell::SetActivityExplorerHost(&host);
  static ProgramDiagramTree diagrams;
  pm::shell::SetDgrInteractionHost(&diagrams);
}

}  // namespace pm::program
