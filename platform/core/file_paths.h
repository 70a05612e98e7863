#pragma once
// Small questions about a path: its folder part, and whether it names a
// file or folder that exists. Paths are taken as the file layer takes them
// (winpath.h): '\' and '/' both separate folders.
#include <string>
#include <string_view>

#include "platform_core_export.h"

namespace pm::platform {

// The folder part of a path: what stands before its last separator, "/" for
// a name right under the root, "" for a path without a separator.
PLATFORM_CORE_API std::string FolderOf(std::string_view path);

// The folder part with its last separator kept, ready to take a name:
// "C:\Models\" for "C:\Models\a.xv1", "" for a path without a separator.
PLATFORM_CORE_API std::string FolderWithSeparatorOf(std::string_view path);

// Whether a path names an existing file or folder, found as GetFileAttributes
// finds it (separators, case and code page as the layer maps them), but
// leaving the last error alone. An empty path names nothing.
PLATFORM_CORE_API bool PathExists(std::string_view path);

// The same for an existing file only; a folder is none.
PLATFORM_CORE_API bool FileExists(std::string_view path);

// Why a name with characters code page 1252 lacks is refused (its letters
// would become '?' and name another file): the text that follows the name,
// as written, wherever such a name is refused.
PLATFORM_CORE_API std::string UnheldNameReason();

}  // namespace pm::platform
