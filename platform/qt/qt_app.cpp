/*
 * Puts the application object on top of Qt: message boxes, cursor, clipboard and message loop as
 * Qt services, then start-up, idle work, help and the recent file list. InitApplication has to
 * come before the rest, since it makes the QApplication if there is none, saves the services in
 * place and puts the event filter on the application. From then on key and mouse presses go
 * through that filter to PreTranslateMessage before the widgets get them, while posted messages
 * and timers come through the message loop's Deliver. Both paths ask for idle time with
 * RequestIdle, which does nothing until the filter exists. The destructor undoes this in a fixed
 * order, with its own QApplication last.
 */
#include "platform/qt/qt_app.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCursor>
#include <QFontMetrics>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>

#include "platform/core/file_paths.h"
#include "platform/core/messages.h"
#include "platform/core/module.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/core/shown_text.h"
#include "platform/core/winpath.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_dialog.h"
#include "platform/qt/qt_doc.h"
#include "platform/qt/qt_frame.h"
#include "platform/qt/qt_services_internal.h"
#include "platform/qt/qt_window_internal.h"

namespace pm::platform::ui {
namespace {

// Set by the CWinApp constructor and cleared by its destructor, but only while it still points to
// that object. The message loop, AfxGetApp and AfxGetMainWnd read it, so each of them has to allow
// for null.
CWinApp* g_app = nullptr;

// --- Message boxes ---

QMessageBox::StandardButton QtButton(int answer) {
  switch (answer) {
    case IDOK:
      return QMessageBox::Ok;
    case IDCANCEL:
      return QMessageBox::Cancel;
    case IDABORT:
      return QMessageBox::Abort;
    case IDRETRY:
      return QMessageBox::Retry;
    case IDIGNORE:
      return QMessageBox::Ignore;
    case IDYES:
      return QMessageBox::Yes;
    case IDNO:
      return QMessageBox::No;
    default:
      return QMessageBox::NoButton;
  }
}

// Turns a message box call into a modal QMessageBox, and the button clicked back into an ID code
// for the caller.
class QtMessageBox : public MessageBoxService {
 public:
  // The box is made at least as wide as its title needs in the title bar
  // (the title in bold, with room for the bar's icon and buttons), so that
  // a short message does not cut its title; never wider than 3/4 of the
  // screen.
  static void FitTitle(QMessageBox& box) {
    // The spacer below needs a grid layout; with any other layout the box keeps the width Qt gives
    // it.
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr || box.windowTitle().isEmpty()) return;
    QFont bold = box.font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    // Six text heights stand for the icon and buttons of the bar: a title 200 pixels wide in a
    // font 16 high needs 200 + 96 = 296.
    int need = metrics.horizontalAdvance(box.windowTitle()) + 6 * metrics.height();
    if (const QScreen* screen = box.screen())
      need = std::min(need, screen->availableGeometry().width() * 3 / 4);
    // The spacer lies inside the layout's margins, so they come off: 296 with margins of 11 on
    // both sides leaves a spacer of 274.
    const QMargins margins = grid->contentsMargins();
    need -= margins.left() + margins.right();
    if (need <= 0) return;
    // An item of no height in a new last row, across all columns, widens the box without changing
    // how it looks. A plain resize would not last, because QMessageBox works out its own size from
    // its layout. The grid owns the item from here on.
    grid->addItem(new QSpacerItem(need, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
  }
  int Show(const MessageBoxCall& call) override {
    // Without an owner window the main window takes its place; without that too, the box has no
    // parent and stands alone.
    CWnd* owner = CWnd::FromHandle(call.owner);
    if (owner == nullptr) owner = AfxGetMainWnd();
    QMessageBox box(owner != nullptr ? owner->GetWidget() : nullptr);
    box.setWindowTitle(ToQString(call.caption));
    // The text is shown as written: a message that quotes a file's "<html>"
    // or "&lt;" must not be read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(QString::fromStdString(ShownText(call)));
    switch (call.type & MB_ICONMASK) {
      case MB_ICONHAND:
        box.setIcon(QMessageBox::Critical);
        break;
      case MB_ICONQUESTION:
        box.setIcon(QMessageBox::Question);
        break;
      case MB_ICONEXCLAMATION:
        box.setIcon(QMessageBox::Warning);
        break;
      case MB_ICONASTERISK:
        box.setIcon(QMessageBox::Information);
        break;
      default:
        break;
    }
    // A type that gives no buttons returns 0 before anything is shown.
    const std::vector<int> answers = MessageBoxButtons(call.type);
    if (answers.empty()) return 0;
    // Ties each button to its ID code, so that the result below does not depend on how Qt orders
    // or names the buttons.
    std::map<QAbstractButton*, int> byButton;
    for (int answer : answers) byButton[box.addButton(QtButton(answer))] = answer;
    const int def = DefaultButton(call.type);
    for (const auto& [button, answer] : byButton) {
      if (answer == def) box.setDefaultButton(static_cast<QPushButton*>(button));
      // Escape and the close box answer Cancel, or OK when that is the only button. For other
      // sets, such as Yes and No, no escape button is named here and Qt's own rule decides.
      if (answer == IDCANCEL || (answers.size() == 1 && answer == IDOK))
        box.setEscapeButton(button);
    }
    // Comes after title, text, icon and buttons: the title is what gets measured, and the spacer
    // row must lie after the rows already in the grid.
    FitTitle(box);
    box.exec();
    const auto it = byButton.find(box.clickedButton());
    // A box that ended without one of its buttons being clicked counts as answered with the
    // default.
    return it != byButton.end() ? it->second : def;
  }
  void Beep(UINT) override { QApplication::beep(); }
};

// --- Cursor ---

class QtCursor : public CursorService {
 public:
  void Show(HCURSOR cursor) override {
    const QCursor shape = CursorFor(cursor);
    // Qt stacks override cursors. The first call pushes one and later calls only change it, so
    // that the single restore in the destructor is enough to bring the widgets' own cursors back.
    if (!overriding_) {
      QGuiApplication::setOverrideCursor(shape);
      overriding_ = true;
    } else {
      QGuiApplication::changeOverrideCursor(shape);
    }
  }
  ~QtCursor() override {
    // The service may outlive the application object, and the override cursor can only be restored
    // while that object exists.
    if (overriding_ && QGuiApplication::instance() != nullptr)
      QGuiApplication::restoreOverrideCursor();
  }

