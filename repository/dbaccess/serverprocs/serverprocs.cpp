// The server-procedure object: the call set's results as repository return
// codes, a recorded server error turning a call into a failure.
#include "repository/dbaccess/serverprocs/serverprocs.h"

#include <algorithm>
#include <cstring>

#include "platform/core/services.h"
#include "repository/dbaccess/dbclient/call_set_internal.h"

// Runs SQL commands, stored-procedure calls, bulk copies and transactions on one server connection
// through the AppServer functions, and translates their answers into TVRRC codes. Many methods
// also read the static m_nLastServerError, so a call can fail although the call set answered 0.
// When a recorder is set, most methods hand the step to it and leave the connection alone. The
// usual order is Init, Connect, OpenDatabase, then a command or a CallInit to CallEnd sequence
// whose rows CallRetrieveRTM collects into a table. The last error, the last return value and the
// suppress lists are shared by all objects of the class.
LONG CQNServerProc::m_nLastServerError = 0;
LONG CQNServerProc::m_lLastRet = 0;
// Error numbers by kind: this list holds kind 0 and the next one every other kind, as Suppress()
// and IsSuppressed() choose them.
std::vector<LONG> CQNServerProc::m_SuppressArray;
std::vector<LONG> CQNServerProc::m_SuppressArrayLeavingErrorCode;

