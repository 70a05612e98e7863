// The library frame and the extraction driver: the tables, the model-level
// passes of BuildModel in their fixed order, adoption, the destructor's
// discard of a model not adopted, and the debug dump.
#include "framework/procconvert/xv_data_extractor.h"

#include <fstream>

#include "base/basicutil/status_strings.h"
#include "framework/coremeta/gv_object.h"
#include "framework/coremeta/gv_ref.h"
#include "framework/coremeta/gv_vproperty.h"
#include "framework/coremeta/zenthra.h"
#include "framework/procconvert/xv_model_dump.h"
#include "framework/procconvert/xv_schema_extractor.h"
#include "framework/procmeta/mb_activities.h"
#include "framework/procmeta/mb_arrow.h"
#include "framework/procmeta/mb_diagram.h"
#include "framework/procmeta/mb_diagram_items.h"
#include "framework/procmeta/mb_font_palette.h"
#include "framework/procmeta/mb_model.h"
#include "framework/procmeta/mb_model_items.h"
#include "framework/procmeta/mb_referenced_model.h"
#include "framework/procmeta/mb_roles.h"
#include "framework/procmeta/mb_udp.h"
#include "framework/procmeta/procmeta.h"
#include "framework/registryif/mil_target_registry.h"
#include "procdata/geometry/role_dict.h"
#include "procdata/objectapi/zq_property_ids.h"

namespace {

// One past the last colour slot: slots run from 0 to 254, so a record's 255 never names a colour.
// SetColorRef sets nothing for it, and the restore's RestoreColor answers 255 for an absent
// reference, so "no colour" survives a save and a load.
constexpr int kNoColor = 255;
constexpr int kColorSlots = 255;
// Bounds the walks over both dgrcnt_a and dgrcnt_b, so each array must hold at least this many
// elements.
constexpr int kModelSlotCount = 12;

// Property codes set by the model-level passes.

}  // namespace

// --- library frame ----------------------------------------------------------------

KWTBoolean KWprocconvert::m_bInitialized = KWTFalse;

// Resets the flag alone and terminates nothing, so the next Initialize runs both start-up calls
// again.
void ClearProcconvertForTests() { KWprocconvert::m_bInitialized = KWTFalse; }

// Calls are not counted: after several Initialize calls a single Terminate shuts everything down.
// The flag is set last, so it stays false if a start-up call throws.
void KWprocconvert::Initialize() {
  if (m_bInitialized == KWTTrue) return;
  Zenthra::Initialize();
  procmeta::Initialize();
  m_bInitialized = KWTTrue;
}

// Takes the meta-model down before the framework, the reverse of Initialize. MIL is ended here
// although Initialize does not start it.
void KWprocconvert::Terminate() {
  if (m_bInitialized != KWTTrue) return;
  procmeta::Terminate();
  Zenthra::Terminate();
  MIL::Terminate();
  m_bInitialized = KWTFalse;
}

double KWprocconvert::GetVersion() { return 1.0; }

void pm::pconv::ResetForTests() { ClearProcconvertForTests(); }

// --- extractor ----------------------------------------------------------------------

xvDataExtractor::xvDataExtractor(sModel* dataModel, short dataRevision)
    : m_pDataModel(dataModel), m_dataRevision(dataRevision) {}

// Also covers a build that ended in DataError, because the partly built model stays in m_pModel
// until this point.
xvDataExtractor::~xvDataExtractor() {
  if (m_pModel != nullptr) m_pModel->Expunge(KWTTrue);
}

// Clearing the member is what keeps the destructor from expunging a model the caller now owns; a
// second call gives null. The build's status is not looked at, so the caller must check the result
// of BuildModel first.
MBModel* xvDataExtractor::AdoptModel() {
  MBModel* model = m_pModel;
  m_pModel = nullptr;
  return model;
}

