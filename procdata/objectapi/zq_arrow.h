#pragma once
// Arrows of the model's dictionary, and the ends of arrow paths that have no
// record of their own: the four borders of a diagram page, tunnels and the
// free nodes where links of one arrow meet.
#include "procdata/objectapi/zq_class_id.h"
#include "procdata/objectapi/zq_model.h"

class PROCDATA_API ZQArrow : public ZQBase, public ZQChildren {
 public:
  static constexpr ZQClassId kClassId{990};
  explicit ZQArrow(ZQModel* owner, LONG key = -1, PtUCObjectId* originId = nullptr);
  ~ZQArrow() override;

  int GetZQID(VARIANT& id) override;
  int PValueIsValid(LONG id, uProp value) override;
  // 0 when a removed name stops it (what was written before stays).
  int Commit(ZQModel* zqModel, sModel* model) override;
  void DeleteArdelObject(sModel* model) override;
  int GetProperty(LONG id, uProp& value, DWORD& flags) override;
  const LONG* GetValidPropertyTypes() override { return GetSValidPropertyTypes(); }
  LONG GetValidPropertyCount() override { return GetSValidPropertyCount(); }
  ZQClassId GetObjectType() override { return kClassId; }
  int IsValid() override { return 1; }

  static const LONG* GetSValidPropertyTypes() { return ZQBase::GetValidPropertyTypes(kClassId); }
  static LONG GetSValidPropertyCount() { return ZQBase::GetValidPropertyCount(kClassId); }

  sIcom* Record();
};

// One side of a diagram page: key 3 left, 4 top, 5 right, 6 bottom (-1 until
// the diagram's commit gives it the side that names it).
class PROCDATA_API ZQBorder : public ZQBase {
 public:
  static constexpr ZQClassId kClassId{994};
  explicit ZQBorder(ZQBase* owner, LONG key = -1, PtUCObjectId* originId = nullptr);
  ~ZQBorder() override;

  int GetZQID(VARIANT& id) override;
  int PValueIsValid(LONG, uProp) override { return 0; }
  // Stores the identifier in the page's slot of its side.
  int Commit(ZQModel* zqModel, sModel* model) override;
  void DeleteArdelObject(sModel* model) override;
  const LONG* GetValidPropertyTypes() override { return nullptr; }
  LONG GetValidPropertyCount() override { return 0; }
  ZQClassId GetObjectType() override { return kClassId; }
  int IsValid() override { return 1; }

  static const LONG* GetSValidPropertyTypes() { return nullptr; }
  static LONG GetSValidPropertyCount() { return 0; }

  // Gives a border made through the API the side of the reference naming it.
  void SetSide(LONG side) { m_lKey = side; }

 private:
  // The page's identifier slot of the border's side, null when the owning
  // diagram has no page yet or the side is not 3 to 6.
  PtUCObjectId** PageSlot();
  bool m_ownsId = true;
};

// The tunnelled end of an arrow link; key: the link that made it, or -1.
// Holds its own copy of the identifier the link stores for that end.
class PROCDATA_API ZQTunnel : public ZQBase {
 public:
  static constexpr ZQClassId kClassId{1012};
  explicit ZQTunnel(ZQBase* owner, LONG key = -1, PtUCObjectId* originId = nullptr);
  ~ZQTunnel() override;

  int GetZQID(VARIANT& id) override;
  int PValueIsValid(LONG id, uProp value) override;
  int Commit(ZQModel* zqModel, sModel* model) override;
  const LONG* GetValidPropertyTypes() override { return GetSValidPropertyTypes(); }
  LONG GetValidPropertyCount() override { return GetSValidPropertyCount(); }
  ZQClassId GetObjectType() override { return kClassId; }
  // Exactly one of the off-page activity and the external is in use.
  int IsValid() override;

  static const LONG* GetSValidPropertyTypes() { return ZQBase::GetValidPropertyTypes(kClassId); }
  static LONG GetSValidPropertyCount() { return ZQBase::GetValidPropertyCount(kClassId); }
};

// A free end point of arrow links on a diagram page.
class PROCDATA_API ZQNode : public ZQBase {
 public:
  static constexpr ZQClassId kClassId{1008};
  explicit ZQNode(ZQBase* owner, LONG key = -1, PtUCObjectId* originId = nullptr);
  ~ZQNode() override;

  int GetZQID(VARIANT& id) override;
  int PValueIsValid(LONG id, uProp value) override;
  int Commit(ZQModel* zqModel, sModel* model) override;
  const LONG* GetValidPropertyTypes() override { return GetSValidPropertyTypes(); }
  LONG GetValidPropertyCount() override { return GetSValidPropertyCount(); }
  ZQClassId GetObjectType() override { return kClassId; }
  // The location lies inside the page limits the diagram's check published.
  int IsValid() override;

  static const LONG* GetSValidPropertyTypes() { return ZQBase::GetValidPropertyTypes(kClassId); }
  static LONG GetSValidPropertyCount() { return ZQBase::GetValidPropertyCount(kClassId); }
};