namespace {

// The text accumulator of the row merging.
std::string& Accumulator() {
  // One text serves every retrieval and outlives a single Merge() call. A second merging retrieval
  // must therefore not start before the first has ended, for instance from inside a callback.
  static std::string text;
  return text;
}

// The characters are overwritten before the string is emptied, because clear() by itself changes
// the length and leaves the old bytes in the buffer.
void Wipe(std::string& text) {
  std::fill(text.begin(), text.end(), '\0');
  text.clear();
  text.shrink_to_fit();
}

// The first match wins, and a column without a name is passed over. The -1 for no match is what
// later switches the merging off.
int FindColumnStartingWith(HRTM table, char first) {
  int n = rtm_get_ncols(table);
  for (int c = 0; c < n; ++c) {
    const char* name = rtm_col_name(table, c);
    if (name && name[0] == first) return c;
  }
  return -1;
}

// The 64-bit row handle travels as two 32-bit halves, low half first: 0x0000000500000002 arrives
// as 2 and 5. Row 0 arrives as 0 and 0. An answer of 0 means the row does not stay in the result
// table.
LONG CallFilter(CKWAbstractQueryCallback* callback, HRTMROW row, void* context) {
  return callback->Filter(static_cast<DWORD>(row & 0xFFFFFFFFu), static_cast<DWORD>(row >> 32),
                          context);
}

// Answers 0 for an empty table, where n - 1 would wrap around to the largest DWORD.
HRTMROW LastRow(HRTM table) {
  DWORD n = rtm_get_nrows(table);
  return n ? rtm_nth_row(table, n - 1) : 0;
}

// rtm_truncate takes the number of rows to drop from the end.
void RemoveLastRow(HRTM table) {
  if (rtm_get_nrows(table)) rtm_truncate(table, 1);
}

// Two nulls count as equal, a null and a value as different. Null flags are compared first so that
// rtm_compare_rows only sees columns filled in both rows. A text or ignored index of -1 matches no
// column, so nothing is skipped for it.
bool SameApartFrom(HRTMROW a, HRTMROW b, int columns, int text, int ignored) {
  for (int c = 0; c < columns; ++c) {
    if (c == text || c == ignored) continue;
    bool na = rtm_is_null(c, a) != 0, nb = rtm_is_null(c, b) != 0;
    if (na != nb) return false;
    if (!na && rtm_compare_rows(a, b, c) != 0) return false;
  }
  return true;
}

// The "+" and "-" columns of a result table (-1 when it has none), found
// once per result rather than for every row.
struct MergeColumns {
  int text = -1;
  int ignored = -1;
  explicit MergeColumns(HRTM table)
      : text(table ? FindColumnStartingWith(table, '+') : -1),
        ignored(table ? FindColumnStartingWith(table, '-') : -1) {}
};

// One step of the row merging: rows that agree in every column but the
// "+" and "-" ones reach the callback as one row with their "+" texts
// joined. Answers whether the new row stays in the result table.

LONG Merge(CKWAbstractQueryCallback* callback, HRTM table, HRTMROW row, void* context, HRTM scratch,
           const MergeColumns& columns) {
  // Rows (1,"ab"), (1,"cd"), (2,"x") show the path. The first is copied to scratch, the second
  // only lengthens the text to "abcd", and the third sends (1,"abcd") to the callback and takes
  // its place in scratch. A last call with row 0 sends (2,"x") and then row 0 itself.
  if (!table) return CallFilter(callback, row, context);
  const int text = columns.text;
  const int ignored = columns.ignored;
  if (text < 0) return CallFilter(callback, row, context);
  std::string& acc = Accumulator();
  // Runs at most twice: the first pass may send off the pending row, and the second then finds
  // scratch empty and returns from the branch below.
  for (;;) {
    if (rtm_get_nrows(scratch) == 0) {
      // A null text starts no group, so such a row goes straight to the callback and its answer
      // decides whether it stays. The same line passes on row 0, the end of the rows.
      if (!row || rtm_is_null(text, row)) return CallFilter(callback, row, context);
      const char* t = static_cast<const char*>(rtm_row_val(text, row).ptr);
      acc = t ? t : "";
      rtm_row_copy(scratch, table, row);
      // The row now lives in scratch, so 0 lets the caller fill the same table row again with the
      // next fetch.
      return 0;
    }
    HRTMROW pending = LastRow(scratch);
    if (row && SameApartFrom(pending, row, rtm_get_ncols(table), text, ignored)) {
      // A null text adds nothing, yet the row still belongs to the group and is absorbed.
      if (!rtm_is_null(text, row)) {
        const char* t = static_cast<const char*>(rtm_row_val(text, row).ptr);
        acc += t ? t : "";
      }
      rtm_row_set(scratch, pending, text, RtmValue::Text(""));
      return 0;
    }
    // The joined row reaches the callback where it stands, in the scratch
    // table (of the result's columns), and leaves it after the call.
    rtm_row_set(scratch, pending, text, RtmValue::Text(acc.c_str()));
    acc.clear();
    // The callback's answer is not used here: the joined row stands in scratch and is removed in
    // either case.
    CallFilter(callback, pending, context);
    RemoveLastRow(scratch);
    // The new row is taken again against the now empty scratch table.
  }
}

// A null on either side matches nothing, not even another null.
bool SameNoCase(const char* a, const char* b) {
  if (!a || !b) return false;
  for (; *a && *b; ++a, ++b) {
    if (std::tolower(static_cast<unsigned char>(*a)) !=
        std::tolower(static_cast<unsigned char>(*b)))
      return false;
  }
  // At least one text has ended here. They are equal only if both have: "Id" against "Ids"
  // compares the terminator with 's' and fails.
  return *a == *b;
}

}  // namespace

// Names of up to 18 characters pass unchanged. Mode 2 keeps the head and tail of each word:
// "sp_GetRepositoryModelList" keeps "sp_", leaving 15 characters for the second word, 8 from its
// head and 7 from its tail, which gives "sp_GetReposdelList".
std::string ShortenInformixName(const std::string& name) {
  char buffer[64] = {};
  if (name.size() <= 18) return name;
  return ShortenName(name.c_str(), buffer, 18, '_', 2);
}

