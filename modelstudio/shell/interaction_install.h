#pragma once
// The model explorer's interaction parts joined to the docking explorer:
// the method tree of each diagram kind behind the explorer's factory, the
// diagram tree's clicks, menus, renames and hover labels, the activity
// tree's rename to an unused activity, and the box record operations'
// calls into the trees and the method tree. Called once at start-up, after
// the docking explorer's own installation.
#include "modelstudio/shell/activity_explorer.h"
#include "modelstudio/shell/dgr_explorer_interaction.h"

namespace pm::shell {
void InstallInteraction();

// The explorer trees' renames, box selection and box reassignment done by
// the model utilities, each on the model it names (made current for the
// call); the rest of the host is left to the diagram windows.
class ModelUtilityActivityExplorer : public NoActivityExplorerWindows {
 public:
  void selectActivityBox(sModel* model, int actid) override;
  void reassignBox(sModel* model, int actid, int other) override;
  char* renameBoxWrapped(sModel* model, int dgrid, int actid, const char* name) override;
  bool setActivityName(sModel* model, int dgrid, int actid, const char* name) override;
  void refitBoxAfterRename(sModel* model, int dgrid, int actid) override;
  bool persistentNumbers(sModel* model) override;
};

// The diagram tree's renames done by the model utilities on the current
// model; the activation and the footer are left to the diagram windows.
class ModelUtilityDgrInteraction : public NoDgrInteractionWindows {
 public:
  void setDiagramTitle(int pageId, char* title) override;
  char* renameBoxWrapped(int page, int actid, char* name) override;
  void setActivityName(int actid, char* name) override;
  void refitBoxAfterRename(int page, int actid) override;
};
}  // namespace pm::shell
