// The server-procedure object: the call set's results as repository return
// codes, a recorded server error turning a call into a failure.
#include "repository/dbaccess/serverprocs/serverprocs.h"

#include <algorithm>
#include <cstring>

#include "platform/core/services.h"
#include "repository/dbaccess/dbclient/call_set_internal.h"

LONG CQNServerProc::m_nLastServerError = 0;
LONG CQNServerProc::m_lLastRet = 0;
std::vector<LONG> CQNServerProc::m_SuppressArray;
std::vector<LONG> CQNServerProc::m_SuppressArrayLeavingErrorCode;

namespace {

// The text accumulator of the row merging.
std::string& Accumulator() {
  static std::string text;
  return text;
}

void Wipe(std::string& text) {
  std::fill(text.begin(), text.end(), '\0');
  text.clear();
  text.shrink_to_fit();
}

int FindColumnStartingWith(HRTM table, char first) {
  int n = rtm_get_ncols(table);
  for (int c = 0; c < n; ++c) {
    const char* name = rtm_col_name(table, c);
    if (name && name[0] == first) return c;
  }
  return -1;
}

LONG CallFilter(CKWAbstractQueryCallback* callback, HRTMROW row, void* context) {
  return callback->Filter(static_cast<DWORD>(row & 0xFFFFFFFFu), static_cast<DWORD>(row >> 32),
                          context);
}

HRTMROW LastRow(HRTM table) {
  DWORD n = rtm_get_nrows(table);
  return n ? rtm_nth_row(table, n - 1) : 0;
}

// rtm_truncate takes the number of rows to drop from the end.
void RemoveLastRow(HRTM table) {
  if (rtm_get_nrows(table)) rtm_truncate(table, 1);
}

bool SameApartFrom(HRTMROW a, HRTMROW b, int columns, int text, int ignored) {
  for (int c = 0; c < columns; ++c) {
    if (c == text || c == ignored) continue;
    bool na = rtm_is_null(c, a) != 0, nb = rtm_is_null(c, b) != 0;
    if (na != nb) return false;
    if (!na && rtm_compare_rows(a, b, c) != 0) return false;
  }
  return true;
}

// One step of the row merging: rows that agree in every column but the
// "+" and "-" ones reach the callback as one row with their "+" texts
// joined. Answers whether the new row stays in the result table.
LONG Merge(CKWAbstractQueryCallback* callback, HRTM table, HRTMROW row, void* context,
           HRTM scratch) {
  if (!table) return CallFilter(callback, row, context);
  int text = FindColumnStartingWith(table, '+');
  int ignored = FindColumnStartingWith(table, '-');
  if (text < 0) return CallFilter(callback, row, context);
  std::string& acc = Accumulator();
  for (;;) {
    if (rtm_get_nrows(scratch) == 0) {
      if (!row || rtm_is_null(text, row)) return CallFilter(callback, row, context);
      const char* t = static_cast<const char*>(rtm_row_val(text, row).ptr);
      acc = t ? t : "";
      rtm_row_copy(scratch, table, row);
      return 0;
    }
    HRTMROW pending = LastRow(scratch);
    if (row && SameApartFrom(pending, row, rtm_get_ncols(table), text, ignored)) {
      if (!rtm_is_null(text, row)) {
        const char* t = static_cast<const char*>(rtm_row_val(text, row).ptr);
        acc += t ? t : "";
      }
      rtm_row_set(scratch, pending, text, RtmValue::Text(""));
      return 0;
    }
    rtm_row_set(scratch, pending, text, RtmValue::Text(acc.c_str()));
    acc.clear();
    HRTMROW copy = rtm_row_copy(table, scratch, pending);
    CallFilter(callback, copy, context);
    RemoveLastRow(scratch);
    RemoveLastRow(table);
    // The new row is taken again against the now empty scratch table.
  }
}

bool SameNoCase(const char* a, const char* b) {
  if (!a || !b) return false;
  for (; *a && *b; ++a, ++b) {
    if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
      return false;
  }
  return *a == *b;
}

}  // namespace

