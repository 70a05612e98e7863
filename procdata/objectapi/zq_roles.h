#pragma once
// The entries of a model's role dictionary: roles, role types (role groups),
// resources and their associations; and the run of the deferred deletions
// at the end of a model commit.
#include <vector>

#include "procdata/objectapi/zq_class_id.h"
#include "procdata/objectapi/zq_model.h"

// The shared part of the four classes: an entry of one list, keyed by its
// position. Kind is the deferred deletion kind of the entry.
class PROCDATA_API ZQRoleDictEntry : public ZQBase {
 public:
  ZQRoleDictEntry(ZQModel* owner, LONG key, PtUCObjectId* originId, BYTE kind);
  ~ZQRoleDictEntry() override;

  int GetZQID(VARIANT& id) override;
  // A new entry takes a position in its list (0 and nothing changed when
  // the list gives none); then the pending values are written.
  int Commit(ZQModel* zqModel, sModel* model) override;
  // Queues the entry's removal at the end of the commit.
  void DeleteArdelObject(sModel* model) override;
  int GetProperty(LONG id, uProp& value, DWORD& flags) override;
  const LONG* GetValidPropertyTypes() override {
    return ZQBase::GetValidPropertyTypes(GetObjectType());
  }
  LONG GetValidPropertyCount() override { return ZQBase::GetValidPropertyCount(GetObjectType()); }

 protected:
  BYTE m_kind;
};

class PROCDATA_API ZQRoleGroup : public ZQRoleDictEntry {
 public:
  static constexpr ZQClassId kClassId{1215};
  explicit ZQRoleGroup(ZQModel* owner, LONG key = -1, PtUCObjectId* originId = nullptr);
  int PValueIsValid(LONG id, uProp value) override;
  ZQClassId GetObjectType() override { return kClassId; }
  int IsValid() override;
};

class PROCDATA_API ZQRole : public ZQRoleDictEntry {
 public:
  static constexpr ZQClassId kClassId{1216};
  explicit ZQRole(ZQModel* owner, LONG key = -1, PtUCObjectId* originId = nullptr);
  int PValueIsValid(LONG id, uProp value) override;
  ZQClassId GetObjectType() override { return kClassId; }
  int IsValid() override;
};

class PROCDATA_API ZQResource : public ZQRoleDictEntry {
 public:
  static constexpr ZQClassId kClassId{1217};
  explicit ZQResource(ZQModel* owner, LONG key = -1, PtUCObjectId* originId = nullptr);
  int PValueIsValid(LONG id, uProp value) override;
  ZQClassId GetObjectType() override { return kClassId; }
  int IsValid() override;
};

class PROCDATA_API ZQRRGAssociation : public ZQRoleDictEntry {
 public:
  static constexpr ZQClassId kClassId{1218};
  explicit ZQRRGAssociation(ZQModel* owner, LONG key = -1, PtUCObjectId* originId = nullptr);
  int PValueIsValid(LONG id, uProp value) override;
  ZQClassId GetObjectType() override { return kClassId; }
  int IsValid() override { return 1; }
};

// Carries out the deferred deletions of the commit of the model: UDP values
// (by definition ascending, within one from the highest value down), UDP
// definitions, then associations, resources, roles, role types and bitmap
// images, each kind by key ascending; keys that no longer name an entry are
// skipped. Then packs the UDP definitions and frees the deferred list and
// the list of UDP values to remove.
PROCDATA_API void ZQRunDeferredDeletes(sModel* model);
// The deferred list in the order ZQRunDeferredDeletes carries it out.
PROCDATA_API std::vector<ZQDeferredDelete> ZQDeferredDeleteOrder();
