/*
 * Holds the process-wide explorer host; null selects the do-nothing stub, so callers need no null
 * test.
 */
#include "modelstudio/shell/core/explorer_calls.h"

namespace pm::shell {
namespace {
NoExplorerCommands g_none;
ExplorerCommandHost* g_host = &g_none;
}  // namespace
void SetExplorerCommandHost(ExplorerCommandHost* host) { g_host = host ? host : &g_none; }
ExplorerCommandHost& CurrentExplorerCommandHost() { return *g_host; }
}  // namespace pm::shell
