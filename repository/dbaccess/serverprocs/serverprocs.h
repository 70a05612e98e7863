#pragma once
// The server-procedure object: one call-set connection wrapped for the
// repository, with the repository's return codes, the process-wide lists of
// server numbers its callbacks do not report, and the number of the last
// server error those callbacks recorded. Also the abstract row callback of
// result retrieval and the server-type lookups under Ext names.
#include <initializer_list>
#include <string>
#include <vector>

#include "repository/dbaccess/dbclient/dbclient.h"
#include "serverprocs_export.h"

#include "repository/dbaccess/serverprocs/result_codes.h"

// A row callback of CallRetrieveRTM: nonzero keeps the row.
class SERVERPROCS_API CKWAbstractQueryCallback {
 public:
  CKWAbstractQueryCallback() = default;
  CKWAbstractQueryCallback(const CKWAbstractQueryCallback&) = default;
  CKWAbstractQueryCallback& operator=(const CKWAbstractQueryCallback&) = default;
  virtual ~CKWAbstractQueryCallback() = default;
  // The row handle as two 32-bit words (both 0 for the end call).
  virtual LONG Filter(DWORD rowLow, DWORD rowHigh, void* context) = 0;
};

// Progress of CallRetrieveRTM: (0, 0, 0, rows added); 0 cancels.
using ServerProcProgress = int (*)(int, int, int, int);

class CQNServerProc;

// A connection answered by a script instead of a client library: while an
// object holds one, its connection, command, call, result and transaction
// steps go to it (the bulk copy does not). Tests record what the
// repository layer sends through it for the servers they cannot run.
class SERVERPROCS_API ServerProcRecorder {
 public:
  virtual ~ServerProcRecorder() = default;
  // A step by name ("Connect", "ExecuteCommand", "GetResults", "FetchRow",
  // "FlushResults", "RowBind", "CallInit", "CallExecute", "CallEnd",
  // "BeginTransaction", "Commit", "Rollback", "OpenDatabase", "Close") with
  // its text argument; answers the step's code.
  virtual TVRRC Step(CQNServerProc* proc, const char* name, const std::string& argument) = 0;
  virtual TVRRC Init(CQNServerProc* proc, SqlErrorProc messageProc, SqlErrorProc errorProc) = 0;
  virtual TVRRC SetParam(CQNServerProc* proc, int index, DWORD flags, void* value, LONG length) = 0;
  virtual TVRRC RetrieveValue(CQNServerProc* proc, int index, DWORD flags, void* buffer,
                              LONG length) = 0;
  // The rows of the pending result as a new table (0 rows: none).
  virtual TVRRC RetrieveTable(CQNServerProc* proc, HRTM* table, const char* name) = 0;
  virtual const char* DefaultDatabase(CQNServerProc* proc) = 0;
  virtual int IsConnected(CQNServerProc* proc) = 0;
};

class SERVERPROCS_API CQNServerProc {
 public:
  explicit CQNServerProc(AppServerInfo* type = nullptr);
  CQNServerProc(const CQNServerProc& other);
  CQNServerProc& operator=(const CQNServerProc& other);
  ~CQNServerProc();

  TVRRC Init(SqlErrorProc messageProc, SqlErrorProc errorProc);
  // Closes the connection, forgets it and wipes the stored password.
  void Close();
  TVRRC Connect(BYTE windowsAuth, const char* user, const char* password, const char* server);
  TVRRC OpenDatabase(const char* name);
  int IsConnected() const;
  const std::string& GetServerName() const { return m_strServerName; }
  const std::string& GetUserName() const { return m_strUserName; }
  const std::string& GetPassword() const { return m_strPassword; }
  BYTE GetWindowsAuth() const { return m_bWindowsAuth; }
  const char* GetDatabase() const;
  // The connection record (null before Init).
  HSQL GetConnection() const { return m_pConnection; }
  SHORT GetDbmsType() const;
  SHORT GetDbmsVers() const;
  SHORT GetDbmsFrmt() const;
  AppServerInfo* GetDbmsSql() const { return m_pServerType; }
  const char* GetBatExt() const;
  const char* GetOdbcDefaultDB() const;
  const char* PackageName(const char* procedure) const;
  std::string ObjectFullName(const char* owner, const char* name) const;

  TVRRC ExecuteCommand(const char* sql, SHORT flag = 0, SHORT flag2 = 0);
  // Built-in command n of the server type filled with the arguments:
  // every argument must be a plain name, and the text may not ask for
  // more than are given (refused as 74).
  TVRRC ExecuteCommand(int number, std::initializer_list<const char*> args = {});
  TVRRC GetResults();
  TVRRC FetchRow();
  TVRRC FlushResults();
  TVRRC BindString(int column, char* buffer, int length);
  TVRRC BindDigit(int column, void* buffer, int length);
  TVRRC RowBind(int rows);
  TVRRC ResetColmCount();
  void ResetError() { m_nLastServerError = 0; }
  LONG IsNotUsingArrays();
  TVRRC CallRetrieveRTM(HRTM* table, const char* name, const char* secondName, DWORD rowHint,
                        ServerProcProgress progress, CKWAbstractQueryCallback* callback,
                        void* context, const std::vector<std::string>* columnNames,
                        std::vector<LONG>* statistics, int expectedParts);

