// Runs every test of a GoogleTest binary in one process instead of one
// process per test, and keeps each test's own result and output:
//
//   pm_test_runner run [--results <dir>] [--test-timeout <s>] [--shards <n>] [--in-order]
//                      [--strict] <binary> [args...]
//   pm_test_runner report <dir> <test name>
//
// "run" lists the binary's tests, runs them all in one child and splits the
// child's output (stdout and stderr in one stream) at GoogleTest's
// "[ RUN ]"/"[ OK ]"/"[ FAILED ]"/"[ SKIPPED ]" lines. A test during which the
// child crashes, exits or outlives --test-timeout fails with the output it
// left; the child then starts again with the tests not yet run, so one crash
// costs no other test its result. --shards splits the tests into <n> parts
// that run side by side, a process each, part k taking every n-th test from
// the k-th on, so that a suite of long tests spreads over the parts; with --in-order the tests
// go in blocks of whole suites instead (a long suite in blocks of consecutive tests), which <n>
// workers take in turn, so that each test runs after the ones its suite puts before it, as a
// whole run in file order has them (a test that leans on another's leftovers fails there).
// --shards 1 runs the whole binary in one process. With
// --results each test's record goes to <dir>/<name>.result and the process as a whole (exit status,
// sanitizer reports outside any test) to <dir>/.process.result; without --strict "run" fails only
// when it cannot run the binary at all, with --strict it fails when any test or the process failed.
// "report" prints one record and exits 0 (passed), 1 (failed) or 77 (skipped), so that CTest lists
// every test.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kSkipExitCode = 77;

enum class Outcome { kPassed, kFailed, kSkipped };

struct Record {
  Outcome outcome = Outcome::kFailed;
  long ms = 0;
  std::string output;
};

double Now() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// File name of a test's record: '/' and '%' are escaped.
std::string RecordFile(const std::string& name) {
  std::string out;
  for (char c : name) {
    if (c == '/') {
      out += "%2F";
    } else if (c == '%') {
      out += "%25";
    } else {
      out += c;
    }
  }
  return out + ".result";
}

const char* OutcomeWord(Outcome o) {
  switch (o) {
    case Outcome::kPassed:
      return "passed";
    case Outcome::kSkipped:
      return "skipped";
    case Outcome::kFailed:
      break;
  }
  return "failed";
}

bool WriteRecord(const std::filesystem::path& file, const Record& r) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << OutcomeWord(r.outcome) << ' ' << r.ms << '\n' << r.output;
  return static_cast<bool>(out);
}

// Output of a child, run with stdout and stderr on one pipe.
struct Child {
  pid_t pid = -1;
  int fd = -1;
};

// stdout and, with merge_stderr, stderr of the child go into the pipe;
// otherwise its stderr stays this runner's.
std::optional<Child> Start(const std::vector<std::string>& args, bool merge_stderr = true) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return std::nullopt;
  }
  if (pid == 0) {
    // Its own process group, so that a hung test's helpers go with it, and
    // gone with this runner when CTest stops it.
    setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(127);
    dup2(fds[1], 1);
    if (merge_stderr) dup2(fds[1], 2);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(fds[1]);
  return Child{pid, fds[0]};
}

// "exited with status 3" / "killed by signal 6".
std::string DescribeStatus(int status) {
  if (WIFEXITED(status)) return "exited with status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) {
    return "killed by signal " + std::to_string(WTERMSIG(status)) + " (" +
           strsignal(WTERMSIG(status)) + ")";
  }
  return "ended with status " + std::to_string(status);
}

