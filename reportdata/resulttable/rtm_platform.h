#pragma once
// The few platform services the result tables use: the "RTM" warning box and
// the simple file calls. Every call into the platform layer goes through here.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/wintypes.h"
#include "reportdata/resulttable/resulttable.h"

namespace pm::resulttable::sys {

// Shows text in a warning message box captioned "RTM".
void Warn(const char* text);

// The simple file calls; each answers -1 (HFILE_ERROR) on failure.
long ReadFile(HFILE file, void* buffer, size_t size);
long WriteFile(HFILE file, const void* buffer, size_t size);
// origin 0: from the start, 1: from the current position. Answers the new position.
long Seek(HFILE file, long offset, int origin);
void CloseFile(HFILE file);

// Opening files, for tests and tools: create (truncate) or open for reading
// and writing. -1 on failure.
RESULTTABLE_API HFILE CreateFileForTest(const char* path);
RESULTTABLE_API HFILE OpenFileForTest(const char* path);
RESULTTABLE_API void CloseFileForTest(HFILE file);

// The warnings shown so far, oldest first, and forgetting them.
RESULTTABLE_API std::vector<std::string> ShownWarningsForTest();
RESULTTABLE_API void ClearShownWarningsForTest();

}  // namespace pm::resulttable::sys
