#pragma once
// The calls the generic server layer hands to a connection's client module.
// Each client module implements this interface in its own file; a
// connection is given its module once, when its record is made, and every
// later call goes to that object. A member a module does not override
// gives the answer most modules share (noted at each member).
#include <cstring>
#include <string>

#include "repository/dbaccess/dbclient/dbclient_internal.h"

namespace pm::dbclient {

// A column bind as the generic layer's entries make it: the entry's name
// (the Oracle and Informix modules tell the kinds apart by it), the ODBC
// buffer type, the variable and its length, the column and its indicator,
// and the bind flags of the log.
struct ColumnBindRequest {
  const char* name = nullptr;
  short bufferType = 0;
  void* address = nullptr;
  SqlIndicator length = 0;
  int column = 0;
  SqlIndicator* indicator = nullptr;
  DWORD logFlags = 0;
};

// A parameter bind: the entry's name, the ODBC buffer and SQL types, the
// column size, the value, its position and indicator, the buffer length,
// and whether the entry is the short or the tiny one.
struct ParamBindRequest {
  const char* name = nullptr;
  short bufferType = 0;
  short sqlType = 0;
  std::uint64_t size = 0;
  void* value = nullptr;
  int index = 0;
  SqlIndicator* indicator = nullptr;
  SqlIndicator bufferLength = 0;
  bool shortOrTiny = false;
};

// The arguments of a database open.
struct OpenRequest {
  const char* database = nullptr;
  int windowsAuth = 0;
  const char* user = nullptr;
  const char* password = nullptr;
  const char* server = nullptr;
  int prompt = 0;
  int accessOption = 0;
};

// A bound value of the current row handed to the caller's variable: the
// bound value and its indicator, the variable, the value a null makes (the
// ODBC rule) and the column (modules that read the row themselves).
template <typename T>
struct BoundValueRequest {
  T bound{};
  SqlIndicator indicator = 0;
  T* variable = nullptr;
  T nullValue{};
  int column = 0;
};

// A bound text of the current row: the bound buffer of at most size bytes,
// its indicator, where the new heap text goes, and the column.
struct BoundTextRequest {
  const char* bound = nullptr;
  int size = 0;
  SqlIndicator indicator = 0;
  char** text = nullptr;
  int column = 0;
};

// An array parameter bind (the modules with array binds).
struct ArrayBindRequest {
  void* value = nullptr;
  int index = 0;
  int length = 0;
  DWORD flags = 0;
  SHORT* indicators = nullptr;
  int count = 0;
  USHORT* lengths = nullptr;
  const char* prefix = nullptr;
};

// How a module takes a double column bind.
enum class DoubleBind {
  kColumn,    // bound as a column of eight bytes
  kRefused,   // the module has no double binds: answer 2
  kAccepted,  // nothing to bind: answer 0
};

class DBCLIENT_API ServerModule {
 public:
  virtual ~ServerModule() = default;

  // Connection lifecycle. Init and Open answer 2 by default, Close
  // kUnbuilt; Cleanup does nothing.
  virtual int Init(SqlStruct* conn, LONG_PTR value) const;
  virtual int Open(SqlStruct* conn, const OpenRequest& request) const;
  virtual int Close(SqlStruct* conn) const;
  virtual void Cleanup(SqlStruct* conn) const;
  // Whether the module's state is a movable memory block, locked and
  // unlocked around its use (default no).
  virtual bool MovableModuleData() const;

  // Statements. Prepare answers 2 by default (only some modules prepare);
  // Command, Exec, Results and CommandEnd 0; FetchRow 2 (no rows).
  virtual int Prepare(SqlStruct* conn, const char* sql) const;
  virtual int Command(SqlStruct* conn, const char* sql) const;
  virtual int Exec(SqlStruct* conn) const;
  // Exec while the calling thread is asked, every 50 ms until the
  // statement ends, whether it is still wanted (0: no, the statement is
  // cancelled and its end awaited). By default Exec on the calling thread,
  // unasked; the ODBC module runs the statement on a thread of its own, so
  // the caller's windows paint and take a Cancel meanwhile.
  virtual int ExecWaiting(SqlStruct* conn, int (*stillWanted)(void*), void* context) const;
  virtual int Results(SqlStruct* conn, SHORT* hasRows) const;
  virtual int FetchRow(SqlStruct* conn) const;
  virtual int CommandEnd(SqlStruct* conn) const;

