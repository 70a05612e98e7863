/*
 * Shows the report layout as an owner-drawn list and turns mouse, keyboard and menu input into
 * changes of the layout. Each line carries a CJXRLayoutItem pointer as its item data, and
 * m_entries owns those items. The Events filter feeds the drag methods, which keep the dragged
 * line in m_nDragSource, with -1 for no drag. Selections, deletions and drops are translated from
 * list lines to element indexes and id paths, then passed to the layout manager. Those
 * translations must be made before the lines change, because they read the current lines.
 */
#include "reports/rptdesigner/ui/editor/selection_list.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPalette>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <cstdlib>

#include "platform/core/messages.h"
#include "platform/core/services.h"
#include "platform/gdi/wingdi.h"
#include "platform/qt/qt_frame.h"
#include "reports/rptdesigner/core/designer_strings.h"
#include "reports/rptdesigner/ui/editor/properties_sheet.h"

using namespace pm::rptdesigner::ui;

namespace {

COLORREF ToColorRef(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }
COLORREF HighlightColor() {
  return ToColorRef(QApplication::palette().color(QPalette::Active, QPalette::Highlight));
}
COLORREF WindowColor() { return ToColorRef(QApplication::palette().color(QPalette::Base)); }
COLORREF MenuColor() { return ToColorRef(QApplication::palette().color(QPalette::Window)); }

// The cursor shown before a drag changed it (saved the first time).
HCURSOR g_savedCursor = nullptr;
// A separate flag is needed because SetCursor can return null as a valid previous cursor.
bool g_cursorSaved = false;

void RestoreCursor() {
  if (!g_cursorSaved) return;
  SetCursor(g_savedCursor);
  g_cursorSaved = false;
  g_savedCursor = nullptr;
}

LOGFONT GuiFont() {
  LOGFONT lf{};
  GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
  return lf;
}

// Measures in a memory DC, so no window is needed. The old font is selected back before the DC is
// deleted, leaving the caller's font free to be deleted later.
int LineHeightOf(HFONT font) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  SelectObject(dc, old);
  DeleteDC(dc);
  return tm.tmHeight + tm.tmExternalLeading;
}

HFONT MakeFont(LONG height, LONG weight) {
  LOGFONT lf = GuiFont();
  lf.lfHeight = height;
  lf.lfWeight = weight;
  return CreateFontIndirect(&lf);
}

}  // namespace

// Computes number * numerator / denominator, rounding halves away from zero, and returns -1 for a
// zero denominator. The product is held in 64 bits so that it cannot overflow before the division.
// For -11, 12 and 10 the product is -132, the magnitude (132 + 5) / 10 is 13, and the result is
// -13.
int JXRMulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  const long long product = static_cast<long long>(number) * numerator;
  const long long half = std::llabs(static_cast<long long>(denominator)) / 2;
  const bool negative = (product < 0) != (denominator < 0);
  const long long magnitude =
      (std::llabs(product) + half) / std::llabs(static_cast<long long>(denominator));
  return static_cast<int>(negative ? -magnitude : magnitude);
}

// The fonts are made on the first call and shared by all entries, which only borrow the handles;
// deleting an entry must not delete its font. The bold font is a fifth larger than the GUI font.
const CJXRLayoutFonts& GetLayoutFonts() {
  static CJXRLayoutFonts fonts = [] {
    CJXRLayoutFonts f;
    const LOGFONT gui = GuiFont();
    f.guiHeight = gui.lfHeight;
    f.bold = MakeFont(JXRMulDiv(gui.lfHeight, 12, 10), FW_BOLD);
    f.normal = MakeFont(gui.lfHeight, FW_NORMAL);
    f.boldHeight = LineHeightOf(f.bold);
    f.normalHeight = LineHeightOf(f.normal);
    return f;
  }();
  return fonts;
}

