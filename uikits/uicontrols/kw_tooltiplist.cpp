/*
 * Shows name tips over a list box. An event filter on the viewport hands mouse events to virtual
 * handlers, and the list box's own handling runs where they call Default(). A move over a line
 * arms the delay timer; when it fires, ShowTip looks the line up again, measures its text and
 * creates the tip if one is needed. A second timer then polls the cursor and destroys the tip once
 * the cursor leaves the list window. m_ptLast carries the mouse point from the move to the timer,
 * and m_nTipLine helps to choose the next delay.
 */
#include "uikits/uicontrols/kw_tooltiplist.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "platform/core/resources.h"
#include "uikits/uicontrols/kw_baseapp.h"
#include "uikits/uicontrols/kw_syscolors.h"

namespace {

// Must differ from m_nTrackTimer (11), because OnTimer tells the two timers apart by their id.
constexpr UINT_PTR kDelayTimerId = 10;
constexpr UINT kTrackPeriod = 10;

QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// The tip: its text on the line's colours, 2 pixels from the left, at the top.
class TipLabel : public QLabel {
 public:
  // The label has no Qt parent, so nothing in Qt deletes it; until Attach succeeds, CreateTip has
  // to.
  TipLabel(CKWTTEdit* owner, const QString& text)
      : QLabel(text, nullptr, Qt::ToolTip | Qt::FramelessWindowHint), owner_(owner) {
    // Activating the tip would take the focus from the list, and the list destroys its tip when it
    // loses the focus.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFrameShape(QFrame::Box);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const bool sel = owner_->m_bSelected != FALSE;
    p.fillRect(rect(), ToQColor(pm::uicontrols::KWSysColor(sel ? COLOR_HIGHLIGHT : COLOR_WINDOW)));
    p.setPen(ToQColor(pm::uicontrols::KWSysColor(sel ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT)));
    p.setFont(font());
    p.drawText(QRect(2, 0, width() - 2, height()), Qt::AlignLeft | Qt::AlignTop, text());
    p.setPen(ToQColor(pm::uicontrols::KWSysColor(COLOR_WINDOWFRAME)));
    // A one pixel pen draws one pixel beyond the rectangle's width and height, so 1 is taken off:
    // a tip 100 wide gets its right border at x = 99.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }

 private:
  CKWTTEdit* owner_;
};

// One runner serves the whole process; while it is empty, RunMenu opens the real menu.
CKWToolTipList::MenuRunner& Runner() {
  static CKWToolTipList::MenuRunner runner;
  return runner;
}

// Blocks until the menu closes. A dismissed menu yields a null action, which compares unequal and
// so answers false.
bool RunMenu(POINT screen, bool checked, const std::string& item) {
  if (Runner()) return Runner()(screen, checked, item);
  QMenu menu;
  QAction* action = menu.addAction(QString::fromLatin1(item.c_str()));
  action->setCheckable(true);
  action->setChecked(checked);
  return menu.exec(QPoint(screen.x, screen.y)) == action;
}

}  // namespace

void CKWTTEdit::SetItemSelection(BOOL selected) {
  m_bSelected = selected;
  if (QWidget* w = GetWidget()) w->update();
}

// Fails while a tip window exists, so the caller destroys the old one first.
BOOL CKWTTEdit::CreateTip(const RECT& screen, const std::string& text, QObject* fontOf) {
  if (m_hWnd != nullptr) return FALSE;
  auto* label = new TipLabel(this, QString::fromLatin1(text.c_str()));
  // TipTextWidth measures in the list's font, so the label must use the same one for the text to
  // fit.
  if (auto* w = qobject_cast<QWidget*>(fontOf)) label->setFont(w->font());
  // An empty or inverted rectangle, as a negative extra height can give, still makes a window of
  // at least 1 by 1.
  label->setGeometry(screen.left, screen.top, std::max<LONG>(1, screen.right - screen.left),
                     std::max<LONG>(1, screen.bottom - screen.top));
  if (!Attach(label)) {
    delete label;
    return FALSE;
  }
  return TRUE;
}

// Takes the viewport's mouse events to the list's handlers; the list box's
// own handling runs only through Default().
class CKWToolTipList::ViewportFilter : public QObject {
 public:
  explicit ViewportFilter(CKWToolTipList* list) : list_(list) {}

