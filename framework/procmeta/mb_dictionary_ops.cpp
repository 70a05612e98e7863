#include "framework/procmeta/mb_dictionary_ops.h"

#include <utility>
#include <vector>

#include "framework/coremeta/gv_ref.h"
#include "framework/procmeta/mb_base_object.h"

namespace pm::pmeta {

void MoveDownAbove(GVObject* object, std::int16_t type, std::int16_t property, long number) {
  GVObject* owner = object != nullptr ? object->GetOwner(0, GVItem::exact) : nullptr;
  if (owner == nullptr) return;
  std::vector<std::pair<GVObject*, long>> above;
  const KWTSList<GVObject*>& ownees = owner->GetOwnees();
  for (std::size_t i = 0; i < ownees.entries(); ++i) {
    GVObject* sibling = ownees.at(i);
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
  if (object == nullptr) return;
  std::vector<std::pair<GVObject*, long>> doomed;
  const auto& list = object->GetSubscriberList();
  for (std::size_t i = 0; i < list.entries(); ++i) {
    GVSubscriberReference* entry = list.at(i);
    // A dead record (count 0) may name a subscriber that is gone.
    if (entry == nullptr || entry->GetReferenceCount() == 0) continue;
    auto* subscriber = dynamic_cast<GVObject*>(entry->GetSubscriber());
    if (subscriber == nullptr || subscriber->IsType(type, GVItem::inherit) != KWTTrue ||
        subscriber->GetFlag(GVObject::kRemoved) == KWTTrue)
      continue;
    GVSRefRawAccessor target;
    if (subscriber->GetProperty(reference, target) != KWTTrue || target.GetValue() != object)
      continue;
    doomed.emplace_back(subscriber, subscriber->GetId());
  }
  for (const auto& [subscriber, id] : doomed) {
    if (GVObject::ResolveId(id) != subscriber || subscriber->GetFlag(GVObject::kRemoved) == KWTTrue)
      continue;
    subscriber->Expunge(KWTTrue);
  }
}

}  // namespace pm::pmeta
