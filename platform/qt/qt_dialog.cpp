/*
 * Builds dialogs from templates, runs them modal or modeless, and moves data between their
 * controls and the program's variables. DoModal and Create call CreateFromTemplate, then
 * OnInitDialog, which loads the controls through UpdateData and DoDataExchange. Buttons, Escape
 * and the close box come back as WM_COMMAND to OnCommand; OnOK saves and validates before
 * EndDialog closes the window. A failed exchange shows its message, moves the focus and throws up
 * to UpdateData, which returns FALSE. Radio groups, label mnemonics, the first focus and DDX_Radio
 * all depend on order_, the controls in template order, so it has to stay current when a control
 * is replaced.
 */
#include "platform/qt/qt_dialog.h"
#include "platform/qt/qt_dlgproc.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFont>
#include <QFontMetrics>
#include <QKeySequence>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "platform/core/services.h"
#include "platform/core/trim.h"
#include "platform/qt/qt_app.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_window_internal.h"

using pm::platform::DialogControl;
using pm::platform::DialogTemplate;
using pm::platform::ui::FromQString;
using pm::platform::ui::MessageMap;
using pm::platform::ui::MessageMapEntry;
using pm::platform::ui::ToQString;

namespace {

constexpr DWORD DS_SETFONT = 0x40;
constexpr DWORD WS_VISIBLE_BIT = 0x10000000;

// Thrown by a failed exchange, caught by UpdateData in this library.
struct ExchangeFailed {};

// The QDialog of a template dialog: OK, Cancel, Escape and the close box go
// to the dialog's commands, and only EndDialog closes it.
class TemplateDialog : public QDialog {
 public:
  using QDialog::QDialog;
  // Set to null by the CDialog destructor. Without an owner the buttons send nothing and done()
  // closes as in any QDialog.
  CDialog* owner = nullptr;
  // True while End runs; this is what lets done() through when there is an owner.
  bool ending = false;

  void accept() override {
    if (owner != nullptr) ::SendMessage(owner->m_hWnd, WM_COMMAND, MAKEWPARAM(IDOK, 0), 0);
  }
  void reject() override {
    if (owner != nullptr) ::SendMessage(owner->m_hWnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
  }
  // Ignores a close that did not come from EndDialog, so the dialog stays open until its command
  // handlers decide.
  void done(int result) override {
    if (ending || owner == nullptr) QDialog::done(result);
  }
  void End(int result) {
    ending = true;
    // The qualified call passes by the override above; the flag covers a done() that arrives while
    // the dialog is closing.
    QDialog::done(result);
    ending = false;
  }
};

// "#n" with a number: n, else nullopt.
std::optional<UINT> ResourceNumber(const std::string& text) {
  // At most six digits follow the "#", so n stays below 1000000 and cannot overflow before the
  // final check. "#70000" is parsed and then refused, being above 65535.
  if (text.size() < 2 || text[0] != '#' || text.size() > 7) return std::nullopt;
  UINT n = 0;
  for (std::size_t i = 1; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    n = n * 10 + static_cast<UINT>(text[i] - '0');
  }
  return n <= 0xFFFF ? std::optional<UINT>(n) : std::nullopt;
}

// A text such as "#12" is replaced by string resource 12, or by an empty text when there is no
// such string; other text comes back as it is.
std::string ResolveText(const std::string& text) {
  if (const auto n = ResourceNumber(text)) {
    return pm::platform::LoadResourceString(nullptr, *n).value_or(std::string());
  }
  return text;
}

QFont TemplateFont(const DialogTemplate& t) {
  QFont font;
  if ((t.style & DS_SETFONT) != 0 && t.point_size > 0) {
    font.setFamily(ToQString(t.font));
    // Points to pixels at 96 dots per inch, where adding 36, half of 72, rounds to the nearest: 8
    // points give (768 + 36) / 72 = 11 pixels, 10 points give 996 / 72 = 13.
    font.setPixelSize(std::max(1, (t.point_size * 96 + 36) / 72));
    if (t.weight >= 600) font.setBold(true);
    font.setItalic(t.italic != 0);
  } else {
    font.setPixelSize(11);
  }
  return font;
}

// Replaces the first occurrence only; a text without the key comes back unchanged.
std::string Replace(std::string text, const std::string& key, const std::string& value) {
  const auto at = text.find(key);
  if (at != std::string::npos) text.replace(at, key.size(), value);
  return text;
}

// Does not return: Fail throws after the message. Callers rely on this and store the value on the
// next line without an else.
[[noreturn]] void FailWith(CDataExchange* dx, const std::string& text) {
  AfxMessageBox(text.c_str(), MB_ICONEXCLAMATION);
  dx->Fail();
}

std::string FormatDouble(double value) {
  char buffer[64];
  // Fifteen significant digits keep a typed decimal as it was: 0.1 shows as "0.1", without the
  // digits of its binary rounding.
  std::snprintf(buffer, sizeof buffer, "%.15g", value);
  return buffer;
}

// Accepts the text only if all of it is a number: " 12 " passes after trimming, "12a" fails
// because parsing stops at the "a". out may be written even when the result is false, so callers
// must test the result first.
bool ParseLong(const std::string& raw, long long& out) {
  const std::string text = pm::platform::Trim(raw, pm::platform::kBlanksAndTabs);
  if (text.empty()) return false;
  // strtoll sets errno on overflow but does not clear it on success, so an old error would look
  // like a new one.
  errno = 0;
  char* end = nullptr;
  out = std::strtoll(text.c_str(), &end, 10);
  return errno == 0 && end != nullptr && *end == '\0';
}

// Automatic radio buttons clear the others of their group: the run of
// controls from one with WS_GROUP up to the next.
void GroupRadios(const std::vector<CControlWnd*>& order) {
  std::vector<CButton*> radios;
  // Ends a run: each radio button gets the others of the run, without itself, and the list starts
  // afresh.
  const auto close = [&radios] {
    for (CButton* r : radios) {
      std::vector<CButton*> others;
      for (CButton* o : radios) {
        if (o != r) others.push_back(o);
      }
      r->SetRadioGroup(std::move(others));
    }
    radios.clear();
  };
  for (CControlWnd* c : order) {
    // Closed before the control is added, because a control with WS_GROUP belongs to the run it
    // starts. Other kinds of control inside a run do not end it.
    if (c->GetStyle() & WS_GROUP) close();
    if (auto* button = dynamic_cast<CButton*>(c)) {
      if (button->GetButtonStyle() == BS_AUTORADIOBUTTON) radios.push_back(button);
    }
  }
  // The last run has no WS_GROUP control after it to close it.
  close();
}

// The mnemonic of a text: the character after a single "&", upper case;
// 0 for none.
QChar MnemonicOf(const std::string& text) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    // A doubled "&" stands for a plain ampersand, so both are skipped: "A && &B" gives B. An "&"
    // at the very end marks nothing.
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    return QChar(text[i + 1]).toUpper();
  }
  return QChar();
}

