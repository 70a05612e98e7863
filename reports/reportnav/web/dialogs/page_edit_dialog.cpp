/*
 * Runs the web page editor: a dialog listing a page's elements as an owner-drawn tree, a small
 * template dialog, and the entry point that picks a file and edits it. The list widget knows rows
 * by number and asks for their elements through callbacks the dialog sets, so row n of the list
 * must match entry n of rows_. Edits go to the page and rows_ first, and ShowRows then refills the
 * list. Drags pass from the list to the shared drag broker, which calls back into the dialog for
 * drop zones. Refills caused by a press or a drop are queued, so the list is not emptied while it
 * or the broker is still handling the mouse.
 */
#include "reports/reportnav/web/dialogs/page_edit_dialog.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <cstdlib>
#include <memory>

#include "platform/core/process.h"
#include "platform/core/services.h"
#include "platform/core/virtual_keys.h"
#include "platform/gdi/bmp_codec.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_menu.h"
#include "reports/reportnav/controls/control_metrics.h"
#include "reports/reportnav/controls/drag_broker_window.h"
#include "reports/reportnav/folders/core/folder_calls.h"
#include "reports/reportnav/resultedit/edit_dialog.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/message.h"
#include "reports/reportnav/shell/core/trans_bitmap.h"
#include "reports/reportnav/web/core/html_source.h"
#include "reports/reportnav/web/core/web_page.h"
#include "reports/reportnav/web/dialogs/component_dialog.h"
#include "reports/reportnav/web/dialogs/find_dialog.h"
#include "reports/reportnav/web/dialogs/links_dialog.h"
#include "uikits/uicontrols/kw_helpers.h"

