// The creation and removal semantics of the model's dictionary classes:
// bitmaps, colours, cost centres, CRUD entries, data stores, the referenced
// data model, fonts, the palette, role types, roles, resources and
// role-group associations. A context that carries no record sets nothing.
#include <vector>

#include "framework/coremeta/gv_object.h"
#include "framework/coremeta/gv_ref.h"
#include "framework/procmeta/mb_dictionary_ops.h"
#include "framework/procmeta/mb_font_palette.h"
#include "framework/procmeta/mb_model_items.h"
#include "framework/procmeta/mb_record_contexts.h"
#include "framework/procmeta/mb_referenced_model.h"
#include "framework/procmeta/mb_roles.h"
#include "framework/procmeta/mb_semantics.h"
#include "framework/proptypes/graphic_values.h"
#include "platform/gdi/wingdi.h"
#include "procdata/core/exchange_marks.h"
#include "procdata/core/heap.h"
#include "procdata/core/model.h"
#include "procdata/geometry/role_bitmap.h"
#include "procdata/geometry/role_items.h"
#include "procdata/objectapi/zq_property_ids.h"

namespace {

using pm::pmeta::ContextAs;

// the name property of every object
constexpr std::int16_t kAssociationType = 993;

// Null stands for two cases alike, a context of another kind and a fitting context without a
// record. Semantics that answer the two differently call ContextAs themselves.
template <class T>
const T* RecordOf(GVObjectSemContext* context) {
  auto* typed = ContextAs<MBFactoryContextT<T>>(context);
  return typed != nullptr ? typed->GetRecord() : nullptr;
}

void SetText(MBBaseObject* object, std::int16_t property, const std::string& text) {
  object->PostCreateCondSetString(property, text.c_str());
}

// Name, description and repository id of a role dictionary entry.
template <class Entry>
void SetEntryTexts(MBBaseObject* object, const Entry& entry) {
  // One buffer serves both texts, so the name has to be handed over before GetDescription fills it
  // again.
  std::string text;
  entry.GetName(text);
  SetText(object, ZQProperty::kName, text);
  entry.GetDescription(text);
  SetText(object, ZQProperty::kDescriptionString, text);
  object->PostCreateSetQN(ZQProperty::kQuillonId, entry.GetQuillonId());
}

// The creation and removal of a role type, role or resource: entry is the
// context's dictionary entry when the object is of the class.
template <class Class, class Entry, class SetLook>
GVObjectSem::result FireRoleEntry(GVObjectSem::mode mode, GVObject* object,
                                  GVObjectSemContext* context, SetLook setLook) {
  // The failed cast is judged by mode: an object of another class gives 1 before destruction but 0
  // after creation.
  auto* typed = dynamic_cast<Class*>(object);
  if (mode == GVObjectSem::kPreDestruction) {
    if (typed == nullptr) return 1;
    // The associations subscribed to the entry go before it does, so that none is left referring
    // to an entry that no longer exists.
    typed->ExpungeSubscribers(kAssociationType);
    return 0;
  }
  if (mode != GVObjectSem::kPostCreation || typed == nullptr) return 0;
  // A context of another kind is an ordinary creation without stored data and gives 0, while the
  // right kind of context with a null record gives 1.
  auto* entryContext = ContextAs<MBFactoryContextT<Entry>>(context);
  if (entryContext == nullptr) return 0;
  const Entry* entry = entryContext->GetRecord();
  if (entry == nullptr) return 1;
  // The texts and id are common to the three classes; setLook then adds what differs, importance
  // and shape for role types and roles, nothing for resources.
  SetEntryTexts(typed, *entry);
  setLook(typed, *entry);
  return 0;
}

template <class Entry>
void SetImportanceAndShape(MBBaseObject* object, const Entry& entry) {
  object->PostCreateSetInteger(1278, static_cast<long>(entry.GetImportance()));
  object->PostCreateSetInteger(1225, static_cast<long>(entry.GetShapeType()));
}

}  // namespace