std::string ShortenInformixName(const std::string& name) {
  constexpr int kMax = 18;
  if (name.size() <= static_cast<std::size_t>(kMax)) return name;
  struct Word {
    std::size_t start, length;
  };
  std::vector<Word> words;
  std::size_t at = 0;
  for (;;) {
    std::size_t end = name.find('_', at);
    words.push_back({at, (end == std::string::npos ? name.size() : end) - at});
    if (end == std::string::npos) break;
    at = end + 1;
  }
  std::string out;
  int room = kMax;
  int left = static_cast<int>(words.size());
  for (const Word& w : words) {
    if (room <= 0) break;
    int length = static_cast<int>(w.length);
    int share = std::min(std::max(room / left, 1), length);
    int head = (share + 1) / 2;
    int tail = share - head;
    out += name.substr(w.start, static_cast<std::size_t>(head));
    std::size_t tailStart = w.start + static_cast<std::size_t>(length - tail);
    std::string rest = name.substr(tailStart);
    int afterHead = room - head;
    if (static_cast<int>(rest.size()) <= afterHead) {
      int fill = afterHead - static_cast<int>(rest.size());
      int available = length - tail - head;
      out += name.substr(w.start + static_cast<std::size_t>(head),
                         static_cast<std::size_t>(std::min(fill, available)));
      out += rest;
      break;
    }
    out += name.substr(tailStart, static_cast<std::size_t>(tail));
    room -= share;
    --left;
    if (left > 0 && room > 0) {
      out += '_';
      --room;
    }
    std::size_t next = w.start + w.length + 1;
    if (left > 0 && next <= name.size() && static_cast<int>(name.size() - next) <= room) {
      out += name.substr(next);
      break;
    }
  }
  if (out.size() > static_cast<std::size_t>(kMax)) out.resize(kMax);
  return out;
}

CQNServerProc::CQNServerProc(AppServerInfo* type) {
  m_pServerType = FindServerTypeByPtr(type) ? type : FindServerTypeByNdx(0);
  m_lLastRet = 0;
  m_SuppressArray.clear();
  m_SuppressArrayLeavingErrorCode.clear();
}

CQNServerProc::CQNServerProc(const CQNServerProc& other) = default;
CQNServerProc& CQNServerProc::operator=(const CQNServerProc& other) = default;

CQNServerProc::~CQNServerProc() {
  m_SuppressArray.clear();
  m_SuppressArrayLeavingErrorCode.clear();
}

TVRRC CQNServerProc::Init(SqlErrorProc messageProc, SqlErrorProc errorProc) {
  Suppress(266, 0);
  Suppress(3903, 0);
  return InitAppServer(&m_pConnection, m_pServerType, messageProc, errorProc) == 0 ? kTvrOk
                                                                                   : kTvrInitFailed;
}

void CQNServerProc::Close() {
  if (m_pConnection) CloseAppServer(m_pConnection);
  m_pConnection = nullptr;
  // The password served reconnects only.
  Wipe(m_strPassword);
}

TVRRC CQNServerProc::Connect(BYTE windowsAuth, const char* user, const char* password,
                             const char* server) {
  m_bWindowsAuth = windowsAuth;
  if (user) m_strUserName = user;
  if (password) {
    Wipe(m_strPassword);
    m_strPassword = password;
  }
  if (server) m_strServerName = server;
  m_nLastServerError = 0;
  if (m_strServerName.empty()) return kTvrInitFailed;
  int rc = ConnectAppServer(m_pConnection, m_bWindowsAuth, m_strUserName.c_str(),
                            m_strPassword.c_str(), m_strServerName.c_str());
  Suppress(-255, 0);
  return rc != 0 || m_nLastServerError ? kTvrInitFailed : kTvrOk;
}