namespace pm::reportnav::web {
namespace {

// The broker keeps the drop registration under this name; registering and unregistering must use
// the same one.
constexpr const char* kTreeClient = "Web-Page Tree";
constexpr UINT kGlyphClosed = 2082;
constexpr UINT kGlyphOpen = 2083;
constexpr UINT kIconTable = 6277;
// The browser's checkered pattern: dotted lines when inverted.
constexpr UINT kPatternBitmap = 6030;
// Glyph and icon pixels of this colour are left unpainted.
constexpr COLORREF kTransparent = RGB(255, 0, 255);

constexpr UINT kStrMakeTemplate = 6345;
constexpr UINT kStrWebPageFilter = 6271;
constexpr const char* kEditFolderKey = "web-page edit folder";
constexpr UINT kStrEditHtmlCaption = 6307;

// The cast is unchecked and the text handlers dereference the result at once, so use it for
// controls the dialog's template holds.
CControlWnd* Control(CDialog& d, int id) { return static_cast<CControlWnd*>(d.GetDlgItem(id)); }

// Splits the proposal at its last slash: "/a/b/c.htm" opens in "/a/b" with "c.htm" filled in,
// while "c.htm" alone sets no folder. Returns false on cancel, leaving chosen untouched, and also
// for an empty path.
bool SaveAsDialog(CWnd* owner, const std::string& proposed, std::string& chosen) {
  const size_t slash = proposed.find_last_of('/');
  CFileDialog dialog(
      FALSE, "htm", proposed.substr(slash == std::string::npos ? 0 : slash + 1).c_str(),
      OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LoadBrowserString(kStrWebPageFilter).c_str(), owner);
  if (slash != std::string::npos) dialog.m_ofn.initialDir = proposed.substr(0, slash);
  if (dialog.DoModal() != IDOK) return false;
  chosen = dialog.GetPathName();
  return !chosen.empty();
}

}  // namespace

// ---- the tree list ----

const pm::platform::ui::MessageMap* CWebPageTreeList::GetMessageMap() const {
  using pm::platform::ui::OnMessageEntry;
  static const pm::platform::ui::MessageMap map{
      controls::CListBoxWithTips::GetMessageMap(),
      {OnMessageEntry(WM_KEYDOWN, &CWebPageTreeList::OnKeyDown)}};
  return &map;
}

namespace {
// Translates the mouse message's key flags into the broker's own; other flags, such as the pressed
// button, are dropped.
UINT BrokerKeys(UINT flags) {
  UINT keys = 0;
  if (flags & MK_CONTROL) keys |= controls::kKeyCtrl;
  if (flags & MK_SHIFT) keys |= controls::kKeyShift;
  return keys;
}
}  // namespace

// Takes a point in the list's client area. Gives -1 below the last row or without a list widget,
// and callers treat -1 as no row.
int CWebPageTreeList::RowAt(POINT point) const {
  auto* list = qobject_cast<QListWidget*>(GetWidget());
  QListWidgetItem* item = list != nullptr ? list->itemAt(QPoint(point.x, point.y)) : nullptr;
  return item != nullptr ? list->row(item) : -1;
}

// The broker and the context menu work in screen coordinates, while mouse messages bring client
// ones.
POINT CWebPageTreeList::ToScreen(POINT point) const {
  auto* list = qobject_cast<QListWidget*>(GetWidget());
  if (list == nullptr) return point;
  const QPoint g = list->viewport()->mapToGlobal(QPoint(point.x, point.y));
  return POINT{g.x(), g.y()};
}

// A press on a row's expand glyph opens or closes it; one on its label
// arms a drag of its element. A double click acts as a press.
void CWebPageTreeList::OnLButtonDown(UINT flags, POINT point) {
  // A new press forgets the one armed before. A drag may have ended in the broker without a
  // button-up reaching this list, so dragging_ survives only if the broker confirms it.
  armed_ = -1;
  dragging_ = dragging_ && controls::Broker().IsDragging();
  controls::CListBoxWithTips::OnLButtonDown(flags, point);
  const int row = RowAt(point);
  if (row < 0) return;
  auto* list = qobject_cast<QListWidget*>(GetWidget());
  // MarkRect and LabelRect count from the row's own left edge, which lies off screen when the list
  // is scrolled sideways. Scrolled by 30, left is -30 and a press at 10 becomes x = 40.
  const int left = list != nullptr ? list->visualItemRect(list->item(row)).left() : 0;
  const RECT mark = MarkRect(row);
  const int x = point.x - left;
  // The glyph can be hit one pixel beyond either side: a mark from 27 to 36 takes x from 26 to 36.
  // A row without a mark has an empty rectangle, which the first test rules out.
  if (onToggle && mark.right > mark.left && x >= mark.left - 1 && x < mark.right + 1) {
    // The rows are made anew once the list has done with the press.
    QMetaObject::invokeMethod(
        GetWidget(),
        [this, row] {
          if (onToggle) onToggle(row);
        },
        Qt::QueuedConnection);
    // Leaving here keeps a press on the glyph from also arming a drag.
    return;
  }
  const RECT label = LabelRect(row);
  if (x >= label.left && x < label.right && canDrag && canDrag(row)) {
    armed_ = row;
    pressAt_ = point;
  }
}

// Three states: a running drag forwards its moves to the broker, an armed press waits for enough
// movement, and otherwise a move without the left button disarms. The distance is the sum of both
// axes, so 3 right and 3 down starts a drag while 5 straight across does not.
void CWebPageTreeList::OnMouseMove(UINT flags, POINT point) {
  controls::CDragDropBroker& broker = controls::Broker();
  if (dragging_) {
    // Without the broker window's capture the list hands the moves on.
    if (broker.IsDragging())
      broker.MouseMove(ToScreen(point), m_hWnd, BrokerKeys(flags));
    else
      dragging_ = false;
  } else if (armed_ >= 0 && (flags & MK_LBUTTON) &&
             std::abs(point.x - pressAt_.x) + std::abs(point.y - pressAt_.y) >= 6) {
    // Disarmed before the callback runs, so a refused drag is not tried again on the next move; it
    // takes a new press.
    const int row = armed_;
    armed_ = -1;
    auto* list = qobject_cast<QListWidget*>(GetWidget());
    QListWidgetItem* item = list != nullptr ? list->item(row) : nullptr;
    if (item != nullptr && onDragStart) {
      // The outline: the row across the list.
      const QRect r = list->visualItemRect(item);
      const QPoint a = list->viewport()->mapToGlobal(QPoint(0, r.top()));
      const RECT source{a.x(), a.y(), a.x() + list->viewport()->width(), a.y() + r.height()};
      if (onDragStart(row, source, BrokerKeys(flags))) {
        // A true result from the callback does not prove that the broker started, so the broker is
        // asked. The current point is passed on at once instead of waiting for the next move.
        dragging_ = broker.IsDragging();
        if (dragging_) broker.MouseMove(ToScreen(point), m_hWnd, BrokerKeys(flags));
        return;
      }
    }
  } else if (!(flags & MK_LBUTTON)) {
    // The button was released where this list did not see it.
    armed_ = -1;
  }
  controls::CListBoxWithTips::OnMouseMove(flags, point);
}

void CWebPageTreeList::OnLButtonUp(UINT flags, POINT point) {
  armed_ = -1;
  // The flag is cleared before the broker is told, so the list is already out of its drag state
  // while the release is handled. If the broker has ended the drag itself, there is nothing to
  // release.
  if (dragging_) {
    dragging_ = false;
    if (controls::Broker().IsDragging())
      controls::Broker().Release(ToScreen(point), BrokerKeys(flags));
  }
  controls::CListBoxWithTips::OnLButtonUp(flags, point);
}

// The right button: the row's context menu (the row is selected after it).
void CWebPageTreeList::OnRButtonDown(UINT, POINT point) {
  // The base handler is not called. A press below the rows still reaches the callback, with row
  // -1.
  armed_ = -1;
  HideTip(nullptr);
  if (onContextMenu) onContextMenu(RowAt(point), ToScreen(point));
}

// The list owns the brush and the cached bitmaps. The cache can hold null entries for bitmaps that
// did not load.
CWebPageTreeList::~CWebPageTreeList() {
  if (pattern_ != nullptr) DeleteObject(pattern_);
  for (auto& [id, bitmap] : bitmaps_)
    if (bitmap != nullptr) DeleteObject(bitmap);
}

// Loads a bitmap on first use and keeps it until the list is destroyed, so callers must not delete
// the handle. A failed load, or id 0, is cached as null too and is not tried again on later
// paints.
HBITMAP CWebPageTreeList::Bitmap(UINT id) {
  for (const auto& [have, bitmap] : bitmaps_)
    if (have == id) return bitmap;
  HBITMAP loaded = id != 0 ? ::LoadBitmap(BrowserModule(), MAKEINTRESOURCE(id)) : nullptr;
  bitmaps_.emplace_back(id, loaded);
  return loaded;
}

// Takes the row and glyph sizes from the bitmaps. An icon 16 pixels high gives rows of 20, which
// leaves the 2 pixels above and below that DrawItem counts on. If a bitmap is missing, the sizes
// already held stay in force.
void CWebPageTreeList::Measure() {
  BITMAP info{};
  if (HBITMAP table = Bitmap(kIconTable);
      table != nullptr && GetObject(table, sizeof info, &info)) {
    rowHeight_ = info.bmHeight + 4;
    iconWidth_ = info.bmWidth;
  }
  if (HBITMAP glyph = Bitmap(kGlyphOpen);
      glyph != nullptr && GetObject(glyph, sizeof info, &info)) {
    glyphWidth_ = info.bmWidth;
    glyphHeight_ = info.bmHeight;
  }
}

void CWebPageTreeList::MeasureItem(MEASUREITEMSTRUCT* item) {
  Measure();
  item->itemHeight = static_cast<UINT>(rowHeight_);
}

// The glyph's place relative to the row's top left corner, empty for an element without non-text
// children. With a glyph 9 wide, one level is 2 * 9 + 2 = 20 pixels, so at level 1 the mark starts
// at 2 + 20 + 5 = 27. DrawItem and LabelLeft repeat this level width; change all three together.
RECT CWebPageTreeList::MarkRect(int row) const {
  CHtmlElement* e = elementAt ? elementAt(row) : nullptr;
  if (e == nullptr || !e->HasNonTextChildren()) return RECT{};
  const int indent = 2 * glyphWidth_ + 2;
  const int x = 2 + std::max(0, e->GetIndent()) * indent + (indent - glyphWidth_) / 2;
  const int y = (rowHeight_ - glyphHeight_) / 2;
  return RECT{x, y, x + glyphWidth_, y + glyphHeight_};
}

// Leaves room for the levels, the glyph column and the icon. With a glyph 9 wide and an icon 16
// wide, level 1 gives 2 + 20 + 20 + 16 + 3 = 61, and DrawItem puts the icon at 61 - 3 - 16 = 42.
int CWebPageTreeList::LabelLeft(int row) const {
  CHtmlElement* e = elementAt ? elementAt(row) : nullptr;
  const int indent = 2 * glyphWidth_ + 2;
  return 2 + (e != nullptr ? std::max(0, e->GetIndent()) : 0) * indent + indent + iconWidth_ + 3;
}

// Measures the two parts of a row apart, since a component's label is bold and the text after it
// is not. Fonts and the joining blank must match what DrawItem draws, or the drag area, focus
// frame and tip width no longer fit the row.
void CWebPageTreeList::Extents(HDC dc, const CHtmlElement& e, int& label, int& text) const {
  const std::string name = CWebPageTreeRows::RowLabel(e);
  const std::string shown = CWebPageTreeRows::RowDisplayText(e);
  HGDIOBJ old = SelectObject(dc, e.IsComponent() ? controls::BoldFont() : controls::StandardFont());
  label = controls::TextWidth(dc, name.c_str());
  SelectObject(dc, controls::StandardFont());
  // The text follows the label after a blank.
  const std::string rest = name.empty() || shown.empty() ? shown : " " + shown;
  text = controls::TextWidth(dc, rest.c_str());
  SelectObject(dc, old);
}

// The part of a row that can start a drag: as wide as the label, so a press on the grey text after
// it arms nothing. A row without an element gives an empty rectangle that no press can hit.
RECT CWebPageTreeList::LabelRect(int row) const {
  CHtmlElement* e = elementAt ? elementAt(row) : nullptr;
  if (e == nullptr) return RECT{};
  // Measured as the rows are drawn: in the list's own context.
  auto* self = const_cast<CWebPageTreeList*>(this);
  HDC dc = self->GetDC();
  if (dc == nullptr) return RECT{};
  int label = 0, text = 0;
  Extents(dc, *e, label, text);
  self->ReleaseDC(dc);
  const int left = LabelLeft(row);
  // A row without a label: its text stands for it.
  return RECT{left, 0, left + (label > 0 ? label : text), rowHeight_};
}

// Moves the drop bar, with -1 for none. Just the old and the new row are repainted; a number that
// no longer has a row after a refill is skipped.
void CWebPageTreeList::SetDropRow(int row) {
  if (row == dropRow_) return;
  const int was = dropRow_;
  dropRow_ = row;
  auto* list = qobject_cast<QListWidget*>(GetWidget());
  if (list == nullptr) return;
  for (int r : {was, row})
    if (QListWidgetItem* item = r >= 0 ? list->item(r) : nullptr)
      list->viewport()->update(list->visualItemRect(item));
}

// Combines the dotted pattern with what is already there by exclusive or, so the dots show on the
// white and on the selected background. A pixel inverted twice returns to its old colour, so
// pieces that should show must not overlap.
void CWebPageTreeList::Invert(HDC dc, int left, int top, int right, int bottom) {
  if (right <= left || bottom <= top) return;
  // The brush is made once and kept. Without the pattern bitmap it stays null and the area is
  // inverted solid.
  if (pattern_ == nullptr) {
    if (HBITMAP bits = Bitmap(kPatternBitmap)) pattern_ = CreatePatternBrush(bits);
  }
  if (pattern_ == nullptr) {
    const RECT r{left, top, right, bottom};
    InvertRect(dc, &r);
    return;
  }
  HGDIOBJ old = SelectObject(dc, pattern_);
  PatBlt(dc, left, top, right - left, bottom - top, PATINVERT);
  SelectObject(dc, old);
}

// Paints a row from its element, not from the list's item text. It also serves the tip window,
// where hwndItem is not this list; reporting the selection, the drop bar and the tip data are
// therefore tied to inList. The order matters: background, lines, glyph, icon, text, then focus
// and drop bar on top.
void CWebPageTreeList::DrawItem(DRAWITEMSTRUCT* d) {
  const RECT& r = d->rcItem;
  if (r.right <= r.left) return;
  const int row = static_cast<int>(d->itemID);
  CHtmlElement* e = elementAt ? elementAt(row) : nullptr;
  const bool selected = (d->itemState & ODS_SELECTED) != 0;
  const bool inList = d->hwndItem == m_hWnd;
  HBRUSH back = CreateSolidBrush(selected ? RGB(0, 0, 128) : RGB(255, 255, 255));
  FillRect(d->hDC, &r, back);
  DeleteObject(back);
  if (e == nullptr) return;
  // Painting the selected row is what tells the dialog which element is selected; it keeps that as
  // the page's search position.
  if (inList && selected && onSelectedDrawn) onSelectedDrawn(e);
  if (inList && (d->itemAction & ODA_DRAWENTIRE)) {
    // How far the row lies left of the client area: its content's place.
    auto* list = qobject_cast<QListWidget*>(GetWidget());
    QListWidgetItem* item = list != nullptr ? list->item(row) : nullptr;
    // A row scrolled 30 pixels to the left has left -30 and gives an overhang of 30.
    SetTipOverhang(item != nullptr ? -list->visualItemRect(item).left() : 0);
  }
  const int indent = 2 * glyphWidth_ + 2;
  const int level = std::max(0, e->GetIndent());
  // The column of the vertical line for level k. With 20 pixels a level, level 1 gives 2 + 20 + 10
  // = 32 from the row's left edge, inside the glyph that spans 27 to 36.
  const auto middle = [&](int k) { return r.left + 2 + k * indent + indent / 2; };
  // The height of the horizontal line: in a row of 20 with a glyph 9 high, 5 + 4 = 9 below the
  // top.
  const int lineY = r.top + (rowHeight_ - glyphHeight_) / 2 + glyphHeight_ / 2;
  // Dotted lines to the parent and the siblings, in the tip as well.
  if (row >= 0 && row < static_cast<int>(lines_.size())) {
    // The lines are worked out for the whole list in ShowRows; a row beyond them is drawn without
    // any.
    const TreeRowLines& lines = lines_[static_cast<size_t>(row)];
    for (size_t k = 0; k < lines.through.size(); ++k)
      if (lines.through[k] != 0)
        Invert(d->hDC, middle(static_cast<int>(k)), r.top, middle(static_cast<int>(k)) + 1,
               r.bottom);
    const int x = middle(level);
    // The piece from above stops before lineY and the one below starts after it, so neither
    // crosses the horizontal line and inverts its dots back.
    if (lines.up) Invert(d->hDC, x, r.top, x + 1, lineY);
    if (lines.down) Invert(d->hDC, x, lineY + 1, x + 1, r.bottom);
    Invert(d->hDC, x + (lines.up ? 1 : 0), lineY, r.left + 2 + (level + 1) * indent, lineY + 1);
    if (lines.child) Invert(d->hDC, middle(level + 1), lineY + 1, middle(level + 1) + 1, r.bottom);
  }
  // Drawn after the lines, so the glyph's opaque pixels cover them.
  const RECT mark = MarkRect(row);
  if (mark.right > mark.left) {
    if (HBITMAP glyph = Bitmap(e->HasFlags(kElemExpanded) ? kGlyphOpen : kGlyphClosed))
      DrawTransparentBitmap(d->hDC, glyph, POINT{r.left + mark.left, r.top + mark.top},
                            kTransparent);
  }
  const int label = LabelLeft(row);
  if (HBITMAP icon = Bitmap(e->GetIconId())) {
    // The icon covers the lines beneath it.
    const RECT under{r.left + label - 3 - iconWidth_, r.top + 2, r.left + label - 3, r.bottom - 2};
    HBRUSH fill = CreateSolidBrush(selected ? RGB(0, 0, 128) : RGB(255, 255, 255));
    FillRect(d->hDC, &under, fill);
    DeleteObject(fill);
    DrawTransparentBitmap(d->hDC, icon, POINT{r.left + label - 3 - iconWidth_, r.top + 2},
                          kTransparent);
  }
  const std::string name = CWebPageTreeRows::RowLabel(*e);
  const std::string shown = CWebPageTreeRows::RowDisplayText(*e);
  int labelWidth = 0, textWidth = 0;
  Extents(d->hDC, *e, labelWidth, textWidth);
  SetBkMode(d->hDC, TRANSPARENT);
  // Text is clipped to this box, from the label's start to the row's right edge.
  const RECT box{r.left + label, r.top, r.right, r.bottom};
  const auto draw = [&](int x, const std::string& text, HFONT font, COLORREF colour) {
    HGDIOBJ old = SelectObject(d->hDC, font);
    SetTextColor(d->hDC, colour);
    SIZE extent{};
    GetTextExtentPoint32(d->hDC, text.c_str(), static_cast<int>(text.size()), &extent);
    // Centred in the row: text 13 high in a row of 20 starts 3 pixels down. A font taller than the
    // row starts at its top instead of above it.
    ExtTextOut(d->hDC, x, r.top + std::max<int>(0, (rowHeight_ - extent.cy) / 2), ETO_CLIPPED, &box,
               text.c_str(), static_cast<UINT>(text.size()), nullptr);
    SelectObject(d->hDC, old);
  };
  // The label in black (a component's in bold), the text after it in grey.
  if (!name.empty())
    draw(box.left, name, e->IsComponent() ? controls::BoldFont() : controls::StandardFont(),
         selected ? RGB(255, 255, 255) : RGB(0, 0, 0));
  if (!shown.empty())
    draw(box.left + labelWidth, name.empty() ? shown : " " + shown, controls::StandardFont(),
         selected ? RGB(255, 255, 255) : RGB(128, 128, 128));
  const int contentWidth = labelWidth + textWidth;
  if ((d->itemState & ODS_FOCUS) != 0) {
    // Frames the label and text with a little room around them, but ends at the row's right edge
    // when the text is longer.
    RECT focus{r.left + label - 1, r.top,
               std::min<LONG>(r.right, r.left + label + contentWidth + 2), r.bottom};
    DrawFocusRect(d->hDC, &focus);
  }
  // Drop feedback: a 2-pixel bar along the row's bottom edge.
  if (inList && row == dropRow_) Invert(d->hDC, r.left, r.bottom - 2, r.right, r.bottom);
  // The tip learns where the row's content starts and how wide it is at each paint in the list, so
  // its data is that of the last paint.
  if (inList)
    SetItemTipInfo(row, static_cast<WORD>(label), static_cast<WORD>(contentWidth + 2),
                   static_cast<WORD>(r.bottom - r.top));
}

// Handles the keys itself without calling the base. Up stops at the first row and Down at the
// last; with nothing selected GetCurSel gives -1, so Down chooses row 0. Delete is posted, not
// sent, because the dialog answers by refilling this list and should do so after the key is dealt
// with.
LRESULT CWebPageTreeList::OnKeyDown(WPARAM key, LPARAM) {
  // Any key but Shift and Ctrl cancels an armed drag.
  if (key != VK_SHIFT && key != VK_CONTROL) armed_ = -1;
  const int count = GetCount();
  const int at = GetCurSel();
  if (key == VK_DELETE) {
    if (HWND parent = ::GetParent(m_hWnd)) ::PostMessage(parent, WM_WEBPAGE_DELETEELEMENT, 0, 0);
  } else if (key == VK_UP && at > 0) {
    Choose(at - 1);
  } else if (key == VK_DOWN && at + 1 < count) {
    Choose(at + 1);
  }
  return 0;
}

// ---- the Web Page dialog ----

CWebPageEditDlg::CWebPageEditDlg(CWebPage& page, CHtmlElement* select, CWnd* parent)
    : CDialog(IDD_WEB_PAGE_EDIT, parent), page_(page), select_(select) {
  // The default way to ask for a file name, handed to FinishPageEdit in OnOK. It captures the
  // dialog as owner of the file box, so it must not be called after the dialog is gone.
  saveAs_ = [this](const std::string& proposed, std::string& chosen) {
    return SaveAsDialog(this, proposed, chosen);
  };
}

const pm::platform::ui::MessageMap* CWebPageEditDlg::GetMessageMap() const {
  using pm::platform::ui::OnControlEntry;
  using pm::platform::ui::OnMessageEntry;
  static const pm::platform::ui::MessageMap map{
      CDialog::GetMessageMap(),
      {OnMessageEntry(WM_WEBPAGE_DELETEELEMENT, &CWebPageEditDlg::OnDeleteElement),
       OnMessageEntry(WM_WEBPAGE_SHOWFOUND, &CWebPageEditDlg::OnShowFound),
       OnControlEntry(IDC_PAGE_FIND, BN_CLICKED, &CWebPageEditDlg::OnFind),
       OnControlEntry(IDC_PAGE_LINKS, BN_CLICKED, &CWebPageEditDlg::OnLinks),
       OnControlEntry(IDC_PAGE_VIEW, BN_CLICKED, &CWebPageEditDlg::OnView),
       OnControlEntry(IDC_PAGE_SAVE, BN_CLICKED, &CWebPageEditDlg::OnSave)}};
  return &map;
}

BOOL CWebPageEditDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText((page_.folder + "/" + page_.fileTitle).c_str());
  SetDlgItemText(IDC_PAGE_TITLE, page_.GetTitle().c_str());
  tree_.SubclassDlgItem(IDC_PAGE_TREE, this);
  // The callbacks are set before the first ShowRows, since painting a row already needs elementAt.
  tree_.onContextMenu = [this](int row, POINT screen) { ContextMenu(row, screen); };
  tree_.onSelectedDrawn = [this](CHtmlElement* element) { page_.searchPosition = element; };
  // The call arrives queued, so the row is checked against the rows of that moment. The element is
  // fetched before Toggle changes the rows, and it stays selected after the refill.
  tree_.onToggle = [this](int row) {
    if (row < 0 || row >= static_cast<int>(rows_.Rows().size())) return;
    CHtmlElement* element = rows_.Rows()[static_cast<size_t>(row)];
    rows_.Toggle(element);
    ShowRows(element);
  };
  tree_.elementAt = [this](int row) -> CHtmlElement* {
    if (row < 0 || row >= static_cast<int>(rows_.Rows().size())) return nullptr;
    return rows_.Rows()[static_cast<size_t>(row)];
  };
  tree_.canDrag = [this](int row) {
    if (row < 0 || row >= static_cast<int>(rows_.Rows().size())) return false;
    // An element without a tag row, or with a tag marked fixed, cannot be dragged.
    const HtmlTagInfo* tag = rows_.Rows()[static_cast<size_t>(row)]->TagRow();
    return tag != nullptr && !(tag->flags & kTagFixed);
  };
  tree_.onDragStart = [this](int row, const RECT& source, UINT keys) {
    if (row < 0 || row >= static_cast<int>(rows_.Rows().size())) return false;
    // Set before StartDrag, because OfferDropRows offers nothing while dragged_ is null. The
    // broker's reset clears it again, so no pointer to the element stays behind after the drag.
    dragged_ = rows_.Rows()[static_cast<size_t>(row)];
    controls::Broker().SetItemsReset([this] { dragged_ = nullptr; });
    controls::Broker().StartDrag(nullptr, source, tree_.m_hWnd, keys);
    return true;
  };
  RegisterDrops();
  // The rows need their page first. The requested element is then made to show before the fill, as
  // ShowRows can select just what rows_ lists.
  rows_.SetPage(&page_);
  if (select_ != nullptr) rows_.ShowElement(select_);
  ShowRows(select_);
  if (CWnd* ok = GetDlgItem(IDOK)) {
    RECT client{}, okRect{}, treeRect{};
    GetClientRect(&client);
    ok->GetWindowRect(&okRect);
    ScreenToClient(&okRect);
    tree_.GetWindowRect(&treeRect);
    ScreenToClient(&treeRect);
    // The margins OnSize keeps: with a client width of 400 and the OK button ending at 390,
    // rightGap_ is 10. While rightGap_ is negative, OnSize moves nothing.
    rightGap_ = client.right - okRect.right;
    bottomGap_ = client.bottom - treeRect.bottom;
  }
  return TRUE;
}