namespace {

// The test for '\0' is needed because strchr also finds the terminator of its text and would
// report it as a vowel.
bool IsVowel(char c) { return c != '\0' && std::strchr("aeiouyAEIOUY", c) != nullptr; }

// The last `count` characters of a text (all of it when shorter).
std::string LastOf(const std::string& text, std::size_t count) {
  return count >= text.size() ? text : text.substr(text.size() - count);
}

// Returns a reference to the pointer so that the setter can assign through it. The constructor
// reads it once, so a change reaches only objects constructed later. The recorder is not owned
// here.
ServerProcRecorder*& RecorderForNew() {
  static ServerProcRecorder* recorder = nullptr;
  return recorder;
}

}  // namespace

// Shortens word by word within a budget of characters. Mode bits: 1 drops vowels, 2 keeps head and
// tail instead of the head only, 4 stops '_' from breaking words when it is not the separator, 8
// leaves out the separator between shortened words. The target needs room for limit + 1 bytes, and
// a null source counts as empty text.
char* ShortenName(const char* source, char* target, int limit, char separator, unsigned mode) {
  if (target == nullptr) return nullptr;
  const std::string src = source != nullptr ? source : "";
  if (limit < 0) limit = 0;
  if (src.size() <= static_cast<std::size_t>(limit)) {
    std::memcpy(target, src.c_str(), src.size() + 1);
    return target;
  }
  std::memset(target, 0, static_cast<std::size_t>(limit) + 1);
  auto isBreak = [&](char c) { return c == separator || (c == '_' && (mode & 4u) == 0); };
  struct Word {
    std::size_t start, length;
  };
  std::vector<Word> words;
  std::size_t at = 0;
  // Runs one step past the last character so that the final word is recorded too. Two breaks in a
  // row give a word of length 0.
  for (std::size_t i = 0; i <= src.size(); ++i) {
    if (i == src.size() || isBreak(src[i])) {
      words.push_back({at, i - at});
      at = i + 1;
    }
  }
  std::string out;
  int budget = limit;
  const int count = static_cast<int>(words.size());
  for (int w = 0; w < count; ++w) {
    const Word& word = words[static_cast<std::size_t>(w)];
    std::string text = src.substr(word.start, word.length);
    // Starts with the break character itself, so its length counts the break; it is empty for the
    // last word.
    const std::string after = src.substr(word.start + word.length);  // from the break on
    if ((mode & 1u) != 0) {
      // Vowels after the first letter go, one at a time, until the rest fits.
      for (std::size_t i = 1;
           i < text.size() && static_cast<int>(text.size() + after.size()) > budget;) {
        if (IsVowel(text[i])) {
          // The index stays put after an erase because the next character has moved into its
          // place. With a budget of 6 and nothing after it, "Customer" loses 'u' and then 'o' and
          // stops at "Cstmer".
          text.erase(i, 1);
        } else {
          ++i;
        }
      }
    }
    const int length = static_cast<int>(text.size());
    // The budget left is divided evenly among the words left, so what a short word does not use
    // goes to the later ones. The minimum of 1 can push the output past the limit when words
    // outnumber the characters left; the final resize cuts that off.
    const int share = std::max(budget / (count - w), 1);
    const int take = std::min(share, length);
    if ((mode & 2u) != 0) {
      // The head gets the odd character: a take of 5 splits into 3 and 2.
      const int head = (take + 1) / 2;
      const int tail = take - head;
      const std::string fromTail = text.substr(static_cast<std::size_t>(length - tail)) + after;
      // If the head, the tail and everything after the word fit, the shortening ends here, and the
      // rest of the budget is filled from the end of the source text.
      if (head + static_cast<int>(fromTail.size()) <= budget) {
        out += text.substr(0, static_cast<std::size_t>(head));
        out += LastOf(text.substr(static_cast<std::size_t>(head)) + after,
                      static_cast<std::size_t>(budget - head));
        break;
      }
      out += text.substr(0, static_cast<std::size_t>(head));
      out += text.substr(static_cast<std::size_t>(length - tail));
    } else {
      // Once the remaining text fits after this share, the word may grow into whatever budget is
      // left, and the remainder follows unchanged with its own breaks.
      if (take + static_cast<int>(after.size()) <= budget) {
        out += text.substr(
            0, static_cast<std::size_t>(std::min(length, budget - static_cast<int>(after.size()))));
        out += after;
        break;
      }
      out += text.substr(0, static_cast<std::size_t>(take));
    }
    budget -= take;
    const bool more = w + 1 < count;
    if (more && budget > 0 && (mode & 8u) == 0) {
      out += separator;
      --budget;
    }
    // Drops the break character, since the separator was already dealt with above.
    const std::string rest = after.empty() ? std::string() : after.substr(1);
    if (more && static_cast<int>(rest.size()) <= budget) {
      out += rest;
      break;
    }
    if (budget <= 0 && !more) break;
  }
  if (out.size() > static_cast<std::size_t>(limit)) out.resize(static_cast<std::size_t>(limit));
  std::memcpy(target, out.c_str(), out.size() + 1);
  return target;
}

