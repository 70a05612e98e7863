// The process model library's heap as basicutil's allocator.
#include "base/basicutil/memory_hooks.h"
#include "procdata/core/heap.h"

namespace pm::procdata {
namespace {

// The allocator hooks of basicutil take signed 32-bit sizes.
void* HookAllocate(LONG size) { return size > 0 ? farzmalloc(static_cast<DWORD>(size)) : nullptr; }
void* HookReAllocate(void* block, LONG size) {
  return fardrealloc(block, size > 0 ? static_cast<DWORD>(size) : 0);
}

}  // namespace

void InstallHeapHooks() {
  InitializeArdelMemoryAllocator(&HookAllocate);
  InitializeArdelMemoryDeallocator(&farzfree);
  InitializeArdelMemoryReAllocator(&HookReAllocate);
}

}  // namespace pm::procdata
