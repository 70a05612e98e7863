// Batch scripts on the repository server: the file that fits the server,
// statement by statement with the caller's arguments in place, the drop
// errors of the DBMS suppressed while they run.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/file_paths.h"
#include "repository/dbaccess/dbclient/call_set_internal.h"
#include "repository/dbaccess/serverprocs/serverprocs.h"
#include "repository/repocore/master_info.h"
#include "repository/repocore/message.h"
#include "repository/repocore/qn_object.h"
#include "repository/repocore/query_file.h"
#include "repository/repocore/server_road.h"

// Runs a script file on the repository connection one statement at a time and supplies the default
// update-display and master-information hosts. ServerExecuteBatchFile finds the file, checks the
// arguments, reads each statement, fills in its placeholders and leaves the text in m_pstrBatch;
// ServerExecuteBatch takes it from there, runs it and frees it. Both judge a statement partly by
// CQNServerProc::m_nLastServerError, which the message handlers set while it runs. Drop errors
// must therefore be suppressed before the first statement and lifted after the last.
CString* CQNObject::m_pstrBatch = nullptr;
CPtrList* CQNObject::m_pDisplayUpdateScript = nullptr;

namespace {

// Error numbers per DBMS. ServerMessageHandler returns on a suppressed (kind 0) number before
// recording it, while a tolerated (kind 1) number is recorded but not shown. On Oracle 955 is
// tolerated: the statement counts as failed until ServerExecuteBatchFile forgives it.
struct DropErrors {
  std::vector<LONG> suppressed;
  std::vector<LONG> lifted;
  std::vector<LONG> tolerated;  // kind 1: tolerated in batches
};

DropErrors DropErrorsOf(WORD dbms) {
  switch (dbms) {
    case kDbmsOracle:
      return {{942, 1405, 1432, 1434, 1408, 1418, 4043, 4080, 1430, 2289},
              {942, 1405, 1432, 1434, 4043, 4080, 1430, 955},
              {955}};
    case kDbmsInformix:
      return {{-206, -634, -674, -328, -319, -316, -239, -302},
              {-206, -634, -674, -328, -319, -316, -239, -302},
              {}};
    case kDbmsSqlServer:
    case kDbmsSybase: {
      DropErrors e{{2714, 2007, 15029, 1913, 15173, 15180, 2615, 1902, 3621, 3701, 3716},
                   {2714, 2007, 15029},
                   {}};
      if (dbms == kDbmsSybase) {
        e.suppressed.insert(e.suppressed.end(), {17302, 17753});
        e.lifted.insert(e.lifted.end(), {17302, 17753});
      }
      return e;
    }
    // Other servers, and 0 for no connection, get empty lists, so suppressing and lifting do
    // nothing there.
    default:
      return {};
  }
}

WORD CurrentDbms() {
  CQNServerProc* conn = CQNObject::GetServerProc();
  return conn != nullptr ? static_cast<WORD>(conn->GetDbmsType()) : 0;
}

// Clearing the pointer makes a second call harmless; ServerExecuteBatchFile relies on that, since
// ServerExecuteBatch has already freed the text.
void FreeBatch() {
  delete CQNObject::m_pstrBatch;
  CQNObject::m_pstrBatch = nullptr;
}

}  // namespace

namespace pm::repocore {

// Replaces the placeholder and one digit from 1 to 9 in a single pass; inserted text is not
// scanned again. With args {"QN", null}, "%1 %2 %12" becomes "QN %2 QN2": a null or absent
// argument leaves its placeholder standing, while an empty one removes it.
std::string SubstituteBatchArguments(const std::string& statement, char placeholder,
                                     const std::vector<const char*>& args) {
  std::string out;
  out.reserve(statement.size());
  for (std::size_t i = 0; i < statement.size(); ++i) {
    const char c = statement[i];
    if (c == placeholder && i + 1 < statement.size() && statement[i + 1] >= '1' &&
        statement[i + 1] <= '9') {
      const std::size_t n = static_cast<std::size_t>(statement[i + 1] - '1');
      if (n < args.size() && args[n] != nullptr) {
        out += args[n];
        ++i;
        continue;
      }
    }
    out += c;
  }
  return out;
}

}  // namespace pm::repocore

void CQNObject::SuppressDropError() {
  const DropErrors e = DropErrorsOf(CurrentDbms());
  for (LONG n : e.suppressed) CQNServerProc::Suppress(n, 0);
  for (LONG n : e.tolerated) CQNServerProc::Suppress(n, 1);
}

void CQNObject::UnsuppressDropError() {
  for (LONG n : DropErrorsOf(CurrentDbms()).lifted) CQNServerProc::Unsuppress(n);
}

