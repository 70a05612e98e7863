#pragma once
// Activity-based costing: the model's cost centres and the costs of an
// activity, each cost tied to one cost centre by its index.
#include "procdata/objectapi/zq_class_id.h"
#include "procdata/objectapi/zq_model.h"

class ZQActivity;

class PROCDATA_API ZQCostCenter : public ZQBase {
 public:
  static constexpr ZQClassId kClassId{997};
  explicit ZQCostCenter(ZQModel* owner, LONG key = -1, PtUCObjectId* originId = nullptr);
  ~ZQCostCenter() override;

  int GetZQID(VARIANT& id) override;
  int PValueIsValid(LONG id, uProp value) override;
  // 0 when a removed name stops it (what was written before stays).
  int Commit(ZQModel* zqModel, sModel* model) override;
  void DeleteArdelObject(sModel* model) override;
  int GetProperty(LONG id, uProp& value, DWORD& flags) override;
  const LONG* GetValidPropertyTypes() override { return ZQBase::GetValidPropertyTypes(kClassId); }
  LONG GetValidPropertyCount() override { return ZQBase::GetValidPropertyCount(kClassId); }
  ZQClassId GetObjectType() override { return kClassId; }
  int IsValid() override;
};

class PROCDATA_API ZQActivityCost : public ZQBase {
 public:
  static constexpr ZQClassId kClassId{989};
  explicit ZQActivityCost(ZQActivity* owner, LONG key = -1, PtUCObjectId* originId = nullptr);
  ~ZQActivityCost() override;

  int GetZQID(VARIANT& id) override;
  int PValueIsValid(LONG id, uProp value) override;
  int Commit(ZQModel* zqModel, sModel* model) override;
  // Leaves a free record in the activity's cost array.
  void DeleteArdelObject(sModel* model) override;
  int GetProperty(LONG id, uProp& value, DWORD& flags) override;
  const LONG* GetValidPropertyTypes() override { return ZQBase::GetValidPropertyTypes(kClassId); }
  LONG GetValidPropertyCount() override { return ZQBase::GetValidPropertyCount(kClassId); }
  ZQClassId GetObjectType() override { return kClassId; }
  int IsValid() override;

 private:
  // The activity record and the cost record, null without them.
  sActiv* ActivityRecord();
  sAcost* Record();
  // The object has its own identifier (no record holds it).
  bool m_ownsId = true;
};
