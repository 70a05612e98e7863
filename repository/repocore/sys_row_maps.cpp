#include "repository/repocore/sys_row_maps.h"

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

std::string CMapStringToRtmRow::Key(short clientId, const char* name) {
  std::string key = std::to_string(clientId == -1 ? 0 : clientId);
  if (name != nullptr) key += name;
  return key;
}

int CMapStringToRtmRow::LookupRow(short clientId, const char* name, HRTMROW& row) const {
  auto it = m_Map.find(Key(clientId, name));
  if (it == m_Map.end()) {
    row = 0;
    return 0;
  }
  row = m_Rows[it->second];
  return 1;
}

void CMapStringToRtmRow::AddRow(short clientId, const char* name, HRTMROW row) {
  m_Rows.push_back(row);
  m_Map[Key(clientId, name)] = static_cast<DWORD>(m_Rows.size() - 1);
}

void CMapStringToRtmRow::RemoveAll() {
  m_Map.clear();
  std::vector<HRTMROW>().swap(m_Rows);
}
