#pragma once
// The display name of an attribute as reports print it: its role name and
// "." when it has one, then its base name.
#include "procdata/core/model.h"

// Appends the display name of attribute `attribute` of the model to the
// print text; nothing for an attribute slot out of range.
void append_attribute_display_name(sModel* model, int attribute);