CWebPageEditDlg::~CWebPageEditDlg() {
  // The registered callback holds this dialog, so it must not outlive it. OnDestroy normally
  // removes it and clears the flag; this covers a dialog whose window did not go that way.
  if (registered_) controls::Broker().UnregisterClient(kTreeClient);
}

void CWebPageEditDlg::OnDestroy() {
  if (registered_) controls::Broker().UnregisterClient(kTreeClient);
  registered_ = false;
  CDialog::OnDestroy();
}

void CWebPageEditDlg::RegisterDrops() {
  // The broker's window holds the capture through a drag and shows its
  // cursors; the browser frame makes it, else it is made under this dialog.
  if (controls::BrokerWindow() == nullptr && tree_.GetWidget() != nullptr)
    controls::CreateBrokerWindow(CWnd::FromWidget(tree_.GetWidget()->window()));
  // A registration left under this name is removed first, so the broker calls this dialog and not
  // an earlier one.
  controls::Broker().UnregisterClient(kTreeClient);
  controls::Broker().RegisterClient(tree_.m_hWnd, kTreeClient,
                                    [this](controls::CDragDropClient& client, int code) -> BOOL {
                                      // At the start of a drag the result tells the broker whether
                                      // there is any place to drop here; at its end the bar is
                                      // cleared wherever it was left.
                                      if (code == controls::kClientBegin)
                                        return OfferDropRows(client);
                                      if (code == controls::kClientEnd) tree_.SetDropRow(-1);
                                      return TRUE;
                                    });
  registered_ = true;
}

