/*
 * Turns a dialog's list box into an editable list: a header with a title and four buttons takes
 * the top strip of the list's old rectangle, and clicks and keys end in the same four commands.
 * StartEditing lays a line edit over a row and FinishEditing takes it away, clearing the shared
 * editing state before it writes the text and runs a hook. A row index is the one link between the
 * open field and its item, so the commands that insert, delete or move rows end a running edit
 * first. Initialize must have attached the list and built the header before there is anything to
 * edit.
 */
#include "platform/qt/qt_listbox_editor.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPolygon>
#include <QToolButton>
#include <map>

#include "platform/qt/qt_window_internal.h"

namespace {

constexpr int kHeaderHeight = 22;

// The buttons' pictures: a sheet, a cross and two arrows.
QIcon ButtonIcon(SECListBoxEditor::Button which) {
  QPixmap pixmap(16, 16);
  // A new QPixmap holds undefined pixels, so it is cleared before anything is drawn.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  switch (which) {
    case SECListBoxEditor::kNew:
      p.setPen(QPen(Qt::black, 1));
      p.setBrush(Qt::white);
      p.drawRect(3, 1, 9, 13);
      p.setPen(QPen(QColor(0, 128, 0), 2));
      p.drawLine(10, 9, 10, 15);
      p.drawLine(7, 12, 13, 12);
      break;
    case SECListBoxEditor::kDelete:
      p.setPen(QPen(QColor(192, 0, 0), 2));
      p.drawLine(4, 4, 12, 12);
      p.drawLine(12, 4, 4, 12);
      break;
    case SECListBoxEditor::kMoveUp:
    case SECListBoxEditor::kMoveDown: {
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(0, 0, 128));
      const bool up = which == SECListBoxEditor::kMoveUp;
      QPolygon tri;
      // The arrow is 8 pixels high either way: up has its tip at y 3 and its base at y 11, down
      // its tip at 13 and its base at 5.
      tri << QPoint(8, up ? 3 : 13) << QPoint(2, up ? 11 : 5) << QPoint(14, up ? 11 : 5);
      p.drawPolygon(tri);
      break;
    }
  }
  return QIcon(pixmap);
}

}  // namespace

// A QObject so that it can be the event filter and the context of the connections; both end with
// it, so no later signal reaches a destroyed editor.
struct SECListBoxEditor::Impl : QObject {
  explicit Impl(SECListBoxEditor* owner) : editor(owner) {}
  bool eventFilter(QObject* watched, QEvent* event) override;

  SECListBoxEditor* editor;
  QWidget* header = nullptr;
  QLabel* label = nullptr;
  std::array<QToolButton*, 4> buttons{};
  // The field is a child of the list's viewport and can go with it; the guarded pointer then turns
  // null instead of dangling.
  QPointer<QLineEdit> field;
  // The row under edit, -1 when none; IsEditing tests this and not the field.
  int editing = -1;
  // Set by DoNew for the edit it starts: FinishEditing then reports an added item, or removes the
  // row on a cancel.
  bool adding = false;
  // Hiding or deleting the field takes its focus away, and that FocusOut would commit the same
  // edit again without this flag.
  bool finishing = false;
  bool toolTipsActive = false;
  std::map<UINT, std::pair<Button, std::string>> tools;
  std::string text;

  QListWidget* List() const { return qobject_cast<QListWidget*>(editor->GetWidget()); }
  void ShowToolTips() {
    for (QToolButton* b : buttons)
      if (b) b->setToolTip(QString());
    if (!toolTipsActive) return;
    // The map runs in ascending tool id, so of two tools over one button the higher id is the one
    // shown.
    for (const auto& [id, tool] : tools)
      if (QToolButton* b = buttons[static_cast<std::size_t>(tool.first)])
        b->setToolTip(pm::platform::ui::ToQString(tool.second));
  }
};