void CQNServerProc::SetRecorderForNewConnections(ServerProcRecorder* recorder) {
  RecorderForNew() = recorder;
}

// A type that is not in the server type table is replaced by the first entry. The cleared members
// are static, so constructing an object resets them for every object; Init() fills in its
// suppressed numbers afterwards.
CQNServerProc::CQNServerProc(AppServerInfo* type) {
  m_pServerType = FindServerTypeByPtr(type) ? type : FindServerTypeByNdx(0);
  m_pRecorder = RecorderForNew();
  m_lLastRet = 0;
  m_SuppressArray.clear();
  m_SuppressArrayLeavingErrorCode.clear();
}

CQNServerProc::CQNServerProc(const CQNServerProc& other) = default;
CQNServerProc& CQNServerProc::operator=(const CQNServerProc& other) = default;

// Does not close the connection; that takes a call of Close().
CQNServerProc::~CQNServerProc() {
  m_SuppressArray.clear();
  m_SuppressArrayLeavingErrorCode.clear();
}

TVRRC CQNServerProc::Init(SqlErrorProc messageProc, SqlErrorProc errorProc) {
  // Registered ahead of the recorder branch, so both paths start with the same suppressed numbers.
  Suppress(266, 0);
  Suppress(3903, 0);
  if (m_pRecorder) return m_pRecorder->Init(this, messageProc, errorProc);
  return InitAppServer(&m_pConnection, m_pServerType, messageProc, errorProc) == 0 ? kTvrOk
                                                                                   : kTvrInitFailed;
}

// The handle is set to null after closing, so a second call does not close the connection again. A
// later Connect() has to bring the password, because the stored one is gone.
void CQNServerProc::Close() {
  if (m_pRecorder) m_pRecorder->Step(this, "Close", "");
  if (m_pConnection) CloseAppServer(m_pConnection);
  m_pConnection = nullptr;
  // The password served reconnects only.
  Wipe(m_strPassword);
}

// A null user, password or server keeps the value of the previous call, which lets a reconnect
// pass nulls. Without any server name it fails before the call set is reached.
TVRRC CQNServerProc::Connect(BYTE windowsAuth, const char* user, const char* password,
                             const char* server) {
  m_bWindowsAuth = windowsAuth;
  if (user) m_strUserName = user;
  if (password) {
    Wipe(m_strPassword);
    m_strPassword = password;
  }
  if (server) m_strServerName = server;
  // Cleared before the attempt, since an error left by an earlier call would otherwise turn a
  // successful connect into kTvrInitFailed.
  m_nLastServerError = 0;
  if (m_strServerName.empty()) return kTvrInitFailed;
  if (m_pRecorder) {
    // The recorder gets the user and server names, not the password.
    TVRRC recorded = m_pRecorder->Step(this, "Connect", m_strUserName + "@" + m_strServerName);
    return recorded != 0 || m_nLastServerError ? kTvrInitFailed : kTvrOk;
  }
  int rc = ConnectAppServer(m_pConnection, m_bWindowsAuth, m_strUserName.c_str(),
                            m_strPassword.c_str(), m_strServerName.c_str());
  Suppress(-255, 0);
  return rc != 0 || m_nLastServerError ? kTvrInitFailed : kTvrOk;
}

