#pragma once
// The texts drawn on a diagram page: the label of an arrow (the page's net,
// which is also a swim lane on swim lane diagrams) and free text blocks.
#include "procdata/core/diagram.h"
#include "procdata/objectapi/zq_class_id.h"
#include "procdata/objectapi/zq_model.h"

class PROCDATA_API ZQArrowLabel : public ZQBase, public ZQChildren {
 public:
  static constexpr ZQClassId kClassId{992};
  // Owner: a ZQDiagram; key: the net's index, -1 until the first commit.
  explicit ZQArrowLabel(ZQBase* owner, LONG key = -1, PtUCObjectId* originId = nullptr);
  ~ZQArrowLabel() override;

  int GetZQID(VARIANT& id) override;
  int PValueIsValid(LONG id, uProp value) override;
  // Makes the net when new, writes the pending values, then commits the
  // links and the lane's UDP instance; the property list stays for the
  // diagram's commit to release.
  int Commit(ZQModel* zqModel, sModel* model) override;
  void DeleteArdelObject(sModel* model) override;
  int GetProperty(LONG id, uProp& value, DWORD& flags) override;
  const LONG* GetValidPropertyTypes() override { return ZQBase::GetValidPropertyTypes(kClassId); }
  LONG GetValidPropertyCount() override { return ZQBase::GetValidPropertyCount(kClassId); }
  ZQClassId GetObjectType() override { return kClassId; }
  int IsValid() override;

  sNet* Record();

 private:
  bool m_ownsId = true;
};

class PROCDATA_API ZQTextBlock : public ZQBase {
 public:
  static constexpr ZQClassId kClassId{1011};
  // Owner: a ZQDiagram or a ZQNodeTree.
  explicit ZQTextBlock(ZQBase* owner, LONG key = -1, PtUCObjectId* originId = nullptr);
  ~ZQTextBlock() override;

  int GetZQID(VARIANT& id) override;
  int PValueIsValid(LONG id, uProp value) override;
  int Commit(ZQModel* zqModel, sModel* model) override;
  void DeleteArdelObject(sModel* model) override;
  int GetProperty(LONG id, uProp& value, DWORD& flags) override;
  const LONG* GetValidPropertyTypes() override { return ZQBase::GetValidPropertyTypes(kClassId); }
  LONG GetValidPropertyCount() override { return ZQBase::GetValidPropertyCount(kClassId); }
  ZQClassId GetObjectType() override { return kClassId; }
  // In the page limits, and showing the viewpoint, the purpose or a text.
  int IsValid() override;

  sTxt* Record();

 private:
  bool m_ownsId = true;
};