// The mouse and keys of the list's widget: the drag list's protocol, the
// Delete key and the context menu.
class CJXRSelectionList::Events : public QObject {
 public:
  explicit Events(CJXRSelectionList* list) : list_(list) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* view = qobject_cast<QListWidget*>(list_->GetWidget());
    if (view == nullptr) return false;
    switch (event->type()) {
      // A press only arms a drag and returns false, so the list still handles the click and its
      // selection.
      case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() != Qt::LeftButton) return false;
        press_ = e->position().toPoint();
        pressLine_ = list_->LineFromPoint(POINT{press_.x(), press_.y()});
        armed_ = true;
        return false;
      }
      case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        const QPoint p = e->position().toPoint();
        if (list_->GetDragSource() < 0) {
          if (!armed_ || !(e->buttons() & Qt::LeftButton)) return false;
          if ((p - press_).manhattanLength() < QApplication::startDragDistance()) return false;
          // Disarmed before BeginDrag, so a line that may not be dragged is asked about once per
          // press and not on each further move.
          armed_ = false;
          if (!list_->BeginDrag(pressLine_)) return false;
        }
        // The whole view counts as inside, its frame and scroll bars included, so the viewport
        // point is mapped to the view first.
        const bool inside = view->rect().contains(view->viewport()->mapTo(view, p));
        list_->Dragging(LineAt(view, p), inside);
        return true;
      }
      case QEvent::MouseButtonRelease: {
        // A release without a running drag is left to the list as an ordinary click.
        armed_ = false;
        if (list_->GetDragSource() < 0) return false;
        auto* e = static_cast<QMouseEvent*>(event);
        const QPoint p = e->position().toPoint();
        const bool inside = view->rect().contains(view->viewport()->mapTo(view, p));
        if (inside) {
          list_->Dropped(LineAt(view, p));
        } else {
          list_->CancelDrag();
        }
        return true;
      }
      case QEvent::KeyPress: {
        auto* e = static_cast<QKeyEvent*>(event);
        // Escape is taken only during a drag; otherwise it passes on to the usual key handling.
        if (e->key() == Qt::Key_Escape && list_->GetDragSource() >= 0) {
          list_->CancelDrag();
          return true;
        }
        if (e->key() == Qt::Key_Delete) {
          list_->DeleteSelected();
          return true;
        }
        return false;
      }
      case QEvent::ContextMenu: {
        auto* e = static_cast<QContextMenuEvent*>(event);
        // A menu request that does not come from the mouse is swallowed without opening a menu.
        if (e->reason() != QContextMenuEvent::Mouse) return true;
        QPoint p = e->pos();
        // The filter sits on both the view and its viewport. A point reported by the view is
        // converted, because OnContextMenu expects viewport coordinates.
        if (watched == view) p = view->viewport()->mapFrom(view, p);
        // The menu opens once the click has been delivered, so that the
        // button's release does not close it again.
        QPointer<QWidget> alive(view);
        CJXRSelectionList* list = list_;
        QTimer::singleShot(0, view, [alive, list, p] {
          if (alive) list->OnContextMenu(POINT{p.x(), p.y()});
        });
        return true;
      }
      default:
        return false;
    }
  }

 private:
  // The line under a viewport point; no line below the last one.
  static int LineAt(QListWidget* view, const QPoint& p) {
    QListWidgetItem* item = view->itemAt(p);
    return item != nullptr ? view->row(item) : -1;
  }
  CJXRSelectionList* list_;
  QPoint press_;
  int pressLine_ = -1;
  bool armed_ = false;
};

CJXRSelectionList::CJXRSelectionList() = default;

CJXRSelectionList::~CJXRSelectionList() {
  // The entries go here, and with them the two menu fonts this object made; the layout fonts are
  // shared and stay.
  DeleteEntries();
  if (m_menuBold != nullptr) DeleteObject(m_menuBold);
  if (m_menuNormal != nullptr) DeleteObject(m_menuNormal);
}