TVRRC CQNServerProc::OpenDatabase(const char* name) {
  if (!IsConnected() || !name) return kTvrNoDatabase;
  if (m_pRecorder)
    return m_pRecorder->Step(this, "OpenDatabase", name) == 0 ? kTvrOk : kTvrNoDatabase;
  return OpenAppServerDatabase(m_pConnection, name) == 0 ? kTvrOk : kTvrNoDatabase;
}

// The recorder's interface takes a non-const object, hence the cast in this const method.
int CQNServerProc::IsConnected() const {
  if (m_pRecorder) return m_pRecorder->IsConnected(const_cast<CQNServerProc*>(this));
  return IsAppServerConnected(m_pConnection);
}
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
const char* CQNServerProc::GetOdbcDefaultDB() const {
  if (m_pRecorder) return m_pRecorder->DefaultDatabase(const_cast<CQNServerProc*>(this));
  return GetAppOdbcDefaultDB(m_pConnection);
}
const char* CQNServerProc::PackageName(const char* procedure) const {
  return GetPackageName(m_pServerType, procedure);
}

std::string CQNServerProc::ObjectFullName(const char* owner, const char* name) const {
  char buffer[256] = {};
  AppServerObjFullName(m_pConnection, buffer, owner, name);
  return buffer;
}

