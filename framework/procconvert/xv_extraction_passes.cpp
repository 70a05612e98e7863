// The passes of xvDataExtractor over one activity or one diagram record,
// the values of list-type UDP definitions, and the reference passes that
// run once both ends exist; and the box renumbering visitor.
#include <cstring>
#include <limits>

#include "framework/coremeta/gv_object_filters.h"
#include "framework/coremeta/gv_ref.h"
#include "framework/coremeta/gv_vproperty.h"
#include "framework/procconvert/xv_data_extractor.h"
#include "framework/procconvert/xv_iterators.h"
#include "framework/procmeta/mb_activities.h"
#include "framework/procmeta/mb_activity_cost.h"
#include "framework/procmeta/mb_arrow.h"
#include "framework/procmeta/mb_arrow_name_scope.h"
#include "framework/procmeta/mb_box.h"
#include "framework/procmeta/mb_diagram.h"
#include "framework/procmeta/mb_diagram_items.h"
#include "framework/procmeta/mb_font_palette.h"
#include "framework/procmeta/mb_model.h"
#include "framework/procmeta/mb_model_items.h"
#include "framework/procmeta/mb_referenced_model.h"
#include "framework/procmeta/mb_roles.h"
#include "framework/procmeta/mb_udp.h"
#include "procdata/geometry/page_ruler.h"
#include "procdata/objectapi/zq_property_ids.h"

namespace {

constexpr int kMethSwimLanes = 3;
constexpr int kMethOrgCharts = 4;

void SetInteger(GVObject* object, std::int16_t property, long value) {
  GVSPropertyAccessorT<long> accessor(value);
  object->SetProperty(property, accessor, 1);
}

// The larger of the two counts of a value list: the model file writer
// counts the values of every list type in nstr, the texts' owner in n.
int ValueSlots(const sUdfList& list) { return list.nstr > list.n ? list.nstr : list.n; }

}  // namespace

// --- activities ------------------------------------------------------------------

MBAbstractActivity* xvDataExtractor::BuildActivity(sActiv* record, PtUCObjectId* id) {
  switch (record->kind) {
    case 0:
      return MakeMBIDEFActivity(record, id);
    case 1:
      return MakeMBDatastore(record, id);
    case 2: {
      MBExternal* external = MakeMBExternal(record, id);
      if (record->xref >= 0)
        SetRef(external, ZQProperty::kArrowRef, m_arrowTable.Get(record->xref));
      return external;
    }
    case 3:
    case 4:
      return MakeMBExternal(record, id);
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
      return MakeMBJunctionBox(record, id);
    default:
      throw xvEXDataError("E6: Activity has unknown type.");
  }
}

void xvDataExtractor::BuildActivityLevelObjects(int index) {
  MBAbstractActivity* activity = m_activityTable.Get(index);
  sActiv& record = m_pDataModel->acts[index];
  if (activity == nullptr) return;
  if (record.costs != nullptr) {
    // Every record up to the count is a cost; its flag byte holds only
    // the override-leaves flags, and 0 is an ordinary cost.
    xvIterator<sAcost> costs(record.costs, record.ncosts);
    for (sAcost* c = costs.First(); c != nullptr; c = costs.Next()) {
      MBActivityCost* cost = MakeMBActivityCost(c, activity, c->qnid);
      if (c->ccent >= 0) SetRef(cost, ZQProperty::kCostCenterRef, m_costCenterTable.Get(c->ccent));
    }
  }
  if (record.extra != nullptr && record.nextra != 0) {
    KWTSList<GVObject*> associations;
    for (int i = 0; i < record.nextra; ++i)
      associations.append(m_rrgAssociationTable.Get(static_cast<long>(record.extra[i])));
    GVVRefAccessor list(&associations);
    activity->SetProperty(ZQProperty::kRRGAssocRefList, list, 1);
  }
  if (record.udis != nullptr) BuildUDPValues(activity, record.udis, record.nudis);
}

