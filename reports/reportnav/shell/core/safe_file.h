#pragma once
// Writing a data file so that a failure leaves the old one whole: the
// content goes to a new file beside it, which is synced and then renamed
// over the old one.
#include <functional>
#include <string>

#include "platform/core/lfile.h"
#include "platform/core/wintypes.h"

namespace pm::reportnav {

enum class SafeWriteResult { kWritten, kCannotCreate, kWriteFailed };

// The writer fills the open file and answers whether it succeeded.
SafeWriteResult WriteFileSafely(const std::string& path,
                                const std::function<bool(HFILE file)>& writer);

}  // namespace pm::reportnav