 private:
  QCursor CursorFor(HCURSOR cursor) {
    // A null handle hides the pointer, as SetCursor does with null on Windows.
    if (cursor == nullptr) return QCursor(Qt::BlankCursor);
    const auto cached = cache_.find(cursor);
    if (cached != cache_.end()) return cached->second;
    // The arrow stays when the handle has no description, its file is too short or the picture
    // does not load.
    QCursor result(Qt::ArrowCursor);
    if (const auto d = DescribeCursor(cursor)) {
      if (d->standardId != 0) {
        result = QCursor(static_cast<Qt::CursorShape>(CursorShapeFor(d->standardId)));
      } else {
        // A resource known by number is named in the "#" form, so id 101 becomes "#101".
        const std::string name =
            d->resourceId != 0 ? "#" + std::to_string(d->resourceId) : d->resourceName;
        const auto bytes = LoadCursorFile(d->module, name.c_str());
        QPixmap pixmap;
        // Qt reads .cur files as icons; the hot spot sits in the directory
        // entry (planes and bit count fields of the icon form).
        if (bytes.size() >= 22 &&
            pixmap.loadFromData(bytes.data(), static_cast<uint>(bytes.size()), "ICO")) {
          // Two little-endian 16-bit words: bytes 0x10 0x00 give 16. They belong to the first
          // directory entry, which starts after the 6-byte header; the test for 22 bytes covers
          // the header and that one entry of 16, so these reads stay inside the data.
          const int hx = bytes[10] | (bytes[11] << 8);
          const int hy = bytes[12] | (bytes[13] << 8);
          result = QCursor(pixmap, hx, hy);
        }
      }
    }
    // The fallback arrow is stored as well, so a handle whose cursor cannot be loaded is not
    // looked up again at every Show.
    cache_.emplace(cursor, result);
    return result;
  }
  bool overriding_ = false;
  std::map<HCURSOR, QCursor> cache_;
};

// --- Clipboard ---

class QtClipboard : public ClipboardService {
 public:
  bool Empty() override {
    QGuiApplication::clipboard()->clear();
    return true;
  }
  bool SetText(const std::string& text) override {
    QGuiApplication::clipboard()->setText(ToQString(text));
    return true;
  }
  std::optional<std::string> GetText() override {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // No value means that the clipboard holds no text at all; an empty text comes back as an empty
    // string.
    if (data == nullptr || !data->hasText()) return std::nullopt;
    return FromQString(data->text());
  }
  bool HasText() override {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data != nullptr && data->hasText();
  }
};

// --- Message loop ---

// Posted messages and timers delivered from Qt's event loop: a post wakes
// the loop with a queued call; the next due timer is a single-shot QTimer.
class QtMessageLoop : public MessageLoop {
 public:
  QtMessageLoop() {
    // Single-shot, because Deliver works out the next due time afresh after each run and starts
    // the timer again for it.
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, &context_, [this] { Deliver(); });
  }
  std::uint64_t Now() override { return clock_.Now(); }
  void Wake() override {
    // exchange returns the old value, so of several posts before the next delivery only the first
    // queues a call, also when they come from different threads.
    if (scheduled_.exchange(true)) return;
    QMetaObject::invokeMethod(
        &context_,
        [this] {
          // Cleared before delivering: a message posted by a handler during Deliver must be able
          // to queue another call. Cleared afterwards, that wake would be lost.
          scheduled_ = false;
          Deliver();
        },
        Qt::QueuedConnection);
  }
  // Posted messages go first, then due timers, and the quit message is looked at last, so what was
  // already posted is handled before false ends the loop.
  bool Pump(int* exitCode) override {
    DispatchPostedMessages();
    FireDueTimers(Now());
    if (TakeQuitMessage(exitCode)) return false;
    return true;
  }

