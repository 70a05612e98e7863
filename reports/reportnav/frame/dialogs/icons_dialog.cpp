/*
 * Lets the user drag icons from an owner-drawn list onto result cells and pick how each is placed.
 * The list remembers the pressed item and, once the mouse has moved far enough, hands the drag to
 * the dialog's startDrag callback. The drop comes back through DropIcon, which applies the pressed
 * icon and current style to m_edits and has the grid refilled. OK commits these edits and Cancel
 * restores them; both then go through Close, which stores the position and destroys the window.
 */
#include "reports/reportnav/frame/dialogs/icons_dialog.h"

#include <vector>

#include "platform/core/services.h"
#include "platform/gdi/wingdi.h"
#include "reportdata/resulttable/resulttable.h"
#include "reports/reportnav/report/core/graphics.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/trans_bitmap.h"
#include "uikits/uicontrols/kw_helpers.h"
#include "uikits/uicontrols/kw_syscolors.h"

namespace pm::reportnav::frame {

namespace {
constexpr const char* kPositionKey = "icons dialog position";
constexpr UINT kStrIconsHint = 6079;
}  // namespace

// ---- icon list ---------------------------------------------------------------

void CIconList::Fill() {
  ResetContent();
  m_rows.clear();
  const HRTM icons = report::IconsTable();
  const DWORD n = icons != 0 ? rtm_get_nrows(icons) : 0;
  for (DWORD i = 0; i < n; ++i) {
    // The row is recorded before AddString because adding an item can ask for its height at once,
    // and HeightOf looks the index up in m_rows.
    m_rows.push_back(i);
    const int at = AddString("");
    SetItemData(at, static_cast<DWORD_PTR>(m_rows.size() - 1));
  }
}

HBITMAP CIconList::GetBitmap(int index) const {
  // Also covers an item number of -1, which an owner-drawn list box passes when it has no items.
  if (index < 0 || index >= static_cast<int>(m_rows.size())) return nullptr;
  return report::IconBitmap(static_cast<LONG>(m_rows[index]));
}

// A bitmap 16 pixels high gives an item of 18, the margin being split above and below by DrawItem.
// Without a bitmap the item gets the minimum row height.
int CIconList::HeightOf(int index) const {
  BITMAP info{};
  const HBITMAP bitmap = GetBitmap(index);
  if (bitmap != nullptr && GetObject(bitmap, sizeof info, &info) != 0)
    return info.bmHeight + kItemMargin;
  return report::Graphics().minRowHeight;
}

void CIconList::MeasureItem(MEASUREITEMSTRUCT* item) {
  item->itemHeight = static_cast<UINT>(HeightOf(static_cast<int>(item->itemID)));
}

void CIconList::DrawItem(DRAWITEMSTRUCT* d) {
  HDC dc = d->hDC;
  const bool selected = (d->itemState & ODS_SELECTED) != 0;
  HBRUSH brush =
      CreateSolidBrush(pm::uicontrols::KWSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  FillRect(dc, &d->rcItem, brush);
  DeleteObject(brush);
  if (HBITMAP bitmap = GetBitmap(static_cast<int>(d->itemID))) {
    const int gap = report::Graphics().gap;
    DrawTransparentBitmap(dc, bitmap,
                          POINT{d->rcItem.left + 2 * gap, d->rcItem.top + kItemMargin / 2},
                          RGB(255, 255, 255));
  }
}

// Items differ in height, so the heights are added up from the first visible item. With heights
// 18, 18 and 34 from the top, y = 40 falls in the third, which starts at 36. A point below the
// last item gives -1.
int CIconList::ItemAt(POINT point) const {
  RECT client{};
  GetClientRect(&client);
  int top = 0;
  for (int i = GetTopIndex(); i < GetCount() && top <= client.bottom; ++i) {
    const int h = HeightOf(i);
    if (point.y >= top && point.y < top + h) return i;
    top += h;
  }
  return -1;
}

void CIconList::OnLButtonDown(UINT flags, POINT point) {
  // Stays set after the button is released, since DropIcon asks for it when the drop arrives.
  m_pressed = ItemAt(point);
  m_armed = false;
  if (m_pressed >= 0) {
    m_armed = true;
    m_pressPoint = point;
    RECT client{};
    GetClientRect(&client);
    int top = 0;
    for (int i = GetTopIndex(); i < m_pressed; ++i) top += HeightOf(i);
    // In client coordinates of the list; the receiver of startDrag converts them to the screen.
    m_pressRect = RECT{0, top, client.right, top + HeightOf(m_pressed)};
  }
  CListBoxWithTips::OnLButtonDown(flags, point);
}

void CIconList::OnMouseMove(UINT flags, POINT point) {
  // The left button up disarms: a move without it is no drag.
  if (!(flags & MK_LBUTTON)) m_armed = false;
  if (m_armed && IconDragStarts(point.x - m_pressPoint.x, point.y - m_pressPoint.y)) {
    // Disarmed before the callback, so one press starts at most one drag even if more mouse moves
    // arrive meanwhile.
    m_armed = false;
    if (m_owner != nullptr && m_owner->startDrag) m_owner->startDrag(m_owner, m_pressRect);
    return;
  }
  CListBoxWithTips::OnMouseMove(flags, point);
}

// ---- dialog --------------------------------------------------------------------

CIconsDlg::CIconsDlg(report::CReport* report, MeasureCall measure)
    : m_report(report), m_edits(report, std::move(measure)) {}

CIconsDlg::~CIconsDlg() = default;

BOOL CIconsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  std::vector<DWORD> values;
  KWIntArrayFromString(values, BrowserApp().GetProfileString(kPositionKey).c_str());
  // Only the left and top values are applied; the window keeps its own size.
  if (values.size() >= 2) {
    RECT r{};
    GetWindowRect(&r);
    MoveWindow(static_cast<LONG>(values[0]), static_cast<LONG>(values[1]), r.right - r.left,
               r.bottom - r.top);
  }
  m_list = std::make_unique<CIconList>(this);
  m_list->SubclassDlgItem(IDC_ICON_LIST, this);
  m_list->Fill();
  SetDlgItemText(IDC_ICON_HINT, LoadBrowserString(kStrIconsHint).c_str());
  if (HFONT font = report::Graphics().normal) {
    for (int id : {IDC_ICON_HINT, IDC_ICON_STYLE_LEFT, IDC_ICON_STYLE_RIGHT, IDC_ICON_STYLE_ONLY})
      if (CWnd* w = GetDlgItem(id)) w->SetFont(font);
  }
  CheckRadioButton(IDC_ICON_STYLE_LEFT, IDC_ICON_STYLE_ONLY, IDC_ICON_STYLE_LEFT);
  // Has to agree with the radio button checked above, as OnCommand changes it only on a click.
  m_style = 1;
  return TRUE;
}

BOOL CIconsDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED && id >= IDC_ICON_STYLE_LEFT && id <= IDC_ICON_STYLE_ONLY) {
    // Relies on the three style ids being consecutive: 1066, 1067 and 1068 give styles 1, 2 and 3.
    m_style = id - IDC_ICON_STYLE_LEFT + 1;
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

bool CIconsDlg::DropIcon(QWORD lineId, LONG column) {
  // The list index serves as the icon number because Fill adds one item per icons-table row, in
  // row order.
  const int icon = m_list != nullptr ? m_list->PressedItem() : -1;
  if (icon < 0) return false;
  if (!m_edits.Drop(lineId, column, icon, m_style)) return false;
  if (refill) refill();
  return true;
}

void CIconsDlg::OnOK() {
  m_edits.Commit();
  Close();
}

void CIconsDlg::OnCancel() {
  // Read before Restore, so that it tells whether there were edits to undo. The refill waits until
  // the old icons and widths are back.
  const bool touched = m_edits.Touched();
  m_edits.Restore([this](LONG column, LONG width) {
    if (widthChanged) widthChanged(column, width);
  });
  if (touched && refill) refill();
  Close();
}

void CIconsDlg::Close() {
  RECT r{};
  GetWindowRect(&r);
  std::string text;
  KWIntArrayToString({static_cast<DWORD>(r.left), static_cast<DWORD>(r.top),
                      static_cast<DWORD>(r.right), static_cast<DWORD>(r.bottom)},
                     text);
  BrowserApp().WriteProfileString(kPositionKey, text.c_str());
  // The dialog is modeless, so EndDialog does not destroy its window and DestroyWindow must
  // follow. The position is read before that, while the window still exists. The result code is
  // IDCANCEL after OK too, so it does not tell the two apart.
  EndDialog(IDCANCEL);
  DestroyWindow();
}

}  // namespace pm::reportnav::frame
