#include "repository/repocore/sys_row_maps.h"

#include <cstring>

CQNMapSysIdToRow::~CQNMapSysIdToRow() = default;

int CQNMapSysIdToRow::LookupRow(short id, HRTMROW& row) const {
  auto it = m_Map.find(Key(id));
  if (it == m_Map.end()) {
    row = 0;
    return 0;
  }
  row = m_Rows[it->second];
  return 1;
}

void CQNMapSysIdToRow::AddRow(short id, HRTMROW row) {
  m_Rows.push_back(row);
  m_Map[Key(id)] = static_cast<DWORD>(m_Rows.size() - 1);
}

void CQNMapSysIdToRow::RemoveAll() {
  m_Map.clear();
  std::vector<HRTMROW>().swap(m_Rows);
}

CMapStringToRtmRow::~CMapStringToRtmRow() = default;

// --- CQNTextIndex ---

std::uint32_t CQNTextIndex::Hash(std::string_view key) {
  // Eight bytes at a time, each folded in with a multiply and a shift.
  std::uint64_t h = 0x9E3779B97F4A7C15ull ^ key.size();
  const char* p = key.data();
  std::size_t n = key.size();
  for (; n >= 8; p += 8, n -= 8) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    h = (h ^ word) * 0xBF58476D1CE4E5B9ull;
    h ^= h >> 31;
  }
  std::uint64_t tail = 0;
  for (std::size_t i = 0; i < n; ++i)
    tail |= static_cast<std::uint64_t>(static_cast<unsigned char>(p[i])) << (8 * i);
  h = (h ^ tail) * 0x94D049BB133111EBull;
  h ^= h >> 29;
  const auto folded = static_cast<std::uint32_t>(h ^ (h >> 32));
  return folded != 0 ? folded : 1;
}

bool CQNTextIndex::Matches(const Slot& slot, std::string_view key) const {
  if (slot.length != key.size()) return false;
  if (key.size() <= kInline) return std::memcmp(slot.head, key.data(), key.size()) == 0;
  if (std::memcmp(slot.head, key.data(), kLongHead) != 0) return false;
  std::uint32_t offset;
  std::memcpy(&offset, slot.head + kLongHead, sizeof offset);
  return std::memcmp(m_Pool.data() + offset, key.data() + kLongHead, key.size() - kLongHead) == 0;
}

void CQNTextIndex::Grow(std::size_t slots) {
  std::vector<Slot> old(slots);
  old.swap(m_Slots);
  const std::size_t mask = m_Slots.size() - 1;
  for (const Slot& s : old) {
    if (s.hash == 0) continue;
    std::size_t i = s.hash & mask;
    while (m_Slots[i].hash != 0) i = (i + 1) & mask;
    m_Slots[i] = s;
  }
}

void CQNTextIndex::Reserve(std::size_t keys) {
  std::size_t slots = 16;
  while (slots < keys * 2) slots *= 2;
  if (slots > m_Slots.size()) Grow(slots);
}

void CQNTextIndex::Set(std::string_view key, Value value) {
  if (Value* existing = Find(key)) {
    *existing = value;
    return;
  }
  if ((m_nSize + 1) * 2 > m_Slots.size()) Grow(m_Slots.empty() ? 16 : m_Slots.size() * 2);
  const std::uint32_t hash = Hash(key);
  const std::size_t mask = m_Slots.size() - 1;
  std::size_t i = hash & mask;
  while (m_Slots[i].hash != 0) i = (i + 1) & mask;
  Slot& slot = m_Slots[i];
  slot.hash = hash;
  slot.length = static_cast<std::uint32_t>(key.size());
  slot.value = value;
  if (key.size() <= kInline) {
    std::memcpy(slot.head, key.data(), key.size());
  } else {
    std::memcpy(slot.head, key.data(), kLongHead);
    const auto offset = static_cast<std::uint32_t>(m_Pool.size());
    std::memcpy(slot.head + kLongHead, &offset, sizeof offset);
    m_Pool.append(key.substr(kLongHead));
  }
  ++m_nSize;
}