 private:
  void Deliver() {
    int code = 0;
    if (!Pump(&code)) {
      // Makes QApplication::exec in CWinApp::Run return this code. The timer is not started again,
      // since no more deliveries are wanted.
      QCoreApplication::exit(code);
      return;
    }
    if (g_app != nullptr) g_app->RequestIdle();
    if (const auto due = NextTimerDue()) {
      const std::uint64_t now = Now();
      // Due at 1500 with the clock at 1200 waits 300. A timer already overdue waits 0; the test is
      // needed because the unsigned difference would wrap to a huge wait.
      const std::uint64_t wait = *due > now ? *due - now : 0;
      // QTimer takes an int of milliseconds, so longer waits are capped at about 24 days. If
      // nothing is due when the timer fires, Deliver just computes the rest and starts it again.
      timer_.start(static_cast<int>(std::min<std::uint64_t>(wait, 0x7FFFFFFF)));
    } else {
      timer_.stop();
    }
  }
  SteadyClock clock_;
  QObject context_;
  QTimer timer_;
  std::atomic<bool> scheduled_{false};
};

}  // namespace

std::shared_ptr<MessageBoxService> MakeQtMessageBox() { return std::make_shared<QtMessageBox>(); }
std::shared_ptr<CursorService> MakeQtCursor() { return std::make_shared<QtCursor>(); }
std::shared_ptr<ClipboardService> MakeQtClipboard() { return std::make_shared<QtClipboard>(); }
std::shared_ptr<MessageLoop> MakeQtMessageLoop() { return std::make_shared<QtMessageLoop>(); }

int CursorShapeFor(UINT standardId) {
  switch (standardId) {
    case 32514:
      return Qt::WaitCursor;
    case 32642:
      return Qt::SizeFDiagCursor;
    case 32643:
      return Qt::SizeBDiagCursor;
    case 32644:
      return Qt::SizeHorCursor;
    case 32645:
      return Qt::SizeVerCursor;
    case 32646:
      return Qt::SizeAllCursor;
    // Standard cursors without a case of their own show as the arrow.
    default:
      return Qt::ArrowCursor;
  }
}

}  // namespace pm::platform::ui

using namespace pm::platform;
using pm::platform::ui::g_app;

