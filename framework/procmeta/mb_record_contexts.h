#pragma once
// Reading the records of a process creation context in a creation
// semantic. An integer record travels as the address of an int the caller
// holds.
#include "framework/coremeta/gv_object_sem.h"
#include "framework/procmeta/mb_contexts.h"

namespace pm::pmeta {

// The creation context of the semantic's firing as a context of class C;
// null for another kind (or no context).
template <class C>
C* ContextAs(GVObjectSemContext* context) {
  return context != nullptr ? dynamic_cast<C*>(context->GetFactoryContext()) : nullptr;
}

}  // namespace pm::pmeta