void xvDataExtractor::SetActivityReferences(int index) {
  MBAbstractActivity* activity = m_activityTable.Get(index);
  if (activity == nullptr) return;
  const sActiv& record = m_pDataModel->acts[index];
  SetColorRef(activity, ZQProperty::kTextColorReference, record.clr[0]);
  SetColorRef(activity, ZQProperty::kTitleColorReference, record.clr[2]);
  SetColorRef(activity, ZQProperty::kBackgroundColorReference, record.clr[1]);
}

void xvDataExtractor::SetActivityEntityRef(int index, sActiv* record) {
  MBAbstractActivity* activity = m_activityTable.Get(index);
  if (record->kind != 3 || activity == nullptr || record->xref < 0) return;
  SetRef(activity, ZQProperty::kEntityRef, m_entityTable.Get(record->xref));
}

int xvDataExtractor::GetRealActivityId(int index) const {
  const sModel* m = m_pDataModel;
  // A chain of repeats ends after as many steps as there are slots, so a
  // loop of orig fields cannot hold the walk.
  for (int steps = 0; steps < m->actslots; ++steps) {
    if (index < 0 || index >= m->actslots) return index;
    const sActiv& a = m->acts[index];
    if (a.kind < 1 || a.kind > 4 || a.orig == -1) return index;
    index = a.orig;
  }
  return index;
}

// --- UDP definitions ---------------------------------------------------------------

void xvDataExtractor::BuildUDPListDefinitionValues(const xvIterator<sUdf>& definitions) {
  sUdf* record = definitions.Current();
  const int index = definitions.Index();
  MBUDPDefinition* definition = m_udpDefinitionTable.Get(index);
  if (record == nullptr || record->list == nullptr || record->list->vals == nullptr) return;
  const sUdfList& list = *record->list;
  const int slots = ValueSlots(list);
  for (int i = 0; i < slots; ++i) {
    uUdf value{};
    switch (record->type) {
      case XVUdpDataType::kTextList:
      case XVUdpDataType::kCommandList:
        value.text = static_cast<char**>(list.vals)[i];
        break;
      case XVUdpDataType::kIntegerList:
        value.ival = static_cast<LONG*>(list.vals)[i];
        break;
      case XVUdpDataType::kDateList:
        value.date = static_cast<uDate*>(list.vals)[i];
        break;
      case XVUdpDataType::kRealList:
        value.dval = static_cast<double*>(list.vals)[i];
        break;
      case XVUdpDataType::kCharacterList:
        value.cval = static_cast<BYTE*>(list.vals)[i];
        break;
      default:
        return;
    }
    MakeMBUDPValue(&value, *record, i, definition, nullptr,
                   list.ids != nullptr ? list.ids[i] : nullptr);
  }
}

// --- model ------------------------------------------------------------------------

void xvDataExtractor::SetModelReferences() {
  sModel* m = m_pDataModel;
  const struct {
    int font;
    std::int16_t property;
  } fonts[] = {{m->cda_fnt, 820}, {m->cdi_fnt, 821},  {m->dda_fnt, 831},  {m->ddi_fnt, 832},
               {m->bdu_fnt, 805}, {m->bds_fnt, 804},  {m->nt_fnt, 893},   {m->tb_fnt, 952},
               {m->rpt_fnt, 917}, {m->dgrt_fnt, 841}, {m->dgrn_fnt, 845}, {m->bds90_fnt, 803},
               {m->sw_fnt, 1260}};
  for (const auto& f : fonts) SetFontRef(m_pModel, f.property, f.font);
  const struct {
    BYTE color;
    std::int16_t property;
  } colors[] = {{m->txtclr, 951},    {m->actclr[0], 954},  {m->actclr[1], 807},
                {m->actclr[2], 844}, {m->icomclr[0], 793}, {m->icomclr[1], 791},
                {m->clrx[0], 1221},  {m->clrx[1], 1261},   {m->clrx[2], 1262}};
  for (const auto& c : colors) SetColorRef(m_pModel, c.property, c.color);
}

