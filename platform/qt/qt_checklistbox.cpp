/*
 * Adds check marks to the list widget that CListBox makes and reports the user's input on it.
 * MakeWidget makes each inserted row checkable and sets a watcher on the list and its viewport;
 * the watcher turns presses and keys into message numbers for AfterUserInput. The check state
 * lives only in the Qt items, so GetCheck and SetCheck need the widget to exist.
 */
#include "platform/qt/qt_checklistbox.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QMetaObject>
#include <QMouseEvent>

// Hands the list's input to AfterUserInput once the list has handled it
// (queued behind the event).
class CCheckListBox::InputWatcher : public QObject {
 public:
  // The list is the parent, so the watcher is deleted with the widget; box_ is only borrowed.
  InputWatcher(CCheckListBox* box, QObject* parent) : QObject(parent), box_(box) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    UINT message = 0;
    WPARAM key = 0;
    switch (event->type()) {
      case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) message = WM_LBUTTONDOWN;
        break;
      // Qt sends a plain press before the double click, so a double click reports WM_LBUTTONDOWN
      // first and then WM_LBUTTONDBLCLK.
      case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
          message = WM_LBUTTONDBLCLK;
        break;
      case QEvent::KeyPress:
        message = WM_KEYDOWN;
        // The key travels as Qt's own number: space is 0x20, but the left arrow is Qt::Key_Left,
        // not 0x25.
        key = static_cast<WPARAM>(static_cast<QKeyEvent*>(event)->key());
        break;
      default:
        break;
    }
    if (message) {
      CCheckListBox* box = box_;
      // A filter runs before the list sees the event, so a direct call would still find the old
      // check state. With the watcher as context, a queued call is dropped if the watcher is
      // deleted first.
      QMetaObject::invokeMethod(
          this, [box, message, key] { box->AfterUserInput(message, key); }, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  CCheckListBox* box_;
};

QWidget* CCheckListBox::MakeWidget(const std::string& text, QWidget* parent) {
  QWidget* widget = CListBox::MakeWidget(text, parent);
  auto* list = qobject_cast<QListWidget*>(widget);
  if (!list) return widget;
  // Every new line gets its check box, unchecked.
  QObject::connect(list->model(), &QAbstractItemModel::rowsInserted, list,
                   [list](const QModelIndex&, int first, int last) {
                     for (int i = first; i <= last; ++i) {
                       QListWidgetItem* item = list->item(i);
                       if (!item) continue;
                       item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                       item->setCheckState(Qt::Unchecked);
                     }
                   });
  auto* watcher = new InputWatcher(this, list);
  list->installEventFilter(watcher);
  // In a Qt scroll area mouse events go to the viewport and key events to the list itself, so both
  // need the filter.
  list->viewport()->installEventFilter(watcher);
  return widget;
}

int CCheckListBox::GetCheck(int index) const {
  auto* list = qobject_cast<QListWidget*>(GetWidget());
  QListWidgetItem* item = list ? list->item(index) : nullptr;
  if (!item) return -1;
  // A partially checked item would also count as 0.
  return item->checkState() == Qt::Checked ? 1 : 0;
}

BOOL CCheckListBox::SetCheck(int index, int check) {
  auto* list = qobject_cast<QListWidget*>(GetWidget());
  QListWidgetItem* item = list ? list->item(index) : nullptr;
  if (!item) return FALSE;
  item->setCheckState(check ? Qt::Checked : Qt::Unchecked);
  return TRUE;
}

void CCheckListBox::AfterUserInput(UINT, WPARAM) {}