// A label's mnemonic (Alt and its marked character) moves the focus to the
// control after the label, as the dialog's tab order has it; labels that
// share a character take turns from the one after the focus. Made again
// after the dialog's initialisation, which may change the labels' texts
// (and so their characters) and subclass the controls.
constexpr char kLabelMnemonicName[] = "pm-label-mnemonic";
void AddLabelMnemonics(const std::vector<CControlWnd*>& order, QWidget* dialog) {
  if (dialog == nullptr) return;
  // The shortcuts of an earlier call go first; two on the same key would be ambiguous to Qt, and
  // neither would be activated.
  for (QShortcut* old : dialog->findChildren<QShortcut*>(QString::fromLatin1(kLabelMnemonicName),
                                                         Qt::FindDirectChildrenOnly))
    delete old;
  // The shortcuts can outlive a control that is destroyed or replaced; a QPointer then reads as
  // null and is passed over.
  std::map<QChar, std::vector<QPointer<QWidget>>> targets;
  for (size_t i = 0; i < order.size(); ++i) {
    auto* label = dynamic_cast<CStatic*>(order[i]);
    // With SS_NOPREFIX an "&" is ordinary text and marks no mnemonic.
    if (label == nullptr || (label->GetStyle() & SS_NOPREFIX) != 0) continue;
    const DWORD type = label->GetStyle() & SS_TYPEMASK;
    if (type == SS_BITMAP || type == SS_ICON) continue;
    const QChar key = MnemonicOf(label->GetText());
    if (key.isNull() || !key.isLetterOrNumber()) continue;
    // Looks past further labels and group boxes, which take no input, to the first control that
    // does. A label with none after it gets no shortcut.
    for (size_t j = i + 1; j < order.size(); ++j) {
      if (dynamic_cast<CStatic*>(order[j]) != nullptr) continue;
      auto* button = dynamic_cast<CButton*>(order[j]);
      if (button != nullptr && button->GetButtonStyle() == BS_GROUPBOX) continue;
      targets[key].push_back(QPointer<QWidget>(order[j]->GetWidget()));
      break;
    }
  }
  for (auto& [key, controls] : targets) {
    auto* shortcut = new QShortcut(
        QKeySequence(QKeyCombination(Qt::AltModifier, Qt::Key(key.unicode()))), dialog);
    shortcut->setObjectName(QString::fromLatin1(kLabelMnemonicName));
    shortcut->setContext(Qt::WindowShortcut);
    // The list is copied into the handler, since targets is gone when the key is pressed.
    QObject::connect(shortcut, &QShortcut::activated, dialog, [controls = controls] {
      // The first enabled one after the one that has the focus.
      size_t start = 0;
      // The focus may be in an inner widget, such as the line edit of a combo box, so ancestors
      // count as well. With three controls and the focus on the second, start is 2 and the order
      // tried is third, first, second.
      for (size_t i = 0; i < controls.size(); ++i)
        if (controls[i] != nullptr &&
            (controls[i]->hasFocus() || controls[i]->isAncestorOf(QApplication::focusWidget())))
          start = i + 1;
      for (size_t n = 0; n < controls.size(); ++n) {
        QWidget* w = controls[(start + n) % controls.size()];
        if (w == nullptr || !w->isEnabled() || !w->isVisible()) continue;
        w->setFocus(Qt::ShortcutFocusReason);
        if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->selectAll();
        if (auto* combo = qobject_cast<QComboBox*>(w); combo != nullptr && combo->lineEdit())
          combo->lineEdit()->selectAll();
        return;
      }
    });
  }
}

// Looks the control up through PrepareCtrl, so that the id is on record if the exchange fails.
// Null if there is no such control or it is of another kind.
CControlWnd* ControlOf(CDataExchange* dx, int id) {
  return dynamic_cast<CControlWnd*>(dx->PrepareCtrl(id));
}

}  // namespace

