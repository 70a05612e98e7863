#pragma once
// Named file mappings backed by the paging file and named mutexes, on POSIX
// shared memory. Both are kernel objects of this layer's handle table and
// are closed with CloseHandle.
//
// Objects are made for their owner only (mode 0600, whatever the umask), and
// an existing object of another user, or one that others may open, is
// refused with ERROR_ACCESS_DENIED, so nobody can squat a name or read a
// block meant for someone else. A name lives while a handle to it is open
// in some process; the last CloseHandle removes it (a process that dies
// with a handle open leaves the name behind until the next boot).
//
// The mutex is robust: when its owner dies holding it, the next wait gets it
// with WAIT_ABANDONED and may go on; it never waits for ever. Like the
// platform's, it is recursive for the owning thread.
#include <cstddef>

#include "platform/core/winfile.h"
#include "platform/core/wintypes.h"
#include "platform_core_export.h"

inline constexpr DWORD PAGE_READONLY = 0x02;
inline constexpr DWORD PAGE_READWRITE = 0x04;
inline constexpr DWORD FILE_MAP_WRITE = 0x0002;
inline constexpr DWORD FILE_MAP_READ = 0x0004;
inline constexpr DWORD FILE_MAP_ALL_ACCESS = 0x000F001F;
inline constexpr DWORD SYNCHRONIZE = 0x00100000;
inline constexpr DWORD MUTEX_ALL_ACCESS = 0x001F0001;
inline constexpr DWORD INFINITE = 0xFFFFFFFF;
inline constexpr DWORD WAIT_OBJECT_0 = 0;
inline constexpr DWORD WAIT_ABANDONED = 0x80;
inline constexpr DWORD WAIT_TIMEOUT = 258;
inline constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;
inline constexpr DWORD ERROR_NOT_OWNER = 288;

// Only INVALID_HANDLE_VALUE (the paging file) is accepted as the file, and
// a name is required. An existing mapping of that name is answered (its own
// size kept) with ERROR_ALREADY_EXISTS; a new one is all zero.
PLATFORM_CORE_API HANDLE CreateFileMapping(HANDLE file, LPSECURITY_ATTRIBUTES security,
                                           DWORD protect, DWORD size_high, DWORD size_low,
                                           LPCSTR name);
// Null with ERROR_FILE_NOT_FOUND when no mapping has that name.
PLATFORM_CORE_API HANDLE OpenFileMapping(DWORD access, BOOL inherit, LPCSTR name);
// A view of the whole mapping (offset 0, length 0 only); UnmapViewOfFile
// ends it. A view stays valid after its handle is closed.
PLATFORM_CORE_API LPVOID MapViewOfFile(HANDLE mapping, DWORD access, DWORD offset_high,
                                       DWORD offset_low, std::size_t bytes);
PLATFORM_CORE_API BOOL UnmapViewOfFile(LPCVOID view);

// Not owned at creation unless initial_owner; an existing mutex of that name
// is answered with ERROR_ALREADY_EXISTS.
PLATFORM_CORE_API HANDLE CreateMutex(LPSECURITY_ATTRIBUTES security, BOOL initial_owner,
                                     LPCSTR name);
PLATFORM_CORE_API HANDLE OpenMutex(DWORD access, BOOL inherit, LPCSTR name);
// Mutexes only. WAIT_OBJECT_0, WAIT_ABANDONED (owned now: its last owner
// died holding it), WAIT_TIMEOUT, or WAIT_FAILED with the last error.
PLATFORM_CORE_API DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds);
// FALSE with ERROR_NOT_OWNER when the calling thread does not own it.
PLATFORM_CORE_API BOOL ReleaseMutex(HANDLE mutex);

namespace pm::platform {

// The size its creator gave a mapping; 0 for a handle that is no mapping.
PLATFORM_CORE_API std::size_t FileMappingSize(HANDLE mapping);

}  // namespace pm::platform