// Does not clear m_nLastServerError, so a caller that needs to tell kTvrCallFailed from
// kTvrCommandFailed has to zero it first, as IsNotUsingArrays() does.
TVRRC CQNServerProc::ExecuteCommand(const char* sql, SHORT, SHORT flag2) {
  if (m_pRecorder) {
    TVRRC recorded = m_pRecorder->Step(this, "ExecuteCommand", sql ? sql : "");
    return recorded == 0 ? kTvrOk : (m_nLastServerError ? kTvrCallFailed : recorded);
  }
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

// Looks up the server type's command text by number and fills in the arguments, a null one as
// empty text. If the formatting fails, nothing is sent and the answer is kTvrCommandFailed.
TVRRC CQNServerProc::ExecuteCommand(int number, std::initializer_list<const char*> args) {
  std::vector<std::string> values;
  for (const char* a : args) values.emplace_back(a ? a : "");
  std::string command;
  if (!pm::dbclient::FormatCommand(GetAppServerCommand(m_pServerType, number), values, &command)) {
    return kTvrCommandFailed;
  }
  return ExecuteCommand(command.c_str(), 0, 0);
}

// Keeps a result without rows (kTvrNoRows) apart from the end of the results (kTvrNoMore), so a
// caller can step over the former and go on.
TVRRC CQNServerProc::GetResults() {
  if (m_pRecorder) return m_pRecorder->Step(this, "GetResults", "");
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
  if (m_pRecorder) {
    TVRRC recorded = m_pRecorder->Step(this, "FetchRow", "");
    if (m_nLastServerError) return kTvrQueryFailed;
    return recorded;
  }
  int rc = AppServerFetchRow(m_pConnection);
  // Tested before the return code, so an error in the middle of a fetch is not taken for the end
  // of the rows. An error left by an earlier call also ends the fetch here.
  if (m_nLastServerError) return kTvrQueryFailed;
  return rc == 0 ? kTvrOk : kTvrNoMore;
}

TVRRC CQNServerProc::FlushResults() {
  if (m_pRecorder) return m_pRecorder->Step(this, "FlushResults", "");
  return AppServerFlushResults(m_pConnection);
}

TVRRC CQNServerProc::BindString(int column, char* buffer, int length) {
  if (m_pRecorder) return m_pRecorder->Step(this, "BindString", std::to_string(column));
  // Static so that its address stays valid after this method returns. Every string column shares
  // it, so it cannot tell which column was null.
  static SqlIndicator indicator;
  return AppServerBind(m_pConnection, column, buffer, length, kParamText, &indicator) == 0
             ? kTvrOk
             : kTvrCallFailed;
}

TVRRC CQNServerProc::BindDigit(int column, void* buffer, int length) {
  if (m_pRecorder) return m_pRecorder->Step(this, "BindDigit", std::to_string(column));
  static SqlIndicator indicator;
  return AppServerBind(m_pConnection, column, buffer, length, kParamInteger, &indicator) == 0
             ? kTvrOk
             : kTvrCallFailed;
}

TVRRC CQNServerProc::RowBind(int rows) {
  if (m_pRecorder) return m_pRecorder->Step(this, "RowBind", std::to_string(rows));
  return AppServerRowBind(m_pConnection, rows);
}

TVRRC CQNServerProc::ResetColmCount() {
  m_nOutputParams = 0;
  if (m_pRecorder) return kTvrOk;
  return AppResetColmCount(m_pConnection);
}

// Asks the server only for DBMS type 174; other types answer 0. A nonzero value is remembered,
// while 0 is asked for again at each call. Asking also resets the column count, the output
// parameter count and the last server error.
LONG CQNServerProc::IsNotUsingArrays() {
  if (GetDbmsType() != 174) return 0;
  if (m_nNotUsingArrays != 0) return m_nNotUsingArrays;
  m_nOutputParams = 0;
  AppResetColmCount(m_pConnection);
  m_nLastServerError = 0;
  LONG value = 0;
  if (ExecuteCommand(15) == kTvrOk && GetResults() == kTvrOk) {
    BindDigit(1, &value, 4);
    // Draining every row leaves the last one's value in the bound variable.
    while (FetchRow() == kTvrOk) {
    }
  }
  FlushResults();
  m_nNotUsingArrays = value;
  return m_nNotUsingArrays;
}

// Reads the current result into a new table that the caller owns through *handle. *handle must be
// 0 or a valid table on entry, because an old table is deleted first. With a callback, each row is
// filtered or merged as it arrives.
TVRRC CQNServerProc::CallRetrieveRTM(HRTM* handle, const char* name, const char* secondName,
                                     DWORD rowHint, ServerProcProgress progress,
                                     CKWAbstractQueryCallback* callback, void* context,
                                     const std::vector<std::string>* columnNames,
                                     std::vector<LONG>* statistics, int expectedParts) {
  if (!handle) return kTvrOk;
  if (*handle) rtm_delete(*handle);
  *handle = 0;
  if (m_pRecorder) return m_pRecorder->RetrieveTable(this, handle, secondName ? secondName : name);
  // Reserves 255 characters for each expected part, 1020 for four, so that joining texts seldom
  // has to reallocate.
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
    std::string columnName =
        AppServerRetColName(m_pConnection, c) ? AppServerRetColName(m_pConnection, c) : "";
    // For type 179 the name given by the caller decides, or the server's when the given one is
    // empty. An "Origin Id" column is then created as bytes whatever type the server reports.
    if (informix && columnNames && static_cast<int>(columnNames->size()) >= c) {
      const std::string& given = (*columnNames)[static_cast<std::size_t>(c - 1)];
      const std::string& test = given.empty() ? columnName : given;
      if (SameNoCase(test.c_str(), "Origin Id") || SameNoCase(test.c_str(), "OriginId")) {
        type = RTM_COL_BYTES;
      }
    }
    rtm_col_add(table, type, columnName.c_str());
  }
  // Gets the same column types and order as the result table, so rows can be copied into it and
  // the callback can read them with the same column numbers.
  HRTM scratch = rtm_create(rtm_name(table), 1, n);
  for (int c = 0; c < n; ++c) rtm_col_add(scratch, rtm_col_type(table, c), rtm_col_name(table, c));
  if (informix && columnNames) {
    for (std::size_t i = 0; i < columnNames->size() && static_cast<int>(i) < n; ++i) {
      if ((*columnNames)[i].empty()) continue;
      rtm_col_rename(table, static_cast<int>(i), (*columnNames)[i].c_str());
      rtm_col_rename(scratch, static_cast<int>(i), (*columnNames)[i].c_str());
    }
  }
  // Has to follow the renaming, because a leading '+' or '-' may come only from the caller's
  // column names.
  const MergeColumns merging(table);
  int added = 0;
  LONG fetched = 0;
  bool pending = false;
  HRTMROW row = 0;
  TVRRC rc;
  while ((rc = FetchRow()) == kTvrOk) {
    ++fetched;
    if (statistics && !statistics->empty()) (*statistics)[0] = fetched;
    // A row that was filtered out or absorbed is filled again instead of adding another. So the
    // count in added can be lower than fetched, which goes to the statistics.
    if (!pending) {
      row = rtm_row_add(table);
      ++added;
    }
    for (int c = 0; c < n; ++c) {
      AppServerGetRtmVal(m_pConnection, c, table, row);
      // The second statistic estimates the data size: the length of a text, 4 for any other filled
      // column. A row ("abc", 7) adds 3 + 4 = 7.
      if (statistics && statistics->size() >= 2 && !rtm_is_null(c, row)) {
        if (rtm_col_type(table, c) == RTM_COL_STRING) {
          const char* t = static_cast<const char*>(rtm_row_val(c, row).ptr);
          (*statistics)[1] += t ? static_cast<LONG>(std::strlen(t)) : 0;
        } else {
          (*statistics)[1] += 4;
        }
      }
    }
    // An answer of 0 from progress cancels the query. The caller then sees kTvrOk with a zero
    // handle, just as for a result without rows.
    if (progress && progress(0, 0, 0, added) == 0) {
      AppServerCancel(m_pConnection);
      rtm_delete(table);
      rtm_delete(scratch);
      *handle = 0;
      return kTvrOk;
    }
    pending = callback ? Merge(callback, table, row, context, scratch, merging) == 0 : false;
  }
  // On a failed fetch the rows read so far stay in *handle, and the caller still has to delete
  // that table.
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
  // The last row was refused or absorbed and only waited to be filled again. If no row was kept,
  // the caller gets an empty table here, not a zero handle.
  if (pending) RemoveLastRow(table);
  // Row 0 sends off a group still held in scratch and then tells the callback that the rows have
  // ended. It must come before scratch is deleted.
  if (callback) Merge(callback, table, 0, context, scratch, merging);
  rtm_delete(scratch);
  return kTvrOk;
}

