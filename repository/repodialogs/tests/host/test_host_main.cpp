// The test host program: the repository base started over a main window
// whose "Dialogs" menu runs the library's dialogs (tests/test_host.h). Its
// client is the repository layer's test client, whose units the model
// browser loads.
#include "repository/repodialogs/tests/test_host.h"
#include "repository/repomodels/tests/unit_client.h"

int main(int argc, char** argv) {
  unit_client::ClientFactory factory;
  CQNObject::SetCurrentClassFactory(&factory);
  int result = 0;
  {
    repodialogs_test::CTestHostApp app;
    result = app.Run(argc, argv);
  }
  CQNObject::SetCurrentClassFactory(nullptr);
  return result;
}
