#pragma once
// The name columns: load a name and register it in the set of its scope,
// store an edited name, refuse one that another row of the scope has, and
// free it when the row goes. The scope is the cell's control for most
// dictionaries and the entity of the row for attributes.
#include <string>

#include "modelstudio/dictionaries/column_strategies.h"
#include "modelstudio/dictionaries/core/name_uniqueness.h"
#include "uiresources/command_ids.h"

class XVBaseNameProp;
class XVBaseAttEntityListProp;
class XVBaseReferentProp;

class CXVSLNameStrategy : public CXVBaseStrategy, public CUnique {
 public:
  CXVSLNameStrategy(CDictionaryCore* core, XVBaseWrapper* wrapper, int defaultKey);

  void SetupCell() override;
  BOOL LoadCell() override;
  BOOL StoreCell() override;
  BOOL ValidateCell() override;
  BOOL OnDeleteRow() override;
  BOOL OnRestoreRow() override;
  int CompareNames(const std::string& a, const std::string& b) override;

  virtual BOOL LookupName(std::string name, int& index, int key);
  virtual BOOL RegisterName(std::string name, int key);
  virtual BOOL GetStoredCellText(std::string& text);
  virtual int GetNameScope();

 protected:
  // The editor's text put back to the old name, unmodified.
  void RestoreEditor(const std::string& old);
  XVBaseNameProp* m_pName;
};

class CXVMLNameStrategy : public CXVSLNameStrategy {
 public:
  CXVMLNameStrategy(CDictionaryCore* core, XVBaseWrapper* wrapper, int defaultKey);
  void SetupCell() override;
};

// Entities: names compared with case.
class CXVCaseSLNameStrategy : public CXVSLNameStrategy {
 public:
  CXVCaseSLNameStrategy(CDictionaryCore* core, XVBaseWrapper* wrapper, int defaultKey);
  int CompareNames(const std::string& a, const std::string& b) override;
};

// Attributes: names with case, unique per entity.
class CXVSLNonUniqueNameStrategy : public CXVSLNameStrategy {
 public:
  CXVSLNonUniqueNameStrategy(CDictionaryCore* core, XVBaseWrapper* wrapper, int defaultKey);
  int CompareNames(const std::string& a, const std::string& b) override;
  int GetNameScope() override;

 private:
  XVBaseAttEntityListProp* m_pEntity;
};

// Referents, data stores and external references: a plain name, an arrow
// or an entity, each with its own cell control.
class CXVDataBoxNameStrategy : public CXVMLNameStrategy {
 public:
  CXVDataBoxNameStrategy(CDictionaryCore* core, XVBaseWrapper* wrapper, int defaultKey);
  void SetupCell() override;
  BOOL LoadCell() override;
  BOOL StoreCell() override;
  int CompareNames(const std::string& a, const std::string& b) override;
  BOOL GetStoredCellText(std::string& text) override;
  virtual BOOL SetDataBoxMode(pm::uiresources::CommandId command);

 private:
  XVBaseReferentProp* m_pReferent;
};
