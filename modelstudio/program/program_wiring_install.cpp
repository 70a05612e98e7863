// The calls between subsystems whose both sides are built but whose
// libraries do not link each other: each call of a table below is filled
// here, once, with the routine it stands for.
#include "modelstudio/program/program_wiring.h"

#include <memory>
#include <string>
#include <vector>

#include "modelstudio/arrows/core/arrow_name_lists.h"
#include "modelstudio/arrows/core/arrow_network.h"
#include "modelstudio/arrows/core/lane_membership.h"
#include "modelstudio/arrows/core/model_edits.h"
#include "modelstudio/arrows/core/swim_lanes.h"
#include "modelstudio/diagramkinds/core/search_indexes.h"
#include "modelstudio/diagramkinds/core/diagram_kinds_calls.h"
#include "modelstudio/diagramwin/child_frame.h"
#include "modelstudio/diagramwin/core/diagram_images.h"
#include "modelstudio/diagramwin/core/report_callbacks.h"
#include "modelstudio/diagramwin/core/selection.h"
#include "modelstudio/diagramwin/core/edit_state.h"
#include "modelstudio/diagramwin/core/group_moves.h"
#include "modelstudio/diagramwin/core/mouse_editing.h"
#include "modelstudio/dictionaries/core/shared_names.h"
#include "modelstudio/dictionaries/dialog_helpers.h"
#include "modelstudio/dictionaries/object_dictionary_dialog.h"
#include "modelstudio/drawing/core/layer_calls.h"
#include "modelstudio/gridcells/core/command_launcher.h"
#include "modelstudio/gridcells/core/udp_launchers.h"
#include "modelstudio/program/program_connect.h"
#include "modelstudio/proppages/activity_cost_editor.h"
#include "modelstudio/drawing/core/highlight_feedback.h"
#include "modelstudio/drawing/core/invalidation.h"
#include "modelstudio/drawing/core/text_fitting.h"
#include "modelstudio/propframework/core/activity_wrapper_calls.h"
#include "modelstudio/propframework/core/arrow_wrapper_calls.h"
#include "modelstudio/propframework/core/diagram_wrapper_calls.h"
#include "modelstudio/propframework/core/name_list_calls.h"
#include "modelstudio/proppages/base/sheet_calls.h"
#include "modelstudio/shell/activity_explorer.h"
#include "modelstudio/shell/core/dictionary_merge.h"
#include "modelstudio/shell/core/explorer_calls.h"
#include "modelstudio/shell/core/xvmodel.h"
#include "modelstudio/shell/dock_explorer.h"
#include "modelstudio/shell/explorer_tree.h"
#include "modelstudio/shell/main_frame.h"
#include "modelstudio/shell/method_trees.h"
#include "platform/qt/qt_app.h"
#include "platform/qt/qt_window.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "repository/repodialogs/callback_entries.h"

namespace pm::program {
namespace {

CDockExplorer* Dock() { return pm::shell::MainDockExplorer(); }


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

// The frame's status mark and the activity names of the grid launcher come
// from the editing and dictionary code.
void WireDrawing() {
  pm::drawing::SetBoxStatusCall(&::get_box_status);

  pm::gridcells::SetActivityDisplayNameCall([](sModel* m, int actid) {
    char* name = get_act_display_name(m, actid);
    std::string out = name ? name : "";
    farzfree(name);
    return out;
  });
}

}  // namespace

void WireBuiltCalls() {
  WireDrawing();
  WireExplorer();
}

}  // namespace pm::program