TVRRC CQNServerProc::CallInit(const char* procedure) {
  if (m_pRecorder) return m_pRecorder->Step(this, "CallInit", procedure ? procedure : "");
  return AppServerInitCall(m_pConnection, procedure) == 0 ? kTvrOk : kTvrCallFailed;
}

// Flags above 0x7FFF mark an output parameter: 0x8001 is counted, 0x0001 is not. Without a
// recorder, only a parameter the call set accepted is counted.
TVRRC CQNServerProc::CallSetParam(int index, DWORD flags, void* value, LONG length) {
  if (m_pRecorder) {
    if (flags > 0x7FFF) ++m_nOutputParams;
    return m_pRecorder->SetParam(this, index, flags, value, length);
  }
  if (AppServerSetParam(m_pConnection, index, flags, value, length, &m_lLastRet) != 0)
    return kTvrCallFailed;
  if (flags > 0x7FFF) ++m_nOutputParams;
  return kTvrOk;
}

TVRRC CQNServerProc::CallExecute() {
  if (m_pRecorder) return m_pRecorder->Step(this, "CallExecute", "");
  return AppServerCallExecute(m_pConnection) == 0 ? kTvrOk : kTvrCallFailed;
}

TVRRC CQNServerProc::CallRetrieveValue(int index, DWORD flags, void* buffer, LONG length) {
  // Input parameters succeed with the buffer untouched, so a caller may run through all parameters
  // without sorting them first.
  if (flags <= 0x7FFF) return kTvrOk;
  if (m_pRecorder) return m_pRecorder->RetrieveValue(this, index, flags, buffer, length);
  return AppServerSPReturn(m_pConnection, index, flags, buffer, length) == 0 ? kTvrOk
                                                                             : kTvrCallFailed;
}

