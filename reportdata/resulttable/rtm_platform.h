#pragma once
// The few platform services the result tables use: the "RTM" warning box,
// the simple file calls and raw-data resources. Every call into the
// platform layer goes through here.
#include <cstddef>
#include <span>

#include "platform/core/lfile.h"
#include "platform/core/wintypes.h"

namespace pm::resulttable::sys {

// Shows text in a warning message box captioned "RTM".
void Warn(const char* text);

// The simple file calls; each answers -1 on failure.
long ReadFile(HFILE file, void* buffer, size_t size);
long WriteFile(HFILE file, const void* buffer, size_t size);
// origin 0: from the start, 1: from the current position. Answers the new position.
long Seek(HFILE file, long offset, int origin);
void CloseFile(HFILE file);

// Finds a raw-data resource of a module and its bytes; false when it is missing.
bool RawResource(HMODULE module, const char* name, std::span<const BYTE>& bytes);

}  // namespace pm::resulttable::sys
