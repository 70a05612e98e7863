/*
 * Builds the tree of API objects over a model's records. GenerateZQModel first sizes one index
 * table per record kind, then makes objects for the records in use, with the record's slot as key,
 * and enters each at that slot. Later stages look up owners in those tables, so the order counts:
 * entities before attributes, arrows before associations, and diagrams last. Costs, UDP instances,
 * labels and segments are in none of these tables and hang from their owner alone. A failed
 * allocation leaves a null entry or a missing child, and the build goes on.
 */
#include "procdata/objectapi/zq_tree.h"

#include <algorithm>
#include <new>
#include <unordered_map>
#include <vector>

#include "procdata/core/arrow_repair.h"
#include "procdata/core/data_usage.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/load_repairs.h"
#include "procdata/core/number_texts.h"
#include "procdata/core/objects.h"
#include "procdata/core/orphans.h"
#include "procdata/core/udp.h"
#include "procdata/geometry/role_bitmap.h"
#include "procdata/geometry/role_dict.h"
#include "procdata/geometry/segstore.h"
#include "procdata/objectapi/zq_activity.h"
#include "procdata/objectapi/zq_arrow.h"
#include "procdata/objectapi/zq_box.h"
#include "procdata/objectapi/zq_cost.h"
#include "procdata/objectapi/zq_data_usage.h"
#include "procdata/objectapi/zq_diagram.h"
#include "procdata/objectapi/zq_labels.h"
#include "procdata/objectapi/zq_nodetree.h"
#include "procdata/objectapi/zq_resources.h"
#include "procdata/objectapi/zq_roles.h"
#include "procdata/objectapi/zq_ruler.h"
#include "procdata/objectapi/zq_segment.h"
#include "procdata/objectapi/zq_tevro.h"
#include "procdata/objectapi/zq_udp.h"
#include "procdata/objectapi/zq_udp_values.h"

