// The behaviour of the abstract activity, external and diagram levels: their
// creation semantics over process model records, the removal of an
// activity's boxes, and the left-to-right numbering of a diagram's boxes.
#include <algorithm>

#include "framework/coremeta/gv_object_filters.h"
#include "framework/procmeta/mb_abstract_classes.h"
#include "framework/procmeta/mb_contexts.h"
#include "framework/procmeta/mb_semantics.h"
#include "framework/proptypes/graphic_values.h"
#include "procdata/core/diagram.h"
#include "procdata/core/model.h"
#include "procdata/objectapi/zq_property_ids.h"

namespace {

// The same two type numbers serve the removal of an activity's boxes and the numbering of a
// diagram's boxes, so a change here affects both.
constexpr std::int16_t kModelType = 1007;
constexpr std::int16_t kBoxType = 995;

// Null comes back when there is no context, when the factory context carries another kind of
// record, or when it holds no record. The PostCreateSemantics methods take null to mean that there
// is nothing to copy.
const sActiv* ActivityRecord(GVObjectSemContext* context) {
  if (context == nullptr) return nullptr;
  auto* typed = dynamic_cast<MBFactoryContextT<sActiv>*>(context->GetFactoryContext());
  return typed != nullptr ? typed->GetRecord() : nullptr;
}

// A null box, or one whose coordinates cannot be read, yields a rectangle of zeros, so Compare
// needs no separate case for it and sorts it as if it lay at left 0, top 0.
RECT BoxRect(GVObject* box) {
  GVSPropertyRawAccessorT<RECT> raw;
  if (box != nullptr && box->GetProperty(ZQProperty::kBoxCoordinates, raw) == KWTTrue)
    return raw.GetValue();
  return RECT{};
}

}  // namespace

// Year 1998, month 7, day 4 gives 19980000 + 700 + 4 = 19980704, so for years from 0 upwards a
// later date is also the larger number. The year is read as a signed 16-bit value: the bit pattern
// 0xFFFF counts as -1.
long pm::pmeta::DateNumber(const uDate& date) {
  return static_cast<long>(static_cast<std::int16_t>(date.year)) * 10000 + date.month * 100 +
         date.day;
}

// Either pointer may be null, so callers such as MBAbstractActivity::PostCreateSemantics can hand
// over a record's notes without checking them first.
void pm::pmeta::PostCreateSetNotes(MBBaseObject* object, const sNotes* notes) {
  if (object == nullptr || notes == nullptr) return;
  object->PostCreateSetString(894, notes->note);
  object->PostCreateSetString(900, notes->objects);
  object->PostCreateSetString(865, notes->facts);
  object->PostCreateSetString(840, notes->descr);
  object->PostCreateSetString(819, notes->constraints);
}

// --- activity -------------------------------------------------------------------

void MBAbstractActivity::PostCreateSemantics(const sActiv* record) {
  // Without a record the properties keep whatever state they had; nothing is cleared.
  if (record == nullptr) return;
  PostCreateSetInteger(1256, record->boxtype);
  PostCreateSetString(147, record->name);
  PostCreateSetString(838, record->defn);
  PostCreateSetString(796, record->author);
  PostCreateSetString(943, record->source);
  PostCreateSetString(947, record->status);
  pm::pmeta::PostCreateSetNotes(this, record->notes);
}

// After creation the record's values are copied into the activity; before destruction its boxes
// are expunged. An object that is not an activity is passed over with 0 after creation but gives 1
// before destruction. Other modes do nothing.
GVObjectSem::result MBAbstractActivityOS::Fire(mode mode, GVObject* object,
                                               GVObjectSemContext* context) {
  auto* activity = dynamic_cast<MBAbstractActivity*>(object);
  if (mode == kPostCreation) {
    if (activity != nullptr) activity->PostCreateSemantics(ActivityRecord(context));
    return 0;
  }
  if (mode != kPreDestruction) return 0;
  // Boxes are expunged only if an owning model is found and is not itself flagged as removed; an
  // activity without a model keeps its subscribers.
  GVObject* model = object != nullptr ? object->GetOwner(kModelType, GVItem::inherit) : nullptr;
  if (activity == nullptr) return 1;
  // A model being expunged removes its boxes itself.
  if (model != nullptr && model->GetFlag(GVObject::kRemoved) != KWTTrue)
    activity->ExpungeSubscribers(kBoxType);
  return 0;
}

// --- external -------------------------------------------------------------------

void MBAbstractExternal::PostCreateSemantics(const sActiv* record) {
  // This writes the number alone. It hides the MBAbstractActivity method of the same name and does
  // not call it, so the name and texts are not set from here.
  if (record != nullptr) PostCreateSetInteger(862, record->num);
}

GVObjectSem::result MBAbstractExternalOS::Fire(mode mode, GVObject* object,
                                               GVObjectSemContext* context) {
  // The mode is tested before the cast, so an object of the wrong type gives 1 only after creation
  // and is ignored in the other modes.
  if (mode != kPostCreation) return 0;
  auto* external = dynamic_cast<MBAbstractExternal*>(object);
  if (external == nullptr) return 1;
  external->PostCreateSemantics(ActivityRecord(context));
  return 0;
}

// --- diagram --------------------------------------------------------------------

