// The model restore visitor: the model-level records of the framework
// objects, field by field. Every index read from the framework model is
// checked before it addresses an array: the driver's accessors throw for a
// record index, the id arrays and category slots are checked here.
#include "framework/procconvert/xv_model_restore_visitor.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/basicutil/memory_hooks.h"
#include "base/basicutil/status_strings.h"
#include "framework/coremeta/gv_object.h"
#include "framework/coremeta/gv_object_filters.h"
#include "framework/coremeta/gv_property.h"
#include "framework/coremeta/gv_ref.h"
#include "framework/coremeta/gv_ref_visitor.h"
#include "framework/coremeta/gv_subject.h"
#include "framework/procconvert/xv_diagram_restore_visitor.h"
#include "framework/procconvert/xv_model_count.h"
#include "framework/procconvert/xv_model_restore.h"
#include "framework/procconvert/xv_udp_value_lists.h"
#include "framework/procmeta/mb_activities.h"
#include "framework/procmeta/mb_activity_cost.h"
#include "framework/procmeta/mb_arrow.h"
#include "framework/procmeta/mb_arrow_name_scope.h"
#include "framework/procmeta/mb_association.h"
#include "framework/procmeta/mb_box.h"
#include "framework/procmeta/mb_diagram.h"
#include "framework/procmeta/mb_diagram_items.h"
#include "framework/procmeta/mb_font_palette.h"
#include "framework/procmeta/mb_model_items.h"
#include "framework/procmeta/mb_referenced_model.h"
#include "framework/procmeta/mb_roles.h"
#include "framework/procmeta/mb_udp.h"
#include "framework/proptypes/graphic_values.h"
#include "platform/gdi/wingdi.h"
#include "procdata/core/diagram.h"
#include "procdata/core/ucid.h"
#include "procdata/geometry/role_bitmap.h"
#include "procdata/geometry/role_dict.h"
#include "procdata/geometry/role_items.h"
#include "procdata/objectapi/zq_property_ids.h"

namespace {

// the name property of every object

constexpr std::int16_t kDiagramType = 1000;
// Type codes that the owner filters further down select by: costs under an IDEF activity, colours
// under the palette, values under a UDP definition.
constexpr std::int16_t kActivityCostType = 989;
constexpr std::int16_t kColorType = 996;
constexpr std::int16_t kUDPValueType = 1018;

// Values stored in sActiv kind and boxtype. kDatastoreKind and kExternalOfNone are both 4, so kind
// by itself does not separate a data store from an external without a referent; boxtype has to be
// looked at as well.
constexpr BYTE kDatastoreKind = 4;
constexpr BYTE kDatastoreBoxType = 4;
constexpr BYTE kExternalOfArrow = 2;
constexpr BYTE kExternalOfEntity = 3;
constexpr BYTE kExternalOfNone = 4;
constexpr BYTE kCostOverridesLeaves = 2;
// The merge change flag lands on a different bit in each record, because it shares a byte with
// other data: bit 5 of an arrow's inuse, bit 1 of an association's aflags, bit 7 of a usage
// entry's arrtype.
constexpr int kMergeBitOfArrow = 5;
constexpr int kMergeBitOfAssociation = 1;
constexpr int kMergeBitOfArrowType = 7;
constexpr int kOverrideCostsBit = 6;
constexpr int kMultipleSelectionBit = 7;

// Maps the text a junction box carries to the two codes its activity record stores. The text is
// compared byte for byte in Visit(MBJunctionBox), so a change of case or spacing here stops the
// match.
struct JunctionKind {
  const char* text;
  BYTE kind;
  BYTE boxType;
};
// The kinds run from 5 to 9 and the box types from 7 to 11 in the same order, so each box type is
// its kind plus 2. The loop over this table stops at the first match.
constexpr JunctionKind kJunctionKinds[] = {
    {"Junction Box AND Asynchronous", 5, 7},
    {"Junction Box AND Synchronous", 6, 8},
    {"Junction Box OR Asynchronous", 7, 9},
    {"Junction Box OR Synchronous", 8, 10},
    {"Junction Box XOR", 9, 11},
};

// An index of -1 turns into the largest unsigned value here, so the driver's accessors reject it
// with their upper-bound check and need no separate test for negative numbers.
unsigned Index(const MBBaseObject* object) { return static_cast<unsigned>(object->GetIndex()); }

// Null covers two cases, a missing reference property and a reference that holds no object.
// Callers follow it with a dynamic_cast, a null test or a comparison.
GVObject* Target(GVObject* object, std::int16_t code) {
  GVSRefAccessor ref;
  if (object->GetProperty(code, ref) != KWTTrue) return nullptr;
  return ref.GetValue();
}

// Presence alone counts; the value is not read, so a property holding an empty text or a zero
// still answers true.
bool HasProperty(const GVObject* object, std::int16_t code) {
  return object->FindProperty(code, KWTFalse) != nullptr;
}

// A heap text handed to an entry and freed at once; "" when absent.
std::string TakeText(char* text) {
  std::string out = text != nullptr ? text : "";
  // The std::string has its own copy by now, so the heap text can go. Freeing it any earlier would
  // leave the constructor reading released memory.
  if (text != nullptr) DeallocateArdelMemory(text);
  return out;
}

// Marked noreturn so that a function returning a value may end in a call to it, as the default
// case of MakeValueListRestorer does. The object travels in the exception along with the message
// and code.
[[noreturn]] void Fail(const char* message, long code, GVObject* object) {
  throw xvRestoreException(message, code, object);
}

}  // namespace

// --- shared pieces ----------------------------------------------------------

PtUCObjectId*& xvModelRestoreVisitor::IdAt(PtUCObjectId** ids, int slots,
                                           MBBaseObject* object) const {
  // The index stays signed here so that a negative one can be tested directly. With 10 slots, 0 to
  // 9 pass, while -1 and 10 throw, as does a missing array. The result is a reference to the slot
  // itself, which lets RestoreQN write the id straight into the model's array.
  const long at = object->GetIndex();
  if (ids == nullptr || at < 0 || at >= slots) Fail("R4: sModel", 1, object);
  return ids[at];
}

KWTBoolean xvModelRestoreVisitor::HasExtraTexts(MBBaseObject* object) const {
  // These five properties must stay the same set that RestoreExtraTexts reads. A text added there
  // but not here would be lost on an object that has no other extra text.
  for (std::int16_t code : {ZQProperty::kNote, ZQProperty::kObjectsString, ZQProperty::kFacts,
                            ZQProperty::kDescriptionString, ZQProperty::kConstraintsString})
    if (HasProperty(object, code)) return KWTTrue;
  return KWTFalse;
}

sNotes* xvModelRestoreVisitor::NewExtraTexts() const {
  return static_cast<sNotes*>(AllocateMemory(sizeof(sNotes)));
}

void xvModelRestoreVisitor::RestoreExtraTexts(MBBaseObject* object, sNotes*& notes) const {
  // An object with none of the five texts leaves notes untouched, so records without extra texts
  // cost no sNotes block.
  if (HasExtraTexts(object) != KWTTrue) return;
  sNotes* texts = NewExtraTexts();
  if (texts == nullptr) return;
  RestoreLPSTR(object, ZQProperty::kNote, texts->note);
  RestoreLPSTR(object, ZQProperty::kObjectsString, texts->objects);
  RestoreLPSTR(object, ZQProperty::kFacts, texts->facts);
  RestoreLPSTR(object, ZQProperty::kDescriptionString, texts->descr);
  RestoreLPSTR(object, ZQProperty::kConstraintsString, texts->constraints);
  notes = texts;
}

void xvModelRestoreVisitor::RestoreStatus(MBBaseObject* object, char*& status) const {
  // The text may come back as the shared status text, which is never freed
  // as a copy: it is read into a fresh pointer first.
  char* text = nullptr;
  // A missing status property leaves the record's status pointer as it was, since the assignment
  // runs only after a successful read.
  if (RestoreLPSTR(object, ZQProperty::kStatusString, text) == KWTTrue)
    status = qn_resolve_status(text);
}

// --- arrows and data usage ---------------------------------------------------

