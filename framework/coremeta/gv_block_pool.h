#pragma once
// The memory of the framework's items (objects and properties) and of the
// subjects' subscription records: small blocks kept in free lists by size
// class (16-byte steps), carved from large slabs. A model's image makes and
// frees hundreds of thousands of such blocks at a time (a repository unit
// is dropped whole at every save and made again); from the lists a freed
// block is taken again by the next item of its size, so neither freeing nor
// making costs the general heap's bookkeeping, splitting and coalescing.
// Slabs stay for the process: the next image reuses them. Larger blocks go
// to the general heap. Each thread has lists of its own; a thread that ends
// hands its blocks to the lists all threads share.
#include <cstddef>
#include <cstdint>

#include "coremeta_export.h"

namespace pm::coremeta {

class COREMETA_API BlockPool {
 public:
  // Blocks up to this size are pooled.
  static constexpr std::size_t kLargestPooled = 512;
  static constexpr std::size_t kStep = 16;
  static constexpr std::size_t kSlabBytes = 256 * 1024;

  // The blocks of items and records. In a build with the address sanitizer
  // they come from the general heap, so that the sanitizer still sees every
  // item as a block of its own (overruns, leaks); the pool is used (and
  // tested) through Take and Give there too.
  static void* Allocate(std::size_t size);
  // Size: what was asked of Allocate for the block.
  static void Free(void* block, std::size_t size) noexcept;

  // The pool itself: a block of the size class, and one given back.
  static void* Take(std::size_t size);
  static void Give(void* block, std::size_t size) noexcept;

  // What the pool holds, for tests and diagnostics.
  struct Figures {
    std::size_t slabs = 0;
    // The blocks Allocate handed to this thread and it did not free.
    std::int64_t blocksInUse = 0;
  };
  static Figures GetFigures();
};

// An allocator over the pool, for the nodes of containers that come and go
// with the items (an object's ownee list, a subject's subscription list).
template <class T>
struct PoolAllocator {
  using value_type = T;
  PoolAllocator() noexcept = default;
  template <class U>
  PoolAllocator(const PoolAllocator<U>&) noexcept {}  // NOLINT: rebinding converts
  T* allocate(std::size_t n) { return static_cast<T*>(BlockPool::Allocate(n * sizeof(T))); }
  void deallocate(T* block, std::size_t n) noexcept { BlockPool::Free(block, n * sizeof(T)); }
  template <class U>
  bool operator==(const PoolAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace pm::coremeta
