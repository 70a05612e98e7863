// The test host program: the repository base started over a main window
// whose "Dialogs" menu runs the library's dialogs (tests/test_host.h).
#include "repository/repodialogs/tests/test_host.h"

int main(int argc, char** argv) {
  repodialogs_test::CTestHostApp app;
  return app.Run(argc, argv);
}
