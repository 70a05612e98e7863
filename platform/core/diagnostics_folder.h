#pragma once
// The private folder of diagnostic files (the SQL log and its kin): the
// user's state folder ($XDG_STATE_HOME, else ~/.local/state) /modelstudio,
// made owner-only (0700); files in it are created owner-only (0600), never
// through a link. Diagnostics name what a program sends to its servers, so
// no other user may read them, and no fixed name in a shared place is used.
#include <cstddef>
#include <cstdio>
#include <string>

#include "platform_core_export.h"

namespace pm::platform {

// The folder, ending in '/'; made when missing. Empty when it cannot be
// made or is a link or not this user's own.
PLATFORM_CORE_API std::string DiagnosticsFolder();

// Appends the bytes to the named file of the folder (created 0600); false
// only when the folder or the file cannot be opened (a failing write is
// not reported: diagnostics never stop the program).
PLATFORM_CORE_API bool AppendDiagnosticsFile(const std::string& name, const char* data,
                                             std::size_t size);

// Opens a named file of the folder as a stream, owner-only and never
// through a link: "w"/"wb" empties it, "a"/"ab" appends. Null when the name
// holds a '/', or the folder or the file cannot be opened.
PLATFORM_CORE_API FILE* OpenDiagnosticsStream(const std::string& name, const char* mode);

// Cuts the file at the path to the length (it must exist); false when it
// cannot be cut.
PLATFORM_CORE_API bool TruncateFile(const std::string& path, long length);

}  // namespace pm::platform
