// The synchronizer's start-up hands its run the dialog's windows.
#include "repository/reposync/sync_run.h"

namespace pm::reposync {

void InstallSynchronizationRun() {
  static DialogSynchronization run;
  SetSyncRunHost(&run);
}

}  // namespace pm::reposync
