#pragma once
// Replacing a file by a new one under its name (safe saving): where the new
// file goes when the name is a symbolic link, and the permissions and owner
// it takes over from the file it replaces.
#include <string>

#include "platform/core/wintypes.h"
#include "platform_core_export.h"

// The path of the file itself when `path` is a symbolic link (links followed
// to the end, so the replacement goes to the file and the link stays), else
// `path` as given.
PLATFORM_CORE_API std::string ReplacedFilePath(LPCSTR path);
// Gives the file `to` the permission bits of the existing file `from`, and
// its owner and group where this process may; FALSE when `from` is missing
// or the bits cannot be set.
PLATFORM_CORE_API BOOL CopyFileMode(LPCSTR from, LPCSTR to);
// Whether this process may replace the file at a host path (UTF-8) by its
// mode, asked of the file itself: the owner's write bit for the owner, the
// group's for a member of its group, the others' for anyone else (a
// privileged process too). True for a missing name, false for a pipe,
// socket or device (never replaced).
PLATFORM_CORE_API bool MayReplaceHostFile(const std::string& host);
// Puts the new file at host path `from` (UTF-8) in place of the existing
// regular file at `to`. One rename where the new file already has the old
// one's owner and group; where this process could not give it them (the old
// file is another user's, writable through its group or by others), the new
// bytes are written into the old file itself, which so keeps its owner and
// mode, and `from` is removed. 0 on success, else the errno of the failure
// (the old file is then untouched unless the in-place write itself failed).
PLATFORM_CORE_API int ReplaceHostFileKeepingOwner(const std::string& from, const std::string& to);
// What tells one state of a file from another: which file it is, its size
// and its times of last change of its bytes and of its entry (the latter set
// by every write and by a time set back, so bytes changed in place under an
// old time still tell). `exists` false for a name that reaches none.
struct FileStamp {
  bool exists = false;
  unsigned long long device = 0, inode = 0, size = 0;
  long long changed_ns = 0;
  long long status_changed_ns = 0;
  bool operator==(const FileStamp&) const = default;
};
// The stamp of the file a path reads (links followed).
PLATFORM_CORE_API FileStamp StampOfFile(LPCSTR path);
// A 64-bit digest (FNV-1a) of the bytes of the file a path reads; 0 when it
// cannot be read. Tells a file whose bytes changed from one only touched.
PLATFORM_CORE_API unsigned long long DigestOfFile(LPCSTR path);
// TRUE when both names reach one existing file (links followed).
PLATFORM_CORE_API BOOL IsSameFile(LPCSTR a, LPCSTR b);