  // Answers true for the four mouse events it handles, so Qt does not deliver them again; a
  // handler that skips Default() thereby keeps the event from the list box.
  bool eventFilter(QObject* object, QEvent* event) override {
    // Default() sends the same event to the same object, so it comes back through this filter;
    // here it is let through instead of starting the handlers again.
    if (passing_) return false;
    const QEvent::Type t = event->type();
    if (t != QEvent::MouseButtonPress && t != QEvent::MouseButtonRelease &&
        t != QEvent::MouseButtonDblClick && t != QEvent::MouseMove) {
      return false;
    }
    auto* me = static_cast<QMouseEvent*>(event);
    const POINT pt{static_cast<LONG>(me->position().x()), static_cast<LONG>(me->position().y())};
    UINT flags = 0;
    if (me->buttons() & Qt::LeftButton) flags |= MK_LBUTTON;
    if (me->buttons() & Qt::RightButton) flags |= MK_RBUTTON;
    object_ = object;
    event_ = event;
    done_ = false;
    if (t == QEvent::MouseMove) {
      list_->OnMouseMove(flags, pt);
    } else if (me->button() == Qt::LeftButton) {
      if (t == QEvent::MouseButtonPress) list_->OnLButtonDown(flags, pt);
      if (t == QEvent::MouseButtonRelease) list_->OnLButtonUp(flags, pt);
      if (t == QEvent::MouseButtonDblClick) list_->OnLButtonDblClk(flags, pt);
    } else if (me->button() == Qt::RightButton && t != QEvent::MouseButtonRelease) {
      list_->OnRButtonDown(flags, pt);
    } else {
      Default();
    }
    // The event belongs to Qt and ends with this call. With the pointer cleared, a Default() made
    // outside a mouse message does nothing.
    event_ = nullptr;
    return true;
  }

  void Default() {
    if (event_ == nullptr || done_) return;
    done_ = true;
    passing_ = true;
    QCoreApplication::sendEvent(object_, event_);
    passing_ = false;
  }