// Makes a drop zone for each visible row that could take the dragged element. dragged_ is set just
// by this dialog's own tree, so a drag from elsewhere gets FALSE. The zones hold row numbers and
// element pointers, which hold good until the rows are next remade.
BOOL CWebPageEditDlg::OfferDropRows(controls::CDragDropClient& client) {
  auto* list = qobject_cast<QListWidget*>(tree_.GetWidget());
  if (dragged_ == nullptr || list == nullptr) return FALSE;
  BOOL offered = FALSE;
  const std::vector<CHtmlElement*>& rows = rows_.Rows();
  for (int row = 0; row < static_cast<int>(rows.size()) && row < list->count(); ++row) {
    const QRect r = list->visualItemRect(list->item(row));
    if (!r.intersects(list->viewport()->rect())) continue;  // rows on screen only
    CHtmlElement* target = rows[static_cast<size_t>(row)];
    // Copying may drop an element on itself; moving may not (checked at the drop).
    if (!CWebPageTreeRows::CanDrop(*dragged_, *target, true)) continue;
    const QPoint a = list->viewport()->mapToGlobal(QPoint(0, r.top()));
    // In screen coordinates, like the points the list passes to the broker, and as wide as the
    // list, so the pointer need not be on the label.
    const RECT zone{a.x(), a.y(), a.x() + list->viewport()->width(), a.y() + r.height()};
    client.AddDropTarget(
        [this, row, target](controls::CDropTarget&, int code) -> WORD {
          if (code == controls::kZoneEnter) MarkDropRow(row, true);
          if (code == controls::kZoneLeave) MarkDropRow(row, false);
          if (code != controls::kZoneDrop) return 0;
          MarkDropRow(row, false);
          // Ctrl is read at the drop, not at the start of the drag. A row offered because copying
          // was possible is therefore tested again, and refused with 0 if Ctrl is up and the move
          // is not allowed.
          const bool copying = controls::Broker().CtrlHeld();
          if (dragged_ == nullptr || !CWebPageTreeRows::CanDrop(*dragged_, *target, copying))
            return 0;
          CHtmlElement* shown = rows_.Drop(dragged_, target, copying);
          // The rows are made anew once the broker is done with this zone.
          QMetaObject::invokeMethod(
              tree_.GetWidget(), [this, shown] { ShowRows(shown); }, Qt::QueuedConnection);
          return 1;
        },
        zone, controls::kCurElementMove, controls::kCurElementCopy, target, FALSE);
    offered = TRUE;
  }
  return offered;
}