// Every reason not to dump, including a file that cannot be opened, ends in a silent return. An
// existing file of that name is overwritten.
void xvDataExtractor::DumpModel(const char* fileName) {
  if (qn_get_dump_flag() == 0 || fileName == nullptr || *fileName == '\0' || m_pModel == nullptr)
    return;
  std::ofstream stream(fileName, std::ios::out | std::ios::trunc);
  if (!stream.good()) return;
  pm::pconv::ShowModel(m_pModel, stream);
  stream.close();
}

// The target is not tested here, so callers with an optional index check it before they look the
// target up.
void xvDataExtractor::SetRef(GVObject* object, std::int16_t property, GVObject* target) {
  GVSRefAccessor reference(target);
  object->SetProperty(property, reference, 1);
}

// For 255 or a negative index the property is left as it is, not cleared: 254 is looked up in the
// colour table, 255 returns at once.
void xvDataExtractor::SetColorRef(GVObject* object, std::int16_t property, int color) {
  if (color == kNoColor || color < 0) return;
  SetRef(object, property, m_colorTable.Get(color));
}

void xvDataExtractor::SetFontRef(GVObject* object, std::int16_t property, int font) {
  // A font index of -1 (none) sets no reference.
  if (font < 0) return;
  SetRef(object, property, m_fontTable.Get(font));
}

// The passes depend on one another through the id tables, so their order is part of the contract.
// A null data model returns DataError without a message in m_xFailure. Only xvEXDataError becomes
// a status; any other exception passes through to the caller.
xvDataExtractor::Status xvDataExtractor::BuildModel() {
  sModel* m = m_pDataModel;
  if (m == nullptr) return DataError;
  // Tables by the allocated record counts.
  m_activityTable.Resize(m->actslots);
  // Slots are counted, not records in use, because a table is addressed by the record's own index:
  // a record in slot 7 keeps index 7 even when earlier slots are free.
  m_costCenterTable.Resize(m->costctrslots);
  m_udpCategoryTable.Resize(m->udpcatslots);
  m_udpDefinitionTable.Resize(m->udfslots);
  m_fontTable.Resize(m->fontslots);
  m_tvModelTable.Resize(m->nextrecs);
  m_entityTable.Resize(m->entslots);
  m_attributeTable.Resize(m->attslots);
  m_arrowTable.Resize(m->icomslots);
  m_diagramTable.Resize(m->dgrslots);
  long bitmaps = 0, roleTypes = 0, roles = 0, resources = 0, associations = 0;
  GetRoleDictCounts(m, &bitmaps, &roleTypes, &roles, &resources, &associations);
  m_bitmapTable.Resize(static_cast<int>(bitmaps));
  m_roleTypeTable.Resize(static_cast<int>(roleTypes));
  m_roleTable.Resize(static_cast<int>(roles));
  m_resourceTable.Resize(static_cast<int>(resources));
  m_rrgAssociationTable.Resize(static_cast<int>(associations));
  try {
    // Must come first: it creates m_pModel, on which the role dictionary pass sets properties. The
    // UDP definitions must likewise exist before the arrows, since BuildUDPValues drops an
    // instance whose definition is not in the table, without any error.
    BuildModelLevelObjects();
    BuildRoleDictionaryObjects();
    BuildUDPObjects();
    BuildArrows();
    // 18, 19. Activities, then their colours once all exist.
    xvActivityIter activities(m->acts, m->actslots);
    for (sActiv* a = activities.First(); a != nullptr; a = activities.Next()) {
      const int index = activities.Index();
      // act_ids runs parallel to acts. Without that array the id is null and the maker gives the
      // object a fresh one.
      PtUCObjectId* id = m->act_ids != nullptr ? m->act_ids[index] : nullptr;
      m_activityTable.Set(index, BuildActivity(a, id));
      BuildActivityLevelObjects(index);
    }
    for (sActiv* a = activities.First(); a != nullptr; a = activities.Next())
      SetActivityReferences(activities.Index());
    // The data usage schema.
    {
      // Works on the referenced data models that the first pass put in m_tvModelTable, and comes
      // before the loop that links externals to entities. The block ends the extractor's life
      // before that loop starts.
      xvSchemaExtractor schema(this, m);
      schema.Run(m_tvModelTable);
    }
    // Entities of the externals that refer to one.
    for (sActiv* a = activities.First(); a != nullptr; a = activities.Next())
      SetActivityEntityRef(activities.Index(), a);
    // 22, 23. Diagrams, then their references once all exist.
    xvStateIter<sDiagr> diagrams(m->dgrs, m->dgrslots);
    bool any = false;
    for (sDiagr* d = diagrams.First(); d != nullptr; d = diagrams.Next()) {
      any = true;
      const int index = diagrams.Index();
      sPage* page = d->page;
      // A diagram may have no page; the id is then null, and a node tree gets a null tree record
      // as well.
      PtUCObjectId* id = page != nullptr ? page->qnid : nullptr;
      if (d->kind == 0 || d->kind == 1)
        m_diagramTable.Set(index, MakeMBDiagram(page, d, id));
      else if (d->kind == 2)
        m_diagramTable.Set(index,
                           MakeMBNodeTree(page != nullptr ? page->ntree : nullptr, page, d, id));
      // Runs for every diagram record, also for a kind other than 0, 1 or 2, which has put nothing
      // in the diagram table. The reference loop below skips such an index.
      BuildDiagramLevelObjects(index);
    }
    if (any) {
      for (sDiagr* d = diagrams.First(); d != nullptr; d = diagrams.Next())
        if (m_diagramTable.Get(diagrams.Index()) != nullptr) SetDiagramReferences(diagrams.Index());
    }
  } catch (const xvEXDataError& error) {
    // What has been built so far stays in m_pModel; the destructor discards it unless it is
    // adopted.
    m_xFailure = error.GetMessage();
    return DataError;
  }
  return Success;
}

