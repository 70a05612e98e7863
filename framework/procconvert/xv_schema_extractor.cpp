/*
 * Turns the entity, attribute and data usage slots of a model record into repository objects. The
 * constructor collects the used slots into lists and sorts them; Run then makes entities,
 * attributes and associations in that order, because each step looks up or owns what an earlier
 * one made. CRUD and IRUN entries are merged in during the association step through two positions
 * that only move forward, which works because their lists are sorted by the same leading keys. The
 * arrows, activities and data models must already exist when Run is called.
 */
#include "framework/procconvert/xv_schema_extractor.h"

#include <algorithm>
#include <tuple>

#include "framework/coremeta/gv_factory_registry.h"
#include "framework/coremeta/gv_ref.h"
#include "framework/procconvert/xv_data_extractor.h"
#include "framework/procmeta/mb_activities.h"
#include "framework/procmeta/mb_arrow.h"
#include "framework/procmeta/mb_association.h"
#include "framework/procmeta/mb_contexts.h"
#include "framework/procmeta/mb_model_items.h"
#include "framework/procmeta/mb_referenced_model.h"
#include "platform/core/strcompare.h"
#include "procdata/objectapi/zq_property_ids.h"

namespace {

void SetRef(GVObject* object, std::int16_t property, GVObject* target) {
  GVSRefAccessor reference(target);
  object->SetProperty(property, reference, 1);
}

// A model without an id array yields a null id for each of its objects.
PtUCObjectId* IdAt(PtUCObjectId** ids, int index) { return ids != nullptr ? ids[index] : nullptr; }

// The attribute's role name, or its name without one; a missing text is empty.
const char* SortName(const sEA* attribute) {
  if (attribute->parentname != nullptr && *attribute->parentname != '\0')
    return attribute->parentname;
  return attribute->name != nullptr ? attribute->name : "";
}

}  // namespace