const CQNTextIndex::Value* CQNTextIndex::Find(std::string_view key) const {
  if (m_nSize == 0) return nullptr;
  const std::uint32_t hash = Hash(key);
  const std::size_t mask = m_Slots.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& slot = m_Slots[i];
    if (slot.hash == 0) return nullptr;
    if (slot.hash == hash && Matches(slot, key)) return &slot.value;
  }
}

void CQNTextIndex::Clear() {
  std::vector<Slot>().swap(m_Slots);
  std::string().swap(m_Pool);
  m_nSize = 0;
}

// --- CMapStringToRtmRow ---

std::string CMapStringToRtmRow::Key(short clientId, const char* name) {
  std::string key = std::to_string(clientId == -1 ? 0 : clientId);
  if (name != nullptr) key += name;
  return key;
}

namespace {

constexpr std::uint64_t kSeveral = 1ull << 63;

// A name's only client id and row, as kept in the name's slot.
std::uint64_t Single(short clientId, DWORD row) {
  return (static_cast<std::uint64_t>(static_cast<std::uint16_t>(clientId)) << 32) | row;
}
short SingleClient(std::uint64_t value) { return static_cast<short>(value >> 32); }
DWORD SingleRow(std::uint64_t value) { return static_cast<DWORD>(value); }

std::string_view NameOf(const char* name) {
  return name != nullptr ? std::string_view(name) : std::string_view();
}

}  // namespace

bool CMapStringToRtmRow::FindRow(short clientId, std::string_view name, DWORD& row) const {
  const CQNTextIndex::Value* value = m_Names.Find(name);
  if (value == nullptr) return false;
  if ((*value & kSeveral) == 0) {
    // The single entry is answered from the slot itself.
    row = SingleRow(*value);
    return SingleClient(*value) == clientId;
  }
  for (DWORD e = static_cast<DWORD>(*value); e != kNone; e = m_Entries[e].next) {
    if (m_Entries[e].clientId == clientId) {
      row = m_Entries[e].row;
      return true;
    }
  }
  return false;
}

int CMapStringToRtmRow::LookupRow(short clientId, const char* name, HRTMROW& row) const {
  DWORD index = 0;
  if (!FindRow(clientId == -1 ? 0 : clientId, NameOf(name), index)) {
    row = 0;
    return 0;
  }
  row = m_Rows[index];
  return 1;
}

void CMapStringToRtmRow::AddRow(short clientId, const char* name, HRTMROW row) {
  const short client = clientId == -1 ? 0 : clientId;
  const std::string_view key = NameOf(name);
  m_Rows.push_back(row);
  const auto index = static_cast<DWORD>(m_Rows.size() - 1);
  CQNTextIndex::Value* value = m_Names.Find(key);
  if (value == nullptr) {
    m_Names.Set(key, Single(client, index));
    ++m_nKeys;
    return;
  }
  if ((*value & kSeveral) == 0) {
    if (SingleClient(*value) == client) {
      *value = Single(client, index);
      return;
    }
    // A second client id: the name's entries move to the entry list.
    m_Entries.push_back({SingleClient(*value), SingleRow(*value), kNone});
    m_Entries.push_back({client, index, static_cast<DWORD>(m_Entries.size() - 1)});
    *value = kSeveral | static_cast<DWORD>(m_Entries.size() - 1);
    ++m_nKeys;
    return;
  }
  for (DWORD e = static_cast<DWORD>(*value); e != kNone; e = m_Entries[e].next) {
    if (m_Entries[e].clientId == client) {
      m_Entries[e].row = index;
      return;
    }
  }
  m_Entries.push_back({client, index, static_cast<DWORD>(*value)});
  *value = kSeveral | static_cast<DWORD>(m_Entries.size() - 1);
  ++m_nKeys;
}

void CMapStringToRtmRow::RemoveAll() {
  m_Names.Clear();
  std::vector<Entry>().swap(m_Entries);
  std::vector<HRTMROW>().swap(m_Rows);
  m_nKeys = 0;
}