// --- diagrams ----------------------------------------------------------------------

void xvDataExtractor::BuildDiagramLevelObjects(int index) {
  MBAbstractDiagram* diagram = m_diagramTable.Get(index);
  if (diagram == nullptr) return;
  sModel* m = m_pDataModel;
  sDiagr* record = &m->dgrs[index];
  sPage* page = record->page;
  if (page == nullptr) return;
  // The ruler of a swim lane page, when its UDP has a definition object.
  CPageRuler* ruler = page->ruler;
  if (ruler != nullptr && m_udpDefinitionTable.Get(ruler->GetUdpId()) != nullptr) {
    const char* label = nullptr;
    uUdf left{}, right{}, major{}, minor{};
    LONG udp = 0, unitFont = 0, labelFont = 0, band = 0, width = 0, area = 0, style = 0;
    BYTE bk = 0, hash = 0, minorUnit = 0, unit = 0, labelText = 0, display = 0;
    ruler->GetDrawData(label, left, right, major, minor, udp, unitFont, labelFont, band, width,
                       area, style, bk, hash, minorUnit, unit, labelText, display);
    MBPageRuler* made = MakeMBPageRuler(record->model, record, diagram, ruler->GetQuillonId());
    SetRef(made, 1282, m_udpDefinitionTable.Get(udp));
    SetFontRef(made, 1300, unitFont);
    SetFontRef(made, 1302, labelFont);
    SetColorRef(made, 1294, bk);
    SetColorRef(made, 1295, hash);
    SetColorRef(made, 1296, minorUnit);
    SetColorRef(made, 1297, unit);
    SetColorRef(made, 1298, labelText);
  }
  // Text blocks.
  xvStateIter<sTxt> texts(page->notes, page->noteslots);
  for (sTxt* t = texts.First(); t != nullptr; t = texts.Next()) {
    MBTextBlock* made = MakeMBTextBlock(t, diagram, t->qnid);
    SetFontRef(made, ZQProperty::kTextBlockFontRef, t->fnt);
    SetColorRef(made, ZQProperty::kTextBlockColorReference, t->clr);
  }
  // An organization chart: every box and row slot, numbered by slot.
  if (record->kind == 2) {
    sNtree* tree = page->ntree;
    if (record->meth != kMethOrgCharts || tree == nullptr) return;
    for (int i = 0; tree->boxes != nullptr && i < tree->boxslots; ++i) {
      sNbox* box = &tree->boxes[i];
      MBOrgChartBox* made = MakeMBOrgChartBox(m, box, record, diagram, box->qnid);
      SetOrgBoxReferences(box, made);
      SetInteger(made, ZQProperty::kOrgBoxId, i);
    }
    for (int i = 0; tree->rows != nullptr && i < tree->rowslots; ++i) {
      sNrow* row = &tree->rows[i];
      MBOrgChartRow* made = MakeMBOrgChartRow(m, row, record, diagram, row->qnid);
      SetInteger(made, ZQProperty::kOrgRowId, i);
    }
    return;
  }
  // The lanes of a swim lane diagram.
  if (record->meth == kMethSwimLanes && page->lane_udf >= 0) {
    if (page->lanes_by_udf == 1)
      SetRef(diagram, ZQProperty::kSwimLaneUDPRef, m_udpDefinitionTable.Get(page->lane_udf));
    else if (page->lanes_by_udf == 2)
      SetRef(diagram, ZQProperty::kSwimLaneRoleRef, m_roleTypeTable.Get(page->lane_udf));
  }
  // 5, 6. Name scopes, all before the first of their references.
  xvIdToRefHash<MBArrowNameScope> scopes(page->netslots);
  // The box table by activity slot is the extractor's, made once: each page
  // clears the entries it set, so a page costs its boxes, not the model's
  // activity slots.
  xvIdToRefHash<MBBox>& boxes = m_boxTable;
  if (boxes.GetSize() != m->actslots) boxes.Resize(m->actslots);
  xvStateIter<sNet> nets(page->nets, page->netslots);
  for (sNet* n = nets.First(); n != nullptr; n = nets.Next())
    scopes.Set(nets.Index(), MakeMBArrowNameScope(n, diagram, n->qnid));
  for (sNet* n = nets.First(); n != nullptr; n = nets.Next())
    SetArrowNameScopeReferences(nets, page, scopes);
  // Boxes, kept by the activity they show for the arrow links; they leave
  // the table when the page is done (also when its pass ends by error).
  struct ClearBoxes {
    xvIdToRefHash<MBBox>& table;
    sPage* page;
    ~ClearBoxes() {
      for (int i = 0; page->dabs != nullptr && i < page->dabslots; ++i)
        table.Set(page->dabs[i].actid, nullptr);
    }
  } clear{boxes, page};
  xvStateIter<sDab> dabs(page->dabs, page->dabslots);
  for (sDab* b = dabs.First(); b != nullptr; b = dabs.Next()) {
    MBBox* made = MakeMBBox(m, b, record, diagram, b->qnid);
    boxes.Set(b->actid, made);
    SetBoxReferences(dabs, made);
  }
  // Arrow links from the segments.
  BuildArrowLinkComponents(index, &scopes, &boxes);
}