void MBAbstractDiagram::RenumberOwnedBoxes() {
  // The filter and the sorter are handed to the iterator by address. Declared before it, they are
  // destroyed after it and stay valid for the whole loop.
  GVOwneeFilterOnType boxes(kBoxType);
  MBSortByBoxLocation byLocation;
  GVOwneeListIter it(this, &boxes, &byLocation);
  // Boxes with left edges 300, 20 and 150 get the numbers 2, 0 and 1, and the counter ends at 3,
  // which is then the diagram's count. With no boxes the loop body never runs and 0 is written.
  long number = 0;
  while (++it == KWTTrue)
    pm::pmeta::WriteInteger(it.GetValue(), ZQProperty::kPersistentBoxNumber, number++);
  pm::pmeta::WriteInteger(this, ZQProperty::kDecompositionNumber, number);
}

// The order of boxes that share both left and top is not fixed, because std::sort is not stable.
// Coordinates are read again at each comparison, so they must not change while the sort runs.
void MBSortByBoxLocation::Sort(GVObject** items, long n) {
  if (items == nullptr || n < 2) return;
  std::sort(items, items + n, [this](GVObject* a, GVObject* b) { return Compare(a, b) < 0; });
}

long MBSortByBoxLocation::Compare(GVObject* const& a, GVObject* const& b) {
  const RECT ra = BoxRect(a);
  const RECT rb = BoxRect(b);
  // Left decides first: a box at left 10, top 500 comes before one at left 20, top 5. Top counts
  // only when the left edges are equal. Comparing instead of subtracting avoids overflow with
  // extreme coordinates.
  if (ra.left != rb.left) return ra.left < rb.left ? -1 : 1;
  if (ra.top != rb.top) return ra.top < rb.top ? -1 : 1;
  return 0;
}

namespace {

using DiagramContext = MBTriplexFactoryCtxT<sPage, sDiagr, sNtree>;

using pm::pmeta::DateNumber;

// Takes references, so the caller must have ruled out null records. The page supplies the numbers
// for layout and display, the diagram record the dates and texts.
void FillDiagram(MBBaseObject* diagram, const sPage& page, const sDiagr& record,
                 const MBBaseFactoryContext& context) {
  // A page version of 7 is kept while the drawing-changed flag is clear. If the flag is set, or
  // the version is 0, the next revision number from the context is used instead.
  const bool takeNext = page.version == 0 || (record.inuse & kDiagDrawingChanged) != 0;
  diagram->PostCreateSetInteger(
      1061, takeNext ? static_cast<long>(context.GetNextQNRevisionNo()) : page.version);
  diagram->PostCreateSetInteger(827, DateNumber(record.created));
  diagram->PostCreateSetInteger(966, DateNumber(record.userrevised));
  diagram->PostCreateSetInteger(949, DateNumber(record.revised));
  // RenumberOwnedBoxes writes its box count to this same property, so a later renumbering replaces
  // the page's value.
  diagram->PostCreateSetInteger(833, page.seq);
  diagram->PostCreateSetInteger(789, page.pgstate);
  diagram->PostCreateSetInteger(936, page.idefkit);
  diagram->PostCreateSetInteger(938, page.ideftitle);
  diagram->PostCreateSetInteger(1251, page.lanes_by_udf);
  diagram->PostCreateSetInteger(1226, page.pgflags);
  // The six entries go to consecutive property numbers: hdrfoot[0] to 1305, hdrfoot[5] to 1310.
  // The numbers must stay adjacent for this loop to hold.
  for (int i = 0; i < 6; ++i)
    diagram->PostCreateSetInteger(static_cast<std::int16_t>(1305 + i), page.hdrfoot[i]);
  diagram->PostCreateSetDouble(1249, page.rval);
  diagram->PostCreateSetInteger(1227, page.pgshow);
  diagram->PostCreateSetInteger(1202, page.zoom);
  // The record keeps no separate "number present" field: the text's
  // presence decides.
  diagram->PostCreateSetString(842, record.dgrno);
  diagram->PostCreateSetString(812, record.cnumber);
  diagram->PostCreateSetString(907, record.pageno);
  diagram->PostCreateSetString(965, record.usedat);
  diagram->PostCreateSetString(947, record.status);
  diagram->PostCreateSetString(147, record.title);
  diagram->PostCreateSetString(956, record.text);
  diagram->PostCreateSetPointFromCoords(1204, page.dispoff[0], page.dispoff[1]);
  // The masked bits are stored as they are, not reduced to 0 or 1.
  diagram->PostCreateSetInteger(1315, record.inuse & kDiagCurrent);
}

}  // namespace

// Before destruction this only checks the object's type; nothing is removed. After creation, a
// missing context or an object of another type is passed over with 0.
GVObjectSem::result MBAbstractDiagramOS::Fire(mode mode, GVObject* object,
                                              GVObjectSemContext* context) {
  auto* diagram = dynamic_cast<MBAbstractDiagram*>(object);
  if (mode == kPreDestruction) return diagram == nullptr ? 1 : 0;
  if (mode != kPostCreation || diagram == nullptr || context == nullptr) return 0;
  auto* triplex = dynamic_cast<DiagramContext*>(context->GetFactoryContext());
  // A context of another kind means there are no page and diagram records to copy, which is
  // accepted.
  if (triplex == nullptr) return 0;
  const sPage* page = triplex->GetFirstRecord();
  const sDiagr* record = triplex->GetSecondRecord();
  // Once the context is of the right kind, both records are required, because FillDiagram
  // dereferences them; lacking either gives 1. The third record of the context is not looked at.
  if (page == nullptr || record == nullptr) return 1;
  FillDiagram(diagram, *page, *record, *triplex);
  return 0;
}
