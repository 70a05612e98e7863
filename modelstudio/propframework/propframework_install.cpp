// Where the methodology objects meet the rest of the program at start-up:
// the text tool's new block, the diagram window's wizards and the frame's
// New Model Properties.
#include "modelstudio/diagramwin/core/button_release.h"
#include "modelstudio/diagramwin/core/window_commands.h"
#include "modelstudio/propframework/methodology_uis.h"
#include "modelstudio/shell/commands.h"
#include "uiresources/command_ids.h"

namespace pm::propframework {
namespace {

// The text tool's click on an empty place: the text block sheet makes the
// block when it stores its first text.
class NewTextBlocks final : public pm::diagramwin::TextBlockHost {
 public:
  void newTextBlock(HWND window) override { StartNewTextBlock(window); }
};

// The diagram window's Add Node Tree, Add Swim Lane diagram and Add
// Organization Chart: the wizard's hit handler acts on the window.
class MethodologyWizards final : public pm::diagramwin::DiagramWizardHost {
 public:
  void newDiagramWizard(pm::uiresources::CommandId id, HWND frame) override {
    StartNewDiagramWizard(id, frame);
  }
};

}  // namespace

void InstallMethodologies() {
  static NewTextBlocks textBlocks;
  pm::diagramwin::SetTextBlockHost(&textBlocks);

  static MethodologyWizards wizards;
  pm::diagramwin::SetDiagramWizardHost(&wizards);

  pm::shell::SetFrameCommandHandler(pm::uiresources::kCmdModelNewModelProperties,
                                    [](pm::uiresources::CommandId) { StartNewModelProperties(); });
}

}  // namespace pm::propframework