// The application filter: key and mouse presses become messages for the
// pre-translate step; every input event makes idle time come again.
class CWinApp::EventFilter : public QObject {
 public:
  explicit EventFilter(CWinApp* app) : app_(app) {}
  // True swallows the event, so the widget never gets it; false lets Qt deliver it as usual.
  bool eventFilter(QObject* object, QEvent* event) override {
    const QEvent::Type type = event->type();
    const bool key = type == QEvent::KeyPress;
    const bool mouse = type == QEvent::MouseButtonPress;
    if (!key && !mouse) {
      if (type == QEvent::MouseMove || type == QEvent::KeyRelease ||
          type == QEvent::MouseButtonRelease) {
        // Starting again at 0 matters because OnIdle updates the command interface only on count
        // 0.
        app_->idleCount_ = 0;
        app_->RequestIdle();
      }
      return false;
    }
    // An event nobody took travels up the parents (mouse events as copies);
    // the step runs once, for the first receiver.
    if (IsPropagation(object, static_cast<QInputEvent*>(event))) return false;
    app_->idleCount_ = 0;
    app_->RequestIdle();
    const Qt::KeyboardModifiers mods = static_cast<QInputEvent*>(event)->modifiers();
    // Taken from the event itself and set before the hooks and the pre-translate step run, so that
    // they work with the modifiers of this press.
    pm::platform::ui::SetKeyModifiers(mods & Qt::ShiftModifier, mods & Qt::ControlModifier,
                                      mods & Qt::AltModifier);
    auto* widget = qobject_cast<QWidget*>(object);
    CWnd* target = CWnd::FromWidget(widget);
    // A widget that belongs to no CWnd has no window to address the message to; Qt handles the
    // press alone.
    if (target == nullptr) return false;
    MSG msg;
    msg.hwnd = target->m_hWnd;
    if (key) {
      auto* ke = static_cast<QKeyEvent*>(event);
      // As on Windows, a key pressed with Alt held is a system key: Alt+F arrives as
      // WM_SYSKEYDOWN, plain F as WM_KEYDOWN.
      msg.message = (ke->modifiers() & Qt::AltModifier) ? WM_SYSKEYDOWN : WM_KEYDOWN;
      msg.wParam = pm::platform::ui::VirtualKeyFromQt(ke->key());
      // A repeat count of 1 in the low word; the scan code bits stay 0.
      msg.lParam = 1;
      // A key without a virtual key code cannot be put into a message, so it goes on to the widget
      // untranslated.
      if (msg.wParam == 0) return false;
      // Keys of a modal dialog go to the message filter hooks first.
      QWidget* top = widget != nullptr ? widget->window() : nullptr;
      // Only a CDialog that is modal gets this step. A hook that takes the key ends it here,
      // before PreTranslateMessage sees it.
      if (auto* dialog = dynamic_cast<CDialog*>(CWnd::FromOwnWidget(top));
          dialog != nullptr && dialog->IsModal() && CallMsgFilter(&msg, MSGF_DIALOGBOX)) {
        return true;
      }
    } else {
      auto* me = static_cast<QMouseEvent*>(event);
      switch (me->button()) {
        case Qt::LeftButton:
          msg.message = WM_LBUTTONDOWN;
          break;
        case Qt::RightButton:
          msg.message = WM_RBUTTONDOWN;
          break;
        case Qt::MiddleButton:
          msg.message = WM_MBUTTONDOWN;
          break;
        default:
          // Further buttons, such as back and forward, have no message here and go straight to the
          // widget.
          return false;
      }
      const QPointF p = me->position();
      // The step through SHORT keeps the sign of positions left of or above the widget: -5 is
      // packed as 0xFFFB and reads back as -5 when the word is taken as signed.
      msg.lParam = MAKELPARAM(static_cast<WORD>(static_cast<SHORT>(p.x())),
                              static_cast<WORD>(static_cast<SHORT>(p.y())));
      const QPointF g = me->globalPosition();
      msg.pt = POINT{static_cast<LONG>(g.x()), static_cast<LONG>(g.y())};
    }
    // A message that some window translated is used up, so the widget does not get the press as
    // well.
    return app_->PreTranslateMessage(&msg) != FALSE;
  }

 private:
  // Tells a press on its way up the parents from a new one. It counts as the same when the object
  // is an ancestor of the first receiver and type, timestamp, key and position all match. A key
  // that an edit field leaves alone reaches its dialog with the same timestamp, and the dialog's
  // turn is skipped.
  bool IsPropagation(QObject* object, const QInputEvent* event) {
    int key = 0;
    QPointF where;
    if (event->type() == QEvent::KeyPress) {
      key = static_cast<const QKeyEvent*>(event)->key();
    } else {
      where = static_cast<const QMouseEvent*>(event)->globalPosition();
    }
    bool ancestor = false;
    // Null once the first receiver has been deleted; the walk below is then empty and the press
    // counts as new.
    QObject* first = last_.receiver.data();
    for (QObject* o = first ? first->parent() : nullptr; o != nullptr && !ancestor;
         o = o->parent()) {
      ancestor = o == object;
    }
    const bool same = ancestor && last_.type == event->type() &&
                      last_.timestamp == event->timestamp() && last_.key == key &&
                      last_.where == where;
    // Only a new press replaces the record. During propagation it keeps naming the first receiver,
    // so grandparents are recognized as well as the direct parent.
    if (!same) last_ = Last{event->type(), event->timestamp(), key, where, object};
    return same;
  }

  struct Last {
    QEvent::Type type = QEvent::None;
    quint64 timestamp = 0;
    int key = 0;
    QPointF where;
    QPointer<QObject> receiver;
  };
  CWinApp* app_;
  Last last_;
};

// The services that were in place before InitApplication, kept alive here until the destructor
// installs them again.
struct CWinApp::SavedServices {
  std::shared_ptr<MessageBoxService> box;
  std::shared_ptr<CursorService> cursor;
  std::shared_ptr<ClipboardService> clipboard;
  std::shared_ptr<MessageLoop> loop;
};

namespace {
// The name given wins, then the resource string, then AppName(); null and an empty name both count
// as not given.
std::string DefaultAppName(const char* name) {
  if (name != nullptr && *name != '\0') return name;
  if (auto text = LoadResourceString(nullptr, 0xE000)) return *text;  // AFX_IDS_APP_TITLE
  return AppName();
}
}  // namespace

// profile_ is built from m_pszAppName, so that member has to be declared before it in the class:
// members are initialized in the order of declaration, not of this list.
CWinApp::CWinApp(const char* appName)
    : m_pszAppName(DefaultAppName(appName)), profile_(m_pszAppName) {
  g_app = this;
  SetAppName(m_pszAppName);
}

