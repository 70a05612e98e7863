#include "framework/procmeta/mb_dependants.h"

#include <vector>

#include "framework/coremeta/gv_ref.h"

namespace pm::pmeta {

GVObject* ReferenceTarget(const GVObject* object, std::int16_t property) {
  GVSRefRawAccessor reference;
  if (object == nullptr ||
      const_cast<GVObject*>(object)->GetProperty(property, reference) != KWTTrue)
    return nullptr;
  return reference.GetValue();
}

void ExpungeSubscribersIf(const GVObject* subject, const std::function<bool(GVObject*)>& pick) {
  if (subject == nullptr) return;
  // Kept with their ids: an earlier removal may destroy a later one (an
  // ownee of an earlier target, or one a semantic removed), and ids are
  // never handed out twice.
  struct Doomed {
    GVObject* object;
    long id;
  };
  std::vector<Doomed> doomed;
  const auto& list = subject->GetSubscriberList();
  for (std::size_t i = 0; i < list.entries(); ++i) {
    GVSubscriberReference* reference = list.at(i);
    // A dead record (count 0) may name a subscriber that is gone.
    if (reference == nullptr || reference->GetReferenceCount() == 0) continue;
    auto* object = dynamic_cast<GVObject*>(reference->GetSubscriber());
    if (object == nullptr || object->GetFlag(GVObject::kRemoved) == KWTTrue || !pick(object))
      continue;
    bool seen = false;
    for (const Doomed& entry : doomed) seen = seen || entry.object == object;
    if (!seen) doomed.push_back({object, object->GetId()});
  }
  for (const Doomed& entry : doomed) {
    if (GVObject::ResolveId(entry.id) != entry.object) continue;
    if (entry.object->GetFlag(GVObject::kRemoved) != KWTTrue) entry.object->Expunge(KWTTrue);
  }
}

}  // namespace pm::pmeta