void xvModelRestoreVisitor::Visit(MBArrow* object) {
  sModel* m = m_pxRestore->GetXVModel();
  // The accessor throws for an index beyond the arrow slots, so r can be used without a further
  // test. The id is kept apart from the record, in the model's icom_ids array at the same index.
  sIcom* r = m_pxRestore->GetXVICOM(Index(object));
  RestoreQN(object, IdAt(m->icom_ids, m->icomslots, object));
  RestoreExtraTexts(object, r->notes);
  // The colour slots differ by record type: an arrow has its name colour in 0 and its text colour
  // in 1, while an activity has text, background and title colours in 0, 1 and 2.
  RestoreColor(object, ZQProperty::kTextColorReference, r->clr[1]);
  RestoreColor(object, ZQProperty::kNameColorReference, r->clr[0]);
  RestoreStatus(object, r->status);
  RestoreLPSTR(object, ZQProperty::kDefinitionString, r->defn);
  RestoreLPSTR(object, ZQProperty::kAuthor, r->author);
  RestoreLPSTR(object, ZQProperty::kName, r->name);
  // The plain assignment has to come before the flag, because it overwrites the whole byte. With
  // the merge change bit set, inuse reads 1 + 32 = 33.
  r->inuse = 1;
  PutFlagCond(object, ZQProperty::kMergeChangeFlag, r->inuse, kMergeBitOfArrow);
  // The call returns the array of property instances and writes its length into nudis, so the two
  // fields have to be taken from the same call.
  r->udis = RestoreUDFInstancesFor(object, r->nudis);
}

void xvModelRestoreVisitor::Visit(MBAssociation* object) {
  sModel* m = m_pxRestore->GetXVModel();
  sAssoc* r = m_pxRestore->GetXVAssociation(Index(object));
  RestoreQN(object, IdAt(m->assoc_ids, m->assocslots, object));
  // The owner of an association is its arrow, so the owner's index is the arrow record the
  // association belongs to.
  RestoreOwnerIndex(object, r->icom);
  RestoreReferenceIndex(object, ZQProperty::kAttributeRef, r->att);
  PutFlagCond(object, ZQProperty::kMergeChangeFlag, r->aflags, kMergeBitOfAssociation);
  // An entity named directly wins. Otherwise the entity is found through the attribute, whose
  // owner it is: an association that refers only to attribute 7 of entity 2 ends with att 7 and
  // ent 2. With neither reference, ent keeps the value the record came with.
  if (HasProperty(object, ZQProperty::kEntityRef)) {
    RestoreReferenceIndex(object, ZQProperty::kEntityRef, r->ent);
  } else if (HasProperty(object, ZQProperty::kAttributeRef)) {
    if (auto* attribute = dynamic_cast<MBBaseObject*>(Target(object, ZQProperty::kAttributeRef)))
      RestoreOwnerIndex(attribute, r->ent);
  }
}

void xvModelRestoreVisitor::Visit(MBCostCenter* object) {
  sCcent* r = m_pxRestore->GetXVCostCenter(Index(object));
  RestoreQN(object, r->qnid);
  RestoreLPSTR(object, ZQProperty::kName, r->name);
  RestoreLPSTR(object, ZQProperty::kDefinitionString, r->defn);
  r->inuse = 1;
}

void xvModelRestoreVisitor::Visit(MBTVModel* object) {
  // The data model's own id, and the link object's repository id as the
  // record's object interface id (kept in memory, not in the file), so that
  // the next save keeps the link object instead of making a new one.
  sTVSource* r = m_pxRestore->GetXVTVModel(Index(object));
  RestoreQN(object, r->apiid);
  RestoreQNOriginIdStr(object, ZQProperty::kTVModelQNId, r->qnid);
  RestoreLPSTR(object, ZQProperty::kName, r->name);
}

template <class Entry>
void xvModelRestoreVisitor::RestoreUsageEntry(MBBaseObject* object, PtUCObjectId*& id, Entry& r,
                                              std::int16_t firstFlag, std::int16_t lastFlag) {
  // Shared by the CRUD and IRUN records. The two middle flags are the same for both, while the
  // first and last are passed in: create and delete for CRUD, insert and null for IRUN. The bits
  // are 0 to 3 in argument order, so a CRUD entry with create and update set has cflags 1 + 4 = 5.
  RestoreQN(object, id);
  PutBit(object, firstFlag, r.cflags, 0);
  PutBit(object, ZQProperty::kReadFlag, r.cflags, 1);
  PutBit(object, ZQProperty::kUpdateFlag, r.cflags, 2);
  PutBit(object, lastFlag, r.cflags, 3);
  // Read into a local so that a missing arrow type leaves arrtype as it is, and so that the signed
  // char is converted to a byte in one place.
  char type = 0;
  if (RestoreChar(object, ZQProperty::kArrowType, type) == KWTTrue)
    r.arrtype = static_cast<BYTE>(type);
  // This has to follow the type, which is assigned to the whole byte and would wipe bit 7. A
  // reader of arrtype must mask that bit off to get the type back.
  PutFlagCond(object, ZQProperty::kMergeChangeFlag, r.arrtype, kMergeBitOfArrowType);
  // A usage entry hangs under an association, and the association under an arrow, so the arrow is
  // two owners up.
  RestoreOwnerOwnerIndex(object, r.icom);
}

void xvModelRestoreVisitor::Visit(MBCRUD* object) {
  sModel* m = m_pxRestore->GetXVModel();
  sCrud* r = m_pxRestore->GetXVCRUD(Index(object));
  RestoreUsageEntry(object, IdAt(m->crud_ids, m->crudslots, object), *r, ZQProperty::kCreateFlag,
                    ZQProperty::kDeleteFlag);
  RestoreReferenceIndex(object, ZQProperty::kActivityRef, r->act);
  auto* association = dynamic_cast<MBBaseObject*>(object->GetOwner());
  if (association == nullptr) return;
  // In a CRUD record key3 is an entity index. It starts at -1 and keeps that when the association
  // leads to no entity, either by its own reference or through its attribute's owner.
  r->key3 = -1;
  if (RestoreReferenceIndex(association, ZQProperty::kEntityRef, r->key3) != KWTTrue) {
    if (auto* attribute =
            dynamic_cast<MBBaseObject*>(Target(association, ZQProperty::kAttributeRef)))
      RestoreOwnerIndex(attribute, r->key3);
  }
}

void xvModelRestoreVisitor::Visit(MBIRUN* object) {
  sModel* m = m_pxRestore->GetXVModel();
  sIrun* r = m_pxRestore->GetXVIRUN(Index(object));
  RestoreUsageEntry(object, IdAt(m->irun_ids, m->irunslots, object), *r, ZQProperty::kInsertFlag,
                    ZQProperty::kNullFlag);
  // In an IRUN record key3 is an attribute index, unlike the entity index a CRUD record keeps in
  // the field of the same name.
  if (auto* association = dynamic_cast<MBBaseObject*>(object->GetOwner()))
    RestoreReferenceIndex(association, ZQProperty::kAttributeRef, r->key3);
  RestoreReferenceIndex(object, ZQProperty::kActivityRef, r->act);
}

// --- activities --------------------------------------------------------------

sActiv* xvModelRestoreVisitor::RestoreActivityCommon(MBAbstractActivity* object) {
  // The part common to data stores, externals, junction boxes and IDEF activities. Each of those
  // visits calls it first and then adds its own id, number, kind and box type, overwriting some of
  // what is set here.
  sActiv* r = m_pxRestore->GetXVActivity(Index(object));
  // In use from the start, so that a restore failing later in this visit
  // frees what is already hung on the record with the rest of the model.
  r->inuse = 1;
  RestoreColor(object, ZQProperty::kTextColorReference, r->clr[0]);
  RestoreColor(object, ZQProperty::kBackgroundColorReference, r->clr[1]);
  RestoreColor(object, ZQProperty::kTitleColorReference, r->clr[2]);
  RestoreLPSTR(object, ZQProperty::kName, r->name);
  RestoreLPSTR(object, ZQProperty::kDefinitionString, r->defn);
  RestoreLPSTR(object, ZQProperty::kAuthor, r->author);
  RestoreLPSTR(object, ZQProperty::kSource, r->source);
  RestoreStatus(object, r->status);
  RestoreExtraTexts(object, r->notes);
  r->udis = RestoreUDFInstancesFor(object, r->nudis);
  // The empty pair is set before anything is allocated, so a record whose list cannot be built
  // still has a null pointer with a zero count.
  r->extra = nullptr;
  r->nextra = 0;
  GVVRefIter targets(object, ZQProperty::kRRGAssocRefList, nullptr, nullptr, KWTFalse);
  const long n = targets.GetCount();
  if (n > 0) {
    auto* list = static_cast<DWORD*>(AllocateMemory(static_cast<std::size_t>(n) * sizeof(DWORD)));
    if (list != nullptr) {
      int count = 0;
      // The buffer has room for n entries, and the bound on count keeps writes inside it whatever
      // the iterator delivers.
      while (++targets && count < n) {
        auto* association = dynamic_cast<MBRRGAssociation*>(targets.GetValue());
        if (association == nullptr) continue;
        const auto index = static_cast<DWORD>(association->GetIndex());
        // Each association is listed once, in the order first met: references to associations 4, 7
        // and 4 give the list 4, 7 with nextra 2, in a buffer with room for three. The values are
        // the positions at which Visit(MBRRGAssociation) inserts its entries.
        if (std::find(list, list + count, index) == list + count) list[count++] = index;
      }
      r->extra = list;
      // The count is that of the entries kept, which can be below n because of duplicates and of
      // targets of another type. Readers have to go by nextra and not by the size of the reference
      // list.
      r->nextra = count;
    }
  }
  return r;
}

