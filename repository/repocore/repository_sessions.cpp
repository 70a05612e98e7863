// The repository's sessions on the server: starting, resuming, checking and
// ending them, and which session (and user) holds an object's update lock.
#include <cstdint>
#include <cstring>

#include "repository/repocore/lock_manager.h"
#include "repository/repocore/message.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repocore/query_execution.h"
#include "repository/repocore/server_road.h"

namespace {

constexpr int kInteger = pm::repocore::kParamInteger;
constexpr int kText = 0x0002;
constexpr int kTime = 0x0004;
constexpr int kOutput = pm::repocore::kParamOutput;
// A date and time crosses as the nine 32-bit fields of a broken-down time.
constexpr int kTimeBytes = 36;
constexpr std::size_t kDayOfMonthField = 3;
constexpr std::size_t kLockedByNameLength = 30;

// Selects the repository's query connection while it lives (none: the
// current selection stays).
class QueryConnectionSelection {
 public:
  explicit QueryConnectionSelection(CQNServerProc* proc) : previous_(CQNObject::m_QueryServer) {
    if (proc != nullptr) CQNObject::m_QueryServer = proc;
  }
  ~QueryConnectionSelection() { CQNObject::m_QueryServer = previous_; }
  QueryConnectionSelection(const QueryConnectionSelection&) = delete;
  QueryConnectionSelection& operator=(const QueryConnectionSelection&) = delete;

 private:
  CQNServerProc* previous_;
};

constexpr const char* kSessionEndedText =
    "Your Quillon session was ended from another connection (for example in the Session "
    "Manager), and its locks were released. Nothing more is locked or saved under it: close "
    "your diagrams and connect again.";

}  // namespace

namespace pm::repocore {

bool ReportIfSessionEnded(DWORD sessionId) {
  if (sessionId == 0) return false;
  LONG id = static_cast<LONG>(sessionId);
  std::int16_t status = 0;
  std::int32_t started[9] = {};
  std::int32_t alive[9] = {};
  std::int16_t values[3] = {};
  const TVRRC rc = CQNObject::ServerCall(
      "qn_Session_GetStatus", nullptr, 7, kInteger, static_cast<void*>(&id), 4, kInteger | kOutput,
      static_cast<void*>(&status), 2, kTime | kOutput, static_cast<void*>(started), kTimeBytes,
      kTime | kOutput, static_cast<void*>(alive), kTimeBytes, kInteger | kOutput,
      static_cast<void*>(&values[0]), 2, kInteger | kOutput, static_cast<void*>(&values[1]), 2,
      kInteger | kOutput, static_cast<void*>(&values[2]), 2);
  // A recorded session whose user is no longer open: it was ended.
  if (rc != 0 || status == 0 || values[1] != 0) return false;
  ReportMessage("%s", kTvrProcedureFailed, kSeverityError, kSessionEndedText);
  return true;
}

namespace {
bool g_lastCallFoundSessionEnded = false;
}  // namespace

TVRRC CallUnderSession(DWORD sessionId, const std::function<TVRRC()>& call) {
  g_lastCallFoundSessionEnded = false;
  HeldRefusal held;
  const TVRRC rc = call();
  held.Release();
  if (rc != 0) {
    g_lastCallFoundSessionEnded = ReportIfSessionEnded(sessionId);
    if (!g_lastCallFoundSessionEnded) held.Show();
  }
  return rc;
}

bool LastCallFoundSessionEnded() { return g_lastCallFoundSessionEnded; }

}  // namespace pm::repocore

DWORD CQNRepository::StartSession() {
  return Open(2, false, nullptr, nullptr, nullptr, nullptr, nullptr) == 0 ? m_nSessionId : 0;
}

TVRRC CQNRepository::ResumeSession(DWORD sessionId) {
  m_nSessionId = sessionId;
  return Open(2, false, nullptr, nullptr, nullptr, nullptr, nullptr);
}

TVRRC CQNRepository::EndSession(DWORD sessionId) {
  if (sessionId == 0) return 0;
  TVRRC rc = 0;
  if (sessionId == m_nSessionId) {
    rc = Close(0);
  } else {
    if (this != m_pCurrentRepository && m_pQueryServer == nullptr)
      pm::repocore::CurrentQueryPartnerHost().connectForQuery(this);
    QueryConnectionSelection selection(this != m_pCurrentRepository ? m_pQueryServer.get()
                                                                    : nullptr);
    LONG id = static_cast<LONG>(sessionId);
    rc = ServerCall("qn_Session_Close", nullptr, 1, kInteger, static_cast<void*>(&id), 4);
  }
  // The own session still standing (its close was refused): the tables
  // are loaded again.
  if (sessionId == m_nSessionId) return LoadSystemTables(0, 0);
  return rc;
}

