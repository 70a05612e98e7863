#pragma once
// The repository commands of the main frame (25240-25253): their enabling
// rules over the frame's three repository flags, the open command with its
// lock on the user record, the lock toggle's check state, and the start of
// the synchronizer. The repository integration and user interface do the
// work; they are reached through RepositoryCommandCalls.
//
// The synchronizer gets the connection's server, master database, server
// type, Windows-authentication setting and user, and an empty password
// field: a password never travels on a command line; the synchronizer asks
// for it in its own connection dialog. It is started by its absolute path
// beside the program with an argument vector, never by a bare name.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/wintypes.h"

struct sModel;
class CModelDisplayer;
class CQNAbstractAppCallback;

namespace pm::shell {

// The main frame's repository flags.
struct RepositoryFlags {
  bool available = false;     // the repository interface is usable
  bool connected = false;     // a connection exists
  bool synchronizer = false;  // the synchronizer was found beside the program
};

// The connection values of the current repository that the synchronizer gets.
struct RepositoryConnection {
  std::string server;
  std::string masterDatabase;
  std::string serverType;
  std::string windowsAuthentication;
  std::string user;
};

struct RepositoryCommandCalls {
  // connect_repository: runs the connection dialog; connected afterwards.
  bool (*connectRepository)() = nullptr;
  // CQNObject::GetCurrentUserId; 0 or less: none.
  int (*currentUserId)() = nullptr;
  // QNLock on an object id with a lock type and isolation level: true when held.
  bool (*lockObject)(int objectId, int lockType, int isolation) = nullptr;
  void (*unlockObject)(int objectId) = nullptr;
  // CQNModelDialog without parent: true for OK, with the chosen unit (or null).
  bool (*runModelDialog)(void** unit) = nullptr;
  // CQNPersistenceUnit::Display: opens the stored model in the program.
  void (*displayUnit)(void* unit) = nullptr;
  // save_model_to_repository (model, a, refresh, b): 36 when its stored unit is gone.
  int (*saveModel)(sModel* model, int a, int refresh, int b) = nullptr;
  // save_model_to_repository_as (model, a, b).
  int (*saveModelAs)(sModel* model, int a, int b) = nullptr;
  bool (*isStoredModel)(const sModel* model) = nullptr;
  // get_model_persistence_unit; null when none.
  void* (*modelUnit)(const sModel* model) = nullptr;
  // QNObjIsLockedInCurSession.
  bool (*unitLockedInSession)(void* unit) = nullptr;
  // toggle_repository_lock of the application (CArdel2App::ToggleRepositoryLock).
  void (*toggleLock)() = nullptr;
  void (*showVersions)(HWND frame) = nullptr;
  void (*reviewChanges)() = nullptr;
  void (*showSessions)() = nullptr;
  void (*libraryManager)(HWND frame) = nullptr;                   // QNCllbckDoLibraryManager
  void (*permissions)(HWND frame, const char* object) = nullptr;  // QNCllbckDoPermissions
  bool (*isUserAdmin)() = nullptr;                                // CQNBaseApp::IsUserAdmin
  // QNGetCurrentServer, QNGetUJMMasterDB, QNGetCurrentAppServer,
  // QNGetCurrentWinAuth, QNGetCurrentUser of a repository.
  RepositoryConnection (*connectionValues)(void* repository) = nullptr;
  // The password of the repository's connection, into `out` (which the
  // caller wipes); kept apart from the values above, which reach a command
  // line.
  void (*connectionPassword)(void* repository, std::string& out) = nullptr;
  // open_stored_model (library, model): 1 opened, 0 no such model.
  int (*openStoredModel)(const char* library, const char* model) = nullptr;
  // A new CModelDisplayer (0, 1, 0), owned by the caller.
  CModelDisplayer* (*createModelDisplayer)() = nullptr;
  // The same displayer as the repository layer's application callback
  // (CQNBaseApp::CreateAppCallback), owned by the caller.
  CQNAbstractAppCallback* (*createAppCallback)() = nullptr;
};
void SetRepositoryCommandCalls(const RepositoryCommandCalls& calls);
const RepositoryCommandCalls& CurrentRepositoryCommandCalls();
void ResetRepositoryCommands();

// Whether command `id` of 25240-25253 is enabled now (the current window is
// g_cww). 25244 has its own state below.
bool RepositoryCommandEnabled(UINT id, const RepositoryFlags& flags);

struct LockCommandState {
  bool enabled = false;
  bool checked = false;
};
LockCommandState RepositoryLockState();

// Runs the handler of command `id` (25240-25253 without 25244's update);
// `frame` is the main frame window. Answers the connected flag after the
// command (only 25250 changes it).
struct RepositoryUi {
  HWND frame = nullptr;
  // The wait cursor, then the application's current cursor back, and the
  // application's status display.
  std::function<void()> showWait;
  std::function<void()> restoreCursor;
  std::function<void(const std::string&)> displayStatus;
  // The program's Windows path: the synchronizer lies beside it.
  std::string programPath;
};
bool RunRepositoryCommand(UINT id, const RepositoryFlags& flags, const RepositoryUi& ui);

// "-M" and the five connection values, each followed by a comma: the one
// argument of the synchronizer (the password field stays empty).
std::string SynchronizerArgument(const RepositoryConnection& connection);
// The command line as the synchronizer sees it: "REPOSYNC.EXE " + argument.
std::string SynchronizerCommandLine(const RepositoryConnection& connection);
// Starts the synchronizer for the current repository; message 14160 when it
// cannot be started. Answers whether it was started.
bool StartSynchronizerForCurrentRepository(const std::string& programPath);

// CMainFrame::OpenStoredModel: 1 found and opened, 0 not.
int OpenStoredModel(const std::string& library, const std::string& model);

}  // namespace pm::shell