namespace pm::platform::ui {

DialogUnits DialogBaseUnits(const DialogTemplate& dialog) {
  const QFontMetrics metrics(TemplateFont(dialog));
  // The average letter width is the width of all 52 letters divided by 52, rounded: a total of 312
  // gives 312 / 26 = 12, then (12 + 1) / 2 = 6.
  const int width = metrics.horizontalAdvance(
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  DialogUnits units;
  units.baseX = std::max(1, (width / 26 + 1) / 2);
  units.baseY = std::max(1, metrics.height());
  return units;
}

RECT DialogUnitsToPixels(const DialogUnits& units, int x, int y, int cx, int cy) {
  const auto mx = [&](int v) { return static_cast<LONG>((v * units.baseX) / 4); };
  const auto my = [&](int v) { return static_cast<LONG>((v * units.baseY) / 8); };
  // The edges are converted, not the size, so controls that touch in dialog units also touch in
  // pixels. With baseX 6, x 1 and cx 1 give left 1 and right 3, a width of 2, where one unit
  // converted alone would give 1.
  return RECT{mx(x), my(y), mx(x + cx), my(y + cy)};
}

}  // namespace pm::platform::ui

// --- CDataExchange ---

CWnd* CDataExchange::PrepareCtrl(int id) {
  // Kept for Fail, which moves the focus there, and for DDV_MaxChars. A validation must therefore
  // directly follow the exchange of the control it checks.
  m_idLastControl = id;
  return m_pDlgWnd != nullptr ? m_pDlgWnd->GetDlgItem(id) : nullptr;
}

// Moves the focus only when saving, then throws in either direction. The rest of DoDataExchange is
// skipped, and variables exchanged before the failure keep their new values.
void CDataExchange::Fail() {
  if (m_pDlgWnd != nullptr && m_bSaveAndValidate) {
    if (CWnd* control = m_pDlgWnd->GetDlgItem(m_idLastControl)) m_pDlgWnd->GotoDlgCtrl(control);
  }
  throw ExchangeFailed{};
}

// --- CDialog ---

namespace {
// Controls that take the place of a template's control keep the dialog's order.
const bool kReplacerInstalled = [] {
  // Installed during static initialisation, so it needs no call from a dialog. It answers false if
  // the parent is no CDialog or does not list the old control.
  CControlWnd::SetReplacer([](CWnd* parent, CControlWnd* old, CControlWnd* now) {
    auto* dialog = dynamic_cast<CDialog*>(parent);
    return dialog != nullptr && dialog->ReplaceControl(old, now);
  });
  return true;
}();
}  // namespace

CDialog::CDialog() = default;
CDialog::CDialog(UINT templateId, CWnd* parent) : templateId_(templateId), parent_(parent) {}
CDialog::~CDialog() {
  // The widget may still be there after this object; without an owner it no longer sends messages
  // through a destroyed dialog.
  if (auto* d = dynamic_cast<TemplateDialog*>(GetWidget())) d->owner = nullptr;
}

// Null also for a dialog made as a child, whose widget is a plain QWidget.
QDialog* CDialog::Dialog() const { return qobject_cast<QDialog*>(GetWidget()); }

RECT CDialog::MapDialogRect(int x, int y, int cx, int cy) const {
  // Without a loaded template there are no base units, so the numbers are taken as pixels.
  if (!template_) return RECT{x, y, x + cx, y + cy};
  return pm::platform::ui::DialogUnitsToPixels(pm::platform::ui::DialogBaseUnits(*template_), x, y,
                                               cx, cy);
}

SIZE CDialog::TemplateClientSize() const {
  // Loads the template anew, so the size can be asked for before any window exists. A template
  // name takes precedence over the number.
  const auto t = pm::platform::LoadDialogTemplate(
      module_, templateName_.empty() ? MAKEINTRESOURCE(static_cast<WORD>(templateId_))
                                     : templateName_.c_str());
  if (!t) return SIZE{0, 0};
  const RECT client = pm::platform::ui::DialogUnitsToPixels(pm::platform::ui::DialogBaseUnits(*t),
                                                            0, 0, t->cx, t->cy);
  return SIZE{client.right - client.left, client.bottom - client.top};
}

BOOL CDialog::CreateFromTemplate(QWidget* parentWidget, bool asChild) {
  template_ = pm::platform::LoadDialogTemplate(
      module_, templateName_.empty() ? MAKEINTRESOURCE(static_cast<WORD>(templateId_))
                                     : templateName_.c_str());
  if (!template_) return FALSE;
  // order_ holds bare pointers to controls that owned_ may free, so it is emptied first.
  order_.clear();
  owned_.clear();
  ended_ = false;
  const DialogTemplate& t = *template_;
  QWidget* widget = nullptr;
  if (asChild) {
    widget = new QWidget(parentWidget);
  } else {
    auto* dialog = new TemplateDialog(parentWidget);
    dialog->owner = this;
    widget = dialog;
  }
  widget->setFont(TemplateFont(t));
  const auto units = pm::platform::ui::DialogBaseUnits(t);
  // Converted from the origin, so right and bottom are the width and height themselves.
  const RECT client = pm::platform::ui::DialogUnitsToPixels(units, 0, 0, t.cx, t.cy);
  const RECT place = pm::platform::ui::DialogUnitsToPixels(units, t.x, t.y, 0, 0);
  if (asChild) {
    widget->setMinimumSize(client.right, client.bottom);
  } else {
    widget->setWindowTitle(ToQString(ResolveText(t.caption)));
    if ((t.style & WS_THICKFRAME) == 0) {
      widget->setFixedSize(client.right, client.bottom);
    } else {
      widget->resize(client.right, client.bottom);
      if (auto* d = qobject_cast<QDialog*>(widget)) d->setSizeGripEnabled(true);
    }
    // A template at 0, 0 gets no explicit position, and its placement is left to Qt and the window
    // system.
    if (t.x != 0 || t.y != 0) widget->move(place.left, place.top);
  }
  style_ = t.style;
  if (!Attach(widget)) {
    // No controls have been made yet, so the bare widget is all there is to remove.
    delete widget;
    return FALSE;
  }
  for (const DialogControl& c : t.controls) {
    DialogControl resolved = c;
    // For a bitmap or icon "#n" names the picture, so it must not be looked up as a string like
    // the text of other controls.
    const bool picture = c.window_class == "Static" && ((c.style & SS_TYPEMASK) == SS_BITMAP ||
                                                        (c.style & SS_TYPEMASK) == SS_ICON);
    if (!picture) resolved.text = ResolveText(c.text);
    auto control = MakeControlFor(resolved, widget);
    if (control == nullptr) continue;
    if (picture) {
      UINT number = c.text_id;
      // The template's own number comes first, then one written as "#n"; with neither, no picture
      // is set.
      if (number == 0) number = ResourceNumber(c.text).value_or(0);
      auto* picture = static_cast<CStatic*>(control.get());
      if (number != 0 && (c.style & SS_TYPEMASK) == SS_BITMAP) picture->SetBitmapResource(number);
      if (number != 0 && (c.style & SS_TYPEMASK) == SS_ICON) picture->SetIconResource(number);
    }
    const RECT r = pm::platform::ui::DialogUnitsToPixels(units, c.x, c.y, c.cx, c.cy);
    int height = r.bottom - r.top;
    if (c.window_class == "ComboBox" && (c.style & CBS_TYPEMASK) != CBS_SIMPLE) {
      // A drop-down combo's template height is the extent of its open list;
      // the closed box is one line high, as on the platform it stands for.
      auto* box = qobject_cast<QComboBox*>(control->GetWidget());
      const int line = box != nullptr ? box->sizeHint().height() : height;
      if (box != nullptr && line > 0 && height > line) {
        const int item = std::max(1, box->fontMetrics().height());
        // The room below the closed box decides how many items show: a template height of 80 with
        // a line of 20 and items of 15 gives (80 - 20) / 15 = 4.
        box->setMaxVisibleItems(std::max(1, (height - line) / item));
      }
      height = std::min(height, line);
    }
    control->GetWidget()->setGeometry(r.left, r.top, r.right - r.left, height);
    // An up-down control with UDS_AUTOBUDDY takes the control before it.
    if (auto* spin = dynamic_cast<CSpinButtonCtrl*>(control.get())) {
      // The spin control is not in order_ yet, so back() is the control before it. As the first
      // control it gets no buddy.
      if ((c.style & UDS_AUTOBUDDY) && !order_.empty()) spin->SetBuddy(order_.back());
    }
    // Has to come before the move below, which leaves control empty.
    order_.push_back(control.get());
    owned_.push_back(std::move(control));
  }
  // Groups and mnemonics look at the controls that follow, so they wait until the list is
  // complete.
  GroupRadios(order_);
  AddLabelMnemonics(order_, widget);
  return TRUE;
}

bool CDialog::ReplaceControl(CControlWnd* old, CControlWnd* now) {
  const auto at = std::find(order_.begin(), order_.end(), old);
  if (at == order_.end()) return false;
  *at = now;
  // The new control takes the old one's position, and with it its radio group. Regrouping comes
  // before the erase below, so no button in the list still refers to the old one when it is freed.
  // The new control is not added to owned_; its lifetime stays with whoever made it.
  GroupRadios(order_);
  const auto own =
      std::find_if(owned_.begin(), owned_.end(), [old](const auto& p) { return p.get() == old; });
  if (own != owned_.end()) owned_.erase(own);
  return true;
}

namespace {
// The owner's idle notice of a modal loop: each time the loop has handled
// events and is about to wait for more, the owner gets WM_ENTERIDLE
// (MSGF_DIALOGBOX, the dialog) once, as the platform's modal loop sends it.
// The notice is queued from the wait and goes out from the loop itself, so
// the owner may run long work (and pump) from it; its own wake-up does not
// count as an event, so an idle loop stays asleep. Only the innermost modal
// loop tells its owner, as only that loop runs.
class ModalIdleNotice : public QObject {
 public:
  ModalIdleNotice(HWND owner, HWND dialog) : owner_(owner), dialog_(dialog) {
    Stack().push_back(this);
    if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance())
      connect(d, &QAbstractEventDispatcher::aboutToBlock, this, [this] { OnAboutToBlock(); });
    // Installed on the application, so it sees the events of other objects too, not just the
    // dialog's.
    QCoreApplication::instance()->installEventFilter(this);
  }
  ~ModalIdleNotice() override {
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
    std::vector<ModalIdleNotice*>& stack = Stack();
    // Removed by value rather than popped, so it need not be the innermost one.
    stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
  }
  // Just takes note; returning false lets the event go on to its target.
  bool eventFilter(QObject* target, QEvent*) override {
    if (target != this) handled_ = true;
    return false;
  }