 private:
  CKWToolTipList* list_;
  QObject* object_ = nullptr;
  QEvent* event_ = nullptr;
  bool done_ = false;
  bool passing_ = false;
};

CKWToolTipList::CKWToolTipList(BOOL enabled) : m_bEnabled(enabled) {}
CKWToolTipList::CKWToolTipList(BOOL enabled, int leftMargin)
    : m_bEnabled(enabled), m_nLeftMargin(leftMargin) {}
CKWToolTipList::CKWToolTipList(BOOL enabled, BOOL alwaysTip, int leftMargin)
    : m_bAlwaysTip(alwaysTip), m_bEnabled(enabled), m_nLeftMargin(leftMargin) {}
CKWToolTipList::CKWToolTipList(BOOL enabled, UINT delay, BOOL alwaysTip, int leftMargin,
                               int topMargin, int extraWidth, int extraHeight)
    : m_nDelay(delay),
      m_bAlwaysTip(alwaysTip),
      m_bEnabled(enabled),
      m_nLeftMargin(leftMargin),
      m_nTopMargin(topMargin),
      m_nExtraWidth(extraWidth),
      m_nExtraHeight(extraHeight) {}

// The widget may be gone by now; if it still lives, the filter is taken off before the member that
// owns it is destroyed.
CKWToolTipList::~CKWToolTipList() {
  if (QWidget* w = GetWidget()) {
    if (auto* l = qobject_cast<QListWidget*>(w); l && filter_) {
      l->viewport()->removeEventFilter(filter_.get());
    }
  }
}

CKWToolTipList::MenuRunner CKWToolTipList::SetMenuRunner(MenuRunner runner) {
  // The old runner is returned so that a test can put it back; the moved-from one is assigned anew
  // on the next line.
  MenuRunner old = std::move(Runner());
  Runner() = std::move(runner);
  return old;
}

int CKWToolTipList::OnCreate() {
  if (auto* l = qobject_cast<QListWidget*>(GetWidget())) {
    filter_ = std::make_unique<ViewportFilter>(this);
    l->viewport()->installEventFilter(filter_.get());
    // Without tracking, Qt reports moves only while a button is down, and resting the mouse on a
    // line would not arm the timer.
    l->viewport()->setMouseTracking(true);
    l->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QObject::connect(l->verticalScrollBar(), &QScrollBar::valueChanged, l,
                     [this](int) { OnVScroll(); });
  }
  return CListBox::OnCreate();
}

void CKWToolTipList::Default() {
  if (filter_) filter_->Default();
}

void CKWToolTipList::TTGetText(int line, std::string& text) {
  text.clear();
  // A failed lookup leaves an empty text, which has width 0, and ShowTip then shows no tip.
  if (GetText(line, text) == LB_ERR) text.clear();
}

int CKWToolTipList::TTExtraWidth(int) { return 0; }

namespace {
// The platform is fixed to Nt, so valueNew is the result; the other two values and the adjustment
// have no effect.
int Margin(int valueNew, int valueNt3, int value9x, int adjust) {
  return pm::uicontrols::tips::MarginFor(pm::uicontrols::tips::Platform::Nt, valueNew, valueNt3,
                                         value9x, adjust);
}
}  // namespace

void CKWToolTipList::TTSetLeftMargin(int, int valueNew, int valueNt3, int value9x) {
  m_nLeftMargin = Margin(valueNew, valueNt3, value9x, 1);
}
void CKWToolTipList::TTSetTopMargin(int, int valueNew, int valueNt3, int value9x) {
  m_nTopMargin = Margin(valueNew, valueNt3, value9x, 1);
}
// The bottom margin is kept as extra height, which TipRect adds to the line's height: 16 with -1
// gives a tip 15 high.
void CKWToolTipList::TTSetBottomMargin(int, int valueNew, int valueNt3, int value9x) {
  m_nExtraHeight = Margin(valueNew, valueNt3, value9x, 0);
}

int CKWToolTipList::GetTopIndex() const {
  auto* l = qobject_cast<QListWidget*>(GetWidget());
  if (l == nullptr || l->count() == 0) return l ? 0 : LB_ERR;
  const QModelIndex i = l->indexAt(QPoint(1, 1));
  return i.isValid() ? i.row() : 0;
}

int CKWToolTipList::SetTopIndex(int line) {
  auto* l = qobject_cast<QListWidget*>(GetWidget());
  if (l == nullptr || line < 0 || line >= l->count()) return LB_ERR;
  // Near the end of the list the scroll range stops earlier, so the line may end up below the top
  // although 0 is returned.
  l->scrollToItem(l->item(line), QAbstractItemView::PositionAtTop);
  return 0;
}

BOOL CKWToolTipList::GetItemRect(int line, RECT* rect) const {
  auto* l = qobject_cast<QListWidget*>(GetWidget());
  if (l == nullptr || rect == nullptr || line < 0 || line >= l->count()) return FALSE;
  const QRect r = l->visualItemRect(l->item(line));
  *rect = RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
  return TRUE;
}

void CKWToolTipList::GetListClientRect(RECT* rect) const {
  if (rect == nullptr) return;
  auto* l = qobject_cast<QListWidget*>(GetWidget());
  const QRect r = l ? l->viewport()->rect() : QRect();
  *rect = RECT{0, 0, r.width(), r.height()};
}

// The first line's height stands for all of them, since LineAtPoint divides by it; an empty list
// answers 0, which finds no line.
int CKWToolTipList::GetListLineHeight() const {
  auto* l = qobject_cast<QListWidget*>(GetWidget());
  if (l == nullptr || l->count() == 0) return 0;
  return l->visualItemRect(l->item(0)).height();
}

int CKWToolTipList::LineFromPoint(POINT pt) const {
  pm::uicontrols::tips::ListGeometry g;
  auto* l = qobject_cast<QListWidget*>(GetWidget());
  if (l == nullptr) return pm::uicontrols::tips::kNoLine;
  g.count = l->count();
  g.topIndex = g.count > 0 ? GetTopIndex() : -1;
  GetListClientRect(&g.client);
  g.lineHeight = GetListLineHeight();
  g.windowHeight = l->viewport()->height();
  return pm::uicontrols::tips::LineAtPoint(pt, g, [this](int line) {
    RECT r{};
    if (!GetItemRect(line, &r)) return -1;
    // Lines scrolled above the view are reported by the view's own lookup.
    return static_cast<int>(r.bottom);
  });
}

BOOL CKWToolTipList::TipShown() const { return m_wndTip.GetSafeHwnd() != nullptr; }

// Leaves m_nTipLine alone, so that moving on to a neighbouring line still shows its tip at once.
void CKWToolTipList::DestroyTip() {
  if (m_wndTip.GetSafeHwnd() != nullptr) {
    KillTimer(m_nTrackTimer);
    m_wndTip.DestroyWindow();
  }
}

void CKWToolTipList::StopDelayTimer() {
  if (m_nDelayTimer != 0) {
    KillTimer(m_nDelayTimer);
    m_nDelayTimer = 0;
  }
}

int CKWToolTipList::TipTextWidth(const std::string& text) const {
  QWidget* w = GetWidget();
  if (w == nullptr || text.empty()) return 0;
  return QFontMetrics(w->font()).horizontalAdvance(QString::fromLatin1(text.c_str()));
}

void CKWToolTipList::OnMouseMove(UINT, POINT pt) {
  StopDelayTimer();
  const int line = LineFromPoint(pt);
  if (line >= 0 && line < GetCount()) {
    // Moves within the line whose tip is up leave that tip alone.
    if (m_bEnabled && !(pt.x == m_ptLast.x && pt.y == m_ptLast.y) &&
        !(TipShown() && m_nTipLine == line)) {
      if (TipShown()) DestroyTip();
      const UINT delay = pm::uicontrols::tips::DelayFor(line, m_nTipLine, m_nDelay);
      m_nDelayTimer = static_cast<UINT>(SetTimer(kDelayTimerId, delay));
      m_ptLast = pt;
    }
  } else {
    DestroyTip();
    m_nTipLine = pm::uicontrols::tips::kNoLine;
  }
  Default();
}

void CKWToolTipList::ShowTip() {
  // The timer would repeat, and one attempt for each arming is enough.
  StopDelayTimer();
  // Looked up afresh, as the list may have scrolled since the move.
  m_nTipLine = LineFromPoint(m_ptLast);
  RECT line{};
  if (m_nTipLine < 0 || !GetItemRect(m_nTipLine, &line)) return;
  std::string text;
  TTGetText(m_nTipLine, text);
  const int width = TipTextWidth(text);
  if (width == 0) return;
  RECT client{};
  GetListClientRect(&client);
  const int extra = TTExtraWidth(m_nTipLine);
  // A client width of 100 with text start 20, text 85 and no margin needs a tip, because 100 <
  // 105.
  if (!pm::uicontrols::tips::TipNeeded(client.right - client.left, extra, width, m_nLeftMargin,
                                       m_bAlwaysTip != FALSE)) {
    return;
  }
  RECT window{};
  GetWindowRect(&window);
  const SIZE size{width, line.bottom - line.top};
  const RECT r = pm::uicontrols::tips::TipRect(
      window, line, extra, size, {m_nLeftMargin, m_nTopMargin, m_nExtraWidth, m_nExtraHeight});
  if (!m_wndTip.CreateTip(r, text, GetWidget())) return;
  // Set before the window is shown, so that the first paint has the right colours.
  m_wndTip.SetItemSelection(GetCurSel() == m_nTipLine);
  if (QWidget* w = m_wndTip.GetWidget()) w->show();
  SetTimer(m_nTrackTimer, kTrackPeriod);
}

void CKWToolTipList::OnTimer(UINT_PTR id) {
  if (id == kDelayTimerId) {
    if (m_bEnabled && !TipShown()) {
      ShowTip();
    } else {
      StopDelayTimer();
    }
    return;
  }
  if (id == m_nTrackTimer) {
    RECT window{};
    GetWindowRect(&window);
    // The cursor is polled because the viewport gets no moves once the pointer is outside it or
    // over the tip.
    const QPoint c = QCursor::pos();
    if (c.x() < window.left || c.x() >= window.right || c.y() < window.top ||
        c.y() >= window.bottom) {
      DestroyTip();
    }
  }
}

void CKWToolTipList::OnLButtonDown(UINT, POINT) {
  // The list box goes first, so that GetCurSel in AfterLButtonDown gives the new selection.
  Default();
  AfterLButtonDown();
}

void CKWToolTipList::AfterLButtonDown() {
  if (TipShown()) m_wndTip.SetItemSelection(GetCurSel() == m_nTipLine);
}

void CKWToolTipList::OnLButtonUp(UINT, POINT) { Default(); }
void CKWToolTipList::OnLButtonDblClk(UINT, POINT) { Default(); }

void CKWToolTipList::OnKillFocus() {
  DestroyTip();
  m_nTipLine = pm::uicontrols::tips::kNoLine;
  StopDelayTimer();
}

void CKWToolTipList::OnRButtonDown(UINT, POINT pt) {
  StopDelayTimer();
  DestroyTip();
  m_nTipLine = pm::uicontrols::tips::kNoLine;
  std::string item =
      pm::platform::LoadResourceString(nullptr, IDS_SHOW_NAME_TIPS).value_or("Show Name Tips");
  QPoint screen(pt.x, pt.y);
  if (auto* l = qobject_cast<QListWidget*>(GetWidget()))
    screen = l->viewport()->mapToGlobal(screen);
  if (RunMenu(POINT{screen.x(), screen.y()}, m_bEnabled != FALSE, item)) {
    // Sent as a command rather than called, so it passes through WindowProc, where a derived list
    // can see it.
    SendMessage(WM_COMMAND, ID_NAMETIPS_ENABLE, 0);
  }
  // The list box gets the press after the menu has closed.
  Default();
}

void CKWToolTipList::OnNameTipsEnable() {
  m_bEnabled = !m_bEnabled;
  if (CKWBaseApp* app = KWGetBaseApp()) app->m_bNameTips = m_bEnabled;
  if (!m_bEnabled) {
    DestroyTip();
    m_nTipLine = pm::uicontrols::tips::kNoLine;
  }
  if (CWinApp* app = AfxGetApp()) {
    app->WriteProfileString("NameTips", "Enable", m_bEnabled ? "1" : "0");
  }
}

LRESULT CKWToolTipList::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_TIMER:
      OnTimer(static_cast<UINT_PTR>(wParam));
      return 0;
    case WM_KILLFOCUS:
      OnKillFocus();
      return CListBox::WindowProc(message, wParam, lParam);
    case WM_COMMAND:
      // The low word holds the command id; an lParam of 0 marks a menu command rather than a
      // control's notification.
      if ((wParam & 0xFFFF) == ID_NAMETIPS_ENABLE && lParam == 0) {
        OnNameTipsEnable();
        return 0;
      }
      break;
    default:
      break;
  }
  return CListBox::WindowProc(message, wParam, lParam);
}
