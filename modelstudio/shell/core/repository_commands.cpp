#include "modelstudio/shell/core/repository_commands.h"

#include <algorithm>

#include "modelstudio/shell/core/model_utils.h"
#include "modelstudio/shell/core/repository_side.h"
#include "modelstudio/shell/core/synchronizer.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/core/winerror.h"
#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"
#include "procdata/core/message_strings.h"
#include "uiresources/command_ids.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace pm::shell {
namespace {
NoRepositoryCommands g_none;
RepositoryCommandHost* g_calls = &g_none;

// The lock on the user record that the open command takes (the repository
// layer's lock type 2 and isolation level 2, passed as they stand).
constexpr int kUserLockType = 2;
constexpr int kUserLockIsolation = 2;

// The repository dialogs' message that another user is changing the user's
// record, by its id in their string table; the text stands in when that
// library has not put it into the string table.
constexpr UINT kIdsUserBeingChanged = 30194;
constexpr const char* kUserRecordBusy =
    "Cannot perform requested action as the current user information is being modified by "
    "another user, please try again later.";

sModel* WindowModel() { return g_cww != nullptr ? g_cww->model : nullptr; }
bool Connected(const RepositoryFlags& f) { return f.available && f.connected; }
bool Stored(const sModel* m) { return m != nullptr && g_calls->isStoredModel(m); }

void OpenFromRepository(const RepositoryUi& ui) {
  const int user = g_calls->currentUserId();
  const bool held = user > 0 && g_calls->lockObject(user, kUserLockType, kUserLockIsolation);
  if (!held) {
    AfxMessageBox(pm::platform::LoadResourceString(nullptr, kIdsUserBeingChanged)
                      .value_or(kUserRecordBusy)
                      .c_str());
    return;
  }
  void* unit = nullptr;
  if (g_calls->runModelDialog(&unit)) {
    if (ui.showWait) ui.showWait();
    if (unit != nullptr) g_calls->displayUnit(unit);
    if (ui.restoreCursor) ui.restoreCursor();
    if (ui.displayStatus) ui.displayStatus(LoadMsgStr(kStrReady));
  }
  g_calls->unlockObject(user);
}
}  // namespace

void SetRepositoryCommandHost(RepositoryCommandHost* host) {
  g_calls = host != nullptr ? host : &g_none;
}
RepositoryCommandHost& CurrentRepositoryCommandHost() { return *g_calls; }

bool RepositoryCommandEnabled(UINT id, const RepositoryFlags& flags) {
  const sModel* m = WindowModel();
  switch (id) {
    case kCmdQuillonConnection:
      return flags.available;
    case kCmdQuillonOpen:
    case kCmdQuillonClose:
    case kCmdQuillonVersions:
    case kCmdQuillonLibraryManager:
    case kCmdQuillonSessionManager:
    case kCmdQuillonSecurityManager:
      return Connected(flags);
    case kCmdQuillonSave:
      return m != nullptr && Stored(m) && Connected(flags);
    case kCmdQuillonSaveAs:
    case kCmdQuillonReviewChanges:
    case kCmdQuillonRefresh:
      return m != nullptr && Connected(flags);
    case kCmdQuillonSynchronizer:
      return flags.synchronizer && Connected(flags) && g_calls->isUserAdmin();
    default:
      return false;
  }
}

LockCommandState RepositoryLockState() {
  LockCommandState state;
  const sModel* m = WindowModel();
  void* unit = m != nullptr ? g_calls->modelUnit(m) : nullptr;
  if (unit == nullptr) return state;
  state.enabled = true;
  state.checked = g_calls->unitLockedInSession(unit);
  if (!Stored(m)) state.enabled = false;
  return state;
}

bool RunRepositoryCommand(UINT id, const RepositoryFlags& flags, const RepositoryUi& ui) {
  sModel* m = WindowModel();
  switch (id) {
    case kCmdQuillonConnection:
      return g_calls->connectRepository();
    case kCmdQuillonOpen:
      OpenFromRepository(ui);
      break;
    case kCmdQuillonClose:
      if (m != nullptr) close_model_checked(m);
      break;
    case kCmdQuillonSave:
      if (m != nullptr && g_calls->saveModel(m, 0, 0, 1) == 36) {
        // The stored counterpart is gone from the repository: save under a new name.
        g_calls->saveModelAs(m, 0, 1);
      }
      break;
    case kCmdQuillonSaveAs:
      if (m != nullptr) g_calls->saveModelAs(m, 0, 1);
      break;
    case kCmdQuillonLockModel:
      if (g_cww != nullptr) g_calls->toggleLock();
      break;
    case kCmdQuillonVersions:
      g_calls->showVersions(ui.frame);
      break;
    case kCmdQuillonReviewChanges:
      g_calls->reviewChanges();
      break;
    case kCmdQuillonRefresh:
      if (m != nullptr) g_calls->saveModel(m, 0, 1, 1);
      break;
    case kCmdQuillonLibraryManager:
      g_calls->libraryManager(ui.frame);
      break;
    case kCmdQuillonSessionManager:
      g_calls->showSessions();
      break;
    case kCmdQuillonSecurityManager:
      g_calls->permissions(ui.frame, nullptr);
      break;
    case kCmdQuillonSynchronizer:
      StartSynchronizerForCurrentRepository(ui.programPath);
      break;
    default:
      break;
  }
  return flags.connected;
}

std::string SynchronizerArgument(const RepositoryConnection& c) {
  return "-M" + c.server + "," + c.masterDatabase + "," + c.serverType + "," +
         c.windowsAuthentication + "," + c.user + ",";
}

std::string SynchronizerCommandLine(const RepositoryConnection& c) {
  return "REPOSYNC.EXE " + SynchronizerArgument(c);
}

bool StartSynchronizerForCurrentRepository(const std::string& programPath) {
  void* repository = CurrentRepositoryBaseHost().currentRepository();
  RepositoryConnection connection;
  if (repository != nullptr) {
    connection = g_calls->connectionValues(repository);
  }
  // The password goes as one line on the synchronizer's standard input, a
  // pipe; an empty line when the connection has none.
  std::string input;
  if (repository != nullptr) g_calls->connectionPassword(repository, input);
  input += '\n';
  // One argument, as the synchronizer splits its own: a value with a blank
  // stays inside it, and nothing reaches a shell.
  const DWORD started = StartSynchronizer(programPath, {SynchronizerArgument(connection)}, &input);
  std::fill(input.begin(), input.end(), '\0');
  input.clear();
  if (started == ERROR_SUCCESS) return true;
  AfxMessageBox(LoadMsgStr(kStrUnableLaunchQuillonSynchronizer), MB_ICONINFORMATION);
  return false;
}

int OpenStoredModel(const std::string& library, const std::string& model) {
  return g_calls->openStoredModel(library.c_str(), model.c_str());
}

}  // namespace pm::shell
