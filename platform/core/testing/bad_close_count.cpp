/*
 * Counts atomically, as threads may close concurrently, and forwards by raw system call, since
 * calling close() would recurse.
 */
#include "platform/core/testing/bad_close_count.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>

namespace {
std::atomic<int> g_badCloses{0};
}  // namespace

extern "C" int close(int fd) {
  if (fd == -1) ++g_badCloses;
  return static_cast<int>(::syscall(SYS_close, fd));
}

namespace pm::test {
int BadCloseCount() { return g_badCloses; }
}  // namespace pm::test
