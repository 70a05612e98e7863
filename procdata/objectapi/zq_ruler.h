#pragma once
// The ruler of a swim lane page: a scale whose units are the values of one
// integer, date or real UDP.
#include "procdata/core/diagram.h"
#include "procdata/objectapi/zq_class_id.h"
#include "procdata/objectapi/zq_model.h"

class CPageRuler;

class PROCDATA_API ZQRuler : public ZQBase {
 public:
  static constexpr ZQClassId kClassId{1213};
  // Owner: a ZQDiagram; key 0 for the page's ruler, -1 for a new one.
  explicit ZQRuler(ZQBase* owner, LONG key = -1, PtUCObjectId* originId = nullptr);
  ~ZQRuler() override;

  int GetZQID(VARIANT& id) override;
  int PValueIsValid(LONG id, uProp value) override;
  // Gives the page a ruler when it has none, then writes the pending
  // values of the ruler's value type; 0 without a units UDP.
  int Commit(ZQModel* zqModel, sModel* model) override;
  // The page loses its ruler.
  void DeleteArdelObject(sModel* model) override;
  int GetProperty(LONG id, uProp& value, DWORD& flags) override;
  const LONG* GetValidPropertyTypes() override { return ZQBase::GetValidPropertyTypes(kClassId); }
  LONG GetValidPropertyCount() override { return ZQBase::GetValidPropertyCount(kClassId); }
  ZQClassId GetObjectType() override { return kClassId; }
  // Valid with a units UDP definition.
  int IsValid() override;

  CPageRuler* PageRuler();

 private:
  sPage* Page();
  bool m_ownsId = true;
};
