/*
 * Keeps the one process-wide host pointer, which is never null, because a null host selects the
 * do-nothing default.
 */
#include "modelstudio/propframework/core/arrow_wrapper_calls.h"

namespace pm::propframework {

namespace {
NoArrowTools g_noTools;
WrapperApplicationHost* g_tools = &g_noTools;
}  // namespace

void SetWrapperApplicationHost(WrapperApplicationHost* host) { g_tools = host ? host : &g_noTools; }
WrapperApplicationHost& CurrentWrapperApplicationHost() { return *g_tools; }

}  // namespace pm::propframework
