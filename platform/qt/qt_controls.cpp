/*
 * Gives Windows-style control classes their Qt widgets: calls and window messages become
 * operations on the widget, and Qt signals go to the parent as messages such as WM_COMMAND. Build
 * stores the style bits, lets the class's MakeWidget choose and connect a widget by them, then
 * attaches it. Accessors reach the widget through GetWidget and a cast, and answer an error or
 * neutral value when that fails. Adding, deleting and selecting lines from the program is kept
 * from notifying by a QSignalBlocker or the list box's quiet_ flag. MakeControlFor builds a
 * control from a dialog template entry.
 */
#include "platform/qt/qt_controls.h"

#include "platform/core/window_scroll.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariant>
#include <algorithm>
#include <cstdlib>
#include <functional>

#include "platform/gdi/bmp_codec.h"
#include "platform/gdi/wingdi.h"
#include "platform/qt/qt_datetimectrl.h"
#include "platform/qt/qt_gdi.h"
#include "platform/qt/qt_listctrl.h"
#include "platform/qt/qt_tabctrl.h"
#include "platform/qt/qt_treectrl.h"
#include "platform/qt/qt_window_internal.h"

using pm::platform::ui::FromQString;
using pm::platform::ui::ToQString;

namespace {
// The value a program attaches to a line is stored in the Qt item under this role, apart from the
// text and from Qt's own roles, which lie below Qt::UserRole.
constexpr int kItemDataRole = Qt::UserRole + 1;
// An owner-drawn combo box without strings keeps the value given as text as data.
bool ComboDataOnly(DWORD style) {
  // Both halves count: an owner-drawn box with CBS_HASSTRINGS stores text, and so does a box that
  // is not owner-drawn, whatever its other bits.
  return (style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0 &&
         (style & CBS_HASSTRINGS) == 0;
}
}  // namespace

// Name of the property that carries a list's horizontal extent. SetHorizontalExtent writes it and
// OwnerDrawDelegate::sizeHint reads it; a widget without it reads as 0, which widens nothing.
constexpr const char* kExtentProperty = "pmHorizontalExtent";

// Draws the lines of an owner-drawn list or combo box through its
// DrawItem, each into a back buffer of the line's size that is then shown;
// the heights come from its MeasureItem.
class OwnerDrawDelegate : public QStyledItemDelegate {
 public:
  using Draw = std::function<void(DRAWITEMSTRUCT*)>;
  using Measure = std::function<void(MEASUREITEMSTRUCT*)>;
  using Data = std::function<DWORD_PTR(int)>;
  // The callbacks lead back into the control, so an overridden DrawItem or MeasureItem takes
  // effect. The control is held by a plain pointer and must live as long as the delegate paints;
  // parent owns the delegate and is also the widget whose extent property sizeHint reads.
  OwnerDrawDelegate(CControlWnd* control, UINT type, bool variable, Draw draw, Measure measure,
                    Data data, QObject* parent)
      : QStyledItemDelegate(parent),
        control_(control),
        type_(type),
        variable_(variable),
        draw_(std::move(draw)),
        measure_(std::move(measure)),
        data_(std::move(data)) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const QRect r = option.rect;
    if (r.width() <= 0 || r.height() <= 0) return;
    pm::platform::ui::BackBuffer buffer(r.width(), r.height());
    DRAWITEMSTRUCT item;
    item.CtlType = type_;
    item.CtlID = static_cast<UINT>(control_->GetDlgCtrlID());
    item.itemID = static_cast<UINT>(index.row());
    // A line is redrawn whole on each paint, so a change of selection or focus shows in itemState,
    // not in the action.
    item.itemAction = ODA_DRAWENTIRE;
    if (option.state & QStyle::State_Selected) item.itemState |= ODS_SELECTED;
    if (option.state & QStyle::State_HasFocus) item.itemState |= ODS_FOCUS;
    if (!(option.state & QStyle::State_Enabled)) item.itemState |= ODS_DISABLED;
    item.hwndItem = control_->m_hWnd;
    item.hDC = buffer.DC();
    item.rcItem = RECT{0, 0, r.width(), r.height()};
    item.itemData = data_(index.row());
    draw_(&item);
    painter->drawImage(r.topLeft(), buffer.Image());
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // A list's horizontal extent widens its lines (the scroll range).
    int width = option.rect.width();
    if (QObject* owner = parent())
      width = std::max(width, owner->property(kExtentProperty).toInt());
    // With a fixed height the control is asked once and the answer serves the other lines; just
    // the width is worked out anew.
    if (!variable_ && fixedHeight_ > 0) return QSize(width, fixedHeight_);
    MEASUREITEMSTRUCT item;
    item.CtlType = type_;
    item.CtlID = static_cast<UINT>(control_->GetDlgCtrlID());
    item.itemID = variable_ ? static_cast<UINT>(index.row()) : 0;
    item.itemWidth = static_cast<UINT>(std::max(0, option.rect.width()));
    // The font's height goes in as the starting value, so a handler that leaves itemHeight alone
    // gets lines one text line high.
    item.itemHeight = static_cast<UINT>(option.fontMetrics.height());
    item.itemData = variable_ ? data_(index.row()) : 0;
    measure_(&item);
    // An answer of 0 becomes 1 and 300 becomes 255. Since the height is at least 1, fixedHeight_
    // can use 0 as its mark for "not measured yet".
    const int height = static_cast<int>(std::clamp<UINT>(item.itemHeight, 1, 255));
    if (!variable_) fixedHeight_ = height;
    return QSize(width, height);
  }

 private:
  CControlWnd* control_;
  UINT type_;
  bool variable_;
  Draw draw_;
  Measure measure_;
  Data data_;
  // Mutable because sizeHint is const; once set it holds for the life of the delegate.
  mutable int fixedHeight_ = 0;
};

namespace pm::platform::ui {

// The selection field of an owner-drawn combo box is drawn by its DrawItem too.
class OwnerDrawCombo : public QComboBox {
 public:
  OwnerDrawCombo(CComboBox* combo, QWidget* parent) : QComboBox(parent), combo_(combo) {}

 protected:
  // Paints in two layers: the style draws the frame and arrow from an option emptied of text and
  // icon, then DrawItem fills the field's rectangle through a back buffer.
  void paintEvent(QPaintEvent*) override {
    QStylePainter painter(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    opt.currentText.clear();
    opt.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, opt);
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    // In an editable box the field is covered by a line edit that draws itself, so DrawItem is not
    // called for it.
    if (field.width() <= 0 || field.height() <= 0 || isEditable()) return;
    BackBuffer buffer(field.width(), field.height());
    DRAWITEMSTRUCT item;
    item.CtlType = ODT_COMBOBOX;
    item.CtlID = static_cast<UINT>(combo_->GetDlgCtrlID());
    item.itemID = static_cast<UINT>(currentIndex());  // -1: nothing chosen
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = ODS_COMBOBOXEDIT;
    // A focused field counts as selected too, so a handler that highlights by ODS_SELECTED alone
    // also shows the focus.
    if (hasFocus()) item.itemState |= ODS_FOCUS | ODS_SELECTED;
    if (!isEnabled()) item.itemState |= ODS_DISABLED;
    item.hwndItem = combo_->m_hWnd;
    item.hDC = buffer.DC();
    item.rcItem = RECT{0, 0, field.width(), field.height()};
    // With nothing chosen GetItemData would answer CB_ERR, which a handler could take for data; it
    // gets 0 instead.
    item.itemData = currentIndex() >= 0 ? combo_->GetItemData(currentIndex()) : 0;
    combo_->DrawItem(&item);
    painter.drawImage(field.topLeft(), buffer.Image());
  }

 private:
  CComboBox* combo_;
};

// A simple combo box (CBS_SIMPLE): the edit field with the box's own list
// always shown below it. The list is a second view of the box's items; a
// click in it chooses the line as a choice from the drop-down would, and the
// box never pops a list up.
class SimpleCombo : public QComboBox {
 public:
  explicit SimpleCombo(QWidget* parent) : QComboBox(parent), list_(new QListView(this)) {
    // Box and list share one model, so lines added to or removed from the box show in the list
    // without copying.
    list_->setModel(model());
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    // The keyboard focus stays in the edit field when the list is clicked.
    list_->setFocusPolicy(Qt::NoFocus);
    list_->setUniformItemSizes(true);
    QObject::connect(list_, &QListView::clicked, this, [this](const QModelIndex& index) {
      if (!index.isValid()) return;
      setCurrentIndex(index.row());
      // setCurrentIndex does not emit activated, and that is the signal CComboBox turns into
      // CBN_SELCHANGE; without this line a click in the list would go unreported.
      Q_EMIT activated(index.row());
    });
    QObject::connect(this, &QComboBox::currentIndexChanged, this, [this](int) { Follow(); });
  }
  // The items are drawn in the list by the box's own delegate.
  void ShareDelegate() { list_->setItemDelegate(itemDelegate()); }
  QListView* List() const { return list_; }
  void showPopup() override {}

 protected:
  // The box lays its field out over its whole height again on a resize and
  // on a change of font or style: the field goes back to the top line.
  bool event(QEvent* e) override {
    // The base class goes first because it lays the field out over the whole box; Place then
    // corrects the result.
    const bool done = QComboBox::event(e);
    switch (e->type()) {
      case QEvent::Resize:
      case QEvent::Show:
      case QEvent::FontChange:
      case QEvent::StyleChange:
      case QEvent::LayoutRequest:
      case QEvent::Polish:
        Place();
        break;
      default:
        break;
    }
    return done;
  }
  // The box filters its field's events: a field laid out again elsewhere
  // goes back to the top line.
  bool eventFilter(QObject* watched, QEvent* e) override {
    const bool done = QComboBox::eventFilter(watched, e);
    if (watched == lineEdit() && (e->type() == QEvent::Resize || e->type() == QEvent::Move))
      Place();
    return done;
  }
  void paintEvent(QPaintEvent*) override {
    // The program may set the current line with the box's notifications
    // held back: the list catches up before it is seen.
    Follow();
    QPainter painter(this);
    QStyleOptionFrame frame;
    frame.initFrom(this);
    // The frame is limited to the strip of the edit field, since the list covers the rest of the
    // box.
    frame.rect = QRect(0, 0, width(), EditHeight());
    frame.lineWidth = 1;
    frame.state |= QStyle::State_Sunken;
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &frame, &painter, this);
  }

