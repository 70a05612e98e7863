#pragma once
// The dictionary-row wrappers of the entities and attributes of the data
// models a model references: positioned on a record of the model's entity
// or attribute table by its index, they read and write the record for the
// grid columns and the commit of imported rows, and create, confirm and
// delete records. They never repaint.
#include <string>

#include "modelstudio/propframework/core/property_interfaces.h"
#include "modelstudio/propframework/core/xvbase_wrapper.h"
#include "procdata/core/model.h"

class EntityDTWrapper : public XVBaseWrapper,
                        public XVBaseNameProp,
                        public XVBaseDefinitionProp,
                        public XVBaseTorFFlagProp,
                        public XVBaseObjectIdProp,
                        public XVBaseModifyObjectProp,
                        public XVBaseReadWriteProp {
 public:
  explicit EntityDTWrapper(sModel* model);

  void UpdateDisplay() override {}
  int GetObjectId() override { return m_nIndex; }
  // The record must be in use (flags bit 16).
  BOOL SetObjectId(int index) override;
  void GetName(std::string& name) override;
  BOOL SetName(std::string name) override;
  void GetDefinition(std::string& text) override;
  BOOL SetDefinition(std::string text) override;
  BOOL GetFlag() override;
  BOOL SetFlag(BOOL flag) override;
  BOOL IsFlagForced() override { return FALSE; }
  BOOL IsReadOnly() override;
  BOOL CreateObject() override;
  BOOL ConfirmDelete(BOOL ask) override;
  BOOL CanDelete() override;
  BOOL DeleteObject() override;
  int GetObjectCount() override;

 private:
  // The record at the current index; looked up each time, since creating
  // an entity may move the table.
  sEnt* Record() const;

  int m_nIndex = -1;
};

class AttributeDTWrapper : public XVBaseWrapper,
                           public XVBaseNameProp,
                           public XVBaseDefinitionProp,
                           public XVBaseTorFFlagProp,
                           public XVBaseObjectIdProp,
                           public XVBaseModifyObjectProp,
                           public XVBaseAttEntityListProp,
                           public XVBaseReadWriteProp {
 public:
  explicit AttributeDTWrapper(sModel* model);

  void UpdateDisplay() override {}
  int GetObjectId() override { return m_nIndex; }
  // The record's flags byte must not be zero.
  BOOL SetObjectId(int index) override;
  // "PREFIX.NAME", or the name alone without a prefix.
  void GetName(std::string& name) override;
  // Splits "PREFIX.NAME" (one leading dot ignored; a dot at the end belongs
  // to the name) and refuses, with 10196, the prefix and name of another
  // attribute of the same entity.
  BOOL SetName(std::string name) override;
  void GetDefinition(std::string& text) override;
  BOOL SetDefinition(std::string text) override;
  BOOL GetFlag() override;
  BOOL SetFlag(BOOL flag) override;
  // The attribute of an exchanged entity is exchanged with it.
  BOOL IsFlagForced() override;
  BOOL IsReadOnly() override;
  BOOL CreateObject() override;
  BOOL ConfirmDelete(BOOL ask) override;
  BOOL CanDelete() override;
  BOOL DeleteObject() override;
  int GetObjectCount() override;
  int GetEntityIndex() override;
  // Refuses an index outside the entity table and an entity slot not in use.
  BOOL SetEntityIndex(int entity) override;
  void GetEntityDisplayName(std::string& name) override;

 private:
  sEA* Record() const;

  int m_nIndex = -1;
};