void xvDataExtractor::BuildModelLevelObjects() {
  sModel* m = m_pDataModel;
  // The root, with the data revision.
  m_pModel = MakeMBModel(m, m->qnid2);
  GVSPropertyAccessorT<long> revision(static_cast<long>(m_dataRevision));
  m_pModel->SetProperty(ZQProperty::kDataRevision, revision, 1);
  // Palette and colours; a model without palette has neither.
  m_colorTable.Resize(kColorSlots);
  if (m->pal != nullptr) ResolveColorIndices(MakeMBPalette(m->pal, m->pal->qnid));
  // 4, 5. Fonts, then the model's font and colour references.
  xvStateIter<sTparms> fonts(m->fonts, m->fontslots);
  for (sTparms* f = fonts.First(); f != nullptr; f = fonts.Next())
    m_fontTable.Set(fonts.Index(), MakeMBFont(f, f->qnid));
  // Needs the font and colour tables filled, hence its place after both.
  SetModelReferences();
  // Cost centres.
  xvStateIter<sCcent> centers(m->costctrs, m->costctrslots);
  for (sCcent* c = centers.First(); c != nullptr; c = centers.Next())
    m_costCenterTable.Set(centers.Index(), MakeMBCostCenter(c, centers.Index(), c->qnid));
  // Referenced data models with a name, under the link object's repository
  // id that the restore kept in the record (a fresh one the first time).
  for (int i = 0; m->extrecs != nullptr && i < m->nextrecs; ++i)
    if (m->extrecs[i].name != nullptr)
      m_tvModelTable.Set(i, MakeMBTVModel(&m->extrecs[i], i, m->extrecs[i].apiid));
}