CWinApp::~CWinApp() {
  // The templates go while the services and the QApplication are still there for whatever their
  // destruction sets off.
  templates_.clear();
  // Empty when InitApplication never got as far as saving, and then there is nothing to put back.
  if (saved_) {
    InstallService(saved_->box);
    InstallService(saved_->cursor);
    InstallService(saved_->clipboard);
    InstallMessageLoop(saved_->loop);
  }
  // The QApplication may belong to someone else and be gone already.
  if (filter_ && qApp != nullptr) qApp->removeEventFilter(filter_.get());
  // Also ends the connection for the application state and any idle call still queued, because the
  // filter is the context object of both; neither can reach this object afterwards.
  filter_.reset();
  if (g_app == this) g_app = nullptr;
  ownApp_.reset();
}

BOOL CWinApp::InitApplication(int argc, char** argv) {
  // The arguments are taken as Qt leaves them: QApplication takes its own
  // options (-platform, -style ...) out of argv and lowers the count.
  int remaining = argv != nullptr ? argc : 0;
  // An application object that exists already is used as it is and stays its maker's; argv then
  // comes through unshortened.
  if (QCoreApplication::instance() == nullptr) {
    // Static, because QApplication keeps a reference to the count and uses the argument array for
    // as long as it lives.
    static int s_argc = 1;
    static char s_name[] = "program";
    static char* s_argv[] = {s_name, nullptr};
    if (argc > 0 && argv != nullptr) {
      s_argc = argc;
      ownApp_ = std::make_unique<QApplication>(s_argc, argv);
      // The constructor lowers the count through its reference: "program -style fusion a.txt" goes
      // in as 4 and comes out as 2, with a.txt at index 1.
      remaining = s_argc;
    } else {
      ownApp_ = std::make_unique<QApplication>(s_argc, s_argv);
    }
  }
  // A bare QCoreApplication made elsewhere cannot carry widgets, so start-up fails before anything
  // is installed.
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return FALSE;
  // With nothing beyond the program name, the argument members keep what they held. Otherwise they
  // are emptied first, so a second call does not append to them.
  if (remaining > 1) {
    m_args.clear();
    m_lpCmdLine.clear();
    m_unheldArgs.clear();
    // The bytes are in the system's encoding (a desktop names files in
    // UTF-8); inside, every text is 1252. A name 1252 cannot hold would
    // name another file, so it is set aside (in UTF-8) for the refusal.
    for (int i = 1; i < remaining && argv[i] != nullptr; ++i) {
      std::string argument;
      const QString given = QString::fromLocal8Bit(argv[i]);
      if (!pm::platform::ui::FromQStringHeld(given, &argument)) {
        m_unheldArgs.push_back(given.toStdString());
        continue;
      }
      // The joined line has no quotes, so a name with a space can be told from two names only in
      // m_args.
      if (!m_args.empty()) m_lpCmdLine += ' ';
      m_lpCmdLine += argument;
      m_args.push_back(std::move(argument));
    }
  }
  // Done once. On a second call the current services would be the Qt ones, and saving those would
  // lose the services to be restored.
  if (!saved_) {
    saved_ = std::make_unique<SavedServices>();
    saved_->box = CurrentMessageBoxService();
    saved_->cursor = CurrentCursorService();
    saved_->clipboard = CurrentClipboardService();
    saved_->loop = CurrentMessageLoop();
    pm::platform::ui::InstallQtServices();
  }
  if (!filter_) {
    filter_ = std::make_unique<EventFilter>(this);
    qApp->installEventFilter(filter_.get());
    // The main window hears when the program becomes active or inactive.
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, filter_.get(),
                     [this](Qt::ApplicationState state) {
                       // Qt knows several states besides active; all of them count as inactive
                       // here, and a change between two of those sends no second WM_ACTIVATEAPP.
                       const bool active = state == Qt::ApplicationActive;
                       if (active == active_) return;
                       active_ = active;
                       if (m_pMainWnd != nullptr) {
                         m_pMainWnd->SendMessage(WM_ACTIVATEAPP, active ? TRUE : FALSE, 0);
                       }
                     });
  }
  return TRUE;
}

// Run comes here after the event loop and also when InitInstance fails, so the recent file list is
// written on both ways out.
int CWinApp::ExitInstance() {
  SaveStdProfileSettings();
  return exitCode_;
}

// One round takes two calls: count 0 updates the main frame's commands and asks for more, count 1
// returns FALSE, and RunIdle then sets the count back to 0.
BOOL CWinApp::OnIdle(LONG count) {
  if (count == 0) {
    if (auto* frame = dynamic_cast<CFrameWnd*>(m_pMainWnd)) frame->OnIdleUpdateCmdUI();
    return TRUE;
  }
  return FALSE;
}

