#include "platform/core/testing/test_env.h"

#include "platform/core/services.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>
#include <utility>
#include <vector>

namespace pm::test {

// The binary's data folder, from a source its build generates.
extern const char* const kTestDataDir;
namespace {

std::filesystem::path g_temp;

// The test folders this binary made. Qt keeps the settings path of the
// first test that wrote its own settings and writes there again in later
// tests, after that test's folder went: every folder made goes again when
// the binary ends (Qt's statics, made later, are gone by then).
void RemoveMadeFolders();
std::vector<std::filesystem::path>& Made() {
  static auto* roots = [] {
    auto* made = new std::vector<std::filesystem::path>;
    std::atexit(RemoveMadeFolders);
    return made;
  }();
  return *roots;
}
void RemoveMadeFolders() {
  std::error_code ignored;
  for (const std::filesystem::path& root : Made()) std::filesystem::remove_all(root, ignored);
}

class FreshEnvironment : public ::testing::EmptyTestEventListener {
 public:
  // Each test gets <root>/work (TempDir(), with config/ inside it for
  // XDG_CONFIG_HOME) and, beside it, <root>/home and <root>/tmp for HOME and
  // TMPDIR, so nothing a test does reaches the real home or the shared
  // temporary folder.
  void OnTestStart(const ::testing::TestInfo&) override {
    // The machine's temporary folder, taken once: TMPDIR moves per test.
    static const std::filesystem::path base = std::filesystem::temp_directory_path();
    std::error_code ec;
    cwd_ = std::filesystem::current_path(ec);
    std::random_device rd;
    for (;;) {
      root_ = base / ("pmtest-" + std::to_string(rd()) + std::to_string(rd()));
      if (std::filesystem::create_directory(root_, ec)) break;
    }
    Made().push_back(root_);
    g_temp = root_ / "work";
    std::filesystem::create_directories(g_temp / "config");
    std::filesystem::create_directory(root_ / "home");
    std::filesystem::create_directory(root_ / "tmp");
    setenv("XDG_CONFIG_HOME", (g_temp / "config").c_str(), 1);
    setenv("HOME", (root_ / "home").c_str(), 1);
    setenv("TMPDIR", (root_ / "tmp").c_str(), 1);
    setenv("PM_TEST_TMPDIR", g_temp.c_str(), 1);
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    std::error_code ec;
    // A test that changed folder must not leave the next one in a removed one.
    if (!cwd_.empty()) std::filesystem::current_path(cwd_, ec);
    std::filesystem::remove_all(root_, ec);
  }

 private:
  std::filesystem::path root_;
  std::filesystem::path cwd_;
};

}  // namespace

const std::filesystem::path& TempDir() { return g_temp; }

std::filesystem::path WriteTempFile(const std::string& name, const std::string& bytes) {
  std::filesystem::path p = g_temp / name;
  std::filesystem::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return p;
}

std::string WriteUnderAccentedFolder(const std::string& name, const std::string& wanted,
                                     const std::string& other) {
  const std::filesystem::path utf8 = g_temp / "accent \xc3\xa9";
  const std::filesystem::path bytes = g_temp / "accent \xe9";
  for (const auto& [folder, text] : {std::pair{utf8, &wanted}, std::pair{bytes, &other}}) {
    std::filesystem::create_directories(folder);
    std::ofstream(folder / name, std::ios::binary) << *text;
  }
  return (g_temp / "accent ").string() + "\xe9/" + name;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::filesystem::path DataFile(const std::string& name) {
  return std::filesystem::path(kTestDataDir) / name;
}

int RunTestInChild(const std::string& filter, std::uint64_t file_size_limit, std::string* output) {
  char self[4096];
  const ssize_t len = readlink("/proc/self/exe", self, sizeof self - 1);
  if (len <= 0) return -1;
  self[len] = 0;
  std::string filter_arg = "--gtest_filter=" + filter;
  std::string disabled_arg = "--gtest_also_run_disabled_tests";
  char* argv[] = {self, filter_arg.data(), disabled_arg.data(), nullptr};
  int fds[2];
  if (pipe(fds) != 0) return -1;
  const pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return -1;
  }
  if (pid == 0) {
    // Only calls that are safe between fork and exec.
    dup2(fds[1], 1);
    dup2(fds[1], 2);
    close(fds[0]);
    close(fds[1]);
    if (file_size_limit) {
      signal(SIGXFSZ, SIG_IGN);
      const rlimit lim = {static_cast<rlim_t>(file_size_limit),
                          static_cast<rlim_t>(file_size_limit)};
      if (setrlimit(RLIMIT_FSIZE, &lim) != 0) _exit(126);
    }
    execv(self, argv);
    _exit(127);
  }
  close(fds[1]);
  std::string got;
  char buf[4096];
  for (;;) {
    const ssize_t n = read(fds[0], buf, sizeof buf);
    if (n > 0) {
      got.append(buf, static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;
    }
  }
  close(fds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (output) *output = got;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

void LetOthersReach(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  for (fs::path p = fs::absolute(folder, ec); !p.empty(); p = p.parent_path()) {
    const fs::perms now = fs::status(p, ec).permissions();
    if (!ec && (now & fs::perms::others_exec) == fs::perms::none)
      fs::permissions(p, fs::perms::others_exec, fs::perm_options::add, ec);
    if (p == p.root_path()) break;
  }
}

namespace {
constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;
}  // namespace

void GiveToPlainUser(const std::filesystem::path& path) {
  if (geteuid() != 0) return;
  EXPECT_EQ(lchown(path.c_str(), kNobody, kNogroup), 0) << path;
  std::error_code ec;
  if (!std::filesystem::is_directory(std::filesystem::symlink_status(path, ec))) return;
  for (const auto& e : std::filesystem::recursive_directory_iterator(path, ec))
    EXPECT_EQ(lchown(e.path().c_str(), kNobody, kNogroup), 0) << e.path();
}

void AsPlainUser(const std::function<void()>& body) {
  if (geteuid() != 0) {
    body();
    return;
  }
  std::fflush(nullptr);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0) << "fork: " << std::strerror(errno);
  if (pid == 0) {
    if (setgroups(0, nullptr) != 0 || setresgid(kNogroup, kNogroup, kNogroup) != 0 ||
        setresuid(kNobody, kNobody, kNobody) != 0 || geteuid() == 0) {
      std::fprintf(stderr, "could not drop to user %u: %s\n", kNobody, std::strerror(errno));
      std::fflush(nullptr);
      _exit(2);
    }
    const ::testing::TestResult* result =
        ::testing::UnitTest::GetInstance()->current_test_info()->result();
    const int before = result->total_part_count();
    int code = 0;
    try {
      body();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "exception in the plain user's child: %s\n", e.what());
      code = 3;
    }
    for (int i = before; i < result->total_part_count(); ++i)
      if (code == 0 && result->GetTestPartResult(i).failed()) code = 1;
    std::fflush(nullptr);
    _exit(code);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "the checks run as user 65534 failed (their report is above): status " << status;
}

}  // namespace pm::test

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new pm::test::FreshEnvironment);
  return RUN_ALL_TESTS();
}

// The leak checker of this toolchain sometimes reads a stale entry of the
// dynamic thread-local storage it tracks through __tls_get_addr and crashes
// at exit ("Tracer caught signal 11") in binaries that load and unload
// database drivers; that tracking is left out (static TLS, stacks, globals
// and the heap are still scanned).
extern "C" __attribute__((visibility("default"))) const char* __asan_default_options() {
  return "intercept_tls_get_addr=0";
}
