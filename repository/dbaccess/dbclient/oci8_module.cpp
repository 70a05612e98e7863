// The OCI 8 module of the Oracle server type: one object per connection
// holding the client's handles, its entries, the result-column records and
// the bind buffers; and the oracleOci exports for host programs.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/dynlib.h"
#include "repository/dbaccess/dbclient/host_calls.h"
#include "repository/dbaccess/dbclient/oracle_module.h"

namespace pm::dbclient {

// The result column of a statement, positions from 1.
struct Oci8Column {
  // Exec puts the server's data size here; ProcessColumnDefinitions then overwrites it with the
  // size of the fetch buffer.
  LONG Size = 0;
  // Points into the object's columnData block and is not owned by the record.
  BYTE* Buffer = nullptr;
  std::uint16_t ServerType = 0;
  // The type values are delivered in, chosen from ServerType by OracleDefineOf. GetRtmVal and
  // ColumnType decide by this one, not by ServerType.
  std::uint16_t DefineType = 0;
  // Holds 30 bytes and a terminator; a longer name is cut.
  char Name[31] = {};
  std::uint16_t ReturnedLength = 0;
  std::uint16_t ReturnCode = 0;
  // The client writes -1 here when the fetched value is null. DefineColumn binds this field too,
  // even though the value itself goes to the caller's variable.
  std::int16_t Indicator = 0;
};

// Owns the column records and the column data, but its destructor knows nothing of the client's
// handles: Cleanup has to free those through the entries before it deletes the object.
class KWOracleOciImplementation {
 public:
  virtual ~KWOracleOciImplementation() {
    delete[] columns;
    std::free(columnData);
  }

  // Either every entry is set or every one is null: Init clears the whole table when a single name
  // is not found.
  struct Entries {
    oci8::OCIAttrGet_t OCIAttrGet = nullptr;
    oci8::OCIAttrSet_t OCIAttrSet = nullptr;
    oci8::OCIBindByName_t OCIBindByName = nullptr;
    oci8::OCIBindByPos_t OCIBindByPos = nullptr;
    oci8::OCIBreak_t OCIBreak = nullptr;
    oci8::OCIDefineByPos_t OCIDefineByPos = nullptr;
    oci8::OCIEnvCreate_t OCIEnvCreate = nullptr;
    oci8::OCIErrorGet_t OCIErrorGet = nullptr;
    oci8::OCIHandleAlloc_t OCIHandleAlloc = nullptr;
    oci8::OCIHandleFree_t OCIHandleFree = nullptr;
    oci8::OCIParamGet_t OCIParamGet = nullptr;
    oci8::OCIServerAttach_t OCIServerAttach = nullptr;
    oci8::OCIServerDetach_t OCIServerDetach = nullptr;
    oci8::OCIServerVersion_t OCIServerVersion = nullptr;
    oci8::OCISessionBegin_t OCISessionBegin = nullptr;
    oci8::OCISessionEnd_t OCISessionEnd = nullptr;
    oci8::OCIStmtExecute_t OCIStmtExecute = nullptr;
    oci8::OCIStmtFetch_t OCIStmtFetch = nullptr;
    oci8::OCIStmtGetPieceInfo_t OCIStmtGetPieceInfo = nullptr;
    oci8::OCIStmtPrepare_t OCIStmtPrepare = nullptr;
    oci8::OCIStmtSetPieceInfo_t OCIStmtSetPieceInfo = nullptr;
    oci8::OCITransCommit_t OCITransCommit = nullptr;
    oci8::OCITransRollback_t OCITransRollback = nullptr;
  };

