#pragma once
// The synchronization run behind the main dialog's "&Sync Now!" and the
// values the dialog hands it: the direction and the repository object the
// selection dialogs worked on.
class CRepoSyncDlg;
class CSYPluginRepository;

namespace pm::reposync {

// 1 process model to data model, 2 data model to process model, 0 none.
int SyncDirection();
void SetSyncDirection(int direction);
// The plug-in repository of the last selection dialog (null before one).
CSYPluginRepository* SyncRepository();
void SetSyncRepository(CSYPluginRepository* repository);

// The run over the dialog's four selections. Until one is installed NoSyncRun
// answers: "&Sync Now!" stays disabled and nothing is written.
class SyncRunHost {
 public:
  virtual ~SyncRunHost() = default;
  // Whether there is a run, so that "&Sync Now!" may be enabled.
  virtual bool canRun() const = 0;
  virtual void runSynchronization(CRepoSyncDlg& dialog) = 0;
};

class NoSyncRun : public SyncRunHost {
 public:
  bool canRun() const override { return false; }
  void runSynchronization(CRepoSyncDlg&) override {}
};

// Installs the host (not owned; null: NoSyncRun) and answers the previous
// one.
SyncRunHost* SetSyncRunHost(SyncRunHost* host);
SyncRunHost& CurrentSyncRunHost();

// The synchronization of the dialog's two models with a wait cursor and the
// run's message in a box afterwards (a refusal for locks or a physical model
// refreshes the dialog).
class DialogSynchronization final : public SyncRunHost {
 public:
  bool canRun() const override { return true; }
  void runSynchronization(CRepoSyncDlg& dialog) override;
};

// Hands DialogSynchronization over (the program does this at start).
void InstallSynchronizationRun();

}  // namespace pm::reposync
