#include "repository/repocore/handle_table.h"

namespace pm::repocore {

HandleTable& Handles() {
  static HandleTable table;
  return table;
}

DWORD HandleTable::Add(CQNObject* object, SHORT classId) {
  if (exhausted_) return 0;
  DWORD handle = next_;
  if (next_ == 0xFFFFFFFFu) {
    exhausted_ = true;
  } else {
    ++next_;
  }
  if ((count_ + 1) * 2 > slots_.size()) Grow();
  Insert(Entry{handle, classId, object});
  ++count_;
  byObject_[object] = handle;
  return handle;
}

void HandleTable::Insert(const Entry& entry) {
  std::size_t i = entry.handle & mask_;
  while (slots_[i].handle != 0) i = (i + 1) & mask_;
  slots_[i] = entry;
}

void HandleTable::Grow() {
  std::vector<Entry> old;
  old.swap(slots_);
  std::size_t size = old.empty() ? 1024 : old.size() * 2;
  slots_.assign(size, Entry{});
  mask_ = size - 1;
  for (const Entry& e : old)
    if (e.handle != 0) Insert(e);
}

void HandleTable::Retire(DWORD handle) {
  if (handle == 0 || slots_.empty()) return;
  std::size_t i = handle & mask_;
  while (slots_[i].handle != handle) {
    if (slots_[i].handle == 0) return;
    i = (i + 1) & mask_;
  }
  byObject_.erase(slots_[i].object);
  --count_;
  // Backward-shift deletion: later members of the probe run move up so that
  // no lookup stops early at the hole.
  std::size_t hole = i;
  for (std::size_t j = (i + 1) & mask_; slots_[j].handle != 0; j = (j + 1) & mask_) {
    std::size_t home = slots_[j].handle & mask_;
    // The entry at j may fill the hole when its home is not in (hole, j].
    bool between = hole <= j ? (home > hole && home <= j) : (home > hole || home <= j);
    if (!between) {
      slots_[hole] = slots_[j];
      hole = j;
    }
  }
  slots_[hole] = Entry{};
}

void HandleTable::SetClass(DWORD handle, SHORT classId) {
  if (const Entry* e = Find(handle)) const_cast<Entry*>(e)->classId = classId;
}

}  // namespace pm::repocore
