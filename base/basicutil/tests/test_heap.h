/*
 * Keeps the block map, the largest request and the failure counter in function-local statics,
 * because the hooks are plain static functions with no object to reach; two TestHeap objects alive
 * at once would share them. Construction clears the map and installs the hooks, which then update
 * the map as blocks come and go. Destruction frees what is left and resets the library.
 */
#pragma once
// A zero-filling heap installed as basicutil's allocator hooks for a test,
// recording the size of every live block so tests can see what was asked for.
#include <cstdlib>
#include <cstring>
#include <map>

#include "base/basicutil/memory_hooks.h"

namespace pm::test {

class TestHeap {
 public:
  TestHeap() {
    live().clear();
    InitializeArdelMemoryAllocator(&Allocate);
    InitializeArdelMemoryDeallocator(&Free);
    InitializeArdelMemoryReAllocator(&ReAllocate);
  }
  ~TestHeap() {
    for (auto& [block, size] : live()) std::free(block);
    live().clear();
    pm::basicutil::ResetBasicUtil();
  }
  TestHeap(const TestHeap&) = delete;
  TestHeap& operator=(const TestHeap&) = delete;

  static long SizeOf(const void* block) {
    auto it = live().find(const_cast<void*>(block));
    return it == live().end() ? -1 : it->second;
  }
  static std::size_t LiveBlocks() { return live().size(); }
  static long LargestRequest() { return largest(); }
  // The next n allocations fail.
  static void FailNext(int n) { fail() = n; }

 private:
  static std::map<void*, long>& live() {
    static std::map<void*, long> m;
    return m;
  }
  static long& largest() {
    static long v = 0;
    return v;
  }
  static int& fail() {
    static int v = 0;
    return v;
  }
  static void* Allocate(LONG size) {
    // The peak is raised before the failure check, so a refused request counts too: after
    // FailNext(1), a request for 500 bytes answers null, yet LargestRequest() is at least 500.
    if (size > largest()) largest() = size;
    if (fail() > 0) {
      --fail();
      return nullptr;
    }
    if (size <= 0) return nullptr;
    void* p = std::calloc(1, static_cast<std::size_t>(size));
    if (p) live()[p] = size;
    return p;
  }
  static void* Free(void* block) {
    if (block) {
      live().erase(block);
      std::free(block);
    }
    return nullptr;
  }
  static void* ReAllocate(void* block, LONG size) {
    if (size > largest()) largest() = size;
    if (fail() > 0) {
      --fail();
      return nullptr;
    }
    if (!block) return Allocate(size);
    void* p = std::realloc(block, static_cast<std::size_t>(size));
    // When memory runs out, realloc leaves the old block as it was, so its entry and size stay in
    // the map.
    if (!p) return nullptr;
    live().erase(block);
    live()[p] = size;
    return p;
  }
};

}  // namespace pm::test