BOOL CWinApp::PreTranslateMessage(MSG* msg) {
  if (msg == nullptr) return FALSE;
  const HWND stop = m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr;
  // The window of the message and its parents, up to its top-level window:
  // a message to a dialog, a tool window or any other window outside the
  // main frame never reaches the frame's accelerators.
  for (HWND h = msg->hwnd; h != nullptr; h = ::GetParent(h)) {
    CWnd* wnd = CWnd::FromHandle(h);
    // A handle without a CWnd ends the search, and the message counts as not translated.
    if (wnd == nullptr) break;
    // Each window is asked before the two stop tests, so the main window and a top-level window
    // still get their own turn.
    if (wnd->PreTranslateMessage(msg)) return TRUE;
    if (h == stop) return FALSE;
    if (QWidget* widget = wnd->GetWidget(); widget != nullptr && widget->isWindow()) return FALSE;
  }
  return FALSE;
}

int CWinApp::Run(int argc, char** argv) {
  if (!InitApplication(argc, argv)) return -1;
  if (!InitInstance()) return ExitInstance();
  exitCode_ = QApplication::exec();
  return ExitInstance();
}

// Shows one box for each argument set aside and returns TRUE if there were any. The list is kept,
// so a second call shows the boxes again.
BOOL CWinApp::RefuseUnheldArguments() {
  for (const std::string& name : m_unheldArgs) pm::platform::ui::RefuseUnheldName(name);
  return m_unheldArgs.empty() ? FALSE : TRUE;
}

void pm::platform::ui::RefuseUnheldName(const std::string& name) {
  // The name stays in UTF-8 and needs the UTF-8 message box, since it was set aside for not
  // fitting into 1252.
  const std::string text = name + "\n" + pm::platform::UnheldNameReason();
  pm::platform::AfxMessageBoxUtf8(text, MB_OK | MB_ICONEXCLAMATION);
}

void CWinApp::RequestIdle() {
  // One idle call is pending at a time, however many events ask for it. Without the filter there
  // is no context object to tie the call to.
  if (idlePending_ || !filter_) return;
  idlePending_ = true;
  // A timer of 0 runs once control is back in the event loop, so the event being handled is
  // finished first.
  QTimer::singleShot(0, filter_.get(), [this] { RunIdle(); });
}

void CWinApp::RunIdle() {
  // Cleared first, so that a RequestIdle made from inside OnIdle is not dropped.
  idlePending_ = false;
  if (OnIdle(idleCount_++)) {
    RequestIdle();
  } else {
    idleCount_ = 0;
  }
}

// The order of adding matters: OnFileNew and OpenDocumentFile use the first template. A null one
// is ignored.
void CWinApp::AddDocTemplate(std::unique_ptr<CDocTemplate> docTemplate) {
  if (docTemplate) templates_.push_back(std::move(docTemplate));
}

void CWinApp::OnFileNew() {
  if (!templates_.empty()) templates_.front()->OpenDocumentFile(nullptr);
}

CDocument* CWinApp::OpenDocumentFile(LPCSTR path) {
  return templates_.empty() ? nullptr : templates_.front()->OpenDocumentFile(path);
}

void CWinApp::SetRegistryKey(LPCSTR company) { profile_.SetRegistryKey(company ? company : ""); }
UINT CWinApp::GetProfileInt(LPCSTR section, LPCSTR entry, int defaultValue) const {
  return profile_.GetProfileInt(section, entry, defaultValue);
}
std::string CWinApp::GetProfileString(LPCSTR section, LPCSTR entry, LPCSTR defaultValue) const {
  return profile_.GetProfileString(section, entry, defaultValue);
}
BOOL CWinApp::WriteProfileInt(LPCSTR section, LPCSTR entry, int value) const {
  return profile_.WriteProfileInt(section, entry, value);
}
BOOL CWinApp::WriteProfileString(LPCSTR section, LPCSTR entry, LPCSTR value) const {
  return profile_.WriteProfileString(section, entry, value);
}
BOOL CWinApp::GetProfileBinary(LPCSTR section, LPCSTR entry, std::vector<BYTE>& data) const {
  return profile_.GetProfileBinary(section, entry, data);
}
BOOL CWinApp::WriteProfileBinary(LPCSTR section, LPCSTR entry, const BYTE* data, UINT bytes) const {
  return profile_.WriteProfileBinary(section, entry, data, bytes);
}

HCURSOR CWinApp::LoadCursor(UINT id) const {
  return ::LoadCursor(AfxFindResourceHandle(MAKEINTRESOURCE(id), RT_GROUP_CURSOR),
                      MAKEINTRESOURCE(id));
}
HCURSOR CWinApp::LoadStandardCursor(LPCSTR id) const { return ::LoadCursor(nullptr, id); }

CWinApp* AfxGetApp() { return g_app; }
CWnd* AfxGetMainWnd() { return g_app ? g_app->m_pMainWnd : nullptr; }

// --- Help ---------------------------------------------------------------------