TVRRC CQNServerProc::OpenDatabase(const char* name) {
  if (!IsConnected() || !name) return kTvrNoDatabase;
  return OpenAppServerDatabase(m_pConnection, name) == 0 ? kTvrOk : kTvrNoDatabase;
}

int CQNServerProc::IsConnected() const { return IsAppServerConnected(m_pConnection); }
const char* CQNServerProc::GetDatabase() const { return AppServerGetDatabase(m_pConnection); }
SHORT CQNServerProc::GetDbmsType() const {
  return static_cast<SHORT>(GetAppServerDBMS(m_pServerType));
}
SHORT CQNServerProc::GetDbmsVers() const {
  return static_cast<SHORT>(GetAppServerVers(m_pServerType));
}
SHORT CQNServerProc::GetDbmsFrmt() const {
  return static_cast<SHORT>(GetAppServerFormat(m_pServerType));
}
const char* CQNServerProc::GetBatExt() const { return GetAppServerBatExt(m_pServerType); }
const char* CQNServerProc::GetOdbcDefaultDB() const { return GetAppOdbcDefaultDB(m_pConnection); }
const char* CQNServerProc::PackageName(const char* procedure) const {
  return GetPackageName(m_pServerType, procedure);
}

std::string CQNServerProc::ObjectFullName(const char* owner, const char* name) const {
  char buffer[256] = {};
  AppServerObjFullName(m_pConnection, buffer, owner, name);
  return buffer;
}

TVRRC CQNServerProc::ExecuteCommand(const char* sql, SHORT, SHORT flag2) {
  switch (ExecuteAppServerCommand(m_pConnection, sql, flag2)) {
    case 0:
      return kTvrOk;
    case 2:
      return m_nLastServerError ? kTvrCallFailed : kTvrCommandFailed;
    case 3:
      return kTvrNothingToRun;
    default:
      return kTvrOk;
  }
}

TVRRC CQNServerProc::ExecuteCommand(int number, std::initializer_list<const char*> args) {
  std::vector<std::string> values;
  for (const char* a : args) values.emplace_back(a ? a : "");
  std::string command;
  if (!pm::dbclient::FormatCommand(GetAppServerCommand(m_pServerType, number), values, &command)) {
    return kTvrCommandFailed;
  }
  return ExecuteCommand(command.c_str(), 0, 0);
}

TVRRC CQNServerProc::GetResults() {
  switch (AppServerGetResult(m_pConnection)) {
    case 0:
      return kTvrOk;
    case 3:
      return kTvrNoRows;
    default:
      return kTvrNoMore;
  }
}

TVRRC CQNServerProc::FetchRow() {
  int rc = AppServerFetchRow(m_pConnection);
  if (m_nLastServerError) return kTvrFetchError;
  return rc == 0 ? kTvrOk : kTvrNoMore;
}

TVRRC CQNServerProc::FlushResults() { return AppServerFlushResults(m_pConnection); }

TVRRC CQNServerProc::BindString(int column, char* buffer, int length) {
  static SqlIndicator indicator;
  return AppServerBind(m_pConnection, column, buffer, length, kParamText, &indicator) == 0
             ? kTvrOk
             : kTvrCallFailed;
}

TVRRC CQNServerProc::BindDigit(int column, void* buffer, int length) {
  static SqlIndicator indicator;
  return AppServerBind(m_pConnection, column, buffer, length, kParamInteger, &indicator) == 0
             ? kTvrOk
             : kTvrCallFailed;
}

TVRRC CQNServerProc::RowBind(int rows) { return AppServerRowBind(m_pConnection, rows); }

TVRRC CQNServerProc::ResetColmCount() {
  m_nOutputParams = 0;
  return AppResetColmCount(m_pConnection);
}