// A missing array counts as zero slots whatever its slot field says, so the loops below never
// touch a null array.
xvSchemaExtractor::xvSchemaExtractor(xvDataExtractor* extractor, sModel* model)
    : m_pxExtractor(extractor),
      m_pxModel(model),
      m_nEntitySlots(model->ents != nullptr ? model->entslots : 0),
      m_nAttributeSlots(model->atts != nullptr ? model->attslots : 0),
      m_nAssociationSlots(model->assocs != nullptr ? model->assocslots : 0),
      m_nCrudSlots(model->cruds != nullptr ? model->crudslots : 0),
      m_nIrunSlots(model->iruns != nullptr ? model->irunslots : 0) {
  // The slot index is kept beside the record because sorting loses the position, and the id array
  // and the extractor's table are both addressed by it.
  for (int i = 0; i < m_nAttributeSlots; ++i)
    if ((model->atts[i].eflags & kEntityInUse) != 0) m_xAttributes.push_back({&model->atts[i], i});
  std::stable_sort(m_xAttributes.begin(), m_xAttributes.end(),
                   [](const AttributeEntry& a, const AttributeEntry& b) {
                     return std::tie(a.record->ent, a.index) < std::tie(b.record->ent, b.index);
                   });

  for (int i = 0; i < m_nAssociationSlots; ++i) {
    sAssoc* a = &model->assocs[i];
    if (a->icom == kFreeDataUsageSlot) continue;
    // Null for an entity association, whose att is -1, and for an index outside the slots; such an
    // entry sorts with an empty name.
    sEA* attribute =
        a->att != -1 && a->att >= 0 && a->att < m_nAttributeSlots ? &model->atts[a->att] : nullptr;
    m_xAssociations.push_back({a, attribute, false, i});
  }
  // Within one entity and arrow: the entity association first, then the
  // attribute associations by their names, case ignored. The first of each
  // pair carries the pair's CRUD entries.
  std::stable_sort(m_xAssociations.begin(), m_xAssociations.end(),
                   [](const AssociationEntry& a, const AssociationEntry& b) {
                     // This first sort serves just to find the first association of each entity
                     // and arrow pair; the order Run uses comes from the later sort.
                     if (a.record->ent != b.record->ent) return a.record->ent < b.record->ent;
                     if (a.record->icom != b.record->icom) return a.record->icom < b.record->icom;
                     const bool aEntity = a.record->att == -1, bEntity = b.record->att == -1;
                     if (aEntity != bEntity) return aEntity;
                     if (aEntity) return false;
                     const char* an = a.attribute != nullptr ? SortName(a.attribute) : "";
                     const char* bn = b.attribute != nullptr ? SortName(b.attribute) : "";
                     return _mbsicmp(an, bn) < 0;
                   });
  for (std::size_t i = 0; i < m_xAssociations.size(); ++i) {
    const sAssoc* a = m_xAssociations[i].record;
    const sAssoc* before = i > 0 ? m_xAssociations[i - 1].record : nullptr;
    // Say entity 2 and arrow 5 have attributes Zip in slot 3 and Area in slot 7. By name Area
    // comes first and gets the flag, and it keeps it when the next sort puts slot 3 ahead of slot
    // 7.
    m_xAssociations[i].firstOfGroup =
        before == nullptr || before->ent != a->ent || before->icom != a->icom;
  }
  // Must follow the flagging, which depends on the name order. Arrow, entity, attribute is the
  // order the merges need, and an att of -1 puts the entity association ahead of the attribute
  // ones.
  std::stable_sort(m_xAssociations.begin(), m_xAssociations.end(),
                   [](const AssociationEntry& a, const AssociationEntry& b) {
                     return std::tie(a.record->icom, a.record->ent, a.record->att) <
                            std::tie(b.record->icom, b.record->ent, b.record->att);
                   });

  for (int i = 0; i < m_nCrudSlots; ++i)
    if (model->cruds[i].icom != kFreeDataUsageSlot) m_xCruds.push_back({&model->cruds[i], i});
  // For a CRUD entry key3 is matched against the association's entity. The activity comes last, so
  // entries of one association are made in activity order.
  std::stable_sort(m_xCruds.begin(), m_xCruds.end(), [](const CrudEntry& a, const CrudEntry& b) {
    return std::tie(a.record->icom, a.record->key3, a.record->act) <
           std::tie(b.record->icom, b.record->key3, b.record->act);
  });

  for (int i = 0; i < m_nIrunSlots; ++i) {
    sIrun* r = &model->iruns[i];
    if (r->icom == kFreeDataUsageSlot) continue;
    // For an IRUN entry key3 is an attribute slot, so the entity is looked up: with key3 4 and
    // atts[4].ent 2 the entry sorts under entity 2. A key3 outside the slots gives entity -1.
    const int entity = r->key3 >= 0 && r->key3 < m_nAttributeSlots ? model->atts[r->key3].ent : -1;
    m_xIruns.push_back({r, entity, i});
  }
  std::stable_sort(m_xIruns.begin(), m_xIruns.end(), [](const IrunEntry& a, const IrunEntry& b) {
    return std::tie(a.record->icom, a.entity, a.record->key3, a.record->act) <
           std::tie(b.record->icom, b.entity, b.record->key3, b.record->act);
  });
}

// A missing arrow ends the extraction with an exception, since an association cannot be made
// without its owner.
MBArrow* xvSchemaExtractor::StrictArrow(long index) const {
  MBArrow* arrow = m_pxExtractor->GetArrow(index);
  if (arrow == nullptr) throw xvEXDataError("R23: Missing arrow in xvSchemaExtractor");
  return arrow;
}

MBAbstractActivity* xvSchemaExtractor::StrictActivity(long index) const {
  MBAbstractActivity* activity = m_pxExtractor->GetActivity(index);
  if (activity == nullptr) throw xvEXDataError("R24: Missing activity in xvSchemaExtractor");
  return activity;
}

