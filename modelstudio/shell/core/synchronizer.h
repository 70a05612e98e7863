#pragma once
// The synchronizer program beside the main program. It is found and started
// by its absolute path with an argument vector, never by a bare name through
// the search path, so no program of that name elsewhere is ever run.
#include <string>
#include <vector>

#include "platform/core/wintypes.h"

namespace pm::shell {

// The synchronizer's absolute host path for a program at programPath (its
// Windows path): the installed binary of REPOSYNC.EXE in the same folder.
std::string SynchronizerPath(const std::string& programPath);
// The synchronizer-present test of the start-up.
bool SynchronizerPresent(const std::string& programPath);
// Starts it with these arguments; ERROR_SUCCESS or the platform's error.
// The input, when given, is what the program reads on its standard input
// (a pipe that holds it); it never appears on the command line or in the
// environment.
DWORD StartSynchronizer(const std::string& programPath, const std::vector<std::string>& args,
                        const std::string* input = nullptr);

}  // namespace pm::shell
