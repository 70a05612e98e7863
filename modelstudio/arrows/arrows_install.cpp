#include "modelstudio/arrows/arrows_install.h"

#include <QAction>

#include "modelstudio/arrows/arrow_data_editor.h"
#include "modelstudio/arrows/arrow_name_sources.h"
#include "modelstudio/arrows/arrows_upkeep.h"
#include "modelstudio/arrows/core/model_edits.h"
#include "modelstudio/arrows/core/side_spreading.h"
#include "modelstudio/arrows/core/swim_lanes.h"
#include "modelstudio/arrows/core/upkeep_calls.h"
#include "modelstudio/arrows/core/workspace.h"
#include "modelstudio/diagramwin/core/loop_removal.h"
#include "modelstudio/diagramwin/core/new_boxes.h"
#include "modelstudio/diagramwin/core/window_commands.h"
#include "modelstudio/drawing/core/drawing_calls.h"
#include "modelstudio/shell/ardel2app.h"
#include "modelstudio/shell/core/activity_move.h"
#include "modelstudio/shell/core/box_records.h"
#include "modelstudio/shell/core/dictionary_purge.h"
#include "modelstudio/shell/core/model_window_hosts.h"
#include "modelstudio/shell/core/xvmodel.h"
#include "modelstudio/shell/dock_explorer.h"
#include "modelstudio/shell/main_frame.h"
#include "modelstudio/shell/method_trees.h"
#include "modelstudio/shell/startup_calls.h"
#include "platform/qt/qt_window.h"
#include "procdata/core/globals.h"
#include "procdata/geometry/segstore.h"
#include "uiresources/command_ids.h"

using namespace pm::uiresources;

namespace pm::arrows {
namespace {

CMainFrame* Frame() {
  CArdel2App* app = ArdelApp();
  return app ? app->MainFrame() : nullptr;
}

// Runs fn with the diagram's workspace current (its window's, or one made
// for the moment), then puts the user's workspace back.
template <typename F>
auto WithDiagram(sModel* model, int dgrid, F fn) {
  sDiagr* d =
      model && model->dgrs && dgrid >= 0 && dgrid < model->dgrslots ? &model->dgrs[dgrid] : nullptr;
  const bool current = d && g_cww && pm::procdata::WorkspaceDiagram(g_cww) == d;
  if (!d || current) return fn(d);
  _sCww temp = TemporaryWorkspace(d);
  _sCww* saved = gp_cww;
  clear_cww();
  gp_cww = d->ww ? d->ww : &temp;
  activate_cww();
  auto result = fn(d);
  clear_cww();
  gp_cww = saved;
  activate_cww();
  return result;
}

// The arrow editing the model commands and settings reach: the arrows of a
// refitted box's sides spread (sorted), the selected box's arrows selected,
// the cut state checked against the other open models.
class ArrowEditing final : public pm::shell::ArrowEditingHost {
 public:
  void spreadDabSide(HWND w, int box, int side) override { spread_dab_side(w, box, side, 1); }
  void selectEditBox(HWND w) override { select_dab_arrows(w); }
  void recheckCutPasteState() override { find_cut_in_other_models(); }
};

// The activity move's paste into a diagram through the editor's new box.
class EditorMovePaste final : public pm::shell::MovePasteHost {
 public:
  bool canPaste(sModel* model, int dgrid, int mode, int) override {
    const bool ok = model && model->dgrs && dgrid >= 0 && dgrid < model->dgrslots;
    return ok && pm::diagramwin::NewDabWouldPlace(&model->dgrs[dgrid], mode);
  }
  int paste(sModel* model, int dgrid, POINT at, int mode, int code, int number) override {
    return WithDiagram(model, dgrid, [&](sDiagr* d) {
      return d ? new_dab_at(d->hwnd, at.x, at.y, mode, code, number) : -1;
    });
  }
  void tunnelBorderArrows(sModel* model, int dgrid) override {
    WithDiagram(model, dgrid, [](sDiagr* d) {
      if (d) tunnel_border_arrows(g_cww);
      return 0;
    });
  }
};

// The editor's paste and model edits in the shell's tables.
void InstallEditing() {
  static EditorMovePaste paste;
  pm::shell::SetMovePasteHost(&paste);

  static ArrowEditing editing;
  pm::shell::SetArrowEditingHost(&editing);

  static ArrowPurge purge;
  pm::shell::SetPurgeHost(&purge);
  static ArrowStartup startup;
  startup.chain(pm::shell::SetStartupHost(&startup));

  static ProgramModelEdits edits;
  SetModelEditHost(&edits);
}

}  // namespace

void ProgramModelEdits::addExplorerDiagram(sModel* model, int diagram) {
  CMainFrame* frame = Frame();
  if (CDockExplorer* explorer = frame ? frame->GetDockExplorer() : nullptr)
    explorer->AddDiagram(model, diagram);
}
const XVStatusString* ProgramModelEdits::statusStrings() {
  CArdel2App* app = ArdelApp();
  return app ? &app->m_statusStrings : nullptr;
}

void ArrowWorkspaces::activateCww() { ::activate_cww(); }
void ArrowWorkspaces::clearCww() { ::clear_cww(); }
int ArrowWorkspaces::findLaneSeparator(sPage* page, int net) { return get_lane_hseg(page, net); }

void ArrowStartup::fillDrawingHooks() {
  next().fillDrawingHooks();
  FillLaneHooks();
}

void ArrowPurge::delActiv(sModel* model, int actid) { app_del_activ(model, actid); }
void ArrowPurge::freeIcom(sModel* model, int icom) { app_free_icom(model, icom); }

namespace {
class ArrowDataEditorDialog final : public pm::diagramwin::ArrowDataEditorHost {
 public:
  void arrowDataEditor(HWND frame, sModel* model) override {
    CXVArrowDataDlg dialog(XVModel(model), std::string(), CWnd::FromHandle(frame));
    dialog.DoModal();
  }
};
}  // namespace

void InstallArrows() {
  // The diagram window's Arrow Data Editor (25278), no arrow preselected.
  static ArrowDataEditorDialog arrowData;
  pm::diagramwin::SetArrowDataEditorHost(&arrowData);

  static ArrowsUpkeep upkeep;
  SetUpkeepHost(&upkeep);

  // The property framework's name lists: the arrow data network and the
  // entity list.
  static ArrowNameSources nameSources;
  pm::propframework::SetNameListHost(&nameSources);

  // The window paint switches workspaces and finds lane separators here.
  static ArrowWorkspaces workspaces;
  pm::drawing::SetWorkspaceHost(&workspaces);

  InstallEditing();
}

}  // namespace pm::arrows