void xvSchemaExtractor::Run(xvIdToRefHash<MBTVModel>& dataModels) {
  sModel* m = m_pxModel;
  for (int i = 0; i < m_nEntitySlots; ++i) {
    sEnt* record = &m->ents[i];
    if ((record->eflags & kEntityInUse) == 0) continue;
    // A negative tvsrc means the entity has no data model; the reference is then left unset below.
    MBTVModel* dataModel = record->tvsrc >= 0 ? dataModels.Get(record->tvsrc) : nullptr;
    MBTevroEntity* entity = m_pxExtractor->MakeMBTevroEntity(record, dataModel, record->qnid);
    if (record->tvsrc >= 0) SetRef(entity, ZQProperty::kTVModelRef, dataModel);
    m_pxExtractor->AddEntityToTable(i, entity);
  }
  for (const AttributeEntry& a : m_xAttributes) {
    MBTevroEntity* entity = m_pxExtractor->GetEntity(a.record->ent);
    MBTevroAttribute* attribute =
        m_pxExtractor->MakeMBTevroAttribute(a.record, entity, IdAt(m->att_ids, a.index));
    m_pxExtractor->AddAttributeToTable(a.index, attribute);
  }
  for (const AssociationEntry& a : m_xAssociations) {
    MBArrow* arrow = StrictArrow(a.record->icom);
    MBFactoryContextT<sAssoc> context(a.record);
    context.SetQuillonId(IdAt(m->assoc_ids, a.index));
    m_pxCurrent = dynamic_cast<MBAssociation*>(
        GVFactoryRegistry::CreateItem(MBAssociation::kType, arrow, &context, nullptr));
    if (m_pxCurrent == nullptr) throw xvEXDataError("E11: Could not create MBAssociation. ");
    // The attach methods take the current association and its record from these two members, so
    // both must be set before either is called.
    m_pxCurrentRecord = a.record;
    // An entity association takes the CRUD entries and no IRUN entries, as those are matched by
    // attribute.
    if (a.record->att == -1) {
      SetRef(m_pxCurrent, ZQProperty::kEntityRef, m_pxExtractor->GetEntity(a.record->ent));
      AttachCruds();
    } else {
      SetRef(m_pxCurrent, ZQProperty::kAttributeRef, m_pxExtractor->GetAttribute(a.record->att));
      // Other attribute associations of the same pair skip this call, leaving the entries for the
      // flagged one even if it comes later in the list.
      if (a.firstOfGroup) AttachCruds();
      AttachIruns();
    }
  }
}

// The entries are sorted by the same leading keys as the associations; an
// entry that sorts before the current association has none of its own and
// is passed over, so that it keeps none of the entries after it out.
void xvSchemaExtractor::AttachCruds() {
  const sAssoc* a = m_pxCurrentRecord;
  const auto key = std::make_tuple(a->icom, a->ent);
  while (m_nCrudPosition < m_xCruds.size()) {
    const CrudEntry& e = m_xCruds[m_nCrudPosition];
    const auto at = std::make_tuple(e.record->icom, e.record->key3);
    if (at < key) {
      ++m_nCrudPosition;
      continue;
    }
    // The entry belongs to a later association, so the position stays on it for the next call.
    if (at != key) break;
    MBCRUD* crud =
        m_pxExtractor->MakeMBCRUD(e.record, m_pxCurrent, IdAt(m_pxModel->crud_ids, e.index));
    SetRef(crud, ZQProperty::kActivityRef, StrictActivity(e.record->act));
    ++m_nCrudPosition;
  }
}

void xvSchemaExtractor::AttachIruns() {
  const sAssoc* a = m_pxCurrentRecord;
  // With key (5, 2, 7), an entry at (5, 2, 4) is passed over, one at (5, 2, 7) is made, and one at
  // (5, 3, 1) stops the loop and waits.
  const auto key = std::make_tuple(a->icom, a->ent, a->att);
  while (m_nIrunPosition < m_xIruns.size()) {
    const IrunEntry& e = m_xIruns[m_nIrunPosition];
    const auto at = std::make_tuple(e.record->icom, e.entity, e.record->key3);
    if (at < key) {
      ++m_nIrunPosition;
      continue;
    }
    if (at != key) break;
    MBIRUN* irun =
        m_pxExtractor->MakeMBIRUN(e.record, m_pxCurrent, IdAt(m_pxModel->irun_ids, e.index));
    SetRef(irun, ZQProperty::kActivityRef, m_pxExtractor->GetActivity(e.record->act));
    ++m_nIrunPosition;
  }
}