// --- bitmap ---------------------------------------------------------------------

GVObjectSem::result MBBitmapOS::Fire(mode mode, GVObject* object, GVObjectSemContext* context) {
  // The class is checked ahead of the mode, so an object that is not a bitmap gives 1 even in
  // modes that would otherwise do nothing.
  auto* bitmap = dynamic_cast<MBBitmap*>(object);
  if (bitmap == nullptr) return 1;
  if (mode != kPostCreation) return 0;
  const CRDBitmapImage* image = RecordOf<CRDBitmapImage>(context);
  if (image == nullptr) return 0;
  bitmap->PostCreateSetString(ZQProperty::kName, image->GetBitmapName().c_str());
  // The converted text belongs to this method, which frees it with farzfree, and only after
  // PostCreateSetString has read it.
  char* text = image->ConvertDIBtoString();
  bitmap->PostCreateSetString(1276, text);
  farzfree(text);
  // Replaces the context's id that the base semantic set.
  bitmap->PostCreateSetQN(ZQProperty::kQuillonId, image->GetQuillonId());
  return 0;
}

// --- colour ---------------------------------------------------------------------

GVObjectSem::result MBColorOS::Fire(mode mode, GVObject* object, GVObjectSemContext* context) {
  auto* color = dynamic_cast<MBColor*>(object);
  if (color == nullptr) return 1;
  if (mode == kPostCreation) {
    // An entry of 255, 128, 0, 0 sets 1057 to 255, 1058 to 128 and both 1059 and 1060 to 0.
    // Without an entry none of the four is set here.
    const PALETTEENTRY* entry = RecordOf<PALETTEENTRY>(context);
    if (entry == nullptr) return 0;
    color->PostCreateSetInteger(1057, entry->peRed);
    color->PostCreateSetInteger(1058, entry->peGreen);
    color->PostCreateSetInteger(1059, entry->peBlue);
    color->PostCreateSetInteger(1060, entry->peFlags);
    return 0;
  }
  // From here on only removal is handled: the colours left under the same owner are numbered
  // afresh. An owner that is missing or not an MBBaseObject leaves the numbers alone.
  if (mode != kPreDestruction) return 0;
  // The colour is already marked as going and is left out.
  if (auto* palette = dynamic_cast<MBBaseObject*>(color->GetOwner(0, GVItem::exact)))
    palette->ResequenceOwnees(MBColor::kType, ZQProperty::kSequenceNumber);
  return 0;
}

// --- cost centre ----------------------------------------------------------------

GVObjectSem::result MBCostCenterOS::Fire(mode mode, GVObject* object, GVObjectSemContext* context) {
  auto* center = dynamic_cast<MBCostCenter*>(object);
  if (center == nullptr) return 1;
  if (mode == kPostCreation) {
    // The duplex context pairs the record with an optional position. Without the position the
    // sequence number is not set here, but the name and definition still are.
    auto* records = ContextAs<MBDuplexFactoryCtxT<sCcent, int>>(context);
    if (records == nullptr || records->GetFirstRecord() == nullptr) return 0;
    const sCcent* record = records->GetFirstRecord();
    if (const int* sequence = records->GetSecondRecord())
      center->PostCreateSetInteger(ZQProperty::kSequenceNumber, *sequence);
    center->PostCreateSetString(ZQProperty::kName, record->name);
    center->PostCreateSetString(ZQProperty::kDefinitionString, record->defn);
    return 0;
  }
  if (mode != kPreDestruction) return 0;
  // The number has to be read while the centre still holds it, as it decides which siblings move.
  // If centre 2 of 4 goes, centres 3 and 4 become 2 and 3.
  long sequence = 0;
  pm::pmeta::ReadInteger(center, ZQProperty::kSequenceNumber, sequence);
  pm::pmeta::MoveDownAbove(center, MBCostCenter::kType, ZQProperty::kSequenceNumber, sequence);
  // Activity costs go with their cost centre.
  pm::pmeta::ExpungeReferringSubscribers(center, 989, 823);
  return 0;
}

