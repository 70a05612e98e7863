#pragma once
// The lock manager of a repository session: the repository it works for,
// the locks of its last listing and the answer of its last lock request.
// Each repository owns one from its construction on. The lock requests and
// listings on the server are built with the repository's sessions.
#include <vector>

#include "platform/core/wintypes.h"
#include "repoobjects_export.h"

class CQNRepository;

enum LockType_e : int { kLockNone = 0, kLockE = 1, kLockS = 2, kLockU = 3, kLockX = 4 };
enum IsolationLevel_e : int { kIsolationNone = 0, kIsolationL = 1, kIsolationC = 2 };

// One lock the server granted; lock id 0 is no lock.
struct QNLockInfo {
  DWORD objectId = 0;
  DWORD lockId = 0;
  DWORD sessionId = 0;
  LockType_e lockType = kLockNone;
  IsolationLevel_e isolationLevel = kIsolationNone;
};

class REPOOBJECTS_API QNLockManager {
 public:
  explicit QNLockManager(const CQNRepository* repository) : m_pRepository(repository) {}
  QNLockManager(const QNLockManager&) = default;
  QNLockManager& operator=(const QNLockManager&) = default;
  ~QNLockManager();

  const CQNRepository* GetRepository() const { return m_pRepository; }

 private:
  const CQNRepository* m_pRepository = nullptr;
  std::vector<QNLockInfo> m_Locks;
  QNLockInfo m_LastLock;
};
