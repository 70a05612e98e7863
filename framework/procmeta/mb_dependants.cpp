#include "framework/procmeta/mb_dependants.h"

#include <unordered_set>
#include <vector>

#include "framework/coremeta/gv_subject.h"
#include "framework/procmeta/mb_base_object.h"

namespace pm::pmeta {

GVObject* ReferenceTarget(const GVObject* object, std::int16_t property) {
  return Referred(object, property);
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
  std::unordered_set<GVObject*> seen;
  const auto& list = subject->GetSubscriberList();
  for (GVSubscriberReference* reference : list.items()) {
    // A dead record (count 0) may name a subscriber that is gone.
    if (reference == nullptr || reference->GetReferenceCount() == 0) continue;
    auto* object = dynamic_cast<GVObject*>(reference->GetSubscriber());
    if (object == nullptr || object->GetFlag(GVObject::kRemoved) == KWTTrue || !pick(object))
      continue;
    if (seen.insert(object).second) doomed.push_back({object, object->GetId()});
  }
  for (const Doomed& entry : doomed) {
    if (GVObject::ResolveId(entry.id) != entry.object) continue;
    if (entry.object->GetFlag(GVObject::kRemoved) != KWTTrue) entry.object->Expunge(KWTTrue);
  }
}

}  // namespace pm::pmeta
