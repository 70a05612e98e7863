/*
 * Three API object classes stand over records of a model's tables and answer one shared set of
 * identifier, property, validation and commit calls. Models and entities are constructed under a
 * ZQModel, an attribute under its entity, so an entity object has to exist before its attributes.
 * A key of 0 or more is the index of the record behind the object; the default of -1 means that it
 * has no record yet.
 */
#pragma once
// The data models a process model refers to, their entities and the
// entities' attributes.
#include "procdata/objectapi/zq_class_id.h"
#include "procdata/objectapi/zq_model.h"

class PROCDATA_API ZQTevroModel : public ZQBase, public ZQChildren {
 public:
  static constexpr ZQClassId kClassId{1301};
  explicit ZQTevroModel(ZQModel* owner, LONG key = -1, PtUCObjectId* originId = nullptr);
  ~ZQTevroModel() override;

  int GetZQID(VARIANT& id) override;
  int PValueIsValid(LONG id, uProp value) override;
  int Commit(ZQModel* zqModel, sModel* model) override;
  void DeleteArdelObject(sModel* model) override;
  int GetProperty(LONG id, uProp& value, DWORD& flags) override;
  // The array comes back as a bare pointer, so GetValidPropertyCount gives its length; both must
  // pass the same class id.
  const LONG* GetValidPropertyTypes() override { return ZQBase::GetValidPropertyTypes(kClassId); }
  LONG GetValidPropertyCount() override { return ZQBase::GetValidPropertyCount(kClassId); }
  ZQClassId GetObjectType() override { return kClassId; }
  // Valid with a name or a repository identifier (a record with neither is
  // a free one).
  int IsValid() override;
};

class PROCDATA_API ZQTevroEntity : public ZQBase, public ZQChildren {
 public:
  static constexpr ZQClassId kClassId{1002};
  explicit ZQTevroEntity(ZQModel* owner, LONG key = -1, PtUCObjectId* originId = nullptr);
  ~ZQTevroEntity() override;

  int GetZQID(VARIANT& id) override;
  int PValueIsValid(LONG id, uProp value) override;
  // Writes the entity's record, then its attributes.
  int Commit(ZQModel* zqModel, sModel* model) override;
  void DeleteArdelObject(sModel* model) override;
  int GetProperty(LONG id, uProp& value, DWORD& flags) override;
  const LONG* GetValidPropertyTypes() override { return ZQBase::GetValidPropertyTypes(kClassId); }
  LONG GetValidPropertyCount() override { return ZQBase::GetValidPropertyCount(kClassId); }
  ZQClassId GetObjectType() override { return kClassId; }
  int IsValid() override;
};

class PROCDATA_API ZQTevroAttribute : public ZQBase, public ZQChildren {
 public:
  static constexpr ZQClassId kClassId{1001};
  // The owner is the entity object, not the model: GenerateZQModel makes no attribute object for a
  // record whose entity has no object.
  explicit ZQTevroAttribute(ZQTevroEntity* owner, LONG key = -1, PtUCObjectId* originId = nullptr);
  ~ZQTevroAttribute() override;

  int GetZQID(VARIANT& id) override;
  int PValueIsValid(LONG id, uProp value) override;
  int Commit(ZQModel* zqModel, sModel* model) override;
  void DeleteArdelObject(sModel* model) override;
  int GetProperty(LONG id, uProp& value, DWORD& flags) override;
  const LONG* GetValidPropertyTypes() override { return ZQBase::GetValidPropertyTypes(kClassId); }
  LONG GetValidPropertyCount() override { return ZQBase::GetValidPropertyCount(kClassId); }
  ZQClassId GetObjectType() override { return kClassId; }
  int IsValid() override;
};
