/*
 * Takes, releases and lists object locks through server procedures, and translates between the
 * lock enums and the one-letter codes the server uses. The manager makes the calls with the
 * session of its repository and keeps the result of the last lock request and of the last listing
 * in members. QNLock holds one lock at a time: it goes through the manager of whichever repository
 * is current at the moment of each call, and releases what it holds when it is destroyed.
 */
#include "repository/repocore/lock_manager.h"

#include "repository/repocore/base_object.h"
#include "repository/repocore/qn_object.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repocore/query_execution.h"

namespace {

constexpr int kInteger = pm::repocore::kParamInteger;
constexpr int kText = 0x0002;
constexpr int kOutput = pm::repocore::kParamInteger | pm::repocore::kParamOutput;

// The number in a column of the row (0 when absent or null).
DWORD RowNumber(HRTM table, const char* column, HRTMROW row) {
  // A negative index means the table lacks the column, so it must be tested before the cell is
  // touched.
  const int c = OptionalColumn(table, column);
  if (c < 0 || rtm_is_null(c, row)) return 0;
  return static_cast<DWORD>(rtm_row_val(c, row).AsLong());
}

// The first character of a text column (0 when absent, null or empty).
char RowCode(HRTM table, const char* column, HRTMROW row) {
  const int c = OptionalColumn(table, column);
  if (c < 0 || rtm_is_null(c, row)) return 0;
  const char* text = rtm_row_val(c, row).AsText();
  return text != nullptr ? text[0] : 0;
}

// Selects the repository's query connection for the object layer's server
// operations while it lives (none: the main connection serves).
class QueryConnectionSelection {
 public:
  // The previous connection is remembered even when proc is null, so the destructor can restore it
  // in either case and nested selections unwind in reverse order.
  explicit QueryConnectionSelection(CQNServerProc* proc) : previous_(CQNObject::m_QueryServer) {
    if (proc != nullptr) CQNObject::m_QueryServer = proc;
  }
  ~QueryConnectionSelection() { CQNObject::m_QueryServer = previous_; }
  QueryConnectionSelection(const QueryConnectionSelection&) = delete;
  QueryConnectionSelection& operator=(const QueryConnectionSelection&) = delete;

 private:
  CQNServerProc* previous_;
};

}  // namespace

QNLockManager::~QNLockManager() { m_pRepository = nullptr; }

char QNLockManager::ConvertLockTypeToChar(LockType_e type) {
  switch (type) {
    case kLockE:
      return 'E';
    case kLockS:
      return 'S';
    case kLockU:
      return 'U';
    case kLockX:
      return 'X';
    default:
      return 0;
  }
}

// Case matters: 'x' gives kLockNone, as does the 0 that RowCode returns for a missing cell.
LockType_e QNLockManager::ConvertCharToLockType(char code) {
  switch (code) {
    case 'E':
      return kLockE;
    case 'S':
      return kLockS;
    case 'U':
      return kLockU;
    case 'X':
      return kLockX;
    default:
      return kLockNone;
  }
}

char QNLockManager::ConvertIsolationLevelToChar(IsolationLevel_e level) {
  switch (level) {
    case kIsolationL:
      return 'L';
    case kIsolationC:
      return 'C';
    default:
      return 0;
  }
}

IsolationLevel_e QNLockManager::ConvertCharToIsolationLevel(char code) {
  switch (code) {
    case 'L':
      return kIsolationL;
    case 'C':
      return kIsolationC;
    default:
      return kIsolationNone;
  }
}

// The last result is reset first, so a rejected argument returns an empty record with the failure
// flag off. The flag reports only a failed server call: a lock the server refuses (rc 0, status
// other than 1) also gives an empty record but leaves it off.
QNLockInfo QNLockManager::Lock(DWORD objectId, LockType_e type, IsolationLevel_e level) {
  m_LastLock = QNLockInfo{};
  m_bLastLockFailed = false;
  if (objectId == 0 || type < kLockE || type > kLockX || level < kIsolationL || level > kIsolationC)
    return m_LastLock;
  // The buffers hold a terminator, but the size passed to the server is 1, the letter alone.
  char typeCode[2] = {ConvertLockTypeToChar(type), '\0'};
  char levelCode[2] = {ConvertIsolationLevelToChar(level), '\0'};
  LONG session = m_pRepository != nullptr ? static_cast<LONG>(m_pRepository->GetSessionId()) : 0;
  LONG object = static_cast<LONG>(objectId);
  std::int16_t status = 0;
  LONG lockId = 0;
  LONG lockedObject = 0;
  const TVRRC rc = pm::repocore::CallUnderSession(static_cast<DWORD>(session), [&] {
    return CQNObject::ServerCall(
        "qn_Object_Lock", nullptr, 7, kInteger, static_cast<void*>(&session), 4, kInteger,
        static_cast<void*>(&object), 4, kText, static_cast<void*>(typeCode), 1, kText,
        static_cast<void*>(levelCode), 1, kOutput, static_cast<void*>(&status), 2, kOutput,
        static_cast<void*>(&lockId), 4, kOutput, static_cast<void*>(&lockedObject), 4);
  });
  m_bLastLockFailed = rc != 0;
  // The record takes the object id the server hands back, which need not be the id asked for.
  if (rc == 0 && status == 1)
    m_LastLock = {static_cast<DWORD>(lockedObject), static_cast<DWORD>(lockId),
                  static_cast<DWORD>(session), type, level};
  return m_LastLock;
}

