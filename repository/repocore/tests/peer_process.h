#pragma once
// repo_peer, the other process of the multi-process repository tests, on
// two pipes: commands go to its standard input, one reply line each comes
// back from its standard output. The test that uses it defines
// PM_REPO_PEER_PATH (the program's path) for its source.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/testing/child_process.h"

namespace repocore_test {

class PeerProcess {
 public:
  explicit PeerProcess(const std::vector<std::string>& args) {
    pid_ = pm::test::SpawnWithPipes(PM_REPO_PEER_PATH, args, &in_, &out_);
  }
  ~PeerProcess() {
    if (in_ != nullptr) std::fclose(in_);
    if (out_ != nullptr) std::fclose(out_);
    if (pid_ > 0) pm::test::KillChild(pid_);
  }
  PeerProcess(const PeerProcess&) = delete;
  PeerProcess& operator=(const PeerProcess&) = delete;

  bool Started() const { return pid_ > 0 && in_ != nullptr && out_ != nullptr; }
  // Sends a command and answers the peer's reply line ("" when it is gone).
  std::string Ask(const std::string& command) {
    Send(command);
    return Reply();
  }
  void Send(const std::string& command) {
    std::fprintf(in_, "%s\n", command.c_str());
    std::fflush(in_);
  }
  std::string Reply() {
    char line[256] = {};
    if (std::fgets(line, sizeof line, out_) == nullptr) return {};
    std::string s = line;
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
  }
  // The number after the reply's word.
  long Value(const std::string& command) {
    const std::string reply = Ask(command);
    const std::size_t blank = reply.find(' ');
    return blank == std::string::npos ? -1 : std::atol(reply.c_str() + blank + 1);
  }
  void Kill() {
    pm::test::KillChild(pid_);
    pid_ = 0;
  }

 private:
  int pid_ = 0;
  FILE* in_ = nullptr;
  FILE* out_ = nullptr;
};

}  // namespace repocore_test
