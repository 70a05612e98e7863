#pragma once
// Test reset of the meta-model framework: deletes the factory registry,
// the meta information, the notification directory, both semantics
// registries and the command queue, clears their pointers, the naming
// domains' code counter, the host message and add-in calls and the
// item-created call and the start-up's initialised flag, so that the next
// use starts afresh.
#include "coremeta_export.h"

namespace pm::coremeta {
COREMETA_API void ResetForTests();
}  // namespace pm::coremeta
