// The repository user interface library as a resource module.
#pragma once

#include <string>

#include "platform/core/module.h"
#include "repodialogs_export.h"

namespace pm::repodialogs {

// The module handle under which the library's resources are registered;
// handlers that show the library's texts while a host's resources come
// first select it for their duration (pm::platform::ScopedResourceHandle).
REPODIALOGS_API HINSTANCE RepoDialogsModule();

// String id of the library's own string table, whole; "" when it is missing.
REPODIALOGS_API std::string RepoDialogsText(UINT id);

// The Guest profile's name from the program's string table, "Guest" when
// it has none.
REPODIALOGS_API std::string GuestProfileName();

}  // namespace pm::repodialogs
