#include "framework/coremeta/gv_block_pool.h"

#include <mutex>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// A free block is poisoned, so that a use after free still reports.
#define PM_POOL_POISON(at, size) ASAN_POISON_MEMORY_REGION(at, size)
#define PM_POOL_UNPOISON(at, size) ASAN_UNPOISON_MEMORY_REGION(at, size)
#else
#define PM_POOL_POISON(at, size) ((void)(at), (void)(size))
#define PM_POOL_UNPOISON(at, size) ((void)(at), (void)(size))
#endif

namespace pm::coremeta {
namespace {

constexpr std::size_t kClasses = BlockPool::kLargestPooled / BlockPool::kStep;

struct FreeBlock {
  FreeBlock* next;
};

constexpr std::size_t ClassOf(std::size_t size) {
  return size == 0 ? 0 : (size - 1) / BlockPool::kStep;
}
constexpr std::size_t BytesOf(std::size_t sizeClass) { return (sizeClass + 1) * BlockPool::kStep; }

// What every thread shares: the slabs (held so that they stay reachable)
// and the free blocks of threads that ended.
struct Shared {
  std::mutex lock;
  std::vector<void*> slabs;
  FreeBlock* free[kClasses] = {};
};

Shared& TheShared() {
  // Never destroyed: items freed by the destructors of statics come after
  // any destructor of a static here would have run.
  static Shared* shared = new Shared;
  return *shared;
}

// A thread's own lists and the unused end of its current slab. Plain data,
// so that it may be used at any time of the thread's life, also after the
// thread's destructors ran (then the shared lists serve).
struct ThreadLists {
  FreeBlock* free[kClasses];
  char* carve;
  char* carveEnd;
  std::int64_t inUse;
  // The thread's ThreadEnd is made (it hands the lists on at the end).
  bool armed;
  bool ended;
};
constinit thread_local ThreadLists t_lists{};

// Hands a thread's free blocks to the shared lists when the thread ends.
struct ThreadEnd {
  bool armed = false;
  ~ThreadEnd() {
    if (!armed) return;
    Shared& shared = TheShared();
    std::lock_guard<std::mutex> hold(shared.lock);
    for (std::size_t c = 0; c < kClasses; ++c) {
      FreeBlock* list = t_lists.free[c];
      t_lists.free[c] = nullptr;
      while (list != nullptr) {
        PM_POOL_UNPOISON(list, sizeof(FreeBlock));
        FreeBlock* next = list->next;
        list->next = shared.free[c];
        PM_POOL_POISON(list, BytesOf(c));
        shared.free[c] = list;
        list = next;
      }
    }
    // The rest of the slab is given up: no block is carved from it again.
    t_lists.carve = t_lists.carveEnd = nullptr;
    t_lists.ended = true;
  }
};
thread_local ThreadEnd t_end;

// Makes the thread's ThreadEnd, once: by the first block the thread takes
// from new memory or gives back, whichever comes first.
void Arm() {
  t_lists.armed = true;
  t_end.armed = true;
}

void* SharedBlock(std::size_t c) {
  Shared& shared = TheShared();
  std::lock_guard<std::mutex> hold(shared.lock);
  FreeBlock* block = shared.free[c];
  if (block != nullptr) {
    PM_POOL_UNPOISON(block, BytesOf(c));
    shared.free[c] = block->next;
    return block;
  }
  char* slab = static_cast<char*>(::operator new(BlockPool::kSlabBytes));
  shared.slabs.push_back(slab);
  if (t_lists.ended) {
    // An ended thread carves nothing: the slab's other blocks go to the
    // shared lists.
    const std::size_t bytes = BytesOf(c);
    for (char* at = slab + bytes; at + bytes <= slab + BlockPool::kSlabBytes; at += bytes) {
      auto* rest = reinterpret_cast<FreeBlock*>(at);
      rest->next = shared.free[c];
      PM_POOL_POISON(rest, bytes);
      shared.free[c] = rest;
    }
    return slab;
  }
  PM_POOL_POISON(slab, BlockPool::kSlabBytes);
  t_lists.carve = slab;
  t_lists.carveEnd = slab + BlockPool::kSlabBytes;
  return nullptr;
}

// A block of class c when the thread's list of the class is empty.
void* Refill(std::size_t c) {
  const std::size_t bytes = BytesOf(c);
  if (!t_lists.ended) {
    if (!t_lists.armed) Arm();
    if (t_lists.carve != nullptr && t_lists.carve + bytes <= t_lists.carveEnd) {
      void* block = t_lists.carve;
      t_lists.carve += bytes;
      PM_POOL_UNPOISON(block, bytes);
      return block;
    }
  }
  if (void* block = SharedBlock(c)) return block;
  // A new slab to carve from.
  void* block = t_lists.carve;
  t_lists.carve += bytes;
  PM_POOL_UNPOISON(block, bytes);
  return block;
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kFromHeap = true;
#else
constexpr bool kFromHeap = false;
#endif

void* BlockPool::Allocate(std::size_t size) {
  void* block = kFromHeap ? ::operator new(size) : Take(size);
  ++t_lists.inUse;
  return block;
}

void BlockPool::Free(void* block, std::size_t size) noexcept {
  if (block == nullptr) return;
  --t_lists.inUse;
  if (kFromHeap)
    ::operator delete(block);
  else
    Give(block, size);
}

void* BlockPool::Take(std::size_t size) {
  if (size > kLargestPooled) return ::operator new(size);
  const std::size_t c = ClassOf(size);
  FreeBlock* block = t_lists.free[c];
  if (block != nullptr) {
    PM_POOL_UNPOISON(block, BytesOf(c));
    FreeBlock* next = block->next;
    t_lists.free[c] = next;
    // After a tree went back whole, a list runs over blocks lying where the
    // tree's items lay, each on a line of its own that has left the caches:
    // the next block of the class is asked for now (a hint only), so that
    // the next take finds its link, and its maker the block, at hand.
    if (next != nullptr) __builtin_prefetch(next, 1);
    return block;
  }
  return Refill(c);
}

void BlockPool::Give(void* block, std::size_t size) noexcept {
  if (block == nullptr) return;
  if (size > kLargestPooled) {
    ::operator delete(block);
    return;
  }
  const std::size_t c = ClassOf(size);
  auto* freed = static_cast<FreeBlock*>(block);
  if (t_lists.ended) {
    Shared& shared = TheShared();
    std::lock_guard<std::mutex> hold(shared.lock);
    freed->next = shared.free[c];
    PM_POOL_POISON(freed, BytesOf(c));
    shared.free[c] = freed;
    return;
  }
  if (!t_lists.armed) Arm();
  freed->next = t_lists.free[c];
  PM_POOL_POISON(freed, BytesOf(c));
  t_lists.free[c] = freed;
}

BlockPool::Figures BlockPool::GetFigures() {
  Figures figures;
  Shared& shared = TheShared();
  std::lock_guard<std::mutex> hold(shared.lock);
  figures.slabs = shared.slabs.size();
  figures.blocksInUse = t_lists.inUse;
  return figures;
}

}  // namespace pm::coremeta
