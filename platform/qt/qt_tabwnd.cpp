/*
 * Shows one of several windows above a row of tabs and keeps the two in step. tabs_ and the bar's
 * own tabs run in parallel, so one index serves both, and active_ decides which tab is shown. A
 * user's pick goes from the bar through Strip as TWM_TABSELECTED to DefWindowProc, then
 * ActivateTab and ShowActive; AddTab and RemoveTab also finish in ShowActive, which ends in Place.
 * Code that adds, removes or selects tabs on the bar sets the strip's quiet flag meanwhile, so
 * that the bar's signals do not return as user picks.
 */
#include "platform/qt/qt_tabwnd.h"

#include <QFont>
#include <QFontMetrics>
#include <QIcon>
#include <QPixmap>
#include <QTabBar>
#include <QWidget>
#include <algorithm>

#include "platform/core/resources.h"
#include "platform/gdi/wingdi.h"
#include "platform/qt/qt_gdi.h"
#include "platform/qt/qt_window_internal.h"

using pm::platform::ui::ToQString;

namespace {
// A tab as wide as its icon and its label in bold (the active tab's weight)
// with a small margin: the style's own spacing would not let three labels
// fit the narrow explorer.
class StripBar : public QTabBar {
 public:
  using QTabBar::QTabBar;

 protected:
  // The style's own width is the upper limit. With a 16 pixel icon and a bold label 40 pixels wide
  // the measure is 16 + 3 + 40 + 8 = 67: a style width of 90 is cut to 67, one of 60 stays.
  QSize tabSizeHint(int index) const override {
    const QSize base = QTabBar::tabSizeHint(index);
    QFont bold = font();
    // Measuring in bold for active and inactive tabs alike keeps the measured width the same when
    // the selection moves.
    bold.setBold(true);
    const bool icon = !tabIcon(index).isNull();
    const int width = (icon ? iconSize().width() + kIconGap : 0) +
                      QFontMetrics(bold).horizontalAdvance(tabText(index)) + 2 * kMargin;
    return QSize(std::min(base.width(), width), base.height());
  }

 private:
  static constexpr int kIconGap = 3;
  static constexpr int kMargin = 4;
};
}  // namespace

// The strip: a tab bar along the bottom edge. A tab the user picks is
// passed to the tab window as TWM_TABSELECTED.
class CTabWnd::Strip : public CWnd {
 public:
  explicit Strip(CTabWnd* owner) : owner_(owner) {}
  QTabBar* Bar() const { return qobject_cast<QTabBar*>(GetWidget()); }
  // True while the tab window itself changes the bar; both signal handlers then return without
  // sending.
  bool quiet = false;

  // The bar is a Qt child of the parent widget. It is also the context object of both connections,
  // so the handlers go away with it.
  BOOL Make(QWidget* parent) {
    auto* bar = new StripBar(parent);
    bar->setShape(QTabBar::RoundedSouth);
    bar->setIconSize(QSize(16, 16));
    bar->setDrawBase(false);
    bar->setExpanding(false);
    // Narrow windows elide the labels rather than hide tabs behind arrows.
    bar->setUsesScrollButtons(false);
    bar->setElideMode(Qt::ElideRight);
    if (!Attach(bar)) return FALSE;
    QObject::connect(bar, &QTabBar::currentChanged, bar, [this](int index) {
      // The bar reports -1 when its last tab is gone. The message is sent, not posted, so the
      // owner has handled it before the bar's signal returns.
      if (quiet || index < 0 || owner_->m_hWnd == nullptr) return;
      ::SendMessage(owner_->m_hWnd, TWM_TABSELECTED, static_cast<WPARAM>(index), 0);
    });
    // A click on the tab already shown picks it again: the bar itself
    // reports no change then. The click is heard before the bar moves its
    // current tab, so a click on another tab is left to currentChanged.
    QObject::connect(bar, &QTabBar::tabBarClicked, bar, [this, bar](int index) {
      if (quiet || index < 0 || index != bar->currentIndex() || owner_->m_hWnd == nullptr) return;
      ::SendMessage(owner_->m_hWnd, TWM_TABSELECTED, static_cast<WPARAM>(index), kTabReselected);
    });
    return TRUE;
  }