bool SECListBoxEditor::Impl::eventFilter(QObject* watched, QEvent* event) {
  if (watched == field) {
    if (event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        editor->CommitEditing();
        // Swallowed, or the key would go on to the dialog and could press its default button.
        return true;
      }
      if (key->key() == Qt::Key_Escape) {
        editor->CancelEditing();
        return true;
      }
    } else if (event->type() == QEvent::FocusOut) {
      // The focus leaving the field counts as a commit, except while FinishEditing or the
      // destructor is removing it.
      if (!finishing && editing >= 0) editor->CommitEditing();
    }
    return false;
  }
  QListWidget* list = List();
  if (list && watched == list && event->type() == QEvent::KeyPress && editing < 0) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const DWORD style = editor->editorStyle_;
    const bool alt = (key->modifiers() & Qt::AltModifier) != 0;
    if (style & LBE_SHORTCUTS) {
      if (key->key() == Qt::Key_Insert) {
        editor->DoNew();
        return true;
      }
      if (key->key() == Qt::Key_Delete) {
        editor->DoDelete();
        return true;
      }
      if (alt && key->key() == Qt::Key_Up) {
        editor->DoMoveUp();
        return true;
      }
      if (alt && key->key() == Qt::Key_Down) {
        editor->DoMoveDown();
        return true;
      }
    }
    if ((style & LBE_AUTOEDIT) &&
        (key->key() == Qt::Key_F2 || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
      // With nothing selected StartEditing refuses the index -1, but the key is still swallowed.
      editor->StartEditing(editor->GetCurSel());
      return true;
    }
  }
  return false;
}

SECListBoxEditor::SECListBoxEditor() : impl_(std::make_unique<Impl>(this)) {}

SECListBoxEditor::~SECListBoxEditor() {
  // An edit still open goes without a hook.
  impl_->finishing = true;
  // Deleted here because the viewport, not the editor, is its parent; a null pointer is harmless.
  delete impl_->field.data();
}

BOOL SECListBoxEditor::Initialize(CWnd* parent, UINT listBoxId, DWORD style) {
  if (!SubclassDlgItem(listBoxId, parent)) return FALSE;
  editorStyle_ = style;
  QListWidget* list = impl_->List();
  if (!list) return FALSE;
  list->installEventFilter(impl_.get());
  QObject::connect(list, &QListWidget::itemDoubleClicked, impl_.get(), [this](QListWidgetItem* i) {
    if (editorStyle_ & LBE_AUTOEDIT) StartEditing(impl_->List()->row(i));
  });

  // A sibling of the list, so Relayout can place both in the same parent coordinates.
  auto* header = new QWidget(list->parentWidget());
  impl_->header = header;
  auto* row = new QHBoxLayout(header);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(1);
  impl_->label = new QLabel(header);
  impl_->label->setTextFormat(Qt::PlainText);
  row->addWidget(impl_->label, 1);
  // In the order of the Button values: the loop index picks the icon, the command and the slot in
  // `buttons` alike.
  const std::array<void (SECListBoxEditor::*)(), 4> commands = {
      &SECListBoxEditor::DoNew, &SECListBoxEditor::DoDelete, &SECListBoxEditor::DoMoveUp,
      &SECListBoxEditor::DoMoveDown};
  for (int b = 0; b < 4; ++b) {
    auto* button = new QToolButton(header);
    button->setIcon(ButtonIcon(static_cast<Button>(b)));
    button->setAutoRaise(true);
    // A button that took the focus would commit the open edit before its command ran, while
    // DoDelete means to cancel it.
    button->setFocusPolicy(Qt::NoFocus);
    const auto command = commands[static_cast<std::size_t>(b)];
    QObject::connect(button, &QToolButton::clicked, impl_.get(),
                     [this, command] { (this->*command)(); });
    // LBE_BUTTONS alone shows New and Delete; LBE_MOVEBUTTONS adds the two arrows but does nothing
    // by itself. Hidden buttons still exist, so ButtonWidget returns them.
    const bool shown = (style & LBE_BUTTONS) && (b < kMoveUp || (style & LBE_MOVEBUTTONS) != 0);
    button->setVisible(shown);
    row->addWidget(button);
    impl_->buttons[static_cast<std::size_t>(b)] = button;
  }
  impl_->label->setText(pm::platform::ui::ToQString(impl_->text));
  Relayout();
  // isHidden, not isVisible: in a dialog that is not on screen yet the list is not visible, though
  // nobody hid it.
  header->setVisible(!list->isHidden());
  return TRUE;
}