void xvDataExtractor::SetArrowNameScopeReferences(xvStateIter<sNet>& nets, sPage* page,
                                                  xvIdToRefHash<MBArrowNameScope>& scopes) {
  sNet* net = nets.Current();
  MBArrowNameScope* scope = scopes.Get(nets.Index());
  if (net == nullptr || scope == nullptr) return;
  const bool lane = pm::pconv::IsSwimLaneNet(*page, net->labflags);
  // A lane of a page whose lanes come from a UDP holds its instance in
  // place of an arrow index.
  const bool udpLane = lane && page->lanes_by_udf == 1;
  if (udpLane || net->icom >= 0) {
    if (lane) {
      SetInteger(scope, ZQProperty::kSwimLaneStyle, net->labflags);
      if (page->lanes_by_udf == 1) {
        MBUDPDefinition* definition = m_udpDefinitionTable.Get(page->lane_udf);
        sIudf* instance = net->lane_udi;
        if (definition != nullptr && instance != nullptr) {
          MBUDPInstance* made =
              MakeMBUDPInstance(instance, static_cast<GVObject*>(scope), instance->qnid);
          MakeMBUDPValue(&instance->val, m_pDataModel->udfs[page->lane_udf], -1, nullptr, made,
                         instance->qnid2);
          SetRef(made, ZQProperty::kDefinedByRef, definition);
        }
      } else if (page->lanes_by_udf == 2) {
        SetRef(scope, ZQProperty::kSwimLaneRoleRef, m_roleTable.Get(net->icom));
      }
    } else {
      SetRef(scope, ZQProperty::kArrowRef, m_arrowTable.Get(net->icom));
      // A label keeps its flags through the style byte: placed by hand
      // (b3) or squiggled (b2); the page tells the restore that the net is
      // no lane. The leader side (b0-1) the restore takes from the links.
      if ((net->labflags & ~0x03) != 0)
        SetInteger(scope, ZQProperty::kSwimLaneStyle, net->labflags);
    }
  }
  SetFontRef(scope, ZQProperty::kTextFontRef, net->fnt);
  SetColorRef(scope, ZQProperty::kArrowNameColorReference, net->clr[0]);
  SetColorRef(scope, ZQProperty::kArrowColorReference, net->clr[1]);
  SetColorRef(scope, ZQProperty::kSwimLaneBKColorRef, net->clr[2]);
}

