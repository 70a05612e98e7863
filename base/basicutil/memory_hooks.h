#pragma once
// The replaceable allocator of basicutil. Every block this library hands out
// (copied strings, strings read from files, status texts) comes from the
// allocate hook and goes back through the deallocate hook, so the process
// model library, which installs its zeroing heap functions here at start-up,
// can free what basicutil allocated and the other way round.
#include "basicutil_export.h"
#include "platform/core/wintypes.h"

using ArdelAllocator = void* (*)(LONG size);
using ArdelDeallocator = void* (*)(void* block);
using ArdelReAllocator = void* (*)(void* block, LONG size);

// Store the hook and answer it.
BASICUTIL_API ArdelAllocator InitializeArdelMemoryAllocator(ArdelAllocator hook);
BASICUTIL_API ArdelDeallocator InitializeArdelMemoryDeallocator(ArdelDeallocator hook);
BASICUTIL_API ArdelReAllocator InitializeArdelMemoryReAllocator(ArdelReAllocator hook);

// Zero-filled memory from the allocate hook; null without a hook.
BASICUTIL_API void* AllocateArdelMemory(LONG size);
// The deallocate hook's answer (null with the heap of the model library).
// Without a hook nothing is freed and null comes back: nothing of this
// library can have been allocated then.
BASICUTIL_API void* DeallocateArdelMemory(void* block);
// The possibly moved block; null without a hook.
BASICUTIL_API void* ReAllocateArdelMemory(void* block, LONG size);

namespace pm::basicutil {

// Puts every piece of process-wide state of basicutil back to its state at
// load time: no allocator hooks, no registered status texts, dump flag 0.
BASICUTIL_API void ResetBasicUtil();

}  // namespace pm::basicutil
