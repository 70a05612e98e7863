// The main program: its application object runs the start-up, the message
// loop and the shut-down (the class library takes the command-line text
// from the arguments). The subsystems that fill the shell's calls install
// themselves first.
#include "modelstudio/diagramkinds/install_diagram_kinds.h"
#include "modelstudio/dictionaries/dialog_helpers.h"
#include "modelstudio/exchange/core/exchange_install.h"
#include "modelstudio/shell/ardel2app.h"

int main(int argc, char** argv) {
  pm::diagramkinds::InstallDiagramKinds();
  pm::exchange::InstallExchange();
  pm::dictionaries::InstallDictionaries();
  CArdel2App app;
  return app.Run(argc, argv);
}
