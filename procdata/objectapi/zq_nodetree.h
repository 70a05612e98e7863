#pragma once
// Node trees (diagram kind 2) and organization charts: the tree's block of
// layout settings, and its rows and boxes.
#include "procdata/objectapi/zq_class_id.h"
#include "procdata/objectapi/zq_diagram.h"

// The highest row or box index a client may name: the block grows to the
// index, so a larger one is refused as a value.
inline constexpr LONG kZQMaxChartIndex = 0xFFFF;

class PROCDATA_API ZQNodeTree : public ZQBaseDiagram {
 public:
  static constexpr ZQClassId kClassId{1009};
  ZQNodeTree(ZQModel* owner, LONG key = -1, PtUCObjectId* originId = nullptr);

  int PValueIsValid(LONG id, uProp value) override;
  // Makes the records of a new tree, writes the common part and the
  // block's settings, then commits the text blocks, rows and boxes.
  int Commit(ZQModel* zqModel, sModel* model) override;
  int GetProperty(LONG id, uProp& value, DWORD& flags) override;
  const LONG* GetValidPropertyTypes() override { return ZQBase::GetValidPropertyTypes(kClassId); }
  LONG GetValidPropertyCount() override { return ZQBase::GetValidPropertyCount(kClassId); }
  ZQClassId GetObjectType() override { return kClassId; }
  int IsValid() override { return ZQBaseDiagram::IsValid(); }

  sNtree* Block();
};

// One row record of a tree's block; its index comes from ZQOrgRowId, or is
// its own when that is not set.
class PROCDATA_API ZQOrgChartRow : public ZQBase {
 public:
  static constexpr ZQClassId kClassId{1211};
  explicit ZQOrgChartRow(ZQBase* owner, LONG key = -1, PtUCObjectId* originId = nullptr);
  ~ZQOrgChartRow() override;

  int GetZQID(VARIANT& id) override;
  int PValueIsValid(LONG id, uProp value) override;
  int Commit(ZQModel* zqModel, sModel* model) override;
  // Takes the row record out of the block: the rows after it move up one
  // place (their objects with them). A row is removed only when it holds
  // no box (ZQOrgChartUserOf); a row that still held boxes would leave
  // them in no row.
  void DeleteArdelObject(sModel* model) override;
  int GetProperty(LONG id, uProp& value, DWORD& flags) override;
  const LONG* GetValidPropertyTypes() override { return ZQBase::GetValidPropertyTypes(kClassId); }
  LONG GetValidPropertyCount() override { return ZQBase::GetValidPropertyCount(kClassId); }
  ZQClassId GetObjectType() override { return kClassId; }
  int IsValid() override { return 1; }

 private:
  bool m_ownsId = true;
};

// One box record of an organization chart; its index comes from
// ZQOrgBoxId, or is its own when that is not set.
class PROCDATA_API ZQOrgChartBox : public ZQBase {
 public:
  static constexpr ZQClassId kClassId{1212};
  explicit ZQOrgChartBox(ZQBase* owner, LONG key = -1, PtUCObjectId* originId = nullptr);
  ~ZQOrgChartBox() override;

  int GetZQID(VARIANT& id) override;
  int PValueIsValid(LONG id, uProp value) override;
  int Commit(ZQModel* zqModel, sModel* model) override;
  // Takes the box record out of the block: the boxes after it move up one
  // place (their objects with them), their parent numbers and the rows'
  // first boxes follow, and its row holds one box fewer. A box is removed
  // only when no box has it as parent (ZQOrgChartUserOf); one that still
  // did is left without a parent.
  void DeleteArdelObject(sModel* model) override;
  int GetProperty(LONG id, uProp& value, DWORD& flags) override;
  const LONG* GetValidPropertyTypes() override { return ZQBase::GetValidPropertyTypes(kClassId); }
  LONG GetValidPropertyCount() override { return ZQBase::GetValidPropertyCount(kClassId); }
  ZQClassId GetObjectType() override { return kClassId; }
  int IsValid() override { return 1; }

 private:
  bool m_ownsId = true;
};

// The box of the same organization chart that still needs a row or box
// the caller would remove: for a box, a box it is the parent of; for a
// row, a box in it. Boxes being removed do not count; null when nothing
// needs it (and for any other object).
PROCDATA_API ZQBase* ZQOrgChartUserOf(ZQBase* target);

// Another row (for a row) or box (for a box) of the same chart whose
// record is `index`, by the index it has or is given; one being removed
// still holds its record until the commit. Null when none does: a row or
// box given the index of another would write over that one's record.
PROCDATA_API ZQBase* ZQOrgChartIndexHolder(ZQBase* object, LONG index);