 private:
  // One text line plus 8 pixels, but no more than the box has: a font 16 high gives 24, and in a
  // box 20 high it gives 20, which leaves the list no height.
  int EditHeight() const { return std::min(height(), fontMetrics().height() + 8); }
  // The list's selection is the box's current line.
  void Follow() {
    const QModelIndex current = model()->index(currentIndex(), modelColumn());
    // Ends early when the list already shows the current line; with no current line, nothing may
    // be selected either. Follow runs on each paint, so without this test each paint would ask for
    // another update of the list.
    if (list_->currentIndex() == current &&
        (current.isValid() || !list_->selectionModel()->hasSelection()))
      return;
    // With the selection model silenced the list does not hear of the change, so its viewport is
    // updated by hand at the end.
    const QSignalBlocker block(list_->selectionModel());
    if (current.isValid()) {
      list_->selectionModel()->setCurrentIndex(current, QItemSelectionModel::ClearAndSelect);
      list_->scrollTo(current);
    } else {
      list_->selectionModel()->clear();
    }
    list_->viewport()->update();
  }
  void Place() {
    const int edit = EditHeight();
    // In a box 200 wide with an edit height of 24, the field lies at 3,2 and measures 194 by 20,
    // and the list begins at y 24. The maxima keep very small boxes from giving negative sizes.
    const QRect field(3, 2, std::max(0, width() - 6), std::max(0, edit - 4));
    if (QLineEdit* line = lineEdit(); line != nullptr) {
      // Qt does not register the same filter twice, so this may run on each call. It also catches
      // a line edit made after the constructor, when setEditable is called.
      line->installEventFilter(this);
      // Setting the geometry sends Move and Resize events, which come back through eventFilter to
      // Place; the comparison ends that circle.
      if (line->geometry() != field) line->setGeometry(field);
    }
    const QRect below(0, edit, width(), std::max(0, height() - edit));
    if (list_->geometry() != below) list_->setGeometry(below);
  }
  QListView* list_;
};

// A push button drawn by its wrapper's DrawItem.
class OwnerDrawButton : public QPushButton {
 public:
  OwnerDrawButton(CButton* button, const QString& text, QWidget* parent)
      : QPushButton(text, parent), button_(button) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    if (width() <= 0 || height() <= 0) return;
    BackBuffer buffer(width(), height());
    DRAWITEMSTRUCT item;
    item.CtlType = ODT_BUTTON;
    item.CtlID = static_cast<UINT>(button_->GetDlgCtrlID());
    // A press or release repaints as a change of the selection state.
    item.itemAction = isDown() != wasDown_ ? ODA_SELECT : ODA_DRAWENTIRE;
    // Kept from paint to paint, so the next one can tell whether the button went down or up since
    // then.
    wasDown_ = isDown();
    if (isDown()) item.itemState |= ODS_SELECTED;
    if (hasFocus()) item.itemState |= ODS_FOCUS;
    if (!isEnabled()) item.itemState |= ODS_DISABLED;
    item.hwndItem = button_->m_hWnd;
    item.hDC = buffer.DC();
    item.rcItem = RECT{0, 0, width(), height()};
    button_->DrawItem(&item);
    QPainter painter(this);
    painter.drawImage(0, 0, buffer.Image());
  }

 private:
  CButton* button_;
  // The state last painted: a press and release between two paints counts as no change.
  bool wasDown_ = false;
};

// A multi-line edit takes plain text only: a paste or a drop inserts the
// source's text. Qt's own insertion reads the first of the source's formats
// without asking whether it has any, and an empty clipboard (or one whose
// owner left) offers none.
class PlainTextEdit : public QPlainTextEdit {
 public:
  PlainTextEdit(const QString& text, QWidget* parent) : QPlainTextEdit(text, parent) {}

 protected:
  bool canInsertFromMimeData(const QMimeData* source) const override {
    return source != nullptr && source->hasText();
  }
  void insertFromMimeData(const QMimeData* source) override {
    // The insertion below goes through a text cursor, which changes the document even in a
    // read-only edit, so the read-only state has to be tested here.
    if (isReadOnly() || source == nullptr || !source->hasText()) return;
    const QString text = source->text();
    if (text.isEmpty()) return;
    // Replaces the selection, if there is one, as a paste does.
    textCursor().insertText(text);
    ensureCursorVisible();
  }
};

// Check boxes and radio buttons take a click anywhere in their rectangle,
// as the dialog's controls do, not only on the mark and the label's text:
// a control sized wider than its text ignored clicks on its right half.
template <class Button>
class WholeRectButton : public Button {
 public:
  WholeRectButton(const QString& text, QWidget* parent) : Button(text, parent) {}

 protected:
  // This hit test is what Qt asks on a press and on the release, so both accept the full
  // rectangle.
  bool hitButton(const QPoint& pos) const override { return this->rect().contains(pos); }
};

}  // namespace pm::platform::ui

// A plain control shows no text of its own; the window title serves as the place to keep it, and
// GetText reads it back. Controls that show text override both.
void CControlWnd::SetText(const std::string& text) {
  if (QWidget* w = GetWidget()) w->setWindowTitle(ToQString(text));
}
std::string CControlWnd::GetText() const {
  QWidget* w = GetWidget();
  return w ? FromQString(w->windowTitle()) : std::string();
}

// FALSE lets Notify go on to the parent; an override that returns TRUE keeps the notification to
// the control itself.
BOOL CControlWnd::OnReflectedCommand(WORD) { return FALSE; }

// Offers the notification to the control first, then sends WM_COMMAND to the parent with the id in
// the low word and the code in the high word; an id of -1 goes out as 65535. The send is
// synchronous, so the parent's handler has finished when this returns, and its answer is dropped.
void CControlWnd::Notify(WORD code) {
  const HWND self = m_hWnd;
  if (OnReflectedCommand(code)) return;
  const HWND parent = ::GetParent(self);
  if (parent == nullptr) return;
  ::SendMessage(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID()), code),
                reinterpret_cast<LPARAM>(self));
}

LRESULT CControlWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETTEXT:
      // A null text counts as an empty one.
      SetText(lParam ? reinterpret_cast<const char*>(lParam) : "");
      return TRUE;
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(GetText().size());
    case WM_GETTEXT: {
      auto* out = reinterpret_cast<char*>(lParam);
      if (out == nullptr || wParam == 0) return 0;
      const std::string text = GetText();
      // wParam is the room including the closing zero: with room for 4, "Hello" is copied as "Hel"
      // and the answer is 3. The test above for 0 keeps the subtraction from wrapping round.
      const std::size_t n = std::min<std::size_t>(text.size(), wParam - 1);
      text.copy(out, n);
      out[n] = '\0';
      return static_cast<LRESULT>(n);
    }
    default:
      return CWnd::WindowProc(message, wParam, lParam);
  }
}

// --- Edit ---

namespace {
// Multi-line edits keep "\n" inside Qt and show "\r\n" outside.
QString FromWindowsLines(const std::string& text) {
  std::string plain;
  plain.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A '\r' goes just when '\n' follows it: "a\r\nb\rc" becomes "a\nb\rc".
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    plain += text[i];
  }
  return ToQString(plain);
}
std::string ToWindowsLines(const QString& text) {
  const std::string plain = FromQString(text);
  std::string out;
  out.reserve(plain.size() + plain.size() / 16);
  for (char c : plain) {
    // The way back: "a\nb", three characters in Qt, leaves as the four characters "a\r\nb".
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}
// A platform position (line breaks count two) in the Qt text and back.
int ToQtPosition(const QString& text, int position) {
  // In "ab\ncd" the platform position 4 gives 3, the place before "c". Position 3, in the middle
  // of the line break, also gives 3, and a position past the end gives the text's length.
  int platform = 0, i = 0;
  while (i < text.size() && platform < position) {
    platform += text[i] == QLatin1Char('\n') ? 2 : 1;
    ++i;
  }
  return i;
}
int ToPlatformPosition(const QString& text, int position) {
  // Counts the characters before the position, two for a line break: in "ab\ncd" the Qt position 3
  // gives 4. Positions past the end count as the end.
  int platform = 0;
  for (int i = 0; i < std::min<int>(position, static_cast<int>(text.size())); ++i) {
    platform += text[i] == QLatin1Char('\n') ? 2 : 1;
  }
  return platform;
}
}  // namespace

