#pragma once
// The synchronization run behind the main dialog's "&Sync Now!" and the
// values the dialog hands it: the direction and the repository object the
// selection dialogs worked on.
#include <functional>

class CRepoSyncDlg;
class CSYPluginRepository;

namespace pm::reposync {

// 1 process model to data model, 2 data model to process model, 0 none.
int SyncDirection();
void SetSyncDirection(int direction);
// The plug-in repository of the last selection dialog (null before one).
CSYPluginRepository* SyncRepository();
void SetSyncRepository(CSYPluginRepository* repository);

// The run over the dialog's four selections; until it is installed
// "&Sync Now!" stays disabled and nothing is written.
struct RunCalls {
  std::function<void(CRepoSyncDlg&)> runSynchronization;
};
// Installs the calls and answers the previous ones.
RunCalls SetRunCalls(RunCalls calls);
const RunCalls& GetRunCalls();

// Fills the run with the synchronization of the dialog's two models (the
// program does this at start): the selections by direction, a wait cursor,
// and the run's message in a box afterwards (a refusal for locks or a
// physical model refreshes the dialog).
void InstallSynchronizationRun();

}  // namespace pm::reposync
