#pragma once
// The data usage of a process model in framework form: the entities and
// attributes of its referenced data models, the arrows' associations with
// them, and the CRUD and IRUN entries under those associations.
#include <cstdint>
#include <vector>

#include "framework/procconvert/xv_iterators.h"

class MBAssociation;
class MBTVModel;
class MBArrow;
class MBAbstractActivity;
class xvDataExtractor;

class xvSchemaExtractor {
 public:
  // Builds the sorted indexes of the model's records.
  xvSchemaExtractor(xvDataExtractor* extractor, sModel* model);
  xvSchemaExtractor(const xvSchemaExtractor&) = delete;
  xvSchemaExtractor& operator=(const xvSchemaExtractor&) = delete;

  // Entities, then attributes, then associations with their entries.
  void Run(xvIdToRefHash<MBTVModel>& dataModels);

 private:
  struct AttributeEntry {
    sEA* record;
    int index;
  };
  struct AssociationEntry {
    sAssoc* record;
    sEA* attribute;
    bool firstOfGroup;
    int index;
  };
  struct CrudEntry {
    sCrud* record;
    int index;
  };
  struct IrunEntry {
    sIrun* record;
    int entity;
    int index;
  };

  MBArrow* StrictArrow(long index) const;
  MBAbstractActivity* StrictActivity(long index) const;
  void AttachCruds();
  void AttachIruns();

  xvDataExtractor* m_pxExtractor;
  sModel* m_pxModel;
  int m_nEntitySlots;
  int m_nAttributeSlots;
  int m_nAssociationSlots;
  int m_nCrudSlots;
  int m_nIrunSlots;
  std::vector<AttributeEntry> m_xAttributes;
  std::vector<AssociationEntry> m_xAssociations;
  std::vector<CrudEntry> m_xCruds;
  std::vector<IrunEntry> m_xIruns;
  std::size_t m_nCrudPosition = 0;
  std::size_t m_nIrunPosition = 0;
  MBAssociation* m_pxCurrent = nullptr;
  const sAssoc* m_pxCurrentRecord = nullptr;
};
