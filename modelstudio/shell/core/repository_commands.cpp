#include "modelstudio/shell/core/repository_commands.h"

#include <algorithm>
#include <chrono>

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

// The last answer of the lock question, for one unit.
struct KeptLockState {
  const void* unit = nullptr;
  bool checked = false;
  std::chrono::steady_clock::time_point asked;
};
KeptLockState g_lock;
bool g_askingLock = false;
// How long an answer stands; a change by this program's own commands is
// seen at once (they forget it), another session's (an administrator's
// end of this session) within this time.
constexpr std::chrono::seconds kLockStateLife{2};

sModel* WindowModel() { return g_cww != nullptr ? g_cww->model : nullptr; }
// Connected, and the connection not lost: Quillon > Connection... and
// Close stay for a lost one.
bool Connected(const RepositoryFlags& f) {
  return f.available && f.connected && !g_calls->connectionLost();
}
bool Stored(const sModel* m) { return m != nullptr && g_calls->isStoredModel(m); }

void OpenFromRepository(const RepositoryUi& ui) {
  const int user = g_calls->currentUserId();
  const bool held = user > 0 && g_calls->lockObject(user, kUserLockType, kUserLockIsolation);
  if (!held) {
    // A lock refused because the connection was lost has said so already,
    // with what it means: the record is not busy.
    if (!g_calls->connectionLost())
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

bool RepositoryCommandEnabled(CommandId id, const RepositoryFlags& flags) {
  const sModel* m = WindowModel();
  switch (id) {
    case kCmdQuillonConnection:
      return flags.available;
    case kCmdQuillonClose:
      return flags.available && flags.connected;
    case kCmdQuillonOpen:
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
  const bool lost = g_calls->connectionLost();
  const auto now = std::chrono::steady_clock::now();
  const bool kept = g_lock.unit == unit && now - g_lock.asked < kLockStateLife;
  if (!kept && !lost && !g_askingLock) {
    g_askingLock = true;
    const bool checked = g_calls->unitLockedInSession(unit);
    g_askingLock = false;
    // A question that met a lost connection answers nothing.
    if (!g_calls->connectionLost()) g_lock = {unit, checked, now};
  }
  state.enabled = !g_calls->connectionLost();
  state.checked = g_lock.unit == unit && g_lock.checked;
  if (!Stored(m)) state.enabled = false;
  return state;
}

void ForgetRepositoryLockState() { g_lock = {}; }

bool RunRepositoryCommand(CommandId id, const RepositoryFlags& flags, const RepositoryUi& ui) {
  sModel* m = WindowModel();
  // Whatever the command changes, the lock question is asked afresh after it.
  struct Forget {
    ~Forget() { ForgetRepositoryLockState(); }
  } forget;
  ForgetRepositoryLockState();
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
