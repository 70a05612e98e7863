#pragma once
// Tests that start servers of their own: who the test process runs as,
// and a last call when the process dies of a signal or a sanitizer report
// (atexit does not run then), so such servers are stopped all the same.
#include <string>

namespace pm::test {

// True when the process runs as the superuser (servers that refuse it are
// then started as another user).
bool RunningAsRoot();

// The name of the operating-system user the process runs as ("" when the
// system has none).
std::string SystemUserName();

// Calls fn once when the process is ended by SIGTERM, SIGINT, SIGHUP,
// SIGSEGV, SIGBUS, SIGFPE or SIGABRT (then dies of the signal as before),
// or when a sanitizer ends it.
void RunOnAbnormalExit(void (*fn)());

}  // namespace pm::test
