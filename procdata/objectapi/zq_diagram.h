#pragma once
// The drawn diagrams of a model: the diagram and page records as API
// objects, owners of borders, boxes, nodes, tunnels, arrow labels, text
// blocks and rulers.
#include <vector>

#include "procdata/core/diagram.h"
#include "procdata/objectapi/zq_class_id.h"
#include "procdata/objectapi/zq_model.h"

class ZQBox;
class ZQNode;
class ZQTunnel;

// The methodology the validation of the last diagram published (the boxes'
// check of their activity's class reads it).
PROCDATA_API extern LONG g_lZQMethodology;

class PROCDATA_API ZQBaseDiagram : public ZQBase, public ZQChildren {
 public:
  static constexpr ZQClassId kClassId{981};
  ZQBaseDiagram(ZQModel* owner, LONG key = -1, PtUCObjectId* originId = nullptr);
  ~ZQBaseDiagram() override;

  int GetZQID(VARIANT& id) override;
  int PValueIsValid(LONG id, uProp value) override;
  // Writes the pending common properties; 0 without a diagram index. The
  // dirty mark stays for the subclass.
  int Commit(ZQModel* zqModel, sModel* model) override;
  // The context diagram is the model's top page: without it the model has
  // no page left and its file no longer opens. Its removal is refused.
  bool DeleteThisObject(int bDelete) override;
  void DeleteArdelObject(sModel* model) override;
  int GetProperty(LONG id, uProp& value, DWORD& flags) override;
  const LONG* GetValidPropertyTypes() override;
  LONG GetValidPropertyCount() override;
  ZQClassId GetObjectType() override { return kClassId; }
  // Publishes the page limits (dimension less 10) and the methodology, then
  // checks the children; invalid without a dimension.
  int IsValid() override;

  sDiagr* Record();
  sPage* Page();

 private:
  bool m_bOwnsPagelessId = false;
};

class PROCDATA_API ZQDiagram : public ZQBaseDiagram {
 public:
  static constexpr ZQClassId kClassId{1000};
  // For an index of a record: the four borders with the page's identifiers,
  // set as the border references.
  ZQDiagram(ZQModel* owner, LONG key = -1, PtUCObjectId* originId = nullptr);
  ~ZQDiagram() override;

  int PValueIsValid(LONG id, uProp value) override;
  // Makes the records of a new diagram, writes the pending properties (a
  // removed one fails it), commits the children in two passes, joins the
  // nets that meet at nodes, puts the activity boxes first and sorts the
  // segments.
  int Commit(ZQModel* zqModel, sModel* model) override;
  int GetProperty(LONG id, uProp& value, DWORD& flags) override;
  const LONG* GetValidPropertyTypes() override { return ZQBase::GetValidPropertyTypes(kClassId); }
  LONG GetValidPropertyCount() override { return ZQBase::GetValidPropertyCount(kClassId); }
  ZQClassId GetObjectType() override { return kClassId; }
  int IsValid() override { return ZQBaseDiagram::IsValid(); }

  // The box object of a box record index (possibly null): 1, else 0.
  int TransBoxRef(LONG index, uProp& value);
  // The box objects by box record index, as the tree builder fills them.
  std::vector<ZQBox*>& GetBoxTable() { return m_boxes; }
  // One node per point and join group: the node of (x, y, group), made when
  // new; the link's end (0 source, else sink) carries the node's identifier.
  ZQNode* AddZQNode(LONG x, LONG y, LONG group, LONG link, LONG end);
  // A tunnel for a link end whose tunnel kind is 1 (off-page) or 2
  // (external) and whose activity resolves; null otherwise.
  ZQTunnel* AddZQTunnel(LONG link, LONG end);
  LONG GetNodeCount() const { return static_cast<LONG>(m_nodes.size()); }
  std::size_t GetNodeCapacity() const { return m_nodes.capacity(); }

 private:
  struct NodeRecord {
    LONG x, y, group;
    ZQNode* node;
  };
  // The identifier slot of a link's end, null without the link.
  PtUCObjectId** LinkEndSlot(LONG link, LONG end);
  void JoinNets(sPage* page);
  void OrderBoxes(sModel* model, sPage* page);

  std::vector<NodeRecord> m_nodes;
  std::vector<ZQBox*> m_boxes;
};
