#pragma once
// Files, folders and file searches with the platform's semantics on POSIX.
//
// Paths follow winpath.h: 1252 text, '\' or '/', drive dropped, existing
// names resolved without case. Failing calls set the platform's error number
// (winerror.h).
//
// File handles are our own opaque values; no descriptor of the host escapes.
// Sharing works as on the platform: an open is refused with
// ERROR_SHARING_VIOLATION when its access conflicts with the sharing of a
// handle already open on the file, or its sharing with that handle's access.
// Handles of this process are checked exactly; handles of other processes of
// this system are seen through advisory open-file-description locks on bytes
// far beyond any file's end, so two programs of ours refuse each other as the
// platform would. Programs that take no such locks are not seen.
//
// Reads of a handle whose file nobody else may write (no FILE_SHARE_WRITE)
// are buffered, so a reader may ask for a few bytes at a time cheaply;
// writes go straight to the file.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/wintypes.h"
#include "platform_core_export.h"

// Access rights.
inline constexpr DWORD GENERIC_READ = 0x80000000u;
inline constexpr DWORD GENERIC_WRITE = 0x40000000u;
inline constexpr DWORD DELETE = 0x00010000u;

// Sharing.
inline constexpr DWORD FILE_SHARE_READ = 0x1;
inline constexpr DWORD FILE_SHARE_WRITE = 0x2;
inline constexpr DWORD FILE_SHARE_DELETE = 0x4;

// Creation dispositions.
inline constexpr DWORD CREATE_NEW = 1;
inline constexpr DWORD CREATE_ALWAYS = 2;
inline constexpr DWORD OPEN_EXISTING = 3;
inline constexpr DWORD OPEN_ALWAYS = 4;
inline constexpr DWORD TRUNCATE_EXISTING = 5;

// Attributes and flags. READONLY stands for a file its owner may not write;
// HIDDEN for a name that starts with '.'.
inline constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x1;
inline constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x2;
inline constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
inline constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x20;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
inline constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;
inline constexpr DWORD FILE_FLAG_WRITE_THROUGH = 0x80000000u;
inline constexpr DWORD FILE_FLAG_RANDOM_ACCESS = 0x10000000u;
inline constexpr DWORD FILE_FLAG_SEQUENTIAL_SCAN = 0x08000000u;

// File pointer.
inline constexpr DWORD FILE_BEGIN = 0;
inline constexpr DWORD FILE_CURRENT = 1;
inline constexpr DWORD FILE_END = 2;
inline constexpr DWORD INVALID_SET_FILE_POINTER = 0xFFFFFFFFu;
inline constexpr DWORD INVALID_FILE_SIZE = 0xFFFFFFFFu;

// MoveFileEx.
inline constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x1;
inline constexpr DWORD MOVEFILE_COPY_ALLOWED = 0x2;
inline constexpr DWORD MOVEFILE_WRITE_THROUGH = 0x8;

// Folders of the shell (SHGetFolderPath).
inline constexpr int CSIDL_PERSONAL = 0x0005;
inline constexpr int CSIDL_APPDATA = 0x001A;
inline constexpr int CSIDL_FLAG_CREATE = 0x8000;

// Accepted for the platform's signatures; security descriptors are ignored
// and handles are never inherited.
struct SECURITY_ATTRIBUTES;
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;
// Overlapped I/O is not offered: pass null.
struct OVERLAPPED;
using LPOVERLAPPED = OVERLAPPED*;

struct WIN32_FIND_DATA {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD dwReserved0;
  DWORD dwReserved1;
  CHAR cFileName[MAX_PATH];
  CHAR cAlternateFileName[14];  // always empty: there are no short names
};
using WIN32_FIND_DATAA = WIN32_FIND_DATA;
using LPWIN32_FIND_DATA = WIN32_FIND_DATA*;

// Opens or creates a file. Access GENERIC_READ / GENERIC_WRITE / DELETE or 0
// (attributes only); a folder cannot be opened (ERROR_ACCESS_DENIED). On
// success with CREATE_ALWAYS or OPEN_ALWAYS over an existing file the last
// error is ERROR_ALREADY_EXISTS, else 0. Failure: INVALID_HANDLE_VALUE and
// 2, 3, 5, 32 (sharing), 80 (CREATE_NEW over an existing file), 87.
// A file is truncated only after the sharing check has passed.
PLATFORM_CORE_API HANDLE CreateFile(LPCSTR file_name, DWORD desired_access, DWORD share_mode,
                                    LPSECURITY_ATTRIBUTES security, DWORD creation_disposition,
                                    DWORD flags_and_attributes, HANDLE template_file);

