#pragma once
// The window side of the model utilities: the diagram windows' background
// brush and the position of a command in a menu.
#include "platform/core/wintypes.h"

// Gives the diagram windows the background of g_drbkcolor (gh_bkbrush when
// it differs from the system window colour, else the window-colour brush):
// the first window of each level kind sets it for its class, and every
// diagram window of the open models is invalidated and repainted at once.
void apply_background_brush();

// The position of the item with the command, from 0; -1 for a null or
// empty menu or when no item has it.
int find_menu_item_pos(HMENU menu, UINT id);

namespace pm::shell {
// The brush apply_background_brush chose last (tests).
HBRUSH LastBackgroundBrush();
}  // namespace pm::shell