void xvDataExtractor::SetBoxReferences(xvStateIter<sDab>& boxes, MBBox* box) {
  sDab* record = boxes.Current();
  if (record == nullptr || box == nullptr) return;
  SetFontRef(box, ZQProperty::kObjectFontReference, record->fnt);
  SetColorRef(box, ZQProperty::kTextColorReference, record->txtclr);
  SetColorRef(box, ZQProperty::kBackgroundColorReference, record->bkclr);
  SetColorRef(box, ZQProperty::kTitleColorReference, record->titleclr);
  if (record->actid >= 0)
    SetRef(box, ZQProperty::kActivityRef, m_activityTable.Get(GetRealActivityId(record->actid)));
  // A box without bitmap shows the default one, bitmap 0, from now on.
  if (record->bmp < 0) record->bmp = 0;
  SetRef(box, ZQProperty::kBitmapRef, m_bitmapTable.Get(record->bmp));
}

void xvDataExtractor::SetOrgBoxReferences(sNbox* record, MBOrgChartBox* box) {
  SetColorRef(box, ZQProperty::kTextColorReference, record->clr[2]);
  SetColorRef(box, ZQProperty::kOrgBoxBKColorReference, record->clr[0]);
  SetColorRef(box, ZQProperty::kShapeColorReference, record->clr[1]);
  if (record->rrgref >= 0)
    SetRef(box, ZQProperty::kRRGAssocRef, m_rrgAssociationTable.Get(record->rrgref));
}

void xvDataExtractor::SetDiagramReferences(int index) {
  MBAbstractDiagram* diagram = m_diagramTable.Get(index);
  if (diagram == nullptr) return;
  const sDiagr& record = m_pDataModel->dgrs[index];
  if (record.actid >= 0)
    SetRef(diagram, ZQProperty::kRepresentedActivityRef, m_activityTable.Get(record.actid));
  if (record.parent >= 0)
    SetRef(diagram, ZQProperty::kParentDiagramRef, m_diagramTable.Get(record.parent));
  // The parent's first box (in ownee order) that shows the activity this
  // diagram decomposes.
  GVSRefAccessor parentRef;
  GVObject* parent = nullptr;
  if (diagram->GetProperty(ZQProperty::kParentDiagramRef, parentRef) == KWTTrue)
    parent = parentRef.GetValue();
  if (parent != nullptr && parent != diagram) {
    GVSRefAccessor representedRef;
    GVObject* represented = nullptr;
    if (diagram->GetProperty(ZQProperty::kRepresentedActivityRef, representedRef) == KWTTrue)
      represented = representedRef.GetValue();
    GVOwneeFilterOnType filter(MBBox::kType);
    GVOwneeListIter boxes(parent, &filter, nullptr);
    while (++boxes) {
      GVObject* box = boxes.GetValue();
      GVSRefAccessor shown;
      if (box->GetProperty(ZQProperty::kActivityRef, shown) == KWTTrue &&
          shown.GetValue() == represented) {
        SetRef(diagram, ZQProperty::kDecompositionOfRef, box);
        break;
      }
    }
  }
  const sPage* page = record.page;
  if (page == nullptr) return;
  const struct {
    int font;
    std::int16_t property;
  } fonts[] = {{page->box_fnt, 836}, {page->lab_fnt, 837}, {page->note_fnt, 952},
               {page->bds_fnt, 803}, {page->bdu_fnt, 805}, {page->dgrt_fnt, 955},
               {page->dgrn_fnt, 960}};
  for (const auto& f : fonts) SetFontRef(diagram, f.property, f.font);
}

// --- box numbering ----------------------------------------------------------------

xvBoxReindexVisitor::~xvBoxReindexVisitor() = default;

void xvBoxReindexVisitor::Visit(MBBox* box) {
  GVSRefRawAccessor shown;
  GVObject* activity = nullptr;
  if (box->GetProperty(ZQProperty::kActivityRef, shown) == KWTTrue) activity = shown.GetValue();
  if (activity != nullptr && activity->IsType(MBIDEFActivity::kType, GVItem::inherit) == KWTTrue) {
    box->SetIndex(m_nextActivityIndex++);
    return;
  }
  box->SetIndex(--m_nextOtherIndex);
}