LONG CQNServerProc::IsNotUsingArrays() {
  if (GetDbmsType() != 174) return 0;
  if (m_nNotUsingArrays != 0) return m_nNotUsingArrays;
  m_nOutputParams = 0;
  AppResetColmCount(m_pConnection);
  m_nLastServerError = 0;
  LONG value = 0;
  if (ExecuteCommand(15) == kTvrOk && GetResults() == kTvrOk) {
    BindDigit(1, &value, 4);
    while (FetchRow() == kTvrOk) {
    }
  }
  FlushResults();
  m_nNotUsingArrays = value;
  return m_nNotUsingArrays;
}

TVRRC CQNServerProc::CallRetrieveRTM(HRTM* handle, const char* name, const char* secondName,
                                     DWORD rowHint, ServerProcProgress progress,
                                     CKWAbstractQueryCallback* callback, void* context,
                                     const std::vector<std::string>* columnNames,
                                     std::vector<LONG>* statistics, int expectedParts) {
  if (!handle) return kTvrOk;
  if (*handle) rtm_delete(*handle);
  *handle = 0;
  if (expectedParts > 0) Accumulator().reserve(255u * static_cast<std::size_t>(expectedParts));
  if (statistics) {
    for (std::size_t i = 0; i < statistics->size() && i < 2; ++i) (*statistics)[i] = 0;
  }
  if (AppServerProcessColDefinitions(m_pConnection) != 0) return kTvrCallFailed;
  int n = AppServerGetRetColsNum(m_pConnection);
  HRTM table = rtm_create(secondName ? secondName : name, rowHint, n);
  if (!table) return kTvrCallFailed;
  *handle = table;
  const bool informix = GetDbmsType() == 179;
  for (int c = 1; c <= n; ++c) {
    int type = AppServerRetColType(m_pConnection, c);
    std::string columnName = AppServerRetColName(m_pConnection, c) ? AppServerRetColName(m_pConnection, c) : "";
    if (informix && columnNames && static_cast<int>(columnNames->size()) >= c) {
      const std::string& given = (*columnNames)[static_cast<std::size_t>(c - 1)];
      const std::string& test = given.empty() ? columnName : given;
      if (SameNoCase(test.c_str(), "Origin Id") || SameNoCase(test.c_str(), "OriginId")) {
        type = RTM_COL_BYTES;
      }
    }
    rtm_col_add(table, type, columnName.c_str());
  }
  HRTM scratch = rtm_create(rtm_name(table), 1, n);
  for (int c = 0; c < n; ++c) rtm_col_add(scratch, rtm_col_type(table, c), rtm_col_name(table, c));
  if (informix && columnNames) {
    for (std::size_t i = 0; i < columnNames->size() && static_cast<int>(i) < n; ++i) {
      if (!(*columnNames)[i].empty()) rtm_col_rename(table, static_cast<int>(i), (*columnNames)[i].c_str());
    }
  }
  int added = 0;
  LONG fetched = 0;
  bool pending = false;
  HRTMROW row = 0;
  TVRRC rc;
  while ((rc = FetchRow()) == kTvrOk) {
    ++fetched;
    if (statistics && !statistics->empty()) (*statistics)[0] = fetched;
    if (!pending) {
      row = rtm_row_add(table);
      ++added;
    }
    for (int c = 0; c < n; ++c) {
      AppServerGetRtmVal(m_pConnection, c, table, row);
      if (statistics && statistics->size() >= 2 && !rtm_is_null(c, row)) {
        if (rtm_col_type(table, c) == RTM_COL_STRING) {
          const char* t = static_cast<const char*>(rtm_row_val(c, row).ptr);
          (*statistics)[1] += t ? static_cast<LONG>(std::strlen(t)) : 0;
        } else {
          (*statistics)[1] += 4;
        }
      }
    }
    if (progress && progress(0, 0, 0, added) == 0) {
      AppServerCancel(m_pConnection);
      rtm_delete(table);
      rtm_delete(scratch);
      *handle = 0;
      return kTvrOk;
    }
    pending = callback ? Merge(callback, table, row, context, scratch) == 0 : false;
  }
  if (rc != kTvrNoMore) {
    rtm_delete(scratch);
    return rc;
  }
  if (added == 0) {
    rtm_delete(table);
    rtm_delete(scratch);
    *handle = 0;
    return kTvrOk;
  }
  if (pending) RemoveLastRow(table);
  if (callback) Merge(callback, table, 0, context, scratch);
  rtm_delete(scratch);
  return kTvrOk;
}