void xvModelRestoreVisitor::Visit(MBDatastore* object) {
  sModel* m = m_pxRestore->GetXVModel();
  sActiv* r = RestoreActivityCommon(object);
  RestoreQN(object, IdAt(m->act_ids, m->actslots, object));
  RestoreInt(object, ZQProperty::kDatastoreNumber, r->num);
  // orig is the index of the parent activity and xref that of a referenced arrow or entity. A data
  // store has neither, and -1 says so, since 0 is a valid index.
  r->orig = -1;
  r->kind = kDatastoreKind;
  r->boxtype = kDatastoreBoxType;
  r->xref = -1;
  r->inuse = 1;
  // aval1 is the field an IDEF activity fills from its frequency property. No frequency is read
  // for a data store, so it gets a factor of 1.
  r->aval1 = 1.0;
}

void xvModelRestoreVisitor::Visit(MBExternal* object) {
  sModel* m = m_pxRestore->GetXVModel();
  sActiv* r = RestoreActivityCommon(object);
  RestoreQN(object, IdAt(m->act_ids, m->actslots, object));
  RestoreInt(object, ZQProperty::kExternalNumber, r->num);
  r->orig = -1;
  int referent = -1;
  // The arrow reference is tried first, so an external carrying both references counts as one of
  // an arrow. The kind chosen here also decides which array xref points into: arrows for kind 2,
  // entities for kind 3.
  if (RestoreReferenceIndex(object, ZQProperty::kArrowRef, referent) == KWTTrue) {
    r->kind = kExternalOfArrow;
  } else if (RestoreReferenceIndex(object, ZQProperty::kEntityRef, referent) == KWTTrue) {
    r->kind = kExternalOfEntity;
  } else {
    r->kind = kExternalOfNone;
    // Reset so that xref is -1 for certain, whatever the two failed reads left in the variable.
    referent = -1;
  }
  r->xref = referent;
  // The record of an external of an arrow or an entity borrows the
  // referent's name, which the model never frees through the activity: the
  // copy goes, and the driver points the name at the referent's once every
  // record is filled.
  if (r->kind == kExternalOfArrow || r->kind == kExternalOfEntity) {
    DeallocateArdelMemory(r->name);
    // The pointer must not outlive the text it named. Left in place, it would be a dangling name
    // for anything that reads or frees the record before the driver sets the borrowed one.
    r->name = nullptr;
  }
  // Starts from the record's current value and is read as a LONG, since the property is wider than
  // the field. The cast keeps the low eight bits, so only box types from 0 to 255 come through
  // unchanged.
  LONG boxType = r->boxtype;
  if (RestoreLong(object, ZQProperty::kBoxType, boxType) == KWTTrue)
    r->boxtype = static_cast<BYTE>(boxType);
  r->inuse = 1;
  r->aval1 = 1.0;
}

void xvModelRestoreVisitor::Visit(MBJunctionBox* object) {
  sModel* m = m_pxRestore->GetXVModel();
  sActiv* r = RestoreActivityCommon(object);
  RestoreQN(object, IdAt(m->act_ids, m->actslots, object));
  RestoreInt(object, ZQProperty::kJunctionBoxNumber, r->num);
  r->orig = -1;
  KWTString text;
  if (RestoreKWTString(object, ZQProperty::kJunctionBoxTypeString, text) == KWTTrue) {
    for (const JunctionKind& k : kJunctionKinds) {
      // Comparing the lengths first keeps memcmp inside both texts and rules out a match on a mere
      // beginning. A text that fits no row leaves kind and boxtype as the record had them, without
      // an error.
      if (text.length() == std::strlen(k.text) &&
          std::memcmp(text.data(), k.text, text.length()) == 0) {
        r->kind = k.kind;
        r->boxtype = k.boxType;
        break;
      }
    }
  }
  r->xref = -1;
  r->inuse = 1;
  r->aval1 = 1.0;
}

long xvModelRestoreVisitor::ParentActivityIndex(MBIDEFActivity* object) const {
  // The activity does not know its parent, so the way goes backwards: from the activity to a box
  // showing it, from the box to its owning diagram, and from there to the activity that diagram
  // represents. The first box on a diagram that is not FEO settles the answer.
  GVSubscriberListIter subscribers(object, nullptr, nullptr);
  while (++subscribers) {
    auto* box = dynamic_cast<MBBox*>(subscribers.GetValue());
    // Subscribers are whatever refers to the activity, so a box is accepted only if its own
    // activity reference leads back to this object.
    if (box == nullptr || Target(box, ZQProperty::kActivityRef) != object) continue;
    GVObject* diagram = box->GetOwner(kDiagramType, GVItem::inherit);
    if (diagram == nullptr) continue;
    // The default of 1 makes a diagram without a readable FEO flag count as an FEO diagram, so its
    // boxes are passed over. Only an explicit 0 lets a box decide the parent.
    LONG feo = 1;
    auto* typed = dynamic_cast<MBBaseObject*>(diagram);
    if (typed == nullptr || RestoreLong(typed, ZQProperty::kFEOFlag, feo) != KWTTrue || feo != 0)
      continue;
    GVObject* owner = box->GetOwner();
    auto* parent =
        owner != nullptr
            ? dynamic_cast<MBAbstractActivity*>(Target(owner, ZQProperty::kRepresentedActivityRef))
            : nullptr;
    // A diagram may represent the very activity it shows. Such an activity has no parent and gets
    // -1, which also keeps a record from naming itself as its own parent.
    if (parent != nullptr && parent != object) return parent->GetIndex();
    return -1;
  }
  return -1;
}

void xvModelRestoreVisitor::RestoreCosts(MBIDEFActivity* object, sActiv& record) {
  GVOwneeFilterOnType filter(kActivityCostType);
  GVOwneeListIter costs(object, &filter, nullptr);
  const long n = costs.GetCount();
  // Count and pointer are set for each outcome: no costs gives 0 and null, and a failed allocation
  // puts the count back to 0 so that no loop over ncosts runs into a null array.
  record.ncosts = static_cast<int>(n);
  record.costs = nullptr;
  if (n <= 0) return;
  int count = static_cast<int>(n);
  auto* buffer = static_cast<sAcost*>(AllocateBuffer(count, sizeof(sAcost)));
  record.costs = buffer;
  if (buffer == nullptr) {
    record.ncosts = 0;
    return;
  }
  while (++costs) {
    auto* cost = dynamic_cast<MBActivityCost*>(costs.GetValue());
    if (cost == nullptr) continue;
    // Costs are stored by their own index and not by their place in the owner's list, so the order
    // of iteration does not matter. With three costs the valid indexes are 0, 1 and 2.
    const long at = cost->GetIndex();
    // An index from the framework model outside the buffer has no record.
    if (at < 0 || at >= n) Fail("R18: sAcost", 5, cost);
    sAcost& c = buffer[at];
    RestoreQN(cost, c.qnid);
    RestoreDouble(cost, ZQProperty::kCost, c.cost);
    // ovflags takes one of two values: 2 when the override leaves flag is present and not zero, 1
    // when it is zero or missing. It is never left at 0 here.
    LONG leaves = 0;
    c.ovflags = RestoreLong(cost, ZQProperty::kOverrideLeavesFlag, leaves) == KWTTrue && leaves != 0
                    ? kCostOverridesLeaves
                    : 1;
    RestoreReferenceIndex(cost, ZQProperty::kCostCenterRef, c.ccent);
  }
}

