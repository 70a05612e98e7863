#pragma once
// The procedure host of the SQLite and PostgreSQL repository types: a call
// runs the body of the procedure's definition (table qnProcedure) on the
// call's connection; see docs/procedure_host.md.
#include <string>
#include <vector>

#include "repository/dbaccess/dbclient/dbclient_internal.h"

namespace pm::dbclient {

enum class HostKind { kInt1, kInt2, kInt4, kText, kDateTime, kLongId };

// One statement ready to run: the SQL with "?" markers, the parameter of
// each marker, the INTO targets, and whether it is a plain SELECT (a
// result set) or the built-in sweep step.
struct HostStatement {
  std::string sql;
  std::vector<int> markers;
  std::vector<int> into;
  bool plainSelect = false;
  bool sweep = false;
  std::vector<std::string> sweepNames;
  // FOR: the lock column and the parameter whose value it must hold.
  std::string sweepForColumn;
  int sweepForParam = -1;
  int schemaParam = -1;  // HOST SCHEMA: the parameter naming the schema
  // "INSERT INTO qnRefusal (Reason) SELECT ...": sql holds the SELECT alone;
  // a row it answers refuses the call with that row's reason.
  bool refusal = false;
  // "INSERT INTO qnRightsRefusal (Reason) SELECT ...": a refusal for the
  // caller's rights, whose text names qnRightsRefused.
  bool rightsRefusal = false;
};

// A definition read from qnProcedure: its parameters in slot order and its
// statements.
struct HostDefinition {
  struct Param {
    std::string name;  // lower case, without the ":"
    HostKind kind = HostKind::kText;
    bool output = false;
  };
  std::vector<Param> params;
  std::vector<std::string> statements;
  std::vector<HostStatement> prepared;  // one per statement
};

// Placeholders of built-in values in a statement's marker list.
inline constexpr int kHostLogin = -2;
inline constexpr int kHostToken = -3;
inline constexpr int kHostUnknown = -100;

// Reads a definition's parameter list and body; false with the reason for
// anything it does not accept.
DBCLIENT_API bool ParseHostDefinition(const std::string& paramsText, const std::string& body,
                                      HostDefinition* out, std::string* why);
DBCLIENT_API bool PrepareHostStatement(const std::string& text, const HostDefinition& def,
                                       HostStatement* out, std::string* why);

int HostExecute(SqlStruct* conn);
int HostGetResult(SqlStruct* conn);
int HostOutput(SqlStruct* conn, int index, DWORD flags, void* buffer, LONG length);
void EndHostCall(SqlStruct* conn);
// The connection's token and its companion-file lock, at clean-up.
void ReleaseHostState(SqlStruct* conn);

}  // namespace pm::dbclient
