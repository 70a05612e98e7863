#pragma once
// One framework property record read from a stream into a new property of
// a fresh generic object (type 2): directly, then resolving its ids, or
// through the property's own accessor. The check sees the property before
// the object is removed again.
#include <cstdint>

#include "framework/coremeta/gv_object.h"
#include "framework/coremeta/gv_stream.h"

template <class Check>
void ReadPropertyRecord(std::int16_t type, bool viaAccessor, GVStream& stream, Check check) {
  auto* object =
      static_cast<GVObject*>(GVFactoryRegistry::CreateItem(2, nullptr, nullptr, nullptr));
  auto* property =
      dynamic_cast<GVProperty*>(GVFactoryRegistry::CreateItem(type, object, nullptr, nullptr));
  if (property != nullptr) {
    if (viaAccessor) {
      KWTReferenceUser hold(property->CreateAccessor());
      property->RestoreFrom(stream, *static_cast<GVPropertyAccessor*>(hold()));
    } else {
      property->RestoreFrom(stream);
      property->ResolveIds(stream.GetIdSpace(), *object, KWTFalse, nullptr);
    }
    check(property);
  }
  object->Expunge(KWTTrue);
}
