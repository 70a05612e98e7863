#pragma once
// The maps through which the repository finds a row of a cached metadata
// table: by system id (class or property id) and by client id and name.
// Each keeps the row handles in an array of its own; the map gives the
// index into it.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/wintypes.h"
#include "repoobjects_export.h"
#include "reportdata/resulttable/resulttable.h"

// The index of a column that a table may lack: -1 (and no message) when
// it is absent.
inline int OptionalColumn(HRTM table, const char* name) {
  return table != 0 && rtm_col_exists(table, name) != 0 ? rtm_col_index(table, name) : -1;
}

// A table from texts to 64-bit values with open addressing: each slot holds
// a key's hash, value and (up to 16 bytes) the key itself, longer keys
// their first 12 bytes and the place of the rest in a character pool. A
// lookup of a short key so reads one short run of slots whatever the
// number of keys (the metadata tables reach tens of thousands of rows).
class REPOOBJECTS_API CQNTextIndex {
 public:
  using Value = std::uint64_t;
  // Maps the key to the value; a key already there takes the new value.
  void Set(std::string_view key, Value value);
  // The value of the key, or null.
  const Value* Find(std::string_view key) const;
  Value* Find(std::string_view key) {
    return const_cast<Value*>(static_cast<const CQNTextIndex*>(this)->Find(key));
  }
  // Room for about that many keys without growing.
  void Reserve(std::size_t keys);
  void Clear();
  std::size_t Size() const { return m_nSize; }

 private:
  static constexpr std::size_t kInline = 16;
  static constexpr std::size_t kLongHead = 12;
  struct Slot {
    std::uint32_t hash = 0;  // 0: empty
    std::uint32_t length = 0;
    Value value = 0;
    // The key (length <= 16), else its first 12 bytes and the pool offset
    // of the rest.
    char head[kInline] = {};
  };
  static std::uint32_t Hash(std::string_view key);
  bool Matches(const Slot& slot, std::string_view key) const;
  void Grow(std::size_t slots);

  std::vector<Slot> m_Slots;
  std::string m_Pool;
  std::size_t m_nSize = 0;
};

class REPOOBJECTS_API CQNMapSysIdToRow {
 public:
  CQNMapSysIdToRow() = default;
  CQNMapSysIdToRow(const CQNMapSysIdToRow&) = delete;
  CQNMapSysIdToRow& operator=(const CQNMapSysIdToRow&) = delete;
  virtual ~CQNMapSysIdToRow();

  // Nonzero and the row when the id is mapped, else 0 and row 0.
  virtual int LookupRow(short id, HRTMROW& row) const;
  // Appends the row to the array and maps the id to it (a later row of the
  // same id takes the id over).
  virtual void AddRow(short id, HRTMROW row);

  // The key of an id: its low 16 bits times 16, so ids that differ only
  // above bit 15 share a key.
  static DWORD Key(short id) { return static_cast<DWORD>(static_cast<WORD>(id)) << 4; }
  // Empties the map and frees the row array.
  void RemoveAll();
  // Prepares the hash table for about that many ids.
  void InitHashTable(unsigned size) { m_Map.reserve(size); }
  int GetCount() const { return static_cast<int>(m_Map.size()); }
  int GetRowCount() const { return static_cast<int>(m_Rows.size()); }

 private:
  std::unordered_map<DWORD, DWORD> m_Map;
  std::vector<HRTMROW> m_Rows;
};

class REPOOBJECTS_API CMapStringToRtmRow {
 public:
  CMapStringToRtmRow() = default;
  CMapStringToRtmRow(const CMapStringToRtmRow&) = delete;
  CMapStringToRtmRow& operator=(const CMapStringToRtmRow&) = delete;
  virtual ~CMapStringToRtmRow();

  // Nonzero and the row when the client id and name are mapped, else 0 and
  // row 0 (client id -1 counts as 0).
  virtual int LookupRow(short clientId, const char* name, HRTMROW& row) const;
  // Appends the row and maps the client id and name to it (a later row of
  // both takes them over).
  virtual void AddRow(short clientId, const char* name, HRTMROW row);

  // The text that names a client id and name: the decimal client id (0 for
  // -1, which stands for none) followed directly by the name. The map keys
  // by the name and then the client id, so that "1" with "2Name" and "12"
  // with "Name" stay two keys.
  static std::string Key(short clientId, const char* name);
  void RemoveAll();
  void InitHashTable(unsigned size) { m_Names.Reserve(size); }
  // The number of client id and name pairs mapped.
  int GetCount() const { return static_cast<int>(m_nKeys); }
  int GetRowCount() const { return static_cast<int>(m_Rows.size()); }

 private:
  // One client id of a name and its row (index into m_Rows); the name's
  // further client ids follow through `next` (kNone: no more).
  struct Entry {
    short clientId;
    DWORD row;
    DWORD next;
  };
  static constexpr DWORD kNone = 0xFFFFFFFFu;
  // The row index of the client id and name.
  bool FindRow(short clientId, std::string_view name, DWORD& row) const;

  // Name -> its first entry, kept in the slot's value: client id and row,
  // or (bit 63 set) the index of an entry in m_Entries when the name has
  // several client ids.
  CQNTextIndex m_Names;
  std::vector<Entry> m_Entries;
  std::vector<HRTMROW> m_Rows;
  std::size_t m_nKeys = 0;
};
