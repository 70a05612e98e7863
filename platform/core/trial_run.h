#pragma once
// Trying work on a copy of the whole process: the work runs in a child made
// with fork, changes only the child's memory and hands back a text; the
// calling process is left exactly as it was whatever the work did, crash
// or hang included. Callers use it to find out whether a change of their
// own data would succeed before they make it.
//
// The child runs only the work, on the calling thread (no other thread is
// copied), with headless message box, cursor, help and clipboard services,
// then ends without running exit handlers or flushing buffers it inherited.
// The work must not talk to peers the parent shares (windows, databases):
// what it writes there, the parent would see.
#include <functional>
#include <string>

#include "platform_core_export.h"

namespace pm::platform {

struct TrialRun {
  enum Status {
    kAnswered,  // the work ended and `answer` holds what it returned
    kNoCopy,    // the process could not be copied (no pipe, no fork)
    kStopped,   // the copy ended at a signal (`signal`) or without an answer
    kTimedOut,  // the copy did not end in time and was killed
  };
  Status status = kNoCopy;
  std::string answer;
  int signal = 0;
};

// Runs `work` in a copy of the process and waits for it, at most
// `timeoutSeconds`. An exception out of the work ends the copy without an
// answer (kStopped).
PLATFORM_CORE_API TrialRun RunInCopy(const std::function<std::string()>& work, int timeoutSeconds);

}  // namespace pm::platform
