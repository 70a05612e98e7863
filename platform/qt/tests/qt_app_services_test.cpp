// The application's start-up services on Qt: message boxes answered by the
// button pressed, the clipboard in 1252 text, cursors, the profile, the run
// loop ending with WM_QUIT, the pre-translate walk and the splash window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/module.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/core/shown_text.h"
#include "platform/qt/qt_app.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_frame.h"
#include "platform/qt/qt_help.h"
#include "platform/qt/qt_window.h"

namespace {

template <class F>
bool SpinUntil(F done, int ms = 1000) {
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < ms)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  return done();
}

class AppServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(app_.InitApplication());
    app_.SetRegistryKey("Sketch Makers");
  }
  void TearDown() override { pm::platform::ResetServices(); }
  CWinApp app_{"Sketch Studio"};
};

// Presses a button of the message box that is about to open.
void PressLater(QMessageBox::StandardButton which, QString* caption, QString* text) {
  QTimer::singleShot(0, [=] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    *caption = box->windowTitle();
    *text = box->text();
    box->button(which)->click();
  });
}

TEST_F(AppServicesTest, MessageBoxAnswersTheButtonPressed) {
  struct Case {
    UINT type;
    QMessageBox::StandardButton press;
    int answer;
  };
  const Case cases[] = {
      {MB_YESNO, QMessageBox::No, IDNO},
      {MB_YESNOCANCEL | MB_ICONQUESTION, QMessageBox::Cancel, IDCANCEL},
      {MB_OKCANCEL, QMessageBox::Ok, IDOK},
      {MB_RETRYCANCEL, QMessageBox::Retry, IDRETRY},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    QString caption, text;
    PressLater(c.press, &caption, &text);
    EXPECT_EQ(MessageBox(nullptr, "Caf\xE9 closed", "Sketch", c.type), c.answer);
    EXPECT_EQ(caption, "Sketch");
    EXPECT_EQ(text, QString::fromUtf8("Café closed"));
  }
  // The class library's box takes the application's name.
  QString caption, text;
  PressLater(QMessageBox::Ok, &caption, &text);
  EXPECT_EQ(AfxMessageBox("Saved"), IDOK);
  EXPECT_EQ(caption, "Sketch Studio");
}

// A message quoting markup shows it as written: "<html>", "<b>" and "&lt;"
// stay words of the text (the box is grabbed to the shot folder).
TEST_F(AppServicesTest, MessageBoxShowsMarkupAsWritten) {
  const std::string written =
      "The document element at line 1 is not <ZQModel> but <html>: <b>bold</b> &lt;kept&gt;";
  QString shown;
  Qt::TextFormat format = Qt::AutoText;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    shown = box->text();
    format = box->textFormat();
    box->adjustSize();
    const QImage shot = box->grab().toImage();
    if (const char* dir = std::getenv("PM_SCREENSHOT_DIR"))
      shot.save(QString::fromUtf8(dir) + "/message-box-markup.png");
    box->button(QMessageBox::Ok)->click();
  });
  EXPECT_EQ(MessageBox(nullptr, written.c_str(), "Sketch", MB_OK | MB_ICONEXCLAMATION), IDOK);
  EXPECT_EQ(format, Qt::PlainText);
  EXPECT_EQ(shown, QString::fromStdString(written));
}

// A short message under a longer title: the box is wide enough for its
// title in the title bar (in bold, with room for the bar's buttons), so
// the title is not cut; a long title does not make it wider than the
// screen.
TEST_F(AppServicesTest, AMessageBoxIsWideEnoughForItsTitle) {
  const QString titles[] = {"Organization Chart Wizard", "Data Browser", QString(400, QChar('W'))};
  for (const QString& title : titles) {
    SCOPED_TRACE(title.left(30).toStdString());
    int width = 0, screenWidth = 0;
    QFont font;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      width = box->width();
      font = box->font();
      screenWidth = box->screen()->availableGeometry().width();
      if (const char* dir = std::getenv("PM_SCREENSHOT_DIR"))
        box->grab().save(QString::fromUtf8(dir) + "/message-box-title-" +
                         QString::number(title.size()) + ".png");
      box->button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(MessageBox(nullptr, "Done.", title.toUtf8().constData(), MB_OK), IDOK);
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int titleWidth = metrics.horizontalAdvance(title);
    ASSERT_GT(width, 0) << "the box was shown";
    EXPECT_GE(width, std::min(titleWidth + 4 * metrics.height(), screenWidth * 3 / 4))
        << "the title and the title bar's buttons fit";
    EXPECT_LE(width, screenWidth);
  }
}