TVRRC CQNServerProc::CallInit(const char* procedure) {
  return AppServerInitCall(m_pConnection, procedure) == 0 ? kTvrOk : kTvrCallFailed;
}

TVRRC CQNServerProc::CallSetParam(int index, DWORD flags, void* value, LONG length) {
  if (AppServerSetParam(m_pConnection, index, flags, value, length, &m_lLastRet) != 0)
    return kTvrCallFailed;
  if (flags > 0x7FFF) ++m_nOutputParams;
  return kTvrOk;
}

TVRRC CQNServerProc::CallExecute() {
  return AppServerCallExecute(m_pConnection) == 0 ? kTvrOk : kTvrCallFailed;
}

TVRRC CQNServerProc::CallRetrieveValue(int index, DWORD flags, void* buffer, LONG length) {
  if (flags <= 0x7FFF) return kTvrOk;
  return AppServerSPReturn(m_pConnection, index, flags, buffer, length) == 0 ? kTvrOk
                                                                            : kTvrCallFailed;
}

TVRRC CQNServerProc::CallEnd() {
  AppServerCallEnd(m_pConnection);
  return kTvrOk;
}

std::string CQNServerProc::Short(const char* name) const {
  std::string n = name ? name : "";
  return GetDbmsType() == 179 ? ShortenInformixName(n) : n;
}

TVRRC CQNServerProc::BulkCopyInit(const char* table) {
  return BulkCopyInit(table, GetDbmsType() == 174 ? 0 : 1);
}

TVRRC CQNServerProc::BulkCopyInit(const char* table, int mode) {
  m_nLastServerError = 0;
  std::string name = Short(table);
  int rc = AppServerBulkCopyInit(m_pConnection, name.c_str(), mode);
  TVRRC answer = rc != 0 || m_nLastServerError ? kTvrCallFailed : kTvrOk;
  m_nLastServerError = 0;
  return answer;
}

TVRRC CQNServerProc::BulkCopyBind(void* value, int terminator, const char* column, int index,
                                  DWORD flags, LONG length) {
  m_nLastServerError = 0;
  std::string name = Short(column);
  int rc = AppServerBulkCopyBind(m_pConnection, value, terminator, name.c_str(), index, flags,
                                 length);
  TVRRC answer = rc != 0 || m_nLastServerError ? kTvrCallFailed : kTvrOk;
  m_nLastServerError = 0;
  return answer;
}

TVRRC CQNServerProc::BulkCopySetNull(int index, int isNull) {
  return AppServerBulkCopySetNull(m_pConnection, index, isNull) == 0 ? kTvrOk : kTvrCallFailed;
}

TVRRC CQNServerProc::BulkCopySend() {
  m_nLastServerError = 0;
  int rc = AppServerBulkCopySend(m_pConnection);
  TVRRC answer = rc != 0 || m_nLastServerError ? kTvrCallFailed : kTvrOk;
  m_nLastServerError = 0;
  return answer;
}

LONG CQNServerProc::BulkCopyDone() {
  m_nLastServerError = 0;
  LONG rows = AppServerBulkCopyDone(m_pConnection);
  if (m_nLastServerError) rows = 0;
  m_nLastServerError = 0;
  return rows;
}