void xvModelRestoreVisitor::Visit(MBIDEFActivity* object) {
  sModel* m = m_pxRestore->GetXVModel();
  sActiv* r = RestoreActivityCommon(object);
  RestoreQN(object, IdAt(m->act_ids, m->actslots, object));
  // Reads only references between framework objects and their indexes, so it does not matter
  // whether the parent's own record has been filled yet.
  r->orig = static_cast<int>(ParentActivityIndex(object));
  r->kind = 0;
  LONG boxType = r->boxtype;
  if (RestoreLong(object, ZQProperty::kBoxType, boxType) == KWTTrue)
    r->boxtype = static_cast<BYTE>(boxType);
  r->xref = -1;
  // Written again just before the bit is put, so the byte holds nothing but the in-use mark and
  // the override costs flag. With the flag set it reads 1 + 64 = 65.
  r->inuse = 1;
  PutBit(object, ZQProperty::kOverrideCostsFlag, r->inuse, kOverrideCostsBit);
  // Frequency goes to aval1 and duration to aval0, the reverse of the order in which they are
  // read.
  RestoreDouble(object, ZQProperty::kFrequency, r->aval1);
  RestoreDouble(object, ZQProperty::kDuration, r->aval0);
  RestoreCosts(object, *r);
}

// --- the data model ----------------------------------------------------------

namespace {

BYTE FlagByte(MBBaseObject* object, std::int16_t code) {
  GVSPropertyAccessorT<long> value;
  // Reduces the property to exactly 0 or 1: a missing flag gives 0, and a stored value such as -1
  // or 2 gives 1.
  return object->GetProperty(code, value) == KWTTrue && value.GetValue() != 0 ? 1 : 0;
}

}  // namespace

void xvModelRestoreVisitor::Visit(MBTevroEntity* object) {
  sEnt* r = m_pxRestore->GetXVEntity(Index(object));
  RestoreQN(object, r->qnid);
  RestoreQNOriginIdStr(object, ZQProperty::kTVEntityId, r->tvid);
  r->xvonly = FlagByte(object, ZQProperty::kArdelOnlyFlag);
  r->generated = FlagByte(object, ZQProperty::kArdelGeneratedFlag);
  RestoreLPSTR(object, ZQProperty::kDefinitionString, r->defn);
  RestoreLPSTR(object, ZQProperty::kName, r->name);
  // Holds the index of the data model the entity came from, the same index Visit(MBTVModel) uses
  // for its sTVSource record.
  RestoreReferenceIndex(object, ZQProperty::kTVModelRef, r->tvsrc);
  r->eflags = kEntityInUse;
}

void xvModelRestoreVisitor::Visit(MBTevroAttribute* object) {
  sModel* m = m_pxRestore->GetXVModel();
  sEA* r = m_pxRestore->GetXVAttribute(Index(object));
  RestoreQN(object, IdAt(m->att_ids, m->attslots, object));
  RestoreQNOriginIdStr(object, ZQProperty::kTVAttributeId, r->tvid);
  r->xvonly = FlagByte(object, ZQProperty::kArdelOnlyFlag);
  r->generated = FlagByte(object, ZQProperty::kArdelGeneratedFlag);
  // With a parent name present the two texts cross over: the property kParentname fills name, and
  // kName fills parentname. An object with the name B and the parent name A gives a record with
  // name A and parentname B. Without a parent name, kName fills name and parentname is left alone.
  if (HasProperty(object, ZQProperty::kParentname)) {
    RestoreLPSTR(object, ZQProperty::kParentname, r->name);
    RestoreLPSTR(object, ZQProperty::kName, r->parentname);
  } else {
    RestoreLPSTR(object, ZQProperty::kName, r->name);
  }
  RestoreLPSTR(object, ZQProperty::kDefinitionString, r->defn);
  RestoreLPSTR(object, ZQProperty::kTVDataType, r->datatype);
  // An attribute is owned by its entity. The visits of associations and CRUD entries rely on the
  // same ownership when they reach an entity through an attribute.
  RestoreOwnerIndex(object, r->ent);
  r->eflags = kEntityInUse;
}

// --- fonts and the palette ---------------------------------------------------

void xvModelRestoreVisitor::Visit(MBFont* object) {
  sTparms* r = m_pxRestore->GetXVTparm(Index(object));
  RestoreQN(object, r->qnid);
  RestoreInt(object, ZQProperty::kFontSize, r->ptsize);
  GVSPropertyAccessorT<LOGFONT> font;
  if (object->GetProperty(ZQProperty::kLogfont, font) == KWTTrue) {
    // The logical font is copied into the record first because the font is created from that copy.
    // An old handle is released before the field is overwritten, as it could not be reached
    // afterwards.
    r->logfont = font.GetValue();
    if (r->font != nullptr) DeleteObject(r->font);
    r->font = CreateFontIndirect(&r->logfont);
  }
  // Set outside the condition, so a font without a LOGFONT property still gets an occupied record,
  // with its id and point size.
  r->inuse = 1;
}

void xvModelRestoreVisitor::Visit(MBPalette* object) {
  sModel* m = m_pxRestore->GetXVModel();
  if (m->pal != nullptr) return;  // one palette per model
  GVOwneeFilterOnType filter(kColorType);
  GVOwneeListIter colours(object, &filter, nullptr);
  // The number of entries is kept in a WORD. Without this cap, 70000 colours would wrap to 4464;
  // with it the first 65535 sequence numbers have a place and higher ones are skipped.
  const long n = std::min<long>(colours.GetCount(), 0xFFFF);
  auto* pal = static_cast<sColr*>(AllocateMemory(sizeof(sColr)));
  if (pal == nullptr) return;
  // At least one element is allocated, so a palette without colours still gets two real arrays,
  // and a null pointer can be read as a failed allocation.
  const std::size_t room = static_cast<std::size_t>(std::max<long>(n, 1));
  pal->palPalEntry = static_cast<sPalEntry*>(AllocateMemory(room * sizeof(sPalEntry)));
  pal->ids = static_cast<PtUCObjectId**>(AllocateMemory(room * sizeof(PtUCObjectId*)));
  // If either array is missing the palette has zero entries, and the range check in the loop below
  // then turns every colour away before an array is touched.
  pal->palNumEntries =
      static_cast<WORD>(pal->palPalEntry != nullptr && pal->ids != nullptr ? n : 0);
  // The model takes the palette over before any id or colour is read, so what follows works on a
  // palette that is already reachable from the model and is released with it.
  m->pal = pal;
  m->npal = pal->palNumEntries;
  RestoreQN(object, pal->qnid);
  RestoreWORD(object, ZQProperty::kVersion, pal->palVersion);
  const long entries = pal->palNumEntries;
  while (++colours) {
    auto* colour = dynamic_cast<MBBaseObject*>(colours.GetValue());
    if (colour == nullptr) continue;
    // A colour without a place among the n entries is skipped.
    LONG s = -1;
    if (RestoreLong(colour, ZQProperty::kSequenceNumber, s) != KWTTrue || s < 0 || s >= entries)
      continue;
    // A later colour of the same number replaces the earlier one, its id too.
    delete pal->ids[s];
    // The delete above works on whatever the slot holds, so it needs the slots to start out null.
    // The slot is cleared before the new read so that it cannot keep a dangling pointer if no id
    // is found.
    pal->ids[s] = nullptr;
    RestoreQN(colour, pal->ids[s]);
    sPalEntry& e = pal->palPalEntry[s];
    RestoreByte(colour, ZQProperty::kRedIntensity, e.peRed);
    RestoreByte(colour, ZQProperty::kGreenIntensity, e.peGreen);
    RestoreByte(colour, ZQProperty::kBlueIntensity, e.peBlue);
    RestoreByte(colour, ZQProperty::kColorFlag, e.peFlags);
  }
  LOGPALETTE lp{};
  lp.palVersion = pal->palVersion;
  // The GDI palette shows at most 256 colours, while the record keeps them all: with 300 colours
  // palNumEntries is 300 and shown is 256.
  const int shown = static_cast<int>(std::min<long>(entries, 256));
  lp.palNumEntries = static_cast<WORD>(shown);
  std::vector<PALETTEENTRY> all(static_cast<std::size_t>(std::max(shown, 1)));
  for (int i = 0; i < shown; ++i) {
    const sPalEntry& e = pal->palPalEntry[i];
    lp.palPalEntry[i] = {e.peRed, e.peGreen, e.peBlue, e.peFlags};
    all[static_cast<std::size_t>(i)] = lp.palPalEntry[i];
  }
  pal->hpal = CreatePalette(&lp);
  if (pal->hpal != nullptr && shown > 0)
    SetPaletteEntries(pal->hpal, 0, static_cast<UINT>(shown), all.data());
}

