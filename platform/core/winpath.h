#pragma once
// Paths with the platform's rules on a POSIX file system.
//
// A path that enters this layer is code page 1252 text in either form.
// In the platform's form (a leading drive or '\', or no '/' at all, as paths
// stored in old model files and settings are) '\' and '/' both separate
// folders and the drive is dropped, so "C:\Models\a.xv1" names
// "/Models/a.xv1" and "C:a.xv1" names "a.xv1" in the current folder. A host
// path (one holding '/', as the system gives names) separates at '/' only: a
// level with a '\' in it is the entry of that very name, and only where no
// such entry exists is it split at '\' (a stored path joined to a host
// folder). UNC names ("\\server\share") are not mapped. On disk names are
// UTF-8; the conversion happens here.
//
// Reading an existing file resolves its path without case, as the platform's
// file system does: when an exact name is missing at some folder level, the
// entry of that folder that equals it without case (1252 rules, EqualsNoCase)
// is taken; when several entries qualify, the first in byte order wins.
// Writing (ResolvePathToWrite) resolves the folders so, but the file itself
// is the name as given: a lookup never chooses a file to write over.
//
// Paths that leave the layer (current folder, temporary folder, _fullpath ...)
// are host paths in 1252: '/'-separated, without drive. Where a function joins
// pieces itself it inserts the separator the pieces already use, '/' when
// they use none.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/core/wintypes.h"
#include "platform_core_export.h"

inline constexpr int _MAX_PATH = 260;
inline constexpr int _MAX_DRIVE = 3;
inline constexpr int _MAX_DIR = 256;
inline constexpr int _MAX_FNAME = 256;
inline constexpr int _MAX_EXT = 256;

// Splits a path into drive ("C:"), folder (with its trailing separator),
// name and extension (with its dot); any output may be null. Each piece is
// cut to its buffer size (_MAX_DRIVE, _MAX_DIR, _MAX_FNAME, _MAX_EXT, the
// terminator included).
PLATFORM_CORE_API void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext);

// Joins the pieces into path (a buffer of _MAX_PATH bytes): the drive's
// letter and ':', the folder with a separator added when it lacks one, the
// name, and the extension with a dot added when it lacks one. Null or empty
// pieces are left out. A result longer than _MAX_PATH - 1 is cut there.
PLATFORM_CORE_API void _makepath(char* path, const char* drive, const char* dir, const char* fname,
                                 const char* ext);

// The absolute form of a path relative to the current folder, with "." and
// ".." folded away (textually; links are not followed). With a null buffer the
// result is allocated with malloc and the caller frees it with free. Null when
// the result does not fit in size bytes or the current folder is unknown.
PLATFORM_CORE_API char* _fullpath(char* buffer, const char* path, size_t size);

// 0 when the path exists and allows the access asked (0 exists, 2 write, 4
// read, 6 both), else -1 with errno set (ENOENT, EACCES, EINVAL).
PLATFORM_CORE_API int _access(const char* path, int mode);

namespace pm::platform {

// The host form of a path (UTF-8, '/', no drive), without case resolution; a
// host path keeps its '\' as they are.
PLATFORM_CORE_API std::string HostPath(std::string_view path);

// The host form of a path with every existing level resolved without case
// (see above). Levels after the first missing one are kept as given, so the
// result also names a file or folder still to be created.
PLATFORM_CORE_API std::string ResolvePath(std::string_view path);

// The host form of a file about to be created, written, replaced or deleted:
// the folders resolved as ResolvePath does, the last level exactly as given.
PLATFORM_CORE_API std::string ResolvePathToWrite(std::string_view path);

// Whether the host form of a path (HostPath: no lookup without case, a host
// path's '\' kept in its name) reaches an existing entry, links followed.
// For a name the program stored from the system, which is that file or none.
PLATFORM_CORE_API bool ExistsExactly(std::string_view path);

// One spelling per file, for telling whether two paths name the same file:
// the absolute path with levels resolved without case, "." and ".." folded
// and, for an existing file, links followed (1252 text, '/'-separated).
PLATFORM_CORE_API std::string CanonicalPath(std::string_view path);

// The name of the file a path names, as a title shows it: after the last
// separator of a stored path, but for a host path (one beginning with '/')
// the name of its entry, which may hold a '\'; where no entry of that name
// exists the path's levels are read as ResolvePath reads them.
PLATFORM_CORE_API std::string FileNameOf(std::string_view path);

// A host path or file name (UTF-8) as 1252 text; characters 1252 lacks become '?'.
PLATFORM_CORE_API std::string FromHostPath(std::string_view host_path);

// True for '\' and '/'.
inline bool IsPathSeparator(char c) { return c == '\\' || c == '/'; }

// True when the name matches a pattern with the platform's wildcards: '*' any
// run of characters, '?' any one, compared without case; "*.*" matches every
// name and a pattern ending in '.' matches names without an extension.
PLATFORM_CORE_API bool MatchesWildcard(std::string_view pattern, std::string_view name);

}  // namespace pm::platform