 private:
  static std::vector<ModalIdleNotice*>& Stack() {
    static std::vector<ModalIdleNotice*> stack;
    return stack;
  }
  void OnAboutToBlock() {
    // Nothing is sent if no event came since the last notice, if one is already on its way or
    // being handled, or if a newer modal loop is running.
    if (!handled_ || queued_ || sending_ || Stack().back() != this) return;
    handled_ = false;
    queued_ = true;
    QMetaObject::invokeMethod(
        this, [this] { Send(); }, Qt::QueuedConnection);
  }
  void Send() {
    queued_ = false;
    // A loop started meanwhile runs now: this one waits to be innermost again.
    if (Stack().back() != this) {
      // Marks the notice as still owed, so the next wait of this loop queues it again.
      handled_ = true;
      return;
    }
    // Either window may have been destroyed between queueing and delivery.
    if (!::IsWindow(owner_) || !::IsWindow(dialog_)) return;
    // The owner may pump events while it handles the message; the flag keeps a wait in there from
    // queueing a second notice.
    sending_ = true;
    ::SendMessage(owner_, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(dialog_));
    sending_ = false;
  }
  HWND owner_;
  HWND dialog_;
  // Starts true, so the first wait gives a notice even if no event came before it.
  bool handled_ = true;
  bool queued_ = false;
  bool sending_ = false;
};
}  // namespace

namespace pm::platform::ui {
// Handles the Qt events that are pending, without waiting for more, and then the platform's own
// messages; the result is that of PumpMessages.
bool PumpWaitingMessages(int* exitCode) {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  return pm::platform::PumpMessages(exitCode);
}
}  // namespace pm::platform::ui

