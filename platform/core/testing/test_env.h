#pragma once
// Per-test environment for every test binary: each test runs with a fresh
// temporary folder, and XDG_CONFIG_HOME, HOME and TMPDIR point into it so
// that the registry store and user files of one test never meet another's.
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

// A file of the test's data folder (PM_TEST_DATA_DIR of the test binary).
std::filesystem::path DataFile(const std::string& name);

}  // namespace pm::test