namespace {

// Box type codes of activity records and the classes they select.
constexpr BYTE kLastActivityBox = 3;
constexpr BYTE kDataStoreBox = 4;
constexpr BYTE kExternalBox = 5;
constexpr BYTE kReferentBox = 6;
constexpr BYTE kFirstJunctionBox = 7;
constexpr BYTE kLastJunctionBox = 11;
// The list types are taken as one unbroken run of codes, so a new list type must lie between these
// two to get its values built.
constexpr BYTE kFirstListType = XVUdpDataType::kTextList;
constexpr BYTE kLastListType = XVUdpDataType::kCharacterList;

// Gives null when the object's own memory cannot be had; an exception thrown by the constructor
// still gets out. Many callers ignore the result, so the constructor has to tie the object to the
// owner it is given.
template <class T, class... Args>
T* Make(Args&&... args) {
  return new (std::nothrow) T(std::forward<Args>(args)...);
}

// An index outside the table is dropped without notice and a null object leaves the slot null, so
// callers pass Make's result on unchecked. Nothing grows here: the table must already have its
// size.
void Enter(ZQModel* zq, ZQIndexTable table, LONG index, ZQBase* object) {
  std::vector<ZQBase*>& t = zq->GetIndexTable(table);
  if (index >= 0 && static_cast<std::size_t>(index) < t.size())
    t[static_cast<std::size_t>(index)] = object;
}

// A record with a negative udf is skipped but still counted, so that the key stays its position in
// udis: udf values 4, -1 and 7 give instances with keys 0 and 2. The instance and its value share
// that key.
void BuildInstances(ZQBase* owner, const sIudf* udis, int count) {
  for (int j = 0; udis && j < count; ++j) {
    if (udis[j].udf < 0) continue;
    if (auto* instance = Make<ZQUDPInstance>(owner, j)) Make<ZQUDPValue>(instance, j);
  }
}

void BuildDiagram(ZQModel* zq, sModel* m, int index) {
  sDiagr& d = m->dgrs[index];
  auto* diagram = Make<ZQDiagram>(zq, index);
  if (!diagram) return;
  Enter(zq, kZQDiagrams, index, diagram);
  sPage* p = d.page;
  if (!p) return;
  for (int i = 0; p->notes && i < p->noteslots; ++i)
    if (SlotInUse(p->notes[i])) Make<ZQTextBlock>(diagram, i);
  std::vector<ZQBox*>& boxes = diagram->GetBoxTable();
  boxes.assign(static_cast<std::size_t>(std::max(0, p->dabslots)), nullptr);
  // A box of a further occurrence of a data store, external or referent
  // reads as its master, and a commit gives the master's record to the
  // first box that shows it, a record of its own to each further one: the
  // boxes of the master's own record come first, whatever their slots, so
  // that a tree made again from what this one wrote (an XML document) keeps
  // each record on its box and each arrow end on its occurrence.
  auto further = [&](int i) {
    const int a = p->dabs[i].actid;
    // A box without a valid activity does not count as a further occurrence, so it is made in the
    // first pass.
    if (a < 0 || !m->acts || a >= m->actslots) return false;
    const sActiv& r = m->acts[a];
    return r.orig >= 0 && (r.kind == 2 || r.kind == 3 || r.kind == 4);
  };
  // Only the order of making changes, not the place in the table: if slot 0 shows a further
  // occurrence and slot 1 the master, box 1 is made first, then box 0, and boxes[0] is still the
  // box of slot 0.
  for (const bool furtherOnes : {false, true})
    for (int i = 0; p->dabs && i < p->dabslots; ++i)
      if (p->dabs[i].inuse && further(i) == furtherOnes)
        boxes[static_cast<std::size_t>(i)] = Make<ZQBox>(diagram, i);
  // The links of each label, in record order (one walk over the links).
  std::vector<std::vector<int>> linksOf(static_cast<std::size_t>(std::max(0, p->netslots)));
  for (int k = 0; p->links && k < p->linkslots; ++k)
    if (p->links[k].inuse && p->links[k].net >= 0 && p->links[k].net < p->netslots)
      linksOf[static_cast<std::size_t>(p->links[k].net)].push_back(k);
  auto label = [&](int i) {
    auto* object = Make<ZQArrowLabel>(diagram, i);
    if (!object) return;
    for (int k : linksOf[static_cast<std::size_t>(i)]) Make<ZQArrowSegment>(object, k);
  };
  // A net a link in use lies on is in use (the load's repair marks it so),
  // and one whose parent net does not count as a label leads: no drawn arrow is left out.
  // Leading labels first, then the labels that continue them.
  for (int i = 0; p->nets && i < p->netslots; ++i)
    if (!p->nets[i].inuse && !linksOf[static_cast<std::size_t>(i)].empty()) {
      // This changes the record itself and not just the tree. The count follows the mark, and both
      // come before isLabel is first asked.
      p->nets[i].inuse = 1;
      ++p->nnets;
    }
  auto isLabel = [&](int i) { return p->nets[i].inuse != 0; };
  // A net that names itself as parent leads. If net 2 has parent 5 and net 5 has parent 5, net 5
  // is made in the first loop below and net 2 in the second.
  auto continues = [&](int i) {
    const int parent = p->nets[i].pnet;
    return parent != i && parent >= 0 && parent < p->netslots && isLabel(parent);
  };
  for (int i = 0; p->nets && i < p->netslots; ++i)
    if (isLabel(i) && !continues(i)) label(i);
  for (int i = 0; p->nets && i < p->netslots; ++i)
    if (isLabel(i) && continues(i)) label(i);
  if (p->ruler) Make<ZQRuler>(diagram, 0);
}

void BuildNodeTree(ZQModel* zq, sModel* m, int index) {
  auto* tree = Make<ZQNodeTree>(zq, index);
  if (!tree) return;
  // Node trees go into the same table as diagrams, because both are records of dgrs and share its
  // indexes.
  Enter(zq, kZQDiagrams, index, tree);
  sDiagr& d = m->dgrs[index];
  sNtree* chart = d.page ? d.page->ntree : nullptr;
  // Rows and boxes get objects only for meth 4; any other node tree stays a single object.
  if (d.meth != 4 || !chart) return;
  for (int i = 0; chart->rows && i < chart->nrows; ++i) Make<ZQOrgChartRow>(tree, i);
  for (int i = 0; chart->boxes && i < chart->nboxes; ++i) Make<ZQOrgChartBox>(tree, i);
}

}  // namespace

void BuildActivityOwnedObjects(ZQModel*, sModel* model, ZQBase* owner) {
  auto* activity = dynamic_cast<ZQBaseActivity*>(owner);
  if (!activity || !model || owner->GetKey() < 0 || owner->GetKey() >= model->actslots) return;
  sActiv& a = model->acts[owner->GetKey()];
  // Costs go to ZQActivity alone, while the UDP instances below go to any ZQBaseActivity. A cost
  // with a negative ccent is passed over, and j remains its place in the record.
  if (auto* ordinary = dynamic_cast<ZQActivity*>(owner))
    for (int j = 0; a.costs && j < a.ncosts; ++j)
      if (a.costs[j].ccent >= 0) Make<ZQActivityCost>(ordinary, j);
  BuildInstances(owner, a.udis, a.nudis);
}

