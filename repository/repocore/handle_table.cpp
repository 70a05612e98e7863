/*
 * Gives objects and items numbers from one rising sequence and finds their entries by splitting
 * the number into page and slot. Adding an object also records its address in a hash set, which
 * answers whether an address is live; retiring undoes both. Items never enter that set.
 */
#include "repository/repocore/handle_table.h"

#include <cstdint>

namespace pm::repocore {

HandleTable& Handles() {
  static HandleTable table;
  return table;
}

DWORD HandleTable::Add(CQNObject* object, SHORT classId) {
  if (object == nullptr) return 0;
  const DWORD handle = Take(Entry{0, classId, object, nullptr, 0});
  // The address counts as live only if a handle was given, because Retire needs that handle to
  // remove it again.
  if (handle != 0) live_.Insert(object);
  return handle;
}

DWORD HandleTable::AddItem(void* item, BYTE kind) {
  // Kind 0 marks object entries, so an item may not use it.
  if (item == nullptr || kind == 0) return 0;
  return Take(Entry{0, 0, nullptr, item, kind});
}

DWORD HandleTable::Take(Entry entry) {
  if (exhausted_) return 0;
  const DWORD handle = next_;
  // The last handle is still given out, but next_ stays put: wrapping to 0 would hit the value
  // that means no handle.
  if (next_ == 0xFFFFFFFFu) {
    exhausted_ = true;
  } else {
    ++next_;
  }
  // The high bits choose the page, the low eight the slot: handle 300 is page 1, slot 44.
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
  // An already empty slot ends here, so retiring twice cannot lower the counts twice.
  if (e.object == nullptr && e.item == nullptr) return;
  if (e.object != nullptr) live_.Erase(e.object);
  e = Entry{};
  --count_;
  // A page whose handles are all given out and retired is never used again.
  const bool allGiven = exhausted_ || (static_cast<std::size_t>(next_) >> kPageBits) > page;
  // With next_ at 255 page 0 stays even when empty, since 255 is still to come; at 256 it can go.
  if (--pages_[page]->live == 0 && allGiven) pages_[page].reset();
}

std::size_t HandleTable::AddressSet::Home(const CQNObject* object) const {
  // Fibonacci hashing of the address; its low bits are alignment.
  const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(object));
  return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> 32) & (slots_.size() - 1);
}

void HandleTable::AddressSet::Grow() {
  std::vector<const CQNObject*> old(slots_.empty() ? 64 : slots_.size() * 2, nullptr);
  // Homes depend on the table size, so every address is inserted anew. Sizes stay powers of two
  // (64, 128, ...), which the masks rely on.
  old.swap(slots_);
  size_ = 0;
  for (const CQNObject* object : old)
    if (object != nullptr) Insert(object);
}

void HandleTable::AddressSet::Insert(const CQNObject* object) {
  // At most half full, so that a probe ends soon.
  if ((size_ + 1) * 2 > slots_.size()) Grow();
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t at = Home(object);; at = (at + 1) & mask) {
    if (slots_[at] == object) return;
    if (slots_[at] == nullptr) {
      slots_[at] = object;
      ++size_;
      return;
    }
  }
}

bool HandleTable::AddressSet::Contains(const CQNObject* object) const {
  if (object == nullptr || slots_.empty()) return false;
  const std::size_t mask = slots_.size() - 1;
  // The loop ends because Insert keeps at least half of the slots free.
  for (std::size_t at = Home(object);; at = (at + 1) & mask) {
    if (slots_[at] == object) return true;
    if (slots_[at] == nullptr) return false;
  }
}

void HandleTable::AddressSet::Erase(const CQNObject* object) {
  if (object == nullptr || slots_.empty()) return;
  const std::size_t mask = slots_.size() - 1;
  std::size_t hole = Home(object);
  while (slots_[hole] != object) {
    if (slots_[hole] == nullptr) return;
    hole = (hole + 1) & mask;
  }
  // Each follower of the run whose home is not between the hole and it
  // moves back into the hole, so that no probe meets a gap before its key.
  for (std::size_t at = (hole + 1) & mask; slots_[at] != nullptr; at = (at + 1) & mask) {
    const std::size_t home = Home(slots_[at]);
    // The second form handles a run that wraps past the end. In 64 slots with the hole at 62 and
    // the follower at 1, homes 63, 0 and 1 stay, but home 62 moves.
    const bool stays = hole <= at ? hole < home && home <= at : hole < home || home <= at;
    if (stays) continue;
    slots_[hole] = slots_[at];
    hole = at;
  }
  slots_[hole] = nullptr;
  --size_;
}

void HandleTable::SetClass(DWORD handle, SHORT classId) {
  // Find returns object entries only, so item handles and retired ones are ignored.
  if (const Entry* e = Find(handle)) const_cast<Entry*>(e)->classId = classId;
}

}  // namespace pm::repocore
