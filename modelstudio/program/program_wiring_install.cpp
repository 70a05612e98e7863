// The calls between subsystems whose both sides are built but whose
// libraries do not link each other: each call of a table below is filled
// here, once, with the routine it stands for.
#include "modelstudio/program/program_wiring.h"

#include <string>
#include <vector>

#include "modelstudio/dictionaries/core/shared_names.h"
#include "modelstudio/dictionaries/dialog_helpers.h"
#include "modelstudio/drawing/core/layer_calls.h"
#include "modelstudio/gridcells/core/udp_launchers.h"
#include "modelstudio/shell/core/explorer_calls.h"
#include "modelstudio/shell/explorer_tree.h"
#include "modelstudio/shell/main_frame.h"
#include "platform/qt/qt_app.h"
#include "platform/qt/qt_window.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"

namespace pm::program {
namespace {

// The main frame's accelerators, kept aside while an explorer edit lives.
std::vector<pm::platform::AccelEntry>& KeptAccelerators() {
  static std::vector<pm::platform::AccelEntry> kept;
  return kept;
}
bool& AcceleratorsAside() {
  static bool aside = false;
  return aside;
}

void WireExplorer() {
  pm::shell::ExplorerHost host = pm::shell::CurrentExplorerHost();
  host.frameAccelerators = [](bool enabled) {
    auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    if (!frame) return;
    if (!enabled && !AcceleratorsAside()) {
      KeptAccelerators() = frame->TakeAccelerators();
      AcceleratorsAside() = true;
    } else if (enabled && AcceleratorsAside()) {
      frame->GiveAccelerators(std::move(KeptAccelerators()));
      AcceleratorsAside() = false;
    }
  };
  pm::shell::SetExplorerHost(host);
}

// The frame's status mark comes from the dictionary editors.
class DictionaryBoxStatus final : public pm::drawing::BoxStatusHost {
 public:
  char* boxStatus(sModel* model, const sDiagr* diagram) override {
    return ::get_box_status(model, diagram);
  }
};

// The grid launcher's activity names are the editing code's display names.
class EditingActivityNames final : public pm::gridcells::ActivityDisplayNameHost {
 public:
  std::string activityDisplayName(sModel* m, int actid) override {
    char* name = get_act_display_name(m, actid);
    std::string out = name ? name : "";
    farzfree(name);
    return out;
  }
};

void WireDrawing() {
  static DictionaryBoxStatus status;
  pm::drawing::SetBoxStatusHost(&status);
  static EditingActivityNames names;
  pm::gridcells::SetActivityDisplayNameHost(&names);
}

}  // namespace

void WireBuiltCalls() {
  WireDrawing();
  WireExplorer();
}

}  // namespace pm::program