// Reads up to n bytes at the handle's position. At the end of the file it
// succeeds with fewer bytes (0 at the very end), as the platform does: a
// caller that needs n bytes checks *read.
PLATFORM_CORE_API BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD n, LPDWORD read,
                                LPOVERLAPPED overlapped);
// Writes all n bytes or fails (ERROR_DISK_FULL ...), *written saying how many went.
PLATFORM_CORE_API BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD n, LPDWORD written,
                                 LPOVERLAPPED overlapped);

// Moves the position. Without a high word the distance is a signed 32-bit
// value and the result must fit in 32 bits; with one they form 64 bits and
// the high word of the result is stored back. Failure returns
// INVALID_SET_FILE_POINTER with the last error set (131 before the start);
// success sets the last error to 0, so a result of 0xFFFFFFFF is told apart.
PLATFORM_CORE_API DWORD SetFilePointer(HANDLE file, LONG distance, LPLONG distance_high,
                                       DWORD method);
// The low 32 bits of the size; the high bits go to *size_high when given.
// Failure: INVALID_FILE_SIZE with the last error set; success sets it to 0.
PLATFORM_CORE_API DWORD GetFileSize(HANDLE file, LPDWORD size_high);
// Writes the file through to the disk (fsync).
PLATFORM_CORE_API BOOL FlushFileBuffers(HANDLE file);
// Cuts or extends the file to the handle's position.
PLATFORM_CORE_API BOOL SetEndOfFile(HANDLE file);
// Closes a file, a search or any other kernel object of this layer.
PLATFORM_CORE_API BOOL CloseHandle(HANDLE object);
// Any output may be null. The creation time is the birth time where the
// file system keeps one, else the last-write time.
PLATFORM_CORE_API BOOL GetFileTime(HANDLE file, FILETIME* creation, FILETIME* last_access,
                                   FILETIME* last_write);

PLATFORM_CORE_API DWORD GetFileAttributes(LPCSTR file_name);
// Refuses folders and read-only files (5) and files open without
// FILE_SHARE_DELETE (32), as the platform does.
PLATFORM_CORE_API BOOL DeleteFile(LPCSTR file_name);
// MoveFile fails with ERROR_ALREADY_EXISTS when the target exists; it moves
// across file systems by copying. MoveFileEx replaces an existing file (not a
// folder) with MOVEFILE_REPLACE_EXISTING, by one rename, and copies across
// file systems only with MOVEFILE_COPY_ALLOWED (else ERROR_NOT_SAME_DEVICE).
// Changing only the case of a name renames the file; an existing target in
// another case is the file replaced, and its name is kept.
PLATFORM_CORE_API BOOL MoveFile(LPCSTR existing, LPCSTR new_name);
PLATFORM_CORE_API BOOL MoveFileEx(LPCSTR existing, LPCSTR new_name, DWORD flags);
// Copies contents, permission bits and last-write time. With fail_if_exists
// an existing target gives ERROR_FILE_EXISTS. A failed copy removes the
// partial target.
PLATFORM_CORE_API BOOL CopyFile(LPCSTR existing, LPCSTR new_name, BOOL fail_if_exists);
// ERROR_ALREADY_EXISTS when the name exists, ERROR_PATH_NOT_FOUND when its
// parent folder does not.
PLATFORM_CORE_API BOOL CreateDirectory(LPCSTR path, LPSECURITY_ATTRIBUTES security);
// ERROR_DIR_NOT_EMPTY, ERROR_DIRECTORY for a file, ERROR_FILE_NOT_FOUND.
PLATFORM_CORE_API BOOL RemoveDirectory(LPCSTR path);

// Searches a folder for names matching the last part of the pattern
// (winpath.h MatchesWildcard; "dir\*.xv1" finds "A.XV1"). Results come in
// name order without case, "." and ".." included where they match, as the
// platform lists them. No match: INVALID_HANDLE_VALUE and
// ERROR_FILE_NOT_FOUND; a missing folder: ERROR_PATH_NOT_FOUND. Names that
// 1252 cannot hold show '?' for those characters.
PLATFORM_CORE_API HANDLE FindFirstFile(LPCSTR pattern, LPWIN32_FIND_DATA data);
// FALSE with ERROR_NO_MORE_FILES after the last match.
PLATFORM_CORE_API BOOL FindNextFile(HANDLE search, LPWIN32_FIND_DATA data);
PLATFORM_CORE_API BOOL FindClose(HANDLE search);

