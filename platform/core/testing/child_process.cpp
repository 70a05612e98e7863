/*
 * Starts children by fork or posix_spawn and answers their ids, which the caller must later pass
 * once to WaitChild or KillChild; both reap the child.
 */
#include "platform/core/testing/child_process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace pm::test {

int ForkChild(int (*fn)(void* data), void* data) {
  pid_t pid = fork();
  // _exit leaves stdio buffers copied from the parent unflushed, so their text is not written
  // twice.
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

// Signal 0 only probes, and an unreaped zombie still counts. Zero and negative ids would address
// process groups.
bool ProcessExists(int pid) { return pid > 0 && kill(pid, 0) == 0; }

int SpawnWithPipes(const std::string& program, const std::vector<std::string>& args,
                   std::FILE** input, std::FILE** output) {
  *input = nullptr;
  *output = nullptr;
  int toChild[2], fromChild[2];
  if (pipe(toChild) != 0) return -1;
  if (pipe(fromChild) != 0) {
    close(toChild[0]);
    close(toChild[1]);
    return -1;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
  posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
  // A child still holding toChild[1] would never see its input end.
  posix_spawn_file_actions_addclose(&actions, toChild[1]);
  posix_spawn_file_actions_addclose(&actions, fromChild[0]);
  std::vector<std::string> copies;
  copies.push_back(program);
  copies.insert(copies.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // argv points into copies, which must not grow from here on.
  for (auto& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  close(toChild[0]);
  // Left open here, it would keep the output from reaching end of file.
  close(fromChild[1]);
  if (pid < 0) {
    close(toChild[1]);
    close(fromChild[0]);
    return -1;
  }
  *input = fdopen(toChild[1], "w");
  *output = fdopen(fromChild[0], "r");
  return pid;
}

}  // namespace pm::test
