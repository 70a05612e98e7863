#pragma once
// The storage over an open dictionary grid: export reads the grid's rows
// through its name-list iterator, import writes each record into a row as
// the user would type it.
#include "modelstudio/dictionaries/core/dictionary_name_list_iter.h"
#include "modelstudio/exchange/core/record_storage.h"

class CDictionaryStorage : public CStorage {
 public:
  // The grid's iterator, not owned; it outlives the storage.
  explicit CDictionaryStorage(CDictionaryNameListIter* iter) : m_pIter(iter) {}

  // FALSE at the end, or when the iterator stands on no row (the record
  // stays as it was).
  BOOL GetNextRecord(CAllInOneData& record) override;
  BOOL CommitRecord(CAllInOneData& record) override;
  std::string CommitRefusal() const override {
    return m_pIter ? m_pIter->ImportRefusal() : std::string();
  }
  bool CommitUpdated() const override { return m_pIter && m_pIter->ImportUpdatedRow(); }
  long CommittedObject() const override { return m_pIter ? m_pIter->ImportTargetRow() : -1; }
  void Reset() override;
  void GetUdpColumnNames(std::vector<std::string>& names) override;
  const sModel* TargetModel() const override {
    return m_pIter ? m_pIter->GetImportModel() : nullptr;
  }

 private:
  CDictionaryNameListIter* m_pIter;
};
