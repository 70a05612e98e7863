#pragma once
// Two utilities over one property of a framework object: removing every
// target of a reference list, and switching a property's prefetch flag.
#include <cstdint>

#include "framework/coremeta/gv_object.h"
#include "framework/coretools/kwt_iter.h"
#include "procmeta_export.h"

// Expunges (with veto) every target of the object's reference list of the
// code that the filter passes, in the sorter's order (both may be null).
// All targets are collected before the first removal; one that an earlier
// removal destroyed (an ownee of an earlier target, say) is skipped.
PROCMETA_API void _ExpungeCollectionMembers(GVObject* object, std::int32_t propertyType,
                                            KWTFilter<GVObject*>* filter,
                                            KWTSorter<GVObject*>* sorter);

// Sets (on) or clears the prefetch bit 0x10 of the object's property of the
// code, leaving its value and other flags; nothing for a null object or a
// missing property.
PROCMETA_API void _SetPrefetch(GVObject* object, std::int16_t propertyType, KWTBoolean on);
