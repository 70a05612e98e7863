/*
 * Puts the current background brush behind the open diagram windows of every model in the list,
 * and finds a menu item's position by its command id.
 */
#include "modelstudio/shell/model_windows.h"

#include "platform/core/window_class.h"
#include "platform/gdi/wingdi.h"
#include "platform/qt/qt_menu.h"
#include "platform/qt/qt_window.h"
#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"

namespace {
HBRUSH g_lastBrush = nullptr;

// A solid brush of the system window colour, made again when it changes.
HBRUSH WindowColourBrush() {
  // The function owns this brush and deletes it on a colour change, so callers must not delete the
  // result.
  static HBRUSH brush = nullptr;
  static COLORREF colour = 0;
  if (!brush || colour != g_sysbkgrnd) {
    if (brush) DeleteObject(brush);
    brush = CreateSolidBrush(g_sysbkgrnd);
    colour = g_sysbkgrnd;
  }
  return brush;
}
}  // namespace

void apply_background_brush() {
  const HBRUSH brush = g_drbkcolor != g_sysbkgrnd && gh_bkbrush ? gh_bkbrush : WindowColourBrush();
  g_lastBrush = brush;
  bool classSet[3] = {false, false, false};
  for (sModel* m = gp_modelhead; m; m = m->next) {
    for (int i = 0; m->dgrs && i < m->dgrslots; ++i) {
      const sDiagr& d = m->dgrs[i];
      if (!DiagSlotInUse(d) || !d.hwnd) continue;
      // The brush belongs to the window class, so the first open window of each kind 0 to 2 sets
      // it and later ones are only repainted.
      if (d.kind >= 0 && d.kind <= 2 && !classSet[d.kind]) {
        SetClassLongPtr(d.hwnd, GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(brush));
        classSet[d.kind] = true;
      }
      InvalidateRect(d.hwnd, nullptr, TRUE);
      UpdateWindow(d.hwnd);
    }
  }
}

int find_menu_item_pos(HMENU menu, UINT id) {
  CMenu* wrapper = menu ? CMenu::FromHandle(menu) : nullptr;
  // A null menu counts as -1, which skips the loop and returns -1, as for an id not found.
  const int count = wrapper ? wrapper->GetMenuItemCount() : -1;
  for (int i = 0; i < count; ++i)
    if (wrapper->GetMenuItemID(i) == id) return i;
  return -1;
}

namespace pm::shell {
HBRUSH LastBackgroundBrush() { return g_lastBrush; }
}  // namespace pm::shell
