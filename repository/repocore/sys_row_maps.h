#pragma once
// The maps through which the repository finds a row of a cached metadata
// table: by system id (class or property id) and by client id and name.
// Each keeps the row handles in an array of its own; the map gives the
// index into it.
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/wintypes.h"
#include "reportdata/resulttable/resulttable.h"
#include "repoobjects_export.h"

// The index of a column that a table may lack: -1 (and no message) when
// it is absent.
inline int OptionalColumn(HRTM table, const char* name) {
  return table != 0 && rtm_col_exists(table, name) != 0 ? rtm_col_index(table, name) : -1;
}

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

  // Nonzero and the row when the key of client id and name is mapped, else
  // 0 and row 0.
  virtual int LookupRow(short clientId, const char* name, HRTMROW& row) const;
  virtual void AddRow(short clientId, const char* name, HRTMROW row);

  // The decimal client id (0 for -1, which stands for none) followed
  // directly by the name (exact case).
  static std::string Key(short clientId, const char* name);
  void RemoveAll();
  void InitHashTable(unsigned size) { m_Map.reserve(size); }
  int GetCount() const { return static_cast<int>(m_Map.size()); }
  int GetRowCount() const { return static_cast<int>(m_Rows.size()); }

 private:
  std::unordered_map<std::string, DWORD> m_Map;
  std::vector<HRTMROW> m_Rows;
};