// --- CRUD entry -----------------------------------------------------------------

GVObjectSem::result MBCRUDOS::Fire(mode mode, GVObject* object, GVObjectSemContext* context) {
  // An object of another class gives 0 here, where the bitmap, colour and data store semantics
  // give 1.
  auto* crud = dynamic_cast<MBCRUD*>(object);
  if (crud == nullptr || mode != kPostCreation) return 0;
  auto* records = ContextAs<MBFactoryContextT<sCrud>>(context);
  if (records == nullptr) return 0;
  const sCrud* record = records->GetRecord();
  if (record == nullptr) return 1;
  // The last argument is the bit number within the flags. With cflags 5, binary 0101, bits 0 and 2
  // are on, which are those of 826 and 964.
  crud->PostCreateCondSetFlag(826, record->cflags, 0);
  crud->PostCreateCondSetFlag(916, record->cflags, 1);
  crud->PostCreateCondSetFlag(964, record->cflags, 2);
  crud->PostCreateCondSetFlag(839, record->cflags, 3);
  // The byte arrtype packs a character in its low seven bits and a flag in bit 7. For 0xC3 the
  // mask leaves 0x43, the letter C, for 794, and the set bit 7 feeds 1208. A zero character leaves
  // 794 unset.
  const char type = static_cast<char>(record->arrtype & 0x7F);
  if (type != 0) crud->PostCreateSetChar(794, type);
  crud->PostCreateCondSetFlag(1208, record->arrtype, 7);
  return 0;
}

// --- data store -----------------------------------------------------------------

GVObjectSem::result MBDatastoreOS::Fire(mode mode, GVObject* object, GVObjectSemContext* context) {
  auto* store = dynamic_cast<MBDatastore*>(object);
  if (store == nullptr) return 1;
  if (mode != kPostCreation) return 0;
  // Only the number is taken from the activity record, and a creation without a record still gives
  // 0.
  if (const sActiv* record = RecordOf<sActiv>(context))
    store->PostCreateSetInteger(828, record->num);
  return 0;
}

// --- referenced data model ------------------------------------------------------

GVObjectSem::result MBTVModelOS::Fire(mode mode, GVObject* object, GVObjectSemContext* context) {
  auto* model = dynamic_cast<MBTVModel*>(object);
  // Removal needs no step of its own; the result only tells whether the object is of the class.
  if (mode == kPreDestruction) return model == nullptr ? 1 : 0;
  if (mode != kPostCreation || model == nullptr) return 0;
  auto* records = ContextAs<MBFactoryContextT<sTVSource>>(context);
  if (records == nullptr) return 0;
  const sTVSource* record = records->GetRecord();
  if (record == nullptr) return 1;
  model->PostCreateSetQNOriginIdStr(1312, record->qnid);
  model->PostCreateSetString(ZQProperty::kName, record->name);
  return 0;
}

GVObjectSem::result MBTevroEntityOS::Fire(mode mode, GVObject* object,
                                          GVObjectSemContext* context) {
  auto* entity = dynamic_cast<MBTevroEntity*>(object);
  if (mode == kPreDestruction) {
    if (entity == nullptr) return 1;
    // Type 993 is the same association type that the role entries expunge, so both kinds of entry
    // lose their associations in the same way.
    entity->ExpungeSubscribers(kAssociationType);
    return 0;
  }
  if (mode != kPostCreation || entity == nullptr) return 0;
  // The data model the context may carry is not read.
  auto* records = ContextAs<MBFactoryContextT<sEnt>>(context);
  if (records == nullptr) return 0;
  const sEnt* record = records->GetRecord();
  if (record == nullptr) return 1;
  // Both marks come from one reading of the record, so the two flag properties set from them agree
  // with each other.
  const pm::procdata::StoredExchangeMarks marks = pm::procdata::StoredMarksOf(*record);
  entity->PostCreateSetInteger(ZQProperty::kArdelOnlyFlag, marks.processOnly);
  entity->PostCreateSetInteger(ZQProperty::kArdelGeneratedFlag, marks.generated);
  entity->PostCreateSetQNOriginIdStr(858, record->tvid);
  entity->PostCreateSetString(ZQProperty::kName, record->name);
  entity->PostCreateSetString(ZQProperty::kDefinitionString, record->defn);
  return 0;
}

