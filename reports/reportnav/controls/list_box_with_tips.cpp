/*
 * Sends the list's mouse input, typed characters, scrolling and focus changes through handlers
 * that decide when a tip window covers a cut-off item. An event filter parks each viewport mouse
 * event in m_pending and calls the matching handler, which gives the list its own turn through
 * RunDefault and shows, repaints or hides the tip. The records decide whether and where a tip
 * goes, from what SetItemTipInfo stored. The tip paints through the owner's DrawItem, so
 * m_nTipItem must be set before it shows. Mouse input on the tip is sent on to the viewport and
 * takes the same path.
 */
#include "reports/reportnav/controls/list_box_with_tips.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWidget>

#include "platform/gdi/wingdi.h"

namespace pm::reportnav::controls {

namespace {
QWidget* Viewport(const CListBox* list) {
  auto* l = qobject_cast<QListWidget*>(list->GetWidget());
  return l ? l->viewport() : nullptr;
}
UINT Flags(const QMouseEvent* e) {
  UINT f = 0;
  if (e->buttons() & Qt::LeftButton) f |= MK_LBUTTON;
  if (e->buttons() & Qt::RightButton) f |= MK_RBUTTON;
  if (e->modifiers() & Qt::ShiftModifier) f |= MK_SHIFT;
  if (e->modifiers() & Qt::ControlModifier) f |= MK_CONTROL;
  return f;
}
POINT ToPoint(QPointF p) { return POINT{static_cast<LONG>(p.x()), static_cast<LONG>(p.y())}; }
}  // namespace

// Hands the list's viewport mouse input, and what the tip window receives,
// to the list box's handlers; the list's own handling runs inside them.
class TipListFilter : public QObject {
 public:
  explicit TipListFilter(CListBoxWithTips* list) : list_(list) {}
  bool eventFilter(QObject* object, QEvent* event) override {
    // RunDefault sends the parked event to the viewport again; letting it through here hands it to
    // the widget. Without this check the handler would call itself without end.
    if (list_->m_inDefault) return false;
    QWidget* viewport = Viewport(list_);
    const bool fromTip = list_->m_tip.GetWidget() == object;
    switch (event->type()) {
      case QEvent::MouseMove:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseButtonRelease:
        break;
      case QEvent::KeyPress: {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        // Only a key press on the list widget that yields exactly one character goes to OnChar. An
        // arrow key carries no text and stays with the list, as does a character for which OnChar
        // answers false.
        if (object != list_->GetWidget() || text.size() != 1) return false;
        return list_->OnChar(static_cast<UINT>(text.at(0).unicode()));
      }
      default:
        return false;
    }
    auto* me = static_cast<QMouseEvent*>(event);
    // While the list holds the capture, the toolkit hands the pointer to the
    // list widget itself: the same input, in the viewport's coordinates.
    const bool toList = object == list_->GetWidget();
    if (fromTip || toList) {
      // The list holds the capture while the tip shows: the tip's input is
      // the list's, at the same screen point.
      if (!viewport) return true;
      // Sending to the viewport enters this filter again with the viewport as the object, so the
      // handlers see one coordinate system whichever window received the input.
      const QPointF local = viewport->mapFromGlobal(me->globalPosition());
      QMouseEvent moved(me->type(), local, me->globalPosition(), me->button(), me->buttons(),
                        me->modifiers());
      QCoreApplication::sendEvent(viewport, &moved);
      return true;
    }
    if (object != viewport) return false;
    // The event belongs to the toolkit and lives only for this call, so the pointer is cleared as
    // soon as the handler returns.
    list_->m_pending = event;
    const POINT pt = ToPoint(me->position());
    const UINT flags = Flags(me);
    switch (event->type()) {
      case QEvent::MouseMove:
        list_->OnMouseMove(flags, pt);
        break;
      case QEvent::MouseButtonPress:
      // Qt reports the second press of a double click as a type of its own; taking it as a press
      // gives the second release its OnLButtonDown too.
      case QEvent::MouseButtonDblClick:
        if (me->button() == Qt::LeftButton)
          list_->OnLButtonDown(flags, pt);
        else if (me->button() == Qt::RightButton)
          list_->OnRButtonDown(flags, pt);
        else
          list_->RunDefault();
        break;
      default:
        if (me->button() == Qt::LeftButton)
          list_->OnLButtonUp(flags, pt);
        else
          list_->RunDefault();
        break;
    }
    list_->m_pending = nullptr;
    // The handlers pass the event to the widget through RunDefault, so answering false would let
    // the widget act on it twice.
    return true;
  }