TVRRC CQNRepository::EndAllSessions(DWORD userId) {
  LONG id = static_cast<LONG>(userId);
  CString application = GetApplicationName();
  return ServerCall("qn_Session_CloseAllForApp", nullptr, 2, kInteger, static_cast<void*>(&id), 4,
                    kText, static_cast<void*>(application.data()),
                    static_cast<int>(application.size()));
}

int CQNRepository::IsOpen() {
  if (m_nSessionId == 0) return 0;
  const int open = CQNBaseObject::IsOpen();
  m_nStateFlags &= static_cast<WORD>(~(kRepSessionActive | kRepUserOpen));
  LONG id = static_cast<LONG>(m_nSessionId);
  std::int16_t status = 0;
  std::int32_t started[9] = {};
  std::int32_t alive[9] = {};
  std::int16_t values[3] = {};
  const TVRRC rc = ServerCall(
      "qn_Session_GetStatus", nullptr, 7, kInteger, static_cast<void*>(&id), 4, kInteger | kOutput,
      static_cast<void*>(&status), 2, kTime | kOutput, static_cast<void*>(started), kTimeBytes,
      kTime | kOutput, static_cast<void*>(alive), kTimeBytes, kInteger | kOutput,
      static_cast<void*>(&values[0]), 2, kInteger | kOutput, static_cast<void*>(&values[1]), 2,
      kInteger | kOutput, static_cast<void*>(&values[2]), 2);
  if (rc == 0 && status != 0) {
    if (alive[kDayOfMonthField] != 0) m_nStateFlags |= kRepSessionActive;
    if (values[1] != 0) m_nStateFlags |= kRepUserOpen;
    return open;
  }
  // A status that could not be asked (the connection is gone) says nothing
  // of the session: its id stays, so that the next connect knows the
  // session this program left and ends it unasked.
  if (open != 0 && !(rc != 0 && pm::repocore::ConnectionLost())) m_nSessionId = 0;
  return 0;
}

bool CQNRepository::SessionRecordedEnded() {
  if (m_nSessionId == 0) return false;
  LONG id = static_cast<LONG>(m_nSessionId);
  std::int16_t status = 0;
  std::int32_t started[9] = {};
  std::int32_t alive[9] = {};
  std::int16_t values[3] = {};
  const TVRRC rc = ServerCall(
      "qn_Session_GetStatus", nullptr, 7, kInteger, static_cast<void*>(&id), 4, kInteger | kOutput,
      static_cast<void*>(&status), 2, kTime | kOutput, static_cast<void*>(started), kTimeBytes,
      kTime | kOutput, static_cast<void*>(alive), kTimeBytes, kInteger | kOutput,
      static_cast<void*>(&values[0]), 2, kInteger | kOutput, static_cast<void*>(&values[1]), 2,
      kInteger | kOutput, static_cast<void*>(&values[2]), 2);
  return rc == 0 && status != 0 && alive[kDayOfMonthField] == 0;
}

DWORD CQNRepository::LockedBy(DWORD objectId, char* userName) {
  if (userName != nullptr) userName[0] = '\0';
  DWORD session = 0;
  for (const QNLockInfo& lock : GetLockManager().GetLocks(objectId)) {
    if (lock.lockType == kLockU) {
      session = lock.sessionId;
      break;
    }
  }
  if (userName != nullptr && session != 0) {
    const CString name = GetSessionUserName(session);
    const std::size_t n = name.size() < kLockedByNameLength ? name.size() : kLockedByNameLength;
    std::memcpy(userName, name.data(), n);
    userName[n] = '\0';
  }
  return session;
}

CString CQNRepository::GetSessionUserName(DWORD sessionId) {
  if (m_pCurrentRepository == nullptr) return {};
  HRTM table = 0;
  const TVRRC rc = ServerExecuteQuery("Retrieve Session Information", nullptr, &table, 30,
                                      sessionId, this, nullptr, nullptr, nullptr, 0);
  CString name;
  if (rc == 0 && table != 0 && rtm_get_nrows(table) == 1) {
    const int idColumn = OptionalColumn(table, "Id");
    const int nameColumn = OptionalColumn(table, "UserName");
    const HRTMROW row = rtm_nth_row(table, 0);
    if (idColumn >= 0 && nameColumn >= 0 && !rtm_is_null(idColumn, row) &&
        static_cast<DWORD>(rtm_row_val(idColumn, row).AsLong()) == sessionId &&
        !rtm_is_null(nameColumn, row)) {
      const char* text = rtm_row_val(nameColumn, row).AsText();
      if (text != nullptr) name = text;
    }
  }
  if (table != 0) rtm_delete(table);
  return name;
}