void CEdit::SetText(const std::string& text) {
  // This setText is not silenced, so a changed text reaches the parent as EN_UPDATE and EN_CHANGE
  // through the connection made in MakeWidget.
  if (auto* e = qobject_cast<QLineEdit*>(GetWidget())) e->setText(ToQString(text));
  if (auto* m = qobject_cast<QPlainTextEdit*>(GetWidget())) {
    // As on the platform, a multi-line edit whose text is set by a message
    // sends no EN_CHANGE (a one-line edit does).
    const QSignalBlocker quiet(m);
    m->setPlainText(FromWindowsLines(text));
  }
}
std::string CEdit::GetText() const {
  if (auto* e = qobject_cast<QLineEdit*>(GetWidget())) return FromQString(e->text());
  if (auto* m = qobject_cast<QPlainTextEdit*>(GetWidget())) return ToWindowsLines(m->toPlainText());
  return {};
}
void CEdit::SetLimitText(UINT chars) {
  if (auto* e = qobject_cast<QLineEdit*>(GetWidget())) {
    // 0 asks for the largest limit, and anything above 32767 is held to it. QLineEdit also
    // shortens a text that is already longer.
    e->setMaxLength(chars == 0 || chars > 32767 ? 32767 : static_cast<int>(chars));
  }
  if (auto* m = qobject_cast<QPlainTextEdit*>(GetWidget())) {
    // QPlainTextEdit has no limit of its own. The number is kept as a property, with 0xFFFFFFFF
    // for "no limit", and the textChanged handler set up in MakeWidget enforces it, so text
    // already there is not cut until it next changes.
    m->setProperty("pmLimit", chars == 0 ? 0xFFFFFFFFu : chars);
  }
}
UINT CEdit::GetLimitText() const {
  if (auto* e = qobject_cast<QLineEdit*>(GetWidget())) return static_cast<UINT>(e->maxLength());
  if (auto* m = qobject_cast<QPlainTextEdit*>(GetWidget())) {
    const QVariant limit = m->property("pmLimit");
    // A multi-line edit that was given no limit answers as one set to 0.
    return limit.isValid() ? limit.toUInt() : 0xFFFFFFFFu;
  }
  return 0;
}
// Takes platform positions. A negative start drops the selection and a negative end means the end
// of the text: in a multi-line edit with "ab\r\ncd", SetSel(4, -1) selects "cd".
void CEdit::SetSel(int start, int end) {
  if (auto* m = qobject_cast<QPlainTextEdit*>(GetWidget())) {
    const QString text = m->toPlainText();
    QTextCursor cursor = m->textCursor();
    if (start < 0) {
      cursor.clearSelection();
    } else {
      const int len = static_cast<int>(text.size());
      const int from = std::min(ToQtPosition(text, start), len);
      const int to = end < 0 ? len : std::min(ToQtPosition(text, end), len);
      // The first call sets the anchor and the second drags the caret from it, so the caret ends
      // up at the end position.
      cursor.setPosition(from);
      cursor.setPosition(to, QTextCursor::KeepAnchor);
    }
    // textCursor() handed out a copy; the edit changes when it is given back.
    m->setTextCursor(cursor);
    return;
  }
  auto* e = qobject_cast<QLineEdit*>(GetWidget());
  if (e == nullptr) return;
  const int len = static_cast<int>(e->text().size());
  if (start < 0) {
    e->deselect();
    return;
  }
  if (end < 0 || end > len) end = len;
  if (start > len) start = len;
  // An end before the start gives a negative length, which QLineEdit takes as a selection running
  // backwards.
  e->setSelection(start, end - start);
}
// Answers positions that SetSel takes back unchanged. Without a selection both are the caret's
// place, and without a widget both are 0.
void CEdit::GetSel(int& start, int& end) const {
  start = end = 0;
  if (auto* m = qobject_cast<QPlainTextEdit*>(GetWidget())) {
    const QString text = m->toPlainText();
    const QTextCursor cursor = m->textCursor();
    start = ToPlatformPosition(text, cursor.selectionStart());
    end = ToPlatformPosition(text, cursor.selectionEnd());
  } else if (auto* e = qobject_cast<QLineEdit*>(GetWidget())) {
    if (e->hasSelectedText()) {
      start = e->selectionStart();
      end = start + static_cast<int>(e->selectedText().size());
    } else {
      start = end = e->cursorPosition();
    }
  }
}
// Without a selection the text goes in at the caret, and a null text deletes what is selected.
// Signals are not held back, so the parent hears of the change.
void CEdit::ReplaceSel(LPCSTR text) {
  const std::string value = text != nullptr ? text : "";
  if (auto* m = qobject_cast<QPlainTextEdit*>(GetWidget())) {
    m->textCursor().insertText(FromWindowsLines(value));
  } else if (auto* e = qobject_cast<QLineEdit*>(GetWidget())) {
    e->insert(ToQString(value));
  }
}
void CEdit::SetReadOnly(BOOL readOnly) {
  if (auto* e = qobject_cast<QLineEdit*>(GetWidget())) e->setReadOnly(readOnly != FALSE);
  if (auto* m = qobject_cast<QPlainTextEdit*>(GetWidget())) m->setReadOnly(readOnly != FALSE);
}
int CEdit::GetLineCount() const {
  if (auto* m = qobject_cast<QPlainTextEdit*>(GetWidget())) {
    // Lines as shown: a wrapped paragraph counts each of its lines.
    int lines = 0;
    for (QTextBlock b = m->document()->begin(); b.isValid(); b = b.next()) {
      // A paragraph that has no lines laid out yet counts as one.
      lines += std::max(1, b.layout() ? b.layout()->lineCount() : 1);
    }
    return std::max(1, lines);
  }
  return GetWidget() ? 1 : 0;
}

// --- Button ---

void CButton::SetText(const std::string& text) {
  // A group box is a button to the platform but no QAbstractButton in Qt, so its title has to be
  // set separately.
  if (auto* b = qobject_cast<QAbstractButton*>(GetWidget())) {
    b->setText(ToQString(text));
  } else if (auto* g = qobject_cast<QGroupBox*>(GetWidget())) {
    g->setTitle(ToQString(text));
  }
}
std::string CButton::GetText() const {
  if (auto* b = qobject_cast<QAbstractButton*>(GetWidget())) return FromQString(b->text());
  if (auto* g = qobject_cast<QGroupBox*>(GetWidget())) return FromQString(g->title());
  return {};
}
int CButton::GetCheck() const {
  if (auto* c = qobject_cast<QCheckBox*>(GetWidget())) {
    switch (c->checkState()) {
      case Qt::Checked:
        return BST_CHECKED;
      case Qt::PartiallyChecked:
        return BST_INDETERMINATE;
      default:
        return BST_UNCHECKED;
    }
  }
  if (auto* r = qobject_cast<QRadioButton*>(GetWidget())) {
    return r->isChecked() ? BST_CHECKED : BST_UNCHECKED;
  }
  // Push buttons and group boxes have no check state and answer unchecked.
  return BST_UNCHECKED;
}
void CButton::SetButtonStyle(UINT type) {
  auto* p = qobject_cast<QPushButton*>(GetWidget());
  // Just the change between a plain and the default push button is supported; other types, and
  // buttons that are not push buttons, are left alone.
  if (p == nullptr || (type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON)) return;
  // The type bits are replaced and the remaining style bits kept, so style_ goes on describing the
  // widget.
  style_ = (style_ & ~BS_TYPEMASK) | type;
  p->setDefault(type == BS_DEFPUSHBUTTON);
}

void CButton::SetCheck(int check) {
  if (auto* c = qobject_cast<QCheckBox*>(GetWidget())) {
    const bool tri = c->isTristate();
    // BST_INDETERMINATE on a two-state box unchecks it. Setting the state from here does not emit
    // clicked, so the parent gets no BN_CLICKED.
    c->setCheckState(check == BST_CHECKED                ? Qt::Checked
                     : check == BST_INDETERMINATE && tri ? Qt::PartiallyChecked
                                                         : Qt::Unchecked);
  } else if (auto* r = qobject_cast<QRadioButton*>(GetWidget())) {
    // The program's check leaves the other buttons of the group alone, as on
    // the platform; the group's exclusivity is the user's clicks only.
    const bool exclusive = r->autoExclusive();
    // Qt refuses to uncheck the checked button of an exclusive group, so exclusivity is lifted for
    // the change and put back afterwards.
    r->setAutoExclusive(false);
    r->setChecked(check == BST_CHECKED);
    r->setAutoExclusive(exclusive);
  }
}
// Goes through Qt's click, and so through the same clicked handler as the user's mouse, BN_CLICKED
// included.
void CButton::Click() {
  if (auto* b = qobject_cast<QAbstractButton*>(GetWidget())) {
    if (b->isEnabled()) b->click();
  }
}

// --- Combo box ---

void CComboBox::SetText(const std::string& text) {
  auto* c = qobject_cast<QComboBox*>(GetWidget());
  if (c == nullptr) return;
  if (c->isEditable()) {
    c->setEditText(ToQString(text));
  } else {
    // Finds the line whose whole text matches, in any case of letters. Without a match findText
    // gives -1, which leaves nothing chosen.
    c->setCurrentIndex(c->findText(ToQString(text), Qt::MatchFixedString));
  }
}
std::string CComboBox::GetText() const {
  auto* c = qobject_cast<QComboBox*>(GetWidget());
  return c ? FromQString(c->currentText()) : std::string();
}
int CComboBox::AddString(LPCSTR text) {
  auto* c = qobject_cast<QComboBox*>(GetWidget());
  if (c == nullptr) return CB_ERR;
  // Without text there is nothing to sort by, so such a box appends the value even when CBS_SORT
  // is set.
  if (ComboDataOnly(style_)) return InsertString(-1, text);
  const QString t = ToQString(text ? text : "");
  int at = c->count();
  if (style_ & CBS_SORT) {
    // The new line goes after those that sort before it or equal it: with "apple" and "Pear"
    // there, "banana" lands at 1.
    at = 0;
    while (at < c->count() && QString::compare(c->itemText(at), t, Qt::CaseInsensitive) <= 0) ++at;
  }
  const QSignalBlocker block(c);
  // Qt makes the first line put into an empty box the current one and shows it in the edit field.
  // What stood in the field is saved and set back.
  const QString edit = c->currentText();
  c->insertItem(at, t);
  if (c->isEditable()) c->setEditText(edit);
  return at;
}
int CComboBox::InsertString(int index, LPCSTR text) {
  auto* c = qobject_cast<QComboBox*>(GetWidget());
  if (c == nullptr || index > c->count()) return CB_ERR;
  // A negative index appends. An index equal to the count does the same, and a greater one was
  // refused above. The order of CBS_SORT is not applied here.
  if (index < 0) index = c->count();
  const QSignalBlocker block(c);
  if (ComboDataOnly(style_)) {
    c->insertItem(index, QString());
    // The pointer is not read as text here: its value is stored as a number, and the line's own
    // text stays empty.
    c->setItemData(index, QVariant::fromValue<qulonglong>(reinterpret_cast<DWORD_PTR>(text)),
                   kItemDataRole);
    return index;
  }
  c->insertItem(index, ToQString(text ? text : ""));
  return index;
}
int CComboBox::DeleteString(UINT index) {
  auto* c = qobject_cast<QComboBox*>(GetWidget());
  // A negative index passed as UINT becomes a huge number, so this one comparison refuses it as
  // well.
  if (c == nullptr || index >= static_cast<UINT>(c->count())) return CB_ERR;
  const QSignalBlocker block(c);
  c->removeItem(static_cast<int>(index));
  // On success the answer is the number of lines left.
  return c->count();
}
void CComboBox::ResetContent() {
  if (auto* c = qobject_cast<QComboBox*>(GetWidget())) {
    const QSignalBlocker block(c);
    c->clear();
  }
}
int CComboBox::GetCount() const {
  auto* c = qobject_cast<QComboBox*>(GetWidget());
  return c ? c->count() : CB_ERR;
}
int CComboBox::GetCurSel() const {
  auto* c = qobject_cast<QComboBox*>(GetWidget());
  // Qt's index for "nothing chosen" is -1, the same value as CB_ERR.
  return c ? c->currentIndex() : CB_ERR;
}
int CComboBox::SetCurSel(int index) {
  auto* c = qobject_cast<QComboBox*>(GetWidget());
  if (c == nullptr) return CB_ERR;
  const QSignalBlocker block(c);
  // An index outside the lines, -1 included, clears the choice and answers CB_ERR, so that answer
  // does not mean that nothing changed.
  if (index < 0 || index >= c->count()) {
    c->setCurrentIndex(-1);
    return CB_ERR;
  }
  c->setCurrentIndex(index);
  return index;
}
int CComboBox::GetLBText(int index, std::string& text) const {
  auto* c = qobject_cast<QComboBox*>(GetWidget());
  if (c == nullptr || index < 0 || index >= c->count()) return CB_ERR;
  // Written on success alone; after CB_ERR the caller's string is as it was.
  text = FromQString(c->itemText(index));
  return static_cast<int>(text.size());
}
// Compares whole texts without regard to case, going once round the list, so the line at
// startAfter is looked at last.
int CComboBox::FindStringExact(int startAfter, LPCSTR text) const {
  auto* c = qobject_cast<QComboBox*>(GetWidget());
  if (c == nullptr || c->count() == 0) return CB_ERR;
  const QString t = ToQString(text ? text : "");
  const int n = c->count();
  // With 5 lines and startAfter 3 the order is 4, 0, 1, 2, 3. After the last line, 4, first is 5
  // and the remainder brings it back to 0; a negative or too large start begins at 0.
  const int first = startAfter < 0 || startAfter >= n ? 0 : startAfter + 1;
  for (int k = 0; k < n; ++k) {
    const int i = (first + k) % n;
    if (QString::compare(c->itemText(i), t, Qt::CaseInsensitive) == 0) return i;
  }
  return CB_ERR;
}
int CComboBox::SetItemData(int index, DWORD_PTR data) {
  auto* c = qobject_cast<QComboBox*>(GetWidget());
  if (c == nullptr || index < 0 || index >= c->count()) return CB_ERR;
  c->setItemData(index, QVariant::fromValue<qulonglong>(data), kItemDataRole);
  return 0;
}
DWORD_PTR CComboBox::GetItemData(int index) const {
  auto* c = qobject_cast<QComboBox*>(GetWidget());
  if (c == nullptr || index < 0 || index >= c->count()) return static_cast<DWORD_PTR>(CB_ERR);
  // A line that was given no value answers 0. The error above is -1 as a DWORD_PTR, the same bits
  // as a stored value of all ones.
  return static_cast<DWORD_PTR>(c->itemData(index, kItemDataRole).toULongLong());
}
// Acts as a choice by the user would: SetCurSel is silent, so the parent is told here.
void CComboBox::Choose(int index) {
  auto* c = qobject_cast<QComboBox*>(GetWidget());
  // An index out of range has to be stopped before SetCurSel, which would clear the present choice
  // for it.
  if (c == nullptr || index < 0 || index >= c->count()) return;
  SetCurSel(index);
  Notify(CBN_SELCHANGE);
}

