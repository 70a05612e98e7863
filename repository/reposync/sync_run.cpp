/*
 * Keeps the direction, the repository pointer and the current run host in file-level variables,
 * and carries out a run for the main dialog. The direction decides which of the dialog's
 * selections is the data model, and both ids go to RunSynchronization. The outcome's message then
 * picks the box and whether the dialog is refreshed. The direction has to be set before the run,
 * since any value but 1 or 2 returns without a message.
 */
#include "repository/reposync/sync_run.h"

#include <utility>

#include "platform/core/services.h"
#include "repository/reposync/engine/sync_engine.h"
#include "repository/reposync/repo_sync_app.h"
#include "repository/reposync/repo_sync_dlg.h"

namespace pm::reposync {
namespace {

int g_nDirection = 0;
CSYPluginRepository* g_pRepository = nullptr;

NoSyncRun g_noRun;
// Starts at the fallback and is never set to null, so CurrentSyncRunHost can dereference it
// unchecked.
SyncRunHost* g_run = &g_noRun;

}  // namespace

int SyncDirection() { return g_nDirection; }
void SetSyncDirection(int direction) { g_nDirection = direction; }
CSYPluginRepository* SyncRepository() { return g_pRepository; }
void SetSyncRepository(CSYPluginRepository* repository) { g_pRepository = repository; }

SyncRunHost* SetSyncRunHost(SyncRunHost* host) {
  SyncRunHost* previous = g_run;
  g_run = host ? host : &g_noRun;
  return previous;
}

SyncRunHost& CurrentSyncRunHost() { return *g_run; }

void DialogSynchronization::runSynchronization(CRepoSyncDlg& dialog) {
  const int direction = SyncDirection();
  if (direction != 1 && direction != 2) return;
  // Direction 1: from the process model to the data model; 2 the other way.
  const CQNFactoryContext& data = direction == 1 ? dialog.m_ToModel : dialog.m_FromModel;
  // With direction 2, m_FromModel is the data model and m_ToModel the process model.
  const CQNFactoryContext& process = direction == 1 ? dialog.m_FromModel : dialog.m_ToModel;
  RunOutcome outcome;
  {
    // The block ends the cursor's life before a message box opens.
    pm::platform::WaitCursor wait;
    outcome = RunSynchronization(direction, static_cast<long>(data.m_nId),
                                 static_cast<long>(process.m_nId), data.m_strName);
  }
  switch (outcome.message) {
    case kMsgSyncComplete:
      AfxMessageBox(LoadSyncString(kMsgSyncComplete).c_str(), MB_OK | MB_ICONINFORMATION);
      break;
    case kMsgUserBusy:
      AfxMessageBox(outcome.text.c_str(), MB_OK);
      break;
    case kMsgPhysicalModel:
    case kMsgDataModelLocked:
    case kMsgProcessModelLocked:
      AfxMessageBox(LoadSyncString(outcome.message).c_str(), MB_OK);
      dialog.Refresh();
      break;
    default:
      AfxMessageBox(outcome.text.c_str(), MB_OK | MB_ICONSTOP);
      if (outcome.modelsChanged) {
        // The models are chosen again from what the repository holds now.
        dialog.ClearSelections();
        dialog.Refresh();
      }
      break;
  }
}

}  // namespace pm::reposync