BOOL CJXRSelectionList::Create(const RECT& rect, CWnd* parent) {
  // Border, notify and no integral height, as the platform numbers them.
  constexpr DWORD kBorder = 0x00800000;
  constexpr DWORD kNotify = 0x0001;
  constexpr DWORD kNoIntegralHeight = 0x0100;
  const DWORD style = WS_CHILD | WS_VISIBLE | kBorder | WS_VSCROLL | WS_HSCROLL |
                      kNoIntegralHeight | LBS_OWNERDRAWVARIABLE | kNotify;
  if (!CControlWnd::Create("", style, rect, parent, IDC_LAYOUT_LIST)) return FALSE;
  const LOGFONT gui = GuiFont();
  // Both menu fonts use the plain GUI height, unlike the enlarged bold font of the layout lines.
  m_menuNormal = MakeFont(gui.lfHeight, FW_NORMAL);
  m_menuBold = MakeFont(gui.lfHeight, FW_BOLD);
  m_noDrop = LoadCursor(pm::rptdesigner::DesignerModule(), MAKEINTRESOURCE(IDC_CURSOR_NODROP));
  m_drop = LoadCursor(pm::rptdesigner::DesignerModule(), MAKEINTRESOURCE(IDC_CURSOR_DROP));
  if (auto* view = qobject_cast<QListWidget*>(GetWidget())) {
    view->setFrameShadow(QFrame::Sunken);
    m_events = std::make_unique<Events>(this);
    // Keys arrive at the view and mouse events at its viewport, so the filter is needed on both.
    view->installEventFilter(m_events.get());
    view->viewport()->installEventFilter(m_events.get());
    view->setToolTip("Document Structure");
  }
  return TRUE;
}

// --- Entries ---

CJXRLayoutItem* CJXRSelectionList::GetEntry(int line) const {
  if (line < 0 || line >= GetCount()) return nullptr;
  return reinterpret_cast<CJXRLayoutItem*>(GetItemData(line));
}

// Takes ownership of the entry. m_pInserting gives MeasureItem the entry while InsertString runs,
// when the line's item data may not be set yet. If the insertion fails, the entry stays in
// m_entries and is freed with the rest.
void CJXRSelectionList::InsertEntry(CJXRLayoutItem* entry, int line) {
  m_entries.insert(entry);
  m_pInserting = entry;
  const int at = InsertString(line, reinterpret_cast<LPCSTR>(entry));
  if (at >= 0) SetItemData(at, reinterpret_cast<DWORD_PTR>(entry));
  m_pInserting = nullptr;
}

void CJXRSelectionList::InsertEntry(int position, int kind, const CString& text,
                                    const ID_OBJECT* id, int level) {
  const CJXRLayoutFonts& fonts = GetLayoutFonts();
  auto* entry = new CJXRLayoutItem;
  entry->kind = kind;
  entry->text = text;
  // Only the pointer is stored, so the object must outlive the line.
  entry->id = id;
  entry->indent = LayoutEntryIndent(level);
  const bool bold = kind == JXR_KIND_DOCUMENT || kind == JXR_KIND_DOC_NODE ||
                    kind == JXR_KIND_SECTION || kind == JXR_KIND_TABLE;
  entry->font = bold ? fonts.bold : fonts.normal;
  // The 4 extra pixels are used by DrawItem: 2 above the text and 2 for the separator. A text
  // height of 16 gives a line of 20, with text in rows 2 to 17 and the separator in rows 18 and
  // 19.
  entry->height = (bold ? fonts.boldHeight : fonts.normalHeight) + 4;
  entry->color = kind == JXR_KIND_DOCUMENT  ? RGB(255, 0, 0)
                 : kind == JXR_KIND_SECTION ? RGB(0, 0, 255)
                                            : RGB(0, 0, 0);
  InsertEntry(entry, position);
}

int CJXRSelectionList::GetEntryKind(int position) const {
  const CJXRLayoutItem* e = GetEntry(position);
  return e != nullptr ? e->kind : JXR_KIND_NONE;
}

int CJXRSelectionList::GetLineIndent(int line) const {
  const CJXRLayoutItem* e = GetEntry(line);
  return e != nullptr ? e->indent : 0;
}

const ID_OBJECT* CJXRSelectionList::GetLineId(int line) const {
  const CJXRLayoutItem* e = GetEntry(line);
  return e != nullptr ? e->id : nullptr;
}

