#pragma once
// Removal of the objects that depend on a process object as it goes: its
// live subscribers that a test picks, collected first (removing changes the
// subscriber list) and each expunged, with veto, only while it still exists.
#include <functional>

#include "framework/coremeta/gv_object.h"

namespace pm::pmeta {

// The target of a single reference; the same as Referred (mb_base_object.h),
// kept for callers written against this header.
GVObject* ReferenceTarget(const GVObject* object, std::int16_t property);

// Expunges the subscribers of subject that are not being expunged and that
// pick accepts, in the subscriber list's order.
void ExpungeSubscribersIf(const GVObject* subject, const std::function<bool(GVObject*)>& pick);

}  // namespace pm::pmeta
