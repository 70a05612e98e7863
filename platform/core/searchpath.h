#pragma once
// SearchPath: finds a file along the search path for files.
//
// With a null path the folders are, in this order: the current folder, the
// program's folder, then each folder of $PATH (':'-separated). A given path
// is a ';'-separated list of folders searched instead. A name that holds a
// folder part is only looked up as given (relative to the current folder).
// The extension (with its dot) is added when the name has none. Names are
// matched without case, as the file layer opens them (winpath.h); folders
// are never found.
//
// Answers the length of the full path copied into buffer (terminator
// excluded), and points *file_part (when given) at its name. When the buffer
// is too small it is left alone and the answer is the size needed,
// terminator included. Nothing found: 0 with ERROR_FILE_NOT_FOUND.
#include "platform/core/wintypes.h"
#include "platform_core_export.h"

PLATFORM_CORE_API DWORD SearchPath(LPCSTR path, LPCSTR file_name, LPCSTR extension,
                                   DWORD buffer_length, LPSTR buffer, LPSTR* file_part);

inline DWORD SearchPathA(LPCSTR path, LPCSTR file_name, LPCSTR extension, DWORD buffer_length,
                         LPSTR buffer, LPSTR* file_part) {
  return SearchPath(path, file_name, extension, buffer_length, buffer, file_part);
}
