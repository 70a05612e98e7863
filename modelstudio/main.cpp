// The main program: its application object runs the start-up, the message
// loop and the shut-down (the class library takes the command-line text
// from the arguments). The subsystems' installers run first (see
// modelstudio/program/program_install.h).
#include "modelstudio/program/program_install.h"
#include "modelstudio/shell/ardel2app.h"

int main(int argc, char** argv) {
  pm::program::InstallProgram();
  CArdel2App app;
  // The library's own dialogs: error reports of loads and repairs, the
  // spelling dialogs and the report history in the program's profile.
  pm::program::InstallLibraryDialogs();
  return app.Run(argc, argv);
}
