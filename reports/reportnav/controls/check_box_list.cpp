/*
 * Draws and drives a list in which each line has a check box and a label; m_tables holds the
 * labels and states, the list window one line per item. Changes of text or state go to the tables
 * first and then repaint the line, and DrawItem reads everything back from the tables. A click on
 * the box and the space bar both end in ToggleCheck, whose notice reaches the parent window
 * through the sink set in the constructor. List positions and table positions must stay equal, so
 * AddItem and MoveItem change both sides together.
 */
#include "reports/reportnav/controls/check_box_list.h"

#include <QListWidget>

#include <algorithm>
#include <cstring>

#include "platform/core/virtual_keys.h"
#include "platform/gdi/wingdi.h"
#include "reports/reportnav/controls/control_metrics.h"
#include "uikits/uicontrols/kw_syscolors.h"

namespace pm::reportnav::controls {

namespace {

// The three boxes (checked, unchecked, indeterminate): 11 by 11 pixels
// with a black frame.
void DrawBox(HDC dc, int x, int y, SHORT checked) {
  RECT box{x, y, x + CCheckBoxList::kBoxSize, y + CCheckBoxList::kBoxSize};
  // Any state but 0 and 1 gets the grey inside, also the -1 read for an item without a settings
  // row.
  HBRUSH inside =
      CreateSolidBrush(checked == 0 || checked == 1 ? RGB(255, 255, 255) : RGB(192, 192, 192));
  FillRect(dc, &box, inside);
  DeleteObject(inside);
  FrameRect(dc, &box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  if (checked == 1) {
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    HGDIOBJ old = SelectObject(dc, pen);
    // Three strokes one pixel apart make a thick tick; in a box at 0,0 the first runs from 2,4
    // over 4,6 towards 9,1.
    for (int d = 0; d < 3; ++d) {
      MoveToEx(dc, x + 2, y + 4 + d, nullptr);
      LineTo(dc, x + 4, y + 6 + d);
      LineTo(dc, x + 9, y + 1 + d);
    }
    // The pen must be out of the context before it is deleted.
    SelectObject(dc, old);
    DeleteObject(pen);
  }
}
}  // namespace

CCheckBoxList::CCheckBoxList() {
  // The parent is looked up at each post, so a toggle in a list without a parent sends nothing.
  m_tables.SetPostSink([this](const PostedMessage& m) {
    if (CWnd* parent = GetParent()) parent->PostMessage(m.message, m.wParam, m.lParam);
  });
}

int CCheckBoxList::ItemHeight() {
  HDC dc = CreateCompatibleDC(nullptr);
  const int h = StandardItemHeight(dc);
  DeleteDC(dc);
  return h;
}

int CCheckBoxList::AddItem(const char* label, LONG data) {
  const int position = m_tables.AddItem(label, data);
  AddString(label ? label : "");
  // The line carries the item's index into the row handles, not the caller's data, which stays in
  // the strings table.
  SetItemData(position, static_cast<DWORD_PTR>(m_tables.ItemData(position)));
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, StandardFont());
  const int gap = TextGap(dc);
  const int textX = kBoxSize + gap + 2;
  const int extent = textX + TextWidth(dc, label) + gap;
  SelectObject(dc, old);
  DeleteDC(dc);
  if (extent > m_horizontalExtent) m_horizontalExtent = extent;
  return position;
}

void CCheckBoxList::RepaintItem(int position) {
  // Before the window exists there is nothing to repaint; the first drawing reads the tables
  // anyway.
  if (!m_bRedrawOnChange || !GetSafeHwnd()) return;
  auto* l = qobject_cast<QListWidget*>(GetWidget());
  if (l && position >= 0 && position < l->count())
    l->viewport()->update(l->visualItemRect(l->item(position)));
}

void CCheckBoxList::SetItemText(int position, const char* text) {
  m_tables.SetItemText(position, text);
  RepaintItem(position);
}

void CCheckBoxList::SetItemState(int position, int column, SHORT value) {
  m_tables.SetItemState(position, column, value);
  RepaintItem(position);
}

void CCheckBoxList::ToggleCheck(int position) {
  m_tables.ToggleCheck(position);
  RepaintItem(position);
}

void CCheckBoxList::MoveItem(int from, int to) {
  if (!m_tables.MoveItem(from, to)) return;
  // The list lines follow the tables' order; their texts with them.
  const int first = std::min(from, to), last = std::max(from, to);
  for (int p = first; p <= last; ++p) {
    SetItemData(p, static_cast<DWORD_PTR>(m_tables.ItemData(p)));
    if (auto* l = qobject_cast<QListWidget*>(GetWidget()))
      l->item(p)->setText(QString::fromLatin1(m_tables.GetItemText(p)));
  }
  // The selection goes to the moved item's new position.
  SetCurSel(to);
  InvalidateItems(nullptr, TRUE);
}

HRTM CCheckBoxList::SetSettingsTable(HRTM table) {
  const HRTM old = m_tables.SetSettingsTable(table);
  if (m_bRedrawOnChange) InvalidateItems(nullptr, TRUE);
  return old;
}

// Answers the clickable area in client coordinates, counted from the first visible line: with top
// index 3, item height 16 and gap 3, position 5 gives left 3, top 32, right 15, bottom 45. FALSE
// leaves the rectangle untouched.
BOOL CCheckBoxList::GetCheckRect(RECT* rect, int position) {
  const int top = GetTopIndex();
  if (position < top || position >= GetCount()) return FALSE;
  HDC dc = CreateCompatibleDC(nullptr);
  const int gap = TextGap(dc);
  DeleteDC(dc);
  const int h = ItemHeight();
  rect->left = gap;
  rect->top = (position - top) * h;
  rect->right = rect->left + 12;
  rect->bottom = rect->top + 13;
  return TRUE;
}

void CCheckBoxList::MeasureItem(MEASUREITEMSTRUCT* item) {
  item->itemHeight = static_cast<UINT>(ItemHeight());
}

void CCheckBoxList::DrawItem(DRAWITEMSTRUCT* d) {
  const int position = static_cast<int>(d->itemID);
  HDC dc = d->hDC;
  // Without a settings table the items show as unchecked; GetItemState alone would answer -1 and
  // give a grey box.
  const SHORT checked =
      m_tables.SettingsTable() ? m_tables.GetItemState(position, CHECK_COLUMN_CHECKED) : SHORT{0};
  const bool bold = m_tables.GetItemState(position, CHECK_COLUMN_BOLD) == 1;
  const bool grayed = m_tables.GetItemState(position, CHECK_COLUMN_GRAYED) == 1;
  SetBkMode(dc, TRANSPARENT);
  // The platform draws each line over the client's width: no overhang.
  if ((d->itemAction & ODA_DRAWENTIRE) && d->hwndItem == m_hWnd) SetTipOverhang(0);
  HBRUSH window = CreateSolidBrush(SysColor(COLOR_WINDOW));
  // The whole line is cleared first, since the text is drawn transparently and the highlight
  // covers only the label.
  FillRect(dc, &d->rcItem, window);
  DeleteObject(window);
  // The gap comes from the standard font even for bold items, so all labels start in one column:
  // with gap 3, at 3 + 11 + 6 = 20.
  const int gap = TextGap(dc);
  const int h = d->rcItem.bottom - d->rcItem.top;
  const int boxTop = std::max(0, (h + 1 - kBoxSize) / 2);
  DrawBox(dc, d->rcItem.left + gap, d->rcItem.top + boxTop, checked);
  const int labelX = gap + kBoxSize + 2 * gap;
  const char* label = m_tables.GetItemText(position);
  if (!label) label = "";
  const bool selected = (d->itemState & ODS_SELECTED) != 0;
  // Selection wins over graying, so a selected grayed item has the highlight text colour.
  SetTextColor(dc, SysColor(selected ? COLOR_HIGHLIGHTTEXT
                            : grayed ? COLOR_GRAYTEXT
                                     : COLOR_WINDOWTEXT));
  // The font goes in before the measuring, so that the highlight and the tip fit a bold label too.
  HGDIOBJ old = SelectObject(dc, bold ? BoldFont() : StandardFont());
  const int width = TextWidth(dc, label);
  RECT labelRect{d->rcItem.left + labelX - gap, d->rcItem.top,
                 d->rcItem.left + labelX + width + gap, d->rcItem.bottom};
  if (selected) {
    HBRUSH hl = CreateSolidBrush(SysColor(COLOR_HIGHLIGHT));
    FillRect(dc, &labelRect, hl);
    DeleteObject(hl);
  }
  TextOut(dc, d->rcItem.left + labelX, d->rcItem.top + 1, label,
          static_cast<int>(std::strlen(label)));
  SelectObject(dc, old);
  if (d->hwndItem == m_hWnd) {
    const int textX = kBoxSize + gap + 2;
    // The label ends at labelX + width; the tip takes one gap more.
    (void)textX;
    SetItemTipInfo(position, 0, static_cast<WORD>(labelX + width + gap),
                   static_cast<WORD>(ItemHeight()));
  }
}

void CCheckBoxList::ToggleIfOnCheck(POINT point) {
  const int sel = GetCurSel();
  RECT box{};
  if (sel < 0 || !GetCheckRect(&box, sel)) return;
  if (point.x >= box.left && point.x < box.right && point.y >= box.top && point.y < box.bottom)
    ToggleCheck(sel);
}

void CCheckBoxList::OnLButtonDown(UINT flags, POINT point) {
  // The base class takes the click first, because the toggle tests the box of the item selected by
  // then.
  CListBoxWithTips::OnLButtonDown(flags, point);
  ToggleIfOnCheck(point);
}

// Space counts as handled even when no item is selected.
bool CCheckBoxList::OnChar(UINT ch) {
  if (ch != VK_SPACE) return false;
  const int sel = GetCurSel();
  if (sel >= 0) ToggleCheck(sel);
  return true;
}

}  // namespace pm::reportnav::controls
