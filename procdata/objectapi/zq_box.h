#pragma once
// The placement of an activity-like object on a diagram: one box record of
// the page.
#include "procdata/core/diagram.h"
#include "procdata/objectapi/zq_class_id.h"
#include "procdata/objectapi/zq_model.h"

class PROCDATA_API ZQBox : public ZQBase {
 public:
  static constexpr ZQClassId kClassId{995};
  // Owner: a ZQDiagram.
  explicit ZQBox(ZQBase* owner, LONG key = -1, PtUCObjectId* originId = nullptr);
  ~ZQBox() override;

  int GetZQID(VARIANT& id) override;
  int PValueIsValid(LONG id, uProp value) override;
  // Takes a record when new and writes the pending values; the property
  // list stays for the diagram's commit to release.
  int Commit(ZQModel* zqModel, sModel* model) override;
  void DeleteArdelObject(sModel* model) override;
  int GetProperty(LONG id, uProp& value, DWORD& flags) override;
  const LONG* GetValidPropertyTypes() override { return ZQBase::GetValidPropertyTypes(kClassId); }
  LONG GetValidPropertyCount() override { return ZQBase::GetValidPropertyCount(kClassId); }
  ZQClassId GetObjectType() override { return kClassId; }
  // The rectangle lies in the page limits and the activity's class fits the
  // published methodology.
  int IsValid() override;

  // The further occurrence of a data store, external or referent the
  // commit made, -1 for none.
  LONG GetNewActivityIndex() const { return m_lNewActivityIndex; }
  // The box's record moved to another index (the diagram's box order).
  void Rebind(LONG key) { m_lKey = key; }

  sDab* Record();
  sDiagr* DiagramRecord();

 private:
  void AttachActivity(sModel* model, sDab& box, ZQBase* activity);
  LONG m_lNewActivityIndex = -1;
  bool m_ownsId = true;
};
