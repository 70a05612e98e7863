#pragma once
// The factory's map from framework objects to their wrappers: keys by
// address in one block of slots (open addressing, linear probing), so that
// a lookup reads one or two lines and nothing of the object, an insert
// allocates nothing but when the block doubles, and a removal closes its
// gap by moving the later entries of its run back (no tombstones, so a
// model's worth of removals leaves no slow lookups behind).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pm::repobridge {

template <class Key, class Value>
class AddressMap {
 public:
  // The value of the key, or null.
  Value* Find(const Key* key) const {
    if (key == nullptr || m_Count == 0) return nullptr;
    for (std::size_t i = Home(key);; i = Next(i)) {
      const Slot& slot = m_Slots[i];
      if (slot.key == key) return slot.value;
      if (slot.key == nullptr) return nullptr;
    }
  }
  // Stores the value under the key, replacing the value of a present key.
  void Put(Key* key, Value* value) {
    if (key == nullptr) return;
    if (2 * (m_Count + 1) > m_Slots.size()) Grow();
    for (std::size_t i = Home(key);; i = Next(i)) {
      Slot& slot = m_Slots[i];
      if (slot.key == key) {
        slot.value = value;
        return;
      }
      if (slot.key == nullptr) {
        slot = Slot{key, value};
        ++m_Count;
        return;
      }
    }
  }
  // Removes the key's entry; false when there is none.
  bool Remove(const Key* key) {
    if (key == nullptr || m_Count == 0) return false;
    std::size_t hole = Home(key);
    while (m_Slots[hole].key != key) {
      if (m_Slots[hole].key == nullptr) return false;
      hole = Next(hole);
    }
    // An entry after the hole moves into it when the hole lies on its way
    // from its home slot (its distance from home is at least the hole's).
    for (std::size_t at = Next(hole); m_Slots[at].key != nullptr; at = Next(at)) {
      const std::size_t home = Home(m_Slots[at].key);
      if (((at - home) & Mask()) >= ((at - hole) & Mask())) {
        m_Slots[hole] = m_Slots[at];
        hole = at;
      }
    }
    m_Slots[hole] = Slot{};
    --m_Count;
    return true;
  }
  void Clear() {
    m_Slots.clear();
    m_Slots.shrink_to_fit();
    m_Count = 0;
    m_Shift = 64;
  }
  std::size_t Size() const { return m_Count; }

 private:
  struct Slot {
    const Key* key = nullptr;
    Value* value = nullptr;
  };
  std::size_t Mask() const { return m_Slots.size() - 1; }
  std::size_t Next(std::size_t i) const { return (i + 1) & Mask(); }
  // The upper bits of the address times the golden ratio: addresses a
  // block apart spread over the whole block of slots.
  std::size_t Home(const Key* key) const {
    const auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key));
    return static_cast<std::size_t>((address * 0x9E3779B97F4A7C15ull) >> m_Shift);
  }
  void Grow() {
    std::vector<Slot> old;
    old.swap(m_Slots);
    const std::size_t size = old.empty() ? kFirstSize : 2 * old.size();
    m_Slots.assign(size, Slot{});
    m_Shift = 64;
    for (std::size_t s = size; s > 1; s >>= 1) --m_Shift;
    m_Count = 0;
    for (const Slot& slot : old)
      if (slot.key != nullptr) Put(const_cast<Key*>(slot.key), slot.value);
  }

  static constexpr std::size_t kFirstSize = 1024;
  std::vector<Slot> m_Slots;
  std::size_t m_Count = 0;
  unsigned m_Shift = 64;
};

}  // namespace pm::repobridge