 private:
  CListBoxWithTips* list_;
};

BOOL CTipWindow::CreateTip() {
  if (GetSafeHwnd()) return TRUE;
  auto* w = new QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
  // If showing the tip activated it, the list could lose the focus and OnKillFocus could hide the
  // tip again. Mouse tracking makes moves without a button reach the filter, so the tip can also
  // go when the pointer leaves.
  w->setAttribute(Qt::WA_ShowWithoutActivating);
  w->setMouseTracking(true);
  w->resize(0, 0);
  return Attach(w);
}

void CTipWindow::OnPaint() {
  CPaintDC dc(this);
  RECT client{};
  GetClientRect(&client);
  const int width = client.right - client.left;
  const int height = client.bottom - client.top;
  // The thin border; the item is drawn inside it.
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  FrameRect(dc, &client, black);
  m_draw = DRAWITEMSTRUCT{};
  m_draw.CtlType = ODT_LISTBOX;
  m_draw.CtlID = 0;
  m_draw.itemID = static_cast<UINT>(m_pOwner->TipItem());
  m_draw.itemAction = ODA_DRAWENTIRE;
  m_draw.itemState =
      m_pOwner->GetSel(m_pOwner->TipItem()) > 0 || m_pOwner->GetCurSel() == m_pOwner->TipItem()
          ? ODS_SELECTED
          : 0;
  // The tip's own handle lets a DrawItem tell this call from one for the list, for instance to
  // record measurements only for the list.
  m_draw.hwndItem = m_hWnd;
  m_draw.hDC = dc;
  m_draw.itemData = m_pOwner->GetItemData(m_pOwner->TipItem());
  const int save = SaveDC(dc);
  // The item is drawn one pixel in from the border: a tip of 102 by 18 leaves 100 by 16, and the
  // clip keeps the drawing off the border.
  SetViewportOrgEx(dc, 1, 1, nullptr);
  IntersectClipRect(dc, 0, 0, width - 2, height - 2);
  m_draw.rcItem = RECT{m_xOffset, 0, width - 2, height - 2};
  m_pOwner->DrawItem(&m_draw);
  RestoreDC(dc, save);
}

CListBoxWithTips::CListBoxWithTips() : m_tip(this) {}

CListBoxWithTips::~CListBoxWithTips() {
  if (m_tip.GetSafeHwnd()) m_tip.DestroyWindow();
}

int CListBoxWithTips::OnCreate() {
  const int r = CListBox::OnCreate();
  m_filter = std::make_unique<TipListFilter>(this);
  if (QWidget* vp = Viewport(this)) {
    vp->setMouseTracking(true);
    vp->installEventFilter(m_filter.get());
    GetWidget()->installEventFilter(m_filter.get());
  }
  if (auto* l = qobject_cast<QListWidget*>(GetWidget()))
    QObject::connect(l->verticalScrollBar(), &QScrollBar::valueChanged, l,
                     [this](int) { OnVScroll(); });
  return r;
}

void CListBoxWithTips::OnDestroy() {
  // The tip goes first, then the filters, and only then the list itself. Clearing m_bTipCreated
  // lets a later ShowTip build the tip window again.
  if (m_bTipShowing) HideTip(nullptr);
  if (m_tip.GetSafeHwnd()) m_tip.DestroyWindow();
  m_bTipCreated = FALSE;
  if (QWidget* vp = Viewport(this)) vp->removeEventFilter(m_filter.get());
  if (GetWidget()) GetWidget()->removeEventFilter(m_filter.get());
  CListBox::OnDestroy();
}

void CListBoxWithTips::RunDefault() {
  QWidget* vp = Viewport(this);
  if (!m_pending || !vp) return;
  m_inDefault = true;
  QCoreApplication::sendEvent(vp, static_cast<QEvent*>(m_pending));
  m_inDefault = false;
}

void CListBoxWithTips::SetItemTipInfo(int item, WORD contentLeft, WORD contentWidth,
                                      WORD itemHeight) {
  m_records.SetItemTipInfo(item, contentLeft, contentWidth, itemHeight, [this](int i) {
    MEASUREITEMSTRUCT m;
    m.CtlType = ODT_LISTBOX;
    m.CtlID = static_cast<UINT>(GetDlgCtrlID());
    m.itemID = static_cast<UINT>(i);
    MeasureItem(&m);
    return static_cast<WORD>(m.itemHeight);
  });
}

void CListBoxWithTips::InvalidateItems(const RECT* rect, BOOL erase) {
  // A full repaint means the stored item measurements may no longer hold, so they are dropped
  // until they are set again; a partial one keeps them.
  if (!rect) m_records.Clear();
  if (QWidget* vp = Viewport(this)) {
    if (rect)
      vp->update(QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top));
    else
      vp->update();
  }
  (void)erase;
}

void CListBoxWithTips::ResetContent() {
  m_records.Clear();
  CListBox::ResetContent();
}

// The capture the tip needs is the tip's own input reaching the list (the
// filter forwards it); a toolkit grab would take the pointer from the
// other windows as well, so the list only marks that it holds it.
void CListBoxWithTips::Capture(bool on) { m_bCaptured = on ? TRUE : FALSE; }