// --- List box ---

namespace {
// An owner-drawn list without strings keeps the value given as text as data.
bool DataOnly(DWORD style) {
  return (style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0 &&
         (style & LBS_HASSTRINGS) == 0;
}
}  // namespace

int CListBox::AddString(LPCSTR text) {
  auto* l = qobject_cast<QListWidget*>(GetWidget());
  if (l == nullptr) return LB_ERR;
  // Values kept in place of text cannot be sorted, so they are appended whatever LBS_SORT says.
  if (DataOnly(style_)) return InsertString(-1, text);
  const QString t = ToQString(text ? text : "");
  int at = l->count();
  if (style_ & LBS_SORT) {
    // The lines are in order: a binary search finds the place after every
    // line that does not sort after the text, so long lists fill in n log n.
    int low = 0, high = l->count();
    // With "Ant", "bee", "bee", "Cat" and the new text "Bee", the middle goes to 2, which moves
    // low to 3, then to 3, which moves high to 3: the line lands at 3, after its equals. The
    // search counts on sorted lines, and InsertString does not keep them sorted.
    while (low < high) {
      const int mid = low + (high - low) / 2;
      if (QString::compare(l->item(mid)->text(), t, Qt::CaseInsensitive) <= 0)
        low = mid + 1;
      else
        high = mid;
    }
    at = low;
  }
  // While quiet_ is set, the selection handler made in MakeWidget does not notify. The widget's
  // signals still go out, unlike under a QSignalBlocker. It must be cleared again on each way out,
  // or the user's choices would go unreported.
  quiet_ = true;
  l->insertItem(at, t);
  quiet_ = false;
  return at;
}
int CListBox::InsertString(int index, LPCSTR text) {
  auto* l = qobject_cast<QListWidget*>(GetWidget());
  // An index equal to the count is allowed and appends, as a negative one does.
  if (l == nullptr || index > l->count()) return LB_ERR;
  if (index < 0) index = l->count();
  quiet_ = true;
  if (DataOnly(style_)) {
    l->insertItem(index, QString());
    // Stores the pointer's value as the line's data, where GetItemData and the delegate's drawing
    // find it.
    l->item(index)->setData(kItemDataRole,
                            QVariant::fromValue<qulonglong>(reinterpret_cast<DWORD_PTR>(text)));
  } else {
    l->insertItem(index, ToQString(text ? text : ""));
  }
  quiet_ = false;
  return index;
}
int CListBox::DeleteString(UINT index) {
  auto* l = qobject_cast<QListWidget*>(GetWidget());
  if (l == nullptr || index >= static_cast<UINT>(l->count())) return LB_ERR;
  quiet_ = true;
  // takeItem hands the item over to the caller, so it has to be deleted here.
  delete l->takeItem(static_cast<int>(index));
  quiet_ = false;
  return l->count();
}
void CListBox::ResetContent() {
  if (auto* l = qobject_cast<QListWidget*>(GetWidget())) {
    quiet_ = true;
    l->clear();
    quiet_ = false;
  }
}
void CListBox::SetHorizontalExtent(int extent) {
  auto* l = qobject_cast<QListWidget*>(GetWidget());
  // An unchanged extent ends here, which saves laying out the lines again.
  if (l == nullptr || l->property(kExtentProperty).toInt() == extent) return;
  l->setProperty(kExtentProperty, std::max(0, extent));
  l->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // Makes the view ask for its line sizes again; OwnerDrawDelegate::sizeHint then uses the new
  // extent, and the scroll bar follows.
  l->doItemsLayout();
}
int CListBox::GetHorizontalExtent() const {
  auto* l = qobject_cast<QListWidget*>(GetWidget());
  return l ? l->property(kExtentProperty).toInt() : 0;
}

int CListBox::GetCount() const {
  auto* l = qobject_cast<QListWidget*>(GetWidget());
  return l ? l->count() : LB_ERR;
}
int CListBox::GetCurSel() const {
  auto* l = qobject_cast<QListWidget*>(GetWidget());
  if (l == nullptr) return LB_ERR;
  // Asks for the selection, not the current row: SetCaretIndex can move the current row to a line
  // that is not selected.
  const QList<QListWidgetItem*> sel = l->selectedItems();
  return sel.isEmpty() ? LB_ERR : l->row(sel.front());
}
int CListBox::SetCurSel(int index) {
  auto* l = qobject_cast<QListWidget*>(GetWidget());
  if (l == nullptr) return LB_ERR;
  quiet_ = true;
  // As in the combo box, an index outside the lines clears the selection and answers LB_ERR. The
  // current row goes too, so no caret line is left.
  if (index < 0 || index >= l->count()) {
    l->clearSelection();
    l->setCurrentRow(-1);
    quiet_ = false;
    return LB_ERR;
  }
  l->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
  quiet_ = false;
  return index;
}
int CListBox::GetText(int index, std::string& text) const {
  auto* l = qobject_cast<QListWidget*>(GetWidget());
  if (l == nullptr || index < 0 || index >= l->count()) return LB_ERR;
  text = FromQString(l->item(index)->text());
  return static_cast<int>(text.size());
}
int CListBox::FindStringExact(int startAfter, LPCSTR text) const {
  auto* l = qobject_cast<QListWidget*>(GetWidget());
  if (l == nullptr || l->count() == 0) return LB_ERR;
  const QString t = ToQString(text ? text : "");
  const int n = l->count();
  // The search starts on the line after startAfter and wraps at the end; an index that is no line
  // starts it at the top.
  const int first = startAfter < 0 || startAfter >= n ? 0 : startAfter + 1;
  for (int k = 0; k < n; ++k) {
    const int i = (first + k) % n;
    if (QString::compare(l->item(i)->text(), t, Qt::CaseInsensitive) == 0) return i;
  }
  return LB_ERR;
}
int CListBox::SetItemData(int index, DWORD_PTR data) {
  auto* l = qobject_cast<QListWidget*>(GetWidget());
  if (l == nullptr || index < 0 || index >= l->count()) return LB_ERR;
  l->item(index)->setData(kItemDataRole, QVariant::fromValue<qulonglong>(data));
  return 0;
}
DWORD_PTR CListBox::GetItemData(int index) const {
  auto* l = qobject_cast<QListWidget*>(GetWidget());
  if (l == nullptr || index < 0 || index >= l->count()) return static_cast<DWORD_PTR>(LB_ERR);
  return static_cast<DWORD_PTR>(l->item(index)->data(kItemDataRole).toULongLong());
}
void CListBox::Choose(int index) {
  // The same code goes out as for a selection by the user. An index that is no line has cleared
  // the selection by now, and the parent is not told.
  if (SetCurSel(index) != LB_ERR) Notify(selChangeCode_);
}

namespace {
bool MultipleSelection(DWORD style) { return (style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
}  // namespace

int CListBox::GetSel(int index) const {
  auto* l = qobject_cast<QListWidget*>(GetWidget());
  if (l == nullptr || index < 0 || index >= l->count()) return LB_ERR;
  return l->item(index)->isSelected() ? 1 : 0;
}
int CListBox::SetSel(int index, BOOL select) {
  auto* l = qobject_cast<QListWidget*>(GetWidget());
  // -1 is a valid index here and stands for all lines. A single-selection list is refused; its
  // line is set with SetCurSel.
  if (l == nullptr || !MultipleSelection(style_) || index < -1 || index >= l->count()) {
    return LB_ERR;
  }
  quiet_ = true;
  if (index == -1) {
    for (int i = 0; i < l->count(); ++i) l->item(i)->setSelected(select != FALSE);
  } else {
    l->item(index)->setSelected(select != FALSE);
  }
  quiet_ = false;
  return 0;
}
int CListBox::GetTopIndex() const {
  auto* l = qobject_cast<QListWidget*>(GetWidget());
  if (l == nullptr || l->count() == 0) return 0;
  // Looks just inside the corner of the visible area. When no line lies there the answer is 0.
  const QModelIndex top = l->indexAt(QPoint(1, 1));
  return top.isValid() ? top.row() : 0;
}
int CListBox::SetTopIndex(int index) {
  auto* l = qobject_cast<QListWidget*>(GetWidget());
  if (l == nullptr || index < 0 || index >= l->count()) return LB_ERR;
  l->scrollToItem(l->item(index), QAbstractItemView::PositionAtTop);
  return 0;
}
int CListBox::GetCaretIndex() const {
  auto* l = qobject_cast<QListWidget*>(GetWidget());
  if (l == nullptr) return LB_ERR;
  return l->currentRow() >= 0 ? l->currentRow() : 0;
}
int CListBox::SetCaretIndex(int index) {
  auto* l = qobject_cast<QListWidget*>(GetWidget());
  if (l == nullptr || index < 0 || index >= l->count()) return LB_ERR;
  // Only the caret moves; the selection stays as it is.
  quiet_ = true;
  l->setCurrentRow(index, QItemSelectionModel::NoUpdate);
  quiet_ = false;
  l->scrollToItem(l->item(index));
  return 0;
}
int CListBox::GetSelCount() const {
  auto* l = qobject_cast<QListWidget*>(GetWidget());
  if (l == nullptr || !MultipleSelection(style_)) return LB_ERR;
  return static_cast<int>(l->selectedItems().size());
}
int CListBox::GetSelItems(int room, int* items) const {
  auto* l = qobject_cast<QListWidget*>(GetWidget());
  if (l == nullptr || !MultipleSelection(style_)) return LB_ERR;
  int n = 0;
  for (int i = 0; i < l->count() && n < room; ++i) {
    if (l->item(i)->isSelected()) {
      if (items) items[n] = i;
      ++n;
    }
  }
  return n;
}
int CListBox::SelItemRange(BOOL select, int first, int last) {
  auto* l = qobject_cast<QListWidget*>(GetWidget());
  if (l == nullptr || !MultipleSelection(style_)) return LB_ERR;
  // Ends given in reverse are swapped and then held to the lines there are: in a list of 5, the
  // range 7 to 2 becomes 2 to 4. A range wholly outside changes nothing and still answers 0.
  if (first > last) std::swap(first, last);
  first = std::max(first, 0);
  last = std::min(last, l->count() - 1);
  quiet_ = true;
  for (int i = first; i <= last; ++i) l->item(i)->setSelected(select != FALSE);
  quiet_ = false;
  return 0;
}

// --- Static ---

namespace pm::platform::ui {
// Turns a label's text into rich text with the mnemonic underlined: "Save && &Quit" becomes "Save
// &amp; <u>Q</u>uit" inside the closing span.
QString StaticTextMarkup(const std::string& text) {
  const QString plain = ToQString(text);
  QString out;
  out.reserve(plain.size() + 16);
  // Escapes the characters that mean something in markup, so that "<x>" in a label shows as typed.
  // The mnemonic letter goes through it as well, since it may be such a character.
  const auto put = [&out](QChar c) {
    if (c == u'<') {
      out += QStringLiteral("&lt;");
    } else if (c == u'>') {
      out += QStringLiteral("&gt;");
    } else if (c == u'&') {
      out += QStringLiteral("&amp;");
    } else if (c == u'\n') {
      out += QStringLiteral("<br>");
    } else if (c == u'\r') {
      // "\r\n" breaks once.
    } else {
      out += c;
    }
  };
  for (qsizetype i = 0; i < plain.size(); ++i) {
    const QChar c = plain[i];
    if (c != u'&') {
      put(c);
    } else if (i + 1 >= plain.size()) {
      // A lone mark at the end shows nothing.
    } else if (plain[i + 1] == u'&') {
      put(u'&');
      // The second mark is used up with the first; otherwise it would be read as the start of
      // another mnemonic.
      ++i;
    } else {
      out += QStringLiteral("<u>");
      put(plain[i + 1]);
      out += QStringLiteral("</u>");
      ++i;
    }
  }
  // Runs of spaces stay as they are, as in a plain text.
  return QStringLiteral("<span style=\"white-space:pre-wrap\">") + out + QStringLiteral("</span>");
}
}  // namespace pm::platform::ui

void CStatic::ShowText() {
  auto* l = qobject_cast<QLabel*>(GetWidget());
  if (l == nullptr) return;
  // With SS_NOPREFIX an "&" is an ordinary character, so the text goes in plain and nothing is
  // escaped.
  if ((style_ & SS_NOPREFIX) != 0) {
    l->setTextFormat(Qt::PlainText);
    l->setText(ToQString(text_.value_or(std::string())));
  } else {
    // "&" marks the mnemonic (shown underlined), "&&" is a literal "&".
    l->setTextFormat(Qt::RichText);
    l->setText(pm::platform::ui::StaticTextMarkup(text_.value_or(std::string())));
  }
}
void CStatic::SetText(const std::string& text) {
  // The text is kept as given, marks and line ends included, because the label may hold markup
  // that cannot serve as the answer of GetText.
  text_ = text;
  ShowText();
}
std::string CStatic::GetText() const {
  // The kept text comes first; the label is asked when no text has been stored, as for the picture
  // kinds that MakeWidget leaves without one.
  if (text_) return *text_;
  auto* l = qobject_cast<QLabel*>(GetWidget());
  return l ? FromQString(l->text()) : std::string();
}
// Each step that fails, from a missing label to bytes that do not decode, ends before setPixmap,
// so the label then shows what it did before. On success the picture takes the place of the text
// in the label, while text_ stays.
BOOL CStatic::SetBitmapResource(UINT id) {
  auto* l = qobject_cast<QLabel*>(GetWidget());
  if (l == nullptr) return FALSE;
  const auto bytes = pm::platform::LoadBitmapFile(nullptr, MAKEINTRESOURCE(id));
  if (bytes.empty()) return FALSE;
  QImage image;
  if (!image.loadFromData(bytes.data(), static_cast<int>(bytes.size()), "BMP")) return FALSE;
  l->setPixmap(QPixmap::fromImage(image));
  return TRUE;
}
BOOL CStatic::SetIconResource(UINT id) {
  auto* l = qobject_cast<QLabel*>(GetWidget());
  if (l == nullptr) return FALSE;
  const auto bytes = pm::platform::LoadIconFile(nullptr, MAKEINTRESOURCE(id));
  if (bytes.empty()) return FALSE;
  QImage image;
  // Works as the bitmap does, except that the bytes are read as an icon file.
  if (!image.loadFromData(bytes.data(), static_cast<int>(bytes.size()), "ICO")) return FALSE;
  l->setPixmap(QPixmap::fromImage(image));
  return TRUE;
}

BOOL CStatic::HasPicture() const {
  auto* l = qobject_cast<QLabel*>(GetWidget());
  return l != nullptr && !l->pixmap().isNull();
}

// --- Progress ---

void CProgressCtrl::SetRange(int lower, int upper) {
  if (auto* p = qobject_cast<QProgressBar*>(GetWidget())) p->setRange(lower, upper);
}
int CProgressCtrl::SetPos(int pos) {
  auto* p = qobject_cast<QProgressBar*>(GetWidget());
  if (p == nullptr) return 0;
  // A QProgressBar that has been reset holds a value below its minimum; callers get the minimum
  // instead.
  const int old = p->value() < p->minimum() ? p->minimum() : p->value();
  // QProgressBar ignores a value outside its range, so without the clamp a position that is too
  // large would leave the bar where it was.
  p->setValue(std::clamp(pos, p->minimum(), p->maximum()));
  return old;
}
int CProgressCtrl::GetPos() const {
  auto* p = qobject_cast<QProgressBar*>(GetWidget());
  return p ? std::max(p->value(), p->minimum()) : 0;
}

// --- Up-down ---

void CSpinButtonCtrl::SetRange(int lower, int upper) {
  lower_ = lower;
  upper_ = upper;
  // The range may run downwards, as from 100 to 0, and std::clamp needs its limits in order; hence
  // the minimum and maximum. The buddy's text is not rewritten here.
  pos_ = std::clamp(pos_, std::min(lower, upper), std::max(lower, upper));
}
void CSpinButtonCtrl::GetRange(int& lower, int& upper) const {
  lower = lower_;
  upper = upper_;
}
int CSpinButtonCtrl::SetPos(int pos) {
  // Read before the change, because GetPos may take its answer from the buddy's text, which
  // ShowInBuddy is about to replace.
  const int old = GetPos();
  pos_ = std::clamp(pos, std::min(lower_, upper_), std::max(lower_, upper_));
  ShowInBuddy();
  return old;
}
int CSpinButtonCtrl::GetPos() const {
  // With UDS_SETBUDDYINT a number typed into the buddy is the position.
  if ((style_ & UDS_SETBUDDYINT) != 0) {
    if (auto* buddy = dynamic_cast<CControlWnd*>(CWnd::FromHandle(buddy_))) {
      const std::string text = buddy->GetText();
      char* end = nullptr;
      const long v = std::strtol(text.c_str(), &end, 10);
      // Text that is not a whole number, such as "12a" or an empty field, is passed over and pos_
      // is answered. In a range of 0 to 100, "150" reads as 100. Neither case changes pos_ or the
      // text.
      if (!text.empty() && end != nullptr && *end == '\0') {
        return static_cast<int>(
            std::clamp<long>(v, std::min(lower_, upper_), std::max(lower_, upper_)));
      }
    }
  }
  return pos_;
}
CWnd* CSpinButtonCtrl::SetBuddy(CWnd* buddy) {
  CWnd* old = GetBuddy();
  // The buddy is remembered by its handle and looked up at each use, not held as an object
  // pointer. Null takes the buddy away.
  buddy_ = buddy != nullptr ? buddy->m_hWnd : nullptr;
  ShowInBuddy();
  return old;
}
void CSpinButtonCtrl::ShowInBuddy() {
  if ((style_ & UDS_SETBUDDYINT) == 0) return;
  if (auto* buddy = dynamic_cast<CControlWnd*>(CWnd::FromHandle(buddy_))) {
    // This is the buddy's ordinary SetText, so a one-line edit tells its parent EN_CHANGE when the
    // number differs.
    buddy->SetText(std::to_string(pos_));
  }
}
void CSpinButtonCtrl::Step(int direction) {
  if (direction == 0 || lower_ == upper_) return;
  // Starts from a number the user may have typed into the buddy since the last step.
  pos_ = GetPos();
  // Up moves towards the upper value, whichever way the range runs.
  NMUPDOWN ask;
  ask.iPos = pos_;
  // In a range from 100 down to 0 the Up button gives -1, so it leads from 5 to 4, towards the
  // upper value 0.
  ask.iDelta = (upper_ > lower_ ? 1 : -1) * (direction > 0 ? 1 : -1);
  // The parent is asked before anything moves. It may change iDelta, which is used below, or
  // answer nonzero to refuse the step.
  if (SendNotifyToParent(&ask.hdr, UDN_DELTAPOS) != 0) return;
  const long long lo = std::min(lower_, upper_), hi = std::max(lower_, upper_);
  // The parent may have set a large delta, so the sum is made in long long, where it cannot
  // overflow, and brought into the range before it goes back to int.
  long long next = static_cast<long long>(pos_) + ask.iDelta;
  // In a range of 0 to 100, a step below 0 goes to 100 with UDS_WRAP and stays at 0 without it.
  if (next < lo) next = (style_ & UDS_WRAP) ? hi : lo;
  if (next > hi) next = (style_ & UDS_WRAP) ? lo : hi;
  // At the end of the range without wrapping nothing has changed, so neither the buddy nor the
  // parent hears of the step.
  if (next == pos_) return;
  pos_ = static_cast<int>(next);
  // The buddy is written before the parent gets WM_VSCROLL, so a handler that reads it finds the
  // new number.
  ShowInBuddy();
  if (HWND parent = ::GetParent(m_hWnd)) {
    ::SendMessage(parent, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(pos_)),
                  reinterpret_cast<LPARAM>(m_hWnd));
  }
}
LRESULT CSpinButtonCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == UDM_SETRANGE32) {
    SetRange(static_cast<int>(wParam), static_cast<int>(lParam));
    return 0;
  }
  if (message == UDM_GETRANGE32) {
    int lower = 0, upper = 0;
    GetRange(lower, upper);
    // Either pointer may be null when the caller wants just one limit.
    if (auto* l = reinterpret_cast<int*>(wParam)) *l = lower;
    if (auto* u = reinterpret_cast<int*>(lParam)) *u = upper;
    return 0;
  }
  return CControlWnd::WindowProc(message, wParam, lParam);
}
QWidget* CSpinButtonCtrl::MakeWidget(const std::string&, QWidget* parent) {
  auto* w = new QWidget(parent);
  auto* layout = new QVBoxLayout(w);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* up = new QToolButton(w);
  up->setArrowType(Qt::UpArrow);
  auto* down = new QToolButton(w);
  down->setArrowType(Qt::DownArrow);
  for (QToolButton* b : {up, down}) {
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // A button held down goes on emitting clicked, and each of these makes one Step.
    b->setAutoRepeat(true);
    layout->addWidget(b);
  }
  QObject::connect(up, &QToolButton::clicked, w, [this] { Step(+1); });
  QObject::connect(down, &QToolButton::clicked, w, [this] { Step(-1); });
  return w;
}