// Feedback over a drop row: an inverted bar along its bottom edge.
void CWebPageEditDlg::MarkDropRow(int row, bool on) {
  // Leaving clears the bar only if it is still on that row. If row 5 is entered before row 4
  // reports its leave, the bar on 5 stays.
  if (on)
    tree_.SetDropRow(row);
  else if (tree_.DropRow() == row)
    tree_.SetDropRow(-1);
}

// Keeps the margins measured in OnInitDialog: the title widens, the buttons move sideways and the
// tree takes up the change in both directions.
void CWebPageEditDlg::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  CWnd* ok = GetDlgItem(IDOK);
  if (rightGap_ < 0 || ok == nullptr || tree_.m_hWnd == nullptr) return;
  const auto rectOf = [this](CWnd* w) {
    RECT r{};
    w->GetWindowRect(&r);
    ScreenToClient(&r);
    return r;
  };
  const RECT okRect = rectOf(ok), treeRect = rectOf(&tree_);
  // Measured from where the controls are now: at cx = 450 with OK ending at 390 and a gap of 10,
  // dx is 50. Since no earlier size is remembered, a size that was ignored, or a tree rounded to
  // whole rows, is made up for at the next change.
  const int dx = cx - (okRect.right + rightGap_);
  const int dy = cy - (treeRect.bottom + bottomGap_);
  if (dx == 0 && dy == 0) return;
  // A size that leaves the tree 3 pixels or less wide or high is ignored.
  if (treeRect.right - treeRect.left + dx <= 3 || treeRect.bottom - treeRect.top + dy <= 3) return;
  if (CWnd* title = GetDlgItem(IDC_PAGE_TITLE)) {
    const RECT r = rectOf(title);
    title->MoveWindow(r.left, r.top, r.right - r.left + dx, r.bottom - r.top, TRUE);
  }
  for (int id : {IDC_PAGE_FIND, IDC_PAGE_LINKS, IDC_PAGE_VIEW, IDC_PAGE_SAVE, IDOK, IDCANCEL}) {
    CWnd* button = GetDlgItem(id);
    if (button == nullptr) continue;
    const RECT r = rectOf(button);
    button->MoveWindow(r.left + dx, r.top, r.right - r.left, r.bottom - r.top, TRUE);
  }
  tree_.MoveWindow(treeRect.left, treeRect.top, treeRect.right - treeRect.left + dx,
                   treeRect.bottom - treeRect.top + dy, TRUE);
  // Whole rows only.
  auto* list = qobject_cast<QListWidget*>(tree_.GetWidget());
  // An empty list has no row to measure and keeps its exact height.
  const int rowHeight = list != nullptr && list->count() > 0 ? list->sizeHintForRow(0) : 0;
  if (rowHeight > 0) {
    KWIntegralHeight(&tree_, rowHeight);
    // Rounded up past the dialog's edge: a row less.
    const RECT now = rectOf(&tree_);
    if (now.bottom > cy && now.bottom - now.top > rowHeight)
      tree_.MoveWindow(now.left, now.top, now.right - now.left, now.bottom - now.top - rowHeight,
                       TRUE);
  }
}

