/*
 * Copies the installed call table into one shared instance, so each installation replaces every
 * entry.
 */
#include "modelstudio/diagramwin/core/page_window_calls.h"

namespace pm::diagramwin {
namespace {
PageWindowCalls g_calls;
}  // namespace

void SetPageWindowCalls(const PageWindowCalls& calls) { g_calls = calls; }
const PageWindowCalls& CurrentPageWindowCalls() { return g_calls; }

}  // namespace pm::diagramwin