// --- Making the controls ---

QWidget* CControlWnd::MakeWidget(const std::string&, QWidget* parent) {
  // A control whose class has no widget of its own still gets a plain one, so that it has a
  // handle, an id and a place.
  return new QWidget(parent);
}

QWidget* CButton::MakeWidget(const std::string& label, QWidget* parent) {
  const QString text = ToQString(label);
  const DWORD type = style_ & BS_TYPEMASK;
  if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE ||
      type == BS_AUTO3STATE) {
    auto* c = new pm::platform::ui::WholeRectButton<QCheckBox>(text, parent);
    c->setTristate(type == BS_3STATE || type == BS_AUTO3STATE);
    // Qt changes the box's state on a click by itself, which is right for the automatic kinds
    // alone; the handler below has to know which kind it serves.
    const bool automatic = type == BS_AUTOCHECKBOX || type == BS_AUTO3STATE;
    QObject::connect(c, &QAbstractButton::clicked, c, [this, c, automatic](bool) {
      // A plain check box changes only when the program says so.
      if (!automatic) {
        const QSignalBlocker block(c);
        // The click has already changed the box when this runs, so toggling a two-state box again
        // restores it before the parent hears BN_CLICKED.
        c->toggle();
        if (c->isTristate()) c->setCheckState(c->checkState());
      }
      Notify(BN_CLICKED);
    });
    return c;
  }
  if (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON) {
    auto* r = new pm::platform::ui::WholeRectButton<QRadioButton>(text, parent);
    r->setAutoExclusive(false);  // the dialog groups them by WS_GROUP
    const bool automatic = type == BS_AUTORADIOBUTTON;
    QObject::connect(r, &QAbstractButton::clicked, r, [this, r, automatic](bool) {
      // Silences this button's own state changes. The others are cleared through SetCheck, which
      // does not emit clicked, so one click makes one BN_CLICKED.
      const QSignalBlocker block(r);
      if (automatic) {
        // Checked by the click; the rest of its group cleared.
        r->setChecked(true);
        for (CButton* other : group_) other->SetCheck(BST_UNCHECKED);
      } else {
        r->setChecked(!r->isChecked());  // a plain radio button changes only by the program
      }
      Notify(BN_CLICKED);
    });
    return r;
  }
  if (type == BS_GROUPBOX) return new QGroupBox(text, parent);
  if (type == BS_OWNERDRAW) {
    auto* o = new pm::platform::ui::OwnerDrawButton(this, text, parent);
    // In a QDialog Qt makes push buttons auto-default, so the focused one would answer Return;
    // here that is left to the button marked as default.
    o->setAutoDefault(false);
    QObject::connect(o, &QAbstractButton::clicked, o, [this](bool) { Notify(BN_CLICKED); });
    return o;
  }
  // Types not handled above end up here as push buttons.
  auto* p = new QPushButton(text, parent);
  p->setAutoDefault(false);
  p->setDefault(type == BS_DEFPUSHBUTTON);
  QObject::connect(p, &QAbstractButton::clicked, p, [this](bool) { Notify(BN_CLICKED); });
  return p;
}

