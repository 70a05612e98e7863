// The Access module: Access databases through the operations table that
// the host's window hands over (message 0x41F). The host does the work;
// this module maps the generic calls onto its operations and keeps whether
// a record set is open.
#include "repository/dbaccess/dbclient/access_module.h"
#include "repository/dbaccess/dbclient/server_module.h"

#include <cstdlib>

#include "platform/core/messages.h"
#include "repository/dbaccess/dbclient/client_entries.h"

namespace pm::dbclient::access {
namespace {

// Set by a SELECT command, cleared by the command end and by any other
// command.
bool g_recordSetOpen = false;

// SendMessage returns only after the window procedure has handled the message, so the host can
// write its table pointer into the local variable through lParam. Without a live window, or when
// the host leaves the pointer alone, the answer is null.
DaoOperations* AskWindow(SqlStruct* conn) {
  DaoOperations* table = nullptr;
  if (conn->HostWindow && ::IsWindow(conn->HostWindow)) {
    ::SendMessage(conn->HostWindow, kOperationsRequest, 0, reinterpret_cast<LPARAM>(&table));
  }
  return table;
}

// Null until Init has stored the table, so the entries below test the result before they use a
// slot.
DaoOperations* Ops(SqlStruct* conn) {
  return conn ? static_cast<DaoOperations*>(conn->DaoOps) : nullptr;
}

// Turns the host's nonzero-for-success into the generic codes: 1 becomes 0 (done), 0 becomes 2
// (failed).
int Truth(int answer) { return answer ? 0 : 2; }

}  // namespace

void ResetForTests() { g_recordSetOpen = false; }

int Init(SqlStruct* conn) {
  // A connection that already has its handle keeps it: a second Init neither asks the window nor
  // creates another.
  if (conn->ModuleData) return 0;
  DaoOperations* table = AskWindow(conn);
  if (!table || !table->create) {
    // As with a missing client library.
    ShowErrorBox(ResourceText(kIdsNoClient));
    return 2;
  }
  conn->DaoOps = table;
  conn->ModuleData = table->create();
  return 0;
}

int Cleanup(SqlStruct* conn) {
  auto* table = static_cast<DaoOperations*>(conn->DaoOps);
  // Without a stored table the window is asked again, since the handle can be released only
  // through the host. If that fails too, the handle stays where it is and the answer is 2.
  if (!table) table = AskWindow(conn);
  if (!table) return 2;
  if (conn->ModuleData) {
    if (table->release) table->release(conn->ModuleData);
    // Cleared so that a repeated Cleanup does not release the handle twice and a later Init
    // creates a new one.
    conn->ModuleData = nullptr;
  }
  return 0;
}

int Open(SqlStruct* conn, const char* database, const char* user, const char* password,
         const char* server, LONG option) {
  DaoOperations* ops = Ops(conn);
  if (!ops || !ops->open) return 2;
  // Stored before the attempt, so the connection holds the option even when the open fails.
  conn->DaoOption = option;
  return Truth(ops->open(conn->ModuleData, database, user, password, server, option));
}

int Close(SqlStruct* conn) {
  DaoOperations* ops = Ops(conn);
  if (!ops || !ops->close) return 2;
  return Truth(ops->close(conn->ModuleData));
}

int Command(SqlStruct* conn, const char* sql) {
  DaoOperations* ops = Ops(conn);
  if (!ops || !sql) return 2;
  // The start of the text alone decides: "select id from t" opens a record set, "UPDATE t ..." is
  // executed without one.
  if (StartsWithNoCase(sql, "SELECT")) {
    if (!ops->openRecordSet) return 2;
    int ok = ops->openRecordSet(conn->ModuleData, sql);
    if (ok) g_recordSetOpen = true;
    return Truth(ok);
  }
  // Cleared before the slot is checked, so CommandEnd answers 2 after such a command whether or
  // not it ran.
  g_recordSetOpen = false;
  if (!ops->execute) return 2;
  return Truth(ops->execute(conn->ModuleData, sql, 0));
}

int Results(SqlStruct* conn) {
  DaoOperations* ops = Ops(conn);
  // The operation returns nothing, so the result tells only whether there is a table; an empty
  // slot still answers 0.
  if (ops && ops->nextResult) ops->nextResult(conn->ModuleData);
  return ops ? 0 : 2;
}

int FetchRow(SqlStruct* conn) {
  DaoOperations* ops = Ops(conn);
  if (!ops || !ops->fetch) return 2;
  return Truth(ops->fetch(conn->ModuleData));
}

int CommandEnd(SqlStruct* conn) {
  DaoOperations* ops = Ops(conn);
  if (!ops || !g_recordSetOpen) return 2;
  // Cleared before the close is tried: a failed close is not repeated, and a second CommandEnd
  // answers 2.
  g_recordSetOpen = false;
  if (!ops->closeRecordSet) return 2;
  return Truth(ops->closeRecordSet(conn->ModuleData));
}

int ColumnText(SqlStruct* conn, int column, char** text) {
  DaoOperations* ops = Ops(conn);
  // Set before the checks, so a caller that frees the text after an early failure frees null.
  if (text) *text = nullptr;
  if (!ops || !ops->columnText || !text) return 2;
  // The host counts columns from 0: generic column 1 is asked for as 0.
  return Truth(ops->columnText(conn->ModuleData, column - 1, text));
}

int ColumnNumber(SqlStruct* conn, int column, LONG* number) {
  DaoOperations* ops = Ops(conn);
  if (!ops || !ops->columnNumber || !number) return 2;
  return Truth(ops->columnNumber(conn->ModuleData, column - 1, number));
}

int Begin(SqlStruct* conn) {
  DaoOperations* ops = Ops(conn);
  // The condition groups as (ops && ops->begin), so a missing table and an empty slot both give 2.
  return ops && ops->begin ? Truth(ops->begin(conn->ModuleData)) : 2;
}

int Commit(SqlStruct* conn) {
  DaoOperations* ops = Ops(conn);
  return ops && ops->commit ? Truth(ops->commit(conn->ModuleData)) : 2;
}

int Rollback(SqlStruct* conn) {
  DaoOperations* ops = Ops(conn);
  return ops && ops->rollback ? Truth(ops->rollback(conn->ModuleData)) : 2;
}

}  // namespace pm::dbclient::access

