#pragma once
// The repository commands of the main frame (25240-25253): their enabling
// rules over the frame's three repository flags, the open command with its
// lock on the user record, the lock toggle's check state, and the start of
// the synchronizer. The repository integration and user interface do the
// work; they are reached through the RepositoryCommandHost.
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
#include "uiresources/command_ids.h"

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

class RepositoryCommandHost {
 public:
  virtual ~RepositoryCommandHost() = default;
  // connect_repository: runs the connection dialog; connected afterwards.
  virtual bool connectRepository() = 0;
  // CQNObject::GetCurrentUserId; 0 or less: none.
  virtual int currentUserId() = 0;
  // QNLock on an object id with a lock type and isolation level: true when held.
  virtual bool lockObject(int objectId, int lockType, int isolation) = 0;
  virtual void unlockObject(int objectId) = 0;
  // CQNModelDialog without parent: true for OK, with the chosen unit (or null).
  virtual bool runModelDialog(void** unit) = 0;
  // CQNPersistenceUnit::Display: opens the stored model in the program.
  virtual void displayUnit(void* unit) = 0;
  // save_model_to_repository (model, a, refresh, b): 36 when its stored unit is gone.
  virtual int saveModel(sModel* model, int a, int refresh, int b) = 0;
  // save_model_to_repository_as (model, a, b).
  virtual int saveModelAs(sModel* model, int a, int b) = 0;
  virtual bool isStoredModel(const sModel* model) = 0;
  // get_model_persistence_unit; null when none.
  virtual void* modelUnit(const sModel* model) = 0;
  // QNObjIsLockedInCurSession.
  virtual bool unitLockedInSession(void* unit) = 0;
  // Whether the repository layer lost its connection to the server (and
  // said so): nothing is asked of the server until the user connects again.
  virtual bool connectionLost() { return false; }
  // toggle_repository_lock of the application (CArdel2App::ToggleRepositoryLock).
  virtual void toggleLock() = 0;
  virtual void showVersions(HWND frame) = 0;
  virtual void reviewChanges() = 0;
  virtual void showSessions() = 0;
  virtual void libraryManager(HWND frame) = 0;                   // QNCllbckDoLibraryManager
  virtual void permissions(HWND frame, const char* object) = 0;  // QNCllbckDoPermissions
  virtual bool isUserAdmin() = 0;                                // CQNBaseApp::IsUserAdmin
  // QNGetCurrentServer, QNGetUJMMasterDB, QNGetCurrentAppServer,
  // QNGetCurrentWinAuth, QNGetCurrentUser of a repository.
  virtual RepositoryConnection connectionValues(void* repository) = 0;
  // The password of the repository's connection, into `out` (which the
  // caller wipes); kept apart from the values above, which reach a command
  // line.
  virtual void connectionPassword(void* repository, std::string& out) = 0;
  // open_stored_model (library, model): 1 opened, 0 no such model.
  virtual int openStoredModel(const char* library, const char* model) = 0;
  // A new CModelDisplayer (0, 1, 0), owned by the caller; null none.
  virtual CModelDisplayer* createModelDisplayer() = 0;
  // The same displayer as the repository layer's application callback
  // (CQNBaseApp::CreateAppCallback), owned by the caller; null none.
  virtual CQNAbstractAppCallback* createAppCallback() = 0;
};

// No repository: never connected, no user, no lock held, no dialog, no
// model stored; the commands do nothing and create nothing.
class NoRepositoryCommands : public RepositoryCommandHost {
 public:
  bool connectRepository() override { return false; }
  int currentUserId() override { return 0; }
  bool lockObject(int, int, int) override { return false; }
  void unlockObject(int) override {}
  bool runModelDialog(void**) override { return false; }
  void displayUnit(void*) override {}
  int saveModel(sModel*, int, int, int) override { return 0; }
  int saveModelAs(sModel*, int, int) override { return 0; }
  bool isStoredModel(const sModel*) override { return false; }
  void* modelUnit(const sModel*) override { return nullptr; }
  bool unitLockedInSession(void*) override { return false; }
  void toggleLock() override {}
  void showVersions(HWND) override {}
  void reviewChanges() override {}
  void showSessions() override {}
  void libraryManager(HWND) override {}
  void permissions(HWND, const char*) override {}
  bool isUserAdmin() override { return false; }
  RepositoryConnection connectionValues(void*) override { return {}; }
  void connectionPassword(void*, std::string&) override {}
  int openStoredModel(const char*, const char*) override { return 0; }
  CModelDisplayer* createModelDisplayer() override { return nullptr; }
  CQNAbstractAppCallback* createAppCallback() override { return nullptr; }
};

// The caller keeps the host; null puts NoRepositoryCommands back.
void SetRepositoryCommandHost(RepositoryCommandHost* host);
RepositoryCommandHost& CurrentRepositoryCommandHost();

// Whether command `id` of 25240-25253 is enabled now (the current window is
// g_cww). 25244 has its own state below.
bool RepositoryCommandEnabled(pm::uiresources::CommandId id, const RepositoryFlags& flags);

struct LockCommandState {
  bool enabled = false;
  bool checked = false;
};
// Asked on every idle update: the server's answer for the window's unit is
// kept for a moment, and again after a repository command, so that the
// idle updates do not query the server at each event; while the connection
// is lost nothing is asked (the item is disabled, its check kept), and an
// update that runs while the question is under way (inside a message
// box's loop) answers the kept state.
LockCommandState RepositoryLockState();
// Forgets the kept answer (the repository commands do; tests).
void ForgetRepositoryLockState();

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
bool RunRepositoryCommand(pm::uiresources::CommandId id, const RepositoryFlags& flags,
                          const RepositoryUi& ui);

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
