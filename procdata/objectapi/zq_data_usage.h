#pragma once
// Data usage: the associations of an arrow with an entity or attribute of a
// referenced data model, and under each the CRUD (entity) or IRUN
// (attribute) records saying how an activity uses it.
#include "procdata/objectapi/zq_class_id.h"
#include "procdata/objectapi/zq_model.h"

class PROCDATA_API ZQAssociation : public ZQBase, public ZQChildren {
 public:
  static constexpr ZQClassId kClassId{993};
  // Owner: a ZQArrow.
  explicit ZQAssociation(ZQBase* owner, LONG key = -1, PtUCObjectId* originId = nullptr);
  ~ZQAssociation() override;

  int GetZQID(VARIANT& id) override;
  int PValueIsValid(LONG id, uProp value) override;
  int Commit(ZQModel* zqModel, sModel* model) override;
  void DeleteArdelObject(sModel* model) override;
  int GetProperty(LONG id, uProp& value, DWORD& flags) override;
  const LONG* GetValidPropertyTypes() override { return ZQBase::GetValidPropertyTypes(kClassId); }
  LONG GetValidPropertyCount() override { return ZQBase::GetValidPropertyCount(kClassId); }
  ZQClassId GetObjectType() override { return kClassId; }
  // Exactly one of the entity and the attribute reference is in use.
  int IsValid() override;

 private:
  bool m_ownsId = true;
};

// The shared part of ZQCRUD and ZQIRUN, over the CRUD or the IRUN table.
class PROCDATA_API ZQUsageRecord : public ZQBase {
 public:
  // Owner: a ZQAssociation.
  ZQUsageRecord(ZQBase* owner, LONG key, PtUCObjectId* originId);
  ~ZQUsageRecord() override;

  int GetZQID(VARIANT& id) override;
  int PValueIsValid(LONG id, uProp value) override;
  // A ZQIRUN answers 0 for a property record of an id it does not have.
  int Commit(ZQModel* zqModel, sModel* model) override;
  void DeleteArdelObject(sModel* model) override;
  int GetProperty(LONG id, uProp& value, DWORD& flags) override;
  const LONG* GetValidPropertyTypes() override {
    return ZQBase::GetValidPropertyTypes(GetObjectType());
  }
  LONG GetValidPropertyCount() override { return ZQBase::GetValidPropertyCount(GetObjectType()); }
  // Valid with a live activity, an arrow type and one of the four flags.
  int IsValid() override;

 private:
  bool IsCrud();
  template <typename Record>
  int CommitTo(sModel* model, Record*& table, PtUCObjectId**& ids, int& n, int& slots);
  bool m_ownsId = true;
};

class PROCDATA_API ZQCRUD : public ZQUsageRecord {
 public:
  static constexpr ZQClassId kClassId{998};
  explicit ZQCRUD(ZQBase* owner, LONG key = -1, PtUCObjectId* originId = nullptr);
  ZQClassId GetObjectType() override { return kClassId; }
};

class PROCDATA_API ZQIRUN : public ZQUsageRecord {
 public:
  static constexpr ZQClassId kClassId{1006};
  explicit ZQIRUN(ZQBase* owner, LONG key = -1, PtUCObjectId* originId = nullptr);
  ZQClassId GetObjectType() override { return kClassId; }
};