  TVRRC CallInit(const char* procedure);
  TVRRC CallSetParam(int index, DWORD flags, void* value, LONG length);
  TVRRC CallExecute();
  TVRRC CallRetrieveValue(int index, DWORD flags, void* buffer, LONG length);
  TVRRC CallEnd();

  TVRRC BulkCopyInit(const char* table);
  TVRRC BulkCopyInit(const char* table, int mode);
  TVRRC BulkCopyBind(void* value, int terminator, const char* column, int index, DWORD flags,
                     LONG length);
  TVRRC BulkCopySetNull(int index, int isNull);
  TVRRC BulkCopySend();
  LONG BulkCopyDone();
  LONG BulkCopyBatch();

  TVRRC BeginTransaction();
  TVRRC StartTransaction();
  TVRRC Commit();
  TVRRC Rollback();
  LONG isTransaction() const { return m_bInTransaction; }
  TVRRC SetIsolationForRead();

  // The recorder that answers this object's steps (null: the client
  // library); objects made afterwards start with the one for new objects.
  void SetRecorder(ServerProcRecorder* recorder) { m_pRecorder = recorder; }
  ServerProcRecorder* GetRecorder() const { return m_pRecorder; }
  static void SetRecorderForNewConnections(ServerProcRecorder* recorder);

  static void Suppress(LONG number, int kind);
  static void Unsuppress(LONG number);
  static bool IsSuppressed(LONG number, int kind);

  HSQL m_pConnection = nullptr;
  BYTE m_bWindowsAuth = 0;
  std::string m_strUserName;
  std::string m_strServerName;
  std::string m_strPassword;
  LONG m_nOutputParams = 0;
  AppServerInfo* m_pServerType = nullptr;
  LONG m_bInTransaction = 0;
  LONG m_nNotUsingArrays = 0;
  ServerProcRecorder* m_pRecorder = nullptr;

  static LONG m_nLastServerError;
  static LONG m_lLastRet;
  static std::vector<LONG> m_SuppressArray;
  static std::vector<LONG> m_SuppressArrayLeavingErrorCode;

 private:
  // A name of an Informix type, shortened to what that server takes.
  std::string Short(const char* name) const;
};

// An Informix name of at most 18 characters (shorter names stay as they
// are): ShortenName with separator "_" and mode 2.
SERVERPROCS_API std::string ShortenInformixName(const std::string& name);

// Shortens a name to at most `limit` characters into `target` (room for
// limit + 1 bytes), word by word: words end at the separator and at "_"
// (not with mode 4); each word gets its share of what is left. Mode 2 keeps
// a word's head and tail, mode 1 first drops vowels after a word's first
// letter, mode 8 joins the words without separators. Answers the target.
SERVERPROCS_API char* ShortenName(const char* source, char* target, int limit, char separator,
                                  unsigned mode);

extern "C" {
SERVERPROCS_API WORD ExtGetServerTypeCount();
SERVERPROCS_API AppServerInfo* ExtFindServerTypeByNdx(WORD index);
SERVERPROCS_API AppServerInfo* ExtFindServerTypeByName(const char* name);
SERVERPROCS_API const char* ExtGetAppServerName(const AppServerInfo* type);
SERVERPROCS_API DWORD ExtGetAppServerDBMS(const AppServerInfo* type);
SERVERPROCS_API DWORD ExtGetAppServerVers(const AppServerInfo* type);
SERVERPROCS_API LONG ExtGetAppServerFormat(const AppServerInfo* type);
SERVERPROCS_API const char* ExtGetAppServerCommand(const AppServerInfo* type, int index);
SERVERPROCS_API const char* ExtGetAppServerRunCommand(const AppServerInfo* type);
SERVERPROCS_API LONG ExtGetAppServerFirstError(const AppServerInfo* type);
SERVERPROCS_API SHORT ExtisUjmSqlError(const AppServerInfo* type, LONG error);
SERVERPROCS_API const char* ExtGetAppServerDatabaseString(const AppServerInfo* type);
SERVERPROCS_API const char* ExtGetAppServerSizeString(const AppServerInfo* type);
SERVERPROCS_API LONG ExtIsAppDatabaseNameRequired(const AppServerInfo* type);
SERVERPROCS_API const char* ExtAppServerGetDbmsName(HSQL conn);
SERVERPROCS_API AppServerInfo* ExtAppServerGetInfo(HSQL conn);
}
