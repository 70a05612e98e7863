#include "reports/reportnav/shell/core/layer_repository.h"

#include "reports/reportnav/shell/core/flat_repository.h"
#include "repository/repomodels/flat_functions/flat_functions.h"

namespace pm::reportnav {
namespace {

DWORD Handle(LONG_PTR session) { return static_cast<DWORD>(session); }

// The layer has no login of its own (QNLogin does nothing): a session is
// the current repository while the layer is connected.
LONG_PTR Login(LONG_PTR, KWBRSESSIONPROC, KWBRSESSION*) {
  return static_cast<LONG_PTR>(QNGetCurrentRepository());
}
int Logout(LONG_PTR) { return QNLogout() == 0 ? 1 : 0; }
std::string ObjectName(LONG_PTR session) { return QNObjectName(Handle(session)); }
HRTM QueryList(LONG_PTR session) { return QNQueryList(Handle(session)); }
HRTM QueryExecute(LONG_PTR session, const char* name, const char* argument, KWQUERYPARAMPROC,
                  int fetch) {
  CArray<CString> parameters;
  if (argument != nullptr) parameters.push_back(argument);
  return QNQueryExecute(Handle(session), name, argument != nullptr ? &parameters : nullptr, nullptr,
                        fetch > 0 ? static_cast<DWORD>(fetch) : 100);
}
HRTM QueryExecuteText(LONG_PTR session, const char* title, const char* text, KWQUERYPARAMPROC) {
  return QNQueryExecuteText(Handle(session), title, text, nullptr);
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

bool InstallLayerRepository() {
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
  SetFlatRepositoryCalls(calls);
  return QNIsConnected() != 0;
}

}  // namespace pm::reportnav
