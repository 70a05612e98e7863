// The main program: its application object runs the start-up, the message
// loop and the shut-down (the class library takes the command-line text
// from the arguments). The subsystems that the shell does not link hand it
// their start-up calls and fill its seams here, before it starts.
#include "modelstudio/diagramkinds/install_diagram_kinds.h"
#include "modelstudio/drawing/drawing_window_install.h"
#include "modelstudio/exchange/core/exchange_install.h"
#include "modelstudio/shell/ardel2app.h"
#include "modelstudio/shell/startup_seams.h"

int main(int argc, char** argv) {
  pm::diagramkinds::InstallDiagramKinds();
  pm::exchange::InstallExchange();
  pm::shell::StartupSeams seams = pm::shell::CurrentStartupSeams();
  seams.fillDrawingHooks = pm::drawing::InstallDrawing;
  pm::shell::SetStartupSeams(seams);
  CArdel2App app;
  return app.Run(argc, argv);
}
