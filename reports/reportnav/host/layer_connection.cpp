/*
 * Starts the repository layer on a data source and keeps the handles it opens in one state shared
 * by the whole process. Connecting and creating both close whatever is open and then go through
 * Start, where the backend decides the driver, the login and the default master name. Connecting
 * then goes from the repository list to its first entry to a session, each step needing the handle
 * from the step before; disconnecting releases them in reverse. For a failure's reason, a message
 * serial is noted before the work and the texts logged from there on are searched.
 */
#include "reports/reportnav/host/layer_connection.h"

#include <algorithm>
#include <memory>

#include "platform/core/module.h"
#include "reports/reportnav/shell/core/layer_repository.h"
#include "repository/dbaccess/serverprocs/serverprocs.h"
#include "repository/repocore/class_factory.h"
#include "repository/repocore/message.h"
#include "repository/repocore/qn_object.h"
#include "repository/repocore/query_file.h"
#include "repository/repomodels/flat_functions/flat_functions.h"

namespace pm::reportnav::host {

namespace {

// Opens a list with its members.
constexpr WORD kOpenMembers = 0x42;
constexpr int kDbmsPostgreSQL = 200;
constexpr int kDbmsSQLite = 201;

// A handle of 0 means not held; DisconnectLayer tests for that, so it can be called after any
// partly finished connect.
struct State {
  std::unique_ptr<CQNClassFactory> factory;
  DWORD list = 0;
  DWORD repository = 0;
  DWORD session = 0;
};

// The state is allocated once and never deleted, so the class factory is not destroyed by static
// destructors at program exit.
State& S() {
  static auto* state = new State;
  return *state;
}

AppServerInfo* TypeOfKind(int kind) {
  for (WORD i = 0; i < ExtGetServerTypeCount(); ++i) {
    AppServerInfo* t = ExtFindServerTypeByNdx(i);
    if (t != nullptr && t->DbmsKind == kind) return t;
  }
  return nullptr;
}

// The newest texts the layer logged since `first`, for a failure's reason.
std::string LoggedSince(DWORD first) {
  // Each non-empty text replaces the one before: from "a", "", "b" the result is "b". Empty when
  // nothing was logged.
  std::string text;
  for (DWORD serial = first; serial < QNNextMessageSerial(); ++serial) {
    const char* m = QNGetMessageText(serial);
    if (m != nullptr && *m != '\0') text = m;
  }
  return text;
}

// Overwrites the characters first, because clear() alone only resets the length and leaves them in
// the buffer.
void Wipe(std::string& text) {
  std::fill(text.begin(), text.end(), '\0');
  text.clear();
}

// The layer's start-up: its files beside the repository library, a class
// factory when the program has none, and the connection. On SQLite there
// is no login: the layer takes it as an integrated one.
bool Start(LayerConnection& c, std::string* why) {
  QNSetAppInstance(pm::platform::GetOrCreateModule("repoobjects"));
  State& s = S();
  if (CQNObject::GetCurrentClassFactory() == nullptr) {
    if (!s.factory) s.factory = std::make_unique<CQNClassFactory>();
    CQNObject::SetCurrentClassFactory(s.factory.get());
  }
  const bool sqlite = c.backend == LayerBackend::kSQLite;
  AppServerInfo* type = TypeOfKind(sqlite ? kDbmsSQLite : kDbmsPostgreSQL);
  if (type == nullptr) {
    if (why != nullptr) *why = "No database driver for this kind of repository.";
    Wipe(c.password);
    return false;
  }
  // copy() adds no terminator; the zeroed buffer and the size less one keep a final NUL after at
  // most 511 characters.
  char source[512] = {};
  c.dataSource.copy(source, sizeof source - 1);
  char master[256] = {};
  (c.master.empty() ? std::string(sqlite ? "main" : "public") : c.master)
      .copy(master, sizeof master - 1);
  const DWORD first = QNNextMessageSerial();
  const TVRRC rc = QNStartup(nullptr, nullptr, source, sqlite, sqlite ? "" : c.user.c_str(),
                             sqlite ? "" : c.password.c_str(), master, type, nullptr);
  // Wipes the caller's own string whatever the result, so another connect needs the password set
  // again.
  Wipe(c.password);
  if (rc != 0) {
    if (why != nullptr) {
      *why = "Cannot connect to '" + c.dataSource + "'";
      const std::string logged = LoggedSince(first);
      if (!logged.empty()) *why += ": " + logged;
    }
    // A failed start may still leave a connection up.
    if (QNIsConnected()) QNShutdown();
    return false;
  }
  return true;
}

}  // namespace

bool ConnectLayer(LayerConnection& connection, std::string* why) {
  DisconnectLayer();
  if (!Start(connection, why)) return false;
  State& s = S();
  const DWORD first = QNNextMessageSerial();
  // The log is read before DisconnectLayer, so a text logged while shutting down cannot become the
  // reason.
  auto fail = [&](const std::string& reason) {
    if (why != nullptr) {
      *why = reason;
      const std::string logged = LoggedSince(first);
      if (!logged.empty()) *why += ": " + logged;
    }
    DisconnectLayer();
    return false;
  };
  if (QNListObjectAllocate("Quillon", "Repositories", &s.list) != 0) {
    // Keeps DisconnectLayer from closing and dropping a list that was not allocated.
    s.list = 0;
    return fail("The server's repositories cannot be listed");
  }
  QNObjectOpen(s.list, kOpenMembers);
  s.repository = QNObjectSelect(s.list, 0);
  if (s.repository == 0) return fail("There is no repository on '" + connection.dataSource + "'");
  if (QNUseRepositoryDB(s.repository) != 0) return fail("The repository cannot be opened");
  s.session = QNSessionStart(s.repository);
  if (s.session == 0) return fail("No session could be started on the repository");
  InstallLayerRepository();
  return true;
}

void DisconnectLayer() {
  State& s = S();
  if (s.repository != 0 && s.session != 0) QNSessionEnd(s.repository, s.session);
  s.session = 0;
  s.repository = 0;
  if (s.list != 0) {
    QNObjectClose(s.list);
    QNObjectDrop(s.list);
    s.list = 0;
  }
  if (QNIsConnected()) QNShutdown();
  // Only our own factory is taken out, never the program's; the object stays in the state for the
  // next Start.
  if (s.factory && CQNObject::GetCurrentClassFactory() == s.factory.get())
    CQNObject::SetCurrentClassFactory(nullptr);
}

LONG_PTR LayerSession() { return S().session != 0 ? static_cast<LONG_PTR>(S().repository) : 0; }

std::string LayerRepositoryName() {
  const DWORD r = S().repository;
  const char* name = r != 0 ? QNObjectName(r) : nullptr;
  return name != nullptr ? name : "";
}

bool CreateLayerRepository(LayerConnection& connection, const std::string& name, std::string* why) {
  DisconnectLayer();
  // Set before the layer starts and reset on both ways out.
  QNSetIsInstalling(1);
  if (!Start(connection, why)) {
    QNSetIsInstalling(0);
    return false;
  }
  const DWORD first = QNNextMessageSerial();
  DWORD made = 0;
  const TVRRC rc = QNObjectCreate(name.c_str(), "Quillon", 0, 0, &made, nullptr);
  // A handle can come back even with an error code, so it is released on its own test, before the
  // shutdown.
  if (made != 0) {
    QNObjectClose(made);
    QNObjectDrop(made);
  }
  QNSetIsInstalling(0);
  if (rc != 0 && why != nullptr) {
    *why = "The repository was not created";
    const std::string logged = LoggedSince(first);
    if (!logged.empty()) *why += ": " + logged;
  }
  DisconnectLayer();
  return rc == 0;
}

}  // namespace pm::reportnav::host
