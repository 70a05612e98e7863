#include "reports/reportnav/shell/core/layer_repository.h"

#include <cstring>
#include <optional>
#include <vector>

#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/flat_repository.h"
#include "reports/reportnav/shell/core/log_filter_records.h"
#include "repository/repocore/query_execution.h"
#include "repository/repomodels/flat_functions/flat_functions.h"
#include "repository/repomodels/log_reports.h"

namespace pm::reportnav {
namespace {

DWORD Handle(LONG_PTR session) { return static_cast<DWORD>(session); }

// The browser's call-back of the run under way: the layer asks it for
// parameter values through Relay, and for the log reports' filter.
struct Relay {
  KWQUERYPARAMPROC callback = nullptr;
  LONG_PTR session = 0;
  // The log filter as the browser reads it, and the criteria the layer's
  // filter reads, copied from the browser's selection.
  LOG_FILTER_PARAMS block;
  TRACE_CRITERIA criteria;
  std::vector<LONG> users, sessions, containers, objects;
  std::vector<SHORT> classes, events;
};
Relay* g_relay = nullptr;

class ScopedRelay {
 public:
  ScopedRelay(KWQUERYPARAMPROC callback, LONG_PTR session) : outer_(g_relay) {
    relay_.callback = callback;
    relay_.session = session;
    g_relay = &relay_;
  }
  ~ScopedRelay() { g_relay = outer_; }
  ScopedRelay(const ScopedRelay&) = delete;
  ScopedRelay& operator=(const ScopedRelay&) = delete;

