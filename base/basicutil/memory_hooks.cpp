/*
 * Routes allocation, release and resizing through three process-wide function pointers. The hooks
 * belong together, since a block must return to the heap it came from, and they have to be
 * installed before the first allocation.
 */
#include "base/basicutil/memory_hooks.h"

#include "base/basicutil/status_strings.h"

namespace {

ArdelAllocator g_allocate = nullptr;
ArdelDeallocator g_deallocate = nullptr;
ArdelReAllocator g_reallocate = nullptr;

}  // namespace

ArdelAllocator InitializeArdelMemoryAllocator(ArdelAllocator hook) {
  g_allocate = hook;
  return hook;
}

ArdelDeallocator InitializeArdelMemoryDeallocator(ArdelDeallocator hook) {
  g_deallocate = hook;
  return hook;
}

ArdelReAllocator InitializeArdelMemoryReAllocator(ArdelReAllocator hook) {
  g_reallocate = hook;
  return hook;
}

void* AllocateArdelMemory(LONG size) { return g_allocate ? g_allocate(size) : nullptr; }

void* DeallocateArdelMemory(void* block) {
  if (!g_deallocate) return nullptr;
  return g_deallocate(block);
}

void* ReAllocateArdelMemory(void* block, LONG size) {
  return g_reallocate ? g_reallocate(block, size) : nullptr;
}

namespace pm::basicutil {

// Free outstanding blocks before calling this: afterwards DeallocateArdelMemory does nothing. The
// registered status object is only forgotten, not destroyed.
void ResetBasicUtil() {
  g_allocate = nullptr;
  g_deallocate = nullptr;
  g_reallocate = nullptr;
  set_global_status_strings(nullptr);
  qn_set_dump_flag(0);
}

}  // namespace pm::basicutil
