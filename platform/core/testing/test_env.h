#pragma once
// Per-test environment for every test binary: each test runs with a fresh
// temporary folder, and XDG_CONFIG_HOME, HOME and TMPDIR point into it so
// that the registry store and user files of one test never meet another's.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace pm::test {

// The current test's own temporary folder (created before the test starts,
// removed after it ends).
const std::filesystem::path& TempDir();

// Writes a file under TempDir() and answers its full path.
std::filesystem::path WriteTempFile(const std::string& name, const std::string& bytes);

// A file in a folder named with an accent, as the program names it: writes
// `wanted` into TempDir()/"accent \u00e9"/name (the folder as the system
// names it, UTF-8) and `other` into a folder whose name is the 1252 bytes of
// that text, and answers the path as the program holds it (1252 text). A
// reader that hands the program's bytes to the system as they are reads
// `other`; one that names the file as the system does reads `wanted`.
std::string WriteUnderAccentedFolder(const std::string& name, const std::string& wanted,
                                     const std::string& other);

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

// Runs body with the rights of a plain user, so that a check of a refused
// write means something under the superuser too (who writes anywhere): when
// this process does not count as a superuser, body runs here; else it runs in a forked
// child that first drops to the unprivileged user and group 65534 ("nobody",
// no other groups), and a check that fails there fails the current test.
// The child's changes stay in the child. What body uses must be reachable for
// that user (see LetOthersReach).
void AsPlainUser(const std::function<void()>& body);

// Hands a file, or a folder with all it holds, to the user AsPlainUser runs
// body as (when this process is the superuser; else it is this user's
// already), as that user's own: a model, the per-test settings folder.
void GiveToPlainUser(const std::filesystem::path& path);

// Gives every folder from folder up to the root the right of others to pass
// through it (x), where it lacks it.
void LetOthersReach(const std::filesystem::path& folder);

}  // namespace pm::test
