#pragma once
// Per-test environment for every test binary: each test runs with a fresh
// temporary folder, and XDG_CONFIG_HOME, HOME and TMPDIR point into it so
// that the registry store and user files of one test never meet another's.
#include <cstdint>
#include <filesystem>
#include <string>

namespace pm::test {

// The current test's own temporary folder (created before the test starts,
// removed after it ends).
const std::filesystem::path& TempDir();

// Writes a file under TempDir() and answers its full path.
std::filesystem::path WriteTempFile(const std::string& name, const std::string& bytes);

// Reads a whole file; an unreadable file answers an empty string.
std::string ReadFile(const std::filesystem::path& path);

// A file of the test's data folder (the tests/data folder of the test binary's library).
std::filesystem::path DataFile(const std::string& name);

// Runs one test of this binary (a gtest filter, disabled tests included) in a
// child process whose files may not grow beyond file_size_limit bytes (0: no
// limit); the limit's signal is ignored there, so that writes beyond it fail.
// The child's output goes through a pipe into *output, never into a file the
// limit would cut. Answers the child's exit status, 128 + signal number when a
// signal ended it, -1 when it could not start.
int RunTestInChild(const std::string& filter, std::uint64_t file_size_limit, std::string* output);

}  // namespace pm::test
