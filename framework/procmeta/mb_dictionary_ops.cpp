/*
 * Both helpers serve an object that is about to go: one lists the higher-numbered siblings and
 * then edits them, the other hands a test to ExpungeSubscribersIf.
 */
#include "framework/procmeta/mb_dictionary_ops.h"

#include <utility>
#include <vector>

#include "framework/coremeta/gv_property.h"
#include "framework/procmeta/mb_base_object.h"
#include "framework/procmeta/mb_dependants.h"

namespace pm::pmeta {

void MoveDownAbove(GVObject* object, std::int16_t type, std::int16_t property, long number) {
  GVObject* owner = object != nullptr ? object->GetOwner(0, GVItem::exact) : nullptr;
  if (owner == nullptr) return;
  std::vector<std::pair<GVObject*, long>> above;
  // With number 2 and siblings at 1, 3 and 4, the list takes 3 and 4, which then become 2 and 3. A
  // sibling whose number cannot be read, or equals number, stays as it is.
  for (GVObject* sibling : owner->GetOwnees().items()) {
    long value = 0;
    if (sibling == nullptr || sibling == object ||
        sibling->IsType(type, GVItem::exact) != KWTTrue || !ReadInteger(sibling, property, value) ||
        value <= number)
      continue;
    above.emplace_back(sibling, value);
  }
  for (const auto& [sibling, value] : above) {
    GVSPropertyAccessorT<long> lower(value - 1);
    sibling->SetProperty(property, lower, 1);
  }
}

void ExpungeReferringSubscribers(GVObject* object, std::int16_t type, std::int16_t reference) {
  ExpungeSubscribersIf(object, [object, type, reference](GVObject* subscriber) {
    return subscriber->IsType(type, GVItem::inherit) == KWTTrue &&
           Referred(subscriber, reference) == object;
  });
}

}  // namespace pm::pmeta
