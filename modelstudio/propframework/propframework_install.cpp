// Where the methodology objects meet the rest of the program at start-up:
// the text tool's new block, the diagram window's wizards and the frame's
// New Model Properties.
#include "modelstudio/diagramwin/core/button_release.h"
#include "modelstudio/diagramwin/core/window_commands.h"
#include "modelstudio/propframework/methodology_uis.h"
#include "modelstudio/shell/commands.h"
#include "uiresources/command_ids.h"

namespace pm::propframework {

void InstallMethodologies() {
  pm::diagramwin::ReleaseCalls release = pm::diagramwin::CurrentReleaseCalls();
  release.newTextBlock = &StartNewTextBlock;
  pm::diagramwin::SetReleaseCalls(release);

  pm::diagramwin::WindowCommandCalls commands = pm::diagramwin::CurrentWindowCommandCalls();
  commands.newDiagramWizard = &StartNewDiagramWizard;
  pm::diagramwin::SetWindowCommandCalls(commands);

  pm::shell::SetFrameCommandHandler(pm::uiresources::kCmdModelNewModelProperties,
                                    [](UINT) { StartNewModelProperties(); });
}

}  // namespace pm::propframework
