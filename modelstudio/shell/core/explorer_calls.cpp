#include "modelstudio/shell/core/explorer_calls.h"

namespace pm::shell {
namespace {
ExplorerCalls g_explorer;
}
void SetExplorerCalls(const ExplorerCalls& calls) { g_explorer = calls; }
const ExplorerCalls& CurrentExplorerCalls() { return g_explorer; }
}  // namespace pm::shell
