// The users, permission objects, permission profiles and report
// definitions of a repository, loaded on demand by named queries and lent
// to the callers.
#include <algorithm>
#include <cstring>

#include "repository/repocore/qn_repository.h"

namespace {

void Unload(HRTM& table) {
  if (table != 0) rtm_delete(table);
  table = 0;
}

// Copies a text of the row into the buffer, cut within its size.
void CopyCut(int column, HRTMROW row, char* buffer, std::size_t size) {
  if (buffer == nullptr || size == 0) return;
  buffer[0] = 0;
  if (column < 0 || row == 0 || rtm_is_null(column, row)) return;
  const char* text = rtm_row_val(column, row).AsText();
  if (text == nullptr) return;
  const std::size_t n = std::min(std::strlen(text), size - 1);
  std::memcpy(buffer, text, n);
  buffer[n] = 0;
}

}  // namespace

TVRRC CQNRepository::LoadInto(HRTM& table, const char* query, DWORD rowHint) {
  Unload(table);
  return ServerExecuteQuery(query, nullptr, &table, rowHint, reinterpret_cast<unsigned long>(this),
                            this, nullptr, nullptr, nullptr, 0);
}

TVRRC CQNRepository::LoadUsers(int all) {
  return all != 0 ? LoadInto(m_hUsers, "Repository Get Users", 10)
                  : LoadInto(m_hUsers, "Repository Get Current User", 1);
}
void CQNRepository::UnloadUsers() { Unload(m_hUsers); }

TVRRC CQNRepository::LoadPermObjects() {
  if (m_pCurrentRepository == nullptr) return kTvrNoCurrentRepository;
  return LoadInto(m_hPermObjects, "Server Get Permission Objects", 50);
}
void CQNRepository::UnloadPermObjects() { Unload(m_hPermObjects); }

TVRRC CQNRepository::LoadPermProfiles() {
  return LoadInto(m_hPermProfiles, "Server Get Permission Profiles", 10);
}
void CQNRepository::UnloadPermProfiles() { Unload(m_hPermProfiles); }

TVRRC CQNRepository::LoadReportDefinitions() {
  return LoadInto(m_hReportDefinitions, "Get Report Definitions", 0);
}
void CQNRepository::UnloadReportDefinitions() { Unload(m_hReportDefinitions); }

HRTMROW CQNRepository::GetFirstReportDefinition() {
  return m_hReportDefinitions != 0 ? rtm_nth_row(m_hReportDefinitions, 0) : 0;
}

HRTMROW CQNRepository::GetNextReportDefinition(HRTMROW row) {
  return m_hReportDefinitions != 0 && row != 0 ? rtm_row_next(m_hReportDefinitions, row) : 0;
}

void CQNRepository::GetReportDefinitionName(HRTMROW row, char* buffer, std::size_t size) {
  const int c = m_hReportDefinitions != 0 ? OptionalColumn(m_hReportDefinitions, "ObjectName") : -1;
  CopyCut(c, row, buffer, size);
}

void CQNRepository::GetReportDefinitionValue(HRTMROW row, char* buffer, std::size_t size) {
  const int c = m_hReportDefinitions != 0 ? OptionalColumn(m_hReportDefinitions, "+Value") : -1;
  CopyCut(c, row, buffer, size);
}

void CQNRepository::GetReportDefinitionSize(HRTMROW row, LONG* size) {
  const int c = m_hReportDefinitions != 0 ? OptionalColumn(m_hReportDefinitions, "+Value") : -1;
  if (size == nullptr) return;
  *size = c >= 0 && row != 0 ? static_cast<LONG>(rtm_row_val_size(c, row)) : 0;
}
