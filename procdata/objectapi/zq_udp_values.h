#pragma once
// The values of user-defined properties: an instance binds one definition
// to an activity-like object, an arrow or a swim lane line (and selects list
// values of a list definition); a value is an allowed value of a list
// definition or the value an instance carries.
#include "procdata/objectapi/zq_class_id.h"
#include "procdata/objectapi/zq_model.h"

class PROCDATA_API ZQUDPValue : public ZQBase {
 public:
  static constexpr ZQClassId kClassId{1018};
  // Owner: a ZQUDPDefinition (a list value) or a ZQUDPInstance.
  explicit ZQUDPValue(ZQBase* owner, LONG key = -1, PtUCObjectId* originId = nullptr);
  ~ZQUDPValue() override;

  int GetZQID(VARIANT& id) override;
  int PValueIsValid(LONG id, uProp value) override;
  int Commit(ZQModel* zqModel, sModel* model) override;
  // A list value queues its removal from the definition at the end of the
  // model's commit.
  void DeleteArdelObject(sModel* model) override;
  int GetProperty(LONG id, uProp& value, DWORD& flags) override;
  // A stored value of a Character or Character List definition reads as the
  // character itself, not a text pointer: its text is that one character.
  int GetPropertyAsText(LONG id, std::string& text) override;
  const LONG* GetValidPropertyTypes() override { return ZQBase::GetValidPropertyTypes(kClassId); }
  LONG GetValidPropertyCount() override { return ZQBase::GetValidPropertyCount(kClassId); }
  ZQClassId GetObjectType() override { return kClassId; }
  int IsValid() override { return 1; }
  // The type of the definition a stored value belongs to; -1 without one.
  int StoredType();

 private:
  bool m_ownsId = true;
};

class PROCDATA_API ZQUDPInstance : public ZQBase, public ZQChildren {
 public:
  static constexpr ZQClassId kClassId{1015};
  // Owner: an activity-like object, an arrow or an arrow label.
  explicit ZQUDPInstance(ZQBase* owner, LONG key = -1, PtUCObjectId* originId = nullptr);
  ~ZQUDPInstance() override;

  int GetZQID(VARIANT& id) override;
  int PValueIsValid(LONG id, uProp value) override;
  int Commit(ZQModel* zqModel, sModel* model) override;
  // Clears the record in place; the model's commit packs the tables.
  void DeleteArdelObject(sModel* model) override;
  int GetProperty(LONG id, uProp& value, DWORD& flags) override;
  const LONG* GetValidPropertyTypes() override { return ZQBase::GetValidPropertyTypes(kClassId); }
  LONG GetValidPropertyCount() override { return ZQBase::GetValidPropertyCount(kClassId); }
  ZQClassId GetObjectType() override { return kClassId; }

  // The instance record, null without one.
  sIudf* Record();

 private:
  bool m_ownsId = true;
};