// Takes the header out of the list's current rectangle: a list at y 10 and 100 high gives a header
// at 10 and a list at 32, 78 high. It runs once, from Initialize; a second run would take another
// 22 pixels.
void SECListBoxEditor::Relayout() {
  QListWidget* list = impl_->List();
  if (!list || !impl_->header) return;
  const QRect r = list->geometry();
  impl_->header->setGeometry(r.x(), r.y(), r.width(), kHeaderHeight);
  list->setGeometry(r.x(), r.y() + kHeaderHeight, r.width(),
                    std::max(r.height() - kHeaderHeight, 10));
}

void SECListBoxEditor::OnItemEdited(int, const std::string&, const std::string&) {}
void SECListBoxEditor::OnItemAdded(int, const std::string&) {}
BOOL SECListBoxEditor::OnItemDeleting(int, const std::string&) { return TRUE; }
void SECListBoxEditor::SetupToolTips() {}
BOOL SECListBoxEditor::OnDeleteRequest(int index) {
  return index >= 0 && index < GetCount() ? TRUE : FALSE;
}

void SECListBoxEditor::SetText(const std::string& text) {
  impl_->text = text;
  if (impl_->label) impl_->label->setText(pm::platform::ui::ToQString(text));
}

std::string SECListBoxEditor::GetText() const { return impl_->text; }

// The trailing row carries no mark; it is known by being last and empty. With "a", "b", "" the
// result is 2, with "a", "b" it is -1.
int SECListBoxEditor::NewRowIndex() const {
  if (!(editorStyle_ & LBE_NEWROW)) return -1;
  const int n = GetCount();
  if (n <= 0 || !GetItemText(n - 1).empty()) return -1;
  return n - 1;
}

void SECListBoxEditor::EnsureNewRow() {
  if (!(editorStyle_ & LBE_NEWROW) || NewRowIndex() >= 0) return;
  const int at = AddString("");
  SetItemData(at, static_cast<DWORD_PTR>(-1));
}

void SECListBoxEditor::DoNew() {
  // Committing can append a trailing row or let a hook change the list, so it comes before the
  // insert position is worked out.
  if (IsEditing()) CommitEditing();
  const int row = NewRowIndex();
  // With "a", "b", "" the new row goes in at 2 and the trailing one moves to 3; without a trailing
  // row, -1 appends.
  const int at = InsertString(row >= 0 ? row : -1, "");
  if (at < 0) return;
  SetItemData(at, static_cast<DWORD_PTR>(-1));
  SetCurSel(at);
  impl_->adding = true;
  // Taken back when no field opened, or the next ordinary edit would be treated as an addition.
  if (!StartEditing(at)) impl_->adding = false;
}

void SECListBoxEditor::DoDelete() {
  if (IsEditing()) CancelEditing();
  const int index = GetCurSel();
  if (!OnDeleteRequest(index)) return;
  if (!OnItemDeleting(index, GetItemText(index))) return;
  // Checked again because a derived request hook may accept another index and either hook may have
  // changed the list.
  if (index < 0 || index >= GetCount()) return;
  DeleteString(static_cast<UINT>(index));
  EnsureNewRow();
  // Selects the row that moved into the gap, or the last one: after deleting row 2 of 3, min(2, 1)
  // selects row 1.
  if (GetCount() > 0) SetCurSel(std::min(index, GetCount() - 1));
}

void SECListBoxEditor::DoMoveUp() {
  if (IsEditing()) CommitEditing();
  const int index = GetCurSel();
  if (index <= 0 || index == NewRowIndex()) return;
  const std::string text = GetItemText(index);
  const DWORD_PTR data = GetItemData(index);
  // Deleted and inserted again, so just the text and the item data travel with the row; both are
  // read beforehand.
  DeleteString(static_cast<UINT>(index));
  InsertString(index - 1, text.c_str());
  SetItemData(index - 1, data);
  SetCurSel(index - 1);
}

void SECListBoxEditor::DoMoveDown() {
  if (IsEditing()) CommitEditing();
  const int index = GetCurSel();
  // With four rows and the trailing one at 3, last is 2, so row 2 stays put and nothing passes the
  // trailing row.
  const int last = NewRowIndex() >= 0 ? NewRowIndex() - 1 : GetCount() - 1;
  if (index < 0 || index >= last) return;
  const std::string text = GetItemText(index);
  const DWORD_PTR data = GetItemData(index);
  DeleteString(static_cast<UINT>(index));
  InsertString(index + 1, text.c_str());
  SetItemData(index + 1, data);
  SetCurSel(index + 1);
}