  // Back pointer for error reports; not owned.
  SqlStruct* connection = nullptr;
  void* environment = nullptr;
  void* error = nullptr;
  // The one statement handle, allocated by Init and prepared again for each command. It outlives
  // Close, so a later Open can use it.
  void* statement = nullptr;
  // Non-null means connected: Open and IsConnected go by this handle alone.
  void* serviceContext = nullptr;
  void* server = nullptr;
  void* session = nullptr;
  oci8::sb4 lastErrorCode = 0;
  Entries e;
  // Read from the client by Prepare. Exec leaves type 1 at zero iterations and gives the others at
  // least one.
  std::uint16_t statementType = 0;
  // This flag and the two after it are only stored here for the oracleOci exports; no call of the
  // module acts on them.
  BYTE triggerTables = 0;
  BYTE noDataFiles = 0;
  BYTE noRollbackSegs = 0;
  Oci8Column* columns = nullptr;  // kOracleColumns records
  // One calloc block shared by all columns, hence released with free and not delete[].
  BYTE* columnData = nullptr;
  // Array-bind buffers per parameter position.
  std::array<std::vector<std::int16_t>, kOracleColumns> arrayIndicators;
  std::array<std::vector<std::uint16_t>, kOracleColumns> arrayLengths;
  std::array<std::vector<std::uint16_t>, kOracleColumns> arrayReturnCodes;
  // How often the next Exec runs the statement: Prepare sets 0, BindParam 1, BindArray its element
  // count.
  oci8::ub4 iterations = 0;
  // Bind and define handles are filled in by the client and belong to the statement handle, so
  // they are not freed one by one.
  void* binds[kOracleColumns] = {};
  void* defines[kOracleColumns] = {};
  // One descriptor per result column of the last Exec; its size is the answer of ColumnCount.
  std::vector<void*> columnParams;
  char serverVersion[512] = {};
};

namespace oci8 {
namespace {

using Impl = KWOracleOciImplementation;

// ModuleData is untyped and other modules keep their own objects in it, so UseOci8 must be tested
// before the cast. Init sets that flag last, which also keeps a half-built object out of every
// call that starts here.
Impl* State(SqlStruct* conn) {
  return conn && conn->UseOci8 ? static_cast<Impl*>(conn->ModuleData) : nullptr;
}

// The slot is overwritten even when the name is missing, so a failed lookup leaves null.
template <typename F>
bool Lookup(HMODULE lib, const char* name, F& slot) {
  slot = reinterpret_cast<F>(::GetProcAddress(lib, name));
  return slot != nullptr;
}

bool LookupAll(HMODULE lib, Impl::Entries& e) {
  // The &= does not short-circuit: all names are looked up even after one has failed.
  bool ok = true;
  ok &= Lookup(lib, "OCIAttrGet", e.OCIAttrGet);
  ok &= Lookup(lib, "OCIAttrSet", e.OCIAttrSet);
  ok &= Lookup(lib, "OCIBindByName", e.OCIBindByName);
  ok &= Lookup(lib, "OCIBindByPos", e.OCIBindByPos);
  ok &= Lookup(lib, "OCIBreak", e.OCIBreak);
  ok &= Lookup(lib, "OCIDefineByPos", e.OCIDefineByPos);
  ok &= Lookup(lib, "OCIEnvCreate", e.OCIEnvCreate);
  ok &= Lookup(lib, "OCIErrorGet", e.OCIErrorGet);
  ok &= Lookup(lib, "OCIHandleAlloc", e.OCIHandleAlloc);
  ok &= Lookup(lib, "OCIHandleFree", e.OCIHandleFree);
  ok &= Lookup(lib, "OCIParamGet", e.OCIParamGet);
  ok &= Lookup(lib, "OCIServerAttach", e.OCIServerAttach);
  ok &= Lookup(lib, "OCIServerDetach", e.OCIServerDetach);
  ok &= Lookup(lib, "OCIServerVersion", e.OCIServerVersion);
  ok &= Lookup(lib, "OCISessionBegin", e.OCISessionBegin);
  ok &= Lookup(lib, "OCISessionEnd", e.OCISessionEnd);
  ok &= Lookup(lib, "OCIStmtExecute", e.OCIStmtExecute);
  ok &= Lookup(lib, "OCIStmtFetch", e.OCIStmtFetch);
  ok &= Lookup(lib, "OCIStmtGetPieceInfo", e.OCIStmtGetPieceInfo);
  ok &= Lookup(lib, "OCIStmtPrepare", e.OCIStmtPrepare);
  ok &= Lookup(lib, "OCIStmtSetPieceInfo", e.OCIStmtSetPieceInfo);
  ok &= Lookup(lib, "OCITransCommit", e.OCITransCommit);
  ok &= Lookup(lib, "OCITransRollback", e.OCITransRollback);
  return ok;
}

// The error report: every record is read, the first one reported; the code
// of the first record is kept (0 when there is none).
void Report(Impl* m) {
  std::string first;
  m->lastErrorCode = 0;
  // Records count from 1, and the loop ends at the first number the client has no record for.
  for (ub4 record = 1;; ++record) {
    char text[1024] = {};
    sb4 code = 0;
    // The limit of 1023 leaves the last byte of the zeroed buffer as terminator.
    if (m->e.OCIErrorGet(m->error, record, nullptr, &code, text, 1023, kHtypeError) != kSuccess)
      break;
    if (record == 1) {
      first = text;
      m->lastErrorCode = code;
    }
  }
  // A record with a code but no text is still reported; with neither, nothing is shown.
  if (!first.empty() || m->lastErrorCode != 0)
    OracleReport(m->connection, first.c_str(), m->lastErrorCode);
}

// The code of the first error record without reporting it.
sb4 FirstErrorCode(Impl* m) {
  char text[1024] = {};
  sb4 code = 0;
  if (m->e.OCIErrorGet(m->error, 1, nullptr, &code, text, 1023, kHtypeError) != kSuccess) return 0;
  return code;
}

// Tells a row that came with a harmless remark from a real failure. Success with information and
// code 24345 gives true, while a plain error gives false without its code being read.
bool IgnorableFetch(Impl* m, sword rc) {
  if (rc != kNeedData && rc != kSuccessWithInfo) return false;
  sb4 code = FirstErrorCode(m);
  return code == 3130 || code == 24345 || code == 24347;
}

// BindArray hands the client pointers into these vectors, so they may only be emptied once the
// statement bound to them has run.
void FreeArrayBuffers(Impl* m) {
  for (int i = 0; i < kOracleColumns; ++i) {
    m->arrayIndicators[static_cast<std::size_t>(i)].clear();
    m->arrayLengths[static_cast<std::size_t>(i)].clear();
    m->arrayReturnCodes[static_cast<std::size_t>(i)].clear();
  }
}

// The arrays belong to the parameter slots. Both pointers are nulled after the delete, so a second
// call finds nothing to free.
void FreeSlotArrays(SqlStruct* conn) {
  if (!conn->Params) return;
  for (int i = 0; i < kParamSlots; ++i) {
    AppServerParam& p = conn->Params[i];
    if (p.Number == 0) continue;
    delete[] p.IndicatorArray;
    delete[] p.DataArray;
    p.IndicatorArray = nullptr;
    p.DataArray = nullptr;
  }
}

bool SlotsHoldArrays(const SqlStruct* conn) {
  if (!conn->Params) return false;
  for (int i = 0; i < kParamSlots; ++i)
    if (conn->Params[i].DataArray) return true;
  return false;
}

// Takes the handle by reference and nulls it, which lets Cleanup run after Close without freeing a
// handle twice.
void FreeHandle(Impl* m, void*& handle, ub4 type) {
  if (handle) m->e.OCIHandleFree(handle, type);
  handle = nullptr;
}

// Long-column retrieval in pieces of 300 bytes.
int ReadLong(SqlStruct* conn, Impl* m, int column, std::string* out) {
  // Columns count from 1 here, and the records exist only between Prepare and ResetColumns.
  if (!m->columns || column < 1 || column > kOracleColumns) return 2;
  Oci8Column& rec = m->columns[column - 1];
  bool failed = false;
  bool tooLong = false;
  // Each turn asks which piece is due, supplies a buffer for it and fetches into that buffer;
  // kNeedData asks for another turn. A value of 700 bytes arrives as 300, 300 and 100.
  for (;;) {
    void* handle = nullptr;
    ub4 handleType = 0, iteration = 0, index = 0;
    ub1 direction = 0, piece = 0;
    sword rc = m->e.OCIStmtGetPieceInfo(m->statement, m->error, &handle, &handleType, &direction,
                                        &iteration, &index, &piece);
    // Code 24347 is only a remark here; any other information ends the read as a failure.
    if (rc == kSuccessWithInfo && FirstErrorCode(m) == 24347) rc = kSuccess;
    if (rc != kSuccess) {
      failed = true;
      break;
    }
    char buffer[kOraclePiece + 1] = {};
    ub4 length = kOraclePiece;
    // The client keeps the addresses of buffer and length and fills them during the fetch below.
    // Length goes in as the room available and comes back as the bytes delivered.
    m->e.OCIStmtSetPieceInfo(handle, handleType, m->error, buffer, &length, piece, &rec.Indicator,
                             &rec.ReturnCode);
    rc = m->e.OCIStmtFetch(m->statement, m->error, 1, 2, 0);
    if (rc == kSuccessWithInfo) {
      sb4 code = FirstErrorCode(m);
      if (code == 24345 || code == 24347) rc = kSuccess;
    }
    if (rc != kSuccess && rc != kNeedData) {
      failed = true;
      break;
    }
    if (length > kOraclePiece) length = kOraclePiece;
    buffer[length] = 0;
    // The piece counts only up to its first zero byte.
    std::size_t n = strnlen(buffer, length);
    // Tested before the append, so the text never grows past the limit. What was gathered so far
    // stays in the output.
    if (out->size() + n > kOracleLongLimit) {
      tooLong = true;
      break;
    }
    out->append(buffer, n);
    if (rc != kNeedData) break;
  }
  (void)conn;
  // Only a client failure has an error record to show; a text that is too long answers 2 silently.
  if (failed) Report(m);
  return failed || tooLong ? 2 : 0;
}

// Allocated with malloc, terminator included, so the receiver releases it with free. Null when
// memory runs out.
char* HeapText(const std::string& text) {
  char* copy = static_cast<char*>(std::malloc(text.size() + 1));
  if (copy) std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

}  // namespace

// Builds up in dependent steps: object, library, entries, environment, error handle, statement
// handle. Connecting is left to Open.
int Init(SqlStruct* conn) {
  auto* m = new (std::nothrow) Impl();
  if (!m) return 2;
  conn->ModuleData = m;
  m->connection = conn;
  // Every failure past the allocation of the object shows the same message and answers 2.
  auto fail = [] {
    std::string caption = ResourceText(kIdsSystemError);
    ShowErrorBox(ResourceText(kIdsNoClient), caption.c_str());
    return 2;
  };
  if (conn->DbmsVersion < 8) return fail();
  // A library already loaded for the connection is used again. The load is silent because fail()
  // shows the message itself.
  if (!conn->ClientLibrary) conn->ClientLibrary = LoadClientLibrary("oci.dll", LoadReport::kSilent);
  if (!conn->ClientLibrary) return fail();
  if (!LookupAll(conn->ClientLibrary, m->e)) {
    // A partly filled table must not remain, as other methods take a non-null entry for a usable
    // client.
    m->e = Impl::Entries();
    return fail();
  }
  // Each step runs only if the one before succeeded, so no call gets a handle that was never
  // created.
  bool ok = m->e.OCIEnvCreate(&m->environment, 72, nullptr, nullptr, nullptr, nullptr, 0,
                              nullptr) == kSuccess;
  ok = ok && m->e.OCIHandleAlloc(m->environment, &m->error, kHtypeError, 0, nullptr) == kSuccess;
  ok = ok && m->e.OCIHandleAlloc(m->environment, &m->statement, kHtypeStmt, 0, nullptr) == kSuccess;
  // Rows are fetched ahead up to 500 at a time or until 32767 bytes are full, whichever comes
  // first. Set on the handle once, this holds for every statement prepared on it.
  ub4 prefetchRows = 500, prefetchMemory = 32767;
  ok = ok && m->e.OCIAttrSet(m->statement, kHtypeStmt, &prefetchRows, 0, kAttrPrefetchRows,
                             m->error) == kSuccess;
  ok = ok && m->e.OCIAttrSet(m->statement, kHtypeStmt, &prefetchMemory, 0, kAttrPrefetchMemory,
                             m->error) == kSuccess;
  if (!ok) return fail();
  // From here on State() hands the object out, so this must stay the last step.
  conn->UseOci8 = 1;
  return 0;
}

// Works with or without a Close before it, since handles that Close released are null by now.
int Cleanup(SqlStruct* conn) {
  Impl* m = State(conn);
  if (!m) return 0;
  if (m->e.OCIHandleFree) {
    // The server is still set only if Close did not run. The detach needs the error handle, so it
    // comes before any handle is freed.
    if (m->server && m->error) m->e.OCIServerDetach(m->server, m->error, 0);
    FreeHandle(m, m->session, kHtypeSession);
    FreeHandle(m, m->serviceContext, kHtypeSvcCtx);
    FreeHandle(m, m->server, kHtypeServer);
    FreeHandle(m, m->statement, kHtypeStmt);
    FreeHandle(m, m->error, kHtypeError);
    // The environment goes last because all the other handles were allocated from it.
    FreeHandle(m, m->environment, kHtypeEnv);
  }
  delete m;
  conn->ModuleData = nullptr;
  return 0;
}

int Open(SqlStruct* conn, const char* database, const char* user, const char* password,
         int integrated) {
  Impl* m = State(conn);
  if (!m || !m->e.OCIHandleAlloc) return 2;
  // An open connection answers 0 at once; the database, user and password given are then ignored.
  if (m->serviceContext) return 0;
  // Null arguments become empty texts because their lengths are taken with strlen below.
  const char* db = database ? database : "";
  const char* u = user ? user : "";
  const char* pw = password ? password : "";
  bool ok = m->e.OCIHandleAlloc(m->environment, &m->server, kHtypeServer, 0, nullptr) == kSuccess;
  if (ok) {
    // Attach failures surface through the version call.
    m->e.OCIServerAttach(m->server, m->error, db, static_cast<sb4>(std::strlen(db)), 0);
    ok = m->e.OCIServerVersion(m->server, m->error, m->serverVersion, 511,
                               static_cast<ub1>(kHtypeServer)) == kSuccess;
  }
  ok = ok && m->e.OCIHandleAlloc(m->environment, &m->serviceContext, kHtypeSvcCtx, 0, nullptr) ==
                 kSuccess;
  // The service context has to know its server before a session can begin on it.
  ok = ok && m->e.OCIAttrSet(m->serviceContext, kHtypeSvcCtx, m->server, 0, kAttrServer,
                             m->error) == kSuccess;
  ok =
      ok && m->e.OCIHandleAlloc(m->environment, &m->session, kHtypeSession, 0, nullptr) == kSuccess;
  // An integrated login puts no user name or password on the session handle and begins the session
  // in a different credential mode.
  if (ok && integrated) {
    ok = m->e.OCISessionBegin(m->serviceContext, m->error, m->session, 2, 0) == kSuccess;
  } else if (ok) {
    ok = m->e.OCIAttrSet(m->session, kHtypeSession, const_cast<char*>(u),
                         static_cast<ub4>(std::strlen(u)), kAttrUsername, m->error) == kSuccess;
    ok = ok &&
         m->e.OCIAttrSet(m->session, kHtypeSession, const_cast<char*>(pw),
                         static_cast<ub4>(std::strlen(pw)), kAttrPassword, m->error) == kSuccess;
    ok = ok && m->e.OCISessionBegin(m->serviceContext, m->error, m->session, 1, 0) == kSuccess;
  }
  // The session is entered in the service context once it has begun; the statements executed
  // through that context run in it.
  ok = ok && m->e.OCIAttrSet(m->serviceContext, kHtypeSvcCtx, m->session, 0, kAttrSession,
                             m->error) == kSuccess;
  if (ok) return 0;
  // Reported before Close, whose own client calls would replace the error records. Close also
  // nulls the service context, so Open can be tried again.
  Report(m);
  Close(conn);
  return 2;
}

// Ends the session, then detaches the server. The environment, error and statement handles stay
// for another Open.
int Close(SqlStruct* conn) {
  Impl* m = State(conn);
  if (!m || !m->e.OCIHandleFree) return 2;
  bool ok = true;
  if (m->serviceContext && m->session)
    ok = m->e.OCISessionEnd(m->serviceContext, m->error, m->session, 0) == kSuccess;
  bool reported = false;
  if (!ok) {
    Report(m);
    reported = true;
  }
  if (m->server) {
    bool detached = m->e.OCIServerDetach(m->server, m->error, 0) == kSuccess;
    // One report per Close: when ending the session has already failed, a failing detach only adds
    // to the result.
    if (!detached && !reported) {
      Report(m);
      reported = true;
    }
    ok = ok && detached;
  }
  // Freed even after a failure, so the connection counts as closed although the answer is 2.
  FreeHandle(m, m->session, kHtypeSession);
  FreeHandle(m, m->serviceContext, kHtypeSvcCtx);
  FreeHandle(m, m->server, kHtypeServer);
  return ok ? 0 : 2;
}

int Prepare(SqlStruct* conn, const char* sql) {
  Impl* m = State(conn);
  if (!m || !m->statement || !sql || !*sql) return 2;
  // Drops the count of the previous command; parameters must therefore be bound after Prepare,
  // never before.
  m->iterations = 0;
  // Fresh, zeroed records for each statement. This also ends the life of names handed out by
  // ColumnName.
  delete[] m->columns;
  m->columns = new (std::nothrow) Oci8Column[kOracleColumns]();
  if (!m->columns) return 2;
  m->statementType = 0;
  if (m->e.OCIStmtPrepare(m->statement, m->error, sql, static_cast<ub4>(std::strlen(sql)), 1, 0) !=
          kSuccess ||
      m->e.OCIAttrGet(m->statement, kHtypeStmt, &m->statementType, nullptr, kAttrStmtType,
                      m->error) != kSuccess) {
    Report(m);
    return 2;
  }
  return 0;
}

int Exec(SqlStruct* conn) {
  Impl* m = State(conn);
  if (!m || !m->statement) return 2;
  // An update without parameters goes from 0 to 1 and runs once, and an array bind of 50 stays at
  // 50. Type 1 may stay at 0: it is then executed without fetching, and its rows come through
  // FetchRow.
  if (m->statementType != 1 && m->iterations == 0) m->iterations = 1;
  sword rc = m->e.OCIStmtExecute(m->serviceContext, m->statement, m->error, m->iterations, 0,
                                 nullptr, nullptr, 0);
  if (rc != kSuccess && rc != kSuccessWithInfo) {
    Report(m);
    return 2;
  }
  // Code 24344 counts as success, but the statement is taken to have no result columns, so they
  // are not asked for.
  if (rc == kSuccessWithInfo && FirstErrorCode(m) == 24344) {
    m->columnParams.clear();
    return 0;
  }
  // The description of the result columns.
  ub4 count = 0;
  if (m->e.OCIAttrGet(m->statement, kHtypeStmt, &count, nullptr, kAttrParamCount, m->error) !=
      kSuccess) {
    Report(m);
    return 2;
  }
  // Emptied before the checks, so that a refused result leaves ColumnCount at 0.
  m->columnParams.clear();
  if (count > static_cast<ub4>(kOracleColumns)) return OracleRefuseTooMany(conn);
  if (!m->columns) return 2;
  m->columnParams.assign(count, nullptr);
  for (ub4 n = 1; n <= count; ++n) {
    Oci8Column& rec = m->columns[n - 1];
    // The client writes a two-byte size, so it is read into a ub2 and then widened into the LONG
    // field.
    ub2 size = 0;
    // The client counts columns from 1, the vector and the records from 0.
    rc = m->e.OCIParamGet(m->statement, kHtypeStmt, m->error, &m->columnParams[n - 1], n);
    if (rc == kSuccess)
      rc = m->e.OCIAttrGet(m->columnParams[n - 1], kDtypeParam, &rec.ServerType, nullptr,
                           kAttrDataType, m->error);
    if (rc == kSuccess)
      rc = m->e.OCIAttrGet(m->columnParams[n - 1], kDtypeParam, &size, nullptr, kAttrDataSize,
                           m->error);
    rec.Size = size;
    if (rc != kSuccess) {
      // Success with information also stops the description with 2, but is not reported as an
      // error.
      if (rc != kSuccessWithInfo) Report(m);
      return 2;
    }
  }
  return 0;
}

int FetchRow(SqlStruct* conn) {
  Impl* m = State(conn);
  if (!m || !m->statement) return 2;
  // Fetches one row into the buffers defined by DefineColumn or ProcessColumnDefinitions.
  sword rc = m->e.OCIStmtFetch(m->statement, m->error, 1, 2, 0);
  if (rc == kSuccess || IgnorableFetch(m, rc)) return 0;
  // The end of the rows and a failure both answer 2, and neither is reported here.
  return 2;
}

int CommandEnd(SqlStruct* conn) {
  Impl* m = State(conn);
  if (!m) return 2;
  // The slots' arrays are no longer needed once the command is over.
  if (SlotsHoldArrays(conn)) FreeSlotArrays(conn);
  // Outside a transaction each command is committed here; inside one the work waits for Transact.
  if (!conn->InTransaction) {
    if (m->e.OCITransCommit(m->serviceContext, m->error, 0) != kSuccess) {
      Report(m);
      return 2;
    }
  }
  return 0;
}

int Params(SqlStruct* conn, const OracleParamItem* items, int count) {
  Impl* m = State(conn);
  if (!m || !m->statement) return 2;
  // Stops at the first item that fails; those before it stay bound. The client keeps the addresses
  // of the values, so they must remain valid until Exec has run.
  for (int i = 0; i < count; ++i) {
    const OracleParamItem& item = items[i];
    if (item.Position < 1 || item.Position > kOracleColumns) return OracleRefuseTooMany(conn);
    LONG length = item.Length;
    // For type 5 a length of -1 means a terminated text to be measured: "AB" is bound with length
    // 3, terminator included.
    if (item.Type == 5 && length == -1 && item.Value)
      length = static_cast<LONG>(std::strlen(static_cast<const char*>(item.Value))) + 1;
    // Null state is passed through the parameter slot of the same position; without slots the
    // value is bound with no indicator.
    void* indicator = conn->Params ? &conn->Params[item.Position - 1].NullIndicator : nullptr;
    void** bind = &m->binds[item.Position - 1];
    sword rc;
    if (item.Name) {
      rc = m->e.OCIBindByName(m->statement, bind, m->error, item.Name,
                              static_cast<sb4>(std::strlen(item.Name)), item.Value, length,
                              static_cast<ub2>(item.Type), indicator, nullptr, nullptr, 0, nullptr,
                              0);
    } else {
      rc = m->e.OCIBindByPos(m->statement, bind, m->error, static_cast<ub4>(item.Position),
                             item.Value, length, static_cast<ub2>(item.Type), indicator, nullptr,
                             nullptr, 0, nullptr, 0);
    }
    if (rc != kSuccess) {
      Report(m);
      return 2;
    }
  }
  return 0;
}

int DefineColumn(SqlStruct* conn, int position, void* variable, LONG size, short type,
                 SqlIndicator* indicator) {
  Impl* m = State(conn);
  if (!m || !m->statement || !conn->Params) return 2;
  if (position < 1 || position > kOracleColumns) return OracleRefuseTooMany(conn);
  if (!m->columns) return 2;
  AppServerParam& first = conn->Params[0];
  // A first slot numbered 0 means no column is defined yet, so the slot is reset and the batch
  // size set to one row.
  if (first.Number == 0) {
    first.Indicator = 0;
    first.ArrayLink = 0;
    first.NullIndicator = 0;
    conn->BatchSize = 1;
  }
  if (indicator) *indicator = 0;
  // The null mark goes to the column record, while the returned length and code go into parts of
  // the caller's indicator.
  if (m->e.OCIDefineByPos(m->statement, &m->defines[position - 1], m->error,
                          static_cast<ub4>(position), variable, size, static_cast<ub2>(type),
                          &m->columns[position - 1].Indicator,
                          indicator ? ReturnedLengthOf(indicator) : nullptr,
                          indicator ? ReturnCodeOf(indicator) : nullptr, 0) != kSuccess) {
    Report(m);
    return 2;
  }
  // The first slot keeps the highest column defined: defining 3 and then 1 leaves 3.
  if (first.Number < position) first.Number = static_cast<SHORT>(position);
  return 0;
}

int RetrieveText(SqlStruct* conn, int column, char** text) {
  Impl* m = State(conn);
  if (!m || !m->statement) return 2;
  std::string gathered;
  int rc = ReadLong(conn, m, column, &gathered);
  char* copy = HeapText(gathered);
  // The caller gets the copy and must free it, even when the answer is 2 and the text is
  // incomplete. Without a place to put it, it is freed here.
  if (text)
    *text = copy;
  else
    std::free(copy);
  return rc;
}

int BindParam(SqlStruct* conn, int position, void* value, LONG size, short type) {
  Impl* m = State(conn);
  if (!m || !m->statement || !conn->Params) return 2;
  if (position < 1 || position > kOracleColumns) return OracleRefuseTooMany(conn);
  m->iterations = 1;
  // Markers are named by position: position 12 binds ":12".
  char name[16];
  std::snprintf(name, sizeof name, ":%u", static_cast<unsigned>(position));
  AppServerParam& slot = conn->Params[position - 1];
  // For a binary parameter the slot decides the length, and the caller's size and type are
  // replaced.
  if (slot.Flags & kParamBinary) {
    size = slot.Length;
    type = 23;
  }
  if (m->e.OCIBindByName(m->statement, &m->binds[position - 1], m->error, name,
                         static_cast<sb4>(std::strlen(name)), value, size, static_cast<ub2>(type),
                         &slot.NullIndicator, nullptr, nullptr, 0, nullptr, 0) != kSuccess) {
    Report(m);
    return 2;
  }
  return 0;
}

int BindArray(SqlStruct* conn, void* data, int position, int elementSize, DWORD flags, int count,
              SHORT* indicators, USHORT* lengths, const char* prefix) {
  Impl* m = State(conn);
  if (!m || !m->statement || count < 0) return 2;
  if (position < 1 || position > kOracleColumns) return OracleRefuseTooMany(conn);
  char name[64];
  // With prefix "p" position 3 binds ":p3"; without a prefix it binds ":3".
  std::snprintf(name, sizeof name, ":%s%u", prefix ? prefix : "", static_cast<unsigned>(position));
  auto at = static_cast<std::size_t>(position - 1);
  auto n = static_cast<std::size_t>(count);
  if (!indicators) {
    // All zeros, so no element is null. The vector belongs to the module because the client reads
    // it only at Exec, long after this call has returned.
    m->arrayIndicators[at].assign(n, 0);
    indicators = m->arrayIndicators[at].data();
  }
  ub2* returnCodes = nullptr;
  const bool withLengths = lengths != nullptr;
  if (withLengths) {
    m->arrayReturnCodes[at].assign(n, 0);
    returnCodes = m->arrayReturnCodes[at].data();
  }
  // The last array bound decides the count for the whole statement, so all arrays of one statement
  // need the same number of elements.
  m->iterations = static_cast<ub4>(count);
  // The element size is also the stride: element i is read at data plus i times elementSize.
  sword rc = m->e.OCIBindByName(m->statement, &m->binds[at], m->error, name,
                                static_cast<sb4>(std::strlen(name)), data, elementSize,
                                static_cast<ub2>(OracleArrayType(flags)), indicators,
                                withLengths ? lengths : nullptr, returnCodes,
                                withLengths ? static_cast<ub4>(count) : 0, nullptr, 0);
  if (rc != kSuccess) {
    Report(m);
    return 2;
  }
  return 0;
}

int Transact(SqlStruct* conn, int rollback) {
  Impl* m = State(conn);
  if (!m) return 2;
  sword rc = rollback ? m->e.OCITransRollback(m->serviceContext, m->error, 0)
                      : m->e.OCITransCommit(m->serviceContext, m->error, 0);
  if (rc != kSuccess) {
    Report(m);
    return 2;
  }
  return 0;
}

// Looks only at the handle and asks no server: a lost connection still answers 1 until Close.
int IsConnected(SqlStruct* conn) {
  Impl* m = State(conn);
  return m && m->serviceContext ? 1 : 0;
}

int Cancel(SqlStruct* conn) {
  Impl* m = State(conn);
  if (!m || !m->e.OCIBreak) return 2;
  // Breaks off the call in progress on the service context; the statement handle itself is kept.
  if (m->e.OCIBreak(m->serviceContext, m->error) != kSuccess) {
    Report(m);
    return 2;
  }
  return 0;
}

// The client's defines point into what is freed here, so no row may be fetched afterwards until a
// statement has been prepared and defined again.
int ResetColumns(SqlStruct* conn) {
  Impl* m = State(conn);
  if (!m) return 0;
  m->columnParams.clear();
  delete[] m->columns;
  m->columns = nullptr;
  std::free(m->columnData);
  m->columnData = nullptr;
  FreeArrayBuffers(m);
  return 0;
}

// Belongs between Exec, which describes the columns, and the first FetchRow. The first pass
// settles names, types and sizes; the second cuts one block into buffers and defines them.
int ProcessColumnDefinitions(SqlStruct* conn) {
  Impl* m = State(conn);
  if (!m || !m->columns || !conn->Params) return 2;
  const std::size_t count = m->columnParams.size();
  if (count > static_cast<std::size_t>(kOracleColumns)) return OracleRefuseTooMany(conn);
  std::size_t total = 0;
  for (std::size_t i = 0; i < count; ++i) {
    Oci8Column& rec = m->columns[i];
    char* name = nullptr;
    ub4 length = 0;
    if (m->e.OCIAttrGet(m->columnParams[i], kDtypeParam, &name, &length, kAttrName, m->error) !=
        kSuccess)
      return 2;
    // The client gives a length and no terminator: a name of 35 bytes is cut to 30, and the zero
    // is added below.
    std::size_t n = name ? std::min<std::size_t>(length, sizeof rec.Name - 1) : 0;
    if (n) std::memcpy(rec.Name, name, n);
    rec.Name[n] = 0;
    short defineType = 5;
    LONG size = 0;
    OracleDefineOf(rec.ServerType, rec.Size, &defineType, &size);
    rec.DefineType = static_cast<std::uint16_t>(defineType);
    rec.Size = size;
    total += static_cast<std::size_t>(size);
  }
  std::free(m->columnData);
  // Sizes 4, 21 and 7 make one block of 32 bytes with buffers at offsets 0, 4 and 25. At least one
  // byte is requested, so null can only mean that memory ran out.
  m->columnData = static_cast<BYTE*>(std::calloc(total ? total : 1, 1));
  if (!m->columnData) return 2;
  conn->Params[0].Number = static_cast<SHORT>(count);
  BYTE* at = m->columnData;
  for (std::size_t i = 0; i < count; ++i) {
    Oci8Column& rec = m->columns[i];
    rec.Buffer = at;
    at += rec.Size;
    // A type 8 column is defined for dynamic fetch: its data does not go to Buffer but is
    // collected piece by piece by ReadLong.
    const bool isLong = rec.DefineType == 8;
    if (m->e.OCIDefineByPos(m->statement, &m->defines[i], m->error, static_cast<ub4>(i + 1),
                            rec.Buffer, isLong ? 64000 : rec.Size, rec.DefineType, &rec.Indicator,
                            &rec.ReturnedLength, &rec.ReturnCode,
                            isLong ? kModeDynamicFetch : 0) != kSuccess) {
      Report(m);
      return 2;
    }
  }
  return 0;
}

int ColumnCount(SqlStruct* conn) {
  Impl* m = State(conn);
  return m ? static_cast<int>(m->columnParams.size()) : 0;
}

// Columns count from 1; one out of range answers -1. The type is meaningful only after
// ProcessColumnDefinitions.
int ColumnType(SqlStruct* conn, int column) {
  Impl* m = State(conn);
  if (!m || !m->columns || column < 1 || column > ColumnCount(conn)) return -1;
  return OracleColumnType(m->columns[column - 1].DefineType);
}

// The name lies in the column record: copy it if it is needed past the next Prepare or
// ResetColumns.
const char* ColumnName(SqlStruct* conn, int column) {
  Impl* m = State(conn);
  if (!m || !m->columns || column < 1 || column > ColumnCount(conn)) return nullptr;
  return m->columns[column - 1].Name;
}

int GetRtmVal(SqlStruct* conn, int column, HRTM table, HRTMROW row) {
  Impl* m = State(conn);
  // Columns count from 0 here, unlike in ColumnType and ColumnName.
  if (!m || !m->columns || column < 0 || column >= ColumnCount(conn)) return 2;
  Oci8Column& rec = m->columns[column];
  const bool isNull = rec.Indicator == -1;
  switch (rec.DefineType) {
    case 3: {
      LONG value = 0;
      // Copied rather than cast, because the buffers are packed end to end and may not be aligned
      // for a LONG.
      if (!isNull && rec.Buffer) std::memcpy(&value, rec.Buffer, sizeof value);
      OracleStore(table, row, column, RTM_COL_LONG, RtmValue::Number(value));
      break;
    }
    case 5: {
      if (rec.Size == 0) break;
      std::string text;
      if (!isNull && rec.Buffer)
        text.assign(
            reinterpret_cast<const char*>(rec.Buffer),
            strnlen(reinterpret_cast<const char*>(rec.Buffer), static_cast<std::size_t>(rec.Size)));
      // Trailing blanks are dropped: "AB  " becomes "AB", and a text of blanks alone becomes
      // empty.
      std::size_t end = text.find_last_not_of(' ');
      text.erase(end == std::string::npos ? 0 : end + 1);
      OracleStore(table, row, column, RTM_COL_STRING, RtmValue::Text(text.c_str()));
      break;
    }
    case 8: {
      std::string text;
      // ReadLong counts from 1, hence the added one.
      ReadLong(conn, m, column + 1, &text);
      OracleStore(table, row, column, RTM_COL_STRING, RtmValue::Text(text.c_str()));
      break;
    }
    case 12: {
      pm::platform::CalendarTime t;
      if (!isNull) OracleDateToCalendar(rec.Buffer, &t);
      RtmTime cell;
      // The two time types are copied as raw bytes, which needs them to be of equal size.
      static_assert(sizeof cell == sizeof t);
      std::memcpy(static_cast<void*>(&cell), &t, sizeof cell);
      OracleStoreSized(table, row, column, RTM_COL_TIME, RtmValue::Time(&cell), sizeof cell);
      break;
    }
    case 23: {
      if (isNull || rec.Size == 0 || !rec.Buffer) {
        // A zero block as large as the column says (never read past it).
        std::vector<BYTE> zero(static_cast<std::size_t>(std::max<LONG>(rec.Size, 4)), 0);
        OracleStoreSized(table, row, column, RTM_COL_BYTES,
                         RtmValue::Bytes(zero.data(), static_cast<DWORD>(zero.size())),
                         static_cast<DWORD>(rec.Size));
      } else {
        OracleStoreSized(table, row, column, RTM_COL_BYTES,
                         RtmValue::Bytes(rec.Buffer, static_cast<DWORD>(rec.Size)),
                         static_cast<DWORD>(rec.Size));
      }
      break;
    }
    default:
      break;
  }
  // Comes after the switch so that the null mark is set on top of the placeholder value stored
  // there.
  if (rec.Indicator == -1) rtm_set_null(table, row, column);
  return 0;
}

}  // namespace oci8
}  // namespace pm::dbclient

using pm::dbclient::KWOracleOciImplementation;

namespace {
// Checks the server type as well as UseOci8, since host programs may pass a connection of any
// kind, or null.
KWOracleOciImplementation* Object(HSQL conn) {
  return conn && conn->ServerType == 13 && conn->UseOci8
             ? static_cast<KWOracleOciImplementation*>(conn->ModuleData)
             : nullptr;
}
}  // namespace

extern "C" {

int oracleOci_client_is_available() { return pm::dbclient::OciClientAvailable() ? 1 : 0; }

// Answers 1 only for a connection whose Init went through, whether or not it is open.
int oracleOci_is_available(HSQL conn) { return Object(conn) ? 1 : 0; }

// 0 means either that the flag is not set or that the connection has no OCI 8 object.
int oracleOci_get_no_rollback_segs_priv(HSQL conn) {
  auto* m = Object(conn);
  return m ? m->noRollbackSegs : 0;
}
int oracleOci_get_no_data_files_priv(HSQL conn) {
  auto* m = Object(conn);
  return m ? m->noDataFiles : 0;
}
int oracleOci_has_trigger_tables(HSQL conn) {
  auto* m = Object(conn);
  return m ? m->triggerTables : 0;
}
// Any nonzero value is stored as 1, so setting 5 reads back as 1. Without an OCI 8 object the call
// does nothing.
void oracleOci_set_no_rollback_segs_priv(HSQL conn, int value) {
  if (auto* m = Object(conn)) m->noRollbackSegs = value ? 1 : 0;
}
void oracleOci_set_no_data_files_priv(HSQL conn, int value) {
  if (auto* m = Object(conn)) m->noDataFiles = value ? 1 : 0;
}
void oracleOci_set_trigger_tables(HSQL conn, int value) {
  if (auto* m = Object(conn)) m->triggerTables = value ? 1 : 0;
}

}  // extern "C"
