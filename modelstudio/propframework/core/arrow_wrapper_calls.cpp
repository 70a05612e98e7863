#include "modelstudio/propframework/core/arrow_wrapper_calls.h"

namespace pm::propframework {

namespace {
ArrowWrapperCalls g_calls;
}  // namespace

void SetArrowWrapperCalls(const ArrowWrapperCalls& calls) { g_calls = calls; }
const ArrowWrapperCalls& CurrentArrowWrapperCalls() { return g_calls; }
void ResetArrowWrapperCalls() { g_calls = ArrowWrapperCalls{}; }

}  // namespace pm::propframework