// The line leaves the view before its entry is freed, so the view never holds a pointer to a
// deleted item. The selection is read first, while the line numbers still match.
void CJXRSelectionList::DeleteLine(int line) {
  CJXRLayoutItem* e = GetEntry(line);
  if (e == nullptr) return;
  // A deleted selected line leaves no selection (the view would move it on).
  const bool selected = GetCurSel() == line;
  DeleteString(static_cast<UINT>(line));
  if (selected) SetCurSel(-1);
  m_entries.erase(e);
  delete e;
}

void CJXRSelectionList::DeleteEntries() {
  for (CJXRLayoutItem* e : m_entries) delete e;
  m_entries.clear();
}

void CJXRSelectionList::RemoveAllEntries() {
  // The lines go before the entries they point to, for the same reason as in DeleteLine.
  if (m_hWnd != nullptr) ResetContent();
  DeleteEntries();
  m_nExtent = 0;
}

void CJXRSelectionList::RemoveElementEntries(int position) {
  if (position < 0 || position >= GetCount()) return;
  DeleteLine(position);
  while (position < GetCount() && !IsElementLine(GetEntryKind(position))) DeleteLine(position);
}

void CJXRSelectionList::RemoveEntryLines(int line) {
  // DrawItem only ever widens the extent, so it is reset here and grows again from the lines that
  // are drawn next.
  SetHorizontalExtent(0);
  ::RemoveEntryLines(*this, line);
}

void CJXRSelectionList::SetRedraw(BOOL redraw) {
  if (QWidget* w = GetWidget()) {
    w->setUpdatesEnabled(redraw != FALSE);
    if (redraw) w->update();
  }
}

void CJXRSelectionList::SetHorizontalExtent(int extent) { m_nExtent = extent; }

// --- Drawing ---

void CJXRSelectionList::MeasureItem(MEASUREITEMSTRUCT* item) {
  // The entry being inserted, else the line's own (the views measure late).
  const CJXRLayoutItem* e = m_pInserting != nullptr
                                ? m_pInserting
                                : reinterpret_cast<const CJXRLayoutItem*>(item->itemData);
  if (e != nullptr) item->itemHeight = static_cast<UINT>(e->height);
}

void CJXRSelectionList::DrawItem(DRAWITEMSTRUCT* item) {
  const auto* e = reinterpret_cast<const CJXRLayoutItem*>(item->itemData);
  // A paint can name a line that is already gone; nothing is drawn for it.
  if (e == nullptr || static_cast<int>(item->itemID) >= GetCount()) return;
  const bool selected = (item->itemState & ODS_SELECTED) != 0;
  RECT r = item->rcItem;
  HBRUSH fill = CreateSolidBrush(selected ? HighlightColor() : WindowColor());
  FillRect(item->hDC, &r, fill);
  DeleteObject(fill);
  if ((item->itemState & ODS_FOCUS) != 0) {
    DrawFocusRect(item->hDC, &r);
  } else {
    // The separator along the bottom: a sunken inner edge.
    HPEN shadow = CreatePen(PS_SOLID, 1, RGB(160, 160, 160));
    HGDIOBJ oldPen = SelectObject(item->hDC, shadow);
    MoveToEx(item->hDC, r.left, r.bottom - 2, nullptr);
    LineTo(item->hDC, r.right, r.bottom - 2);
    HPEN light = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    SelectObject(item->hDC, light);
    MoveToEx(item->hDC, r.left, r.bottom - 1, nullptr);
    LineTo(item->hDC, r.right, r.bottom - 1);
    // The old pen goes back first, because GDI cannot delete a pen that is still selected into a
    // DC.
    SelectObject(item->hDC, oldPen);
    DeleteObject(shadow);
    DeleteObject(light);
  }
  HGDIOBJ oldFont = SelectObject(item->hDC, e->font);
  const COLORREF oldText = SetTextColor(item->hDC, selected ? RGB(255, 255, 255) : e->color);
  const int oldMode = SetBkMode(item->hDC, TRANSPARENT);
  TextOut(item->hDC, r.left + e->indent, r.top + 2, e->text.c_str(),
          static_cast<int>(e->text.size()));
  SIZE size{};
  GetTextExtentPoint32(item->hDC, e->text.c_str(), static_cast<int>(e->text.size()), &size);
  // The extent follows the widest line drawn so far: an indent of 20 and a text 100 wide need 20 +
  // 100 + 3 = 123.
  if (e->indent + size.cx + 3 > m_nExtent) SetHorizontalExtent(e->indent + size.cx + 3);
  SetBkMode(item->hDC, oldMode);
  SetTextColor(item->hDC, oldText);
  SelectObject(item->hDC, oldFont);
}