LONG CQNServerProc::BulkCopyBatch() {
  m_nLastServerError = 0;
  LONG rows = AppServerBulkCopyBatch(m_pConnection);
  if (m_nLastServerError) {
    rows = 0;
    const char* statement = AppServerStatementText(m_pConnection);
    if (m_nLastServerError == 2402 && std::strlen(statement) < 256) {
      std::string text =
          std::string("Following SQL Statement failed to execute due to character set mismatch \n") +
          statement;
      ::MessageBox(nullptr, text.c_str(), "Client & Server Character Set Mismatch", MB_OK);
    }
  }
  m_nLastServerError = 0;
  return rows;
}

TVRRC CQNServerProc::BeginTransaction() {
  return AppServerBeginTransaction(m_pConnection) == 0 ? kTvrOk : kTvrCallFailed;
}

TVRRC CQNServerProc::StartTransaction() {
  m_bInTransaction = 1;
  return BeginTransaction();
}

TVRRC CQNServerProc::Commit() {
  m_bInTransaction = 0;
  return AppServerCommit(m_pConnection) == 0 ? kTvrOk : kTvrCallFailed;
}

TVRRC CQNServerProc::Rollback() {
  m_bInTransaction = 0;
  return AppServerRollback(m_pConnection) == 0 ? kTvrOk : kTvrCallFailed;
}

TVRRC CQNServerProc::SetIsolationForRead() {
  return AppServerSetReadIsolation(m_pConnection) == 0 ? kTvrOk : kTvrCallFailed;
}

void CQNServerProc::Suppress(LONG number, int kind) {
  std::vector<LONG>& list = kind ? m_SuppressArrayLeavingErrorCode : m_SuppressArray;
  if (std::find(list.begin(), list.end(), number) == list.end()) list.push_back(number);
}

void CQNServerProc::Unsuppress(LONG number) {
  for (std::vector<LONG>* list : {&m_SuppressArray, &m_SuppressArrayLeavingErrorCode}) {
    auto it = std::find(list->begin(), list->end(), number);
    if (it != list->end()) list->erase(it);
  }
}

bool CQNServerProc::IsSuppressed(LONG number, int kind) {
  const std::vector<LONG>& list = kind ? m_SuppressArrayLeavingErrorCode : m_SuppressArray;
  return std::find(list.begin(), list.end(), number) != list.end();
}

extern "C" {

WORD ExtGetServerTypeCount() { return GetServerTypeCount(); }
AppServerInfo* ExtFindServerTypeByNdx(WORD index) { return FindServerTypeByNdx(index); }
AppServerInfo* ExtFindServerTypeByName(const char* name) { return FindServerTypeByName(name); }
const char* ExtGetAppServerName(const AppServerInfo* type) { return GetAppServerName(type); }
DWORD ExtGetAppServerDBMS(const AppServerInfo* type) { return GetAppServerDBMS(type); }
DWORD ExtGetAppServerVers(const AppServerInfo* type) { return GetAppServerVers(type); }
LONG ExtGetAppServerFormat(const AppServerInfo* type) { return GetAppServerFormat(type); }
const char* ExtGetAppServerCommand(const AppServerInfo* type, int index) {
  return GetAppServerCommand(type, index);
}
const char* ExtGetAppServerRunCommand(const AppServerInfo* type) {
  return GetAppServerRunCommand(type);
}
LONG ExtGetAppServerFirstError(const AppServerInfo* type) { return GetAppServerFirstError(type); }
SHORT ExtisUjmSqlError(const AppServerInfo* type, LONG error) { return isUjmSqlError(type, error); }
const char* ExtGetAppServerDatabaseString(const AppServerInfo* type) {
  return GetAppServerDatabaseString(type);
}
const char* ExtGetAppServerSizeString(const AppServerInfo* type) {
  return GetAppServerSizeString(type);
}
LONG ExtIsAppDatabaseNameRequired(const AppServerInfo* type) {
  return IsAppDatabaseNameRequired(type);
}
const char* ExtAppServerGetDbmsName(HSQL conn) { return AppServerGetDbmsName(conn); }
AppServerInfo* ExtAppServerGetInfo(HSQL conn) { return AppServerGetInfo(conn); }

}  // extern "C"
