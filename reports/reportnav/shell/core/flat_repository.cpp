/*
 * Holds the process-wide set of repository functions that the browser calls through Repository(),
 * and fills every null member with a default so that callers need no null test. Most defaults just
 * answer zero or an empty string, but the one for query texts does real work on the repository
 * layer's current connection. Installing a set replaces the whole of it and hands back the former
 * one.
 */
#include "reports/reportnav/shell/core/flat_repository.h"

#include "repository/dbaccess/serverprocs/serverprocs.h"
#include "repository/repocore/qn_object.h"

namespace pm::reportnav {
namespace {

LONG_PTR NoLogin(LONG_PTR, KWBRSESSIONPROC, KWBRSESSION*) { return 0; }
int NoLogout(LONG_PTR) { return 0; }
std::string NoName(LONG_PTR) { return std::string(); }
HRTM NoList(LONG_PTR) { return 0; }
HRTM NoQuery(LONG_PTR, const char*, const char*, KWQUERYPARAMPROC, int) { return 0; }
// Ignores the session and the call-back: the text runs on the current server whichever session is
// passed, and no parameter values are asked for.
HRTM QueryTextOnConnection(LONG_PTR, const char* title, const char* text, KWQUERYPARAMPROC) {
  return RunQueryTextOnCurrentConnection(title, text);
}
LONG NoSerial() { return 1; }
std::string NoText(LONG) { return std::string(); }
int NoServerCall(LONG_PTR, const char*, HRTM) { return 0; }
WORD NoEncode(LONG_PTR, const char*, const char*) { return 0; }
std::string NoDecode(LONG_PTR, const char*, WORD) { return std::string(); }
std::string NoUserName(LONG_PTR) { return std::string(); }
HRTM NoClassList(LONG_PTR) { return 0; }
// Serves two members of the same signature: 0 means no session id for sessionId and a failed start
// for sessionStart.
LONG NoSession(LONG_PTR) { return 0; }
int NoSessionEnd(LONG_PTR, LONG) { return 0; }
int NoRefresh(LONG_PTR, const char*) { return 0; }
HRTMROW NoQueryUpdate(LONG_PTR, HRTMROW, const char*, const char*, const char*, const char*) {
  return 0;
}

// Works on a copy, so the caller's set keeps its nulls. A member added to FlatRepositoryCalls
// needs its line here, or Repository() could hand out a null pointer.
FlatRepositoryCalls WithDefaults(FlatRepositoryCalls c) {
  if (c.login == nullptr) c.login = &NoLogin;
  if (c.logout == nullptr) c.logout = &NoLogout;
  if (c.objectName == nullptr) c.objectName = &NoName;
  if (c.queryList == nullptr) c.queryList = &NoList;
  if (c.queryExecute == nullptr) c.queryExecute = &NoQuery;
  if (c.queryExecuteText == nullptr) c.queryExecuteText = &QueryTextOnConnection;
  if (c.nextMessageSerial == nullptr) c.nextMessageSerial = &NoSerial;
  if (c.messageText == nullptr) c.messageText = &NoText;
  if (c.serverCall == nullptr) c.serverCall = &NoServerCall;
  if (c.encode == nullptr) c.encode = &NoEncode;
  if (c.decode == nullptr) c.decode = &NoDecode;
  if (c.sessionUserName == nullptr) c.sessionUserName = &NoUserName;
  if (c.classList == nullptr) c.classList = &NoClassList;
  if (c.sessionId == nullptr) c.sessionId = &NoSession;
  if (c.sessionStart == nullptr) c.sessionStart = &NoSession;
  if (c.sessionEnd == nullptr) c.sessionEnd = &NoSessionEnd;
  if (c.refreshSystemTable == nullptr) c.refreshSystemTable = &NoRefresh;
  if (c.queryListUpdate == nullptr) c.queryListUpdate = &NoQueryUpdate;
  return c;
}

FlatRepositoryCalls& Calls() {
  // Allocated on first use and never deleted, so the set can still be called while other statics
  // are being destroyed.
  static auto* calls = new FlatRepositoryCalls(WithDefaults({}));
  return *calls;
}

}  // namespace

FlatRepositoryCalls SetFlatRepositoryCalls(const FlatRepositoryCalls& calls) {
  // Copied before the assignment because Calls() refers to the live set. A member left null in the
  // new set goes back to its default, not to the function installed before.
  FlatRepositoryCalls previous = Calls();
  Calls() = WithDefaults(calls);
  return previous;
}

const FlatRepositoryCalls& Repository() { return Calls(); }

HRTM RunQueryTextOnCurrentConnection(const char* title, const char* text) {
  CQNServerProc* server = CQNObject::m_CurrentServer;
  if (server == nullptr || !server->IsConnected() || text == nullptr || *text == '\0') return 0;
  if (server->ExecuteCommand(text) != kTvrOk) {
    server->FlushResults();
    return 0;
  }
  HRTM table = 0;
  const char* name = (title != nullptr && *title != '\0') ? title : "Query";
  if (server->CallRetrieveRTM(&table, name, nullptr, 100, nullptr, nullptr, nullptr, nullptr,
                              nullptr, 0) != kTvrOk) {
    // The table reaches the caller only on success, so one already made by a failed retrieval is
    // deleted here; the initial 0 tells whether there is one.
    if (table != 0) rtm_delete(table);
    server->FlushResults();
    return 0;
  }
  // Rows beyond the fetch and the end of the results are read off, so that
  // the connection takes the next text.
  server->FlushResults();
  return table;
}

}  // namespace pm::reportnav