INT_PTR CDialog::DoModal() {
  QWidget* parentWidget = nullptr;
  if (parent_ != nullptr) parentWidget = parent_->GetWidget();
  if (parentWidget == nullptr) parentWidget = pm::platform::ui::DialogParent(nullptr);
  // Returns -1 if the object already has a window or none can be made from the template.
  if (m_hWnd != nullptr || !CreateFromTemplate(parentWidget, false)) return -1;
  // Set before OnInitDialog, so that an EndDialog from there also closes a dialog not yet shown.
  modal_ = true;
  m_nModalResult = -1;
  const BOOL focusFirst = OnInitDialog();
  if (!ended_ && GetWidget() != nullptr) AddLabelMnemonics(order_, GetWidget());
  // TRUE from OnInitDialog asks for the default focus: the first enabled control with WS_TABSTOP
  // in template order. FALSE leaves a focus set by the handler alone.
  if (focusFirst && !ended_) {
    if (!order_.empty()) {
      for (CControlWnd* c : order_) {
        if ((c->GetStyle() & WS_TABSTOP) && c->IsWindowEnabled()) {
          c->GetWidget()->setFocus();
          break;
        }
      }
    }
  }
  // An EndDialog during the initialisation skips the loop, and its result is returned below.
  if (!ended_) {
    if (auto* d = dynamic_cast<TemplateDialog*>(GetWidget())) {
      QPointer<TemplateDialog> guard(d);
      // DS_NOIDLEMSG keeps the owner's idle notice off.
      std::unique_ptr<ModalIdleNotice> idle;
      if (parent_ != nullptr && parent_->m_hWnd != nullptr && !(style_ & 0x100))
        idle = std::make_unique<ModalIdleNotice>(parent_->m_hWnd, m_hWnd);
      pm::platform::ui::RunDialog(*d);
      // The driver's cancel of an open dialog goes to OnCancel; a dialog
      // that refuses it still ends.
      if (!ended_) m_nModalResult = IDCANCEL;
    }
  }
  modal_ = false;
  // The controls are gone after this; values from them must have been saved before, as OnOK does
  // through UpdateData.
  DestroyWindow();
  return m_nModalResult;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
  if (m_hWnd != nullptr) return FALSE;
  templateId_ = templateId;
  parent_ = parent;
  QWidget* parentWidget = parent != nullptr ? parent->GetWidget() : nullptr;
  if (!CreateFromTemplate(parentWidget, false)) return FALSE;
  modal_ = false;
  // Kept in a local, since m_hWnd may no longer name this window once OnInitDialog has run.
  const HWND self = m_hWnd;
  OnInitDialog();
  // The initialisation may have destroyed the dialog.
  if (!::IsWindow(self)) return TRUE;
  AddLabelMnemonics(order_, GetWidget());
  // Without the visible bit in the template the dialog stays hidden until the caller shows it.
  if (template_->style & WS_VISIBLE_BIT) GetWidget()->show();
  return TRUE;
}

void CDialog::EndDialog(int result) {
  m_nModalResult = result;
  // DoModal tests this after OnInitDialog and again after the loop, to tell a dialog that was
  // ended from one that was merely closed.
  ended_ = true;
  if (auto* d = dynamic_cast<TemplateDialog*>(GetWidget())) {
    // During a modal initialisation the dialog is not visible yet, so modal_ is tested as well.
    if (d->isVisible() || modal_) d->End(result);
  } else if (QWidget* w = GetWidget()) {
    // A child dialog has no QDialog to finish; it is hidden and its widget stays.
    w->hide();
  }
}

BOOL CDialog::OnInitDialog() {
  // Loads the variables into the controls. An override that leaves out this base call shows the
  // template's texts instead.
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  // A failed validation leaves the dialog open, with the focus on the control at fault.
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

// Sent as the Cancel command rather than calling OnCancel, so a message map handler for IDCANCEL
// sees the close box too.
void CDialog::OnClose() { ::SendMessage(m_hWnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0); }

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
  CDataExchange dx(this, saveAndValidate);
  try {
    DoDataExchange(&dx);
  } catch (const ExchangeFailed&) {
    return FALSE;
  }
  return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  const WORD code = HIWORD(wParam);
  // Notifications of controls by (id, code).
  if (lParam != 0 || code != 0) {
    // Goes from the dialog's own map to its bases; the first match is called and ends the search,
    // so a derived handler hides one in a base.
    for (const MessageMap* map = GetMessageMap(); map != nullptr; map = map->base) {
      for (const MessageMapEntry& e : map->entries) {
        if (e.kind == MessageMapEntry::kControl && e.first == id && e.code == code) {
          e.call(this, id, wParam, lParam, nullptr);
          return TRUE;
        }
      }
    }
    // An unmatched notification ends here, except a click, which goes on as a plain command with
    // the control's id.
    if (code != BN_CLICKED) return FALSE;
  }
  if (CWnd::OnCommand(wParam, lParam)) return TRUE;
  // Reached only when no handler took the command, so a dialog can map IDOK or IDCANCEL itself.
  switch (id) {
    case IDOK:
      OnOK();
      return TRUE;
    case IDCANCEL:
      OnCancel();
      return TRUE;
    case IDHELP:
      OnHelp();
      return TRUE;
    default:
      return FALSE;
  }
}

