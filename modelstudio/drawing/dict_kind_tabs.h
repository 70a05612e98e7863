#pragma once
// The two tab buttons of the diagram object dictionary editor, "IDEF0"
// (control 860) and "IDEF3" (861), drawn as a pair of tabs hanging from
// the top of the list: the chosen one open and a little taller, the other
// closed.
#include "platform/core/wintypes.h"

inline constexpr int kDictKindTabIdef0 = 860;
inline constexpr int kDictKindTabIdef3 = 861;

// With set_only non-zero the control becomes the chosen tab and nothing is
// drawn (the dialog's initialisation); otherwise the dialog's WM_DRAWITEM
// for the two tabs (other controls are ignored). A selection change makes
// the control the chosen tab and repaints the other one.
void draw_dict_kind_tab(HWND dialog, int control, const DRAWITEMSTRUCT* item, int set_only);
// The chosen tab (860 or 861).
int ChosenDictKindTab();