// Bitmaps come first because the model's slots, the role types and the roles look them up by
// index. Associations come last because they refer to role types, roles and resources.
void xvDataExtractor::BuildRoleDictionaryObjects() {
  sModel* m = m_pDataModel;
  // Bitmaps.
  long at = -1;
  // The cursor starts at -1, and each call moves it to the index of the item returned, which is
  // why it serves as the table index. It must go back to -1 before every walk, or the next one
  // would start from where the last ended.
  for (CRDBitmapImage* b = GetNextBitmap(m, &at); b != nullptr; b = GetNextBitmap(m, &at))
    m_bitmapTable.Set(at, MakeMBBitmap(b, b->GetQuillonId()));
  // 9, 10. The model's twelve shape ids and bitmaps, one entry per slot.
  for (int slot = 0; slot < kModelSlotCount; ++slot) {
    // Each pass adds one value to the list property, so an entry's position is its slot number.
    GVVPropertyAccessorT<long> shape;
    shape.ApplyValue(m->dgrcnt_a[slot], 1);
    m_pModel->SetProperty(ZQProperty::kShapeIdList, shape, 1);
  }
  for (int slot = 0; slot < kModelSlotCount; ++slot) {
    // A negative index is taken as 0: a slot holding -1 looks up bitmap 0. No slot is skipped,
    // since that would shift the entries after it.
    const int index = m->dgrcnt_b[slot] < 0 ? 0 : m->dgrcnt_b[slot];
    GVObject* bitmap = m_bitmapTable.Get(index);
    GVVRefAccessor list(bitmap);
    m_pModel->SetProperty(ZQProperty::kBitmapRefList, list, 1);
  }
  // Role types, roles and resources.
  at = -1;
  for (CRDRoleType* t = GetNextRoleType(m, &at); t != nullptr; t = GetNextRoleType(m, &at)) {
    MBRoleType* made = MakeMBRoleType(t, t->GetQuillonId());
    m_roleTypeTable.Set(at, made);
    // A negative bitmap id means none, and 0 is a valid one.
    if (t->GetBitmapId() >= 0)
      SetRef(made, ZQProperty::kBitmapRef, m_bitmapTable.Get(t->GetBitmapId()));
  }
  at = -1;
  for (CRDRole* r = GetNextRole(m, &at); r != nullptr; r = GetNextRole(m, &at)) {
    MBRole* made = MakeMBRole(r, r->GetQuillonId());
    m_roleTable.Set(at, made);
    if (r->GetBitmapId() >= 0)
      SetRef(made, ZQProperty::kBitmapRef, m_bitmapTable.Get(r->GetBitmapId()));
  }
  at = -1;
  for (CRDResource* r = GetNextResource(m, &at); r != nullptr; r = GetNextResource(m, &at))
    m_resourceTable.Set(at, MakeMBResource(r, r->GetQuillonId()));
  // Role-resource-role group associations.
  at = -1;
  for (CRDAssociation* a = GetNextRRGAssoc(m, &at); a != nullptr; a = GetNextRRGAssoc(m, &at)) {
    MBRRGAssociation* made = MakeMBRRGAssociation(a, a->GetQuillonId());
    m_rrgAssociationTable.Set(at, made);
    // The three ends are independent: each negative id leaves out just its own reference, and the
    // association is still made.
    if (a->GetRoleGroupID() >= 0)
      SetRef(made, ZQProperty::kRoleTypeRef, m_roleTypeTable.Get(a->GetRoleGroupID()));
    if (a->GetRoleID() >= 0) SetRef(made, ZQProperty::kRoleRef, m_roleTable.Get(a->GetRoleID()));
    if (a->GetResourceID() >= 0)
      SetRef(made, ZQProperty::kResourceRef, m_resourceTable.Get(a->GetResourceID()));
  }
}