 private:
  Relay relay_;
  Relay* outer_;
};

template <class T, class F>
std::vector<T> Copied(DWORD count, const F* values) {
  std::vector<T> out;
  for (DWORD i = 0; values != nullptr && i < count; ++i) out.push_back(static_cast<T>(values[i]));
  return out;
}

// The log reports' filter: the layer's record opened (mode 0) is shown to
// the browser as its filter block, and the selection made there becomes
// the record's criteria; closed (mode 1), the browser frees its selection.
int RelayFilter(Relay& r, TRACE_FILTER* record, int mode) {
  if (record == nullptr) return 0;
  if (mode != 0) {
    record->criteria = nullptr;
    r.callback(reinterpret_cast<void*>(r.session), "Filter", &r.block, mode);
    return 1;
  }
  r.block = LOG_FILTER_PARAMS{};
  r.block.entryCount = record->count;
  r.block.earliest = record->startTime;
  r.block.latest = record->endTime;
  r.block.classes = record->classes;
  r.block.events = record->events;
  r.block.objects = record->traceObjects;
  r.block.containers = record->traceContainers;
  r.block.users = record->users;
  r.block.sessions = record->sessions;
  record->criteria = nullptr;
  if (r.callback(reinterpret_cast<void*>(r.session), "Filter", &r.block, 0) == 0) return 0;
  const LOG_FILTER_SELECTION* chosen = r.block.selection;
  if (chosen == nullptr) return 1;  // every entry
  r.users = Copied<LONG>(chosen->userCount, chosen->users);
  r.sessions = Copied<LONG>(chosen->sessionCount, chosen->sessions);
  r.classes = Copied<SHORT>(chosen->classCount, chosen->classes);
  r.events = Copied<SHORT>(chosen->eventCount, chosen->events);
  r.containers = Copied<LONG>(chosen->containerCount, chosen->containers);
  r.objects = Copied<LONG>(chosen->objectCount, chosen->objects);
  TRACE_CRITERIA& c = r.criteria;
  c = TRACE_CRITERIA{};
  c.fromTime = static_cast<LONG>(chosen->start);
  c.toTime = static_cast<LONG>(chosen->end);
  c.userCount = static_cast<LONG>(r.users.size());
  c.users = r.users.data();
  c.sessionCount = static_cast<LONG>(r.sessions.size());
  c.sessions = r.sessions.data();
  c.classCount = static_cast<LONG>(r.classes.size());
  c.classes = r.classes.data();
  c.eventCount = static_cast<LONG>(r.events.size());
  c.events = r.events.data();
  c.containerCount = static_cast<LONG>(r.containers.size());
  c.containers = r.containers.data();
  c.objectCount = static_cast<LONG>(r.objects.size());
  c.objects = r.objects.data();
  record->criteria = &c;
  return 1;
}

// The layer's query call-back: "Filter" is the log reports' record; any
// other keyword asks the browser for a parameter value (0: cancelled);
// without a name it tells the rows fetched so far (0 stops the fetch).
int LayerCallback(DWORD, const char* name, char* value, int mode) {
  Relay* r = g_relay;
  if (r == nullptr || r->callback == nullptr) return name == nullptr ? 1 : 0;
  if (name != nullptr && std::strcmp(name, "Filter") == 0)
    return RelayFilter(*r, reinterpret_cast<TRACE_FILTER*>(value), mode);
  return r->callback(reinterpret_cast<void*>(r->session), name, value, mode);
}

// The layer has no login of its own (QNLogin does nothing): a session is
// the current repository while the layer is connected.
LONG_PTR Login(LONG_PTR, KWBRSESSIONPROC, KWBRSESSION*) {
  return static_cast<LONG_PTR>(QNGetCurrentRepository());
}
int Logout(LONG_PTR) { return QNLogout() == 0 ? 1 : 0; }
std::string ObjectName(LONG_PTR session) { return QNObjectName(Handle(session)); }
HRTM QueryList(LONG_PTR session) { return QNQueryList(Handle(session)); }
HRTM QueryExecute(LONG_PTR session, const char* name, const char* argument,
                  KWQUERYPARAMPROC callback, int fetch) {
  CArray<CString> parameters;
  if (argument != nullptr) parameters.push_back(argument);
  ScopedRelay relay(callback, session);
  return QNQueryExecute(Handle(session), name, argument != nullptr ? &parameters : nullptr,
                        callback != nullptr ? &LayerCallback : nullptr,
                        fetch > 0 ? static_cast<DWORD>(fetch) : 100);
}
HRTM QueryExecuteText(LONG_PTR session, const char* title, const char* text,
                      KWQUERYPARAMPROC callback) {
  ScopedRelay relay(callback, session);
  // With read-only results a text the user wrote may only read.
  std::optional<pm::repocore::ReadOnlyQuery> readOnly;
  if ((Browser().flags & KWBR_READ_ONLY_RESULTS) != 0) readOnly.emplace();
  // Else it may write, and it runs as a read-only one does, off the window's
  // thread: its Query box paints and its Cancel stops it on the server.
  std::optional<pm::repocore::CancellableQuery> cancellable;
  if (!readOnly) cancellable.emplace();
  return QNQueryExecuteText(Handle(session), title, text,
                            callback != nullptr ? &LayerCallback : nullptr);
}
LONG NextSerial() { return static_cast<LONG>(QNNextMessageSerial()); }
std::string MessageText(LONG serial) {
  const char* text = QNGetMessageText(static_cast<DWORD>(serial));
  return text != nullptr ? text : "";
}
int ServerCall(LONG_PTR, const char* name, HRTM arguments) {
  return CQNObject::ServerCall(name, arguments) == 0 ? 1 : 0;
}
WORD Encode(LONG_PTR session, const char* kind, const char* name) {
  return QNEncode(Handle(session), kind, name);
}
std::string Decode(LONG_PTR session, const char* kind, WORD id) {
  return QNDecode(Handle(session), kind, id);
}
std::string SessionUserName(LONG_PTR session) { return QNSessionUserName(Handle(session)); }
HRTM ClassList(LONG_PTR session) { return QNGetClassList(Handle(session)); }
LONG SessionId(LONG_PTR session) { return static_cast<LONG>(QNSessionId(Handle(session))); }
LONG SessionStart(LONG_PTR session) { return static_cast<LONG>(QNSessionStart(Handle(session))); }
int SessionEnd(LONG_PTR session, LONG id) {
  QNSessionEnd(Handle(session), static_cast<DWORD>(id));
  return 1;
}
int Refresh(LONG_PTR session, const char*) { return QNRefreshSystemTable(Handle(session)) == 0; }
HRTMROW QueryListUpdate(LONG_PTR session, HRTMROW row, const char* name, const char* sql,
                        const char* description, const char* author) {
  HRTMROW at = row;
  return QNQueryListUpdate(Handle(session), &at, name, sql, description, author) == 0 ? at : 0;
}

}  // namespace

FlatRepositoryCalls LayerRepositoryCalls() {
  FlatRepositoryCalls calls;
  calls.login = &Login;
  calls.logout = &Logout;
  calls.objectName = &ObjectName;
  calls.queryList = &QueryList;
  calls.queryExecute = &QueryExecute;
  calls.queryExecuteText = &QueryExecuteText;
  calls.nextMessageSerial = &NextSerial;
  calls.messageText = &MessageText;
  calls.serverCall = &ServerCall;
  calls.encode = &Encode;
  calls.decode = &Decode;
  calls.sessionUserName = &SessionUserName;
  calls.classList = &ClassList;
  calls.sessionId = &SessionId;
  calls.sessionStart = &SessionStart;
  calls.sessionEnd = &SessionEnd;
  calls.refreshSystemTable = &Refresh;
  calls.queryListUpdate = &QueryListUpdate;
  return calls;
}

bool LayerConnected() { return QNIsConnected() != 0; }

}  // namespace pm::reportnav
