#pragma once
// The table of object handles. Every repository object gets a non-zero
// 32-bit handle when it is constructed; the handle is retired when the
// object is destroyed and never handed out again, so a stale handle finds
// nothing instead of freed memory. Lookups never read the object: the table
// keeps each live object's class id beside its address.
//
// Handles are handed out in rising order and index the table directly: a
// directory of pages of 256 entries, a page freed once all its handles are
// given out and retired. A lookup is two indexed reads, and a walk over
// objects made one after another reads the table in order.
//
// Update records and their display lines take handles from the same
// numbering (AddItem), so a handle of one kind is never taken for another:
// Find answers objects only, FindItem the items of the kind asked for.
#include <cstddef>
#include <memory>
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
    void* item = nullptr;  // an update record or display line
    BYTE kind = 0;         // 0: object; else the item kind
  };
  static constexpr BYTE kRecordItem = 1;
  static constexpr BYTE kDisplayItem = 2;

  // A new handle for the object; 0 once all 2^32 - 1 handles are used.
  DWORD Add(CQNObject* object, SHORT classId);
  // A new handle for an item of a kind (not 0); 0 when none is left.
  DWORD AddItem(void* item, BYTE kind);
  // The live item of the handle when it is of that kind, else null.
  void* FindItem(DWORD handle, BYTE kind) const {
    const std::size_t page = handle >> kPageBits;
    if (page >= pages_.size() || pages_[page] == nullptr) return nullptr;
    const Entry& e = pages_[page]->entries[handle & kPageMask];
    return e.item != nullptr && e.kind == kind ? e.item : nullptr;
  }
  void Retire(DWORD handle);
  // The live entry of a handle, or null (also for 0 and retired handles).
  const Entry* Find(DWORD handle) const {
    const std::size_t page = handle >> kPageBits;
    if (page >= pages_.size() || pages_[page] == nullptr) return nullptr;
    const Entry& e = pages_[page]->entries[handle & kPageMask];
    return e.object != nullptr ? &e : nullptr;
  }
  void SetClass(DWORD handle, SHORT classId);
  // Whether the address is a live object (no memory behind it is read).
  bool IsLive(const CQNObject* object) const { return live_.Contains(object); }
  std::size_t Count() const { return count_; }

 private:
  DWORD Take(Entry entry);
  static constexpr int kPageBits = 8;
  static constexpr DWORD kPageMask = (1u << kPageBits) - 1;
  struct Page {
    Entry entries[1u << kPageBits];
    unsigned live = 0;
  };

  // The addresses of the live objects, in open addressing (linear probing,
  // a removal shifting its followers back): a model's tens of thousands of
  // objects come and go without an allocation each.
  class AddressSet {
   public:
    void Insert(const CQNObject* object);
    void Erase(const CQNObject* object);
    bool Contains(const CQNObject* object) const;

   private:
    std::size_t Home(const CQNObject* object) const;
    void Grow();
    std::vector<const CQNObject*> slots_;  // null: free
    std::size_t size_ = 0;
  };

  std::vector<std::unique_ptr<Page>> pages_;
  std::size_t count_ = 0;
  DWORD next_ = 1;
  bool exhausted_ = false;
  AddressSet live_;
};

REPOOBJECTS_API HandleTable& Handles();

}  // namespace pm::repocore
