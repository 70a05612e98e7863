/*
 * Answers who the process runs as, and routes fatal signals and sanitizer deaths to one stored
 * callback through RunLast.
 */
#include "platform/core/testing/system_user.h"

#include <pwd.h>
#include <signal.h>
#include <unistd.h>

#include <initializer_list>
#include <string>

extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

namespace pm::test {
namespace {

void (*g_last)() = nullptr;

void RunLast() {
  void (*fn)() = g_last;
  // Cleared first, so a signal raised inside fn does not run it again.
  g_last = nullptr;
  if (fn) fn();
}

void OnSignal(int sig) {
  RunLast();
  signal(sig, SIG_DFL);
  // Blocked until the handler returns, the signal then ends the process by its default action.
  raise(sig);
}

}  // namespace

bool RunningAsRoot() { return geteuid() == 0; }

std::string SystemUserName() {
  const passwd* entry = getpwuid(geteuid());
  return entry != nullptr && entry->pw_name != nullptr ? entry->pw_name : "";
}

void RunOnAbnormalExit(void (*fn)()) {
  g_last = fn;
  struct sigaction sa {};
  sa.sa_handler = &OnSignal;
  sigemptyset(&sa.sa_mask);
  for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGSEGV, SIGBUS, SIGFPE, SIGABRT}) {
    sigaction(sig, &sa, nullptr);
  }
  // The weak symbol is null without a sanitizer runtime.
  if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(&RunLast);
}

}  // namespace pm::test