// --- Selection and properties ---

void CJXRSelectionList::ShowSelection() {
  CJXRLayoutManager& lm = CJXRLayoutManager::Instance();
  const int line = GetCurSel();
  if (line < 0) {
    lm.ShowProperties(0, nullptr);
    return;
  }
  // The sheet keeps the path it was shown; it lives until the next one.
  CIdPath* path = BuildLinePath(*this, line);
  if (m_pSheet != nullptr) m_pSheet->KeepPath(path);
  lm.ShowProperties(LineToElement(line), path);
}

// The sheet's window is opened before the selection is shown. Page 0 is activated last, since
// showing another kind of element may rebuild the pages and pick a different one.
void CJXRSelectionList::OpenProperties(bool activateTreePage) {
  if (m_pSheet == nullptr) return;
  if (!m_pSheet->HasWindow()) m_pSheet->OpenWindow();
  ShowSelection();
  if (activateTreePage) m_pSheet->SetActivePage(0);
}

BOOL CJXRSelectionList::DeleteSelected() {
  const int line = GetCurSel();
  if (line < 0) return FALSE;
  const int kind = GetEntryKind(line);
  // Relies on the numeric order of the kinds: only those from JXR_KIND_SECTION to JXR_KIND_COLUMN
  // can be deleted, and CanDeleteLine may still refuse.
  if (kind < JXR_KIND_SECTION || kind > JXR_KIND_COLUMN) return FALSE;
  if (!CanDeleteLine(*this, line)) return FALSE;
  // Index and path are taken before the lines go, since afterwards the same line number would name
  // something else.
  const int index = LineToElement(line);
  CIdPath* path = BuildLinePath(*this, line);
  SetRedraw(FALSE);
  RemoveEntryLines(line);
  SetRedraw(TRUE);
  CJXRLayoutManager::Instance().DeleteEntry(index, path);
  if (m_pSheet != nullptr) {
    // The path must survive DeleteEntry. After that the sheet takes it over and frees the one it
    // kept before; without a sheet it is freed here.
    m_pSheet->KeepPath(path);
  } else {
    delete path;
  }
  return TRUE;
}

BOOL CJXRSelectionList::OnReflectedCommand(WORD code) {
  if (code == LBN_SELCHANGE) {
    ShowSelection();
    return FALSE;
  }
  if (code == LBN_DBLCLK) {
    // A double click keeps the sheet's current page, while the menu command in OnCommand switches
    // to the tree page.
    OpenProperties(false);
    return FALSE;
  }
  return FALSE;
}

BOOL CJXRSelectionList::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case ID_ITEM_PROPERTIES:
    case ID_DOCUMENT_PROPERTIES:
    case ID_PICTURE_PROPERTIES:
      OpenProperties(true);
      return TRUE;
    case ID_ITEM_DELETE:
      DeleteSelected();
      return TRUE;
    default:
      return CListBox::OnCommand(wParam, lParam);
  }
}

// --- Context menu ---

int CJXRSelectionList::LineFromPoint(POINT client) const {
  auto* view = qobject_cast<QListWidget*>(GetWidget());
  if (view == nullptr || view->count() == 0) return -1;
  if (QListWidgetItem* item = view->itemAt(QPoint(client.x, client.y))) return view->row(item);
  // Below the last line: the last one; above the first: the first.
  return client.y < 0 ? 0 : view->count() - 1;
}

