#pragma once
// One link of an arrow on a diagram page: its path as the page's horizontal
// and vertical segment records, and what its two ends are attached to.
#include <utility>
#include <vector>

#include "procdata/core/diagram.h"
#include "procdata/objectapi/zq_class_id.h"
#include "procdata/objectapi/zq_model.h"

class PROCDATA_API ZQArrowSegment : public ZQBase {
 public:
  static constexpr ZQClassId kClassId{991};
  // Owner: a ZQArrowLabel. For a link of the page (key 0 or more) the path
  // is read and the ends are set as the connection references (borders,
  // boxes, tunnels and nodes of the diagram).
  explicit ZQArrowSegment(ZQBase* owner, LONG key = -1, PtUCObjectId* originId = nullptr);
  ~ZQArrowSegment() override;

  int GetZQID(VARIANT& id) override;
  int PValueIsValid(LONG id, uProp value) override;
  // Makes the link when new and writes the pending values; committed
  // vertices replace the link's segment records whole. 0 while the label
  // has no net.
  int Commit(ZQModel* zqModel, sModel* model) override;
  void DeleteArdelObject(sModel* model) override;
  int GetProperty(LONG id, uProp& value, DWORD& flags) override;
  const LONG* GetValidPropertyTypes() override { return ZQBase::GetValidPropertyTypes(kClassId); }
  LONG GetValidPropertyCount() override { return ZQBase::GetValidPropertyCount(kClassId); }
  ZQClassId GetObjectType() override { return kClassId; }
  int IsValid() override;

  sNlink* Record();
  // The segments of the link in path order: kind (1 horizontal, 2
  // vertical) and table index.
  const std::vector<std::pair<BYTE, int>>& GetSegments() const { return m_segments; }

 private:
  struct End {
    BYTE flag = 0;
    int activity = -1;
    int order = 0;
    POINT point = {0, 0};
    BYTE kind = 0;
  };
  sDiagr* DiagramRecord();
  // Reads the link's segments in path order; the two ends when asked.
  void ReadSegments(End* source, End* sink);
  void ReadEnds(const End& source, const End& sink);
  void Rebuild(sModel* model, sDiagr& diagram, sNlink& link, const ZQArray<POINT>& vertices);

  std::vector<std::pair<BYTE, int>> m_segments;
  bool m_ownsId = true;
};