namespace {

// The program's own words that schema scripts receive as arguments.
bool IsScriptKeyword(const char* argument) {
  static const char* const kWords[] = {"@@FETCH_STATUS",    "@@fetch_status",    "@@SQLSTATUS",
                                       "@@sqlstatus",       "DEALLOCATE",        "deallocate",
                                       "DEALLOCATE CURSOR", "deallocate cursor", "GETDATE()"};
  for (const char* word : kWords)
    if (std::strcmp(argument, word) == 0) return true;
  return false;
}

}  // namespace

// Prefers the file with the server's own extension and falls back to ".SQL". The path is filled in
// even when the answer is false, because the caller's message names the missing file.
bool CQNObject::GetBatchFileName(const CString& base, CString& path) {
  CString full = base;
  CQueryFile::BuildFullPath(full);
  std::replace(full.begin(), full.end(), '\\', '/');
  CQNServerProc* conn = GetServerProc();
  const char* ext = conn != nullptr ? conn->GetBatExt() : nullptr;
  if (ext != nullptr && *ext != '\0' && pm::platform::FileExists(full + ext)) {
    path = full + ext;
    return true;
  }
  path = full + ".SQL";
  return pm::platform::FileExists(path);
}

// Consumes m_pstrBatch whatever happens, so a caller must set a new text before each call. With
// m_pDisplayUpdateScript set, or no text, nothing is run and the answer is 0.
TVRRC CQNObject::ServerExecuteBatch() {
  TVRRC rc = 0;
  CQNServerProc* conn = GetServerProc();
  if (m_pstrBatch != nullptr && m_pDisplayUpdateScript == nullptr) {
    if (conn == nullptr) {
      rc = kTvrProcedureFailed;
    } else {
      conn->ResetColmCount();
      // A number left by an earlier statement would make the check after FlushResults fail this
      // one.
      CQNServerProc::m_nLastServerError = 0;
      const WORD dbms = static_cast<WORD>(conn->GetDbmsType());
      // The ODBC connections of the two local servers leave auto-commit with
      // their first transaction: outside a caller's transaction each
      // statement is committed (or, failing, rolled back) on its own, as a
      // server that commits every batch does.
      const bool ownCommit =
          (dbms == kDbmsPostgreSql || dbms == kDbmsSqlite) && conn->isTransaction() == 0;
      rc = conn->ExecuteCommand(m_pstrBatch->c_str(), 0, 0);
      if (rc == 0) {
        // Errors can also arrive while the results are read, so the last error is checked only
        // after the flush.
        conn->FlushResults();
        if (CQNServerProc::m_nLastServerError != 0) rc = kTvrProcedureFailed;
      } else if (rc != kTvrCallFailed && rc != kTvrNothingToRun) {
        // A statement the server refused without reporting a number still
        // failed: it is not passed off as run.
        rc = kTvrProcedureFailed;
      }
      // What is left to map here is kTvrNothingToRun, which counts as success.
      if (rc != kTvrProcedureFailed && rc != kTvrCallFailed) rc = 0;
      if (rc != 0) conn->FlushResults();
      conn->CallEnd();
      if (ownCommit) {
        if (rc == 0) {
          conn->Commit();
        } else {
          conn->Rollback();
        }
      }
    }
  }
  FreeBatch();
  return rc;
}

