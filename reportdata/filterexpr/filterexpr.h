#pragma once
// Filter expressions: a mode line ("$$$string", "$$$number" or "$$$time"), a
// newline and the user's text ("> 100 and < 200", "abc%", "from jan to mar",
// "not null") are compiled once into a filter, which then tests single cell
// values. Compilation keeps no state between calls, so it is safe to call
// again after any error.
#include <ctime>
#include <functional>

#include "filterexpr_export.h"
#include "reportdata/resulttable/resulttable.h"

// A compiled filter (opaque).
struct KwFilter;

// Does nothing; kept for callers that initialise the library.
FILTEREXPR_API void KwFilterInit();

// Compiles `text`. Answers the filter, or null on any error. When `size` is
// above 0 the buffer is emptied first and, on failure, receives the error
// text cut to size - 1 characters.
FILTEREXPR_API KwFilter* KwFilterCreate(const char* text, char* error, int size);

// Tests one value: 1 when it passes, 0 when not (also for a null filter).
// `value` null is the null value. The value is read as the filter's mode
// expects: a text in ptr, a signed number in low, or local calendar seconds
// in low. When `size` is above 0 the buffer is emptied first and, when the
// answer is 0, receives "Divide by zero" if a modulo by zero occurred.
// A division by zero shows "Divide by zero" in a message box, once for each
// compiled filter.
FILTEREXPR_API int KwFilterApply(KwFilter* filter, const RtmValue* value, char* error, int size);

// Releases the filter with its steps and IN number lists; null is ignored.
FILTEREXPR_API void KwFilterDestroy(KwFilter* filter);

namespace pm::filterexpr {

// The clock that time intervals are computed from at compilation. Answers
// the clock it replaces; null restores the system clock.
using Clock = std::function<std::time_t()>;
FILTEREXPR_API Clock SetClock(Clock clock);

}  // namespace pm::filterexpr
