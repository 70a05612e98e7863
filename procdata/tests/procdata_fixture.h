#pragma once
// The state every procdata test starts from: the library reset, its heap
// installed as basicutil's allocator, the test strings as the resource
// library, and a scripted message box.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/core/module.h"
#include "platform/core/services.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"

namespace pm::test {

class ProcdataTest : public ::testing::Test {
 protected:
  ProcdataTest() {
    pm::procdata::ResetProcData();
    pm::procdata::InstallHeapHooks();
    _rcInst = pm::platform::GetOrCreateModule("procdata_testres");
  }
  ~ProcdataTest() override { pm::procdata::ResetProcData(); }

  // The message boxes shown so far.
  const std::vector<pm::platform::MessageBoxRecord>& Boxes() const { return boxes_->Calls(); }
  void AnswerBoxes(int n) {
    for (int i = 0; i < n; ++i) boxes_->Answer(IDOK);
  }

  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> boxes_;
};

// A platform heap that fills every new byte with 0xAB, so that only the
// zeroing functions' own zeroing makes bytes zero, and that fails on request.
class DirtyHeap : public pm::procdata::BuiltHeap {
 public:
  DirtyHeap() : previous_(&pm::procdata::CurrentHeapHost()) { pm::procdata::SetHeapHost(this); }
  ~DirtyHeap() override { pm::procdata::SetHeapHost(previous_); }
  DirtyHeap(const DirtyHeap&) = delete;
  DirtyHeap& operator=(const DirtyHeap&) = delete;
  static void FailNext(int n) { fail() = n; }
  // Refuses only the k-th allocation or growth from now on (1: the next).
  static void FailAt(int k) { fail_at() = k; }

  void* allocate(std::size_t size) override { return Refuse() ? nullptr : Dirty(size); }
  // One refusal counts once, also for a growth.
  void* reallocate(void* block, std::size_t size) override {
    if (Refuse()) return nullptr;
    void* p = Dirty(size);
    const std::size_t old = sizes()[block];
    std::memcpy(p, block, old < size ? old : size);
    release(block);
    return p;
  }
  void release(void* block) override {
    sizes().erase(block);
    BuiltHeap::release(block);
  }

 private:
  static int& fail() {
    static int n = 0;
    return n;
  }
  static int& fail_at() {
    static int k = 0;
    return k;
  }
  static bool Refuse() {
    if (fail() > 0) {
      --fail();
      return true;
    }
    if (fail_at() > 0 && --fail_at() == 0) return true;
    return false;
  }
  static std::map<void*, std::size_t>& sizes() {
    static std::map<void*, std::size_t> m;
    return m;
  }
  void* Dirty(std::size_t size) {
    void* p = BuiltHeap::allocate(size);
    std::memset(p, 0xAB, size);
    sizes()[p] = size;
    return p;
  }
  pm::procdata::HeapHost* previous_;
};

}  // namespace pm::test