  // Transactions (0 by default: nothing to do).
  virtual int Begin(SqlStruct* conn) const;
  virtual int EndTransaction(SqlStruct* conn, int rollback) const;
  // A batch of queries begun (1 by default: begun, nothing to do) and
  // ended (0 by default).
  virtual DWORD StartQueryBatch(SqlStruct* conn) const;
  virtual int EndQueryBatch(SqlStruct* conn) const;

  // Binds. Column and parameter binds answer 0 by default, doubles are
  // accepted, time parameters answer 2.
  virtual int BindColumn(SqlStruct* conn, const ColumnBindRequest& request) const;
  virtual DoubleBind DoubleBinding() const;
  virtual int BindParam(SqlStruct* conn, const ParamBindRequest& request) const;
  virtual int BindTimeParam(SqlStruct* conn, const pm::platform::CalendarTime* value, int index,
                            SqlIndicator* indicator) const;
  // An array parameter (2 by default: no array binds).
  virtual int BindArrayParam(SqlStruct* conn, const ArrayBindRequest& request) const;
  // A parameter list handed over whole (0 by default: nothing to do).
  virtual int Params(SqlStruct* conn, void* params, int count) const;
  // Whether insert values are written into the statement text rather than
  // bound (default no).
  virtual bool InsertsValuesAsText() const;

  // Values of the current row into the caller's variables. By default the
  // module stores the bound value as it is: the variable gets it and the
  // answer is 0, 2 without a variable; a double is left alone (answer 0);
  // a text is copied up to its size unless BoundTextIsNull says it makes
  // no value.
  virtual int SetFromBoundInt(SqlStruct* conn, const BoundValueRequest<SHORT>& request) const;
  virtual int SetFromBoundLong(SqlStruct* conn, const BoundValueRequest<LONG>& request) const;
  virtual int SetFromBoundDouble(SqlStruct* conn, const BoundValueRequest<double>& request) const;
  virtual int SetFromBoundChar(SqlStruct* conn, const BoundValueRequest<char>& request) const;
  virtual int SetFromBoundString(SqlStruct* conn, const BoundTextRequest& request) const;
  // Of a module that stores the bound value as it is: whether the bound
  // text (read up to its size) makes no value (default no).
  virtual bool BoundTextIsNull(const std::string& text, SqlIndicator indicator) const;
  // A long text of the current row (2 by default: none).
  virtual int RetrieveText(SqlStruct* conn, int column, char** text) const;
  // A column of the current row into a result-table cell (kUnbuilt).
  virtual int GetRtmVal(SqlStruct* conn, int column, HRTM table, HRTMROW row) const;

  // The call set's connection and result calls. Whether the connection is
  // alive (default 0: not known); a running statement cancelled (kUnbuilt);
  // an output of a stored-procedure call into the caller's buffer
  // (kUnbuilt); the result columns' definitions read, forgotten (0 each),
  // counted (0), typed (-1) and named (none).
  virtual int IsConnected(SqlStruct* conn) const;
  virtual int Cancel(SqlStruct* conn) const;
  virtual int SPReturn(SqlStruct* conn, int index, DWORD flags, void* buffer, LONG length) const;
  virtual int ProcessColumnDefinitions(SqlStruct* conn) const;
  virtual int ResetColumns(SqlStruct* conn) const;
  virtual int ColumnCount(SqlStruct* conn) const;
  virtual int ColumnType(SqlStruct* conn, int column) const;
  virtual const char* ColumnName(SqlStruct* conn, int column) const;