BOOL CListBoxWithTips::ShowTip(int item, int itemTop) {
  QWidget* vp = Viewport(this);
  if (!vp) return FALSE;
  const RECT client{0, 0, vp->width(), vp->height()};
  // A tip over another item goes before the checks below, so moving to an item that needs no tip
  // leaves none on the screen.
  if (m_bTipShowing && item != m_nTipItem) HideTip(nullptr);
  CTipRecords::TipPlace place;
  if (item < 0 || item >= m_records.Count()) return FALSE;
  // The fit check before the window exists, as the records alone decide it.
  if (!m_records.PlaceTip(item, itemTop, GetTopIndex(), client, &place)) return FALSE;
  if (!m_bTipCreated) {
    if (!m_tip.CreateTip()) return FALSE;
    m_tip.GetWidget()->installEventFilter(m_filter.get());
    m_bTipCreated = TRUE;
  }
  m_nTipItem = item;
  m_tipRect = place.hit;
  const QPoint topLeft = vp->mapToGlobal(QPoint(place.window.left, place.window.top));
  m_tip.SetXOffset(place.xOffset);
  m_tip.SetWindowPos(&CWnd::wndTop, topLeft.x(), topLeft.y(),
                     place.window.right - place.window.left, place.window.bottom - place.window.top,
                     SWP_NOACTIVATE | SWP_SHOWWINDOW);
  m_tip.Invalidate(TRUE);
  m_bTipShowing = TRUE;
  return TRUE;
}

void CListBoxWithTips::HideTip(CWnd* gaining) {
  if (!m_bTipShowing) return;
  // Focus going to the list or to the tip itself keeps the tip up; null, meaning no known
  // receiver, hides it.
  if (gaining == this || (gaining && gaining == &m_tip)) return;
  if (m_bCaptured) Capture(false);
  if (m_tip.GetSafeHwnd()) m_tip.ShowWindow(SW_HIDE);
  m_bTipShowing = FALSE;
}

void CListBoxWithTips::ShowTipForSelection() {
  if (m_bLButtonDown) return;
  int item = -1;
  if (GetStyle() & (LBS_EXTENDEDSEL | LBS_MULTIPLESEL)) {
    // With nothing selected the item stays -1, and ShowTip then hides a tip that is up before it
    // answers FALSE.
    if (GetSelCount() > 0) GetSelItems(1, &item);
  } else {
    item = GetCurSel();
  }
  ShowTip(item, -1);
}

void CListBoxWithTips::OnMouseMove(UINT flags, POINT point) {
  // The list goes first, so a drag has already changed the selection when the tip is decided on
  // and painted.
  RunDefault();
  const CTipRecords::MoveDecision d =
      m_records.OnMouseMove(point, (flags & MK_LBUTTON) != 0, m_bTipShowing != FALSE, m_tipRect,
                            GetTopIndex(), GetCount());
  if (d.kind == CTipRecords::MoveDecision::TryShow) {
    if (ShowTip(d.item, d.itemTop)) Capture(true);
  } else if (d.kind == CTipRecords::MoveDecision::Hide) {
    HideTip(nullptr);
  }
}

void CListBoxWithTips::OnLButtonDown(UINT, POINT) {
  m_bLButtonDown = TRUE;
  // The capture mark is off while the list handles the press and comes back only if the tip is
  // still up. UpdateWindow repaints the tip at once with the new selection state.
  if (m_bTipShowing) Capture(false);
  RunDefault();
  if (m_bTipShowing) {
    m_tip.Invalidate(TRUE);
    m_tip.UpdateWindow();
    Capture(true);
  }
}

void CListBoxWithTips::OnLButtonUp(UINT, POINT) {
  m_bLButtonDown = FALSE;
  RunDefault();
  if (m_bTipShowing && !m_bCaptured) Capture(true);
  if (m_bTipShowing) m_tip.Invalidate(TRUE);
  // The parent hears LBN_SELCHANGE on each left release, even when the selection is the same as
  // before, so its handler must bear repeats.
  if (CWnd* parent = GetParent())
    parent->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID()), LBN_SELCHANGE),
                        reinterpret_cast<LPARAM>(m_hWnd));
}

void CListBoxWithTips::OnRButtonDown(UINT, POINT) {
  RunDefault();
  HideTip(nullptr);
}

void CListBoxWithTips::OnKillFocus(CWnd* gaining) { HideTip(gaining); }

void CListBoxWithTips::OnVScroll() {
  // Scrolling moves the items from under the tip, so it is placed anew for the selected item,
  // which need not be the one it covered.
  if (m_bTipShowing) ShowTipForSelection();
}

LRESULT CListBoxWithTips::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KILLFOCUS) {
    QWidget* focus = QApplication::focusWidget();
    OnKillFocus(focus ? CWnd::FromWidget(focus) : nullptr);
  }
  return CListBox::WindowProc(message, wParam, lParam);
}

}  // namespace pm::reportnav::controls