// --- UDPs ----------------------------------------------------------------------

void xvModelRestoreVisitor::Visit(MBUDPCategory* object) {
  // A category without a sequence number is passed over, but one with a number outside the slots
  // stops the restore with an exception. The number is both the index of the slot and the bit in
  // the four category sets.
  LONG s = -1;
  if (RestoreLong(object, ZQProperty::kSequenceNumber, s) != KWTTrue) return;
  sModel* m = m_pxRestore->GetXVModel();
  // A sequence number beyond the category slots has no place.
  if (s < 0 || s >= m->udpcatslots) Fail("R4: sModel", 1, object);
  const int bit = static_cast<int>(s);
  // The four sets are addressed by position: 0 is display on activities, 1 report on activities, 2
  // display on arrows, 3 report on arrows. Each may be absent, hence the separate tests.
  if (m->catsets[0] != nullptr)
    PutBit(object, ZQProperty::kDispInActivityDispFlag, *m->catsets[0], bit);
  // A later category of the same number replaces the earlier one.
  if (m->udpcat_ids != nullptr) {
    delete m->udpcat_ids[s];
    m->udpcat_ids[s] = nullptr;
    RestoreQN(object, m->udpcat_ids[s]);
  }
  if (m->catsets[2] != nullptr)
    PutBit(object, ZQProperty::kDispInArrowDispFlag, *m->catsets[2], bit);
  if (m->catsets[1] != nullptr)
    PutBit(object, ZQProperty::kDispInActivityRptFlag, *m->catsets[1], bit);
  if (m->catsets[3] != nullptr)
    PutBit(object, ZQProperty::kDispInArrowRptFlag, *m->catsets[3], bit);
  if (m->udpcat_names != nullptr) {
    // The new name is read into a local first, so the old one is freed only once there is
    // something to put in its place.
    char* name = nullptr;
    if (RestoreLPSTR(object, ZQProperty::kName, name) == KWTTrue) {
      DeallocateArdelMemory(m->udpcat_names[s]);
      m->udpcat_names[s] = name;
    }
  }
}

sUdf* xvModelRestoreVisitor::RestoreUDPDefinitionCommon(MBUDPDefinition* object) {
  sUdf* r = m_pxRestore->GetXVUserDefinedProperty(Index(object));
  // A definition without a data type, or a second one of the same sequence
  // number, is refused before anything is copied into the record: a record
  // without a type is a free slot, whose texts the model does not free, and
  // a second definition would replace the first.
  BYTE type = XVUdpDataType::kNone;
  // The record has to be an untouched slot, and the type is read into a local so that a refused
  // definition leaves it that way. The upper bound takes kCharacterList for the highest type code;
  // a type added above it would be refused here until the bound is moved.
  if (r->type != XVUdpDataType::kNone || r->name != nullptr || r->descr != nullptr ||
      r->qnid != nullptr || r->list != nullptr ||
      RestoreByte(object, ZQProperty::kValueType, type) != KWTTrue ||
      type == XVUdpDataType::kNone || type > XVUdpDataType::kCharacterList)
    Fail("R21: sUdf", 2, object);
  r->type = type;
  RestoreLPSTR(object, ZQProperty::kName, r->name);
  RestoreLPSTR(object, ZQProperty::kUDPDescription, r->descr);
  // fmt means something different by type: a date style for dates and their lists, a precision for
  // reals and their lists. Other types leave it alone in this step.
  switch (r->type) {
    case XVUdpDataType::kDate:
    case XVUdpDataType::kDateList:
      RestoreByte(object, ZQProperty::kDateStyleFlag, r->fmt);
      break;
    case XVUdpDataType::kReal:
    case XVUdpDataType::kRealList:
      RestoreByte(object, ZQProperty::kPrecision, r->fmt);
      break;
    default:
      break;
  }
  // Runs second because the read above writes the whole of fmt. Multiple selection shares the byte
  // as bit 7: a list of reals with precision 2 and multiple selection ends with 2 + 128 = 130.
  switch (r->type) {
    case XVUdpDataType::kTextList:
    case XVUdpDataType::kIntegerList:
    case XVUdpDataType::kDateList:
    case XVUdpDataType::kRealList:
    case XVUdpDataType::kCharacterList:
      PutBit(object, ZQProperty::kUDPMultiSelectFlag, r->fmt, kMultipleSelectionBit);
      break;
    default:
      break;
  }
  // The bit is the category's sequence number, the same number that picks the category's slot and
  // its bits in Visit(MBUDPCategory). This is what ties a definition to its categories in the
  // record.
  if (r->catbits != nullptr) {
    GVVRefIter categories(object, ZQProperty::kCategories, nullptr, nullptr, KWTFalse);
    while (++categories) {
      auto* category = dynamic_cast<MBBaseObject*>(categories.GetValue());
      LONG s = -1;
      if (category == nullptr || RestoreLong(category, ZQProperty::kSequenceNumber, s) != KWTTrue)
        continue;
      // Bits past the set's length are not set.
      if (s >= 0) SetBit(*r->catbits, static_cast<int>(s));
    }
  }
  return r;
}

xvBaseUDPValueListRestore* xvModelRestoreVisitor::MakeValueListRestorer(MBUDPDefinition* object,
                                                                        const sUdf& record) {
  // Null means that the type holds single values and needs no list. Otherwise the caller owns the
  // object returned. The default case is not reached after RestoreUDPDefinitionCommon, which has
  // refused unknown types already, but a new type must be added here as well as there.
  switch (record.type) {
    case XVUdpDataType::kText:
    case XVUdpDataType::kParagraph:
    case XVUdpDataType::kInteger:
    case XVUdpDataType::kCommand:
    case XVUdpDataType::kCharacter:
    case XVUdpDataType::kDate:
    case XVUdpDataType::kReal:
      return nullptr;
    case XVUdpDataType::kTextList:
    case XVUdpDataType::kCommandList:
      return new xvStringUDPValueListRestore(object);
    case XVUdpDataType::kIntegerList:
      return new xvLongUDPValueListRestore(object);
    case XVUdpDataType::kDateList:
      return new xvSDateUDPValueListRestore(object);
    case XVUdpDataType::kRealList:
      return new xvDoubleUDPValueListRestore(object);
    case XVUdpDataType::kCharacterList:
      return new xvCharUDPValueListRestore(object);
    default:
      Fail("R21: sUdf", 2, object);
  }
}

void xvModelRestoreVisitor::Visit(MBUDPDefinition* object) {
  sUdf* r = RestoreUDPDefinitionCommon(object);
  RestoreQN(object, r->qnid);
  // Held by a unique_ptr so that the restorer is released on the early returns below and when a
  // read throws.
  std::unique_ptr<xvBaseUDPValueListRestore> restorer(MakeValueListRestorer(object, *r));
  if (restorer == nullptr || r->list != nullptr) return;
  const long n = restorer->GetValueCount();
  auto* list = static_cast<sUdfList*>(AllocateMemory(sizeof(sUdfList)));
  if (list == nullptr) return;
  // A list type without values still gets an sUdfList, with no arrays and a count of 0, so such a
  // record differs from one of a single-value type, whose list stays null.
  if (n > 0) {
    list->ids = static_cast<PtUCObjectId**>(
        AllocateMemory(static_cast<std::size_t>(n) * sizeof(PtUCObjectId*)));
    list->vals = AllocateMemory(static_cast<std::size_t>(n) *
                                static_cast<std::size_t>(restorer->GetElementSize()));
    // The two arrays come as a pair. If one is missing the other is freed too, so that a single
    // test of ids stands for both from here on.
    if (list->ids == nullptr || list->vals == nullptr) {
      DeallocateArdelMemory(list->ids);
      DeallocateArdelMemory(list->vals);
      list->ids = nullptr;
      list->vals = nullptr;
    }
  }
  // Both counters follow the arrays: n when they exist, 0 when there were no values or no memory.
  // The range check on sequence numbers uses this count, so it cannot let an index past the
  // arrays.
  list->n = list->nstr = list->ids != nullptr ? static_cast<int>(n) : 0;
  GVOwneeFilterOnType filter(kUDPValueType);
  GVOwneeListIter values(object, &filter, nullptr);
  while (list->ids != nullptr && ++values) {
    auto* value = dynamic_cast<MBBaseObject*>(values.GetValue());
    LONG s = -1;
    // A value without an id of its own is skipped, as is one numbered outside the list. With four
    // values the numbers 0 to 3 have a slot.
    if (value == nullptr || !HasProperty(value, ZQProperty::kQuillonId) ||
        RestoreLong(value, ZQProperty::kSequenceUDPValue, s) != KWTTrue || s < 0 || s >= list->n)
      continue;
    // A later value of the same number replaces the earlier one, its id too.
    delete list->ids[s];
    list->ids[s] = nullptr;
    RestoreQN(value, list->ids[s]);
  }
  // The list has to hang on the record before the next call, because RestoreValues is handed the
  // record and reaches the vals array through it.
  r->list = list;
  restorer->RestoreValues(*r);
}

