#include "platform/core/trial_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <memory>

#include "platform/core/services.h"

namespace pm::platform {

namespace {

bool WriteAll(int fd, const std::string& data) {
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

TrialRun RunInCopy(const std::function<std::string()>& work, int timeoutSeconds) {
  TrialRun run;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return run;
  // What the parent buffered is written once, by the parent.
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) {
    close(fds[0]);
    close(fds[1]);
    return run;
  }
  if (child == 0) {
    close(fds[0]);
    // The copy shares the parent's window-system connection: a message box,
    // a cursor, help or the clipboard shown from it would talk on that
    // connection and wait for answers the parent reads. It gets headless
    // services; the parent's are kept (never released here, so none of
    // their windows is touched) until the copy ends.
    static std::shared_ptr<void> kept[4];
    kept[0] = InstallService(std::shared_ptr<MessageBoxService>());
    kept[1] = InstallService(std::shared_ptr<CursorService>());
    kept[2] = InstallService(std::shared_ptr<HelpService>());
    kept[3] = InstallService(std::shared_ptr<ClipboardService>());
    int code = 1;
    try {
      // The first byte tells an answer from a copy that ended early.
      if (WriteAll(fds[1], "A" + work())) code = 0;
    } catch (...) {
    }
    close(fds[1]);
    _exit(code);
  }
  close(fds[1]);
  std::string received;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  bool timedOut = false;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      timedOut = true;
      break;
    }
    pollfd p{fds[0], POLLIN, 0};
    const int ready = poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 1000)));
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) break;
    if (ready == 0) continue;
    char buffer[4096];
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    received.append(buffer, static_cast<std::size_t>(n));
  }
  close(fds[0]);
  if (timedOut) kill(child, SIGKILL);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (timedOut) {
    run.status = TrialRun::kTimedOut;
  } else if (WIFSIGNALED(status)) {
    run.status = TrialRun::kStopped;
    run.signal = WTERMSIG(status);
  } else if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && !received.empty() &&
             received[0] == 'A') {
    run.status = TrialRun::kAnswered;
    run.answer = received.substr(1);
  } else {
    run.status = TrialRun::kStopped;
  }
  return run;
}

}  // namespace pm::platform
