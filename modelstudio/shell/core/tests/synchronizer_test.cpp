// The synchronizer is found beside the program and started by its absolute
// path, never through the search path.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "modelstudio/shell/core/synchronizer.h"
#include "platform/core/testing/test_env.h"
#include "platform/core/winerror.h"
#include "platform/core/winpath.h"

namespace {

void WriteScript(const std::string& path, const std::string& body) {
  std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

TEST(Synchronizer, RunsTheOneBesideTheProgramNotOneOnThePath) {
  const std::string root = pm::test::TempDir().string();
  const std::string bin = root + "/bin", decoy = root + "/decoy";
  std::filesystem::create_directories(bin);
  std::filesystem::create_directories(decoy);
  const std::string program = pm::platform::FromHostPath(bin + "/modelstudio");
  EXPECT_FALSE(pm::shell::SynchronizerPresent(program));
  EXPECT_EQ(pm::shell::StartSynchronizer(program, {}), ERROR_FILE_NOT_FOUND)
      << "no synchronizer beside the program: nothing from PATH is started";

  // A program of the same name on the search path must never run.
  WriteScript(decoy + "/reposync", "touch '" + root + "/decoy-ran'");
  setenv("PATH", (decoy + ":" + std::getenv("PATH")).c_str(), 1);
  EXPECT_EQ(pm::shell::StartSynchronizer(program, {}), ERROR_FILE_NOT_FOUND);

  WriteScript(bin + "/reposync", "echo \"$1\" > '" + root + "/real-ran'");
  EXPECT_TRUE(pm::shell::SynchronizerPresent(program));
  EXPECT_EQ(pm::shell::SynchronizerPath(program), bin + "/reposync");
  ASSERT_EQ(pm::shell::StartSynchronizer(program, {"a b; touch x"}), ERROR_SUCCESS);
  // The shell makes the file before echo writes to it: wait for the line.
  const std::string ran = root + "/real-ran";
  std::error_code ec;
  for (int i = 0;
       i < 250 && !(std::filesystem::exists(ran) && std::filesystem::file_size(ran, ec) > 0); ++i)
    usleep(20000);
  std::string line;
  std::getline(std::ifstream(root + "/real-ran"), line);
  EXPECT_EQ(line, "a b; touch x") << "the argument arrives as one argument, no shell";
  EXPECT_FALSE(std::filesystem::exists(root + "/decoy-ran"));
}

}  // namespace