// Categories go first because the definitions look them up by bit number.
void xvDataExtractor::BuildUDPObjects() {
  sModel* m = m_pDataModel;
  // Categories with a name.
  for (int i = 0; m->udpcat_names != nullptr && i < m->udpcatslots; ++i)
    if (m->udpcat_names[i] != nullptr)
      m_udpCategoryTable.Set(
          i, MakeMBUDPCategory(m, i, m->udpcat_ids != nullptr ? m->udpcat_ids[i] : nullptr));
  // Definitions; a free slot (type 0) below the count does not count as a definition.
  xvIterator<sUdf> definitions(m->udfs, m->nudfs);
  for (sUdf* u = definitions.First(); u != nullptr; u = definitions.Next()) {
    // Leaves the table entry empty, which is how BuildUDPValues later recognises an instance
    // without a usable definition.
    if (u->type == XVUdpDataType::kNone) continue;
    const int index = definitions.Index();
    MBUDPDefinition* made = MakeMBUDPDefinition(u, index, u->qnid);
    m_udpDefinitionTable.Set(index, made);
    // The iterator itself is handed over, standing at the current definition, which is already in
    // the table by then.
    if (u->list != nullptr) BuildUDPListDefinitionValues(definitions);
    // Bit c stands for category slot c: with bits 0 and 3 set, the definition gets two list
    // entries, for categories 0 and 3.
    for (int c = 0; u->catbits != nullptr && c < m->udpcatslots; ++c) {
      if (!u->catbits->testBit(static_cast<std::size_t>(c))) continue;
      GVObject* category = m_udpCategoryTable.Get(c);
      GVVRefAccessor list(category);
      made->SetProperty(ZQProperty::kCategories, list, 1);
    }
  }
}

// The definition table must be filled before this is called.
void xvDataExtractor::BuildUDPValues(GVObject* owner, sIudf* instances, int count) {
  sModel* m = m_pDataModel;
  xvUdfInstanceIter walk(instances, count, m->nudfs);
  for (sIudf* i = walk.First(); i != nullptr; i = walk.Next()) {
    MBUDPDefinition* definition = m_udpDefinitionTable.Get(i->udf);
    if (definition == nullptr) continue;
    MBUDPInstance* instance = MakeMBUDPInstance(i, owner, i->qnid);
    // The value hangs under the instance, not under a definition, hence the null definition and
    // the index -1. The definition's record goes along with the raw value. Instance and value have
    // separate repository ids, qnid and qnid2.
    MakeMBUDPValue(&i->val, m->udfs[i->udf], -1, nullptr, instance, i->qnid2);
    SetRef(instance, ZQProperty::kDefinedByRef, definition);
  }
}

void xvDataExtractor::BuildArrows() {
  sModel* m = m_pDataModel;
  // Arrows with their colours and UDP values.
  xvStateIter<sIcom> arrows(m->icoms, m->icomslots);
  for (sIcom* a = arrows.First(); a != nullptr; a = arrows.Next()) {
    const int index = arrows.Index();
    MBArrow* made = MakeMBArrow(a, m->icom_ids != nullptr ? m->icom_ids[index] : nullptr);
    m_arrowTable.Set(index, made);
    // Element 0 colours the name and element 1 the text; either one may be 255 and then sets
    // nothing.
    SetColorRef(made, ZQProperty::kNameColorReference, a->clr[0]);
    SetColorRef(made, ZQProperty::kTextColorReference, a->clr[1]);
    if (a->udis != nullptr) BuildUDPValues(made, a->udis, a->nudis);
  }
}

// Keys each colour by its sequence number, not by its place in the palette: a colour numbered 12
// goes to slot 12 wherever the walk meets it. Colour indexes in the records are looked up by that
// number.
void xvDataExtractor::ResolveColorIndices(MBPalette* palette) {
  m_colorTable.Resize(kColorSlots);
  GVOwneeListIter colors(palette, nullptr, nullptr);
  // The increment comes before the first read, so the iterator starts ahead of the first owned
  // object.
  while (++colors) {
    GVObject* object = colors.GetValue();
    GVSPropertyAccessorT<long> sequence;
    // A colour without a sequence number cannot be addressed by any record and is passed over.
    if (object->GetProperty(ZQProperty::kSequenceNumber, sequence) != KWTTrue) continue;
    // A sequence number outside 0 to 254 stays out of the table.
    m_colorTable.Set(sequence.GetValue(), dynamic_cast<MBColor*>(object));
  }
}
