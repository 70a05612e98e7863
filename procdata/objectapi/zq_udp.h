#pragma once
// User-defined property definitions and categories of a model, and the
// commit's list of UDP list values to remove from their definitions.
#include "procdata/objectapi/zq_class_id.h"
#include "procdata/objectapi/zq_model.h"

// The highest slot a client may name for a category or definition: the
// tables grow to the slot, so a larger one is refused as a value.
inline constexpr LONG kZQMaxUdpSlot = 0xFFFF;

class PROCDATA_API ZQUDPDefinition : public ZQBase, public ZQChildren {
 public:
  static constexpr ZQClassId kClassId{1014};
  explicit ZQUDPDefinition(ZQModel* owner, LONG key = -1, PtUCObjectId* originId = nullptr);
  ~ZQUDPDefinition() override;

  int GetZQID(VARIANT& id) override;
  int PValueIsValid(LONG id, uProp value) override;
  int Commit(ZQModel* zqModel, sModel* model) override;
  // Queues the definition's removal at the end of the commit.
  void DeleteArdelObject(sModel* model) override;
  int GetProperty(LONG id, uProp& value, DWORD& flags) override;
  const LONG* GetValidPropertyTypes() override { return ZQBase::GetValidPropertyTypes(kClassId); }
  LONG GetValidPropertyCount() override { return ZQBase::GetValidPropertyCount(kClassId); }
  ZQClassId GetObjectType() override { return kClassId; }

  // The definition lost its slot to another one: it owns its identifier
  // again and has no record.
  void DetachRecord() { m_lKey = -1; }
};

class PROCDATA_API ZQUDPCategory : public ZQBase {
 public:
  static constexpr ZQClassId kClassId{1013};
  explicit ZQUDPCategory(ZQModel* owner, LONG key = -1, PtUCObjectId* originId = nullptr);
  ~ZQUDPCategory() override;

  int GetZQID(VARIANT& id) override;
  int PValueIsValid(LONG id, uProp value) override;
  int Commit(ZQModel* zqModel, sModel* model) override;
  // Deletes the category from the model at once.
  void DeleteArdelObject(sModel* model) override;
  int GetProperty(LONG id, uProp& value, DWORD& flags) override;
  const LONG* GetValidPropertyTypes() override { return ZQBase::GetValidPropertyTypes(kClassId); }
  LONG GetValidPropertyCount() override { return ZQBase::GetValidPropertyCount(kClassId); }
  ZQClassId GetObjectType() override { return kClassId; }
  int IsValid() override { return 1; }
};

// Gives the model's category tables and its four display sets room for
// capacity categories (made with 32 when missing); 0 and the capacity
// unchanged when they cannot grow.
PROCDATA_API int ZQGrowUdpCategories(sModel* model, LONG capacity);

// The commit's list of UDP list values to remove: pairs (definition index,
// value index), room for 10 when made, grown by 10.
struct ZQUdpValueRemoval {
  LONG udf;
  LONG value;
};
PROCDATA_API int ZQAddUdpValueRemoval(LONG udf, LONG value);
PROCDATA_API const ZQUdpValueRemoval* ZQGetUdpValueRemovals(LONG& count);
PROCDATA_API void ZQFreeUdpValueRemovals();
// Removes every listed value from its definition (DelUdpValueFromDef), by
// definition and within one definition from the highest value index down.
PROCDATA_API void ZQRunUdpValueRemovals(sModel* model);
