#include "framework/procmeta/mb_collection_utils.h"

#include <memory>

#include "framework/coremeta/gv_ref_visitor.h"
#include "framework/coretools/kwt_reference.h"

void _ExpungeCollectionMembers(GVObject* object, std::int32_t propertyType,
                               KWTFilter<GVObject*>* filter, KWTSorter<GVObject*>* sorter) {
  if (object == nullptr) return;
  GVVRefIter targets(object, static_cast<std::int16_t>(propertyType), filter, sorter, KWTFalse);
  const long n = targets.GetCount();
  if (n <= 0) return;
  // With their ids: ids are never handed out twice, so an id that still
  // names the same object tells that it was not destroyed on the way.
  auto objects = std::make_unique<GVObject*[]>(static_cast<std::size_t>(n));
  auto ids = std::make_unique<long[]>(static_cast<std::size_t>(n));
  long count = 0;
  while (count < n && ++targets == KWTTrue) {
    GVObject* target = targets.GetValue();
    if (target == nullptr) continue;
    objects[count] = target;
    ids[count++] = target->GetId();
  }
  for (long i = 0; i < count; ++i) {
    if (GVObject::ResolveId(ids[i]) != objects[i]) continue;
    objects[i]->Expunge(KWTTrue);
  }
}

void _SetPrefetch(GVObject* object, std::int16_t propertyType, KWTBoolean on) {
  if (object == nullptr) return;
  const GVProperty* property = object->FindProperty(propertyType, KWTTrue);
  if (property == nullptr) return;
  // Counted: the holder deletes the accessor when it goes.
  KWTReferenceUser hold(property->CreateAccessor());
  auto* accessor = static_cast<GVPropertyAccessor*>(hold());
  if (accessor == nullptr) return;
  std::uint16_t flags = static_cast<std::uint16_t>(property->GetFlags());
  if (on == KWTTrue)
    flags = static_cast<std::uint16_t>(flags | GVProperty::kPreFetch);
  else
    flags = static_cast<std::uint16_t>(flags & ~GVProperty::kPreFetch);
  accessor->SetFlags(flags);
  object->SetProperty(propertyType, *accessor, GVPropertyAccessor::kOwnFlags);
}
