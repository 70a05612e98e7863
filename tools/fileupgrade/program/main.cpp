// The file upgrade program: converts model files of early revisions into
// the current format. The process model library starts it with the path of
// an old file; without arguments it converts the files the user picks.
// There is no main window: the program ends when its main dialog closes.
#include "tools/fileupgrade/program/fileupgrade_app.h"

int main(int argc, char** argv) {
  CFileUpgradeApp app;
  if (!app.InitApplication(argc, argv)) return -1;
  // A refused file or a failed write ends with a non-zero status, so that a
  // script or the program that started this one can tell.
  const BOOL started = app.InitInstance();
  const int status = app.ExitInstance();
  return started ? status : 1;
}
