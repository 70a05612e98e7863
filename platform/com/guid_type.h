#pragma once
// The GUID record the COM layer works with is platform_core's (guid.h); this
// header is the one place that says so.
#include "platform/core/guid.h"