 private:
  CTabWnd* owner_;
};

CTabWnd::CTabWnd() = default;
CTabWnd::~CTabWnd() = default;

BOOL CTabWnd::Create(CWnd* parent, UINT id) {
  if (parent == nullptr || parent->GetWidget() == nullptr || GetWidget() != nullptr) return FALSE;
  auto* w = new QWidget(parent->GetWidget());
  if (!Attach(w)) return FALSE;
  SetDlgCtrlID(static_cast<int>(id));
  // Kept in a local until Make succeeds: on failure DestroyWindow runs with strip_ still empty,
  // and the local deletes the half-made strip.
  auto strip = std::make_unique<Strip>(this);
  if (!strip->Make(w)) {
    DestroyWindow();
    return FALSE;
  }
  strip_ = std::move(strip);
  w->show();
  Place();
  return TRUE;
}

CWnd* CTabWnd::GetTabStrip() const { return strip_ && strip_->m_hWnd ? strip_.get() : nullptr; }

int CTabWnd::AddTab(CWnd* window, LPCSTR label, UINT iconId) {
  QWidget* self = GetWidget();
  QTabBar* bar = strip_ ? strip_->Bar() : nullptr;
  if (self == nullptr || bar == nullptr || window == nullptr || window->GetWidget() == nullptr)
    return -1;
  QWidget* child = window->GetWidget();
  // Qt hides a widget when it gets a new parent; ShowActive below shows it again if its tab is the
  // active one.
  if (child->parentWidget() != self) child->setParent(self);
  Tab tab;
  tab.window = window;
  tab.label = label != nullptr ? label : "";
  tabs_.push_back(tab);
  // Adding the first tab makes the bar select it and signal the change, which must not pass for a
  // user's pick. Both lists append, so the bar's index is also the index in tabs_.
  strip_->quiet = true;
  const int at = bar->addTab(ToQString(tab.label));
  if (iconId != 0) {
    const auto bytes = pm::platform::LoadIconFile(nullptr, MAKEINTRESOURCE(iconId));
    QPixmap pixmap;
    if (!bytes.empty() &&
        pixmap.loadFromData(bytes.data(), static_cast<uint>(bytes.size()), "ICO")) {
      bar->setTabIcon(at, QIcon(pixmap.scaled(16, 16)));
    }
  }
  // Only the first tab takes this branch; later ones leave the active tab as it was.
  if (active_ < 0) active_ = at;
  bar->setCurrentIndex(active_);
  strip_->quiet = false;
  ShowActive();
  return at;
}

BOOL CTabWnd::RemoveTab(int index) {
  if (index < 0 || index >= GetTabCount()) return FALSE;
  CWnd* window = tabs_[static_cast<std::size_t>(index)].window;
  // The entry goes before the bar's tab, and quiet covers the bar choosing a new current tab by
  // itself; ShowActive then imposes active_.
  tabs_.erase(tabs_.begin() + index);
  if (QTabBar* bar = strip_ ? strip_->Bar() : nullptr) {
    strip_->quiet = true;
    bar->removeTab(index);
    strip_->quiet = false;
  }
  // ShowActive walks only the remaining tabs, so the removed window has to be hidden here.
  if (window != nullptr && window->GetWidget() != nullptr) window->GetWidget()->hide();
  if (index == active_) {
    active_ = tabs_.empty() ? -1 : 0;
  } else if (index < active_) {
    // Tabs behind the removed one move down by one: with tab 2 active, removing tab 0 makes the
    // same window tab 1.
    --active_;
  }
  ShowActive();
  return TRUE;
}

void CTabWnd::ActivateTab(int index) {
  if (index < 0 || index >= GetTabCount()) return;
  active_ = index;
  ShowActive();
}

BOOL CTabWnd::GetActiveTab(int& index) const {
  if (active_ < 0) return FALSE;
  index = active_;
  return TRUE;
}

// With no active tab the index is -1, which GetTabWnd answers with null.
CWnd* CTabWnd::GetActiveWnd() const { return GetTabWnd(active_); }

