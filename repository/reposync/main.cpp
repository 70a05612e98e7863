// The synchronizer: keeps a process model and a data model of one
// repository in step. Started by hand or by the main program with
// "-M<server>,<master database>,<server type>,<Windows login 1/0>,<user>";
// the password may follow as one line on standard input (a pipe). The
// program ends when its main dialog closes.
#include "repository/reposync/repo_sync_app.h"
#include "repository/reposync/sync_run.h"

int main(int argc, char** argv) {
  pm::reposync::InstallSynchronizationRun();
  CRepoSyncApp app;
  if (!app.InitApplication(argc, argv)) return -1;
  app.InitInstance();
  return app.ExitInstance();
}
