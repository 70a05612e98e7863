#include "uikits/uikit/uisplitter.h"

#include <QCursor>
#include <QPainter>
#include <QWidget>
#include <algorithm>

#include "uikits/corefound/fxexception.h"
#include "uikits/uikit/uikit_module.h"

namespace pm::uikit::splitter {

Limits RefreshTwo(Orientation o, const RECT& pane1, RECT& pane2, RECT* extra2, const Metrics& m) {
  if (o == kHorizontal) {
    pane2.left = pane1.left;
    pane2.right = pane1.right;
  } else {
    pane2.top = pane1.top;
    if (extra2 != nullptr) {
      const LONG h = extra2->bottom - extra2->top;
      pane2.top += h + 1;
      *extra2 = RECT{pane2.left, pane1.top, pane2.right, pane1.top + h};
    }
    pane2.bottom = pane1.bottom;
  }
  Limits l;
  l.minimum = POINT{pane1.left, pane1.top};
  l.maximum = POINT{pane2.right, pane2.bottom};
  const int half = m.Thickness(o) / 2;
  l.bar = pane1;
  if (o == kHorizontal) {
    l.bar.top = pane1.bottom - half;
    l.bar.bottom = pane1.bottom + half;
  } else {
    l.bar.left = pane1.right - half;
    l.bar.right = pane1.right + half;
  }
  return l;
}

void ResizeTwo(Orientation o, const RECT& bar, RECT& pane1, RECT& pane2, RECT* extra2,
               const Metrics& m) {
  if (o == kHorizontal) {
    pane1.bottom = bar.top + m.borderWidth;
    pane2.top = bar.bottom - m.borderWidth;
  } else {
    pane1.right = bar.left + m.borderHeight;
    pane2.left = bar.right - m.borderHeight;
    if (extra2 != nullptr) extra2->left = bar.right + 1;
  }
}

Limits RefreshGroups(Orientation o, std::vector<RECT>& first, const std::vector<bool>& nestedFirst,
                     std::vector<RECT>& second, const std::vector<bool>& nestedSecond,
                     const Metrics& m) {
  Limits l;
  if (first.empty() || second.empty()) return l;
  const RECT r1 = first.front();
  const auto nested = [](const std::vector<bool>& marks, size_t i) {
    return i < marks.size() && marks[i];
  };
  // Further windows of a group line up with its first one.
  const auto align = [o](RECT& r, const RECT& with) {
    if (o == kHorizontal) {
      r.top = with.top;
      r.bottom = with.bottom;
    } else {
      r.left = with.left;
      r.right = with.right;
    }
  };
  for (size_t i = 1; i < first.size(); ++i)
    if (!nested(nestedFirst, i)) align(first[i], r1);
  const LONG extent = o == kHorizontal ? first.back().right : first.back().bottom;

  RECT& r2 = second.front();
  if (o == kHorizontal) {
    r2.left = r1.left;
  } else {
    r2.top = r1.top;
  }
  for (size_t i = 1; i < second.size(); ++i)
    if (!nested(nestedSecond, i)) align(second[i], r2);
  // The second group ends where the first does.
  if (o == kVertical) {
    second.back().bottom = first.back().bottom;
  } else {
    second.back().right = first.back().right;
  }
  l.minimum = POINT{r1.left, r1.top};
  l.maximum = POINT{second.back().right, second.back().bottom};
  const int half = m.Thickness(o) / 2;
  l.bar = r1;
  if (o == kHorizontal) {
    l.bar.top = r1.bottom - half;
    l.bar.bottom = r1.bottom + half;
    l.bar.right = extent;
  } else {
    l.bar.left = r1.right - half;
    l.bar.right = r1.right + half;
    l.bar.bottom = extent;
  }
  return l;
}

void ResizeGroups(Orientation o, const RECT& bar, std::vector<RECT>& first,
                  std::vector<RECT>& second, const Metrics& m) {
  for (RECT& r : first) {
    if (o == kHorizontal) {
      r.bottom = bar.top + m.borderWidth;
    } else {
      r.right = bar.left + m.borderHeight;
    }
  }
  for (RECT& r : second) {
    if (o == kHorizontal) {
      r.top = bar.bottom - m.borderWidth;
    } else {
      r.left = bar.right - m.borderHeight;
    }
  }
}

POINT PullMaximum(POINT maximum, const Metrics& m) {
  return POINT{maximum.x - (m.frameHeight - m.borderHeight),
               maximum.y - (m.frameWidth - m.borderWidth)};
}

POINT ClampToLimits(Orientation o, POINT point, POINT minimum, POINT maximum) {
  // A maximum below the minimum (panes too small) keeps the point at the minimum.
  if (o == kHorizontal) {
    point.y = std::max(minimum.y, std::min(point.y, maximum.y));
  } else {
    point.x = std::max(minimum.x, std::min(point.x, maximum.x));
  }
  return point;
}

RECT DragRect(Orientation o, const RECT& start, POINT point) {
  RECT r = start;
  if (o == kHorizontal) {
    r.top = point.y;
    r.bottom = point.y + (start.bottom - start.top);
  } else {
    r.left = point.x;
    r.right = point.x + (start.right - start.left);
  }
  return r;
}

}  // namespace pm::uikit::splitter

