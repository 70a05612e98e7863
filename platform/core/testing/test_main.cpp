#include "platform/core/testing/test_env.h"

#include "platform/core/services.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>

#ifndef PM_TEST_DATA_DIR
#define PM_TEST_DATA_DIR "."
#endif

namespace pm::test {
namespace {

std::filesystem::path g_temp;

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

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::filesystem::path DataFile(const std::string& name) {
  return std::filesystem::path(PM_TEST_DATA_DIR) / name;
}

}  // namespace pm::test

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new pm::test::FreshEnvironment);
  return RUN_ALL_TESTS();
}
