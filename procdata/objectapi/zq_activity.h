#pragma once
// The activity records of a model as API objects: activities, data stores,
// externals, referents and junctions share one record kind (sActiv) and the
// properties of ZQBaseActivity; the box type byte says which kind a record
// is.
#include "procdata/objectapi/zq_class_id.h"
#include "procdata/objectapi/zq_model.h"

class PROCDATA_API ZQBaseActivity : public ZQBase, public ZQChildren {
 public:
  // Key -1 makes an object without a record.
  ZQBaseActivity(ZQModel* owner, LONG key, PtUCObjectId* originId);
  ~ZQBaseActivity() override;

  int GetZQID(VARIANT& id) override;
  int PValueIsValid(LONG id, uProp value) override;
  // Takes a record when needed and writes the pending common properties;
  // the concrete class finishes the commit.
  int Commit(ZQModel* zqModel, sModel* model) override;
  void DeleteArdelObject(sModel* model) override;
  // Marking an activity for deletion also marks what shows it, as the
  // program's own delete of its box does: the boxes on every page, the
  // arrows that end at those boxes, and its decomposition with the
  // activities drawn there (and so on below).
  bool DeleteThisObject(int bDelete) override;
  int GetProperty(LONG id, uProp& value, DWORD& flags) override;
  const LONG* GetValidPropertyTypes() override;
  LONG GetValidPropertyCount() override;
  int IsValid() override;
  // ZQ_USEDONDIAGRAM when a box committed in this tree shows the object.
  virtual DWORD IsUsedOnDiagram();

  // 1 when the object has (or now has) a record.
  int AllocActiv(ZQModel* zqModel, sModel* model);
  void SetUsedOnDiagram() { m_dwFlags |= ZQ_USEDONDIAGRAM; }
  void ResetUsedOnDiagram() { m_dwFlags &= ~ZQ_USEDONDIAGRAM; }

  // The object's record, null without one.
  sActiv* Record();

 protected:
  // The commit of a concrete class: common part, then the own ids through
  // `own` (pending and removed entries), then the children.
  template <typename Own>
  int CommitAs(ZQModel* zqModel, sModel* model, Own own);
  // Arrow and entity references of data stores, externals and referents.
  int CommitReference(sModel* model, sActiv& a, const sProp& r);
  int ReadReference(LONG id, uProp& value, DWORD& flags);
  int ReferenceIsValid(LONG id, uProp value);
  // Not valid with both a live arrow and a live entity reference.
  int IsValidNamed();
};

class PROCDATA_API ZQActivity : public ZQBaseActivity {
 public:
  static constexpr ZQClassId kClassId{1005};
  explicit ZQActivity(ZQModel* owner, LONG key = -1, PtUCObjectId* originId = nullptr);
  int PValueIsValid(LONG id, uProp value) override;
  int Commit(ZQModel* zqModel, sModel* model) override;
  int GetProperty(LONG id, uProp& value, DWORD& flags) override;
  const LONG* GetValidPropertyTypes() override { return ZQBase::GetValidPropertyTypes(kClassId); }
  LONG GetValidPropertyCount() override { return ZQBase::GetValidPropertyCount(kClassId); }
  ZQClassId GetObjectType() override { return kClassId; }
  int IsValid() override { return ZQBase::IsValid(); }
};

class PROCDATA_API ZQDataStore : public ZQBaseActivity {
 public:
  static constexpr ZQClassId kClassId{999};
  explicit ZQDataStore(ZQModel* owner, LONG key = -1, PtUCObjectId* originId = nullptr);
  int PValueIsValid(LONG id, uProp value) override;
  int Commit(ZQModel* zqModel, sModel* model) override;
  int GetProperty(LONG id, uProp& value, DWORD& flags) override;
  const LONG* GetValidPropertyTypes() override { return ZQBase::GetValidPropertyTypes(kClassId); }
  LONG GetValidPropertyCount() override { return ZQBase::GetValidPropertyCount(kClassId); }
  ZQClassId GetObjectType() override { return kClassId; }
  int IsValid() override { return IsValidNamed(); }
};

class PROCDATA_API ZQExternal : public ZQBaseActivity {
 public:
  static constexpr ZQClassId kClassId{1003};
  explicit ZQExternal(ZQModel* owner, LONG key = -1, PtUCObjectId* originId = nullptr);
  int PValueIsValid(LONG id, uProp value) override;
  int Commit(ZQModel* zqModel, sModel* model) override;
  int GetProperty(LONG id, uProp& value, DWORD& flags) override;
  const LONG* GetValidPropertyTypes() override { return ZQBase::GetValidPropertyTypes(kClassId); }
  LONG GetValidPropertyCount() override { return ZQBase::GetValidPropertyCount(kClassId); }
  ZQClassId GetObjectType() override { return kClassId; }
  int IsValid() override { return IsValidNamed(); }
};

class PROCDATA_API ZQReferent : public ZQBaseActivity {
 public:
  static constexpr ZQClassId kClassId{1010};
  explicit ZQReferent(ZQModel* owner, LONG key = -1, PtUCObjectId* originId = nullptr);
  int PValueIsValid(LONG id, uProp value) override;
  int Commit(ZQModel* zqModel, sModel* model) override;
  int GetProperty(LONG id, uProp& value, DWORD& flags) override;
  const LONG* GetValidPropertyTypes() override { return ZQBase::GetValidPropertyTypes(kClassId); }
  LONG GetValidPropertyCount() override { return ZQBase::GetValidPropertyCount(kClassId); }
  ZQClassId GetObjectType() override { return kClassId; }
  int IsValid() override { return IsValidNamed(); }
};

class PROCDATA_API ZQJunction : public ZQBaseActivity {
 public:
  static constexpr ZQClassId kClassId{1034};
  explicit ZQJunction(ZQModel* owner, LONG key = -1, PtUCObjectId* originId = nullptr);
  int PValueIsValid(LONG id, uProp value) override;
  int Commit(ZQModel* zqModel, sModel* model) override;
  int GetProperty(LONG id, uProp& value, DWORD& flags) override;
  const LONG* GetValidPropertyTypes() override { return ZQBase::GetValidPropertyTypes(kClassId); }
  LONG GetValidPropertyCount() override { return ZQBase::GetValidPropertyCount(kClassId); }
  ZQClassId GetObjectType() override { return kClassId; }
  int IsValid() override;

  // The text of a junction box type 7 to 11, null for any other.
  static const char* BoxTypeText(int boxType);
};

// True for the five activity-like class ids.
PROCDATA_API bool IsActivityLikeClass(ZQClassId classId);