namespace {

namespace sp = pm::uikit::splitter;

POINT PointOf(LPARAM lParam) {
  return POINT{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
}

RECT ToParent(const CWnd* parent, RECT screen) {
  pm::uikit::ScreenToClient(parent, &screen);
  return screen;
}

}  // namespace

// --- CUISplitterP ---------------------------------------------------------------

CUISplitterP::CUISplitterP()
    : m_clrBar(pm::uikit::GetSysColor(pm::uikit::COLOR_WINDOW)),
      m_nBorderWidth(pm::uikit::GetSystemMetrics(pm::uikit::SM_CXBORDER)),
      m_nBorderHeight(pm::uikit::GetSystemMetrics(pm::uikit::SM_CYBORDER)),
      m_nFrameWidth(pm::uikit::GetSystemMetrics(pm::uikit::SM_CXFRAME) + 2),
      m_nFrameHeight(pm::uikit::GetSystemMetrics(pm::uikit::SM_CYFRAME) + 2) {}

CUISplitterP::~CUISplitterP() { delete dragShape_; }

sp::Metrics CUISplitterP::Metrics() const {
  return sp::Metrics{m_nBorderWidth, m_nBorderHeight, m_nFrameWidth, m_nFrameHeight};
}

const pm::platform::ui::MessageMap* CUISplitterP::GetMessageMap() const {
  using pm::platform::ui::OnMessageEntry;
  static const pm::platform::ui::MessageMap map{
      CWnd::GetMessageMap(),
      {OnMessageEntry(WM_LBUTTONDOWN, &CUISplitterP::OnLButtonDown),
       OnMessageEntry(WM_LBUTTONUP, &CUISplitterP::OnLButtonUp),
       OnMessageEntry(WM_MOUSEMOVE, &CUISplitterP::OnMouseMove),
       OnMessageEntry(WM_NCHITTEST, &CUISplitterP::OnNcHitTest),
       OnMessageEntry(WM_SETCURSOR, &CUISplitterP::OnSetCursor)}};
  return &map;
}

bool CUISplitterP::Create(Style_e style, CWnd* parent, UINT id) {
  m_pParent = parent;
  m_eStyle = style;
  QWidget* parentWidget = parent ? parent->GetWidget() : nullptr;
  if (parentWidget == nullptr) return false;
  auto* widget = new QWidget(parentWidget);
  widget->setGeometry(0, 0, 0, 0);
  if (!Attach(widget)) return false;
  SetDlgCtrlID(static_cast<int>(id));
  widget->setMouseTracking(false);
  OnSetCursor(0, 0);
  widget->show();
  Refresh();
  return true;
}

int CUISplitterP::OnCreate() {
  // On top of its siblings, neither moved nor sized.
  if (QWidget* w = GetWidget()) w->raise();
  return 0;
}

void CUISplitterP::Refresh() {
  RECT bar{};
  POINT minimum{}, maximum{};
  RefreshSizing(bar, minimum, maximum);
  m_ptMinimum = minimum;
  m_ptMaximum = sp::PullMaximum(maximum, Metrics());
  pm::uikit::MoveToRect(this, bar, true);
  ResizePanes();
  if (m_pParent) m_pParent->Invalidate(TRUE);
}

POINT CUISplitterP::ScreenPoint(LPARAM point) const {
  POINT p = PointOf(point);
  pm::uikit::ClientToScreen(this, &p);
  return p;
}

POINT CUISplitterP::ClampScreen(POINT screen) const {
  POINT minimum = m_ptMinimum, maximum = m_ptMaximum;
  pm::uikit::ClientToScreen(m_pParent, &minimum);
  pm::uikit::ClientToScreen(m_pParent, &maximum);
  return sp::ClampToLimits(Orientation(), screen, minimum, maximum);
}

void CUISplitterP::DrawDragRect(POINT screen, bool first) {
  m_rcCurrent = ToParent(m_pParent, sp::DragRect(Orientation(), m_rcStart, screen));
  QWidget* parentWidget = m_pParent ? m_pParent->GetWidget() : nullptr;
  if (parentWidget == nullptr) return;
  if (first || dragShape_ == nullptr) {
    delete dragShape_;
    // The half-tone rectangle, filled as a frame as thick as itself.
    dragShape_ = new QWidget(parentWidget);
    dragShape_->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette palette = dragShape_->palette();
    palette.setBrush(QPalette::Window, QBrush(Qt::black, Qt::Dense4Pattern));
    dragShape_->setPalette(palette);
    dragShape_->setAutoFillBackground(true);
  }
  dragShape_->setGeometry(m_rcCurrent.left, m_rcCurrent.top, m_rcCurrent.right - m_rcCurrent.left,
                          m_rcCurrent.bottom - m_rcCurrent.top);
  dragShape_->show();
  dragShape_->raise();
  m_rcLastDrag = m_rcCurrent;
}

void CUISplitterP::RemoveDragRect() {
  delete dragShape_;
  dragShape_ = nullptr;
}

LRESULT CUISplitterP::OnLButtonDown(WPARAM, LPARAM point) {
  SetCapture();
  m_bDragging = true;
  GetWindowRect(&m_rcStart);
  DrawDragRect(ScreenPoint(point), true);
  return 0;
}

LRESULT CUISplitterP::OnMouseMove(WPARAM keys, LPARAM point) {
  if (!m_bDragging || (keys & MK_LBUTTON) == 0) return DefWindowProc(WM_MOUSEMOVE, keys, point);
  DrawDragRect(ClampScreen(ScreenPoint(point)), false);
  return 0;
}

LRESULT CUISplitterP::OnLButtonUp(WPARAM keys, LPARAM point) {
  ReleaseCapture();
  if (m_bDragging) {
    RemoveDragRect();
    const POINT at = ClampScreen(ScreenPoint(point));
    // The bar's leading edge goes to the point.
    RECT bar = m_rcStart;
    if (Orientation() == sp::kHorizontal) {
      bar.top = at.y;
      bar.bottom = at.y + (m_rcStart.bottom - m_rcStart.top);
    } else {
      bar.left = at.x;
      bar.right = at.x + (m_rcStart.right - m_rcStart.left);
    }
    pm::uikit::MoveToRect(this, ToParent(m_pParent, bar), true);
    ResizePanes();
    if (m_pParent) m_pParent->Invalidate(TRUE);
    m_bDragging = false;
  }
  return DefWindowProc(WM_LBUTTONUP, keys, point);
}

LRESULT CUISplitterP::OnNcHitTest(WPARAM, LPARAM) {
  return 1;  // HTCLIENT: the bar never moves as a window
}

LRESULT CUISplitterP::OnSetCursor(WPARAM, LPARAM) {
  // The split-bar cursors of the class library: left-right for a vertical
  // bar, up-down for a horizontal one.
  if (QWidget* w = GetWidget())
    w->setCursor(m_eStyle == VerticalBar ? Qt::SplitHCursor : Qt::SplitVCursor);
  return TRUE;
}

void CUISplitterP::OnPaint() {
  QWidget* w = GetWidget();
  if (w == nullptr) return;
  QPainter painter(w);
  const QColor colour(GetRValue(m_clrBar), GetGValue(m_clrBar), GetBValue(m_clrBar));
  // A one-pixel rectangle along the edges, light and shadow in the bar's colour.
  painter.setPen(colour);
  painter.drawRect(0, 0, w->width() - 1, w->height() - 1);
}

// --- CUISplitter ----------------------------------------------------------------

CUISplitter::CUISplitter() = default;
CUISplitter::~CUISplitter() = default;

bool CUISplitter::Create(Style_e style, CWnd* parent, UINT id, CWnd& pane1, CWnd& pane2,
                         CWnd* extra1, CWnd* extra2) {
  m_pPane1 = &pane1;
  m_pPane2 = &pane2;
  m_pExtra1 = style == VerticalBar ? extra1 : nullptr;
  m_pExtra2 = style == VerticalBar ? extra2 : nullptr;
  return CUISplitterP::Create(style, parent, id);
}

void CUISplitter::RefreshSizing(RECT& bar, POINT& minimum, POINT& maximum) {
  const RECT r1 = pm::uikit::WindowRectInParent(m_pPane1);
  RECT r2 = pm::uikit::WindowRectInParent(m_pPane2);
  RECT extra{};
  if (m_pExtra2) extra = pm::uikit::WindowRectInParent(m_pExtra2);
  const sp::Limits l =
      sp::RefreshTwo(Orientation(), r1, r2, m_pExtra2 ? &extra : nullptr, Metrics());
  if (m_pExtra2) pm::uikit::MoveToRect(m_pExtra2, extra, true);
  pm::uikit::MoveToRect(m_pPane2, r2, true);
  bar = l.bar;
  minimum = l.minimum;
  maximum = l.maximum;
}

void CUISplitter::ResizePanes() {
  const RECT b = pm::uikit::WindowRectInParent(this);
  RECT r1 = pm::uikit::WindowRectInParent(m_pPane1);
  RECT r2 = pm::uikit::WindowRectInParent(m_pPane2);
  RECT extra{};
  if (m_pExtra2) extra = pm::uikit::WindowRectInParent(m_pExtra2);
  sp::ResizeTwo(Orientation(), b, r1, r2, m_pExtra2 ? &extra : nullptr, Metrics());
  pm::uikit::MoveToRect(m_pPane1, r1, true);
  pm::uikit::MoveToRect(m_pPane2, r2, true);
  if (m_pExtra2) pm::uikit::MoveToRect(m_pExtra2, extra, true);
}

// --- CUISplitterCompound ------------------------------------------------------------

CUISplitterCompound::CUISplitterCompound() = default;
CUISplitterCompound::~CUISplitterCompound() = default;

void CUISplitterCompound::ValidateLists(const std::vector<Pane>& first,
                                        const std::vector<Pane>& second) {
  const auto bad = [](const std::vector<Pane>& group) {
    return group.empty() || std::any_of(group.begin(), group.end(),
                                        [](const Pane& p) { return p.window == nullptr; });
  };
  if (bad(first) || bad(second)) throw CFXException("CommonUserInterface\\CUISplitterCompound", 1);
  m_pFirstOfFirst = first.front().window;
  m_pLastOfFirst = first.back().window;
  m_pFirstOfSecond = second.front().window;
  m_pLastOfSecond = second.back().window;
}

bool CUISplitterCompound::Create(Style_e style, CWnd* parent, UINT id,
                                 const std::vector<Pane>& first, const std::vector<Pane>& second) {
  ValidateLists(first, second);
  m_first = first;
  m_second = second;
  return CUISplitterP::Create(style, parent, id);
}

void CUISplitterCompound::RefreshSizing(RECT& bar, POINT& minimum, POINT& maximum) {
  std::vector<RECT> first, second;
  std::vector<bool> nestedFirst, nestedSecond;
  for (const Pane& p : m_first) {
    first.push_back(pm::uikit::WindowRectInParent(p.window));
    nestedFirst.push_back(p.kind == 2);
  }
  for (const Pane& p : m_second) {
    second.push_back(pm::uikit::WindowRectInParent(p.window));
    nestedSecond.push_back(p.kind == 2);
  }
  const sp::Limits l =
      sp::RefreshGroups(Orientation(), first, nestedFirst, second, nestedSecond, Metrics());
  for (size_t i = 1; i < m_first.size(); ++i)
    if (!nestedFirst[i]) pm::uikit::MoveToRect(m_first[i].window, first[i], true);
  for (size_t i = 0; i < m_second.size(); ++i)
    if (i == 0 || !nestedSecond[i] || i + 1 == m_second.size())
      pm::uikit::MoveToRect(m_second[i].window, second[i], true);
  bar = l.bar;
  minimum = l.minimum;
  maximum = l.maximum;
  for (size_t i = 1; i < m_second.size(); ++i) {
    if (!nestedSecond[i]) continue;
    if (auto* nested = dynamic_cast<CUISplitterP*>(m_second[i].window)) nested->Refresh();
  }
}

void CUISplitterCompound::ResizePanes() {
  const RECT b = pm::uikit::WindowRectInParent(this);
  std::vector<RECT> first, second;
  for (const Pane& p : m_first) first.push_back(pm::uikit::WindowRectInParent(p.window));
  for (const Pane& p : m_second) second.push_back(pm::uikit::WindowRectInParent(p.window));
  sp::ResizeGroups(Orientation(), b, first, second, Metrics());
  for (size_t i = 0; i < m_first.size(); ++i)
    pm::uikit::MoveToRect(m_first[i].window, first[i], true);
  for (size_t i = 0; i < m_second.size(); ++i)
    pm::uikit::MoveToRect(m_second[i].window, second[i], true);
}