// Stops at the first statement that fails and answers its code. Where statements are committed one
// by one, those before it stay in place: if the second of three fails, the first is kept and the
// third is not run.
TVRRC CQNObject::ServerExecuteBatchFile(const char* script, const char* arg1, const char* arg2,
                                        const char* arg3, const char* arg4, const char* arg5,
                                        const char* arg6, const char* arg7, const char* arg8,
                                        const char* arg9) {
  CString path;
  if (!GetBatchFileName(script != nullptr ? script : "", path)) {
    CMessage message(kIdsBatchFileMissing, kTvrQueryFileMissing, kSeverityError, path.c_str());
    message.Display(m_hWndClient);
    return kTvrQueryFileMissing;
  }
  CQNServerProc* conn = GetServerProc();
  if (conn == nullptr) return kTvrProcedureFailed;
  // The order matters: arg1 at index 0 is what placeholder 1 stands for.
  const std::vector<const char*> args = {arg1, arg2, arg3, arg4, arg5, arg6, arg7, arg8, arg9};
  // Arguments become part of the statements: each must be a plain name
  // (letters, digits, "_", "$") or one of the fixed words the schema
  // scripts take on SQL Server and Sybase, before anything runs.
  for (const char* a : args) {
    if (a != nullptr && *a != '\0' && !pm::dbclient::IsPlainIdentifier(a) && !IsScriptKeyword(a)) {
      (new CMessage(kIdsRefusedName, kTvrProcedureFailed, kSeverityError, a,
                    script != nullptr ? script : ""))
          ->Log();
      return kTvrProcedureFailed;
    }
  }
  const WORD dbms = static_cast<WORD>(conn->GetDbmsType());
  const char* run = ExtGetAppServerRunCommand(conn->GetDbmsSql());
  CQueryFile file(path.c_str(), run != nullptr ? run : "go", dbms,
                  static_cast<unsigned short>(conn->GetDbmsVers()));
  const unsigned long length = file.GetLength();
  const char placeholder = dbms == kDbmsOracle ? '&' : '%';
  // Comes after the early returns, and the loop below leaves only by its condition or a break, so
  // UnsuppressDropError is reached on each path from here.
  SuppressDropError();
  TVRRC rc = 0;
  CString statement;
  bool more = true;
  while (more && rc == 0) {
    statement.clear();
    // A zero from Read ends the loop only after this pass, so the text delivered with it is still
    // run.
    more = file.Read(statement, false) != 0;
    m_pstrBatch = new CString(pm::repocore::SubstituteBatchArguments(statement, placeholder, args));
    // An empty file would divide by zero. The product is taken in 64 bits because a 32-bit one
    // would wrap above about 42.9 million bytes; 300 of 1200 bytes gives 25.
    if (length > 0) {
      const long done =
          static_cast<long>(static_cast<unsigned long long>(file.GetBytesRead()) * 100ull / length);
      CMessage progress("%%%d", 0, 0, static_cast<int>(done));
    }
    const bool blank = m_pstrBatch->find_first_not_of(" \t\r\n") == CString::npos;
    if (blank) {
      FreeBatch();
      break;
    }
    rc = ServerExecuteBatch();
    // Forgives a failure only when its number is tolerated, and clears the number so that it does
    // not outlast the statement.
    if (rc != 0 && CQNServerProc::IsSuppressed(CQNServerProc::m_nLastServerError, 1)) {
      rc = 0;
      CQNServerProc::m_nLastServerError = 0;
    }
    FreeBatch();
  }
  CMessage done("%s", 0, 0, "%100");
  UnsuppressDropError();
  return rc;
}

// --- Calls into later parts of the layer ---

namespace {

pm::repocore::NoUpdateDisplay g_noDisplay;
// Never null: setting a null host restores the built-in one, so callers use it unchecked. A host
// that is set is not owned and must outlive its use here.
pm::repocore::UpdateDisplayHost* g_display = &g_noDisplay;

pm::repocore::BuiltMasterInfo g_builtMaster;
pm::repocore::MasterInfoHost* g_master = &g_builtMaster;

}  // namespace

namespace pm::repocore {

void SetUpdateDisplayHost(UpdateDisplayHost* host) { g_display = host ? host : &g_noDisplay; }
UpdateDisplayHost& CurrentUpdateDisplayHost() { return *g_display; }

CQNUpdate* AddToScript(CQNUpdate* update) { return g_display->addToScript(update); }

bool BuiltMasterInfo::findDB(const char* name) {
  return CQNObject::ServerGetMasterInfo(nullptr)->FindDB(name);
}

// False only when information is loaded, shows no current row and has the previous-tables flag;
// with nothing loaded the answer is true. GetRepositoryStatus picks the older procedure on false.
bool BuiltMasterInfo::hasCurrentMasterRow() {
  const CQNMasterInfo* info = CQNObject::m_info;
  return info == nullptr || info->IsCurrentMasterPresent() ||
         (info->GetInstallType() & kInstallPreviousTables) == 0;
}

std::string BuiltMasterInfo::loadedServerName() {
  const CQNMasterInfo* info = CQNObject::m_info;
  return info != nullptr ? info->GetMasterDatabase() : std::string();
}

std::string BuiltMasterInfo::masterRowValue() {
  const CQNMasterInfo* info = CQNObject::m_info;
  return info != nullptr ? info->GetSecondValue() : std::string();
}

void BuiltMasterInfo::forgetServerName() {
  if (CQNObject::m_info != nullptr) CQNObject::m_info->ForgetMasterDatabase();
}

void BuiltMasterInfo::clear() { CQNObject::ServerClearMasterInfo(); }

// The current row's number takes precedence over the previous tables' one. A build of 0, or
// neither flag set, stores an empty text rather than "0".
void BuiltMasterInfo::readClientBuildNumber() {
  const CQNMasterInfo* info = CQNObject::ServerGetMasterInfo(CQNObject::GetUJMMasterDB());
  LONG build = 0;
  if ((info->GetInstallType() & kInstallCurrentRow) != 0) {
    build = info->GetFifthValue();
  } else if ((info->GetInstallType() & kInstallPreviousTables) != 0) {
    build = info->GetPreviousFifthValue();
  }
  CQNObject::SetClientBuildNumber(build != 0 ? std::to_string(build) : std::string());
}

void SetMasterInfoHost(MasterInfoHost* host) { g_master = host ? host : &g_builtMaster; }
MasterInfoHost& CurrentMasterInfoHost() { return *g_master; }

}  // namespace pm::repocore