using namespace pm::dbclient::access;

extern "C" {

LONG_PTR Access8ExecDAOCommand(HSQL conn, LONG_PTR first, LONG_PTR second) {
  DaoOperations* ops = Ops(conn);
  // An empty slot answers 0 as well; otherwise the operation's own value is returned as it is, not
  // mapped by Truth.
  if (!ops || !ops->daoCommand) return 0;
  return ops->daoCommand(conn->ModuleData, first, second);
}

}  // extern "C"

namespace pm::dbclient {
namespace {

// Holds no data of its own: what belongs to a connection lives in its SqlStruct, so one constant
// instance can serve them all.
class AccessServerModule final : public ServerModule {
 public:
  int Init(SqlStruct* conn, LONG_PTR) const override { return access::Init(conn); }
  int Open(SqlStruct* conn, const OpenRequest& r) const override {
    return access::Open(conn, r.database, r.user, r.password, r.server, r.accessOption);
  }
  int Close(SqlStruct* conn) const override { return access::Close(conn); }
  int CaresAboutNullValueLength(const SqlStruct*) const override { return 1; }
  void Cleanup(SqlStruct* conn) const override { access::Cleanup(conn); }
  int Command(SqlStruct* conn, const char* sql) const override {
    return access::Command(conn, sql);
  }
  int Results(SqlStruct* conn, SHORT*) const override { return access::Results(conn); }
  int FetchRow(SqlStruct* conn) const override { return access::FetchRow(conn); }
  int CommandEnd(SqlStruct* conn) const override { return access::CommandEnd(conn); }
  int Begin(SqlStruct* conn) const override { return access::Begin(conn); }
  int EndTransaction(SqlStruct* conn, int rollback) const override {
    return rollback ? access::Rollback(conn) : access::Commit(conn);
  }
  // Columns are read from the record set; only short and tiny parameters
  // are bound, through the ODBC binder.
  int BindParam(SqlStruct* conn, const ParamBindRequest& r) const override {
    // Other parameters are left unbound and reported as success.
    return r.shortOrTiny ? odbc::BindParam(conn, r.index, r.bufferType, r.sqlType, r.size, 0,
                                           r.value, r.indicator, r.bufferLength)
                         : 0;
  }
  int BindTimeParam(SqlStruct* conn, const pm::platform::CalendarTime* value, int index,
                    SqlIndicator* indicator) const override {
    return odbc::BindTimeParam(conn, index, value, indicator);
  }
  int RetrieveText(SqlStruct* conn, int column, char** text) const override {
    return text ? access::ColumnText(conn, column, text) : 2;
  }
  // Insert values go into the statement text; the values of a row are read
  // from the record set by column.
  bool InsertsValuesAsText() const override { return true; }
  int SetFromBoundInt(SqlStruct* conn, const BoundValueRequest<SHORT>& r) const override {
    if (!r.variable) return 2;
    // The host writes a full LONG, which would overrun the caller's SHORT, so it goes through a
    // local. The cast keeps the low 16 bits: 70000 arrives as 4464.
    LONG number = 0;
    int result = access::ColumnNumber(conn, r.column, &number);
    if (result == 0) *r.variable = static_cast<SHORT>(number);
    return result;
  }
  int SetFromBoundLong(SqlStruct* conn, const BoundValueRequest<LONG>& r) const override {
    return r.variable ? access::ColumnNumber(conn, r.column, r.variable) : 2;
  }
  int SetFromBoundChar(SqlStruct* conn, const BoundValueRequest<char>& r) const override {
    if (!r.variable) return 2;
    char* text = nullptr;
    int result = access::ColumnText(conn, r.column, &text);
    // Only the first character is taken: "Yes" gives 'Y', a null text gives 0. On failure the
    // variable keeps its value.
    if (result == 0) *r.variable = text ? text[0] : 0;
    // The text is malloc'ed and belongs to this method; free accepts the null left when there is
    // none.
    std::free(text);
    return result;
  }
  int SetFromBoundString(SqlStruct* conn, const BoundTextRequest& r) const override {
    if (!r.text) return 2;
    *r.text = nullptr;
    // Here the text passes on to the caller, who has to free it.
    return access::ColumnText(conn, r.column, r.text);
  }
};

}  // namespace

const ServerModule& AccessServer() {
  // Built at the first call and kept until the program ends, so the reference may be stored.
  static const AccessServerModule server;
  return server;
}

}  // namespace pm::dbclient