  // The call set's stored-procedure calls. By default a call is a statement
  // made from the server type's call template, its parameters kept in the
  // connection's slots and bound when it runs; a module with remote
  // procedure calls of its own overrides them. ConnectCall stores the
  // login on the connection (SetLogin) and logs in; FlushResults drops what is
  // left of a call's results (0 by default); CommitCall is the call set's
  // commit (serverCommit by default).
  virtual int ConnectCall(SqlStruct* conn, BYTE windowsAuth, const char* user, const char* password,
                          const char* server) const;
  virtual int InitCall(SqlStruct* conn, const char* procedure) const;
  virtual int SetCallParam(SqlStruct* conn, int index, DWORD flags, void* value, LONG length) const;
  virtual int CallExecute(SqlStruct* conn) const;
  virtual int RowBind(SqlStruct* conn) const;
  virtual int FlushResults(SqlStruct* conn) const;
  virtual int CommitCall(SqlStruct* conn) const;

  // Whether an empty text is sent as a null of its own length, and the
  // length a null value is given (no and 0 by default).
  virtual int CaresAboutNullValueLength(const SqlStruct* conn) const;
  virtual int NullValueLength(const SqlStruct* conn) const;

 protected:
  // The login names kept on the connection before it logs in.
  static void SetLogin(SqlStruct* conn, const char* user, const char* password, const char* server);
  // The login of the servers reached by name, with or without the
  // system's own authentication (the remote-procedure clients).
  static int LogInToServer(SqlStruct* conn, BYTE windowsAuth, const char* user,
                           const char* password, const char* server);
  // The marker position of a template call's parameter slot (by default its
  // number).
  virtual SHORT MarkerPosition(const SqlStruct* conn, int index) const;
  // The template call run: its arguments written into the statement,
  // bracketed and the call's rows bound at once when asked (what an ODBC
  // call escape wants).
  int RunTemplateCall(SqlStruct* conn, bool bracketed) const;
};

// What the call set's file servers share (the table drivers, the ASCII
// driver and SQLBase): no server to log in to, no procedure rows to bind
// and no outputs.
class DBCLIENT_API FileServerModule : public ServerModule {
 public:
  int ConnectCall(SqlStruct* conn, BYTE windowsAuth, const char* user, const char* password,
                  const char* server) const override;
  int RowBind(SqlStruct* conn) const override;
  int SPReturn(SqlStruct* conn, int index, DWORD flags, void* buffer, LONG length) const override;
};

// The module of each client, one object each for the program's life.
DBCLIENT_API const ServerModule& TableDriverServer();
DBCLIENT_API const ServerModule& AsciiServer();
DBCLIENT_API const ServerModule& DbLibServer();
DBCLIENT_API const ServerModule& CtLibServer();
DBCLIENT_API const ServerModule& OracleServer();
DBCLIENT_API const ServerModule& SqlBaseServer();
DBCLIENT_API const ServerModule& InformixServer();
DBCLIENT_API const ServerModule& AccessServer();
DBCLIENT_API const ServerModule& OdbcServer();

// The module that serves a server-type number (ODBC for every number no
// other module serves).
DBCLIENT_API const ServerModule& ModuleOfServerType(int serverType);

// Makes a connection record served by the given module (what
// serverInitSqlStruct does with the module of the server type). Without a
// module no record is made and the answer is 2.
DBCLIENT_API int InitSqlStructServedBy(const ServerModule* module, HSQL* out, int serverType,
                                       int dbmsKind, int version, int exportDbms,
                                       const char* dbmsName, int isRepository,
                                       const int* versionPtr);

// Whether an entry is the one named (modules that tell bind kinds apart by
// the generic layer's entry).
inline bool IsEntry(const char* name, const char* what) { return std::strcmp(name, what) == 0; }

// A new heap copy of the first n bytes of text and an ending zero (freed
// with serverFreeString); null when memory runs out.
char* HeapTextCopy(const char* text, std::size_t n);

// A transaction statement run through the generic layer and its rows read
// (the modules without transaction calls): 0 when it ran, else 2.
int RunTransactionText(SqlStruct* conn, const char* sql);

// The module of a connection (which has one: every record is made with one).
inline const ServerModule& ModuleOf(const SqlStruct* conn) { return *conn->Module; }

}  // namespace pm::dbclient
