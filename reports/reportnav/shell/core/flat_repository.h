#pragma once
// The repository's flat function set as the browser calls it: one settable
// call set. Every call takes the session handle first where the repository
// needs one. Tables a call creates belong to the caller; QNQueryList lends
// its table.
#include <string>

#include "reports/reportnav/shell/core/browser_types.h"

namespace pm::reportnav {

struct FlatRepositoryCalls {
  // (0, session call-back, session record) -> login handle, 0 = failed.
  LONG_PTR (*login)(LONG_PTR, KWBRSESSIONPROC, KWBRSESSION*) = nullptr;
  int (*logout)(LONG_PTR session) = nullptr;
  // The name of the repository object of the session.
  std::string (*objectName)(LONG_PTR session) = nullptr;
  // The lent table of named queries, 0 when none.
  HRTM (*queryList)(LONG_PTR session) = nullptr;
  // (session, query name, argument, parameter call-back, fetch count) -> new table or 0.
  HRTM(*queryExecute)
  (LONG_PTR session, const char* name, const char* argument, KWQUERYPARAMPROC callback,
   int fetch) = nullptr;
  // (session, title, query text, parameter call-back) -> new table or 0.
  HRTM(*queryExecuteText)
  (LONG_PTR session, const char* title, const char* text, KWQUERYPARAMPROC callback) = nullptr;
  LONG (*nextMessageSerial)() = nullptr;
  std::string (*messageText)(LONG serial) = nullptr;
  // (session, stored-procedure name, argument table) -> nonzero on success.
  int (*serverCall)(LONG_PTR session, const char* name, HRTM arguments) = nullptr;
  // (session, "Class", class name) -> class id, 0 when unknown.
  WORD (*encode)(LONG_PTR session, const char* kind, const char* name) = nullptr;
  std::string (*decode)(LONG_PTR session, const char* kind, WORD id) = nullptr;
  // The user name of the session; empty when unknown.
  std::string (*sessionUserName)(LONG_PTR session) = nullptr;
  // The repository's class list (a new table with a "ClassName" column), 0 when none.
  HRTM (*classList)(LONG_PTR session) = nullptr;
  // The session id of the handle (0 none), a new session of the handle (0
  // failed), its end, and the reload of a cached system table ("Property").
  LONG (*sessionId)(LONG_PTR session) = nullptr;
  LONG (*sessionStart)(LONG_PTR session) = nullptr;
  int (*sessionEnd)(LONG_PTR session, LONG id) = nullptr;
  int (*refreshSystemTable)(LONG_PTR session, const char* table) = nullptr;
  // (session, the named query's row or 0 for a new one, name, SQL text,
  // description, author) -> the query's row after the update, 0 = failed.
  HRTMROW(*queryListUpdate)
  (LONG_PTR session, HRTMROW row, const char* name, const char* sql, const char* description,
   const char* author) = nullptr;
};

// Installs the calls (members left null take the defaults) and answers the
// set it replaces. The defaults: no login (0), no object name, no named
// queries, named queries fail, server calls fail, no session id and no
// session can be started, ending and refreshing do nothing; a query text runs on the
// repository layer's current connection (below), 0 without one.
FlatRepositoryCalls SetFlatRepositoryCalls(const FlatRepositoryCalls& calls);
const FlatRepositoryCalls& Repository();

// Runs a select text on the repository layer's current connection into a
// new table named after the title; 0 when there is no connection, the text
// fails or gives no rows.
HRTM RunQueryTextOnCurrentConnection(const char* title, const char* text);

}  // namespace pm::reportnav