int Wait(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

// The suite of a listed test: its name up to the first '.' (with a
// parameterised suite's prefix, "Backends/Suite").
std::string SuiteOf(const std::string& test) { return test.substr(0, test.find('.')); }

// The binary's enabled tests in listing order (what a run without filter runs).
std::optional<std::vector<std::string>> ListTests(const std::string& binary,
                                                  const std::vector<std::string>& extra,
                                                  std::string* listing) {
  std::vector<std::string> args{binary};
  args.insert(args.end(), extra.begin(), extra.end());
  args.push_back("--gtest_list_tests");
  // Only stdout: sanitizers report on stderr when the listing process ends.
  std::optional<Child> child = Start(args, false);
  if (!child) return std::nullopt;
  char buf[65536];
  for (;;) {
    const ssize_t n = read(child->fd, buf, sizeof buf);
    if (n > 0) {
      listing->append(buf, static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;
    }
  }
  close(child->fd);
  const int status = Wait(child->pid);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  std::vector<std::string> tests;
  std::istringstream in(*listing);
  std::string line;
  std::string suite;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    const std::size_t hash = line.find("  #");
    std::string name = line.substr(0, hash);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    if (line[0] != ' ') {
      // "Suite." or "Prefix/Suite."; anything else is no suite.
      suite = !name.empty() && name.back() == '.' && name.find(' ') == std::string::npos
                  ? name
                  : std::string();
      continue;
    }
    if (line.compare(0, 2, "  ") != 0 || line.size() < 3 || line[2] == ' ' || suite.empty()) {
      continue;
    }
    name = name.substr(2);
    if (name.find(' ') != std::string::npos) continue;
    const std::string suite_name = suite.substr(0, suite.size() - 1);
    const std::string last_suite_part = suite_name.substr(suite_name.rfind('/') + 1);
    if (last_suite_part.rfind("DISABLED_", 0) == 0 || name.rfind("DISABLED_", 0) == 0) continue;
    tests.push_back(suite + name);
  }
  return tests;
}

// Does the line begin with GoogleTest's tag for <name>'s end, followed by
// its time or its parameter?
bool IsEndLine(const std::string& line, const char* tag, const std::string& name, long* ms) {
  const std::size_t tag_len = std::strlen(tag);
  if (line.compare(0, tag_len, tag) != 0) return false;
  if (line.compare(tag_len, name.size(), name) != 0) return false;
  const std::size_t rest = tag_len + name.size();
  if (rest != line.size() && line[rest] != ' ' && line[rest] != ',') return false;
  const std::size_t open = line.rfind(" (");
  if (open != std::string::npos && open >= rest) *ms = std::atol(line.c_str() + open + 2);
  return true;
}

constexpr const char kRun[] = "[ RUN      ] ";
constexpr const char kOk[] = "[       OK ] ";
constexpr const char kFailed[] = "[  FAILED  ] ";
constexpr const char kSkipped[] = "[  SKIPPED ] ";

bool HasSanitizerReport(const std::string& text) {
  return text.find("ERROR: AddressSanitizer") != std::string::npos ||
         text.find("ERROR: LeakSanitizer") != std::string::npos ||
         text.find("runtime error:") != std::string::npos;
}

struct RunState {
  std::map<std::string, Record> results;
  std::string process_output;  // output outside any test, of every child
  bool process_failed = false;
};

// One child over <pending> (all tests when first); answers whether it ran
// at least one test.
bool RunChild(const std::string& binary, const std::vector<std::string>& extra,
              const std::set<std::string>* pending, double test_timeout,
              const std::filesystem::path& flagfile, RunState* state) {
  std::vector<std::string> args{binary};
  args.insert(args.end(), extra.begin(), extra.end());
  if (pending) {
    // The filter can be longer than one argument may be.
    std::ofstream flags(flagfile, std::ios::trunc);
    flags << "--gtest_filter=";
    bool first = true;
    for (const std::string& t : *pending) {
      if (!first) flags << ':';
      flags << t;
      first = false;
    }
    flags << '\n';
    flags.close();
    args.push_back("--gtest_flagfile=" + flagfile.string());
  }
  std::optional<Child> child = Start(args);
  if (!child) {
    state->process_output += "cannot start " + binary + "\n";
    state->process_failed = true;
    return false;
  }
  std::string current;  // test in progress
  std::string current_out;
  double current_start = 0;
  std::string outside;
  std::string partial;
  bool ran_any = false;
  bool any_failed = false;
  bool timed_out = false;

  auto handle_line = [&](const std::string& line) {
    if (current.empty()) {
      if (line.compare(0, sizeof kRun - 1, kRun) == 0) {
        current = line.substr(sizeof kRun - 1);
        if (!current.empty() && current.back() == '\n') current.pop_back();
        current_out = line;
        current_start = Now();
        ran_any = true;
      } else {
        outside += line;
      }
      return;
    }
    current_out += line;
    std::string bare = line;
    if (!bare.empty() && bare.back() == '\n') bare.pop_back();
    long ms = 0;
    std::optional<Outcome> end;
    if (IsEndLine(bare, kOk, current, &ms)) {
      end = Outcome::kPassed;
    } else if (IsEndLine(bare, kFailed, current, &ms)) {
      end = Outcome::kFailed;
    } else if (IsEndLine(bare, kSkipped, current, &ms)) {
      end = Outcome::kSkipped;
    }
    if (!end) return;
    Record r;
    r.outcome = *end;
    r.ms = ms;
    r.output = std::move(current_out);
    // A sanitizer report that did not stop the process still fails the test.
    if (r.outcome != Outcome::kFailed && HasSanitizerReport(r.output)) r.outcome = Outcome::kFailed;
    if (r.outcome == Outcome::kFailed) any_failed = true;
    state->results[current] = std::move(r);
    current.clear();
    current_out.clear();
  };

  char buf[65536];
  for (;;) {
    int wait_ms = -1;
    if (!current.empty() && test_timeout > 0) {
      const double left = current_start + test_timeout - Now();
      wait_ms = left <= 0 ? 0 : static_cast<int>(left * 1000) + 1;
    }
    pollfd p{child->fd, POLLIN, 0};
    const int ready = poll(&p, 1, wait_ms);
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) {
      if (!current.empty() && Now() >= current_start + test_timeout) {
        kill(-child->pid, SIGKILL);
        kill(child->pid, SIGKILL);
        timed_out = true;
        break;
      }
      continue;
    }
    const ssize_t n = read(child->fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    partial.append(buf, static_cast<std::size_t>(n));
    std::size_t start = 0;
    for (;;) {
      const std::size_t nl = partial.find('\n', start);
      if (nl == std::string::npos) break;
      handle_line(partial.substr(start, nl + 1 - start));
      start = nl + 1;
    }
    partial.erase(0, start);
  }
  close(child->fd);
  if (!partial.empty()) {
    if (current.empty()) {
      outside += partial;
    } else {
      current_out += partial;
    }
  }
  const int status = Wait(child->pid);
  if (!current.empty()) {
    Record r;
    r.ms = static_cast<long>((Now() - current_start) * 1000);
    r.output = std::move(current_out);
    if (!r.output.empty() && r.output.back() != '\n') r.output += '\n';
    if (timed_out) {
      r.output += "pm_test_runner: the test ran longer than " +
                  std::to_string(static_cast<long>(test_timeout)) + " s and was stopped\n";
    } else {
      r.output +=
          "pm_test_runner: the test process " + DescribeStatus(status) + " during this test\n";
    }
    r.outcome = Outcome::kFailed;
    state->results[current] = std::move(r);
    // The next child goes on with the tests after this one.
    state->process_output += outside;
    return true;
  }
  // The child ended between tests: its status and its output outside tests
  // belong to the process as a whole. GoogleTest exits with 1 when a test
  // failed; any other ending is the process's own failure.
  const bool expected =
      WIFEXITED(status) && (WEXITSTATUS(status) == 0 || (WEXITSTATUS(status) == 1 && any_failed));
  if (!expected || HasSanitizerReport(outside)) {
    state->process_failed = true;
    outside += "pm_test_runner: the test process " + DescribeStatus(status) + "\n";
  }
  state->process_output += outside;
  return ran_any;
}

// Runs <tests> (every test of the binary when part is null, else the tests of
// *part) until each has a result, a new process after each crash.
RunState RunPart(const std::string& binary, const std::vector<std::string>& extra,
                 const std::vector<std::string>* part, const std::vector<std::string>& tests,
                 double test_timeout, const std::filesystem::path& flagfile) {
  RunState state;
  std::set<std::string> pending(tests.begin(), tests.end());
  bool first = true;
  while (!pending.empty()) {
    const bool progress = RunChild(binary, extra, first && !part ? nullptr : &pending, test_timeout,
                                   flagfile, &state);
    first = false;
    const std::size_t before = pending.size();
    for (const auto& [name, record] : state.results) pending.erase(name);
    if ((!progress || pending.size() == before) && !pending.empty()) {
      // No test ran at all: the rest cannot run either.
      for (const std::string& name : pending) {
        Record r;
        r.output = "pm_test_runner: the test process ended before running this test:\n" +
                   state.process_output;
        state.results[name] = std::move(r);
      }
      state.process_failed = true;
      pending.clear();
    }
  }
  std::error_code ec;
  std::filesystem::remove(flagfile, ec);
  return state;
}

int Run(int argc, char** argv) {
  std::optional<std::filesystem::path> results_dir;
  double test_timeout = 0;
  bool strict = false;
  bool in_order = false;
  int shards = 1;
  int i = 2;
  for (; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--results" && i + 1 < argc) {
      results_dir = argv[++i];
    } else if (a == "--test-timeout" && i + 1 < argc) {
      test_timeout = std::atof(argv[++i]);
    } else if (a == "--shards" && i + 1 < argc) {
      shards = std::max(1, std::atoi(argv[++i]));
    } else if (a == "--strict") {
      strict = true;
    } else if (a == "--in-order") {
      in_order = true;
    } else {
      break;
    }
  }
  if (i >= argc) {
    std::cerr << "pm_test_runner run: no test binary given\n";
    return 2;
  }
  const std::string binary = argv[i++];
  const std::vector<std::string> extra(argv + i, argv + argc);

  std::filesystem::path work;
  std::error_code ec;
  if (results_dir) {
    std::filesystem::remove_all(*results_dir, ec);
    std::filesystem::create_directories(*results_dir, ec);
    if (ec) {
      std::cerr << "pm_test_runner: cannot create " << results_dir->string() << "\n";
      return 2;
    }
    work = *results_dir;
  } else {
    char tmpl[] = "/tmp/pm_test_runner-XXXXXX";
    if (!mkdtemp(tmpl)) {
      std::cerr << "pm_test_runner: cannot create a temporary folder\n";
      return 2;
    }
    work = tmpl;
  }

  std::string listing;
  const std::optional<std::vector<std::string>> tests = ListTests(binary, extra, &listing);
  if (!tests) {
    std::cerr << "pm_test_runner: cannot list the tests of " << binary << "\n" << listing;
    if (!results_dir) std::filesystem::remove_all(work, ec);
    return 2;
  }

  // Large binaries run in parts side by side, each part in its own process
  // (and again after a crash). Shuffled, the tests are dealt out in turn: a
  // binary's long tests stand together in its list (one suite over every
  // backend), and parts of consecutive tests would leave one part with all of
  // them. In order, the list is cut into blocks of whole suites, about three
  // per worker, and each of <shards> workers takes the next block not yet
  // run, so that a block of long tests holds up one worker, not the run.
  std::vector<std::vector<std::string>> parts;
  std::size_t workers = 0;
  if (shards > 1 && tests->size() >= 2 * static_cast<std::size_t>(shards)) {
    workers = static_cast<std::size_t>(shards);
    if (in_order) {
      // A block ends where a suite ends, so that every test runs after all
      // the tests of its suite (its file) put before it; a suite longer than
      // a block's share is cut into blocks of that share, so that one long
      // suite does not hold up the whole run in one worker.
      const std::size_t n = std::min<std::size_t>(3 * workers, tests->size() / 2);
      const std::size_t least = (tests->size() + n - 1) / n;
      parts.emplace_back();
      std::size_t run = 0;  // tests of the block's last suite so far
      for (const std::string& test : *tests) {
        const std::vector<std::string>& block = parts.back();
        const bool suite_ends = !block.empty() && SuiteOf(test) != SuiteOf(block.back());
        if ((block.size() >= least && suite_ends) || (!suite_ends && run >= least)) {
          parts.emplace_back();
          run = 0;
        }
        if (suite_ends) run = 0;
        parts.back().push_back(test);
        ++run;
      }
    } else {
      parts.resize(workers);
      for (std::size_t i = 0; i < tests->size(); ++i) parts[i % workers].push_back((*tests)[i]);
    }
  }
  RunState state;
  if (parts.empty()) {
    state = RunPart(binary, extra, nullptr, *tests, test_timeout, work / ".filter");
  } else {
    std::vector<RunState> states(parts.size());
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> threads;
    for (std::size_t w = 0; w < workers; ++w) {
      threads.emplace_back([&, w] {
        for (std::size_t k = next++; k < parts.size(); k = next++)
          states[k] = RunPart(binary, extra, &parts[k], parts[k], test_timeout,
                              work / (".filter." + std::to_string(w)));
      });
    }
    for (std::thread& t : threads) t.join();
    for (RunState& part : states) {
      for (auto& [name, record] : part.results) state.results[name] = std::move(record);
      state.process_output += part.process_output;
      state.process_failed = state.process_failed || part.process_failed;
    }
  }

  int passed = 0;
  int failed = 0;
  int skipped = 0;
  for (const std::string& name : *tests) {
    const Record& r = state.results[name];
    if (r.outcome == Outcome::kPassed) ++passed;
    if (r.outcome == Outcome::kSkipped) ++skipped;
    if (r.outcome == Outcome::kFailed) {
      ++failed;
      // The whole run's report shows what each failed test printed.
      if (strict || !results_dir) std::cout << r.output;
    }
  }
  if (strict || state.process_failed) std::cout << state.process_output;
  std::cout << "pm_test_runner: " << tests->size() << " tests of " << binary << ": " << passed
            << " passed, " << failed << " failed, " << skipped << " skipped"
            << (state.process_failed ? "; the test process itself failed" : "") << "\n";
  for (const std::string& name : *tests) {
    if (state.results[name].outcome == Outcome::kFailed) std::cout << "  failed: " << name << "\n";
  }

  if (results_dir) {
    bool ok = true;
    std::ofstream times(*results_dir / ".timings.tsv", std::ios::trunc);
    for (const std::string& name : *tests) {
      const Record& r = state.results[name];
      ok = WriteRecord(*results_dir / RecordFile(name), r) && ok;
      times << r.ms << '\t' << name << '\n';
    }
    Record process;
    process.outcome = state.process_failed ? Outcome::kFailed : Outcome::kPassed;
    process.output = state.process_output;
    ok = WriteRecord(*results_dir / ".process.result", process) && ok;
    if (!ok) {
      std::cerr << "pm_test_runner: cannot write the results to " << results_dir->string() << "\n";
      return 2;
    }
  } else {
    std::filesystem::remove_all(work, ec);
  }
  if (strict && (failed > 0 || state.process_failed)) return 1;
  return 0;
}

int Report(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: pm_test_runner report <results dir> <test name>\n";
    return 2;
  }
  const std::string name = argv[3];
  const std::filesystem::path file =
      std::filesystem::path(argv[2]) / (name == ".process" ? ".process.result" : RecordFile(name));
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::cout << "pm_test_runner: no result for " << name << " in " << argv[2]
              << " (the run of its binary did not reach it)\n";
    return 1;
  }
  std::string word;
  long ms = 0;
  in >> word >> ms;
  in.get();
  std::cout << in.rdbuf();
  std::cout.flush();
  if (word == "passed") return 0;
  if (word == "skipped") return kSkipExitCode;
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  signal(SIGPIPE, SIG_IGN);
  if (argc >= 2 && std::strcmp(argv[1], "run") == 0) return Run(argc, argv);
  if (argc >= 2 && std::strcmp(argv[1], "report") == 0) return Report(argc, argv);
  std::cerr << "usage: pm_test_runner run [--results <dir>] [--test-timeout <s>] [--shards <n>] "
               "[--in-order] [--strict] "
               "<binary> [args...]\n"
               "       pm_test_runner report <results dir> <test name>\n";
  return 2;
}