// Refills the list from rows_ and selects the given element; one that is not listed leaves nothing
// selected. Call it after every change to rows_, or row numbers and elements no longer match.
void CWebPageEditDlg::ShowRows(CHtmlElement* select) {
  tree_.ResetContent();
  tree_.SetDropRow(-1);
  std::vector<int> levels;
  levels.reserve(rows_.Rows().size());
  for (CHtmlElement* e : rows_.Rows()) levels.push_back(std::max(0, e->GetIndent()));
  // Set before the rows are added, so a row painted during the fill finds its lines.
  tree_.SetLines(CWebPageTreeRows::ConnectorLines(levels));
  for (CHtmlElement* e : rows_.Rows()) {
    // Indented by level; the expand mark for an element with children.
    const int indent = std::max(0, e->GetIndent());
    // A closed element at level 2 gets eight blanks, then "+ " and its text.
    std::string text(static_cast<size_t>(indent) * 4, ' ');
    text += e->HasNonTextChildren() ? (e->HasFlags(kElemExpanded) ? "- " : "+ ") : "  ";
    text += CWebPageTreeRows::RowText(*e);
    tree_.AddString(text.c_str());
  }
  const int at = rows_.IndexOfElement(select);
  if (at >= 0) tree_.SetCurSel(at);
}

// Null when nothing is selected; otherwise the entry of rows_ with the list's row number.
CHtmlElement* CWebPageEditDlg::SelectedElement() {
  const int at = tree_.GetCurSel();
  if (at < 0 || at >= static_cast<int>(rows_.Rows().size())) return nullptr;
  return rows_.Rows()[static_cast<size_t>(at)];
}

// Answers the Delete key posted by the list. With no selection, or an element that may not be
// deleted, it beeps and changes nothing.
LRESULT CWebPageEditDlg::OnDeleteElement(WPARAM, LPARAM) {
  CHtmlElement* element = SelectedElement();
  if (element == nullptr || !CWebPageTreeRows::CanDelete(*element)) {
    MessageBeep(0);
    return 0;
  }
  // The old pointer must not be used after this; the element handed back becomes the selection.
  CHtmlElement* next = rows_.DeleteElement(element);
  ShowRows(next);
  return 0;
}

// The element supplies its own menu items. Their commands are turned into menu numbers and the
// chosen number back into a command.
void CWebPageEditDlg::ContextMenu(int row, POINT screen) {
  if (row < 0 || row >= static_cast<int>(rows_.Rows().size())) return;
  CHtmlElement* element = rows_.Rows()[static_cast<size_t>(row)];
  CMenu menu;
  if (!menu.CreatePopupMenu()) return;
  std::vector<HtmlMenuItem> items;
  element->AddMenuItems(items);
  for (const HtmlMenuItem& item : items)
    menu.AppendMenu(MF_STRING, NumberOf(item.command), item.text.c_str());
  const CommandId command = CommandIdOfNumber(
      static_cast<UINT>(menu.TrackPopupMenu(TPM_RETURNCMD, screen.x, screen.y, this)));
  // The row is selected even when the menu was cancelled, and before the command runs, because a
  // command may remake the rows and make this number stale.
  tree_.SetCurSel(row);
  if (command != kNoCommand) RunCommand(command, element);
}

// Carries out a choice from the context menu. An element that may not be deleted is left alone
// without the beep of the Delete key.
void CWebPageEditDlg::RunCommand(CommandId command, CHtmlElement* element) {
  if (element == nullptr) return;
  switch (command) {
    case kCmdDelete:
      if (CWebPageTreeRows::CanDelete(*element)) ShowRows(rows_.DeleteElement(element));
      return;
    case kCmdEditHtml:
      EditHtml(element);
      return;
    case kCmdInsertComponent:
      EditComponent(element);
      return;
    default:
      return;
  }
}