void CJXRSelectionList::OnContextMenu(POINT client) {
  auto* view = qobject_cast<QListWidget*>(GetWidget());
  if (view == nullptr || !view->viewport()->rect().contains(QPoint(client.x, client.y))) return;
  const int line = LineFromPoint(client);
  if (line < 0) return;
  const int index = LineToElement(line);
  std::unique_ptr<CIdPath> path(BuildLinePath(*this, line));
  // The kind comes from the layout manager and not from the line's entry, and it picks the
  // submenu: 2 for pictures, 1 for the document kinds, 0 for the rest.
  const int kind = CJXRLayoutManager::Instance().GetElementKind(index, path.get());
  int sub = 0;
  if (kind == JXR_KIND_PICTURE) {
    sub = 2;
  } else if (kind >= JXR_KIND_DOCUMENT && kind <= JXR_KIND_DOC_LEAF) {
    sub = 1;
  }
  // The clicked line becomes the selection first, because the menu commands act on the current
  // selection.
  SetCurSel(line);
  CMenu menu;
  if (!menu.LoadMenu(IDR_LAYOUT_MENUS)) return;
  CMenu* popup = menu.GetSubMenu(sub);
  if (popup == nullptr) return;
  const std::vector<UINT> items = sub == 0   ? std::vector<UINT>{ID_ITEM_PROPERTIES, ID_ITEM_DELETE}
                                  : sub == 1 ? std::vector<UINT>{ID_DOCUMENT_PROPERTIES}
                                             : std::vector<UINT>{ID_PICTURE_PROPERTIES};
  // Owner-drawn items send their measure and draw messages to this window, where WindowProc
  // handles them. The ids listed must match those of the chosen submenu.
  for (UINT id : items) popup->ModifyMenu(id, MF_BYCOMMAND | MF_OWNERDRAW, id, nullptr);
  const QPoint global = view->viewport()->mapToGlobal(QPoint(client.x, client.y));
  popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, global.x(), global.y(), this);
  if (m_pSheet != nullptr && m_pSheet->HasWindow()) ShowSelection();
}

void CJXRSelectionList::MeasureMenuItem(MEASUREITEMSTRUCT* item) const {
  const bool isDelete = item->itemID == ID_ITEM_DELETE;
  const CString text =
      pm::rptdesigner::LoadDesignerString(isDelete ? IDS_MENU_DELETE : IDS_MENU_PROPERTIES);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, isDelete ? m_menuNormal : m_menuBold);
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  SIZE extent{};
  GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &extent);
  SelectObject(dc, old);
  DeleteDC(dc);
  item->itemHeight = static_cast<UINT>(tm.tmHeight + tm.tmExternalLeading);
  // The average width times the length, as long as the text fits in it
  // (bold text runs wider than its font's average).
  const LONG width = tm.tmAveCharWidth * static_cast<LONG>(text.size()) + 6;
  // Takes the larger of two widths, the second being the 4 pixels DrawMenuItem leaves on the left,
  // the text and 6 on the right. Ten characters averaging 6 give 66; if the text really measures
  // 60, 60 + 4 + 6 = 70 wins.
  item->itemWidth = static_cast<UINT>(std::max(width, extent.cx + 4 + 6));
}

void CJXRSelectionList::DrawMenuItem(const DRAWITEMSTRUCT* item) const {
  const bool isDelete = item->itemID == ID_ITEM_DELETE;
  const bool selected = (item->itemState & ODS_SELECTED) != 0;
  const CString text =
      pm::rptdesigner::LoadDesignerString(isDelete ? IDS_MENU_DELETE : IDS_MENU_PROPERTIES);
  RECT r = item->rcItem;
  HBRUSH fill = CreateSolidBrush(selected ? HighlightColor() : MenuColor());
  FillRect(item->hDC, &r, fill);
  DeleteObject(fill);
  // Delete is drawn in the normal font and the Properties items in bold, the same choice
  // MeasureMenuItem made; the two must agree or the text may not fit its item.
  HGDIOBJ old = SelectObject(item->hDC, isDelete ? m_menuNormal : m_menuBold);
  const COLORREF oldText = SetTextColor(item->hDC, selected ? RGB(255, 255, 255) : RGB(0, 0, 0));
  const int oldMode = SetBkMode(item->hDC, TRANSPARENT);
  TextOut(item->hDC, r.left + 4, r.top, text.c_str(), static_cast<int>(text.size()));
  SetBkMode(item->hDC, oldMode);
  SetTextColor(item->hDC, oldText);
  SelectObject(item->hDC, old);
}