QWidget* CEdit::MakeWidget(const std::string& text, QWidget* parent) {
  if (style_ & ES_MULTILINE) {
    auto* m = new pm::platform::ui::PlainTextEdit(FromWindowsLines(text), parent);
    // Either bit turns line wrapping off, but the scroll bar below appears for WS_HSCROLL alone.
    const bool across = (style_ & (WS_HSCROLL | ES_AUTOHSCROLL)) != 0;
    m->setLineWrapMode(across ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
    m->setHorizontalScrollBarPolicy((style_ & WS_HSCROLL) ? Qt::ScrollBarAlwaysOn
                                                          : Qt::ScrollBarAlwaysOff);
    m->setVerticalScrollBarPolicy((style_ & WS_VSCROLL) ? Qt::ScrollBarAlwaysOn
                                                        : Qt::ScrollBarAlwaysOff);
    m->setReadOnly((style_ & ES_READONLY) != 0);
    // Tab goes on to the next control of the dialog instead of being typed into the text.
    m->setTabChangesFocus(true);
    QObject::connect(m, &QPlainTextEdit::textChanged, m, [this, m] {
      // The limit cuts what the user typed beyond it.
      const UINT limit = GetLimitText();
      const QString text = m->toPlainText();
      if (limit != 0xFFFFFFFFu &&
          static_cast<UINT>(ToPlatformPosition(text, static_cast<int>(text.size()))) > limit) {
        // Removing the surplus changes the text again; with the signals held back the handler does
        // not enter itself, and the parent gets one EN_UPDATE and one EN_CHANGE for the shortened
        // text.
        const QSignalBlocker block(m);
        QTextCursor cursor = m->textCursor();
        // The limit counts a line break as two. With a limit of 5, "ab\ncde" counts 7; position 5
        // is Qt position 4, and "ab\nc" stays. The cut is made at the end of the text, wherever
        // the typing took place.
        cursor.setPosition(ToQtPosition(text, static_cast<int>(limit)));
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
      }
      Notify(EN_UPDATE);
      Notify(EN_CHANGE);
    });
    return m;
  }
  auto* e = new QLineEdit(ToQString(text), parent);
  if (style_ & ES_PASSWORD) e->setEchoMode(QLineEdit::Password);
  // The pattern also matches an empty text, so the user can clear a number field.
  if (style_ & ES_NUMBER)
    e->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
  e->setReadOnly((style_ & ES_READONLY) != 0);
  // Connected after the starting text was given to the constructor, so making the control sends no
  // EN_CHANGE.
  QObject::connect(e, &QLineEdit::textChanged, e, [this](const QString&) {
    Notify(EN_UPDATE);
    Notify(EN_CHANGE);
  });
  return e;
}

QWidget* CComboBox::MakeWidget(const std::string& text, QWidget* parent) {
  const bool owner = (style_ & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0;
  const bool simple = (style_ & CBS_TYPEMASK) == CBS_SIMPLE;
  // The simple kind takes precedence: a simple box that is also owner-drawn has its list lines
  // drawn by the delegate, while its field stays an ordinary edit.
  QComboBox* c = simple  ? new pm::platform::ui::SimpleCombo(parent)
                 : owner ? new pm::platform::ui::OwnerDrawCombo(this, parent)
                         : new QComboBox(parent);
  if (owner) {
    c->setItemDelegate(new OwnerDrawDelegate(
        this, ODT_COMBOBOX, (style_ & CBS_OWNERDRAWVARIABLE) != 0,
        [this](DRAWITEMSTRUCT* d) { DrawItem(d); },
        [this](MEASUREITEMSTRUCT* m) { MeasureItem(m); }, [this](int i) { return GetItemData(i); },
        c));
  }
  // Must come after the delegate is set, because the list takes over the one the box has at this
  // moment.
  if (simple) static_cast<pm::platform::ui::SimpleCombo*>(c)->ShareDelegate();
  // Of the three kinds, the drop-down list alone has no edit field.
  c->setEditable((style_ & CBS_TYPEMASK) != CBS_DROPDOWNLIST);
  // Return in the edit field leaves the list as it is (the box does not
  // add the typed text as an item).
  c->setInsertPolicy(QComboBox::NoInsert);
  if (c->isEditable()) c->setEditText(ToQString(text));
  // activated comes from the user's choice and not from setCurrentIndex, so the program's own
  // changes are not reported.
  QObject::connect(c, &QComboBox::activated, c, [this](int) { Notify(CBN_SELCHANGE); });
  if (c->isEditable()) {
    QObject::connect(c, &QComboBox::editTextChanged, c, [this, c](const QString&) {
      if (!c->signalsBlocked()) Notify(CBN_EDITCHANGE);
    });
  }
  return c;
}

// The default hands the drawing on to the parent as WM_DRAWITEM; a derived class overrides it to
// draw by itself. Without a parent nothing is drawn.
void CListBox::DrawItem(DRAWITEMSTRUCT* item) {
  if (HWND parent = ::GetParent(m_hWnd)) {
    ::SendMessage(parent, WM_DRAWITEM, static_cast<WPARAM>(GetDlgCtrlID()),
                  reinterpret_cast<LPARAM>(item));
  }
}
// The parent writes its answer into the structure, and as the send is synchronous the delegate can
// read it straight afterwards.
void CListBox::MeasureItem(MEASUREITEMSTRUCT* item) {
  if (HWND parent = ::GetParent(m_hWnd)) {
    ::SendMessage(parent, WM_MEASUREITEM, static_cast<WPARAM>(GetDlgCtrlID()),
                  reinterpret_cast<LPARAM>(item));
  }
}

void CButton::DrawItem(DRAWITEMSTRUCT* item) {
  if (HWND parent = ::GetParent(m_hWnd)) {
    ::SendMessage(parent, WM_DRAWITEM, static_cast<WPARAM>(GetDlgCtrlID()),
                  reinterpret_cast<LPARAM>(item));
  }
}

void CComboBox::DrawItem(DRAWITEMSTRUCT* item) {
  if (HWND parent = ::GetParent(m_hWnd)) {
    ::SendMessage(parent, WM_DRAWITEM, static_cast<WPARAM>(GetDlgCtrlID()),
                  reinterpret_cast<LPARAM>(item));
  }
}
void CComboBox::MeasureItem(MEASUREITEMSTRUCT* item) {
  if (HWND parent = ::GetParent(m_hWnd)) {
    ::SendMessage(parent, WM_MEASUREITEM, static_cast<WPARAM>(GetDlgCtrlID()),
                  reinterpret_cast<LPARAM>(item));
  }
}

// --- Bitmap button ---

CBitmapButton::CBitmapButton() { style_ = BS_OWNERDRAW; }
// The button owns its bitmaps, so they go with it.
CBitmapButton::~CBitmapButton() { Free(); }

void CBitmapButton::Free() {
  for (HBITMAP& b : bitmaps_) {
    if (b != nullptr) DeleteObject(b);
    // Cleared so that Free can run again, and so that DrawItem finds no deleted bitmap.
    b = nullptr;
  }
}

// Takes over the four handles and deletes the ones held before, so a handle the button already
// holds must not be passed in again. Success depends on the "up" picture alone; the others may be
// null.
BOOL CBitmapButton::Keep(HBITMAP up, HBITMAP down, HBITMAP focus, HBITMAP disabled) {
  Free();
  bitmaps_[0] = up;
  bitmaps_[1] = down;
  bitmaps_[2] = focus;
  bitmaps_[3] = disabled;
  if (QWidget* w = GetWidget()) w->update();
  return up != nullptr ? TRUE : FALSE;
}

BOOL CBitmapButton::LoadBitmaps(LPCSTR up, LPCSTR down, LPCSTR focus, LPCSTR disabled) {
  auto load = [](LPCSTR name) -> HBITMAP {
    // A name can be a number packed into the pointer, so IS_INTRESOURCE has to be asked before the
    // first character is read.
    if (name == nullptr || (!IS_INTRESOURCE(name) && *name == '\0')) return nullptr;
    return ::LoadBitmap(AfxFindResourceHandle(name, RT_BITMAP), name);
  };
  return Keep(load(up), load(down), load(focus), load(disabled));
}

BOOL CBitmapButton::LoadBitmaps(UINT up, UINT down, UINT focus, UINT disabled) {
  // An id of 0 means that there is no such picture.
  auto name = [](UINT id) { return id == 0 ? nullptr : MAKEINTRESOURCE(id); };
  return LoadBitmaps(name(up), name(down), name(focus), name(disabled));
}

BOOL CBitmapButton::AutoLoad(UINT id, CWnd* parent) {
  // This comes first because the new control takes the caption of the one it replaces, and the
  // caption names the pictures: "OK" leads to "OKU", "OKD", "OKF" and "OKX". When a later step
  // fails the replacement has already been made.
  if (parent == nullptr || !SubclassDlgItem(id, parent)) return FALSE;
  const std::string caption = GetText();
  if (caption.empty()) return FALSE;
  // A bitmap the resources lack loads as none.
  const std::string up = caption + "U", down = caption + "D", focus = caption + "F",
                    disabled = caption + "X";
  if (!LoadBitmaps(up.c_str(), down.c_str(), focus.c_str(), disabled.c_str())) return FALSE;
  SizeToContent();
  return TRUE;
}

// The "up" picture sets the size for all states; without it the button keeps the size it has.
void CBitmapButton::SizeToContent() {
  BITMAP info{};
  QWidget* w = GetWidget();
  if (w == nullptr || bitmaps_[0] == nullptr ||
      GetObject(bitmaps_[0], sizeof info, &info) != sizeof info) {
    return;
  }
  w->resize(info.bmWidth, info.bmHeight);
}

HBITMAP CBitmapButton::GetBitmap(int which) const {
  // The order is the one Keep stores: 0 up, 1 down, 2 focus, 3 disabled.
  return which >= 0 && which < 4 ? bitmaps_[which] : nullptr;
}

void CBitmapButton::DrawItem(DRAWITEMSTRUCT* item) {
  if (item == nullptr || bitmaps_[0] == nullptr) return;
  HBITMAP shown = bitmaps_[0];
  // Disabled goes before pressed, and pressed before focused. A state without a picture falls
  // through to the next: a pressed, focused button without a "down" picture shows the focus one,
  // and the "up" picture is the last resort.
  if ((item->itemState & ODS_DISABLED) && bitmaps_[3]) {
    shown = bitmaps_[3];
  } else if ((item->itemState & ODS_SELECTED) && bitmaps_[1]) {
    shown = bitmaps_[1];
  } else if ((item->itemState & ODS_FOCUS) && bitmaps_[2]) {
    shown = bitmaps_[2];
  }
  HDC memory = CreateCompatibleDC(item->hDC);
  if (memory == nullptr) return;
  HGDIOBJ old = SelectObject(memory, shown);
  const RECT& r = item->rcItem;
  BitBlt(item->hDC, r.left, r.top, r.right - r.left, r.bottom - r.top, memory, 0, 0, SRCCOPY);
  // The old object goes back in before the context is deleted, so the bitmap is not left selected
  // there when Free deletes it.
  SelectObject(memory, old);
  DeleteDC(memory);
}

namespace {

// A single-selection list box keeps its selection when a click lands on
// empty space below its lines (the view itself would clear it, and with one
// line no key could bring it back).
class KeepSelectionOnEmptyClick : public QObject {
 public:
  // The filter is a child of the list and goes with it.
  explicit KeepSelectionOnEmptyClick(QListWidget* list) : QObject(list), list_(list) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
        type != QEvent::MouseMove)
      return QObject::eventFilter(watched, event);
    auto* mouse = static_cast<QMouseEvent*>(event);
    // Moves without a button pressed cannot change the selection and pass on; a drag over the
    // empty space is stopped below like a click.
    if (type == QEvent::MouseMove && mouse->buttons() == Qt::NoButton) return false;
    // The filter sits on the viewport, so the event's position is already in the coordinates that
    // indexAt takes.
    if (list_->indexAt(mouse->position().toPoint()).isValid()) return false;
    // The press is swallowed, but it still gives the list the keyboard focus.
    if (type != QEvent::MouseMove) list_->setFocus(Qt::MouseFocusReason);
    return true;
  }

 private:
  QListWidget* list_;
};

}  // namespace

