#pragma once
// The platform's simple file handles (HFILE): open, create, read, write,
// seek and close, as the result table files and other small readers use
// them. They stand on CreateFile handles (winfile.h), so paths, sharing and
// error numbers follow the same rules. A failing call answers HFILE_ERROR
// (open, create, close, seek) or HFILE_ERROR as a count (read, write) and
// sets the last error.
#include "platform/core/wintypes.h"
#include "platform_core_export.h"

using HFILE = int;
inline constexpr HFILE HFILE_ERROR = -1;

// _lopen access and sharing modes.
inline constexpr int OF_READ = 0x0000;
inline constexpr int OF_WRITE = 0x0001;
inline constexpr int OF_READWRITE = 0x0002;
inline constexpr int OF_SHARE_COMPAT = 0x0000;
inline constexpr int OF_SHARE_EXCLUSIVE = 0x0010;
inline constexpr int OF_SHARE_DENY_WRITE = 0x0020;
inline constexpr int OF_SHARE_DENY_READ = 0x0030;
inline constexpr int OF_SHARE_DENY_NONE = 0x0040;

// Opens an existing file.
PLATFORM_CORE_API HFILE _lopen(LPCSTR path, int mode);
// Creates a file or truncates an existing one, open for reading and writing.
// The attribute argument (0 normal, 1 read-only) is accepted and ignored.
PLATFORM_CORE_API HFILE _lcreat(LPCSTR path, int attribute);
// Answers the bytes read (fewer at the end of the file) or HFILE_ERROR.
PLATFORM_CORE_API UINT _lread(HFILE file, LPVOID buffer, UINT count);
// Answers the bytes written or HFILE_ERROR; a short write is an error.
PLATFORM_CORE_API UINT _lwrite(HFILE file, LPCSTR buffer, UINT count);
// Origin 0 start, 1 current, 2 end. Answers the new position or HFILE_ERROR.
PLATFORM_CORE_API LONG _llseek(HFILE file, LONG offset, int origin);
PLATFORM_CORE_API HFILE _lclose(HFILE file);