// --- the role dictionary -------------------------------------------------------

void xvModelRestoreVisitor::Visit(MBBitmap* object) {
  sModel* m = m_pxRestore->GetXVModel();
  CRDBitmapImage image;
  char* text = nullptr;
  if (RestoreLPSTR(object, ZQProperty::kName, text) == KWTTrue) image.SetBitmapName(TakeText(text));
  PtUCObjectId* id = nullptr;
  RestoreQN(object, id);
  // Stands in when the object has no readable id, so that SetQuillonId is given a valid pointer in
  // either case. The same pattern is used for role types, roles, resources and associations.
  PtUCObjectId empty;
  image.SetQuillonId(id != nullptr ? id : &empty);
  delete id;
  text = nullptr;
  if (RestoreLPSTR(object, ZQProperty::kBitmapData, text) == KWTTrue) {
    // The text is moved into a string before the conversion, so the heap copy is already freed
    // whatever the conversion does.
    const std::string data = TakeText(text);
    image.SethDib(CRDBitmapImage::ConvertStringtoDIB(data.c_str()));
  }
  image.ResetInUse();
  image.SetInUse();
  // The position is the bitmap's framework index. RestoreRoleEntry stores that same index as the
  // bitmap id of a role or role type, so inserting at any other place would break the link.
  InsertBitmapDataAt(m, &image, object->GetIndex());
}

template <class Entry>
void xvModelRestoreVisitor::RestoreRoleEntry(MBBaseObject* object, Entry& entry) const {
  PtUCObjectId* id = nullptr;
  RestoreQN(object, id);
  PtUCObjectId empty;
  entry.SetQuillonId(id != nullptr ? id : &empty);
  delete id;
  char* name = nullptr;
  char* description = nullptr;
  RestoreLPSTR(object, ZQProperty::kName, name);
  RestoreLPSTR(object, ZQProperty::kDescriptionString, description);
  entry.SetName(TakeText(name));
  entry.SetDescription(TakeText(description));
  // Importance and shape are set only if the property exists; otherwise the entry keeps what its
  // constructor gave it.
  GVSPropertyAccessorT<long> value;
  if (object->GetProperty(ZQProperty::kImportance, value) == KWTTrue)
    entry.SetImportance(static_cast<RoleImportance::Importance>(value.GetValue()));
  if (object->GetProperty(ZQProperty::kShapeId, value) == KWTTrue)
    entry.SetShapeType(static_cast<RDShapeTypes::RDShapeType>(value.GetValue()));
  // Goes by the framework index and not by the stored bitmap, so the role may be visited before
  // the bitmap it refers to.
  if (auto* bitmap = dynamic_cast<MBBaseObject*>(Target(object, ZQProperty::kBitmapRef)))
    entry.SetBitmapId(bitmap->GetIndex());
}

void xvModelRestoreVisitor::Visit(MBRoleType* object) {
  CRDRoleType entry;
  RestoreRoleEntry(object, entry);
  // Entries go in by framework index because associations refer to role types, roles and resources
  // by that number. A gap in the visiting order therefore does not shift later entries.
  InsertRoleTypeDataAt(m_pxRestore->GetXVModel(), &entry, object->GetIndex());
}

void xvModelRestoreVisitor::Visit(MBRole* object) {
  CRDRole entry;
  RestoreRoleEntry(object, entry);
  InsertRoleDataAt(m_pxRestore->GetXVModel(), &entry, object->GetIndex());
}

void xvModelRestoreVisitor::Visit(MBResource* object) {
  CRDResource entry;
  PtUCObjectId* id = nullptr;
  RestoreQN(object, id);
  PtUCObjectId empty;
  entry.SetQuillonId(id != nullptr ? id : &empty);
  delete id;
  char* text = nullptr;
  RestoreLPSTR(object, ZQProperty::kName, text);
  entry.SetName(TakeText(text));
  text = nullptr;
  RestoreLPSTR(object, ZQProperty::kDescriptionString, text);
  entry.SetDescription(TakeText(text));
  InsertResourceDataAt(m_pxRestore->GetXVModel(), &entry, object->GetIndex());
}

void xvModelRestoreVisitor::Visit(MBRRGAssociation* object) {
  // All three references are optional and start as -1. An association with role 3 and resource 5
  // but no role type ends with the role type still at -1.
  CRDAssociation entry(-1, -1, -1);
  PtUCObjectId* id = nullptr;
  RestoreQN(object, id);
  PtUCObjectId empty;
  entry.SetQuillonId(id != nullptr ? id : &empty);
  delete id;
  int index = -1;
  if (RestoreReferenceIndex(object, ZQProperty::kRoleTypeRef, index) == KWTTrue)
    entry.SetRoleGroupID(index);
  // Cleared before each read, so that a reference cannot carry over the index found for the one
  // before it.
  index = -1;
  if (RestoreReferenceIndex(object, ZQProperty::kRoleRef, index) == KWTTrue) entry.SetRoleID(index);
  index = -1;
  if (RestoreReferenceIndex(object, ZQProperty::kResourceRef, index) == KWTTrue)
    entry.SetResourceID(index);
  // The extra list of an activity holds these positions, so an association must sit at its
  // framework index for the activities to find it.
  InsertRRGAssocAt(m_pxRestore->GetXVModel(), &entry, object->GetIndex());
}

// --- diagrams and node trees -----------------------------------------------------

namespace {

// The order matters: entry i supplies the id that goes into qnids[i] of the page.
constexpr std::int16_t kBorderRefs[] = {877, 962, 920, 806};  // left, top, right, bottom

constexpr std::int16_t kArrowLinkType = 991;
constexpr std::int16_t kNameScopeType = 992;
constexpr std::int16_t kBoxObjectType = 995;
constexpr std::int16_t kActivityType = 1005;
constexpr std::int16_t kNodeType = 1008;
constexpr std::int16_t kTextBlockType = 1011;
constexpr std::int16_t kOrgRowType = 1211;
constexpr std::int16_t kOrgBoxType = 1212;
// Methodology codes as they appear in the meth field of a diagram record. RestoreDiagramCommon
// reads that field, so comparisons with these constants are valid only after it has run.
constexpr BYTE kOrgChart = 4;
constexpr BYTE kSwimLane = 3;

// Collects the objects into a vector before anything is done with them. Callers get a count for
// sizing arrays, can go over the list more than once, and hold no open iterator while visitors or
// nested calls run.
std::vector<GVObject*> Owned(GVObject* owner, std::int16_t type) {
  std::vector<GVObject*> out;
  GVOwneeFilterOnType filter(type);
  GVOwneeListIter it(owner, &filter, nullptr);
  while (++it) out.push_back(it.GetValue());
  return out;
}

std::vector<GVObject*> Owned(GVObject* owner) {
  std::vector<GVObject*> out;
  GVOwneeListIter it(owner, nullptr, nullptr);
  while (++it) out.push_back(it.GetValue());
  return out;
}

// The node a connection property designates (exact type), else null.
GVObject* NodeAt(GVObject* link, std::int16_t code) {
  GVObject* target = Target(link, code);
  return target != nullptr && target->GetType() == kNodeType ? target : nullptr;
}

}  // namespace

sPage* xvModelRestoreVisitor::GetPage(sDiagr& diagram) const {
  // Reuses a page that is already there, so calling it twice does not lose the first one. It can
  // return null when memory runs out, which RestoreDiagramCommon turns into an exception.
  if (diagram.page == nullptr) diagram.page = static_cast<sPage*>(AllocateMemory(sizeof(sPage)));
  return diagram.page;
}

