#pragma once
// One value set on a framework property the way the restore and setting
// visitors set it: a single value replaced, a list value appended, raw
// (no property semantics, no notification) or cooked (an ordinary edit).
#include "framework/coremeta/gv_object.h"
#include "framework/coremeta/gv_vproperty.h"

namespace pm::repobridge {

template <bool Cooked, class T>
void ReplaceValue(GVSPropertyT<T>* property, GVObject* object, const T& value,
                  long mode = GVPropertyAccessor::kAdd) {
  if (property == nullptr || object == nullptr) return;
  if constexpr (Cooked) {
    GVSPropertyAccessorT<T> accessor(value);
    accessor.SetPropertyValue(property, object, mode);
  } else {
    GVSPropertyRawAccessorT<T> accessor(value);
    accessor.SetPropertyValue(property, object, mode);
  }
}

template <bool Cooked, class T>
void AppendValue(GVVPropertyT<T>* property, GVObject* object, const T& value) {
  if (property == nullptr || object == nullptr) return;
  KWTSList<T> one;
  one.append(value);
  if constexpr (Cooked) {
    GVVPropertyAccessorT<T> accessor(one);
    accessor.SetPropertyValue(property, object, GVPropertyAccessor::kAdd);
  } else {
    GVVPropertyRawAccessorT<T> accessor(one);
    accessor.SetPropertyValue(property, object, GVPropertyAccessor::kAdd);
  }
}

}  // namespace pm::repobridge