// Lock id 0 stands for no lock and counts as released without a server call.
bool QNLockManager::Unlock(DWORD lockId) {
  if (lockId == 0) return true;
  LONG id = static_cast<LONG>(lockId);
  std::int16_t status = 0;
  const TVRRC rc =
      CQNObject::ServerCall("qn_Object_Unlock", nullptr, 2, kInteger, static_cast<void*>(&id), 4,
                            kOutput, static_cast<void*>(&status), 2);
  return rc == 0 && status == 1;
}

// Each row yields a record even if cells are missing: those fields become 0, kLockNone or
// kIsolationNone.
std::vector<QNLockInfo> QNLockManager::ReadLockRows(HRTM table) {
  std::vector<QNLockInfo> locks;
  if (table == 0) return locks;
  for (HRTMROW row = rtm_nth_row(table, 0); row != 0; row = rtm_row_next(table, row)) {
    QNLockInfo info;
    info.objectId = RowNumber(table, "Locked Object Id", row);
    info.lockId = RowNumber(table, "Lock Group", row);
    info.sessionId = RowNumber(table, "Session Id", row);
    info.lockType = ConvertCharToLockType(RowCode(table, "Lock Type", row));
    info.isolationLevel = ConvertCharToIsolationLevel(RowCode(table, "Isolation Level", row));
    locks.push_back(info);
  }
  return locks;
}

// The reference is to a member that the next call clears and refills, so copy the list to keep it.
// Without a repository, or when the query fails, it is empty.
const std::vector<QNLockInfo>& QNLockManager::GetLocks(DWORD objectId) {
  m_Locks.clear();
  auto* repository = const_cast<CQNRepository*>(m_pRepository);
  if (repository == nullptr) return m_Locks;
  // The query connection serves when it can be had; its answer does not
  // matter, the main connection serves otherwise.
  if (!repository->GetQueryServer())
    pm::repocore::CurrentQueryPartnerHost().connectForQuery(repository);
  // The query server is asked for again because the connect attempt above may have supplied it.
  // The selection lasts until the function returns, so it covers the query below.
  QueryConnectionSelection selection(repository->GetQueryServer());
  // The query is about the object of that id, which need not be in memory:
  // a stand-in of the id answers its "%ObjectId".
  auto* target = new CQNBaseObject(0, nullptr, nullptr, objectId);
  HRTM table = 0;
  const TVRRC rc =
      CQNObject::ServerExecuteQuery("Object Get All Locks", nullptr, &table, 50,
                                    target->GetHandle(), repository, nullptr, nullptr, nullptr, 0);
  target->Drop();
  if (rc == 0 && table != 0) m_Locks = ReadLockRows(table);
  // The table is deleted whatever rc says; the records hold plain values copied from it, so they
  // outlive it.
  if (table != 0) rtm_delete(table);
  return m_Locks;
}

// Releases only the locks of this repository's session. With session 7 and locks of sessions 7, 9
// and 7, the first and third are released; if the third fails the result is false and the first
// stays released.
bool QNLockManager::UnlockObject(DWORD objectId) {
  const DWORD session = m_pRepository != nullptr ? m_pRepository->GetSessionId() : 0;
  // A copy: each release may list again.
  const std::vector<QNLockInfo> locks = GetLocks(objectId);
  for (const QNLockInfo& lock : locks)
    if (lock.sessionId == session && !Unlock(lock.lockId)) return false;
  return true;
}

// --- QNLock ---

QNLock::QNLock(DWORD objectId, LockType_e type, IsolationLevel_e level) {
  Lock(objectId, type, level);
}

QNLock::~QNLock() { Unlock(); }

// The held lock is given up before the new one is requested, so a refused request leaves none. If
// there is no current repository, or the release fails, the old lock is kept and the result is
// false.
bool QNLock::Lock(DWORD objectId, LockType_e type, IsolationLevel_e level) {
  CQNRepository* repository = CQNObject::GetCurrentRepository();
  if (repository == nullptr) return false;
  QNLockManager& manager = repository->GetLockManager();
  if (!Unlock()) return false;
  m_Info = manager.Lock(objectId, type, level);
  return IsLocked();
}

bool QNLock::Unlock() {
  if (!IsLocked()) return true;
  CQNRepository* repository = CQNObject::GetCurrentRepository();
  if (repository == nullptr) return false;
  if (!repository->GetLockManager().Unlock(m_Info.lockId)) return false;
  // Cleared only after the server confirms, so a failed release keeps the lock id for another try.
  m_Info.lockId = 0;
  m_Info.sessionId = 0;
  return true;
}
