// The model's property semantics and the sequence-number semantic.
#include "framework/coremeta/gv_property.h"
#include "framework/procmeta/mb_base_object.h"
#include "framework/procmeta/mb_model.h"
#include "framework/procmeta/mb_semantics.h"

namespace {

constexpr std::int16_t kNextBoxNumber = 885;
constexpr std::int16_t kUowIdNumber = 963;

// Raises next above the unit-of-work numbers of the boxes below object.
void RaiseAboveBoxNumbers(GVObject* object, MBUnitOfWorkPSObjectFilter& filter, long& next) {
  const KWTSList<GVObject*>& ownees = object->GetOwnees();
  for (std::size_t i = 0; i < ownees.entries(); ++i) {
    GVObject* ownee = ownees.at(i);
    if (ownee == nullptr) continue;
    long number = 0;
    if (filter.Test(ownee) == KWTTrue && pm::pmeta::ReadInteger(ownee, kUowIdNumber, number) &&
        number >= next)
      next = number + 1;
    RaiseAboveBoxNumbers(ownee, filter, next);
  }
}

}  // namespace

GVPropertySemantic::result MBSimpleSequencePS::Fire(mode mode, GVObject* object,
                                                    GVProperty* property,
                                                    GVPropertySemanticContext*) {
  auto* process = dynamic_cast<MBBaseObject*>(object);
  if (process == nullptr || property == nullptr) return 1;
  if (mode == kPostEdit) process->ResequenceSelfsTypeInOwner(property->GetType());
  return 0;
}

GVPropertySemantic::result MBModel_NamePS::Fire(mode mode, GVObject*, GVProperty*,
                                                GVPropertySemanticContext* context) {
  if (mode != kPreEdit) return 0;
  GVActiveAccessor* active = context != nullptr ? context->GetActiveAccessor() : nullptr;
  GVPropertyAccessor* accessor = active != nullptr ? active->GetAccessor() : nullptr;
  return dynamic_cast<GVSPropertyAccessorT<KWTString>*>(accessor) != nullptr ? 0 : 1;
}

GVPropertySemantic::result MBModelNextBoxNumberPS::Fire(mode mode, GVObject* object, GVProperty*,
                                                        GVPropertySemanticContext*) {
  if (dynamic_cast<MBModel*>(object) == nullptr) return 1;
  if (mode != kPostEdit) return 0;
  long next = 0;
  pm::pmeta::ReadInteger(object, kNextBoxNumber, next);
  MBUnitOfWorkPSObjectFilter filter;
  RaiseAboveBoxNumbers(object, filter, next);
  pm::pmeta::WriteInteger(object, kNextBoxNumber, next);
  return 0;
}

GVPropertySemantic::result MBNextAvailableIdPS::Fire(mode mode, GVObject* object,
                                                     GVProperty* property,
                                                     GVPropertySemanticContext*) {
  if (mode != kPostEdit) return 0;
  auto* process = dynamic_cast<MBBaseObject*>(object);
  if (process == nullptr || property == nullptr) return 1;
  process->ValidateNextAvailableNo(GetObjectType(), GetNumberProperty(), property->GetType());
  return 0;
}