// Folder queries. Each answers the length copied (terminator excluded), or,
// when the buffer is too small, the size needed (terminator included) and
// leaves the buffer alone; 0 on failure.
//
// The temporary folder is $TMPDIR, else /tmp, with a trailing '/'.
PLATFORM_CORE_API DWORD GetTempPath(DWORD size, LPSTR buffer);
PLATFORM_CORE_API DWORD GetCurrentDirectory(DWORD size, LPSTR buffer);
// There is no Windows folder on this system: the folder that holds what the
// platform kept there (old INI files and the like) is
// AppConfigFolder()/windows, made on first use.
PLATFORM_CORE_API UINT GetWindowsDirectory(LPSTR buffer, UINT size);

// "<path><prefix (3 characters at most)><hex number>.TMP" into buffer
// (MAX_PATH bytes). With unique 0 a free number is chosen and the empty file
// is created; otherwise the name is only formed. Answers the number, 0 on
// failure (ERROR_DIRECTORY when the folder does not exist).
PLATFORM_CORE_API UINT GetTempFileName(LPCSTR path, LPCSTR prefix, UINT unique, LPSTR buffer);

// The shell's folders: CSIDL_APPDATA is $XDG_CONFIG_HOME (else ~/.config);
// CSIDL_PERSONAL the documents folder ($XDG_DOCUMENTS_DIR, else the one named
// in user-dirs.dirs of the configuration folder, else ~/Documents). With
// CSIDL_FLAG_CREATE a missing folder is made. Results of SHGetFolderPath:
// 0 (S_OK); 1 (S_FALSE) when the folder does not exist (the path is filled);
// 0x80070057 (E_INVALIDARG) for another folder id; 0x80004005 (E_FAIL) when
// it can't be found or made or exceeds MAX_PATH - 1.
PLATFORM_CORE_API HRESULT SHGetFolderPath(HWND owner, int folder, HANDLE token, DWORD flags,
                                          LPSTR path);
// TRUE when path (MAX_PATH bytes) holds an existing folder.
PLATFORM_CORE_API BOOL SHGetSpecialFolderPath(HWND owner, LPSTR path, int folder, BOOL create);

namespace pm::platform {

// The user's configuration folder: $XDG_CONFIG_HOME, else ~/.config. Read
// on every call, since tests move it per test.
PLATFORM_CORE_API std::string UserConfigFolder();
// The folder of this system's own per-user files (registry store, the
// stand-in Windows folder, error logs): UserConfigFolder()/processmodeller.
PLATFORM_CORE_API std::string AppConfigFolder();
// The stand-in for the Windows folder: AppConfigFolder()/windows. Not
// created here (GetWindowsDirectory creates it).
PLATFORM_CORE_API std::string WindowsFolder();

// Every object a HANDLE stands for (files, searches, and those of other parts
// of this layer) derives from this. CloseHandle drops the table's reference;
// the object dies with its last user.
class PLATFORM_CORE_API KernelObject {
 public:
  virtual ~KernelObject();
};

// Enters an object into the handle table and answers its new handle (never
// null, never INVALID_HANDLE_VALUE).
PLATFORM_CORE_API HANDLE RegisterKernelObject(std::shared_ptr<KernelObject> object);
// The object of a handle, or null.
PLATFORM_CORE_API std::shared_ptr<KernelObject> FindKernelObject(HANDLE handle);
template <class T>
std::shared_ptr<T> FindKernelObjectAs(HANDLE handle) {
  return std::dynamic_pointer_cast<T>(FindKernelObject(handle));
}
// Removes a handle from the table; false when it was not one.
PLATFORM_CORE_API bool ReleaseKernelObject(HANDLE handle);
// Number of open handles, for tests that look for leaks.
PLATFORM_CORE_API size_t OpenHandleCount();
// Handle look-ups since the process started (every call on a handle makes
// at least one), for tests and benchmarks that count a reader's calls.
PLATFORM_CORE_API std::uint64_t KernelObjectLookupCount();

}  // namespace pm::platform
