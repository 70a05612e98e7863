#include "modelstudio/diagramwin/button_release_install.h"

#include "modelstudio/diagramwin/core/button_release.h"
#include "modelstudio/diagramwin/core/editing_utilities.h"
#include "modelstudio/diagramwin/junction_type_dlg.h"
#include "modelstudio/shell/core/diagram_navigation.h"
#include "modelstudio/shell/method_trees.h"
#include "procdata/core/globals.h"

namespace pm::diagramwin {
namespace {

// The release's dialogs in a diagram window and the clean-up of a finished
// arrow's labels.
class WindowReleaseDialogs final : public DefaultReleaseHost {
 public:
  // The release sets the help context around the dialog itself.
  bool junctionTypeDialog(int* type) override { return RunJunctionTypeDialogInContext(type); }
  // The dictionary editors fill the tree's dialog after this install.
  void externalReferenceDialog(HWND window) override {
    pm::shell::CurrentMethodTreeHost().externalReferenceDialog(window);
  }
  // Merging a finished arrow's labels is the clean-up of default-named
  // branch labels.
  void mergeNetLabels(HWND window, int link) override {
    remove_unnamed_branch_labels(window, link);
  }
};

// Go to Child Diagram on the diagram window decomposes the box.
class BoxDecomposition final : public pm::shell::ChildDiagramHost {
 public:
  void goToChildDiagram(_sCww* ww, int box) override { decompose_dab(ww, box); }
};

}  // namespace

void InstallButtonRelease() {
  static WindowReleaseDialogs release;
  SetReleaseHost(&release);

  static BoxDecomposition child;
  pm::shell::SetChildDiagramHost(&child);
}

}  // namespace pm::diagramwin