QWidget* CListBox::MakeWidget(const std::string&, QWidget* parent) {
  auto* l = new QListWidget(parent);
  if (style_ & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) {
    l->setItemDelegate(new OwnerDrawDelegate(
        this, ODT_LISTBOX, (style_ & LBS_OWNERDRAWVARIABLE) != 0,
        [this](DRAWITEMSTRUCT* d) { DrawItem(d); },
        [this](MEASUREITEMSTRUCT* m) { MeasureItem(m); }, [this](int i) { return GetItemData(i); },
        l));
    // Lets the view take one line's size for the rest, which holds for the fixed-height kind
    // alone.
    l->setUniformItemSizes((style_ & LBS_OWNERDRAWVARIABLE) == 0);
  }
  if (style_ & LBS_EXTENDEDSEL) {
    l->setSelectionMode(QAbstractItemView::ExtendedSelection);
  } else if (style_ & LBS_MULTIPLESEL) {
    l->setSelectionMode(QAbstractItemView::MultiSelection);
  } else {
    // Just the single-selection kind needs this; in the other two a click on empty space goes to
    // the view as usual.
    l->viewport()->installEventFilter(new KeepSelectionOnEmptyClick(l));
  }
  // One handler serves the user's and the program's changes; quiet_ tells them apart.
  QObject::connect(l, &QListWidget::itemSelectionChanged, l, [this] {
    if (!quiet_) Notify(selChangeCode_);
  });
  QObject::connect(l, &QListWidget::itemDoubleClicked, l,
                   [this](QListWidgetItem*) { Notify(LBN_DBLCLK); });
  return l;
}

QWidget* CStatic::MakeWidget(const std::string& text, QWidget* parent) {
  const DWORD type = style_ & SS_TYPEMASK;
  auto* l = new QLabel(parent);
  // The picture kinds keep text_ unset and start with an empty label; SetBitmapResource or
  // SetIconResource fills it.
  if (type != SS_ICON && type != SS_BITMAP) {
    text_ = text;
    if ((style_ & SS_NOPREFIX) != 0) {
      l->setTextFormat(Qt::PlainText);
      l->setText(ToQString(text));
    } else {
      l->setTextFormat(Qt::RichText);
      l->setText(pm::platform::ui::StaticTextMarkup(text));
    }
  }
  l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  if (type == 1) l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  if (type == 2) l->setAlignment(Qt::AlignRight | Qt::AlignTop);
  // Left, centred and right text breaks its lines at words to fit the
  // control's width; the simple and no-wrap kinds stay on one line.
  l->setWordWrap(type == 0 || type == 1 || type == 2);
  return l;
}

QWidget* CProgressCtrl::MakeWidget(const std::string&, QWidget* parent) {
  auto* p = new QProgressBar(parent);
  p->setRange(0, 100);
  // A new QProgressBar has a value below its minimum; this starts it at 0.
  p->setValue(0);
  p->setTextVisible(false);
  return p;
}

// Brings a control up once: a second call is refused while the handle is set. style_ has to be
// stored before MakeWidget, which chooses the widget by it.
BOOL CControlWnd::Build(const std::string& text, DWORD style, QWidget* parent, int id) {
  if (m_hWnd != nullptr) return FALSE;
  style_ = style;
  QWidget* widget = MakeWidget(text, parent);
  if (widget == nullptr || !Attach(widget)) {
    // A widget that could not be attached has no other owner here; deleting null does nothing when
    // none was made.
    delete widget;
    return FALSE;
  }
  SetDlgCtrlID(id);
  if (style & WS_DISABLED) widget->setEnabled(false);
  return TRUE;
}

BOOL CControlWnd::Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  QWidget* parentWidget = parent != nullptr ? parent->GetWidget() : nullptr;
  if (parentWidget == nullptr ||
      !Build(text ? text : "", style, parentWidget, static_cast<int>(id))) {
    return FALSE;
  }
  GetWidget()->setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
  // Qt keeps a child added to a visible parent hidden until it is shown, so a control without the
  // WS_VISIBLE bit waits for the program.
  if (style & 0x10000000) GetWidget()->show();  // WS_VISIBLE
  return TRUE;
}