GVObjectSem::result MBTevroAttributeOS::Fire(mode mode, GVObject* object,
                                             GVObjectSemContext* context) {
  auto* attribute = dynamic_cast<MBTevroAttribute*>(object);
  if (mode == kPreDestruction) {
    if (attribute == nullptr) return 1;
    // Here the dependants are of type 1006, not the 993 used for entities and role entries.
    attribute->ExpungeSubscribers(1006);
    return 0;
  }
  if (mode != kPostCreation || attribute == nullptr) return 0;
  // The same context is queried twice: first for the attribute's record, which is required, then
  // as a duplex context for the entity's record, which may be absent and is then passed on as
  // null.
  auto* records = ContextAs<MBFactoryContextT<sEA>>(context);
  if (records == nullptr) return 0;
  const sEA* record = records->GetRecord();
  if (record == nullptr) return 1;
  // The bytes as they are, not reduced to 0 or 1; the entity's record, when
  // the context carries it, says whether the attribute is exchanged with it.
  const auto* withEntity = ContextAs<MBDuplexFactoryCtxT<sEA, const sEnt>>(context);
  const pm::procdata::StoredExchangeMarks marks = pm::procdata::StoredMarksOf(
      *record, withEntity != nullptr ? withEntity->GetSecondRecord() : nullptr);
  attribute->PostCreateSetInteger(ZQProperty::kArdelOnlyFlag, marks.processOnly);
  attribute->PostCreateSetInteger(ZQProperty::kArdelGeneratedFlag, marks.generated);
  attribute->PostCreateSetQNOriginIdStr(856, record->tvid);
  // With a role name the attribute is named by it and keeps its own name
  // as the parent's.
  const bool roleNamed = record->parentname != nullptr && *record->parentname != '\0';
  // With name CUST-ID and parentname BUYER-ID, 801 gets CUST-ID and the name property BUYER-ID.
  // Without a parentname the name property gets CUST-ID and 801 is not set here.
  if (roleNamed) attribute->PostCreateSetString(801, record->name);
  attribute->PostCreateSetString(ZQProperty::kName, roleNamed ? record->parentname : record->name);
  attribute->PostCreateSetString(ZQProperty::kDefinitionString, record->defn);
  attribute->PostCreateSetString(1252, record->datatype);
  return 0;
}

// --- font and palette -----------------------------------------------------------

void MBFont::PostCreateSemantics(const sTparms* record) {
  // A font created without an entry arrives here with null, and then neither property is set.
  if (record == nullptr) return;
  // A LOGFONT is a structure, so it travels in a typed accessor and not through the PostCreateSet
  // helpers for integers and strings.
  GVSPropertyAccessorT<LOGFONT> font(record->logfont);
  SetProperty(878, font, 1);
  PostCreateSetInteger(1161, record->ptsize);
}

GVObjectSem::result MBFontOS::Fire(mode mode, GVObject* object, GVObjectSemContext* context) {
  auto* font = dynamic_cast<MBFont*>(object);
  if (font == nullptr) return 1;
  // The record needs no check here, because PostCreateSemantics returns at once on null.
  if (mode == kPostCreation) font->PostCreateSemantics(RecordOf<sTparms>(context));
  return 0;
}

