#pragma once
// What the delimited-text import and export see of a dictionary grid: a
// name list of its rows whose current item carries every value of the row
// as a CAllInOneData record, and the writing of such a record into a row
// as if the user had typed it.
#include <string>
#include <vector>

#include "modelstudio/dictionaries/core/dictionary_records.h"
#include "procdata/core/model.h"
#include "procdata/core/name_list_iter.h"

class CDictionaryNameListIter : public XVBaseNameListIter {
 public:
  // The record of the current row. The 32-bit tag cannot hold its address:
  // GetTag answers kRecordTag while positioned and this gives the record.
  virtual CAllInOneData* GetCurrentRecord() = 0;
  // TRUE when the record was written into a row (found or the empty row).
  virtual BOOL ApplyImportRecord(const CAllInOneData& record) = 0;
  // Why the last ApplyImportRecord wrote nothing, for the user; empty when
  // it gave no reason (the default).
  virtual std::string ImportRefusal() const { return {}; }
  // Whether the last ApplyImportRecord wrote over a row that existed.
  virtual bool ImportUpdatedRow() const { return false; }
  // The row the last ApplyImportRecord wrote into (-1 for none): two
  // records of one name go into one row.
  virtual long ImportTargetRow() const { return -1; }
  // Appends "UDP: " and the title of every UDP column.
  virtual void GetUdpColumnTitles(std::vector<std::string>& titles) = 0;
  // The model the rows belong to, whose UDPs judge imported values.
  virtual const sModel* GetImportModel() const { return nullptr; }

  static constexpr DWORD kRecordTag = 1;
};
