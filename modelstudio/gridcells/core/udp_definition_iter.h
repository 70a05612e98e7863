#pragma once
// Walking a model's UDP definitions without an object: all of them or those
// of one data type (the same filter and positioning rules as the object
// iterators), and the name list of every used definition slot.
#include "modelstudio/gridcells/core/object_udp_iter.h"
#include "procdata/core/name_list_iter.h"

// The value operations of the base find no object here: there is no value
// array, so creating, changing or deleting a value does nothing.
class XVUDPDefinitionIter : public XVBaseObjectUdpIter {
 public:
  // type 0 keeps every type, 1-13 only that one.
  explicit XVUDPDefinitionIter(const XVModel& model, int type = 0);
  BOOL Next() override;
  void SetObject(int) override {}
  sIudf* GetValueRecord(int) override { return nullptr; }
  int GetValueCount() override { return 0; }
  void SetValueCount(int) override {}
  sIudf** GetValueArrayField() override { return nullptr; }
  void MapObjectValues() override {}
  void InstallFilter() override {}
  // The member list for list types 8, 9, 11, 12 and 13 (dates short); null
  // for other types.
  XVUdpMultiValueList* MakeMultiValueList(int type, UDPDisplayListHolder* holder);

 private:
  int m_nType;
};

// Name and slot index of every used UDP definition slot of a model.
class CUDPListIter : public XVBaseNameListIter {
 public:
  explicit CUDPListIter(const sModel* model);

 protected:
  void Advance() override;
  void ResetImplementation() override;

 private:
  int m_nSlots = 0;
  int m_nNext = -1;
  const sModel* m_pModel;
};