sDiagr* xvModelRestoreVisitor::RestoreDiagramCommon(MBAbstractDiagram* object) {
  // The part shared by diagrams and node trees. It must run before the rest of either visit,
  // because it creates the page and reads the methodology code that both of them branch on.
  sDiagr* d = m_pxRestore->GetXVDiagram(Index(object));
  sPage* p = GetPage(*d);
  if (p == nullptr) Fail("R7: sDiagr", 4, object);
  // A page whose lanes come from no UDP or role type has none (-1); a
  // swim-lane page's comes with its reference.
  p->lane_udf = -1;
  RestoreQN(object, p->qnid);
  RestoreInt(object, ZQProperty::kVersion, p->version);
  RestoreByte(object, ZQProperty::kMethodologyCode, d->meth);
  RestoreByte(object, ZQProperty::kShowIDEF0KitFlag, p->idefkit);
  RestoreByte(object, ZQProperty::kShowIDEF0TitleFlag, p->ideftitle);
  RestoreDate(object, ZQProperty::kCreatedDate, d->created);
  RestoreDate(object, ZQProperty::kUserLastRevisionDate, d->userrevised);
  RestoreDate(object, ZQProperty::kSystemLastRevisionDate, d->revised);
  RestoreInt(object, ZQProperty::kDecompositionNumber, p->seq);
  RestoreInt(object, ZQProperty::kArcRadius, p->pgstate);
  RestoreInt(object, ZQProperty::kZoomScale, p->zoom);
  RestoreLPSTR(object, ZQProperty::kCNumber, d->cnumber);
  RestoreLPSTR(object, ZQProperty::kPageNumberString, d->pageno);
  RestoreLPSTR(object, ZQProperty::kUsedAtString, d->usedat);
  RestoreStatus(object, d->status);
  RestoreLPSTR(object, ZQProperty::kName, d->title);
  RestoreLPSTR(object, ZQProperty::kDiagramNumber, d->dgrno);
  RestoreLPSTR(object, ZQProperty::kTextString, d->text);
  RestoreByte(object, ZQProperty::kDrawStyle, p->pgflags);
  // The six header and footer types have consecutive property codes, so the code is the first one
  // plus the position. Renumbering one of them would break this loop.
  for (int i = 0; i < 6; ++i)
    RestoreByte(object, static_cast<std::int16_t>(ZQProperty::kHdrFtrType0 + i), p->hdrfoot[i]);
  RestoreDouble(object, ZQProperty::kTxtHgtToBmpHgt, p->rval);
  RestoreByte(object, ZQProperty::kBitmapJustification, p->pgshow);
  RestoreReferenceIndex(object, ZQProperty::kDefaultActivityFontRef, p->box_fnt);
  RestoreReferenceIndex(object, ZQProperty::kDefaultArrowFontRef, p->lab_fnt);
  RestoreReferenceIndex(object, ZQProperty::kTitleFontRef, p->dgrn_fnt);
  RestoreReferenceIndex(object, ZQProperty::kTextFontRef, p->dgrt_fnt);
  RestoreReferenceIndex(object, ZQProperty::kTextBlockFontRef, p->note_fnt);
  RestoreReferenceIndex(object, ZQProperty::kBorderSystemDefaultFontRef, p->bds_fnt);
  RestoreReferenceIndex(object, ZQProperty::kBorderUserFontRef, p->bdu_fnt);
  // An organisation chart represents no activity and hangs under no diagram, so both indexes are
  // -1. Visit(MBNodeTree) respects this and reads no parent diagram for such a chart.
  if (d->meth == kOrgChart) {
    d->actid = -1;
    d->parent = -1;
  } else {
    RestoreReferenceIndex(object, ZQProperty::kRepresentedActivityRef, d->actid);
  }
  RestorePointCoords(object, ZQProperty::kDimension, p->skwdt, p->skhgt);
  RestorePointCoords(object, ZQProperty::kOriginOffset, p->skoffx, p->skoffy);
  RestorePointCoords(object, ZQProperty::kDisplayOffset, p->dispoff[0], p->dispoff[1]);
  RestorePointCoords(object, ZQProperty::kActiveAreaDimension, p->aawdt, p->aahgt);
  // The page's 5-unit grid, which no property carries, from its active
  // area as a new page makes it: without it a saved page reads back with
  // its segments outside the grid.
  p->xcells = (std::max(p->aawdt, 0) + 9) / 5;
  // Both counts round the size up to whole cells of 5 and add one: 100 gives 109 / 5 = 21, 101
  // gives 110 / 5 = 22, and 0 gives 1. Negative sizes count as 0. The active area must have been
  // read by then.
  p->ycells = (std::max(p->aahgt, 0) + 9) / 5;
  // Read into a local because the value is merged into inuse and must not replace it. The in-use
  // bit is set whether or not the diagram is the current one.
  BYTE current = 0;
  RestoreByte(object, ZQProperty::kCurrentDiagram, current);
  d->inuse = static_cast<BYTE>(d->inuse | 1 | current);
  return d;
}

void xvModelRestoreVisitor::ResolveParentNet(MBArrowNameScope* scope, GVObject* parent) {
  // Marking the scope before following its links is what ends the recursion. Where links form a
  // ring, the walk comes back to a scope already marked, and ResolveParentNetThroughNode does not
  // enter it again.
  scope->SetParentNet(parent);
  // Both ends of each link are followed, so the parent spreads in either direction. If scopes A, B
  // and C are joined in a chain by nodes and A is taken first, all three get A as their parent
  // net.
  for (GVObject* link : Owned(scope, kArrowLinkType)) {
    if (GVObject* node = NodeAt(link, ZQProperty::kSourceConnectionRef))
      ResolveParentNetThroughNode(node, scope, parent);
    if (GVObject* node = NodeAt(link, ZQProperty::kSinkConnectionRef))
      ResolveParentNetThroughNode(node, scope, parent);
  }
}

void xvModelRestoreVisitor::ResolveParentNetThroughNode(GVObject* node, MBArrowNameScope* scope,
                                                        GVObject* parent) {
  // The subscribers are copied and the iterator is closed before any recursion, so no iterator
  // over the node's subscribers stays open while nested calls walk the same or other nodes.
  std::vector<GVObject*> subscribers;
  {
    GVSubscriberListIter it(node, nullptr, nullptr);
    while (++it)
      if (auto* object = dynamic_cast<GVObject*>(it.GetValue())) subscribers.push_back(object);
  }
  for (GVObject* object : subscribers) {
    // Links of the scope being handled are passed over, as the loop in ResolveParentNet goes
    // through those itself.
    if (object->GetOwner() == scope) continue;
    // A subscriber may refer to the node by some other property. Only one that has the node as its
    // source or sink joins the two scopes.
    if (Target(object, ZQProperty::kSourceConnectionRef) != node &&
        Target(object, ZQProperty::kSinkConnectionRef) != node)
      continue;
    auto* owner = dynamic_cast<MBArrowNameScope*>(object->GetOwner());
    if (owner != nullptr && owner->IsParentNetSet() != KWTTrue) ResolveParentNet(owner, parent);
  }
}

void xvModelRestoreVisitor::RestoreTextBlocks(MBAbstractDiagram* object, sDiagr& diagram,
                                              sPage& page) {
  const std::vector<GVObject*> blocks = Owned(object, kTextBlockType);
  // The number of blocks fixes the used count and the slots together, and the array is allocated
  // before any block is visited.
  page.notesused = page.noteslots = static_cast<int>(blocks.size());
  page.notes = static_cast<sTxt*>(AllocateBuffer(page.noteslots, sizeof(sTxt)));
  // Only a node tree has its blocks visited here. The blocks of a diagram are reached by the pass
  // over its contents at the end of Visit(MBDiagram) and would otherwise be handled twice.
  if (object->GetType() != MBNodeTree::kType) return;
  xvDiagramRestoreVisitor visitor(&diagram);
  for (GVObject* block : blocks) block->AcceptVisitor(&visitor);
}

