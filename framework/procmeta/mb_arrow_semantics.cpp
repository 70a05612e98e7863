// The creation and removal semantics of activity costs, arrows, arrow name
// scopes and associations over their process model records.
#include <vector>

#include "framework/coremeta/gv_ref.h"
#include "framework/procmeta/mb_activity_cost.h"
#include "framework/procmeta/mb_arrow.h"
#include "framework/procmeta/mb_arrow_name_scope.h"
#include "framework/procmeta/mb_association.h"
#include "framework/procmeta/mb_contexts.h"
#include "framework/procmeta/mb_semantics.h"
#include "framework/proptypes/graphic_values.h"
#include "procdata/core/diagram.h"
#include "procdata/core/model.h"
#include "procdata/objectapi/zq_property_ids.h"

namespace {

constexpr std::int16_t kModelType = 1007;

// The record of a one-record process context of type T; null otherwise.
template <class T>
const T* RecordOf(GVObjectSemContext* context) {
  // A missing context, or one made for another record type, gives null. The PostCreateSemantics
  // methods take that as nothing to copy, so an object can also be created without a record.
  if (context == nullptr) return nullptr;
  auto* typed = dynamic_cast<MBFactoryContextT<T>*>(context->GetFactoryContext());
  return typed != nullptr ? typed->GetRecord() : nullptr;
}

}  // namespace

// --- activity cost --------------------------------------------------------------

void MBActivityCost::PostCreateSemantics(const sAcost* record) {
  if (record == nullptr) return;
  // The cost is stored even when it is 0, but 906 is written only if ovflags is exactly 2; a value
  // of 3 leaves it unset.
  PostCreateSetDouble(822, record->cost);
  // Flag byte 2: the cost overrides the leaves' costs (906 XVOverrideLeavesFlag).
  if (record->ovflags == 2) PostCreateSetInteger(906, 1);
}

GVObjectSem::result MBActivityCostOS::Fire(mode mode, GVObject* object,
                                           GVObjectSemContext* context) {
  // The mode is tested before the object, so other modes succeed whatever the object is.
  if (mode != kPostCreation) return 0;
  auto* cost = dynamic_cast<MBActivityCost*>(object);
  if (cost == nullptr) return 1;
  cost->PostCreateSemantics(RecordOf<sAcost>(context));
  return 0;
}

// --- arrow ----------------------------------------------------------------------

void MBArrow::PostCreateSemantics(const sIcom* record) {
  if (record == nullptr) return;
  // PostCreateSetString skips null and empty text, so a blank field in the record leaves its
  // property unset instead of storing an empty string.
  PostCreateSetString(147, record->name);
  PostCreateSetString(838, record->defn);
  PostCreateSetString(796, record->author);
  PostCreateSetString(947, record->status);
  // Tests bit 5, mask 0x20. When it is clear nothing is written, not even a 0.
  PostCreateCondSetFlag(ZQProperty::kMergeChangeFlag, record->inuse, 5);
  pm::pmeta::PostCreateSetNotes(this, record->notes);
}

GVObjectSem::result MBArrowOS::Fire(mode mode, GVObject* object, GVObjectSemContext* context) {
  auto* arrow = dynamic_cast<MBArrow*>(object);
  // Tested ahead of the mode, so an object that is not an arrow gives 1 in every mode.
  if (arrow == nullptr) return 1;
  if (mode == kPostCreation) {
    arrow->PostCreateSemantics(RecordOf<sIcom>(context));
    return 0;
  }
  if (mode != kPreDestruction) return 0;
  // An arrow outside a model is not removed by an expunge that may be vetoed.
  if (arrow->GetOwner(kModelType, GVItem::inherit) == nullptr) return 1;
  // Name scopes go first. The second call collects its subscribers anew and passes over those
  // flagged as removed, so objects that went along with a scope are not expunged twice.
  arrow->ExpungeSubscribers(992);
  arrow->ExpungeSubscribers(1003);
  return 0;
}

// --- arrow name scope -----------------------------------------------------------

void MBArrowNameScope::PostCreateSemantics(const sNet* record) {
  if (record == nullptr) return;
  RECT label{};
  label.left = record->lab_rect[0];
  label.top = record->lab_rect[1];
  label.right = record->lab_rect[2];
  label.bottom = record->lab_rect[3];
  // The four values of lab_rect are taken in the order left, top, right, bottom.
  PostCreateSetRect(953, label);
  PostCreateSetPointFromCoords(875, record->zag_tx, record->zag_ty);
  PostCreateSetPointFromCoords(925, record->zag_ax, record->zag_ay);
  // Only the lowest bit counts, and unlike the conditional flags a 0 is written as well, so 853
  // gets a value whenever there is a record.
  PostCreateSetInteger(853, (record->netflags & 0x01) != 0 ? 1 : 0);
}

GVObjectSem::result MBArrowNameScopeOS::Fire(mode mode, GVObject* object,
                                             GVObjectSemContext* context) {
  if (mode == kPostCreation) {
    auto* scope = dynamic_cast<MBArrowNameScope*>(object);
    if (scope == nullptr) return 1;
    scope->PostCreateSemantics(RecordOf<sNet>(context));
    return 0;
  }
  // From here on object is the one being removed, and only its subscriber list is needed, so it is
  // not cast to a name scope.
  if (mode != kPreDestruction || object == nullptr) return 0;
  // The name scopes whose parent net goes: the first found becomes the
  // parent of the others (and refers to itself).
  // Collected first: repointing a scope changes the subscriber list.
  std::vector<GVObject*> scopes;
  for (GVSubscriberReference* reference : object->GetSubscriberList().items()) {
    // A reference with count 0 is dead and its subscriber may be gone, so it is skipped before the
    // subscriber is touched.
    if (reference == nullptr || reference->GetReferenceCount() == 0) continue;
    auto* scope = dynamic_cast<GVObject*>(reference->GetSubscriber());
    if (scope == nullptr || scope == object || scope->IsType(992, GVItem::exact) != KWTTrue)
      continue;
    GVSRefAccessor parent;
    // Being a subscriber is not enough, since a scope may refer to object through another
    // property; only those whose 909 names it are moved.
    if (scope->GetProperty(909, parent) == KWTTrue && parent.GetValue() == object)
      scopes.push_back(scope);
  }
  GVObject* first = nullptr;
  for (GVObject* scope : scopes) {
    // If A, B and C have the parent being removed, A is found first and all three end with 909 set
    // to A. With a single scope it simply becomes its own parent.
    if (first == nullptr) first = scope;
    GVSRefAccessor to;
    to.SetValue(first);
    scope->SetProperty(909, to, 1);
  }
  return 0;
}

// --- association ----------------------------------------------------------------

void MBAssociation::PostCreateSemantics(const sAssoc* record) {
  // Tests bit 1, mask 0x02: aflags of 0x02 sets the flag, 0x01 does not, and a clear bit leaves
  // the property unwritten.
  if (record != nullptr) PostCreateCondSetFlag(ZQProperty::kMergeChangeFlag, record->aflags, 1);
}

GVObjectSem::result MBAssociationOS::Fire(mode mode, GVObject* object,
                                          GVObjectSemContext* context) {
  if (mode != kPostCreation) return 0;
  auto* association = dynamic_cast<MBAssociation*>(object);
  // Returning 1 refuses an object of the wrong class, while a missing record still ends in 0.
  if (association == nullptr) return 1;
  association->PostCreateSemantics(RecordOf<sAssoc>(context));
  return 0;
}
