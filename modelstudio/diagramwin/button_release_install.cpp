#include "modelstudio/diagramwin/button_release_install.h"

#include "modelstudio/diagramwin/core/button_release.h"
#include "modelstudio/diagramwin/core/editing_utilities.h"
#include "modelstudio/diagramwin/junction_type_dlg.h"
#include "modelstudio/shell/core/diagram_navigation.h"
#include "modelstudio/shell/method_trees.h"
#include "procdata/core/globals.h"

namespace pm::diagramwin {

void InstallButtonRelease() {
  ReleaseCalls release = CurrentReleaseCalls();
  // The release sets the help context around the dialog itself.
  release.junctionTypeDialog = &RunJunctionTypeDialogInContext;
  // The dictionary editors fill the tree's dialog after this install.
  release.externalReferenceDialog = [](HWND window) {
    pm::shell::CurrentMethodTreeHost().externalReferenceDialog(window);
  };
  // Merging a finished arrow's labels is the clean-up of default-named
  // branch labels.
  release.mergeNetLabels = &remove_unnamed_branch_labels;
  SetReleaseCalls(release);

  pm::shell::NavigationCalls nav = pm::shell::CurrentNavigationCalls();
  nav.goToChildDiagram = &decompose_dab;
  pm::shell::SetNavigationCalls(nav);
}

}  // namespace pm::diagramwin