void xvModelRestoreVisitor::Visit(MBDiagram* object) {
  sModel* m = m_pxRestore->GetXVModel();
  sDiagr* d = RestoreDiagramCommon(object);
  sPage* p = d->page;
  // The diagram record keeps a pointer back to the model record it belongs to.
  d->model = m;
  for (int i = 0; i < 4; ++i)
    if (auto* border = dynamic_cast<MBBaseObject*>(Target(object, kBorderRefs[i])))
      RestoreQN(border, p->qnids[i]);
  RestoreInt(object, ZQProperty::kFEOFlag, d->sub);
  RestoreLPSTR(object, ZQProperty::kScenerio, p->scenario);
  RestoreByte(object, ZQProperty::kSwimLaneRoleType, p->lanes_by_udf);
  // The reference behind lane_udf depends on lanes_by_udf: 1 takes the UDP and 2 the role type.
  // With another value, or another methodology, lane_udf stays at the -1 set in
  // RestoreDiagramCommon.
  if (d->meth == kSwimLane) {
    if (p->lanes_by_udf == 1)
      RestoreReferenceIndex(object, ZQProperty::kSwimLaneUDPRef, p->lane_udf);
    if (p->lanes_by_udf == 2)
      RestoreReferenceIndex(object, ZQProperty::kSwimLaneRoleRef, p->lane_udf);
  }
  // A diagram that is its own parent is the context diagram, and in that case parent holds the
  // diagram's own index. A walk up the parents has to stop there and not wait for -1.
  RestoreReferenceIndex(object, ZQProperty::kParentDiagramRef, d->parent);
  d->kind =
      Target(object, ZQProperty::kParentDiagramRef) == object ? kDiagContext : kDiagDecomposition;
  p->ntree = nullptr;
  // Nets.
  const std::vector<GVObject*> scopes = Owned(object, kNameScopeType);
  // Scopes already reached from an earlier one are skipped, so the first scope of a joined group,
  // in owner order, becomes the parent net of the whole group. A scope with no connection gets
  // itself.
  for (GVObject* owned : scopes)
    if (auto* scope = dynamic_cast<MBArrowNameScope*>(owned))
      if (scope->IsParentNetSet() != KWTTrue) ResolveParentNet(scope, scope);
  // Counting and buffers.
  xvSegmentCounter segments;
  // A counting pass over the same objects that the contents pass visits later. The link and
  // segment arrays get their size from it, so both passes have to cover the same ownees of the
  // same scopes.
  for (GVObject* scope : scopes)
    for (GVObject* owned : Owned(scope)) owned->AcceptVisitor(&segments);
  p->nlinks = p->linkslots = static_cast<int>(segments.GetLinkCount());
  p->links = static_cast<sNlink*>(AllocateBuffer(p->linkslots, sizeof(sNlink)));
  p->nhsegs = p->hsegslots = static_cast<int>(segments.GetHorizontalCount());
  p->hsegs = static_cast<sHseg*>(AllocateBuffer(p->hsegslots, sizeof(sHseg)));
  p->nvsegs = p->vsegslots = static_cast<int>(segments.GetVerticalCount());
  p->vsegs = static_cast<sVseg*>(AllocateBuffer(p->vsegslots, sizeof(sVseg)));
  RestoreTextBlocks(object, *d, *p);
  // There is one net record for each scope, including scopes that share a parent net.
  p->nnets = p->netslots = static_cast<int>(scopes.size());
  p->nets = static_cast<sNet*>(AllocateBuffer(p->netslots, sizeof(sNet)));
  // Boxes: those of IDEF activities from the front, the others from the back.
  const std::vector<GVObject*> boxes = Owned(object, kBoxObjectType);
  const long m_boxes = static_cast<long>(boxes.size());
  // For an IDEF activity, a data store and another IDEF activity, in that order, the indexes are
  // 0, 2 and 1. ndabs becomes 2 and dabslots 3: the IDEF boxes fill the first ndabs slots, and the
  // others sit behind them.
  long front = 0;
  long back = m_boxes - 1;
  GVObject* lastActivity = nullptr;
  for (GVObject* owned : boxes) {
    auto* box = dynamic_cast<MBBox*>(owned);
    // A box without an activity reference stops the restore. The exception carries the activity of
    // the box before it, or null if the first box is the one at fault.
    if (box == nullptr || !HasProperty(box, ZQProperty::kActivityRef))
      Fail("R19: sDab", 4, lastActivity);
    GVObject* activity = Target(box, ZQProperty::kActivityRef);
    if (activity != nullptr && activity->IsType(kActivityType, GVItem::inherit) == KWTTrue)
      box->SetIndex(front++);
    else
      box->SetIndex(back--);
    lastActivity = activity;
  }
  p->dabslots = static_cast<int>(m_boxes);
  // Counts the IDEF boxes alone. Code that needs the data stores, externals and junction boxes too
  // has to go on to dabslots.
  p->ndabs = static_cast<int>(front);
  p->dabs = static_cast<sDab*>(AllocateBuffer(p->dabslots, sizeof(sDab)));
  // The slot of a diagram without boxes shows no activity.
  for (int i = static_cast<int>(m_boxes); p->dabs != nullptr && i < p->dabslots; ++i)
    p->dabs[i].actid = -1;
  // The contents, each net's objects right after the net.
  xvDiagramRestoreVisitor visitor(d);
  // Runs last because it fills the arrays allocated above and needs the box indexes and parent
  // nets to be settled.
  for (GVObject* owned : Owned(object)) {
    owned->AcceptVisitor(&visitor);
    if (owned->IsType(kNameScopeType, GVItem::inherit) == KWTTrue)
      for (GVObject* inner : Owned(owned)) inner->AcceptVisitor(&visitor);
  }
}

void xvModelRestoreVisitor::Visit(MBNodeTree* object) {
  sDiagr* d = RestoreDiagramCommon(object);
  sPage* p = d->page;
  auto* t = static_cast<sNtree*>(AllocateMemory(sizeof(sNtree)));
  if (t == nullptr) Fail("R7: sDiagr", 4, object);
  // The pointer is replaced only once the new block exists, so a failed allocation leaves the page
  // with what it had.
  if (p->ntree != nullptr) DeallocateArdelMemory(p->ntree);
  p->ntree = t;
  RestoreByte(object, ZQProperty::kDrawBorderFlag, t->drawborder);
  RestoreByte(object, ZQProperty::kBoxWidthPrefFlag, t->boxwdtpref);
  RestoreByte(object, ZQProperty::kBulletLastFlag, t->bulletlast);
  RestoreByte(object, ZQProperty::kOrthogonalFlag, t->orthogonal);
  RestoreInt(object, ZQProperty::kDefaultBoxWidth, t->defboxwdt);
  RestoreInt(object, ZQProperty::kBitmapHeight, t->bmphgt);
  RestoreByte(object, ZQProperty::kDrawBoxFlag, t->drawbox);
  LONG display = 0;
  LONG numberInBox = 0;
  RestoreLong(object, ZQProperty::kBoxDisplayFlags, display);
  RestoreLong(object, ZQProperty::kNumberInBoxFlag, numberInBox);
  // Bit 0 of the display flags is dropped and replaced by the number in box flag: 15 with the flag
  // off gives 14, and 6 with the flag on gives 7. Both values default to 0 when their property is
  // missing.
  t->dispflags = static_cast<BYTE>((display & 0xFE) | (numberInBox != 0 ? 1 : 0));
  RestoreInt(object, ZQProperty::kNumLevels, t->numlevels);
  RestoreByte(object, ZQProperty::kSwimLaneRoleType, p->lanes_by_udf);
  // The sheet holds three pairs: origin offset, size and active area. They come from the same
  // properties that RestoreDiagramCommon has already put into the page's own fields.
  RestorePointCoords(object, ZQProperty::kOriginOffset, t->sheet[0], t->sheet[1]);
  RestorePointCoords(object, ZQProperty::kDimension, t->sheet[2], t->sheet[3]);
  RestorePointCoords(object, ZQProperty::kActiveAreaDimension, t->sheet[4], t->sheet[5]);
  if (d->meth != kOrgChart) RestoreReferenceIndex(object, ZQProperty::kParentDiagramRef, d->parent);
  d->kind = kDiagNodeTree;
  RestoreTextBlocks(object, *d, *p);
  // Rows and boxes are restored for organisation charts alone; any other node tree is complete at
  // this point.
  if (d->meth != kOrgChart) return;
  xvDiagramRestoreVisitor visitor(d);
  const std::vector<GVObject*> rows = Owned(object, kOrgRowType);
  // The row and box arrays are each sized from the collected list and allocated before the visitor
  // fills them. Rows are finished before the boxes are begun.
  t->nrows = t->rowslots = static_cast<int>(rows.size());
  t->rows = static_cast<sNrow*>(AllocateBuffer(t->rowslots, sizeof(sNrow)));
  for (GVObject* row : rows) row->AcceptVisitor(&visitor);
  const std::vector<GVObject*> boxes = Owned(object, kOrgBoxType);
  t->nboxes = t->boxslots = static_cast<int>(boxes.size());
  t->boxes = static_cast<sNbox*>(AllocateBuffer(t->boxslots, sizeof(sNbox)));
  for (GVObject* box : boxes) box->AcceptVisitor(&visitor);
}
