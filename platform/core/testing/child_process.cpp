#include "platform/core/testing/child_process.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pm::test {

int ForkChild(int (*fn)(void* data), void* data) {
  pid_t pid = fork();
  if (pid == 0) _exit(fn(data));
  return pid;
}

int WaitChild(int pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

void KillChild(int pid) {
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

}  // namespace pm::test
