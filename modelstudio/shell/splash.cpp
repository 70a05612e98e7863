/*
 * Keeps at most one live splash window behind static functions and builds the about box from a
 * picture with Qt widgets laid over it. AllowSplash must be given true before ShowSplash has any
 * effect. The functions share the permission, the timer flag and the owned window object, and most
 * go through Alive, because the platform window can vanish before the object does.
 */
#include "modelstudio/shell/splash.h"

#include <QDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolTip>
#include <functional>

#include "platform/core/process.h"

#include "platform/core/codepage.h"
#include "procdata/core/message_strings.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace {

bool g_allowSplash = false;
// Remembers that the timer fired; cleared when a new splash is made and by Reset.
bool g_timerFired = false;
std::unique_ptr<CSplashWindow> g_splash;

// The splash's own window object outlives its window only until the next
// question: a window the platform has destroyed counts as gone.
bool Alive() { return g_splash && g_splash->m_hWnd != nullptr; }

// The texts of the product build.
constexpr const char* kVersion = "4.1";
constexpr const char* kBuild = "Build 1115";
constexpr int kRepositoryLevel = 41;
constexpr const char* kNotices[] = {
    "Copyright Halvane International, Inc. All rights reserved.",
    "This program is protected by copyright law and international treaties.",
};

constexpr const char* kMakerAddress = "http://www.halvane.com";

// The picture of the about box: a release on the web link opens the maker's
// address and leaves the box open, anywhere else it closes the box.
class AboutPicture : public QLabel {
 public:
  AboutPicture(QWidget* parent, std::function<void()> close)
      : QLabel(parent), close_(std::move(close)) {
    // Without tracking, Qt sends move events only while a button is held, and the hand cursor
    // would not follow a plain hover.
    setMouseTracking(true);
  }

 protected:
  void mouseMoveEvent(QMouseEvent* event) override {
    // The label sits at the dialog's origin and shows the picture unscaled, so event positions are
    // picture coordinates.
    const bool over =
        CSplashAbout::InLink(event->position().toPoint().x(), event->position().toPoint().y());
    if (over) {
      setCursor(Qt::PointingHandCursor);
      QToolTip::showText(
          event->globalPosition().toPoint(),
          QString::fromStdString(pm::cp1252::ToUtf8(LoadMsgStr(kStrClickHereVisitHalvane))), this);
    } else {
      unsetCursor();
      QToolTip::hideText();
    }
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return;
    const QPoint p = event->position().toPoint();
    if (CSplashAbout::InLink(p.x(), p.y())) {
      ShellExecute(nullptr, "open", kMakerAddress, nullptr, nullptr, SW_SHOWNORMAL);
    } else {
      close_();
    }
  }

 private:
  std::function<void()> close_;
};

}  // namespace

// Both edges count: (14, 239) and (168, 277) are inside, (169, 250) is outside.
bool CSplashAbout::InLink(int x, int y) { return x >= 14 && x <= 168 && y >= 239 && y <= 277; }

void CSplashWnd::AllowSplash(bool allow) { g_allowSplash = allow; }

void CSplashWnd::ShowSplash(CWnd* parent) {
  if (!g_allowSplash || Alive()) return;
  auto splash = std::make_unique<CSplashWindow>();
  // On failure the local pointer frees the new object, and the earlier splash object and timer
  // flag stay as they were.
  if (!splash->Create(23086, 30000, parent)) return;
  g_timerFired = false;
  g_splash = std::move(splash);
}

BOOL CSplashWnd::FilterAppMessage(const MSG* msg) {
  if (!Alive()) return FALSE;
  return g_splash->FilterMessage(msg);
}

void CSplashWnd::HideSplash() {
  if (Alive()) g_splash->Hide();
}

bool CSplashWnd::Showing() { return Alive(); }

bool CSplashWnd::TimerFired() {
  // Tests the object and not Alive, so a timer that fired is still reported after the window is
  // gone.
  if (g_splash && g_splash->TimerFired()) g_timerFired = true;
  return g_timerFired;
}

CSplashWindow* CSplashWnd::Window() { return Alive() ? g_splash.get() : nullptr; }

void CSplashWnd::Reset() {
  // The window is destroyed while its object still exists; only then is the object freed.
  if (Alive()) g_splash->DestroyWindow();
  g_splash.reset();
  g_allowSplash = false;
  g_timerFired = false;
}

std::string AboutText() {
  std::string text;
  // When the message cannot be loaded, the text consists of the notices alone, starting with a
  // line break.
  if (const char* version = LoadMsgStrssd(kStrVersionQN, kVersion, kBuild, kRepositoryLevel))
    text = version;
  for (const char* line : kNotices) text += std::string("\r\n") + line;
  return text;
}

CSplashAbout::CSplashAbout() : CDialog(380) {}

BOOL CSplashAbout::OnInitDialog() {
  CDialog::OnInitDialog();
  QDialog* dialog = Dialog();
  const QImage picture = pm::platform::ui::LoadResourceImage(23085);
  // Without the picture the box opens as its template describes it, with no widgets added.
  if (!dialog || picture.isNull()) return TRUE;
  dialog->setFixedSize(picture.size());
  // The dialog owns this label and the widgets below. The label covers the whole client area and
  // is created first, since later siblings lie on top of it and receive their own clicks.
  auto* label = new AboutPicture(dialog, [this] { EndDialog(IDOK); });
  label->setPixmap(QPixmap::fromImage(picture));
  label->setGeometry(0, 0, picture.width(), picture.height());
  label->show();
  auto* edit = new QPlainTextEdit(dialog);
  edit->setObjectName("38004");
  edit->setReadOnly(true);
  edit->setPlainText(QString::fromStdString(pm::cp1252::ToUtf8(AboutText())));
  // Positions are fixed in picture pixels; the text and the button share the right edge, 13 + 451
  // = 395 + 69 = 464.
  edit->setGeometry(13, 118, 451, 103);
  edit->show();
  const char* okText = LoadMsgStr(kStrOK);
  auto* ok =
      new QPushButton(QString::fromStdString(pm::cp1252::ToUtf8(okText ? okText : "OK")), dialog);
  ok->setDefault(true);
  ok->setGeometry(395, 252, 69, 25);
  // Passing the dialog as context ends the connection when the dialog is destroyed.
  QObject::connect(ok, &QPushButton::clicked, dialog, [this] { EndDialog(IDOK); });
  ok->show();
  return TRUE;
}
