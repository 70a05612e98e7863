#pragma once
// Cutting out the loops a re-routed link runs through (a horizontal and a
// vertical segment of the same link crossing each other), and the small
// segment routines it and the selection use: the next segment of a link's
// chain, moving an arrow's label to a segment, highlighting a box's arrows.
// All work on the page of g_cww.
#include "platform/core/wintypes.h"
#include "procdata/core/diagram.h"

// Shortens every link of the page that crosses itself to the crossing point
// and removes the segments of the loop; the tables are compacted and sorted.
void remove_link_loops(HWND window);
// Removes the segments whose state byte is 0 from both tables, keeping the
// order of the others, and sorts the tables.
void compact_segments(HWND window);
// 1 when a horizontal segment of the link in use starts at (x, y), 2 when a
// vertical one does, 0 none; its index goes to *index.
int next_seg_of_link(int x, int y, int link, int* index);
// Makes segment `index` (kind 1 horizontal, 2 vertical) its arrow's label
// segment, anchored at its start point.
void move_label_to_seg(HWND window, int kind, int index);
// Every link with an end at box `box` highlighted (state 3); g_seltyp -1.
void hilite_dab_links(HWND window, sPage* page, int box);
// hilite_dab_links for the box g_editidx of the current page.
void select_dab_arrows(HWND window);