void MBPalette::PostCreateSemantics(const sColr* record) {
  if (record == nullptr) return;
  PostCreateSetInteger(1061, record->palVersion);
  // The version is already stored by now, so a palette without an entry array still has it, just
  // no colours. A count of zero or less has the same effect through the loop.
  if (record->palPalEntry == nullptr) return;
  for (int i = 0; i < record->palNumEntries; ++i) {
    const sPalEntry& held = record->palPalEntry[i];
    // The stored entry is copied into a PALETTEENTRY because that is the record type MBColorOS
    // looks for in its context. Entry and context are locals of the pass and outlive the
    // CreateItem call that uses them.
    PALETTEENTRY entry{held.peRed, held.peGreen, held.peBlue, held.peFlags};
    MBFactoryContextT<PALETTEENTRY> context(&entry);
    // The id must be in the context before CreateItem receives it. A record without an id array
    // gives null for each colour.
    context.SetQuillonId(record->ids != nullptr ? record->ids[i] : nullptr);
    GVItem* made = GVFactoryRegistry::CreateItem(MBColor::kType, this, &context, nullptr);
    // MBColorOS sets only the colour's components, so its position is added here, counted from 0:
    // three entries get 0, 1 and 2. When no colour comes back, the later ones still keep their
    // record index.
    if (auto* color = dynamic_cast<MBColor*>(made))
      color->PostCreateSetInteger(ZQProperty::kSequenceNumber, i);
  }
}

GVObjectSem::result MBPaletteOS::Fire(mode mode, GVObject* object, GVObjectSemContext* context) {
  auto* palette = dynamic_cast<MBPalette*>(object);
  if (palette == nullptr) return 1;
  if (mode == kPostCreation) palette->PostCreateSemantics(RecordOf<sColr>(context));
  return 0;
}

// --- role dictionary ------------------------------------------------------------

GVObjectSem::result MBRoleTypeOS::Fire(mode mode, GVObject* object, GVObjectSemContext* context) {
  // The template arguments fix which class and which dictionary record belong together; a context
  // holding another entry type gives 0 and sets nothing.
  return FireRoleEntry<MBRoleType, CRDRoleType>(mode, object, context,
                                                SetImportanceAndShape<CRDRoleType>);
}

GVObjectSem::result MBRoleOS::Fire(mode mode, GVObject* object, GVObjectSemContext* context) {
  return FireRoleEntry<MBRole, CRDRole>(mode, object, context, SetImportanceAndShape<CRDRole>);
}

GVObjectSem::result MBResourceOS::Fire(mode mode, GVObject* object, GVObjectSemContext* context) {
  // FireRoleEntry calls its last argument for each entry it stores, so a resource has to pass a
  // function even though it has no look to set.
  return FireRoleEntry<MBResource, CRDResource>(mode, object, context,
                                                [](MBBaseObject*, const CRDResource&) {});
}

void MBRRGAssociation::PostCreateSemantics(const CRDAssociation* association) {
  // The repository id is the one value taken from the association record.
  if (association != nullptr) PostCreateSetQN(ZQProperty::kQuillonId, association->GetQuillonId());
}

GVObjectSem::result MBRRGAssociationOS::Fire(mode mode, GVObject* object,
                                             GVObjectSemContext* context) {
  // The mode is tested first, so a null object gives 1 only after creation and 0 in the other
  // modes.
  if (mode != kPostCreation) return 0;
  if (object == nullptr) return 1;
  auto* association = dynamic_cast<MBRRGAssociation*>(object);
  auto* records = ContextAs<MBFactoryContextT<CRDAssociation>>(context);
  if (association == nullptr || records == nullptr) return 0;
  // The null record is caught here to give 1, which the void PostCreateSemantics could not report.
  if (records->GetRecord() == nullptr) return 1;
  association->PostCreateSemantics(records->GetRecord());
  return 0;
}
