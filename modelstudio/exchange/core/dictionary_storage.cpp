#include "modelstudio/exchange/core/dictionary_storage.h"

BOOL CDictionaryStorage::GetNextRecord(CAllInOneData& record) {
  if (!m_pIter || !++*m_pIter) return FALSE;
  // The tag says whether the iterator stands on a row; the row's record
  // comes from the iterator itself.
  const CAllInOneData* row = m_pIter->GetTag() ? m_pIter->GetCurrentRecord() : nullptr;
  if (!row) return FALSE;
  record = *row;
  return TRUE;
}

BOOL CDictionaryStorage::CommitRecord(CAllInOneData& record) {
  return m_pIter ? m_pIter->ApplyImportRecord(record) : FALSE;
}

void CDictionaryStorage::Reset() {
  if (m_pIter) m_pIter->Reset();
}

void CDictionaryStorage::GetUdpColumnNames(std::vector<std::string>& names) {
  if (m_pIter) m_pIter->GetUdpColumnTitles(names);
}