// The arguments come in the system's encoding (UTF-8 on a desktop) and are
// kept in 1252; one that 1252 cannot hold is set aside and refused by name.
TEST_F(AppServicesTest, ArgumentsAreTakenFromTheSystemEncoding) {
  std::string prog = "prog", m = "-m", model = "mod\xC3\xA8le.xv1", cafe = "/tmp/caf\xC3\xA9.xml",
              omega = "\xCE\xA9mega.xv1";
  char* argv[] = {prog.data(), m.data(), model.data(), omega.data(), cafe.data(), nullptr};
  ASSERT_TRUE(app_.InitApplication(5, argv));
  EXPECT_EQ(app_.m_args, (std::vector<std::string>{"-m", "mod\xE8le.xv1", "/tmp/caf\xE9.xml"}));
  EXPECT_EQ(app_.m_lpCmdLine, "-m mod\xE8le.xv1 /tmp/caf\xE9.xml");
  EXPECT_EQ(app_.m_unheldArgs, std::vector<std::string>{omega});
  {
    pm::platform::ScopedService<pm::platform::ScriptedMessageBox> boxes;
    EXPECT_TRUE(app_.RefuseUnheldArguments());
    ASSERT_EQ(boxes->Calls().size(), 1u);
    // The name as the user wrote it; the 1252 text of the call keeps '?'.
    EXPECT_EQ(pm::platform::ShownText(boxes->Calls()[0]).rfind(omega + "\n", 0), 0u)
        << pm::platform::ShownText(boxes->Calls()[0]);
    EXPECT_EQ(boxes->Calls()[0].text.rfind("?mega.xv1\n", 0), 0u) << boxes->Calls()[0].text;
    EXPECT_EQ(boxes->Calls()[0].caption, "Sketch Studio");
  }
  // The program's own box shows it so, as plain text.
  QString shown;
  Qt::TextFormat format = Qt::AutoText;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    shown = box->text();
    format = box->textFormat();
    box->adjustSize();
    if (const char* dir = std::getenv("PM_SCREENSHOT_DIR"))
      box->grab().toImage().save(QString::fromUtf8(dir) + "/message-box-unheld-name.png");
    box->button(QMessageBox::Ok)->click();
  });
  EXPECT_TRUE(app_.RefuseUnheldArguments());
  EXPECT_EQ(format, Qt::PlainText);
  EXPECT_TRUE(shown.startsWith(QString::fromStdString(omega + "\nThe name holds")))
      << shown.toStdString();
  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> boxes;

  // Names that 1252 holds: nothing to refuse.
  char* held[] = {prog.data(), model.data(), nullptr};
  ASSERT_TRUE(app_.InitApplication(2, held));
  EXPECT_TRUE(app_.m_unheldArgs.empty());
  EXPECT_FALSE(app_.RefuseUnheldArguments());
  EXPECT_TRUE(boxes->Calls().empty());
}

TEST_F(AppServicesTest, ClipboardCarries1252TextThroughQt) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_TRUE(EmptyClipboard());
  EXPECT_TRUE(pm::platform::SetClipboardText("na\xEFve \x80"));
  EXPECT_TRUE(CloseClipboard());
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("naïve €"));

  QGuiApplication::clipboard()->setText(QString::fromUtf8("Grüße"));
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  ASSERT_TRUE(OpenClipboard(nullptr));
  std::string text;
  EXPECT_TRUE(pm::platform::GetClipboardText(text));
  EXPECT_EQ(text,
            "Gr\xFC\xDF"
            "e");
  CloseClipboard();
}

