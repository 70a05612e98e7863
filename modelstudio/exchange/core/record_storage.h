#pragma once
// The storage the grids of the delimited-text import and export wizards
// talk to: it hands out one dictionary record per object for export and
// takes one record per imported row, without the grids knowing where the
// records live (the current model, or a dictionary grid).
#include <string>
#include <vector>

#include "modelstudio/dictionaries/core/dictionary_records.h"
#include "platform/core/wintypes.h"
#include "procdata/core/model.h"

class CStorage {
 public:
  virtual ~CStorage();
  // Fills the record from the next object; FALSE at the end.
  virtual BOOL GetNextRecord(CAllInOneData& record) = 0;
  // Creates or updates one object from the record; FALSE when it is not added.
  virtual BOOL CommitRecord(CAllInOneData& record) = 0;
  // Why the last CommitRecord added nothing, for the user; empty when it
  // gave no reason (the default).
  virtual std::string CommitRefusal() const;
  // Whether the last CommitRecord updated an object that existed, rather
  // than adding one; false by default.
  virtual bool CommitUpdated() const;
  // The object the last CommitRecord went into, by an index of the
  // storage's own (-1 when it does not say): a record whose object an
  // earlier record of the same import took goes into that object again.
  virtual long CommittedObject() const;
  // Restarts the walk over the objects.
  virtual void Reset() = 0;
  // Binds the storage to a dictionary kind (1 to 13); nothing by default.
  virtual void Prepare(int kind);
  // Appends "UDP: " and the name of each user-defined property.
  virtual void GetUdpColumnNames(std::vector<std::string>& names) = 0;
  // The model records go into, whose UDPs judge the imported values; none
  // by default.
  virtual const sModel* TargetModel() const;
};

// Every line feed that no carriage return precedes becomes CR LF, in place;
// the texts read from delimited files are stored so.
void ConvertNewLinesToCRLF(std::string& text);