namespace {
// Moves the focus from the dialog's focus widget along the tab chain to the
// next enabled, visible control inside the dialog that takes Tab.
void FocusNextTabStop(QWidget* root, bool forward) {
  if (root == nullptr) return;
  QWidget* from = root->focusWidget() != nullptr ? root->focusWidget() : root;
  QWidget* w = from;
  // The focus chain is a ring, so coming back to the start means there is no other stop. The count
  // ends the walk should the start not come round again.
  for (int guard = 0; guard < 1000; ++guard) {
    w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
    if (w == nullptr || w == from) return;
    if (w != root && root->isAncestorOf(w) && w->isVisible() && w->isEnabled() &&
        (w->focusPolicy() & Qt::TabFocus)) {
      w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
      return;
    }
  }
}
}  // namespace

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // A handler of the dialog's own message map comes before the default
  // dialog handling, so that a dialog may use WM_USER numbers of its own.
  if (FindMessageEntry(message) != nullptr) return CWnd::WindowProc(message, wParam, lParam);
  if (message == DM_SETDEFID || message == DM_GETDEFID) {
    // The default push button is the one Enter presses.
    for (CControlWnd* c : Controls()) {
      auto* button = dynamic_cast<CButton*>(c);
      auto* push = button ? qobject_cast<QPushButton*>(button->GetWidget()) : nullptr;
      if (push == nullptr) continue;
      if (message == DM_SETDEFID) {
        // Sets the one with the id and clears the others, so an id that matches no push button
        // leaves the dialog without a default.
        push->setDefault(button->GetDlgCtrlID() == static_cast<int>(wParam));
      } else if (push->isDefault()) {
        // The id is in the low word and DC_HASDEFID in the high word; the 0 returned below means
        // that there is no default button.
        return MAKELONG(button->GetDlgCtrlID(), DC_HASDEFID);
      }
    }
    return message == DM_SETDEFID ? TRUE : 0;
  }
  if (message == WM_NEXTDLGCTL) {
    // lParam decides what wParam means: a window handle if it is not 0, else the direction.
    CWnd* target = lParam != 0 ? CWnd::FromHandle(reinterpret_cast<HWND>(wParam)) : nullptr;
    if (target != nullptr) GotoDlgCtrl(target);
    // Without a handle: the next (wParam 0) or previous tab stop.
    if (lParam == 0) FocusNextTabStop(GetWidget(), wParam == 0);
    return 0;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

void CDialog::OnHelp() { SendMessage(WM_COMMANDHELP, 0, 0); }

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMANDHELP) {
    // The dialog's own help id comes before the template number. A dialog loaded by name may have
    // neither, and then no help is opened.
    const UINT id = m_nIDHelp != 0 ? m_nIDHelp : templateId_;
    CWinApp* app = AfxGetApp();
    if (app == nullptr || id == 0) return FALSE;
    // An lParam other than 0 is used as the help context itself; otherwise the context is
    // HID_BASE_RESOURCE plus the id.
    app->WinHelp(pm::platform::HelpIdOfNumber(lParam != 0 ? static_cast<UINT>(lParam)
                                                          : HID_BASE_RESOURCE + id),
                 HELP_CONTEXT);
    return TRUE;
  }
  return CWnd::DefWindowProc(message, wParam, lParam);
}

BOOL CDialog::ModifyStyle(DWORD remove, DWORD add, UINT) {
  const DWORD old = style_;
  // Bits are removed before others are added, so a bit in both ends up set.
  style_ = (style_ & ~remove) | add;
  if ((old ^ style_) & WS_THICKFRAME) ApplyResizable();
  return old != style_ ? TRUE : FALSE;
}

void CDialog::ApplyResizable() {
  auto* d = qobject_cast<QDialog*>(GetWidget());
  // A dialog inside another window has no frame of its own to resize.
  if (d == nullptr || !d->isWindow()) return;
  const QSize now = d->size();
  if (style_ & WS_THICKFRAME) {
    // A fixed size is equal minimum and maximum limits, so both must be opened before the user can
    // resize. The present size is put back afterwards.
    d->setMinimumSize(0, 0);
    d->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    d->resize(now);
    d->setSizeGripEnabled(true);
    AskTrackSize();
  } else {
    d->setSizeGripEnabled(false);
    d->setFixedSize(now);
  }
}

void CDialog::SetDlgItemText(int id, LPCSTR text) { ::SetDlgItemText(m_hWnd, id, text); }
std::string CDialog::GetDlgItemText(int id) const {
  auto* c = dynamic_cast<CControlWnd*>(GetDlgItem(id));
  return c ? c->GetText() : std::string();
}
void CDialog::SetDlgItemInt(int id, UINT value, BOOL isSigned) {
  ::SetDlgItemInt(m_hWnd, id, value, isSigned);
}
UINT CDialog::GetDlgItemInt(int id, BOOL* translated, BOOL isSigned) const {
  return ::GetDlgItemInt(m_hWnd, id, translated, isSigned);
}
void CDialog::CheckDlgButton(int id, UINT check) { ::CheckDlgButton(m_hWnd, id, check); }
UINT CDialog::IsDlgButtonChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id); }
void CDialog::CheckRadioButton(int first, int last, int id) {
  ::CheckRadioButton(m_hWnd, first, last, id);
}

// --- Controls of a window by id ---

namespace {
// Null if the window has no such item or the item is not a CControlWnd; the functions below then
// do nothing or return 0 or FALSE.
CControlWnd* ItemOf(HWND dialog, int id) {
  return dynamic_cast<CControlWnd*>(CWnd::FromHandle(::GetDlgItem(dialog, id)));
}
}  // namespace

BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text) {
  CControlWnd* c = ItemOf(dialog, id);
  if (c == nullptr) return FALSE;
  c->SetText(text ? text : "");
  return TRUE;
}
UINT GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size) {
  if (buffer == nullptr || size <= 0) return 0;
  // Emptied first, so a missing control leaves an empty string and not old content.
  buffer[0] = '\0';
  CControlWnd* c = ItemOf(dialog, id);
  if (c == nullptr) return 0;
  const std::string text = c->GetText();
  // Leaves room for the ending zero: "Hello" into a buffer of 4 gives "Hel" and returns 3.
  const std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(size - 1));
  text.copy(buffer, n);
  buffer[n] = '\0';
  return static_cast<UINT>(n);
}
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  const std::string text =
      isSigned ? std::to_string(static_cast<int>(value)) : std::to_string(value);
  return SetDlgItemText(dialog, id, text.c_str());
}
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
  // A result of 0 may be a real zero or a failure; only translated tells them apart.
  if (translated) *translated = FALSE;
  CControlWnd* c = ItemOf(dialog, id);
  long long v = 0;
  if (c == nullptr || !ParseLong(c->GetText(), v)) return 0;
  if (isSigned ? (v < INT32_MIN || v > INT32_MAX) : (v < 0 || v > UINT32_MAX)) return 0;
  if (translated) *translated = TRUE;
  // A negative value comes back as its bit pattern, -1 as 0xFFFFFFFF, and the caller casts it to
  // int again.
  return static_cast<UINT>(v);
}
BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  auto* b = dynamic_cast<CButton*>(ItemOf(dialog, id));
  if (b == nullptr) return FALSE;
  b->SetCheck(static_cast<int>(check));
  return TRUE;
}
UINT IsDlgButtonChecked(HWND dialog, int id) {
  auto* b = dynamic_cast<CButton*>(ItemOf(dialog, id));
  return b ? static_cast<UINT>(b->GetCheck()) : 0;
}
BOOL CheckRadioButton(HWND dialog, int first, int last, int id) {
  if (first > last) return FALSE;
  // Ids in the range that are not buttons are passed over. An id outside the range clears them
  // all.
  for (int i = first; i <= last; ++i) {
    CheckDlgButton(dialog, i, i == id ? BST_CHECKED : BST_UNCHECKED);
  }
  return TRUE;
}
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND item = ::GetDlgItem(dialog, id);
  return item != nullptr ? ::SendMessage(item, message, wParam, lParam) : 0;
}

void CDialog::GotoDlgCtrl(CWnd* control) {
  if (control == nullptr) return;
  control->SetFocus();
  if (auto* e = qobject_cast<QLineEdit*>(control->GetWidget())) e->selectAll();
}

// --- Exchange ---

void DDX_Text(CDataExchange* dx, int id, std::string& value) {
  CControlWnd* c = ControlOf(dx, id);
  if (c == nullptr) return;
  if (dx->m_bSaveAndValidate) {
    value = c->GetText();
  } else {
    c->SetText(value);
  }
}

namespace {
template <class T>
void ExchangeInteger(CDataExchange* dx, int id, T& value, long long lo, long long hi,
                     const char* message) {
  CControlWnd* c = ControlOf(dx, id);
  if (c == nullptr) return;
  if (!dx->m_bSaveAndValidate) {
    c->SetText(std::to_string(value));
    return;
  }
  long long v = 0;
  // The limits are compared as long long before the cast, so value receives only a number that
  // fits; on failure it keeps its old content.
  if (!ParseLong(c->GetText(), v) || v < lo || v > hi) FailWith(dx, message);
  value = static_cast<T>(v);
}
}  // namespace

void DDX_Text(CDataExchange* dx, int id, int& value) {
  ExchangeInteger(dx, id, value, INT32_MIN, INT32_MAX, pm::platform::ui::kEnterInteger);
}
void DDX_Text(CDataExchange* dx, int id, long& value) {
  // Held to 32 bits even where long is wider, so the accepted range does not depend on the
  // platform.
  ExchangeInteger(dx, id, value, INT32_MIN, INT32_MAX, pm::platform::ui::kEnterInteger);
}
void DDX_Text(CDataExchange* dx, int id, UINT& value) {
  // "-1" parses as a number and is then refused by the lower limit of 0.
  ExchangeInteger(dx, id, value, 0, UINT32_MAX, pm::platform::ui::kEnterPositiveInteger);
}
void DDX_Text(CDataExchange* dx, int id, double& value) {
  CControlWnd* c = ControlOf(dx, id);
  if (c == nullptr) return;
  if (!dx->m_bSaveAndValidate) {
    c->SetText(FormatDouble(value));
    return;
  }
  const std::string text = pm::platform::Trim(c->GetText(), pm::platform::kBlanksAndTabs);
  char* end = nullptr;
  errno = 0;
  const double v = text.empty() ? 0.0 : std::strtod(text.c_str(), &end);
  // "1e999" is refused through errno, and "inf" and "nan", which strtod accepts, through isfinite.
  if (text.empty() || errno != 0 || end == nullptr || *end != '\0' || !std::isfinite(v)) {
    FailWith(dx, pm::platform::ui::kEnterNumber);
  }
  value = v;
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
  // A control that already has its window is left alone, so later UpdateData calls do not attach
  // it again.
  if (control.m_hWnd != nullptr || dx == nullptr) return;
  // The first exchange puts the object in the place of the template's control.
  auto* wrapper = dynamic_cast<CControlWnd*>(&control);
  dx->PrepareCtrl(id);
  // Fails without a message if the object is no CControlWnd or cannot take the control's place;
  // UpdateData then returns FALSE.
  if (wrapper == nullptr || !wrapper->SubclassDlgItem(static_cast<UINT>(id), dx->m_pDlgWnd)) {
    dx->Fail();
  }
}

void DDX_Check(CDataExchange* dx, int id, int& value) {
  auto* b = dynamic_cast<CButton*>(dx->PrepareCtrl(id));
  if (b == nullptr) return;
  if (dx->m_bSaveAndValidate) {
    value = b->GetCheck();
  } else {
    b->SetCheck(value);
  }
}

