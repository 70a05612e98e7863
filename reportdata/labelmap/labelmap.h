#pragma once
// Class names of the repository ("003 Entity") and the labels shown to users
// ("Entity"), both ways. A text that is not in the table comes back as the
// same pointer (null included), so the calls can be applied to any text.
// Matching is exact and case-sensitive. A returned pointer is the caller's
// own or one into the library's resource data; it is never freed.
#include "labelmap_export.h"

LABELMAP_API const char* KWGetLabelFromName(const char* name);
LABELMAP_API const char* KWGetNameFromLabel(const char* label);
