#include "repository/reposync/sync_run.h"

#include <utility>

namespace pm::reposync {
namespace {

int g_nDirection = 0;
CSYPluginRepository* g_pRepository = nullptr;

RunCalls& Calls() {
  static RunCalls calls;
  return calls;
}

}  // namespace

int SyncDirection() { return g_nDirection; }
void SetSyncDirection(int direction) { g_nDirection = direction; }
CSYPluginRepository* SyncRepository() { return g_pRepository; }
void SetSyncRepository(CSYPluginRepository* repository) { g_pRepository = repository; }

RunCalls SetRunCalls(RunCalls calls) {
  std::swap(Calls(), calls);
  return calls;
}

const RunCalls& GetRunCalls() { return Calls(); }

}  // namespace pm::reposync
