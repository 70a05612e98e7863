#pragma once
// Object locks of a repository session. The lock itself lives in the
// repository database: "qn_Object_Lock" grants or refuses one,
// "qn_Object_Unlock" releases one and the named query "Object Get All
// Locks" lists every lock held on an object. QNLockManager, which each
// repository owns, is the client side of that protocol; QNLock is a lock
// held by a piece of client code for as long as the QNLock lives.
#include <functional>
#include <vector>

#include "platform/core/wintypes.h"
#include "repoobjects_export.h"
#include "reportdata/resulttable/resulttable.h"

class CQNRepository;
using TVRRC = int;

enum LockType_e : int { kLockNone = 0, kLockE = 1, kLockS = 2, kLockU = 3, kLockX = 4 };
enum IsolationLevel_e : int { kIsolationNone = 0, kIsolationL = 1, kIsolationC = 2 };

// One lock the server granted; lock id 0 does not count as a lock.
struct QNLockInfo {
  DWORD objectId = 0;
  DWORD lockId = 0;
  DWORD sessionId = 0;
  LockType_e lockType = kLockNone;
  IsolationLevel_e isolationLevel = kIsolationNone;
};

namespace pm::repocore {
// After a refused lock or save: when the session is recorded ended (another
// connection ended it), tells the user why nothing more is locked or saved
// under it and answers true; otherwise says nothing.
REPOOBJECTS_API bool ReportIfSessionEnded(DWORD sessionId);
// Runs a call made under the session (a lock, the start of a save). When
// it fails, one message says why: that another connection ended the
// session, else the procedure's own refusal when it gave one.
REPOOBJECTS_API TVRRC CallUnderSession(DWORD sessionId, const std::function<TVRRC()>& call);
// Whether the last call made under a session was refused because its
// session was ended (and the user told so): a caller then adds no message
// of its own about the refusal.
REPOOBJECTS_API bool LastCallFoundSessionEnded();
}  // namespace pm::repocore

class REPOOBJECTS_API QNLockManager {
 public:
  explicit QNLockManager(const CQNRepository* repository) : m_pRepository(repository) {}
  QNLockManager(const QNLockManager&) = default;
  QNLockManager& operator=(const QNLockManager&) = default;
  ~QNLockManager();

  // Asks the server for the lock in the repository's session; all zero
  // when it is refused or the arguments are out of range (then no call).
  QNLockInfo Lock(DWORD objectId, LockType_e type, IsolationLevel_e level);
  // True when the lock is released, or for lock id 0 (no call).
  bool Unlock(DWORD lockId);
  // Releases every lock of this session on the object; false at the first
  // release that fails.
  bool UnlockObject(DWORD objectId);
  // The locks every session holds on the object (valid until the next
  // call); empty when the listing fails.
  const std::vector<QNLockInfo>& GetLocks(DWORD objectId);

  const CQNRepository* GetRepository() const { return m_pRepository; }
  const QNLockInfo& GetLastLock() const { return m_LastLock; }
  // Whether the last Lock's call failed (the server refused it: the layer
  // has said why), rather than finding another session's lock in the way.
  bool LastLockFailed() const { return m_bLastLockFailed; }

  // The rows of an "Object Get All Locks" table as locks, in table order
  // (a missing column reads as 0 or an empty code).
  static std::vector<QNLockInfo> ReadLockRows(HRTM table);

 private:
  static char ConvertLockTypeToChar(LockType_e type);
  static LockType_e ConvertCharToLockType(char code);
  static char ConvertIsolationLevelToChar(IsolationLevel_e level);
  static IsolationLevel_e ConvertCharToIsolationLevel(char code);

  const CQNRepository* m_pRepository = nullptr;
  std::vector<QNLockInfo> m_Locks;
  QNLockInfo m_LastLock;
  bool m_bLastLockFailed = false;
};

// A lock held while the object lives; the destructor releases it.
class REPOOBJECTS_API QNLock {
 public:
  QNLock() = default;
  QNLock(DWORD objectId, LockType_e type, IsolationLevel_e level);
  QNLock(const QNLock&) = delete;
  QNLock& operator=(const QNLock&) = delete;
  virtual ~QNLock();

  // Releases what this lock holds, then asks the current repository's lock
  // manager for the new lock (nothing is asked when the release fails);
  // true when the lock is held afterwards.
  bool Lock(DWORD objectId, LockType_e type, IsolationLevel_e level);
  bool IsLocked() const { return m_Info.lockId != 0; }
  LockType_e GetLockType() const { return m_Info.lockType; }
  IsolationLevel_e GetIsolationLevel() const { return m_Info.isolationLevel; }
  DWORD GetLockId() const { return m_Info.lockId; }
  DWORD GetObjectId() const { return m_Info.objectId; }
  DWORD GetSessionId() const { return m_Info.sessionId; }

 protected:
  // True when nothing is held or the release worked (lock id and session id
  // then cleared); false keeps the lock.
  bool Unlock();

 private:
  QNLockInfo m_Info;
};
