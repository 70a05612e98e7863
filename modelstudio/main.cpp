// The main program: its application object runs the start-up, the message
// loop and the shut-down (the class library takes the command-line text
// from the arguments).
#include "modelstudio/diagramkinds/install_diagram_kinds.h"
#include "modelstudio/shell/ardel2app.h"

int main(int argc, char** argv) {
  pm::diagramkinds::InstallDiagramKinds();
  CArdel2App app;
  return app.Run(argc, argv);
}
