#pragma once
// Header-only: a template that each caller instantiates for its own types.
//
// KWTKnownCast<To>(p): the answer of dynamic_cast<To*>(p), remembered per
// dynamic type of *p and per subobject p points to. A dynamic_cast between
// shared libraries compares type names (strcmp) for every class it passes;
// its answer depends on nothing but the complete object's type and on
// which of its base subobjects the pointer names, so those two are the key
// and the pointer adjustment the answer. Type-info objects of one type in
// two libraries make two entries, never a wrong one. Objects under
// construction or destruction have the dynamic type of the constructor
// running, which typeid sees as dynamic_cast does.
#include <cstddef>
#include <cstdint>
#include <typeinfo>

template <class To, class From>
To* KWTKnownCast(From* object) {
  if (object == nullptr) return nullptr;
  struct Known {
    const std::type_info* type = nullptr;
    std::ptrdiff_t offset = 0;  // of the pointer from the complete object
    std::ptrdiff_t delta = 0;   // from the pointer to the cast's answer
    bool cast = false;          // false: dynamic_cast answers null
  };
  // A few slots chosen by the key: a key that finds its slot taken by
  // another asks dynamic_cast again and takes the slot over.
  constexpr std::size_t kSlots = 32;
  thread_local Known known[kSlots];
  const std::type_info* type = &typeid(*object);
  const auto* at = reinterpret_cast<const char*>(object);
  const std::ptrdiff_t offset = at - static_cast<const char*>(dynamic_cast<const void*>(object));
  Known& slot = known[(reinterpret_cast<std::uintptr_t>(type) / alignof(std::type_info) +
                       static_cast<std::uintptr_t>(offset)) %
                      kSlots];
  if (slot.type == type && slot.offset == offset)
    return slot.cast ? reinterpret_cast<To*>(const_cast<char*>(at) + slot.delta) : nullptr;
  To* answer = dynamic_cast<To*>(object);
  slot = Known{type, offset, answer != nullptr ? reinterpret_cast<const char*>(answer) - at : 0,
               answer != nullptr};
  return answer;
}
