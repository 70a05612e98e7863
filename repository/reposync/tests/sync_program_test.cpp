// The synchronizer as a program of its own, started the way the main
// program starts it: the connection fields as its argument and the
// password on standard input through a pipe. It connects at once (its
// session shows in the repository), the password is found in no file it
// leaves.
#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/core/process.h"
#include "platform/core/testing/child_process.h"
#include "platform/core/testing/system_user.h"
#include "platform/core/testing/test_env.h"
#include "platform/core/winerror.h"
#include "repository/reposync/tests/sync_backend_fixture.h"

namespace sync_test {
namespace {

// The program this test process started: it is killed when the test
// process dies early, so it never outlives it (and exits normally or by
// TearDown otherwise).
int g_started = 0;
void KillStarted() {
  if (g_started > 0) pm::test::KillChild(g_started);
}

class SyncProgramTest : public SyncBackendTest {
 protected:
  void TearDown() override {
    Stop();
    SyncBackendTest::TearDown();
  }
  // Starts the program; false when it did not start.
  bool Start(const std::string& input) {
    static const bool registered = (pm::test::RunOnAbnormalExit(KillStarted), true);
    (void)registered;
    const bool started =
        pm::platform::SpawnProgramWithInput(PM_REPOSYNC_PATH, {Command()}, input, false, nullptr,
                                            &pid_) == ERROR_SUCCESS;
    g_started = static_cast<int>(pid_);
    return started;
  }
  bool Running() const { return pm::test::ProcessExists(static_cast<int>(pid_)); }
  void Stop() {
    if (Running()) pm::test::KillChild(static_cast<int>(pid_));
    g_started = 0;
    // The platform reaps it; wait until it is gone (at most 10 s).
    for (int i = 0; i < 1000 && Running(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    pid_ = 0;
  }
  // Polls until the condition holds, at most 60 s.
  template <class F>
  bool Within60s(F condition) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < until) {
      if (condition()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return condition();
  }
  DWORD pid_ = 0;
};

// Files under the folder that hold the text (profiles, logs, the
// repository file itself).
std::vector<std::string> FilesHolding(const std::filesystem::path& folder,
                                      const std::string& text) {
  std::vector<std::string> found;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file(ec) || it->file_size(ec) > (64u << 20)) continue;
    std::ifstream in(it->path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.find(text) != std::string::npos) found.push_back(it->path().string());
  }
  return found;
}

TEST_P(SyncProgramTest, StartedWithThePasswordOnAPipeItConnectsAtOnce) {
  // The operating-system login takes no password; one comes all the same.
  const std::string password = OsLogin() ? "secret" : Password();
  ASSERT_TRUE(Start(password + "\n"));
  EXPECT_TRUE(Within60s([&] { return SyncSessions() == 1; })) << "no session of the program";
  EXPECT_TRUE(Running()) << "the dialog stays open";
  Stop();
  for (const std::filesystem::path& folder :
       {pm::test::TempDir(), std::filesystem::path(std::getenv("XDG_CONFIG_HOME")),
        std::filesystem::path(std::getenv("HOME"))})
    EXPECT_EQ(FilesHolding(folder, password), std::vector<std::string>{}) << folder;
  EXPECT_EQ(Text("SELECT CAST(COUNT(*) AS INTEGER) FROM qnSession WHERE Login LIKE '%" + password +
                 "%' OR Token LIKE '%" + password + "%'"),
            "0");
}

INSTANTIATE_TEST_SUITE_P(Backends, SyncProgramTest,
                         ::testing::Values(Backend::kSQLite, Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

}  // namespace
}  // namespace sync_test
