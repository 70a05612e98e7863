#pragma once
// Small editing routines of the diagram window: a box inserted at a point
// with numbering and cut state brought up to date, and the removal of an
// arrow's default-named labels once one of its labels has a name.
#include "platform/core/wintypes.h"

// Insert Before / Insert After at a model point of the current diagram.
void insert_box_at(int x, int y);
// After link `link` was drawn or re-routed: when the nets of its arrow
// carry both default names ("Unnamed Arrow / ...") and names of their own,
// the default-named ones are deleted.
void remove_unnamed_branch_labels(HWND window, int link);