void CWinApp::WinHelp(pm::platform::HelpId context, UINT command) {
  const HWND main = m_pMainWnd != nullptr ? m_pMainWnd->m_hWnd : nullptr;
  ::WinHelp(main, m_pszHelpFilePath.c_str(), command, context);
}

void CWinApp::OnHelp() {
  // The window with the focus and its parents, then the main window.
  for (HWND h = ::GetFocus(); h != nullptr; h = ::GetParent(h)) {
    // Any answer other than FALSE means that the window gave the help itself, and the search ends
    // there.
    if (::SendMessage(h, WM_COMMANDHELP, 0, 0) != FALSE) return;
  }
  if (m_pMainWnd != nullptr && m_pMainWnd->SendMessage(WM_COMMANDHELP, 0, 0) != FALSE) return;
  WinHelp(pm::platform::kNoHelp, HELP_CONTENTS);
}
void CWinApp::OnHelpFinder() { WinHelp(pm::platform::kNoHelp, HELP_FINDER); }
void CWinApp::OnHelpIndex() { WinHelp(pm::platform::kNoHelp, HELP_CONTENTS); }
void CWinApp::OnHelpUsing() { WinHelp(pm::platform::kNoHelp, HELP_HELPONHELP); }

// --- Recent files -------------------------------------------------------------

CRecentFileList::CRecentFileList(UINT firstCommand, LPCSTR section, LPCSTR entryFormat, int size,
                                 int maxDisplayLength)
    : first_(firstCommand),
      section_(section != nullptr ? section : ""),
      format_(entryFormat != nullptr ? entryFormat : ""),
      size_(std::clamp(size, 0, static_cast<int>(ID_FILE_MRU_LAST - ID_FILE_MRU_FILE1 + 1))),
      maxDisplay_(maxDisplayLength) {}

CRecentFileList::~CRecentFileList() = default;

// A bad index gives a shared empty string, so the reference is valid in either case. A reference
// to an entry lasts only until the list changes.
const std::string& CRecentFileList::operator[](int index) const {
  static const std::string none;
  return index >= 0 && index < GetCount() ? files_[static_cast<std::size_t>(index)] : none;
}

void CRecentFileList::Add(LPCSTR path) {
  if (path == nullptr || *path == '\0' || size_ == 0) return;
  // Copied before the list is touched, since the pointer may belong to an entry that the erase
  // below removes.
  const std::string file = path;
  // File names on this system are case-sensitive: only the same path moves.
  files_.erase(std::remove(files_.begin(), files_.end(), file), files_.end());
  // Newest first. With room for four, adding c to a, b, c, d gives c, a, b, d; adding e after that
  // gives e, c, a, b and drops d.
  files_.insert(files_.begin(), file);
  if (files_.size() > static_cast<std::size_t>(size_))
    files_.resize(static_cast<std::size_t>(size_));
}

void CRecentFileList::Remove(int index) {
  if (index >= 0 && index < GetCount()) files_.erase(files_.begin() + index);
}

namespace {
std::string EntryName(const std::string& format, int n) {
  // The format holds one %d; anything else is not trusted as a format.
  const std::size_t at = format.find("%d");
  // Filled in by hand and never handed to printf. "File%d" with 3 gives "File3"; a format without
  // %d, or with another percent sign before or after it, is kept whole and gets the number at its
  // end.
  if (at == std::string::npos || format.find('%', at + 2) != std::string::npos ||
      format.find('%') != at) {
    return format + std::to_string(n);
  }
  return format.substr(0, at) + std::to_string(n) + format.substr(at + 2);
}
}  // namespace

void CRecentFileList::ReadList(const pm::platform::AppProfile& profile) {
  files_.clear();
  for (int i = 1; i <= size_; ++i) {
    const std::string file =
        profile.GetProfileString(section_.c_str(), EntryName(format_, i).c_str(), "");
    // Empty entries are skipped and the gap closes: with File1 and File3 filled, the file of File3
    // lands at index 1.
    if (!file.empty()) files_.push_back(file);
  }
}

void CRecentFileList::WriteList(const pm::platform::AppProfile& profile) const {
  for (int i = 1; i <= size_; ++i) {
    const std::string entry = EntryName(format_, i);
    // Every number up to size_ is visited. With two files and room for four, File1 and File2 are
    // written and the other two removed; otherwise ReadList would bring old names back.
    if (i <= GetCount()) {
      profile.WriteProfileString(section_.c_str(), entry.c_str(), files_[i - 1].c_str());
    } else {
      profile.WriteProfileString(section_.c_str(), entry.c_str(), nullptr);  // no such entry
    }
  }
}