BOOL SECListBoxEditor::StartEditing(int index) {
  QListWidget* list = impl_->List();
  if (!list || index < 0 || index >= list->count()) return FALSE;
  if (IsEditing()) CommitEditing();
  QListWidgetItem* item = list->item(index);
  // Before visualItemRect below, which gives the position after scrolling.
  list->scrollToItem(item);
  auto* field = new QLineEdit(list->viewport());
  field->setText(item->text());
  field->selectAll();
  field->setGeometry(list->visualItemRect(item).adjusted(0, -1, 0, 1));
  field->installEventFilter(impl_.get());
  field->show();
  field->setFocus();
  // Recorded after the focus has moved, so the events of showing the field pass eventFilter
  // unhandled.
  impl_->field = field;
  impl_->editing = index;
  return TRUE;
}

void SECListBoxEditor::CommitEditing() { FinishEditing(true); }
void SECListBoxEditor::CancelEditing() { FinishEditing(false); }
BOOL SECListBoxEditor::IsEditing() const { return impl_->editing >= 0 ? TRUE : FALSE; }
QWidget* SECListBoxEditor::EditField() const { return impl_->field; }

void SECListBoxEditor::FinishEditing(bool keep) {
  if (impl_->editing < 0 || impl_->finishing) return;
  impl_->finishing = true;
  const int index = impl_->editing;
  const bool adding = impl_->adding;
  const std::string typed =
      impl_->field ? pm::platform::ui::FromQString(impl_->field->text()) : std::string();
  if (impl_->field) {
    impl_->field->hide();
    // Not deleted at once: the call may come from eventFilter while the field is still handling
    // its own event.
    impl_->field->deleteLater();
  }
  // All state is reset before the hooks run, so a hook may start another edit or give a command.
  impl_->field = nullptr;
  impl_->editing = -1;
  impl_->adding = false;
  impl_->finishing = false;
  if (QListWidget* list = impl_->List()) list->setFocus();
  if (adding) {
    if (!keep) {
      DeleteString(static_cast<UINT>(index));
    } else {
      SetItemText(index, typed);
      OnItemAdded(index, typed);
    }
  } else if (keep) {
    const std::string old = GetItemText(index);
    // Unchanged text runs no hook.
    if (typed != old) {
      SetItemText(index, typed);
      OnItemEdited(index, old, typed);
    }
  }
  // Typing into the trailing row uses it up: "a", "" becomes "a", "b", and a fresh empty row is
  // added here.
  EnsureNewRow();
}

QWidget* SECListBoxEditor::ButtonWidget(Button button) const {
  return impl_->buttons[static_cast<std::size_t>(button)];
}

void SECListBoxEditor::AddButtonToolTip(UINT toolId, Button button, const std::string& text) {
  impl_->tools.erase(toolId);
  impl_->tools[toolId] = {button, text};
  impl_->ShowToolTips();
}

void SECListBoxEditor::ActivateToolTips(BOOL active) {
  impl_->toolTipsActive = active != FALSE;
  impl_->ShowToolTips();
}

std::string SECListBoxEditor::ButtonToolTip(Button button) const {
  const QToolButton* b = impl_->buttons[static_cast<std::size_t>(button)];
  return b ? pm::platform::ui::FromQString(b->toolTip()) : std::string();
}

void SECListBoxEditor::SetItemText(int index, const std::string& text) {
  QListWidget* list = impl_->List();
  if (!list || index < 0 || index >= list->count()) return;
  list->item(index)->setText(pm::platform::ui::ToQString(text));
}

std::string SECListBoxEditor::GetItemText(int index) const {
  std::string text;
  // Qualified because this class's own GetText returns the header's text. A bad index reads as an
  // empty string.
  return CListBox::GetText(index, text) == LB_ERR ? std::string() : text;
}

int SECListBoxEditor::FindOtherItem(int index, const std::string& text) const {
  QListWidget* list = impl_->List();
  if (!list) return -1;
  const QString t = pm::platform::ui::ToQString(text);
  for (int i = 0; i < list->count(); ++i)
    if (i != index && QString::compare(list->item(i)->text(), t, Qt::CaseInsensitive) == 0)
      return i;
  return -1;
}
