/*
 * Keeps one shared pointer to the current host, never null because null selects the static
 * do-nothing instance.
 */
#include "modelstudio/diagramwin/core/page_window_host.h"

namespace pm::diagramwin {
namespace {
NoPageWindows g_noWindows;
PageWindowHost* g_host = &g_noWindows;
}  // namespace

void SetPageWindowHost(PageWindowHost* host) { g_host = host ? host : &g_noWindows; }
PageWindowHost& CurrentPageWindowHost() { return *g_host; }

}  // namespace pm::diagramwin
