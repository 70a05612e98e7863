#pragma once
// Global memory blocks on the handle table: GlobalAlloc hands out a handle,
// GlobalLock the block's address while the handle lives. Blocks never move,
// so a moveable block's address is the same at every lock; the lock count is
// kept for GlobalUnlock's answer. Flags other than zero-fill only record
// what the caller asked for (shareable blocks are ordinary process memory).
#include <cstddef>

#include "platform/core/wintypes.h"
#include "platform_core_export.h"

inline constexpr UINT GMEM_FIXED = 0x0000;
inline constexpr UINT GMEM_MOVEABLE = 0x0002;
inline constexpr UINT GMEM_ZEROINIT = 0x0040;
inline constexpr UINT GMEM_SHARE = 0x2000;
inline constexpr UINT GMEM_DDESHARE = GMEM_SHARE;
inline constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
inline constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;

// Null with ERROR_NOT_ENOUGH_MEMORY when the block cannot be had. A block of
// zero bytes has a handle and no address to lock.
PLATFORM_CORE_API HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes);
// The block's address; null (ERROR_INVALID_HANDLE) for a handle that is no
// global block, and for a block of zero bytes.
PLATFORM_CORE_API LPVOID GlobalLock(HGLOBAL block);
// TRUE while the block stays locked; FALSE when the last lock went (error
// ERROR_SUCCESS) or the block was not locked (ERROR_NOT_LOCKED) or does not count as a block.
PLATFORM_CORE_API BOOL GlobalUnlock(HGLOBAL block);
// The size asked for; 0 for a handle that is no global block.
PLATFORM_CORE_API std::size_t GlobalSize(HGLOBAL block);
// Null when freed; the handle back (ERROR_INVALID_HANDLE) when it was no
// global block. A null handle is freed without complaint.
PLATFORM_CORE_API HGLOBAL GlobalFree(HGLOBAL block);

namespace pm::platform {
// The flags a block was allocated with; 0 for a handle that is no block.
PLATFORM_CORE_API UINT GlobalFlags(HGLOBAL block);
}  // namespace pm::platform
