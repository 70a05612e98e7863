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
  void OnTestStart(const ::testing::TestInfo&) override {
    std::random_device rd;
    std::filesystem::path base = std::filesystem::temp_directory_path();
    for (;;) {
      g_temp = base / ("pmtest-" + std::to_string(rd()) + std::to_string(rd()));
      std::error_code ec;
      if (std::filesystem::create_directory(g_temp, ec)) break;
    }
    std::filesystem::create_directory(g_temp / "config");
    setenv("XDG_CONFIG_HOME", (g_temp / "config").c_str(), 1);
    setenv("PM_TEST_TMPDIR", g_temp.c_str(), 1);
    // A scripted double called without a script fails the running test.
    pm::platform::SetScriptFailureReporter(
        [](const std::string& message) { ADD_FAILURE() << message; });
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    std::error_code ec;
    std::filesystem::remove_all(g_temp, ec);
  }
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
