#include "repository/repocore/handle_table.h"

namespace pm::repocore {

HandleTable& Handles() {
  static HandleTable table;
  return table;
}

DWORD HandleTable::Add(CQNObject* object, SHORT classId) {
  if (object == nullptr) return 0;
  const DWORD handle = Take(Entry{0, classId, object, nullptr, 0});
  if (handle != 0) byObject_[object] = handle;
  return handle;
}

DWORD HandleTable::AddItem(void* item, BYTE kind) {
  if (item == nullptr || kind == 0) return 0;
  return Take(Entry{0, 0, nullptr, item, kind});
}

DWORD HandleTable::Take(Entry entry) {
  if (exhausted_) return 0;
  const DWORD handle = next_;
  if (next_ == 0xFFFFFFFFu) {
    exhausted_ = true;
  } else {
    ++next_;
  }
  const std::size_t page = handle >> kPageBits;
  if (page >= pages_.size()) pages_.resize(page + 1);
  if (pages_[page] == nullptr) pages_[page] = std::make_unique<Page>();
  entry.handle = handle;
  pages_[page]->entries[handle & kPageMask] = entry;
  ++pages_[page]->live;
  ++count_;
  return handle;
}

void HandleTable::Retire(DWORD handle) {
  const std::size_t page = handle >> kPageBits;
  if (handle == 0 || page >= pages_.size() || pages_[page] == nullptr) return;
  Entry& e = pages_[page]->entries[handle & kPageMask];
  if (e.object == nullptr && e.item == nullptr) return;
  if (e.object != nullptr) byObject_.erase(e.object);
  e = Entry{};
  --count_;
  // A page whose handles are all given out and retired is never used again.
  const bool allGiven = exhausted_ || (static_cast<std::size_t>(next_) >> kPageBits) > page;
  if (--pages_[page]->live == 0 && allGiven) pages_[page].reset();
}

void HandleTable::SetClass(DWORD handle, SHORT classId) {
  if (const Entry* e = Find(handle)) const_cast<Entry*>(e)->classId = classId;
}

}  // namespace pm::repocore
