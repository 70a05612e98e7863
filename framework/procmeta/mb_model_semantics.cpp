// The model's property semantics and the sequence-number semantic.
#include "framework/coremeta/gv_property.h"
#include "framework/procmeta/mb_base_object.h"
#include "framework/procmeta/mb_model.h"
#include "framework/procmeta/mb_semantics.h"

// Returns 1 for an object that is not an MBBaseObject or for a null property, in every mode;
// resequencing itself happens only after the edit.
GVPropertySemantic::result MBSimpleSequencePS::Fire(mode mode, GVObject* object,
                                                    GVProperty* property,
                                                    GVPropertySemanticContext*) {
  auto* process = dynamic_cast<MBBaseObject*>(object);
  if (process == nullptr || property == nullptr) return 1;
  if (mode == kPostEdit) process->ResequenceSelfsTypeInOwner(property->GetType());
  return 0;
}

// Vets a name before it is edited: the result is 0 only if the context leads to an accessor for a
// single KWTString. A missing context, active accessor or accessor ends as a null pointer and
// gives 1.
GVPropertySemantic::result MBModel_NamePS::Fire(mode mode, GVObject*, GVProperty*,
                                                GVPropertySemanticContext* context) {
  if (mode != kPreEdit) return 0;
  GVActiveAccessor* active = context != nullptr ? context->GetActiveAccessor() : nullptr;
  GVPropertyAccessor* accessor = active != nullptr ? active->GetAccessor() : nullptr;
  return dynamic_cast<GVSPropertyAccessorT<KWTString>*>(accessor) != nullptr ? 0 : 1;
}

GVPropertySemantic::result MBModelNextBoxNumberPS::Fire(mode mode, GVObject* object, GVProperty*,
                                                        GVPropertySemanticContext*) {
  auto* model = dynamic_cast<MBModel*>(object);
  // Tested before the mode, so a wrong object gives 1 even when there is nothing to do.
  if (model == nullptr) return 1;
  if (mode == kPostEdit) model->NextBoxNumberPostEditPS();
  return 0;
}

GVPropertySemantic::result MBNextAvailableIdPS::Fire(mode mode, GVObject* object,
                                                     GVProperty* property,
                                                     GVPropertySemanticContext*) {
  // Here the mode comes first, so outside kPostEdit even a wrong object or null property gives 0.
  if (mode != kPostEdit) return 0;
  auto* process = dynamic_cast<MBBaseObject*>(object);
  if (process == nullptr || property == nullptr) return 1;
  process->ValidateNextAvailableNo(GetObjectType(), GetNumberProperty(), property->GetType());
  return 0;
}
