#pragma once
// The table of object handles. Every repository object gets a non-zero
// 32-bit handle when it is constructed; the handle is retired when the
// object is destroyed and never handed out again, so a stale handle finds
// nothing instead of freed memory. Lookups never read the object: the table
// keeps each live object's class id beside its address.
//
// Open addressing on the handle's low bits with linear probing: handles are
// handed out in rising order, so live handles sit side by side in the table
// and a walk over many objects reads it in order.
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "platform/core/wintypes.h"
#include "repoobjects_export.h"

class CQNObject;

namespace pm::repocore {

class REPOOBJECTS_API HandleTable {
 public:
  struct Entry {
    DWORD handle = 0;  // 0: free slot
    SHORT classId = 0;
    CQNObject* object = nullptr;
  };

  // A new handle for the object; 0 once all 2^32 - 1 handles are used.
  DWORD Add(CQNObject* object, SHORT classId);
  void Retire(DWORD handle);
  // The live entry of a handle, or null (also for 0 and retired handles).
  const Entry* Find(DWORD handle) const {
    if (handle == 0 || slots_.empty()) return nullptr;
    for (std::size_t i = handle & mask_;; i = (i + 1) & mask_) {
      const Entry& e = slots_[i];
      if (e.handle == handle) return &e;
      if (e.handle == 0) return nullptr;
    }
  }
  void SetClass(DWORD handle, SHORT classId);
  // Whether the address is a live object (no memory behind it is read).
  bool IsLive(const CQNObject* object) const { return byObject_.count(object) != 0; }
  std::size_t Count() const { return count_; }

 private:
  void Grow();
  void Insert(const Entry& entry);

  std::vector<Entry> slots_;
  std::size_t mask_ = 0;
  std::size_t count_ = 0;
  DWORD next_ = 1;
  bool exhausted_ = false;
  std::unordered_map<const CQNObject*, DWORD> byObject_;
};

REPOOBJECTS_API HandleTable& Handles();

}  // namespace pm::repocore