void DDX_Radio(CDataExchange* dx, int id, int& value) {
  // Called for the id it records. The position comes from the list below, as the group is defined
  // by the order of the controls, not by their ids.
  dx->PrepareCtrl(id);
  CDialog* dialog = dx->m_pDlgWnd;
  if (dialog == nullptr) return;
  const auto& controls = dialog->Controls();
  std::size_t start = controls.size();
  for (std::size_t i = 0; i < controls.size(); ++i) {
    if (controls[i]->GetDlgCtrlID() == id) {
      start = i;
      break;
    }
  }
  if (start == controls.size()) return;
  // Stays -1 when no button of the group is checked; loading -1 clears them all.
  if (dx->m_bSaveAndValidate) value = -1;
  int index = 0;
  for (std::size_t i = start; i < controls.size(); ++i) {
    // The first button normally has WS_GROUP itself, so only a later one ends the group.
    if (i > start && (controls[i]->GetStyle() & WS_GROUP)) break;
    auto* b = dynamic_cast<CButton*>(controls[i]);
    if (b == nullptr) continue;
    const UINT type = b->GetButtonStyle();
    // Other controls within the group are not counted: with a label between two radio buttons, the
    // second button still has index 1.
    if (type != BS_RADIOBUTTON && type != BS_AUTORADIOBUTTON) continue;
    if (dx->m_bSaveAndValidate) {
      if (b->GetCheck() == BST_CHECKED) value = index;
    } else {
      b->SetCheck(index == value ? BST_CHECKED : BST_UNCHECKED);
    }
    ++index;
  }
}

void DDX_CBIndex(CDataExchange* dx, int id, int& value) {
  auto* c = dynamic_cast<CComboBox*>(dx->PrepareCtrl(id));
  if (c == nullptr) return;
  if (dx->m_bSaveAndValidate) {
    // The index is passed as it is in both directions, so "no selection" reaches the variable as
    // CB_ERR.
    value = c->GetCurSel();
  } else {
    c->SetCurSel(value);
  }
}

void DDX_CBString(CDataExchange* dx, int id, std::string& value) {
  auto* c = dynamic_cast<CComboBox*>(dx->PrepareCtrl(id));
  if (c == nullptr) return;
  if (dx->m_bSaveAndValidate) {
    value = c->GetText();
    return;
  }
  // Loading selects the first item that starts with the value; an
  // editable box shows the value itself.
  int found = CB_ERR;
  std::string item;
  for (int i = 0; i < c->GetCount(); ++i) {
    c->GetLBText(i, item);
    // The comparison ignores case and looks at the start only: "app" selects "Apple". The length
    // test keeps out items shorter than the value.
    if (item.size() >= value.size() &&
        pm::cp1252::EqualsNoCase(item.substr(0, value.size()), value)) {
      found = i;
      break;
    }
  }
  if (found != CB_ERR) {
    c->SetCurSel(found);
  } else {
    c->SetText(value);
  }
}

void DDX_LBIndex(CDataExchange* dx, int id, int& value) {
  auto* l = dynamic_cast<CListBox*>(dx->PrepareCtrl(id));
  if (l == nullptr) return;
  if (dx->m_bSaveAndValidate) {
    value = l->GetCurSel();
  } else {
    l->SetCurSel(value);
  }
}

void DDX_LBString(CDataExchange* dx, int id, std::string& value) {
  auto* l = dynamic_cast<CListBox*>(dx->PrepareCtrl(id));
  if (l == nullptr) return;
  if (dx->m_bSaveAndValidate) {
    // Cleared first, so that no selection gives an empty string.
    value.clear();
    const int sel = l->GetCurSel();
    if (sel != LB_ERR) l->GetText(sel, value);
    return;
  }
  std::string item;
  for (int i = 0; i < l->GetCount(); ++i) {
    l->GetText(i, item);
    if (item.size() >= value.size() &&
        pm::cp1252::EqualsNoCase(item.substr(0, value.size()), value)) {
      l->SetCurSel(i);
      return;
    }
  }
  // Without a match no item stays selected, rather than one left from before.
  l->SetCurSel(-1);
}

// --- Validation ---

void DDV_MinMaxInt(CDataExchange* dx, int value, int minimum, int maximum) {
  DDV_MinMaxLong(dx, value, minimum, maximum);
}
void DDV_MinMaxLong(CDataExchange* dx, long value, long minimum, long maximum) {
  // Checks only when saving, so a variable that starts outside the limits can still be shown.
  if (!dx->m_bSaveAndValidate || (value >= minimum && value <= maximum)) return;
  std::string text = pm::platform::ui::kEnterIntegerBetween;
  // Fills "%1" with the lower limit and then "%2" with the upper one.
  text = Replace(Replace(text, "%1", std::to_string(minimum)), "%2", std::to_string(maximum));
  FailWith(dx, text);
}
void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT minimum, UINT maximum) {
  if (!dx->m_bSaveAndValidate || (value >= minimum && value <= maximum)) return;
  std::string text = pm::platform::ui::kEnterIntegerBetween;
  text = Replace(Replace(text, "%1", std::to_string(minimum)), "%2", std::to_string(maximum));
  FailWith(dx, text);
}
void DDV_MinMaxDouble(CDataExchange* dx, double value, double minimum, double maximum) {
  // Asks for a value inside the limits rather than one outside, so a NaN, for which both
  // comparisons are false, is refused too.
  if (!dx->m_bSaveAndValidate || (value >= minimum && value <= maximum)) return;
  std::string text = pm::platform::ui::kEnterNumberBetween;
  text = Replace(Replace(text, "%1", FormatDouble(minimum)), "%2", FormatDouble(maximum));
  FailWith(dx, text);
}
void DDV_MaxChars(CDataExchange* dx, const std::string& value, int count) {
  if (!dx->m_bSaveAndValidate) {
    if (dx->m_pDlgWnd == nullptr) return;
    // While loading, the limit goes to the edit control exchanged last, so the user cannot type
    // more than that.
    if (auto* e = dynamic_cast<CEdit*>(dx->m_pDlgWnd->GetDlgItem(dx->m_idLastControl))) {
      e->SetLimitText(static_cast<UINT>(std::max(count, 0)));
    }
    return;
  }
  // Checked again when saving, as the control may not be a CEdit and then has no limit. A negative
  // count turns the check off.
  if (count >= 0 && value.size() > static_cast<std::size_t>(count)) {
    FailWith(dx, Replace(pm::platform::ui::kEnterNoMoreThan, "%1", std::to_string(count)));
  }
}
