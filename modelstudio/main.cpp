// The main program: its application object runs the start-up, the message
// loop and the shut-down (the class library takes the command-line text
// from the arguments). Subsystems above the shell put their calls in place
// before it starts.
#include "modelstudio/arrows/arrows_install.h"
#include "modelstudio/shell/ardel2app.h"

int main(int argc, char** argv) {
  pm::arrows::InstallArrows();
  CArdel2App app;
  return app.Run(argc, argv);
}
