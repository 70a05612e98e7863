#include "repository/repocore/lock_manager.h"

QNLockManager::~QNLockManager() { m_pRepository = nullptr; }