TVRRC CQNServerProc::CallEnd() {
  if (m_pRecorder) return m_pRecorder->Step(this, "CallEnd", "");
  AppServerCallEnd(m_pConnection);
  return kTvrOk;
}

// Bulk-copy table and column names pass through here, so for type 179 both are cut by the same
// rule.
std::string CQNServerProc::Short(const char* name) const {
  std::string n = name ? name : "";
  return GetDbmsType() == 179 ? ShortenInformixName(n) : n;
}

TVRRC CQNServerProc::BulkCopyInit(const char* table) {
  return BulkCopyInit(table, GetDbmsType() == 174 ? 0 : 1);
}

TVRRC CQNServerProc::BulkCopyInit(const char* table, int mode) {
  // The bulk-copy steps that read the error clear it before the call, so that only this call
  // counts, and again once the answer is formed, so that a later FetchRow() does not fail because
  // of it.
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
  int rc =
      AppServerBulkCopyBind(m_pConnection, value, terminator, name.c_str(), index, flags, length);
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

// Answers a row count, not a return code: a recorded server error also gives 0, which looks the
// same as no rows.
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
    // Only this error is also shown to the user, and only when the statement is shorter than 256
    // characters. Any recorded error has already set the count to 0.
    if (m_nLastServerError == 2402 && std::strlen(statement) < 256) {
      std::string text =
          std::string(
              "Following SQL Statement failed to execute due to character set mismatch \n") +
          statement;
      ::MessageBox(nullptr, text.c_str(), "Client & Server Character Set Mismatch", MB_OK);
    }
  }
  m_nLastServerError = 0;
  return rows;
}

TVRRC CQNServerProc::BeginTransaction() {
  if (m_pRecorder) return m_pRecorder->Step(this, "BeginTransaction", "");
  return AppServerBeginTransaction(m_pConnection) == 0 ? kTvrOk : kTvrCallFailed;
}

// Unlike BeginTransaction(), it also marks the object as being in a transaction. Commit() and
// Rollback() clear the mark before their call, whatever that call answers.
TVRRC CQNServerProc::StartTransaction() {
  m_bInTransaction = 1;
  return BeginTransaction();
}

TVRRC CQNServerProc::Commit() {
  m_bInTransaction = 0;
  if (m_pRecorder) return m_pRecorder->Step(this, "Commit", "");
  return AppServerCommit(m_pConnection) == 0 ? kTvrOk : kTvrCallFailed;
}

TVRRC CQNServerProc::Rollback() {
  m_bInTransaction = 0;
  if (m_pRecorder) return m_pRecorder->Step(this, "Rollback", "");
  return AppServerRollback(m_pConnection) == 0 ? kTvrOk : kTvrCallFailed;
}

TVRRC CQNServerProc::SetIsolationForRead() {
  return AppServerSetReadIsolation(m_pConnection) == 0 ? kTvrOk : kTvrCallFailed;
}

void CQNServerProc::Suppress(LONG number, int kind) {
  std::vector<LONG>& list = kind ? m_SuppressArrayLeavingErrorCode : m_SuppressArray;
  // A number is stored once per list, which is why Unsuppress() can stop at the first match in
  // each. The same number may stand in both lists.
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

// These functions pass their arguments on unchanged. C linkage gives them unmangled names, so they
// can be found by plain name, and rules out overloads among them.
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
