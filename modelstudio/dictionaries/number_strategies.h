#pragma once
// The entity column of the attribute dictionary and the reference-number
// columns of the data store, external reference and junction dictionaries.
#include <memory>
#include <string>
#include <unordered_set>

#include "modelstudio/dictionaries/column_strategies.h"
#include "modelstudio/dictionaries/core/name_uniqueness.h"

class XVBaseAttEntityListProp;
class XVBaseRfrnceNmbrProp;

// The entity an attribute belongs to, from a drop-down of the model's
// entities; a move keeps the attribute's name unique in its new entity.
class CXVEntityListStrategy : public CXVBaseStrategy {
 public:
  CXVEntityListStrategy(CDictionaryCore* core, XVBaseWrapper* wrapper);
  void SetupCell() override;
  BOOL LoadCell() override;
  BOOL StoreCell() override;
  BOOL ValidateCell() override;
  // The last attribute read gives the next new attribute's entity, as the
  // last one loaded does.
  void NoteLastRead() override;
  long GetRememberedEntity() const { return m_nEntity; }
  // The row's "Exchange with Tevro" cell as the attribute is stored with
  // `entity`: ticked and locked under an entity ticked for the exchange. A
  // choice of the entity (`chosen`) also sets the cell for any other entity
  // (cleared and locked for one kept in this program only, ticked and open
  // otherwise); a new row is opened unticked; a stored row keeps its own.
  void RestyleExchangeCell(ROWCOL row, long entity, bool chosen);
  // The entity shown in the row's entity cell, -1 when the cell has none.
  long ShownEntity(ROWCOL row) const;

 private:
  XVBaseAttEntityListProp* m_pEntity;
  long m_nEntity = 0;
};

// Positive numbers unique within one dictionary column. The set holds the
// number of every row read into the grid: the first proposal or check
// loads the number cells of rows not loaded yet.
class CXVBaseReferenceNumberStrategy : public CXVBaseStrategy, public CUnique {
 public:
  CXVBaseReferenceNumberStrategy(CDictionaryCore* core, XVBaseWrapper* wrapper, int defaultKey);
  void SetupCell() override;
  BOOL LoadCell() override;
  BOOL StoreCell() override;
  BOOL ValidateCell() override;
  BOOL OnDeleteRow() override;
  int CompareNames(const std::string& a, const std::string& b) override;

 private:
  void Propose();
  BOOL Load();
  // Loads the number cell of every row read but not loaded, once.
  void LoadEveryNumber();
  long RecordIdOf(ROWCOL row) const;
  XVBaseRfrnceNmbrProp* m_pNumber;
  bool m_bEveryNumberLoaded = false;
  bool m_bLoadingEvery = false;
  // Rows whose number cell was loaded ahead of their other cells.
  std::unordered_set<long> m_preloaded;
};

class CXVReferenceNumberStrategy : public CXVBaseReferenceNumberStrategy {
 public:
  CXVReferenceNumberStrategy(CDictionaryCore* core, XVBaseWrapper* wrapper);
};
class CXVDSReferenceNumberStrategy : public CXVBaseReferenceNumberStrategy {
 public:
  CXVDSReferenceNumberStrategy(CDictionaryCore* core, XVBaseWrapper* wrapper);
};
class CXVExtReferenceNumberStrategy : public CXVBaseReferenceNumberStrategy {
 public:
  CXVExtReferenceNumberStrategy(CDictionaryCore* core, XVBaseWrapper* wrapper);
};
class CXVJctReferenceNumberStrategy : public CXVBaseReferenceNumberStrategy {
 public:
  CXVJctReferenceNumberStrategy(CDictionaryCore* core, XVBaseWrapper* wrapper);
};

namespace pm::dictionaries {
// The strategy of one of the classes above by class name; null for
// another name.
std::unique_ptr<CXVBaseStrategy> MakeNumberStrategy(const std::string& className,
                                                    CDictionaryCore* core, XVBaseWrapper* wrapper);
}  // namespace pm::dictionaries