// Lets the user edit an element's HTML and swaps in the result: widen the range, write it out,
// parse the edited text as a page of its own, remove the old elements and insert the new ones. The
// page is unchanged until the parse has produced elements. The element passed in may be deleted on
// the way, so callers must not use it afterwards.
void CWebPageEditDlg::EditHtml(CHtmlElement* element) {
  // The range: up through text-level parents that list nothing else.
  CHtmlElement* start = element;
  // For a word alone in a bold tag that is not listed itself, the bold tag becomes the start, so
  // its markup can be edited too. The climb stops at a parent that is not text-level, at one that
  // is listed or holds another listed element, and below the root.
  for (CHtmlElement* parent = start->Parent(); parent != nullptr && parent->Parent() != nullptr;
       parent = start->Parent()) {
    if (parent->TagRow() != nullptr && !parent->RowHas(kTagTextLevel)) break;
    bool other = false;
    // GetNext walks the page in document order, so the parent's subtree ends at the first element
    // that is not deeper than it.
    const int depth = parent->GetDepth();
    for (CHtmlElement* e = parent; e != nullptr && (e == parent || e->GetDepth() > depth);
         e = e->GetNext())
      if (e != element && e->IsListed()) other = true;
    if (other) break;
    start = parent;
  }
  // The flags are cleared so that after GetHtml they mark exactly the elements its text covers;
  // the removal below relies on them.
  for (CHtmlElement* e = page_.Root(); e != nullptr; e = e->GetNext())
    e->SetFlags(kElemWritten, false);
  std::string text;
  page_.GetHtml(start, text);
  resultedit::CModalEditDlg dialog(this);
  dialog.SetCaption(LoadBrowserString(kStrEditHtmlCaption).c_str());
  dialog.SetText(text.c_str());
  // A component's HTML can be looked at but not typed over.
  if (start->IsComponent()) dialog.SetEditable(FALSE);
  if (dialog.DoModal() != IDOK) return;
  std::string edited;
  dialog.GetText(edited);
  CHtmlString source(edited);
  // The parsed page is temporary and owned here. If the text yields no elements, the edit is
  // dropped and the page stays as it was, so clearing the text does not delete the element.
  std::unique_ptr<CWebPage> parsed(CWebPage::Parse("Edit HTML", ReadHtmlSource, &source, false));
  if (parsed == nullptr || parsed->Root() == nullptr || parsed->Root()->FirstChild() == nullptr)
    return;
  CHtmlElement* chain = parsed->Root()->FirstChild();
  // Take the new elements out of the temporary page.
  std::vector<CHtmlElement*> fresh;
  // Collected before unlinking, because Unlink breaks the sibling chain this loop follows. Once
  // unlinked, the elements no longer go with the temporary page.
  for (CHtmlElement* c = chain; c != nullptr; c = c->NextSibling()) fresh.push_back(c);
  for (CHtmlElement* c : fresh) c->Unlink();
  CHtmlElement* parent = start->Parent();
  // The new elements go behind this one, so it has to survive: siblings covered by the text are
  // passed over. If none is left, the first new element goes in through the parent.
  CHtmlElement* before = start->PrevSibling();
  while (before != nullptr && before->HasFlags(kElemWritten)) before = before->PrevSibling();
  // The covered elements go, one at a time, from the last.
  std::vector<CHtmlElement*> covered;
  // Just the covered elements directly under the range's parent are collected, not those nested
  // inside them.
  for (CHtmlElement* e = page_.Root(); e != nullptr; e = e->GetNext())
    if (e->HasFlags(kElemWritten) && e->Parent() == parent) covered.push_back(e);
  // Taken out of the rows while still linked and alive, so that rows_ keeps no pointer to a
  // deleted element.
  for (CHtmlElement* e : covered) rows_.HideElement(e);
  for (auto it = covered.rbegin(); it != covered.rend(); ++it) {
    (*it)->Unlink();
    delete *it;
  }
  // Leaves no marks behind for whatever reads these flags next.
  for (CHtmlElement* e = page_.Root(); e != nullptr; e = e->GetNext())
    e->SetFlags(kElemWritten, false);
  // Each new element follows the one before it, which keeps the order of the edited text: A, B, C
  // go in as before, A, B, C.
  CHtmlElement* after = before;
  for (CHtmlElement* c : fresh) {
    c->Unlink();
    if (after != nullptr)
      c->InsertAfter(after);
    else if (parent != nullptr)
      parent->InsertChildren(c, false);
    after = c;
  }
  // The rows catch up with the changed page before the new elements are shown in them.
  rows_.Resync();
  for (CHtmlElement* c : fresh) rows_.ShowElement(c);
  // The edited range may have held the page's title.
  SetDlgItemText(IDC_PAGE_TITLE, page_.GetTitle().c_str());
  page_.modified = 1;
  // The list of new elements cannot be empty here, since the parse was checked for a first child.
  ShowRows(fresh.front());
}

// Edits a template element through its own dialog and everything else through the report component
// dialog, which either changes the component at hand or makes a new one beside the element.
void CWebPageEditDlg::EditComponent(CHtmlElement* element) {
  if (element->TagId() == kTagKwTemplate) {
    CTemplateDlg dialog(element, this);
    if (dialog.DoModal() == IDOK && dialog.Choices().changed) {
      // Called for its effect on the element; the result is not needed, as the template is already
      // in the page.
      dialog.Choices().GetTemplateElement();
      page_.modified = 1;
      ShowRows(element);
    }
    return;
  }
  CExportReportElementDlg dialog(&page_, element, this);
  if (dialog.DoModal() != IDOK) return;
  const CReportComponentChoices& c = dialog.Choices();
  // Without a kind there is nothing to make, and the page is left unmodified.
  if (c.kind == nullptr) return;
  CKwElement* component =
      c.Existing() ? static_cast<CKwElement*>(element) : new CKwElement(c.kind->tag);
  component->SetKind(c.kind);
  component->exportStyleName = c.label;
  // An empty field removes the attribute instead of leaving an empty one in the page; the
  // description below is treated alike.
  if (c.reportName.empty())
    component->RemoveAttribute("REPORT");
  else
    component->SetAttribute("REPORT", c.reportName.c_str());
  if (c.description.empty())
    component->RemoveAttribute("DESCRIPTION");
  else
    component->SetAttribute("DESCRIPTION", c.description.c_str());
  // A new component joins the page once its kind and attributes are set, and must be linked in
  // before rows_ can show it.
  if (!c.Existing()) {
    element->InsertBehind(component);
    rows_.ShowElement(component);
  }
  page_.modified = 1;
  ShowRows(component);
}