void BuildUDPDefListValues(ZQUDPDefinition* definition, sUdf* record) {
  if (!definition || !record || !record->list) return;
  if (record->type < kFirstListType || record->type > kLastListType) return;
  for (int j = 0; j < record->list->n; ++j) Make<ZQUDPValue>(definition, j);
}

void GenerateZQModel(ZQModel* zq) {
  if (!zq) return;
  sModel* m = zq->GetXVModel();
  // Set for the whole build; both ways out below have to put it back to 0.
  g_bGeneratingZQModel = 1;
  zq->ClearIdsGenerated();
  long counts[5] = {0, 0, 0, 0, 0};
  if (m) GetRoleDictCounts(m, &counts[0], &counts[1], &counts[2], &counts[3], &counts[4]);
  // The entries stand in the order of the ZQIndexTable enumerators, since the loop below turns a
  // position into a table. A new table needs its size at the matching place. The 256 is also the
  // limit of the palette loop.
  const LONG sizes[kZQIndexTableCount] = {m ? m->actslots : 0,
                                          m ? m->costctrslots : 0,
                                          m ? m->udpcatslots : 0,
                                          m ? m->udfslots : 0,
                                          256,
                                          m ? m->fontslots : 0,
                                          m ? m->nextrecs : 0,
                                          m ? m->entslots : 0,
                                          m ? m->attslots : 0,
                                          m ? m->icomslots : 0,
                                          m ? m->dgrslots : 0,
                                          static_cast<LONG>(counts[0]),
                                          static_cast<LONG>(counts[1]),
                                          static_cast<LONG>(counts[2]),
                                          static_cast<LONG>(counts[3]),
                                          static_cast<LONG>(counts[4])};
  // Runs even without a model, so that no pointer from an earlier tree is left in the tables.
  for (int t = 0; t < kZQIndexTableCount; ++t)
    zq->GetIndexTable(static_cast<ZQIndexTable>(t))
        .assign(static_cast<std::size_t>(std::max<LONG>(0, sizes[t])), nullptr);
  if (!m) {
    g_bGeneratingZQModel = 0;
    return;
  }

  if (m->pal) {
    if (auto* palette = Make<ZQPalette>(zq, 0))
      for (int i = 0; i < m->pal->palNumEntries && i < 256; ++i)
        Enter(zq, kZQColors, i, Make<ZQColor>(palette, i));
  }
  for (int i = 0; m->fonts && i < m->fontslots; ++i)
    if (m->fonts[i].inuse) Enter(zq, kZQFonts, i, Make<ZQFont>(zq, i));
  for (int i = 0; m->costctrs && i < m->costctrslots; ++i)
    if (m->costctrs[i].inuse) Enter(zq, kZQCostCenters, i, Make<ZQCostCenter>(zq, i));
  for (int i = 0; m->extrecs && i < m->nextrecs; ++i)
    if (m->extrecs[i].name) Enter(zq, kZQTevroModels, i, Make<ZQTevroModel>(zq, i));
  for (int i = 0; m->ents && i < m->entslots; ++i)
    if (m->ents[i].eflags & kEntityInUse) Enter(zq, kZQEntities, i, Make<ZQTevroEntity>(zq, i));
  const std::vector<ZQBase*>& entities = zq->GetIndexTable(kZQEntities);
  for (int i = 0; m->atts && i < m->attslots; ++i) {
    const sEA& a = m->atts[i];
    if (!(a.eflags & kEntityInUse) || a.ent < 0 ||
        static_cast<std::size_t>(a.ent) >= entities.size())
      continue;
    // The cast relies on this table holding nothing but ZQTevroEntity objects, which the loop over
    // ents sees to. An attribute whose entity has no object gets none either.
    if (auto* entity = static_cast<ZQTevroEntity*>(entities[static_cast<std::size_t>(a.ent)]))
      Enter(zq, kZQAttributes, i, Make<ZQTevroAttribute>(entity, i));
  }

  // The role dictionary, each list walked from position -1.
  long pos = -1;
  // pos is cursor and slot in one: each call moves it on, and its new value serves as key and
  // table index. It has to go back to -1 before the next list, or that walk would not start at the
  // beginning.
  if (counts[0])
    while (GetNextBitmap(m, &pos)) Enter(zq, kZQBitmaps, pos, Make<ZQBitmap>(zq, pos));
  pos = -1;
  if (counts[1])
    while (GetNextRoleType(m, &pos)) Enter(zq, kZQRoleGroups, pos, Make<ZQRoleGroup>(zq, pos));
  pos = -1;
  if (counts[2])
    while (GetNextRole(m, &pos)) Enter(zq, kZQRoles, pos, Make<ZQRole>(zq, pos));
  pos = -1;
  if (counts[3])
    while (GetNextResource(m, &pos)) Enter(zq, kZQResources, pos, Make<ZQResource>(zq, pos));
  pos = -1;
  if (counts[4])
    while (GetNextRRGAssoc(m, &pos))
      Enter(zq, kZQRRGAssociations, pos, Make<ZQRRGAssociation>(zq, pos));

  for (int i = 0; m->udpcat_names && i < m->udpcatslots; ++i)
    if (m->udpcat_names[i]) Enter(zq, kZQUdpCategories, i, Make<ZQUDPCategory>(zq, i));
  for (int i = 0; m->udfs && i < m->udfslots; ++i) {
    if (m->udfs[i].type == XVUdpDataType::kNone) continue;
    auto* definition = Make<ZQUDPDefinition>(zq, i);
    Enter(zq, kZQUdpDefinitions, i, definition);
    if (definition && m->udfs[i].list) BuildUDPDefListValues(definition, &m->udfs[i]);
  }
  for (int i = 0; m->icoms && i < m->icomslots; ++i) {
    if (!m->icoms[i].inuse) continue;
    auto* arrow = Make<ZQArrow>(zq, i);
    Enter(zq, kZQArrows, i, arrow);
    if (arrow) BuildInstances(arrow, m->icoms[i].udis, m->icoms[i].nudis);
  }
  for (int i = 0; m->acts && i < m->actslots; ++i) {
    const sActiv& a = m->acts[i];
    if (!a.inuse) continue;
    ZQBase* object = nullptr;
    // Records of boxtype 4 to 6 with an orig of 0 or more fall through every branch: boxtype 4
    // with orig 9 gets no object and its entry stays null. Activities and junctions are made
    // whatever their orig.
    if (a.boxtype <= kLastActivityBox)
      object = Make<ZQActivity>(zq, i);
    else if (a.boxtype == kDataStoreBox && a.orig < 0)
      object = Make<ZQDataStore>(zq, i);
    else if (a.boxtype == kExternalBox && a.orig < 0)
      object = Make<ZQExternal>(zq, i);
    else if (a.boxtype == kReferentBox && a.orig < 0)
      object = Make<ZQReferent>(zq, i);
    else if (a.boxtype >= kFirstJunctionBox && a.boxtype <= kLastJunctionBox)
      object = Make<ZQJunction>(zq, i);
    if (!object) continue;
    Enter(zq, kZQActivities, i, object);
    BuildActivityOwnedObjects(zq, m, object);
  }

  // Data usage: CRUD and IRUN records by arrow, in record order.
  const std::vector<ZQBase*>& arrows = zq->GetIndexTable(kZQArrows);
  // Grouping by arrow first spares a walk over all usage records for each association.
  std::unordered_map<int, std::vector<int>> crudOf, irunOf;
  for (int k = 0; m->cruds && k < m->crudslots; ++k)
    if (m->cruds[k].icom >= 0) crudOf[m->cruds[k].icom].push_back(k);
  for (int k = 0; m->iruns && k < m->irunslots; ++k)
    if (m->iruns[k].icom >= 0) irunOf[m->iruns[k].icom].push_back(k);
  for (int i = 0; m->assocs && i < m->assocslots; ++i) {
    const sAssoc& r = m->assocs[i];
    if (r.icom < 0 || static_cast<std::size_t>(r.icom) >= arrows.size() ||
        !arrows[static_cast<std::size_t>(r.icom)])
      continue;
    auto* association = Make<ZQAssociation>(arrows[static_cast<std::size_t>(r.icom)], i);
    if (!association) continue;
    // att selects among the arrow's IRUN records and ent among its CRUD records; an association
    // with both gets both. With icom 5 and ent 2, and CRUD records 3 and 8 on arrow 5 whose key3
    // is 2 and 7, only record 3 becomes a child.
    if (r.att >= 0)
      if (auto it = irunOf.find(r.icom); it != irunOf.end())
        for (int k : it->second)
          if (m->iruns[k].key3 == r.att) Make<ZQIRUN>(association, k);
    if (r.ent >= 0)
      if (auto it = crudOf.find(r.icom); it != crudOf.end())
        for (int k : it->second)
          if (m->cruds[k].key3 == r.ent) Make<ZQCRUD>(association, k);
  }

  for (int i = 0; m->dgrs && i < m->dgrslots; ++i) {
    if (!DiagSlotInUse(m->dgrs[i])) continue;
    if (m->dgrs[i].kind == kDiagContext || m->dgrs[i].kind == kDiagDecomposition)
      BuildDiagram(zq, m, i);
    else if (m->dgrs[i].kind == kDiagNodeTree)
      BuildNodeTree(zq, m, i);
  }
  zq->ClearFlagWord();
  g_bGeneratingZQModel = 0;
}