TEST_F(AppServicesTest, CursorShowsAsTheApplicationCursor) {
  SetCursor(LoadCursor(nullptr, IDC_SIZEWE));
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::SizeHorCursor);
  pm::platform::BeginWaitCursor();
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  pm::platform::EndWaitCursor();
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::SizeHorCursor);
}

TEST_F(AppServicesTest, ProfileIsReadBackUnderTheApplicationKey) {
  EXPECT_TRUE(app_.WriteProfileInt("Settings", "Zoom", 150));
  EXPECT_TRUE(app_.WriteProfileString("Settings", "Folder", "C:\\Models"));
  CWinApp second("Sketch Studio");
  second.SetRegistryKey("Sketch Makers");
  EXPECT_EQ(second.GetProfileInt("Settings", "Zoom", 100), 150u);
  EXPECT_EQ(second.GetProfileString("Settings", "Folder"), "C:\\Models");
  // Another application's profile does not see them.
  CWinApp other("Other");
  other.SetRegistryKey("Sketch Makers");
  EXPECT_EQ(other.GetProfileInt("Settings", "Zoom", 100), 100u);
}

class QuittingApp : public CWinApp {
 public:
  QuittingApp() : CWinApp("Quitter") {}
  BOOL InitInstance() override {
    PostQuitMessage(3);
    return TRUE;
  }
  int ExitInstance() override {
    exited = true;
    return CWinApp::ExitInstance();
  }
  bool exited = false;
};

TEST(AppRunTest, RunEndsWithTheExitCodeOfTheQuitMessage) {
  QuittingApp app;
  EXPECT_EQ(app.Run(0, nullptr), 3);
  EXPECT_TRUE(app.exited);
  pm::platform::ResetServices();
}

// A frame that takes the F2 key; a child window in it that takes nothing.
class KeyFrame : public CFrameWnd {
 public:
  int f2 = 0;
  int offered = 0;
  BOOL PreTranslateMessage(MSG* msg) override {
    ++offered;
    if (msg->message == WM_KEYDOWN && msg->wParam == 0x71) {
      ++f2;
      return TRUE;
    }
    return CFrameWnd::PreTranslateMessage(msg);
  }
};

TEST_F(AppServicesTest, PreTranslateWalksFromTheTargetToTheMainFrame) {
  KeyFrame frame;
  ASSERT_TRUE(frame.LoadFrame(0));
  app_.m_pMainWnd = &frame;
  CWnd child;
  ASSERT_TRUE(child.Attach(new QWidget(frame.GetWidget())));
  // Each press is offered once, however far the key travels up the parents;
  // a second press just like the first is offered again.
  for (int i = 0; i < 2; ++i) {
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    QApplication::sendEvent(child.GetWidget(), &f2);
  }
  EXPECT_EQ(frame.f2, 2);
  QKeyEvent f3(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier);
  QApplication::sendEvent(child.GetWidget(), &f3);
  EXPECT_EQ(frame.f2, 2);
  EXPECT_EQ(frame.offered, 3);  // F3, not taken, went up to the frame's widget unoffered
  app_.m_pMainWnd = nullptr;
}

// A frame that picks its own class and style, or refuses to be made.
class ClassFrame : public CFrameWnd {
 public:
  bool refuse = false;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override {
    if (refuse) return FALSE;
    cs.style = 0x01CF8000;
    if (GetClassInfo(nullptr, "TestFrameClass", nullptr) == FALSE) {
      WNDCLASS wc;
      wc.lpszClassName = "TestFrameClass";
      RegisterClass(&wc);
    }
    cs.lpszClass = "TestFrameClass";
    return TRUE;
  }
};

TEST_F(AppServicesTest, FrameIsMadeWithTheStyleAndClassItsPreCreateChose) {
  ClassFrame frame;
  ASSERT_TRUE(frame.LoadFrame(0, WS_OVERLAPPEDWINDOW));
  EXPECT_EQ(frame.GetStyle(), 0x01CF8000u);
  char name[32] = {};
  EXPECT_GT(GetClassName(frame.m_hWnd, name, sizeof name), 0);
  EXPECT_STREQ(name, "TestFrameClass");
  CFrameWnd plain;
  ASSERT_TRUE(plain.LoadFrame(0));
  GetClassName(plain.m_hWnd, name, sizeof name);
  EXPECT_STREQ(name, "AfxFrameOrView") << "the platform's class by default";
  ClassFrame refused;
  refused.refuse = true;
  EXPECT_FALSE(refused.LoadFrame(0));
  EXPECT_EQ(refused.m_hWnd, nullptr);
}