BOOL CRecentFileList::GetDisplayName(std::string& name, int index) const {
  if (index < 0 || index >= GetCount()) return FALSE;
  const std::string& path = files_[static_cast<std::size_t>(index)];
  std::string shown = path;
  // A path over the limit is shown by its file name alone; a limit of 0 or less shows full paths.
  if (maxDisplay_ > 0 && static_cast<int>(path.size()) > maxDisplay_) {
    shown = pm::platform::FileNameOf(path);
  }
  // An ampersand of the name is shown, not taken as an access key.
  std::string escaped;
  for (char c : shown) {
    if (c == '&') escaped += '&';
    escaped += c;
  }
  // Only the first nine get an access key, since it is a single character: index 0 with R&D.txt
  // gives "&1 R&&D.txt", index 9 gives "10 " and the name.
  name = (index < 9 ? "&" + std::to_string(index + 1) : std::to_string(index + 1)) + " " + escaped;
  return TRUE;
}

void CRecentFileList::UpdateMenu(CCmdUI* ui) {
  if (ui == nullptr) return;
  std::vector<std::pair<UINT, std::string>> items;
  for (int i = 0; i < GetCount(); ++i) {
    std::string name;
    GetDisplayName(name, i);
    // Item i gets the command first_ + i, from which OnOpenRecentFile works the index out again.
    items.emplace_back(first_ + static_cast<UINT>(i), name);
  }
  ui->SetMenuItems(items);
  // Without entries the item itself shows, disabled.
  ui->Enable(!items.empty());
}

void CWinApp::LoadStdProfileSettings(UINT maxFiles) {
  // The old list goes without being written. With maxFiles 0 there is no list, so the methods that
  // use it test the pointer first.
  m_pRecentFileList.reset();
  if (maxFiles == 0) return;
  m_pRecentFileList = std::make_unique<CRecentFileList>(ID_FILE_MRU_FILE1, "Recent File List",
                                                        "File%d", static_cast<int>(maxFiles));
  // The profile is read at once, so SetRegistryKey has to be called before this to affect what is
  // read.
  m_pRecentFileList->ReadList(profile_);
}

void CWinApp::SaveStdProfileSettings() {
  if (m_pRecentFileList) m_pRecentFileList->WriteList(profile_);
}

void CWinApp::AddToRecentFileList(LPCSTR path) {
  if (m_pRecentFileList) m_pRecentFileList->Add(path);
}

BOOL CWinApp::OnOpenRecentFile(UINT id) {
  // TRUE means that the command is dealt with, also when there is no list or no such entry.
  if (!m_pRecentFileList || id < ID_FILE_MRU_FILE1) return TRUE;
  const int index = static_cast<int>(id - ID_FILE_MRU_FILE1);
  // A copy, because opening the document may change the list while the path is still in use.
  const std::string path = (*m_pRecentFileList)[index];
  if (path.empty()) return TRUE;
  // A file that could not be opened leaves the list, so the menu does not offer it again.
  if (OpenDocumentFile(path.c_str()) == nullptr) m_pRecentFileList->Remove(index);
  return TRUE;
}

void CWinApp::OnUpdateRecentFileMenu(CCmdUI* ui) {
  if (ui == nullptr) return;
  if (m_pRecentFileList) {
    m_pRecentFileList->UpdateMenu(ui);
  } else {
    ui->Enable(FALSE);
  }
}

void CWinApp::OnAppExit() {
  // Closed as its close box closes it: the command may come from inside the
  // main window's own menu, whose widget must outlive the menu's handler, so
  // a destroy the close leads to deletes the widget only afterwards.
  if (m_pMainWnd == nullptr) return;
  // Without a widget there is no Qt close event to send, and WM_CLOSE goes to the window directly.
  if (QWidget* widget = m_pMainWnd->GetWidget()) {
    QCloseEvent close;
    QApplication::sendEvent(widget, &close);
  } else {
    m_pMainWnd->SendMessage(WM_CLOSE, 0, 0);
  }
}

void CWinApp::OnFilePrintSetup() {
  // The dialog works on a copy, so the stored settings change only when it reports success.
  pm::platform::ui::PrinterSettings settings = m_printerSettings;
  if (pm::platform::ui::PageSetupDialog(m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr, settings)) {
    m_printerSettings = settings;
  }
}

const pm::platform::ui::MessageMap* CWinApp::GetMessageMap() const {
  using namespace pm::platform::ui;
  // Built at the first call and shared by all objects of the class. The recent files take a range
  // of commands for opening but one update entry, on the first ID, because UpdateMenu fills in all
  // items from there.
  static const MessageMap map{
      CCmdTarget::GetMessageMap(),
      {OnCommandExEntry(ID_FILE_MRU_FILE1, ID_FILE_MRU_LAST, &CWinApp::OnOpenRecentFile),
       OnUpdateEntry(ID_FILE_MRU_FILE1, &CWinApp::OnUpdateRecentFileMenu),
       OnCommandEntry(ID_APP_EXIT, &CWinApp::OnAppExit)}};
  return &map;
}