// Answers the message that a search has found something; the element is passed in the page, not in
// the message. It is made to show first, since it may lie in a closed branch.
LRESULT CWebPageEditDlg::OnShowFound(WPARAM, LPARAM) {
  if (page_.foundElement == nullptr) return 0;
  rows_.ShowElement(page_.foundElement);
  ShowRows(page_.foundElement);
  return 0;
}

void CWebPageEditDlg::OnFind() { page_.ShowFindDialog(this); }

void CWebPageEditDlg::OnLinks() {
  CLinkResolveDlg links(page_, this);
  links.EnableEditPage(false);
  links.DoModal();
}

void CWebPageEditDlg::OnView() {
  // The file on disk lacks unsaved changes, and a page without a folder has no file to show, so a
  // temporary copy is written and opened instead. If either step fails, nothing is opened.
  if (page_.modified || page_.folder.empty()) {
    if (!page_.MakeTempFile() || !page_.SaveAs(page_.TempFile().c_str())) return;
    ShellExecute(GetSafeHwnd(), "open", page_.TempFile().c_str(), nullptr, nullptr, 1);
    return;
  }
  page_.ViewInBrowser();
}

void CWebPageEditDlg::OnOK() {
  // The template is settled before FinishPageEdit, so a new template element or update stamp is
  // part of what gets saved. Declining the question, or cancelling the template dialog, does not
  // stop the closing.
  if (AsksForTemplate(page_)) {
    auto* question = new CMessage(kStrMakeTemplate, kMessageQuestion, kStyleYesNo);
    question->Log();
    if (question->Display() == 1) {
      CTemplateDlg dialog(nullptr, this);
      if (dialog.DoModal() == IDOK) {
        CHtmlElement* element = dialog.Choices().GetTemplateElement();
        CHtmlElement* html = page_.FindElement(kTagHtml, 0);
        (html != nullptr ? html : page_.Root())->InsertChildren(element, false);
        page_.modified = 1;
      }
    }
  } else if (CHtmlElement* templ = page_.FindElement(kTagKwTemplate, 0)) {
    templ->StampTimeUser("UPDATE");
  }
  // The base OnOK is not called, as the outcome of saving decides: the dialog can stay open, end
  // as cancelled or end with OK.
  switch (FinishPageEdit(page_, saveAs_)) {
    case PageFinish::kStayOpen:
      return;
    case PageFinish::kCancelled:
      EndDialog(IDCANCEL);
      return;
    case PageFinish::kClose:
      EndDialog(IDOK);
      return;
  }
}

// ---- the template dialog ----

const pm::platform::ui::MessageMap* CTemplateDlg::GetMessageMap() const {
  using pm::platform::ui::OnControlEntry;
  static const pm::platform::ui::MessageMap map{
      CDialog::GetMessageMap(),
      {OnControlEntry(IDC_TEMPLATE_NAME, EN_CHANGE, &CTemplateDlg::OnTyped),
       OnControlEntry(IDC_TEMPLATE_DESCRIPTION, EN_CHANGE, &CTemplateDlg::OnTyped)}};
  return &map;
}

BOOL CTemplateDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Filling a field raises the same change notice as typing. Without this flag, setting the name
  // would run OnTyped while the description field is still empty and overwrite the stored
  // description with that.
  showing_ = true;
  SetDlgItemText(IDC_TEMPLATE_NAME, choices_.name.c_str());
  SetDlgItemText(IDC_TEMPLATE_HISTORY, choices_.History().c_str());
  SetDlgItemText(IDC_TEMPLATE_DESCRIPTION, choices_.description.c_str());
  showing_ = false;
  if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(choices_.OkEnabled() ? TRUE : FALSE);
  return TRUE;
}

// Copies both fields on any change, so the OK button follows what is typed.
void CTemplateDlg::OnTyped() {
  if (showing_) return;
  choices_.Typed();
  choices_.name = Control(*this, IDC_TEMPLATE_NAME)->GetText();
  choices_.description = Control(*this, IDC_TEMPLATE_DESCRIPTION)->GetText();
  if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(choices_.OkEnabled() ? TRUE : FALSE);
}

// Reads the fields once more and checks again, since the OK command can come from the keyboard as
// well; if the choices are not complete, the dialog stays open.
void CTemplateDlg::OnOK() {
  choices_.name = Control(*this, IDC_TEMPLATE_NAME)->GetText();
  choices_.description = Control(*this, IDC_TEMPLATE_DESCRIPTION)->GetText();
  if (choices_.OkEnabled()) EndDialog(IDOK);
}

// ---- Edit > Web Page... ----

void EditWebPageFromFile(CWnd* owner) {
  // The folder of the last chosen file is where the box opens next time. It is stored as soon as a
  // file is picked, even if loading that file then fails.
  const std::string folder = BrowserApp().GetProfileString(kEditFolderKey);
  CFileDialog dialog(TRUE, "htm", nullptr, OFN_HIDEREADONLY,
                     LoadBrowserString(kStrWebPageFilter).c_str(), owner);
  if (!folder.empty()) dialog.m_ofn.initialDir = folder;
  if (dialog.DoModal() != IDOK) return;
  const std::string path = dialog.GetPathName();
  const size_t slash = path.find_last_of('/');
  if (slash != std::string::npos)
    BrowserApp().WriteProfileString(kEditFolderKey, path.substr(0, slash).c_str());
  // Owned here, so the page is deleted when this function returns, after Edit has come back.
  std::unique_ptr<CWebPage> page(CWebPage::LoadFromFile(path.c_str(), false));
  if (page == nullptr) return;
  page->Edit(nullptr);
  // The editor is the browser frame's: once it closes, the window that
  // asked for it (the web-site editor) comes back to the front, not the
  // frame the editor's closing activates.
  CWnd* frame = CWnd::FromHandle(FolderFrame().frameWindow());
  // Top-level windows are compared, because the owner may be a child inside the frame; in that
  // case, or if its window is hidden, nothing is brought forward.
  QWidget* asked =
      owner != nullptr && owner->GetWidget() != nullptr ? owner->GetWidget()->window() : nullptr;
  QWidget* main =
      frame != nullptr && frame->GetWidget() != nullptr ? frame->GetWidget()->window() : nullptr;
  if (asked != nullptr && asked != main && asked->isVisible()) owner->SetForegroundWindow();
}

}  // namespace pm::reportnav::web
