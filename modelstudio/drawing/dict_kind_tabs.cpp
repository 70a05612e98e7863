/*
 * Paints the two owner-drawn tab buttons and keeps the chosen one in a single file-wide variable.
 * The dialog first sets the choice through set_only, then passes its draw requests here. A select
 * action moves the choice, paints the clicked tab open and makes the other tab repaint closed.
 */
#include "modelstudio/drawing/dict_kind_tabs.h"

#include "platform/core/window_services.h"
#include "platform/gdi/wingdi.h"
#include "platform/qt/gridmodel.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_window.h"
#include "procdata/core/message_strings.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace {

int s_chosen = kDictKindTabIdef0;

}  // namespace

int ChosenDictKindTab() { return s_chosen; }

void draw_dict_kind_tab(HWND dialog, int control, const DRAWITEMSTRUCT* item, int set_only) {
  if (set_only) {
    // Taken before the id check below, so the caller must pass one of the two tab ids.
    s_chosen = control;
    return;
  }
  if ((control != kDictKindTabIdef0 && control != kDictKindTabIdef3) || !item) return;
  const bool select = (item->itemAction & ODA_SELECT) != 0;
  if (select) s_chosen = control;
  if (select || (item->itemAction & ODA_DRAWENTIRE)) {
    HDC dc = item->hDC;
    const int l = item->rcItem.left, t = item->rcItem.top;
    const int r = item->rcItem.right, b = item->rcItem.bottom;
    // With l = 0 and r = 80 each slant is 10 wide, and the bottom edge runs from 10 to 70.
    const int d = (l + r) / 8;
    const bool chosen = control == s_chosen;
    SetBkMode(dc, OPAQUE);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(LTGRAY_BRUSH));
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    Rectangle(dc, l - 1, t - 1, r + 1, b + 1);
    HPEN shadow = CreatePen(PS_SOLID, 1, GXGetSysColor(GX_COLOR_BTNSHADOW));
    SelectObject(dc, shadow);
    int textTop = 0;
    if (chosen) {
      const POINT open[] = {{l + d, b - 2}, {r - d, b - 2}, {r, t}};
      Polyline(dc, open, 3);
      textTop = t + 3;
    } else {
      const POINT closed[] = {{l, t + 1}, {l + d, b - 4}, {r - d, b - 4}, {r, t + 1}};
      Polygon(dc, closed, 4);
      textTop = t + 2;
    }
    // The shadow pen has to leave the context before it can be deleted.
    SelectObject(dc, GetStockObject(WHITE_PEN));
    DeleteObject(shadow);
    MoveToEx(dc, l + 1, chosen ? t + 1 : t + 2, nullptr);
    LineTo(dc, l + d, chosen ? b - 2 : b - 4);
    const char* loaded = LoadMsgStr(control == kDictKindTabIdef0 ? kStrIDEF0 : kStrIDEF3);
    const std::string text = loaded ? loaded : "";
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_CENTER);
    TextOut(dc, (l + r) / 2, textTop, text.c_str(), static_cast<int>(text.size()));
    SetTextAlign(dc, TA_LEFT);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
  }
  if (select) {
    // s_chosen has already changed, so the other tab's immediate repaint draws it closed.
    HWND other =
        GetDlgItem(dialog, control == kDictKindTabIdef0 ? kDictKindTabIdef3 : kDictKindTabIdef0);
    if (other) {
      InvalidateRect(other, nullptr, TRUE);
      UpdateWindow(other);
    }
  }
}