// Records the notices a main window gets from the system.
class NoticeFrame : public CFrameWnd {
 public:
  std::vector<std::pair<UINT, std::string>> notices;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_ACTIVATEAPP) notices.emplace_back(message, wParam ? "active" : "inactive");
    if (message == WM_SYSCOLORCHANGE) notices.emplace_back(message, "");
    if (message == WM_SETTINGCHANGE) {
      notices.emplace_back(message, lParam ? reinterpret_cast<const char*>(lParam) : "");
    }
    return CFrameWnd::WindowProc(message, wParam, lParam);
  }
};

TEST_F(AppServicesTest, MainWindowHearsActivationColoursAndSettings) {
  NoticeFrame frame;
  ASSERT_TRUE(frame.LoadFrame(0));
  app_.m_pMainWnd = &frame;
  emit qApp->applicationStateChanged(Qt::ApplicationInactive);
  emit qApp->applicationStateChanged(Qt::ApplicationHidden);  // still inactive: no second notice
  emit qApp->applicationStateChanged(Qt::ApplicationActive);
  QEvent palette(QEvent::ApplicationPaletteChange);
  QApplication::sendEvent(frame.GetWidget(), &palette);
  QEvent locale(QEvent::LocaleChange);
  QApplication::sendEvent(frame.GetWidget(), &locale);
  const std::vector<std::pair<UINT, std::string>> expected{{WM_ACTIVATEAPP, "inactive"},
                                                           {WM_ACTIVATEAPP, "active"},
                                                           {WM_SYSCOLORCHANGE, ""},
                                                           {WM_SETTINGCHANGE, "intl"}};
  EXPECT_EQ(frame.notices, expected);
  app_.m_pMainWnd = nullptr;
}

TEST_F(AppServicesTest, SplashGoesAtTheFirstKeyOrWhenItsTimeIsUp) {
  pm::platform::ScopedResourceHandle resources(pm::platform::FindModule("qtapp_test"));
  CSplashWindow splash;
  ASSERT_TRUE(splash.Create(120, 10000));
  EXPECT_TRUE(splash.IsWindowVisible());
  EXPECT_EQ(splash.GetWidget()->size(), QSize(40, 20));
  MSG move{nullptr, WM_MOUSEMOVE, 0, 0, 0, {}};
  EXPECT_FALSE(splash.FilterMessage(&move));
  MSG key{nullptr, WM_KEYDOWN, 0x41, 0, 0, {}};
  EXPECT_TRUE(splash.FilterMessage(&key));
  EXPECT_EQ(splash.m_hWnd, nullptr);
  EXPECT_FALSE(splash.TimerFired());
  EXPECT_FALSE(splash.FilterMessage(&key));  // gone: nothing more to take

  CSplashWindow timed;
  ASSERT_TRUE(timed.Create(120, 20));
  EXPECT_TRUE(SpinUntil([&] { return timed.TimerFired() != FALSE; }));
  EXPECT_EQ(timed.m_hWnd, nullptr);
  CSplashWindow missing;
  EXPECT_FALSE(missing.Create(9999, 20));
}

}  // namespace

namespace {

TEST_F(AppServicesTest, StartUpInstallsQtHelpAndTheDialogOwnerLookup) {
  EXPECT_NE(dynamic_cast<pm::platform::ui::QtHelp*>(pm::platform::CurrentHelpService().get()),
            nullptr);
  CWnd wnd;
  ASSERT_TRUE(wnd.Attach(new QWidget));  // the window owns its widget
  EXPECT_EQ(pm::platform::ui::DialogParent(wnd.GetSafeHwnd()), wnd.GetWidget());
  EXPECT_NE(wnd.GetWidget(), nullptr);
  EXPECT_EQ(pm::platform::ui::DialogParent(nullptr), nullptr);
}

}  // namespace