// Replaces the parent's control of this id with a new widget made by this object's class. Text,
// style, place, stacking, tab position and the enabled and shown states come over; other contents,
// such as the lines of a list, do not, so a list has to be filled afterwards.
BOOL CControlWnd::SubclassDlgItem(UINT id, CWnd* parent) {
  if (parent == nullptr || m_hWnd != nullptr) return FALSE;
  auto* old = dynamic_cast<CControlWnd*>(parent->GetDlgItem(static_cast<int>(id)));
  if (old == nullptr || old->GetWidget() == nullptr) return FALSE;
  QWidget* was = old->GetWidget();
  if (!Build(old->GetText(), old->style_, was->parentWidget(), static_cast<int>(id))) return FALSE;
  QWidget* now = GetWidget();
  now->setGeometry(was->geometry());
  now->setEnabled(was->isEnabled());
  now->stackUnder(was);
  // Puts the new widget right after the old one in the tab order, so it holds the place when the
  // old one goes.
  QWidget::setTabOrder(was, now);
  // isHidden tells whether the widget itself was hidden. isVisible would also be false for each
  // control of a dialog that is not on screen yet.
  now->setVisible(!was->isHidden());
  // The dialog keeps its order of controls with this one in the old one's
  // place; any other parent simply loses the old window.
  if (!ReplaceInParent(parent, old, this)) old->DestroyWindow();
  return TRUE;
}

namespace {
// One slot for the whole process, made on first use and empty until SetReplacer fills it.
std::function<bool(CWnd*, CControlWnd*, CControlWnd*)>& Replacer() {
  static std::function<bool(CWnd*, CControlWnd*, CControlWnd*)> replacer;
  return replacer;
}
}  // namespace

void CControlWnd::SetReplacer(std::function<bool(CWnd*, CControlWnd*, CControlWnd*)> replacer) {
  Replacer() = std::move(replacer);
}
bool CControlWnd::ReplaceInParent(CWnd* parent, CControlWnd* old, CControlWnd* now) {
  // False, when no replacer is set or it declines, leaves it to SubclassDlgItem to destroy the old
  // control.
  return Replacer() && Replacer()(parent, old, now);
}

std::unique_ptr<CControlWnd> MakeControlFor(const pm::platform::DialogControl& control,
                                            QWidget* parent) {
  // Window class names do not depend on case, so "Button" and "BUTTON" find the same entry.
  const std::string cls = pm::cp1252::ToLower(control.window_class);
  std::unique_ptr<CControlWnd> wnd;
  if (cls == "button") {
    wnd = std::make_unique<CButton>();
  } else if (cls == "edit") {
    wnd = std::make_unique<CEdit>();
  } else if (cls == "combobox") {
    wnd = std::make_unique<CComboBox>();
  } else if (cls == "listbox") {
    wnd = std::make_unique<CListBox>();
  } else if (cls == "sftboxcontrol32") {
    wnd = std::make_unique<CSftBox>();
  } else if (cls == "static") {
    wnd = std::make_unique<CStatic>();
  } else if (cls == "msctls_progress32") {
    wnd = std::make_unique<CProgressCtrl>();
  } else if (cls == "msctls_updown32") {
    wnd = std::make_unique<CSpinButtonCtrl>();
  } else if (cls == "syslistview32") {
    wnd = std::make_unique<CListCtrl>();
  } else if (cls == "systreeview32") {
    wnd = std::make_unique<CTreeCtrl>();
  } else if (cls == "systabcontrol32") {
    wnd = std::make_unique<CTabCtrl>();
  } else if (cls == "sysdatetimepick32") {
    wnd = std::make_unique<CDateTimeCtrl>();
  } else {
    wnd = std::make_unique<CControlWnd>();
  }
  // 65535 is -1 in the template's 16 bits, the id of controls that are not addressed one by one.
  const int id = control.id == 65535 ? -1 : static_cast<int>(control.id);
  // The caller gets ownership, or null when the widget could not be made. Position and visibility
  // are not set here.
  if (!wnd->Build(control.text, control.style, parent, id)) return nullptr;
  return wnd;
}

// --- Messages of the wrappers ---

namespace {
// Lets the methods behind the messages take a null text as an empty one.
LPCSTR TextParam(LPARAM lParam) { return lParam != 0 ? reinterpret_cast<LPCSTR>(lParam) : ""; }
// Copies a list line into the caller's buffer (LB_GETTEXT / CB_GETLBTEXT,
// which trust the buffer to hold the line as the platform does).
LRESULT CopyLine(int found, const std::string& text, LPARAM lParam) {
  // Serves both kinds of box, as LB_ERR and CB_ERR are the same value, -1.
  if (found < 0) return LB_ERR;
  // Without a buffer just the length is answered, which is how the two messages that ask for a
  // length use it.
  if (auto* out = reinterpret_cast<char*>(lParam)) {
    text.copy(out, text.size());
    out[text.size()] = '\0';
  }
  return static_cast<LRESULT>(text.size());
}
}  // namespace

LRESULT CEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == EM_LIMITTEXT) {
    SetLimitText(static_cast<UINT>(wParam));
    return 0;
  }
  // The modified flag: set by the user's edits, cleared when the text is set.
  if (message == EM_GETMODIFY || message == EM_SETMODIFY) {
    QWidget* w = GetWidget();
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
      // Set and get share one path, so EM_SETMODIFY answers the flag as it is after the change.
      if (message == EM_SETMODIFY) e->setModified(wParam != 0);
      return e->isModified() ? TRUE : FALSE;
    }
    if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
      if (message == EM_SETMODIFY) m->document()->setModified(wParam != 0);
      return m->document()->isModified() ? TRUE : FALSE;
    }
    return FALSE;
  }
  if (message == EM_GETSEL) {
    int start = 0, end = 0;
    GetSel(start, end);
    // Either pointer may be null.
    if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(start);
    if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(end);
    return MAKELPARAM(static_cast<WORD>(start), static_cast<WORD>(end));
  }
  if (message == EM_SETSEL) {
    // The cast through INT_PTR keeps a start of -1 negative, which SetSel takes as "drop the
    // selection".
    SetSel(static_cast<int>(static_cast<INT_PTR>(wParam)), static_cast<int>(lParam));
    return 0;
  }
  // The edit tells its parent when it gets and loses the keyboard focus.
  if (message == WM_SETFOCUS) Notify(EN_SETFOCUS);
  if (message == WM_KILLFOCUS) Notify(EN_KILLFOCUS);
  // The focus messages go on to the base class after the parent has been told.
  return CControlWnd::WindowProc(message, wParam, lParam);
}

LRESULT CButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case BM_GETCHECK:
      return GetCheck();
    case BM_SETCHECK:
      SetCheck(static_cast<int>(wParam));
      return 0;
    case BM_CLICK:
      Click();
      return 0;
    case BM_SETSTYLE:
      SetButtonStyle(static_cast<UINT>(wParam));
      return 0;
    default:
      return CControlWnd::WindowProc(message, wParam, lParam);
  }
}

LRESULT CComboBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Keeps -1 intact, with which CB_INSERTSTRING appends and CB_SETCURSEL clears.
  const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
  switch (message) {
    case CB_ADDSTRING:
      return AddString(TextParam(lParam));
    case CB_INSERTSTRING:
      return InsertString(index, TextParam(lParam));
    case CB_DELETESTRING:
      return DeleteString(static_cast<UINT>(wParam));
    case CB_RESETCONTENT:
      ResetContent();
      return 0;
    case CB_GETCOUNT:
      return GetCount();
    case CB_GETCURSEL:
      return GetCurSel();
    case CB_SETCURSEL:
      return SetCurSel(index);
    case CB_GETLBTEXT:
    case CB_GETLBTEXTLEN: {
      std::string text;
      const int found = GetLBText(index, text);
      // For CB_GETLBTEXTLEN a zero buffer is passed whatever lParam holds, so nothing is written.
      return CopyLine(found, text, message == CB_GETLBTEXT ? lParam : 0);
    }
    case CB_GETITEMDATA:
      return static_cast<LRESULT>(GetItemData(index));
    case CB_SETITEMDATA:
      return SetItemData(index, static_cast<DWORD_PTR>(lParam));
    case CB_FINDSTRINGEXACT:
      return FindStringExact(index, TextParam(lParam));
    default:
      return CControlWnd::WindowProc(message, wParam, lParam);
  }
}

LRESULT CListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
  switch (message) {
    case LB_ADDSTRING:
      return AddString(TextParam(lParam));
    case LB_INSERTSTRING:
      return InsertString(index, TextParam(lParam));
    case LB_DELETESTRING:
      return DeleteString(static_cast<UINT>(wParam));
    case LB_RESETCONTENT:
      ResetContent();
      return 0;
    case LB_GETCOUNT:
      return GetCount();
    case LB_GETCURSEL:
      return GetCurSel();
    case LB_SETCURSEL:
      return SetCurSel(index);
    case LB_GETTEXT:
    case LB_GETTEXTLEN: {
      std::string text;
      const int found = GetText(index, text);
      return CopyLine(found, text, message == LB_GETTEXT ? lParam : 0);
    }
    case LB_GETITEMDATA:
      return static_cast<LRESULT>(GetItemData(index));
    case LB_SETITEMDATA:
      return SetItemData(index, static_cast<DWORD_PTR>(lParam));
    case LB_FINDSTRINGEXACT:
      return FindStringExact(index, TextParam(lParam));
    case LB_SETSEL:
      // Unlike the other line messages, this one has the line in lParam and the wanted state in
      // wParam.
      return SetSel(static_cast<int>(lParam), wParam != 0 ? TRUE : FALSE);
    case LB_GETSEL:
      return GetSel(index);
    case LB_GETSELCOUNT:
      return GetSelCount();
    case LB_GETSELITEMS:
      // wParam is the room in the caller's array here, not a line.
      return GetSelItems(index, reinterpret_cast<int*>(lParam));
    case LB_GETTOPINDEX:
      return GetTopIndex();
    case LB_SETTOPINDEX:
      return SetTopIndex(index);
    case LB_GETCARETINDEX:
      return GetCaretIndex();
    case LB_SETCARETINDEX:
      return SetCaretIndex(index);
    case LB_SELITEMRANGE:
      return SelItemRange(wParam != 0 ? TRUE : FALSE, static_cast<short>(LOWORD(lParam)),
                          static_cast<short>(HIWORD(lParam)));
    default:
      return CControlWnd::WindowProc(message, wParam, lParam);
  }
}
