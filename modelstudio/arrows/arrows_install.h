#pragma once
// The arrow upkeep's place in the running program: what it fills at
// start-up in the library and the shell, and the window calls it makes
// (menu checks of the display commands, window repaints, the explorer).
#include "modelstudio/arrows/core/model_edits.h"
#include "modelstudio/drawing/core/drawing_calls.h"
#include "modelstudio/shell/core/dictionary_purge.h"
#include "modelstudio/shell/startup_calls.h"

namespace pm::arrows {

// Drawing's workspace switch and lane separators in the program: the arrow
// code's activate_cww (border extents, menu checks, cut state), clear_cww
// and get_lane_hseg.
class ArrowWorkspaces : public pm::drawing::WorkspaceHost {
 public:
  void activateCww() override;
  void clearCww() override;
  int findLaneSeparator(sPage* page, int net) override;
};

// The model edits' host in the program: the main frame's docking explorer
// and the application's status texts.
class ProgramModelEdits : public ModelEditHost {
 public:
  void addExplorerDiagram(sModel* model, int diagram) override;
  const XVStatusString* statusStrings() override;
};

// The dictionary purge deletes activities and arrows through the arrow data
// code (app_del_activ, app_free_icom).
class ArrowPurge : public pm::shell::ModelOnlyPurge {
 public:
  void delActiv(sModel* model, int actid) override;
  void freeIcom(sModel* model, int icom) override;
};

// The application's start-up fills the library hooks del_swimlane and
// update_swimlane_locs after the drawing hooks of the host below it.
class ArrowStartup : public pm::shell::ChainedStartup {
 public:
  void fillDrawingHooks() override;
};

// Installs ArrowWorkspaces for drawing, ProgramModelEdits, ArrowPurge and
// ArrowStartup (over the start-up host installed before it). Fills: the
// shell's re-check of the cut state after a numbering change
// (find_cut_in_other_models) and the activity move's paste and tunnels.
// Call once before the application object starts.
void InstallArrows();

}  // namespace pm::arrows