LRESULT CJXRSelectionList::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_MEASUREITEM) {
    auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
    // The ODT_MENU test separates the menu's items from the list's own lines, whose messages go on
    // to the base class.
    if (m != nullptr && m->CtlType == ODT_MENU &&
        (m->itemID == ID_ITEM_DELETE || m->itemID == ID_DOCUMENT_PROPERTIES ||
         m->itemID == ID_PICTURE_PROPERTIES || m->itemID == ID_ITEM_PROPERTIES)) {
      MeasureMenuItem(m);
      return TRUE;
    }
  } else if (message == WM_DRAWITEM) {
    auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
    if (d != nullptr && d->CtlType == ODT_MENU &&
        (d->itemID == ID_ITEM_DELETE || d->itemID == ID_DOCUMENT_PROPERTIES ||
         d->itemID == ID_PICTURE_PROPERTIES || d->itemID == ID_ITEM_PROPERTIES)) {
      DrawMenuItem(d);
      return TRUE;
    }
  }
  return CListBox::WindowProc(message, wParam, lParam);
}

// --- Dragging ---

BOOL CJXRSelectionList::BeginDrag(int line) {
  if (!CanDragLine(*this, line)) return FALSE;
  m_nDragSource = line;
  return TRUE;
}

BOOL CJXRSelectionList::Dragging(int line, bool inside) {
  if (m_nDragSource < 0) return FALSE;
  // The selection follows the pointer to mark the target; off the lines it stays on the last one.
  if (line >= 0) SetCurSel(line);
  const bool allowed = inside && DropOutcome(*this, m_nDragSource, line) != JXRDrop::kRefused;
  HCURSOR before = SetCursor(allowed ? m_drop : m_noDrop);
  // Only the first change is saved, because later calls to SetCursor return one of the drag
  // cursors.
  if (!g_cursorSaved) {
    g_savedCursor = before;
    g_cursorSaved = true;
  }
  return allowed ? TRUE : FALSE;
}

void CJXRSelectionList::CancelDrag() {
  if (m_nDragSource < 0) return;
  // Dragging moved the selection along with the pointer, so it goes back to the source line.
  SetCurSel(m_nDragSource);
  m_nDragSource = -1;
  RestoreCursor();
}

void CJXRSelectionList::Dropped(int target) {
  const int source = m_nDragSource;
  // The drag is ended before anything is moved, so the layout calls below run with no drag in
  // progress.
  m_nDragSource = -1;
  RestoreCursor();
  if (source < 0) return;
  CJXRLayoutManager& lm = CJXRLayoutManager::Instance();
  switch (DropOutcome(*this, source, target)) {
    case JXRDrop::kRefused:
    case JXRDrop::kStays:
      return;
    case JXRDrop::kMoveElement: {
      const int from = LineToElement(source);
      const int to = LineToElement(target);
      lm.MoveElement(from, to);
      // Taking the element out shifts the later ones down by one. Moving element 1 to the place of
      // 3 leaves it at 2, while moving 3 to 1 leaves it at 1.
      SelectElement(source < target ? to - 1 : to);
      ShowSelection();
      return;
    }
    case JXRDrop::kMoveNode: {
      const int element = LineToElement(source);
      std::unique_ptr<CIdPath> from(BuildLinePath(*this, source));
      // A drop on the section's own line names no node, so the target path is null. Both paths are
      // built before MoveNode, while the lines still show the old order.
      std::unique_ptr<CIdPath> to(
          GetEntryKind(target) == JXR_KIND_SECTION ? nullptr : BuildLinePath(*this, target));
      const int top = GetTopIndex();
      lm.MoveNode(element, from.get(), to.get());
      SetCurSel(target >= source ? target - 1 : target);
      SetTopIndex(top);
      return;
    }
  }
}