CWnd* CTabWnd::GetTabWnd(int index) const {
  return index >= 0 && index < GetTabCount() ? tabs_[static_cast<std::size_t>(index)].window
                                             : nullptr;
}

std::string CTabWnd::GetTabLabel(int index) const {
  return index >= 0 && index < GetTabCount() ? tabs_[static_cast<std::size_t>(index)].label
                                             : std::string();
}

int CTabWnd::StripWidth() const {
  QTabBar* bar = strip_ ? strip_->Bar() : nullptr;
  if (bar == nullptr) return 0;
  // The bar's own hint holds every tab at its full size, in bold.
  return bar->sizeHint().width();
}

// Keeps the handles as given and never deletes them, so GetTabFont is only as good as the caller's
// fonts. A null font leaves that part of the bar's look unchanged.
void CTabWnd::SetTabFonts(HFONT normal, HFONT active) {
  normalFont_ = normal;
  activeFont_ = active;
  QTabBar* bar = strip_ ? strip_->Bar() : nullptr;
  if (bar == nullptr) return;
  LOGFONT lf{};
  if (normal != nullptr && GetObject(normal, sizeof lf, &lf) == sizeof lf) {
    QFont f = pm::platform::ui::FontFromLogFont(lf);
    // FontFromLogFont turns antialiasing off for drawing on bitmaps; the labels are drawn by Qt
    // and go back to its default.
    f.setStyleStrategy(QFont::PreferDefault);
    bar->setFont(f);
  }
  // The bar draws every label in one font; the active label's weight is
  // the only difference the style sheet adds.
  LOGFONT alf{};
  if (active != nullptr && GetObject(active, sizeof alf, &alf) == sizeof alf) {
    bar->setStyleSheet(
        QStringLiteral("QTabBar::tab { padding: 2px 2px; }"
                       " QTabBar::tab:selected { font-weight: %1; }")
            .arg(alf.lfWeight >= 700 ? QStringLiteral("bold") : QStringLiteral("normal")));
  }
  // A new font can change the bar's height, and with it the room left for the active window.
  Place();
}

LRESULT CTabWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == TWM_TABSELECTED) {
    ActivateTab(static_cast<int>(wParam));
    return 0;
  }
  return CWnd::DefWindowProc(message, wParam, lParam);
}

void CTabWnd::OnSize(UINT, int, int) { Place(); }

// May be called more than once: the second call finds no strip. Afterwards the other methods see a
// null bar and work on tabs_ alone.
void CTabWnd::DestroyTabStrip() {
  if (!strip_) return;
  strip_->DestroyWindow();
  strip_.reset();
}

void CTabWnd::OnDestroy() { DestroyTabStrip(); }

// Brings the windows and the bar in line with active_. With active_ at -1 every window is hidden
// and the bar's selection is left alone.
void CTabWnd::ShowActive() {
  for (int i = 0; i < GetTabCount(); ++i) {
    CWnd* window = tabs_[static_cast<std::size_t>(i)].window;
    if (window == nullptr || window->GetWidget() == nullptr) continue;
    window->GetWidget()->setVisible(i == active_);
  }
  if (QTabBar* bar = strip_ ? strip_->Bar() : nullptr; bar != nullptr && active_ >= 0) {
    strip_->quiet = true;
    bar->setCurrentIndex(active_);
    strip_->quiet = false;
  }
  Place();
}

// In a window 300 high with a bar 22 high, the bar sits at y 278 and the active window gets the
// 278 pixels above it. Hidden windows keep their old geometry until ShowActive makes them active.
void CTabWnd::Place() {
  QWidget* self = GetWidget();
  if (self == nullptr) return;
  const int width = self->width(), height = self->height();
  int stripHeight = 0;
  if (QTabBar* bar = strip_ ? strip_->Bar() : nullptr) {
    // In a window lower than the bar, the strip takes the whole height and the active window gets
    // none.
    stripHeight = std::min(height, bar->sizeHint().height());
    bar->setGeometry(0, height - stripHeight, width, stripHeight);
    bar->show();
  }
  if (CWnd* window = GetActiveWnd(); window != nullptr && window->GetWidget() != nullptr) {
    window->GetWidget()->setGeometry(0, 0, width, std::max(0, height - stripHeight));
  }
}
