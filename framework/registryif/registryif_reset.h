#pragma once
// Tests: frees every singleton of registryif (identity, host interface,
// messages and their states, component registry, target registry) and
// restores the platform's search calls, so each test starts from none.
#include "registryif_export.h"

namespace pm::registryif {
REGISTRYIF_API void ResetForTests();
}
